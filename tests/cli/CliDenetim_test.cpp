// velkora-cli check, compare and year-totals end to end on both engines.
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include "CliHarness.h"
#include "components/LibDovrik.h"
#include "components/Yuvarlama.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {

// Runs velkora-cli check, compare and year-totals against a year built through CliHarness, once
// for each engine VELKORA_ON_BOTH_ENGINES sets up. hazirla has to run first, and each test then
// stores a monthly selection with select before check or calc can work. The tests read exit codes:
// 0 for success, 1 for failure, 2 for bad arguments, and 3 for check findings. They also read the
// printed or written output and compare the year-totals lines with NakitTop rows read straight
// from the year database. Each direct query is finished and the database closed before the next
// CLI call.
class CliDenetimTest : public CliHarness {
protected:
    // An opened year with the shipped parameters and two persons, the second
    // with an identity number that fails its check digits.
    void hazirla() {
        parametreliYil();
        // A fatal assertion inside parametreliYil only returns from that helper, so this stops
        // hazirla before it inserts into a year that may not exist.
        if (HasFatalFailure()) return;
        // Both persons share the name pattern and the account, and only KimlikNo differs, so
        // person 2 is the only one check can report.
        for (int no : {1, 2})
            exec(
                "INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, SigortaTipi, UcrGosTipi, EkTazTipi, "
                "YabDilTipi, PerAdi, Soyadi, BankHesNo, KimlikNo) VALUES (?, 1, 0, 0, 0, 0, 0, ?, ?, ?, ?)",
                {no, QStringLiteral("Ad%1").arg(no), QStringLiteral("Soyad%1").arg(no), "TR330006100519786457841326",
                 no == 1 ? "10000000146" : "10000000147"});
    }
};
VELKORA_ON_BOTH_ENGINES(CliDenetimTest);

