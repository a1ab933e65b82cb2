#pragma once
// velkora-cli started as a separate process on a home of the test's engine:
// the fixture both command-line test programs build on.
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

#include "../common/TestEnv.h"

struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

class CliHarness : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        // The tool follows Database.ini of its home, as the program does.
        if (engine() == SqlEngine::PostgreSQL) module->SaveDatabaseSettings();
        files = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override {
        files.reset();
        EngineTest::TearDown();
    }

    static QString cliProgram() { return QStringLiteral(VELKORA_BINARY_DIR "/src/cli/velkora-cli"); }
    // Waits for a started process and collects what it printed.
    static CliRun finish(QProcess &p) {
        CliRun r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "velkora-cli did not finish: " << p.arguments().join(' ').toStdString();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The tool on this home for the institution "Okul" on `date`; the login
    // variables of the environment that runs the tests do not reach it.
    CliRun cli(const QString &date, const QStringList &command) {
        QProcess p;
        p.setProgram(cliProgram());
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("VELKORA_USER"));
        e.remove(QStringLiteral("VELKORA_PASSWORD"));
        p.setProcessEnvironment(e);
        p.setArguments(QStringList{QStringLiteral("--home"), homePath(), QStringLiteral("--institution"),
                                   QStringLiteral("Okul"), QStringLiteral("--date"), date} +
                       command);
        p.start();
        p.closeWriteChannel();
        return finish(p);
    }

    QString file(const QString &name) const { return files->path() + QLatin1Char('/') + name; }
    static QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Every column of every row of the query, "<null>" for a null; the
    // database is closed after.
    static QStringList rows(TEdbDatabase &db, const QString &sql) {
        QSqlQuery q = db.Exec(sql);
        QStringList l;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i) v << (q.isNull(i) ? "<null>" : q.value(i).toString());
            l << v.join(' ');
        }
        db.Close();
        return l;
    }
    TEdbDatabase &yearDb() {
        module->DatabaseCreate(module->DBYearDir, QStringLiteral("Okul\\2024"));
        return module->DBYearDir;
    }
    // A statement on the year, which is closed again so that the tool opens it alone.
    void exec(const QString &sql, const QVariantList &binds = {}) {
        yearDb().Exec(sql, binds);
        yearDb().Close();
    }
    // The year of 31.01.2024 opened, with the shipped parameter set.
    void parametreliYil() {
        ASSERT_EQ(cli("31.01.2024", {"open"}).code, 0);
        const CliRun p = cli("31.01.2024", {"params-import", VELKORA_SOURCE_DIR "/data/Mendara.val"});
        ASSERT_EQ(p.code, 0) << p.err.toStdString();
    }

    std::unique_ptr<QTemporaryDir> files;
};
