#pragma once
// The general information list window: the clerk ticks person fields, the
// list is built into the work table, shown in a grid and printed.
#include <QDialog>
#include <QMap>
#include <functional>

#include "reports/BilgiListesi.h"
#include "reports/Listeler.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QLabel;
class QToolButton;

class TBilgiListesiPenceresi : public QDialog {
    Q_OBJECT
public:
    using TOnizle = std::function<void(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                                       const QString &baslik)>;
    // `onizle` shows the preview, `tasarla` the designer (double click on
    // the label); an empty function does nothing.
    TBilgiListesiPenceresi(TEdbModule &module, TListelerAyarlari ayarlar, TOnizle onizle = {}, TOnizle tasarla = {},
                           QWidget *parent = nullptr);

    bool Listele();      // false after showing the engine's message
    bool FormuGoster();  // the preview; false when the report could not be prepared
    bool Tasarla();

    QCheckBox *Kutu(const QString &kolon) const { return m_kutular.value(kolon); }
    QLineEdit *EditBaslik = nullptr;
    QLineEdit *EditKisiYasi = nullptr;
    QRadioButton *BtnDikeySayfa = nullptr;
    QRadioButton *BtnYataySayfa = nullptr;
    QCheckBox *Check45denKucukler = nullptr;
    QLabel *Label2 = nullptr;
    QTableWidget *Izgara = nullptr;
    QToolButton *Cikis = nullptr, *ListeleDugmesi = nullptr, *FormuGosterDugmesi = nullptr;
    QString SonHata;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool Rapor(const TOnizle &goster);
    void IzgaraYukle();
    void HucreDegisti(int satir, int kolon);

    TEdbModule &m_module;
    TListelerAyarlari m_ayar;
    TOnizle m_onizle, m_tasarla;
    TBilgiTablosu m_tablo;
    QMap<QString, QCheckBox *> m_kutular;
    bool m_yukleniyor = false;
};
