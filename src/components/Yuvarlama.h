#pragma once
// The rounding arithmetic itself, on plain values. The calculation settings
// (params/HesapAyarlari.h) supply the offset, the precision and the
// threshold; the storage rules take them as arguments.
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// Precisions whose magnitude exceeds this have no power of ten.
constexpr int EnBuyukHane = 8;

// A precision read from outside, clamped to -8 .. 8.
inline qint32 HaneSinirla(qint64 hane) {
    return static_cast<qint32>(std::clamp<qint64>(hane, -EnBuyukHane, EnBuyukHane));
}

// Power of ten of a precision's magnitude; magnitudes above 8 use 8.
inline double HaneKuvveti(qint32 h) {
    constexpr qint32 k[EnBuyukHane + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    const qint64 m = std::min<qint64>(std::llabs(static_cast<qint64>(h)), EnBuyukHane);
    return static_cast<double>(k[m]);
}

// Rounds at precision h: negative = decimal places, otherwise the power of
// ten of the unit; adds `pay` and truncates toward zero.
// Plain double arithmetic on purpose: 1.005 rounds to 1.00 because
// 1.005 * 100 is 100.4999... in base 2. The ledger depends on exactly this.
inline double Yuvarla(double x, qint32 h, double pay) {
    const double p = HaneKuvveti(h);
    if (h < 0) return std::trunc(x * p + pay) / p;
    return std::trunc(x / p + pay) * p;
}

// Goes up when the fractional part exceeds `esik`.
inline double YukariYuvarla(double x, qint32 h, double esik) {
    const double p = HaneKuvveti(h);
    const double y = h < 0 ? x * p : x / p;
    const double tam = (y - std::trunc(y) > esik) ? std::trunc(y + 1) : std::trunc(y);
    return h < 0 ? tam / p : tam * p;
}
