#pragma once
// The command table of the main window: every menu item and toolbar button
// with its caption, and the handler that carries it out. Later subsystems
// plug their windows in with Register().
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class QWidget;

enum class TAnaMenu { Genel, Kayitlar, Hesaplama, Listeler, Digerleri };

struct TCommandDef {
    QString Name;     // menu item name, e.g. "TarihKurumDegistir1"
    QString Caption;  // the text shown
    TAnaMenu Menu;
};

struct TToolButtonDef {
    QString Name;            // e.g. "ToolButton3"
    QString Command;         // the command it runs
    QString Hint;            // own hint of buttons not tied to a menu item
    bool Separator = false;  // a separator before the button
};

class TCommandTable {
public:
    static QString MenuCaption(TAnaMenu menu);
    static const QList<TCommandDef> &Definitions();
    static const QList<TToolButtonDef> &ToolButtons();
    static const TCommandDef *Find(const QString &name);

    void Register(const QString &name, std::function<void()> handler);
    bool HasHandler(const QString &name) const;
    // Runs the command's handler; false when it has none yet.
    bool Run(const QString &name) const;

    // The handlers of the commands that are a selection and a report, on
    // top of the selection and report hooks.
    // The table starts with them; the main window is their parent.
    void RegisterReportCommands();
    // The accrual schedule: 2 prints the second variant, anything else the first.
    static QString UcretTahCizelgesiOperation(int Hangisi);

private:
    QMap<QString, std::function<void()>> m_handlers;
};

// The table of the running program.
TCommandTable &AnaCommands();
