/*
 * Builds a year's twelve monthly totals in two passes over the database: amounts from the run
 * totals table, then person counts from the ledger. A kind filter is applied only when a kind is
 * given. Each month's amounts are summed as doubles and rounded to kuruş once at the end.
 * YilToplamlariCsv turns the result into the semicolon list that YilToplamlariCsvYaz saves.
 */
#include "reports/YilToplamlari.h"

#include <QSqlQuery>
#include <QStringList>

#include "components/CsvFiles.h"
#include "components/Yuvarlama.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

QList<TAyToplami> YilToplamlari(TEdbDatabase &db, int islemTipi) {
    QList<TAyToplami> aylar;
    // The months are seeded first, so a month with no run still appears as all zero and aylar[ay -
    // 1] is always a valid entry.
    for (int ay = 1; ay <= 12; ++ay) aylar.append(TAyToplami{ay});
    QString sql = QStringLiteral(
                      "SELECT IslemAyi, HakToplami, NetOdenen, GelirVergisi, DamgaVergisi, SigKesSahis, "
                      "IssizKesSahis, SigKesDevlet, IssizKesDevlet FROM %1")
                      .arg(Q(TableName(Tbl::NakitTop)));
    // Both queries use the same binds. The list is empty when every kind is summed; otherwise it
    // holds one value for the single placeholder each query gets.
    QVariantList binds;
    if (islemTipi >= 0) {
        sql += QStringLiteral(" WHERE IslemTipi = ?");
        binds << islemTipi;
    }
    sql += QStringLiteral(" ORDER BY IslemAyi, IslemTipi");
    QSqlQuery q = db.Exec(sql, binds);
    while (NextChecked(q, QStringLiteral("Nakit toplamları"))) {
        const int ay = q.value(0).toInt();
        // A row whose month lies outside 1..12 is skipped rather than indexing past the list.
        if (ay < 1 || ay > 12) continue;
        // Several kinds in one month add into the same entry: when kinds 0 and 1 both ran in
        // March, both rows land in aylar[2].
        TAyToplami &t = aylar[ay - 1];
        t.Brut += q.value(1).toDouble();
        t.Net += q.value(2).toDouble();
        t.GelirVergisi += q.value(3).toDouble();
        t.DamgaVergisi += q.value(4).toDouble();
        t.PrimSahis += q.value(5).toDouble() + q.value(6).toDouble();
        t.PrimIsveren += q.value(7).toDouble() + q.value(8).toDouble();
    }
    // Run totals count per kind; a person paid by two kinds is one person.
    QString kisiSql = QStringLiteral("SELECT IslemAyi, COUNT(DISTINCT KayitNo) FROM %1 WHERE KayitNo IS NOT NULL")
                          .arg(Q(TableName(Tbl::Defter)));
    if (islemTipi >= 0) kisiSql += QStringLiteral(" AND IslemTipi = ?");
    kisiSql += QStringLiteral(" GROUP BY IslemAyi");
    QSqlQuery k = db.Exec(kisiSql, binds);
    while (NextChecked(k, QStringLiteral("Defter"))) {
        const int ay = k.value(0).toInt();
        // Kisi is assigned, not added, because GROUP BY gives one row per month; a person paid by
        // two kinds that month counts once.
        if (ay >= 1 && ay <= 12) aylar[ay - 1].Kisi = k.value(1).toInt();
    }
    // Each figure is rounded once, after all its rows are added, so a month's total is the rounded
    // sum and not a sum of rounded rows.
    for (TAyToplami &t : aylar) {
        for (double *x : {&t.Brut, &t.Net, &t.GelirVergisi, &t.DamgaVergisi, &t.PrimSahis, &t.PrimIsveren})
            *x = KurusaYuvarla(*x);
    }
    return aylar;
}

QStringList YilToplamlariBasliklari() {
    return {QStringLiteral("Brüt"),          QStringLiteral("Net"),          QStringLiteral("Gelir Vergisi"),
            QStringLiteral("Damga Vergisi"), QStringLiteral("Prim (Şahıs)"), QStringLiteral("Prim (İşveren)"),
            QStringLiteral("Kişi Sayısı")};
}

void YilToplamlariCsv(const QList<TAyToplami> &toplamlar, TCsvFiles &csv) {
    // A semicolon, so the decimal comma in the amounts needs no quoting.
    csv.SetDelimiter(QLatin1Char(';'));
    // Quotes only where a value holds the delimiter, as the report exports write.
    csv.SetStrictDelimiter(true);
    csv.SetHasFieldNames(true);
    csv.SetDataList({});
    csv.SetFieldNames(QStringList{QStringLiteral("Ay")} + YilToplamlariBasliklari());
    for (const TAyToplami &t : toplamlar) {
        // Each month becomes one line, in the order of the list.
        csv.ClearValues();
        csv.AddInteger(t.Ay);
        for (double x : {t.Brut, t.Net, t.GelirVergisi, t.DamgaVergisi, t.PrimSahis, t.PrimIsveren})
            csv.AddString(TutarMetni(x, 2, u','));
        csv.AddInteger(t.Kisi);
    }
    csv.Post();
}

bool YilToplamlariCsvYaz(const QList<TAyToplami> &toplamlar, const QString &yol) {
    TCsvFiles csv;
    YilToplamlariCsv(toplamlar, csv);
    return csv.SaveToFile(yol);
}
