/*
 * Runs the main window's declaration commands: the premium document window, the membership
 * notification window, and the two wage files written for the current selection. Each entry point
 * first checks through YilAcik that a year database is open. BildirgeKomutu picks its action by
 * command name, and returns true for every name it knows, even when cancelled or refused, so that
 * the caller stops looking. The file commands ask for a path, build the lists with the selection's
 * bounds and write the file under a wait cursor.
 */
#include "shell/ui/BildirgeKomutlari.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "components/Globals.h"
#include "exports/UcretDosyalari.h"
#include "exports/ui/fBesBildirimi.h"
#include "exports/ui/fPrimBelgesi.h"
#include "params/ParamSet.h"
#include "reports/Listeler.h"
#include "reports/ui/RaporOnizleme.h"
#include "shell/ProgramSettings.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
bool YilAcik(QWidget *parent) {
    // With no database module it returns false without a message.
    if (!EdbModule) return false;
    // A non-empty year database name counts as an institution and date being chosen.
    if (!EdbModule->DBYearDir.DatabaseName().isEmpty()) return true;
    QMessageBox::warning(parent, QStringLiteral("Dikkat"), QStringLiteral("Önce kurum ve tarih seçilmelidir."));
    return false;
}

void Tamam(QWidget *parent) {
    QMessageBox::information(parent, QStringLiteral("Dikkat"), QStringLiteral("İşlem tamamlandı"));
}

// The save dialog of the two lesson-wage files; empty when cancelled.
QString DosyaSor(QWidget *parent, const QString &oneri, const QString &filtre, const QString &uzanti) {
    // The dialog starts in the current directory; the default suffix is added when the user types
    // a name without one.
    QFileDialog d(parent, QString(), QStringLiteral("."), filtre);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(uzanti);
    d.selectFile(oneri);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}
}  // namespace

void PrimBelgesiGoster(QWidget *parent) {
    if (!YilAcik(parent)) return;
    TPrimBelgesiAyarlari a;
    a.PrgDataDir = Globals::PrgDataDir;
    a.IslemTarihi = Globals::IslemTarihi.date();
    // This window takes the stored selection from the last institution choice, not a selection
    // passed in.
    a.Secim = ListeSinirlari;
    a.Hesap = ParamSetGetir().Ayarlar();
    TPrimBelgesi w(*EdbModule, a, ProgramListeAyarlari(&ParamSetGetir(), ListeSinirlari, ProgramSettings.AllReports),
                   RaporOnizle, parent);
    w.DosyaAc = [](const QString &f) {
        if (ShellHooks::OpenFile) ShellHooks::OpenFile(f);
    };
    w.exec();
}

bool BildirgeKomutu(QWidget *parent, const QString &command, const TListeSinirlari &secim) {
    if (command == QLatin1String("BESUyelikBildirimi1")) {
        if (!YilAcik(parent)) return true;
        TBesBildirimi w(*EdbModule, Globals::PrgDataDir, Globals::IslemTarihi.date(), parent);
        w.Islem().Secim = secim;
        w.exec();
        return true;
    }
    const bool disket = command == QLatin1String("UcretTahDisketi1");
    // Any name other than the three known ones returns false, so the caller can try other
    // handlers.
    if (!disket && command != QLatin1String("UcretPuantajDosyasi")) return false;
    if (!YilAcik(parent)) return true;
    const QDate t = Globals::IslemTarihi.date();
    const QString yol =
        disket ? DosyaSor(parent, UcretDosyalari::DisketAdi(t),
                          QStringLiteral("Metin dosyaları (*.txt);;Bütün dosyalar (*)"), QStringLiteral("txt"))
               : DosyaSor(parent, UcretDosyalari::PuantajAdi(t),
                          QStringLiteral("Excel dosyaları (*.xls *.xlsx);;Bütün dosyalar (*)"), QStringLiteral("xls"));
    // A cancelled save dialog ends the command with no message.
    if (yol.isEmpty()) return true;
    TListeler l(*EdbModule, ProgramListeAyarlari(&ParamSetGetir(), ListeSinirlari, ProgramSettings.AllReports));
    // The lists take their bounds from the selection passed in, while the list settings are built
    // from the stored ListeSinirlari.
    l.Set_Values(secim.IlkKayitNo, secim.SonKayitNo, secim.IslemTipi, secim.ListeTipi, secim.KadroTipi,
                 secim.SigortaTipi);
    QString hata;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool tamam = disket
                           ? UcretDosyalari::UcretDisketi(l, Globals::PrgDataDir, Globals::DecimalSeparator, yol, hata)
                           : UcretDosyalari::UcretPuantaji(l, yol, hata);
    QApplication::restoreOverrideCursor();
    // A file that could not be written is said, never reported as done.
    if (!tamam)
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), hata);
    else
        Tamam(parent);
    // Done, failed or cancelled, the command counts as handled.
    return true;
}
