/*
 * Checks and runs the "declare" command. DeclareArgs validates the kind word, the pension firm and
 * the --out path while arguments are parsed, and cmdDeclare later writes the file from the
 * selection stored in the year database. cmdDeclare refuses to run without a stored selection,
 * then chooses a writer by kind: the premium document writer for kinds starting with "e", the
 * pension notification writer for "bes", and the list builder with the wage file writers for
 * accrual and timesheet. Every failure reaches the caller as a CliFailure carrying the writer's
 * own message.
 */
#include "cli/CliBildirge.h"

#include <QSqlQuery>

#include "components/Globals.h"
#include "exports/BesBildirimi.h"
#include "exports/PrimBelgesi.h"
#include "exports/UcretDosyalari.h"
#include "params/ParamSet.h"
#include "reports/Listeler.h"
#include "shell/ProgramSettings.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
// cmdDeclare treats any kind starting with "e" as a premium declaration, so only the three premium
// kinds here may start with that letter.
const QStringList Turler{QStringLiteral("ebildirge"), QStringLiteral("ebildirge2"), QStringLiteral("emuhtasar"),
                         QStringLiteral("bes"),       QStringLiteral("accrual"),    QStringLiteral("timesheet")};

// Trims and lowercases first, so " Ziraat " and "1" both give 1. The result indexes BesFirmalari()
// in cmdDeclare, and -1 marks an unknown firm.
int Firma(const QString &s) {
    const QString t = s.trimmed().toLower();
    if (t == QLatin1String("vakif") || t == QLatin1String("0")) return 0;
    if (t == QLatin1String("ziraat") || t == QLatin1String("1")) return 1;
    return -1;
}
}  // namespace

void DeclareArgs(TCliArgs &a, const QString &out) {
    const QString tur = a.Positional.value(0);
    if (!Turler.contains(tur))
        throw CliUsageError(QStringLiteral(
            "declare için tür gerekli: ebildirge, ebildirge2, emuhtasar, bes FİRMA, accrual, timesheet"));
    // "bes" needs the firm as a second word; every other kind takes none. "declare bes vakif"
    // passes, while "declare ebildirge x" fails with the extra-argument message.
    const qsizetype beklenen = tur == QLatin1String("bes") ? 2 : 1;
    if (a.Positional.size() != beklenen)
        throw CliUsageError(tur == QLatin1String("bes")
                                ? QStringLiteral("declare bes için firma gerekli: vakif ya da ziraat")
                                : QStringLiteral("declare %1 fazladan argüman almaz").arg(tur));
    if (beklenen == 2 && Firma(a.Positional[1]) < 0)
        throw CliUsageError(QStringLiteral("Bilinmeyen BES firması: \"%1\" (vakif ya da ziraat)").arg(a.Positional[1]));
    // --out is checked only after the words fit, so a bad kind is reported before a missing output
    // path.
    a.Out = out;
    if (a.Out.isEmpty()) throw CliUsageError(QStringLiteral("declare için --out DOSYA gerekli"));
}

void cmdDeclare(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    const QString tur = a.Positional.first();
    // Without a stored selection nobody is selected: an empty declaration
    // would pass for a written one.
    QSqlQuery secim = module.DBYearDir.Exec(QStringLiteral("SELECT COUNT(*) FROM ") + Q(TableName(Tbl::Ranges)));
    // A failed count query and an empty Ranges table both refuse, so nothing is written for an
    // empty selection.
    if (!NextChecked(secim, QStringLiteral("Liste seçimi")) || secim.value(0).toInt() == 0)
        throw CliFailure(
            QStringLiteral("Kayıtlı bir seçim yok; önce \"select\" ile bir liste oluşturun. Dosya yazılmadı."));
    // Releases the count query before LoadRanges reads the same database.
    secim.finish();
    const TListeSinirlari kayitli = LoadRanges(module.DBYearDir);
    if (tur.startsWith(QLatin1String("e"))) {
        TPrimBelgesiAyarlari ayar;
        ayar.PrgDataDir = Globals::PrgDataDir;
        ayar.IslemTarihi = Globals::IslemTarihi.date();
        ayar.Secim = kayitli;
        ayar.Hesap = ParamSetGetir().Ayarlar();
        TPrimBelgesiIslem p(module, ayar);
        using B = TPrimBelgesiIslem::Bildirge;
        // Any other "e" kind that reached here is emuhtasar, because DeclareArgs admits no further
        // "e" kinds.
        const B b = tur == QLatin1String("ebildirge")    ? B::EBildirge
                    : tur == QLatin1String("ebildirge2") ? B::EBildirge2
                                                         : B::EMuhtasar;
        // Opening the workplace and summary data can throw EdbError; it is turned into a
        // CliFailure so the exit status is 1.
        try {
            p.IsyeriAc();
            p.OzetAc();
        } catch (const EdbError &e) {
            throw CliFailure(e.Message);
        }
        if (!p.Yaz(b, a.Out)) throw CliFailure(p.Hata);
        out << QStringLiteral("%1 kişi -> %2\n").arg(p.Ozet.SatirSayisi()).arg(a.Out);
        // For emuhtasar a second line reports a text path formed by appending ".txt" to the output
        // path.
        if (b == B::EMuhtasar) out << QStringLiteral("metin -> %1.txt\n").arg(a.Out);
        return;
    }
    if (tur == QLatin1String("bes")) {
        const int f = Firma(a.Positional[1]);
        TBesBildirimiIslem bildirim(module, Globals::PrgDataDir, Globals::IslemTarihi.date());
        bildirim.Secim = kayitli;
        // f is 0 or 1 here, because DeclareArgs already rejected any unknown firm.
        if (!bildirim.Yaz(f, BesFirmalari().value(f).Numaralar, a.Out)) throw CliFailure(bildirim.Hata);
        out << QStringLiteral("%1: %2 üye -> %3\n")
                   .arg(BesFirmalari().value(f).Adi)
                   .arg(bildirim.Uyeler.SatirSayisi())
                   .arg(a.Out);
        return;
    }
    // Accrual and timesheet both read a list built from the stored selection; Set_Values copies
    // its record range and kinds into the list.
    TListeler l(module, ProgramListeAyarlari(&ParamSetGetir(), kayitli, ProgramSettings.AllReports));
    l.Set_Values(kayitli.IlkKayitNo, kayitli.SonKayitNo, kayitli.IslemTipi, kayitli.ListeTipi, kayitli.KadroTipi,
                 kayitli.SigortaTipi);
    QString hata;
    // "accrual" writes the accrual text with the program's decimal separator; the only other kind
    // left, "timesheet", writes the timesheet workbook.
    const bool tamam =
        tur == QLatin1String("accrual")
            ? UcretDosyalari::UcretDisketi(l, Globals::PrgDataDir, Globals::DecimalSeparator, a.Out, hata)
            : UcretDosyalari::UcretPuantaji(l, a.Out, hata);
    if (!tamam) throw CliFailure(hata);
    out << QStringLiteral("İşlem tamamlandı -> %1\n").arg(a.Out);
}
