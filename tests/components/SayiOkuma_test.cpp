// The rule for numbers a clerk types.
#include "components/SayiOkuma.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Each row gives typed text, whether YazilanTutar accepts it, the value it must give when
// accepted, and a piece of the message when refused. A point counts as grouping in "33.030" and
// "1.234,56", but "1.23" and "0.500" are refused as a misplaced decimal point.
TEST(SayiOkuma, TypedAmounts) {
    struct Case {
        const char *yazilan;
        // When gecerli is false, deger is not compared, so its 0 is only filler.
        bool gecerli;
        double deger;
        // Checked with contains, so a fragment of the message is enough; it is not read for
        // accepted rows.
        const char *hatada;
    } cases[] = {
        {"1234,56", true, 1234.56, ""},
        {"1.234,56", true, 1234.56, ""},
        {"33.030", true, 33030, ""},  // thousands as the program shows them
        {"1.234.567,8", true, 1234567.8, ""},
        {"-12,5", true, -12.5, ""},
        {"  7 ", true, 7, ""},
        {"12,340", true, 12.34, ""},  // a trailing zero is no third decimal
        {"", true, 0, ""},
        {"1234.56", false, 0, "ondalık ayırıcı virgüldür (\"1234,56\")"},
        {"0.5", false, 0, "ondalık ayırıcı virgüldür"},
        {"1.23", false, 0, "ondalık ayırıcı virgüldür"},
        {"12.34.5", false, 0, "bir sayı değil"},
        {"abc", false, 0, "bir sayı değil"},
        {"1,2,3", false, 0, "bir sayı değil"},
        {"0.500", false, 0, "ondalık ayırıcı virgüldür"},  // no grouping starts with 0
        {"12,345", false, 0, "kuruştan küçük"},
        {"9999999999999999", false, 0, "çok büyük"},
    };
    for (const Case &c : cases) {
        const TOkunanSayi s = YazilanTutar(QString::fromUtf8(c.yazilan));
        EXPECT_EQ(s.Gecerli, c.gecerli) << c.yazilan;
        // A refused text has no value worth checking, so its message is checked instead. An
        // accepted value must equal the literal's double exactly: "1234,56" must give the same
        // double as 1234.56.
        if (c.gecerli)
            EXPECT_EQ(s.Deger, c.deger) << c.yazilan;
        else
            EXPECT_TRUE(s.Hata.contains(QString::fromUtf8(c.hatada))) << c.yazilan << ": " << s.Hata.toStdString();
    }
    // Rates and other numbers take more decimals.
    EXPECT_EQ(YazilanSayi(QStringLiteral("0,00759")).Deger, 0.00759);
    // YazilanSayi allows more decimals than an amount does ("0,00759" reads), but nine decimals
    // are refused with a message naming the limit of 8.
    EXPECT_TRUE(YazilanSayi(QStringLiteral("1,123456789")).Hata.contains(QStringLiteral("en çok 8 ondalık")));
    // With 0 as the second argument, a text with even one decimal is refused.
    EXPECT_FALSE(YazilanSayi(QStringLiteral("2,5"), 0).Gecerli);
}
}  // namespace

