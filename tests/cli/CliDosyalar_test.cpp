// Files velkora-cli writes and reads: private whatever was there before,
// leftovers of a killed write cleared, files for outside bodies refused while
// a person or a field of the institution would make them wrong, and the
// imports that refuse what would.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSysInfo>

#include "CliHarness.h"
#include "storage/EdbTables.h"

namespace {

// Drives velkora-cli through commands that write or read files, then inspects the files and the
// year database. CliDosyaTest fixes the processing date. kisi writes a person, a selected ListeSor
// row and a January ledger row straight into the year database, so pay and report have data
// without a calc. gecici rebuilds the temporary-file name a given process would write through, and
// bitmisSurec supplies the pid of an ended process, giving a leftover whose writer is gone. The
// tests check owner-only permissions, removal of dead leftovers while live ones stay, bank-file
// and import refusals, and that a refused import or report writes nothing. kBaskalari gathers
// every group and other permission bit, and a written file must carry none of them.
constexpr QFileDevice::Permissions kBaskalari = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
const QString kIban = QStringLiteral("TR330006100519786457841326");

class CliDosyaTest : public CliHarness {
protected:
    // Every command in this fixture runs with the 31.01.2024 processing date.
    CliRun cli(const QStringList &command) { return CliHarness::cli(QStringLiteral("31.01.2024"), command); }
    void kisi(int no, const QString &soyadi, const QString &hesap, const QString &kimlik) {
        TEdbDatabase &db = yearDb();
        db.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, KayitTipi, PerAdi, Soyadi, BankHesNo, KimlikNo) "
                               "VALUES (?, 1, 'Ayşe', ?, ?, ?)")
                    .arg(Q("Person")),
                {no, soyadi, hesap, kimlik});
        // Sets the person's row in ListeSor as selected directly, with no select command.
        db.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, Selected) VALUES (?, TRUE)").arg(Q("ListeSor")), {no});
        // This is a month-1 row of IslemTipi 2, and NetOdenen is 1000 plus the number, for example
        // 1001 for person 1, so each person has a distinct non-zero amount.
        db.Exec(QStringLiteral("INSERT INTO %1 (IslemAyi, IslemTipi, KayitNo, HesapAyi, NetOdenen) "
                               "VALUES (1, 2, ?, 1, ?)")
                    .arg(Q("Defter")),
                {no, 1000.0 + no});
        // Closes the year database before the next CLI call.
        db.Close();
    }
    QStringList kisiler(const QString &kolonlar) {
        QStringList l;
        // Each result line joins the first two selected columns with a space, ordered by KayitNo.
        QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY KayitNo").arg(kolonlar, Q("Person")));
        while (q.next()) l << q.value(0).toString() + u' ' + q.value(1).toString();
        q.finish();
        yearDb().Close();
        return l;
    }
    // The temporary file a write of process `pid` on this machine uses.
    static QString gecici(const QString &klasor, qint64 pid) {
        // qChecksum gives a 16-bit value, so this is always four lowercase hex digits,
        // zero-padded; for example 0x3a becomes 003a.
        const QString makine =
            QStringLiteral("%1").arg(qChecksum(QSysInfo::machineHostName().toUtf8()), 4, 16, QLatin1Char('0'));
        // The leading dot makes the name hidden, which is why the directory listing below asks for
        // QDir::Hidden.
        return klasor + QStringLiteral("/.velkora-%1-%2-Kx81ab.tmp").arg(makine).arg(pid);
    }
    static qint64 bitmisSurec() {
        QProcess p;
        p.start(QStringLiteral("true"), QStringList());
        // The pid is read while the process runs and returned only after it has exited, so it
        // names a writer that is no longer alive.
        const qint64 pid = p.processId();
        p.waitForFinished();
        return pid;
    }
};

