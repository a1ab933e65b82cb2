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

    QTabWidget *Sekmeler() const { return m_sekmeler; }
    QChartView *CubukGrafik() const { return m_cubuk; }
    QChartView *CizgiGrafik() const { return m_cizgi; }
    QTableWidget *Tablo() const { return m_tablo; }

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

    QList<TAyToplami> m_toplamlar;
    QString m_baslik;
    QTabWidget *m_sekmeler = nullptr;
    QChartView *m_cubuk = nullptr, *m_cizgi = nullptr;
    QTableWidget *m_tablo = nullptr;
};
