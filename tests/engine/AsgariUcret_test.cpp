// Payrolls of 2026 with the shipped parameter set: the part of every wage
// equal to the minimum wage is free of income and stamp tax, once a month
// over all payments of the month, for the days worked.
#include <QSqlField>
#include <QSqlQuery>
#include <cmath>
#include <iomanip>

#include "HesapOrtami.h"
#include "params/ParamSet.h"

namespace {
class AsgariUcret : public HesapTest {
protected:
    void SetUp() override {
        HesapTest::SetUp();
        if (IsSkipped()) return;
        TParamSet p;
        p.DataFile.LoadFromFile(QStringLiteral(VELKORA_SOURCE_DIR "/data/Mendara.val"));
        ayar = p.Ayarlar();
        ASSERT_EQ(ayar.AsgariUcretIstisnasi, 1);
        ASSERT_EQ(ayar.Denetle(), QStringList());
        tarih(2026, 1, 31);
    }
    // A contracted worker on a grade of the shipped set: 6 is 38.000,00, 8 the
    // gross minimum wage 33.030,00.
    void isci(int no, int derece, const QVariantMap &ek = {}) {
        QVariantMap m{
            {"KadroTipi", int(KadroTipiSozIsci)}, {"UcrGosTipi", derece}, {"EkTazTipi", 0}, {"IssizKesVar", true}};
        for (auto it = ek.begin(); it != ek.end(); ++it) m[it.key()] = it.value();
        kisi(no, m);
    }
    void guncelle(int no, const QString &kolon, const QVariant &deger) {
        db().Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE KayitNo = ?").arg(Q(TableName(Tbl::Person)), kolon),
                  {deger, no});
    }
    struct Beklenen {
        double gv, dv, gvIstisna, dvIstisna, net;
    };
    void kontrol(const QSqlRecord &r, const Beklenen &b) {
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TUTAR(r, "GelirVergisi", b.gv);
        EXPECT_TUTAR(r, "DamgaVergisi", b.dv);
        EXPECT_TUTAR(r, "GvIstisnasi", b.gvIstisna);
        EXPECT_TUTAR(r, "DvIstisnasi", b.dvIstisna);
        EXPECT_TUTAR(r, "NetOdenen", b.net);
    }
};
VELKORA_ON_BOTH_ENGINES(AsgariUcret);

// January 2026, full month, for three wages: the data case
// vakalar/asgari-ucret-ocak-2026.

// Seven monthly runs on the minimum wage: in July the worker's own base
// crosses into the second bracket and so does the minimum wage's, so the
// exemption grows with the tax and the tax stays 0.
TEST_P(AsgariUcret, MinimumWageThroughJuly) {
    isci(1, 8);
    sec({1});
    for (int ay = 1; ay <= 7; ++ay) {
        SCOPED_TRACE(ay);
        tarih(2026, ay, QDate(2026, ay, 1).daysInMonth());
        ASSERT_EQ(hesapla(IslemTipiAylik).persons, 1);
        const QSqlRecord r = defter(1, IslemTipiAylik, ay);
        EXPECT_TUTAR(r, "GelirVergisi", 0);
        EXPECT_TUTAR(r, "DamgaVergisi", 0);
        EXPECT_TUTAR(r, "NetOdenen", 28075.50);
        if (ay == 7) {
            EXPECT_TUTAR(r, "YilGvMatrahi", 168453.00);
            EXPECT_GT(r.value("GvIstisnasi").toDouble(), 4537.7);
        }
    }
}

// Started on 16 January: sixteen days of the thirty, for the worker and for
// the minimum wage alike.
// | gross    | 38.000 × 16 / 30 = 20.266,67                                 |
// | premiums | 1.824,00 + 1.013,33; unemployment 202,67                      |
// | base     | 17.226,67; tax 2.584,00 − 14.973,60 × 15 % = 2.246,04         |
// | stamp    | 153,82 − 17.616,00 × 0,759 % = 133,71                         |
// | net      | 20.266,67 − 2.837,33 − 202,67 − 337,96 − 20,11 = 16.868,60    |
TEST_P(AsgariUcret, PartOfTheMonth) {
    isci(1, 6, {{"GorBasTarihi", QDate(2026, 1, 16)}});
    sec({1});
    ASSERT_EQ(hesapla(IslemTipiAylik).persons, 1);
    const QSqlRecord r = defter(1, IslemTipiAylik, 1);
    EXPECT_EQ(r.value("SigGunSayisi").toInt(), 16);
    kontrol(r, {337.96, 20.11, 2246.04, 133.71, 16868.60});
}

// A monthly run and a bonus run of 10.000,00 in the same month, in both
// orders: the month's exemption is used once; what one payment leaves, the
// other takes; the totals of the two orders agree.
// Bonus: premiums 1.400,00 + 100,00, base 8.500,00, tax 1.275,00, stamp 75,90.
TEST_P(AsgariUcret, MonthlyAndBonusShareTheMonth) {
    isci(1, 6);
    isci(2, 6, {{"Ikramiye", 10000}});
    // Person 1: the monthly pay first uses the whole exemption.
    sec({1});
    hesapla(IslemTipiAylik);
    guncelle(1, "Ikramiye", 10000);
    hesapla(IslemTipiEkOdeme);
    kontrol(defter(1, IslemTipiAylik, 1), {633.67, 37.72, 4211.33, 250.70, 31628.61});
    kontrol(defter(1, IslemTipiEkOdeme, 1), {1275.00, 75.90, 0, 0, 10000 - 1500 - 1275 - 75.90});
    // Person 2: the bonus first; the monthly pay gets the rest.
    sec({2});
    hesapla(IslemTipiEkOdeme);
    guncelle(2, "Ikramiye", 0);
    hesapla(IslemTipiAylik);
    kontrol(defter(2, IslemTipiEkOdeme, 1), {0, 0, 1275.00, 75.90, 10000 - 1500});
    kontrol(defter(2, IslemTipiAylik, 1), {1908.67, 113.62, 2936.33, 174.80, 38000 - 5700 - 1908.67 - 113.62});

    // A rerun of the monthly pay does not take the bonus's part a second time.
    hesapla(IslemTipiAylik);
    kontrol(defter(2, IslemTipiAylik, 1), {1908.67, 113.62, 2936.33, 174.80, 38000 - 5700 - 1908.67 - 113.62});

    // The run totals carry the exemption of their rows.
    const QSqlRecord t = satir(TableName(Tbl::NakitTop), {{"IslemAyi", 1}, {"IslemTipi", int(IslemTipiAylik)}});
    ASSERT_FALSE(t.isEmpty());
    EXPECT_TUTAR(t, "GvIstisnasi", 2936.33);
    EXPECT_TUTAR(t, "DvIstisnasi", 174.80);
}

// A set without the exemption (every year before 2022, and a stored set made
// before the row existed) calculates as before: the old stamp-base reduction
// and the full tax.
TEST_P(AsgariUcret, OffGivesTheOldResults) {
    ayar.AsgariUcretIstisnasi = 0;
    ayar.AylikDamgaIndirimi = 33030;
    isci(1, 8);
    sec({1});
    hesapla(IslemTipiAylik);
    const QSqlRecord r = defter(1, IslemTipiAylik, 1);
    EXPECT_TUTAR(r, "NetOdenen", 23864.17);
    EXPECT_TUTAR(r, "DamgaIndirimi", 33030);
    EXPECT_TRUE(r.value("GvIstisnasi").isNull());
    EXPECT_TRUE(r.value("DvIstisnasi").isNull());
}
}  // namespace
