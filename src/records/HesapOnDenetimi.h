#pragma once
// The check before a run: per selected person what would make the payroll
// or the files made from it wrong. It only reports; the clerk decides
// whether to run anyway.
#include <QDate>
#include <QList>
#include <QString>

#include "params/HesapAyarlari.h"
#include "storage/EdbTables.h"

class TEdbDatabase;

struct TDenetimBulgusu {
    int KayitNo = 0;  // 0: the selection as a whole
    QString AdSoyad;
    QString Alan;   // the column at fault
    QString Metin;  // Turkish, for the clerk
};

class THesapOnDenetimi {
public:
    // The year of `module` (its DBYearDir) is checked; the selection
    // `sinirlar` names the list (permanent or trial) and the kind;
    // `islemTarihi` the month.
    THesapOnDenetimi(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                     const TListeSinirlari &sinirlar);

    // Every finding in the selection's order; with `denemeHesabi` a trial
    // calculation of the selection looks for negative nets. The trial run
    // leaves every table as it found it, the trial tables included. Throws
    // EdbError when the tables cannot be read or put back.
    QList<TDenetimBulgusu> Denetle(bool denemeHesabi = true);

    // Findings as lines "KayitNo<TAB>AdSoyad<TAB>Alan<TAB>Metin".
    static QString Metin(const QList<TDenetimBulgusu> &bulgular);

private:
    void kisiDenetle(int kayitNo, QList<TDenetimBulgusu> &out);
    void denemeHesabi(const QList<int> &sira, QList<TDenetimBulgusu> &out);
    QString adSoyad(int kayitNo) const;

    TEdbModule &m_module;
    TEdbDatabase &m_db;
    THesapAyarlari m_ayar;
    QDate m_tarih;
    TListeSinirlari m_sinirlar;
};
