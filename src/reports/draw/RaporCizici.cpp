/*
 * The Qt side of report layout and drawing. TQtMetinOlcer answers the layout's width and height
 * questions in points by measuring on the device that will be drawn on. SayfaCiz turns a laid-out
 * page's boxes, lines, plain text and rich text into QPainter calls. The PDF and PNG writers drive
 * RaporDiz with a callback that receives each finished page. Every conversion between points and
 * device units uses the device's logical vertical dpi divided by 72.
 */
#include "reports/draw/RaporCizici.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include "components/OzelDosya.h"

QFont RaporYazitipi(const TYazitipi &y) {
    QFont f(y.aile);
    f.setPointSizeF(y.punto);
    f.setBold(y.kalin);
    return f;
}

namespace {
QString Anahtar(const TYazitipi &y) {
    // The cache key of a font is its family, size and a bold flag, as in "Sans|9|b".
    return y.aile + u'|' + QString::number(y.punto) + QLatin1String(y.kalin ? "|b" : "|");
}

// Rich text at the band's font, without the document's own margin so that
// measuring and drawing agree with the table's edges.
void HtmlHazirla(QTextDocument &doc, QPaintDevice *cihaz, const QString &html, double genislik, const TYazitipi &yazi) {
    doc.documentLayout()->setPaintDevice(cihaz);
    doc.setDocumentMargin(0);
    doc.setDefaultFont(RaporYazitipi(yazi));
    doc.setHtml(html);
    doc.setTextWidth(genislik);
}

double PtBasina(QPaintDevice *cihaz) { return cihaz->logicalDpiY() / 72.0; }
}  // namespace

TQtMetinOlcer::TQtMetinOlcer(QPaintDevice *cihaz) : m_cihaz(cihaz), m_ptBasina(PtBasina(cihaz)) {}

QFontMetricsF &TQtMetinOlcer::Olcu(const TYazitipi &yazi) {
    const QString k = Anahtar(yazi);
    auto it = m_olculer.find(k);
    // The metrics are held through shared_ptr, so the returned reference stays valid when later
    // inserts make the hash reallocate.
    if (it == m_olculer.end()) it = m_olculer.insert(k, std::make_shared<QFontMetricsF>(RaporYazitipi(yazi), m_cihaz));
    return **it;
}

double TQtMetinOlcer::Genislik(const QString &metin, const TYazitipi &yazi) {
    // Converts device units back to points: on the 600 dpi PDF writer a point is 600 / 72 ≈ 8.33
    // units, so 833 units measure 100 pt.
    return Olcu(yazi).horizontalAdvance(metin) / m_ptBasina;
}

double TQtMetinOlcer::SatirYuksekligi(const TYazitipi &yazi) { return Olcu(yazi).height() / m_ptBasina; }

double TQtMetinOlcer::HtmlYuksekligi(const QString &html, double genislik, const TYazitipi &yazi) {
    // The key covers the font, the width and the text, because each of them changes the wrapped
    // height.
    const QString k = Anahtar(yazi) + QString::number(genislik) + u'|' + html;
    const auto it = m_htmlYukseklikleri.constFind(k);
    if (it != m_htmlYukseklikleri.cend()) return *it;
    QTextDocument doc;
    // The width goes to device units for the layout, and the height comes back in points.
    HtmlHazirla(doc, m_cihaz, html, genislik * m_ptBasina, yazi);
    const double h = doc.size().height() / m_ptBasina;
    // The whole cache is dropped past 1000 entries, which bounds its memory at the cost of
    // measuring again.
    if (m_htmlYukseklikleri.size() > 1000) m_htmlYukseklikleri.clear();
    m_htmlYukseklikleri.insert(k, h);
    return h;
}

