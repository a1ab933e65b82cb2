/*
 * Tests the wage exports over a month of extra-lesson hours made in SetUp: the accrual text file
 * with its column mapping, the per-person timesheet cells and the timesheet workbook. Each test
 * builds a fresh TListeler through listeler(), so one test's list cannot leak into another.
 * UcretDisketi reads its column mapping from DisketAktar.csv in PrgData. DersSaatleri fills a
 * report table that UcretKodlari and PuantajDoldur then turn into the sheet. UcretPuantaji covers
 * the same path and writes the file.
 */
#include "exports/UcretDosyalari.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>

#include "BildirgeOrtami.h"
#include "KitapOkuyucu.h"
#include "components/LibDovrik.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray Oku(const QString &yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every fixture member reads homePath() and islemTarihi from BildirgeTest. SetUp stops early when
// the base test is skipped, so no hours are added then.
class UcretDosyalariTest : public BildirgeTest {
protected:
    void SetUp() override {
        BildirgeTest::SetUp();
        if (IsSkipped()) return;
        // Day hours with extra hours, night hours and duty for the first
        // person; day hours only for the second; a row without hours for
        // the third; hours of a person who is not selected.
        ekDers(1, IslemTipiAylik,
               {{"NormSaati", 10},
                {"GeceSaati", 2},
                {"NormUcreti", 150.5},
                {"GeceUcreti", 180},
                {"Gun1", 2},
                {"EkSaat1", 1},
                {"Gun3", 4},
                {"EkSaat7", 3},
                {"Gece2", 2},
                {"Nob5", 3},
                {"Nob6", -1}});
        // The second person has a single day with all six hours on day 4, which becomes cell (5,6)
        // below.
        ekDers(2, IslemTipiAylik, {{"NormSaati", 6}, {"NormUcreti", 120}, {"Gun4", 6}});
        // The third person has zero hours; the tests expect no row for them in any output.
        ekDers(3, IslemTipiAylik, {{"NormSaati", 0}});
        ekDers(5, IslemTipiAylik, {{"NormSaati", 8}, {"Gun2", 8}});
    }
    // UcretTurleriSec pairs each kind of wage with its code. "Gündüz Kodu= 101 " carries spaces,
    // and the duty code "11x" is not a number; the tests check how both are read.
    TListelerAyarlari listeAyarlari() {
        TListelerAyarlari a;
        a.PrgDataDir = homePath() + "PrgData/";
        a.IslemTarihi = islemTarihi;
        a.Secim.IslemTipi = IslemTipiAylik;
        a.Secim.KadroTipi = KadroTipiHepsi;
        a.Secim.SigortaTipi = SigortaTipiHepsi;
        a.Parametreler["UcretTurleriSec"] =
            QStringList{"Gündüz=Gündüz Ek Ders", "Gündüz Kodu= 101 ", "Gece=Gece Ek Ders",
                        "Gece Kodu=102",         "Nöbet=Nöbet",       "Nöbet Kodu=11x"};
        return a;
    }
    std::unique_ptr<TListeler> listeler() {
        auto l = std::make_unique<TListeler>(*module, listeAyarlari());
        // The list is set to the monthly kind, the permanent list type and all staff and insurance
        // types before any export reads it.
        l->Set_Values(0, 0, IslemTipiAylik, ListeTipiKalici, KadroTipiHepsi, SigortaTipiHepsi);
        return l;
    }
    QString prg() { return homePath() + "PrgData/"; }
};

