#include "HesapOrtami.h"

#include <QSqlQuery>
#include <QStringList>

#include "components/Globals.h"
#include "params/HesapAyarlari.h"
#include "params/ParamSet.h"

void Rounding2024Brackets() {
    YuvarlamaHanesi = -2;
    YuvarlamaPayi = 0.5;
    YukariYuvarlamaEsigi = 0;
    VergiDilimSiniri1 = 110000;
    VergiDilimSiniri2 = 230000;
    VergiDilimSiniri3 = 870000;
    VergiDilimSiniri4 = 3000000;
    VergiOrani1 = 0.15;
    VergiOrani2 = 0.20;
    VergiOrani3 = 0.27;
    VergiOrani4 = 0.35;
    VergiOrani5 = 0.40;
}

void HesapTest::SetUp() {
    EngineTest::SetUp();
    if (IsSkipped()) return;
    eskiTarih = Globals::IslemTarihi;
    module->DatabaseCreate(module->DBYearDir, "Okul\\2024");
    CreateYearTables(module->DBYearDir);
    ListeSinirlari = TListeSinirlari();
    tarih(2024, 1, 31);

    // Settings chosen so that amounts can be worked out by hand.
    Rounding2024Brackets();
    AylikKatsayi = 0.5;
    FarkKatsayi = 0.6;
    FarkGunSayisi = 0;
    FarkAySayisi = 0;
    EkTazSiniri = 2;
    EsYardimiPuani = 1500;
    KucukCocukPuani = 500;
    BuyukCocukPuani = 250;
    GunduzEkDersUcreti = 100;
    GeceEkDersUcreti = 120;
    AyGunSayisi = 30;
    SigortaGunSayisi = 30;
    OzelOdenekTutari = 0;
    AileYrdVergiKesilsin = false;
    YarimAyGunSayisi = 0;
    SigKesEkTazEklensin = true;
    OzelOdenektenSigKesilsin = false;
    GvIndirimTutari = 0;
    DamgaVergisiOrani = 0.00759;
    AylikDamgaIndirimi = 0;
    IadeAylikUcret = 0;
    IadeYillikUcret = 0;
    IadeKendiOrani = 0.5;
    IadeEsOrani = 0.1;
    IadeCocuk1Orani = IadeCocuk2Orani = 0.075;
    IadeCocuk3Orani = 0.1;
    IadeDigerCocukOrani = 0.05;
    IadeOranSiniri = 0;
    SigAltSinir = 10000;
    SigUstSinir = 75000;
    IssizlikKisiOrani = 0.01;
    IssizlikIsvOrani = 0.02;
    SaglikKisiOrani = 0.05;
    SaglikIsvOrani = 0.075;
    EmeklilikKisiOrani = 0.09;
    EmeklilikIsvOrani = 0.11;
    DestekKisiOrani = 0.075;
    DestekIsvOrani = 0.225;
    KisaVadeliOrani = 0.02;
    AileYrdMuafTutari = 0;
    CocukYrdMuafTutari = 0;
    YemekMuafTutari = 0;
    for (double &s : GunlukSaat) s = 8;
    EkDersEklensin = false;
    FarkEklensin = false;

    TParamSet &p = ParamSetGetir();
    // Grades: index 0, 1, 2, ...
    p.SetListe("UcrGosTipiSec", {"G0=40000", "G1=17000", "G2=20000", "G3=4000", "G4=1000"});
    p.SetListe("UcrFarkTipiSec", {"F0=0", "F1=3000"});
    p.SetListe("EkTazTipiSec", {"E0=0,5", "E1=1500", "E2=0"});
    p.SetListe("EkFarkTipiSec", {"X0=0,5", "X1=0"});
    p.SetListe("YabDilTipiSec", {"Y0=0", "Y1=100"});
}

void HesapTest::TearDown() {
    if (!IsSkipped()) Globals::IslemTarihi = eskiTarih;
    EngineTest::TearDown();
}

void HesapTest::tarih(int y, int m, int d) { Globals::SetIslemTarihi(QDate(y, m, d)); }

void HesapTest::ekle(const QString &tablo, const QVariantMap &alanlar) {
    QStringList k, y;
    QVariantList b;
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) {
        k << it.key();
        y << "?";
        b << it.value();
    }
    db().Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Q(tablo), k.join(", "), y.join(", ")), b);
}

void HesapTest::kisi(int no, const QVariantMap &alanlar) {
    QVariantMap m{{"KayitNo", no},
                  {"KayitTipi", 1},
                  {"KadroTipi", 0},
                  {"SigortaTipi", 0},
                  {"UcrGosTipi", 0},
                  {"EkTazTipi", 2},
                  {"YabDilTipi", 0},
                  {"PerAdi", QStringLiteral("Ad%1").arg(no)},
                  {"Soyadi", QStringLiteral("Soyad%1").arg(no)},
                  {"Unvani", QStringLiteral("Memur")}};
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) m[it.key()] = it.value();
    ekle("Person", m);
}

void HesapTest::cocuk(int no, const QDate &dogum) {
    ekle("Cocuklar", {{"KayitNo", no}, {"DogTarihi", dogum}, {"KisiAdi", "Çocuk"}});
}

void HesapTest::icra(int no, int sira, int tip, const QVariantMap &alanlar) {
    QVariantMap m{{"KayitNo", no}, {"KesSiraNo", sira}, {"KesintiTipi", tip}};
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) m[it.key()] = it.value();
    ekle("IcraKes", m);
}

void HesapTest::ekDers(int no, int islemTipi, const QVariantMap &alanlar) {
    QVariantMap m{{"KayitNo", no}, {"IslemAyi", Globals::IslemAyi}, {"IslemTipi", islemTipi}};
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) m[it.key()] = it.value();
    ekle("EkDers", m);
}

void HesapTest::sec(const QList<int> &kayitlar, bool deneme) {
    const QString t = TableName(Tbl::ListeSor, deneme);
    db().Exec(QStringLiteral("DELETE FROM %1").arg(Q(t)));
    for (int no : kayitlar) ekle(t, {{"KayitNo", no}, {"Selected", true}});
}

HesapSonucu HesapTest::hesapla(int islemTipi, bool deneme) {
    TListeSinirlari s;
    s.IslemTipi = quint8(islemTipi);
    s.ListeTipi = deneme ? ListeTipiDeneme : ListeTipiKalici;
    s.KadroTipi = KadroTipiHepsi;
    s.SigortaTipi = SigortaTipiHepsi;
    return BordroHesapla(s);
}

QSqlRecord HesapTest::satir(const QString &tablo, const QVariantMap &anahtar) {
    QStringList k;
    QVariantList b;
    for (auto it = anahtar.begin(); it != anahtar.end(); ++it) {
        k << it.key() + " = ?";
        b << it.value();
    }
    QSqlQuery q = db().Exec(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Q(tablo), k.join(" AND ")), b);
    if (!q.next()) return QSqlRecord();
    return q.record();
}

QSqlRecord HesapTest::defter(int no, int islemTipi, int hesapAyi, bool deneme) {
    return satir(TableName(Tbl::Defter, deneme),
                 {{"IslemAyi", Globals::IslemAyi}, {"IslemTipi", islemTipi}, {"KayitNo", no}, {"HesapAyi", hesapAyi}});
}

int HesapTest::sayi(const QString &tablo, const QString &kosul, const QVariantList &binds) {
    QSqlQuery q = db().Exec(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                                .arg(Q(tablo), kosul.isEmpty() ? QString() : " WHERE " + kosul),
                            binds);
    return q.next() ? q.value(0).toInt() : -1;
}
