// velkora-cli cash: the cash schedule's merge run as a separate process.
#include <QSqlQuery>

#include "CliHarness.h"
#include "storage/EdbTables.h"

namespace {

class CliNakitTest : public CliHarness {
protected:
    CliRun cli(const QStringList &command) { return CliHarness::cli(QStringLiteral("31.01.2024"), command); }
    TEdbDatabase &kurum() {
        module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
        return module->DBDataDir;
    }
    // Debit and credit of a line, "" for empty.
    QString satir(int islemNo) {
        QSqlQuery q = kurum().Exec(QStringLiteral("SELECT Borc, Alacak FROM \"NakitKod\" WHERE IslemNo = ? "
                                                  "ORDER BY SiraNo"),
                                   {islemNo});
        const auto metin = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
        QString s = q.next() ? metin(q.value(0)) + QLatin1Char('/') + metin(q.value(1)) : QStringLiteral("yok");
        q.finish();
        kurum().Close();
        return s;
    }
};

TEST_P(CliNakitTest, MergesTheStoredSelectionsTotals) {
    ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
    yearDb().Exec(
        QStringLiteral("INSERT INTO \"NakitTop\" (IslemAyi, IslemTipi, UcretToplami, AylikTutari, "
                       "GelirVergisi, DamgaVergisi, SendikaKes) VALUES (1, 2, 1000, 1000, 150, 7.59, 20)"));
    yearDb().Close();
    kurum().Exec(QStringLiteral("INSERT INTO \"Sendika\" (SenKayitNo, SendikaAdi) VALUES (1, 'Eğitim-Bir')"));
    kurum().Close();

    // No stored selection yet: refused, nothing written.
    const CliRun yok = cli({QStringLiteral("cash")});
    EXPECT_EQ(yok.code, 1);
    EXPECT_TRUE(yok.err.contains(QStringLiteral("Kayıtlı bir seçim yok"))) << yok.err.toStdString();
    EXPECT_EQ(satir(115), QStringLiteral("yok"));
    EXPECT_EQ(cli({QStringLiteral("cash"), QStringLiteral("extra")}).code, 2);

    ASSERT_EQ(cli({QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("2")}).code, 0);
    const CliRun r = cli({QStringLiteral("cash")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // accrual 1000; deductions 150 + 7,59 + 20 = 177,59; payable 822,41
    EXPECT_TRUE(r.out.contains(QStringLiteral("Tahakkuk: 1.000,00\nKesintiler: 177,59\nÖdenecek: 822,41\n")))
        << r.out.toStdString();
    EXPECT_EQ(satir(115), QStringLiteral("1000/"));
    EXPECT_EQ(satir(610), QStringLiteral("/822.41"));
    // The union has no dues of the month: the operation's own line keeps them.
    EXPECT_EQ(satir(540), QStringLiteral("/20"));
    QSqlQuery b = kurum().Exec(QStringLiteral("SELECT ButceYili, Odenecek FROM \"NakitBil\""));
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.value(0).toString(), QStringLiteral("2024"));
    EXPECT_DOUBLE_EQ(b.value(1).toDouble(), 822.41);
    b.finish();
    kurum().Close();

    // Another kind of the same month has no totals row: it is made, and the amounts are empty.
    const CliRun fark = cli({QStringLiteral("cash"), QStringLiteral("--kind"), QStringLiteral("fark")});
    ASSERT_EQ(fark.code, 0) << fark.err.toStdString();
    EXPECT_EQ(satir(115), QStringLiteral("/"));
    const CliRun deneme = cli({QStringLiteral("cash"), QStringLiteral("--trial")});
    EXPECT_EQ(deneme.code, 1);
    EXPECT_TRUE(deneme.err.contains(QStringLiteral("deneme seçimi yok"))) << deneme.err.toStdString();
}

VELKORA_ON_BOTH_ENGINES(CliNakitTest);
}  // namespace
