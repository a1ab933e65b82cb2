// Money roundings on the exact decimal value. Each case's input is computed
// the way the payroll computes it, so that its double carries the binary
// residue that a rounding on the approximation would trip over.
#include "components/Yuvarlama.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Yuvarla adds pay units at 10^h and cuts toward zero. For example, 2916.585 + 0.005 cuts to
// 2916.59, and -1.005 + 0.005 gives -1.00; with pay 0.3, 1.237 reaches 1.24 and 1.236 stays 1.23.
TEST(Yuvarlama, OffsetAndCutOnTheExactDecimal) {
    struct Case {
        const char *ne;
        double x;
        // h is the power of ten of the last digit kept: -2 keeps kuruş and 2 gives hundreds. A
        // value of 9 gives the same result as 8, so 7 becomes 0.
        int h;
        double pay, want;
    } cases[] = {
        {"15 % of an odd kuruş is a half", 19443.90 * 0.15, -2, 0.5, 2916.59},
        {"1,005 is a half, not 1,00499…", 1.005, -2, 0.5, 1.01},
        {"negative: offset first, then toward zero", -1.005, -2, 0.5, -1.00},
        {"negative below the half", -1.236, -2, 0.5, -1.23},
        {"2,30 × 100 is 229,99… in base 2", 2.3, -2, 0.0, 2.30},
        {"offset 0,3 lands on a whole", 1.237, -2, 0.3, 1.24},
        {"offset 0,3 stays below", 1.236, -2, 0.3, 1.23},
        {"whole lira", 2916.585 * 2, 0, 0.5, 5833},
        {"positive precision", 1250, 2, 0.5, 1300},
        {"positive precision below", 1249.99, 2, 0.5, 1200},
        {"six decimals of an hourly wage", 194.3 * (1 + 0.000005), -6, 0.5, 194.300972},
        {"eight decimals", 0.123456785, -8, 0.5, 0.12345679},
        {"a quotient just below a half stays below", (0.06 - 0.00000001) / 12, -2, 0.5, 0.00},
        {"a quotient on a half", 0.06 / 12, -2, 0.5, 0.01},
        {"sum of brackets", 5000 * 0.15 + 5000.03 * 0.20 + 0.01 * 0.27, -2, 0.5, 1750.01},
        {"precision beyond eight works as eight", 7, 9, 0.5, 0},
    };
    // The comparison is exact, because the result must be the double of the decimal literal.
    for (const Case &c : cases) EXPECT_EQ(Yuvarla(c.x, c.h, c.pay), c.want) << c.ne;
}

TEST(Yuvarlama, UpPastTheThreshold) {
    struct Case {
        double x;
        int h;
        double esik, want;
    } cases[] = {
        {0.1 * 3, -1, 0, 0.3},  // 3,0000000000000004 tenths in base 2
        {1.1 * 3, -1, 0, 3.3}, {10.0, 0, 0, 10},   {10.0001, 0, 0, 11},
        {10.4, 0, 0.5, 10},    {10.5, 0, 0.5, 10},  // not above the threshold
        {10.6, 0, 0.5, 11},    {-10.4, 0, 0, -10}, {1.231, -2, 0, 1.24},
        {1250, 2, 0, 1300},    {1200, 2, 0, 1200}, {7.0 / 3, 0, 0, 3},  // a quotient
    };
    for (const Case &c : cases) EXPECT_EQ(YukariYuvarla(c.x, c.h, c.esik), c.want) << c.x << " at " << c.h;
}

TEST(Yuvarlama, NearestForSumsAndText) {
    struct Case {
        double x;
        int h;
        double want;
    } cases[] = {
        {31268.909999999996, -2, 31268.91},
        {2.675, -2, 2.68},
        {-1.005, -2, -1.01},
        {0.1 + 0.2, -2, 0.30},
        {1249.5, 0, 1250},
        {-1249.5, 0, -1250},
        {1250, 2, 1300},
    };
    for (const Case &c : cases) EXPECT_EQ(EnYakinaYuvarla(c.x, c.h), c.want) << c.x << " at " << c.h;

    // Kurus gives the whole kuruş count, with halves away from zero: 2.675 gives 268 and -0.005
    // gives -1.
    EXPECT_EQ(Kurus(2.675), 268);
    EXPECT_EQ(Kurus(-0.005), -1);
    EXPECT_EQ(KurusaYuvarla(1084.35 - 0.01), 1084.34);
    // OranDuzelt removes the residue of 1 − 0.2 but keeps the five decimals of 0.00759.
    EXPECT_EQ(OranDuzelt(1 - 0.2), 0.8);
    EXPECT_EQ(OranDuzelt(0.00759), 0.00759);
    // A difference of three kuruş amounts still counts as whole kuruş, while 125.994 and 0.005 do
    // not.
    EXPECT_TRUE(KurusMu(538000.50 - 41617.80 - 2972.70));
    EXPECT_FALSE(KurusMu(125.994));
    EXPECT_FALSE(KurusMu(0.005));
}

// Arguments are the value, the decimal count, the decimal mark and an optional grouping mark.
// -0.004 is written without a sign, while -0.5 at 0 decimals is written "-1".
TEST(Yuvarlama, TextOfAnAmount) {
    // The bank file's form and the report's form of one value agree.
    EXPECT_EQ(TutarMetni(2.675, 2, u'.'), QStringLiteral("2.68"));
    EXPECT_EQ(TutarMetni(2.675, 2, u',', u'.'), QStringLiteral("2,68"));
    EXPECT_EQ(TutarMetni(1234567.891, 2, u',', u'.'), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(TutarMetni(-0.5, 0, u','), QStringLiteral("-1"));
    EXPECT_EQ(TutarMetni(0.07, 2, u','), QStringLiteral("0,07"));
    EXPECT_EQ(TutarMetni(-0.004, 2, u','), QStringLiteral("0,00"));
}

// KesinOndalik counts units of 10⁻⁸, so 2916.585 gives 291658500000. It refuses 1/3, NaN and 1e30.
TEST(Yuvarlama, ExactValuesAndTheirLimits) {
    EXPECT_EQ(KesinOndalik(19443.90 * 0.15), 291658500000);
    EXPECT_EQ(KesinOndalik(4887175.78 + 0.01), 488717579000000);
    EXPECT_FALSE(KesinOndalik(1.0 / 3).has_value());
    EXPECT_FALSE(KesinOndalik(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(KesinOndalik(1e30).has_value());
    // The offset is also in 10⁻⁸ units (50000000 is half a unit). This gives 2916.59 from
    // 2916.585, and -1.00 from -1.005, as Yuvarla does.
    EXPECT_EQ(OndalikYuvarla(291658500000, -2, 50000000), 291659000000);
    EXPECT_EQ(OndalikYuvarla(-100500000, -2, 50000000), -100000000);
    // 3303000 × 15 / 30 gives 1651500.
    EXPECT_EQ(KurusOrani(3303000, 15, 30), 1651500);
    EXPECT_EQ(KurusOrani(1, 1, 2), 1);  // half away from zero
    // Values too large for 10⁻⁸ still round as their doubles do.
    EXPECT_EQ(Yuvarla(1e12 + 0.5, 0, 0.5), 1e12 + 1);
}

}  // namespace
