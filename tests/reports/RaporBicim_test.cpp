// Turkish number, date and amount-in-words formats of the report engine.
#include "reports/RaporBicim.h"

#include <gtest/gtest.h>

#include "TestEnv.h"

// Each case is value, decimals, blank-on-zero flag and expected text. Thousands are grouped with
// dots and decimals follow a comma, and rounding works on the decimal value: 2.675 gives 2,68 and
// 999.995 carries over to 1.000,00. Halves go away from zero, so -0.5 with no decimals gives -1. A
// value that rounds to zero prints blank when sifirBos is set, and -0.004 prints 0,00 with no
// sign.
TEST(RaporBicim, Sayilar) {
    struct Durum {
        double deger;
        int ondalik;
        bool sifirBos;
        const char *beklenen;
    } durumlar[] = {
        {1234.56, 2, false, "1.234,56"},
        {1234567.891, 2, false, "1.234.567,89"},
        {-31628.61, 2, false, "-31.628,61"},
        {0, 2, false, "0,00"},
        {0, 2, true, ""},
        {0.004, 2, true, ""},  // rounds to zero: blank
        {-0.004, 2, false, "0,00"},
        {2.675, 2, false, "2,68"},  // the decimal value, not its binary expansion
        {1.005, 2, false, "1,01"},
        {999.995, 2, false, "1.000,00"},
        {0.5, 0, false, "1"},
        {-0.5, 0, false, "-1"},
        {123, 0, false, "123"},
        {1000, 0, false, "1.000"},
        {0.07, 2, false, "0,07"},
        {12.5, 3, false, "12,500"},
    };
    // The streamed value and decimal count name the failing case in the output.
    for (const auto &d : durumlar)
        EXPECT_EQ(SayiBicimle(d.deger, d.ondalik, d.sifirBos), QString::fromUtf8(d.beklenen))
            << d.deger << " / " << d.ondalik;
}

// Dates print as day.month.year with leading zeros, and an invalid QDate prints empty. AyAdi gives
// the Turkish month name for 1 to 12 and empty for 0 and 13.
TEST(RaporBicim, TarihVeAy) {
    EXPECT_EQ(TarihBicimle(QDate(2026, 3, 5)), "05.03.2026");
    EXPECT_EQ(TarihBicimle(QDate()), "");
    EXPECT_EQ(AyAdi(1), "Ocak");
    EXPECT_EQ(AyAdi(8), "Ağustos");
    EXPECT_EQ(AyAdi(12), "Aralık");
    EXPECT_EQ(AyAdi(0), "");
    EXPECT_EQ(AyAdi(13), "");
}

// A lone hundred or thousand is read without "bir" (yüz, bin, yüz bir bin), but a million keeps it
// (bir milyon). Negatives take "eksi".
TEST(RaporBicim, Yaziyla) {
    struct Durum {
        qint64 sayi;
        const char *beklenen;
    } sayilar[] = {
        {0, "sıfır"},
        {1, "bir"},
        {10, "on"},
        {100, "yüz"},
        {101, "yüz bir"},
        {200, "iki yüz"},
        {1000, "bin"},
        {1001, "bin bir"},
        {1100, "bin yüz"},
        {2000, "iki bin"},
        {11000, "on bir bin"},
        {100000, "yüz bin"},
        {101000, "yüz bir bin"},
        {1000000, "bir milyon"},
        {1001000, "bir milyon bin"},
        {2000000000, "iki milyar"},
        {-45, "eksi kırk beş"},
    };
    for (const auto &d : sayilar) EXPECT_EQ(SayiYaziyla(d.sayi), QString::fromUtf8(d.beklenen)) << d.sayi;

    // Amounts start with "yalnız" and are rounded to the kuruş first: 999.999 becomes 1000 TL with
    // no kuruş part, and 1.005 gives one kuruş. A zero kuruş part is left out, and so is a zero
    // lira part (0.61 reads only as kuruş) unless the whole amount is zero.
    struct Tutar {
        double tutar;
        const char *beklenen;
    } tutarlar[] = {
        {31628.61, "yalnız otuz bir bin altı yüz yirmi sekiz TL altmış bir Kr"},
        {1000, "yalnız bin TL"},
        {0.61, "yalnız altmış bir Kr"},
        {0, "yalnız sıfır TL"},
        {1.005, "yalnız bir TL bir Kr"},
        {999.999, "yalnız bin TL"},
        {-12.5, "yalnız eksi on iki TL elli Kr"},
    };
    for (const auto &d : tutarlar) EXPECT_EQ(TutarYaziyla(d.tutar), QString::fromUtf8(d.beklenen)) << d.tutar;
}

// BicimCoz parses each format string and DegerBicimle applies it. "ay" accepts a month number or a
// date, and an empty format still prints a date as a date. Text written with Turkish separators is
// read as a number (1.234,6 rounds to 1.235), and a null value under "sayi:2" prints 0,00.
TEST(RaporBicim, HucreBicimleri) {
    struct Durum {
        const char *bicim;
        QVariant deger;
        const char *beklenen;
    } durumlar[] = {
        {"sayi:2", 1234.5, "1.234,50"},
        {"sayi:2:bos", 0.0, ""},
        {"sayi:0", QStringLiteral("1.234,6"), "1.235"},  // Turkish text from the ledger
        {"sayi:2", QVariant(), "0,00"},
        {"tarih", QDate(2026, 1, 31), "31.01.2026"},
        {"ay", 2, "Şubat"},
        {"ay", QDate(2026, 9, 1), "Eylül"},
        {"yazi", 1000.0, "yalnız bin TL"},
        {"", QDate(2026, 1, 2), "02.01.2026"},
        {"metin", QStringLiteral("Işık Öztürk"), "Işık Öztürk"},
    };
    for (const auto &d : durumlar) {
        TBicim b;
        QString hata;
        ASSERT_TRUE(BicimCoz(QString::fromUtf8(d.bicim), b, hata)) << d.bicim << hata.toStdString();
        EXPECT_EQ(DegerBicimle(d.deger, b), QString::fromUtf8(d.beklenen)) << d.bicim;
    }
    // Rejected forms are a dotless-ı spelling, a non-numeric or 9 decimal count, an argument on
    // "tarih" and an unknown kind. Each failure must also fill hata.
    for (const char *yanlis : {"sayı", "sayi:x", "sayi:9", "tarih:2", "para"}) {
        TBicim b;
        QString hata;
        EXPECT_FALSE(BicimCoz(QString::fromUtf8(yanlis), b, hata)) << yanlis;
        EXPECT_FALSE(hata.isEmpty());
    }
}
