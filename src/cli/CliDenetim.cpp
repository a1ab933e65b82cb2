/*
 * Implements the check, compare and year-totals commands. CliDenetimArgumanlari moves each
 * command's options into TCliArgs, and then CliDenetimKomutu runs the command. Check and compare
 * work on the stored selection in the year database's Ranges table, which kayitliSecim loads as a
 * permanent list. Year-totals reads the whole year and needs no selection. Database errors
 * (EdbError) are turned into CliFailure with a message that names the step that failed, so the
 * caller sees one kind of failure.
 */
#include "cli/CliDenetim.h"

#include <QSqlQuery>

#include "cli/CliArgs.h"
#include "cli/CliRapor.h"
#include "components/CsvFiles.h"
#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/Turler.h"
#include "params/HesapAyarlari.h"
#include "params/ParamSet.h"
#include "records/HesapOnDenetimi.h"
#include "reports/AyKarsilastirma.h"
#include "reports/RaporDisaAktar.h"
#include "reports/YilToplamlari.h"
#include "reports/draw/RaporCizici.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {

// True only when the row count can be read and is above zero; a failed read counts as no
// selection.
bool secimVar(TEdbModule &module) {
    QSqlQuery q = module.DBYearDir.Exec(QStringLiteral("SELECT COUNT(*) FROM ") + Q(TableName(Tbl::Ranges)));
    return NextChecked(q, QStringLiteral("Liste seçimi")) && q.value(0).toInt() > 0;
}

// The list type is forced to permanent whatever LoadRanges returns, because the stored selection
// is always the permanent one here.
TListeSinirlari kayitliSecim(TEdbModule &module) {
    if (!secimVar(module))
        throw CliFailure(QStringLiteral("Kayıtlı bir seçim yok; önce \"select\" ile bir liste oluşturun."));
    TListeSinirlari s = LoadRanges(module.DBYearDir);
    s.ListeTipi = ListeTipiKalici;
    return s;
}

// Writes the findings text, then their count; the exit status of 3 when something was found lets
// scripts tell findings apart from usage errors (2) and other failures (1).
int check(TEdbModule &module, QTextStream &out) {
    const TListeSinirlari s = kayitliSecim(module);
    QList<TDenetimBulgusu> bulgular;
    try {
        THesapOnDenetimi d(module, ParamSetGetir().Ayarlar(), Globals::IslemTarihi.date(), s);
        bulgular = d.Denetle();
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Denetim yapılamadı: %1").arg(e.Message));
    }
    out << THesapOnDenetimi::Metin(bulgular);
    if (bulgular.isEmpty()) {
        out << QStringLiteral("Seçimde bir sorun bulunmadı.\n");
        return 0;
    }
    out << QStringLiteral("%1 bulgu\n").arg(bulgular.size());
    return CliDenetimBulgusuVar;
}

// The template is read before the comparison is prepared, so a missing template fails before any
// database work.
int compare(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    const TCliRaporYazici yazici = CliRaporYazicisi(a.Out);
    const TListeSinirlari s = kayitliSecim(module);
    TRaporSablonu sablon;
    QString hata;
    if (!SablonOku(Globals::PrgDataDir + QLatin1String(AyKarsilastirmaSablonu), sablon, hata)) throw CliFailure(hata);
    const QDate tarih = Globals::IslemTarihi.date();
    // Uses the month of the processing date, the selection's payroll kind and the --share
    // threshold set by CliDenetimArgumanlari.
    TAyKarsilastirma k(module.DBYearDir, tarih.month(), s.IslemTipi, a.Share);
    try {
        k.Hazirla();
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Karşılaştırma yapılamadı: %1").arg(e.Message));
    }
    const TRaporVerisi veri = k.RaporVerisi(ParamSetGetir().Ayarlar().KurumunAdi, tarih.year());
    int isaretli = 0;
    // Counts flagged rows for the summary; for example 40 rows with 3 flagged prints "40 kişi, 3
    // işaretli -> FILE".
    for (const TKarsilastirmaSatiri &r : k.Satirlar()) isaretli += r.Isaretli() ? 1 : 0;
    // When CliRaporYazicisi returns no writer for the output name, the report is written as PDF.
    if (!yazici) {
        if (!RaporuPdfYaz(sablon, veri, a.Out, hata)) throw CliFailure(hata);
    } else if (!yazici(sablon, veri, a.Out, hata)) {
        throw CliFailure(hata);
    }
    out << QStringLiteral("%1 kişi, %2 işaretli -> %3\n").arg(k.Satirlar().size()).arg(isaretli).arg(a.Out);
    return 0;
}

// The CSV goes to the file, or else to standard output in the same bytes
// (Windows-1254), so that a redirected output is the same file.
int yearTotals(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    QList<TAyToplami> toplamlar;
    try {
        toplamlar = YilToplamlari(module.DBYearDir);
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("Yıl toplamları okunamadı: %1").arg(e.Message));
    }
    if (!a.Out.isEmpty()) {
        if (!YilToplamlariCsvYaz(toplamlar, a.Out))
            throw CliFailure(QStringLiteral("Yıl toplamları yazılamadı: %1").arg(a.Out));
        out << QStringLiteral("Yıl toplamları -> %1\n").arg(a.Out);
        return 0;
    }
    TCsvFiles csv;
    YilToplamlariCsv(toplamlar, csv);
    // Flushing first puts any text already buffered in out ahead of the CSV bytes written straight
    // to the device.
    out.flush();
    if (QIODevice *d = out.device()) {
        d->write(LibDovrik::AnsiBaytlar(csv.DataAsText()));
    } else {
        out << csv.DataAsText();
    }
    return 0;
}

}  // namespace

// Check takes no options. Year-totals takes an optional --out. Compare needs --out, and its
// --share accepts a decimal comma and a trailing '%', so " 12,5% " becomes 12.5.
void CliDenetimArgumanlari(TCliArgs &a, const QString &out, const QString &share, bool shareVerildi) {
    if (!a.Positional.isEmpty())
        throw CliUsageError(
            QStringLiteral("%1 komutu fazladan argüman almaz: %2").arg(a.Command, a.Positional.join(' ')));
    if (a.Command == QLatin1String("year-totals")) a.Out = out;
    if (a.Command != QLatin1String("compare")) return;
    a.Out = out;
    if (a.Out.isEmpty()) throw CliUsageError(QStringLiteral("compare için --out DOSYA gerekli"));
    if (shareVerildi) {
        QString t = share.trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        if (t.endsWith(QLatin1Char('%'))) t.chop(1);
        bool ok = false;
        const double v = t.toDouble(&ok);
        // !(v >= 0) is also true for NaN, so NaN is rejected along with negatives and values above
        // 1000.
        if (!ok || !(v >= 0) || v > 1000)
            throw CliUsageError(
                QStringLiteral("--share için geçersiz değer: \"%1\" (0 ile 1000 arası bir yüzde olmalı)").arg(share));
        a.Share = v;
    }
}

// Any command other than check or compare runs year-totals.
int CliDenetimKomutu(const TCliArgs &a, TEdbModule &module, QTextStream &out) {
    if (a.Command == QLatin1String("check")) return check(module, out);
    if (a.Command == QLatin1String("compare")) return compare(a, module, out);
    return yearTotals(a, module, out);
}
