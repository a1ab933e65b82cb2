/*
 * Runs BordroHesapla behind a small modal window that shows the name of each person as the run
 * reports progress. Calistir raises m_islemYapiliyor, shows the window and passes a callback that
 * updates the lower label. While the flag is up, closeEvent and reject refuse to close.
 * HesaplaPencereyle wraps one run, copies the result out and turns a THesapHatasi into a warning
 * box.
 */
#include "engine/ui/fHesaplaForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

THesapla::THesapla(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Hesapla"));
    setWindowTitle(QStringLiteral(" Bordro Hesaplama"));
    setModal(true);
    setFixedSize(330, 90);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 12, 16, 12);
    m_islem = new QLabel(QStringLiteral("İşlem Yapılyor............."), this);
    m_islem->setObjectName(QStringLiteral("IslemLabel"));
    QFont f = m_islem->font();
    f.setBold(true);
    m_islem->setFont(f);
    QPalette pal = m_islem->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    m_islem->setPalette(pal);
    m_kisi = new QLabel(this);
    m_kisi->setObjectName(QStringLiteral("KisiLabel"));
    m_islem->setAlignment(Qt::AlignCenter);
    m_kisi->setAlignment(Qt::AlignCenter);
    lay->addWidget(m_islem);
    lay->addWidget(m_kisi);
}

QString THesapla::KisiAdi() const { return m_kisi->text(); }

void THesapla::kisiGoster(int, int, const QString &adSoyad) {
    m_kisi->setText(adSoyad);
    // Lets the label repaint between persons while the run blocks the event loop. User input is
    // not processed, so no click acts mid-run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

HesapSonucu THesapla::Calistir(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                               const TListeSinirlari &sinirlar) {
    // Set before show, so a close attempt while the window appears is already refused.
    m_islemYapiliyor = true;
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The destructor runs on normal return and when BordroHesapla throws, so the flag is lowered
    // before close(). In the other order closeEvent would ignore the close and the window would
    // stay up.
    struct Bitir {
        THesapla *pencere;
        ~Bitir() {
            pencere->m_islemYapiliyor = false;
            pencere->close();
        }
    } bitir{this};
    return BordroHesapla(module, ayar, islemTarihi, sinirlar,
                         [this](int sira, int toplam, const QString &ad) { kisiGoster(sira, toplam, ad); });
}

void THesapla::closeEvent(QCloseEvent *event) {
    if (m_islemYapiliyor)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void THesapla::reject() {
    if (!m_islemYapiliyor) QDialog::reject();
}

bool HesaplaPencereyle(QWidget *parent, TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                       const TListeSinirlari &sinirlar, HesapSonucu *sonuc) {
    THesapla pencere(parent);
    try {
        const HesapSonucu yapilan = pencere.Calistir(module, ayar, islemTarihi, sinirlar);
        if (sonuc) *sonuc = yapilan;
        return true;
    } catch (const THesapHatasi &hata) {
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), hata.Mesaj);
        return false;
    }
}
