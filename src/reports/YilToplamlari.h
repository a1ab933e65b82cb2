#pragma once
// The year's monthly totals from the run totals (NakitTop): what the charts
// of the year draw and velkora-cli year-totals prints.
#include <QList>
#include <QString>

class TEdbDatabase;

struct TAyToplami {
    int Ay = 0;               // 1..12
    double Brut = 0;          // HakToplami
    double Net = 0;           // NetOdenen
    double GelirVergisi = 0;  // GelirVergisi
    double DamgaVergisi = 0;  // DamgaVergisi
    double PrimSahis = 0;     // SigKesSahis + IssizKesSahis
    double PrimIsveren = 0;   // SigKesDevlet + IssizKesDevlet
    // Persons of the month: the largest PerSayisi among the month's kinds, so
    // that a person paid by two kinds is not counted twice.
    int Kisi = 0;
};

// Twelve months in order, the amounts of every kind of the month summed
// (`islemTipi` < 0) or of one kind only; a month without a run is all zero.
// Throws EdbError.
QList<TAyToplami> YilToplamlari(TEdbDatabase &db, int islemTipi = -1);

// The totals as ";" separated lines with a heading line, amounts with two
// decimals and a point, for scripts.
QString YilToplamlariCsv(const QList<TAyToplami> &toplamlar);

// The column captions of the totals in the order of the CSV and the charts.
QStringList YilToplamlariBasliklari();
