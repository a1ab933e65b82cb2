/*
 * Implements the payslips command: ParsePusulaArgs checks the options and fills the argument
 * record, then CliPusula picks the stored selection or, for a trial, the saved trial selection.
 * From it and the processing date it builds the payslip settings, reads the payslips from the year
 * database and writes them either into one PDF or as files into a folder. A missing selection, a
 * read error or an empty result throws CliFailure before any output is written.
 */
#include "cli/CliPusula.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include "cli/CliAccess.h"
#include "cli/CliArgs.h"
#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/Turler.h"
#include "params/ParamSet.h"
#include "records/PersonLogic.h"
#include "reports/UcretPusulasi.h"
#include "reports/draw/PusulaYazici.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

void ParsePusulaArgs(TCliArgs &a, const QMap<QString, QString> &values, bool trial) {
    if (!a.Positional.isEmpty())
        throw CliUsageError(QStringLiteral("payslips komutu fazladan argüman almaz: %1").arg(a.Positional.join(u' ')));
    if (!values.contains(QStringLiteral("kind")))
        throw CliUsageError(QStringLiteral("payslips için --kind ile bordro türü verilmeli"));
    // Only kinds from 1 up pass; the message lists the accepted numbers and names.
    a.Kind = ParseIslemTipi(values.value(QStringLiteral("kind")));
    // Refunds have no ledger rows of their own.
    if (a.Kind < 1)
        throw CliUsageError(QStringLiteral("Geçersiz bordro türü: \"%1\" (1-6 ya da Gunluk, Aylik, Fark, Ucret, "
                                           "Odenek, EkOdeme)")
                                .arg(values.value(QStringLiteral("kind"))));
    a.Out = values.value(QStringLiteral("out"));
    if (a.Out.trimmed().isEmpty())
        throw CliUsageError(QStringLiteral("payslips için --out KLASÖR ya da --out DOSYA.pdf gerekli"));
    a.Trial = trial;
}

void CliPusula(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    // The stored selection is loaded first; for a trial run it is replaced by the trial selection
    // saved under the data and year database name.
    TListeSinirlari secim = LoadRanges(module.DBYearDir);
    if (a.Trial) {
        const std::optional<TListeSinirlari> deneme =
            CliTrialSelection::Load(module.DatabaseNameFor(Globals::DataName + QLatin1Char('\\') + Globals::YearName));
        if (!deneme)
            throw CliFailure(
                QStringLiteral("Kayıtlı bir deneme seçimi yok; önce \"select --trial\" ile bir deneme listesi "
                               "oluşturun. Pusula yazılmadı."));
        secim = *deneme;
    } else {
        // Without a trial, a Ranges table with no rows means no selection was stored, so nothing
        // is written.
        QSqlQuery q = module.DBYearDir.Exec(QStringLiteral("SELECT COUNT(*) FROM ") + Q(TableName(Tbl::Ranges)));
        if (!NextChecked(q, QStringLiteral("Liste seçimi")) || q.value(0).toInt() == 0)
            throw CliFailure(
                QStringLiteral("Kayıtlı bir seçim yok; önce \"select\" ile bir liste oluşturun. Pusula yazılmadı."));
    }
    // The settings carry the parameter set, the processing date, the kind, the trial switch and
    // the selection's IndexNo; the month and year in the messages below come from them.
    const TPusulaAyarlari ayar =
        PusulaAyarlari(ParamSetGetir().Ayarlar(), Globals::IslemTarihi.date(), a.Kind, a.Trial, secim.IndexNo);

    QList<TUcretPusulasi> pusulalar;
    try {
        pusulalar = UcretPusulalariOku(module.DBYearDir, ayar);
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Ücret pusulaları hazırlanamadı: %1").arg(e.Message));
    }
    if (pusulalar.isEmpty())
        throw CliFailure(QStringLiteral("Seçimde %1 %2 için \"%3\" bordrosu hesaplanmış kimse yok; pusula yazılmadı.")
                             .arg(LibDovrik::AyAdi(ayar.Ay))
                             .arg(ayar.Yil)
                             .arg(IslemTipiAdi(ayar.IslemTipi)));
    const TPusulaBasligi baslik = PusulaBasligi(ayar);
    QString hata;
    // The extension alone chooses the output: a .pdf path, in any case, gets one file for
    // everyone, and any other path is taken as a folder.
    if (QFileInfo(a.Out).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        int sayfa = 0;
        if (!PusulalariPdfYaz(pusulalar, baslik, a.Out, hata, &sayfa)) throw CliFailure(hata);
        out << QStringLiteral("Ücret pusulası: %1 kişi, %2 sayfa -> %3\n").arg(pusulalar.size()).arg(sayfa).arg(a.Out);
        return;
    }
    QStringList yazilanlar;
    const bool tamam = PusulalariKlasoreYaz(pusulalar, baslik, a.Out, yazilanlar, hata);
    // Files written so far are listed even when writing stops, and the failure message counts them
    // against the number of persons.
    for (const QString &y : yazilanlar) out << y << '\n';
    if (!tamam)
        throw CliFailure(
            QStringLiteral("%1 (%2 kişiden %3 pusula yazıldı)").arg(hata).arg(pusulalar.size()).arg(yazilanlar.size()));
    out << QStringLiteral("Ücret pusulası: %1 kişi -> %2\n").arg(pusulalar.size()).arg(a.Out);
}
