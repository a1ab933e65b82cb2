// The run reads its input past Qt's statements on both engines: every kind
// of value must arrive as the same value, and a batch of rows still on its
// way to the server must not stand in the way of a read.
#include "engine/HesapOkuyucu.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>

#include "TestEnv.h"
#include "storage/EdbTables.h"
#include "storage/SunucuOkuyucu.h"
#include "storage/TopluEkleme.h"

namespace {

class HesapOkuyucuTest : public YearTest {
protected:
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        db().Exec(
            "CREATE TABLE \"Okuma\" (n INTEGER, b BIGINT, s SMALLINT, d DOUBLE PRECISION, t VARCHAR(60), "
            "g DATE, m BOOLEAN)");
    }
    void ekle(const QVariantList &v) {
        db().Exec("INSERT INTO \"Okuma\" (n, b, s, d, t, g, m) VALUES (?, ?, ?, ?, ?, ?, ?)", v);
    }
};
VELKORA_ON_BOTH_ENGINES(HesapOkuyucuTest);

TEST_P(HesapOkuyucuTest, EveryKindOfValueArrivesAsStored) {
    const QString metin = QStringLiteral("Şükrü Öğüt\t'?' \"x\"\\N\nİı");
    ekle({1, qlonglong(1) << 40, -7, 1e6 / 3, metin, QDate(2024, 2, 29), true});
    ekle({2, QVariant(), QVariant(), 1234.565, QString(""), QDate(1999, 12, 31), false});
    ekle({3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    ekle({4, 0, 0, -0.1, "x", QDate(2024, 1, 1), true});

    // A question mark inside quotes is not a value to bind.
    TOkuyucu q(db().Db(),
               "SELECT n, b, s, d, t, g, m, '?', 'a''?' FROM \"Okuma\" WHERE n >= ? AND n < ? AND "
               "(t IS NULL OR t <> ?) ORDER BY n",
               {1, 4, "x"});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toLongLong(), qlonglong(1) << 40);
    EXPECT_EQ(q.value(2).toInt(), -7);
    EXPECT_EQ(q.value(3).toDouble(), 1e6 / 3);  // every bit of the double
    EXPECT_EQ(q.value(4).toString(), metin);
    EXPECT_EQ(q.value(5).toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(q.value(6).toBool());
    EXPECT_EQ(q.value(7).toString(), "?");
    EXPECT_EQ(q.value(8).toString(), "a'?");
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toDouble(), 1234.565);
    EXPECT_FALSE(q.value(4).isNull());  // an empty text is not a null
    EXPECT_EQ(q.value(4).toString(), "");
    EXPECT_FALSE(q.value(6).toBool());
    ASSERT_TRUE(q.next());
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(q.value(i).isNull()) << i;
    EXPECT_FALSE(q.next());

    // Sums and counts, bound dates and doubles.
    TOkuyucu t(db().Db(), "SELECT COUNT(*), SUM(d), MAX(g) FROM \"Okuma\" WHERE g < ? AND d > ?",
               {QDate(2024, 3, 1), -1.5});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toLongLong(), 3);
    EXPECT_EQ(t.value(1).toDouble(), 1e6 / 3 + 1234.565 + -0.1);
    EXPECT_EQ(t.value(2).toDate(), QDate(2024, 2, 29));

    EXPECT_THROW(TOkuyucu(db().Db(), "SELECT nosuchcolumn FROM \"Okuma\""), EdbError);
}

// On the server a batch of rows goes without waiting for its answer. A read
// in the meantime takes that answer first: the read works, and a row the
// server refused is still named by its line.
TEST_P(HesapOkuyucuTest, ReadWhileABatchIsOnItsWay) {
    if (!db().IsServer()) GTEST_SKIP() << "SQLite inserts each row at once";
    for (int i = 1; i <= 3; ++i) ekle({i, i, i, i / 4.0, "a", QDate(2024, 1, i), true});
    const TableDef d = TableDefinition("Matrah");
    TEdbTransaction tr(db());
    TTopluEkleyici e(db(), Q("Matrah"), d);
    e.TopluBoyutu(4);  // two rows a batch
    const QList<int> kolonlar{d.IndexOf("KayitNo"), d.IndexOf("ToplamMatrah1")};
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(e.Ekle(kolonlar, {std::min(i, 3), 10.0 * i}, i));
    {
        TOkuyucu q(db().Db(), "SELECT SUM(d) FROM \"Okuma\"");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toDouble(), 1.5);
    }
    EXPECT_FALSE(e.Bitir());
    EXPECT_EQ(e.HataSatiri(), 4);
    TOkuyucu q(db().Db(), "SELECT COUNT(*) FROM \"Matrah\"");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);  // the refused batch went back to its savepoint
}

// Bytes and infinities are read only on the server this way.
TEST_P(HesapOkuyucuTest, ServerBytesAndInfinities) {
    if (!db().IsServer()) GTEST_SKIP() << "the server's reader";
    PGconn *c = PgBaglantisi(db().Db());
    ASSERT_NE(c, nullptr);
    TSunucuOkuyucu q(c, "SELECT ?::bytea, 'Infinity'::float8, '-Infinity'::float8, 'NaN'::float8",
                     {QByteArray("\0\\\x01\xff", 4)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toByteArray(), QByteArray("\0\\\x01\xff", 4));
    EXPECT_EQ(q.value(1).toDouble(), INFINITY);
    EXPECT_EQ(q.value(2).toDouble(), -INFINITY);
    EXPECT_TRUE(std::isnan(q.value(3).toDouble()));
    EXPECT_EQ(PgBaglantisi(QSqlDatabase()), nullptr);
}

}  // namespace
