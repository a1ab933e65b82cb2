// The minimum-wage exemption of 2026 as the law publishes it, month by month
// and for part of a month.
#include "params/AsgariUcretIstisnasi.h"

#include <gtest/gtest.h>

#include "params/ParamSet.h"

namespace {
THesapAyarlari shipped2026() {
    TParamSet p;
    p.DataFile.LoadFromFile(QStringLiteral(VELKORA_SOURCE_DIR "/data/Mendara.val"));
    return p.Ayarlar();
}

// Gross minimum wage 33.030,00; its own tax base 33.030,00 − 4.624,20 − 330,30
// = 28.075,50. Brackets 190.000 / 400.000 at 15 / 20 / 27 %.
TEST(AsgariUcretIstisnasi, MonthsAndDaysOf2026) {
    const THesapAyarlari a = shipped2026();
    ASSERT_EQ(a.AsgariUcretIstisnasi, 1);
    EXPECT_EQ(AsgariUcretGvMatrahi(a), 28075.50);
    struct Case {
        int ay, gun;
        double gv, dv;
    } const cases[] = {
        // 28.075,50 × 15 % = 4.211,325: the published 4.211,33.
        {1, 30, 4211.33, 250.70},
        {6, 30, 4211.33, 250.70},
        // July: 168.453,00 already taxed; 21.547,00 at 15 % + 6.528,50 at 20 %.
        {7, 30, 4537.75, 250.70},
        // August to December wholly in the second bracket (336.906,00 < 400.000).
        {8, 30, 5615.10, 250.70},
        {12, 30, 5615.10, 250.70},
        // Sixteen days: 28.075,50 × 16 / 30 = 14.973,60; 33.030,00 × 16 / 30 =
        // 17.616,00 × 0,759 % = 133,705.
        {1, 16, 2246.04, 133.71},
        // More days than a month's insured days count as a full month; none
        // gives no exemption.
        {1, 31, 4211.33, 250.70},
        {1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "ay " << c.ay << ", gün " << c.gun);
        EXPECT_EQ(AsgariUcretGvIstisnasi(a, c.ay, c.gun), c.gv);
        EXPECT_EQ(AsgariUcretDvIstisnasi(a, c.gun), c.dv);
    }
}

// The exemption keeps its own exact bracket tax; on every month and day count
// it must agree with the payroll's bracket rule rounded as the ledger rounds.
TEST(AsgariUcretIstisnasi, AgreesWithTheBracketRule) {
    const THesapAyarlari a = shipped2026();
    const double m = AsgariUcretGvMatrahi(a);
    for (int ay = 1; ay <= 12; ++ay) {
        for (int gun : {1, 7, 15, 16, 29, 30}) {
            SCOPED_TRACE(testing::Message() << "ay " << ay << ", gün " << gun);
            const double bugun = KurusaYuvarla(m * gun / a.SigortaGunSayisi);
            const double kural = TutarYuvarla(a, DilimliVergi(a, m * (ay - 1), bugun));
            EXPECT_EQ(AsgariUcretGvIstisnasi(a, ay, gun), kural);
        }
    }
}
}  // namespace
