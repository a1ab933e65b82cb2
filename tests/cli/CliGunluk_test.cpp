// velkora-cli log and undo, end to end on both engines.
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>

#include "CliHarness.h"
#include "storage/EdbModule.h"

namespace {

// Exercises velkora-cli log and undo end to end. Each test opens a year, imports parameters from
// Mendara.val, imports persons from a CSV and stores a monthly selection before any calc. defter
// snapshots every Defter row in a fixed order, so ledger states can be compared before and after
// an undo. The first test covers an undo with no run, two runs, the log columns, a refusal while
// IcraKes holds rows added after the run, and undoing both runs in turn. The second checks that
// each of four operations after a run makes undo refuse, name the operation and leave the ledger
// as it was.
class CliGunlukTest : public CliHarness {
protected:
    // Every command in this fixture runs with the 31.01.2024 processing date.
    CliRun cli(const QStringList &command) { return CliHarness::cli(QStringLiteral("31.01.2024"), command); }
    // The month's ledger, every column of every row.
    QStringList defter() { return rows(yearDb(), "SELECT * FROM \"Defter\" ORDER BY KayitNo, IslemTipi, HesapAyi"); }
};

TEST_P(CliGunlukTest, LogListsTheRunsAndUndoTakesBackTheLastOne) {
    ASSERT_EQ(cli({"open"}).code, 0);
    ASSERT_EQ(cli({"params-import", VELKORA_SOURCE_DIR "/data/Mendara.val"}).code, 0);
    write(file("Person.csv"),
          "KayitNo;KayitTipi;KadroTipi;SigortaTipi;UcrGosTipi;PerAdi;Soyadi;GorBasTarihi\n"
          "1;1;0;0;0;Ali;Kaya;01.01.2020\n"
          "2;1;0;0;0;Veli;Demir;01.01.2020\n");
    ASSERT_EQ(cli({"import", "Person", "--from", file("Person.csv")}).code, 0);
    ASSERT_EQ(cli({"select", "--kind", "aylik"}).code, 0);

    // With no calc yet, undo has nothing to take back and exits 1.
    const CliRun bos = cli({"undo"});
    EXPECT_EQ(bos.code, 1);
    EXPECT_TRUE(bos.err.contains("Geri alınabilecek bir kesin hesaplama yok.")) << bos.err.toStdString();

    const CliRun ilk = cli({"calc"});
    ASSERT_EQ(ilk.code, 0) << ilk.err.toStdString();
    const QStringList ilkDefter = defter();
    // One ledger row per imported person.
    ASSERT_EQ(ilkDefter.size(), 2);
    // Changing UcrGosTipi makes the second calc produce a different ledger, so the undo can be
    // seen to restore the first.
    yearDb().Exec("UPDATE \"Person\" SET UcrGosTipi = 1");
    yearDb().Close();
    ASSERT_EQ(cli({"calc"}).code, 0);
    const QStringList ikinciDefter = defter();
    ASSERT_NE(ikinciDefter, ilkDefter);

    const CliRun log = cli({"log"});
    ASSERT_EQ(log.code, 0) << log.err.toStdString();
    const QStringList satirlar = log.out.split('\n', Qt::SkipEmptyParts);
    // A header plus four entries: parameter save, import, and two runs.
    ASSERT_EQ(satirlar.size(), 5) << log.out.toStdString();
    EXPECT_TRUE(satirlar[0].startsWith("No\tZaman\tİşlem\tAy\tTür")) << satirlar[0].toStdString();
    EXPECT_EQ(satirlar[1].section('\t', 2, 2), "Parametre kaydı");
    EXPECT_EQ(satirlar[2].section('\t', 2, 2), "Veri aktarımı");
    // Column 14 holds the imported table and its row count.
    EXPECT_EQ(satirlar[2].section('\t', 14, 14), "Person (2)");
    const QStringList ikinci = satirlar[4].split('\t');
    // An entry has fifteen columns. Run 4 shows month Ocak, kind Kalıcı, 2 persons and status
    // Tamamlandı.
    ASSERT_EQ(ikinci.size(), 15);
    EXPECT_EQ(ikinci[0], "4");
    EXPECT_EQ(ikinci[2], "Kesin hesaplama");
    EXPECT_EQ(ikinci[3], "Ocak");
    EXPECT_EQ(ikinci[5], "Kalıcı") << ikinci[5].toStdString();
    EXPECT_EQ(ikinci[6], "2");
    EXPECT_EQ(ikinci[11], "Tamamlandı");

    // An enforcement order entered after the run would be deleted by the
    // undo: refused until it is gone again.
    yearDb().Exec("INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, AylikKes) VALUES (1, 1, 100)");
    yearDb().Close();
    const CliRun red = cli({"undo"});
    EXPECT_EQ(red.code, 1);
    EXPECT_TRUE(red.err.contains("icra kesintisi kayıtları hesaplamadan sonra değiştirilmiş")) << red.err.toStdString();
    // The refused undo leaves the ledger exactly as run 4 left it.
    EXPECT_EQ(defter(), ikinciDefter);
    yearDb().Exec("DELETE FROM \"IcraKes\"");
    yearDb().Close();

    const CliRun geri = cli({"undo"});
    ASSERT_EQ(geri.code, 0) << geri.err.toStdString();
    EXPECT_TRUE(geri.out.contains("4 numaralı kesin hesaplama (Ocak")) << geri.out.toStdString();
    // Undoing run 4 brings back exactly the first run's ledger.
    EXPECT_EQ(defter(), ilkDefter);

    // The first run goes too; then only the import is left, which is not a run.
    ASSERT_EQ(cli({"undo"}).code, 0);
    EXPECT_TRUE(defter().isEmpty());
    const CliRun yok = cli({"undo"});
    EXPECT_EQ(yok.code, 1);
    EXPECT_TRUE(yok.err.contains("Geri alınabilecek bir kesin hesaplama yok.")) << yok.err.toStdString();
    const QStringList son = cli({"log"}).out.split('\n', Qt::SkipEmptyParts);
    // Seven lines: the header, the four earlier entries and two undo entries. Run 4's status names
    // entry 5, which undid it.
    ASSERT_EQ(son.size(), 7);
    EXPECT_EQ(son[4].section('\t', 11, 11), "Geri alındı (5)");
    EXPECT_EQ(son[5].section('\t', 2, 2), "Hesaplama geri alma");

    // An extra argument to log is a usage error, 2.
    EXPECT_EQ(cli({"log", "fazla"}).code, 2);
}

// Whatever used or changed the year after a permanent run makes that run
// final: the undo refuses, names it and changes nothing.
TEST_P(CliGunlukTest, UndoRefusesARunWhoseResultsWereUsedOrChangedAfterIt) {
    ASSERT_EQ(cli({"open"}).code, 0);
    ASSERT_EQ(cli({"params-import", VELKORA_SOURCE_DIR "/data/Mendara.val"}).code, 0);
    write(file("Person.csv"),
          "KayitNo;KayitTipi;KadroTipi;SigortaTipi;UcrGosTipi;PerAdi;Soyadi;GorBasTarihi;KimlikNo;BankHesNo\n"
          "1;1;0;0;0;Ali;Kaya;01.01.2020;10000000146;TR330006100519786457841326\n");
    ASSERT_EQ(cli({"import", "Person", "--from", file("Person.csv")}).code, 0);
    ASSERT_EQ(cli({"select", "--kind", "aylik"}).code, 0);
    // One timesheet line for the person's identity number, so the timesheet import has a row to
    // take.
    write(file("puantaj.csv"), "KimlikNo;Saat1\n10000000146;4\n");
    const struct {
        QStringList command;
        QString operation;
    } cases[] = {
        {{"pay", "--kind", "aylik", "--bank", "finansbank", "--out", file("odeme.txt")}, "Ödeme listesi"},
        {{"cash"}, "Nakit bilgileri"},
        {{"timesheet", "import", file("puantaj.csv")}, "Puantaj aktarımı"},
        {{"params-import", VELKORA_SOURCE_DIR "/data/Mendara.val"}, "Parametre kaydı"},
    };
    // Each round first runs a new calc, so undo faces a fresh run followed by exactly that one
    // operation.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation.toStdString());
        const CliRun calc = cli({"calc"});
        ASSERT_EQ(calc.code, 0) << calc.err.toStdString();
        const CliRun op = cli(c.command);
        ASSERT_EQ(op.code, 0) << op.err.toStdString();
        // The snapshot is taken after the operation, so the check shows the refused undo changed
        // nothing.
        const QStringList before = defter();
        const CliRun undo = cli({"undo"});
        EXPECT_EQ(undo.code, 1);
        // The refusal quotes the operation as the log names it, for example "Nakit bilgileri".
        EXPECT_TRUE(undo.err.contains("\"" + c.operation + "\" yapıldı")) << undo.err.toStdString();
        EXPECT_EQ(defter(), before);
    }
}

VELKORA_ON_BOTH_ENGINES(CliGunlukTest);

}  // namespace
