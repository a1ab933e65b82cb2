// Several velkora-cli processes on one home at once, and institution names
// that the engine would fold or cut, on the test's engine.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "CliHarness.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace {

class CliConcurrencyTest : public CliHarness {
protected:
    QStringList args(const QString &institution, const QStringList &command) const {
        return QStringList{QStringLiteral("--home"),        homePath(),
                           QStringLiteral("--institution"), institution,
                           QStringLiteral("--date"),        QStringLiteral("31.01.2024")} +
               command;
    }
    std::unique_ptr<QProcess> start(const QStringList &arguments, int lockWaitMs = 20000) {
        auto p = std::make_unique<QProcess>();
        p->setProgram(cliProgram());
        p->setArguments(arguments);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELKORA_KILIT_BEKLEME_MS"), QString::number(lockWaitMs));
        p->setProcessEnvironment(env);
        p->start();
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
        for (int i = 0; i < count; ++i) ps.push_back(start(args(institution, command)));
        std::vector<CliRun> runs;
        for (auto &p : ps) runs.push_back(finish(*p));
        return runs;
    }

    int count(const QString &sql) {
        QSqlQuery q = yearDb().Exec(sql);
        const int n = q.next() ? q.value(0).toInt() : -1;
        q.finish();
        return n;
    }
    static QByteArray personFile(int persons) {
        QByteArray b = "KayitNo;KayitTipi;PerAdi;Soyadi\n";
        for (int i = 1; i <= persons; ++i) b += QByteArray::number(i) + ";1;Ad" + QByteArray::number(i) + ";Soyadı\n";
        return b;
    }
};

TEST_P(CliConcurrencyTest, SimultaneousFirstOpensCreateTheYearOnce) {
    const std::vector<CliRun> runs = together(4, QStringLiteral("Okul"), {QStringLiteral("open")});
    for (const CliRun &r : runs) {
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("exists"))) << r.err.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Param\" WHERE Name = 'ParamFile'")), 1);
    // Every table of the year is there once and usable.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM ") + Q(EdbVersionTable) + QStringLiteral(" WHERE Name = 'Person'")),
        1);
}

TEST_P(CliConcurrencyTest, AYearWithSeveralParameterRowsIsReadFromTheFirstAndCleanedOnSave) {
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    // What simultaneous creators of an older version left: a second, different row.
    {
        QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT Info FROM \"Param\" WHERE Name = 'ParamFile'"));
        ASSERT_TRUE(q.next());
        QByteArray other = q.value(0).toByteArray();
        q.finish();
        other.replace("Aylık Katsayı=", "Aylık Katsayı=9");
        yearDb().Exec(QStringLiteral("INSERT INTO \"Param\" (Name, Info) VALUES (?, ?)"),
                      {QStringLiteral("ParamFile"), other});
        yearDb().Close();
    }
    const CliRun before = cli(QStringLiteral("Okul"), {QStringLiteral("params-export"), file(QStringLiteral("a.val"))});
    ASSERT_EQ(before.code, 0) << before.err.toStdString();
    QFile a(file(QStringLiteral("a.val")));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QByteArray first = a.readAll();
    EXPECT_FALSE(QString::fromUtf8(first).contains(QStringLiteral("Aylık Katsayı=9")));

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
    const CliRun first = cli(QStringLiteral("Okul"), import(QStringLiteral("p3/Person.csv")));
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const CliRun sel =
        cli(QStringLiteral("Okul"), {QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylik")});
    ASSERT_EQ(sel.code, 0) << sel.err.toStdString();
    const CliRun pexp = cli(QStringLiteral("Okul"), {QStringLiteral("params-export"), file(QStringLiteral("p.val"))});
    ASSERT_EQ(pexp.code, 0) << pexp.err.toStdString();
    yearDb();
    {
        TYilKilidi::ProgramKullanicisi = QStringLiteral("Ayşe");
        TYilKilidi held(*module, QStringLiteral("Bordro hesaplama"));
        TYilKilidi::ProgramKullanicisi.clear();
        for (const QStringList &command :
             {import(QStringLiteral("p5/Person.csv")), QStringList{QStringLiteral("calc")},
              QStringList{QStringLiteral("params-import"), file(QStringLiteral("p.val"))}}) {
            SCOPED_TRACE(command.first().toStdString());
            QElapsedTimer t;
            t.start();
            const CliRun r = cli(QStringLiteral("Okul"), command, 1500);
            EXPECT_EQ(r.code, 1) << r.out.toStdString();
            EXPECT_GE(t.elapsed(), 1500);
            for (const QString &part : {QStringLiteral("Bu yıl şu anda kullanımda: Bordro hesaplama"),
                                        QStringLiteral("program kullanıcısı Ayşe"), QStringLiteral("tarihinden beri"),
                                        QStringLiteral("1,5 saniye beklendi")})
                EXPECT_TRUE(r.err.contains(part)) << part.toStdString() << "\n" << r.err.toStdString();
        }
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 3);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Defter\"")), 0);
    }
    // Released: the import goes through.
    const CliRun r = cli(QStringLiteral("Okul"), import(QStringLiteral("p5/Person.csv")), 1500);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 5);
}

