/*
 * Gives each named connection its engine database, opened on first use through the dialect chosen
 * by the settings, and runs statements on it with bound values, turning every failure into
 * EdbError. Connections register themselves in one process-wide list so that settings changes and
 * deletions can close all that use a database. TEdbTransaction and TTutarliOkuma coordinate
 * through two per-connection counters: a consistent read does nothing inside an open transaction,
 * and a transaction opened inside a consistent read becomes a savepoint of it. TEdbModule loads
 * the ini settings, maps folders to database names and files, and keeps the catalogue of databases
 * and institutions and the per-table version rows.
 */
#include "storage/EdbModule.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <cmath>

#include "components/IniFile.h"
#include "storage/EdbAside.h"

TEdbModule *EdbModule = nullptr;

namespace {
const QString kSection = QStringLiteral("VelkoraDB");
const QString kLegacySection = QStringLiteral("Database");
const QString kConfigConnection = QStringLiteral("EdbConfiguration");
const QString kDbFile = QStringLiteral("Velkora.sqlite");
const QString &kVersionTable = EdbVersionTable;

// Filled by the TEdbDatabase constructor and emptied by its destructor, so it lists only living
// connections.
QList<TEdbDatabase *> &liveDatabases() {
    static QList<TEdbDatabase *> list;
    return list;
}

QString errorText(const QSqlError &e) { return SqlErrorText(e); }

void bindAll(QSqlQuery &q, const QVariantList &binds) {
    for (const QVariant &v : binds) q.addBindValue(v);
}
}  // namespace

// Example: a"b becomes "a""b", which the engine reads back as the single name a"b.
QString Q(const QString &identifier) {
    QString s = identifier;
    s.replace('"', QStringLiteral("\"\""));
    return '"' + s + '"';
}

QString FetchErrorText(const QString &what, const QString &engineText) {
    return QStringLiteral("%1 okunamadı; veritabanı bozuk olabilir: %2").arg(what, engineText);
}

void CheckFetched(const QSqlQuery &q, const QString &what) {
    if (q.lastError().isValid()) throw EdbError(FetchErrorText(what, errorText(q.lastError())));
}

bool NextChecked(QSqlQuery &q, const QString &what) {
    if (q.next()) return true;
    CheckFetched(q, what);
    return false;
}

QString VersionText(int version) {
    // The major part is the high 16 bits and the minor part is padded to two digits:
    // MakeVersion(1, 4) = 65540 gives "1.04".
    return QStringLiteral("%1.%2").arg(version >> 16).arg(version & 0xFFFF, 2, 10, QChar('0'));
}

int VersionFromReal(double value) {
    // For 1.3: major = 1 and lround(0.3 * 100) = 30, so the result is MakeVersion(1, 30) = 65566.
    // The rounding absorbs the binary error of 0.3, and a third decimal is lost.
    const int major = static_cast<int>(std::floor(value));
    const int minor = static_cast<int>(std::lround((value - major) * 100.0));
    return MakeVersion(major, minor);
}

QString PrefixCondition(SqlEngine engine, const QString &column, const QString &param) {
    return SqlDialectFor(engine).PrefixCondition(column, param);
}

// ---------------------------------------------------------------- TEdbDatabase

TEdbDatabase::TEdbDatabase(const QString &connectionName) : m_connectionName(connectionName) {
    liveDatabases().append(this);
}

TEdbDatabase::~TEdbDatabase() {
    Close();
    liveDatabases().removeAll(this);
    if (QSqlDatabase::contains(m_connectionName)) QSqlDatabase::removeDatabase(m_connectionName);
}

void TEdbDatabase::Point(SqlEngine engine, const QString &databaseName, const QString &path) {
    // Closed first, so Db() cannot go on returning a connection that is still open on the old
    // database.
    Close();
    m_engine = engine;
    m_databaseName = databaseName;
    m_path = path;
}

