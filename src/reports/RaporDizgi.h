#pragma once
// Pagination of a report: bands and rows placed on pages in points, with
// page sums, sums carried to the next page, group sums and grand totals.
// Pages are handed over one by one and not kept, so memory stays with the
// data however many pages there are.
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "reports/RaporSablonu.h"
#include "reports/RaporVerisi.h"

struct TYazitipi {
    QString aile;
    double punto = 8;
    bool kalin = false;
};

// Measures text as the drawing will; the layout wraps plain text itself.
class IMetinOlcer {
public:
    virtual ~IMetinOlcer() = default;
    virtual double Genislik(const QString &metin, const TYazitipi &yazi) = 0;  // one line, pt
    virtual double SatirYuksekligi(const TYazitipi &yazi) = 0;                 // pt
    virtual double HtmlYuksekligi(const QString &html, double genislik, const TYazitipi &yazi) = 0;
};

struct TSayfaOgesi {
    enum Tur { Metin, Html, Cizgi, Kutu };
    Tur tur = Metin;
    QRectF kutu;  // pt from the page's top left; a line runs from top left to bottom right
    QString metin;
    THiza hiza = THiza::Sol;
    TYazitipi yazi;
};

struct TSayfa {
    int no = 0;
    int sayfaSayisi = 0;
    double genislik = 0, yukseklik = 0;  // pt
    std::vector<TSayfaOgesi> ogeler;
    // Per summed column in whole units of its decimals (kuruş): this page's
    // rows, and everything up to the end of this page.
    std::vector<qint64> sayfaToplami;
    std::vector<qint64> devreden;
};

struct TDizgiSonucu {
    int sayfaSayisi = 0;
    std::vector<qint64> genelToplam;  // per summed column, whole units
};

constexpr double MmNokta(double mm) { return mm * 72.0 / 25.4; }
// A4 in points.
constexpr double A4Kisa = 595.276, A4Uzun = 841.89;

// Lays the report out and calls `sayfaVer` for each page in order; it may
// return false to stop. False with a Turkish message when the template
// names a field that the data set lacks.
bool RaporDiz(const TRaporSablonu &sablon, const TRaporVerisi &veri, IMetinOlcer &olcer,
              const std::function<bool(const TSayfa &)> &sayfaVer, TDizgiSonucu *sonuc, QString &hata);
