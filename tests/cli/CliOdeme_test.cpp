// velkora-cli pay: the payment table of the stored selection and the bank
// file, refused with the persons concerned on a bad row.
#include <QFile>
#include <QProcess>
#include <QSqlQuery>

#include "CliHarness.h"
#include "storage/EdbTables.h"

namespace {

// Fixture for the pay command on 31.01.2024: each test writes persons, their selection and their
// ledger rows straight into the year, then runs the tool against them.
class CliOdemeTest : public CliHarness {
protected:
    // Identity numbers looked up by the person's number in kisi, so entries 1 to 4 belong to
    // KayitNo 1 to 4 and entry 0 to no person.
    static constexpr const char *kimlikler[] = {"", "12345678196", "12345678264", "12345678332", "12345678400"};
    CliRun cli(const QStringList &command) { return CliHarness::cli(QStringLiteral("31.01.2024"), command); }
    // Adds person `no` in three rows: a Person of KayitTipi 1 with the given account, a selected
    // ListeSor row so the stored selection holds them, and a Defter row of month 1, kind 2 paying
    // `net`. The year is left open; the caller closes it.
    void kisi(int no, const QString &adi, const QString &soyadi, const QString &hesap, double net) {
        TEdbDatabase &db = yearDb();
        db.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, KayitTipi, PerAdi, Soyadi, BankHesNo, KimlikNo) "
                               "VALUES (?, 1, ?, ?, ?, ?)")
                    .arg(Q("Person")),
                {no, adi, soyadi, hesap, QString::fromLatin1(kimlikler[no])});
        db.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, Selected) VALUES (?, TRUE)").arg(Q("ListeSor")), {no});
        db.Exec(QStringLiteral("INSERT INTO %1 (IslemAyi, IslemTipi, KayitNo, HesapAyi, NetOdenen) "
                               "VALUES (1, 2, ?, 1, ?)")
                    .arg(Q("Defter")),
                {no, net});
    }
};

TEST_P(CliOdemeTest, WritesTheBankFileOrNamesThePersonsOfBadRows) {
    ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
    // The three accounts are a plain number, an IBAN and a number with dashes; the nets 1234.56 +
    // 1234.50 + 1234.49 give the 3703.55 total printed below.
    kisi(1, QStringLiteral("Çağrı"), QStringLiteral("Karadağoğulları"), QStringLiteral("12345678"), 1234.56);
    kisi(2, QStringLiteral("Şükrü İlhan"), QStringLiteral("Güneş"), QStringLiteral("TR330006100519786457841326"),
         1234.50);
    kisi(3, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("12-345-67"), 1234.49);
    yearDb().Close();

    const QStringList pay{QStringLiteral("pay"), QStringLiteral("--kind"), QStringLiteral("aylik"),
                          QStringLiteral("--bank"), QStringLiteral("finansbank")};
    const QString ilk = file(QStringLiteral("finans.txt"));
    const CliRun r = cli(pay + QStringList{QStringLiteral("--out"), ilk});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The written bank file must match the stored reference byte for byte.
    EXPECT_EQ(read(ilk), read(QStringLiteral(VELKORA_SOURCE_DIR "/tests/exports/veri/FinansBank.txt")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("BankOde: 3 kişi"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("3 satır, toplam 3703.55"))) << r.out.toStdString();

    // A mistyped IBAN: nothing written, the person named, non-zero exit.
    yearDb().Exec(
        QStringLiteral("UPDATE %1 SET BankHesNo = 'TR340006100519786457841326' WHERE KayitNo = 2").arg(Q("Person")));
    // Only the IBAN's check digits change, from 33 to 34, so the account no longer validates.
    yearDb().Close();
    const QString ikinci = file(QStringLiteral("ikinci.txt"));
    const CliRun kotu = cli(pay + QStringList{QStringLiteral("--out"), ikinci});
    EXPECT_EQ(kotu.code, 1);
    EXPECT_TRUE(kotu.err.contains(QStringLiteral("S.No 2, Şükrü İlhan Güneş"))) << kotu.err.toStdString();
    EXPECT_FALSE(QFile::exists(ikinci));

    // Left out explicitly, the other two are paid.
    const CliRun haric =
        cli(pay + QStringList{QStringLiteral("--out"), ikinci, QStringLiteral("--leave-out"), QStringLiteral("2")});
    ASSERT_EQ(haric.code, 0) << haric.err.toStdString();
    // With person 2 left out, only persons 1 and 3 remain, so the file holds exactly two CRLF line
    // ends.
    EXPECT_EQ(read(ikinci).count("\r\n"), 2);

    // pay.mid(0, 3) keeps "pay --kind aylik" and drops the bank pair, so an unknown bank can be
    // given; the refusal must name Finansbank.
    const CliRun yok = cli(pay.mid(0, 3) + QStringList{QStringLiteral("--bank"), QStringLiteral("Olmayan"),
                                                       QStringLiteral("--out"), ikinci});
    EXPECT_EQ(yok.code, 1);
    EXPECT_TRUE(yok.err.contains(QStringLiteral("Finansbank"))) << yok.err.toStdString();
    // Without --kind the call is a usage error, exit code 2, apart from the code 1 of refused
    // data.
    EXPECT_EQ(cli({QStringLiteral("pay"), QStringLiteral("--bank"), QStringLiteral("Akbank")}).code, 2);
}

VELKORA_ON_BOTH_ENGINES(CliOdemeTest);

}  // namespace