bool TEdbDatabase::IsConnected() const {
    // database(name, false) only looks the connection up and never opens it.
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void TEdbDatabase::Close() {
    if (!QSqlDatabase::contains(m_connectionName)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TEdbDatabase::Db() {
    // An empty name is what DatabaseCreate leaves after it refuses a damaged database, so every
    // later use fails here instead of creating an empty database.
    if (m_databaseName.isEmpty()) throw EdbError(QStringLiteral("Veritabanı seçilmemiş (%1).").arg(m_connectionName));
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) return db;
    }
    // Without a module the dialect gets default settings.
    return Dialect().Connect(m_connectionName, m_databaseName, m_path,
                             EdbModule ? EdbModule->Settings : TDatabaseSettings());
}

QSqlQuery TEdbDatabase::Exec(const QString &sql, const QVariantList &binds) {
    QSqlQuery q(Db());
    bool ok;
    // Statements without binds run directly, so text with several statements or no placeholders is
    // never prepared.
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            bindAll(q, binds);
            ok = q.exec();
        }
    }
    // The native code becomes 0 when the engine's code is not numeric.
    if (!ok) throw EdbError(errorText(q.lastError()), q.lastError().nativeErrorCode().toInt());
    return q;
}

QSqlQuery TEdbDatabase::Exec(const QString &sql, const QVariantMap &binds) {
    QSqlQuery q(Db());
    bool ok = q.prepare(sql);
    if (ok) {
        for (auto it = binds.begin(); it != binds.end(); ++it)
            q.bindValue(it.key().startsWith(':') ? it.key() : ':' + it.key(), it.value());
        ok = q.exec();
    }
    if (!ok) throw EdbError(errorText(q.lastError()), q.lastError().nativeErrorCode().toInt());
    return q;
}

// ------------------------------------------------------------- TEdbTransaction

namespace {
// Consistent reads open per connection; only an owning TTutarliOkuma adds to it, so a value is 0
// or 1.
QHash<QString, int> &acikOkumalar() {
    static QHash<QString, int> h;
    return h;
}

// Transactions of TEdbTransaction open per connection: a consistent read
// opened inside one is part of it.
QHash<QString, int> &acikIslemler() {
    static QHash<QString, int> h;
    return h;
}

void islemBitti(const QString &baglanti) {
    // The entry is removed at zero, so contains() in TTutarliOkuma means that a transaction is
    // still open.
    if (--acikIslemler()[baglanti] <= 0) acikIslemler().remove(baglanti);
}

void calistir(QSqlDatabase &db, const QString &sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) throw EdbError(QStringLiteral("İşlem başlatılamadı: %1").arg(errorText(q.lastError())));
}
}  // namespace

TEdbTransaction::TEdbTransaction(TEdbDatabase &db) : m_db(db.Db()) {
    if (TTutarliOkuma::Acik(m_db.connectionName())) {
        // The counter is shared by the whole process, so nested or repeated savepoints on one
        // connection never share a name.
        static int sayac = 0;
        m_savepoint = QStringLiteral("velkora_%1").arg(++sayac);
        calistir(m_db, QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else if (!m_db.transaction()) {
        throw EdbError(QStringLiteral("İşlem başlatılamadı: %1").arg(errorText(m_db.lastError())));
    } else {
        ++acikIslemler()[m_db.connectionName()];
    }
    // Set only once the transaction or savepoint has started; when the constructor throws, no
    // destructor runs.
    m_active = true;
}

TEdbTransaction::~TEdbTransaction() {
    if (!m_active) return;
    if (m_savepoint.isEmpty()) {
        // The connection's count drops here as well as in Commit, so every successful constructor
        // gives exactly one decrement.
        m_db.rollback();
        islemBitti(m_db.connectionName());
        return;
    }
    QSqlQuery q(m_db);
    // A savepoint is rolled back to and then released, which undoes its work while the enclosing
    // consistent read stays open.
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
    q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
}

void TEdbTransaction::Commit() {
    if (!m_active) return;
    if (!m_savepoint.isEmpty()) {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint))
            throw EdbError(QStringLiteral("Değişiklikler kaydedilemedi: %1").arg(errorText(q.lastError())));
        m_active = false;
        return;
    }
    // The count drops before commit, and a failed commit is rolled back, so the connection never
    // stays counted as inside a transaction.
    m_active = false;
    islemBitti(m_db.connectionName());
    if (!m_db.commit()) {
        const QString msg = errorText(m_db.lastError());
        m_db.rollback();
        throw EdbError(QStringLiteral("Değişiklikler kaydedilemedi: %1").arg(msg));
    }
}

// -------------------------------------------------------------- TTutarliOkuma

bool TTutarliOkuma::Acik(const QString &connectionName) { return acikOkumalar().value(connectionName) > 0; }

