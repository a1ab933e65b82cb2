#pragma once
// The SQL in which the two engines differ, one class per engine: a local
// installation keeps each engine database in its own SQLite file, a server
// installation keeps each as a schema of one PostgreSQL database. Callers
// ask the dialect of their connection instead of testing the engine.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

enum class SqlEngine { SQLite, PostgreSQL };

struct ColumnDef;
struct TableDef;
enum class ColType;
struct TDatabaseSettings;
class QSqlError;
class TEdbDatabase;
class THizliOkuyucu;
class THizliYazici;

// What keeps one transaction over a connection's own engine database and the
// ones attached to it all or nothing (see TSqlDialect::JointTransaction).
class TOrtakIslem {
public:
    virtual ~TOrtakIslem() = default;
    // Within the transaction: checks that nothing undid the preparation
    // before the transaction began; throws EdbError.
    virtual void LockAndCheck() = 0;
};

// The table of table versions in every engine database.
inline const QString EdbVersionTable = QStringLiteral("EdbTableVersions");

// Catalogue tables, created where the catalogue is opened. PostgreSQL keeps
// them in schema public; "Databases" is used only where engine databases are files.
QStringList CatalogueTablesSql();

// PostgreSQL advisory lock keys of the installation (bigint form).
constexpr qint64 PgCreateLockKey = 1447382090;  // creation statements, per transaction
constexpr qint64 PgOpenLockKey = 1447382091;    // preparing a year, per session
constexpr int PgYearLockClass = 1447382092;     // year locks: (class, hashtext(schema))

// The engine's own text of an error.
QString SqlErrorText(const QSqlError &e);

// A column as the engine's catalogue gives it, in the words ColType is read
// from ("VARCHAR(20)", "INTEGER", ...).
struct TDbColumnInfo {
    QString Name;
    QString Type;
    QString Default;  // SQL literal, empty for none
};

class TSqlDialect {
public:
    virtual ~TSqlDialect() = default;
    virtual SqlEngine Engine() const = 0;

    // ---- Connections and the catalogue of engine databases
    // Opens the connection of one engine database (`path` is its file where
    // the engine uses files) and makes sure its version table exists.
    // Throws EdbError.
    virtual QSqlDatabase Connect(const QString &connection, const QString &databaseName, const QString &path,
                                 const TDatabaseSettings &settings) const = 0;
    // Opens the catalogue connection that lists the engine databases.
    virtual QSqlDatabase ConnectCatalogue(const QString &connection, const QString &progDir,
                                          const TDatabaseSettings &settings) const = 0;
    // Whether each engine database is a file of its own.
    virtual bool UsesFiles() const = 0;
    virtual void CreateDatabase(QSqlDatabase catalogue, const QString &name, const QString &path) const = 0;
    // Why a database the catalogue lists cannot be opened as it is ("dosyası
    // yok", "şeması yok" ...); empty when it can. Throws EdbError when the
    // catalogue cannot be read.
    virtual QString ListedDatabaseProblem(QSqlDatabase catalogue, const QString &name, const QString &path) const = 0;
    // Takes one bound value, the name.
    virtual QString DatabaseExistsSql() const = 0;
    virtual QString DatabaseNamesSql() const = 0;
    // Drops the database or, keeping its data, moves it out of the way under
    // a name with `stamp` in it.
    virtual void DeleteDatabase(QSqlDatabase catalogue, const QString &name, bool keepData,
                                const QString &stamp) const = 0;

    // ---- Tables of the current engine database
    // Takes one bound value, the table name.
    virtual QString TableExistsSql() const = 0;
    virtual QString TableNamesSql() const = 0;
    virtual QString ReindexSql(const QString &table) const = 0;
    // Throws EdbError when the engine finds the database damaged.
    virtual void CheckIntegrity(TEdbDatabase &db) const = 0;
    // The columns in order and the primary key in key order.
    virtual void ReadStructure(TEdbDatabase &db, const QString &table, QList<TDbColumnInfo> &columns,
                               QStringList &primaryKey) const = 0;

    // ---- Column types and identity
    virtual QString ColumnType(const ColumnDef &c) const = 0;
    // Appended to an identity column's definition.
    virtual QString IdentityClause() const = 0;
    // Statements run after CREATE TABLE for an identity column.
    virtual QStringList IdentitySupportSql(const QString &table, const ColumnDef &c) const = 0;
    // Statements run after CREATE TABLE that keep a number column (identity
    // or a one-column key) within its type when a value is given for it.
    virtual QStringList RangeSupportSql(const QString &table, const ColumnDef &c) const = 0;
    // The name of the i-th statement's trigger of RangeSupportSql, empty when none.
    static QString RangeTriggerName(const QString &table, const ColumnDef &c, int i);
    // After rows were inserted with explicit identity values, moves the
    // engine's counters of the table past them; `schema` names the engine
    // database the table is in when it is not the connection's own.
    virtual void SyncIdentity(TEdbDatabase &db, const QString &table, const QString &schema = {}) const = 0;

