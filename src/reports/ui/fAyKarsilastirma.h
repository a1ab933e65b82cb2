#pragma once
// The month-to-month comparison window: the persons of both months with
// their values, differences and marks, the new and the leaving persons
// apart; the share is the clerk's, the list prints through the preview.
#include <QDialog>
#include <functional>

#include "reports/AyKarsilastirma.h"

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TAyKarsilastirmaPenceresi : public QDialog {
    Q_OBJECT
public:
    using TOnizle = std::function<void(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                                       const QString &baslik)>;

    // `sablon` the report template; `kurum` and `yil` go to its title.
    TAyKarsilastirmaPenceresi(QWidget *parent, TEdbDatabase &db, int ay, int islemTipi, TRaporSablonu sablon,
                              QString kurum, int yil, TOnizle onizle);

    QTableWidget *Tablo() const { return m_tablo; }
    QDoubleSpinBox *PayKutusu() const { return m_pay; }
    QPushButton *YazdirButonu() const { return m_yazdir; }
    const TAyKarsilastirma &Karsilastirma() const { return m_k; }

    // Reads both months again with the share of the box; false (with the
    // message shown in the window) when the ledger cannot be read.
    bool Yenile();
    void Yazdir();

private:
    void doldur();

    TEdbDatabase &m_db;
    int m_ay, m_islemTipi;
    TAyKarsilastirma m_k;
    TRaporSablonu m_sablon;
    QString m_kurum;
    int m_yil;
    TOnizle m_onizle;
    QTableWidget *m_tablo = nullptr;
    QDoubleSpinBox *m_pay = nullptr;
    QLabel *m_ozet = nullptr;
    QPushButton *m_yazdir = nullptr;
};
