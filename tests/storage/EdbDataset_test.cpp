#include "storage/EdbDataset.h"

#include <QSqlQuery>

#include "TestEnv.h"
#include "storage/EdbTables.h"

// Two installations sharing one database: a row changed or deleted by the
// other since it was read is cancelled and re-read without a message.
class EditConflictTest : public YearTest {
protected:
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        module->DBYearDir.Exec("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi) VALUES (?, ?, ?)", {1, "Ali", "Kaya"});
        module->DBYearDir.Exec("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi) VALUES (?, ?, ?)",
                               {2, "Ayşe", "Demir"});
        module->DatabaseCreate(other, "Okul\\2026");
    }
    TEdbDatabase other{"OtherUser"};
};
VELKORA_ON_BOTH_ENGINES(EditConflictTest);

TEST_P(EditConflictTest, PostAfterOtherChangedIsCancelledSilently) {
    TEdbDataset mine(module->DBYearDir, "Person");
    mine.SetOrder("KayitNo");
    mine.SetOnUpdateError();
    QStringList messages;
    mine.OnError = [&](const QString &m) { messages << m; };
    mine.Open();
    mine.SetValue("Soyadi", "Yılmaz");
    other.Exec("UPDATE \"Person\" SET Soyadi = ? WHERE KayitNo = ?", {"Çelik", 1});
    EXPECT_EQ(mine.Post(), TEdbDataset::Result::Conflict);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(mine.state(), TEdbDataset::State::Browse);
    EXPECT_EQ(mine.Value("Soyadi").toString(), "Çelik");  // re-read
    // Now that it is fresh, the edit goes through.
    mine.SetValue("Soyadi", "Yılmaz");
    EXPECT_EQ(mine.Post(), TEdbDataset::Result::Ok);
    QSqlQuery q = other.Exec("SELECT Soyadi FROM \"Person\" WHERE KayitNo = ?", {1});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Yılmaz");
}

TEST_P(EditConflictTest, DeleteAndEditOfARowDeletedElsewhere) {
    TEdbDataset mine(module->DBYearDir, "Person");
    mine.SetOrder("KayitNo");
    mine.SetOnUpdateError();
    mine.Open();
    other.Exec("DELETE FROM \"Person\" WHERE KayitNo = ?", {1});
    EXPECT_EQ(mine.Edit(), TEdbDataset::Result::Conflict);
    EXPECT_EQ(mine.RecordCount(), 1);
    other.Exec("UPDATE \"Person\" SET PerAdi = ? WHERE KayitNo = ?", {"Ayşegül", 2});
    EXPECT_EQ(mine.Delete(), TEdbDataset::Result::Conflict);
    EXPECT_EQ(mine.Value("PerAdi").toString(), "Ayşegül");
    EXPECT_EQ(mine.Delete(), TEdbDataset::Result::Ok);
    EXPECT_TRUE(mine.IsEmpty());
}

TEST_P(EditConflictTest, OtherErrorsReachTheUser) {
    TEdbDataset mine(module->DBYearDir, "Person");
    mine.SetOnUpdateError();
    QStringList messages;
    mine.OnError = [&](const QString &m) { messages << m; };
    mine.Open();
    mine.Insert();
    mine.SetValue("KayitNo", 1);  // duplicate key
    EXPECT_EQ(mine.Post(), TEdbDataset::Result::Error);
    EXPECT_EQ(messages.size(), 1);

    // Without the handler a conflict is an error too.
    TEdbDataset plain(module->DBYearDir, "Person");
    plain.OnError = [&](const QString &m) { messages << m; };
    plain.SetFilter("KayitNo = :k", {{":k", 2}});
    plain.Open();
    plain.SetValue("PerAdi", "Zeynep");
    other.Exec("UPDATE \"Person\" SET PerAdi = ? WHERE KayitNo = ?", {"Nur", 2});
    EXPECT_EQ(plain.Post(), TEdbDataset::Result::Error);
    EXPECT_EQ(messages.size(), 2);
}

