/*
 * Turns the loaded parameter values into results and checks: income tax by brackets, refund rates,
 * a child's age test and reads of the current parameter set's lists. It also holds the table of
 * plausible ranges for each numeric setting. THesapAyarlari::Denetle walks that table, then the
 * five grade tables, then the cross-setting relations of AyarIliskileriniDenetle. The free readers
 * (DereceDegeri, ParamMetni, ParamAdlari …) go through the global ParamSet, while the member
 * DereceDegeri reads only the settings' own copy of the grade tables.
 */
#include "params/HesapAyarlari.h"

#include <algorithm>
#include <cmath>

#include "params/ParamHucre.h"
#include "params/ParamSet.h"
#include "params/SayiBicimi.h"

// Grades are 0-based and rows 1-based, so grade 0 reads row 1; an unreadable or missing row gives
// 0.
double THesapAyarlari::DereceDegeri(TDereceListesi l, int derece) const {
    return ParamHucre::Sayi(Dereceler[static_cast<int>(l)], derece + 1, 0);
}

// The brackets are filled from the highest limit down, each taking the part of oncekiMatrah +
// matrah above its limit. With limits 100/200/300/400, oncekiMatrah 150 and matrah 100: the top
// two take nothing, limit 200 takes 50 at VergiOrani3, limit 100 takes the other 50 at
// VergiOrani2, and nothing is left for VergiOrani1.
double DilimliVergi(const THesapAyarlari &t, double oncekiMatrah, double matrah) {
    // A negative earlier base counts as nothing taxed yet, so it cannot pull the new base into
    // lower brackets than the first.
    const double a = oncekiMatrah < 0 ? 0 : oncekiMatrah;
    double b = matrah;
    // Brackets are filled from the top down; each portion shrinks the rest.
    auto dilim = [&](double sinir) {
        // The lambda changes b, so the four calls below must run from the highest limit to the
        // lowest; a different order would give the wrong bracket to each portion.
        if (b > 0 && a + b > sinir) {
            const double p = std::min(a + b - sinir, b);
            b -= p;
            return p;
        }
        return 0.0;
    };
    const double p5 = dilim(t.VergiDilimSiniri4);
    const double p4 = dilim(t.VergiDilimSiniri3);
    const double p3 = dilim(t.VergiDilimSiniri2);
    const double p2 = dilim(t.VergiDilimSiniri1);
    // What stays below the first limit is taxed at the first rate; a zero or negative matrah
    // leaves every portion at 0, so the tax is 0.
    const double p1 = b > 0 ? b : 0.0;
    return p1 * t.VergiOrani1 + p2 * t.VergiOrani2 + p3 * t.VergiOrani3 + p4 * t.VergiOrani4 + p5 * t.VergiOrani5;
}

// The refund rule gets the first bracket's rate as its tax rate, together with the ledger's own
// rounding digit and offset.
TIadeOranlari IadeOranlariniAl(const THesapAyarlari &a) {
    TIadeOranlari o;
    o.AylikUcret = a.IadeAylikUcret;
    o.KendiOrani = a.IadeKendiOrani;
    o.EsOrani = a.IadeEsOrani;
    o.Cocuk1Orani = a.IadeCocuk1Orani;
    o.Cocuk2Orani = a.IadeCocuk2Orani;
    o.Cocuk3Orani = a.IadeCocuk3Orani;
    o.DigerCocukOrani = a.IadeDigerCocukOrani;
    o.OranSiniri = a.IadeOranSiniri;
    o.VergiOrani = a.VergiOrani1;
    o.YuvarlamaHanesi = a.YuvarlamaHanesi;
    o.YuvarlamaPayi = a.YuvarlamaPayi;
    return o;
}

// The age is counted in completed years. The year difference loses one when the birthday of the
// processing year has not come yet, so one day before the sixth birthday gives 5, not 6. A
// birthday on the 29th of February counts as not yet reached on the 28th.
bool CocukBuyukMu(const THesapAyarlari &a, const QDate &dogumTarihi, const QDate &islem) {
    // An empty birth date reads as the zero date of the old data and so as big.
    if (!dogumTarihi.isValid()) return true;
    int yas = islem.year() - dogumTarihi.year();
    if (islem.month() < dogumTarihi.month() ||
        (islem.month() == dogumTarihi.month() && islem.day() < dogumTarihi.day()))
        --yas;
    return yas >= a.CocukYasSiniri;
}

