#include "params/HesapAyarlari.h"

#include "params/ParamHucre.h"
#include "params/ParamSet.h"

QString KurumunKodu;
QString SaymanlikAdi;
QString SaymanlikKodu;
QString KurumunAdiKodu;
QString SaymanlikAdiKodu;

double AylikKatsayi = 0;
double FarkKatsayi = 0;
qint32 FarkGunSayisi = 0;
qint32 FarkAySayisi = 0;
qint32 GunduzEkDersPuani = 0;
qint32 GeceEkDersPuani = 0;
double EkTazSiniri = 0;
double GunduzEkDersKatsayi = 0;
double GeceEkDersKatsayi = 0;
qint32 EsYardimiPuani = 0;
qint32 KucukCocukPuani = 0;
qint32 BuyukCocukPuani = 0;
double GunduzEkDersUcreti = 0;
double GeceEkDersUcreti = 0;

qint32 AyGunSayisi = 0;
qint32 SigortaGunSayisi = 0;
QString OzelOdenekAdi;
double OzelOdenekTutari = 0;
bool AileYrdVergiKesilsin = false;
qint32 YarimAyGunSayisi = 0;
bool SigKesEkTazEklensin = false;
bool OzelOdenektenSigKesilsin = false;

double GvIndirimTutari = 0;
double DamgaVergisiOrani = 0;
double AylikDamgaIndirimi = 0;

double IadeAylikUcret = 0;
double IadeYillikUcret = 0;
double IadeIkinciDeger = 0;
double IadeKendiOrani = 0;
double IadeEsOrani = 0;
double IadeCocuk1Orani = 0;
double IadeCocuk2Orani = 0;
double IadeCocuk3Orani = 0;
double IadeDigerCocukOrani = 0;
double IadeOranSiniri = 0;

double SigAltSinir = 0;
double SigUstSinir = 0;
double IssizlikKisiOrani = 0;
double IssizlikIsvOrani = 0;
double SaglikKisiOrani = 0;
double SaglikIsvOrani = 0;
double EmeklilikKisiOrani = 0;
double EmeklilikIsvOrani = 0;
double DestekKisiOrani = 0;
double DestekIsvOrani = 0;
double KisaVadeliOrani = 0;

double AileYrdMuafTutari = 0;
double CocukYrdMuafTutari = 0;
double YemekMuafTutari = 0;
double AileYrdMuafOrani = 0;
double CocukYrdMuafOrani = 0;
double YemekMuafOrani = 0;

double GunlukSaat[6] = {0, 0, 0, 0, 0, 0};

bool EkDersEklensin = false;
bool FarkEklensin = false;
bool EklenecekUcuncu = false;

QString GunduzUcrAdi;
QString GunduzUcrKodu;
QString GeceUcrAdi;
QString GeceUcrKodu;
QString NobetUcrAdi;
QString NobetUcrKodu;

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
