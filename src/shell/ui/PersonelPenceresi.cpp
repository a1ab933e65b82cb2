/*
 * Opens the personnel window of the open year after gathering its choice lists into one
 * TPersonListeleri. The lists come from parameter rows and from text files in the program folders,
 * plus the pay settings of the current parameter set. A lambda passes the trial payroll on to the
 * report hook. PersonelPenceresiGoster is the same call with record 0.
 */
#include "shell/ui/PersonelPenceresi.h"

#include <QFile>
#include <QMessageBox>
#include <QStringDecoder>

#include "components/Globals.h"
#include "params/HesapAyarlari.h"
#include "params/ParamSet.h"
#include "records/ui/fPerson.h"
#include "shell/ui/ShellHooks.h"
#include "storage/EdbModule.h"

namespace {
// One item a line; a missing or unreadable file keeps the built-in list.
QStringList listeDosyasi(const QString &yol, const QStringList &varsayilan) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) return varsayilan;
    const QByteArray veri = f.readAll();
    // A byte-order mark selects its encoding; text without one is taken as UTF-8.
    auto kod = QStringConverter::encodingForData(veri);
    QStringDecoder d(kod.value_or(QStringConverter::Utf8));
    // Only '\n' splits lines. The trim that follows also strips the '\r' left by Windows line
    // ends, along with outer spaces.
    QStringList l = QString(d(veri)).split(QLatin1Char('\n'));
    for (QString &s : l) s = s.trimmed();
    while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    // A file holding only blank lines counts as empty and gives the default.
    return l.isEmpty() ? varsayilan : l;
}
}  // namespace

void PersonelPenceresiGoster(QWidget *parent) { PersoneleGit(parent, 0); }

void PersoneleGit(QWidget *parent, int kayitNo) {
    // No module, or a year database with no name, means no institution and date are open yet.
    if (!EdbModule || EdbModule->DBYearDir.DatabaseName().isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), QStringLiteral("Önce kurum ve tarih seçilmelidir."));
        return;
    }
    TPersonListeleri l;
    l.Unvanlar = PersonelUnvanlari();
    l.UcrGosTipleri = ParamSatirlari(QStringLiteral("UcrGosTipiSec"));
    l.EkTazTipleri = ParamSatirlari(QStringLiteral("EkTazTipiSec"));
    l.YabDilTipleri = ParamSatirlari(QStringLiteral("YabDilTipiSec"));
    // Names of the special deductions 1 to 4, in that order.
    for (int i = 1; i <= 4; ++i) l.OzelKesAdlari << OzelKesintiAdi(i);
    l.Kurumlar = listeDosyasi(Globals::ProgDir + QStringLiteral("Kurumlar.txt"), {});
    // The list's own starting contents act as the default, so they stay when the file is missing
    // or blank.
    l.AyrilmaNedenleri = listeDosyasi(Globals::PrgDataDir + QStringLiteral("AyrNedeni.txt"), l.AyrilmaNedenleri);
    l.EksikGunNedenleri = listeDosyasi(Globals::PrgDataDir + QStringLiteral("OzrNedeni.txt"), l.EksikGunNedenleri);
    l.PrgDataDir = Globals::PrgDataDir;
    l.Ayarlar = ParamSetGetir().Ayarlar();
    // The timesheet rates and rounding margin are copied from the same settings the window
    // receives.
    l.Puantaj.GunduzUcreti = l.Ayarlar.GunduzEkDersUcreti;
    l.Puantaj.GeceUcreti = l.Ayarlar.GeceEkDersUcreti;
    l.Puantaj.YuvarlamaPayi = l.Ayarlar.YuvarlamaPayi;
    // The payroll of the trial run goes to the report catalogue, which this
    // window's library cannot see.
    const auto bordro = [](QWidget *p, const TListeSinirlari &s) {
        // An empty hook makes the payroll request do nothing.
        if (!ShellHooks::ShowReport) return;
        ShellHooks::ShowReport(p, QStringLiteral("Set_UcretBordrosu"), s);
    };
    // The global current selection is passed by address along with the record number to show.
    PersonelBilgileriGoster(parent, *EdbModule, Globals::IslemTarihi.date(), l.Ayarlar.KurumunAdi, l, bordro, kayitNo,
                            &ListeSinirlari);
}
