#pragma once
// Call points through which windows of other subsystems join the main
// window. An empty hook makes its command do nothing (an empty password
// check passes); the password hooks start with the program's own checker.
#include <QString>
#include <functional>
#include <optional>

#include "components/Secim.h"

class QWidget;

// The program's current selection: read from Ranges when a year opens, then
// the last one confirmed in the selection window or given to a run (a trial
// one too). Lists and files start from it.
extern TListeSinirlari ListeSinirlari;

// How the selection window starts: from the last selection with the stored
// list, or as the payroll command starts it (range 0 to 0, a permanent list
// built anew; the confirmed choice is stored with the list).
enum class TSecimBaslangici { SonSecim, BordroHesaplama };

namespace ShellHooks {
// User password check with the password file; false ends the program.
extern std::function<bool(QWidget *parent, const QString &passwordFile)> CheckUserPassword;
// Creates the parameter window that lives for the whole run.
extern std::function<void(QWidget *mainWindow)> CreateParameterWindow;
// Shows the parameter window.
extern std::function<void(QWidget *parent)> ShowParameterWindow;
// Adds, changes or deletes a user password.
extern std::function<void(QWidget *parent)> ChangeUserPassword;
// The selection window; nullopt when cancelled.
extern std::function<std::optional<TListeSinirlari>(QWidget *parent, TSecimBaslangici baslangic)> ShowSelection;
// The personnel record window of the open year.
extern std::function<void(QWidget *parent)> ShowPersonnel;
// Creates the report window, passes the selection (when given) with
// Set_Values, runs the named operation, shows the preview and frees it.
extern std::function<void(QWidget *parent, const QString &operation, const std::optional<TListeSinirlari> &secim)>
    ShowReport;
// Windows that take the selection ("BankaOdemeListesi1",
// "BESUyelikBildirimi1", "UcretTahDisketi1", "UcretPuantajDosyasi"), by
// command name.
extern std::function<void(QWidget *parent, const QString &command, const TListeSinirlari &secim)> ShowWithSelection;
// The calculation run of a confirmed selection (not for IslemTipiIade);
// false when the run failed (and was rolled back).
extern std::function<bool(QWidget *parent, const TListeSinirlari &secim)> RunCalculation;
// The record windows of the institution's bodies ("SendikaBilgileri1",
// "BESKurumBilgileri1"), by command name, shown modally.
extern std::function<void(QWidget *parent, const QString &command)> ShowRecordWindow;
// Opens a produced file with the desktop's default program.
extern std::function<void(const QString &file)> OpenFile;
}  // namespace ShellHooks
