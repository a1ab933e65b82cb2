#pragma once
// Shared test fixtures: a fresh program home per test and a database module
// on SQLite or on the test PostgreSQL server started by the test command.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "storage/EdbModule.h"

// Readable QString output in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(SqlEngine e, std::ostream *os) { *os << (e == SqlEngine::SQLite ? "SQLite" : "PostgreSQL"); }

// Whether the test command gave us a PostgreSQL server.
bool PgAvailable();
// Creates an empty PostgreSQL database for one test and returns its name.
QString CreatePgDatabase();
void DropPgDatabase(const QString &name);
// Fills server-mode settings for the test server and the given database.
void UsePgServer(TDatabaseSettings &s, const QString &database);

std::string EngineName(const ::testing::TestParamInfo<SqlEngine> &info);

// A fresh home folder and a database module on the test's engine.
class EngineTest : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the module by a new one on the same home and engine (a second
    // installation sharing the data, or a restart).
    std::unique_ptr<TEdbModule> NewModule();
    SqlEngine engine() const { return GetParam(); }
    QString homePath() const { return home->path() + "/"; }

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TEdbModule> module;
    QString pgDatabase;
};

#define VELKORA_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(SqlEngine::SQLite, SqlEngine::PostgreSQL), EngineName)
