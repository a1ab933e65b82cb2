/*
 * Tests the premium declaration work on the BildirgeTest fixture, for both engines. islem builds a
 * TPrimBelgesiIslem with a premium kind, then opens its workplace data and summary. The tests
 * check the summary rows, the totals Hesapla stores, the cells Hazirla puts into three declaration
 * workbooks, and that Yaz writes no file while Denetle finds wrong data. Workbook cells are
 * compared as maps from (row, column) to value, with column letters turned into numbers by S.
 */
#include <QSqlQuery>

#include "BildirgeOrtami.h"

namespace {

class PrimBelgesiTest : public BildirgeTest {
protected:
    // PrimTuru is set before OzetAc, so the summary is built for that premium kind, as the bonus
    // base per kind below shows.
    std::unique_ptr<TPrimBelgesiIslem> islem(int primTuru = 0) {
        auto p = std::make_unique<TPrimBelgesiIslem>(*module, bildirgeAyarlari());
        p->PrimTuru = primTuru;
        p->IsyeriAc();
        p->OzetAc();
        return p;
    }
    // Reads one summary cell by column name, looking the name up with KolonNo.
    static QVariant d(const TPrimBelgesiIslem &p, qsizetype satir, const char *kolon) {
        return p.Ozet.Deger(satir, p.Ozet.KolonNo(kolon));
    }
};

using Hucreler = std::map<std::pair<int, int>, QVariant>;
// Reads letters as base 26 with A as 1: "AA" is 1 * 26 + 1 = 27 and "AG" is 1 * 26 + 7 = 33. Only
// capitals are expected.
int S(const char *harfler) {
    int n = 0;
    for (const char *c = harfler; *c; ++c) n = n * 26 + (*c - 'A' + 1);
    return n;
}

// One row per selected person with a positive insurance base; the premium
// kind decides which ledger rows are summed; the bonus base stays apart.
TEST_P(PrimBelgesiTest, SummaryListsEachPersonOnceByPremiumKind) {
    struct Durum {
        int tur;
        double ikramiye4;  // the bonus person's bonus base
        int gun4;
    };
    // Kinds 2 and 4 carry the fourth person's bonus base of 5000, and the other kinds carry none;
    // the days are 30 in every case.
    for (const Durum &c : {Durum{0, 0, 30}, Durum{1, 0, 30}, Durum{2, 5000, 30}, Durum{3, 0, 30}, Durum{4, 5000, 30}}) {
        SCOPED_TRACE(c.tur);
        auto p = islem(c.tur);
        ASSERT_EQ(p->Ozet.SatirSayisi(), 4);
        QStringList adlar;
        for (qsizetype i = 0; i < 4; ++i) adlar << d(*p, i, "PerAdi").toString();
        // Every kind gives the same four persons in the same order.
        EXPECT_EQ(adlar, QStringList({"Işık", "Ümit Can", "Ayşe", "Gül"}));
        EXPECT_DOUBLE_EQ(d(*p, 3, "SigKesMatrahi").toDouble(), 20000);
        EXPECT_DOUBLE_EQ(d(*p, 3, "IkramMatrahi").toDouble(), c.ikramiye4);
        EXPECT_EQ(d(*p, 3, "SigGunSayisi").toInt(), c.gun4);
    }
    auto p = islem();
    EXPECT_EQ(p->PrimTurleri().value(0), "Aylık Ücret Primleri");
    // The person's own columns and the month's largest missing days.
    EXPECT_EQ(d(*p, 0, "IlkSoyadi").toString(), "Kaya");
    EXPECT_EQ(d(*p, 0, "EksikGunSayisi").toInt(), 5);
    EXPECT_EQ(d(*p, 1, "GorAyrTarihi").toDate(), QDate(2024, 3, 20));
    EXPECT_EQ(d(*p, 2, "SigortaTipi").toInt(), int(SigortaTipiEmekli));
}

// "Hesapla" against a hand-worked table of the month:
//   person        type     base     unemployment
//   Işık Çelik    normal   20 000   600
//   Ümit Can      normal   16 000   480
//   Ayşe Yılmaz   retired  10 000   -
//   Gül Öz        normal   20 000 + bonus 5 000
// N = 61 000, R = 10 000, U = 1 080; days 25 + 21 + 15 + 30 = 91.
TEST_P(PrimBelgesiTest, TotalsAndPremiumsFollowTheHandWorkedTable) {
    // Kind 4 includes the bonus, so the base N holds the extra 5 000.
    auto p = islem(4);
    p->Hesapla();
    // A new object opens the workplace data again, so the totals are checked as Hesapla stored
    // them, not as held in p.
    TPrimBelgesiIslem geri(*module, bildirgeAyarlari());
    geri.IsyeriAc();
    const QVariantMap &i = geri.Isyeri;
    // Each row is base, rate in percent and premium. Branches 1 and 5 take N + R = 71 000,
    // branches 2 and 3 take N alone, and branch 4 takes R alone, so 71 000 × 2% = 1420. The total
    // 1420 + 12200 + 7625 + 3000 + 2130 is 26375.
    const double beklenen[][3] = {{71000, 2, 1420},  {61000, 20, 12200}, {61000, 12.5, 7625},
                                  {10000, 30, 3000}, {71000, 3, 2130},   {0, 0, 0}};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_DOUBLE_EQ(i.value(QStringLiteral("EsasKazanc%1").arg(k + 1)).toDouble(), beklenen[k][0]);
        EXPECT_DOUBLE_EQ(i.value(QStringLiteral("PrimOrani%1").arg(k + 1)).toDouble(), beklenen[k][1]);
        EXPECT_DOUBLE_EQ(i.value(QStringLiteral("PrimTutari%1").arg(k + 1)).toDouble(), beklenen[k][2]);
    }
    EXPECT_DOUBLE_EQ(i.value("PrimToplami").toDouble(), 26375);
    EXPECT_EQ(i.value("SigortaliSayisi").toInt(), 4);
    EXPECT_EQ(i.value("PrimGunSayisi").toInt(), 91);
    // The fixture's month has one person starting work and one leaving.
    EXPECT_EQ(i.value("IseGirenSayisi").toInt(), 1);
    EXPECT_EQ(i.value("IstenAyrSayisi").toInt(), 1);