TTutarliOkuma::TTutarliOkuma(TEdbDatabase &db) : m_db(db.Db()) {
    // Nested in another consistent read, or inside an open transaction, it owns nothing and its
    // destructor does nothing; that outer one already fixes what is seen.
    if (Acik(m_db.connectionName()) || acikIslemler().contains(m_db.connectionName())) return;
    calistir(m_db, db.Dialect().SnapshotBeginSql());
    m_sahip = true;
    // Counted only after the snapshot statement succeeded, so a failed start never marks the
    // connection as open.
    ++acikOkumalar()[m_db.connectionName()];
}

TTutarliOkuma::~TTutarliOkuma() {
    if (!m_sahip) return;
    acikOkumalar().remove(m_db.connectionName());
    QSqlQuery q(m_db);
    // A savepoint that failed was rolled back to already: what remains was committed by its own work.
    if (!q.exec(QStringLiteral("COMMIT"))) q.exec(QStringLiteral("ROLLBACK"));
}

// ----------------------------------------------------------------- TEdbModule

TEdbModule::TEdbModule(const QString &progDir) : m_progDir(progDir) {
    // Every later path is made by appending to m_progDir, so it must end with '/'.
    if (!m_progDir.isEmpty() && !m_progDir.endsWith('/')) m_progDir += '/';
    // The global is set before the settings load, so Db() calls made from here on see this
    // module's settings.
    EdbModule = this;
    Settings.DbRootDir = m_progDir;
    LoadDatabaseSettings();
    UpdateDatabaseSettings();
}

TEdbModule::~TEdbModule() {
    Deactivate();
    // Cleared only while it still points here, so a newer module that replaced it is left alone.
    if (EdbModule == this) EdbModule = nullptr;
}

void TEdbModule::Deactivate() {
    // Connections are only closed; each reopens with the current settings on its next Db().
    for (TEdbDatabase *d : liveDatabases()) d->Close();
    if (QSqlDatabase::contains(kConfigConnection)) {
        QSqlDatabase::database(kConfigConnection, false).close();
        QSqlDatabase::removeDatabase(kConfigConnection);
    }
}

QSqlDatabase TEdbModule::Configuration() {
    if (QSqlDatabase::contains(kConfigConnection)) {
        QSqlDatabase db = QSqlDatabase::database(kConfigConnection, false);
        if (db.isOpen()) return db;
        // A listed but closed catalogue connection is removed before it is connected again.
        QSqlDatabase::removeDatabase(kConfigConnection);
    }
    return Dialect().ConnectCatalogue(kConfigConnection, m_progDir, Settings);
}

QString TEdbModule::TranslateFolder(const QString &folder) const {
    // Characters are paired by position, and any tail of the longer string is ignored. With the
    // defaults, "Şube.2" becomes "Sube_2", because 'Ş' maps to 'S' and '.' maps to '_'.
    const int n = std::min(Settings.DbOldChars.size(), Settings.DbNewChars.size());
    const QString oldChars = Settings.DbOldChars.left(n);
    const QString newChars = Settings.DbNewChars.left(n);
    QString out = folder;
    for (QChar &c : out) {
        const int i = oldChars.indexOf(c);
        if (i >= 0) c = newChars.at(i);
    }
    return out;
}

QString TEdbModule::DatabaseNameFor(const QString &DbDir) const {
    QString t = TranslateFolder(DbDir);
    // Both slash kinds become DbSeparator, so "A/B" and "A\B" give DbPrefix, DbSeparator, "A",
    // DbSeparator, "B".
    t.replace('\\', DbSeparator).replace('/', DbSeparator);
    return DbPrefix + DbSeparator + t;
}

QString TEdbModule::LocalPathFor(const QString &translatedDir) const {
    QString dir = translatedDir;
    dir.replace('\\', '/');
    QString base = m_progDir;
    if (!base.endsWith('/')) base += '/';
    // An absolute folder is used as it stands; a relative one is placed under the program folder,
    // and an empty one gives the program folder itself. Example: program folder /opt/app/ and
    // "A\B" give /opt/app/A/B/ followed by kDbFile.
    if (QDir::isAbsolutePath(dir)) base.clear();
    const QString folder = dir.isEmpty() ? base : base + dir + '/';
    return QDir::cleanPath(folder + kDbFile);
}

QString TEdbModule::PathFor(const QString &DbDir) const {
    return Dialect().UsesFiles() ? LocalPathFor(TranslateFolder(DbDir)) : QString();
}

