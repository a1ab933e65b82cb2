#include "storage/EdbDataset.h"

#include <QSqlQuery>

#include "TestEnv.h"
#include "storage/EdbTables.h"

// Two installations sharing one database: a row changed or deleted by the
// other since it was read is cancelled and re-read without a message.
class EditConflictTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        module->DatabaseCreate(module->DBYearDir, "Okul\\2026");
        CreateYearTables(module->DBYearDir);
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
