#include "storage/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

#include "storage/Collation.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

QString SqlErrorText(const QSqlError &e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    // The server's words for a number beyond its column's type, for the clerk.
    const QString kod = e.nativeErrorCode();
    if (kod == QLatin1String("22003"))
        return QStringLiteral(
            "Bir sayı, sütununun alabileceği aralığın dışında (tam sayılar en çok 2147483647); kayıt yapılmadı.");
    if (kod == QLatin1String("2200H"))
        return QStringLiteral("Yeni numara kalmadı: numaralar en çok 2147483647 olabilir; kayıt yapılmadı.");
    return t;
}

QStringList CatalogueTablesSql() {
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS \"Databases\" (Name TEXT PRIMARY KEY, Path TEXT)"),
            // Database names fold several institution names into one: the
            // first institution keeps it.
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"Kurumlar\" (VeriTabani TEXT PRIMARY KEY, Ad TEXT)"),
            // Who holds a year lock, for the message of a process that waits.
            QStringLiteral("CREATE TABLE IF NOT EXISTS \"YilKilitleri\" (Yil TEXT PRIMARY KEY, Bilgi TEXT)")};
}

const TSqlDialect &SqlDialectFor(SqlEngine engine) {
    static const TSqliteDialect sqlite;
    static const TPostgresDialect postgres;
    if (engine == SqlEngine::PostgreSQL) return postgres;
    return sqlite;
}

namespace {
QString commonType(const ColumnDef &c, const QString &floatType, const QString &blobType) {
    switch (c.Type) {
    case ColType::Integer: return QStringLiteral("INTEGER");
    case ColType::Smallint: return QStringLiteral("SMALLINT");
    case ColType::Float: return floatType;
    case ColType::Boolean: return QStringLiteral("BOOLEAN");
    case ColType::Date: return QStringLiteral("DATE");
    case ColType::Blob: return blobType;
    case ColType::VarChar: return QStringLiteral("VARCHAR(%1) COLLATE TRK_CI").arg(c.Length);
    }
    return QString();
}

// "IF NOT EXISTS" alone races on PostgreSQL: two creators both pass the
// check and one fails on the system catalogue's unique index. Creation
// statements therefore run in one transaction under one lock.
void pgCreateUnderLock(QSqlDatabase &db, const QStringList &sql) {
    if (!db.transaction()) throw EdbError(SqlErrorText(db.lastError()));
    QSqlQuery q(db);
    // "already exists, skipping" notices are no news for the clerk.
    bool ok = q.exec(QStringLiteral("SET LOCAL client_min_messages = warning")) &&
              q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(PgCreateLockKey));
    for (const QString &s : sql) ok = ok && q.exec(s);
    if (!ok) {
        const QString error = SqlErrorText(q.lastError());
        q.finish();
        db.rollback();
        throw EdbError(error);
    }
    q.finish();
    if (!db.commit()) {
        const QString error = SqlErrorText(db.lastError());
        db.rollback();
        throw EdbError(error);
    }
}

void openPg(QSqlDatabase &db, const TDatabaseSettings &s) {
    db.setHostName(s.ServerIP);
    db.setPort(s.ServerPort);
    db.setDatabaseName(s.ServerDatabase);
    db.setUserName(s.ServerUser);
    // NOTICE lines ("... already exists, skipping") are no news for the clerk
    // and would reach standard error through the driver; warnings and errors still come.
    db.setConnectOptions(
        QStringLiteral("connect_timeout=10;application_name=Velkora;options=-cclient_min_messages=warning"));
    if (!db.open())
        throw EdbError(QStringLiteral("Veritabanı sunucusuna bağlanılamadı (%1:%2): %3")
                           .arg(s.ServerIP)
                           .arg(s.ServerPort)
                           .arg(SqlErrorText(db.lastError())));
    QSqlQuery q(db);
    // The collation lives in public so that every schema of the installation shares it.
    q.exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'trk_ci'"));
    if (!q.next())
        pgCreateUnderLock(db,
                          {QStringLiteral("CREATE COLLATION IF NOT EXISTS public.trk_ci "
                                          "(provider = icu, locale = 'tr-TR-u-ks-level2', deterministic = false)")});
}
}  // namespace