void TEdbModule::DatabaseCreate(TEdbDatabase &DbX, const QString &DbDir) {
    const QString name = DatabaseNameFor(DbDir);
    const QString path = PathFor(DbDir);
    if (!path.isEmpty()) EdbAside::Tamamla(*this, path);
    // Pointed before the catalogue check, so the refusal below can point it at nothing again.
    DbX.Point(Engine(), name, path);
    if (DatabaseExists(name)) {
        // An empty problem text means that the listed database is usable as it is.
        const QString problem = Dialect().ListedDatabaseProblem(Configuration(), name, path);
        if (problem.isEmpty()) return;
        if (!RecreateDamaged) {
            // Pointed at nothing: no later step may create an empty database in its place.
            DbX.Point(Engine(), QString(), QString());
            const bool file = !path.isEmpty();
            throw EdbDamagedDatabase(QStringLiteral("“%1” veritabanı kayıtlı, ancak %2: %3\nBoş bir veritabanı "
                                                    "kendiliğinden oluşturulmadı; %4 yedekten geri yükleyin ya da "
                                                    "boş olarak yeniden oluşturmayı onaylayın.")
                                         .arg(DbDir.isEmpty() ? QStringLiteral("Kök") : DbDir, problem,
                                              file ? path : name,
                                              file ? QStringLiteral("dosyayı") : QStringLiteral("şemayı")));
        }
        if (path.isEmpty()) {
            // A lost schema is made anew, empty.
            Dialect().CreateDatabase(Configuration(), name, path);
            return;
        }
        // The damaged file is kept beside the new one, for whoever repairs it.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
        // The -wal and -shm files are renamed with the main file under the same stamp, so the
        // set-aside copy stays complete. Nothing here creates the new file.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFile::exists(path + suffix) &&
                !QFile::rename(path + suffix, path + QStringLiteral(".bozuk-") + stamp + suffix))
                throw EdbError(QStringLiteral("Bozuk veritabanı dosyası kenara alınamadı: %1").arg(path + suffix));
        return;
    }
    Dialect().CreateDatabase(Configuration(), name, path);
}

QString TEdbModule::InstitutionOwner(const QString &dbName) {
    QSqlQuery q(Configuration());
    q.prepare(QStringLiteral("SELECT Ad FROM \"Kurumlar\" WHERE VeriTabani = ?"));
    q.addBindValue(dbName);
    if (!q.exec()) throw EdbError(errorText(q.lastError()));
    // Only the first matching row is used.
    return NextChecked(q, QStringLiteral("Kurum adı")) ? q.value(0).toString() : QString();
}

void TEdbModule::RecordInstitution(const QString &dbName, const QString &name) {
    QSqlQuery q(Configuration());
    q.prepare(
        QStringLiteral("INSERT INTO \"Kurumlar\" (VeriTabani, Ad) VALUES (?, ?) ON CONFLICT (VeriTabani) DO NOTHING"));
    q.addBindValue(dbName);
    q.addBindValue(name);
    if (!q.exec()) throw EdbError(errorText(q.lastError()));
}

bool TEdbModule::DatabaseExists(const QString &Dbase) {
    try {
        QSqlQuery q(Configuration());
        q.prepare(Dialect().DatabaseExistsSql());
        q.addBindValue(Dbase);
        // Any catalogue error counts as "not listed".
        return q.exec() && NextChecked(q, QStringLiteral("Veritabanı listesi"));
    } catch (const EdbError &) {
        return false;
    }
}

namespace {
QStringList allDatabaseNames(QSqlDatabase cfg, const TSqlDialect &dialect) {
    QSqlQuery q(cfg);
    if (!q.exec(dialect.DatabaseNamesSql())) throw EdbError(errorText(q.lastError()));
    QStringList names;
    while (NextChecked(q, QStringLiteral("Veritabanı listesi"))) names << q.value(0).toString();
    return names;
}
}  // namespace

void TEdbModule::DatabaseList(QStringList &List, const QString &RootDB) {
    List.clear();
    // allDatabaseNames throws before any name is added, so a catalogue error leaves the list
    // empty.
    try {
        for (const QString &name : allDatabaseNames(Configuration(), Dialect())) {
            if (!RootDB.isEmpty() && !name.startsWith(RootDB)) continue;
            if (RootDB.isEmpty() && !name.startsWith(DbPrefix + DbSeparator)) continue;
            const QString rest = RootDB.isEmpty() ? name : name.mid(RootDB.size());
            if (!rest.contains(DbSeparator)) List << rest;
        }
    } catch (const EdbError &) {
    }
}

