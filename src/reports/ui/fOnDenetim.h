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

    QTableWidget *Tablo() const { return m_tablo; }
    QPushButton *DevamButonu() const { return m_devam; }
    QPushButton *VazgecButonu() const { return m_vazgec; }
    QPushButton *KisiButonu() const { return m_kisi; }
    QPushButton *YazdirButonu() const { return m_yazdir; }

    void KisiyiAc();
    void Yazdir();

private:
    QList<TDenetimBulgusu> m_bulgular;
    TRaporVerisi m_veri;
    TOnizle m_onizle;
    TKisiAc m_kisiAc;
    QTableWidget *m_tablo = nullptr;
    QLabel *m_ozet = nullptr;
    QPushButton *m_devam = nullptr, *m_vazgec = nullptr, *m_kisi = nullptr, *m_yazdir = nullptr;
};
