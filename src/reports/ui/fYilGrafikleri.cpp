/*
 * Shows a year of monthly totals as a bar chart, a line chart and a table on three tabs, and saves
 * or prints the chart of the current tab. The helpers below build a new QChart on each call, so
 * the two tab views and each export get their own chart from the same m_toplamlar and m_baslik.
 * Every output goes through ciz, which lays a fresh chart out at a fixed width and scales it into
 * the target rectangle. PNG and PDF files are written through OzelDosya, and a failed open, write
 * or commit returns false with the file name and error text.
 */
#include "reports/ui/fYilGrafikleri.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineSeries>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "components/OzelDosya.h"
#include "components/Yuvarlama.h"
#include "reports/RaporBicim.h"

namespace {
// The six amounts of a month in the order of YilToplamlariBasliklari().
QList<double> tutarlar(const TAyToplami &t) {
    // Both charts and the table index this list from 0 to 5, so its order has to match the first
    // six headings.
    return {t.Brut, t.Net, t.GelirVergisi, t.DamgaVergisi, t.PrimSahis, t.PrimIsveren};
}

QStringList ayKisaltmalari() {
    QStringList l;
    // The first three letters of each month's name, for the twelve bar categories.
    for (int ay = 1; ay <= 12; ++ay) l << AyAdi(ay).left(3);
    return l;
}

// The largest of all six amounts over every month, plus ten percent headroom: a peak of 50000
// gives 55000 before applyNiceNumbers rounds it. When nothing is above zero the range becomes 0 to
// 1 so the axis is never empty.
double enBuyuk(const QList<TAyToplami> &toplamlar) {
    double m = 0;
    for (const TAyToplami &t : toplamlar)
        for (double x : tutarlar(t)) m = std::max(m, x);
    return m > 0 ? m * 1.1 : 1;
}

// Both charts use this, so their money axes cover the same range.
QValueAxis *tutarEkseni(const QList<TAyToplami> &toplamlar) {
    auto *y = new QValueAxis;
    y->setRange(0, enBuyuk(toplamlar));
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("Tutar (TL)"));
    return y;
}

// ciz sets the same legend and animation options itself because it draws without a view.
QChartView *gorunum(QChart *c) {
    c->legend()->setAlignment(Qt::AlignBottom);
    c->setAnimationOptions(QChart::NoAnimation);
    auto *v = new QChartView(c);
    v->setRenderHint(QPainter::Antialiasing);
    return v;
}

// One bar set per amount, each holding one value per entry in list order. The category axis always
// has the twelve month names, so the nth entry sits under the nth month whatever its Ay.
QChart *cubukGrafigi(const QList<TAyToplami> &toplamlar, const QString &baslik) {
    auto *seri = new QBarSeries;
    const QStringList adlar = YilToplamlariBasliklari();
    for (int i = 0; i < 6; ++i) {
        auto *set = new QBarSet(adlar[i]);
        for (const TAyToplami &t : toplamlar) *set << tutarlar(t)[i];
        seri->append(set);
    }
    auto *c = new QChart;
    c->setTitle(baslik);
    c->addSeries(seri);
    auto *x = new QBarCategoryAxis;
    x->append(ayKisaltmalari());
    c->addAxis(x, Qt::AlignBottom);
    seri->attachAxis(x);
    QValueAxis *y = tutarEkseni(toplamlar);
    c->addAxis(y, Qt::AlignLeft);
    seri->attachAxis(y);
    return c;
}

// The line chart places points by each entry's Ay on a fixed 1 to 12 axis, so a missing month
// leaves a gap in x rather than shifting later months.
QChart *cizgiGrafigi(const QList<TAyToplami> &toplamlar, const QString &baslik) {
    auto *c = new QChart;
    c->setTitle(baslik);
    auto *x = new QValueAxis;
    x->setRange(1, 12);
    x->setTickCount(12);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTitleText(QStringLiteral("Ay"));
    c->addAxis(x, Qt::AlignBottom);
    QValueAxis *y = tutarEkseni(toplamlar);
    c->addAxis(y, Qt::AlignLeft);
    const QStringList adlar = YilToplamlariBasliklari();
    for (int i = 0; i < 6; ++i) {
        auto *s = new QLineSeries;
        s->setName(adlar[i]);
        for (const TAyToplami &t : toplamlar) s->append(t.Ay, tutarlar(t)[i]);
        c->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // Persons on an axis of their own, on the right.
    auto *k = new QLineSeries;
    // The seventh heading names the person count, the same column the table fills at index 6.
    k->setName(adlar[6]);
    QPen kalem(Qt::black);
    kalem.setStyle(Qt::DashLine);
    kalem.setWidth(2);
    k->setPen(kalem);
    int enCok = 0;
    for (const TAyToplami &t : toplamlar) {
        k->append(t.Ay, t.Kisi);
        enCok = std::max(enCok, t.Kisi);
    }
    auto *yk = new QValueAxis;
    // Twenty percent headroom on the person axis: 40 persons give 48 before rounding; no persons
    // give 0 to 1.
    yk->setRange(0, enCok > 0 ? enCok * 1.2 : 1);
    yk->applyNiceNumbers();
    yk->setLabelFormat(QStringLiteral("%d"));
    yk->setTitleText(QStringLiteral("Kişi"));
    c->addSeries(k);
    c->addAxis(yk, Qt::AlignRight);
    k->attachAxis(x);
    k->attachAxis(yk);
    return c;
}
}  // namespace

