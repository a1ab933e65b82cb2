// The payslip's lines read from a real run's ledger on both engines: they
// add up to the ledger's own totals, carry the ledger's amounts under their
// names, and lay out on one page without a text running out of its place.
#include "reports/UcretPusulasi.h"

#include <QImage>
#include <QSqlQuery>

#include "../engine/HesapOrtami.h"
#include "components/Yuvarlama.h"
#include "records/PersonLogic.h"
#include "reports/PusulaDizgi.h"
#include "reports/draw/RaporCizici.h"

namespace {

qint64 toplam(const QList<TPusulaKalemi> &l) {
    qint64 s = 0;
    for (const TPusulaKalemi &k : l) s += k.Kurus;
    return s;
}

// The amount of the line of that name; nothing when there is none.
std::optional<qint64> kalem(const QList<TPusulaKalemi> &l, const QString &ad) {
    for (const TPusulaKalemi &k : l)
        if (k.Ad == ad) return k.Kurus;
    return std::nullopt;
}

qint64 kurus(const QSqlRecord &r, const char *kolon) { return Kurus(r.value(QLatin1String(kolon)).toDouble()); }

// Drawing at 300 dpi, where the layout is measured for a check.
QImage olcumCihazi() {
    QImage cihaz(10, 10, QImage::Format_RGB32);
    cihaz.setDotsPerMeterX(qRound(300 / 0.0254));
    cihaz.setDotsPerMeterY(qRound(300 / 0.0254));
    return cihaz;
}

// Every item inside the page's margins; every text as wide as its box at
// most, as tall as a line of it at least, and clear of every other text.
void sayfaDuzgun(const TSayfa &s, IMetinOlcer &olcer) {
    const QRectF kenar(MmNokta(10), MmNokta(10), A4Kisa - MmNokta(20), A4Uzun - MmNokta(20));
    std::vector<const TSayfaOgesi *> metinler;
    for (const TSayfaOgesi &o : s.ogeler) {
        EXPECT_TRUE(kenar.contains(o.kutu.topLeft()) && kenar.contains(o.kutu.bottomRight())) << o.metin.toStdString();
        if (o.tur != TSayfaOgesi::Metin) continue;
        EXPECT_LE(olcer.Genislik(o.metin, o.yazi), o.kutu.width() + 0.01) << o.metin.toStdString();
        EXPECT_GE(o.kutu.height() + 0.01, olcer.SatirYuksekligi(o.yazi)) << o.metin.toStdString();
        metinler.push_back(&o);
    }
    for (size_t a = 0; a < metinler.size(); ++a)
        for (size_t b = a + 1; b < metinler.size(); ++b) {
            const QRectF k = metinler[a]->kutu.intersected(metinler[b]->kutu);
            EXPECT_TRUE(k.width() < 0.01 || k.height() < 0.01)
                << metinler[a]->metin.toStdString() << " / " << metinler[b]->metin.toStdString();
        }
}

class UcretPusulasiTest : public HesapTest {
protected:
    TPusulaAyarlari ayarlar(int islemTipi, bool deneme = false) {
        TPusulaAyarlari a;
        a.KurumAdi = QStringLiteral("Çamlık Ortaokulu");
        a.Yil = islemTarihi.year();
        a.Ay = islemTarihi.month();
        a.IslemTipi = islemTipi;
        a.Deneme = deneme;
        a.OzelKesintiAdlari = {QStringLiteral("Kooperatif Aidatı")};
        a.EksikGunNedenleri = TPersonLogic::EksikGunNedenleri();
        return a;
    }
};
VELKORA_ON_BOTH_ENGINES(UcretPusulasiTest);

// Per person: the columns the payslip must show, under its name for them.
struct TVaka {
    int no;
    QVariantMap kisi;
    int icraTipi;  // -1: no order
    QVariantMap icra;
    QList<QPair<const char *, const char *>> odemeler, kesintiler;
};

TEST_P(UcretPusulasiTest, LinesAddUpToTheLedgersTotalsForUnusualItems) {
    ayar.AsgariUcretIstisnasi = 1;
    const QList<TVaka> vakalar = {
        {1, {}, 1, {{"AylikKes", 0.25}}, {{"Aylık Ücret", "AylikTutari"}}, {{"Nafaka", "NafakaKes"}}},
        {2,
         {},
         0,
         {{"AylikKes", 400}, {"Kesilecek", 1000}},
         {},
         {{"İcra Kesintisi", "IcraKes"}, {"Gelir Vergisi", "GelirVergisi"}}},
        {3,
         {{"IssizKesVar", true}},
         -1,
         {},
         {{"SGK Primi İşveren Payı", "SigKesDevlet"}, {"İşsizlik Primi İşveren Payı", "IssizKesDevlet"}},
         {{"SGK Primi İşveren Payı", "SigKesDevlet"},
          {"SGK Primi İşçi Payı", "SigKesSahis"},
          {"İşsizlik Primi İşveren Payı", "IssizKesDevlet"},
          {"İşsizlik Primi İşçi Payı", "IssizKesSahis"}}},
        {4,
         {{"Ikramiye", 5000}, {"BayramParasi", -1}},
         -1,
         {},
         {{"İkramiye", "Ikramiye"}, {"Bayram Parası", "BayramParasi"}},
         {}},
        {5,
         {{"EsYrdVar", true}, {"SendikaKes", 100}, {"BesKes", 0.03}, {"Ozel1Kes", 75}, {"KisiBorcu", 20}},
         -1,
         {},
         {{"Aile Yardımı", "AileYardimi"}},
         {{"Sendika Aidatı", "SendikaKes"}, {"Bireysel Emeklilik Katkısı", "BesKes"}, {"Şahıs Borcu", "KisiBorcu"}}},
        {6,
         {{"SigortaTipi", 2}, {"EksikGunSayisi", 2}, {"EksikGunNedeni", 1}},
         -1,
         {},
         {},
         {{"Damga Vergisi", "DamgaVergisi"}}},
    };
    QList<int> nolar;
    for (const TVaka &v : vakalar) {
        kisi(v.no, v.kisi);
        if (v.icraTipi >= 0) icra(v.no, 1, v.icraTipi, v.icra);
        nolar << v.no;
    }
    sec(nolar);
    ASSERT_EQ(hesapla(IslemTipiAylik).persons, vakalar.size());

    const QList<TUcretPusulasi> pusulalar = UcretPusulalariOku(db(), ayarlar(IslemTipiAylik));
    ASSERT_EQ(pusulalar.size(), vakalar.size());
    for (int i = 0; i < vakalar.size(); ++i) {
        const TVaka &v = vakalar[i];
        const TUcretPusulasi &p = pusulalar[i];
        SCOPED_TRACE(v.no);
        const QSqlRecord r = defter(v.no, IslemTipiAylik, 1);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(p.KayitNo, v.no);
        EXPECT_EQ(p.AdiSoyadi(), QStringLiteral("Ad%1 Soyad%1").arg(v.no));
        EXPECT_EQ(p.HakToplami, kurus(r, "HakToplami"));
        EXPECT_EQ(p.KesToplami, kurus(r, "KesToplami"));
        EXPECT_EQ(p.NetOdenen, kurus(r, "NetOdenen"));
        EXPECT_EQ(toplam(p.Odemeler), p.HakToplami);
        EXPECT_EQ(toplam(p.Kesintiler), p.KesToplami);
        // The columns explain the totals: no line is needed for a rest.
        EXPECT_FALSE(kalem(p.Odemeler, QStringLiteral("Diğer Ödemeler")));
        EXPECT_FALSE(kalem(p.Kesintiler, QStringLiteral("Diğer Kesintiler")));
        for (const auto &[ad, kolon] : v.odemeler) {
            EXPECT_NE(kurus(r, kolon), 0) << kolon;
            EXPECT_EQ(kalem(p.Odemeler, QString::fromUtf8(ad)), kurus(r, kolon)) << ad;
        }
        for (const auto &[ad, kolon] : v.kesintiler) {
            EXPECT_NE(kurus(r, kolon), 0) << kolon;
            EXPECT_EQ(kalem(p.Kesintiler, QString::fromUtf8(ad)), kurus(r, kolon)) << ad;
        }
        for (const TPusulaKalemi &k : p.Odemeler + p.Kesintiler + p.Bilgiler)
            EXPECT_NE(k.Kurus, 0) << k.Ad.toStdString();
        // The exemption and the tax before it.
        const qint64 istisna = kurus(r, "GvIstisnasi");
        if (istisna != 0) {
            EXPECT_EQ(kalem(p.Bilgiler, QStringLiteral("Asgari Ücret GV İstisnası")), istisna);
            EXPECT_EQ(kalem(p.Bilgiler, QStringLiteral("Hesaplanan Gelir Vergisi")),
                      kurus(r, "GelirVergisi") + istisna + kurus(r, "GvIadesi"));
        }
    }
    // The special deduction is shown and taken off what reaches the account.
    const TUcretPusulasi &p5 = pusulalar[4];
    EXPECT_EQ(kalem(p5.OdemedeKesilenler, QStringLiteral("Kooperatif Aidatı")), 7500);
    EXPECT_EQ(p5.HesabaAktarilacak(), p5.NetOdenen - 7500);
    EXPECT_TRUE(pusulalar[0].OdemedeKesilenler.isEmpty());
    // Missing days with their reason; the uninsured person has no premiums.
    const TUcretPusulasi &p6 = pusulalar[5];
    EXPECT_EQ(p6.EksikGun, 2);
    EXPECT_EQ(p6.EksikGunNedeni, TPersonLogic::EksikGunNedenleri().value(1));
    EXPECT_FALSE(kalem(p6.Kesintiler, QStringLiteral("SGK Primi İşçi Payı")));
    EXPECT_EQ(pusulalar[0].IsGunu, 30);
    EXPECT_EQ(pusulalar[0].SigortaGunu, 30);
    EXPECT_TRUE(pusulalar[0].EksikGunNedeni.isEmpty());

    QImage cihaz = olcumCihazi();
    TQtMetinOlcer olcer(&cihaz);
    TPusulaBasligi baslik = PusulaBasligi(ayarlar(IslemTipiAylik));
    EXPECT_EQ(baslik.Donem, QStringLiteral("Ocak 2024 - Aylık Ücret"));
    for (const TUcretPusulasi &p : pusulalar) {
        SCOPED_TRACE(p.KayitNo);
        const std::vector<TSayfa> sayfalar = PusulaSayfalari(p, baslik, olcer);
        ASSERT_EQ(sayfalar.size(), 1u);
        sayfaDuzgun(sayfalar.front(), olcer);
    }
}

// A monthly run with differences leaves three rows of the kind: the payslip
// sums them and keeps the days of the month's own row.
TEST_P(UcretPusulasiTest, DifferenceRowsAreSummedIntoOnePayslip) {
    tarih(2024, 3, 31);
    ayar.FarkEklensin = true;
    ayar.FarkGunSayisi = 10;
    ayar.FarkAySayisi = 2;
    kisi(1, {{"UcrGosTipi", 1}, {"EksikGunSayisi", 3}, {"EksikGunNedeni", 2}});
    sec({1});
    ASSERT_EQ(hesapla(IslemTipiAylik).persons, 1);
    ASSERT_EQ(sayi("Defter", "KayitNo = 1"), 3);

    const QList<TUcretPusulasi> l = UcretPusulalariOku(db(), ayarlar(IslemTipiAylik));
    ASSERT_EQ(l.size(), 1);
    const TUcretPusulasi &p = l.front();
    EXPECT_EQ(p.SatirSayisi, 3);
    qint64 hak = 0, kes = 0, net = 0;
    for (int hesapAyi : {3, 4, 5}) {
        const QSqlRecord r = defter(1, IslemTipiAylik, hesapAyi);
        ASSERT_FALSE(r.isEmpty()) << hesapAyi;
        hak += kurus(r, "HakToplami");
        kes += kurus(r, "KesToplami");
        net += kurus(r, "NetOdenen");
    }
    EXPECT_EQ(p.HakToplami, hak);
    EXPECT_EQ(p.KesToplami, kes);
    EXPECT_EQ(p.NetOdenen, net);
    EXPECT_EQ(toplam(p.Odemeler), hak);
    EXPECT_EQ(toplam(p.Kesintiler), kes);
    const QSqlRecord ay = defter(1, IslemTipiAylik, 3);
    EXPECT_EQ(p.IsGunu, ay.value("IsGunuSayisi").toInt());
    EXPECT_EQ(p.SigortaGunu, 27);
    EXPECT_EQ(p.EksikGun, 3);
    EXPECT_EQ(p.EksikGunNedeni, TPersonLogic::EksikGunNedenleri().value(2));
}

// A ledger whose totals hold more than its columns (a corrected row) gets a
// line for the rest, so that the printed lines still add up.
TEST_P(UcretPusulasiTest, TotalsBeyondTheColumnsGetALineOfTheirOwn) {
    kisi(1);
    sec({1});
    ASSERT_EQ(hesapla(IslemTipiAylik).persons, 1);
    db().Exec(QStringLiteral("UPDATE \"Defter\" SET KesToplami = KesToplami + 12.34, NetOdenen = NetOdenen - 12.34"));
    const TUcretPusulasi p = UcretPusulalariOku(db(), ayarlar(IslemTipiAylik)).value(0);
    EXPECT_EQ(kalem(p.Kesintiler, QStringLiteral("Diğer Kesintiler")), 1234);
    EXPECT_EQ(toplam(p.Kesintiler), p.KesToplami);
    EXPECT_EQ(p.KesToplami, kurus(defter(1, IslemTipiAylik, 1), "KesToplami"));
}

// Only the ticked persons of the list, in the list's order, from the trial
// tables for a trial list; other kinds and months stay out.
TEST_P(UcretPusulasiTest, TheSelectionsPersonsInItsOrderFromItsTables) {
    kisi(1, {{"PerAdi", "Zeynep"}, {"Soyadi", "Şahin"}});
    kisi(2, {{"PerAdi", "Ali"}, {"Soyadi", "Çelik"}});
    kisi(3, {{"PerAdi", "Can"}, {"Soyadi", "Ulusoy"}});
    sec({1, 2, 3}, true);
    ASSERT_EQ(hesapla(IslemTipiAylik, true).persons, 3);
    db().Exec(QStringLiteral("UPDATE \"xListeSor\" SET Selected = FALSE WHERE KayitNo = 3"));

    TPusulaAyarlari a = ayarlar(IslemTipiAylik, true);
    a.Siralama = 1;  // surname: Çelik before Şahin
    const QList<TUcretPusulasi> l = UcretPusulalariOku(db(), a);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].AdiSoyadi(), QStringLiteral("Ali Çelik"));
    EXPECT_EQ(l[1].AdiSoyadi(), QStringLiteral("Zeynep Şahin"));
    EXPECT_EQ(PusulaBasligi(a).Donem, QStringLiteral("Ocak 2024 - Aylık Ücret (deneme)"));

    EXPECT_TRUE(UcretPusulalariOku(db(), ayarlar(IslemTipiAylik)).isEmpty());  // the permanent ledger is empty
    EXPECT_TRUE(UcretPusulalariOku(db(), ayarlar(IslemTipiEkOdeme, true)).isEmpty());
}

