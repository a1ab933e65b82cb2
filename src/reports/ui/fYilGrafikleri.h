#pragma once
// The charts of the year: the monthly totals of the run totals as bars and
// as lines, printed or saved as PNG and PDF.
#include <QDialog>
#include <QList>

#include "reports/YilToplamlari.h"

class QChartView;
class QPainter;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TYilGrafikleriPenceresi : public QDialog {
    Q_OBJECT
public:
    TYilGrafikleriPenceresi(QWidget *parent, const QList<TAyToplami> &toplamlar, int yil, const QString &kurum);

    QTabWidget *Sekmeler() const { return sekmeler_; }
    QChartView *CubukGrafik() const { return cubuk_; }
    QChartView *CizgiGrafik() const { return cizgi_; }
    QTableWidget *Tablo() const { return tablo_; }

    // The chart of the current tab (the bars when the table is shown);
    // false with a Turkish message. Files appear whole or not at all.
    bool PngYaz(const QString &yol, QString &hata) const;
    bool PdfYaz(const QString &yol, QString &hata) const;
    void Yazdir();

private:
    QChartView *gecerliGrafik() const;
    void ciz(QPainter &p, const QRectF &hedef) const;
    void pngKaydet();
    void pdfKaydet();

    QList<TAyToplami> toplamlar_;
    QString baslik_;
    QTabWidget *sekmeler_ = nullptr;
    QChartView *cubuk_ = nullptr, *cizgi_ = nullptr;
    QTableWidget *tablo_ = nullptr;
};