TYilGrafikleriPenceresi::TYilGrafikleriPenceresi(QWidget *parent, const QList<TAyToplami> &toplamlar, int yil,
                                                 const QString &kurum)
    : QDialog(parent), m_toplamlar(toplamlar) {
    setWindowTitle(QStringLiteral("Yıl Grafikleri"));
    // An empty kurum drops both the name and the " - " separator.
    m_baslik = (kurum.isEmpty() ? QString() : kurum + QStringLiteral(" - ")) +
               QStringLiteral("%1 Yılı Aylık Toplamları").arg(yil);
    auto *ana = new QVBoxLayout(this);
    m_sekmeler = new QTabWidget(this);
    m_cubuk = gorunum(cubukGrafigi(m_toplamlar, m_baslik));
    m_cizgi = gorunum(cizgiGrafigi(m_toplamlar, m_baslik));
    m_sekmeler->addTab(m_cubuk, QStringLiteral("Çubuk Grafik"));
    m_sekmeler->addTab(m_cizgi, QStringLiteral("Çizgi Grafik"));

    const QStringList adlar = YilToplamlariBasliklari();
    // Twelve rows whatever the list length, and one column per heading.
    m_tablo = new QTableWidget(12, int(adlar.size()), this);
    m_tablo->setHorizontalHeaderLabels(adlar);
    m_tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList aylar;
    // At most twelve entries are shown; rows past the end of the list stay empty.
    for (int i = 0; i < m_toplamlar.size() && i < 12; ++i) {
        const TAyToplami &t = m_toplamlar[i];
        aylar << AyAdi(t.Ay);
        const QList<double> x = tutarlar(t);
        for (int j = 0; j < 6; ++j) {
            // Two decimals, with ',' and '.' passed as the separators.
            auto *it = new QTableWidgetItem(TutarMetni(x[j], 2, u',', u'.'));
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_tablo->setItem(i, j, it);
        }
        auto *k = new QTableWidgetItem(QString::number(t.Kisi));
        k->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_tablo->setItem(i, 6, k);
    }
    m_tablo->setVerticalHeaderLabels(aylar);
    m_tablo->resizeColumnsToContents();
    m_sekmeler->addTab(m_tablo, QStringLiteral("Tablo"));
    ana->addWidget(m_sekmeler, 1);

    auto *butonlar = new QHBoxLayout;
    auto *png = new QPushButton(QStringLiteral("PNG Kaydet"), this);
    auto *pdf = new QPushButton(QStringLiteral("PDF Kaydet"), this);
    auto *yazdir = new QPushButton(QStringLiteral("Yazdır"), this);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"), this);
    butonlar->addWidget(png);
    butonlar->addWidget(pdf);
    butonlar->addWidget(yazdir);
    butonlar->addStretch();
    butonlar->addWidget(kapat);
    ana->addLayout(butonlar);
    connect(png, &QPushButton::clicked, this, &TYilGrafikleriPenceresi::pngKaydet);
    connect(pdf, &QPushButton::clicked, this, &TYilGrafikleriPenceresi::pdfKaydet);
    connect(yazdir, &QPushButton::clicked, this, &TYilGrafikleriPenceresi::Yazdir);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 620);
}

QChartView *TYilGrafikleriPenceresi::gecerliGrafik() const {
    // Any tab other than the line chart, the table included, selects the bars.
    return m_sekmeler->currentWidget() == m_cizgi ? m_cizgi : m_cubuk;
}