// ---------------------------------------------------------------- SQLite

QSqlDatabase TSqliteDialect::Connect(const QString &connection, const QString &, const QString &path,
                                     const TDatabaseSettings &) const {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!db.open())
        throw EdbError(QStringLiteral("Veritabanı açılamadı: %1\r%2").arg(path, SqlErrorText(db.lastError())));
    if (!RegisterSqliteTurkish(db)) throw EdbError(QStringLiteral("Türkçe sıralama tanımlanamadı: %1").arg(path));
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Name VARCHAR(128) PRIMARY KEY, Version INTEGER)")
               .arg(Q(EdbVersionTable)));
    return db;
}

QSqlDatabase TSqliteDialect::ConnectCatalogue(const QString &connection, const QString &progDir,
                                              const TDatabaseSettings &) const {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(progDir + QStringLiteral("Configuration.sqlite"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw EdbError(QStringLiteral("Veritabanı kataloğu açılamadı: %1").arg(SqlErrorText(db.lastError())));
    QSqlQuery q(db);
    for (const QString &sql : CatalogueTablesSql())
        if (!q.exec(sql))
            throw EdbError(QStringLiteral("Veritabanı kataloğu hazırlanamadı: %1").arg(SqlErrorText(q.lastError())));
    return db;
}

void TSqliteDialect::CreateDatabase(QSqlDatabase catalogue, const QString &name, const QString &path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSqlQuery q(catalogue);
    // Another process may have created it since this one looked.
    q.prepare(QStringLiteral("INSERT INTO \"Databases\" (Name, Path) VALUES (?, ?) ON CONFLICT (Name) DO NOTHING"));
    q.addBindValue(name);
    q.addBindValue(path);
    if (!q.exec()) throw EdbError(SqlErrorText(q.lastError()));
}

QString TSqliteDialect::ListedDatabaseProblem(QSqlDatabase, const QString &, const QString &path) const {
    QFile f(path);
    if (!f.exists()) return QStringLiteral("dosyası yok");
    // Until the first checkpoint the pages may all be in the write-ahead log.
    if (f.size() == 0)
        return QFileInfo(path + QStringLiteral("-wal")).size() > 0 ? QString() : QStringLiteral("dosyası boş");
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("dosyası okunamıyor (%1)").arg(f.errorString());
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("dosyası bozuk (veritabanı dosyası değil)");
    return QString();
}

QString TSqliteDialect::DatabaseExistsSql() const {
    return QStringLiteral("SELECT Name FROM \"Databases\" WHERE Name = ?");
}

QString TSqliteDialect::DatabaseNamesSql() const {
    return QStringLiteral("SELECT Name FROM \"Databases\" ORDER BY Name");
}

void TSqliteDialect::DeleteDatabase(QSqlDatabase catalogue, const QString &name, bool keepData,
                                    const QString &stamp) const {
    QSqlQuery q(catalogue);
    q.prepare(QStringLiteral("SELECT Path FROM \"Databases\" WHERE Name = ?"));
    q.addBindValue(name);
    QString path;
    if (!q.exec()) throw EdbError(SqlErrorText(q.lastError()));
    if (NextChecked(q, QStringLiteral("Veritabanı listesi"))) path = q.value(0).toString();
    q.finish();
    if (!path.isEmpty() && QFile::exists(path)) {
        bool ok;
        if (keepData) {
            ok = QFile::rename(path, path + QStringLiteral(".silinen-") + stamp);
        } else {
            ok = QFile::remove(path);
        }
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        if (!ok) throw EdbError(QStringLiteral("Veritabanı dosyası silinemedi: %1").arg(path));
    }
    QSqlQuery d(catalogue);
    d.prepare(QStringLiteral("DELETE FROM \"Databases\" WHERE Name = ?"));
    d.addBindValue(name);
    if (!d.exec()) throw EdbError(SqlErrorText(d.lastError()));
}

QString TSqliteDialect::TableExistsSql() const {
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
}

QString TSqliteDialect::TableNamesSql() const {
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

QString TSqliteDialect::ReindexSql(const QString &table) const { return QStringLiteral("REINDEX %1").arg(Q(table)); }

void TSqliteDialect::CheckIntegrity(TEdbDatabase &db) const {
    QSqlQuery q = db.Exec(QStringLiteral("PRAGMA integrity_check"));
    if (NextChecked(q, QStringLiteral("Bütünlük denetimi")) && q.value(0).toString() != QLatin1String("ok"))
        throw EdbError(QStringLiteral("Veritabanı bozuk: %1\r%2").arg(db.Path(), q.value(0).toString()));
}

void TSqliteDialect::ReadStructure(TEdbDatabase &db, const QString &table, QList<TDbColumnInfo> &columns,
                                   QStringList &primaryKey) const {
    QSqlQuery q = db.Exec(QStringLiteral("PRAGMA table_info(%1)").arg(Q(table)));
    QMap<int, QString> pk;
    while (NextChecked(q, QStringLiteral("“%1” tablosunun yapısı").arg(table))) {
        TDbColumnInfo c;
        c.Name = q.value("name").toString();
        c.Type = q.value("type").toString();
        c.Default = q.value("dflt_value").toString();
        if (q.value("pk").toInt() > 0) pk.insert(q.value("pk").toInt(), c.Name);
        columns << c;
    }
    primaryKey = pk.values();
}

QString TSqliteDialect::ColumnType(const ColumnDef &c) const {
    return commonType(c, QStringLiteral("FLOAT"), QStringLiteral("BLOB"));
}

QString TSqliteDialect::IdentityClause() const { return QString(); }

QStringList TSqliteDialect::IdentitySupportSql(const QString &table, const ColumnDef &c) const {
    // SQLite numbers only its rowid; identity columns get the next number by
    // trigger. The number stays within the column's type, as on PostgreSQL,
    // so that every stored row can be exported and imported back.
    const qint64 max = c.Type == ColType::Smallint ? 32767 : 2147483647;
    QStringList sql;
    sql << QStringLiteral(
               "CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL BEGIN "
               "SELECT RAISE(ABORT, '%4') WHERE (SELECT MAX(%3) FROM %2) >= %5; "
               "UPDATE %2 SET %3 = (SELECT IFNULL(MAX(%3), 0) + 1 FROM %2) WHERE rowid = NEW.rowid; END")
               .arg(Q(table + QStringLiteral("_Identity_") + c.Name), Q(table), c.Name,
                    QStringLiteral("%1 tablosunda yeni %2 numarası kalmadı (en büyüğü %3)")
                        .arg(table, c.Name)
                        .arg(max)
                        .replace(QLatin1Char('\''), QStringLiteral("''")))
               .arg(max);
    // Keeps the trigger's MAX() a lookup instead of a scan.
    sql << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
               .arg(Q(table + QStringLiteral("_Identity_") + c.Name + QStringLiteral("_Idx")), Q(table), c.Name);
    return sql;
}

QString TSqlDialect::RangeTriggerName(const QString &table, const ColumnDef &c, int i) {
    if (i < 0 || i > 1) return {};
    return table + QStringLiteral("_Aralik_") + c.Name +
           (i == 0 ? QStringLiteral("_Ekle") : QStringLiteral("_Degistir"));
}

QStringList TSqliteDialect::RangeSupportSql(const QString &table, const ColumnDef &c) const {
    // SQLite stores any integer in an INTEGER column, and numbers a key that
    // is its row id past the largest; PostgreSQL refuses a number beyond the
    // type, and so must this, or a row could never be exported and imported
    // back. After the row is written, so that the number it was given counts.
    const qint64 lo = c.Type == ColType::Smallint ? -32768 : -2147483647LL - 1;
    const qint64 hi = c.Type == ColType::Smallint ? 32767 : 2147483647;
    const QString mesaj = QStringLiteral("%1 tablosunda %2 en çok %3 olabilir; kayıt yapılmadı.")
                              .arg(table, c.Name)
                              .arg(hi)
                              .replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString kosul = QStringLiteral("WHEN NEW.%1 NOT BETWEEN %2 AND %3").arg(c.Name).arg(lo).arg(hi);
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                .arg(Q(RangeTriggerName(table, c, 0)), Q(table), kosul, mesaj),
            QStringLiteral(
                "CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                .arg(Q(RangeTriggerName(table, c, 1)), c.Name, Q(table), kosul, mesaj)};
}

// The trigger takes MAX() + 1 each time: there is no counter to move.
void TSqliteDialect::SyncIdentity(TEdbDatabase &, const QString &, const QString &) const {}

// In WAL mode a read transaction keeps the state of its first read.
QString TSqliteDialect::SnapshotBeginSql() const { return QStringLiteral("BEGIN"); }

// SQLite keeps any value in any column: the copy needs no cast.
QString TSqliteDialect::CastTo(const ColumnDef &, const QString &expr) const { return expr; }

// SQLite's constraint names live in the table text and need no renaming.
QStringList TSqliteDialect::RenamePrimaryKeySql(const QString &, const QString &, const QString &) const { return {}; }

QString TSqliteDialect::SameValueCondition(const QString &column) const { return column + QStringLiteral(" IS ?"); }

QString TSqliteDialect::RowIdColumn() const { return QStringLiteral("rowid"); }

QString TSqliteDialect::PrefixCondition(const QString &column, const QString &param) const {
    return QStringLiteral("trk_prefix(%1, %2) = 1").arg(column, param);
}

// ---------------------------------------------------------------- PostgreSQL

QSqlDatabase TPostgresDialect::Connect(const QString &connection, const QString &databaseName, const QString &,
                                       const TDatabaseSettings &settings) const {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    openPg(db, settings);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET search_path TO %1, public").arg(Q(databaseName))))
        throw EdbError(SqlErrorText(q.lastError()));
    q.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"));
    q.addBindValue(databaseName);
    q.addBindValue(EdbVersionTable);
    if (!q.exec()) throw EdbError(SqlErrorText(q.lastError()));
    if (!q.next()) {
        q.finish();
        pgCreateUnderLock(
            db, {QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (Name VARCHAR(128) PRIMARY KEY, Version INTEGER)")
                     .arg(Q(databaseName), Q(EdbVersionTable))});
    }
    return db;
}

QSqlDatabase TPostgresDialect::ConnectCatalogue(const QString &connection, const QString &,
                                                const TDatabaseSettings &settings) const {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    openPg(db, settings);
    QSqlQuery q(db);
    q.exec(
        QStringLiteral("SELECT to_regclass('public.\"YilKilitleri\"') IS NOT NULL AND "
                       "to_regclass('public.\"Kurumlar\"') IS NOT NULL"));
    if (!q.next() || !q.value(0).toBool()) {
        q.finish();
        QStringList sql;
        for (const QString &s : CatalogueTablesSql())
            sql << QString(s).replace(QStringLiteral("EXISTS \""), QStringLiteral("EXISTS public.\""));
        pgCreateUnderLock(db, sql);
    }
    return db;
}

namespace {
// The catalogue lists every schema it made, so that one dropped behind the
// program's back is noticed instead of being made anew, empty.
void pgList(QSqlDatabase catalogue, const QString &name) {
    QSqlQuery q(catalogue);
    q.prepare(QStringLiteral("INSERT INTO public.\"Databases\" (Name) VALUES (?) ON CONFLICT (Name) DO NOTHING"));
    q.addBindValue(name);
    if (!q.exec()) throw EdbError(SqlErrorText(q.lastError()));
}

bool pgSchemaExists(QSqlDatabase catalogue, const QString &name) {
    QSqlQuery q(catalogue);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"));
    q.addBindValue(name);
    if (!q.exec()) throw EdbError(SqlErrorText(q.lastError()));
    return NextChecked(q, QStringLiteral("Şema listesi"));
}
}  // namespace

void TPostgresDialect::CreateDatabase(QSqlDatabase catalogue, const QString &name, const QString &) const {
    pgCreateUnderLock(catalogue, {QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(Q(name))});
    pgList(catalogue, name);
}

QString TPostgresDialect::ListedDatabaseProblem(QSqlDatabase catalogue, const QString &name, const QString &) const {
    if (!pgSchemaExists(catalogue, name)) return QStringLiteral("sunucudaki şeması yok");
    // A schema made before the catalogue listed schemas is listed from now on.
    pgList(catalogue, name);
    return QString();
}

// Listed, or a schema of the prefix that an older version made without listing it.
QString TPostgresDialect::DatabaseExistsSql() const {
    return QStringLiteral(
        "SELECT v.n FROM (SELECT CAST(? AS TEXT) AS n) v WHERE "
        "EXISTS (SELECT 1 FROM public.\"Databases\" d WHERE d.Name = v.n) OR "
        "EXISTS (SELECT 1 FROM information_schema.schemata s WHERE s.schema_name = v.n)");
}

QString TPostgresDialect::DatabaseNamesSql() const {
    return QStringLiteral(
        "SELECT Name FROM public.\"Databases\" UNION "
        "SELECT CAST(schema_name AS TEXT) FROM information_schema.schemata ORDER BY 1");
}

void TPostgresDialect::DeleteDatabase(QSqlDatabase catalogue, const QString &name, bool keepData,
                                      const QString &stamp) const {
    QSqlQuery q(catalogue);
    // Kept data moves to a schema whose name no longer starts with the prefix.
    const QString kept = (QStringLiteral("Silinen_") + stamp + '_' + name).left(60);
    // A listed schema that is gone already leaves only its listing to remove.
    if (pgSchemaExists(catalogue, name)) {
        const bool ok = keepData ? q.exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(Q(name), Q(kept)))
                                 : q.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Q(name)));
        if (!ok) throw EdbError(SqlErrorText(q.lastError()));
    }
    q.prepare(QStringLiteral("DELETE FROM public.\"Databases\" WHERE Name = ?"));
    q.addBindValue(name);
    if (!q.exec()) throw EdbError(SqlErrorText(q.lastError()));
}

QString TPostgresDialect::TableExistsSql() const {
    return QStringLiteral(
        "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = ?");
}

QString TPostgresDialect::TableNamesSql() const {
    return QStringLiteral(
        "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
        "AND table_type = 'BASE TABLE' ORDER BY table_name");
}

QString TPostgresDialect::ReindexSql(const QString &table) const {
    return QStringLiteral("REINDEX TABLE %1").arg(Q(table));
}

// The server checks its own pages; there is nothing to ask it here.
void TPostgresDialect::CheckIntegrity(TEdbDatabase &) const {}

void TPostgresDialect::ReadStructure(TEdbDatabase &db, const QString &table, QList<TDbColumnInfo> &columns,
                                     QStringList &primaryKey) const {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT column_name, data_type, character_maximum_length, column_default "
                                         "FROM information_schema.columns WHERE table_schema = current_schema() "
                                         "AND table_name = ? ORDER BY ordinal_position"),
                          {table});
    while (NextChecked(q, QStringLiteral("“%1” tablosunun yapısı").arg(table))) {
        TDbColumnInfo c;
        c.Name = q.value(0).toString();
        c.Type = q.value(1).toString();
        if (c.Type == QLatin1String("character varying"))
            c.Type = QStringLiteral("VARCHAR(%1)").arg(q.value(2).toInt());
        const QString def = q.value(3).toString();
        if (!def.isEmpty() && !def.contains(QLatin1String("nextval")))
            c.Default = def.section(QStringLiteral("::"), 0, 0);
        columns << c;
    }
    QSqlQuery k =
        db.Exec(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                               "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = to_regclass(?) AND i.indisprimary "
                               "ORDER BY array_position(i.indkey, a.attnum)"),
                {Q(db.DatabaseName()) + '.' + Q(table)});
    while (NextChecked(k, QStringLiteral("“%1” tablosunun yapısı").arg(table))) primaryKey << k.value(0).toString();
}

