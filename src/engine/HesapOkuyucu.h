#pragma once
// Forward-only reading of a statement's rows. The run reads hundreds of
// thousands of values at its start, so on SQLite it steps the engine's own
// statement on the connection's handle and on PostgreSQL it takes the whole
// result through the driver's libpq connection; elsewhere it is a plain
// QSqlQuery.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "storage/EdbModule.h"

class TTopluEkleyici;
class TTopluGuncelleyici;
class TSunucuOkuyucu;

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
    std::unique_ptr<TSunucuOkuyucu> m_sunucu;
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

// A refused row of TEkleyici, with the number it was added with.
class TEklemeHatasi : public EdbError {
public:
    TEklemeHatasi(const QString &mesaj, int satir) : EdbError(mesaj), Satir(satir) {}
    int Satir;
};

// Rows of one table with the same columns: on SQLite inserted at once with
// the connection's own statement, on a server gathered and sent by COPY
// (see TTopluEkleyici). Nothing may read the table before bitir().
class TEkleyici {
public:
    TEkleyici(TEdbDatabase &db, const QString &tablo, const QStringList &kolonlar);  // throws EdbError
    ~TEkleyici();
    TEkleyici(const TEkleyici &) = delete;
    TEkleyici &operator=(const TEkleyici &) = delete;

    // `degerler` holds a value for each column; `satir` names the row in
    // an error. Throws TEklemeHatasi (on a server perhaps for a row added
    // before).
    void ekle(const QVariant *degerler, int satir);
    void bitir();  // throws TEklemeHatasi

private:
    std::optional<TYazici> m_yazici;
    std::unique_ptr<TTopluEkleyici> m_toplu;
    QList<int> m_kolonlar;  // indexes into the table's columns, for the server
    int m_sayi = 0;
};

// Changes of the same columns of rows found by their key: on SQLite at once
// with the connection's own statement, on a server gathered and applied in
// batches (see TTopluGuncelleyici). Nothing may read the rows before bitir().
class TGuncelleyici {
public:
    TGuncelleyici(TEdbDatabase &db, const QString &tablo, const QStringList &kolonlar,
                  const QStringList &anahtar);  // throws EdbError
    ~TGuncelleyici();
    TGuncelleyici(const TGuncelleyici &) = delete;
    TGuncelleyici &operator=(const TGuncelleyici &) = delete;

    // The values of the columns, then of the key. Throws TEklemeHatasi.
    void guncelle(const QVariant *degerler, int satir);
    void bitir();  // throws TEklemeHatasi

private:
    std::optional<TYazici> m_yazici;
    std::unique_ptr<TTopluGuncelleyici> m_toplu;
    int m_sayi = 0;
};
