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

#include "records/PersonLogic.h"
#include "storage/EdbDataSource.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDBCombos;
class TDBEdit;
class TRecListerForm;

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
};

class TPerson : public QDialog {
    Q_OBJECT
public:
    TPerson(QWidget *parent, TEdbDatabase &yearDb, const QDate &islemTarihi, const QString &kurumAdi,
            const TPersonListeleri &listeler);
    ~TPerson() override;

    TPersonLogic &Logic() { return m_logic; }
    // The field of a person column, for the tests and the tab order.
    QWidget *Alan(const QString &kolon) const { return m_alanlar.value(kolon); }
    QLineEdit *KayitNoEdit() const { return m_kayitNo; }
    QLabel *KayitSayisiLabel() const { return m_kayitSayisi; }
    QLabel *YasLabel() const { return m_yas; }
    QLabel *KimlikUyari() const { return m_kimlikUyari; }
    QLabel *IbanUyari() const { return m_ibanUyari; }
    QTabWidget *Sayfalar() const { return m_sayfalar; }
    QAction *Komut(const QString &ad) const { return m_komutlar.value(ad); }
    TRecListerForm *KayitListesi() const { return m_liste; }

    // Asks before a delete; a Yes/No message box unless replaced.
    std::function<bool(QWidget *parent, const QString &soru)> Onayla;

    // The commands of the toolbar.
    void Kaydet();
    void KayitSil();
    void Guncelle();
    void KayitArama();
    void Git(void (TPersonLogic::*adim)());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *hakedislerSayfasi();
    QWidget *yardimlarSayfasi();
    QWidget *kesintilerSayfasi();
    QWidget *ekBilgilerSayfasi();
    TDBEdit *edit(const QString &kolon);
    TDBCombos *combo(const QString &kolon, const QStringList &items);
    QCheckBox *check(const QString &kolon, const QString &baslik);
    void kayitNoBirakildi();
    void kisiDegisti();
    void denetle();
    void hataGoster(const QString &mesaj);

    TPersonLogic m_logic;
    TEdbDataSource m_kaynak;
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
    TRecListerForm *m_liste = nullptr;
    std::unique_ptr<TEdbQueryList> m_listeSatirlari;
    std::vector<TDataSubscription> m_abonelikler;
};

// Creates the window for the open year, shows it modally and frees it.
void PersonelBilgileriGoster(QWidget *parent, TEdbDatabase &yearDb, const QDate &islemTarihi, const QString &kurumAdi,
                             const TPersonListeleri &listeler);
