#pragma once
// What the calculation's sources share: the enumerations of the program
// (components/Turler.h), the rounding arithmetic (components/Yuvarlama.h)
// and the settings value with its rounding and income-tax primitives
// (params/HesapAyarlari.h).
#include <QDate>
#include <QtGlobal>

#include "components/Turler.h"
#include "components/Yuvarlama.h"
#include "params/HesapAyarlari.h"

quint16 TarihinAyi(const QDate &tarih);
