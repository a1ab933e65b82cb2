#pragma once
// The report preview: pages as they will print, paging, zoom, find, page
// set-up, printing and export.
#include <QDialog>
#include <QImage>
#include <QRectF>
#include <QWidget>

#include "reports/RaporOnizlemeModeli.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QAction;

// One page drawn at a zoom, with an optional highlighted box; the drawing
// is cached until the page or the zoom changes.
class TRaporSayfaGorunumu : public QWidget {
    Q_OBJECT
public:
    explicit TRaporSayfaGorunumu(QWidget *parent = nullptr);
    void SayfaAyarla(const TSayfa *sayfa);  // not owned; null shows nothing
    void OlcekAyarla(int yuzde);
    int Olcek() const { return m_yuzde; }
    void VurguAyarla(const QRectF &kutuPt);  // empty: none
    QRectF VurguPx() const;                  // the highlight in widget pixels
    double PikselBasinaPt() const;           // widget pixels per point
    QSize sizeHint() const override;
    static constexpr int kKenar = 16;  // grey margin round the paper, px

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void Boyutla();
    const TSayfa *m_sayfa = nullptr;
    int m_yuzde = 100;
    QRectF m_vurgu;
    QImage m_onbellek;
};

class TRaporOnizlemePenceresi : public QDialog {
    Q_OBJECT
public:
    enum class TAktarim { Pdf, Xlsx, Csv, Html };

    TRaporOnizlemePenceresi(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                            const QString &baslik);
    bool Hazir() const { return m_hata.isEmpty(); }
    const QString &Hata() const { return m_hata; }

    int SayfaSayisi() const { return m_model.SayfaSayisi(); }
    int SayfaNo() const { return m_sayfa + 1; }  // 1-based
    void SayfayaGit(int no);
    int Olcek() const;
    void OlcekAyarla(int yuzde);
    void GenisligeSigdir();
    void SayfayaSigdir();
    // Finds the next hit of the text from the current one; false and a
    // message in the status line when nothing matches.
    bool Bul(const QString &aranan);
    TBulunan Bulunan() const { return m_bulunan; }
    const TRaporSablonu &Sablon() const { return m_sablon; }
    // Lays the report out again on a copy of the template.
    bool SayfaDuzeniUygula(bool yatay, double sol, double sag, double ust, double alt);
    bool DisaAktar(TAktarim tur, const QString &yol, QString &hata);
    // Draws the printer's page range with the same painter as the screen.
    bool Yazdir(QPrinter &yazici, QString &hata);
    QString VarsayilanDosyaAdi(TAktarim tur) const;
    TRaporSayfaGorunumu *Gorunum() const { return m_gorunum; }
    QLabel *DurumSatiri() const { return m_durum; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    enum class TKip { Sabit, Genislik, Sayfa };
    bool Diz();
    void Goster();
    void OlcekUygula(int yuzde, TKip kip);
    void YaziciIleYazdir();
    void SayfaDuzeniSor();
    void DisaAktarSor(TAktarim tur);
    void AramaKutusundanBul();

    TRaporSablonu m_sablon;
    const TRaporVerisi &m_veri;
    QString m_baslik;
    QString m_hata;
    TOnizlemeModeli m_model;
    int m_sayfa = 0;
    TKip m_kip = TKip::Genislik;
    TBulunan m_bulunan;
    QString m_aranan;

    QScrollArea *m_alan = nullptr;
    TRaporSayfaGorunumu *m_gorunum = nullptr;
    QSpinBox *m_sayfaKutusu = nullptr;
    QLabel *m_sayfaSayisi = nullptr;
    QComboBox *m_olcekKutusu = nullptr;
    QLineEdit *m_aramaKutusu = nullptr;
    QLabel *m_durum = nullptr;
    QAction *m_ilk = nullptr, *m_onceki = nullptr, *m_sonraki = nullptr, *m_son = nullptr;
};

// Shows the report modally; a template that does not fit the data is
// reported with its message.
void RaporOnizle(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &baslik);
