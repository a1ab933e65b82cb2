#pragma once
// Who may use velkora-cli, and the selection that only the tool keeps.
#include <QString>
#include <QTextStream>
#include <optional>

#include "storage/EdbTables.h"

// When the password file has users, a user name and password are required as
// at the start of the main window: VELKORA_USER / VELKORA_PASSWORD, or the
// first two lines of `in`. The master password is accepted for any name.
// Throws CliFailure for a missing or wrong login and an unreadable file.
void RequireLogin(QTextStream &in);

// Sets the master password. When one is set, the first line of `in` must be
// it; otherwise, when users exist, a login comes first. The next line is the
// new password (empty: none). Throws CliFailure.
QString ChangeMasterPassword(QTextStream &in);

// The settings of the last trial selection of a year database. The trial list
// is never stored in Ranges (that is the main window's permanent selection),
// so the tool keeps them in its own file of the home.
namespace CliTrialSelection {
QString FileName();
void Save(const QString &yearDatabase, const TListeSinirlari &s);
std::optional<TListeSinirlari> Load(const QString &yearDatabase);
}  // namespace CliTrialSelection
