#pragma once
// The database module: three named connections, database naming, catalogue,
// table maintenance and table versions, on SQLite (local) or PostgreSQL (server).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

#include "storage/SqlDialect.h"

// An engine error passed on to the caller; `what()` is the engine's text.
class EdbError : public std::runtime_error {
public:
    explicit EdbError(const QString &message, int code = 0)
        : std::runtime_error(message.toStdString()), Code(code), Message(message) {}
    int Code;
    QString Message;
};

// A database the catalogue lists whose file is missing, empty or not a
// database: it is not recreated silently (see TEdbModule::RecreateDamaged).
class EdbDamagedDatabase : public EdbError {
public:
    using EdbError::EdbError;
};

inline const QString DbPrefix = QStringLiteral("Mendara");
inline const QChar DbSeparator = QChar(0x00E6);
constexpr int MaxDbNameLength = 40;

// Versions: major in the high 16 bits, minor in the low 16 bits.
constexpr int MakeVersion(int major, int minor) { return (major << 16) | minor; }
QString VersionText(int version);   // 1.04
int VersionFromReal(double value);  // 1.3 -> major 1, minor 30

struct TDatabaseSettings {
    bool IsServerDB = false;
    QString ServerIP = QStringLiteral("127.0.0.1");
    int ServerPort = 5432;
    QString DbRootDir;  // ends with a separator when not empty
    bool UseMemConfig = true;
    bool UseUniCharSet = false;
    QString DbOldChars = QStringLiteral("çğışÇĞİŞ:.()[]&+%");
    QString DbNewChars = QStringLiteral("cgisCGIS__----___");
    QString HostName;
    // Server mode on PostgreSQL: one database holds every engine database
    // as a schema. The password comes from libpq (PGPASSWORD or ~/.pgpass).
    QString ServerDatabase = QStringLiteral("velkora");
    QString ServerUser = QStringLiteral("postgres");
};

// One named connection to one engine database ("DBRootDir", "DBDataDir",
// "DBYearDir" or a temporary one such as "DbaseX").
class TEdbDatabase {
public:
    explicit TEdbDatabase(const QString &connectionName);
    ~TEdbDatabase();
    TEdbDatabase(const TEdbDatabase &) = delete;
    TEdbDatabase &operator=(const TEdbDatabase &) = delete;

    QString ConnectionName() const { return m_connectionName; }
    QString DatabaseName() const { return m_databaseName; }  // engine database name
    QString Path() const { return m_path; }                  // SQLite file (local mode)
    SqlEngine Engine() const { return m_engine; }
    bool IsServer() const { return m_engine == SqlEngine::PostgreSQL; }
    const TSqlDialect &Dialect() const { return SqlDialectFor(m_engine); }

    // The Qt connection, opened on first use (collation registered, schema
    // selected). Throws EdbError when it cannot be opened.
    QSqlDatabase Db();
    bool IsConnected() const;
    void Close();

    // Runs one statement with positional or named bound values; throws EdbError.
    QSqlQuery Exec(const QString &sql, const QVariantList &binds = {});
    QSqlQuery Exec(const QString &sql, const QVariantMap &binds);

private:
    friend class TEdbModule;
    void Point(SqlEngine engine, const QString &databaseName, const QString &path);
    QString m_connectionName;
    QString m_databaseName;
    QString m_path;
    SqlEngine m_engine = SqlEngine::SQLite;
};

// All-or-nothing work on one connection; rolls back unless Commit() is called.
// Inside a TTutarliOkuma of the same connection it is a savepoint of it.
class TEdbTransaction {
public:
    explicit TEdbTransaction(TEdbDatabase &db);
    ~TEdbTransaction();
    void Commit();

private:
    QSqlDatabase m_db;
    QString m_savepoint;
    bool m_active = false;
};

// Every read of one connection until destruction sees one state of its
// database (one snapshot transaction), so that a file or list is never made
// from rows before and after another process's commit. Transactions committed
// inside it are kept; opened inside a TEdbTransaction it is part of that one.
class TTutarliOkuma {
public:
    explicit TTutarliOkuma(TEdbDatabase &db);
    ~TTutarliOkuma();
    TTutarliOkuma(const TTutarliOkuma &) = delete;
    TTutarliOkuma &operator=(const TTutarliOkuma &) = delete;
    // Whether the connection is inside one.
    static bool Acik(const QString &connectionName);

private:
    QSqlDatabase m_db;
    bool m_sahip = false;  // false when an outer one of the connection is open
};

