#pragma once
// Settings of the calculation: plain program-wide values that the parameter
// set copies from its lists (TParamSet::UpdateValues) after every load and
// whenever the parameter window closes. The calculation reads them by name
// and never writes them. Before the first load they are zero, except the
// rounding settings of engine/fGeneller.h.
//
// The rounding settings (YuvarlamaHanesi, YuvarlamaPayi, YukariYuvarlamaEsigi)
// and the income-tax brackets (VergiDilimSiniri1..4, VergiOrani1..5) live in
// engine/fGeneller.h beside the routines that read them.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "engine/fGeneller.h"

// IsimlerSec (KurumunAdi itself is Globals::KurumunAdi).
extern QString KurumunKodu;
extern QString SaymanlikAdi;
extern QString SaymanlikKodu;
extern QString KurumunAdiKodu;     // "Ad (Kod)", or the name alone
extern QString SaymanlikAdiKodu;

// KatsayilarSec
extern double AylikKatsayi;
extern double FarkKatsayi;
extern qint32 FarkGunSayisi;
extern qint32 FarkAySayisi;
extern qint32 GunduzEkDersPuani;
extern qint32 GeceEkDersPuani;
extern double EkTazSiniri;          // row 10 / 100 (default row 200 -> 2)
extern double GunduzEkDersKatsayi;
extern double GeceEkDersKatsayi;
extern qint32 EsYardimiPuani;
extern qint32 KucukCocukPuani;
extern qint32 BuyukCocukPuani;
extern double GunduzEkDersUcreti;   // Yuvarla(row 11 * row 5, -6)
extern double GeceEkDersUcreti;     // Yuvarla(row 12 * row 6, -6)

// OzelPuanlarSec
extern qint32 AyGunSayisi;
extern qint32 SigortaGunSayisi;
extern QString OzelOdenekAdi;
extern double OzelOdenekTutari;
extern bool AileYrdVergiKesilsin;
extern qint32 YarimAyGunSayisi;
extern bool SigKesEkTazEklensin;
extern bool OzelOdenektenSigKesilsin;

// VergiOranlariSec (rows 3..11 are the brackets of fGeneller.h)
extern double GvIndirimTutari;
extern double DamgaVergisiOrani;
extern double AylikDamgaIndirimi;   // negative: the whole base is exempt

// IadeOranlariSec
extern double IadeAylikUcret;
extern double IadeYillikUcret;      // 12 * IadeAylikUcret
extern double IadeIkinciDeger;      // row 2, read but not used
extern double IadeKendiOrani;
extern double IadeEsOrani;
extern double IadeCocuk1Orani;
extern double IadeCocuk2Orani;
extern double IadeCocuk3Orani;
extern double IadeDigerCocukOrani;
extern double IadeOranSiniri;       // 0: no limit

// SgkOranlariSec
extern double SigAltSinir;
extern double SigUstSinir;
extern double IssizlikKisiOrani;
extern double IssizlikIsvOrani;
extern double SaglikKisiOrani;
extern double SaglikIsvOrani;
extern double EmeklilikKisiOrani;
extern double EmeklilikIsvOrani;
extern double DestekKisiOrani;
extern double DestekIsvOrani;
extern double KisaVadeliOrani;

// SgkMuafiyetSec
extern double AileYrdMuafTutari;
extern double CocukYrdMuafTutari;
extern double YemekMuafTutari;      // per day
extern double AileYrdMuafOrani;
extern double CocukYrdMuafOrani;
extern double YemekMuafOrani;

// GunlukSaatSec: hours of one insured day, indexed by TKadroTipi 0..5.
extern double GunlukSaat[6];

// EklenecekSec
extern bool EkDersEklensin;
extern bool FarkEklensin;
extern bool EklenecekUcuncu;        // row 3, read but not used

// UcretTurleriSec
extern QString GunduzUcrAdi;
extern QString GunduzUcrKodu;
extern QString GeceUcrAdi;
extern QString GeceUcrKodu;
extern QString NobetUcrAdi;
extern QString NobetUcrKodu;

// Version of the stored set that the upgrade on load raises older sets to.
constexpr qint32 GuncelDataVersionNo = 101;

// ---------------------------------------------------------------------------
// Reading the lists of the current parameter set (params/ParamSet.h:
// ParamSet, loaded for the open year by ParamLoadForYear; a test without a
// database can use ParamSetGetir().DataFile.LoadFromFile(path) or
// ParamSetGetir().LoadFromText(text)). Rows are 1-based; a missing row reads
// as empty text. List names are the section names: "UcrGosTipiSec", ...

// The five grade tables, by a person's 0-based grade index.
enum class TDereceListesi { UcrGosTipi, UcrFarkTipi, EkTazTipi, EkFarkTipi, YabDilTipi };
QString DereceListesiAdi(TDereceListesi liste);   // "UcrGosTipiSec" ...
// Value of row grade + 1 as a number (percentages as fractions); 0 when
// missing or unreadable.
double DereceDegeri(TDereceListesi liste, int derece);
// Names of the grades in order (the items a person's grade is chosen from).
QStringList DereceAdlari(TDereceListesi liste);

// Any list of the current set.
QString ParamMetni(const QString &liste, int satir);                 // value text
QString ParamAdi(const QString &liste, int satir);                   // row name
QString ParamAdla(const QString &liste, const QString &ad);          // value by name
double ParamSayisi(const QString &liste, int satir, double varsayilan = 0);
QStringList ParamAdlari(const QString &liste);
// The lines "name=value" of a list, as combo boxes show them.
QStringList ParamSatirlari(const QString &liste);
// The personnel titles, one per line.
QStringList PersonelUnvanlari();
// Display names of the four special deductions (OzelKesSec rows 1,4,7,10).
QString OzelKesintiAdi(int no);   // no 1..4
