#pragma once
// velkora-cli pay: the payment table for the stored selection, then the
// bank file of a bank of "DefBankalar.csv".
#include <QMap>
#include <QString>
#include <QTextStream>

struct TCliArgs;
class TEdbModule;

// Reads the options of pay into `a`; throws CliUsageError.
void ParsePayArgs(TCliArgs &a, const QMap<QString, QString> &values, bool trial);
// Throws CliFailure with the persons of bad rows; nothing is written then.
void CliOdeme(const TCliArgs &a, TEdbModule &module, QTextStream &out);
