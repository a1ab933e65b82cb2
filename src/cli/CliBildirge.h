#pragma once
// velkora-cli declare: the premium declarations, the pension notification
// workbooks, the accrual text and the timesheet workbook of the stored
// selection, with the same checks as the windows.
#include <QString>
#include <QTextStream>

#include "cli/CliArgs.h"

class TEdbModule;

// Checks the words after "declare" and the --out value. Throws CliUsageError.
void DeclareArgs(TCliArgs &a, const QString &out);
// Throws CliFailure with the list of what is wrong; then nothing is written.
void cmdDeclare(const TCliArgs &a, TEdbModule &module, QTextStream &out);
