/*
 * Builds a year's database to the side, in a Yapiliyor folder beside the year's own, and later
 * puts it in the year's place. Create makes the aside database afresh, Drop throws it away, and
 * Install swaps it in. Server dialects swap by schema rename in one catalogue transaction. File
 * dialects write a .degisim record and let Tamamla move the files, so a move cut short is finished
 * by the next Tamamla on that path. AttachForReading, Detach and TJointWrite let one connection
 * read or write another database under an alias.
 */
#include "storage/EdbAside.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace EdbAside {

namespace {

// Suffix of the record that lists a pending file swap; while the record exists beside a year's
// file, Tamamla still has work to do there.
const QString kDegisim = QStringLiteral(".degisim");

// Returns the catalogue path of a named database, or an empty string when no row exists; a failing
// query throws.
QString databasePath(TEdbModule &module, const QString &name) {
    QSqlQuery q(module.Catalogue());
    q.prepare(QStringLiteral("SELECT Path FROM \"Databases\" WHERE Name = ?"));
    q.addBindValue(name);
    if (!q.exec()) throw EdbError(SqlErrorText(q.lastError()));
    return NextChecked(q, QStringLiteral("Veritabanı listesi")) ? q.value(0).toString() : QString();
}

// Throws EdbError with the driver's text when prepare or exec fails.
void exec(QSqlDatabase db, const QString &sql, const QVariantList &binds = {}) {
    QSqlQuery q(db);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);  // statements such as ALTER SCHEMA cannot be prepared
    } else {
        ok = q.prepare(sql);
        for (const QVariant &v : binds) q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) throw EdbError(SqlErrorText(q.lastError()));
}

// The folders a built file lived in, when nothing else is in them.
void removeEmptyFolders(const QString &file) {
    // Each rmdir removes only an empty folder. The parent is tried only after the file's own
    // folder was removed, so at most two levels go.
    if (file.isEmpty()) return;
    QDir folder = QFileInfo(file).absoluteDir();
    if (QDir().rmdir(folder.absolutePath()) && folder.cdUp()) QDir().rmdir(folder.absolutePath());
}

}  // namespace

// Puts Yapiliyor before the last backslash-separated part: "D:\Maas\Y1" gives
// "D:\Maas\Yapiliyor\Y1". A path with no backslash, "Y1", gives "Yapiliyor\Y1".
QString AsideFolder(const QString &DbDir) {
    const int cut = DbDir.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0) return QStringLiteral("Yapiliyor\\") + DbDir;
    return DbDir.left(cut) + QStringLiteral("\\Yapiliyor") + DbDir.mid(cut);
}

// Deletes any aside database still in the catalogue, so each build starts from a new one.
void Create(TEdbModule &module, TEdbDatabase &DbX, const QString &DbDir) {
    const QString aside = AsideFolder(DbDir);
    if (module.DatabaseExists(module.DatabaseNameFor(aside)))
        module.DatabaseDelete(module.DatabaseNameFor(aside), false);
    module.DatabaseCreate(DbX, aside);
    // A file the catalogue lost track of must not lend the build its rows.
    if (!DbX.Path().isEmpty())
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFile::exists(DbX.Path() + suffix) && !QFile::remove(DbX.Path() + suffix))
                throw EdbError(QStringLiteral("Veritabanı dosyası silinemedi: %1").arg(DbX.Path() + suffix));
}

// The path is read before the delete, because the catalogue row is gone afterwards. Server
// dialects have no file and pass an empty path, which removeEmptyFolders ignores.
void Drop(TEdbModule &module, TEdbDatabase &DbX, const QString &DbDir) {
    DbX.Close();
    const QString asideName = module.DatabaseNameFor(AsideFolder(DbDir));
    const QString path = module.Dialect().UsesFiles() ? databasePath(module, asideName) : QString();
    module.DatabaseDelete(asideName, false);
    removeEmptyFolders(path);
}

