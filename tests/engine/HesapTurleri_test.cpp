// The other kinds of calculation: daily and half-monthly pay, differences,
// bonus, special allowance and lesson wages.
#include <iterator>
#include <optional>

#include "HesapOrtami.h"
#include "components/Globals.h"
#include "params/HesapAyarlari.h"

namespace {
// Adds nothing to HesapTest; each test below builds its own persons and settings.
class HesapTurleri : public HesapTest {};
VELKORA_ON_BOTH_ENGINES(HesapTurleri);

// First-month pay of persons who started in the previous pay period.
TEST_P(HesapTurleri, DailyPeriods) {
    // One person per case: the processing date, post type, start date, whether a daily row is
    // expected, its HesapAyi, its days and its amount.
    struct Durum {
        QDate tarih;
        int kadro;
        QDate bas;
        bool satir;
        int hesapAyi, gun;
        double aylikTutari;
    } const durumlar[] = {
        // period 01.12.2023 - 31.12.2023
        {{2024, 1, 31}, KadroTipiSozMemur, {2023, 12, 11}, true, 0, 21, 14000},
        {{2024, 1, 31}, KadroTipiSozMemur, {2024, 1, 5}, false, 0, 0, 0},
        {{2024, 1, 31}, KadroTipiSozMemur, {}, false, 0, 0, 0},
        // contracted personnel: 15.01.2024 - 14.02.2024
        {{2024, 2, 15}, KadroTipiSozPerson, {2024, 1, 20}, true, 1, 26, 34666.67},
    };
    // Cases run one after another in one database; each gets its own KayitNo and sec replaces the
    // selection, so earlier persons stay but are not calculated again.
    int no = 0;
    for (const Durum &d : durumlar) {
        ++no;
        SCOPED_TRACE(no);
        tarih(d.tarih.year(), d.tarih.month(), d.tarih.day());
        kisi(no, {{"KadroTipi", d.kadro}, {"GorBasTarihi", d.bas}, {"SskMatEkle", 1000}});
        sec({no});
        hesapla(IslemTipiGunluk);
        const QSqlRecord r = defter(no, IslemTipiGunluk, d.hesapAyi);
        // The row's presence is checked first; a case without a row stops there.
        ASSERT_EQ(!r.isEmpty(), d.satir);
        if (!d.satir) continue;
        // Start 11.12.2023 in the period 01.12 - 31.12 gives 11 through 31, 21 days, and 0.5 ×
        // 40000 × 21/30 = 14000; for contracted personnel, 20.01 through 14.02 is 12 + 14 = 26
        // days and 40000 × 26/30 = 34666.67.
        EXPECT_EQ(r.value("IsGunuSayisi").toInt(), d.gun);
        EXPECT_EQ(r.value("SigGunSayisi").toInt(), d.gun);
        EXPECT_TUTAR(r, "AylikTutari", d.aylikTutari);
        EXPECT_TUTAR(r, "SigMatrahi", d.aylikTutari);  // the person's addition is left out
        EXPECT_TRUE(r.value("EkDersSaati").isNull());
    }
}

// The person's own enforcement and alimony amounts enter the daily row's
// deductions, while the two columns show what the orders took.
TEST_P(HesapTurleri, DailyRowCarriesPersonDeductions) {
    // The person carries an enforcement amount of 50 and an alimony amount of 20; the order is
    // alimony (tip 1) with a daily amount of 100 and a monthly one of 999.
    kisi(1, {{"GorBasTarihi", QDate(2023, 12, 11)}, {"IcraKes", 50}, {"NafakaKes", 20}});
    icra(1, 1, 1, {{"GunlukKes", 100}, {"AylikKes", 999}});
    sec({1});
    hesapla(IslemTipiGunluk);
    const QSqlRecord r = defter(1, IslemTipiGunluk, 0);
    // The row's alimony column shows the order's daily 100, neither the monthly 999 nor the
    // person's 20.
    EXPECT_TUTAR(r, "NafakaKes", 100);
    EXPECT_TUTAR(r, "IcraKes", 0);
    const double digerleri =
        r.value("DamgaVergisi").toDouble() + r.value("GelirVergisi").toDouble() + r.value("SigKesTop").toDouble();
    // The total adds the taxes and premiums to the person's 50 and 20 and to the order's 100.
    EXPECT_TUTAR(r, "KesToplami", digerleri + 50 + 20 + 100);
    // The amount taken is written back to the order's row under GunlukKes1.
    EXPECT_TUTAR(satir("IcraKes", {{"KayitNo", 1}}), "GunlukKes1", 100);
}

TEST_P(HesapTurleri, HalfMonth) {
    // Half-month days are 15 and the date is the 15th, so the monthly run gives rows for the half
    // month.
    ayar.YarimAyGunSayisi = 15;
    tarih(2024, 1, 15);
    kisi(1, {{"EkUcret", 300}, {"CezaKes", 40}, {"SskMatEkle", 1000}});
    icra(1, 1, 1, {{"GunlukKes", 70}, {"AylikKes", 999}});
    // Days of the half month: 01.01 - 15.01, for contracted personnel 15.01 - 29.01.
    struct Durum {
        int kadro;
        QDate bas, ayr;
        // The expected work and insured days for each case; the half-month rows are read under
        // HesapAyi 1.
        int gun;  // -1: no row
    } const durumlar[] = {
        {KadroTipiSozMemur, {2024, 1, 10}, {}, 6},  {KadroTipiSozMemur, {}, {2024, 1, 5}, 5},
        {KadroTipiSozMemur, {2024, 1, 16}, {}, -1}, {KadroTipiSozMemur, {}, {2023, 12, 31}, -1},
        {KadroTipiSozPerson, {}, {}, 15},           {KadroTipiSozPerson, {2024, 1, 15}, {}, 15},
        {KadroTipiSozPerson, {}, {2024, 1, 20}, 6}, {KadroTipiSozPerson, {2024, 1, 16}, {}, -1},
    };
    // Person 1 is checked on amounts and persons 2 to 9 on days, all calculated in one run.
    QList<int> liste{1};
    for (int i = 0; i < int(std::size(durumlar)); ++i) {
        kisi(i + 2,
             {{"KadroTipi", durumlar[i].kadro}, {"GorBasTarihi", durumlar[i].bas}, {"GorAyrTarihi", durumlar[i].ayr}});
        liste << i + 2;
    }
    sec(liste);
    hesapla(IslemTipiAylik);
    const QSqlRecord r1 = defter(1, IslemTipiAylik, 1);
    EXPECT_EQ(r1.value("IsGunuSayisi").toInt(), 15);
    EXPECT_EQ(r1.value("SigGunSayisi").toInt(), 15);
    // 0.5 × 40000 × 15/30 = 10000.
    EXPECT_TUTAR(r1, "AylikTutari", 10000);
    // Neither the weekend pay nor the person's addition enters the base.
    EXPECT_TUTAR(r1, "SigMatrahi", 10000);
    EXPECT_TUTAR(r1, "SigKesMatrahi", 10000);  // floor 5000 for 15 days
    // The person's EkUcret and CezaKes are not carried to the half-month row.
    EXPECT_TRUE(r1.value("EkUcret").isNull());
    EXPECT_TRUE(r1.value("CezaKes").isNull());
    // The order's daily amount of 70 is taken, not its monthly 999.
    EXPECT_TUTAR(r1, "NafakaKes", 70);
    for (int i = 0; i < int(std::size(durumlar)); ++i) {
        SCOPED_TRACE(i + 2);
        const QSqlRecord r = defter(i + 2, IslemTipiAylik, 1);
        ASSERT_EQ(!r.isEmpty(), durumlar[i].gun >= 0);
        if (r.isEmpty()) continue;
        EXPECT_EQ(r.value("IsGunuSayisi").toInt(), durumlar[i].gun);
        EXPECT_EQ(r.value("SigGunSayisi").toInt(), durumlar[i].gun);
    }
}

// With 10 difference days and 2 months on 31.03.2024, each person gets a daily row under HesapAyi
// 4 and a monthly row under HesapAyi 5.
TEST_P(HesapTurleri, Differences) {
    ayar.FarkGunSayisi = 10;
    ayar.FarkAySayisi = 2;
    tarih(2024, 3, 31);
    kisi(1, {{"UcrGosTipi", 1}, {"EsYrdVar", true}});
    // KacAyFark 1 limits the paid days of the monthly difference to 30.
    kisi(2, {{"UcrGosTipi", 1}, {"EsYrdVar", true}, {"KacAyFark", 1}});
    kisi(3, {{"UcrGosTipi", 0}});                                   // no difference grade: the monthly one
    // A post type with nothing to pay gets no row; persons 5 and 6 fall outside both periods, one
    // leaving on 20.01 and one starting on 01.04.
    kisi(4, {{"UcrGosTipi", 0}, {"KadroTipi", KadroTipiSozIsci}});  // nothing to pay: no row
    kisi(5, {{"UcrGosTipi", 1}, {"GorAyrTarihi", QDate(2024, 1, 20)}});
    kisi(6, {{"UcrGosTipi", 1}, {"GorBasTarihi", QDate(2024, 4, 1)}});
    sec({1, 2, 3, 4, 5, 6});
    const HesapSonucu s = hesapla(IslemTipiFark);

    // Daily difference 22.01 - 31.01: 10 days, allowances 10/30.
    const QSqlRecord g = defter(1, IslemTipiFark, 4);
    EXPECT_EQ(g.value("IsGunuSayisi").toInt(), 10);
    EXPECT_TUTAR(g, "AylikUcreti", 3000);
    EXPECT_TUTAR(g, "AylikKatsayisi", 0.6);
    EXPECT_TUTAR(g, "AylikTutari", 600);  // 0,6 × 3000 × 10 / 30
    EXPECT_TUTAR(g, "AileYardimi", 300);  // 0,6 × 1500 × 10/30
    EXPECT_EQ(g.value("Unvani").toString(), "Memur");
    EXPECT_TRUE(g.value("SigGunSayisi").isNull());
    // Monthly difference 01.02 - 31.03: 60 days, allowances twice a month.
    const QSqlRecord a = defter(1, IslemTipiFark, 5);
    EXPECT_EQ(a.value("IsGunuSayisi").toInt(), 60);
    // 0.6 × 3000 × 60/30 = 3600 and 0.6 × 1500 × 2 = 1800.
    EXPECT_TUTAR(a, "AylikTutari", 3600);
    EXPECT_TUTAR(a, "AileYardimi", 1800);
    EXPECT_TUTAR(a, "EkHizTaz", 0);
    // Premium base without floor; ceiling 75000 × 60/30 not reached.
    EXPECT_TUTAR(a, "SigKesMatrahi", 3600);
    // One month asked: 30 days paid, allowances still for the two months.
    const QSqlRecord a2 = defter(2, IslemTipiFark, 5);
    EXPECT_EQ(a2.value("IsGunuSayisi").toInt(), 30);
    EXPECT_TUTAR(a2, "AylikTutari", 1800);
    EXPECT_TUTAR(a2, "AileYardimi", 1800);
    EXPECT_TUTAR(defter(3, IslemTipiFark, 5), "AylikUcreti", 40000);
    for (int no : {4, 5, 6}) EXPECT_EQ(sayi("Defter", "KayitNo = ?", {no}), 0) << no;
    EXPECT_EQ(s.persons, 3);
    // Six rows for the three persons paid.
    EXPECT_EQ(s.rows, 6);
    // The base of differences goes to FarkMatrahi.
    EXPECT_TUTAR(satir("Matrah", {{"KayitNo", 1}}), "FarkMatrahi3",
                 g.value("GvMatrahi").toDouble() + a.value("GvMatrahi").toDouble());
}

// Days of the difference periods from the written dates. With 10 days and 2
// months on 31.03.2024 the daily difference covers 22.01 - 31.01 and the
// monthly one 01.02 - 31.03; for contracted personnel 21.01 - 30.01 and
// 31.01 - 30.03.
TEST_P(HesapTurleri, DifferencePeriods) {
    // Each case gives the expected paid days of the daily row (HesapAyi 4) and of the monthly row
    // (HesapAyi 5); e.g. leaving on 29.03 gives 58 for civil servants against 59 for contracted
    // personnel, whose period ends 30.03.
    ayar.FarkGunSayisi = 10;
    ayar.FarkAySayisi = 2;
    tarih(2024, 3, 31);
    struct Durum {
        int kadro;
        QDate bas, ayr;
        int gunluk, aylik;  // paid days of the two rows, -1: no row
    } const durumlar[] = {
        {KadroTipiSozMemur, {2024, 1, 25}, {}, 7, 60},   {KadroTipiSozMemur, {2024, 1, 31}, {}, 1, 60},
        {KadroTipiSozMemur, {2024, 2, 1}, {}, -1, 60},   {KadroTipiSozMemur, {}, {2024, 2, 10}, 10, 10},
        {KadroTipiSozMemur, {}, {2024, 1, 22}, 1, -1},   {KadroTipiSozMemur, {}, {2024, 3, 29}, 10, 58},
        {KadroTipiSozPerson, {2024, 1, 21}, {}, 10, 60}, {KadroTipiSozPerson, {2024, 1, 31}, {}, -1, 60},
        {KadroTipiSozPerson, {}, {2024, 3, 29}, 10, 59}, {KadroTipiSozPerson, {}, {2024, 1, 20}, -1, -1},
    };
    QList<int> liste;
    for (int i = 0; i < int(std::size(durumlar)); ++i) {
        kisi(i + 1, {{"KadroTipi", durumlar[i].kadro},
                     {"UcrGosTipi", 1},
                     {"GorBasTarihi", durumlar[i].bas},
                     {"GorAyrTarihi", durumlar[i].ayr}});
        liste << i + 1;
    }
    sec(liste);
    hesapla(IslemTipiFark);
    for (int i = 0; i < int(std::size(durumlar)); ++i) {
        SCOPED_TRACE(i + 1);
        const Durum &d = durumlar[i];
        for (auto [hesapAyi, gun] : {std::pair{4, d.gunluk}, std::pair{5, d.aylik}}) {
            const QSqlRecord r = defter(i + 1, IslemTipiFark, hesapAyi);
            ASSERT_EQ(!r.isEmpty(), gun >= 0) << hesapAyi;
            if (r.isEmpty()) continue;
            EXPECT_EQ(r.value("IsGunuSayisi").toInt(), gun) << hesapAyi;
            const double k = d.kadro == KadroTipiSozMemur ? 0.6 : 1.0;
            // The expected amount is 0.6 × 3000 for civil servants and the whole 3000 for
            // contracted personnel, over 30 days; 7 days give 0.6 × 3000 × 7/30 = 420.
            EXPECT_TUTAR(r, "AylikTutari", TutarYuvarla(ayar, k * 3000 * gun / 30));
        }
    }
}

// A monthly run adds the differences as rows of its own kind, keyed by
// HesapAyi m, m + 1 and m + 2, and counts the person once.
TEST_P(HesapTurleri, MonthlyRunWithDifferences) {
    // FarkEklensin makes the monthly run also write the difference rows, so one person gives 3
    // rows.
    ayar.FarkEklensin = true;
    ayar.FarkGunSayisi = 10;
    ayar.FarkAySayisi = 2;
    tarih(2024, 3, 31);
    kisi(1, {{"UcrGosTipi", 1}});
    sec({1});
    const HesapSonucu s = hesapla(IslemTipiAylik);
    EXPECT_EQ(s.rows, 3);
    EXPECT_EQ(defter(1, IslemTipiAylik, 4).value("Unvani").toString(), "10 Günlük Fark");
    EXPECT_EQ(defter(1, IslemTipiAylik, 5).value("Unvani").toString(), "2 Aylık Fark");
    const QSqlRecord n = satir("NakitTop", {{"IslemAyi", 3}, {"IslemTipi", IslemTipiAylik}});
    EXPECT_EQ(n.value("PerSayisi").toInt(), 1);
    // 0.5 × 17000 = 8500 for the month, plus the 600 and 3600 of the two difference rows.
    EXPECT_TUTAR(n, "AylikTutari", 8500 + 600 + 3600);

    // Without difference days or months nothing is added.
    ayar.FarkGunSayisi = 0;
    ayar.FarkAySayisi = 0;
    // The second run of the same month and kind leaves only its single row in the ledger; the
    // difference rows of the first run are gone.
    EXPECT_EQ(hesapla(IslemTipiAylik).rows, 1);
    EXPECT_EQ(sayi("Defter"), 1);
}

TEST_P(HesapTurleri, BonusAgainstCeiling) {
    // A low ceiling so that bonuses cross it.
    ayar.SigUstSinir = 19188;
    tarih(2024, 1, 31);
    struct Durum {
        QVariantMap alanlar;
        bool satir;
        double sigKesMatrahi, ikramMatrahi, ikramiye;
    };
    // The expected bonus base is the ceiling less the part of the bonus over it, not below zero:
    // 25000 − 19188 = 5812 and 19188 − 5812 = 13376; at 40000 the excess 20812 is more than the
    // ceiling, so 0.
    const QList<Durum> durumlar = {
        {{{"Ikramiye", 15000}}, true, 15000, 15000, 15000},
        {{{"Ikramiye", 25000}}, true, 19188, 13376, 25000},  // y = 5812
        {{{"Ikramiye", 40000}}, true, 19188, 0, 40000},
        {{{"Ikramiye", 0}}, false, 0, 0, 0},
        {{{"KadroTipi", KadroTipiSozPerson}, {"UcrGosTipi", 2}, {"Ikramiye", -1}},
         true,
         19188,
         18376,
         20000},  // y = 812
        // left on 10.01: ceiling 10/30 of 19188
        {{{"Ikramiye", 15000}, {"GorAyrTarihi", QDate(2024, 1, 10)}}, true, 6396, 0, 15000},
        // 10 missing days: ceiling 20/30 of 19188 = 12792, y = 12208
        {{{"Ikramiye", 25000}, {"EksikGunSayisi", 10}}, true, 12792, 584, 25000},
    };
    QList<int> liste;
    for (int i = 0; i < durumlar.size(); ++i) {
        kisi(i + 1, durumlar[i].alanlar);
        liste << i + 1;
    }
    // Persons 20 to 22 test union dues of union 4: a fixed 150, a rate of 0.01 on a plain person
    // and a rate of 0.01 on a permanent worker of grade 4.
    kisi(20, {{"BayramParasi", 500}, {"SendikaKes", 150}, {"SenKayitNo", 4}});
    kisi(21, {{"Ikramiye", 1000}, {"SendikaKes", 0.01}, {"SenKayitNo", 4}});
    kisi(22, {{"Ikramiye", 1000},
              {"SendikaKes", 0.01},
              {"SenKayitNo", 4},
              {"KadroTipi", KadroTipiDaimiIsci},
              {"UcrGosTipi", 4}});
    liste << 20 << 21 << 22;
    sec(liste);
    hesapla(IslemTipiEkOdeme);
    for (int i = 0; i < durumlar.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const QSqlRecord r = defter(i + 1, IslemTipiEkOdeme, 1);
        ASSERT_EQ(!r.isEmpty(), durumlar[i].satir);
        if (!durumlar[i].satir) continue;
        EXPECT_TUTAR(r, "Ikramiye", durumlar[i].ikramiye);
        EXPECT_TUTAR(r, "SigKesMatrahi", durumlar[i].sigKesMatrahi);
        EXPECT_TUTAR(r, "IkramMatrahi", durumlar[i].ikramMatrahi);
        // A bonus row carries no pay and no insured days.
        EXPECT_TUTAR(r, "UcretToplami", 0);
        EXPECT_TRUE(r.value("SigGunSayisi").isNull());
    }
    EXPECT_EQ(defter(5, IslemTipiEkOdeme, 1).value("IkramGunSayisi").toInt(), 1);
    // Holiday pay alone: bases 500, income-tax base less the 14 % premiums,
    // and the union due is taken again.
    const QSqlRecord b = defter(20, IslemTipiEkOdeme, 1);
    EXPECT_TUTAR(b, "SigMatrahi", 500);
    EXPECT_TUTAR(b, "DamgaMatrahi", 500);
    EXPECT_TUTAR(b, "SendikaKes", 150);
    // 70 is 14 % of 500, the person's retirement 9 % plus health 5 %.
    EXPECT_TUTAR(b, "GvMatrahi", 500 - 70 - 150);
    EXPECT_TUTAR(defter(21, IslemTipiEkOdeme, 1), "SendikaKes", 0);
    EXPECT_TUTAR(defter(22, IslemTipiEkOdeme, 1), "SendikaKes", 10);  // 1 % of the daily wage 1000
    // The union's total for the month is 150 + 0 + 10 = 160.
    EXPECT_TUTAR(satir("SenKes", {{"SenKayitNo", 4}, {"IslemAyi", 1}}), "KesTutari", 160);
}

TEST_P(HesapTurleri, SpecialAllowance) {
    ayar.OzelOdenekTutari = 1000;
    kisi(1, {{"IssizKesVar", true}});
    // A lesson-paid person who left in 2022 still gets a special allowance row.
    kisi(2, {{"KadroTipi", KadroTipiUcrOgrt}, {"GorAyrTarihi", QDate(2022, 6, 30)}});
    sec({1, 2});
    hesapla(IslemTipiOdenek);
    const QSqlRecord r = defter(1, IslemTipiOdenek, 1);
    EXPECT_TUTAR(r, "OzelOdenek", 1000);
    EXPECT_TUTAR(r, "SigKesTop", 0);
    EXPECT_TUTAR(r, "GelirVergisi", 0);
    // Only stamp tax is taken: 1000 − 7.59 = 992.41.
    EXPECT_TUTAR(r, "NetOdenen", 992.41);
    EXPECT_TRUE(r.value("AylikUcreti").isNull());
    EXPECT_FALSE(defter(2, IslemTipiOdenek, 1).isEmpty());

    // With premiums taken from the allowance, the person pays 9 % + 5 % = 140 and the employer 11
    // % + 7.5 % + 2 % = 205; unemployment stays empty though the person has it.
    ayar.OzelOdenektenSigKesilsin = true;
    hesapla(IslemTipiOdenek);
    const QSqlRecord p = defter(1, IslemTipiOdenek, 1);
    EXPECT_TUTAR(p, "SigKesSahis", 140);
    EXPECT_TUTAR(p, "SigKesDevlet", 205);
    EXPECT_TRUE(p.value("IssizKesTop").isNull());
    EXPECT_TUTAR(p, "HakToplami", 1205);
    // The employer's 205 enters the entitlements, and the net drops the stamp tax and both premium
    // shares, 140 + 205 = 345.
    EXPECT_TUTAR(p, "NetOdenen", 1205 - 7.59 - 345);
    EXPECT_TUTAR(satir("Matrah", {{"KayitNo", 1}}), "FarkMatrahi1", 0);
}

// The income-tax reduction of the parameters and the monthly stamp-tax
// reduction belong to pay rows (daily, monthly, wages); bonus, difference and
// special-allowance rows only know the person's whole exemption.
TEST_P(HesapTurleri, ReductionsByKind) {
    // GvIndirimTutari 100 with the person's 20 gives the 120 of the pay rows; a person with
    // VergiIndirimi -1 gets the row's whole base as reduction, so the income-tax base is 0.
    ayar.GvIndirimTutari = 100;
    ayar.AylikDamgaIndirimi = 50;
    ayar.OzelOdenekTutari = 1000;
    ayar.FarkGunSayisi = 10;
    for (int no : {1, 2}) kisi(no, {{"UcrGosTipi", 1}, {"Ikramiye", 1000}, {"VergiIndirimi", no == 1 ? 20 : -1}});
    for (int no : {3, 4}) {
        kisi(no, {{"KadroTipi", KadroTipiUcrOgrt}, {"VergiIndirimi", no == 3 ? 20 : -1}});
        ekDers(no, IslemTipiUcret, {{"NormSaati", 10}, {"NormUcreti", 100}});
    }
    kisi(5, {{"GorBasTarihi", QDate(2023, 12, 11)}, {"VergiIndirimi", 20}});
    sec({1, 2});
    // One selection is run for three kinds in turn; each kind keeps its own rows, read below.
    for (int tur : {IslemTipiEkOdeme, IslemTipiOdenek, IslemTipiFark}) hesapla(tur);
    sec({3, 4});
    hesapla(IslemTipiUcret);
    sec({5});
    hesapla(IslemTipiGunluk);

    struct Durum {
        int tur, no, hesapAyi;
        std::optional<double> gvIndirimi, damgaIndirimi;
        double damgaMatrahi, gvMatrahi;
    } const durumlar[] = {
        {IslemTipiEkOdeme, 1, 1, {}, {}, 1000, 860},  // less 14 % premiums
        {IslemTipiEkOdeme, 2, 1, 1000, {}, 1000, 0},
        {IslemTipiOdenek, 1, 1, {}, {}, 1000, 0},
        {IslemTipiOdenek, 2, 1, 0, {}, 1000, 0},
        {IslemTipiFark, 1, 2, {}, {}, 1600, 1376},  // 10 days of 0,6 × 3000 and the bonus again
        {IslemTipiFark, 2, 2, 1600, {}, 1600, 0},
        {IslemTipiUcret, 3, 1, 120, 50, 950, 1000 - 120 - 140},
        {IslemTipiUcret, 4, 1, 1000, 50, 950, 0},
        {IslemTipiGunluk, 5, 0, 120, 50, 13950, 14000 - 120 - 1960},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(QStringLiteral("kind %1, person %2").arg(d.tur).arg(d.no).toStdString());
        const QSqlRecord r = defter(d.no, d.tur, d.hesapAyi);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.value("GvIndirimi").isNull(), !d.gvIndirimi.has_value());
        if (d.gvIndirimi) {
            EXPECT_TUTAR(r, "GvIndirimi", *d.gvIndirimi);
        }
        EXPECT_EQ(r.value("DamgaIndirimi").isNull(), !d.damgaIndirimi.has_value());
        if (d.damgaIndirimi) {
            EXPECT_TUTAR(r, "DamgaIndirimi", *d.damgaIndirimi);
        }
        EXPECT_TUTAR(r, "DamgaMatrahi", d.damgaMatrahi);
        EXPECT_TUTAR(r, "GvMatrahi", d.gvMatrahi);
    }
}

