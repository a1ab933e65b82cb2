#pragma once
// Shared test fixtures: a fresh program home per test and a database module
// on SQLite or on the test PostgreSQL server started by the test command.
#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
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

// Every row of a table (those meeting `kosul` when given) as "column=value|…"
// text, sorted: equal dumps mean equal tables. `kisi` maps a KayitNo to what
// the row is compared by instead (a person's name, across a renumbering).
QStringList TabloDokumu(TEdbDatabase &db, const QString &tablo, const QMap<int, QString> &kisi = {},
                        const QString &kosul = {});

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
    // The root, the institution "Okul" and its year 2024, each with its tables.
    void OpenInstitutionYear();
    // Unions of the institution by number and name, and their deductions of
    // the year's months.
    struct UnionDeduction {
        int union_;
        int month;
        QVariant amount;
    };
    void AddUnions(const QList<QPair<int, QString>> &unions, const QList<UnionDeduction> &deductions = {});

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TEdbModule> module;
    QString pgDatabase;
};

// An empty year database "Okul\\<year>" with every year table, on the test's engine.
class YearTest : public EngineTest {
protected:
    explicit YearTest(int year = 2026) : yearOfDatabase(year) {}
    void SetUp() override;
    TEdbDatabase &db() { return module->DBYearDir; }
    const int yearOfDatabase;
};

#define VELKORA_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(SqlEngine::SQLite, SqlEngine::PostgreSQL), EngineName)
