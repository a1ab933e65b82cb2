#pragma once
// Upgrade of tables written by older releases, step by step to the current
// version. Statements that fail are skipped, as older tables may already hold
// what a step adds.
#include <QString>
#include <QStringList>

#include "storage/EdbModule.h"

// Brings `name` from `found` to `current`; does nothing for a found version
// below 1.00 (missing or unreadable) or not below the current one.
void UpgradeTable(TEdbDatabase &DbX, const QString &name, int found, int current);

// One ALTER TABLE with clauses in the engine's notation ("ADD COLUMN X Float
// AT 3", "ALTER COLUMN X AS VarChar(40)", "ALTER COLUMN X MOVE TO 2",
// "DROP COLUMN X", "ALTER CONSTRAINT IdxPrimary PRIMARY KEY (A, B)"), applied
// by rebuilding the table with every row kept, and the version written.
// All or nothing: false (and no change) when a clause does not apply.
bool AlterTable(TEdbDatabase &DbX, const QString &name, const QStringList &clauses, int version);