QString TPostgresDialect::ColumnType(const ColumnDef &c) const {
    return commonType(c, QStringLiteral("DOUBLE PRECISION"), QStringLiteral("BYTEA"));
}

QString TPostgresDialect::IdentityClause() const { return QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY"); }

QStringList TPostgresDialect::IdentitySupportSql(const QString &, const ColumnDef &) const { return {}; }

// The column's type refuses a value beyond it (SqlErrorText says so in Turkish).
QStringList TPostgresDialect::RangeSupportSql(const QString &, const ColumnDef &) const { return {}; }

void TPostgresDialect::SyncIdentity(TEdbDatabase &db, const QString &table, const QString &schema) const {
    const TableDef d = TableDefinition(table);
    for (const ColumnDef &c : d.Columns) {
        if (!c.Identity) continue;
        const QString qualified = Q(schema.isEmpty() ? db.DatabaseName() : schema) + '.' + Q(table);
        // The next number is MAX() + 1 (1 for an empty table); a table that
        // holds the column's largest number is no error until a new row needs one.
        db.Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), GREATEST(COALESCE(m, 0), 1), "
                               "COALESCE(m >= 1, false)) "
                               "FROM (SELECT MAX(%1) AS m FROM %2) AS t")
                    .arg(c.Name, qualified),
                {qualified, c.Name.toLower()});
    }
}

