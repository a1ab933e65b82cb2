#pragma once
// "Sendika Bilgileri": the institution's unions with the month's dues total.
#include "records/ui/fKurumBilgileri.h"

class TSendika : public TKurumBilgileri {
    Q_OBJECT
public:
    TSendika(TEdbModule &module, const QString &prgDataDir, int islemAyi, QWidget *parent = nullptr);
};
