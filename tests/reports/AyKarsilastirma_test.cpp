// Month-to-month comparison and the year's monthly totals on a real year
// database: a changed, a new and a leaving person between two calculated
// months, the share boundary of the mark, and the totals of NakitTop.
#include "reports/AyKarsilastirma.h"

#include <QFile>
#include <QTemporaryDir>
#include <tuple>

#include "../engine/HesapOrtami.h"
#include "TestEnv.h"
#include "components/CsvFiles.h"
#include "components/LibDovrik.h"
#include "reports/RaporDisaAktar.h"
#include "reports/YilToplamlari.h"
#include "reports/draw/RaporCizici.h"

namespace {

// Fixture over HesapTest. bul searches the comparison rows linearly and returns nullptr for an
// absent person, so callers assert before dereferencing.
class AyKarsilastirmaTest : public HesapTest {
protected:
    const TKarsilastirmaSatiri *bul(const TAyKarsilastirma &k, int no) {
        for (const TKarsilastirmaSatiri &s : k.Satirlar())
            if (s.KayitNo == no) return &s;
        return nullptr;
    }
    // Writes a Defter row directly, without calculation. Net defaults to 0, and several rows may
    // share a month, kind and person with different HesapAyi values.
    void defterSatiri(int ay, int tur, int no, int hesapAyi, double brut, double net = 0) {
        ekle("Defter", {{"IslemAyi", ay},
                        {"IslemTipi", tur},
                        {"KayitNo", no},
                        {"HesapAyi", hesapAyi},
                        {"PerAdi", QStringLiteral("Ad%1").arg(no)},
                        {"Soyadi", QStringLiteral("Soyad%1").arg(no)},
                        {"HakToplami", brut},
                        {"NetOdenen", net}});
    }
};
// Runs the fixture's parameterized tests on both engines.
VELKORA_ON_BOTH_ENGINES(AyKarsilastirmaTest);

TEST(DegisimIsaretli, MarksChangesAboveTheShareOnly) {
    struct Durum {
        double onceki, simdiki, yuzde;
        bool isaret;
    };
    // The mark needs a change strictly above the share of the earlier value. For example, 1000 to
    // 1100 at 10 % is exactly 100 and is not marked, while 1100.01 is. From 0, any change is
    // marked; at 0 %, any nonzero change is. For 123.45 the share is 12.345, so a change of 12.34
    // is not marked and 12.35 is. Negative values compare by magnitude, so -200 to -220 is not
    // marked.
    const Durum durumlar[] = {{1000, 1100, 10, false},     {1000, 1100.01, 10, true}, {1000, 900, 10, false},
                              {1000, 899.99, 10, true},    {1000, 1100, 9.99, true},  {0, 0.01, 10, true},
                              {0, 0, 10, false},           {500, 500, 0, false},      {500, 500.01, 0, true},
                              {-200, -220, 10, false},     {-200, -220.01, 10, true}, {30, 15, 50, false},
                              {123.45, 135.79, 10, false}, {123.45, 135.80, 10, true}};
    for (const Durum &d : durumlar)
        EXPECT_EQ(DegisimIsaretli(d.onceki, d.simdiki, d.yuzde), d.isaret)
            << d.onceki << " -> " << d.simdiki << " at " << d.yuzde << "%";
}

TEST_P(AyKarsilastirmaTest, ChangedNewAndLeavingPersonsOfTwoCalculatedMonths) {
    tarih(2024, 1, 31);
    for (int no : {1, 2, 3}) kisi(no, {{"UcrGosTipi", 3}});  // 0,5 × 4000
    sec({1, 2, 3});
    // Calculates January for persons 1 to 3. Their Defter rows are read back later to check the
    // comparison against stored amounts.
    hesapla(IslemTipiAylik);
    const QSqlRecord ocak2 = defter(2, IslemTipiAylik, 1);
    const QSqlRecord ocak3 = defter(3, IslemTipiAylik, 1);

    tarih(2024, 2, 29);
    db().Exec("UPDATE \"Person\" SET UcrGosTipi = 1 WHERE KayitNo = 2");  // 0,5 × 17000
    kisi(4, {{"UcrGosTipi", 3}});
    // Person 3 is left out of February, so it must show as leaving; person 4 appears only in
    // February.
    sec({1, 2, 4});
    hesapla(IslemTipiAylik);
    const QSqlRecord subat2 = defter(2, IslemTipiAylik, 2);
    const QSqlRecord subat4 = defter(4, IslemTipiAylik, 2);

    TAyKarsilastirma k(db(), 2, IslemTipiAylik);
    k.Hazirla();
    QList<int> sira;
    for (const TKarsilastirmaSatiri &s : k.Satirlar()) sira << s.KayitNo;
    EXPECT_EQ(sira, QList<int>({1, 2, 4, 3}));  // both months, new, leaving

    const TKarsilastirmaSatiri *s1 = bul(k, 1);
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->Durum, TKarsilastirmaSatiri::Devam);
    // Gross: the salary and the employer's premiums, 20,5 % of the floor
    // base of 10000 (11 % pension, 7,5 % health, 2 % short term): 2000 + 2050.
    EXPECT_DOUBLE_EQ(s1->Simdiki[TKarsilastirmaSatiri::Brut], 4050);
    // Person 1 is unchanged across both months, so every difference is 0 and nothing is marked.
    for (int d = 0; d < TKarsilastirmaSatiri::DegerSayisi; ++d) EXPECT_DOUBLE_EQ(s1->Fark(d), 0) << d;
    EXPECT_FALSE(s1->Isaretli());

