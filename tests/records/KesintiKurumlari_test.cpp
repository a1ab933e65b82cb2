/*
 * Tests TKesintiKurumlari, which edits an institution table in the data database (unions in
 * Sendika, pension companies in BesBil) together with that institution's total for one month in
 * the year database (SenKes, BesKes). The fixture opens an institution year and adds two unions
 * with totals, and each parameterised suite runs on both engines. Going to a number, deleting, and
 * copying default companies by group are tested against rows read back with plain SQL. BesGruplari
 * is checked against the group file and its built-in list. A last suite runs a real calculation
 * and reads the month totals it leaves.
 */
#include "records/KesintiKurumlari.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "../engine/HesapOrtami.h"
#include "TestEnv.h"
#include "storage/EdbTables.h"

namespace {

class KesintiKurumlariTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        OpenInstitutionYear();
        // Union 3 has totals in months 1 and 2 (202.5 and 99); union 8 has a total only in month 2
        // (10), which is what the going-to and deleting tests rely on.
        AddUnions({{3, "Eğitim-Bir"}, {8, "Kamu-Sen"}}, {{3, 1, 202.5}, {3, 2, 99}, {8, 2, 10}});
    }
    TEdbDatabase &data() { return module->DBDataDir; }
    TEdbDatabase &year() { return module->DBYearDir; }
    QString value(TEdbDatabase &db, const QString &sql) {
        QSqlQuery q = db.Exec(sql);
        // NULL and a missing row give different texts, so a test can tell an empty total from no
        // total at all.
        return q.next() ? (q.value(0).isNull() ? "-" : q.value(0).toString()) : "<none>";
    }
};

TEST_P(KesintiKurumlariTest, GoingToANumberShowsItsMonthTotalOrStartsANewUnion) {
    TKesintiKurumlari k(data(), year(), KurumTurleri::Sendika(), 1);
    k.Open();
    EXPECT_EQ(k.KayitSayisi(), "2 kayıt var");
    // Open lands on the first union, 3, showing its month-1 total.
    EXPECT_EQ(k.Kesinti().Float("KesTutari"), 202.5);

    // Number 8 has no total in month 1: an empty one waits, and an unchanged one is not stored.
    k.NumarayaGit("8");
    EXPECT_EQ(k.Kurumlar().Value("SendikaAdi").toString(), "Kamu-Sen");
    EXPECT_TRUE(k.Kesinti().Value("KesTutari").isNull());
    // Union 8 stays with one SenKes row in month 1, which is union 3's, because the empty total
    // was never filled in.
    ASSERT_TRUE(k.Kaydet());
    EXPECT_EQ(value(year(), "SELECT COUNT(*) FROM \"SenKes\" WHERE IslemAyi = 1"), "1");

    // A number that no union has starts one; a typed total is stored with it.
    k.NumarayaGit(" 15 ");
    EXPECT_EQ(k.Kurumlar().state(), TEdbDataset::State::Insert);
    k.Kurumlar().SetValue("SendikaAdi", "Yeni Sendika");
    k.Kesinti().SetValue("KesTutari", 44.5);
    ASSERT_TRUE(k.Kaydet());
    EXPECT_EQ(k.KayitSayisi(), "3 kayıt var");
    EXPECT_EQ(value(data(), "SELECT SendikaAdi FROM \"Sendika\" WHERE SenKayitNo = 15"), "Yeni Sendika");
    EXPECT_EQ(value(year(), "SELECT KesTutari FROM \"SenKes\" WHERE SenKayitNo = 15 AND IslemAyi = 1"), "44.5");

    // Moving away drops unsaved changes of the union and of its total.
    k.Kurumlar().SetValue("SendikaAdi", "Unutulan");
    k.Kesinti().SetValue("KesTutari", 1);
    // Going back to the first row does not store the name or the total typed on union 15.
    k.Git(0);
    EXPECT_EQ(value(data(), "SELECT SendikaAdi FROM \"Sendika\" WHERE SenKayitNo = 15"), "Yeni Sendika");
    EXPECT_EQ(value(year(), "SELECT KesTutari FROM \"SenKes\" WHERE SenKayitNo = 15"), "44.5");

    // Not a number counts 0.
    k.NumarayaGit("abc");
    EXPECT_EQ(k.Kurumlar().Value("SenKayitNo").toInt(), 0);
}

TEST_P(KesintiKurumlariTest, DeletingTakesTheMonthTotalOnly) {
    // A person still pointing at union 3 does not stop the delete, and the person's SenKayitNo is
    // left as it was.
    year().Exec("INSERT INTO \"Person\" (KayitNo, SenKayitNo) VALUES (1, 3)");
    TKesintiKurumlari k(data(), year(), KurumTurleri::Sendika(), 2);
    k.Open();
    ASSERT_TRUE(k.Sil());
    EXPECT_EQ(value(data(), "SELECT COUNT(*) FROM \"Sendika\" WHERE SenKayitNo = 3"), "0");
    EXPECT_EQ(value(year(), "SELECT COUNT(*) FROM \"SenKes\" WHERE SenKayitNo = 3 AND IslemAyi = 2"), "0");
    // Only the month being edited (2) loses its total; union 3's month-1 total survives the
    // delete.
    EXPECT_EQ(value(year(), "SELECT KesTutari FROM \"SenKes\" WHERE SenKayitNo = 3 AND IslemAyi = 1"), "202.5");
    EXPECT_EQ(value(year(), "SELECT SenKayitNo FROM \"Person\" WHERE KayitNo = 1"), "3");
    // After the delete the current row is union 8, showing its month-2 total of 10.
    EXPECT_EQ(k.Kurumlar().Value("SenKayitNo").toInt(), 8);
    EXPECT_EQ(k.Kesinti().Float("KesTutari"), 10);
    ASSERT_TRUE(k.Sil());
    EXPECT_FALSE(k.Sil());  // none left
}

