#pragma once
// velkora-cli payslips: the payslip of every person of the stored selection
// for the processing month and a kind of payroll, one PDF per person into
// a folder or all in one PDF.
#include <QMap>
#include <QString>
#include <QTextStream>

struct TCliArgs;
class TEdbModule;

// Reads the options of payslips into `a`; throws CliUsageError.
void ParsePusulaArgs(TCliArgs &a, const QMap<QString, QString> &values, bool trial);
// Throws CliFailure; nothing is written when nobody has a ledger row.
void CliPusula(const TCliArgs &a, TEdbModule &module, QTextStream &out);