// Insured days of a wage row from its hours (8 hours a day), with the floor
// and ceiling of those days. Each hour is paid 100.
TEST_P(HesapTurleri, WageInsuredDays) {
    // Floor 30000 and ceiling 225000 for 30 days give a floor of 1000 a day.
    ayar.SigAltSinir = 30000;
    ayar.SigUstSinir = 225000;
    struct Durum {
        int kadro;
        int saat;
        QDate bas;
        int eksikGun;
        double gunlukSaat;
        int sigGun, eksik;
        // 40 hours at 8 a day make 5 days, 25 missing and a floor of 5000 over the 4000 pay; 42
        // hours make 6 days; 300 hours stop at 30; start on 25.01 limits 80 hours to 7 days; 2
        // missing days leave 3.
        double sigKesMatrahi;
    } const durumlar[] = {
        {KadroTipiUcrOgrt, 40, {}, 0, 8, 5, 25, 5000},  // floor 5000 over a pay of 4000
        {KadroTipiSozIsci, 40, {}, 0, 8, 5, 0, 5000},
        {KadroTipiUcrOgrt, 42, {}, 0, 8, 6, 24, 6000},
        {KadroTipiUcrOgrt, 300, {}, 0, 8, 30, 0, 30000},
        {KadroTipiUcrOgrt, 80, {2024, 1, 25}, 0, 8, 7, 0, 8000},
        {KadroTipiUcrOgrt, 40, {}, 2, 8, 3, 27, 4000},
        {KadroTipiUstaOgrt, 40, {}, 0, 0, 4, 26, 4000},  // pay over a daily floor of 1000
        {KadroTipiUcrOgrt, 5, {}, 0, 0, 1, 29, 1000},    // less than a day counts one
        {KadroTipiSozIsci, 40, {}, 0, 0, 0, 0, 4000},    // no days: the whole pay
    };
    int no = 0;
    for (const Durum &d : durumlar) {
        ++no;
        SCOPED_TRACE(no);
        // Sets the day hours of the case's post type and puts 8 back at the end of the case, so
        // the next case sees the default.
        ayar.GunlukSaat[d.kadro] = d.gunlukSaat;
        kisi(no, {{"KadroTipi", d.kadro}, {"GorBasTarihi", d.bas}, {"EksikGunSayisi", d.eksikGun}});
        ekDers(no, IslemTipiUcret, {{"NormSaati", d.saat}, {"NormUcreti", 100}});
        sec({no});
        hesapla(IslemTipiUcret);
        const QSqlRecord r = defter(no, IslemTipiUcret, 1);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r.value("SigGunSayisi").toInt(), d.sigGun);
        EXPECT_EQ(r.value("EksikGunSayisi").toInt(), d.eksik);
        EXPECT_TUTAR(r, "SigKesMatrahi", d.sigKesMatrahi);
        EXPECT_TUTAR(r, "UcretToplami", d.saat * 100.0);
        EXPECT_TRUE(r.value("AylikUcreti").isNull());
        ayar.GunlukSaat[d.kadro] = 8;
    }
}

