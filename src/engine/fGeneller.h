#pragma once
// Rounding and income-tax primitives and the enumerations shared by the
// calculation, the person records, the selection of persons and the reports.
// The settings below are filled by the parameter set (UpdateValues) and read
// on every call; the routines keep no state of their own.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Post type of a person (stored as its ordinal).
enum TKadroTipi : quint8 {
    KadroTipiSozMemur = 0,
    KadroTipiSozPerson = 1,
    KadroTipiUcrOgrt = 2,
    KadroTipiUstaOgrt = 3,
    KadroTipiSozIsci = 4,
    KadroTipiDaimiIsci = 5,
    KadroTipiHepsi = 6,
};

// Kind of operation of a calculation and of a ledger row.
enum TIslemTipi : quint8 {
    IslemTipiIade = 0,
    IslemTipiGunluk = 1,
    IslemTipiAylik = 2,
    IslemTipiFark = 3,
    IslemTipiUcret = 4,
    IslemTipiOdenek = 5,
    IslemTipiEkOdeme = 6,
};

// Insurance type of a person.
enum TSigortaTipi : quint8 {
    SigortaTipiNormal = 0,
    SigortaTipiEmekli = 1,
    SigortaTipiSigYok = 2,
    SigortaTipiHepsi = 3,
};

// Permanent or trial list of a selection and of a run.
enum TListeTipi : quint8 {
    ListeTipiKalici = 0,
    ListeTipiDeneme = 1,
};

// Display names in ordinal order (list items, keys of GunlukSaatSec, reports).
const QStringList &KadroTipiAdlari();   // 7 names, "Hepsi" last
const QStringList &IslemTipiAdlari();   // 7 names
const QStringList &SigortaTipiAdlari(); // 4 names, "Hepsi" last
const QStringList &ListeTipiAdlari();   // 2 names
QString KadroTipiAdi(int ordinal);      // empty for an unknown ordinal
QString IslemTipiAdi(int ordinal);
QString SigortaTipiAdi(int ordinal);
QString ListeTipiAdi(int ordinal);

// Rounding settings (initial values hold until the first set is loaded).
extern qint32 YuvarlamaHanesi;        // -2: two decimals
extern double YuvarlamaPayi;          // 0.5
extern double YukariYuvarlamaEsigi;   // 0.0

// Precisions whose magnitude exceeds this have no power of ten.
constexpr int EnBuyukHane = 8;
// A precision read from outside, clamped to -8 .. 8.
qint32 HaneSinirla(qint64 hane);

// Income-tax brackets: cumulative annual limits and rates (fractions).
extern double VergiDilimSiniri1;
extern double VergiDilimSiniri2;
extern double VergiDilimSiniri3;
extern double VergiDilimSiniri4;
extern double VergiOrani1;
extern double VergiOrani2;
extern double VergiOrani3;
extern double VergiOrani4;
extern double VergiOrani5;

// Completed years from which a child counts as big.
constexpr int CocukYasSiniri = 6;

// Rounds at precision h: negative = decimal places, otherwise the power of
// ten of the unit; adds YuvarlamaPayi and truncates toward zero.
double Yuvarla(double x, qint32 h);
// Yuvarla at YuvarlamaHanesi: every amount of the ledger.
double TutarYuvarla(double x);
// Goes up when the fractional part exceeds YukariYuvarlamaEsigi.
double YukariYuvarla(double x, qint32 h);
// Income tax on `matrah` when `oncekiMatrah` of the year is already taxed;
// not rounded.
double DilimliVergi(double oncekiMatrah, double matrah);
// Six completed years on the processing date (Globals::IslemTarihi).
bool CocukBuyukMu(const QDate &dogumTarihi);
quint16 TarihinAyi(const QDate &tarih);
