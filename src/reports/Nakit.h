#pragma once
// The cash schedule: the institution's payment-order data (the single row of
// NakitBil and the account lines of NakitKod) and the merge of a run's totals
// row (NakitTop, or xNakitTop for a trial selection) into them: fixed
// account lines, one line per union and per pension company (from the
// ledger rows of the month and kind for the selected persons), and the
// document totals.
//
// The merge is one transaction on the institution database: it either
// updates every line and the totals or leaves them as they were.
#include <QDate>
#include <QMap>
#include <QString>
#include <functional>

#include "params/HesapAyarlari.h"
#include "storage/EdbDataSource.h"
#include "storage/EdbDataset.h"
#include "storage/EdbTables.h"

class TEdbModule;

// What the merge worked out, for its caller's message and for tests.
struct TNakitSonucu {
    double Tahakkuk = 0;
    double Kesintiler = 0;
    double Odenecek = 0;
    double GvIadesi = 0;
    int Satir = 0;  // account lines written
};

class TNakitBilgileri {
public:
    // `secim` gives the kind of operation and the list type; the processing
    // date the month of the totals row and the budget year.
    TNakitBilgileri(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                    const TListeSinirlari &secim);
    ~TNakitBilgileri();
    TNakitBilgileri(const TNakitBilgileri &) = delete;
    TNakitBilgileri &operator=(const TNakitBilgileri &) = delete;

    // The two tables of the institution database, opened by Ac().
    TEdbDataset &Bilgiler() { return m_bil; }
    TEdbDataset &Kodlar() { return m_kod; }
    TEdbDataSource &BilgiKaynak() { return m_bilKaynak; }
    TEdbDataSource &KodKaynak() { return m_kodKaynak; }

    // Opens both; NakitBil gets its single row when it has none. Throws EdbError.
    void Ac();
    // Pending edits are dropped.
    void Kapat();
    // Stores pending edits of both tables; false with Hata set when refused.
    bool BekleyenleriKaydet();

    // ToplamlariBirlestir: the totals row of the month and kind into the
    // account lines and the document totals. Throws EdbError (nothing then
    // changed in the institution database).
    TNakitSonucu ToplamlariBirlestir();
    // The merge recorded in the year's run log: the run whose results it used
    // cannot be undone after it. Throws EdbError.
    void GunlugeYaz();
    // Every line's debit and credit emptied. Throws EdbError.
    void Sifirla();
    // Whether the root database holds the program-wide default lines.
    bool VarsayilanlarVar();
    // Replaces the lines by the defaults (DefKod of the root database), all
    // or nothing. Throws EdbError.
    void VarsayilanKodlar();

    // Called once per line the merge writes (a window lets its queue run).
    std::function<void()> SatirYazildi;
    QString Hata;

    // The names given to the account lines that the merge creates.
    struct TSabitSatir {
        int Kod;
        bool Borc;  // debit side, else credit
        const char *Tutar;
        const char *Ad;
    };
    static const QList<TSabitSatir> &SabitSatirlar();

private:
    void bilSatiriniSagla();
    void yeniden();

    TEdbModule &m_module;
    THesapAyarlari m_ayar;
    QDate m_tarih;
    TListeSinirlari m_secim;
    TEdbDataset m_bil;
    TEdbDataset m_kod;
    TEdbDataSource m_bilKaynak;
    TEdbDataSource m_kodKaynak;
};