namespace {
// Without a loaded set, every list reads as empty, so row readers give empty text or their
// defaults. The empty list is static because a reference to it is returned.
const QStringList &liste(const QString &ad) {
    static const QStringList bos;
    return ParamSet ? ParamSet->Liste(ad) : bos;
}
}  // namespace

// An enum value outside the five cases gives an empty name, which reads as an empty list.
QString DereceListesiAdi(TDereceListesi l) {
    switch (l) {
    case TDereceListesi::UcrGosTipi: return QStringLiteral("UcrGosTipiSec");
    case TDereceListesi::UcrFarkTipi: return QStringLiteral("UcrFarkTipiSec");
    case TDereceListesi::EkTazTipi: return QStringLiteral("EkTazTipiSec");
    case TDereceListesi::EkFarkTipi: return QStringLiteral("EkFarkTipiSec");
    case TDereceListesi::YabDilTipi: return QStringLiteral("YabDilTipiSec");
    }
    return QString();
}

// Unlike the member of the same name, this reads the global set, not a settings value.
double DereceDegeri(TDereceListesi l, int derece) {
    return ParamHucre::Sayi(liste(DereceListesiAdi(l)), derece + 1, 0);
}

QStringList DereceAdlari(TDereceListesi l) { return ParamAdlari(DereceListesiAdi(l)); }

QString ParamMetni(const QString &ad, int satir) { return ParamHucre::Metin(liste(ad), satir); }
// One name per row, in row order; rows without '=' come back as whatever KeyName makes of them.
QStringList ParamAdlari(const QString &ad) {
    QStringList out;
    const QStringList &l = liste(ad);
    for (int i = 1; i <= l.size(); ++i) out << ParamHucre::SatirAdi(l, i);
    return out;
}
QStringList ParamSatirlari(const QString &ad) { return liste(ad); }
QStringList PersonelUnvanlari() { return liste(QStringLiteral("MemoUnvanlar")); }
// Each special deduction takes three rows and its name is the first of them: deduction 3 reads row
// 3·2+1 = 7. Numbers outside 1..4 give empty text.
QString OzelKesintiAdi(int no) {
    if (no < 1 || no > 4) return QString();
    return ParamMetni(QStringLiteral("OzelKesSec"), 3 * (no - 1) + 1);
}

// ---------------------------------------------------------------- plausible ranges

namespace {
// Beyond any amount a payroll meets; keeps "1e308" out of the arithmetic.
constexpr double EnBuyukTutar = 1e12;
}  // namespace

