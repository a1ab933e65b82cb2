#pragma once
// The year's monthly totals from the run totals (NakitTop) and the persons
// of the ledger: what the charts of the year draw and velkora-cli
// year-totals writes.
#include <QList>
#include <QString>

class TEdbDatabase;
class TCsvFiles;

struct TAyToplami {
    int Ay = 0;               // 1..12
    double Brut = 0;          // HakToplami
    double Net = 0;           // NetOdenen
    double GelirVergisi = 0;  // GelirVergisi
    double DamgaVergisi = 0;  // DamgaVergisi
    double PrimSahis = 0;     // SigKesSahis + IssizKesSahis
    double PrimIsveren = 0;   // SigKesDevlet + IssizKesDevlet
    // Persons paid in the month: distinct persons of the month's ledger rows,
    // whatever kinds paid them.
    int Kisi = 0;
};

// Twelve months in order, the amounts of every kind of the month summed
// (`islemTipi` < 0) or of one kind only; a month without a run is all zero.
// Throws EdbError.
QList<TAyToplami> YilToplamlari(TEdbDatabase &db, int islemTipi = -1);

// The totals as the program's other delimited lists: a heading line, ";"
// separated, amounts with two decimals and a decimal comma.
void YilToplamlariCsv(const QList<TAyToplami> &toplamlar, TCsvFiles &csv);
// The same written to a file in Windows-1254, whole or not at all; false
// when it cannot be written.
bool YilToplamlariCsvYaz(const QList<TAyToplami> &toplamlar, const QString &yol);

// The column captions of the totals in the order of the CSV and the charts.
QStringList YilToplamlariBasliklari();
