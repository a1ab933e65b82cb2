#pragma once
// A database built aside and put in place at once: no one sees it until
// every table of it is complete, and a failed build leaves nothing behind.
// An existing database it replaces is kept aside (as DatabaseDelete with
// KeepData does), never destroyed.
#include <QString>
#include <memory>

#include "storage/EdbModule.h"

namespace EdbAside {

// The folder whose database is built aside for DbDir ("Okul\2025" gives
// "Okul\Yapiliyor\2025"): one level deeper than a year, so that no list of
// institutions or years offers it.
QString AsideFolder(const QString &DbDir);

// Points DbX at a new, empty database for DbDir (a leftover of a failed
// build is dropped first).
void Create(TEdbModule &module, TEdbDatabase &DbX, const QString &DbDir);
// Puts the database built for DbDir in place of DbDir's; DbX is closed and
// then points at the installed database.
void Install(TEdbModule &module, TEdbDatabase &DbX, const QString &DbDir);
// Finishes a replacement of the SQLite file `path` that Install began and a
// killed process left: the new file goes in place, the old one stays aside.
// Nothing to do when none was begun.
void Tamamla(TEdbModule &module, const QString &path);
// Drops what Create made; DbX is closed.
void Drop(TEdbModule &module, TEdbDatabase &DbX, const QString &DbDir);

// Makes the tables of `other` readable on `db` (which must not be in a
// transaction) and returns the qualifier to put before their quoted names.
QString AttachForReading(TEdbDatabase &db, TEdbDatabase &other, const QString &alias);
void Detach(TEdbDatabase &db, const QString &alias);

// The tables of `other` written on `db`'s connection in one transaction with
// db's own: attached under `alias` (other's connection is closed where the
// engine keeps databases in files) and prepared so that the commit is one
// for both (TSqlDialect::JointTransaction). Detached when it goes. Throws
// EdbError. `db` must not be in a transaction.
class TJointWrite {
public:
    TJointWrite(TEdbDatabase &db, TEdbDatabase &other, const QString &alias);
    ~TJointWrite();
    TJointWrite(const TJointWrite &) = delete;
    TJointWrite &operator=(const TJointWrite &) = delete;

    // Put before the quoted names of other's tables.
    QString Qualifier() const { return m_qualifier; }
    // Other's engine database for TSqlDialect::SyncIdentity; empty when attached.
    QString Schema() const { return m_schema; }
    // First thing within the transaction.
    void LockAndCheck();

private:
    void detach();
    TEdbDatabase &m_db;
    QString m_alias;
    bool m_files;
    QString m_qualifier;
    QString m_schema;
    std::unique_ptr<TOrtakIslem> m_joint;
};

}  // namespace EdbAside
