#pragma once
// The calculation run and the kinds of calculation, over rows read set-wise
// at the start of the run and written with prepared statements inside the
// run's transaction. Used through BordroHesapla.h; declared here for the engine's
// own sources.
#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

#include "engine/BordroHesapla.h"
#include "engine/GenelToplam.h"
#include "engine/HesapKolonlari.h"
#include "engine/HesapOkuyucu.h"
#include "engine/HesapSatiri.h"
#include "params/HesapAyarlari.h"
#include "storage/CalismaGunlugu.h"

// A person with the rows of the dependent tables the calculation reads.
struct TKisi {
    std::array<QVariant, Pr::Sayisi> v;
    QList<QDate> cocuklar;
    QList<int> icra;     // indices into THesapMotoru::m_icra, in key order
    int ekDersAy = -1;   // the month's timesheet row (lowest kind), index into m_ekDers
    int ekDersTur = -1;  // the month's timesheet row of the run's kind

    double f(int k) const { return v[k].toDouble(); }
    int i(int k) const { return v[k].toInt(); }
    QDate t(int k) const { return v[k].toDate(); }
    QString s(int k) const { return v[k].toString(); }
};

struct TEkDersSatiri {
    int kayitNo = 0;
    int islemTipi = 0;
    // NormSaati, NormUcreti, GeceSaati, GeceUcreti, NormSaati2, NormUcreti2,
    // GeceSaati2, GeceUcreti2, Ozel3Kes, Ozel4Kes
    std::array<QVariant, 10> v;
};

// One enforcement or alimony order. Families: 0 AylikKes, 1 UcretKes,
// 2 IkramKes, 3 GunlukKes.
struct TIcraSatiri {
    int kayitNo = 0;
    int kesSiraNo = 0;
    int kesintiTipi = 0;
    std::array<QVariant, 4> talimat;  // the deduction instruction per family
    QVariant kesilecek, kesToplam;
    std::array<std::array<QVariant, 12>, 4> ay;  // [family][month-1]
    QVariant islemTipi, kesTutari;
};

// What the run needs of a Matrah row: the total and the kind's base of the
// month. The cumulative totals are recomputed by the database from every
// base column when the row is written.
struct TMatrahSatiri {
    bool mevcut = false;
    double toplam = 0;  // ToplamMatrah of the month
    QVariant tur;       // the kind's column of the month
};

// The columns of a VergiIade row the run reads or writes; Oran, Aylik and
// Ucret are those of the refund month (the processing month, or for wages
// the month whose monthly refund is set off).
namespace Vi {
enum : int {
    KayitNo,
    KayitTipi,
    GvIadesiVar,
    EsIndirimiVar,
    CocukSayisi,
    YillikUcret,
    IadeOrani,
    IadeMatrahi,
    IadeTutari,
    Odenecek,
    Oran,
    Aylik,
    Ucret,
    Sayisi
};
}
struct TIadeSatiri {
    bool mevcut = false;
    std::array<QVariant, Vi::Sayisi> v;
};

class THesapMotoru {
public:
    THesapMotoru(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                 const TListeSinirlari &sinirlar, ProgressCallback progress);
    ~THesapMotoru();

    HesapSonucu BordroHazirla();
    HesapSonucu UcretHazirla();

private:
    enum class Calisma { Bordro, Ucret };
    enum class AylikTuru { Aylik, YarimAylik, Gunluk };
    struct Donem {
        QDate c, e;
    };

    // The run's steps, top down: settings, lock and log, transaction, persons.
    HesapSonucu calistir(Calisma calisma);
    void calismaAyarlari(Calisma calisma);
    void ayarlariDenetle(CalismaGunlugu::TKayit &gunluk);
    void kilitAltinda(Calisma calisma, CalismaGunlugu::TKayit &gunluk);
    void islemIcinde(Calisma calisma, CalismaGunlugu::TKayit &gunluk);
    void yazicilariAc();
    void kisileriHesapla(Calisma calisma);
    QString hataMesaji(const std::exception &hata) const;
    void secimiOku();
    void hazirla(Calisma calisma);
    bool secimKayitli();
    void oku(Calisma calisma);
    void kisileriDenetle();
    void kisiHesapla(Calisma calisma, TKisi &kisi);
    void kaydetIade(const TIadeSatiri &eski, const TIadeSatiri &yeni);
    void iadeIsaretiniKaldir(int kayitNo);
    void kaydetMatrah(int kayitNo, const TMatrahSatiri &eski, double matrah);
    void matrahToplamlari();
    void gruplarHalinde(const QList<int> &kisiler, const QString &sql);
    void kaydetToplamlar();

    // Kinds of calculation on the current person; true when a row was stored.
    bool AylikHesapla() { return aylikOrtak(AylikTuru::Aylik); }
    bool YarimAylikHesapla() { return aylikOrtak(AylikTuru::YarimAylik); }
    bool GunlukHesapla() { return aylikOrtak(AylikTuru::Gunluk); }
    bool GunlukFarkHesapla() { return farkOrtak(true); }
    bool AylikFarkHesapla() { return farkOrtak(false); }
    bool IkramiyeHesapla();
    bool OzelOdenekHesapla();
    bool UcretHesapla();
    double IcraKesintisi(TIcraSatiri &satir, int mod, int aile, double matrah);

    bool aylikOrtak(AylikTuru tur);
    bool farkOrtak(bool gunluk);

