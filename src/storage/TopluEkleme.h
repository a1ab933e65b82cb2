#pragma once
// Rows inserted into one table many at a time. On PostgreSQL every statement
// is a round trip to the server and a wide row costs the server about as much
// as a statement of its own, so rows are gathered and sent with COPY through
// the driver's own connection: a column a row leaves out takes its default,
// and the rows keep their order. SQLite works in-process, so there each row is
// inserted at once with a prepared statement per set of columns. Either way
// the caller's transaction holds the rows; a refused row is named by the line
// number it was added with.
//
// While rows are gathered nothing else may be read from the table (they are
// not there yet), and on a server nothing else may use the connection (a
// batch may be on its way): call Bitir() first.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

class TTopluEkleyici {
public:
    // `hedef` is the table as it appears in the statement (quoted, perhaps
    // with its schema); `tanim` gives the column names, types and defaults.
    TTopluEkleyici(TEdbDatabase &db, const QString &hedef, const TableDef &tanim);
    ~TTopluEkleyici();
    TTopluEkleyici(const TTopluEkleyici &) = delete;
    TTopluEkleyici &operator=(const TTopluEkleyici &) = delete;

    // One row: indexes into the definition's columns and their values. False
    // when a row was refused (this one or, on PostgreSQL, one gathered
    // before it); then Hata() and HataSatiri() say which and why.
    bool Ekle(const QList<int> &kolonlar, const QVariantList &degerler, int satirNo);
    // Sends what is still gathered; false as Ekle.
    bool Bitir();

    QString Hata() const { return m_hata; }
    int HataSatiri() const { return m_hataSatiri; }
    // Rows waiting to be sent.
    int Bekleyen() const { return int(m_bekleyen.size()); }
    // Values gathered before a batch goes (a few hundred thousand unless
    // set).
    void TopluBoyutu(qsizetype deger) { m_topluBoyutu = deger; }

    // A value as PostgreSQL's COPY text format writes it into a column of
    // this type: \N for empty, escaped text, shortest exact numbers.
    static void CopyDegeri(QByteArray &hedef, const QVariant &v, ColType tur);

    // Takes the answer to a batch still on its way on this connection (any
    // inserter's), before another statement is sent there. Its refusal shows
    // at that inserter's next call.
    static void YoldakiniAl(const QSqlDatabase &db);

private:
    struct Satir {
        QList<int> kolonlar;
        QVariantList degerler;
        int satirNo = 0;
    };
    enum class Gidis { Hata, Yolda, Bitti };
    bool tekTek(const Satir &s);
    bool calistir(QSqlQuery &q, const Satir &s);
    Gidis kopyalaBaslat(const QList<Satir> &satirlar, QString &hata);
    bool kopyaSonucu(QString &hata);
    bool gonder(bool bekle);
    void sonucuAl();
    bool tekrarla(const QList<Satir> &satirlar, bool islemde);

    TEdbDatabase &m_db;
    QString m_hedef;
    TableDef m_tanim;
    QList<QByteArray> m_varsayilan;  // each column's default as COPY text
    bool m_toplama = false;
    QList<Satir> m_bekleyen;
    qsizetype m_bekleyenDeger = 0;
    qsizetype m_topluBoyutu;
    // A batch sent whose answer is not taken yet, kept to find a refused row.
    bool m_yolda = false;
    QList<Satir> m_yoldaki;
    bool m_reddedildi = false;  // a row was refused: every later call fails
    QHash<QString, QSqlQuery> m_hazir;
    // The statement of the last column set; set again after every insert into
    // m_hazir, which may move its entries.
    QSqlQuery *m_son = nullptr;
    QList<int> m_sonKolonlar;
    QString m_hata;
    int m_hataSatiri = 0;
};

// Rows of one table changed many at a time, each by its key, always the same
// columns. On PostgreSQL the new values are gathered, sent by COPY into a
// temporary table and applied with one UPDATE per batch (a later change of
// the same row replaces an earlier one, as running them in order would); on
// SQLite each change runs at once. Rows changed here must not be read before
// Bitir().
class TTopluGuncelleyici {
public:
    // `tablo` is the table's name (unquoted); `kolonlar` are set, `anahtar`
    // finds the row.
    TTopluGuncelleyici(TEdbDatabase &db, const QString &tablo, const QStringList &kolonlar,
                       const QStringList &anahtar);  // throws EdbError
    ~TTopluGuncelleyici();

    // The values of `kolonlar`, then those of `anahtar`. False as
    // TTopluEkleyici::Ekle.
    bool Guncelle(const QVariantList &degerler, int satirNo);
    bool Bitir();

    QString Hata() const { return m_hata; }
    int HataSatiri() const { return m_hataSatiri; }

private:
    struct Degisiklik {
        QVariantList degerler;
        int satirNo = 0;
    };
    bool tekTek(const QVariantList &degerler, int satirNo);
    bool gonder();
    bool kopyalaVeUygula(const QList<Degisiklik> &bekleyen, QString &hata);

    TEdbDatabase &m_db;
    QString m_tablo;
    QStringList m_kolonlar, m_anahtar;
    QList<ColType> m_turler;  // of kolonlar then anahtar
    bool m_toplama = false;
    QString m_gecici;  // the temporary table, once made
    QSqlQuery m_tek;
    bool m_tekHazir = false;
    QList<Degisiklik> m_bekleyen;
    QHash<QString, int> m_yer;  // key text -> index into m_bekleyen
    QString m_hata;
    int m_hataSatiri = 0;
};