// Every line a ledger row can have, with large amounts and a long special
// deduction name, still fits one page; a payslip longer than any row can
// make goes on to a second page and loses no line.
TEST(UcretPusulasiDizgi, TheFullestPayslipFitsAPageAndALongerOneGoesOn) {
    TUcretPusulasi p;
    p.KayitNo = 1234;
    p.PerAdi = QStringLiteral("Muhammed Mustafa");
    p.Soyadi = QStringLiteral("Çağlayangilören");
    p.KimlikNo = QStringLiteral("10000000146");
    p.Unvani = QStringLiteral("Şube Müdürü Yardımcısı");
    p.Iban = QStringLiteral("TR330006100519786457841326");
    p.EksikGun = 12;
    p.EksikGunNedeni = QStringLiteral("Disiplin cezası");
    const auto kalemler = [](int n, const QString &ad) {
        QList<TPusulaKalemi> l;
        for (int i = 0; i < n; ++i) l.append({QStringLiteral("%1 %2 Yıpranma Tazminatı").arg(ad).arg(i), 123456789012});
        return l;
    };
    p.Odemeler = kalemler(28, QStringLiteral("Ödeme"));
    p.Kesintiler = kalemler(17, QStringLiteral("Kesinti"));
    p.Bilgiler = kalemler(20, QStringLiteral("Bilgi"));
    p.OdemedeKesilenler = {
        {QStringLiteral("Öğretmenler Yardımlaşma ve Dayanışma Derneği Kooperatifi Aidatı ve Borcu"), 1},
        {QStringLiteral("Lojman"), 2},
        {QStringLiteral("Kreş"), 3},
        {QStringLiteral("Spor"), 4}};
    p.SatirSayisi = 3;
    TPusulaBasligi b;
    b.Kurum = QStringLiteral("Çamlık Şehit Öğretmen Ayşegül Küçükoğlu Mesleki ve Teknik Anadolu Lisesi Müdürlüğü");
    b.Donem = QStringLiteral("Aralık 2024 - Ek Ödemeler");
    QImage cihaz = olcumCihazi();
    TQtMetinOlcer olcer(&cihaz);
    const std::vector<TSayfa> bir = PusulaSayfalari(p, b, olcer);
    ASSERT_EQ(bir.size(), 1u);
    sayfaDuzgun(bir.front(), olcer);

    p.Odemeler = kalemler(70, QStringLiteral("Ödeme"));
    p.Bilgiler = kalemler(40, QStringLiteral("Bilgi"));
    const std::vector<TSayfa> uzun = PusulaSayfalari(p, b, olcer);
    ASSERT_GE(uzun.size(), 2u);
    QStringList metinler;
    for (const TSayfa &s : uzun) {
        sayfaDuzgun(s, olcer);
        EXPECT_EQ(s.sayfaSayisi, int(uzun.size()));
        for (const TSayfaOgesi &o : s.ogeler) metinler << o.metin;
    }
    EXPECT_TRUE(metinler.contains(QStringLiteral("ÖDEMELER (devam)")));
    for (const TPusulaKalemi &k : p.Odemeler + p.Kesintiler + p.Bilgiler)
        EXPECT_EQ(metinler.count(k.Ad), 1) << k.Ad.toStdString();
    EXPECT_EQ(metinler.count(QStringLiteral("Hak Toplamı")), 1);
    EXPECT_EQ(metinler.count(QStringLiteral("Net Ödenen")), 1);
}

TEST(UcretPusulasiDosyaAdi, NamesAreSafeInAPath) {
    const struct {
        const char *adi, *soyadi, *dosya;
    } vakalar[] = {
        {"Ayşe", "Yılmaz", "0012 Ayşe Yılmaz.pdf"},
        {"Ali", "Kaya/Demir", "0012 Ali Kaya_Demir.pdf"},
        {"..\\..", "x", "0012 _.. x.pdf"},
        {"Ca\x01n\n", "\tÖz:*?", "0012 Ca n Öz___.pdf"},
        {"..", "", "0012.pdf"},
        {"", "", "0012.pdf"},
    };
    for (const auto &v : vakalar) {
        TUcretPusulasi p;
        p.KayitNo = 12;
        p.PerAdi = QString::fromUtf8(v.adi);
        p.Soyadi = QString::fromUtf8(v.soyadi);
        EXPECT_EQ(p.DosyaAdi(), QString::fromUtf8(v.dosya)) << v.adi << "|" << v.soyadi;
    }
    EXPECT_EQ(PusulaTutari(123456789), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(PusulaTutari(-5), QStringLiteral("-0,05"));
}

}  // namespace