    // The steps of a monthly row, in the order aylikOrtak takes them.
    struct TAylikGunler {
        int odenen = 0;     // days paid, a pay month at most
        int calisilan = 0;  // paid days less the days of missing work hours
        int sigortali = 0;  // insured days
        int eksik = 0;      // missing insured days
        double ayPayi = 0;  // the paid share of a pay month
    };
    Donem aylikDonemi(AylikTuru tur) const;
    bool aylikDonemdeGorevde(AylikTuru tur, const Donem &donem) const;
    TAylikGunler aylikGunleri(TDefterSatiri &satir, AylikTuru tur, const Donem &donem);
    void aylikHakedisler(TDefterSatiri &satir, AylikTuru tur, const TAylikGunler &gunler);
    double muafYardimlar(const TDefterSatiri &satir, double ayPayi) const;
    void aylikSigortaPrimleri(TDefterSatiri &satir, AylikTuru tur, double muafYardim, int sigortaGunu);
    void aylikDamgaVergisi(TDefterSatiri &satir, bool aileVergili);
    void aylikGelirVergisi(TDefterSatiri &satir, bool aileVergili, int sigortaGunu);
    void aylikKesintiler(TDefterSatiri &satir, AylikTuru tur);

    // Shared steps.
    void basliklar(TDefterSatiri &r, int hesapAyi, bool aylikUcretiYaz);
    void tarihleriYaz(TDefterSatiri &r, const Donem &d);
    int donemGunleri(const TDefterSatiri &r, const Donem &d, int bosGun);
    void ekDersleri(TDefterSatiri &r, const TEkDersSatiri *ek);
    void issizlik(TDefterSatiri &r);
    void sendikaKesintisi(TDefterSatiri &r);
    void besKesintisi(TDefterSatiri &r);
    void damgaIndirimi(TDefterSatiri &r);
    void gelirVergisi(TDefterSatiri &r);
    void vergiIadesiUygula(TDefterSatiri &r, int dusulen, int yazilan);
    // The minimum-wage exemption set off against the row's income and stamp
    // tax; `gun` the row's days of work, -1 for a payment without its own.
    void asgariUcretIstisnasi(TDefterSatiri &r, int gun);
    void toplamlar(TDefterSatiri &r);
    void icraVeNafaka(TDefterSatiri &r, int aile);
    void birikimler(TDefterSatiri &r);
    void yaz(TDefterSatiri &r);
    double derece(int liste, int index);
    // An amount of the ledger rounded with the run's settings.
    double RD(double x) const { return TutarYuvarla(m_ayar, x); }

    // Run settings.
    TEdbModule &m_module;
    TEdbDatabase &m_yil;  // the year database the run works on
    const THesapAyarlari m_ayar;
    const TIadeOranlari m_iadeOranlari;
    TListeSinirlari m_sinirlar;
    ProgressCallback m_progress;
    QDate m_tarih;  // processing date
    int m_ay = 0;   // its month
    int m_tur = 0;  // the run's kind
    bool m_deneme = false;
    int m_matrahKolonu = 0;  // 1 Gunluk, 2 Aylik, 3 Fark, 4 Ucret
    int m_iadeAyi = 0;       // month of the refund columns
    QStringList m_iadeKolonlari;

    // Connection and statements.
    QSqlDatabase m_db;
    QString m_defter, m_nakitTop, m_listeSor, m_secim;
    // What the run writes row by row: on SQLite at once, on a server
    // gathered and sent in batches that go out before anything reads them
    // (kaydetToplamlar).
    std::unique_ptr<TEkleyici> m_defterEkle, m_iadeEkle, m_matrahEkle;
    std::unique_ptr<TGuncelleyici> m_icraGuncelle, m_iadeGuncelle, m_matrahGuncelle;
    void sorgulariKapat();

    // Rows of the run.
    QList<int> m_sira;             // selected persons, first occurrence order
    std::vector<TKisi> m_kisiler;  // read once, never moved afterwards
    QHash<int, int> m_kisiSirasi;  // KayitNo -> index into m_kisiler
    TKisi *kisiBul(int kayitNo);
    QList<TEkDersSatiri> m_ekDers;
    QList<TIcraSatiri> m_icra;
    QHash<int, TMatrahSatiri> m_matrah;
    QHash<int, double> m_digerMatrah;  // month's base of the other kinds sharing the column
    // What the month's permanent rows of the other kinds used of the
    // minimum-wage exemption, and the largest day count among them (-1: none).
    struct TIstisnaKullanimi {
        double gv = 0, dv = 0;
        int gun = -1;
    };
    QHash<int, TIstisnaKullanimi> m_digerIstisna;
    QHash<int, TIadeSatiri> m_iade;
    QHash<qint64, double> m_dereceler;
    QList<int> m_matrahDegisen;            // existing tax-base rows whose base was written
    QHash<int, QList<int>> m_iadeIsareti;  // KayitTipi -> refund rows where only it changes

    // Current person.
    TKisi *m_kisi = nullptr;
    // The person an error names: the one being calculated, or the one whose
    // ledger row the server refused.
    int m_hesaplananNo = 0;
    const TKisi *m_hesaplanan = nullptr;
    TIadeSatiri m_iadeBekleyen;  // refund row in editing
    bool m_iadeKaydedildi = false;
    double m_devirMatrahi = 0, m_kisiMatrahi = 0, m_kisiNeti = 0, m_kisiGelirVergisi = 0;
    TIstisnaKullanimi m_istisna;  // the month's exemption used so far
    int m_kisiSatirlari = 0;
    int m_sonSigortaTipi = 0;

    TGenelToplam m_toplam;
    HesapSonucu m_sonuc;
};
