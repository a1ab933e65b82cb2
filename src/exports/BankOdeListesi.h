#pragma once
// Bank payment files: the bank definitions of "DefBankalar.csv", the
// institution's bank record, the payment rows of `BankOde`, the checks every
// row passes before a file is written, and the twelve layouts (six text
// files written byte for byte, six workbooks).
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "storage/EdbDataset.h"

class TEdbDatabase;
class TCalismaKitabi;

// One row of the bank definition file.
struct TBankaTanimi {
    QString BankaAdi;
    int BankaNo = 0;
    QString DosyaAdi;  // "Banka.Txt" when the file leaves it empty
    int SubeKoduLen = 0;
    int HesapNoLen = 0;
    int FirmaKoduLen = 0;
    QString LabelSubeKodu, LabelFirmaHesNo, LabelFirmaKodu, LabelAciklama;
};

// The definition file read with strict delimiting, sorted on BankaAdi.
class TBankaTanimlari {
public:
    // False (and an empty list) when the file is missing or unreadable.
    bool Oku(const QString &dosya);
    const QList<TBankaTanimi> &Bankalar() const { return m_bankalar; }
    QStringList Adlar() const;
    // Case-insensitive lookup by name; nullptr when not listed.
    const TBankaTanimi *Bul(const QString &bankaAdi) const;

private:
    QList<TBankaTanimi> m_bankalar;
};

// The single row of `BankBil` (institution database).
struct TBankaBilgisi {
    QString BankaAdi, SubeKodu, FirmaKodu, FirmaHesNo, Aciklama, DosyaAdi;
    QDate GonTarihi, OdeTarihi;
};

// A row of `BankOde`.
struct TOdemeSatiri {
    int KayitNo = 0;
    QString PerAdi, Soyadi;
    int KadroTipi = 0;
    QString BankHesNo, KimlikNo;
    double OdeTutari = 0;
    double Ozel[4] = {0, 0, 0, 0};
    double NetOdenen = 0;
    // Left out of the file by the clerk (not stored).
    bool Haric = false;
    QString AdSoyad() const { return PerAdi + u' ' + Soyadi; }
};

// Reads BankBil's row; when the table is empty it is created with the
// defaults (first bank, "000" codes, "Personel Maaşları"). Either way both
// dates become `islemTarihi`, as every opening of the window sets them.
TBankaBilgisi BankBilHazirla(TEdbDatabase &data, const QString &ilkBanka, const QDate &islemTarihi);
void BankBilYaz(TEdbDatabase &data, const TBankaBilgisi &b);
QList<TOdemeSatiri> OdemeSatirlariOku(TEdbDatabase &yil);

// The payment rows as the bank window edits them: read through the
// editable-dataset layer, so that storing a row the clerk changed meets its
// check that nobody else changed or deleted that row since it was read.
class TOdemeSatirlari {
public:
    explicit TOdemeSatirlari(TEdbDatabase &yil);

    void Oku();  // in number order; throws EdbError
    const QList<TOdemeSatiri> &Satirlar() const { return m_satirlar; }

    // Stores the rows of `yeni` (the rows read, in their order, as the clerk
    // left them) that differ from those read, in one transaction; `yeni`
    // then becomes the rows read. Otherwise nothing is stored and `hata`
    // says why: Conflict when another connection changed or deleted one of
    // the rows meanwhile (the rows are then read again), Error for any other
    // failure.
    TEdbDataset::Result Kaydet(const QList<TOdemeSatiri> &yeni, QString &hata);

private:
    TEdbDataset m_kayitlar;
    QList<TOdemeSatiri> m_satirlar;
};

// Field formatting of the layouts.
namespace BankaAlan {
QString ZeroPad(const QString &text, int n);
QString BlankPad(const QString &text, int n);
QString Cut(const QString &text, int n);
QString D15(double v);  // 13 integer digits and 2 decimals, no separator
QString P18(double v);  // 000000000001234.56
QString P15(double v);  // 000000001234.56
QString W11(double v);  // nearest whole number, 11 digits
}  // namespace BankaAlan

enum class TDuzenTuru { Yok, Metin, Kitap };
TDuzenTuru DuzenTuru(int bankaNo);

// A bad payment row: its S.No, the person and the reason.
struct TSatirSorunu {
    int KayitNo = 0;
    QString AdSoyad;
    QString Neden;
    QString Metin() const;  // "S.No 3, Ad Soyad: reason"
};

// The work of "&Oluştur" for one bank.
class TBankaDosyasi {
public:
    TBankaTanimi Banka;
    TBankaBilgisi Bilgi;
    QList<TOdemeSatiri> Satirlar;
    QDate IslemTarihi;  // the processing date (layout 58)

    // Over the rows not left out.
    double Toplam() const;  // T
    int Sayi() const;       // C

    // Every row (and the institution account where a layout pads it) that
    // would put money on a wrong or cut account or an amount the layout
    // cannot hold; empty when the file may be written.
    QList<TSatirSorunu> Sorunlar() const;

    // Text layouts: the lines (code page 857 letters already in the marked
    // fields) and the bytes of the file (Windows-1254, CR LF after each).
    QStringList Satirlar_Metin() const;
    QByteArray MetinBaytlari() const;
    // Workbook layouts: the cells of the first worksheet.
    void KitabiDoldur(TCalismaKitabi &k) const;

    // The proposed file name: DosyaAdi; a workbook whose template is not in
    // `prgDataDir` gets ".xlsx" instead of its extension.
    QString OnerilenAd(const QString &prgDataDir) const;

    // Checks, then writes the file whole (temporary file and rename). For a
    // workbook the template is PrgDataDir + the proposed name. False with a
    // Turkish message; `sorunlar` gets the bad rows when those stopped it.
    // Returns true and writes nothing when T is 0 (`yazildi` false).
    bool Yaz(const QString &yol, const QString &prgDataDir, QString &hata, QList<TSatirSorunu> *sorunlar = nullptr,
             bool *yazildi = nullptr) const;

    // The twelve builders.
    QStringList BuildAkBank() const;
    QStringList BuildAkBank2() const;
    QStringList BuildFinansBank() const;
    QStringList BuildIsBank() const;
    QStringList BuildPamukBank() const;
    QStringList BuildYapiKrediBank2() const;
    void BuildGarantiBank(TCalismaKitabi &k) const;
    void BuildIngBank(TCalismaKitabi &k) const;
    void BuildVakifBank(TCalismaKitabi &k) const;
    void BuildYapiKrediBank(TCalismaKitabi &k) const;
    void BuildZiraatBank(TCalismaKitabi &k) const;
    void BuildZiraatBank2(TCalismaKitabi &k) const;

    // The Ziraat split of an account into branch, account and suffix parts.
    void HesapParcala(const QString &hesap, QString &sube, QString &no, QString &ek) const;

private:
    QList<const TOdemeSatiri *> Yazilacak() const;
    QString F() const;
    QString S() const;
    QString H() const;
    QString B(const TOdemeSatiri &r) const;
};
