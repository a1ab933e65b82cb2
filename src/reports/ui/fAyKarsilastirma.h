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

    QTableWidget *Tablo() const { return tablo_; }
    QDoubleSpinBox *PayKutusu() const { return pay_; }
    QPushButton *YazdirButonu() const { return yazdir_; }
    const TAyKarsilastirma &Karsilastirma() const { return k_; }

    // Reads both months again with the share of the box; false (with the
    // message shown in the window) when the ledger cannot be read.
    bool Yenile();
    void Yazdir();

private:
    void doldur();

    TEdbDatabase &db_;
    int ay_, islemTipi_;
    TAyKarsilastirma k_;
    TRaporSablonu sablon_;
    QString kurum_;
    int yil_;
    TOnizle onizle_;
    QTableWidget *tablo_ = nullptr;
    QDoubleSpinBox *pay_ = nullptr;
    QLabel *ozet_ = nullptr;
    QPushButton *yazdir_ = nullptr;
};
