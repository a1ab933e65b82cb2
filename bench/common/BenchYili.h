#pragma once
// What the benchmarks over a year database share: a throwaway program home
// with a year database on the engine, the timing line of a step, and the
// main that runs the benchmark on SQLite and then on the test server.
#include <QString>
#include <QTextStream>
#include <functional>

#include "storage/EdbModule.h"

// The one stream the benchmark prints to, so that its lines keep their order.
QTextStream &BenchCikti();

// Prints a step's time, marked when it is over the run's goal.
using TAdimRaporu = std::function<void(const char *step, qint64 ms)>;

// A fresh home and module on the engine (an empty database of its own on the
// test server, dropped afterwards) for `calistir`.
void BenchModulu(SqlEngine engine, const std::function<void(TEdbModule &)> &calistir);

// A fresh home and module on the engine with the year database `yil` and its
// tables; `calistir` fills and times it. The PostgreSQL database is dropped
// afterwards. Goals in milliseconds.
void BenchYili(SqlEngine engine, const QString &yil, double sqliteHedefi, double postgresHedefi,
               const std::function<void(TEdbModule &, const TAdimRaporu &)> &calistir);

// The persons from the first argument (10 000 when none), the heading, then
// `bench` on SQLite and, when the test server is given, on PostgreSQL; a
// second argument "sqlite" or "pg" keeps to that engine. Returns the exit
// status.
int BenchAna(int argc, char **argv, const QString &baslik, const std::function<void(SqlEngine, int)> &bench);