class TEdbModule {
public:
    // Reads ProgDir + "Database.ini" and applies it.
    explicit TEdbModule(const QString &progDir);
    ~TEdbModule();

    TEdbDatabase DBRootDir{QStringLiteral("DBRootDir")};
    TEdbDatabase DBDataDir{QStringLiteral("DBDataDir")};
    TEdbDatabase DBYearDir{QStringLiteral("DBYearDir")};

    TDatabaseSettings Settings;
    // Whether DatabaseCreate may set a damaged or missing database aside and
    // create it anew, empty, after the clerk agreed.
    bool RecreateDamaged = false;
    QString DbPathPrefix;  // DbRootDir in server mode, empty otherwise
    QString SettingsFile() const { return m_progDir + QStringLiteral("Database.ini"); }
    SqlEngine Engine() const { return Settings.IsServerDB ? SqlEngine::PostgreSQL : SqlEngine::SQLite; }
    const TSqlDialect &Dialect() const { return SqlDialectFor(Engine()); }

    // Points DbX at the database of DbDir, creating it when the catalogue
    // does not list it. Throws EdbDamagedDatabase for a listed database whose
    // file is missing, empty or damaged unless RecreateDamaged is set.
    void DatabaseCreate(TEdbDatabase &DbX, const QString &DbDir);
    bool DatabaseExists(const QString &Dbase);
    void DatabaseList(QStringList &List, const QString &RootDB);
    void DatabaseDelete(const QString &DbName, bool KeepData);
    void DbTablesList(TEdbDatabase &DbX, QStringList &List);
    void AllTablesRepair();
    void DatabaseRepair(TEdbDatabase &DbX);
    void DeleteTables(TEdbDatabase &DbX);
    void DeleteTable(TEdbDatabase &DbX, const QString &TblName);
    void EmptyTable(TEdbDatabase &DbX, const QString &TblName);
    int GetTableVersionNo(TEdbDatabase &DbX, const QString &TblName);
    void SetTableVersionNo(TEdbDatabase &DbX, const QString &TblName, int Version);
    bool TableExists(TEdbDatabase &DbX, const QString &TblName);

    void LoadDatabaseSettings();
    void SaveDatabaseSettings();
    void UpdateDatabaseSettings();

    // Folder name with DbOldChars replaced by DbNewChars.
    QString TranslateFolder(const QString &folder) const;
    // Engine database name for a folder ("" gives the root database).
    QString DatabaseNameFor(const QString &DbDir) const;
    // The file of a folder's database where the engine uses files, else empty.
    QString PathFor(const QString &DbDir) const;

    // Closes every connection and the catalogue (before settings change).
    void Deactivate();

    QString ProgDir() const { return m_progDir; }
    // The catalogue connection (database list, institution names, year lock holders).
    QSqlDatabase Catalogue() { return Configuration(); }
    // The institution name recorded for an engine database name; empty when none.
    QString InstitutionOwner(const QString &dbName);
    // Records `name` as the institution of `dbName` unless one is recorded already.
    void RecordInstitution(const QString &dbName, const QString &name);

private:
    QSqlDatabase Configuration();  // catalogue connection
    QString LocalPathFor(const QString &translatedDir) const;
    QString m_progDir;
};

// The one module of the process (set by the constructor).
extern TEdbModule *EdbModule;

// Throws EdbError when the rows of `q` ended on an engine error (a damaged
// file ends a scan early): a short list must never pass for the whole one.
void CheckFetched(const QSqlQuery &q, const QString &what);
// q.next(), with CheckFetched once there is no further row: a loop
// `while (NextChecked(q, what))` cannot end early unnoticed.
bool NextChecked(QSqlQuery &q, const QString &what);
// The Turkish message of a read of `what` that ended on `engineText`.
QString FetchErrorText(const QString &what, const QString &engineText);

// Identifier quoting: "name" with inner quotes doubled.
QString Q(const QString &identifier);

// A condition that is true when `column` starts with the value bound to
// `param` (given without "%"), Turkish and case-insensitive in both engines.
QString PrefixCondition(SqlEngine engine, const QString &column, const QString &param);

// After rows were inserted with explicit identity values, moves the
// engine's counter past them (PostgreSQL; SQLite needs nothing).
void SyncIdentity(TEdbDatabase &db, const QString &table);
