#pragma once
// Forward-only reading of a statement's rows. On SQLite it steps the engine's
// own statement on the connection's handle (the run reads hundreds of
// thousands of values at its start); elsewhere it is a plain QSqlQuery.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3_stmt;

class TOkuyucu {
public:
    // Runs `sql` with positional values; throws EdbError.
    TOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds = {});
    ~TOkuyucu();
    TOkuyucu(const TOkuyucu &) = delete;
    TOkuyucu &operator=(const TOkuyucu &) = delete;

    bool next();
    QVariant value(int i) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
    std::optional<QSqlQuery> m_q;
};

// A prepared statement run many times with new values, on the connection's
// own SQLite statement where there is one, else a QSqlQuery.
class TYazici {
public:
    TYazici(QSqlDatabase db, const QString &sql);  // throws EdbError
    ~TYazici();
    TYazici(const TYazici &) = delete;
    TYazici &operator=(const TYazici &) = delete;

    void bind(int i, const QVariant &v);  // 0-based position
    void exec();                          // throws EdbError

private:
    sqlite3_stmt *m_stmt = nullptr;
    std::optional<QSqlQuery> m_q;
};