TEST_P(CliDosyaTest, WrittenFilesAreTheOwnersOnlyAndLeftoversOfAKilledWriteGo) {
    ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
    kisi(1, QStringLiteral("Yılmaz"), kIban, QStringLiteral("12345678196"));
    const QString d = files->path();
    const QString olu = gecici(d, bitmisSurec());
    // This test's own pid belongs to a running process, so its leftover must survive every
    // command.
    const QString canli = gecici(d, QCoreApplication::applicationPid());  // a write still running
    const QStringList odeme{QStringLiteral("pay"), QStringLiteral("--kind"), QStringLiteral("aylik"),
                            QStringLiteral("--bank")};
    // Six commands each write one target into the files directory: a table export, two bank
    // payment files (text and xlsx), a report as xlsx and as pdf, and a defaults export.
    const struct {
        QStringList komut;
        QString hedef;
    } durumlar[] = {
        {{QStringLiteral("export"), QStringLiteral("Person"), QStringLiteral("--dir"), d},
         file(QStringLiteral("Velkor~Okul^Person.csv"))},
        {odeme + QStringList{QStringLiteral("Finansbank"), QStringLiteral("--out"), file(QStringLiteral("f.txt"))},
         file(QStringLiteral("f.txt"))},
        {odeme +
             QStringList{QStringLiteral("Garanti Bankası"), QStringLiteral("--out"), file(QStringLiteral("g.xlsx"))},
         file(QStringLiteral("g.xlsx"))},
        {{QStringLiteral("report"), QStringLiteral("3"), QStringLiteral("--out"), file(QStringLiteral("b.xlsx"))},
         file(QStringLiteral("b.xlsx"))},
        {{QStringLiteral("report"), QStringLiteral("3"), QStringLiteral("--out"), file(QStringLiteral("b.pdf"))},
         file(QStringLiteral("b.pdf"))},
        {{QStringLiteral("defaults"), QStringLiteral("export"), QStringLiteral("sendika"),
          file(QStringLiteral("s.csv"))},
         file(QStringLiteral("s.csv"))},
    };
    for (const auto &c : durumlar) {
        SCOPED_TRACE(c.komut.join(' ').toStdString());
        // Before each command the target and both leftovers are refilled with "eski" and made
        // group- and world-readable. The permission check can then pass only if the write resets
        // the bits.
        for (const QString &yol : {c.hedef, olu, canli}) {
            write(yol, "eski");
            ASSERT_TRUE(QFile::setPermissions(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        const CliRun r = cli(c.komut);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The target's old contents must be replaced, not kept.
        EXPECT_NE(read(c.hedef), QByteArray("eski"));
        EXPECT_EQ(QFileInfo(c.hedef).permissions() & kBaskalari, QFileDevice::Permissions());
        EXPECT_FALSE(QFile::exists(olu));
        EXPECT_TRUE(QFile::exists(canli));
        // After the run, the live leftover is the only hidden .velkora-* file in the directory.
        EXPECT_TRUE(QDir(d).entryList({QStringLiteral(".velkora-*")}, QDir::Files | QDir::Hidden) ==
                    QStringList{QFileInfo(canli).fileName()});
    }
}

TEST_P(CliDosyaTest, BankFilesAreRefusedForWrongIdentityNumbersAndFieldsThatDoNotFit) {
    ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
    // An account stored lower case by an older version.
    kisi(1, QStringLiteral("Çelik"), kIban.toLower(), QStringLiteral("24508418755"));
    kisi(2, QStringLiteral("Şahin"), kIban, QStringLiteral("1234567890"));
    const auto ode = [&](const QString &banka, const QString &yol) {
        return cli({QStringLiteral("pay"), QStringLiteral("--kind"), QStringLiteral("aylik"), QStringLiteral("--bank"),
                    banka, QStringLiteral("--out"), yol});
    };
    const QString ak = file(QStringLiteral("ak.txt"));
    // Each of the three bank formats gives exit code 1, reports both persons by S.No and name, and
    // writes no file.
    for (const QString &banka : {QStringLiteral("Akbank"), QStringLiteral("Vakıfbank"), QStringLiteral("Finansbank")}) {
        SCOPED_TRACE(banka.toStdString());
        const CliRun r = ode(banka, ak);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("S.No 1, Ayşe Çelik: T.C. Kimlik No hatalı"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("S.No 2, Ayşe Şahin: T.C. Kimlik No 11 haneli")))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(ak));
    }

    // Put right, the file is written with the IBAN as banks take it.
    yearDb().Exec(QStringLiteral("UPDATE %1 SET KimlikNo = '12345678264' WHERE KayitNo = 1").arg(Q("Person")));
    yearDb().Exec(QStringLiteral("UPDATE %1 SET KimlikNo = '12345678332' WHERE KayitNo = 2").arg(Q("Person")));
    yearDb().Close();
    const CliRun iyi = ode(QStringLiteral("Akbank"), ak);
    ASSERT_EQ(iyi.code, 0) << iyi.err.toStdString();
    // The exact upper-case account appears twice, so the lower-case stored value was written in
    // upper case.
    EXPECT_EQ(read(ak).count(kIban.toLatin1()), 2) << read(ak).toStdString();

    // A branch code wider than İş Bankası's field is never cut.
    module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
    module->DBDataDir.Exec(QStringLiteral("UPDATE %1 SET SubeKodu = '98765'").arg(Q("BankBil")));
    module->DBDataDir.Close();
    const QString is = file(QStringLiteral("is.txt"));
    const CliRun uzun = ode(QStringLiteral("İş Bankası"), is);
    EXPECT_EQ(uzun.code, 1);
    EXPECT_TRUE(uzun.err.contains(QStringLiteral("Şube Kodu (98765) 4 karakterden uzun"))) << uzun.err.toStdString();
    EXPECT_FALSE(QFile::exists(is));
}

TEST_P(CliDosyaTest, ImportRefusesLineBreaksInNamesAndStoresIbansAsBanksTakeThem) {
    ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
    const QString csv = file(QStringLiteral("Person.csv"));
    const auto aktar = [&] {
        return cli({QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"), csv});
    };
    // The surnames carry a quoted CRLF, a quoted LF, a tab and an escape byte, and each is refused
    // with the same Soyadi message.
    for (const char *ad : {"\"Yıl\r\nmaz\"", "\"Yıl\nmaz\"", "Yıl\tmaz", "Yıl\x1bmaz"}) {
        SCOPED_TRACE(ad);
        write(csv, QByteArray("KayitNo;KayitTipi;PerAdi;Soyadi;BankHesNo\n1;1;Ayşe;Kaya;\n2;1;Ali;") + ad + ";\n");
        const CliRun r = aktar();
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("Soyadi alanında satır sonu ya da denetim karakteri olamaz")))
            << r.err.toStdString();
        // Person 1's valid line is not stored either, so the whole import is refused.
        EXPECT_TRUE(kisiler(QStringLiteral("PerAdi, Soyadi")).isEmpty());
    }
    // A lower-case IBAN with spaces is stored as the compact upper-case kIban, and a non-IBAN
    // account is kept unchanged.
    write(csv,
          "KayitNo;KayitTipi;PerAdi;Soyadi;BankHesNo\n1;1;Ayşe;Kaya;tr33 0006 1005 1978 6457 8413 26\n"
          "2;1;Ali;Yılmaz;12-345-67\n");
    const CliRun r = aktar();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(kisiler(QStringLiteral("Soyadi, BankHesNo")),
              (QStringList{QStringLiteral("Kaya ") + kIban, QStringLiteral("Yılmaz 12-345-67")}));
}

TEST_P(CliDosyaTest, DefaultsImportRefusesAnInvalidByteAsImportDoes) {
    ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
    const QString yol = file(QStringLiteral("Sendika.csv"));
    ASSERT_EQ(cli({QStringLiteral("defaults"), QStringLiteral("export"), QStringLiteral("sendika"), yol}).code, 0);
    const QByteArray iyi = read(yol);
    ASSERT_FALSE(iyi.isEmpty());
    // Appends a line holding an invalid byte after the valid exported rows.
    write(yol, iyi + "\"Eğitim Şişli Öğretmen\xff\"\n");
    const CliRun defaults = cli({QStringLiteral("defaults"), QStringLiteral("import"), QStringLiteral("sendika"), yol});
    EXPECT_EQ(defaults.code, 1);
    EXPECT_TRUE(defaults.err.contains(QStringLiteral("karakter kodlaması karışık"))) << defaults.err.toStdString();
    const QString sonra = file(QStringLiteral("Sonra.csv"));
    ASSERT_EQ(cli({QStringLiteral("defaults"), QStringLiteral("export"), QStringLiteral("sendika"), sonra}).code, 0);
    // Re-exporting gives the original bytes, so none of the refused file was taken in.
    EXPECT_EQ(read(sonra), iyi);
}

TEST_P(CliDosyaTest, AHostileReportTemplateIsRefusedNamingTheFile) {
    ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
    kisi(1, QStringLiteral("Yılmaz"), kIban, QStringLiteral("12345678196"));
    // Builds 30000 nested opening sections followed by as many closings, far deeper than the 16
    // levels the error message names.
    const QString html = QStringLiteral("{{#a}}").repeated(30000) + QStringLiteral("{{/a}}").repeated(30000);
    const QDir prg(homePath() + QStringLiteral("PrgData"));
    const QStringList sablonlar = prg.entryList({QStringLiteral("*.vkr")});
    ASSERT_FALSE(sablonlar.isEmpty());
    // Every .vkr template in PrgData is overwritten, whichever one report 3 loads.
    for (const QString &ad : sablonlar)
        write(prg.filePath(ad), "{\"bicim\": \"velkora-rapor\", \"surum\": 1, \"bantlar\": {\"ozet\": {\"html\": \"" +
                                    html.toUtf8() + "\"}}}");
    const QString pdf = file(QStringLiteral("b.pdf"));
    const CliRun r = cli({QStringLiteral("report"), QStringLiteral("3"), QStringLiteral("--out"), pdf});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Rapor şablonu hatalı: "))) << r.err.left(300).toStdString();
    // The error names the .vkr file and the JSON path of the offending html field.
    EXPECT_TRUE(r.err.contains(QStringLiteral(".vkr, \"bantlar.ozet.html\": bölümler 16 kattan derin")))
        << r.err.left(300).toStdString();
    // A refused template leaves no PDF behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

VELKORA_ON_BOTH_ENGINES(CliDosyaTest);

}  // namespace
