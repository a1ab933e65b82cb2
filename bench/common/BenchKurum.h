#pragma once
// What the storage and import benchmarks share: a throwaway program home
// with the root, institution and year databases on an engine, and a ledger
// row with every column filled.
#include <QVariant>
#include <functional>

#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

// A fresh home and module on the engine with the databases of institution
// "Okul" and its year 2026 and their tables; `calistir` gets the module and
// the milliseconds the databases took. The PostgreSQL database is dropped
// afterwards.
void BenchKurumu(SqlEngine engine, const std::function<void(TEdbModule &, qint64 hazirlik)> &calistir);

// Column `c` of ledger row `row`: every column filled, numbers, Turkish
// text, dates.
QVariant DoluDefterDegeri(const TableDef &d, int row, int c);
