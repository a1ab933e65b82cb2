// A run refuses what nobody meant: settings outside their plausible range,
// contradictory person data and amounts that are no finite number. Each
// refusal names what is wrong and leaves the books as they were.
#include <QSqlQuery>
#include <cmath>
#include <functional>

#include "HesapOrtami.h"
#include "params/HesapAyarlari.h"

namespace {
class HesapDenetimi : public HesapTest {
protected:
    // Every row the run's tables hold, to compare before and after.
    QStringList durum() {
        QStringList s;
        for (const char *t : {"Defter", "Matrah", "VergiIade", "IcraKes", "SenKes", "NakitTop"}) {
            QSqlQuery q = db().Exec(QStringLiteral("SELECT * FROM %1").arg(Q(t)));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i) s << q.value(i).toString();
        }
        return s;
    }
    // Runs the monthly payroll and returns the refusal's message; fails the
    // test when the run goes through.
    QString reddedilen() {
        try {
            hesapla(IslemTipiAylik);
        } catch (const THesapHatasi &e) {
            return e.Mesaj;
        }
        ADD_FAILURE() << "the run should be refused";
        return {};
    }
};
VELKORA_ON_BOTH_ENGINES(HesapDenetimi);

TEST_P(HesapDenetimi, SettingsOutsideTheirRangeStopTheRun) {
    struct Durum {
        const char *ne;
        std::function<void(THesapAyarlari &)> boz;
        const char *beklenen;
    };
    const Durum durumlar[] = {
        {"coefficient read as 0", [](THesapAyarlari &a) { a.AylikKatsayi = 0; }, "Aylık Katsayı"},
        {"coefficient read as a thousands group", [](THesapAyarlari &a) { a.AylikKatsayi = 1387; }, "1387"},
        {"coefficient of 1e308", [](THesapAyarlari &a) { a.AylikKatsayi = 1e308; }, "Aylık Katsayı"},
        {"rate above 1", [](THesapAyarlari &a) { a.SaglikKisiOrani = 5; }, "Sağlık Sig.Kes.Oranı (Kişi)"},
        {"NaN rate", [](THesapAyarlari &a) { a.DamgaVergisiOrani = std::nan(""); }, "Damga Vergisi Oranı"},
        {"ceiling below floor", [](THesapAyarlari &a) { a.SigUstSinir = 5000; }, "Sig.Üst Sınır Matrahı (5000)"},
        {"brackets falling", [](THesapAyarlari &a) { a.VergiDilimSiniri3 = 100000; }, "3.Dilim Sınırı"},
        {"bracket rates falling", [](THesapAyarlari &a) { a.VergiOrani3 = 0.1; }, "3.Dilim Oranı"},
        {"day count 0", [](THesapAyarlari &a) { a.SigortaGunSayisi = 0; }, "Sigorta Gün Sayısı"},
        {"negative points", [](THesapAyarlari &a) { a.EsYardimiPuani = -1500; }, "Eş Yardımı Puanı"},
        {"negative grade value", [](THesapAyarlari &a) { a.Dereceler[0][1] = "G1=-17000"; }, "G1"},
        {"what the parameter set found",
         [](THesapAyarlari &a) { a.HucreHatalari = {"KatsayilarSec 1. satır (Aylık Katsayı): okunamıyor"}; },
         "okunamıyor"},
    };
    kisi(1);
    sec({1});
    const QStringList once = durum();
    const THesapAyarlari iyi = ayar;
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ne);
        ayar = iyi;
        d.boz(ayar);
        const QString mesaj = reddedilen();
        EXPECT_TRUE(mesaj.contains("hesaplama yapılmadı")) << mesaj.toStdString();
        EXPECT_TRUE(mesaj.contains(QString::fromUtf8(d.beklenen))) << mesaj.toStdString();
        EXPECT_EQ(durum(), once);
    }
    ayar = iyi;
    EXPECT_EQ(hesapla(IslemTipiAylik).rows, 1);
}

// Leaving before starting gave -7 days and a negative pay; every bad field of
// every person is named at once and nobody of the selection is calculated.
TEST_P(HesapDenetimi, ContradictoryPersonDataStopsTheRun) {
    kisi(1, {{"GorBasTarihi", QDate(2024, 1, 28)}, {"GorAyrTarihi", QDate(2024, 1, 20)}});
    kisi(2);
    kisi(3, {{"EksikGunSayisi", -3}, {"UcrGosTipi", 7}, {"PerAdi", "Şükrü"}, {"Soyadi", "Öztürk"}});
    kisi(4, {{"FiiliGunSayisi", -1}, {"EkTazTipi", -1}, {"YabDilTipi", 2}, {"KacAyFark", -2}});
    kisi(5, {{"SigortaTipi", 7}, {"EksikGunSayisi", 40}});
    sec({1, 2, 3, 4, 5});
    const QStringList once = durum();
    const QString mesaj = reddedilen();
    for (const char *parca : {"Ad1 Soyad1 (Kayıt No 1): GorAyrTarihi (20.01.2024) GorBasTarihi'nden (28.01.2024) önce",
                              "Şükrü Öztürk (Kayıt No 3)", "EksikGunSayisi -3", "UcrGosTipi 7 olamaz",
                              "Ad4 Soyad4 (Kayıt No 4)", "FiiliGunSayisi -1", "EkTazTipi -1", "YabDilTipi 2",
                              "KacAyFark -2", "SigortaTipi 7", "EksikGunSayisi 40", "hiçbir kayıt değiştirilmedi"})
        EXPECT_TRUE(mesaj.contains(QString::fromUtf8(parca))) << parca << "\n" << mesaj.toStdString();
    EXPECT_FALSE(mesaj.contains("Kayıt No 2")) << mesaj.toStdString();
    EXPECT_EQ(durum(), once);

    // Corrected, the same selection is calculated.
    db().Exec(
        "UPDATE \"Person\" SET GorAyrTarihi = NULL, EksikGunSayisi = 0, FiiliGunSayisi = 0, UcrGosTipi = 1, "
        "EkTazTipi = 0, YabDilTipi = 1, KacAyFark = 0, SigortaTipi = 0");
    EXPECT_EQ(hesapla(IslemTipiAylik).rows, 5);
}

// Two enforcement orders of 1e308 each add up to an infinite deduction: the
// run stops naming the person instead of storing "inf".
TEST_P(HesapDenetimi, NonFiniteAmountStopsTheRun) {
    kisi(1);
    kisi(2, {{"PerAdi", "Ayşe"}, {"Soyadi", "Çelik"}});
    icra(2, 1, 0, {{"AylikKes", 1e308}, {"Kesilecek", 1e308}});
    icra(2, 2, 0, {{"AylikKes", 1e308}, {"Kesilecek", 1e308}});
    sec({1, 2});
    const QStringList once = durum();
    const QString mesaj = reddedilen();
    EXPECT_TRUE(mesaj.contains("Ayşe Çelik (Kayıt No 2)")) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains("sonlu bir tutar değil")) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains("hiçbir kayıt değiştirilmedi")) << mesaj.toStdString();
    EXPECT_EQ(durum(), once);
}
}  // namespace