void Install(TEdbModule &module, TEdbDatabase &DbX, const QString &DbDir) {
    const QString asideName = module.DatabaseNameFor(AsideFolder(DbDir));
    const QString name = module.DatabaseNameFor(DbDir);
    DbX.Close();
    QSqlDatabase cfg = module.Catalogue();
    if (!module.Dialect().UsesFiles()) {
        // Both renames in one transaction: the old year and the new one never
        // both miss their name.
        if (!cfg.transaction()) throw EdbError(SqlErrorText(cfg.lastError()));
        try {
            // An existing year is deleted inside the transaction before the rename takes its name.
            if (module.DatabaseExists(name)) module.DatabaseDelete(name, true);
            exec(cfg, QStringLiteral("ALTER SCHEMA %1 RENAME TO %2").arg(Q(asideName), Q(name)));
            exec(cfg, QStringLiteral("DELETE FROM public.\"Databases\" WHERE Name = ?"), {asideName});
            exec(cfg,
                 QStringLiteral("INSERT INTO public.\"Databases\" (Name) VALUES (?) ON CONFLICT (Name) DO NOTHING"),
                 {name});
            if (!cfg.commit()) throw EdbError(SqlErrorText(cfg.lastError()));
        } catch (...) {
            cfg.rollback();
            throw;
        }
    } else {
        const QString asidePath = databasePath(module, asideName);
        // The last connection has closed the file: every page is in it.
        if (QFileInfo(asidePath + QStringLiteral("-wal")).size() > 0)
            throw EdbError(QStringLiteral("Yeni veritabanı hâlâ açık: %1").arg(asidePath));
        QFile::remove(asidePath + QStringLiteral("-wal"));
        QFile::remove(asidePath + QStringLiteral("-shm"));
        // The module's own connections to the year are closed so that its file can be renamed.
        for (TEdbDatabase *d : {&module.DBRootDir, &module.DBDataDir, &module.DBYearDir})
            if (d->DatabaseName() == name) d->Close();
        const QString path = module.PathFor(DbDir);
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
        // The file moves are written down before the first: a process killed
        // among them is finished by the next open of the year (Tamamla), so
        // that the year is always the old one or the new one, whole.
        QSaveFile kayit(path + kDegisim);
        // The record has three lines: the aside file, the name the old year file moves to
        // (path.silinen-timestamp), and the aside catalogue name that Tamamla deletes.
        const QByteArray metin =
            (asidePath + u'\n' + path + QStringLiteral(".silinen-") + stamp + u'\n' + asideName).toUtf8();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QSaveFile writes to a temporary file and renames it on commit, so Tamamla only ever sees
        // a whole record or none.
        if (!kayit.open(QIODevice::WriteOnly) || kayit.write(metin) != metin.size() || !kayit.commit())
            throw EdbError(QStringLiteral("Yeni veritabanı yerine konamadı: %1 (%2)").arg(path, kayit.errorString()));
        Tamamla(module, path);
        removeEmptyFolders(asidePath);
    }
    // Reopens DbX on the year, which now holds the new data.
    module.DatabaseCreate(DbX, DbDir);
}

// Finishes a swap recorded by Install, and does nothing when no record exists. It can run again
// after a stop at any point: a file already moved is not moved twice, and the record is removed
// last.
void Tamamla(TEdbModule &module, const QString &path) {
    QFile kayit(path + kDegisim);
    if (!kayit.exists()) return;
    if (!kayit.open(QIODevice::ReadOnly))
        throw EdbError(QStringLiteral("Yarım kalan yıl değişimi okunamadı: %1").arg(kayit.fileName()));
    const QStringList satirlar = QString::fromUtf8(kayit.readAll()).split(u'\n');
    kayit.close();
    // A record that does not have exactly three lines is only removed.
    if (satirlar.size() == 3) {
        const QString &yeni = satirlar[0];
        const QString &eski = satirlar[1];
        // When the new file no longer exists, the moves were already done, and only the catalogue
        // row and the record remain.
        if (QFile::exists(yeni)) {
            // Not moved yet: the old file (with its log) goes aside first.
            if (QFile::exists(path)) {
                QString hedef = eski;
                while (QFile::exists(hedef)) hedef += QStringLiteral(".1");
                if (!QFile::rename(path, hedef))
                    throw EdbError(QStringLiteral("Var olan veritabanı dosyası kenara alınamadı: %1").arg(path));
                for (const QString &ek : {QStringLiteral("-wal"), QStringLiteral("-shm")})
                    if (QFile::exists(path + ek)) QFile::rename(path + ek, hedef + ek);
            }
            if (!QFile::rename(yeni, path))
                throw EdbError(QStringLiteral("Yeni veritabanı yerine konamadı: %1").arg(path));
        }
        // Removes the aside database's catalogue row, since its file now lives under the year's
        // path.
        exec(module.Catalogue(), QStringLiteral("DELETE FROM \"Databases\" WHERE Name = ?"), {satirlar[2]});
    }
    if (!QFile::remove(kayit.fileName()))
        throw EdbError(QStringLiteral("Yarım kalan yıl değişimi kapatılamadı: %1").arg(kayit.fileName()));
}

// Returns what the dialect's Attach gives for the alias; TJointWrite keeps the same value as
// m_qualifier.
QString AttachForReading(TEdbDatabase &db, TEdbDatabase &other, const QString &alias) {
    return db.Dialect().Attach(db, other.DatabaseName(), other.Path(), alias);
}

void Detach(TEdbDatabase &db, const QString &alias) { db.Dialect().Detach(db, alias); }

// If opening the joint transaction fails, the alias is detached before the error goes on, because
// a constructor that throws gets no destructor call.
TJointWrite::TJointWrite(TEdbDatabase &db, TEdbDatabase &other, const QString &alias)
    : m_db(db), m_alias(alias), m_files(db.Dialect().UsesFiles()) {
    const QString path = other.Path();
    // The program's own connection to the other file would keep its journal mode.
    if (m_files) other.Close();
    m_qualifier = db.Dialect().Attach(db, other.DatabaseName(), path, alias);
    // m_schema names the other database only for server dialects; file dialects leave it empty.
    m_schema = m_files ? QString() : other.DatabaseName();
    try {
        m_joint = db.Dialect().JointTransaction(db, {alias});
    } catch (...) {
        detach();
        throw;
    }
}

// The joint transaction ends before the alias is detached.
TJointWrite::~TJointWrite() {
    m_joint.reset();
    detach();
}

// Errors are swallowed here, so the destructor does not throw.
void TJointWrite::detach() {
    try {
        m_db.Dialect().Detach(m_db, m_alias);
    } catch (const EdbError &) {
    }
}

void TJointWrite::LockAndCheck() {
    // Does nothing when the dialect gave no joint transaction.
    if (m_joint) m_joint->LockAndCheck();
}

}  // namespace EdbAside
