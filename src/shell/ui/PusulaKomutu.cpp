/*
 * Writes the payslips of a selection for the processing month into one PDF. Settings are built
 * from the parameters, the processing date and the selection. The payslips are read from the year
 * database, and a file name is asked for. The PDF is written under a wait cursor, and each failure
 * is reported to the clerk with a warning.
 */
#include "shell/ui/PusulaKomutu.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include "components/Globals.h"
#include "components/Turler.h"
#include "params/ParamSet.h"
#include "records/PersonLogic.h"
#include "reports/UcretPusulasi.h"
#include "reports/draw/PusulaYazici.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

bool UcretPusulasiYazdir(QWidget *parent, TEdbModule &module, const TListeSinirlari &secim,
                         const std::function<QString(QWidget *, const QString &)> &dosyaSec, QString *yazilan) {
    const auto uyar = [parent](const QString &m) { QMessageBox::warning(parent, QStringLiteral("Dikkat"), m); };
    const TPusulaAyarlari ayar = PusulaAyarlari(ParamSetGetir().Ayarlar(), Globals::IslemTarihi.date(), secim.IslemTipi,
                                                secim.Deneme(), secim.IndexNo);
    QList<TUcretPusulasi> pusulalar;
    try {
        // A database error is shown to the clerk and nothing is written.
        pusulalar = UcretPusulalariOku(module.DBYearDir, ayar);
    } catch (const EdbError &e) {
        uyar(e.Message);
        return false;
    }
    if (pusulalar.isEmpty()) {
        uyar(QStringLiteral("Seçimde bu ay \"%1\" bordrosu hesaplanmış kimse yok.").arg(IslemTipiAdi(ayar.IslemTipi)));
        return false;
    }
    // The month is padded to two digits, so month 3 becomes "03" in the suggested name.
    const QString oneri =
        QDir(Globals::ProgDir)
            .filePath(QStringLiteral("Ucret Pusulasi %1-%2.pdf").arg(ayar.Yil).arg(ayar.Ay, 2, 10, QLatin1Char('0')));
    // A missing file chooser counts the same as a cancelled dialog: it returns false without a
    // warning.
    const QString yol = dosyaSec ? dosyaSec(parent, oneri) : QString();
    if (yol.isEmpty()) return false;
    QString hata;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool tamam = PusulalariPdfYaz(pusulalar, PusulaBasligi(ayar), yol, hata);
    // The cursor is restored before any warning, so the message box does not show a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!tamam) {
        uyar(hata);
        return false;
    }
    if (yazilan) *yazilan = yol;
    return true;
}
