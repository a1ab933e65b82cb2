#pragma once
// Settings of the calculation: one value that the parameter set fills from
// its lists (TParamSet::UpdateValues) after every load and whenever the
// parameter window closes. The calculation, the reports and the file writers
// receive it; two values (two years, a test's own) never touch each other.
// Before the first load every member is zero, except the rounding settings
// and the age limit of a big child.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

#include "components/Turler.h"
#include "components/VergiKurallari.h"
#include "components/Yuvarlama.h"

// The five grade tables, by a person's 0-based grade index.
enum class TDereceListesi { UcrGosTipi, UcrFarkTipi, EkTazTipi, EkFarkTipi, YabDilTipi };
QString DereceListesiAdi(TDereceListesi liste);  // "UcrGosTipiSec" ...

struct THesapAyarlari {
    // Rounding (these initial values hold until the first set is loaded).
    qint32 YuvarlamaHanesi = -2;  // -2: two decimals
    double YuvarlamaPayi = 0.5;
    double YukariYuvarlamaEsigi = 0.0;

    // Income-tax brackets: cumulative annual limits and rates (fractions).
    double VergiDilimSiniri1 = 0;
    double VergiDilimSiniri2 = 0;
    double VergiDilimSiniri3 = 0;
    double VergiDilimSiniri4 = 0;
    double VergiOrani1 = 0;
    double VergiOrani2 = 0;
    double VergiOrani3 = 0;
    double VergiOrani4 = 0;
    double VergiOrani5 = 0;

    // Completed years from which a child counts as big.
    int CocukYasSiniri = 6;

    // IsimlerSec
    QString KurumunAdi;
    QString KurumunKodu;
    QString SaymanlikAdi;
    QString SaymanlikKodu;
    QString KurumunAdiKodu;  // "Ad (Kod)", or the name alone
    QString SaymanlikAdiKodu;

    // KatsayilarSec
    double AylikKatsayi = 0;
    double FarkKatsayi = 0;
    qint32 FarkGunSayisi = 0;
    qint32 FarkAySayisi = 0;
    qint32 GunduzEkDersPuani = 0;
    qint32 GeceEkDersPuani = 0;
    double EkTazSiniri = 0;  // row 10 / 100 (default row 200 -> 2)
    double GunduzEkDersKatsayi = 0;
    double GeceEkDersKatsayi = 0;
    qint32 EsYardimiPuani = 0;
    qint32 KucukCocukPuani = 0;
    qint32 BuyukCocukPuani = 0;
    double GunduzEkDersUcreti = 0;  // Yuvarla(row 11 * row 5, -6)
    double GeceEkDersUcreti = 0;    // Yuvarla(row 12 * row 6, -6)

    // OzelPuanlarSec
    qint32 AyGunSayisi = 0;
    qint32 SigortaGunSayisi = 0;
    QString OzelOdenekAdi;
    double OzelOdenekTutari = 0;
    bool AileYrdVergiKesilsin = false;
    qint32 YarimAyGunSayisi = 0;
    bool SigKesEkTazEklensin = false;
    bool OzelOdenektenSigKesilsin = false;

    // VergiOranlariSec (rows 3..11 are the brackets above)
    double GvIndirimTutari = 0;
    double DamgaVergisiOrani = 0;
    double AylikDamgaIndirimi = 0;  // negative: the whole base is exempt
    // Row 13, 1 or 0: the part of every wage equal to the minimum wage is
    // free of income and stamp tax (payrolls of 2022 on); 0 for a set
    // without the row.
    qint32 AsgariUcretIstisnasi = 0;

    // IadeOranlariSec
    double IadeAylikUcret = 0;
    double IadeYillikUcret = 0;  // 12 * IadeAylikUcret
    double IadeIkinciDeger = 0;  // row 2, read but not used
    double IadeKendiOrani = 0;
    double IadeEsOrani = 0;
    double IadeCocuk1Orani = 0;
    double IadeCocuk2Orani = 0;
    double IadeCocuk3Orani = 0;
    double IadeDigerCocukOrani = 0;
    double IadeOranSiniri = 0;  // 0: no limit

    // SgkOranlariSec
    double SigAltSinir = 0;
    double SigUstSinir = 0;
    double IssizlikKisiOrani = 0;
    double IssizlikIsvOrani = 0;
    double SaglikKisiOrani = 0;
    double SaglikIsvOrani = 0;
    double EmeklilikKisiOrani = 0;
    double EmeklilikIsvOrani = 0;
    double DestekKisiOrani = 0;
    double DestekIsvOrani = 0;
    double KisaVadeliOrani = 0;

    // SgkMuafiyetSec
    double AileYrdMuafTutari = 0;
    double CocukYrdMuafTutari = 0;
    double YemekMuafTutari = 0;  // per day
    double AileYrdMuafOrani = 0;
    double CocukYrdMuafOrani = 0;
    double YemekMuafOrani = 0;

    // GunlukSaatSec: hours of one insured day, indexed by TKadroTipi 0..5.
    double GunlukSaat[6] = {0, 0, 0, 0, 0, 0};

