#pragma once
// A statement's rows read straight through the PostgreSQL driver's own libpq
// connection. Qt's driver makes a result object per row in forward-only mode
// and a string per value otherwise; a payroll run reads some hundred
// thousand values at its start, so here the whole result comes at once and
// each value is converted from the server's text only when asked for. Values
// have the types an SQLite read gives the engine: integers, doubles, texts,
// dates, booleans, bytes, and an untyped QVariant for NULL.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// The driver's connection, or nullptr when `db` is not PostgreSQL.
PGconn *PgBaglantisi(const QSqlDatabase &db);
// The server's own words for a failed statement.
QString PgHata(PGconn *c, const PGresult *r);

class TSunucuOkuyucu {
public:
    // Runs `sql`, whose values are marked "?" as for QSqlQuery, with
    // `binds`. Throws EdbError with the server's message.
    TSunucuOkuyucu(PGconn *c, const QString &sql, const QVariantList &binds = {});
    ~TSunucuOkuyucu();
    TSunucuOkuyucu(const TSunucuOkuyucu &) = delete;
    TSunucuOkuyucu &operator=(const TSunucuOkuyucu &) = delete;

    bool next();
    QVariant value(int i) const;
    int size() const { return m_satirSayisi; }

    // `sql` with its "?" marks numbered as libpq wants them ($1, $2, ...);
    // marks inside quoted texts and names stay.
    static QByteArray Numarala(const QString &sql);

private:
    enum class Tur { Mantik, Tam, BuyukTam, Ondalik, Tarih, Zaman, Bayt, Metin };
    PGresult *m_r = nullptr;
    QList<Tur> m_turler;
    int m_satir = -1;
    int m_satirSayisi = 0;
};
