// velkora-cli year-end and renumber, end to end on both engines.
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <memory>
#include <vector>

#include "CliHarness.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {

// Fixture for year-end and renumber; each test passes its own date to the harness's cli.
class CliYilSonuTest : public CliHarness {
protected:
    // Asks the module whether the database of a folder such as "Okul\\2025" exists, without
    // opening it.
    bool exists(const QString &dir) { return module->DatabaseExists(module->DatabaseNameFor(dir)); }
};

TEST_P(CliYilSonuTest, YearEndBuildsTheNextYearAndReplacesItOnlyWhenTold) {
    ASSERT_EQ(cli("31.12.2024", {"open"}).code, 0);
    exec(
        "INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KayitTipi) VALUES (1, 'Ayşe', 'Yılmaz', 1), "
        "(2, 'Oya', 'Kaya', 2), (3, 'Ali', 'Şen', 0)");
    // Person 1's enforcement row carries 1000 - 300 = 700 into 2025 with KesToplam null; person
    // 2's row does not carry over.
    exec(
        "INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, Kesilecek, KesToplam) VALUES (1, 1, 1000, 300), "
        "(2, 1, 50, 10)");

    // One day before the year's end, year-end is refused, the error names 31.12.2024, and no 2025
    // is made.
    const CliRun early = cli("30.12.2024", {"year-end"});
    EXPECT_EQ(early.code, 1);
    EXPECT_TRUE(early.err.contains("31.12.2024")) << early.err.toStdString();
    EXPECT_FALSE(exists("Okul\\2025"));

    const CliRun r = cli("31.12.2024", {"year-end"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Person: 2 satır")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("2025 yılı oluşturuldu")) << r.out.toStdString();
    // A second database object on the 2025 folder, separate from the module's year database, used
    // for every read of the new year.
    TEdbDatabase y("CliYeni");
    module->DatabaseCreate(y, "Okul\\2025");
    EXPECT_EQ(rows(y, "SELECT KayitNo, PerAdi FROM \"Person\" ORDER BY KayitNo"), (QStringList{"1 Ayşe", "3 Ali"}));
    EXPECT_EQ(rows(y, "SELECT KayitNo, Kesilecek, KesToplam FROM \"IcraKes\""), (QStringList{"1 700 <null>"}));
    // The new year is marked by hand, so the later runs show whether it was overwritten.
    y.Exec("UPDATE \"Person\" SET PerAdi = 'Elle' WHERE KayitNo = 1");
    y.Close();

    // With 2025 already present, year-end is refused with a hint to --replace, and the mark
    // survives.
    const CliRun again = cli("31.12.2024", {"year-end"});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("--replace")) << again.err.toStdString();
    EXPECT_EQ(rows(y, "SELECT PerAdi FROM \"Person\" WHERE KayitNo = 1"), QStringList{"Elle"});

    // With --replace the existing 2025 is moved aside ("kenara alındı") and rebuilt from 2024, so
    // the mark is gone.
    const CliRun replaced = cli("31.12.2024", {"year-end", "--replace"});
    ASSERT_EQ(replaced.code, 0) << replaced.err.toStdString();
    EXPECT_TRUE(replaced.out.contains("kenara alındı")) << replaced.out.toStdString();
    EXPECT_EQ(rows(y, "SELECT PerAdi FROM \"Person\" WHERE KayitNo = 1"), QStringList{"Ayşe"});
    // The year the tool worked in is unchanged.
    EXPECT_EQ(rows(yearDb(), "SELECT COUNT(*) FROM \"Person\""), QStringList{"3"});

    // --replace is refused by renumber as a usage error.
    EXPECT_EQ(cli("31.12.2024", {"renumber", "--replace"}).code, 2);
}

TEST_P(CliYilSonuTest, TwoYearEndsAtOnceMakeTheYearOnceAndTheSecondIsRefused) {
    ASSERT_EQ(cli("31.12.2024", {"open"}).code, 0);
    exec("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KayitTipi) VALUES (1, 'Ayşe', 'Yılmaz', 1)");
    std::vector<std::unique_ptr<QProcess>> ps;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(cliProgram());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both processes get VELKORA_KILIT_BEKLEME_MS of 60000, inside the 120000 ms that finish
        // waits.
        env.insert("VELKORA_KILIT_BEKLEME_MS", "60000");
        p->setProcessEnvironment(env);
        p->setArguments({"--home", homePath(), "--institution", "Okul", "--date", "31.12.2024", "year-end"});
        // Both are started before either is waited on, so the two year-ends run at the same time.
        p->start();
        p->closeWriteChannel();
        ps.push_back(std::move(p));
    }
    QStringList codes;
    QString refusal;
    for (auto &p : ps) {
        const CliRun r = finish(*p);
        codes << QString::number(r.code);
        if (r.code != 0) refusal = r.err;
    }
    // Sorted, so it does not matter which process wins: one exits 0, the other 1 with "zaten var".
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"0", "1"}));
    EXPECT_TRUE(refusal.contains("zaten var")) << refusal.toStdString();
    // Nothing of the first one's year was moved aside by the second.
    TEdbDatabase y("CliYeni");
    module->DatabaseCreate(y, "Okul\\2025");
    EXPECT_EQ(rows(y, "SELECT PerAdi FROM \"Person\""), QStringList{"Ayşe"});
    QStringList aside;
    {
        // Lists the server's database names with the dialect's SQL; a name containing "ilinen"
        // would show that the second run moved the first one's year aside.
        QSqlQuery q(module->Catalogue());
        ASSERT_TRUE(q.exec(module->Dialect().DatabaseNamesSql()));
        while (q.next())
            if (q.value(0).toString().contains("ilinen")) aside << q.value(0).toString();
    }
    EXPECT_TRUE(aside.isEmpty()) << aside.join(' ').toStdString();
}