// Built once on the first call and shared after that. The fields of each entry are list, row,
// name, lower and upper bound, exclusive lower bound, whole-number flag, scale and the getter of
// the value. Only Aylık Katsayı and the four bracket limits must be strictly above 0. Ek Taz. Oran
// Sınırı has scale 100: the value 2 stands for the row text 200.
const QList<TAyarKurali> &AyarKurallari() {
    using A = const THesapAyarlari &;
    static const QList<TAyarKurali> k = {
        {"KatsayilarSec", 1, "Aylık Katsayı", 0, 100, true, false, 1, [](A a) { return a.AylikKatsayi; }},
        {"KatsayilarSec", 2, "Fark Katsayısı", 0, 100, false, false, 1, [](A a) { return a.FarkKatsayi; }},
        {"KatsayilarSec", 3, "Fark En Çok Gün Sayısı", 0, 31, false, true, 1,
         [](A a) { return double(a.FarkGunSayisi); }},
        {"KatsayilarSec", 4, "Fark En Çok Ay Sayısı", 0, 120, false, true, 1,
         [](A a) { return double(a.FarkAySayisi); }},
        {"KatsayilarSec", 5, "Gündüz Ek Ders Puanı", 0, 100000, false, true, 1,
         [](A a) { return double(a.GunduzEkDersPuani); }},
        {"KatsayilarSec", 6, "Gece Ek Ders Puanı", 0, 100000, false, true, 1,
         [](A a) { return double(a.GeceEkDersPuani); }},
        {"KatsayilarSec", 7, "Yuvarlama Hanesi", -EnBuyukHane, EnBuyukHane, false, true, 1,
         [](A a) { return double(a.YuvarlamaHanesi); }},
        {"KatsayilarSec", 8, "Yuvarlama Payı", 0, 1, false, false, 1, [](A a) { return a.YuvarlamaPayi; }},
        {"KatsayilarSec", 9, "Yukarı Yuvarlama Eşiği", 0, 1, false, false, 1,
         [](A a) { return a.YukariYuvarlamaEsigi; }},
        {"KatsayilarSec", 10, "Ek Taz. Oran Sınırı", 0, 10, false, false, 100, [](A a) { return a.EkTazSiniri; }},
        {"KatsayilarSec", 11, "Gündüz Ek Ders Katsayısı", 0, 100, false, false, 1,
         [](A a) { return a.GunduzEkDersKatsayi; }},
        {"KatsayilarSec", 12, "Gece Ek Ders Katsayısı", 0, 100, false, false, 1,
         [](A a) { return a.GeceEkDersKatsayi; }},
        {"KatsayilarSec", 13, "Eş Yardımı Puanı", 0, 100000, false, true, 1,
         [](A a) { return double(a.EsYardimiPuani); }},
        {"KatsayilarSec", 14, "Küçük Çocuk Puanı", 0, 100000, false, true, 1,
         [](A a) { return double(a.KucukCocukPuani); }},
        {"KatsayilarSec", 15, "Büyük Çocuk Puanı", 0, 100000, false, true, 1,
         [](A a) { return double(a.BuyukCocukPuani); }},

        {"OzelPuanlarSec", 1, "Aylık Gün Sayısı", 1, 31, false, true, 1, [](A a) { return double(a.AyGunSayisi); }},
        {"OzelPuanlarSec", 2, "Sigorta Gün Sayısı", 1, 31, false, true, 1,
         [](A a) { return double(a.SigortaGunSayisi); }},
        {"OzelPuanlarSec", 4, "Özel Ödenek Tutarı", 0, EnBuyukTutar, false, false, 1,
         [](A a) { return a.OzelOdenekTutari; }},
        {"OzelPuanlarSec", 6, "Yarım Aylık için Gün Sayısı", 0, 31, false, true, 1,
         [](A a) { return double(a.YarimAyGunSayisi); }},

        {"VergiOranlariSec", 1, "Gelir Vergisi İndirimi", 0, EnBuyukTutar, false, false, 1,
         [](A a) { return a.GvIndirimTutari; }},
        {"VergiOranlariSec", 2, "Damga Vergisi Oranı", 0, 1, false, false, 1, [](A a) { return a.DamgaVergisiOrani; }},
        {"VergiOranlariSec", 3, "1.Dilim Sınırı", 0, EnBuyukTutar, true, false, 1,
         [](A a) { return a.VergiDilimSiniri1; }},
        {"VergiOranlariSec", 4, "2.Dilim Sınırı", 0, EnBuyukTutar, true, false, 1,
         [](A a) { return a.VergiDilimSiniri2; }},
        {"VergiOranlariSec", 5, "3.Dilim Sınırı", 0, EnBuyukTutar, true, false, 1,
         [](A a) { return a.VergiDilimSiniri3; }},
        {"VergiOranlariSec", 6, "4.Dilim Sınırı", 0, EnBuyukTutar, true, false, 1,
         [](A a) { return a.VergiDilimSiniri4; }},
        {"VergiOranlariSec", 7, "1.Dilim Oranı", 0, 1, false, false, 1, [](A a) { return a.VergiOrani1; }},
        {"VergiOranlariSec", 8, "2.Dilim Oranı", 0, 1, false, false, 1, [](A a) { return a.VergiOrani2; }},
        {"VergiOranlariSec", 9, "3.Dilim Oranı", 0, 1, false, false, 1, [](A a) { return a.VergiOrani3; }},
        {"VergiOranlariSec", 10, "4.Dilim Oranı", 0, 1, false, false, 1, [](A a) { return a.VergiOrani4; }},
        {"VergiOranlariSec", 11, "5.Dilim Oranı", 0, 1, false, false, 1, [](A a) { return a.VergiOrani5; }},
        // Negative: the whole base is exempt.
        {"VergiOranlariSec", 12, "Aylık Damga Ver.İndirimi", -EnBuyukTutar, EnBuyukTutar, false, false, 1,
         [](A a) { return a.AylikDamgaIndirimi; }},
        {"VergiOranlariSec", 13, "Asgari Ücret İstisnası", 0, 1, false, true, 1,
         [](A a) { return double(a.AsgariUcretIstisnasi); }},

        {"IadeOranlariSec", 1, "Aylık Asgari Ücret", 0, EnBuyukTutar, false, false, 1,
         [](A a) { return a.IadeAylikUcret; }},
        {"IadeOranlariSec", 2, "Yedek Oran", -EnBuyukTutar, EnBuyukTutar, false, false, 1,
         [](A a) { return a.IadeIkinciDeger; }},
        {"IadeOranlariSec", 3, "Kendisi İndirim Oranı", 0, 1, false, false, 1, [](A a) { return a.IadeKendiOrani; }},
        {"IadeOranlariSec", 4, "Eşi İndirim Oranı", 0, 1, false, false, 1, [](A a) { return a.IadeEsOrani; }},
        {"IadeOranlariSec", 5, "1.Çocuk İndirim Oranı", 0, 1, false, false, 1, [](A a) { return a.IadeCocuk1Orani; }},
        {"IadeOranlariSec", 6, "2.Çocuk İndirim Oranı", 0, 1, false, false, 1, [](A a) { return a.IadeCocuk2Orani; }},
        {"IadeOranlariSec", 7, "3.Çocuk İndirim Oranı", 0, 1, false, false, 1, [](A a) { return a.IadeCocuk3Orani; }},
        {"IadeOranlariSec", 8, "Diğer Çocuk İndirim Oranı", 0, 1, false, false, 1,
         [](A a) { return a.IadeDigerCocukOrani; }},
        {"IadeOranlariSec", 9, "Toplam İnd.Oranı Sınırı", 0, 1, false, false, 1, [](A a) { return a.IadeOranSiniri; }},

        {"SgkOranlariSec", 1, "Sig.Alt Sınır Matrahı", 0, EnBuyukTutar, false, false, 1,
         [](A a) { return a.SigAltSinir; }},
        {"SgkOranlariSec", 2, "Sig.Üst Sınır Matrahı", 0, EnBuyukTutar, false, false, 1,
         [](A a) { return a.SigUstSinir; }},
        {"SgkOranlariSec", 3, "İşsizlik Sig.Kes.Oranı (Kişi)", 0, 1, false, false, 1,
         [](A a) { return a.IssizlikKisiOrani; }},
        {"SgkOranlariSec", 4, "İşsizlik Sig.Kes.Oranı (İşv.)", 0, 1, false, false, 1,
         [](A a) { return a.IssizlikIsvOrani; }},
        {"SgkOranlariSec", 5, "Sağlık Sig.Kes.Oranı (Kişi)", 0, 1, false, false, 1,
         [](A a) { return a.SaglikKisiOrani; }},
        {"SgkOranlariSec", 6, "Sağlık Sig.Kes.Oranı (İşv.)", 0, 1, false, false, 1,
         [](A a) { return a.SaglikIsvOrani; }},
        {"SgkOranlariSec", 7, "Emeklilik Sig.Kes.Oranı (Kişi)", 0, 1, false, false, 1,
         [](A a) { return a.EmeklilikKisiOrani; }},
        {"SgkOranlariSec", 8, "Emeklilik Sig.Kes.Oranı (İşv.)", 0, 1, false, false, 1,
         [](A a) { return a.EmeklilikIsvOrani; }},
        {"SgkOranlariSec", 9, "Destekleme Primi Oranı (Kişi)", 0, 1, false, false, 1,
         [](A a) { return a.DestekKisiOrani; }},
        {"SgkOranlariSec", 10, "Destekleme Primi Oranı (İşv.)", 0, 1, false, false, 1,
         [](A a) { return a.DestekIsvOrani; }},
        {"SgkOranlariSec", 11, "Kısa Vadeli Sig.Primi Oranı", 0, 1, false, false, 1,
         [](A a) { return a.KisaVadeliOrani; }},

        {"SgkMuafiyetSec", 1, "Aile Yardımı Muaf.Tutarı", 0, EnBuyukTutar, false, false, 1,
         [](A a) { return a.AileYrdMuafTutari; }},
        {"SgkMuafiyetSec", 2, "Çocuk Yardımı Muaf.Tutarı", 0, EnBuyukTutar, false, false, 1,
         [](A a) { return a.CocukYrdMuafTutari; }},
        {"SgkMuafiyetSec", 3, "Yemek Parası Muaf.Tutarı (Günlük)", 0, EnBuyukTutar, false, false, 1,
         [](A a) { return a.YemekMuafTutari; }},
        {"SgkMuafiyetSec", 4, "Aile Yardımı Muaf.Oranı", 0, 1, false, false, 1, [](A a) { return a.AileYrdMuafOrani; }},
        {"SgkMuafiyetSec", 5, "Çocuk Yardımı Muaf.Oranı", 0, 1, false, false, 1,
         [](A a) { return a.CocukYrdMuafOrani; }},
        {"SgkMuafiyetSec", 6, "Yemek Parası Muaf.Oranı", 0, 1, false, false, 1, [](A a) { return a.YemekMuafOrani; }},

        {"GunlukSaatSec", 1, "Sözleş.Memur", 0, 24, false, false, 1, [](A a) { return a.GunlukSaat[0]; }},
        {"GunlukSaatSec", 2, "Sözleş.Personel", 0, 24, false, false, 1, [](A a) { return a.GunlukSaat[1]; }},
        {"GunlukSaatSec", 3, "Ücretli Öğrt.", 0, 24, false, false, 1, [](A a) { return a.GunlukSaat[2]; }},
        {"GunlukSaatSec", 4, "Usta Öğretici", 0, 24, false, false, 1, [](A a) { return a.GunlukSaat[3]; }},
        {"GunlukSaatSec", 5, "Sözleş. İşçi", 0, 24, false, false, 1, [](A a) { return a.GunlukSaat[4]; }},
        {"GunlukSaatSec", 6, "Daimi İşçi", 0, 24, false, false, 1, [](A a) { return a.GunlukSaat[5]; }},
    };
    // Denetle reports rule failures in this table's order, so the order of entries is the order of
    // the messages.
    return k;
}

