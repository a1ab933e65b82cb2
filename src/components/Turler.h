#pragma once
// Enumerations shared by the parameter set, the calculation, the person
// records, the selection of persons and the reports, with their display names.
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
const QStringList &KadroTipiAdlari();    // 7 names, "Hepsi" last
const QStringList &IslemTipiAdlari();    // 7 names
const QStringList &SigortaTipiAdlari();  // 4 names, "Hepsi" last
const QStringList &ListeTipiAdlari();    // 2 names
QString KadroTipiAdi(int ordinal);       // empty for an unknown ordinal
QString IslemTipiAdi(int ordinal);
QString SigortaTipiAdi(int ordinal);
QString ListeTipiAdi(int ordinal);
