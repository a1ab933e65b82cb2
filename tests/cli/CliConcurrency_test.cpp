// Several velkora-cli processes on one home at once, and institution names
// that the engine would fold or cut, on the test's engine.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "CliHarness.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace {

// The fixture starts velkora-cli processes itself, so several can run at once, each with its own
// lock wait.
class CliConcurrencyTest : public CliHarness {
protected:
    // Every process gets the shared home, the institution and the date 31.01.2024. That makes
    // January the work month, matching IslemAyi 1 in the payroll rows.
    QStringList args(const QString &institution, const QStringList &command) const {
        return QStringList{QStringLiteral("--home"),        homePath(),
                           QStringLiteral("--institution"), institution,
                           QStringLiteral("--date"),        QStringLiteral("31.01.2024")} +
               command;
    }
    // Starts a process without waiting for it. lockWaitMs reaches the child as
    // VELKORA_KILIT_BEKLEME_MS, the year lock's wait. The default of 20 s lets overlapping
    // processes wait their turn, while the held-lock test passes 1500 to see the refusal quickly.
    std::unique_ptr<QProcess> start(const QStringList &arguments, int lockWaitMs = 20000) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(cliProgram());
        p->setArguments(arguments);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELKORA_KILIT_BEKLEME_MS"), QString::number(lockWaitMs));
        p->setProcessEnvironment(env);
        p->start();
        // With its input closed, the child reads end of input at once instead of waiting on the
        // test.
        p->closeWriteChannel();
        return p;
    }
    CliRun cli(const QString &institution, const QStringList &command, int lockWaitMs = 20000) {
        auto p = start(args(institution, command), lockWaitMs);
        return finish(*p);
    }
    // Runs the same command in `count` processes started together.
    std::vector<CliRun> together(int count, const QString &institution, const QStringList &command) {
        std::vector<std::unique_ptr<QProcess>> ps;
        // All processes start before the first one is waited for, so their runs overlap. Results
        // come back in starting order.
        for (int i = 0; i < count; ++i) ps.push_back(start(args(institution, command)));
        std::vector<CliRun> runs;
        for (auto &p : ps) runs.push_back(finish(*p));
        return runs;
    }

    int count(const QString &sql) {
        QSqlQuery q = yearDb().Exec(sql);
        // -1 marks a query that returned no row, which no count can equal.
        const int n = q.next() ? q.value(0).toInt() : -1;
        q.finish();
        return n;
    }
    // Persons 1..n, selected, each with an account 10000000 + n and a net
    // of 1000,50 + n; their surnames sort against their numbers.
    void payroll(int persons) {
        TEdbDatabase &db = yearDb();
        // All the inserts share one transaction that is committed once. The transaction object is
        // destroyed before the database is closed.
        auto tx = std::make_unique<TEdbTransaction>(db);
        for (int no = 1; no <= persons; ++no) {
            db.Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, KayitTipi, PerAdi, Soyadi, BankHesNo) "
                                   "VALUES (?, 1, ?, ?, ?)"),
                    {no, QStringLiteral("Ad%1").arg(no), QStringLiteral("S%1").arg(persons + 1 - no, 4, 10, QChar('0')),
                     QString::number(10000000 + no)});
            // ListeSor marks every person as selected.
            db.Exec(QStringLiteral("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (?, TRUE)"), {no});
            // The net for person n is 1000.5 + n in month 1, so person 7 gets 1007.5.
            db.Exec(QStringLiteral("INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi, NetOdenen) "
                                   "VALUES (1, 2, ?, 1, ?)"),
                    {no, 1000.5 + no});
        }
        tx->Commit();
        tx.reset();
        db.Close();
    }
    static QByteArray personFile(int persons) {
        QByteArray b = "KayitNo;KayitTipi;PerAdi;Soyadi\n";
        // The file has a header and one row per number, all with the same surname.
        for (int i = 1; i <= persons; ++i) b += QByteArray::number(i) + ";1;Ad" + QByteArray::number(i) + ";Soyadı\n";
        return b;
    }
};