    // Without an unemployment deduction branch 5 stays empty whatever its rate.
    sec({3});
    auto e = islem();
    e->Hesapla();
    EXPECT_DOUBLE_EQ(e->Isyeri.value("EsasKazanc1").toDouble(), 10000);
    EXPECT_DOUBLE_EQ(e->Isyeri.value("EsasKazanc2").toDouble(), 0);
    EXPECT_DOUBLE_EQ(e->Isyeri.value("EsasKazanc5").toDouble(), 0);
    EXPECT_DOUBLE_EQ(e->Isyeri.value("PrimTutari5").toDouble(), 0);
    EXPECT_DOUBLE_EQ(e->Isyeri.value("PrimToplami").toDouble(), 200 + 3000);
}

// The cells of the three workbooks, worked out from the fixture.
TEST_P(PrimBelgesiTest, WorkbookCells) {
    auto p = islem();
    using B = TPrimBelgesiIslem::Bildirge;
    TCalismaKitabi k;
    ASSERT_TRUE(p->Hazirla(B::EBildirge, k)) << p->Hata.toStdString();
    const Hucreler e = DoluHucreler(k);
    // Turns a row, column letters and a value into one map entry, so expected cells read like the
    // sheet.
    const auto h = [](int r, const char *c, const QVariant &v) { return std::make_pair(std::make_pair(r, S(c)), v); };
    const Hucreler basliklar = {h(2, "E", "285320102123456703412"),
                                h(2, "H", "45"),
                                h(3, "E", "000"),
                                h(4, "E", "Çamlık Ortaokulu Müdürlüğü Eğitim Kurumları Birliğ"),
                                h(5, "E", "Gül Sokak No 5 Çamlık Mahallesi Üsküdar İstanbul"),
                                h(6, "E", "1234567890"),
                                h(8, "E", "2024"),
                                h(9, "E", "03"),
                                h(10, "E", "A")};
    // Amounts and days are numbers, while codes keep their leading zeros as texts; a cell written
    // as text here would not equal 20000.0.
    const Hucreler kisiler = {h(14, "C", "13"),          h(14, "D", "00000"),
                              h(14, "E", "1234567"),     h(14, "F", "10000000146"),
                              h(14, "G", "Işık"),        h(14, "H", "Çelik"),
                              h(14, "I", "Kaya"),        h(14, "J", 20000.0),
                              h(14, "K", 0.0),           h(14, "L", 25),
                              h(14, "M", "0000"),        h(14, "N", "0000"),
                              h(14, "O", "05"),          h(14, "P", "01"),
                              h(14, "Q", "00"),          h(14, "R", "2320.01"),
                              h(15, "C", "13"),          h(15, "D", "00000"),
                              h(15, "F", "11111111110"), h(15, "G", "Ümit Can"),
                              h(15, "H", "Şahin"),       h(15, "J", 16000.0),
                              h(15, "K", 0.0),           h(15, "L", 21),
                              h(15, "M", "0000"),        h(15, "N", "2003"),
                              h(15, "O", "03"),          h(15, "P", "12"),
                              h(15, "Q", "04"),          h(16, "F", "12345678950"),
                              h(16, "M", "1103"),        h(16, "O", "00"),
                              h(17, "F", "23456789138"), h(17, "L", 30)};
    // at throws for a missing cell, so the person cells below first assert presence to report
    // which cell is absent.
    for (const auto &[yer, deger] : basliklar) EXPECT_EQ(e.at(yer), deger) << yer.first << "," << yer.second;
    for (const auto &[yer, deger] : kisiler) {
        ASSERT_TRUE(e.count(yer)) << yer.first << "," << yer.second;
        EXPECT_EQ(e.at(yer), deger) << yer.first << "," << yer.second;
    }
    // The four persons take rows 14 to 17.
    EXPECT_EQ(k.SonSatir(), 17);
    EXPECT_FALSE(e.count({15, S("E")}));  // no insurance number

    TCalismaKitabi k2;
    // The second declaration moves the heading down and starts the persons on row 17, so the last
    // of the four lands on row 20.
    ASSERT_TRUE(p->Hazirla(B::EBildirge2, k2));
    for (const auto &c :
         {h(10, "E", "2024"), h(11, "E", "03"), h(12, "E", "A"), h(13, "E", "A"), h(2, "E", "285320102123456703412"),
          h(17, "F", "10000000146"), h(17, "J", 20000.0), h(20, "F", "23456789138")})
        EXPECT_EQ(k2.Hucre(c.first.first, c.first.second), c.second) << c.first.first << "," << c.first.second;
    EXPECT_EQ(k2.SonSatir(), 20);

    TCalismaKitabi m;
    ASSERT_TRUE(p->Hazirla(B::EMuhtasar, m));
    const Hucreler muhtasar = {h(2, "A", "A"),       h(2, "B", "13"),          h(2, "C", "00000"),  h(2, "D", "01"),
                               h(2, "E", "02"),      h(2, "F", "1234567"),     h(2, "G", "034"),    h(2, "H", "000"),
                               h(2, "I", "1234567"), h(2, "J", "10000000146"), h(2, "K", "Işık"),   h(2, "L", "Çelik"),
                               h(2, "M", 25),        h(2, "O", 20000.0),       h(2, "V", "5"),      h(2, "W", "1"),
                               h(2, "X", "2320.01"), h(2, "Y", "2"),           h(2, "Z", "A"),      h(2, "AA", "03"),
                               h(2, "AB", "2024"),   h(2, "AC", "2"),          h(2, "AE", 17000.0), h(2, "AG", 2550.0)};
    Hucreler satir2;
    // Row 2 is compared as a whole, so an extra cell in that row fails too.
    for (const auto &[yer, deger] : DoluHucreler(m))
        if (yer.first == 2) satir2.insert({yer, deger});
    EXPECT_EQ(satir2, muhtasar);
    for (const auto &c : {h(3, "S", "20"), h(3, "T", "03"), h(3, "U", "04"), h(3, "V", "3"), h(3, "W", "12"),
                          h(4, "Q", "11"), h(4, "R", "03")})
        EXPECT_EQ(m.Hucre(c.first.first, c.first.second), c.second) << c.first.first << "," << c.first.second;
    // An unwritten cell gives an invalid QVariant, not an empty string.
    EXPECT_FALSE(m.Hucre(4, S("U")).isValid());
    EXPECT_FALSE(m.Hucre(1, 1).isValid());

    // No template in the data folder: a new workbook, proposed as ".xlsx".
    const TPrimBelgesiIslem::TOneri o = p->Oneri(B::EBildirge);
    EXPECT_FALSE(o.SablonVar);
    EXPECT_EQ(o.Uzanti, ".xlsx");
    EXPECT_EQ(o.Ad, "E-Bildirge.xls");
    EXPECT_EQ(p->Oneri(B::EMuhtasar).Ad, "E-Muhtasar");
}

