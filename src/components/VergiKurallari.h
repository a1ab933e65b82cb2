#pragma once
// Payroll rules that both the record windows (through the catalogue
// routines of EdbTables) and the calculation apply: plain functions on plain
// values, no database access. The settings come in as arguments.
#include <QtGlobal>
#include <array>

// The refund rates (IadeOranlariSec), the tax rate of the first bracket and
// the ledger rounding the refund rule needs.
struct TIadeOranlari {
    double AylikUcret = 0;  // IadeAylikUcret
    double KendiOrani = 0;
    double EsOrani = 0;
    double Cocuk1Orani = 0;
    double Cocuk2Orani = 0;
    double Cocuk3Orani = 0;
    double DigerCocukOrani = 0;  // each child after the third
    double OranSiniri = 0;       // 0: no limit
    double VergiOrani = 0;       // VergiOrani1
    qint32 YuvarlamaHanesi = -2;
    double YuvarlamaPayi = 0.5;
};

// The derived columns of a refund row.
struct TIadeSonucu {
    double IadeOrani = 0;
    double YillikUcret = 0;
    double IadeMatrahi = 0;
    double IadeTutari = 0;
};

TIadeSonucu VergiIadesi(const TIadeOranlari &o, bool esIndirimiVar, int cocukSayisi);

// The four bases of one month of a tax-base row, in the order they are added.
struct TAyMatrahlari {
    double Gunluk = 0;
    double Aylik = 0;
    double Fark = 0;
    double Ucret = 0;
};

// ToplamMatrah of month k (index k - 1): the running sum over the months up
// to k of the four bases, added left to right.
std::array<double, 12> MatrahToplamlari(const std::array<TAyMatrahlari, 12> &aylar);