void TEdbModule::DatabaseDelete(const QString &DbName, bool KeepData) {
    if (DbName.isEmpty()) return;
    QSqlDatabase cfg = Configuration();
    QStringList names;
    for (const QString &n : allDatabaseNames(cfg, Dialect()))
        if (n == DbName || n.startsWith(DbName + DbSeparator)) names << n;
    // A single stamp is shared by every database deleted in one call.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    for (const QString &name : names) {
        for (TEdbDatabase *d : liveDatabases())
            if (d->DatabaseName() == name) d->Close();
        Dialect().DeleteDatabase(cfg, name, KeepData, stamp);
        // The name is free again for whichever institution comes next.
        QSqlQuery q(cfg);
        q.prepare(QStringLiteral("DELETE FROM \"Kurumlar\" WHERE VeriTabani = ?"));
        q.addBindValue(name);
        if (!q.exec()) throw EdbError(errorText(q.lastError()));
    }
}

bool TEdbModule::TableExists(TEdbDatabase &DbX, const QString &TblName) {
    QSqlQuery q(DbX.Db());
    q.prepare(DbX.Dialect().TableExistsSql());
    q.addBindValue(TblName);
    if (!q.exec()) throw EdbError(errorText(q.lastError()));
    return NextChecked(q, QStringLiteral("Tablo listesi"));
}

void TEdbModule::DbTablesList(TEdbDatabase &DbX, QStringList &List) {
    List.clear();
    QSqlQuery q(DbX.Db());
    if (!q.exec(DbX.Dialect().TableNamesSql())) throw EdbError(errorText(q.lastError()));
    while (NextChecked(q, QStringLiteral("Tablo listesi"))) {
        const QString n = q.value(0).toString();
        // The version table and SQLite's own sqlite_ tables are not user tables.
        if (n == kVersionTable || n.startsWith(QLatin1String("sqlite_"))) continue;
        List << n;
    }
}

void TEdbModule::AllTablesRepair() {
    DatabaseRepair(DBRootDir);
    DatabaseRepair(DBDataDir);
    DatabaseRepair(DBYearDir);
}

void TEdbModule::DatabaseRepair(TEdbDatabase &DbX) {
    if (DbX.DatabaseName().isEmpty()) return;
    // Closed first; DbTablesList then reopens the connection through Db().
    DbX.Close();
    QStringList tables;
    DbTablesList(DbX, tables);
    for (const QString &t : tables) DbX.Exec(DbX.Dialect().ReindexSql(t));
    DbX.Dialect().CheckIntegrity(DbX);
}

void TEdbModule::DeleteTables(TEdbDatabase &DbX) {
    DbX.Close();
    QStringList tables;
    DbTablesList(DbX, tables);
    for (const QString &t : tables) DeleteTable(DbX, t);
}

void TEdbModule::DeleteTable(TEdbDatabase &DbX, const QString &TblName) {
    DbX.Exec(QStringLiteral("DROP TABLE %1").arg(Q(TblName)));
    // The version row goes with the table, so a table later created under that name starts with no
    // version.
    DbX.Exec(QStringLiteral("DELETE FROM %1 WHERE Name = ?").arg(Q(kVersionTable)), {TblName});
}

void TEdbModule::EmptyTable(TEdbDatabase &DbX, const QString &TblName) {
    DbX.Exec(QStringLiteral("DELETE FROM %1").arg(Q(TblName)));
}

int TEdbModule::GetTableVersionNo(TEdbDatabase &DbX, const QString &TblName) {
    try {
        // -1 means that there is no table; -2 means that there is no version row or that reading
        // failed.
        if (!TableExists(DbX, TblName)) return -1;
        QSqlQuery q =
            DbX.Exec(QStringLiteral("SELECT Version FROM %1 WHERE Name = ?").arg(Q(kVersionTable)), {TblName});
        if (!NextChecked(q, QStringLiteral("Tablo sürümü"))) return -2;
        return q.value(0).toInt();
    } catch (const EdbError &) {
        return -2;
    }
}

