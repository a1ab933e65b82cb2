/*
 * Gives every benchmark a throwaway program home with a module on the chosen engine. BenchYili
 * adds a year database and a timing reporter on top of BenchModulu, and BenchAna reads the
 * arguments and runs the benchmark once for each engine it keeps.
 */
#include "BenchYili.h"

#include <QApplication>
#include <QTemporaryDir>
#include <exception>

#include "TestEnv.h"
#include "components/Globals.h"
#include "storage/EdbTables.h"

QTextStream &BenchCikti() {
    // Created on the first call and shared by every caller afterwards.
    static QTextStream out(stdout);
    return out;
}

void BenchModulu(SqlEngine engine, const std::function<void(TEdbModule &)> &calistir) {
    // The folder is removed when the function returns, after the module is gone and any server
    // database has been dropped.
    QTemporaryDir home;
    ProgramHome::Initialize(home.path());
    QString pgDb;
    {
        // The inner block ends the module's life before the server database is dropped.
        TEdbModule m(Globals::ProgDir);
        if (engine == SqlEngine::PostgreSQL) {
            pgDb = CreatePgDatabase();
            UsePgServer(m.Settings, pgDb);
            m.UpdateDatabaseSettings();
        }
        calistir(m);
        m.Deactivate();
    }
    // pgDb stays empty on SQLite, so only a PostgreSQL run drops a database.
    if (!pgDb.isEmpty()) DropPgDatabase(pgDb);
}

void BenchYili(SqlEngine engine, const QString &yil, double sqliteHedefi, double postgresHedefi,
               const std::function<void(TEdbModule &, const TAdimRaporu &)> &calistir) {
    BenchModulu(engine, [&](TEdbModule &m) {
        m.DatabaseCreate(m.DBYearDir, yil);
        CreateYearTables(m.DBYearDir);

        const double goal = engine == SqlEngine::SQLite ? sqliteHedefi : postgresHedefi;
        const char *name = engine == SqlEngine::SQLite ? "SQLite" : "PostgreSQL";
        const TAdimRaporu report = [&](const char *step, qint64 ms) {
            QTextStream &out = BenchCikti();
            // With a goal of 300 and a step of 320 ms, this prints "SQLite: step 320 ms  (over the
            // goal)".
            out << name << ": " << step << " " << ms << " ms" << (ms > goal ? "  (over the goal)" : "") << "\n";
            out.flush();
        };
        calistir(m, report);
    });
}

int BenchAna(int argc, char **argv, const QString &baslik, const std::function<void(SqlEngine, int)> &bench) {
    // The platform must be set before QApplication is created, so that windows can open without a
    // display; a value that is already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A first argument that is not a number gives 0 persons.
    const int persons = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const QString yalniz = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTextStream &out = BenchCikti();
    try {
        out << persons << baslik << "\n";
        // "pg" skips SQLite, "sqlite" stops after it, and any other second argument runs both.
        if (yalniz != QLatin1String("pg")) bench(SqlEngine::SQLite, persons);
        if (yalniz == QLatin1String("sqlite")) return 0;
        if (PgAvailable())
            bench(SqlEngine::PostgreSQL, persons);
        else
            out << "PostgreSQL: skipped (set VELKORA_TEST_PG_HOST/PORT/USER)\n";
    } catch (const std::exception &e) {
        // An exception from either engine ends the whole run with status 1.
        out << "failed: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