// A chart of its own for the output: resizing the window's would disturb it.
void TYilGrafikleriPenceresi::ciz(QPainter &p, const QRectF &hedef) const {
    QGraphicsScene sahne;
    // A new chart is built from the same data, so the visible one keeps its size.
    QChart *c = gecerliGrafik() == m_cizgi ? cizgiGrafigi(m_toplamlar, m_baslik) : cubukGrafigi(m_toplamlar, m_baslik);
    c->legend()->setAlignment(Qt::AlignBottom);
    c->setAnimationOptions(QChart::NoAnimation);
    sahne.addItem(c);  // the scene frees it
    // Laid out at a window's size and drawn scaled: vector drawing stays
    // sharp, and the texts keep their size against the bars.
    const double genislik = 1100;
    // The height follows the target's proportions: a 1600×900 target gives a 1100×618.75 layout
    // area.
    const QRectF alan(0, 0, genislik, genislik * hedef.height() / hedef.width());
    c->setGeometry(alan);
    sahne.setSceneRect(alan);
    // Activating the layout places the axes, legend and plot before the scene is rendered.
    c->layout()->activate();
    // Maps the layout area onto the target rectangle, scaling the whole drawing.
    sahne.render(&p, hedef, alan);
}

bool TYilGrafikleriPenceresi::PngYaz(const QString &yol, QString &hata) const {
    // A fixed 1600×900 image on white; the painter's inner scope ends the drawing before the image
    // is saved.
    QImage resim(1600, 900, QImage::Format_ARGB32);
    resim.fill(Qt::white);
    {
        QPainter p(&resim);
        p.setRenderHint(QPainter::Antialiasing);
        ciz(p, QRectF(0, 0, resim.width(), resim.height()));
    }
    OzelDosya f(yol);
    // A failure in any of the three steps gives the same message with the file's error text.
    if (!f.open(QIODevice::WriteOnly) || !resim.save(&f, "PNG") || !f.commit()) {
        hata = QStringLiteral("%1 dosyası yazılamadı: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

bool TYilGrafikleriPenceresi::PdfYaz(const QString &yol, QString &hata) const {
    OzelDosya f(yol);
    if (!f.open(QIODevice::WriteOnly)) {
        hata = QStringLiteral("%1 dosyası yazılamadı: %2").arg(yol, f.errorString());
        return false;
    }
    {
        // Writer and painter live in an inner scope so that the painter ends, and the PDF is
        // finished into f, before the commit.
        QPdfWriter pdf(&f);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        // At 150 dpi, landscape A4 less 10 mm margins, 277×190 mm, comes to about 1636×1122 pixels
        // to draw into.
        pdf.setResolution(150);
        pdf.setTitle(m_baslik);
        QPainter p(&pdf);
        ciz(p, QRectF(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size()));
    }
    if (!f.commit()) {
        hata = QStringLiteral("%1 dosyası yazılamadı: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

void TYilGrafikleriPenceresi::Yazdir() {
    QPrinter yazici(QPrinter::HighResolution);
    yazici.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog d(&yazici, this);
    // Cancelling the dialog prints nothing.
    if (d.exec() != QDialog::Accepted) return;
    QPainter p(&yazici);
    ciz(p, QRectF(QPointF(0, 0), yazici.pageLayout().paintRectPixels(yazici.resolution()).size()));
}

void TYilGrafikleriPenceresi::pngKaydet() {
    const QString yol = QFileDialog::getSaveFileName(this, QStringLiteral("PNG Kaydet"), QString(),
                                                     QStringLiteral("PNG resmi (*.png)"));
    if (yol.isEmpty()) return;
    QString hata;
    // ".png" is added only when the chosen name has no suffix at all; any other suffix is kept.
    if (!PngYaz(QFileInfo(yol).suffix().isEmpty() ? yol + QStringLiteral(".png") : yol, hata))
        QMessageBox::warning(this, QStringLiteral("Dikkat"), hata);
}

void TYilGrafikleriPenceresi::pdfKaydet() {
    const QString yol = QFileDialog::getSaveFileName(this, QStringLiteral("PDF Kaydet"), QString(),
                                                     QStringLiteral("PDF belgesi (*.pdf)"));
    if (yol.isEmpty()) return;
    QString hata;
    // As for PNG, ".pdf" is added only when the name has no suffix.
    if (!PdfYaz(QFileInfo(yol).suffix().isEmpty() ? yol + QStringLiteral(".pdf") : yol, hata))
        QMessageBox::warning(this, QStringLiteral("Dikkat"), hata);
}
