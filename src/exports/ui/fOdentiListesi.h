#pragma once
// "Banka Listeleri": which calculations of the month to gather, the net or
// the deduction payment list with its special deductions, and whether the
// bank file follows. "&Tamam" rebuilds `BankOde` and then opens the bank
// file window or shows the chosen payment list.
#include <QDate>
#include <QDialog>
#include <QStringList>
#include <functional>

#include "components/Secim.h"
#include "exports/OdentiListesi.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class TEdbModule;
class TBankOdeListesi;

struct TOdentiAyarlari {
    QString PrgDataDir;
    QDate IslemTarihi;
    QStringList OzelKesSec;  // the special-deduction list of the parameters
    TListeSinirlari Secim;   // only its list type and kind are used
};

class TOdentiListesi : public QDialog {
    Q_OBJECT
public:
    TOdentiListesi(TEdbModule &module, TOdentiAyarlari ayarlar, QWidget *parent = nullptr);

    // The window's ticks as the transfer takes them.
    TOdentiSecimi Secim() const;
    // Rebuilds BankOde from the current ticks; false (and said) on an error.
    bool OdemeTransferi();
    // "&Tamam": the transfer, then the bank window or the report.
    void Tamam();

    QRadioButton *NetListe = nullptr, *KesListe = nullptr;
    QCheckBox *CheckOzelKes[4] = {};
    QCheckBox *GunlukUcret = nullptr, *AylikUcret = nullptr, *AylikFarki = nullptr, *DersUcreti = nullptr,
              *EgtOdenegi = nullptr, *EkOdemeler = nullptr;
    QCheckBox *MaasDisketi = nullptr;
    QPushButton *BtnListele = nullptr, *BtnVazgec = nullptr;

    // Shows a payment list of the catalogue ("Set_NetOdenti"/"Set_KesOdenti")
    // with its lower heading.
    std::function<void(QWidget *, const QString &islem, const QString &altBaslik)> RaporGoster;
    // Called with the bank file window before it is shown (tests drive it).
    std::function<void(TBankOdeListesi &)> BankaPenceresi;
    std::function<void(QWidget *, const QString &)> Hata;
    // Opens the bank file written (handed to the bank file window).
    std::function<void(const QString &)> DosyaAc;

private:
    TEdbModule &m_module;
    TOdentiAyarlari m_ayar;
};
