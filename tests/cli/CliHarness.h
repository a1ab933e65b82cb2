#pragma once
// velkora-cli started as a separate process on a home of the test's engine:
// the fixture both command-line test programs build on.
#include <QFile>
#include <QProcess>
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

    QString file(const QString &name) const { return files->path() + QLatin1Char('/') + name; }
    static void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    TEdbDatabase &yearDb() {
        module->DatabaseCreate(module->DBYearDir, QStringLiteral("Okul\\2024"));
        return module->DBYearDir;
    }

    std::unique_ptr<QTemporaryDir> files;
};
