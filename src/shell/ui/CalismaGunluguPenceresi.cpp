/*
 * Shows the open year's run log in a read-only table, newest entry on top, and offers to undo the
 * one permanent run that the log layer names. Yenile reads the log and the undo candidate from
 * m_module.DBYearDir, fills the rows, and sets the button and the label from that candidate.
 * GeriAl asks the log layer again, checks for later edits, asks through Onayla, undoes, reports
 * through Bildir and then calls Yenile. Onayla and Bildir are function members filled in the
 * constructor, so tests can answer both message boxes without a screen. The two free functions
 * give the menu commands either a modal window or just its undo step.
 */
#include "shell/ui/CalismaGunluguPenceresi.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/LibDovrik.h"
#include "components/Turler.h"
#include "components/Yuvarlama.h"

namespace G = CalismaGunlugu;

namespace {
// Amount text with two decimals, using the two separator characters passed to TutarMetni.
QString tutar(double x) { return TutarMetni(x, 2, u',', u'.'); }
}  // namespace

TCalismaGunluguPenceresi::TCalismaGunluguPenceresi(TEdbModule &module, QWidget *parent)
    : QDialog(parent), m_module(module) {
    setWindowTitle(QStringLiteral("Çalışma Günlüğü"));
    resize(1000, 480);
    Tablo = new QTableWidget(this);
    // Yenile builds its cells in this same column order and right-aligns columns by index, so a
    // new header must also be added there at the matching position.
    const QStringList basliklar{QStringLiteral("No"),        QStringLiteral("Zaman"),      QStringLiteral("İşlem"),
                                QStringLiteral("Ay"),        QStringLiteral("Tür"),        QStringLiteral("Kişi"),
                                QStringLiteral("Satır"),     QStringLiteral("Net Ödenen"), QStringLiteral("Durum"),
                                QStringLiteral("Kullanıcı"), QStringLiteral("Açıklama")};
    Tablo->setColumnCount(int(basliklar.size()));
    Tablo->setHorizontalHeaderLabels(basliklar);
    Tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tablo->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tablo->verticalHeader()->hide();
    Tablo->horizontalHeader()->setStretchLastSection(true);
    LblGeriAl = new QLabel(this);
    LblGeriAl->setWordWrap(true);
    // Room for a reason of three lines, whatever it said before.
    LblGeriAl->setMinimumHeight(3 * LblGeriAl->fontMetrics().lineSpacing() + 4);
    BtnGeriAl = new QPushButton(QStringLiteral("Son Hesaplamayı Geri Al"), this);
    BtnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    auto *alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(BtnGeriAl);
    alt->addWidget(BtnKapat);
    // On a row of its own the wrapped reason gets the height it needs.
    auto *dikey = new QVBoxLayout(this);
    dikey->addWidget(Tablo);
    dikey->addWidget(LblGeriAl);
    dikey->addLayout(alt);
    connect(BtnKapat, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnGeriAl, &QPushButton::clicked, this, &TCalismaGunluguPenceresi::GeriAl);

    // Only an explicit Yes returns true; No is the default button, so Enter or Escape declines.
    Onayla = [](QWidget *p, const QString &soru) {
        return QMessageBox::question(p, QStringLiteral("Onay"), soru, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
    // The icon is picked by the title: exactly "Tamam" gives an information box, and any other
    // title, such as "Dikkat", gives a warning.
    Bildir = [](QWidget *p, const QString &baslik, const QString &metin) {
        if (baslik == QStringLiteral("Tamam"))
            QMessageBox::information(p, baslik, metin);
        else
            QMessageBox::warning(p, baslik, metin);
    };
    // Filled before the window is shown, so even a window that is never shown has a current
    // candidate.
    Yenile();
}

void TCalismaGunluguPenceresi::Yenile() {
    QList<G::TKayit> l;
    QString engel;
    G::TKayit aday;
    try {
        // If Oku throws, l stays empty and the table is cleared. If only GeriAlinacak throws, the
        // rows still show and the error text becomes the label.
        l = G::Oku(m_module.DBYearDir);
        aday = G::GeriAlinacak(m_module.DBYearDir, &engel);
    } catch (const EdbError &e) {
        engel = e.Message;
    }
    Tablo->setRowCount(int(l.size()));
    for (int i = 0; i < l.size(); ++i) {
        // Reversed index: with 5 entries, row 0 shows l[4] and row 4 shows l[0].
        const G::TKayit &k = l[l.size() - 1 - i];
        // Only the four calculation kinds show a type, and of these all but GeriAlma show a net
        // amount. Month is shown only for 1 to 12, the user as "program user (OS user)" when both
        // exist, and Hata replaces Aciklama when set, with newlines flattened to keep rows
        // single-line.
        const bool hesap =
            k.Islem == G::KesinHesap || k.Islem == G::DenemeHesap || k.Islem == G::GeriAlma || k.Islem == G::Duzeltme;
        const QStringList hucreler{
            QString::number(k.No),
            G::ZamanMetni(k),
            G::IslemMetni(k.Islem),
            k.IslemAyi >= 1 && k.IslemAyi <= 12 ? LibDovrik::AyAdlari.value(k.IslemAyi - 1) : QString(),
            hesap ? IslemTipiAdi(k.IslemTipi) : QString(),
            QString::number(k.PerSayisi),
            QString::number(k.SatirSayisi),
            hesap && k.Islem != G::GeriAlma ? tutar(k.NetOdenen) : QString(),
            G::DurumMetni(k),
            k.PrgKullanici.isEmpty() ? k.OsKullanici : k.PrgKullanici + QStringLiteral(" (") + k.OsKullanici + ')',
            QString(k.Hata.isEmpty() ? k.Aciklama : k.Hata).replace(QLatin1Char('\n'), QLatin1Char(' '))};
        for (int c = 0; c < hucreler.size(); ++c) {
            auto *h = new QTableWidgetItem(hucreler[c]);
            // Columns 0, 5, 6 and 7 are No, Kişi, Satır and Net Ödenen.
            if (c == 0 || (c >= 5 && c <= 7)) h->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (k.Durum == G::GeriSarildi) h->setForeground(Qt::darkRed);
            // The row of the entry the button would undo is bold, so the label and the table point
            // at the same entry.
            if (k.No == aday.No) {
                QFont f = h->font();
                f.setBold(true);
                h->setFont(f);
            }
            Tablo->setItem(i, c, h);
        }
    }
    Tablo->resizeColumnsToContents();
    // aday.No of 0 is how the code means "nothing to undo"; the label then carries the reason in
    // engel.
    BtnGeriAl->setEnabled(aday.No != 0);
    LblGeriAl->setText(aday.No != 0 ? QStringLiteral("Geri alınabilir: %1 numaralı kesin hesaplama (%2, %3).")
                                          .arg(QString::number(aday.No), LibDovrik::AyAdlari.value(aday.IslemAyi - 1),
                                               IslemTipiAdi(aday.IslemTipi))
                                    : engel);
}

// Asks for the candidate afresh instead of relying on the table, because the menu command calls
// this on a window that is never shown.
void TCalismaGunluguPenceresi::GeriAl() {
    QString engel;
    G::TKayit aday;
    try {
        aday = G::GeriAlinacak(m_module.DBYearDir, &engel);
        // Rows edited since the run: say so before asking.
        if (aday.No != 0) {
            engel = G::SonrakiDegisiklik(m_module.DBYearDir, aday);
            // A non-empty text from SonrakiDegisiklik clears the candidate, so that text becomes
            // the warning below.
            if (!engel.isEmpty()) aday = G::TKayit();
        }
    } catch (const EdbError &e) {
        engel = e.Message;
        aday = G::TKayit();
    }
    // Warns with the reason and refreshes so the button and the label match it.
    if (aday.No == 0) {
        Bildir(this, QStringLiteral("Dikkat"), engel);
        Yenile();
        return;
    }
    const QString soru =
        QStringLiteral(
            "%1 tarihli %2 %3 kesin hesaplaması (%4 kişi, %5 satır) geri alınacak; bordro satırları, "
            "matrahlar, vergi iadesi, icra, sendika, BES ve genel toplam kayıtları hesaplamadan önceki "
            "haline dönecek. Devam edilsin mi?")
            .arg(G::ZamanMetni(aday), LibDovrik::AyAdlari.value(aday.IslemAyi - 1), IslemTipiAdi(aday.IslemTipi))
            .arg(aday.PerSayisi)
            .arg(aday.SatirSayisi);
    // Declining leaves everything unchanged and does not refresh.
    if (!Onayla(this, soru)) return;
    try {
        // The log layer's undo returns the entry it undid; its No goes into the success message.
        const G::TKayit k = G::SonHesaplamayiGeriAl(m_module);
        Bildir(this, QStringLiteral("Tamam"), QStringLiteral("%1 numaralı hesaplama geri alındı.").arg(k.No));
    } catch (const EdbError &e) {
        Bildir(this, QStringLiteral("Dikkat"), e.Message);
    }
    // Refreshed after success and failure alike, so the bold row, the button and the label follow
    // the new log.
    Yenile();
}

void CalismaGunluguGoster(QWidget *parent, TEdbModule &module) {
    TCalismaGunluguPenceresi w(module, parent);
    w.exec();
}

// The window is built, which also runs Yenile, but it is never shown; GeriAl's boxes use the
// hidden window as their parent, and the window is destroyed on return.
void SonHesaplamayiGeriAl(QWidget *parent, TEdbModule &module) {
    TCalismaGunluguPenceresi w(module, parent);
    w.GeriAl();
}
