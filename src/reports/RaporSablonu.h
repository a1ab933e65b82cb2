#pragma once
// A report template and its file, a JSON document of our own (".vkr").
#include <QString>
#include <QVector>

#include "reports/RaporBicim.h"

enum class THiza { Sol, Orta, Sag };

struct TRaporKolonu {
    QString baslik;
    // A field of the data set, or a text with mustache tags over the row's
    // fields ("{{Adi}} {{Soyadi}}").
    QString alan;
    double genislik = 20;  // mm
    THiza hiza = THiza::Sol;
    QString bicimMetni;
    TBicim bicim;
    bool toplam = false;
};

// Free text of a band: HTML with mustache tags; `yukseklik` (mm) is its
// least height, 0 for as tall as the text.
struct TRaporBandi {
    QString html;
    double yukseklik = 0;
    bool bos() const { return html.trimmed().isEmpty() && yukseklik <= 0; }
};

struct TRaporSablonu {
    // Meta data.
    QString yazar;
    QString etiket;
    // Page set-up.
    bool yatay = false;
    double solKenar = 10, sagKenar = 10, ustKenar = 10, altKenar = 10;  // mm
    QString yaziTipi = QStringLiteral("DejaVu Sans");
    double punto = 8;
    // Bands.
    TRaporBandi raporBasligi, sayfaBasligi, sayfaAltligi, ozet;
    QString grupAlani;           // empty: no groups
    TRaporBandi grupBasligi;     // tags see the group's first row
    QString grupAltligiEtiketi;  // label of the group sums row
    QString veriKumesi = QStringLiteral("Table1");
    QVector<TRaporKolonu> kolonlar;  // the detail band's table
    QVector<QString> imzalar;        // signature block, one HTML cell each
};

// A column whose format text is known to be good (generated lists, tests):
// the format is read from `bicimMetni`, and numbers stand on the right.
TRaporKolonu RaporKolonu(const QString &baslik, const QString &alan, double genislik,
                         const QString &bicimMetni = QString(), bool toplam = false);

// Reads a template file. False with a Turkish message naming the file and
// the place (line and column, or the key) when it cannot be read or used.
bool SablonOku(const QString &yol, TRaporSablonu &sablon, QString &hata);
bool SablonCoz(const QByteArray &metin, const QString &ad, TRaporSablonu &sablon, QString &hata);
// Writes all or nothing: a temporary file renamed over the old one.
bool SablonYaz(const QString &yol, const TRaporSablonu &sablon, QString &hata);
QByteArray SablonMetni(const TRaporSablonu &sablon);