// Year-end from 9999 would open the year 10000; it is refused and no such database is made.
TEST_P(CliYilSonuTest, AYearEndThatWouldOpenTheYear10000IsRefused) {
    ASSERT_EQ(cli("31.12.9999", {"open"}).code, 0);
    const CliRun r = cli("31.12.9999", {"year-end"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("10000 yılı açılamaz")) << r.err.toStdString();
    EXPECT_FALSE(exists("Okul\\10000"));
}

// The replacement of an existing next year is killed at each file move and
// removal it makes (found in a first run that was let through); the next
// open of the year finds the old year or the new one, whole.
TEST_P(CliYilSonuTest, AReplacingYearEndKilledAtAnyFileMoveLeavesTheOldOrTheNewYear) {
    // Skipped on PostgreSQL, where the replacement is a single server transaction.
    if (engine() == SqlEngine::PostgreSQL) GTEST_SKIP() << "one transaction of the server renames the schemas";
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(cli("31.12.2024", {"open"}).code, 0);
    exec(
        "INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KayitTipi) VALUES (1, 'Yeni', 'Yılmaz', 1), "
        "(2, 'Yeni', 'Kaya', 1)");
    // The first year-end makes 2025 with both persons named 'Yeni'.
    ASSERT_EQ(cli("31.12.2024", {"year-end"}).code, 0);
    TEdbDatabase y("CliYeni");
    // Renames everyone in 2025 to 'Eski', so the old year and a rebuilt one can be told apart.
    auto markOld = [&] {
        module->DatabaseCreate(y, "Okul\\2025");
        y.Exec("UPDATE \"Person\" SET PerAdi = 'Eski'");
        y.Close();
    };
    markOld();
    // The file moves and removals that the replacement is interrupted at.
    const QString calls = "rename,renameat,renameat2,unlink,unlinkat";
    auto underStrace = [&](const QStringList &options) {
        QProcess p;
        p.setProgram(strace);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        p.setProcessEnvironment(env);
        // -qq quiets strace's own messages; trace= limits the log to the calls above.
        p.setArguments(QStringList{"-qq", "-e", "trace=" + calls} + options +
                       QStringList{"--", cliProgram(), "--home", homePath(), "--institution", "Okul", "--date",
                                   "31.12.2024", "year-end", "--replace"});
        p.start();
        p.closeWriteChannel();
        return finish(p);
    };
    const QString log = file("calls.log");
    // An uninterrupted run logs every call once; each log line starts with the call name before
    // "(".
    ASSERT_EQ(underStrace({"-o", log}).code, 0);
    // Each call as its name and its number among the calls of that name.
    QList<QPair<QString, int>> points;
    {
        QMap<QString, int> seen;
        for (const QByteArray &line : read(log).split('\n')) {
            // A line such as the second unlink becomes the point ("unlink", 2).
            const QString name = QString::fromUtf8(line.left(line.indexOf('(')));
            if (name.isEmpty() || !calls.split(',').contains(name)) continue;
            points.append({name, ++seen[name]});
        }
    }
    ASSERT_FALSE(points.isEmpty());
    for (const auto &point : points) {
        SCOPED_TRACE(QStringLiteral("%1 #%2").arg(point.first).arg(point.second).toStdString());
        markOld();
        // The point's call fails with EIO and the tool gets SIGKILL at that occurrence; its result
        // is not checked, as the kill is expected.
        underStrace({"-o", "/dev/null", "-e",
                     QStringLiteral("inject=%1:error=EIO:signal=KILL:when=%2").arg(point.first).arg(point.second)});
        // After each kill the next open of 2025 must succeed and find both persons 'Eski' or both
        // 'Yeni', never a mix.
        const CliRun opened = cli("31.01.2025", {"open"});
        ASSERT_EQ(opened.code, 0) << opened.err.toStdString();
        const QStringList names = rows(y, "SELECT PerAdi FROM \"Person\" ORDER BY KayitNo");
        EXPECT_TRUE(names == (QStringList{"Eski", "Eski"}) || names == (QStringList{"Yeni", "Yeni"}))
            << names.join(' ').toStdString();
    }
}

TEST_P(CliYilSonuTest, RenumberPutsThePersonsInTheGivenOrderWithTheirRows) {
    ASSERT_EQ(cli("31.01.2024", {"open"}).code, 0);
    exec(
        "INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KayitTipi) VALUES (4, 'Ayşe', 'Yılmaz', 1), "
        "(7, 'Oya', 'Çelik', 1), (9, 'Ali', 'Can', 1)");
    exec(
        "INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi, NetOdenen) VALUES (1, 2, 4, 1, 400), "
        "(1, 2, 7, 1, 700), (1, 2, 9, 1, 900)");

    // An unknown order field and a missing --order are both usage errors.
    const CliRun bad = cli("31.01.2024", {"renumber", "--order", "Boy"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(cli("31.01.2024", {"renumber"}).code, 2);

    // By Soyadi, Can, Çelik and Yılmaz become 1, 2 and 3, and their Defter rows follow them: 9's
    // 900 goes to 1.
    const CliRun r = cli("31.01.2024", {"renumber", "--order", "Soyadi"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("3 kişi yeniden numaralandı.")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Dosyalar tamamlandı.")) << r.out.toStdString();
    const QString sql =
        "SELECT p.KayitNo, p.Soyadi, d.NetOdenen FROM \"Person\" p JOIN \"Defter\" d ON "
        "d.KayitNo = p.KayitNo ORDER BY p.KayitNo";
    EXPECT_EQ(rows(yearDb(), sql), (QStringList{"1 Can 900", "2 Çelik 700", "3 Yılmaz 400"}));

    // Descending by the current numbers 3, 2, 1 turns them into 1, 2, 3, so Yılmaz comes first
    // again.
    ASSERT_EQ(cli("31.01.2024", {"renumber", "--order", "kayitno", "--desc"}).code, 0);
    EXPECT_EQ(rows(yearDb(), sql), (QStringList{"1 Yılmaz 400", "2 Çelik 700", "3 Can 900"}));
}

TEST_P(CliYilSonuTest, ARenumberingKilledHalfWayLeavesTheOldNumbers) {
    ASSERT_EQ(cli("31.01.2024", {"open"}).code, 0);
    // Enough ledger rows that the change is still running when it is killed.
    const int persons = 3000;
    {
        TEdbDatabase &db = yearDb();
        TEdbTransaction tr(db);
        QSqlQuery p(db.Db()), d(db.Db());
        p.prepare("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KayitTipi) VALUES (?, ?, 'Soyad', 1)");
        d.prepare("INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi, NetOdenen) VALUES (?, 2, ?, ?, ?)");
        for (int no = 1; no <= persons; ++no) {
            p.addBindValue(no);
            p.addBindValue(QStringLiteral("Ad%1").arg(no));
            ASSERT_TRUE(p.exec());
            for (int ay = 1; ay <= 12; ++ay) {
                d.addBindValue(ay);
                d.addBindValue(no);
                d.addBindValue(ay);
                d.addBindValue(no * 100 + ay);
                ASSERT_TRUE(d.exec());
            }
        }
        tr.Commit();
    }
    // Counts rows whose net still matches its person's number; a half-done renumbering would break
    // some matches and bring the count below 36000.
    const QString sql =
        "SELECT COUNT(*) FROM \"Person\" p JOIN \"Defter\" d ON d.KayitNo = p.KayitNo "
        "WHERE d.NetOdenen = p.KayitNo * 100 + d.IslemAyi";
    const QStringList whole{QString::number(persons * 12)};
    ASSERT_EQ(rows(yearDb(), sql), whole);

    QProcess p;
    p.setProgram(cliProgram());
    p.setArguments({"--home", homePath(), "--institution", "Okul", "--date", "31.01.2024", "renumber", "--order",
                    "kayitno", "--desc"});
    p.start();
    QString out;
    // Output is read until the tool reports changing Defter, or until it stops, then it is killed
    // mid-change.
    while (!out.contains("Defter dosyası değiştiriliyor...") && p.state() != QProcess::NotRunning &&
           p.waitForReadyRead(60000))
        out += QString::fromUtf8(p.readAllStandardOutput());
    p.kill();
    p.waitForFinished();
    // A normal exit means the renumbering finished first, and the test cannot show a rollback.
    if (p.exitStatus() != QProcess::CrashExit) GTEST_SKIP() << "the renumbering ended before it could be killed";
    // Person and the tables before the ledger were changed in the killed transaction: none of it stays.
    EXPECT_EQ(rows(yearDb(), sql), whole);
    // Person 1 is still Ad1, so the Person changes were undone along with the rest.
    EXPECT_EQ(rows(yearDb(), "SELECT PerAdi FROM \"Person\" WHERE KayitNo = 1"), QStringList{"Ad1"});
}

VELKORA_ON_BOTH_ENGINES(CliYilSonuTest);

}  // namespace
