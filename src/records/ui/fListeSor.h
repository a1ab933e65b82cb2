#pragma once
// "Liste Sınırlama": which persons and which kind of payment a run, a report
// or a file is about. The window binds its controls to TListeSorLogic; the
// companion list "Kayıt Seçimi" shows and marks the listed persons, and the
// record list "Kayıt Listesi" picks a range end by name.
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <optional>

#include "records/ListeSorLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TKayitSec;
class TListeSorKayitListesi;

class TListeSor : public QDialog {
    Q_OBJECT
public:
    // Starts from `secim` (the program's current selection) with the stored list.
    TListeSor(TEdbDatabase &yearDb, const TListeSinirlari &secim, const QDate &islemTarihi, QWidget *parent = nullptr);
    ~TListeSor() override;

    TListeSorLogic &Logic() { return m_logic; }
    // The selection "Tamam" stored; the starting one until then.
    const TListeSinirlari &Onaylanan() const { return m_onaylanan; }
    // The payroll command's start: range 0 to 0, a permanent list, built anew
    // (every active person of the chosen types).
    void BordroHesaplamaIcin();
    // Whether "Tamam" stores the selection in Ranges together with the list
    // (the payroll run does; a trial list never reaches Ranges).
    bool RangesKaydet = false;

    // Sets the controls from the fields and loads the list; runs once
    // before the window first shows.
    void Prepare();
    int exec() override;

    QLineEdit *IlkKayitEdit() const { return m_ilk; }
    QLineEdit *SonKayitEdit() const { return m_son; }
    QLineEdit *IlkAdiEdit() const { return m_ilkAdi; }
    QLineEdit *SonAdiEdit() const { return m_sonAdi; }
    QComboBox *BordroTuruCombo() const { return m_islem; }
    QComboBox *KadroTuruCombo() const { return m_kadro; }
    QComboBox *SigortaTuruCombo() const { return m_sigorta; }
    QComboBox *SiralamaCombo() const { return m_siralama; }
    QCheckBox *ListeTipiBox() const { return m_kalici; }
    QPushButton *ListeButton() const { return m_liste; }
    QLabel *TarihLabel() const { return m_tarih; }
    QPushButton *TamamButton() const { return m_tamam; }
    QPushButton *VazgecButton() const { return m_vazgec; }
    TKayitSec *KayitSecWindow() const { return m_kayitSec; }
    // The record list "Kayıt Listesi" (made on first use, else null).
    TListeSorKayitListesi *KayitListesi() const { return m_kayitListesi; }

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Runs a change of the logic under the hourglass; an engine error is
    // shown to the clerk. False when it failed.
    bool guarded(const std::function<void()> &work);
    void showFields();       // range ends and names from the logic
    void reloadFollowers();  // companion list and record list after a reload
    void rangeTyped(int which);
    void openRecordList(int which);
    void tamam();

    TListeSorLogic m_logic;
    TListeSinirlari m_onaylanan;
    QDate m_islemTarihi;
    bool m_prepared = false;
    bool m_updating = false;
    qint64 m_lastEvents = 0;

    QLineEdit *m_ilk;
    QLineEdit *m_son;
    QLineEdit *m_ilkAdi;
    QLineEdit *m_sonAdi;
    QComboBox *m_islem;
    QComboBox *m_kadro;
    QComboBox *m_sigorta;
    QComboBox *m_siralama;
    QCheckBox *m_kalici;
    QPushButton *m_liste;
    QLabel *m_tarih;
    QPushButton *m_tamam;
    QPushButton *m_vazgec;
    TKayitSec *m_kayitSec;
    TListeSorKayitListesi *m_kayitListesi = nullptr;
};

// The selection window over the year database for one question, starting
// from `secim`; the confirmed selection (to become the program's current
// one), nullopt when cancelled. `bordroHesaplama`: the payroll command's
// start, stored with Ranges.
std::optional<TListeSinirlari> ListeSorGoster(QWidget *parent, TEdbDatabase &yearDb, const TListeSinirlari &secim,
                                              const QDate &islemTarihi, bool bordroHesaplama);