QString TPostgresDialect::CastTo(const ColumnDef &c, const QString &expr) const {
    QString type;
    switch (c.Type) {
    case ColType::Integer: type = QStringLiteral("INTEGER"); break;
    case ColType::Smallint: type = QStringLiteral("SMALLINT"); break;
    case ColType::Float: type = QStringLiteral("DOUBLE PRECISION"); break;
    case ColType::Boolean: type = QStringLiteral("BOOLEAN"); break;
    case ColType::Date: type = QStringLiteral("DATE"); break;
    case ColType::Blob: type = QStringLiteral("BYTEA"); break;
    case ColType::VarChar: type = QStringLiteral("VARCHAR(%1)").arg(c.Length); break;
    }
    return QStringLiteral("CAST(%1 AS %2)").arg(expr, type);
}

QStringList TPostgresDialect::RenamePrimaryKeySql(const QString &table, const QString &from, const QString &to) const {
    return {QStringLiteral("ALTER TABLE %1 RENAME CONSTRAINT %2 TO %3").arg(Q(table), Q(from), Q(to))};
}

// The default level reads each statement's own state: a list read in
// several statements could mix two runs.
QString TPostgresDialect::SnapshotBeginSql() const { return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"); }

QString TPostgresDialect::SameValueCondition(const QString &column) const {
    return column + QStringLiteral(" IS NOT DISTINCT FROM ?");
}

QString TPostgresDialect::RowIdColumn() const { return QStringLiteral("ctid"); }

QString TPostgresDialect::PrefixCondition(const QString &column, const QString &param) const {
    return QStringLiteral(
               "(%1 COLLATE \"tr-TR-x-icu\") ILIKE (replace(replace(replace(CAST(%2 AS text), '\\', '\\\\'), '%', "
               "'\\%'), '_', '\\_') || '%')")
        .arg(column, param);
}

// ---------------------------------------------------------------- several databases, locks, triggers

QString TSqliteDialect::Attach(TEdbDatabase &db, const QString &, const QString &path, const QString &alias) const {
    db.Exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(Q(alias)), QVariantList{path});
    return Q(alias) + QLatin1Char('.');
}