// Both bounds are multiplied by the scale so the clerk sees the row's own numbers. Ek Taz. Oran
// Sınırı reads "0 ile 1000 arasında olmalı", and Aylık Katsayı reads "0'dan büyük, en çok 100
// olmalı".
QString AyarAraligi(const TAyarKurali &k) {
    const QString az = ProgFloatToStr(k.EnAz * k.Olcek), cok = ProgFloatToStr(k.EnCok * k.Olcek);
    const QString tur = k.Tamsayi ? QStringLiteral("tam sayı, ") : QString();
    if (k.EnAzHaric) return tur + QStringLiteral("%1'dan büyük, en çok %2 olmalı").arg(az, cok);
    return tur + QStringLiteral("%1 ile %2 arasında olmalı").arg(az, cok);
}

namespace {
bool aralikta(const TAyarKurali &k, double v) {
    // This test must come first: a NaN fails every comparison below, so it would pass both bound
    // checks, and any non-integer rule would accept it.
    if (!std::isfinite(v)) return false;
    if (k.EnAzHaric ? v <= k.EnAz : v < k.EnAz) return false;
    if (v > k.EnCok) return false;
    // Checked only for whole-number rules: 2.5 fails because floor gives 2.
    return !k.Tamsayi || v == std::floor(v);
}
}  // namespace