// Each file format's numbers: what one reader takes under the format's rules.
TEST(SayiMetni, EachFormatReadsWhatItAlwaysRead) {
    // One rule object per file format; a default TSayiKurali is the export rule. The flags set
    // here decide what each reader accepts in the table below.
    TSayiKurali ayarlar;  // parameter texts and settings
    // Binlikler lets "33.030,00" read as 33030; disaAktarim, without it, refuses the same text.
    ayarlar.Binlikler = true;
    // Us allows an exponent: "1,5E3" gives 1500 here and is refused under disaAktarim, and "1e"
    // with no digits is refused even here.
    ayarlar.Us = true;
    TSayiKurali disaAktarim;  // the export files (and the defaults: no exponent, no groups)
    TSayiKurali puantaj;      // the timesheet: digits on both sides
    // With YarimKesir off, a comma needs digits on both sides: ",5" and "5," fail, while "7,5"
    // reads.
    puantaj.YarimKesir = false;
    TSayiKurali csv;  // settings lists kept as delimited text
    csv.Us = true;
    // NoktaDa takes a point as the decimal mark in "1.5", but "1.000,5" still fails because csv
    // has no grouping.
    csv.NoktaDa = true;
    // Sonsuzlar lets "inf" read as infinity; ayarlar, without it, refuses "inf".
    csv.Sonsuzlar = true;
    struct Case {
        const char *metin;
        // A pointer, so several rows share one of the rule objects above.
        const TSayiKurali *kural;
        // nullopt means the reader must refuse the text.
        std::optional<double> deger;
    } cases[] = {
        {"33.030,00", &ayarlar, 33030},
        {"0.075", &ayarlar, std::nullopt},  // a first group of 0 is no grouping
        {"1,5E3", &ayarlar, 1500},
        {",5", &ayarlar, 0.5},
        {" -2, ", &ayarlar, -2},
        {"1e", &ayarlar, std::nullopt},
        {"33.030,00", &disaAktarim, std::nullopt},
        {"1,5E3", &disaAktarim, std::nullopt},
        {"+12,25", &disaAktarim, 12.25},
        {"1.5", &disaAktarim, std::nullopt},
        {"-", &disaAktarim, std::nullopt},
        {"1,2,3", &disaAktarim, std::nullopt},
        {",5", &puantaj, std::nullopt},
        {"5,", &puantaj, std::nullopt},
        {"7,5", &puantaj, 7.5},
        {"1.5", &csv, 1.5},  // a point where the text has no comma
        {"1.000,5", &csv, std::nullopt},
        {"2e2", &csv, 200},
        {"", &csv, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<double> v = SayiMetniOku(QString::fromUtf8(c.metin), *c.kural);
        EXPECT_EQ(v.has_value(), c.deger.has_value()) << c.metin;
        // Values are compared only when both sides hold one; a mismatch in presence has already
        // failed on the line above.
        if (v && c.deger) {
            EXPECT_EQ(*v, *c.deger) << c.metin;
        }
    }
    // value_or(0) turns a refusal into 0, which fails isinf.
    EXPECT_TRUE(std::isinf(SayiMetniOku(u"inf", csv).value_or(0)));
    EXPECT_FALSE(SayiMetniOku(u"inf", ayarlar));
    TSayiKurali noktali;
    // Ondalik replaces the decimal comma, so "2558.4" reads directly.
    noktali.Ondalik = QLatin1Char('.');
    EXPECT_EQ(SayiMetniOku(u"2558.4", noktali), 2558.4);
}

// Anlamli writes a comma and an upper-case exponent, AnlamliHam keeps "e+20", and AnlamliDuz and
// EnKisa write 1e20 in full. EnKisa gives all 17 digits of 0.1 + 0.2, and Ondalikli drops trailing
// zeros and the minus sign of a value that shows as 0.
TEST(SayiMetni, EachFormatWritesWhatItAlwaysWrote) {
    struct Case {
        double deger;
        TSayiYazimi::TBicim bicim;
        const char *metin;
    } cases[] = {
        {2558.4, TSayiYazimi::Anlamli, "2558,4"},
        {1e20, TSayiYazimi::Anlamli, "1E20"},
        {0.00001, TSayiYazimi::Anlamli, "1E-5"},
        {-0.0, TSayiYazimi::Anlamli, "0"},
        {1e20, TSayiYazimi::AnlamliHam, "1e+20"},
        {1e20, TSayiYazimi::AnlamliDuz, "100000000000000000000"},
        {0.1 + 0.2, TSayiYazimi::EnKisa, "0,30000000000000004"},
        {1e20, TSayiYazimi::EnKisa, "100000000000000000000"},
        {12.5, TSayiYazimi::Ondalikli, "12,5"},
        {-0.0000001, TSayiYazimi::Ondalikli, "0"},
        {7, TSayiYazimi::Ondalikli, "7"},
    };
    for (const Case &c : cases) {
        TSayiYazimi y;
        y.Bicim = c.bicim;
        EXPECT_EQ(SayiMetniYaz(c.deger, y), QString::fromUtf8(c.metin)) << c.metin;
    }
    // With only the value given, NaN is written as "NAN".
    EXPECT_EQ(SayiMetniYaz(std::nan("")), QStringLiteral("NAN"));
    TSayiYazimi noktali;
    noktali.Ondalik = QLatin1Char('.');
    EXPECT_EQ(SayiMetniYaz(2558.4, noktali), QStringLiteral("2558.4"));
}