TEST_P(EditConflictTest, InsertAndTablesWithoutKey) {
    TEdbDataset list(module->DBYearDir, "ListeSor");
    list.Open();
    for (int i = 0; i < 2; ++i) {  // two identical rows
        list.Insert();
        list.SetValue("KayitNo", 5);
        list.SetValue("Selected", true);
        ASSERT_EQ(list.Post(), TEdbDataset::Result::Ok);
    }
    EXPECT_EQ(list.RecordCount(), 2);
    list.First();
    list.SetValue("Selected", false);
    ASSERT_EQ(list.Post(), TEdbDataset::Result::Ok);  // touches one row only
    QSqlQuery q = module->DBYearDir.Exec("SELECT COUNT(*) FROM \"ListeSor\" WHERE Selected = TRUE");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// A large table read key first: every row, however reached, shows the same
// values as a set that read everything; writes and conflicts behave alike.
TEST_P(EditConflictTest, LazyRowsMatchAFullReadAndKeepTheChecks) {
    for (int no = 3; no <= 60; ++no)
        module->DBYearDir.Exec("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KisiBorcu) VALUES (?, ?, ?, ?)",
                               {no, QString("Ad%1").arg(no), no % 2 ? "Şahin" : "Öztürk", no * 1.25});
    TEdbDataset full(module->DBYearDir, "Person"), lazy(module->DBYearDir, "Person");
    full.SetOrder("KayitNo DESC");
    lazy.SetOrder("KayitNo DESC");
    lazy.SetLazy(8);
    lazy.SetOnUpdateError();
    full.Open();
    lazy.Open();
    ASSERT_EQ(lazy.RecordCount(), 60);
    // Row 40 is read before its neighbours; then all rows, by position.
    EXPECT_EQ(lazy.ValueAt(40, "PerAdi"), full.ValueAt(40, "PerAdi"));
    for (int r = 0; r < full.RecordCount(); ++r)
        for (const char *f : {"KayitNo", "PerAdi", "Soyadi", "KisiBorcu"})
            ASSERT_EQ(lazy.ValueAt(r, f), full.ValueAt(r, f)) << r << f;

    // Locate by the key and by another column.
    TEdbDataset again(module->DBYearDir, "Person");
    again.SetOrder("KayitNo");
    again.SetLazy(8);
    again.Open();
    ASSERT_TRUE(again.Locate("KayitNo", 57));
    EXPECT_EQ(again.Value("PerAdi").toString(), "Ad57");
    ASSERT_TRUE(again.Locate("PerAdi", "Ad33"));
    EXPECT_EQ(again.Int("KayitNo"), 33);
    EXPECT_FALSE(again.Locate("KayitNo", 999));

    // A row changed elsewhere before it was first shown is shown as it is
    // now; one deleted elsewhere meets the conflict check.
    TEdbDataset late(module->DBYearDir, "Person");
    late.SetOrder("KayitNo");
    late.SetLazy(4);
    late.SetOnUpdateError();
    late.Open();
    other.Exec("UPDATE \"Person\" SET Soyadi = ? WHERE KayitNo = ?", {"Çelik", 50});
    other.Exec("DELETE FROM \"Person\" WHERE KayitNo = ?", {30});
    ASSERT_TRUE(late.Locate("KayitNo", 50));
    EXPECT_EQ(late.Value("Soyadi").toString(), "Çelik");
    late.SetValue("Soyadi", "Kaya");
    EXPECT_EQ(late.Post(), TEdbDataset::Result::Ok);
    ASSERT_TRUE(late.Locate("KayitNo", 30));
    EXPECT_EQ(late.Edit(), TEdbDataset::Result::Conflict);
    EXPECT_EQ(late.RecordCount(), 59);

    // A new row is found after the re-read; a delete removes exactly it.
    late.Insert();
    late.SetValue("KayitNo", 61);
    late.SetValue("PerAdi", "Işık");
    ASSERT_EQ(late.Post(), TEdbDataset::Result::Ok);
    EXPECT_EQ(late.Int("KayitNo"), 61);
    EXPECT_EQ(late.Value("PerAdi").toString(), "Işık");
    ASSERT_TRUE(late.Locate("KayitNo", 50));
    ASSERT_EQ(late.Delete(), TEdbDataset::Result::Ok);
    QSqlQuery q = other.Exec("SELECT Soyadi FROM \"Person\" WHERE KayitNo IN (49, 50, 51) ORDER BY KayitNo");
    QStringList kalan;
    while (q.next()) kalan << q.value(0).toString();
    EXPECT_EQ(kalan, QStringList({"Şahin", "Şahin"}));
}
