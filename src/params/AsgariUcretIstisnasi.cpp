#include "params/AsgariUcretIstisnasi.h"

#include <algorithm>
#include <cmath>

namespace {
// Exact values of the money module: amounts in 10⁻⁸ (a kuruş is 10⁶ units),
// rates in millionths.
using Tam = qint64;
constexpr Tam Milyon = 1000000;

Tam tutar(double x) { return Kurus(x) * (OndalikOlcek / 100); }
Tam oran(double x) { return OndalikBirim(x, 6); }
// A whole number of kuruş times a rate in millionths: exact, in 10⁻⁸ units.
Tam carp(Tam t, Tam o) { return (t / Milyon) * o; }

double yuvarla(const THesapAyarlari &a, Tam x) {
    return OndalikDegeri(OndalikYuvarla(x, a.YuvarlamaHanesi, Ondalik(a.YuvarlamaPayi)));
}

// The bracket tax of `matrah` on top of `onceki`, exact (brackets filled from
// the top down, as the payroll's own rule).
Tam dilimliVergi(const THesapAyarlari &a, Tam onceki, Tam matrah) {
    const Tam sinir[4] = {tutar(a.VergiDilimSiniri4), tutar(a.VergiDilimSiniri3), tutar(a.VergiDilimSiniri2),
                          tutar(a.VergiDilimSiniri1)};
    const Tam oranlar[5] = {oran(a.VergiOrani5), oran(a.VergiOrani4), oran(a.VergiOrani3), oran(a.VergiOrani2),
                            oran(a.VergiOrani1)};
    if (onceki < 0) onceki = 0;
    Tam b = matrah, vergi = 0;
    for (int i = 0; i < 4; ++i) {
        if (b > 0 && onceki + b > sinir[i]) {
            const Tam p = std::min(onceki + b - sinir[i], b);
            b -= p;
            vergi += carp(p, oranlar[i]);
        }
    }
    if (b > 0) vergi += carp(b, oranlar[4]);
    return vergi;
}

// A full month's amount for `gun` days, rounded to the kuruş.
Tam gunluk(const THesapAyarlari &a, Tam aylik, int gun) {
    const int s = a.SigortaGunSayisi;
    if (s <= 0 || gun >= s) return aylik;
    if (gun <= 0) return 0;
    return KurusOrani(aylik / (OndalikOlcek / 100), gun, s) * (OndalikOlcek / 100);
}

Tam matrah(const THesapAyarlari &a) {
    const Tam brut = tutar(a.SigAltSinir);
    // The employee's shares, each rounded as the payroll rounds them.
    auto pay = [&](double o) { return tutar(yuvarla(a, carp(brut, oran(o)))); };
    return brut - pay(a.EmeklilikKisiOrani) - pay(a.SaglikKisiOrani) - pay(a.IssizlikKisiOrani);
}
}  // namespace

double AsgariUcretGvMatrahi(const THesapAyarlari &a) { return OndalikDegeri(matrah(a)); }

double AsgariUcretGvIstisnasi(const THesapAyarlari &a, int ay, int gun) {
    const Tam m = matrah(a);
    const Tam onceki = m * std::max(0, ay - 1);
    return yuvarla(a, dilimliVergi(a, onceki, gunluk(a, m, gun)));
}

double AsgariUcretDvIstisnasi(const THesapAyarlari &a, int gun) {
    return yuvarla(a, carp(gunluk(a, tutar(a.SigAltSinir), gun), oran(a.DamgaVergisiOrani)));
}
