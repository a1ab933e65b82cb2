#pragma once
// "Banka Disketi Hazırlama": the bank list, the institution's bank data, the
// payment rows of `BankOde` in an editable grid, and "&Oluştur", which checks
// every row and writes the file of the chosen bank.
#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

#include "exports/BankOdeListesi.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QDateEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class TEdbModule;

struct TBankOdeAyarlari {
    QString PrgDataDir;      // ends with "/"
    QDate IslemTarihi;       // the processing date
    QStringList OzelKesSec;  // the special-deduction list of the parameters
};

class TBankOdeListesi : public QDialog {
    Q_OBJECT
public:
    TBankOdeListesi(TEdbModule &module, TBankOdeAyarlari ayarlar, QWidget *parent = nullptr);

    // Copied from the chosen bank's definition.
    qint32 HesapNoLen = 0, SubeKoduLen = 0, FirmaKoduLen = 0;

    // Grid columns by BankOde column name ("OdeTutari", "Ozel1Kes" ...).
    void SutunGoster(const QString &kolon, bool goster);
    bool SutunGorunur(const QString &kolon) const;

    // "&Oluştur": posts the edits, checks the rows and writes the file.
    void Olustur();
    // Applies the bank named in the list.
    void BankaUygula();

    QComboBox *DBComboBankaAdi = nullptr;
    QLineEdit *SubeKodu = nullptr, *FirmaHesNo = nullptr, *FirmaKodu = nullptr, *Aciklama = nullptr;
    QDateEdit *GonTarihi = nullptr, *OdeTarihi = nullptr;
    QLabel *LabelSubeKodu = nullptr, *LabelFirmaHesNo = nullptr, *LabelFirmaKodu = nullptr, *LabelAciklama = nullptr;
    QLabel *GenislikSube = nullptr, *GenislikFirmaHesNo = nullptr, *GenislikFirmaKodu = nullptr;
    QTableWidget *Grid = nullptr;
    QPushButton *BtnOlustur = nullptr, *BtnVazgec = nullptr;

    // The save dialog (title, Qt filter, proposed name); empty when cancelled.
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> DosyaSor;
    // Shows a message ("Dikkat"); `uyari` for a warning, else information.
    std::function<void(QWidget *, const QString &, bool uyari)> Mesaj;
    // Opens the written file with the desktop's program.
    std::function<void(const QString &)> DosyaAc;

    const TBankaTanimi &Banka() const { return m_banka; }
    QList<TOdemeSatiri> Satirlar() const;  // the grid as it stands
    const TBankaTanimlari &Tanimlar() const { return m_tanimlar; }

protected:
    void done(int r) override;

private:
    void gridDoldur();
    void tutarDegisti(QTableWidgetItem *it);
    bool kaydet();
    TBankaBilgisi bilgi() const;

    TEdbModule &m_module;
    TBankOdeAyarlari m_ayar;
    TBankaTanimlari m_tanimlar;
    TBankaTanimi m_banka;
    TOdemeSatirlari m_odemeler;
};
