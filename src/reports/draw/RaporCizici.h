#pragma once
// Drawing laid-out report pages with QPainter: the measurer over Qt's fonts
// and rich text, the page painter, and PDF and PNG output.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <memory>

#include "reports/RaporDizgi.h"

QFont RaporYazitipi(const TYazitipi &y);

// Measures on the device that will be drawn on, in points.
class TQtMetinOlcer : public IMetinOlcer {
public:
    explicit TQtMetinOlcer(QPaintDevice *cihaz);
    double Genislik(const QString &metin, const TYazitipi &yazi) override;
    double SatirYuksekligi(const TYazitipi &yazi) override;
    double HtmlYuksekligi(const QString &html, double genislik, const TYazitipi &yazi) override;

private:
    QFontMetricsF &Olcu(const TYazitipi &yazi);
    QPaintDevice *m_cihaz;
    double m_ptBasina;  // device units per point
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_olculer;
    QHash<QString, double> m_htmlYukseklikleri;
};

// Draws one page on a painter whose device has the page's size; device
// units are converted from points by the device's resolution.
void SayfaCiz(QPainter &p, const TSayfa &sayfa);

// Lays out and writes the report as a PDF, page by page; the file appears
// whole or not at all. False with a Turkish message.
bool RaporuPdfYaz(const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &yol, QString &hata,
                  TDizgiSonucu *sonuc = nullptr);
// One page (1-based) as a PNG at `dpi` for looking at.
bool SayfaPngYaz(const TRaporSablonu &sablon, const TRaporVerisi &veri, int sayfaNo, const QString &yol, int dpi,
                 QString &hata);