// Wrong data is listed and nothing is written until it is corrected.
TEST_P(PrimBelgesiTest, ChecksRefuseWrongDataAndWriteNothing) {
    // bozan breaks one value and duzelten restores it. isyeri picks the workplace data folder's
    // database instead of the year's.
    struct Durum {
        const char *bozan;
        const char *duzelten;
        bool isyeri;
        const char *mesaj;
    };
    const Durum durumlar[] = {
        {"UPDATE \"Person\" SET KimlikNo = '10000000147' WHERE KayitNo = 1",
         "UPDATE \"Person\" SET KimlikNo = '10000000146' WHERE KayitNo = 1", false,
         "Işık Çelik (Kayıt No 1): T.C. Kimlik No hatalı"},
        {"UPDATE \"Person\" SET KimlikNo = '' WHERE KayitNo = 2",
         "UPDATE \"Person\" SET KimlikNo = '11111111110' WHERE KayitNo = 2", false,
         "Ümit Can Şahin (Kayıt No 2): T.C. Kimlik No girilmemiş"},
        {"UPDATE \"Defter\" SET EksikGunNedeni = 0 WHERE KayitNo = 1",
         "UPDATE \"Defter\" SET EksikGunNedeni = 1 WHERE KayitNo = 1", false,
         "Işık Çelik (Kayıt No 1): 5 gün eksik prim günü var, eksik gün nedeni seçilmemiş"},
        {"UPDATE \"SskBil\" SET IsyeriIlce = '123'", "UPDATE \"SskBil\" SET IsyeriIlce = '12'", true, "\"İlçe Kodu\""},
        {"UPDATE \"SskBil\" SET IsyeriIsKolu = '85A2'", "UPDATE \"SskBil\" SET IsyeriIsKolu = '8532'", true,
         "\"İş Kolu Kd.\""},
    };
    const QString yol = homePath() + "E-Bildirge.xls";
    for (const Durum &c : durumlar) {
        SCOPED_TRACE(c.mesaj);
        TEdbDatabase &hedef = c.isyeri ? module->DBDataDir : db();
        hedef.Exec(QString::fromUtf8(c.bozan));
        auto p = islem();
        // Yaz runs the checks first, so wrong data leaves no file at the target path.
        EXPECT_FALSE(p->Yaz(TPrimBelgesiIslem::Bildirge::EBildirge, yol));
        EXPECT_TRUE(p->Hata.startsWith("Bildirge yazılmadı")) << p->Hata.toStdString();
        EXPECT_TRUE(p->Hata.contains(QString::fromUtf8(c.mesaj))) << p->Hata.toStdString();
        EXPECT_FALSE(QFile::exists(yol));
        hedef.Exec(QString::fromUtf8(c.duzelten));
        // After the restore Denetle finds nothing, so the next case meets only its own wrong
        // value.
        EXPECT_TRUE(islem()->Denetle().isEmpty());
    }
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(PrimBelgesiTest);
