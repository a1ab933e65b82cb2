/*
 * Builds a per-test database environment for tests that run once on each engine. EngineTest gives
 * each test a temporary program home and a TEdbModule on SQLite, or on the PostgreSQL server named
 * by the VELKORA_TEST_PG_* environment variables. For PostgreSQL, SetUp uses a shared maintenance
 * connection to create a uniquely named database, NewModule points every new module at it, and
 * TearDown drops it. OpenInstitutionYear and YearTest create the databases and tables the tests
 * work on. TabloDokumu turns a table into sorted text rows, so two tables compare equal whatever
 * order their rows come back in.
 */
#include "TestEnv.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "components/Globals.h"
#include "storage/EdbTables.h"

namespace {
// The connection is registered once under a fixed name and reused by every later call in the
// process. A failed open is recorded as a test failure, but the unopened handle is still returned.
QSqlDatabase maintenance() {
    const QString name = QStringLiteral("velkora_test_maintenance");
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(qEnvironmentVariable("VELKORA_TEST_PG_HOST"));
    db.setPort(qEnvironmentVariable("VELKORA_TEST_PG_PORT").toInt());
    db.setUserName(qEnvironmentVariable("VELKORA_TEST_PG_USER", QStringLiteral("postgres")));
    // It connects to the server's own "postgres" database, since a test database can't be dropped
    // while this connection is using it.
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
    return db;
}
}  // namespace

bool PgAvailable() { return !qEnvironmentVariableIsEmpty("VELKORA_TEST_PG_PORT"); }

QString CreatePgDatabase() {
    // The process id and the first 12 hex digits of a fresh UUID keep names apart across
    // concurrent test processes and successive tests. For example, pid 4312 gives "vt_4312_"
    // followed by 12 hex digits.
    const QString name = QStringLiteral("vt_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    QSqlQuery q(maintenance());
    if (!q.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name)))
        ADD_FAILURE() << q.lastError().text().toStdString();
    return name;
}

void DropPgDatabase(const QString &name) {
    QSqlQuery q(maintenance());
    // WITH (FORCE) ends other sessions still connected to the database. The result is ignored, so
    // a failed drop never fails the test.
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

void UsePgServer(TDatabaseSettings &s, const QString &database) {
    s.IsServerDB = true;
    s.ServerIP = qEnvironmentVariable("VELKORA_TEST_PG_HOST");
    s.ServerPort = qEnvironmentVariable("VELKORA_TEST_PG_PORT").toInt();
    s.ServerUser = qEnvironmentVariable("VELKORA_TEST_PG_USER", QStringLiteral("postgres"));
    s.ServerDatabase = database;
}

std::string EngineName(const ::testing::TestParamInfo<SqlEngine> &info) {
    return info.param == SqlEngine::SQLite ? "SQLite" : "PostgreSQL";
}

void EngineTest::SetUp() {
    // GTEST_SKIP returns from SetUp, but gtest still runs TearDown. That is why TearDown copes
    // with a null module and an empty pgDatabase.
    if (GetParam() == SqlEngine::PostgreSQL && !PgAvailable())
        GTEST_SKIP() << "no PostgreSQL test server (run the tests through scripts/test.sh)";
    home = std::make_unique<QTemporaryDir>();
    ProgramHome::Initialize(home->path());
    // The database must exist before NewModule, which reads pgDatabase into the settings.
    if (GetParam() == SqlEngine::PostgreSQL) pgDatabase = CreatePgDatabase();
    module = NewModule();
}

std::unique_ptr<TEdbModule> EngineTest::NewModule() {
    // The current module is released first, so only the returned one is alive afterwards; callers
    // store it back into module.
    module.reset();
    auto m = std::make_unique<TEdbModule>(Globals::ProgDir);
    if (GetParam() == SqlEngine::PostgreSQL) {
        UsePgServer(m->Settings, pgDatabase);
        // The settings are filled after construction, then applied through UpdateDatabaseSettings.
        m->UpdateDatabaseSettings();
    }
    return m;
}

void EngineTest::TearDown() {
    // The module is released before the drop, so its own connections are gone first.
    module.reset();
    if (!pgDatabase.isEmpty()) DropPgDatabase(pgDatabase);
}

void YearTest::SetUp() {
    EngineTest::SetUp();
    // After a skip no module exists, so creating the year database would dereference null.
    if (IsSkipped()) return;
    // The default year 2026 gives "Okul\2026".
    module->DatabaseCreate(module->DBYearDir, QStringLiteral("Okul\\%1").arg(yearOfDatabase));
    CreateYearTables(module->DBYearDir);
}

void EngineTest::OpenInstitutionYear() {
    module->DatabaseCreate(module->DBRootDir, QString());
    CreateRootTables(module->DBRootDir);
    module->DatabaseCreate(module->DBDataDir, "Okul");
    CreateDataTables(module->DBDataDir);
    module->DatabaseCreate(module->DBYearDir, "Okul\\2024");
    CreateYearTables(module->DBYearDir);
}

void EngineTest::AddUnions(const QList<QPair<int, QString>> &unions, const QList<UnionDeduction> &deductions) {
    // Unions go into the institution's data database, and their deductions into the year database.
    for (const auto &u : unions)
        module->DBDataDir.Exec("INSERT INTO \"Sendika\" (SenKayitNo, SendikaAdi) VALUES (?, ?)", {u.first, u.second});
    for (const UnionDeduction &d : deductions)
        module->DBYearDir.Exec("INSERT INTO \"SenKes\" (SenKayitNo, IslemAyi, KesTutari) VALUES (?, ?, ?)",
                               {d.union_, d.month, d.amount});
}

QStringList TabloDokumu(TEdbDatabase &db, const QString &tablo, const QMap<int, QString> &kisi, const QString &kosul) {
    // kosul is pasted verbatim after WHERE, so it is SQL text, not a bound value.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM %1%2").arg(Q(tablo), kosul.isEmpty() ? "" : " WHERE " + kosul));
    QStringList satirlar;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList alanlar;
        for (int i = 0; i < r.count(); ++i) {
            // NULL is shown as "<null>" so it differs from an empty string.
            QString v = r.value(i).isNull() ? QStringLiteral("<null>") : r.value(i).toString();
            // With a map, the KayitNo column (matched in any case) is replaced by the mapped text.
            // An unmapped number such as 7 becomes "?7".
            if (!kisi.isEmpty() && r.fieldName(i).compare(QLatin1String("KayitNo"), Qt::CaseInsensitive) == 0)
                v = kisi.value(r.value(i).toInt(), QStringLiteral("?") + v);
            // Lowercased column names keep dumps equal even when the engines report names in
            // different case.
            alanlar << r.fieldName(i).toLower() + '=' + v;
        }
        satirlar << alanlar.join('|');
    }
    satirlar.sort();
    return satirlar;
}
