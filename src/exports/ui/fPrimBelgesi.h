#pragma once
// The window "Prim Belgesi": the workplace record, the per-person summary
// of the month and the document totals, the two printed forms through the
// report catalogue and the three declaration workbooks.
#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

#include "exports/PrimBelgesi.h"
#include "reports/Listeler.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TPrimBelgesi : public QDialog {
    Q_OBJECT
public:
    using TOnizle = std::function<void(QWidget *parent, const TRaporSablonu &sablon, const TRaporVerisi &veri,
                                       const QString &baslik)>;
    // The save dialog: the chosen path, empty when cancelled.
    using TDosyaSec = std::function<QString(QWidget *parent, const TPrimBelgesiIslem::TOneri &oneri)>;

    TPrimBelgesi(TEdbModule &module, TPrimBelgesiAyarlari ayarlar, TListelerAyarlari listeAyarlari, TOnizle onizle = {},
                 QWidget *parent = nullptr);
    ~TPrimBelgesi() override;

    TPrimBelgesiIslem &Islem() { return *m_islem; }

    // Replaceable for tests: the save dialog, the messages and the
    // desktop's "open" of a saved file.
    TDosyaSec DosyaSec;
    std::function<void(QWidget *parent, const QString &mesaj)> Uyar;
    std::function<void(const QString &dosya)> DosyaAc;

    QComboBox *ComboPrimler = nullptr;
    QTabWidget *Sayfalar = nullptr;
    QTableWidget *Grid = nullptr;
    QPushButton *BtnHesapla = nullptr;
    QPushButton *BtnPrimFormu = nullptr;
    QPushButton *BtnEksikFormu = nullptr;
    QPushButton *BtnEBildirge = nullptr;
    QPushButton *BtnEBildirge2 = nullptr;
    QPushButton *BtnEMuhtasar = nullptr;
    QLineEdit *Alan(const QString &kolon) const { return m_alanlar.value(kolon); }

    void Hesapla();
    void PrimFormu(bool eksikGun);
    void Bildirge(TPrimBelgesiIslem::Bildirge tur);

protected:
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void OzetiAc();
    void GrideYaz();
    void AlanlariYaz();
    void AlanlariOku();
    void KisiGoster();
    QWidget *IsverenSayfasi();
    QWidget *TahakkukSayfasi();
    QWidget *SigortalilarSayfasi();
    QLineEdit *AlanEkle(const QString &kolon, bool saltOkunur = false);

    std::unique_ptr<TPrimBelgesiIslem> m_islem;
    TEdbModule &m_module;
    TListelerAyarlari m_listeAyarlari;
    TOnizle m_onizle;
    QHash<QString, QLineEdit *> m_alanlar;
    QLabel *m_kisiEtiketi = nullptr;
};