TEST_P(CliConcurrencyTest, SimultaneousFirstOpensCreateTheYearOnce) {
    // Four processes open a year that does not exist yet. Creation runs under the creation lock,
    // so none may fail or report that something already exists.
    const std::vector<CliRun> runs = together(4, QStringLiteral("Okul"), {QStringLiteral("open")});
    for (const CliRun &r : runs) {
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("exists"))) << r.err.toStdString();
    }
    // A single ParamFile row shows the first rows were written once, not once per process.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Param\" WHERE Name = 'ParamFile'")), 1);
    // Every table of the year is there once and usable.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 0);
    // The version table must list Person once.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM ") + Q(EdbVersionTable) + QStringLiteral(" WHERE Name = 'Person'")),
        1);
}

TEST_P(CliConcurrencyTest, AYearWithSeveralParameterRowsIsReadFromTheFirstAndCleanedOnSave) {
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    // What simultaneous creators of an older version left: a second, different row.
    {
        // Copies the existing parameter text and inserts a 9 after "Aylık Katsayı=", so the second
        // row differs from the first.
        QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT Info FROM \"Param\" WHERE Name = 'ParamFile'"));
        ASSERT_TRUE(q.next());
        QByteArray other = q.value(0).toByteArray();
        q.finish();
        other.replace("Aylık Katsayı=", "Aylık Katsayı=9");
        yearDb().Exec(QStringLiteral("INSERT INTO \"Param\" (Name, Info) VALUES (?, ?)"),
                      {QStringLiteral("ParamFile"), other});
        yearDb().Close();
    }
    // The export must come from the first row, so the text with the 9 never appears in it.
    const CliRun before = cli(QStringLiteral("Okul"), {QStringLiteral("params-export"), file(QStringLiteral("a.val"))});
    ASSERT_EQ(before.code, 0) << before.err.toStdString();
    QFile a(file(QStringLiteral("a.val")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray first = a.readAll();
    EXPECT_FALSE(QString::fromUtf8(first).contains(QStringLiteral("Aylık Katsayı=9")));

    // Importing the exported text saves the parameters, and the save must leave a single ParamFile
    // row.
    write(file(QStringLiteral("b.val")), first);
    const CliRun imp = cli(QStringLiteral("Okul"), {QStringLiteral("params-import"), file(QStringLiteral("b.val"))});
    ASSERT_EQ(imp.code, 0) << imp.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Param\" WHERE Name = 'ParamFile'")), 1);
}

