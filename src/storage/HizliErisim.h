#pragma once
// Reading and writing many rows the fastest way a connection allows. A
// payroll run reads hundreds of thousands of values at its start and writes
// thousands of rows: QtSql's variant per value costs several times more, so
// each engine's dialect hands out its own reader and writer (SQLite steps
// the connection's own statements, PostgreSQL takes whole results through
// the driver's libpq connection), with a plain QSqlQuery where the
// connection offers neither.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

// Forward-only rows of a statement. Values have the types an SQLite read
// gives: integers, doubles, texts, bytes, and an untyped QVariant for NULL.
class THizliOkuyucu {
public:
    virtual ~THizliOkuyucu() = default;
    virtual bool next() = 0;  // throws EdbError
    virtual QVariant value(int i) const = 0;
};

// A statement prepared once and run many times with new values.
class THizliYazici {
public:
    virtual ~THizliYazici() = default;
    virtual void bind(int i, const QVariant &v) = 0;  // 0-based position; throws EdbError
    virtual void exec() = 0;                          // throws EdbError
};

// The reader and writer of the dialect of `db`'s driver; throw EdbError.
std::unique_ptr<THizliOkuyucu> HizliOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds = {});
std::unique_ptr<THizliYazici> HizliYazici(QSqlDatabase db, const QString &sql);

// The same through QSqlQuery, for any connection.
std::unique_ptr<THizliOkuyucu> SorguOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds);
std::unique_ptr<THizliYazici> SorguYazici(QSqlDatabase db, const QString &sql);
