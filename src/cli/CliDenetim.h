#pragma once
// velkora-cli check, compare and year-totals: the check before a run, the
// month-to-month comparison and the year's monthly totals.
#include <QString>
#include <QTextStream>

struct TCliArgs;
class TEdbModule;

// Exit status of check when it found something.
constexpr int CliDenetimBulgusuVar = 3;

// The options of the three commands; throws CliUsageError.
void CliDenetimArgumanlari(TCliArgs &a, const QString &out, const QString &share, bool shareVerildi);

// Runs one of the three; returns the exit status (check: 0 nothing found,
// CliDenetimBulgusuVar otherwise). Throws CliFailure.
int CliDenetimKomutu(const TCliArgs &a, TEdbModule &module, QTextStream &out);
