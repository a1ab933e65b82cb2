#pragma once
// The database settings dialog: local or server connection, server
// address, port, login, database name and root folder, saved to "Database.ini".
#include <QDialog>
#include <QString>

#include "shell/DbSettings.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TDbSettings : public QDialog {
    Q_OBJECT
public:
    // Edits the settings of `module`; Kaydet saves them to its file.
    TDbSettings(TEdbModule *module, QWidget *parent = nullptr);

    TDbSettingsLogic &Logic() { return m_logic; }
    static QString DesignedCaption() { return QStringLiteral("Veritabanı Ayarları"); }
    static QString ModuleVersion() { return QStringLiteral("1.0.0.3"); }

    QComboBox *ComboConnectDB, *ComboIsServerDB, *ComboServerIP, *ComboServerPort, *ComboDataRootDir;
    QLineEdit *EditServerIP, *EditServerPort, *EditDataRootDir, *EditServerUser, *EditServerDatabase;
    QLabel *LabelFileName;

public slots:
    void Kaydet();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toControls();
    void fromControls();
    TEdbModule *m_module;
    TDbSettingsLogic m_logic;
    bool m_addressKnown = false;
};
