// Rounding, bracket tax and child-age primitives.
#include "engine/Geneller.h"

#include <gtest/gtest.h>

#include "HesapOrtami.h"

namespace {
// Every test starts from the initial rounding settings and the 2024 brackets.
class GenellerTest : public ::testing::Test {
protected:
    THesapAyarlari ayar = Rounding2024Brackets();
};

TEST(HesapAyarlari, InitialValues) {
    // The values a settings value starts with (before any set is loaded).
    const THesapAyarlari bos;
    EXPECT_EQ(bos.YuvarlamaHanesi, -2);
    EXPECT_EQ(bos.YuvarlamaPayi, 0.5);
    EXPECT_EQ(bos.YukariYuvarlamaEsigi, 0.0);
    EXPECT_EQ(bos.CocukYasSiniri, 6);
    EXPECT_EQ(bos.VergiOrani1, 0.0);
}

TEST_F(GenellerTest, YuvarlaTable) {
    struct Case {
        double x;
        int h;
        double want;
    } cases[] = {
        {1234.5678, -2, 1234.57},
        {1234.5678, 0, 1235},
        {1234.5678, 2, 1200},
        {1250, 2, 1300},
        {1.236, -2, 1.24},
        {1.005, -2, 1.01},  // the decimal value, not its base-2 100.4999..
        {-1.236, -2, -1.23},
        {-1.235, -2, -1.23},
        {-1.234, -2, -1.22},
        {2.5, 0, 3},
        {-2.5, 0, -2},  // offset first, then toward zero
        {7, 9, 0},      // 9 works as 8: 7e-8 + 0.5 truncates to 0
        {123456789, 8, 100000000},
        {0.123456785, -9, 0.12345679},  // -9 works as -8
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(Yuvarla(ayar, c.x, c.h), c.want) << c.x << " at " << c.h;
}

TEST_F(GenellerTest, TutarYuvarlaFollowsSettings) {
    EXPECT_DOUBLE_EQ(TutarYuvarla(ayar, 1.005), 1.01);
    EXPECT_DOUBLE_EQ(TutarYuvarla(ayar, -1.235), -1.23);
    ayar.YuvarlamaPayi = 0;  // a set without an offset truncates
    EXPECT_DOUBLE_EQ(TutarYuvarla(ayar, 9.999), 9.99);
    ayar.YuvarlamaPayi = 0.5;
    ayar.YuvarlamaHanesi = 0;
    EXPECT_DOUBLE_EQ(TutarYuvarla(ayar, 2550.5), 2551);
}

TEST_F(GenellerTest, YukariYuvarlaTable) {
    struct Case {
        double esik, x;
        int h;
        double want;
    } cases[] = {
        {0, 10.0, 0, 10},     {0, 10.0001, 0, 11}, {0, 10.01, 0, 11},
        {0.5, 10.4, 0, 10},   {0.5, 10.6, 0, 11},  {0, -10.4, 0, -10},  // truncation toward zero for negatives
        {0, 1.231, -2, 1.24}, {0, 1250, 2, 1300},  {0, 1200, 2, 1200},
    };
    for (const Case &c : cases) {
        ayar.YukariYuvarlamaEsigi = c.esik;
        EXPECT_DOUBLE_EQ(YukariYuvarla(ayar, c.x, c.h), c.want) << c.x << " threshold " << c.esik;
    }
}

TEST_F(GenellerTest, DilimliVergiTable) {
    struct Case {
        double a, b, want;
    } cases[] = {
        {0, 10000, 1500},
        {105000, 10000, 5000 * 0.15 + 5000 * 0.20},
        {-500, 1000, 150},
        {50000, 0, 0},
        {50000, -100, 0},
        {0, 3100000, 110000 * 0.15 + 120000 * 0.20 + 640000 * 0.27 + 2130000 * 0.35 + 100000 * 0.40},
        {900000, 100000, 100000 * 0.35},
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(DilimliVergi(ayar, c.a, c.b), c.want) << c.a << " + " << c.b;
}

TEST_F(GenellerTest, DilimliVergiFillsBracketsFromTheTop) {
    ayar.VergiDilimSiniri1 = 10;
    ayar.VergiDilimSiniri2 = 20;
    ayar.VergiDilimSiniri3 = 30;
    ayar.VergiDilimSiniri4 = 40;
    // Rates that encode the portion of each bracket in separate digits.
    ayar.VergiOrani1 = 1;
    ayar.VergiOrani2 = 1000;
    ayar.VergiOrani3 = 1e6;
    ayar.VergiOrani4 = 1e9;
    ayar.VergiOrani5 = 1e12;
    // 100 from 0: portions 60, 10, 10, 10, 10 (brackets 5 down to 1).
    EXPECT_DOUBLE_EQ(DilimliVergi(ayar, 0, 100), 60e12 + 10e9 + 10e6 + 10e3 + 10);
    // 10 after 25: 5 in bracket 4, 5 in bracket 3.
    EXPECT_DOUBLE_EQ(DilimliVergi(ayar, 25, 10), 5e9 + 5e6);
}

// A monthly base of 17 002,12 from January, with the 2024 brackets: the
// cumulative base crosses 110 000 in July.
TEST_F(GenellerTest, MonthlyIncomeTaxOfAYear2024) {
    const double aylik = 17002.12;
    double kumulatif = 0;
    for (int ay = 1; ay <= 12; ++ay) {
        const double vergi = TutarYuvarla(ayar, DilimliVergi(ayar, kumulatif, aylik));
        const double beklenen = ay <= 6 ? 2550.32 : ay == 7 ? 3001.06 : 3400.42;
        EXPECT_DOUBLE_EQ(vergi, beklenen) << "month " << ay;
        kumulatif += aylik;
    }
}

// Two years' settings in one process: each computation reads only its own
// value, however the two are interleaved.
TEST_F(GenellerTest, TwoYearsSideBySide) {
    const THesapAyarlari y2024 = ayar;
    THesapAyarlari y2025 = Rounding2024Brackets();
    y2025.VergiDilimSiniri1 = 158000;
    y2025.VergiDilimSiniri2 = 330000;
    y2025.VergiDilimSiniri3 = 1200000;
    y2025.VergiDilimSiniri4 = 4300000;
    y2025.YuvarlamaPayi = 0;  // that year truncates
    const double aylik = 17002.12;
    double k2024 = 0, k2025 = 0;
    for (int ay = 1; ay <= 12; ++ay) {
        const double v2024 = TutarYuvarla(y2024, DilimliVergi(y2024, k2024, aylik));
        const double v2025 = TutarYuvarla(y2025, DilimliVergi(y2025, k2025, aylik));
        EXPECT_DOUBLE_EQ(v2024, ay <= 6 ? 2550.32 : ay == 7 ? 3001.06 : 3400.42) << "2024 month " << ay;
        // 158 000 is crossed in October; 2550.318 and 3151.378 are cut, not rounded.
        EXPECT_DOUBLE_EQ(v2025, ay <= 9 ? 2550.31 : ay == 10 ? 3151.37 : 3400.42) << "2025 month " << ay;
        k2024 += aylik;
        k2025 += aylik;
    }
    EXPECT_DOUBLE_EQ(Yuvarla(y2024, 1.236, -2), 1.24);
    EXPECT_DOUBLE_EQ(Yuvarla(y2025, 1.236, -2), 1.23);
}

TEST_F(GenellerTest, CocukBuyukMuTable) {
    struct Case {
        QDate islem, dogum;
        bool buyuk;
    } cases[] = {
        {QDate(2024, 3, 15), QDate(2018, 3, 15), true},  {QDate(2024, 3, 15), QDate(2018, 3, 16), false},
        {QDate(2024, 2, 28), QDate(2018, 3, 1), false},  {QDate(2024, 3, 1), QDate(2018, 3, 1), true},
        {QDate(2024, 12, 31), QDate(2019, 1, 1), false}, {QDate(2025, 1, 1), QDate(2019, 1, 1), true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CocukBuyukMu(ayar, c.dogum, c.islem), c.buyuk)
            << c.dogum.toString().toStdString() << " on " << c.islem.toString().toStdString();
    }
}

// A child born on 29 February (of a leap year) is six on 1 March, not on 28 February.
TEST_F(GenellerTest, CocukBuyukMuLeapDayBirth) {
    const QDate dogum(2016, 2, 29);
    EXPECT_FALSE(CocukBuyukMu(ayar, dogum, QDate(2022, 2, 28)));
    EXPECT_TRUE(CocukBuyukMu(ayar, dogum, QDate(2022, 3, 1)));
    // 2018-born children in the same position
    EXPECT_FALSE(CocukBuyukMu(ayar, QDate(2018, 3, 1), QDate(2024, 2, 28)));
    // The age limit is a setting.
    ayar.CocukYasSiniri = 7;
    EXPECT_FALSE(CocukBuyukMu(ayar, dogum, QDate(2023, 2, 28)));
    EXPECT_TRUE(CocukBuyukMu(ayar, dogum, QDate(2023, 3, 1)));
}

TEST_F(GenellerTest, TarihinAyiAndDisplayNames) {
    EXPECT_EQ(TarihinAyi(QDate(2024, 12, 31)), 12);
    EXPECT_EQ(TarihinAyi(QDate(2024, 1, 1)), 1);
    EXPECT_EQ(KadroTipiAdi(KadroTipiUcrOgrt), QStringLiteral("Ücretli Öğrt."));
    EXPECT_EQ(KadroTipiAdi(KadroTipiHepsi), QStringLiteral("Hepsi"));
    EXPECT_EQ(IslemTipiAdi(IslemTipiEkOdeme), QStringLiteral("Ek Ödemeler"));
    EXPECT_EQ(SigortaTipiAdi(SigortaTipiSigYok), QStringLiteral("Sig.Yok"));
    EXPECT_EQ(KadroTipiAdlari().size(), 7);
    EXPECT_EQ(IslemTipiAdlari().size(), 7);
    EXPECT_EQ(SigortaTipiAdlari().size(), 4);
    EXPECT_TRUE(KadroTipiAdi(7).isEmpty());
}
}  // namespace
