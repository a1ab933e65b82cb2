// The rule for numbers a clerk types.
#include "components/SayiOkuma.h"

#include <gtest/gtest.h>

namespace {
TEST(SayiOkuma, TypedAmounts) {
    struct Case {
        const char *yazilan;
        bool gecerli;
        double deger;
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
        if (c.gecerli)
            EXPECT_EQ(s.Deger, c.deger) << c.yazilan;
        else
            EXPECT_TRUE(s.Hata.contains(QString::fromUtf8(c.hatada))) << c.yazilan << ": " << s.Hata.toStdString();
    }
    // Rates and other numbers take more decimals.
    EXPECT_EQ(YazilanSayi(QStringLiteral("0,00759")).Deger, 0.00759);
    EXPECT_TRUE(YazilanSayi(QStringLiteral("1,123456789")).Hata.contains(QStringLiteral("en çok 8 ondalık")));
    EXPECT_FALSE(YazilanSayi(QStringLiteral("2,5"), 0).Gecerli);
}
}  // namespace
