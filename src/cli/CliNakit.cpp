/*
 * Runs the cash command. It picks a selection: the stored trial selection for the current data and
 * year when --trial is given, otherwise the permanent Ranges selection, which must have rows. A
 * --kind value replaces the selection's payroll kind. TNakitBilgileri then merges the totals and
 * writes the log entry. After that the command prints the month, kind, list type, line count and
 * the four amounts.
 */
#include "cli/CliNakit.h"

#include <QSqlQuery>

#include "cli/CliAccess.h"
#include "cli/CliArgs.h"
#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/Turler.h"
#include "components/Yuvarlama.h"
#include "params/ParamSet.h"
#include "reports/Nakit.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
// Amounts use two decimals with ',' and '.' passed to TutarMetni, for reading rather than for a
// machine.
QString tutarMetni(double x) { return TutarMetni(x, 2, u',', u'.'); }
}  // namespace

void CmdCash(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    TListeSinirlari secim = LoadRanges(module.DBYearDir);
    // The ranges loaded above are replaced entirely by the trial selection.
    if (a.Trial) {
        const std::optional<TListeSinirlari> trial =
            CliTrialSelection::Load(module.DatabaseNameFor(Globals::DataName + QLatin1Char('\\') + Globals::YearName));
        if (!trial)
            throw CliFailure(
                QStringLiteral("Kayıtlı bir deneme seçimi yok; önce \"select --trial\" ile bir deneme "
                               "listesi oluşturun. Nakit bilgileri değiştirilmedi."));
        secim = *trial;
    } else {
        // The row count is checked before anything is computed, so an empty selection ends the
        // command before any change.
        QSqlQuery q = module.DBYearDir.Exec(QStringLiteral("SELECT COUNT(*) FROM ") + Q(TableName(Tbl::Ranges)));
        if (!NextChecked(q, QStringLiteral("Liste seçimi")) || q.value(0).toInt() == 0)
            throw CliFailure(
                QStringLiteral("Kayıtlı bir seçim yok; önce \"select\" ile bir liste oluşturun. "
                               "Nakit bilgileri değiştirilmedi."));
        secim.ListeTipi = ListeTipiKalici;
    }
    // A negative Kind leaves the selection's own payroll kind in place.
    if (a.Kind >= 0) secim.IslemTipi = static_cast<TIslemTipi>(a.Kind);
    TNakitBilgileri nakit(module, ParamSetGetir().Ayarlar(), Globals::IslemTarihi.date(), secim);
    TNakitSonucu s;
    try {
        // The merge comes before the log entry, and both share one try, so an EdbError from either
        // one becomes a CliFailure.
        s = nakit.ToplamlariBirlestir();
        nakit.GunlugeYaz();
    } catch (const EdbError &e) {
        throw CliFailure(
            QStringLiteral("Nakit bilgileri hesaplanamadı; hiçbir satır değiştirilmedi: %1").arg(e.Message));
    }
    out << QStringLiteral("Nakit bilgileri: %1 %2 (%3), %4 hesap satırı\n")
               .arg(LibDovrik::AyAdi(Globals::IslemTarihi.date().month()), IslemTipiAdi(secim.IslemTipi),
                    secim.ListeTipi == ListeTipiDeneme ? QStringLiteral("deneme") : QStringLiteral("kalıcı"))
               .arg(s.Satir);
    out << QStringLiteral("Tahakkuk: %1\nKesintiler: %2\nÖdenecek: %3\nGv.İadesi: %4\n")
               .arg(tutarMetni(s.Tahakkuk), tutarMetni(s.Kesintiler), tutarMetni(s.Odenecek), tutarMetni(s.GvIadesi));
}
