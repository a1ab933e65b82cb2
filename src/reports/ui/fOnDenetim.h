#pragma once
// The window of the check before a run: the findings per person, with the
// person opened from the list, the list printed, and (before a run) the
// choice to go on or to stop.
#include <QDialog>
#include <QList>
#include <functional>

#include "records/HesapOnDenetimi.h"
#include "reports/RaporSablonu.h"
#include "reports/RaporVerisi.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TOnDenetimPenceresi : public QDialog {
    Q_OBJECT
public:
    using TOnizle = std::function<void(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                                       const QString &baslik)>;
    using TKisiAc = std::function<void(QWidget *parent, int kayitNo)>;

    // `hesaplamaOncesi`: the run waits for the answer ("Hesaplamaya Devam Et"
    // accepts, "Vazgeç" rejects); otherwise there is only "Kapat".
    TOnDenetimPenceresi(QWidget *parent, const QList<TDenetimBulgusu> &bulgular, bool hesaplamaOncesi,
                        TRaporVerisi raporVerisi, TOnizle onizle, TKisiAc kisiAc);

    QTableWidget *Tablo() const { return tablo_; }
    QPushButton *DevamButonu() const { return devam_; }
    QPushButton *VazgecButonu() const { return vazgec_; }
    QPushButton *KisiButonu() const { return kisi_; }
    QPushButton *YazdirButonu() const { return yazdir_; }

    void KisiyiAc();
    void Yazdir();

private:
    QList<TDenetimBulgusu> bulgular_;
    TRaporVerisi veri_;
    TOnizle onizle_;
    TKisiAc kisiAc_;
    QTableWidget *tablo_ = nullptr;
    QLabel *ozet_ = nullptr;
    QPushButton *devam_ = nullptr, *vazgec_ = nullptr, *kisi_ = nullptr, *yazdir_ = nullptr;
};
