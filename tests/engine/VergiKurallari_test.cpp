// The refund rule and the cumulative tax-base rule have one home: the
// catalogue routines of the record windows and the calculation run give the
// same values on the same rows.
#include <QSqlQuery>

#include "HesapOrtami.h"
#include "params/HesapAyarlari.h"
#include "storage/EdbDataset.h"
#include "storage/EdbTables.h"

namespace {
// The fixture's tests each let the calculation run fill a table, keep a copy of chosen columns,
// set those columns to NULL, recompute every row with a catalogue routine and compare the two
// copies.
class VergiKurallari : public HesapTest {
protected:
    // The named columns of every row of `tablo`, by KayitNo.
    QMap<int, QList<QVariant>> kolonlar(const QString &tablo, const QStringList &adlar) {
        QMap<int, QList<QVariant>> out;
        // KayitNo is selected first, so adlar[i] comes back at query column i + 1.
        QSqlQuery q = db().Exec(QStringLiteral("SELECT KayitNo, %1 FROM %2").arg(adlar.join(", "), Q(tablo)));
        while (q.next()) {
            QList<QVariant> &l = out[q.value(0).toInt()];
            for (int i = 0; i < adlar.size(); ++i) l << q.value(i + 1);
        }
        return out;
    }
    void esitMi(const QMap<int, QList<QVariant>> &motor, const QMap<int, QList<QVariant>> &katalog,
                const QStringList &adlar) {
        // The key lists are compared first, so a person present on only one side stops the test
        // before katalog is indexed with a missing key. Values are compared as doubles with exact
        // equality, and a NULL reads as 0.
        ASSERT_EQ(motor.keys(), katalog.keys());
        for (auto it = motor.cbegin(); it != motor.cend(); ++it)
            for (int i = 0; i < adlar.size(); ++i)
                EXPECT_EQ(it.value()[i].toDouble(), katalog[it.key()][i].toDouble())
                    << "person " << it.key() << " column " << adlar[i].toStdString();
    }
};
VELKORA_ON_BOTH_ENGINES(VergiKurallari);

TEST_P(VergiKurallari, RefundRowsAgree) {
    // Odd amounts so that both roundings of the rule matter.
    ayar.IadeAylikUcret = 1234.57;
    // The rate cap that person 4 is expected to reach.
    ayar.IadeOranSiniri = 0.85;
    ayar.YuvarlamaPayi = 0.3;
    const struct {
        bool es;
        int cocuk;
    } kisiler[] = {{false, 0}, {true, 1}, {false, 3}, {true, 4} /* capped */, {false, 6}};
    QList<int> nolar;
    for (int i = 0; i < int(std::size(kisiler)); ++i) {
        const int no = i + 1;
        kisi(no);
        ekle("VergiIade", {{"KayitNo", no},
                           {"KayitTipi", 0},
                           {"GvIadesiVar", true},
                           {"EsIndirimiVar", kisiler[i].es},
                           {"CocukSayisi", kisiler[i].cocuk}});
        nolar << no;
    }
    sec(nolar);
    hesapla(IslemTipiAylik);
    const QStringList adlar{"IadeOrani", "YillikUcret", "IadeMatrahi", "IadeTutari"};
    const auto motor = kolonlar("VergiIade", adlar);
    // Column 0 is IadeOrani: person 4 must sit exactly on the cap set above.
    EXPECT_EQ(motor[4][0].toDouble(), 0.85);
    // Column 3 is IadeTutari. A nonzero refund for person 5 keeps the comparison below from
    // passing on zeros alone.
    EXPECT_NE(motor[5][3].toDouble(), 0.0);

    // With the four results cleared, any value the catalogue routine does not write stays NULL and
    // reads as 0 in esitMi.
    db().Exec("UPDATE \"VergiIade\" SET IadeOrani = NULL, YillikUcret = NULL, IadeMatrahi = NULL, IadeTutari = NULL");
    TEdbDataset ds(db(), "VergiIade");
    ds.Open();
    // RecNo() >= 0 skips an empty table. Each row is posted before Next, and the walk ends when
    // Next reports no further row.
    for (ds.First(); ds.RecNo() >= 0;) {
        VergiIadesiHesapla(ds, IadeOranlariniAl(ayar));
        ASSERT_EQ(ds.Post(), TEdbDataset::Result::Ok);
        if (!ds.Next()) break;
    }
    esitMi(motor, kolonlar("VergiIade", adlar), adlar);
}

TEST_P(VergiKurallari, CumulativeBasesAgree) {
    tarih(2024, 4, 30);
    // Person 1 has bases in other months and kinds (totals left stale);
    // person 2 has no row yet.
    kisi(1);
    kisi(2, {{"UcrGosTipi", 2}});
    // ToplamMatrah1 and ToplamMatrah12 are given values that do not match the month columns, so
    // both routines have to rebuild the totals rather than keep what is stored.
    ekle("Matrah", {{"KayitNo", 1},
                    {"GunlukMatrahi1", 1234.56},
                    {"AylikMatrahi1", 17002.12},
                    {"FarkMatrahi3", 0.1},
                    {"UcretMatrahi3", 0.2},
                    {"AylikMatrahi4", 5},
                    {"UcretMatrahi7", 333.33},
                    {"ToplamMatrah1", 1},
                    {"ToplamMatrah12", 2}});
    sec({1, 2});
    hesapla(IslemTipiAylik);
    QStringList adlar;
    for (int m = 1; m <= 12; ++m) adlar << QStringLiteral("ToplamMatrah%1").arg(m);
    // Index 3 is ToplamMatrah4 and index 2 is ToplamMatrah3.
    const auto motor = kolonlar("Matrah", adlar);
    EXPECT_NE(motor[1][3].toDouble(), motor[1][2].toDouble());  // April's base was added

    // Builds SET ToplamMatrah1 = NULL, …, ToplamMatrah12 = NULL from the same twelve names.
    db().Exec("UPDATE \"Matrah\" SET " + adlar.join(" = NULL, ") + " = NULL");
    TEdbDataset ds(db(), "Matrah");
    ds.Open();
    for (ds.First(); ds.RecNo() >= 0;) {
        MatrahToplamlari(ds);
        ASSERT_EQ(ds.Post(), TEdbDataset::Result::Ok);
        if (!ds.Next()) break;
    }
    esitMi(motor, kolonlar("Matrah", adlar), adlar);
}
}  // namespace
