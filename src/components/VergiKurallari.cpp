/*
 * Computes a refund row's rate, annual pay, base and amount, and running monthly tax-base totals,
 * from plain values.
 */
#include "components/VergiKurallari.h"

#include "components/Yuvarlama.h"

TIadeSonucu VergiIadesi(const TIadeOranlari &o, bool esIndirimiVar, int cocukSayisi) {
    double oran = o.KendiOrani;
    if (esIndirimiVar) oran += o.EsOrani;
    const int n = cocukSayisi;
    if (n > 0) oran += o.Cocuk1Orani;
    if (n > 1) oran += o.Cocuk2Orani;
    if (n > 2) oran += o.Cocuk3Orani;
    // Each child after the third adds DigerCocukOrani, so five children add it twice.
    if (n > 3) oran += o.DigerCocukOrani * (n - 3);
    if (o.OranSiniri != 0 && oran > o.OranSiniri) oran = o.OranSiniri;
    TIadeSonucu s;
    // The rate is cut to six decimals before any product is taken.
    s.IadeOrani = OranDuzelt(oran);
    s.YillikUcret = o.AylikUcret * 12;
    s.IadeMatrahi = Yuvarla(s.YillikUcret * s.IadeOrani, o.YuvarlamaHanesi, o.YuvarlamaPayi);
    // The monthly amount is rounded again with the same precision and offset.
    s.IadeTutari = Yuvarla(s.IadeMatrahi * o.VergiOrani / 12, o.YuvarlamaHanesi, o.YuvarlamaPayi);
    return s;
}

std::array<double, 12> MatrahToplamlari(const std::array<TAyMatrahlari, 12> &aylar) {
    std::array<double, 12> t{};
    double birikim = 0;
    for (int m = 0; m < 12; ++m) {
        const TAyMatrahlari &a = aylar[m];
        // Running sum: t[m] covers months 0 to m.
        birikim = birikim + a.Gunluk + a.Aylik + a.Fark + a.Ucret;
        t[m] = birikim;
    }
    return t;
}
