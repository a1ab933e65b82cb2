#pragma once
// The main window: institution, folder and date in use, the menus and the
// toolbar of every command.
#include <QHash>
#include <QMainWindow>

#include "shell/CheckLister.h"
#include "shell/InstitutionChoice.h"

class QAction;
class QCheckBox;
class QLabel;
class QToolBar;
class QToolButton;
class TDateDir;

class TAnaForm : public QMainWindow {
    Q_OBJECT
public:
    // Window creation: reads the program settings, prepares the two
    // choice dialogs and checks the user password.
    explicit TAnaForm(QWidget *parent = nullptr);
    ~TAnaForm() override;

    // False when the password check failed: the program ends.
    bool PasswordAccepted() const { return m_passwordOk; }
    // Whether showing the window the first time opens the choice dialog.
    bool AutoChoiceOnShow = true;

    TDateDir *DateDir1;  // choice
    TDateDir *DateDir2;  // deletion
    QCheckBox *CheckLocalDb;
    QLabel *LabelKurum, *LabelDbDir, *LabelTarih;
    QLabel *Logo;
    QToolBar *ToolBar;
    // The table list that export and import tick.
    TCheckLister TableCheckList;
    QAction *Action(const QString &name) const { return m_actions.value(name); }
    QToolButton *ToolButton(const QString &name) const { return m_buttons.value(name); }

    static QString SettingsFile();
    static QString HelpFile();
    static QString AboutText();
    static QString MaintenanceQuestion();
    // Whether a command works on the open institution (disabled while none is open).
    static bool NeedsInstitution(const QString &command);
    // Longest institution folder name the dialogs accept.
    static int MaxFolderLength();

    // Steps run when the window is first shown; with `showDialog` false the
    // choice is made with the saved institution and date at once.
    void WindowShow(bool showDialog = true);
    InstitutionChoice::TResult LastChoice() const { return m_lastChoice; }

public slots:
    void TarihKurumDegistir();
    void Parametreler();
    void DosyalarinBakimi();
    void DbSettingsClicked();
    void DatabaseDeleteClicked();
    void KilavuzGoster();
    void Hakkinda();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenusAndToolbar();
    void registerOwnCommands();
    void choiceConfirmed();
    // Labels and commands for an open institution, or for none.
    void setInstitutionOpen(bool open);
    void deletionConfirmed();
    void followLocalState();
    void localCheckClicked();
    void showErrors(const QStringList &errors);
    bool m_passwordOk = true;
    bool m_shown = false;
    InstitutionChoice::TResult m_lastChoice;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QToolButton *> m_buttons;
};

// The one main window of the program (null before it is created).
extern TAnaForm *AnaForm;