TEST_P(CliConcurrencyTest, AHeldYearMakesImportsAndRunsWaitThenNameTheHolder) {
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    // The import reads Person.csv of the folder it is given.
    QDir(files->path()).mkpath(QStringLiteral("p3"));
    QDir(files->path()).mkpath(QStringLiteral("p5"));
    write(file(QStringLiteral("p3/Person.csv")), personFile(3));
    write(file(QStringLiteral("p5/Person.csv")), personFile(5));
    auto import = [&](const QString &name) {
        return QStringList{QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"), file(name)};
    };
    // The 3-person import, the selection and the parameter export prepare the inputs the refused
    // commands below take.
    const CliRun first = cli(QStringLiteral("Okul"), import(QStringLiteral("p3/Person.csv")));
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const CliRun sel =
        cli(QStringLiteral("Okul"), {QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylik")});
    ASSERT_EQ(sel.code, 0) << sel.err.toStdString();
    const CliRun pexp = cli(QStringLiteral("Okul"), {QStringLiteral("params-export"), file(QStringLiteral("p.val"))});
    ASSERT_EQ(pexp.code, 0) << pexp.err.toStdString();
    // Opens the year on the test's own module, because the lock below is taken for the year open
    // there.
    yearDb();
    {
        // The user name is set only while the lock is taken, when the holder writes it into the
        // catalogue with the operation. It is cleared at once so later code in the test records no
        // user.
        TYilKilidi::ProgramKullanicisi = QStringLiteral("Ayşe");
        TYilKilidi held(*module, QStringLiteral("Bordro hesaplama"));
        TYilKilidi::ProgramKullanicisi.clear();
        for (const QStringList &command :
             {import(QStringLiteral("p5/Person.csv")), QStringList{QStringLiteral("calc")},
              QStringList{QStringLiteral("params-import"), file(QStringLiteral("p.val"))},
              QStringList{QStringLiteral("renumber"), QStringLiteral("--order"), QStringLiteral("Soyadi")},
              QStringList{QStringLiteral("pay"), QStringLiteral("--kind"), QStringLiteral("aylik"),
                          QStringLiteral("--bank"), QStringLiteral("finansbank"), QStringLiteral("--out"),
                          file(QStringLiteral("odeme.txt"))},
              QStringList{QStringLiteral("cash")}}) {
            SCOPED_TRACE(command.first().toStdString());
            QElapsedTimer t;
            t.start();
            // Each command waits 1500 ms for the held year and then exits with 1.
            const CliRun r = cli(QStringLiteral("Okul"), command, 1500);
            EXPECT_EQ(r.code, 1) << r.out.toStdString();
            // At least 1.5 s must have passed, which shows the process waited the whole time
            // instead of failing at once. The message gives that wait as "1,5 saniye", with a
            // decimal comma.
            EXPECT_GE(t.elapsed(), 1500);
            // The message must name the operation, the user and the start time that the holder
            // stored.
            for (const QString &part : {QStringLiteral("Bu yıl şu anda kullanımda: Bordro hesaplama"),
                                        QStringLiteral("program kullanıcısı Ayşe"), QStringLiteral("tarihinden beri"),
                                        QStringLiteral("1,5 saniye beklendi")})
                EXPECT_TRUE(r.err.contains(part)) << part.toStdString() << "\n" << r.err.toStdString();
        }
        // There are still 3 persons and no ledger rows, so neither the import nor the run changed
        // anything while it was refused.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 3);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Defter\"")), 0);
    }
    // Released: the import goes through.
    const CliRun r = cli(QStringLiteral("Okul"), import(QStringLiteral("p5/Person.csv")), 1500);
    // Once the lock has gone out of scope, the same import with the same short wait succeeds and
    // brings in 5 persons.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 5);
}

// Renumbering reverses the persons' numbers while the payment table is
// built: every account of the bank file must stand beside its own person's
// net, and nobody may be left out, whichever of the two ran first.
TEST_P(CliConcurrencyTest, APaymentDuringARenumberingPaysEveryPersonTheirOwnNet) {
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    const int persons = 800;
    payroll(persons);
    QMap<QByteArray, QByteArray> netOfAccount;
    // This is the expected content per person: the account right-justified to 26 characters with
    // zeros, and the net with 15 integer digits. Person 7 gives account 00…0010000007 and net
    // 000000000001007.50.
    for (int no = 1; no <= persons; ++no)
        netOfAccount.insert(QByteArray::number(10000000 + no).rightJustified(26, '0'),
                            QStringLiteral("%1.50").arg(1000 + no, 15, 10, QChar('0')).toLatin1());
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        QStringList renumber{QStringLiteral("renumber"), QStringLiteral("--order"), QStringLiteral("Soyadi")};
        // Odd trials sort in descending order, so consecutive trials order the same surnames in
        // opposite ways.
        if (trial % 2 == 1) renumber << QStringLiteral("--desc");
        const QString out = file(QStringLiteral("odeme%1.txt").arg(trial));
        // The renumbering and the payment start together, so either one may take the year first.
        auto r = start(args(QStringLiteral("Okul"), renumber));
        auto p = start(args(QStringLiteral("Okul"),
                            {QStringLiteral("pay"), QStringLiteral("--kind"), QStringLiteral("aylik"),
                             QStringLiteral("--bank"), QStringLiteral("finansbank"), QStringLiteral("--out"), out}));
        // Both must succeed, which means the later one waited for the other instead of being
        // refused.
        const CliRun renumbered = finish(*r);
        const CliRun paid = finish(*p);
        ASSERT_EQ(renumbered.code, 0) << renumbered.err.toStdString();
        ASSERT_EQ(paid.code, 0) << paid.err.toStdString();
        QMap<QByteArray, QByteArray> written;
        for (const QByteArray &line : read(out).split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            // Each line must be 45 characters long. The first 26 hold the account and the next 18
            // the net, and only those two parts are compared.
            ASSERT_EQ(line.size(), 45) << line.toStdString();
            written.insert(line.left(26), line.mid(26, 18));
        }
        // 800 distinct accounts means nobody was left out; a repeated account would overwrite its
        // entry and lower the count.
        EXPECT_EQ(written.size(), persons);
        int wrong = 0;
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            wrong += netOfAccount.value(it.key()) != it.value();
        EXPECT_EQ(wrong, 0);
    }
}

// An export of the persons and the ledger while a renumbering runs: both
// files come from one state, so every ledger row's number is its person's.
TEST_P(CliConcurrencyTest, AnExportDuringARenumberingReadsOneState) {
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    const int persons = 800;
    payroll(persons);
    // A table's file: its header's columns and its rows, by column name.
    auto table = [](const QString &path) {
        QList<QMap<QString, QString>> rows;
        const QList<QByteArray> lines = read(path).split('\n');
        const QStringList header = QString::fromUtf8(lines.value(0)).trimmed().split(u';');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList v = QString::fromUtf8(lines[i]).trimmed().split(u';');
            // Lines with fewer fields than the header are skipped, such as the empty one after the
            // last newline.
            if (v.size() < header.size()) continue;
            QMap<QString, QString> row;
            for (qsizetype c = 0; c < header.size(); ++c)
                row.insert(QString(header[c]).remove(u'"'), QString(v[c]).remove(u'"'));
            rows << row;
        }
        return rows;
    };
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(trial);
        const QString dir = file(QStringLiteral("disa%1").arg(trial));
        ASSERT_TRUE(QDir().mkpath(dir));
        QStringList renumber{QStringLiteral("renumber"), QStringLiteral("--order"), QStringLiteral("Soyadi")};
        if (trial % 2 == 1) renumber << QStringLiteral("--desc");
        auto r = start(args(QStringLiteral("Okul"), renumber));
        // The export of both tables starts alongside the renumbering.
        auto e = start(args(QStringLiteral("Okul"), {QStringLiteral("export"), QStringLiteral("Person"),
                                                     QStringLiteral("Defter"), QStringLiteral("--dir"), dir}));
        const CliRun renumbered = finish(*r);
        const CliRun exported = finish(*e);
        ASSERT_EQ(renumbered.code, 0) << renumbered.err.toStdString();
        ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
        QString personPath, ledgerPath;
        // The exported file names carry a prefix, so each file is found by how its name ends.
        for (const QString &f : QDir(dir).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            if (f.endsWith(QLatin1String("Person.csv"))) personPath = QDir(dir).filePath(f);
            if (f.endsWith(QLatin1String("Defter.csv"))) ledgerPath = QDir(dir).filePath(f);
        }
        QMap<QString, QString> nameOf;
        for (const auto &p : table(personPath))
            nameOf.insert(p.value(QStringLiteral("KayitNo")), p.value(QStringLiteral("PerAdi")));
        const auto ledger = table(ledgerPath);
        // Each file must hold all 800 persons, and a mix of two states must not drop or repeat any
        // number.
        EXPECT_EQ(nameOf.size(), persons);
        EXPECT_EQ(ledger.size(), persons);
        int wrong = 0;
        for (const auto &d : ledger) {
            // The decimal comma becomes a point. A net of 1007,50 gives 1007.5 − 1000.5 = 7, so
            // the row's KayitNo must belong to Ad7 in the person file.
            const double net = QString(d.value(QStringLiteral("NetOdenen"))).replace(u',', u'.').toDouble();
            wrong +=
                nameOf.value(d.value(QStringLiteral("KayitNo"))) != QStringLiteral("Ad%1").arg(qRound(net - 1000.5));
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_P(CliConcurrencyTest, ImportsStartedTogetherRunOneAfterTheOther) {
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    write(file(QStringLiteral("Person.csv")), personFile(400));
    // Three imports of the same 400 persons overlap. Each must wait instead of failing, and the
    // table ends with 400 rows.
    const std::vector<CliRun> runs = together(3, QStringLiteral("Okul"),
                                              {QStringLiteral("import"), QStringLiteral("Person"),
                                               QStringLiteral("--from"), file(QStringLiteral("Person.csv"))});
    for (const CliRun &r : runs) EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 400);
}

TEST_P(CliConcurrencyTest, NamesThatShareADatabaseNameOrCannotBeStoredAreRefused) {
    struct Case {
        QString first;   // opened before, empty for none
        QString second;  // refused
        QString message;
    } cases[] = {
        {QStringLiteral("Kurum.1"), QStringLiteral("Kurum:1"), QStringLiteral("“Kurum.1” kurumuna ait")},
        {QStringLiteral("Çamlık"), QStringLiteral("Camlık"), QStringLiteral("“Çamlık” kurumuna ait")},
        // The converted spelling of a recorded name is another name too.
        {QStringLiteral("Kurum.1"), QStringLiteral("Kurum_1"), QStringLiteral("“Kurum.1” kurumuna ait")},
        {QStringLiteral("Çankaya"), QStringLiteral("Cankaya"), QStringLiteral("“Çankaya” kurumuna ait")},
        {{}, QStringLiteral("Okul\tA"), QStringLiteral("denetim karakteri")},
        {{}, QStringLiteral("Okul\nA"), QStringLiteral("denetim karakteri")},
        {{},
         QStringLiteral("Okul\x1b"
                        "A"),
         QStringLiteral("denetim karakteri")},
        {{},
         QStringLiteral("Okul\x7f"
                        "A"),
         QStringLiteral("denetim karakteri")},
    };
    // Opens the first name when there is one, then expects the second name to be refused with the
    // given message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.second.toStdString());
        if (!c.first.isEmpty()) {
            const CliRun r = cli(c.first, {QStringLiteral("open")});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
        const CliRun r = cli(c.second, {QStringLiteral("open")});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // A name with a control character must leave no database behind.
        if (c.first.isEmpty()) {
            EXPECT_FALSE(module->DatabaseExists(module->DatabaseNameFor(c.second)));
        }
        // The first institution keeps working.
        if (!c.first.isEmpty()) {
            EXPECT_EQ(cli(c.first, {QStringLiteral("open")}).code, 0);
        }
    }
}

TEST_P(CliConcurrencyTest, ANameWhoseYearSchemaTheServerWouldCutIsRefusedThere) {
    // 27 × ö is 54 bytes in UTF-8, and the 20 below are 40 bytes. PostgreSQL must refuse the
    // longer name, citing its 63-byte limit, while SQLite opens it.
    const QString longName(27, QChar(0x00F6));  // ö: two bytes each
    const CliRun r = cli(longName, {QStringLiteral("open")});
    if (engine() == SqlEngine::PostgreSQL) {
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("en çok 63 bayt"))) << r.err.toStdString();
        // The refused name leaves no listed database.
        EXPECT_FALSE(module->DatabaseExists(module->DatabaseNameFor(longName)));
    } else {
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
    }
    const QString fits(20, QChar(0x00F6));
    EXPECT_EQ(cli(fits, {QStringLiteral("open")}).code, 0);
}

