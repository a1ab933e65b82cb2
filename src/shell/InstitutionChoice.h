#pragma once
// The choice of institution and processing date without any window: the
// main window and the command-line tool both go through here.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "components/Secim.h"

class TDateDir;

namespace InstitutionChoice {

// Loads the parameter set of the chosen year (the parameter window's
// LoadValues); an empty hook loads nothing.
extern std::function<void()> LoadParameters;

struct TResult {
    bool DatabasesReady = false;           // root, institution and year databases prepared
    QStringList Errors;                    // engine errors, in the order they happened
    bool DamagedDatabase = false;          // a listed database is missing or damaged: ask, then set RecreateDamaged
    std::optional<TListeSinirlari> Secim;  // the stored selection, when it could be read
    bool Ok() const { return DatabasesReady && Errors.isEmpty(); }
};

// Sets the program-wide date and folder values, opens or creates the root,
// institution and year databases with their tables, reads the stored
// selection and loads the parameters. Every step after the databases runs
// even when preparing them failed; each failure is reported in Errors.
TResult Apply(const QString &dataDir, const QString &yearDir, const QDate &date, const QString &dataPath,
              const QString &yearPath);
// The same for a folder name and a date, with the default year folder.
TResult Apply(const QString &dataDir, const QDate &date);
// The same with the values of a confirmed dialog.
TResult Apply(const TDateDir &choice);

// The message for a server that cannot be reached: what to check, in
// Turkish, then the server's own (English) words.
QString ServerUnreachableText(const QString &host, int port, const QString &serverMessage);

// Why an institution name cannot be used (control characters, a year schema
// name the server would cut); empty when it can.
QString CheckName(const QString &dataDir, const QString &yearDir);

// Base path of the choice dialogs: the module's path prefix, or the program
// home in local mode.
QString BasePath();

// A typed folder name with its backslashes turned into "~"; when that
// changed the name and a folder with the old name exists under basePath,
// the folder is moved to the new name (a failed move is ignored).
QString NormalizeFolderName(const QString &name, const QString &basePath);

// Names offered by the choice dialog: the subfolders of basePath that hold
// an institution database when `local`, otherwise the institutions the
// engine knows. Each is offered by the institution name recorded for its
// database, or by the engine's name when none is recorded.
QStringList InstitutionNames(bool local, const QString &basePath);
// The recorded institution name when `dataDir` is the engine's form of it
// (a settings file written before names were recorded); else `dataDir`.
QString RecordedName(const QString &dataDir);

// Removes the institution's database and all its year databases; throws
// EdbError when the engine refuses.
void DeleteInstitution(const QString &dataDir, bool keepData);

}  // namespace InstitutionChoice
