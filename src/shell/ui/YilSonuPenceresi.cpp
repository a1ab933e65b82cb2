/*
 * Runs the main window's year-end command. It works out the target year, refuses when the
 * operation date is before the earliest allowed date, and asks the clerk to confirm. It then runs
 * YilSonu::YilSonuIslemleri while a non-modal progress window names each table as it is carried.
 * The progress window cannot be closed or escaped. Goster pumps the event loop so the window
 * repaints during the long call. An EdbError is held until the window is hidden and the cursor
 * restored, then shown as a warning.
 */
#include "shell/ui/YilSonuPenceresi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/YilSonu.h"
#include "shell/ui/DataTransferCommands.h"

TYilSonuIlerlemePenceresi::TYilSonuIlerlemePenceresi(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Yıl Sonu İşlemleri"));
    LblTablo = new QLabel(this);
    LblTablo->setMinimumWidth(300);
    Ilerleme = new QProgressBar(this);
    Ilerleme->setTextVisible(false);
    auto *l = new QVBoxLayout(this);
    l->addWidget(LblTablo);
    l->addWidget(Ilerleme);
    setStyleSheet(QStringLiteral("QDialog { background-color: #DDEEFF; }"));
}

void TYilSonuIlerlemePenceresi::Goster(const QString &tablo, int sira, int toplam) {
    LblTablo->setText(tablo + QStringLiteral(" dosyası aktarılıyor..."));
    Ilerleme->setRange(0, toplam);
    // The bar shows sira - 1 of toplam, so while the third of ten tables is carried it shows 2 of
    // 10 done.
    Ilerleme->setValue(sira - 1);
    // The caller's work blocks the event loop, so the label and bar repaint only through this
    // call.
    QApplication::processEvents();
}

// Ignoring the close request keeps the window up until YilSonuIslemleri hides it.
void TYilSonuIlerlemePenceresi::closeEvent(QCloseEvent *event) { event->ignore(); }

void TYilSonuIlerlemePenceresi::keyPressEvent(QKeyEvent *event) {
    // QDialog would reject (close) the dialog on Escape, so that key is swallowed here.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

namespace {
void bilgi(QWidget *parent, QMessageBox::Icon icon, const QString &text) {
    QMessageBox box(icon, QStringLiteral("Dikkat"), text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
}
}  // namespace

bool YilSonuIslemleri(QWidget *parent, TEdbModule &module, const QDate &islemTarihi, const QString &dataName) {
    // The main window's date dialog: one year per folder, the year starting in January.
    const YilSonu::THedef hedef = YilSonu::Hedef(islemTarihi, 1, TYearDirStyles::ysOneYear);
    if (hedef.EnErkenTarih > islemTarihi) {
        bilgi(parent, QMessageBox::Information, YilSonu::TarihUyarisi(hedef.EnErkenTarih));
        return false;
    }
    // Declining the question returns before the cursor or the progress window change.
    if (!DataTransfer::AskDikkat(parent, YilSonu::SilmeSorusu(hedef.Klasor))) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TYilSonuIlerlemePenceresi ilerleme(parent);
    ilerleme.show();
    QApplication::processEvents();
    QString hata;
    try {
        // The clerk's "Evet" is the consent to replace an existing next year,
        // which is kept aside rather than destroyed.
        YilSonu::YilSonuIslemleri(module, dataName, hedef, true, [&ilerleme](const QString &t, int sira, int toplam) {
            ilerleme.Goster(t, sira, toplam);
        });
    } catch (const EdbError &e) {
        // Only the message is kept; it is reported after the progress window is hidden and the
        // cursor restored, so neither covers the box.
        hata = e.Message;
    }
    ilerleme.hide();
    QApplication::restoreOverrideCursor();
    if (!hata.isEmpty()) {
        bilgi(parent, QMessageBox::Warning,
              hata + QStringLiteral("\n\n%1 yılı oluşturulmadı; açık olan yıl değişmedi.").arg(hedef.Klasor));
        return false;
    }
    bilgi(parent, QMessageBox::Information, YilSonu::TamamMesaji());
    return true;
}