    // ---- Table rebuilds
    // A copied value in the column's type.
    virtual QString CastTo(const ColumnDef &c, const QString &expr) const = 0;
    // Statements that give a rebuilt table's primary key constraint the
    // final table's name.
    virtual QStringList RenamePrimaryKeySql(const QString &table, const QString &from, const QString &to) const = 0;

    // ---- Transactions
    // Opens a transaction whose reads all see one state of the database.
    virtual QString SnapshotBeginSql() const = 0;

    // ---- Queries
    // `column` equals the bound value, where NULL equals NULL.
    virtual QString SameValueCondition(const QString &column) const = 0;
    // The engine's hidden row address.
    virtual QString RowIdColumn() const = 0;
    // True when `column` starts with the value bound to `param` (given
    // without "%"), Turkish and case-insensitive.
    virtual QString PrefixCondition(const QString &column, const QString &param) const = 0;

    // ---- Digest of rows
    // Row count and digest of the rows of table `def` meeting `where`, over
    // every column: any change of a value, a null become an empty text or a
    // zero included, shows in it. Only accidental changes need finding, and
    // fast. A digest is compared only with one of the same engine.
    struct RowDigest {
        int Rows = 0;
        QString Digest;
    };
    virtual RowDigest DigestRows(TEdbDatabase &db, const TableDef &def, const QString &where,
                                 const QVariantList &binds) const;
    // Whether a stored digest has the form DigestRows gives now (an earlier
    // version may have made another).
    virtual bool CurrentDigest(const QString &digest) const {
        Q_UNUSED(digest);
        return true;
    }

    // ---- Many rows at once (storage/HizliErisim.h)
    // A statement's rows, forward only, the fastest way `db` allows.
    virtual std::unique_ptr<THizliOkuyucu> FastReader(QSqlDatabase db, const QString &sql,
                                                      const QVariantList &binds) const = 0;
    // A statement run many times with new values.
    virtual std::unique_ptr<THizliYazici> FastWriter(QSqlDatabase db, const QString &sql) const = 0;
    // Whether rows inserted or changed in bulk are gathered and sent in
    // batches (a round trip per row to a server costs too much) rather than
    // written one at a time.
    virtual bool BatchesRows() const = 0;

    // ---- Several engine databases on one connection
    // Makes the tables of engine database `name` (file `path`) usable on
    // `db`, which must not be in a transaction, and returns the qualifier to
    // put before their quoted names.
    virtual QString Attach(TEdbDatabase &db, const QString &name, const QString &path, const QString &alias) const = 0;
    virtual void Detach(TEdbDatabase &db, const QString &alias) const = 0;
    // What a transaction over `db` and the databases attached under
    // `aliases` needs to commit or fail as one (undone when the object
    // goes); nothing when the engine does so anyway. Throws EdbError when
    // it cannot be had. Before the transaction begins.
    virtual std::unique_ptr<TOrtakIslem> JointTransaction(TEdbDatabase &db, const QStringList &aliases) const = 0;

    // ---- Locks and names
    // Whether the locks between programs are the server's (advisory locks)
    // rather than files of the program home.
    virtual bool ServerLocks() const = 0;
    // The longest engine database name in bytes the engine keeps whole; 0
    // for no limit.
    virtual int MaxDatabaseNameBytes() const = 0;
    // The hidden row address as text, comparable in both engines.
    virtual QString RowIdText() const = 0;
    // Brings the numbering triggers of a table made by an older version up
    // to the current ones, where the engine numbers by triggers.
    virtual void RefreshNumberingTriggers(TEdbDatabase &db, const TableDef &def, const QString &table) const = 0;
};

const TSqlDialect &SqlDialectFor(SqlEngine engine);