// The relations are checked independently of the range rules, so one bad value can produce
// messages from both.
QStringList AyarIliskileriniDenetle(const THesapAyarlari &a) {
    QStringList h;
    if (a.SigUstSinir < a.SigAltSinir)
        h << QStringLiteral("SgkOranlariSec: Sig.Üst Sınır Matrahı (%1) Sig.Alt Sınır Matrahı'ndan (%2) küçük olamaz.")
                 .arg(ProgFloatToStr(a.SigUstSinir), ProgFloatToStr(a.SigAltSinir));
    // The limits must rise strictly; a repeated limit (100, 100) is reported for the second
    // bracket. The negated form also reports a NaN limit.
    const double sinir[] = {a.VergiDilimSiniri1, a.VergiDilimSiniri2, a.VergiDilimSiniri3, a.VergiDilimSiniri4};
    for (int i = 1; i < 4; ++i)
        if (!(sinir[i] > sinir[i - 1]))
            h << QStringLiteral("VergiOranlariSec: %1.Dilim Sınırı (%2) %3.Dilim Sınırı'ndan (%4) büyük olmalı.")
                     .arg(i + 1)
                     .arg(ProgFloatToStr(sinir[i]))
                     .arg(i)
                     .arg(ProgFloatToStr(sinir[i - 1]));
    // Rates may stay equal from one bracket to the next but may not fall.
    const double oran[] = {a.VergiOrani1, a.VergiOrani2, a.VergiOrani3, a.VergiOrani4, a.VergiOrani5};
    for (int i = 1; i < 5; ++i)
        if (oran[i] < oran[i - 1])
            h << QStringLiteral("VergiOranlariSec: %1.Dilim Oranı (%2) %3.Dilim Oranı'ndan (%4) küçük olamaz.")
                     .arg(i + 1)
                     .arg(ProgFloatToStr(oran[i]))
                     .arg(i)
                     .arg(ProgFloatToStr(oran[i - 1]));
    // The exemption covers the minimum wage's stamp tax; a base reduction on
    // top of it would exempt that part twice.
    if (a.AsgariUcretIstisnasi != 0 && a.AylikDamgaIndirimi != 0)
        h << QStringLiteral(
                 "VergiOranlariSec: Asgari Ücret İstisnası açıkken Aylık Damga Ver.İndirimi (%1) 0 olmalı; "
                 "istisna asgari ücretin damga vergisini de kapsar.")
                 .arg(ProgFloatToStr(a.AylikDamgaIndirimi));
    // Only the half-month days are compared to the month's days; SigortaGunSayisi is not checked
    // against either.
    if (a.YarimAyGunSayisi > a.AyGunSayisi)
        h << QStringLiteral("OzelPuanlarSec: Yarım Aylık için Gün Sayısı (%1) Aylık Gün Sayısı'ndan (%2) büyük olamaz.")
                 .arg(a.YarimAyGunSayisi)
                 .arg(a.AyGunSayisi);
    return h;
}