void TEdbModule::SetTableVersionNo(TEdbDatabase &DbX, const QString &TblName, int Version) {
    try {
        if (!TableExists(DbX, TblName)) return;
        // Delete then insert gives one row per table on both engines. Errors are ignored, and a
        // missing table gets no row.
        DbX.Exec(QStringLiteral("DELETE FROM %1 WHERE Name = ?").arg(Q(kVersionTable)), {TblName});
        DbX.Exec(QStringLiteral("INSERT INTO %1 (Name, Version) VALUES (?, ?)").arg(Q(kVersionTable)),
                 {TblName, Version});
    } catch (const EdbError &) {
    }
}

void TEdbModule::LoadDatabaseSettings() {
    TIniFile ini(SettingsFile(), TIniRules::DatabaseSettings());
    TDatabaseSettings d;
    d.DbRootDir = m_progDir;
    // The legacy section names the same keys differently and lacks the server ones.
    const bool legacy = !ini.SectionExists(kSection) && ini.SectionExists(kLegacySection);
    const QString s = legacy ? kLegacySection : kSection;
    // Picks the key name of the section being read.
    auto key = [legacy](const char *current, const char *old) { return QString::fromLatin1(legacy ? old : current); };
    Settings.IsServerDB = ini.ReadBool(s, key("IsServerDB", "Connect"), d.IsServerDB);
    Settings.ServerIP = ini.ReadString(s, key("ServerIP", "IP_Adres"), d.ServerIP);
    Settings.ServerPort = ini.ReadInteger(s, key("ServerPort", "SrvPort"), d.ServerPort);
    Settings.DbRootDir = ini.ReadString(s, key("DbRootDir", "RootDir"), d.DbRootDir);
    Settings.UseMemConfig = ini.ReadBool(s, key("UseMemConfig", "UseMemConfig"), d.UseMemConfig);
    Settings.UseUniCharSet = ini.ReadBool(s, key("UseUniCharSet", "UniCharSet"), d.UseUniCharSet);
    Settings.DbOldChars = ini.ReadString(s, key("DbOldChars", "DbOldChars"), d.DbOldChars);
    Settings.DbNewChars = ini.ReadString(s, key("DbNewChars", "DbNewChars"), d.DbNewChars);
    Settings.HostName = ini.ReadString(s, key("HostName", "HostName"), d.HostName);
    Settings.ServerDatabase =
        legacy ? d.ServerDatabase : ini.ReadString(s, QStringLiteral("ServerDatabase"), d.ServerDatabase);
    Settings.ServerUser = legacy ? d.ServerUser : ini.ReadString(s, QStringLiteral("ServerUser"), d.ServerUser);
    if (!Settings.DbRootDir.isEmpty() && !Settings.DbRootDir.endsWith('/') && !Settings.DbRootDir.endsWith('\\'))
        Settings.DbRootDir += '/';
    // Settings read from the legacy section are written back under the current section and key
    // names.
    if (legacy) SaveDatabaseSettings();
}

void TEdbModule::SaveDatabaseSettings() {
    TIniFile ini(SettingsFile(), TIniRules::DatabaseSettings());
    const QString s = kSection;
    ini.WriteBool(s, QStringLiteral("IsServerDB"), Settings.IsServerDB);
    ini.WriteString(s, QStringLiteral("ServerIP"), Settings.ServerIP);
    ini.WriteInteger(s, QStringLiteral("ServerPort"), Settings.ServerPort);
    ini.WriteString(s, QStringLiteral("DbRootDir"), Settings.DbRootDir);
    ini.WriteBool(s, QStringLiteral("UseMemConfig"), Settings.UseMemConfig);
    ini.WriteBool(s, QStringLiteral("UseUniCharSet"), Settings.UseUniCharSet);
    ini.WriteString(s, QStringLiteral("DbOldChars"), Settings.DbOldChars);
    ini.WriteString(s, QStringLiteral("DbNewChars"), Settings.DbNewChars);
    ini.WriteString(s, QStringLiteral("HostName"), Settings.HostName);
    ini.WriteString(s, QStringLiteral("ServerDatabase"), Settings.ServerDatabase);
    ini.WriteString(s, QStringLiteral("ServerUser"), Settings.ServerUser);
    if (!ini.Save()) throw EdbError(QStringLiteral("Veritabanı ayarları kaydedilemedi: %1").arg(SettingsFile()));
}

void TEdbModule::UpdateDatabaseSettings() {
    // Local databases live under the program home; a server keeps each database as a schema.
    DbPathPrefix = Settings.IsServerDB ? Settings.DbRootDir : QString();
    // Open connections still use the old settings, so they are closed and reopen as configured.
    Deactivate();
}