class TSqliteDialect final : public TSqlDialect {
public:
    SqlEngine Engine() const override { return SqlEngine::SQLite; }
    QSqlDatabase Connect(const QString &connection, const QString &databaseName, const QString &path,
                         const TDatabaseSettings &settings) const override;
    QSqlDatabase ConnectCatalogue(const QString &connection, const QString &progDir,
                                  const TDatabaseSettings &settings) const override;
    bool UsesFiles() const override { return true; }
    void CreateDatabase(QSqlDatabase catalogue, const QString &name, const QString &path) const override;
    QString ListedDatabaseProblem(QSqlDatabase catalogue, const QString &name, const QString &path) const override;
    QString DatabaseExistsSql() const override;
    QString DatabaseNamesSql() const override;
    void DeleteDatabase(QSqlDatabase catalogue, const QString &name, bool keepData,
                        const QString &stamp) const override;
    QString TableExistsSql() const override;
    QString TableNamesSql() const override;
    QString ReindexSql(const QString &table) const override;
    void CheckIntegrity(TEdbDatabase &db) const override;
    void ReadStructure(TEdbDatabase &db, const QString &table, QList<TDbColumnInfo> &columns,
                       QStringList &primaryKey) const override;
    QString ColumnType(const ColumnDef &c) const override;
    QString IdentityClause() const override;
    QStringList IdentitySupportSql(const QString &table, const ColumnDef &c) const override;
    QStringList RangeSupportSql(const QString &table, const ColumnDef &c) const override;
    void SyncIdentity(TEdbDatabase &db, const QString &table, const QString &schema = {}) const override;
    QString CastTo(const ColumnDef &c, const QString &expr) const override;
    QStringList RenamePrimaryKeySql(const QString &table, const QString &from, const QString &to) const override;
    QString SnapshotBeginSql() const override;
    QString SameValueCondition(const QString &column) const override;
    QString RowIdColumn() const override;
    QString PrefixCondition(const QString &column, const QString &param) const override;
    // Through SQLite's own API: QtSql's variant per value costs several
    // times more on the wide ledger.
    RowDigest DigestRows(TEdbDatabase &db, const TableDef &def, const QString &where,
                         const QVariantList &binds) const override;
    std::unique_ptr<THizliOkuyucu> FastReader(QSqlDatabase db, const QString &sql,
                                              const QVariantList &binds) const override;
    std::unique_ptr<THizliYazici> FastWriter(QSqlDatabase db, const QString &sql) const override;
    bool BatchesRows() const override { return false; }
    bool ServerLocks() const override { return false; }
    int MaxDatabaseNameBytes() const override { return 0; }
    QString Attach(TEdbDatabase &db, const QString &name, const QString &path, const QString &alias) const override;
    void Detach(TEdbDatabase &db, const QString &alias) const override;
    std::unique_ptr<TOrtakIslem> JointTransaction(TEdbDatabase &db, const QStringList &aliases) const override;
    QString RowIdText() const override;
    void RefreshNumberingTriggers(TEdbDatabase &db, const TableDef &def, const QString &table) const override;
};

class TPostgresDialect final : public TSqlDialect {
public:
    SqlEngine Engine() const override { return SqlEngine::PostgreSQL; }
    QSqlDatabase Connect(const QString &connection, const QString &databaseName, const QString &path,
                         const TDatabaseSettings &settings) const override;
    QSqlDatabase ConnectCatalogue(const QString &connection, const QString &progDir,
                                  const TDatabaseSettings &settings) const override;
    bool UsesFiles() const override { return false; }
    void CreateDatabase(QSqlDatabase catalogue, const QString &name, const QString &path) const override;
    QString ListedDatabaseProblem(QSqlDatabase catalogue, const QString &name, const QString &path) const override;
    QString DatabaseExistsSql() const override;
    QString DatabaseNamesSql() const override;
    void DeleteDatabase(QSqlDatabase catalogue, const QString &name, bool keepData,
                        const QString &stamp) const override;
    QString TableExistsSql() const override;
    QString TableNamesSql() const override;
    QString ReindexSql(const QString &table) const override;
    void CheckIntegrity(TEdbDatabase &db) const override;
    void ReadStructure(TEdbDatabase &db, const QString &table, QList<TDbColumnInfo> &columns,
                       QStringList &primaryKey) const override;
    QString ColumnType(const ColumnDef &c) const override;
    QString IdentityClause() const override;
    QStringList IdentitySupportSql(const QString &table, const ColumnDef &c) const override;
    QStringList RangeSupportSql(const QString &table, const ColumnDef &c) const override;
    void SyncIdentity(TEdbDatabase &db, const QString &table, const QString &schema = {}) const override;
    QString CastTo(const ColumnDef &c, const QString &expr) const override;
    QStringList RenamePrimaryKeySql(const QString &table, const QString &from, const QString &to) const override;
    QString SnapshotBeginSql() const override;
    QString SameValueCondition(const QString &column) const override;
    QString RowIdColumn() const override;
    QString PrefixCondition(const QString &column, const QString &param) const override;
    // Folded by the server itself, so that the rows need not cross the connection.
    RowDigest DigestRows(TEdbDatabase &db, const TableDef &def, const QString &where,
                         const QVariantList &binds) const override;
    bool CurrentDigest(const QString &digest) const override;
    std::unique_ptr<THizliOkuyucu> FastReader(QSqlDatabase db, const QString &sql,
                                              const QVariantList &binds) const override;
    std::unique_ptr<THizliYazici> FastWriter(QSqlDatabase db, const QString &sql) const override;
    bool BatchesRows() const override { return true; }
    bool ServerLocks() const override { return true; }
    int MaxDatabaseNameBytes() const override;
    QString Attach(TEdbDatabase &db, const QString &name, const QString &path, const QString &alias) const override;
    void Detach(TEdbDatabase &db, const QString &alias) const override;
    std::unique_ptr<TOrtakIslem> JointTransaction(TEdbDatabase &db, const QStringList &aliases) const override;
    QString RowIdText() const override;
    void RefreshNumberingTriggers(TEdbDatabase &db, const TableDef &def, const QString &table) const override;
};