void SayfaCiz(QPainter &p, const TSayfa &sayfa) {
    QPaintDevice *cihaz = p.device();
    const double k = PtBasina(cihaz);
    const auto r = [k](const QRectF &x) { return QRectF(x.x() * k, x.y() * k, x.width() * k, x.height() * k); };
    QPen kalem(Qt::black);
    // The pen is half a point wide whatever the device's resolution.
    kalem.setWidthF(0.5 * k);
    p.setPen(kalem);
    p.setBrush(Qt::NoBrush);
    for (const auto &o : sayfa.ogeler) {
        switch (o.tur) {
        case TSayfaOgesi::Kutu: p.drawRect(r(o.kutu)); break;
        // A line runs corner to corner of its box, so a horizontal rule has a box of zero height.
        case TSayfaOgesi::Cizgi: p.drawLine(r(o.kutu).topLeft(), r(o.kutu).bottomRight()); break;
        case TSayfaOgesi::Metin: {
            p.setFont(RaporYazitipi(o.yazi));
            const Qt::Alignment hiza = o.hiza == THiza::Sol   ? Qt::AlignLeft
                                       : o.hiza == THiza::Sag ? Qt::AlignRight
                                                              : Qt::AlignHCenter;
            // Not clipped: at screen resolutions the accents of capitals (Ü, Ö, İ)
            // may stand above a row measured at print resolution.
            p.drawText(r(o.kutu), int(hiza | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip), o.metin);
            break;
        }
        case TSayfaOgesi::Html: {
            QTextDocument doc;
            HtmlHazirla(doc, cihaz, o.metin, o.kutu.width() * k, o.yazi);
            // Only centring needs setting; other alignments keep the document's default.
            if (o.hiza == THiza::Orta) {
                QTextOption secenek = doc.defaultTextOption();
                secenek.setAlignment(Qt::AlignHCenter);
                doc.setDefaultTextOption(secenek);
            }
            p.save();
            // The text is drawn at the box's origin and clipped to the box's size; save and
            // restore undo the translation.
            p.translate(o.kutu.x() * k, o.kutu.y() * k);
            doc.drawContents(&p, QRectF(0, 0, o.kutu.width() * k, o.kutu.height() * k));
            p.restore();
            // The pen is set again, so later boxes and lines keep the thin black pen.
            p.setPen(kalem);
            break;
        }
        }
    }
}

namespace {
QPageLayout SayfaDuzeni(const TRaporSablonu &s) {
    return QPageLayout(QPageSize(QPageSize::A4), s.yatay ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}
}  // namespace

bool RaporuPdfYaz(const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &yol, QString &hata,
                  TDizgiSonucu *sonuc) {
    OzelDosya dosya(yol);
    if (!dosya.open(QIODevice::WriteOnly)) {
        hata = QStringLiteral("PDF dosyası yazılamadı: %1: %2").arg(yol, dosya.errorString());
        return false;
    }
    bool yazildi = false;
    {
        QPdfWriter pdf(&dosya);
        pdf.setResolution(600);
        pdf.setPageLayout(SayfaDuzeni(sablon));
        pdf.setCreator(QStringLiteral("Velkora"));
        TQtMetinOlcer olcer(&pdf);
        QPainter p;
        bool ilk = true;
        // RaporDiz calls this for each laid-out page. The first page starts the painter and each
        // later one opens a new page; false reports that the writer failed.
        const auto ver = [&](const TSayfa &sayfa) {
            if (ilk) {
                if (!p.begin(&pdf)) return false;
                ilk = false;
            } else if (!pdf.newPage()) {
                return false;
            }
            SayfaCiz(p, sayfa);
            return true;
        };
        // After a layout error the file is never committed.
        if (!RaporDiz(sablon, veri, olcer, ver, sonuc, hata)) return false;
        // A report with no pages counts as a failure, since the painter was never started.
        yazildi = !ilk && p.end();
    }
    if (!yazildi || !dosya.commit()) {
        hata = QStringLiteral("PDF dosyası yazılamadı: %1: %2").arg(yol, dosya.errorString());
        return false;
    }
    return true;
}

bool SayfaPngYaz(const TRaporSablonu &sablon, const TRaporVerisi &veri, int sayfaNo, const QString &yol, int dpi,
                 QString &hata) {
    // The template's orientation decides the image size; landscape gives the wider image.
    const QSizeF boyut = SayfaDuzeni(sablon).fullRectPoints().size();
    QImage resim(qRound(boyut.width() * dpi / 72.0), qRound(boyut.height() * dpi / 72.0), QImage::Format_RGB32);
    resim.setDotsPerMeterX(qRound(dpi / 0.0254));
    resim.setDotsPerMeterY(qRound(dpi / 0.0254));
    resim.fill(Qt::white);
    TQtMetinOlcer olcer(&resim);
    bool bulundu = false;
    const auto ver = [&](const TSayfa &sayfa) {
        // Pages other than the wanted one are passed over. After drawing the wanted page the
        // callback returns false, because no further page is needed.
        if (sayfa.no != sayfaNo) return true;
        QPainter p(&resim);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        SayfaCiz(p, sayfa);
        bulundu = true;
        return false;
    };
    if (!RaporDiz(sablon, veri, olcer, ver, nullptr, hata)) return false;
    // A page number beyond the report leaves nothing drawn and gives an error rather than a blank
    // image.
    if (!bulundu) {
        hata = QStringLiteral("Raporda %1. sayfa yok").arg(sayfaNo);
        return false;
    }
    OzelDosya dosya(yol);
    if (!dosya.open(QIODevice::WriteOnly) || !resim.save(&dosya, "PNG") || !dosya.commit()) {
        hata = QStringLiteral("Resim dosyası yazılamadı: %1").arg(yol);
        return false;
    }
    return true;
}
