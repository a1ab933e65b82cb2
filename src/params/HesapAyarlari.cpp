#include "params/HesapAyarlari.h"

#include <algorithm>

#include "params/ParamHucre.h"
#include "params/ParamSet.h"

double THesapAyarlari::DereceDegeri(TDereceListesi l, int derece) const {
    return ParamHucre::Sayi(Dereceler[static_cast<int>(l)], derece + 1, 0);
}

double DilimliVergi(const THesapAyarlari &t, double oncekiMatrah, double matrah) {
    const double a = oncekiMatrah < 0 ? 0 : oncekiMatrah;
    double b = matrah;
    // Brackets are filled from the top down; each portion shrinks the rest.
    auto dilim = [&](double sinir) {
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
    const double p1 = b > 0 ? b : 0.0;
    return p1 * t.VergiOrani1 + p2 * t.VergiOrani2 + p3 * t.VergiOrani3 + p4 * t.VergiOrani4 + p5 * t.VergiOrani5;
}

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
const QStringList &liste(const QString &ad) {
    static const QStringList bos;
    return ParamSet ? ParamSet->Liste(ad) : bos;
}
}  // namespace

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

double DereceDegeri(TDereceListesi l, int derece) {
    return ParamHucre::Sayi(liste(DereceListesiAdi(l)), derece + 1, 0);
}

QStringList DereceAdlari(TDereceListesi l) { return ParamAdlari(DereceListesiAdi(l)); }

QString ParamMetni(const QString &ad, int satir) { return ParamHucre::Metin(liste(ad), satir); }
QString ParamAdi(const QString &ad, int satir) { return ParamHucre::SatirAdi(liste(ad), satir); }
QString ParamAdla(const QString &ad, const QString &anahtar) { return ParamHucre::Adla(liste(ad), anahtar); }
double ParamSayisi(const QString &ad, int satir, double varsayilan) {
    return ParamHucre::Sayi(liste(ad), satir, varsayilan);
}
QStringList ParamAdlari(const QString &ad) {
    QStringList out;
    const QStringList &l = liste(ad);
    for (int i = 1; i <= l.size(); ++i) out << ParamHucre::SatirAdi(l, i);
    return out;
}
QStringList ParamSatirlari(const QString &ad) { return liste(ad); }
QStringList PersonelUnvanlari() { return liste(QStringLiteral("MemoUnvanlar")); }
QString OzelKesintiAdi(int no) {
    if (no < 1 || no > 4) return QString();
    return ParamMetni(QStringLiteral("OzelKesSec"), 3 * (no - 1) + 1);
}
