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

    const TRaporSablonu &Sablon() const { return m_sablon; }
    bool Degisti() const { return m_degisti; }
    bool Kaydedildi() const { return m_kaydedildi; }
    // Writes the template all or nothing; false with the message shown.
    bool Kaydet();
    // Parses the raw text; on an error the message is shown and the
    // template and the text stay as they are.
    bool KaynakUygula();
    // Lays the preview out now instead of after the pause.
    void OnizlemeyiYenile();
    const TOnizlemeModeli &Onizleme() const { return m_onizleme; }

    QTableWidget *KolonTablosu() const { return m_kolonlar; }
    QListWidget *AlanListesi() const { return m_alanlar; }
    QPlainTextEdit *KaynakMetni() const { return m_kaynak; }
    QLabel *KaynakHatasi() const { return m_kaynakHatasi; }
    QLabel *DurumSatiri() const { return m_durum; }
    QTabWidget *Sekmeler() const { return m_sekmeler; }
    TRaporSayfaGorunumu *Gorunum() const { return m_gorunum; }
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

    QString m_yol;
    TRaporSablonu m_sablon;
    const TRaporVerisi &m_veri;
    TRaporVerisi m_onizlemeVerisi;
    TOnizlemeModeli m_onizleme;
    int m_onizlemeSayfasi = 0;
    bool m_degisti = false, m_kaydedildi = false, m_dolduruluyor = false;
    int m_bant = -1;

    QTabWidget *m_sekmeler = nullptr;
    QComboBox *m_veriKumesi = nullptr;
    QListWidget *m_alanlar = nullptr;
    QTableWidget *m_kolonlar = nullptr;
    QComboBox *m_grupAlani = nullptr;
    QLineEdit *m_grupEtiketi = nullptr;
    QRadioButton *m_dikey = nullptr, *m_yatay = nullptr;
    QDoubleSpinBox *m_sol = nullptr, *m_sag = nullptr, *m_ust = nullptr, *m_alt = nullptr, *m_punto = nullptr;
    QFontComboBox *m_yazi = nullptr;
    QComboBox *m_bantSecici = nullptr;
    QPlainTextEdit *m_bantMetni = nullptr;
    QListWidget *m_degiskenler = nullptr;
    QPlainTextEdit *m_kaynak = nullptr;
    QLabel *m_kaynakHatasi = nullptr;
    bool m_kaynakDegisti = false;
    int m_oncekiSekme = 0;
    QScrollArea *m_alan = nullptr;
    TRaporSayfaGorunumu *m_gorunum = nullptr;
    QLabel *m_sayfaEtiketi = nullptr;
    QLabel *m_durum = nullptr;
    QTimer *m_zamanlayici = nullptr;
};

// Opens the designer modally on the template of `yol`; true when it was
// saved, with `sablon` then holding what was saved.
bool RaporTasarla(QWidget *parent, const QString &yol, TRaporSablonu &sablon, const TRaporVerisi &veri);