TEST_P(HesapTurleri, WageRows) {
    // UcretFarki 0.1 raises the day lesson wage of 100 to 110.
    kisi(1, {{"KadroTipi", KadroTipiUcrOgrt}, {"UcretFarki", 0.1}});
    ekDers(1, IslemTipiUcret, {{"NormSaati", 10}, {"GeceSaati", 2}, {"GeceUcreti", 150}, {"Ozel3Kes", 12.345}});
    kisi(2, {{"KadroTipi", KadroTipiUcrOgrt}});  // no timesheet row
    kisi(3, {{"KadroTipi", KadroTipiUcrOgrt}});
    ekDers(3, IslemTipiUcret, {{"NormSaati", 0}});                                     // no hours
    kisi(4, {{"KadroTipi", KadroTipiUcrOgrt}, {"GorAyrTarihi", QDate(2023, 10, 1)}});  // left earlier
    ekDers(4, IslemTipiUcret, {{"NormSaati", 1}, {"NormUcreti", 100}});
    kisi(5, {{"KadroTipi", KadroTipiSozMemur}});
    ekDers(5, IslemTipiUcret, {{"NormSaati", 1}, {"NormUcreti", 100}});
    sec({1, 2, 3, 4, 5});
    // EkDersEklensin is set before the run that reads it.
    ayar.EkDersEklensin = true;
    const HesapSonucu s = hesapla(IslemTipiUcret);
    const QSqlRecord r = defter(1, IslemTipiUcret, 1);
    EXPECT_TUTAR(r, "NormUcreti", 110);  // the day wage raised by 10 %
    EXPECT_TUTAR(r, "NormTutari", 1100);
    // 2 night hours at the row's own 150, not raised; 1100 + 300 = 1400 over 12 hours.
    EXPECT_TUTAR(r, "GeceTutari", 300);
    EXPECT_EQ(r.value("EkDersSaati").toInt(), 12);
    EXPECT_TUTAR(r, "EkDersTutari", 1400);
    // The deduction of 12.345 is stored as 12.35.
    EXPECT_TUTAR(r, "Ozel3Kes", 12.35);
    EXPECT_TUTAR(r, "AylikKatsayisi", 0.5);
    EXPECT_FALSE(defter(4, IslemTipiUcret, 1).isEmpty());
    for (int no : {2, 3, 5}) EXPECT_TRUE(defter(no, IslemTipiUcret, 1).isEmpty()) << no;
    EXPECT_EQ(s.persons, 2);
    // Persons 1 and 4 are paid: 1400 + 1 × 100 = 1500.
    EXPECT_TUTAR(satir("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", IslemTipiUcret}}), "UcrUcretli", 1500);
}