TEST_P(CliDenetimTest, CheckExitsWithThreeWhileSomethingIsFound) {
    hazirla();
    // With no stored selection, check fails with 1 instead of reporting findings.
    EXPECT_EQ(cli("31.01.2024", {"check"}).code, 1);  // no selection stored yet
    ASSERT_EQ(cli("31.01.2024", {"select", "--kind", "aylik"}).code, 0);

    const CliRun r = cli("31.01.2024", {"check"});
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    const QStringList satirlar = r.out.split('\n', Qt::SkipEmptyParts);
    // Expects one tab-separated line per finding, giving number, name and field, then a closing
    // count line.
    ASSERT_EQ(satirlar.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(satirlar[0].startsWith("2\tAd2 Soyad2\tKimlikNo\t")) << satirlar[0].toStdString();
    EXPECT_EQ(satirlar[1], "1 bulgu");

    // Giving person 2 the same number as person 1 clears the finding, so a number shared by two
    // persons is not reported.
    exec("UPDATE \"Person\" SET KimlikNo = '10000000146' WHERE KayitNo = 2");
    const CliRun temiz = cli("31.01.2024", {"check"});
    EXPECT_EQ(temiz.code, 0) << temiz.err.toStdString();
    EXPECT_EQ(temiz.out, "Seçimde bir sorun bulunmadı.\n");
    // The check calculated nothing that stays.
    QSqlQuery q = yearDb().Exec("SELECT COUNT(*) FROM \"Defter\"");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    q.finish();
    yearDb().Close();

    // An extra positional argument is a usage error, 2.
    EXPECT_EQ(cli("31.01.2024", {"check", "fazla"}).code, 2);
}

TEST_P(CliDenetimTest, CompareAndYearTotalsOfTwoCalculatedMonths) {
    hazirla();
    ASSERT_EQ(cli("31.01.2024", {"select", "--kind", "aylik"}).code, 0);
    ASSERT_EQ(cli("31.01.2024", {"calc"}).code, 0);
    // Only person 2 changes between the January and February runs, so compare marks exactly one of
    // the two persons.
    exec("UPDATE \"Person\" SET UcrGosTipi = 1 WHERE KayitNo = 2");
    ASSERT_EQ(cli("29.02.2024", {"select", "--kind", "aylik"}).code, 0);
    ASSERT_EQ(cli("29.02.2024", {"calc"}).code, 0);

    const CliRun csv = cli("29.02.2024", {"compare", "--out", file("k.csv")});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    EXPECT_EQ(csv.out, QStringLiteral("2 kişi, 1 işaretli -> %1\n").arg(file("k.csv")));
    QFile f(file("k.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray metin = f.readAll();
    EXPECT_TRUE(metin.contains("Ad2 Soyad2")) << metin.constData();

    // A share so large that nothing is marked.
    const CliRun genis = cli("29.02.2024", {"compare", "--out", file("k.html"), "--share", "1000"});
    ASSERT_EQ(genis.code, 0) << genis.err.toStdString();
    EXPECT_TRUE(genis.out.startsWith("2 kişi, 0 işaretli")) << genis.out.toStdString();
    // A decimal comma, as in 12,5, is accepted, and a .pdf target gets a file that starts with the
    // PDF signature.
    const CliRun pdf = cli("29.02.2024", {"compare", "--out", file("k.pdf"), "--share", "12,5"});
    ASSERT_EQ(pdf.code, 0) << pdf.err.toStdString();
    QFile p(file("k.pdf"));
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.read(5) == "%PDF-");

    // A missing --out, a non-numeric share, or --share on check are argument errors (2). An
    // unsupported .txt target fails at run time with 1.
    EXPECT_EQ(cli("29.02.2024", {"compare"}).code, 2);
    EXPECT_EQ(cli("29.02.2024", {"compare", "--out", file("k.pdf"), "--share", "çok"}).code, 2);
    EXPECT_EQ(cli("29.02.2024", {"check", "--share", "5"}).code, 2);
    EXPECT_EQ(cli("29.02.2024", {"compare", "--out", file("k.txt")}).code, 1);

    // The year's totals are the run totals of each month, written as the
    // program's other delimited lists.
    const CliRun dosya = cli("29.02.2024", {"year-totals", "--out", file("yil.csv")});
    ASSERT_EQ(dosya.code, 0) << dosya.err.toStdString();
    const QByteArray bayt = read(file("yil.csv"));
    EXPECT_TRUE(bayt.contains(";Ki\xfei Say\xfds\xfd\r\n")) << bayt.left(90).constData();  // Windows-1254
    // Thirteen CRLF lines means a header plus one line for each of twelve months.
    const QStringList satirlar = LibDovrik::AnsiMetin(bayt).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(satirlar.size(), 13);
    QSqlQuery q = yearDb().Exec(
        "SELECT IslemAyi, HakToplami, NetOdenen, PerSayisi FROM \"NakitTop\" WHERE IslemTipi = 2 ORDER BY IslemAyi");
    int ay = 0;
    while (q.next()) {
        ++ay;
        const QStringList k = satirlar[ay].split(';');
        ASSERT_EQ(k.size(), 8);
        EXPECT_EQ(k[0].toInt(), q.value(0).toInt());
        // Amounts are compared with TutarMetni output, using two decimals and a comma.
        EXPECT_EQ(k[1], TutarMetni(q.value(1).toDouble(), 2, u','));
        EXPECT_EQ(k[2], TutarMetni(q.value(2).toDouble(), 2, u','));
        EXPECT_EQ(k[7], "2");
    }
    EXPECT_EQ(ay, 2);
    q.finish();
    yearDb().Close();
    // March was never calculated, so its amounts are written as 0,00.
    EXPECT_TRUE(satirlar[3].startsWith("3;0,00;0,00;")) << satirlar[3].toStdString();

    // Without a file the same lines go to standard output.
    const CliRun yt = cli("29.02.2024", {"year-totals"});
    ASSERT_EQ(yt.code, 0) << yt.err.toStdString();
    const QStringList cikti = yt.out.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(cikti.size(), 13);
    // Only the month lines are compared, not the header.
    EXPECT_EQ(cikti.mid(1), satirlar.mid(1));
    // A target in a directory that does not exist fails with 1.
    EXPECT_EQ(cli("29.02.2024", {"year-totals", "--out", file("yok/yil.csv")}).code, 1);
}

}  // namespace
