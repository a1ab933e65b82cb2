#pragma once
// The "Puantaj" page of the personnel window: the day grid of the current
// person's timesheet in two blocks, the hour totals and wages, the two
// special deductions of the wage payment and the page's commands. Every
// value goes to TPuantaj; the page only shows it.
#include <QHash>
#include <QWidget>
#include <array>
#include <functional>

#include "records/Puantaj.h"
#include "storage/EdbDataSource.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;
class TDBEdit;

struct TPuantajAyarlari {
    double GunduzUcreti = 0;  // standard wage of a day hour
    double GeceUcreti = 0;    // and of a night hour
    double YuvarlamaPayi = 0;
    QString Ozel3Adi;  // names of special deductions 3 and 4; empty keeps the form's
    QString Ozel4Adi;
};

class TPuantajSayfasi : public QWidget {
    Q_OBJECT
public:
    // `kisi` is the person source (for the different-pay rate).
    TPuantajSayfasi(TPuantaj &puantaj, TEdbDataSource &kisi, const TPuantajAyarlari &ayarlar,
                    QWidget *parent = nullptr);
    ~TPuantajSayfasi() override;

    // After the person or its row changed: the grid, totals and layout.
    void Yenile();
    // Whether the current person exists (a page without persons does nothing).
    std::function<bool()> KisiVar;
    std::function<void(const QString &)> OnError;
    TEdbDataSource &Kaynak() { return m_kaynak; }

    // The grid of days 15..31 (block 1) and of days 1..14 with the weekly
    // column first (block 2); rows Gündüz, Gece, Nöbet, EkSaat.
    QTableWidget *Blok1() const { return m_blok1; }
    QTableWidget *Blok2() const { return m_blok2; }
    QLabel *Baslik1() const { return m_baslik1; }
    QLabel *Baslik2() const { return m_baslik2; }
    QLabel *Toplamlar() const { return m_toplamlar; }
    QCheckBox *TekToplam() const { return m_tekToplam; }
    QCheckBox *NobetGece() const { return m_nobetGece; }
    QCheckBox *NobetAyri() const { return m_nobetAyri; }
    QComboBox *Dagilim() const { return m_dagilim; }
    QWidget *Alan(const QString &kolon) const;
    // The grid cell of a column of the row ("Gun5", "Gece0", ...).
    QTableWidgetItem *Hucre(const QString &kolon) const;

    void SabitUcretler();
    void SaatToplami();
    void Sifirla();
    void AylikSaatler();
    void HaftalikSaatler();

private:
    QTableWidget *blok(int ilkGun, int sonGun, bool haftalik);
    void hucreDegisti(QTableWidgetItem *item);
    void duzen();
    void hata(const QString &m);

    TPuantaj &m_puantaj;
    TEdbDataSource m_kaynak;
    TEdbDataSource &m_kisi;
    TPuantajAyarlari m_ayarlar;
    QTableWidget *m_blok1 = nullptr;
    QTableWidget *m_blok2 = nullptr;
    QLabel *m_baslik1 = nullptr;
    QLabel *m_baslik2 = nullptr;
    QLabel *m_toplamlar = nullptr;
    QCheckBox *m_tekToplam = nullptr;
    QCheckBox *m_nobetGece = nullptr;
    QCheckBox *m_nobetAyri = nullptr;
    QComboBox *m_dagilim = nullptr;
    QHash<QString, QWidget *> m_alanlar;
    bool m_yaziliyor = false;
};
