#pragma once
// The template designer: a clerk picks columns from the data set's fields,
// edits headings, widths, formats, sums and groups in forms, writes band
// texts with the report's variables, and sees the report beside the forms.
// Experts may edit the template's raw text.
#include <QDialog>
#include <QMessageBox>
#include <functional>

#include "reports/RaporOnizlemeModeli.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QTimer;
class TRaporSayfaGorunumu;

class TRaporTasarimPenceresi : public QDialog {
    Q_OBJECT
public:
    TRaporTasarimPenceresi(QWidget *parent, const QString &yol, const TRaporSablonu &sablon, const TRaporVerisi &veri);

    const TRaporSablonu &Sablon() const { return sablon_; }
    bool Degisti() const { return degisti_; }
    bool Kaydedildi() const { return kaydedildi_; }
    // Writes the template all or nothing; false with the message shown.
    bool Kaydet();
    // Parses the raw text; on an error the message is shown and the
    // template and the text stay as they are.
    bool KaynakUygula();
    // Lays the preview out now instead of after the pause.
    void OnizlemeyiYenile();
    const TOnizlemeModeli &Onizleme() const { return onizleme_; }

    QTableWidget *KolonTablosu() const { return kolonlar_; }
    QListWidget *AlanListesi() const { return alanlar_; }
    QPlainTextEdit *KaynakMetni() const { return kaynak_; }
    QLabel *KaynakHatasi() const { return kaynakHatasi_; }
    QLabel *DurumSatiri() const { return durum_; }
    QTabWidget *Sekmeler() const { return sekmeler_; }
    TRaporSayfaGorunumu *Gorunum() const { return gorunum_; }
    void AlanEkle(const QString &alan);
    // What leaving with unsaved changes asks; tests answer it themselves.
    std::function<QMessageBox::StandardButton()> kayitSorusu;

    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void GenisligeSigdir();
    enum Kolon { KBaslik, KAlan, KGenislik, KHiza, KBicim, KToplam, KSayi };
    void KurKolonlar(QWidget *sayfa);
    void KurSayfa(QWidget *sayfa);
    void KurMetinler(QWidget *sayfa);
    void KurKaynak(QWidget *sayfa);
    void AlanlariDoldur();
    void FormuDoldur();
    void KolonSatiri(int satir, const TRaporKolonu &k);
    bool FormdanOku(QString &hata);
    void FormDegisti();
    void BantSec(int i);
    void BantMetniniAl();
    void KolonTasi(int yon);
    void SayfaGoster(int sayfa);

    QString yol_;
    TRaporSablonu sablon_;
    const TRaporVerisi &veri_;
    TRaporVerisi onizlemeVerisi_;
    TOnizlemeModeli onizleme_;
    int onizlemeSayfasi_ = 0;
    bool degisti_ = false, kaydedildi_ = false, dolduruluyor_ = false;
    int bant_ = -1;

    QTabWidget *sekmeler_ = nullptr;
    QComboBox *veriKumesi_ = nullptr;
    QListWidget *alanlar_ = nullptr;
    QTableWidget *kolonlar_ = nullptr;
    QComboBox *grupAlani_ = nullptr;
    QLineEdit *grupEtiketi_ = nullptr;
    QRadioButton *dikey_ = nullptr, *yatay_ = nullptr;
    QDoubleSpinBox *sol_ = nullptr, *sag_ = nullptr, *ust_ = nullptr, *alt_ = nullptr, *punto_ = nullptr;
    QFontComboBox *yazi_ = nullptr;
    QComboBox *bantSecici_ = nullptr;
    QPlainTextEdit *bantMetni_ = nullptr;
    QListWidget *degiskenler_ = nullptr;
    QPlainTextEdit *kaynak_ = nullptr;
    QLabel *kaynakHatasi_ = nullptr;
    bool kaynakDegisti_ = false;
    int oncekiSekme_ = 0;
    QScrollArea *alan_ = nullptr;
    TRaporSayfaGorunumu *gorunum_ = nullptr;
    QLabel *sayfaEtiketi_ = nullptr;
    QLabel *durum_ = nullptr;
    QTimer *zamanlayici_ = nullptr;
};

// Opens the designer modally on the template of `yol`; true when it was
// saved, with `sablon` then holding what was saved.
bool RaporTasarla(QWidget *parent, const QString &yol, TRaporSablonu &sablon, const TRaporVerisi &veri);
