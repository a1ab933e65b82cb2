#pragma once
// The payroll calculation run: for every person ticked in the selection
// table it writes the ledger rows of the chosen kind, keeps the cumulative
// tax bases, the refund book, the enforcement rows and the month's union and
// pension totals, and stores the run totals. A run is one transaction: it
// either completes or leaves the database as it found it.
#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

#include "params/HesapAyarlari.h"
#include "storage/EdbTables.h"

// What a run did, for the caller's message and the command-line tool.
struct HesapSonucu {
    int persons = 0;       // persons with at least one stored row (PerSayisi)
    int rows = 0;          // ledger rows written
    double netToplam = 0;  // sum of NetOdenen as stored in the totals row
};

// Called before each selected person is calculated: 1-based position, number
// of selected persons, "PerAdi Soyadi". A window repaints here.
using ProgressCallback = std::function<void(int sira, int toplam, const QString &adSoyad)>;

// A run that failed. Everything it had written is rolled back; Mesaj is the
// Turkish text for the clerk and names the person being calculated.
class THesapHatasi : public std::runtime_error {
public:
    THesapHatasi(const QString &mesaj, int kayitNo)
        : std::runtime_error(mesaj.toStdString()), Mesaj(mesaj), KayitNo(kayitNo) {}
    QString Mesaj;
    int KayitNo;  // 0 when no person was being calculated
};

// The one entry the main window, the person window and the command-line tool
// call, with the module of the year to work on (its DBYearDir), the settings
// of the year, the processing date and the selection (the caller makes it the
// program's current one). Stores `sinirlar` in Ranges unless it is a trial
// list, then runs BordroHazirla for the kinds 1, 2, 3, 5, 6 and UcretHazirla
// for kind 4 on the year database. Kind 0 calculates nothing. Throws
// THesapHatasi when the run fails.
HesapSonucu BordroHesapla(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                          const TListeSinirlari &sinirlar, ProgressCallback progress = {});

// The two runs themselves, on the stored selection (ListeSor or xListeSor by
// the list type). Each returns what it did; both throw THesapHatasi.
HesapSonucu BordroHazirla(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                          const TListeSinirlari &sinirlar, ProgressCallback progress = {});
HesapSonucu UcretHazirla(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                         const TListeSinirlari &sinirlar, ProgressCallback progress = {});
