#pragma once
// The selection of persons and operation a run, a list or a file works on,
// as Ranges stores it.
#include <QtGlobal>

#include "components/Turler.h"

struct TListeSinirlari {
    qint32 IlkKayitNo = 0;
    qint32 SonKayitNo = 0;
    qint32 IndexNo = 0;  // sort choice of the list
    TListeTipi ListeTipi = ListeTipiKalici;
    TIslemTipi IslemTipi = IslemTipiIade;
    TKadroTipi KadroTipi = KadroTipiSozMemur;
    TSigortaTipi SigortaTipi = SigortaTipiNormal;

    bool Deneme() const { return ListeTipi == ListeTipiDeneme; }
    bool operator==(const TListeSinirlari &) const = default;
};