void TSqliteDialect::Detach(TEdbDatabase &db, const QString &alias) const {
    db.Exec(QStringLiteral("DETACH DATABASE %1").arg(Q(alias)));
}

namespace {
// Under write-ahead logging SQLite commits an attached database on its own:
// a process killed between the two commits leaves one database written and
// the other not. In rollback-journal mode a transaction over both files
// writes a super-journal, and its commit is atomic across them. The files
// are switched to that mode for the transaction and back to write-ahead
// logging after; the switch needs the files open on no other connection.
class TJournalSwitch final : public TOrtakIslem {
public:
    TJournalSwitch(TEdbDatabase &db, const QStringList &schemas) : m_db(db) {
        for (const QString &s : schemas) {
            QString mode;
            QString why;
            try {
                mode = setMode(s, QStringLiteral("DELETE"));
            } catch (const EdbError &e) {
                why = e.Message;
            }
            if (mode != QLatin1String("delete")) {
                restore();
                throw EdbError(QStringLiteral("Kurum ve yıl tabloları birlikte içe aktarılamadı: veritabanı "
                                              "dosyaları başka bir programda da açık%1. O program kapandıktan sonra "
                                              "yeniden deneyin.")
                                   .arg(why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
            }
            m_switched << s;
        }
    }
    ~TJournalSwitch() override { restore(); }
    TJournalSwitch(const TJournalSwitch &) = delete;
    TJournalSwitch &operator=(const TJournalSwitch &) = delete;

    // Takes the write lock of every file, which keeps other connections from
    // turning write-ahead logging back on, and checks that none did so before.
    void LockAndCheck() override {
        for (const QString &s : m_switched) {
            m_db.Exec(QStringLiteral("DELETE FROM %1.%2 WHERE 0 = 1").arg(Q(s), Q(EdbVersionTable)));
            QSqlQuery q = m_db.Exec(QStringLiteral("PRAGMA %1.journal_mode").arg(Q(s)));
            if (!NextChecked(q, QStringLiteral("Günlük kipi")) ||
                q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
                throw EdbError(QStringLiteral(
                    "Kurum ve yıl tabloları birlikte içe aktarılamadı: başka bir program veritabanının günlük "
                    "kipini değiştirdi. Yeniden deneyin."));
        }
    }

private:
    QString setMode(const QString &schema, const QString &mode) {
        QSqlQuery q = m_db.Exec(QStringLiteral("PRAGMA %1.journal_mode = %2").arg(Q(schema), mode));
        return NextChecked(q, QStringLiteral("Günlük kipi")) ? q.value(0).toString().toLower() : QString();
    }
    void restore() {
        for (const QString &s : m_switched) {
            try {
                // Left in rollback mode when another connection holds the file;
                // the next connection of the program turns it back.
                setMode(s, QStringLiteral("WAL"));
            } catch (const EdbError &) {
            }
        }
        m_switched.clear();
    }

    TEdbDatabase &m_db;
    QStringList m_switched;
};
}  // namespace

std::unique_ptr<TOrtakIslem> TSqliteDialect::JointTransaction(TEdbDatabase &db, const QStringList &aliases) const {
    return std::make_unique<TJournalSwitch>(db, QStringList{QStringLiteral("main")} + aliases);
}

QString TSqliteDialect::RowIdText() const { return QStringLiteral("CAST(rowid AS TEXT)"); }

// A table made by an older version keeps the numbering trigger it was made
// with; it is replaced by the current one (bounded to the column's range).
void TSqliteDialect::RefreshNumberingTriggers(TEdbDatabase &db, const TableDef &def, const QString &table) const {
    for (const ColumnDef &c : def.Columns) {
        if (!NumaraKolonu(def, c)) continue;
        const QStringList aralik = RangeSupportSql(table, c);
        for (int i = 0; i < aralik.size(); ++i) {
            const QString trigger = TSqlDialect::RangeTriggerName(table, c, i);
            QSqlQuery q =
                db.Exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {trigger});
            const bool var = NextChecked(q, QStringLiteral("Numara tetikleyicisi"));
            if (var && q.value(0).toString() == aralik[i]) continue;
            q.finish();
            TEdbTransaction tr(db);
            if (var) db.Exec(QStringLiteral("DROP TRIGGER ") + Q(trigger));
            db.Exec(aralik[i]);
            tr.Commit();
        }
    }
    for (const ColumnDef &c : def.Columns) {
        if (!c.Identity) continue;
        const QString trigger = table + QStringLiteral("_Identity_") + c.Name;
        const QString current = IdentitySupportSql(table, c).value(0);
        QSqlQuery q =
            db.Exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {trigger});
        if (!NextChecked(q, QStringLiteral("Numara tetikleyicisi")) || q.value(0).toString() == current) continue;
        q.finish();
        TEdbTransaction tr(db);
        db.Exec(QStringLiteral("DROP TRIGGER ") + Q(trigger));
        db.Exec(current);
        tr.Commit();
    }
}

// Every engine database is a schema of the connection's own database.
QString TPostgresDialect::Attach(TEdbDatabase &, const QString &name, const QString &, const QString &) const {
    return Q(name) + QLatin1Char('.');
}

void TPostgresDialect::Detach(TEdbDatabase &, const QString &) const {}

// One transaction of one database commits every schema at once.
std::unique_ptr<TOrtakIslem> TPostgresDialect::JointTransaction(TEdbDatabase &, const QStringList &) const {
    return nullptr;
}

// Longer names are cut silently by the server.
int TPostgresDialect::MaxDatabaseNameBytes() const { return 63; }

QString TPostgresDialect::RowIdText() const { return QStringLiteral("CAST(ctid AS text)"); }

void TPostgresDialect::RefreshNumberingTriggers(TEdbDatabase &, const TableDef &, const QString &) const {}