TEST_P(CliConcurrencyTest, ImportsStartedTogetherRunOneAfterTheOther) {
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    write(file(QStringLiteral("Person.csv")), personFile(400));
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.second.toStdString());
        if (!c.first.isEmpty()) {
            const CliRun r = cli(c.first, {QStringLiteral("open")});
            ASSERT_EQ(r.code, 0) << r.err.toStdString();
        }
        const CliRun r = cli(c.second, {QStringLiteral("open")});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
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
    const QString longName(27, QChar(0x00F6));  // ö: two bytes each
    const CliRun r = cli(longName, {QStringLiteral("open")});
    if (engine() == SqlEngine::PostgreSQL) {
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("en çok 63 bayt"))) << r.err.toStdString();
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
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QFile::remove(path);
        if (!c.content.isNull()) write(path, c.content);
        const CliRun refused = cli(QStringLiteral("Okul"), {QStringLiteral("open")});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains(c.problem)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("--create"))) << refused.err.toStdString();
        EXPECT_EQ(QFile::exists(path), !c.content.isNull());
        if (!c.content.isNull()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.content);
        }
        const CliRun created = cli(QStringLiteral("Okul"), {QStringLiteral("--create"), QStringLiteral("open")});
        EXPECT_EQ(created.code, 0) << created.err.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Person\"")), 0);
        yearDb().Close();
        const QStringList kept = QFileInfo(path).dir().entryList({QStringLiteral("*.bozuk-*")}, QDir::Files);
        EXPECT_EQ(kept.isEmpty(), c.content.isNull()) << kept.join(' ').toStdString();
        for (const QString &k : kept) QFile::remove(QFileInfo(path).dir().filePath(k));
    }
}

TEST_P(CliConcurrencyTest, ASelectionOnADamagedYearFailsInsteadOfListingPart) {
    if (engine() == SqlEngine::PostgreSQL) GTEST_SKIP() << "the server checks its own pages";
    ASSERT_EQ(cli(QStringLiteral("Okul"), {QStringLiteral("open")}).code, 0);
    write(file(QStringLiteral("Person.csv")), personFile(3000));
    const CliRun imp = cli(QStringLiteral("Okul"), {QStringLiteral("import"), QStringLiteral("Person"),
                                                    QStringLiteral("--from"), file(QStringLiteral("Person.csv"))});
    ASSERT_EQ(imp.code, 0) << imp.err.toStdString();
    const QString path = yearDb().Path();
    yearDb().Close();
    ASSERT_FALSE(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    // The persons were written last: damage the end of the file.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    f.seek(size - size / 3);
    f.write(QByteArray(size / 3, '\x5a'));
    f.close();
    const CliRun sel =
        cli(QStringLiteral("Okul"), {QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylik")});
    EXPECT_EQ(sel.code, 1) << sel.out.toStdString();
    EXPECT_FALSE(sel.out.contains(QStringLiteral("kişi listelendi"))) << sel.out.toStdString();
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(CliConcurrencyTest);
