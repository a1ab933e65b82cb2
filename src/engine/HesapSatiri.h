#pragma once
// A ledger row under construction. Each column is a QVariant; a null value is
// an empty column, which counts 0 wherever it is added.
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>

#include "engine/HesapKolonlari.h"

struct TDefterSatiri {
    std::array<QVariant, Df::Sayisi> v;

    double f(int k) const { return v[k].toDouble(); }
    int i(int k) const { return v[k].toInt(); }
    bool bos(int k) const { return v[k].isNull(); }
    void d(int k, double x) { v[k] = x; }
    void n(int k, int x) { v[k] = x; }
};