    const TKarsilastirmaSatiri *s2 = bul(k, 2);
    ASSERT_TRUE(s2);
    EXPECT_EQ(s2->Durum, TKarsilastirmaSatiri::Devam);
    EXPECT_DOUBLE_EQ(s2->Onceki[TKarsilastirmaSatiri::Brut], 4050);
    EXPECT_DOUBLE_EQ(s2->Simdiki[TKarsilastirmaSatiri::Brut], 10550);  // 8500 + 2050
    // 10550 − 4050 = 6500.
    EXPECT_DOUBLE_EQ(s2->Fark(TKarsilastirmaSatiri::Brut), 6500);
    EXPECT_TUTAR(ocak2, "NetOdenen", s2->Onceki[TKarsilastirmaSatiri::Net]);
    EXPECT_TUTAR(subat2, "NetOdenen", s2->Simdiki[TKarsilastirmaSatiri::Net]);
    EXPECT_TUTAR(subat2, "KesToplami", s2->Simdiki[TKarsilastirmaSatiri::Kesinti]);
    EXPECT_TUTAR(subat2, "GvMatrahi", s2->Simdiki[TKarsilastirmaSatiri::Matrah]);
    EXPECT_TRUE(s2->Isaret[TKarsilastirmaSatiri::Brut]);
    EXPECT_TRUE(s2->Isaret[TKarsilastirmaSatiri::Net]);
    EXPECT_TRUE(s2->Isaret[TKarsilastirmaSatiri::Matrah]);
    // Changing the pay level leaves the day count equal, so that value stays unmarked.
    EXPECT_EQ(s2->Onceki[TKarsilastirmaSatiri::Gun], s2->Simdiki[TKarsilastirmaSatiri::Gun]);
    EXPECT_FALSE(s2->Isaret[TKarsilastirmaSatiri::Gun]);

    const TKarsilastirmaSatiri *s4 = bul(k, 4);
    ASSERT_TRUE(s4);
    EXPECT_EQ(s4->Durum, TKarsilastirmaSatiri::Yeni);
    EXPECT_DOUBLE_EQ(s4->Onceki[TKarsilastirmaSatiri::Brut], 0);
    EXPECT_TUTAR(subat4, "NetOdenen", s4->Simdiki[TKarsilastirmaSatiri::Net]);

    const TKarsilastirmaSatiri *s3 = bul(k, 3);
    ASSERT_TRUE(s3);
    EXPECT_EQ(s3->Durum, TKarsilastirmaSatiri::Ayrilan);
    EXPECT_TUTAR(ocak3, "NetOdenen", s3->Onceki[TKarsilastirmaSatiri::Net]);
    EXPECT_DOUBLE_EQ(s3->Simdiki[TKarsilastirmaSatiri::Net], 0);

    // The report: a row per person grouped apart, the marks named; laid out,
    // drawn and exported.
    const TRaporVerisi v = k.RaporVerisi(QStringLiteral("Deneme Okulu"), 2024);
    ASSERT_EQ(v.table1.SatirSayisi(), 4);
    EXPECT_EQ(v.table1.Deger(1, v.table1.KolonNo("Isaret")).toString(), QStringLiteral("Brüt, Kesinti, Net, Matrah"));
    EXPECT_EQ(v.table1.Deger(2, v.table1.KolonNo("Durum")).toString(), QStringLiteral("Yeni Gelenler"));
    EXPECT_EQ(v.table1.Deger(3, v.table1.KolonNo("Durum")).toString(), QStringLiteral("Ayrılanlar"));
    EXPECT_DOUBLE_EQ(v.table1.Deger(1, v.table1.KolonNo("BrutFark")).toDouble(), 6500);
    EXPECT_EQ(v.degiskenler.value("AitOlduguAy").toString(), QStringLiteral("Şubat 2024"));
    EXPECT_EQ(v.degiskenler.value("OncekiAy").toString(), QStringLiteral("Ocak 2024"));