// The refund through wages sets off the monthly refund of the month before
// the payment day 21, and of the payment month from day 21 on. Post types
// paid by the month get their refund on the monthly row only.
TEST_P(HesapTurleri, WageRefundMonth) {
    // Each case writes a monthly refund of 200 into the month column under test and expects the
    // wage refund to add the remaining 550.
    ayar.IadeAylikUcret = 10000;  // refund 750
    struct Durum {
        QDate tarih;
        int ay;
        int kadro;
        bool iade;
    } const durumlar[] = {{{2024, 3, 15}, 2, KadroTipiUcrOgrt, true},
                          {{2024, 3, 25}, 3, KadroTipiUcrOgrt, true},
                          {{2024, 1, 10}, 1, KadroTipiUstaOgrt, true},
                          {{2024, 3, 25}, 3, KadroTipiSozIsci, false}};
    int no = 0;
    for (const Durum &d : durumlar) {
        ++no;
        SCOPED_TRACE(no);
        tarih(d.tarih.year(), d.tarih.month(), d.tarih.day());
        kisi(no, {{"KadroTipi", d.kadro}});
        ekle("VergiIade",
             {{"KayitNo", no}, {"KayitTipi", 0}, {"GvIadesiVar", true}, {QStringLiteral("Aylik%1").arg(d.ay), 200}});
        ekDers(no, IslemTipiUcret, {{"NormSaati", 100}, {"NormUcreti", 100}});
        sec({no});
        hesapla(IslemTipiUcret);
        const QSqlRecord v = satir("VergiIade", {{"KayitNo", no}});
        // The wage row is keyed by the processing month, while the refund lands in the month of
        // the case, e.g. a run on 15.03 fills the February column.
        const QSqlRecord r = defter(no, IslemTipiUcret, d.tarih.month());
        ASSERT_FALSE(r.isEmpty());
        EXPECT_TUTAR(v, QStringLiteral("Aylik%1").arg(d.ay), 200);
        if (d.iade) {
            EXPECT_TUTAR(v, QStringLiteral("Ucret%1").arg(d.ay), 550);
            EXPECT_EQ(v.value("KayitTipi").toInt(), 1);
            EXPECT_TUTAR(r, "GvIadesi", 550);
        } else {
            EXPECT_TRUE(v.value(QStringLiteral("Ucret%1").arg(d.ay)).isNull());
            // The post type paid by the month gets no wage refund: the Ucret column stays empty,
            // the row kind stays 0 and income tax is taken in full.
            EXPECT_EQ(v.value("KayitTipi").toInt(), 0);
            EXPECT_TRUE(r.value("GvIadesi").isNull());
            EXPECT_GT(r.value("GelirVergisi").toDouble(), 0);
        }
    }
}
}  // namespace
