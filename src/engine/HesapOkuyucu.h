#pragma once
// The run's reading and writing of many rows, through the reader and writer
// the connection's dialect hands out (storage/HizliErisim.h).
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "storage/EdbModule.h"
#include "storage/HizliErisim.h"

class TTopluEkleyici;
class TTopluGuncelleyici;

class TOkuyucu {
public:
    // Runs `sql` with positional values; throws EdbError.
    TOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds = {});
    ~TOkuyucu();
    TOkuyucu(const TOkuyucu &) = delete;
    TOkuyucu &operator=(const TOkuyucu &) = delete;

    bool next() { return m_satirlar->next(); }
    QVariant value(int i) const { return m_satirlar->value(i); }

private:
    std::unique_ptr<THizliOkuyucu> m_satirlar;
};

// A prepared statement run many times with new values.
class TYazici {
public:
    TYazici(QSqlDatabase db, const QString &sql) : m_deyim(HizliYazici(db, sql)) {}  // throws EdbError
    void bind(int i, const QVariant &v) { m_deyim->bind(i, v); }                     // 0-based position
    void exec() { m_deyim->exec(); }                                                 // throws EdbError

private:
    std::unique_ptr<THizliYazici> m_deyim;
};

// A refused row of TEkleyici, with the number it was added with.
class TEklemeHatasi : public EdbError {
public:
    TEklemeHatasi(const QString &mesaj, int satir) : EdbError(mesaj), Satir(satir) {}
    int Satir;
};

// Rows of one table with the same columns: inserted at once with the
// dialect's writer, or where the dialect batches rows gathered and sent by
// COPY (see TTopluEkleyici). Nothing may read the table before bitir().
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
    std::unique_ptr<TYazici> m_yazici;
    std::unique_ptr<TTopluEkleyici> m_toplu;
    QList<int> m_kolonlar;  // indexes into the table's columns, for the server
    int m_sayi = 0;
};

// Changes of the same columns of rows found by their key: at once with the
// dialect's writer, or where the dialect batches rows gathered and applied
// in batches (see TTopluGuncelleyici). Nothing may read the rows before bitir().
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
    std::unique_ptr<TYazici> m_yazici;
    std::unique_ptr<TTopluGuncelleyici> m_toplu;
    int m_sayi = 0;
};
