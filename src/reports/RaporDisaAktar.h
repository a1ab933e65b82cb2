#pragma once
// A report's table written for other programs: XLSX with numbers as
// numbers, CSV for Windows spreadsheets (";" and Windows-1254) and a
// standalone HTML page. Each file appears whole or not at all; the old file
// stays when writing fails.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "reports/RaporSablonu.h"
#include "reports/RaporVerisi.h"

// The table of a report as the exports see it: the title lines, the column
// headings, and the rows in report order with the group and grand totals.
struct TAktarimSatiri {
    enum Tur { Detay, GrupBasligi, GrupToplami, GenelToplam };
    Tur tur = Detay;
    QString etiket;                  // group heading or total label
    std::vector<QVariant> degerler;  // per column: the value, or for totals the sum (double) or null
    std::vector<QString> metinler;   // per column: the text as the report shows it
};

struct TAktarimTablosu {
    QStringList ustSatirlar;  // title and page header as plain lines
    QStringList altSatirlar;  // summary and signatures as plain lines
    QString baslikHtml, sayfaBasligiHtml, ozetHtml;
    QStringList imzaHtml;
    std::vector<TAktarimSatiri> satirlar;
    int ilkToplamKolonu = -1;
};

// False with a Turkish message when the template names a field the data
// set lacks.
bool AktarimTablosu(const TRaporSablonu &sablon, const TRaporVerisi &veri, TAktarimTablosu &tablo, QString &hata);

// Plain text of a band's HTML: tags dropped, line breaks kept, entities
// decoded.
QString HtmlDuzMetin(const QString &html);

bool RaporXlsxYaz(const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &yol, QString &hata);
bool RaporCsvYaz(const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &yol, QString &hata);
bool RaporHtmlYaz(const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &yol, QString &hata);