TEST_P(UcretDosyalariTest, AccrualTextMatchesTheGoldenFileAndWritesTheDefaultMapping) {
    // For the fixture's date in March 2024 the name ends in Ucret-2024-3.txt.
    const QString yol = homePath() + UcretDosyalari::DisketAdi(islemTarihi);
    EXPECT_TRUE(yol.endsWith("/Ucret-2024-3.txt"));
    QString hata;
    auto l = listeler();
    ASSERT_TRUE(UcretDosyalari::UcretDisketi(*l, prg(), QChar(','), yol, hata)) << hata.toStdString();
    EXPECT_EQ(Oku(yol), Oku(QStringLiteral(VELKORA_SOURCE_DIR "/tests/exports/veri/Ucret-2024-3.txt")));
    // With no mapping file present, the default mapping is written as two CR LF lines. The first
    // holds the query columns and the second holds the headings written to the text file.
    EXPECT_EQ(Oku(prg() + "DisketAktar.csv"),
              QByteArray("KimlikNo;PerAdi;Soyadi;NormSaati;GeceSaati;NormUcreti;GeceUcreti;NormSaati2;GeceSaati2;"
                         "NormUcreti2;GeceUcreti2\r\nKimlikNo;Adi;Soyadi;SaatTop1;SaatTop2;SaatUcr1;SaatUcr2;SaatTop3;"
                         "SaatTop4;SaatUcr3;SaatUcr4\r\n"));
}