    TRaporSablonu sablon;
    QString hata;
    ASSERT_TRUE(SablonOku(QStringLiteral(VELKORA_SOURCE_DIR "/data/AyKarsilastirma.vkr"), sablon, hata))
        << hata.toStdString();
    QTemporaryDir dir;
    // When VELKORA_RAPOR_PNG is set, the page image is written there for inspection; otherwise it
    // goes to the temporary directory.
    const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
    TDizgiSonucu sonuc;
    ASSERT_TRUE(RaporuPdfYaz(sablon, v, dir.filePath("k.pdf"), hata, &sonuc)) << hata.toStdString();
    EXPECT_EQ(sonuc.sayfaSayisi, 1);
    EXPECT_TRUE(
        SayfaPngYaz(sablon, v, 1, cikti.isEmpty() ? dir.filePath("k.png") : cikti + "/karsilastirma.png", 80, hata))
        << hata.toStdString();
    ASSERT_TRUE(RaporCsvYaz(sablon, v, dir.filePath("k.csv"), hata)) << hata.toStdString();
    QFile csv(dir.filePath("k.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray metin = csv.readAll();
    EXPECT_TRUE(metin.contains("Ad2 Soyad2")) << metin.constData();
    // Either a formatted or a plain amount is accepted for the difference of 6500.
    EXPECT_TRUE(metin.contains("6.500,00") || metin.contains("6500")) << metin.constData();
}

// March sums person 10's two rows, 600 + 500 = 1100, against 1000 in February. That is exactly 10
// %, so it is unmarked at 10 and marked at 9.99. Person 11 is unchanged, and person 12's row is of
// another kind, which is why only two rows are compared.
TEST_P(AyKarsilastirmaTest, ShareBoundaryAndRowsOfAPersonSummed) {
    // Difference payments: person 10 has two rows in March.
    defterSatiri(2, IslemTipiFark, 10, 1, 1000);
    defterSatiri(3, IslemTipiFark, 10, 1, 600);
    defterSatiri(3, IslemTipiFark, 10, 2, 500);
    defterSatiri(2, IslemTipiFark, 11, 1, 1000, 800);
    defterSatiri(3, IslemTipiFark, 11, 1, 1000, 800);
    defterSatiri(3, IslemTipiAylik, 12, 1, 5000);  // another kind: not compared

    for (const auto &[yuzde, isaret] : {std::pair{10.0, false}, std::pair{9.99, true}}) {
        TAyKarsilastirma k(db(), 3, IslemTipiFark, yuzde);
        k.Hazirla();
        ASSERT_EQ(k.Satirlar().size(), 2);
        const TKarsilastirmaSatiri *s = bul(k, 10);
        ASSERT_TRUE(s);
        EXPECT_DOUBLE_EQ(s->Simdiki[TKarsilastirmaSatiri::Brut], 1100);
        EXPECT_EQ(s->Isaret[TKarsilastirmaSatiri::Brut], isaret) << yuzde;
        EXPECT_FALSE(bul(k, 11)->Isaretli());
    }
    // January has no month before it in the year: everybody is new.
    TAyKarsilastirma ocak(db(), 2, IslemTipiFark);
    ocak.Hazirla();
    for (const TKarsilastirmaSatiri &s : ocak.Satirlar()) EXPECT_EQ(s.Durum, TKarsilastirmaSatiri::Yeni);
}

TEST_P(AyKarsilastirmaTest, YearTotalsSumTheKindsOfEachMonth) {
    auto nakit = [this](const QString &tablo, int ay, int tur, const QVariantMap &m) {
        QVariantMap r = m;
        r["IslemAyi"] = ay;
        r["IslemTipi"] = tur;
        ekle(tablo, r);
    };
    nakit("NakitTop", 1, IslemTipiAylik,
          {{"HakToplami", 1000.10},
           {"NetOdenen", 800.05},
           {"GelirVergisi", 50.5},
           {"DamgaVergisi", 7.59},
           {"SigKesSahis", 100},
           {"IssizKesSahis", 10},
           {"SigKesDevlet", 200},
           {"IssizKesDevlet", 20},
           {"PerSayisi", 3}});
    nakit("NakitTop", 1, IslemTipiFark,
          {{"HakToplami", 99.90},
           {"NetOdenen", 80},
           {"GelirVergisi", 5},
           {"DamgaVergisi", 0.76},
           {"SigKesSahis", 9},
           {"SigKesDevlet", 18},
           {"PerSayisi", 2}});
    nakit("NakitTop", 3, IslemTipiUcret, {{"HakToplami", 300}, {"NetOdenen", 250}, {"PerSayisi", 4}});
    nakit("xNakitTop", 2, IslemTipiAylik, {{"HakToplami", 9999}, {"PerSayisi", 9}});  // a trial: not counted

    // Persons of January: 1 (two rows), 2 and 3 monthly, 3 and 4 by difference.
    for (auto [tur, no, hesapAyi] :
         {std::tuple{IslemTipiAylik, 1, 1}, std::tuple{IslemTipiAylik, 1, 12}, std::tuple{IslemTipiAylik, 2, 1},
          std::tuple{IslemTipiAylik, 3, 1}, std::tuple{IslemTipiFark, 3, 1}, std::tuple{IslemTipiFark, 4, 1}})
        defterSatiri(1, tur, no, hesapAyi, 1);
    for (int no : {5, 6, 7, 8}) defterSatiri(3, IslemTipiUcret, no, 3, 1);
    ekle("xDefter", {{"IslemAyi", 2}, {"IslemTipi", IslemTipiAylik}, {"KayitNo", 9}, {"HesapAyi", 2}});

    // Twelve entries come back even for months without data. With no kind given, the kinds are
    // summed: for month 1, 1000.10 + 99.90 = 1100 gross and 800.05 + 80 = 880.05 net. The rows in
    // the x tables are never counted, which is why month 2 is all zero.
    const QList<TAyToplami> t = YilToplamlari(db());
    ASSERT_EQ(t.size(), 12);
    EXPECT_EQ(t[0].Ay, 1);
    EXPECT_DOUBLE_EQ(t[0].Brut, 1100.00);
    EXPECT_DOUBLE_EQ(t[0].Net, 880.05);
    EXPECT_DOUBLE_EQ(t[0].GelirVergisi, 55.5);
    EXPECT_DOUBLE_EQ(t[0].DamgaVergisi, 8.35);
    EXPECT_DOUBLE_EQ(t[0].PrimSahis, 119);    // 100 + 10 + 9
    EXPECT_DOUBLE_EQ(t[0].PrimIsveren, 238);  // 200 + 20 + 18
    // The person count is distinct KayitNo values in Defter for the month across the kinds:
    // persons 1 to 4. It is not taken from PerSayisi.
    EXPECT_EQ(t[0].Kisi, 4);                  // distinct persons: not the larger run's 3, nor 3 + 2
    EXPECT_DOUBLE_EQ(t[1].Brut, 0);
    EXPECT_EQ(t[1].Kisi, 0);
    EXPECT_DOUBLE_EQ(t[2].Net, 250);
    EXPECT_EQ(t[2].Kisi, 4);
    // With a kind given, only that kind counts: 99.90 gross and persons 3 and 4.
    const QList<TAyToplami> fark = YilToplamlari(db(), IslemTipiFark);
    EXPECT_DOUBLE_EQ(fark[0].Brut, 99.90);
    EXPECT_EQ(fark[0].Kisi, 2);

    // Written as the program's other delimited lists, and read back so.
    QTemporaryDir dir;
    const QString yol = dir.filePath("yil.csv");
    ASSERT_TRUE(YilToplamlariCsvYaz(t, yol));
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bayt = f.readAll();
    EXPECT_TRUE(bayt.startsWith("Ay;Br\xfct;Net;")) << bayt.left(40).toHex().constData();  // ü in Windows-1254
    // The file uses CRLF lines, a semicolon separator and a decimal comma with two places, and has
    // one header plus twelve month lines.
    const QStringList satirlar = LibDovrik::AnsiMetin(bayt).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(satirlar.size(), 13);
    EXPECT_EQ(satirlar[0],
              QStringLiteral("Ay;Brüt;Net;Gelir Vergisi;Damga Vergisi;Prim (Şahıs);Prim (İşveren);Kişi Sayısı"));
    EXPECT_EQ(satirlar[1], QStringLiteral("1;1100,00;880,05;55,50;8,35;119,00;238,00;4"));
    EXPECT_EQ(satirlar[12], QStringLiteral("12;0,00;0,00;0,00;0,00;0,00;0,00;0"));
    TCsvFiles csv;
    // Reading back through TCsvFiles with a strict delimiter confirms the file opens like the
    // program's other lists, and that header names with Turkish letters are found.
    csv.SetStrictDelimiter(true);
    ASSERT_TRUE(csv.OpenData(yol));
    csv.First();
    EXPECT_DOUBLE_EQ(csv.GetFloat("Net"), 880.05);
    EXPECT_EQ(csv.GetInteger("Kişi Sayısı"), 4);
}

}  // namespace