TEST_P(KesintiKurumlariTest, DefaultsReplaceTheCompaniesKeepingTheirNumbers) {
    // The root database holds the defaults, numbered 5, 101, 150 and 201; company 7 exists only in
    // the data database and disappears once the defaults are copied.
    module->DBRootDir.Exec(
        "INSERT INTO \"BesBil\" (BesKayitNo, BesKurumAdi) VALUES (5, 'Genel'), (101, 'İşçi A'), "
        "(150, 'İşçi B'), (201, 'Memur A')");
    data().Exec("INSERT INTO \"BesBil\" (BesKayitNo, BesKurumAdi) VALUES (7, 'Eski')");
    TKesintiKurumlari k(data(), year(), KurumTurleri::Bes(), 1);
    k.Open();
    struct Case {
        int grup;
        const char *numbers;
    } cases[] = {{1, "101,150"}, {2, "201"}, {3, ""}, {0, "5,101,150,201"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grup);
        EXPECT_EQ(k.VarsayilanlariAl(module->DBRootDir, c.grup),
                  QString(c.numbers).split(',', Qt::SkipEmptyParts).size());
        QStringList got;
        QSqlQuery q = data().Exec("SELECT BesKayitNo FROM \"BesBil\" ORDER BY BesKayitNo");
        while (q.next()) got << q.value(0).toString();
        EXPECT_EQ(got.join(','), c.numbers);
    }
    EXPECT_EQ(k.KayitSayisi(), "4 kayıt var");
    // New companies are numbered after the copied ones.
    data().Exec("INSERT INTO \"BesBil\" (BesKurumAdi) VALUES ('Sonraki')");
    // The next automatic number follows the highest copied number, 201.
    EXPECT_EQ(value(data(), "SELECT BesKayitNo FROM \"BesBil\" WHERE BesKurumAdi = 'Sonraki'"), "202");
}

class BesGruplariTest : public ::testing::Test {};

TEST_F(BesGruplariTest, GroupsFromTheFileOrBuiltIn) {
    QTemporaryDir dir;
    // With no BesGruplari.val in the folder, the built-in three names are returned.
    EXPECT_EQ(BesGruplari(dir.path()), QStringList({"Hepsi", "İşçiler için olanlar", "Memurlar için olanlar"}));
    // "Hepsi" always comes first; CRLF endings are stripped and trailing empty lines dropped, but
    // an empty line between names is kept as an empty group.
    const std::pair<const char *, QStringList> cases[] = {
        {"", {"Hepsi"}},
        {"Tek grup\r\n", {"Hepsi", "Tek grup"}},
        {"Bir\n\nÜç\n\n", {"Hepsi", "Bir", "", "Üç"}},
    };
    for (const auto &[text, expected] : cases) {
        QFile f(dir.filePath("BesGruplari.val"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        EXPECT_EQ(BesGruplari(dir.path()), expected) << text;
    }
}

// The month totals a calculation run leaves are what the windows show.
class KurumToplamiHesapTest : public HesapTest {};

// This fixture has no data database of its own, so one is created with its tables before the union
// and the company are added.
TEST_P(KurumToplamiHesapTest, TotalsOfTheMonthAfterARun) {
    module->DatabaseCreate(module->DBDataDir, "Okul");
    CreateDataTables(module->DBDataDir);
    module->DBDataDir.Exec("INSERT INTO \"Sendika\" (SenKayitNo, SendikaAdi) VALUES (3, 'Eğitim-Bir')");
    module->DBDataDir.Exec("INSERT INTO \"BesBil\" (BesKayitNo, BesKurumAdi) VALUES (2, 'Emeklilik A')");
    kisi(1, {{"SendikaKes", 100}, {"SenKayitNo", 3}, {"BesKes", 250}, {"BesKayitNo", 2}});
    kisi(2, {{"SendikaKes", 60.5}, {"SenKayitNo", 3}, {"BesKes", 40}, {"BesKayitNo", 2}});
    sec({1, 2});
    hesapla(IslemTipiAylik);

    TKesintiKurumlari sendika(module->DBDataDir, db(), KurumTurleri::Sendika(), 1);
    sendika.Open();
    // The union's month total is the sum of both persons' dues, 100 + 60.5 = 160.5; for the
    // company it is 250 + 40 = 290.
    EXPECT_EQ(sendika.Kesinti().Float("KesTutari"), 160.5);
    TKesintiKurumlari bes(module->DBDataDir, db(), KurumTurleri::Bes(), 1);
    bes.Open();
    EXPECT_EQ(bes.Kesinti().Float("KesTutari"), 290);
    // The clerk's correction is kept until the next run.
    bes.Kesinti().SetValue("KesTutari", 300);
    ASSERT_TRUE(bes.Kaydet());
    EXPECT_EQ(satir("BesKes", {{"BesKayitNo", 2}, {"IslemAyi", 1}}).value("KesTutari").toDouble(), 300);
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(KesintiKurumlariTest);
VELKORA_ON_BOTH_ENGINES(KurumToplamiHesapTest);