TEST_P(CliConcurrencyTest, AListedYearWhoseFileIsLostIsNotRecreatedWithoutBeingAsked) {
    if (engine() == SqlEngine::PostgreSQL) GTEST_SKIP() << "the server keeps no files";
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    // The year file's path is taken while the year is open. The file is removed or replaced below.
    const QString path = yearDb().Path();
    yearDb().Close();
    struct Case {
        const char *name;
        QByteArray content;  // null: the file is removed
        QString problem;
    } cases[] = {
        {"missing", QByteArray(), QStringLiteral("dosyası yok")},
        {"empty", QByteArray(""), QStringLiteral("dosyası boş")},
        {"damaged", QByteArray(8192, 'x'), QStringLiteral("dosyası bozuk")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The write-ahead log and shared-memory files are removed too, so the main file alone
        // decides what the open finds.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QFile::remove(path);
        // Null content leaves the file missing, while empty content writes a zero-length file.
        if (!c.content.isNull()) write(path, c.content);
        const CliRun refused = cli(QStringLiteral("Okul"), {QStringLiteral("open")});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains(c.problem)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("--create"))) << refused.err.toStdString();
        // The refusal must neither create a missing file nor change an existing one.
        EXPECT_EQ(QFile::exists(path), !c.content.isNull());
        if (!c.content.isNull()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.content);
        }
        // With --create the year is made again, and its Person table is empty.
        const CliRun created = cli(QStringLiteral("Okul"), {QStringLiteral("--create"), QStringLiteral("open")});
        EXPECT_EQ(created.code, 0) << created.err.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 0);
        yearDb().Close();
        // An empty or damaged file is kept aside under a name containing .bozuk-, while a missing
        // file leaves nothing. The kept files are removed so the next case counts only its own.
        const QStringList kept = QFileInfo(path).dir().entryList({QStringLiteral("*.bozuk-*")}, QDir::Files);
        EXPECT_EQ(kept.isEmpty(), c.content.isNull()) << kept.join(' ').toStdString();
        for (const QString &k : kept) QFile::remove(QFileInfo(path).dir().filePath(k));
    }
}