QStringList THesapAyarlari::Denetle() const {
    // When the parameter set already found unreadable or implausible cells, only those messages
    // are returned. The range and relation checks are skipped until the cells are corrected.
    if (!HucreHatalari.isEmpty()) return HucreHatalari;
    QStringList h;
    for (const TAyarKurali &k : AyarKurallari()) {
        const double v = k.Deger(*this);
        if (aralikta(k, v)) continue;
        // The value is shown times the rule's scale so that it matches the row text and the range
        // text.
        h << QStringLiteral("%1 %2. satır (%3): %4 olamaz; %5.")
                 .arg(QLatin1String(k.Liste))
                 .arg(k.Satir)
                 .arg(QString::fromUtf8(k.Ad), ProgFloatToStr(v * k.Olcek), AyarAraligi(k));
    }
    // Every grade row must be a finite number from 0 to EnBuyukTutar. An unreadable row reads as 0
    // here and so passes.
    for (int l = 0; l < 5; ++l)
        for (int i = 1; i <= Dereceler[l].size(); ++i) {
            const double v = ParamHucre::Sayi(Dereceler[l], i, 0);
            if (!std::isfinite(v) || v < 0 || v > EnBuyukTutar)
                h << QStringLiteral("%1 %2. satır (%3): %4 olamaz; 0 ile %5 arasında olmalı.")
                         .arg(DereceListesiAdi(static_cast<TDereceListesi>(l)))
                         .arg(i)
                         .arg(ParamHucre::SatirAdi(Dereceler[l], i), ProgFloatToStr(v), ProgFloatToStr(EnBuyukTutar));
        }
    // The relation messages always follow the range messages, even when ranges have already
    // failed.
    return h + AyarIliskileriniDenetle(*this);
}
