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

// Person 1 on 31.01.2024 (AylikKatsayi 0,5, 30 days, floor 10000, ceiling
// 75000), contracted civil servant, indicator 40000, extra-compensation rate
// 0,5, language points 100, spouse and two children (born 2020: small, 2015:
// big), meal 50 a day for 20 days, weekend pay 300, union dues 1 % to union 3,
// pension 4 % to company 2, unemployment insurance, special deduction 1: 100,
// an alimony order of 1000 a month. Exempt parts: family 600, child 400, meal
// 30 a day. Stamp-tax reduction 5000. Refund base 10000 a month at 50 %.
//
// | column          | worked out                                        | value     |
// |-----------------|---------------------------------------------------|-----------|
// | AylikTutari     | 0,5 × 40000 × 30 / 30                             | 20000     |
// | EkHizTaz        | 0,5 × 1000 × 0,5                                  | 250       |
// | YabDilTaz       | 0,5 × 100                                         | 50        |
// | UcretToplami    | 20000 + 0 + 300                                   | 20300     |
// | AileYardimi     | 0,5 × 1500                                        | 750       |
// | CocukYardimi    | 0,5 × (500 + 250)                                 | 375       |
// | YemekParasi     | 50 × 20                                           | 1000      |
// | exemption x     | 600 (750 > 600) + 375 (≤ 400) + 30 × 20           | 1575      |
// | SigMatrahi      | 20300 − 1575 + 50 + 1000 + 750 + 375 + 250        | 21150     |
// | SigKesMatrahi   | within 10000 … 75000                              | 21150     |
// | SigKisaVadeli   | 2 % of 21150                                      | 423       |
// | SigPrimiDevlet  | 11 %                                              | 2326,50   |
// | SigPrimiSahis   | 9 %                                               | 1903,50   |
// | SagPrimiDevlet  | 7,5 %                                             | 1586,25   |
// | SagPrimiSahis   | 5 %                                               | 1057,50   |
// | SigKesSahis     | 1903,50 + 1057,50                                 | 2961      |
// | SigKesDevlet    | 2326,50 + 1586,25 + 423                           | 4335,75   |
// | SigKesTop       |                                                   | 7296,75   |
// | IssizKes D/S/T  | 2 %, 1 % of 21150                                 | 423 / 211,50 / 634,50 |
// | SenMatrahi      | AylikTutari + EkHizTaz                            | 20250     |
// | SendikaKes      | 1 % of 20250                                      | 202,50    |
// | BesKes          | 4 % of 21150, whole lira                          | 846       |
// | DamgaMatrahi    | 20300 + 250 + 50 + 1000 − reduction 5000          | 16600     |
// | DamgaVergisi    | 16600 × 0,00759 = 125,994                         | 125,99    |
// | GvMatrahi       | 20300 + 1000 − (202,50 + 2961 + 211,50)           | 17925     |
// | income tax      | 15 % of 17925                                     | 2688,75   |
// | refund          | 10000 × 12 × 0,5 = 60000; × 15 % / 12             | 750       |
// | GelirVergisi    | 2688,75 − 750                                     | 1938,75   |
// | HakToplami      | 20300+250+50+750+375+1000+4335,75+423             | 27483,75  |
// | KesToplami      | 125,99+1938,75+7296,75+634,50+202,50+846 + 1000   | 12044,49  |
// | NetOdenen       | 27483,75 − 11044,49 − alimony 1000                | 15439,26  |
TEST_P(AylikHesap, CompleteRowColumnByColumn) {
    AileYrdMuafTutari = 600;
    CocukYrdMuafTutari = 400;
    YemekMuafTutari = 30;
    AylikDamgaIndirimi = 5000;
    IadeAylikUcret = 10000;
    kisi(1, {{"EkTazTipi", 0}, {"YabDilTipi", 1}, {"EsYrdVar", true}, {"YemekParasi", 50},
             {"FiiliGunSayisi", 20}, {"EkUcret", 300}, {"SendikaKes", 0.01}, {"SenKayitNo", 3},
             {"BesKes", 0.04}, {"BesKayitNo", 2}, {"IssizKesVar", true}, {"Ozel1Kes", 100},
             {"EksikGunNedeni", 7}});
    cocuk(1, QDate(2020, 5, 1));
    cocuk(1, QDate(2015, 3, 1));
    icra(1, 1, 1, {{"AylikKes", 1000}});
    sec({1});

    const HesapSonucu s = hesapla(IslemTipiAylik);
    EXPECT_EQ(s.persons, 1);
    EXPECT_EQ(s.rows, 1);
    EXPECT_DOUBLE_EQ(s.netToplam, 15439.26);

    const QSqlRecord r = defter(1, IslemTipiAylik, 1);
    ASSERT_FALSE(r.isEmpty());
    struct Kolon {
        const char *ad;
        double deger;
    } const kolonlar[] = {
        {"AylikUcreti", 40000},    {"AylikKatsayisi", 0.5},    {"IsGunuSayisi", 30},
        {"SigGunSayisi", 30},      {"EksikGunSayisi", 0},      {"EksikGunNedeni", 0},
        {"AylikTutari", 20000},    {"EkHizOrani", 0.5},        {"EkHizTaz", 250},
        {"YabDilTaz", 50},         {"SendikaTaz", 0},          {"EkUcret", 300},
        {"UcretToplami", 20300},   {"AileYardimi", 750},       {"CocukSayisi", 2},
        {"CocukYardimi", 375},     {"FiiliGunSayisi", 20},     {"YemekParasi", 1000},
        {"EkGidaParasi", 0},       {"VasitaParasi", 0},        {"SigMatrahi", 21150},
        {"SigKesMatrahi", 21150},  {"IkramMatrahi", 0},        {"SigKisaVadeli", 423},
        {"SigPrimiDevlet", 2326.5}, {"SigPrimiSahis", 1903.5}, {"SagPrimiDevlet", 1586.25},
        {"SagPrimiSahis", 1057.5}, {"SigKesSahis", 2961},      {"SigKesDevlet", 4335.75},
        {"SigKesTop", 7296.75},    {"IssizKesDevlet", 423},    {"IssizKesSahis", 211.5},
        {"IssizKesTop", 634.5},    {"SenMatrahi", 20250},      {"SendikaKes", 202.5},
        {"SenKayitNo", 3},         {"BesKes", 846},            {"BesKayitNo", 2},
        {"DamgaIndirimi", 5000},   {"DamgaMatrahi", 16600},    {"DamgaVergisi", 125.99},
        {"GvIndirimi", 0},         {"GvMatrahi", 17925},       {"YilGvMatrahi", 0},
        {"IadeVergisi", 0.5},      {"GvIadesi", 750},          {"GelirVergisi", 1938.75},
        {"Ozel1Kes", 100},         {"CezaKes", 0},             {"HakToplami", 27483.75},
        {"NafakaKes", 1000},       {"IcraKes", 0},             {"KesToplami", 12044.49},
        {"NetOdenen", 15439.26},   {"OncekiNet", 0},           {"OncekiGv", 0},
    };
    for (const Kolon &k : kolonlar) EXPECT_TUTAR(r, k.ad, k.deger);
    EXPECT_TRUE(r.value("EsYrdVar").toBool());
    EXPECT_EQ(r.value("PerAdi").toString(), "Ad1");
    EXPECT_TRUE(r.value("GorBasTarihi").isNull());

    // Books kept beside the ledger row.
    const QSqlRecord m = satir("Matrah", {{"KayitNo", 1}});
    EXPECT_TUTAR(m, "AylikMatrahi1", 17925);
    EXPECT_TUTAR(m, "ToplamMatrah1", 17925);
    EXPECT_TUTAR(m, "ToplamMatrah12", 17925);
    const QSqlRecord v = satir("VergiIade", {{"KayitNo", 1}});
    EXPECT_EQ(v.value("KayitTipi").toInt(), 1);
    EXPECT_TUTAR(v, "IadeTutari", 750);
    EXPECT_TUTAR(v, "Aylik1", 750);
    EXPECT_TUTAR(v, "Oran1", 0.5);
    EXPECT_TUTAR(v, "Odenecek", 750);
    const QSqlRecord i = satir("IcraKes", {{"KayitNo", 1}, {"KesSiraNo", 1}});
    EXPECT_TUTAR(i, "AylikKes1", 1000);
    EXPECT_TUTAR(i, "KesToplam", 1000);
    EXPECT_TUTAR(i, "KesTutari", 1000);
    EXPECT_EQ(i.value("IslemTipi").toInt(), IslemTipiAylik);
    EXPECT_TUTAR(satir("SenKes", {{"SenKayitNo", 3}, {"IslemAyi", 1}}), "KesTutari", 202.5);
    EXPECT_TUTAR(satir("BesKes", {{"BesKayitNo", 2}, {"IslemAyi", 1}}), "KesTutari", 846);
    const QSqlRecord n = satir("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", IslemTipiAylik}});
    EXPECT_EQ(n.value("PerSayisi").toInt(), 1);
    EXPECT_EQ(n.value("SigGunSayisi").toInt(), 30);
    EXPECT_TUTAR(n, "NetOdenen", 15439.26);
    EXPECT_TUTAR(n, "AylikTutari", 20300);  // AylikTutari + EkUcret
    EXPECT_TUTAR(n, "BesKes", 846);
}
}  // namespace
