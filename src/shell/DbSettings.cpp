/*
 * Holds the editable state of the database settings dialog, starting from the saved
 * TDatabaseSettings and the program folder. Each source or connection choice records the selected
 * option and recomputes the field that depends on it, from either the defaults or the saved
 * values. The Leave methods normalise a field once editing of it ends, and Result merges the
 * edited fields into a copy of the saved settings. DatabaseSettingsSection reads the settings file
 * on its own.
 */
#include "shell/DbSettings.h"

#include <QDir>
#include <QHostAddress>
#include <QHostInfo>

#include "components/Globals.h"
#include "components/IniFile.h"

TDbSettingsLogic::TDbSettingsLogic(const TDatabaseSettings &saved, const QString &progDir)
    : m_saved(saved), m_progDir(progDir) {
    IsServerDB = saved.IsServerDB ? 1 : 0;
    ServerIP = saved.ServerIP;
    // The port is kept as text because the dialog edits it as text.
    ServerPort = QString::number(saved.ServerPort);
    DataRootDir = saved.DbRootDir;
    ServerUser = saved.ServerUser;
    ServerDatabase = saved.ServerDatabase;
}

int TDbSettingsLogic::DefaultPort() { return 5432; }

// QHostInfo::fromName blocks until the lookup finishes; the first IPv4 address found is used.
QString TDbSettingsLogic::DetermineOwnAddress() {
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
    return QStringLiteral("127.0.0.1");
}

void TDbSettingsLogic::SetConnectDB(int choice) {
    ConnectDB = choice;
    // Dogrudan and Sunucu equal the IsServerDB values 0 and 1, so the choice is stored directly.
    if (choice == Dogrudan || choice == Sunucu) {
        IsServerDB = choice;
        ServerIPSource = Varsayilan;
    } else {
        IsServerDB = m_saved.IsServerDB ? 1 : 0;
        ServerIPSource = Kayitli;
    }
    refreshServerIP();
}

void TDbSettingsLogic::SetServerIPSource(int choice) {
    ServerIPSource = choice;
    refreshServerIP();
}

// With the default source and the saved-connection choice, ServerIP is left as it is. OwnAddress
// must be set before this runs.
void TDbSettingsLogic::refreshServerIP() {
    if (ServerIPSource == Kayitli) {
        ServerIP = m_saved.ServerIP;
    } else if (ConnectDB == Dogrudan) {
        ServerIP = QStringLiteral("127.0.0.1");
    } else if (ConnectDB == Sunucu) {
        ServerIP = OwnAddress;
    }
}

void TDbSettingsLogic::SetServerPortSource(int choice) {
    ServerPortSource = choice;
    ServerPort = QString::number(choice == Varsayilan ? DefaultPort() : m_saved.ServerPort);
}

void TDbSettingsLogic::SetDataRootDirSource(int choice) {
    DataRootDirSource = choice;
    DataRootDir = choice == Varsayilan ? m_progDir : m_saved.DbRootDir;
}

void TDbSettingsLogic::LeaveServerPort() {
    bool ok = false;
    const int port = ServerPort.trimmed().toInt(&ok);
    // " 5433 " becomes "5433", and "abc" becomes "5432".
    ServerPort = QString::number(ok ? port : DefaultPort());
}

void TDbSettingsLogic::LeaveDataRootDir() {
    if (!DataRootDir.isEmpty() && !DataRootDir.endsWith('/') && !DataRootDir.endsWith('\\')) DataRootDir += '/';
}

TDatabaseSettings TDbSettingsLogic::Result() const {
    TDatabaseSettings s = m_saved;
    s.IsServerDB = IsServerDB == 1;
    s.ServerIP = ServerIP.trimmed();
    bool ok = false;
    const int port = ServerPort.trimmed().toInt(&ok);
    s.ServerPort = ok ? port : DefaultPort();
    s.DbRootDir = DataRootDir;
    // The separator is added here as well, so the result is right even when LeaveDataRootDir was
    // never called.
    if (!s.DbRootDir.isEmpty() && !s.DbRootDir.endsWith('/') && !s.DbRootDir.endsWith('\\')) s.DbRootDir += '/';
    s.ServerUser = ServerUser.trimmed();
    s.ServerDatabase = ServerDatabase.trimmed();
    return s;
}

QString DatabaseSettingsSection(const TEdbModule &module) {
    const TIniFile ini(module.SettingsFile(), TIniRules::DatabaseSettings());
    for (const QString &s : ini.Sections())
        if (s.compare(QStringLiteral("Database"), Qt::CaseInsensitive) != 0) return s;
    // The name the module writes its settings under.
    return QStringLiteral("VelkoraDB");
}
