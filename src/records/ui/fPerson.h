#pragma once
// The personnel record window "Personel Bilgileri": a header with the
// person's number, name and status above the pages of the record. Every
// field is bound to the person row of TPersonLogic; the window only passes
// the clerk's commands on.
#include <QDate>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "params/HesapAyarlari.h"
#include "records/Cocuklar.h"
#include "records/PersonLogic.h"
#include "records/Puantaj.h"
#include "records/VergiKayitlari.h"
#include "records/ui/fPuantaj.h"
#include "storage/EdbDataSource.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QComboBox;
class QTabWidget;
class QTableWidget;
class TDBCombos;
class TDBEdit;
class TRecListerDialog;

// What the window shows from the parameters and the list files.
struct TPersonListeleri {
    QStringList Unvanlar;       // one title per line
    QStringList UcrGosTipleri;  // name=value rows, shown as written
    QStringList EkTazTipleri;
    QStringList YabDilTipleri;
    QStringList OzelKesAdlari;  // four names; empty ones keep "Özel Kes-N"
    QStringList Kurumlar;
    QStringList AyrilmaNedenleri = TPersonLogic::AyrilmaNedenleri();
    QStringList EksikGunNedenleri = TPersonLogic::EksikGunNedenleri();
    QString PrgDataDir;        // where the timesheet field map lives
    TPuantajAyarlari Puantaj;  // standard hour wages, names of deductions 3 and 4
    THesapAyarlari Ayarlar;    // the year's settings for "calculate and show"
};

class TPerson : public QDialog {
    Q_OBJECT
public:
    TPerson(QWidget *parent, TEdbDatabase &yearDb, const QDate &islemTarihi, const QString &kurumAdi,
            const TPersonListeleri &listeler);
    ~TPerson() override;

    TPersonLogic &Logic() { return m_logic; }
    // Shows the person of `kayitNo` (a findings list opens a person so).
    void KisiyeGit(qint32 kayitNo);
    // The field of a person column, for the tests and the tab order.
    QWidget *Alan(const QString &kolon) const { return m_alanlar.value(kolon); }
    QLineEdit *KayitNoEdit() const { return m_kayitNo; }
    QLabel *KayitSayisiLabel() const { return m_kayitSayisi; }
    QLabel *YasLabel() const { return m_yas; }
    QLabel *KimlikUyari() const { return m_kimlikUyari; }
    QLabel *IbanUyari() const { return m_ibanUyari; }
    QTabWidget *Sayfalar() const { return m_sayfalar; }
    QAction *Komut(const QString &ad) const { return m_komutlar.value(ad); }
    TRecListerDialog *KayitListesi() const { return m_liste; }

    TPuantaj &Puantaj() { return m_puantaj; }
    TPuantajSayfasi *PuantajSayfasi() const { return m_puantajSayfasi; }
    TVergiKayitlari &Vergi() { return m_vergi; }
    TCocukListesi &Cocuklar() { return m_cocuklar; }
    QTableWidget *CocukTablosu() const { return m_cocukTablosu; }
    QComboBox *MatrahAyi() const { return m_matrahAyi; }
    // The five fields of the month chosen on "Vergi Matrahları" and the refund page's fields, by column.
    QWidget *VergiAlani(const QString &kolon) const { return m_vergiAlanlari.value(kolon); }

    // Asks before a delete; a Yes/No message box unless replaced.
    std::function<bool(QWidget *parent, const QString &soru)> Onayla;
    // The exchange file to write (kaydet) or read; empty when cancelled. A
    // file dialog unless replaced.
    std::function<QString(QWidget *parent, bool kaydet, const QString &onerilen)> DosyaSor;
    // Information and warnings at the end of a command; message boxes unless replaced.
    std::function<void(QWidget *parent, const QString &mesaj)> Bildir;
    std::function<void(QWidget *parent, const QString &mesaj)> Uyar;
    // Shows the payroll of a trial selection once it is calculated (the
    // report catalogue lives above this library); nothing when unset.
    std::function<void(QWidget *parent, const TListeSinirlari &secim)> BordroGoster;
    // The program's current selection, which a trial run's selection
    // becomes; none when unset.
    TListeSinirlari *GecerliSecim = nullptr;
    // The module of the open year: a run holds the year's lock through it.
    // Without it "Hesapla ve Göster" calculates nothing.
    TEdbModule *HesapModulu = nullptr;

    // The commands of the toolbar.
    void Kaydet();
    void KayitSil();
    void Guncelle();
    void KayitArama();
    void Git(void (TPersonLogic::*adim)());
    void PuantajDisaAktar();
    void PuantajIceAktar();
    void HesaplaGoster();
    void HerkeseAktar();
    void CocukSil();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *hakedislerSayfasi();
    QWidget *yardimlarSayfasi();
    QWidget *kesintilerSayfasi();
    QWidget *ekBilgilerSayfasi();
    QWidget *matrahSayfasi();
    QWidget *iadeSayfasi();
    QWidget *cocukTablosu();
    void cocuklariGoster();
    void cocukDegisti(int satir, int sutun);
    void matrahAyiDegisti();
    TDBEdit *edit(const QString &kolon);
    TDBCombos *combo(const QString &kolon, const QStringList &items);
    QCheckBox *check(const QString &kolon, const QString &baslik);
    void kayitNoBirakildi();
    void kisiDegisti(bool puantajOku = true);
    void sayfaDegisti();
    void denetle();
    void hataGoster(const QString &mesaj);

    TPersonLogic m_logic;
    TEdbDataSource m_kaynak;
    TPuantaj m_puantaj;
    TPuantajSayfasi *m_puantajSayfasi = nullptr;
    TVergiKayitlari m_vergi;
    TEdbDataSource m_matrahKaynak;
    TEdbDataSource m_iadeKaynak;
    TCocukListesi m_cocuklar;
    QTableWidget *m_cocukTablosu = nullptr;
    bool m_cocukYaziliyor = false;
    QComboBox *m_matrahAyi = nullptr;
    QHash<QString, QWidget *> m_vergiAlanlari;
    QDate m_islemTarihi;
    TPersonListeleri m_listeler;
    QHash<QString, QWidget *> m_alanlar;
    QHash<QString, QAction *> m_komutlar;
    QLineEdit *m_kayitNo = nullptr;
    QLabel *m_kayitSayisi = nullptr;
    QLabel *m_yas = nullptr;
    QLabel *m_kimlikUyari = nullptr;
    QLabel *m_ibanUyari = nullptr;
    QTabWidget *m_sayfalar = nullptr;
    TRecListerDialog *m_liste = nullptr;
    std::unique_ptr<TEdbQueryList> m_listeSatirlari;
    std::vector<TDataSubscription> m_abonelikler;
};

// Creates the window for the open year, shows it modally and frees it.
void PersonelBilgileriGoster(QWidget *parent, TEdbModule &module, const QDate &islemTarihi, const QString &kurumAdi,
                             const TPersonListeleri &listeler,
                             std::function<void(QWidget *, const TListeSinirlari &)> bordroGoster = {},
                             qint32 kayitNo = 0, TListeSinirlari *gecerliSecim = nullptr);
