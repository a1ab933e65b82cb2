#pragma once
// The rules of the database settings dialog (shell/ui/DbSettingsDialog.h):
// local or server connection, server address, port, login, database name and
// root folder, saved to "Database.ini".
#include <QString>

#include "storage/EdbModule.h"

// The dialog's rules without the widgets.
class TDbSettingsLogic {
public:
    enum ConnectChoice { Dogrudan = 0, Sunucu = 1, KayitliBaglanti = 2 };
    enum SourceChoice { Varsayilan = 0, Kayitli = 1 };

    TDbSettingsLogic(const TDatabaseSettings &saved, const QString &progDir);

    static int DefaultPort();  // the PostgreSQL port
    // Any IPv4 address of this computer's host name, else "127.0.0.1".
    static QString DetermineOwnAddress();

    const TDatabaseSettings &Saved() const { return m_saved; }
    QString OwnAddress = QStringLiteral("127.0.0.1");

    int ConnectDB = KayitliBaglanti;
    int IsServerDB = 0;  // 0 direct, 1 server
    int ServerIPSource = Kayitli;
    QString ServerIP;
    int ServerPortSource = Kayitli;
    QString ServerPort;
    int DataRootDirSource = Kayitli;
    QString DataRootDir;
    QString ServerUser;
    QString ServerDatabase;

    void SetConnectDB(int choice);
    void SetServerIPSource(int choice);
    void SetServerPortSource(int choice);
    void SetDataRootDirSource(int choice);
    void LeaveServerPort();   // the integer value, or the default port
    void LeaveDataRootDir();  // a trailing separator when missing
    // The saved settings with the edited values put in.
    TDatabaseSettings Result() const;

private:
    void refreshServerIP();
    TDatabaseSettings m_saved;
    QString m_progDir;
};

// Name of the current section of "Database.ini": the first section that is
// not the legacy "Database" one, or the module's own section name when the
// file has none yet.
QString DatabaseSettingsSection(const TEdbModule &module);
