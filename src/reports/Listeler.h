#pragma once
// The report catalogue and its report operations: each operation reads the
// ledger or a definition table into the data sets "Table1" and "TableX",
// loads the catalogue row's template and sets the report variables. No
// widgets: the catalogue window, the command-line tool and other windows
// show or print what an operation leaves here.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include "components/Turler.h"
#include "reports/RaporSablonu.h"
#include "reports/RaporVerisi.h"
#include "storage/EdbTables.h"

class TEdbModule;
class TEdbDatabase;
class TParamSet;

// What the catalogue needs of the program's settings, handed in as values.
struct TListelerAyarlari {
    QString PrgDataDir;  // ends with "/"
    QString ProgDir, DataPath, YearPath, DataName, YearName;
    QString ProgName = QStringLiteral("Velkora");
    QString PrgVersion;
    int PrgVerInt = 0;
    bool AllReports = false;
    QDate IslemTarihi;
    TListeSinirlari Secim;  // the stored selection: defaults of the fields and the sort order
    // Lists of the parameter set by section name ("IsimlerSec" ...), lines "name=value".
    QMap<QString, QStringList> Parametreler;
};

// The program's own values: Globals, the given selection and the parameter set.
TListelerAyarlari ProgramListeAyarlari(const TParamSet *parametreler, const TListeSinirlari &secim, bool allReports);

class TListeler {
public:
    TListeler(TEdbModule &module, TListelerAyarlari ayarlar);

    // Public fields, as callers set them before an operation.
    // The operation's selection (its IndexNo is not used: the sort order is
    // the stored selection's).
    TListeSinirlari Secim{0, 0, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};
    qint16 ReportNo = 3;
    qint16 HangiAy = 0;
    qint16 SayfaYonu = 0;
    QString UstBaslik, AltBaslik;
    QString FieldAdi = QStringLiteral("DamgaVergisi");
    QString ListeAdi = QStringLiteral("Damga Vergisi");

    void Set_Values(qint32 IlkNo, qint32 SonNo, TIslemTipi IsTipi, TListeTipi ListTipi, TKadroTipi KadTipi,
                    TSigortaTipi SigTipi);

    // ---- The catalogue: lines "name=file".
    static const QStringList &YerlesikKatalog();
    QStringList Katalog;
    int VarsayilanSayisi = 0;
    QString VarsayilanDosyasi() const;  // PrgDataDir + "DefListeler.val"
    // The default catalogue into Katalog, writing the file when missing.
    // False with Hata set when the file cannot be written.
    bool VarsayilanYukle();
    // The default, then the year's "RaporFile" row (added when missing);
    // a stale stored catalogue is replaced by the default. Throws EdbError.
    bool KatalogYukle();
    // Stores Katalog in the year's "RaporFile" row. Throws EdbError.
    void KatalogKaydet();
    QString KatalogAdi(int satir) const;  // 1-based; empty when missing
    QString KatalogDosya(int satir) const;

    // ---- Report operations. Each returns false with Hata set (a Turkish
    // message), or with Reddedildi set when the template is refused by the
    // compatibility rule; the caller then shows nothing.
    bool Set_UcretDefteri();
    bool Set_BordroOrnegi();
    bool Set_UcretBordrosu();
    bool Set_NetOdenti();
    bool Set_KesOdenti();
    bool Set_PrimBelgesi();
    bool Set_EksikBelgesi();
    bool Set_PerBildirimi();
    bool Set_NakitFisi();
    bool Set_NakitKodu();
    bool Set_IcraKes();
    bool Set_SenKes();
    bool Set_BesKes();
    bool Set_IadeBordrosu();
    bool Set_BordroIcmali();
    bool Set_UcrTahakkuk1();
    bool Set_UcrTahakkuk2();
    bool Set_YuksekMatrahlar();
    bool Set_IcraBilgileri();
    bool Set_KesListesi();
    bool Set_BilgiListesi();
    // The catalogue window's rule: the operation of a grid row (1-based)
    // with the kind of operation that row prints. A row beyond the
    // catalogue prepares nothing and returns true. `secimTuruyle` keeps
    // the selection's kind of operation where the row names none.
    bool SatirHazirla(int satir, bool secimTuruyle = false);
    // A report operation by its name ("Set_UcretBordrosu"), as the main
    // window's commands name them; false with Hata set for an unknown name.
    bool IslemCalistir(const QString &ad);
    // The patient referral form from the family window: the referral
    // summary of the work table as Table1, and the single rows of the
    // person, the family member and the workplace (`SskBil`) as the
    // variables "Person_<column>", "Aileler_<column>", "SskBil_<column>".
    // `sablonDosyasi` is the template's file name in the program data folder.
    bool Set_ViziteKagidi(const QString &sablonDosyasi, const QVariantMap &kisi, const QVariantMap &aile);

    // ---- What an operation leaves.
    TRaporSablonu Sablon;
    TRaporVerisi Veri;
    QString SablonYolu;  // the template file actually read (".vkr")
    QString RaporAdi;
    QString Hata;
    bool Reddedildi = false;
    // The query last run, for tests and messages: text and bound values.
    QString SonSorgu;

    // The account period of the report variables, from the processing
    // date, IslemTipi and KadroTipi.
    static void HesapDonemi(const QDate &islemTarihi, TIslemTipi islemTipi, TKadroTipi kadroTipi, QDate &ilk,
                            QDate &son);
    static QString UstBaslikMetni(TIslemTipi islemTipi, const QString &ozelOdenekAdi);
    QString ParametreDegeri(const QString &liste, int satir) const;  // value row, 1-based
    QString ParametreAdiyla(const QString &liste, const QString &ad) const;

private:
    bool Sorgula(TEdbDatabase &db, const QStringList &satirlar, TRaporTablosu &hedef);
    bool TabloOku(TEdbDatabase &db, const QString &tablo, TRaporTablosu &hedef);
    void DetayBagla(const QString &alan);
    bool SablonYukle(const QString &yol, const QString &ad);
    bool SablonUyumlu();
    void ProgramDegiskenleri(const QString &sablonDosyasi);
    void RaporDegiskenleri();
    void TahakkukDegiskenleri();
    QString IcraKesintiKolonu() const;
    bool SatirSablonu(int satir);
    QString Sor() const;
    QString Ucr() const;
    QString Sira() const;
    // FROM, JOINs and WHERE of the selected persons with `tablo` as `takma`.
    QStringList SecilenlerleBirlestir(const QString &tablo, const QString &takma) const;
    QStringList UcretSorgusu(const QString &ilkSatir, const QStringList &ekKosullar, const QString &siralama) const;
    void Basla();

    TEdbModule &m_module;
    TListelerAyarlari m_ayar;
};
