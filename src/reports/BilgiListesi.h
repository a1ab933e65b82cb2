#pragma once
// The general information list: person fields of the clerk's choice put
// into the work table "xBilListe", and the printed columns made from the
// variables the list's report operation sets.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <memory>

#include "reports/RaporSablonu.h"
#include "storage/EdbDataset.h"
#include "storage/EdbTables.h"

class TEdbModule;
class TSqlDialect;

struct TBilgiAlani {
    QString kolon;   // column of the work table; also the box's hint
    QString baslik;  // the box's caption and the column's title
    ColType tur = ColType::VarChar;
    int uzunluk = 0;     // VarChar only
    bool sabit = false;  // always listed
};

// The fields in table order.
const QVector<TBilgiAlani> &BilgiAlanlari();
// By column name, any case (PostgreSQL hands names back in lower case); null when unknown.
const TBilgiAlani *BilgiAlani(const QString &kolon);
// The ticked columns in table order, with the fixed ones; unknown names are left out.
QStringList BilgiKolonSirasi(const QStringList &secilenler);
// The statement that creates the work table with these columns (in table order).
QString BilgiTablosuSql(const TSqlDialect &dialect, const QStringList &kolonlar);

struct TBilgiListesiSecimi {
    QStringList kolonlar;  // ticked, any order
    bool yasSiniri = false;
    int kisiYasi = 45;  // listed when born after this many years before the processing date
};

class TBilgiListesi {
public:
    // `parametreler`: lists of the parameter set by section name ("UcrGosTipiSec" ...).
    TBilgiListesi(TEdbModule &module, QDate islemTarihi, QMap<QString, QStringList> parametreler);
    // Replaces the work table with one row per active person; all or nothing.
    // False with Hata set (the engine's message).
    bool Listele(const TBilgiListesiSecimi &secim);
    QString Hata;
    int SatirSayisi = 0;
    QStringList Kolonlar;  // of the last list

private:
    QString SatirParametresi(const QString &liste, int satir) const;
    TEdbModule &m_module;
    QDate m_islemTarihi;
    QMap<QString, QStringList> m_parametreler;
};

// The work table as the window's grid shows and edits it, with the columns
// it has: read and written back through the editable-dataset layer, so that
// a cell stored meets the check that nobody else changed its row meanwhile.
class TBilgiTablosu {
public:
    explicit TBilgiTablosu(TEdbDatabase &yil);
    // Reads the table as it is; without one (no list made yet) there are no
    // columns and no rows.
    void Oku();
    int KolonSayisi() const;
    int SatirSayisi() const;
    // A column's name as the field table spells it (else as the engine
    // gives it), and its title.
    QString Kolon(int kolon) const;
    QString Baslik(int kolon) const;
    // Only the columns of the field table are edited.
    bool Duzenlenir(int kolon) const;
    // A cell as the grid shows it: dates dd.mm.yyyy, amounts 1.234,56.
    QString Metin(int satir, int kolon) const;
    // Stores a typed cell: a date as dd.mm.yyyy (anything else empties
    // it), an amount in the Turkish form, a text cut to its column. False
    // with `hata` when it was not stored, also when another connection
    // changed or deleted the row since it was read.
    bool Yaz(int satir, int kolon, const QString &metin, QString &hata);

private:
    TEdbDatabase &m_yil;
    std::unique_ptr<TEdbDataset> m_satirlar;
};

// One printed column per "Field<i>Name" of the variables, titled by
// "Field<i>Label" (apostrophes removed) or the field's caption, aligned and
// formatted by "Field<i>Type", and fitted to the printable width of the page
// ("SayfaYonu" 1 is landscape, which also turns the page). A template that
// has columns of its own keeps them.
void BilgiKolonlariKur(TRaporSablonu &sablon, const QVariantMap &degiskenler);