    // EklenecekSec
    bool EkDersEklensin = false;
    bool FarkEklensin = false;
    bool EklenecekUcuncu = false;  // row 3, read but not used

    // UcretTurleriSec
    QString GunduzUcrAdi;
    QString GunduzUcrKodu;
    QString GeceUcrAdi;
    QString GeceUcrKodu;
    QString NobetUcrAdi;
    QString NobetUcrKodu;

    // The grade tables as the set holds them ("name=value" rows).
    std::array<QStringList, 5> Dereceler;
    // Value of row grade + 1 as a number (percentages as fractions); 0 when
    // missing or unreadable.
    double DereceDegeri(TDereceListesi liste, int derece) const;

    // What the parameter set found wrong in its cells when it filled these
    // settings (unreadable, ambiguous or implausible texts, with the list,
    // row and text); empty for settings made in code.
    QStringList HucreHatalari;
    // Turkish messages naming every setting outside its plausible range:
    // the set's cell messages when there are any, else the values checked
    // here. Empty when the settings can be calculated with.
    QStringList Denetle() const;
};

// The rule of one numeric setting: its list and row in the parameter set,
// the plausible range of its value, and how the row shows it.
struct TAyarKurali {
    const char *Liste;
    int Satir;           // 1-based
    const char *Ad;      // row name, as the default set writes it
    double EnAz, EnCok;  // of the value in THesapAyarlari
    bool EnAzHaric;      // the value must be greater than EnAz
    bool Tamsayi;        // the row holds a whole number
    double Olcek;        // the row's number is value * Olcek (Ek Taz. Oran Sınırı: 100)
    double (*Deger)(const THesapAyarlari &);
};
const QList<TAyarKurali> &AyarKurallari();
// The range of a rule as the clerk reads it ("0'dan büyük, en çok 100").
QString AyarAraligi(const TAyarKurali &k);
// Relations between settings (floor below ceiling, brackets rising ...).
QStringList AyarIliskileriniDenetle(const THesapAyarlari &a);

// Rounds at precision h with the settings' offset.
inline double Yuvarla(const THesapAyarlari &a, double x, qint32 h) { return Yuvarla(x, h, a.YuvarlamaPayi); }
// Yuvarla at YuvarlamaHanesi: every amount of the ledger.
inline double TutarYuvarla(const THesapAyarlari &a, double x) { return Yuvarla(x, a.YuvarlamaHanesi, a.YuvarlamaPayi); }
// A sum of amounts each rounded at YuvarlamaHanesi, without the binary
// residue of the additions (31268.909999999996 is 31268.91): the nearest
// multiple of the unit. Not TutarYuvarla, whose cut toward zero would move a
// negative sum, or with an offset below one half a positive one, by a unit.
inline double TutarDuzelt(const THesapAyarlari &a, double x) { return EnYakinaYuvarla(x, a.YuvarlamaHanesi); }
// Goes up when the fractional part exceeds YukariYuvarlamaEsigi.
inline double YukariYuvarla(const THesapAyarlari &a, double x, qint32 h) {
    return YukariYuvarla(x, h, a.YukariYuvarlamaEsigi);
}
// Income tax on `matrah` when `oncekiMatrah` of the year is already taxed;
// not rounded.
double DilimliVergi(const THesapAyarlari &a, double oncekiMatrah, double matrah);
// CocukYasSiniri completed years on the processing date.
bool CocukBuyukMu(const THesapAyarlari &a, const QDate &dogumTarihi, const QDate &islemTarihi);

// The refund rates, the first bracket's rate and the rounding of the refund
// rule (components/VergiKurallari.h).
TIadeOranlari IadeOranlariniAl(const THesapAyarlari &a);

// Version of the stored set that the upgrade on load raises older sets to.
constexpr qint32 GuncelDataVersionNo = 102;

// ---------------------------------------------------------------------------
// Reading the lists of the current parameter set (params/ParamSet.h:
// ParamSet, loaded for the open year by ParamLoadForYear; a test without a
// database can use ParamSetGetir().DataFile.LoadFromFile(path) or
// ParamSetGetir().LoadFromText(text)). Rows are 1-based; a missing row reads
// as empty text. List names are the section names: "UcrGosTipiSec", ...

// Value of row grade + 1 of the current set (see THesapAyarlari::DereceDegeri).
double DereceDegeri(TDereceListesi liste, int derece);
// Names of the grades in order (the items a person's grade is chosen from).
QStringList DereceAdlari(TDereceListesi liste);

// Any list of the current set.
QString ParamMetni(const QString &liste, int satir);  // value text
QStringList ParamAdlari(const QString &liste);
// The lines "name=value" of a list, as combo boxes show them.
QStringList ParamSatirlari(const QString &liste);
// The personnel titles, one per line.
QStringList PersonelUnvanlari();
// Display names of the four special deductions (OzelKesSec rows 1,4,7,10).
QString OzelKesintiAdi(int no);  // no 1..4
