/*
 * Checks the private-pension notice export against the ledger rows built by the shared fixture.
 * Each test first reads members for a list of company registration numbers with UyeleriOku.
 * Hazirla then lays those members into an in-memory workbook using the chosen company's layout.
 * The filled cells are compared as a map keyed by (row, column). Reading a trial list and
 * rejecting malformed number lists are covered too; a rejected list must stop both reading and
 * writing.
 */
#include "exports/BesBildirimi.h"

#include "BildirgeOrtami.h"

namespace {

class BesBildirimiTest : public BildirgeTest {
protected:
    // Builds a monthly export that looks for templates under PrgData; `deneme` selects the trial
    // list type instead of the permanent one.
    std::unique_ptr<TBesBildirimiIslem> islem(bool deneme = false) {
        auto b = std::make_unique<TBesBildirimiIslem>(*module, homePath() + "PrgData/", islemTarihi);
        b->Secim.IslemTipi = IslemTipiAylik;
        b->Secim.ListeTipi = deneme ? ListeTipiDeneme : ListeTipiKalici;
        return b;
    }
};

// Each company's members in its own layout; empty dates leave the cell.
TEST_P(BesBildirimiTest, MembersOfEachCompanyInItsLayout) {
    auto b = islem();
    ASSERT_TRUE(b->UyeleriOku(BesFirmalari()[0].Numaralar)) << b->Hata.toStdString();
    TCalismaKitabi vakif;
    ASSERT_TRUE(b->Hazirla(0, vakif)) << b->Hata.toStdString();
    // The person with number 4 is expected with no surrounding spaces, although the fixture stores
    // them. That person has no date, so only the cells DoluHucreler keeps appear on row 3.
    const std::map<std::pair<int, int>, QVariant> v = {{{2, 1}, "10000000146"},  {{2, 4}, "Işık"},
                                                       {{2, 5}, "Çelik"},        {{2, 6}, QDate(1980, 5, 17)},
                                                       {{2, 14}, "05321234567"}, {{2, 15}, "isik@ornek.com"},
                                                       {{2, 16}, "BES-1"},       {{2, 18}, "TÜRKİYE"},
                                                       {{2, 20}, "E-MAIL"},      {{2, 21}, "YENİ GİRİŞ"},
                                                       {{2, 24}, "E"},           {{3, 1}, "23456789138"},
                                                       {{3, 4}, "Gül"},          {{3, 5}, "Öz"},
                                                       {{3, 18}, "TÜRKİYE"},     {{3, 20}, "E-MAIL"},
                                                       {{3, 21}, "YENİ GİRİŞ"},  {{3, 24}, "E"}};
    EXPECT_EQ(DoluHucreler(vakif), v);

    ASSERT_TRUE(b->UyeleriOku(BesFirmalari()[1].Numaralar)) << b->Hata.toStdString();
    TCalismaKitabi ziraat;
    ASSERT_TRUE(b->Hazirla(1, ziraat));
    const std::map<std::pair<int, int>, QVariant> z = {
        {{15, 1}, "YG"},       {{15, 3}, "12345678950"},       {{15, 4}, "Ayşe"},
        {{15, 5}, "Yılmaz"},   {{15, 6}, QDate(1960, 1, 2)},   {{15, 10}, "KBS"},
        {{15, 12}, "TÜRKİYE"}, {{15, 13}, QDate(2024, 3, 11)}, {{15, 14}, "Z-77"}};
    EXPECT_EQ(DoluHucreler(ziraat), z);

    // A trial list reads the trial tables: nobody is on it.
    auto d = islem(true);
    // With a trial list, the recorded query must name the trial tables, and it returns zero rows.
    ASSERT_TRUE(d->UyeleriOku("102"));
    EXPECT_TRUE(d->SonSorgu.contains("\"xDefter\"") && d->SonSorgu.contains("\"xListeSor\""));
    EXPECT_EQ(d->Uyeler.SatirSayisi(), 0);
}

// The company numbers reach the statement as numbers only.
TEST_P(BesBildirimiTest, CompanyNumbersMustBeAListOfNumbers) {
    // The inputs are empty text, a trailing comma, a semicolon separator, parentheses with words,
    // and letters. Each must fail in UyeleriOku and in Yaz, and no file may be left behind.
    for (const char *metin : {"", "102,", "102; 202", "1) OR (1=1", "abc"}) {
        SCOPED_TRACE(metin);
        auto b = islem();
        EXPECT_FALSE(b->UyeleriOku(metin));
        EXPECT_TRUE(b->Hata.contains("BES Kayıt No")) << b->Hata.toStdString();
        EXPECT_FALSE(b->Yaz(0, metin, homePath() + "x.xlsx"));
        EXPECT_FALSE(QFile::exists(homePath() + "x.xlsx"));
    }
    auto b = islem();
    // Surrounding spaces are accepted, and 202 matches exactly one fixture member.
    ASSERT_TRUE(b->UyeleriOku(" 202 "));
    ASSERT_EQ(b->Uyeler.SatirSayisi(), 1);
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(BesBildirimiTest);