// The mapping renames and reorders; a mapping the query cannot follow is
// refused with its line and leaves an earlier file as it was.
TEST_P(UcretDosyalariTest, MappingReordersColumnsAndBadMappingsNameTheirLine) {
    const QString yol = homePath() + "ucret.txt";
    const auto harita = [this](const QByteArray &b) {
        QFile f(prg() + "DisketAktar.csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    // Spaces and quotes around the column names are dropped. The columns come out in the mapping's
    // order under its own headings, and the file is in the ANSI code page.
    harita("Soyadi ; \"PerAdi\";NormSaati\r\nSoyad;\"Adı Soyadı\";Saat\r\n");
    QString hata;
    auto l = listeler();
    ASSERT_TRUE(UcretDosyalari::UcretDisketi(*l, prg(), QChar(','), yol, hata)) << hata.toStdString();
    EXPECT_EQ(Oku(yol), LibDovrik::AnsiBaytlar("Soyad;Adı Soyadı;Saat\r\nÇelik;Işık;10\r\nŞahin;\"Ümit Can\";6\r\n"));

    struct Durum {
        const char *harita;
        const char *mesaj;
    };
    const Durum durumlar[] = {
        {"KimlikNo;Unvan\r\nKimlik;Unvan\r\n", "satır 1: \"Unvan\""},
        {"KimlikNo;PerAdi\r\nKimlik\r\n", "satır 2"},
        {"KimlikNo\r\n", "satır 2"},
        {"KimlikNo\r\nKimlik\r\nFazla\r\n", "satır 3"},
        {"KimlikNo;;PerAdi\r\nA;B;C\r\n", "satır 1"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.harita);
        harita(d.harita);
        // The output written by the good mapping above is kept, to prove that a refused mapping
        // leaves it untouched.
        const QByteArray once = Oku(yol);
        hata.clear();
        auto k = listeler();
        EXPECT_FALSE(UcretDosyalari::UcretDisketi(*k, prg(), QChar(','), yol, hata));
        EXPECT_TRUE(hata.contains("DisketAktar.csv")) << hata.toStdString();
        EXPECT_TRUE(hata.contains(QString::fromUtf8(d.mesaj))) << hata.toStdString();
        EXPECT_EQ(Oku(yol), once);
    }
}

// Per person and kind of wage a row of day values: extra hours join the
// day lessons, empty kinds and days stay out, codes as numbers.
TEST_P(UcretDosyalariTest, TimesheetCellsPerPersonAndKindOfWage) {
    TRaporTablosu t;
    QString hata;
    auto l = listeler();
    ASSERT_TRUE(UcretDosyalari::DersSaatleri(*l, t, hata)) << hata.toStdString();
    // " 101 " reads as 101 once trimmed. "11x" does not parse and gives 0, and Nobet carries no
    // code of its own.
    const UcretDosyalari::TUcretKodlari kod = UcretDosyalari::UcretKodlari(*l);
    EXPECT_EQ(kod.Gunduz, 101);
    EXPECT_EQ(kod.Gece, 102);
    EXPECT_EQ(kod.Nobet, 0);
    TCalismaKitabi k;
    // The codes are given here, so the duty row shows 119 rather than the 0 read from the
    // settings.
    UcretDosyalari::PuantajDoldur(t, {101, 102, 119}, k);
    EXPECT_EQ(k.SayfaAdi(), "Ücret Puantajı");
    EXPECT_EQ(k.Hucre(1, 1).toString(), "T.C.Kimlik No");
    EXPECT_EQ(k.Hucre(1, 2).toString(), "Veri Tipi");
    EXPECT_EQ(k.Hucre(1, 3).toString(), "Gun1");
    EXPECT_EQ(k.Hucre(1, 33).toString(), "Gun31");
    EXPECT_EQ(k.SutunGenisligiOku(1), 13);
    EXPECT_EQ(k.SutunGenisligiOku(2), 8);
    EXPECT_EQ(k.SutunGenisligiOku(33), 7);
    // Rows 2 to 5: day, night and duty of the first person, day of the second.
    const std::map<std::pair<int, int>, qint64> beklenen = {
        {{2, 1}, 10000000146}, {{2, 2}, 101}, {{2, 3}, 3},           {{2, 5}, 4},   {{2, 9}, 3}, {{3, 1}, 10000000146},
        {{3, 2}, 102},         {{3, 4}, 2},   {{4, 1}, 10000000146}, {{4, 2}, 119}, {{4, 7}, 3}, {{5, 1}, 11111111110},
        {{5, 2}, 101},         {{5, 6}, 6}};
    int sayi = 0;
    for (const auto &[yer, deger] : k.Hucreler()) {
        if (yer.first == 1) continue;
        ++sayi;
        ASSERT_TRUE(beklenen.count(yer)) << yer.first << "," << yer.second;
        EXPECT_EQ(deger.toLongLong(), beklenen.at(yer)) << yer.first << "," << yer.second;
        // Codes and hours must be stored as numbers, not as text.
        EXPECT_NE(deger.typeId(), QMetaType::QString);
    }
    EXPECT_EQ(sayi, int(beklenen.size()));
    // Only five rows are expected: the heading, three rows for the first person and one for the
    // second.
    EXPECT_EQ(k.SonSatir(), 5);
}

// The timesheet workbook as written: the sheet name, the heading row and
// the codes and hours as numbers.
TEST_P(UcretDosyalariTest, TimesheetWorkbookReadsBack) {
    const QString yol = homePath() + UcretDosyalari::PuantajAdi(islemTarihi);
    // The workbook name follows the same year-month pattern as the text file.
    EXPECT_TRUE(yol.endsWith("/Puantaj-2024-3.xls"));
    QString hata;
    auto l = listeler();
    ASSERT_TRUE(UcretDosyalari::UcretPuantaji(*l, yol, hata)) << hata.toStdString();
    const QJsonObject k = oku(yol);
    EXPECT_EQ(k["sheets"].toArray(), QJsonArray({"Ücret Puantajı"}));
    const QJsonObject c = k["cells"].toObject();
    // Column C is day 1 and AG is day 31. Kimlik numbers come back as JSON doubles.
    const QJsonObject beklenen = {{"A1", "T.C.Kimlik No"},
                                  {"B1", "Veri Tipi"},
                                  {"C1", "Gun1"},
                                  {"AG1", "Gun31"},
                                  {"A2", 10000000146.0},
                                  {"B2", 101},
                                  {"C2", 3},
                                  {"E2", 4},
                                  {"I2", 3},
                                  {"B3", 102},
                                  {"D3", 2},

                                  {"G4", 3},
                                  {"A5", 11111111110.0},
                                  {"B5", 101},
                                  {"F5", 6}};
    for (auto it = beklenen.begin(); it != beklenen.end(); ++it)
        EXPECT_EQ(c[it.key()], it.value()) << it.key().toStdString();
    // "11x" is no code: the duty row keeps its hours with code 0.
    EXPECT_EQ(c["B4"], QJsonValue(0)) << c["B4"].toVariant().toString().toStdString();
    // Nothing is written past row 5, so the third person and the unselected person have no rows.
    EXPECT_FALSE(c.contains("A6"));
}

}  // namespace

// The TEST_P cases of this suite run only through this macro.
VELKORA_ON_BOTH_ENGINES(UcretDosyalariTest);