TEST_P(CliConcurrencyTest, AListedSchemaThatIsLostIsNotRecreatedWithoutBeingAsked) {
    if (engine() == SqlEngine::SQLite) GTEST_SKIP() << "a lost file is the test above";
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    yearDb().Close();
    module->DBDataDir.Close();
    auto schemaExists = [&](const QString &name) {
        // The schema is looked up in the server's pg_namespace, independently of the program's own
        // listing.
        QSqlQuery q(module->Catalogue());
        q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
        q.addBindValue(name);
        return q.exec() && q.next();
    };
    // The year's schema comes first and then the institution's. Each one is dropped directly on
    // the server.
    for (const char *folder : {"Okul\\2024", "Okul"}) {
        SCOPED_TRACE(folder);
        const QString name = module->DatabaseNameFor(QString::fromUtf8(folder));
        ASSERT_TRUE(schemaExists(name));
        QSqlQuery drop(module->Catalogue());
        ASSERT_TRUE(drop.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Q(name))));
        // Both open and settings must refuse, name the missing schema, point to --create and leave
        // the schema absent.
        for (const QString &command : {QStringLiteral("open"), QStringLiteral("settings")}) {
            const CliRun refused = cli(QStringLiteral("Okul"), {command});
            EXPECT_EQ(refused.code, 1);
            EXPECT_TRUE(refused.err.contains(QStringLiteral("sunucudaki şeması yok: ") + name))
                << refused.err.toStdString();
            EXPECT_TRUE(refused.err.contains(QStringLiteral("--create"))) << refused.err.toStdString();
            EXPECT_FALSE(schemaExists(name));
        }
        // Still listed: the choice of institutions keeps offering it.
        EXPECT_TRUE(module->DatabaseExists(name));
        // With --create the schema is back and its Person table is empty.
        const CliRun created = cli(QStringLiteral("Okul"), {QStringLiteral("--create"), QStringLiteral("open")});
        EXPECT_EQ(created.code, 0) << created.err.toStdString();
        EXPECT_TRUE(schemaExists(name));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 0);
        yearDb().Close();
        module->DBDataDir.Close();
    }
    // Deleting an institution whose schema is lost removes its listing: a
    // new one of the name needs no confirmation.
    const QString data = module->DatabaseNameFor(QStringLiteral("Okul"));
    QSqlQuery drop(module->Catalogue());
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Q(data))));
    // Deleting the listed institution must succeed without its schema and must drop the listing.
    EXPECT_NO_THROW(module->DatabaseDelete(data, false));
    EXPECT_FALSE(module->DatabaseExists(data));
    // A new open of the name then succeeds without --create.
    const CliRun fresh = cli(QStringLiteral("Okul"), {QStringLiteral("open")});
    EXPECT_EQ(fresh.code, 0) << fresh.err.toStdString();
}

