// The monthly calculation: one complete row worked out by hand, the period and
// day rules, floor and ceiling, insurance types, refund, deductions and the
// coded person fields.
#include <QSqlQuery>

#include "HesapOrtami.h"
#include "components/Globals.h"
#include "params/HesapAyarlari.h"

namespace {
class AylikHesap : public HesapTest {};
VELKORA_ON_BOTH_ENGINES(AylikHesap);

// The complete row worked out column by column is the data case
// vakalar/aylik-tam-satir.

// Pay period and days. Person grade 0 (indicator 40000) gives 20000 a month.
TEST_P(AylikHesap, PeriodAndDays) {
    struct Durum {
        QDate tarih;
        int kadro;
        QDate bas, ayr;
        int eksikGun, eksikMesai;
        bool satir;
        int isGunu, sigGunu, eksik;
        double aylikTutari;
    } const durumlar[] = {
        // no dates: a full month
        {{2024, 1, 31}, KadroTipiSozMemur, {}, {}, 0, 0, true, 30, 30, 0, 20000},
        // start 10.01: 22 days; floor and ceiling scaled below
        {{2024, 1, 31}, KadroTipiSozMemur, {2024, 1, 10}, {}, 0, 0, true, 22, 22, 0, 14666.67},
        // start 01.01: 31 days is not below the month's 31, so a full month
        {{2024, 1, 31}, KadroTipiSozMemur, {2024, 1, 1}, {}, 0, 0, true, 30, 30, 0, 20000},
        {{2024, 1, 31}, KadroTipiSozMemur, {2024, 2, 1}, {}, 0, 0, false, 0, 0, 0, 0},
        {{2024, 1, 31}, KadroTipiSozMemur, {}, {2023, 12, 31}, 0, 0, false, 0, 0, 0, 0},
        {{2024, 1, 31}, KadroTipiSozMemur, {2023, 5, 1}, {2024, 1, 20}, 0, 0, true, 20, 20, 0, 13333.33},
        // missing insured days and missing work days
        {{2024, 1, 31}, KadroTipiSozMemur, {}, {}, 2, 0, true, 30, 28, 2, 20000},
        {{2024, 1, 31}, KadroTipiSozMemur, {}, {}, 0, 3, true, 27, 30, 0, 18000},
        // contracted personnel are paid in advance: 15.01 to 14.02 (grade 0 is 40000 a month)
        {{2024, 1, 15}, KadroTipiSozPerson, {2024, 1, 20}, {}, 0, 0, false, 0, 0, 0, 0},
        {{2024, 1, 15}, KadroTipiSozPerson, {}, {2024, 1, 14}, 0, 0, false, 0, 0, 0, 0},
        {{2024, 1, 15}, KadroTipiSozPerson, {}, {2024, 1, 15}, 0, 0, true, 1, 1, 0, 1333.33},
    };
    int no = 0;
    for (const Durum &d : durumlar) {
        ++no;
        SCOPED_TRACE(no);
        tarih(d.tarih.year(), d.tarih.month(), d.tarih.day());
        kisi(no, {{"KadroTipi", d.kadro},
                  {"GorBasTarihi", d.bas},
                  {"GorAyrTarihi", d.ayr},
                  {"EksikGunSayisi", d.eksikGun},
                  {"EksikMesaiSayisi", d.eksikMesai},
                  {"EksikGunNedeni", 5}});
        sec({no});
        hesapla(IslemTipiAylik);
        const QSqlRecord r = defter(no, IslemTipiAylik, d.tarih.month());
        ASSERT_EQ(!r.isEmpty(), d.satir);
        if (!d.satir) continue;
        EXPECT_EQ(r.value("IsGunuSayisi").toInt(), d.isGunu);
        EXPECT_EQ(r.value("SigGunSayisi").toInt(), d.sigGunu);
        EXPECT_EQ(r.value("EksikGunSayisi").toInt(), d.eksik);
        EXPECT_EQ(r.value("EksikGunNedeni").toInt(), d.sigGunu == 30 ? 0 : 5);
        EXPECT_TUTAR(r, "AylikTutari", d.aylikTutari);
    }
    // Floor and ceiling follow the insured days: 22/30 of 10000 and 75000.
    tarih(2024, 1, 31);
    kisi(50, {{"UcrGosTipi", 4}, {"GorBasTarihi", QDate(2024, 1, 10)}});
    kisi(51, {{"UcrGosTipi", 0}, {"GorBasTarihi", QDate(2024, 1, 10)}, {"SskMatEkle", 100000}});
    sec({50, 51});
    hesapla(IslemTipiAylik);
    EXPECT_TUTAR(defter(50, IslemTipiAylik, 1), "SigKesMatrahi", 7333.33);
    EXPECT_TUTAR(defter(51, IslemTipiAylik, 1), "SigKesMatrahi", 55000);
}

// Refund against the income tax, and a refund already granted through wages.
TEST_P(AylikHesap, RefundLimitedByTaxAndByWagePart) {
    ayar.IadeAylikUcret = 100000;  // refund 100000 × 12 × 0,5 × 15 % / 12 = 7500
    kisi(1, {{"KadroTipi", KadroTipiSozPerson}, {"UcrGosTipi", 1}});
    kisi(2, {{"KadroTipi", KadroTipiSozPerson}, {"UcrGosTipi", 1}});
    ekle("VergiIade", {{"KayitNo", 2}, {"KayitTipi", 0}, {"GvIadesiVar", true}, {"Ucret1", 8000}});
    kisi(3, {{"KadroTipi", KadroTipiSozPerson}, {"UcrGosTipi", 1}});
    ekle("VergiIade", {{"KayitNo", 3}, {"KayitTipi", 1}, {"GvIadesiVar", false}, {"IadeTutari", 55}});
    tarih(2024, 1, 1);
    sec({1, 2, 3});
    hesapla(IslemTipiAylik);
    // 17000 pay: base 17000 − 14 % premiums = 14620, tax 2193.
    const QSqlRecord r1 = defter(1, IslemTipiAylik, 1);
    EXPECT_TUTAR(r1, "GvIadesi", 2193);
    EXPECT_TUTAR(r1, "GelirVergisi", 0);
    const QSqlRecord r2 = defter(2, IslemTipiAylik, 1);
    EXPECT_TUTAR(r2, "GvIadesi", 0);
    EXPECT_TUTAR(r2, "GelirVergisi", 2193);
    EXPECT_TUTAR(satir("VergiIade", {{"KayitNo", 1}}), "Aylik1", 2193);
    // No refund asked: nothing of the pending refund values is stored, only
    // the posted mark of the earlier run is cleared.
    const QSqlRecord r3 = defter(3, IslemTipiAylik, 1);
    EXPECT_TRUE(r3.value("GvIadesi").isNull());
    const QSqlRecord v3 = satir("VergiIade", {{"KayitNo", 3}});
    EXPECT_EQ(v3.value("KayitTipi").toInt(), 0);
    EXPECT_TUTAR(v3, "IadeTutari", 55);
    EXPECT_TRUE(v3.value("IadeOrani").isNull());
}

// Coded person fields: pay units, fixed allowances, and special deductions
// that do not reduce the net pay.
TEST_P(AylikHesap, CodedPersonFields) {
    ayar.DamgaVergisiOrani = 0;
    ayar.VergiOrani1 = 0;
    kisi(1, {{"KadroTipi", KadroTipiSozPerson},
             {"UcrGosTipi", 3},
             {"SigortaTipi", SigortaTipiSigYok},
             {"BayramParasi", -2},
             {"Ikramiye", -1},
             {"AileYardimi", 500},
             {"EsYrdVar", true},
             {"YipranmaPrimi", 0.1},
             {"KokuYardimi", -10},
             {"Ozel1Kes", 100}});
    cocuk(1, QDate(2023, 1, 1));
    kisi(2, {{"KadroTipi", KadroTipiSozPerson},
             {"UcrGosTipi", 3},
             {"SigortaTipi", SigortaTipiSigYok},
             {"CocukYardimi", 120},
             {"AileYardimi", -5},
             {"SendikaTaz", -0.5}});
    cocuk(2, QDate(2010, 1, 1));
    tarih(2024, 1, 1);
    sec({1, 2});
    hesapla(IslemTipiAylik);
    const QSqlRecord r1 = defter(1, IslemTipiAylik, 1);
    EXPECT_TUTAR(r1, "BayramParasi", 8000);  // two monthly pays of 4000
    EXPECT_TUTAR(r1, "Ikramiye", 4000);
    EXPECT_EQ(r1.value("IkramGunSayisi").toInt(), 1);
    EXPECT_TUTAR(r1, "AileYardimi", 500);    // replaces 0,5 × 1500
    EXPECT_TUTAR(r1, "CocukYardimi", 250);   // 0,5 × 500 for a small child
    EXPECT_TUTAR(r1, "YipranmaPrimi", 400);  // 10 % of the pay
    EXPECT_TUTAR(r1, "KokuYardimi", 300);    // 10 a day for 30 days
    EXPECT_TUTAR(r1, "Ozel1Kes", 100);
    EXPECT_TUTAR(r1, "KesToplami", 0);
    EXPECT_TUTAR(r1, "NetOdenen", 4000 + 8000 + 4000 + 500 + 250 + 400 + 300);
    const QSqlRecord r2 = defter(2, IslemTipiAylik, 1);
    EXPECT_TUTAR(r2, "CocukYardimi", 120);  // replaces 0,5 × 250 for a big child
    EXPECT_TUTAR(r2, "AileYardimi", 0);     // no spouse: a negative value is ignored
    EXPECT_TUTAR(r2, "SendikaTaz", 2000);   // half a monthly pay
}

// The premium base 20000 + 750,03 + 416,67 is 21166,699999999997 in binary
// when added in its order; its 5 % health premium is exactly 1058,335 and
// rounds to 1058,34 whichever order the binary sums took.
TEST_P(AylikHesap, PremiumBaseRoundsItsExactValue) {
    kisi(1, {{"AileYardimi", 750.03}, {"CocukYardimi", 416.67}});
    sec({1});
    hesapla(IslemTipiAylik);
    const QSqlRecord r = defter(1, IslemTipiAylik, 1);
    EXPECT_TUTAR(r, "SigMatrahi", 21166.70);
    EXPECT_TUTAR(r, "SagPrimiSahis", 1058.34);
}

// With extra lessons on the monthly payroll the month's timesheet row is paid
// on the monthly row; a wage of 0 takes the hourly lesson wage.
TEST_P(AylikHesap, ExtraLessonsOnTheMonthlyRow) {
    ayar.EkDersEklensin = true;
    kisi(1);
    ekDers(1, IslemTipiUcret,
           {{"NormSaati", 10}, {"GeceSaati", 2}, {"NormSaati2", 1}, {"NormUcreti2", 50}, {"GeceUcreti2", 80}});
    kisi(2);
    sec({1, 2});
    hesapla(IslemTipiAylik);
    const QSqlRecord r = defter(1, IslemTipiAylik, 1);
    EXPECT_TUTAR(r, "NormUcreti", 100);
    EXPECT_TUTAR(r, "NormTutari", 1000);
    EXPECT_TUTAR(r, "GeceUcreti", 120);
    EXPECT_TUTAR(r, "GeceTutari", 240);
    EXPECT_TUTAR(r, "NormTutari2", 50);
    EXPECT_TUTAR(r, "GeceUcreti2", 0);  // no hours, no wage
    EXPECT_EQ(r.value("EkDersSaati").toInt(), 13);
    EXPECT_TUTAR(r, "EkDersTutari", 1290);
    EXPECT_TUTAR(r, "UcretToplami", 21290);
    const QSqlRecord r2 = defter(2, IslemTipiAylik, 1);
    EXPECT_EQ(r2.value("NormSaati").toInt(), 0);
    EXPECT_TUTAR(r2, "EkDersTutari", 0);
    EXPECT_TUTAR(satir("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", IslemTipiAylik}}), "UcrSozlesmeli", 1290);
}
}  // namespace
