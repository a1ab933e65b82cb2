#pragma once
// Money arithmetic: every rounding of an amount or a rate, on the exact
// decimal value a double stands for, never on its binary approximation.
//
// Amounts are whole kuruş and rates have at most six decimals, so a product,
// a bracket sum or a sum of amounts has at most eight decimals. A double
// computed from such values lies a few units in the last place away from that
// decimal; `KesinOndalik` recovers it as a whole number of 10⁻⁸ and the
// roundings work on that integer: 19 443,90 × 0,15 is exactly 2 916,585 and
// rounds to 2 916,59 although the double is 2916.58499999… A value that is no
// eight-decimal number (a quotient such as x ÷ 12) is far from every such
// number, so rounding its double decides the cut correctly.
//
// The calculation settings (params/HesapAyarlari.h) supply the offset, the
// precision and the threshold; the storage rules take them as arguments.
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <optional>

// Precisions whose magnitude exceeds this have no power of ten.
constexpr int EnBuyukHane = 8;
// Exact decimals are whole numbers of 10⁻⁸.
constexpr qint64 OndalikOlcek = 100000000;

// A precision read from outside, clamped to -8 .. 8.
inline qint32 HaneSinirla(qint64 hane) {
    return static_cast<qint32>(std::clamp<qint64>(hane, -EnBuyukHane, EnBuyukHane));
}

// Power of ten of a precision's magnitude; magnitudes above 8 use 8.
inline qint64 OnunKuvveti(qint32 h) {
    constexpr qint64 k[EnBuyukHane + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    return k[std::min<qint64>(std::llabs(static_cast<qint64>(h)), EnBuyukHane)];
}
inline double HaneKuvveti(qint32 h) { return static_cast<double>(OnunKuvveti(h)); }

// The eight-decimal number x stands for, in 10⁻⁸; nothing when x is not
// within its binary residue of one (or is too large to hold 10⁻⁸).
std::optional<qint64> KesinOndalik(double x);
// x in 10⁻⁸, to the nearest when x is no eight-decimal number.
qint64 Ondalik(double x);
// The double nearest to n × 10⁻⁸.
double OndalikDegeri(qint64 n);

// --- The roundings of the calculation rules (precision h: negative = decimal
// places, otherwise the power of ten of the unit).

// Adds the offset `pay` and cuts toward zero.
double Yuvarla(double x, qint32 h, double pay);
// Goes up when the fractional part exceeds `esik` (negative values are cut).
double YukariYuvarla(double x, qint32 h, double esik);
// The same rules on exact values in 10⁻⁸ (results in 10⁻⁸).
qint64 OndalikYuvarla(qint64 n, qint32 h, qint64 pay);

// --- Nearest, half away from zero: for a sum of amounts already on the
// grid (takes away the binary residue of the additions) and for text.

// x at precision h, to the nearest.
double EnYakinaYuvarla(double x, qint32 h);
// x as a whole number of 10^-ondalik units (0 .. 8 decimals), to the nearest.
qint64 OndalikBirim(double x, int ondalik);
// Whole kuruş of x, to the nearest.
inline qint64 Kurus(double x) { return OndalikBirim(x, 2); }
// x on the kuruş grid, to the nearest.
inline double KurusaYuvarla(double x) { return static_cast<double>(Kurus(x)) / 100.0; }
// kurus × pay ÷ payda in whole kuruş, to the nearest (a month's amount for
// some of its days); payda > 0.
qint64 KurusOrani(qint64 kurus, qint64 pay, qint64 payda);
// True when x is a whole number of kuruş as written.
bool KurusMu(double x);
// A rate kept without binary residue: six decimals, to the nearest.
double OranDuzelt(double x);

// --- The text of an amount; every file and printout makes it here.

// Digits of a whole number of 10^-ondalik units: "-1234,56" with
// `ondalikIsareti` ',' and no thousands, "1.234,56" with `binlik` '.'.
QString BirimMetni(qint64 birim, int ondalik, QChar ondalikIsareti, QChar binlik = QChar());
// x at `ondalik` decimals (to the nearest) as BirimMetni writes it.
inline QString TutarMetni(double x, int ondalik, QChar ondalikIsareti, QChar binlik = QChar()) {
    return BirimMetni(OndalikBirim(x, ondalik), ondalik, ondalikIsareti, binlik);
}