TEST_P(CliConcurrencyTest, ASelectionOnADamagedYearFailsInsteadOfListingPart) {
    if (engine() == SqlEngine::PostgreSQL) GTEST_SKIP() << "the server checks its own pages";
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    // 3000 persons fill many pages of the year file.
    write(file(QStringLiteral("Person.csv")), personFile(3000));
    const CliRun imp = cli(QStringLiteral("Okul"), {QStringLiteral("import"), QStringLiteral("Person"),
                                                    QStringLiteral("--from"), file(QStringLiteral("Person.csv"))});
    ASSERT_EQ(imp.code, 0) << imp.err.toStdString();
    const QString path = yearDb().Path();
    yearDb().Close();
    // An empty log means every page is in the main file, so the damage below hits the stored data.
    ASSERT_FALSE(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    // The persons were written last: damage the end of the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // The last third of the file is overwritten with one repeated filler byte.
    f.seek(size - size / 3);
    f.write(QByteArray(size / 3, '\x5a'));
    f.close();
    const CliRun sel =
        cli(QStringLiteral("Okul"), {QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylik")});
    // The selection must fail with 1 and print no count of listed persons.
    EXPECT_EQ(sel.code, 1) << sel.out.toStdString();
    EXPECT_FALSE(sel.out.contains(QStringLiteral("kişi listelendi"))) << sel.out.toStdString();
}

// An import of year and institution tables commits both SQLite files at
// once. The process is killed by strace at an unlink found in a first run
// that was let through: the unlink of the super-journal (the moment when
// both files hold the new pages and neither commit is final), and the next
// one, the year's journal (the year committed, the institution's journal
// still there). A file of its own committed before the other would show
// as one table new and the other old.
TEST_P(CliConcurrencyTest, AnImportOfYearAndInstitutionTablesKilledAtItsCommitChangesBothOrNeither) {
    if (engine() == SqlEngine::PostgreSQL) GTEST_SKIP() << "one schema-spanning transaction of the server";
    // strace is looked up on the search path; without it the test is skipped.
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    // Each folder holds a 200-row person file and a bank file, every row carrying the given name,
    // so a table's names show which import it came from. One command imports both tables.
    auto writeFiles = [&](const QString &folder, const QByteArray &name) {
        const QString dir = file(folder);
        EXPECT_TRUE(QDir().mkpath(dir));
        QByteArray persons = "KayitNo;KayitTipi;PerAdi;Soyadi\n";
        for (int i = 1; i <= 200; ++i) persons += QByteArray::number(i) + ";1;" + name + ";Soyadı\n";
        write(dir + QStringLiteral("/Velkor~Okul^Person.csv"), persons);
        write(dir + QStringLiteral("/Velkor~Okul^BankBil.csv"), "BankaAdi;SubeKodu\n" + name + ";1\n");
        return QStringList{QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("BankBil"),
                           QStringLiteral("--from"), dir + QStringLiteral("/Velkor~Okul^Person.csv")};
    };
    const QStringList importOld = writeFiles(QStringLiteral("eski"), "Eski");
    const QStringList importNew = writeFiles(QStringLiteral("yeni"), "Yeni");
    // Runs the CLI under strace, tracing only unlink calls. The options add an output file or a
    // fault to inject.
    auto underStrace = [&](const QStringList &command, const QStringList &options) {
        QProcess p;
        p.setProgram(strace);
        // The leak checker cannot work under ptrace (a sanitizer build).
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.setArguments(QStringList{QStringLiteral("-qq"), QStringLiteral("-e"), QStringLiteral("trace=unlink")} +
                       options + QStringList{QStringLiteral("--"), cliProgram()} +
                       args(QStringLiteral("Okul"), command));
        p.start();
        p.closeWriteChannel();
        return finish(p);
    };
    // Both tables as they are now: the person names and the bank name.
    auto names = [&] {
        QStringList seen;
        {
            // DISTINCT gives one entry per uniform table: two Eski or two Yeni. A mix shows that
            // only one file committed.
            QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT DISTINCT PerAdi FROM \"Person\""));
            while (q.next()) seen << q.value(0).toString();
        }
        yearDb().Close();
        // The institution database is opened through DatabaseCreate, as in the setup, to read its
        // bank table.
        module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
        {
            QSqlQuery q = module->DBDataDir.Exec(QStringLiteral("SELECT BankaAdi FROM \"BankBil\""));
            while (q.next()) seen << q.value(0).toString();
        }
        module->DBDataDir.Close();
        return seen;
    };
    // Both file paths are read once, and super-journals are looked for in the year's folder.
    const QString yearFile = yearDb().Path();
    const QString yearDir = QFileInfo(yearFile).absolutePath();
    yearDb().Close();
    module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
    const QString institutionFile = module->DBDataDir.Path();
    module->DBDataDir.Close();
    // Byte 18 of an SQLite file is 2 in write-ahead logging, 1 in rollback mode.
    auto walMode = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(19).mid(18, 1) == QByteArray(1, 2);
    };
    // Super-journal files have -mj in their names.
    auto superJournals = [&] { return QDir(yearDir).entryList({QStringLiteral("*-mj*")}, QDir::Files); };

    // An Eski import runs first, then a Yeni import that runs under strace to the end and logs
    // every unlink.
    ASSERT_EQ(cli(QStringLiteral("Okul"), importOld).code, 0);
    const QString log = file(QStringLiteral("unlink.log"));
    const CliRun first = underStrace(importNew, {QStringLiteral("-o"), log});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    // Both files are back in write-ahead logging after the import.
    EXPECT_TRUE(walMode(yearFile));
    EXPECT_TRUE(walMode(institutionFile));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Yeni"), QStringLiteral("Yeni")}));
    // superJournal becomes the position, counting from 1, of the first unlink whose line mentions
    // a super-journal.
    int superJournal = 0;
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        int n = 0;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.startsWith("unlink(")) continue;
            ++n;
            if (line.contains("-mj") && superJournal == 0) superJournal = n;
        }
    }
    ASSERT_GT(superJournal, 0) << "the import wrote no super-journal: its files commit one by one";

    struct Case {
        const char *name;
        int unlink;
        QString expected;
        bool superJournalLeft;
    } cases[] = {
        {"before the commit point", superJournal, QStringLiteral("Eski"), true},
        {"between the two journals", superJournal + 1, QStringLiteral("Yeni"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first restores Eski in both tables.
        ASSERT_EQ(cli(QStringLiteral("Okul"), importOld).code, 0);
        ASSERT_EQ(names(), (QStringList{QStringLiteral("Eski"), QStringLiteral("Eski")}));
        const CliRun killed =
            underStrace(importNew, {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                    QStringLiteral("inject=unlink:error=EIO:signal=KILL:when=%1").arg(c.unlink)});
        EXPECT_NE(killed.code, 0) << killed.err.toStdString();
        EXPECT_EQ(!superJournals().isEmpty(), c.superJournalLeft) << superJournals().join(' ').toStdString();
        EXPECT_EQ(names(), (QStringList{c.expected, c.expected}));
    }
}

// The person table's last leaf page is damaged, so that a scan of it gives
// every person but the last ones before the engine reports the damage.
TEST_P(CliConcurrencyTest, ARunAndAnExportOnADamagedYearFailInsteadOfReadingPart) {
    if (engine() == SqlEngine::PostgreSQL) GTEST_SKIP() << "the server checks its own pages";
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    write(file(QStringLiteral("Person.csv")), personFile(3000));
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"),
                                           file(QStringLiteral("Person.csv"))})
                  .code,
              0);
    const CliRun sel =
        cli(QStringLiteral("Okul"), {QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylik")});
    ASSERT_EQ(sel.code, 0) << sel.err.toStdString();
    ASSERT_TRUE(sel.out.contains(QStringLiteral("3000 kişi seçildi"))) << sel.out.toStdString();
    // The Person table's root page number comes from sqlite_master.
    int root = 0;
    {
        QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Person'"));
        ASSERT_TRUE(q.next());
        root = q.value(0).toInt();
    }
    const QString path = yearDb().Path();
    yearDb().Close();
    // An empty log means the damage reaches pages the engine reads.
    ASSERT_FALSE(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray header = f.read(100);
        // Bytes 16–17 of the header hold the page size big-endian, with 1 standing for 65536.
        const int pageSize =
            (uchar(header[16]) << 8 | uchar(header[17])) == 1 ? 65536 : uchar(header[16]) << 8 | uchar(header[17]);
        // Pages count from 1, so page n starts at (n − 1) × the page size.
        ASSERT_TRUE(f.seek(qint64(root - 1) * pageSize));
        const QByteArray rootPage = f.read(12);
        // Type 0x05 is an interior table page, which means the table spans more than one page.
        ASSERT_EQ(uchar(rootPage[0]), 0x05) << "the person table should span several pages";
        // Bytes 8–11 of an interior page give its right-most child, which holds the highest rows.
        // Zeroing that page damages the end of a scan.
        const quint32 last =
            uchar(rootPage[8]) << 24 | uchar(rootPage[9]) << 16 | uchar(rootPage[10]) << 8 | uchar(rootPage[11]);
        ASSERT_TRUE(f.seek(qint64(last - 1) * pageSize));
        f.write(QByteArray(pageSize, '\0'));
    }
    struct Case {
        const char *name;
        QStringList command;
        QString what;
    } cases[] = {
        {"calculation", {QStringLiteral("calc")}, QStringLiteral("Hesaplama verileri okunamadı")},
        {"export",
         {QStringLiteral("export"), QStringLiteral("Person"), QStringLiteral("--dir"), files->path()},
         QStringLiteral("“Person” tablosu okunamadı")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each command must exit non-zero, name what could not be read and say the database may be
        // damaged.
        const CliRun r = cli(QStringLiteral("Okul"), c.command);
        EXPECT_NE(r.code, 0) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.what)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("veritabanı bozuk olabilir"))) << r.err.toStdString();
    }
    // Nothing was calculated, and no file holds part of the table.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Velkor~Okul^Person.csv"))));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Defter\"")), 0);
}

}  // namespace

// Both the concurrency and the damage cases run on each engine, and the engine-specific ones skip
// where they do not apply.
VELKORA_ON_BOTH_ENGINES(CliConcurrencyTest);
