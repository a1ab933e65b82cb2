// Pagination on a measurer with fixed glyph widths: rows kept whole, page
// and carried sums that add up to the grand total, group sums, a row taller
// than a page, landscape.
#include "reports/RaporDizgi.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "TestEnv.h"
#include "reports/RaporDisaAktar.h"

namespace {
// Every letter half the font size wide, lines 1.25 times the size; HTML has
// one line per <br> plus one.
class SabitOlcer : public IMetinOlcer {
public:
    double Genislik(const QString &m, const TYazitipi &y) override { return m.size() * y.punto * 0.5; }
    double SatirYuksekligi(const TYazitipi &y) override { return y.punto * 1.25; }
    double HtmlYuksekligi(const QString &html, double, const TYazitipi &y) override {
        if (html.trimmed().isEmpty()) return 0;
        return (html.count(QStringLiteral("<br")) + 1) * SatirYuksekligi(y);
    }
};

TRaporSablonu Bordro() {
    TRaporSablonu s;
    s.raporBasligi.html = QStringLiteral("<b>{{KurumunAdi}}</b><br>{{Donem}} Ücret Bordrosu");
    s.sayfaBasligi.html = QStringLiteral("Sayfa başı");
    s.kolonlar << RaporKolonu("Sıra", "No", 12) << RaporKolonu("Adı Soyadı", "{{Adi}} {{Soyadi}}", 50)
               << RaporKolonu("Birim", "Birim", 30) << RaporKolonu("Brüt", "Brut", 30, "sayi:2", true)
               << RaporKolonu("Net Ödenen", "Net", 30, "sayi:2", true);
    return s;
}

// Amounts with odd kuruş, some with sub-kuruş parts, in row order.
TRaporVerisi Veri(int satirlar, int birimBoyu = 0) {
    TRaporVerisi v;
    v.table1 = TRaporTablosu({"No", "Adi", "Soyadi", "Birim", "Brut", "Net"});
    for (int i = 1; i <= satirlar; ++i) {
        const QString birim =
            birimBoyu > 0 ? QStringLiteral("Birim %1").arg((i - 1) / birimBoyu + 1) : QStringLiteral("Merkez");
        v.table1.SatirEkle({i, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz %1").arg(i), birim, 30000.0 + i * 13.37,
                            21000.0 + i * 7.011});
    }
    v.degiskenler.insert(QStringLiteral("KurumunAdi"), QStringLiteral("Çamlık Ortaokulu"));
    v.degiskenler.insert(QStringLiteral("Donem"), QStringLiteral("Ocak 2026"));
    return v;
}

struct Toplanan {
    std::vector<TSayfa> sayfalar;
    TDizgiSonucu sonuc;
};

Toplanan Diz(const TRaporSablonu &s, const TRaporVerisi &v) {
    SabitOlcer o;
    Toplanan t;
    QString hata;
    EXPECT_TRUE(RaporDiz(
        s, v, o,
        [&](const TSayfa &p) {
            t.sayfalar.push_back(p);
            return true;
        },
        &t.sonuc, hata))
        << hata.toStdString();
    return t;
}

QStringList Metinler(const TSayfa &p) {
    QStringList l;
    for (const auto &o : p.ogeler)
        if (o.tur != TSayfaOgesi::Kutu) l << o.metin;
    return l;
}

// Text items of a row whose label is `etiket`, as (label, amounts...).
QStringList EtiketliSatir(const TSayfa &p, const QString &etiket) {
    QStringList l;
    for (size_t i = 0; i < p.ogeler.size(); ++i) {
        if (p.ogeler[i].metin != etiket) continue;
        const double y = p.ogeler[i].kutu.y();
        for (const auto &o : p.ogeler)
            if (o.tur == TSayfaOgesi::Metin && qAbs(o.kutu.y() - y) < 0.01) l << o.metin;
        return l;
    }
    return l;
}
}  // namespace

TEST(RaporDizgi, SayfaVeDevredenToplamlariGenelToplamaEsit) {
    const TRaporVerisi v = Veri(130);
    const Toplanan t = Diz(Bordro(), v);
    const int n = static_cast<int>(t.sayfalar.size());
    ASSERT_GE(n, 3);
    EXPECT_EQ(t.sonuc.sayfaSayisi, n);

    // The grand total from the data itself, in kuruş.
    qint64 brut = 0, net = 0;
    for (qsizetype i = 0; i < v.table1.SatirSayisi(); ++i) {
        brut += OndalikBirim(v.table1.Deger(i, 4).toDouble(), 2);
        net += OndalikBirim(v.table1.Deger(i, 5).toDouble(), 2);
    }
    ASSERT_EQ(t.sonuc.genelToplam, (std::vector<qint64>{brut, net}));

    std::vector<qint64> toplam(2, 0);
    int satirlar = 0;
    for (int i = 0; i < n; ++i) {
        const TSayfa &p = t.sayfalar[static_cast<size_t>(i)];
        EXPECT_EQ(p.no, i + 1);
        EXPECT_EQ(p.sayfaSayisi, n);
        for (int c = 0; c < 2; ++c) toplam[c] += p.sayfaToplami[c];
        EXPECT_EQ(p.devreden, toplam) << "sayfa " << i + 1;
        const QStringList m = Metinler(p);
        EXPECT_TRUE(m.contains(QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(n)));
        EXPECT_EQ(EtiketliSatir(p, "Sayfa Toplamı"),
                  (QStringList{"Sayfa Toplamı", BirimBicimle(p.sayfaToplami[0]), BirimBicimle(p.sayfaToplami[1])}));
        if (i + 1 < n) {
            EXPECT_EQ(EtiketliSatir(p, "Nakli Yekün"),
                      (QStringList{"Nakli Yekün", BirimBicimle(toplam[0]), BirimBicimle(toplam[1])}));
            // Brought forward at the top of the next page.
            EXPECT_EQ(EtiketliSatir(t.sayfalar[static_cast<size_t>(i + 1)], "Önceki Sayfadan Devreden"),
                      (QStringList{"Önceki Sayfadan Devreden", BirimBicimle(toplam[0]), BirimBicimle(toplam[1])}));
        } else {
            EXPECT_TRUE(EtiketliSatir(p, "Nakli Yekün").isEmpty());
            EXPECT_EQ(EtiketliSatir(p, "Genel Toplam"),
                      (QStringList{"Genel Toplam", BirimBicimle(brut), BirimBicimle(net)}));
        }
        EXPECT_EQ(i == 0, m.contains("<b>Çamlık Ortaokulu</b><br>Ocak 2026 Ücret Bordrosu"));
        EXPECT_EQ(EtiketliSatir(p, "Önceki Sayfadan Devreden").isEmpty(), i == 0);
        // Every item lies on the paper, inside the bottom margin.
        for (const auto &o : p.ogeler) {
            EXPECT_GE(o.kutu.top(), 0);
            EXPECT_LE(o.kutu.bottom(), p.yukseklik - MmNokta(10) + 0.01) << o.metin.toStdString();
        }
        satirlar += static_cast<int>(m.filter(QRegularExpression("^Ayşe Yılmaz \\d+$")).size());
    }
    EXPECT_EQ(toplam, t.sonuc.genelToplam);
    EXPECT_EQ(satirlar, 130);  // each row exactly once
}

TEST(RaporDizgi, GrupToplamlari) {
    TRaporSablonu s = Bordro();
    s.grupAlani = QStringLiteral("Birim");
    s.grupBasligi.html = QStringLiteral("<b>{{Birim}}</b>");
    const TRaporVerisi v = Veri(100, 30);  // groups of 30, 30, 30, 10
    const Toplanan t = Diz(s, v);
    for (int g = 0; g < 4; ++g) {
        qint64 net = 0;
        for (int i = g * 30; i < std::min(100, g * 30 + 30); ++i)
            net += OndalikBirim(v.table1.Deger(i, 5).toDouble(), 2);
        const QString etiket = QStringLiteral("Birim %1 Toplamı").arg(g + 1);
        QStringList bulunan;
        int baslik = 0;
        for (const auto &p : t.sayfalar) {
            if (bulunan.isEmpty()) bulunan = EtiketliSatir(p, etiket);
            baslik += Metinler(p).count(QStringLiteral("<b>Birim %1</b>").arg(g + 1));
        }
        ASSERT_EQ(bulunan.size(), 3) << etiket.toStdString();
        EXPECT_EQ(bulunan[2], BirimBicimle(net)) << etiket.toStdString();
        EXPECT_EQ(baslik, 1);
    }
    // The group heading is never the last thing above the page foot.
    for (const auto &p : t.sayfalar) {
        double baslikY = -1, sonSatirY = -1;
        for (const auto &o : p.ogeler) {
            if (o.tur == TSayfaOgesi::Html && o.metin.startsWith(u"<b>Birim")) baslikY = o.kutu.y();
            if (o.metin.startsWith(u"Ayşe")) sonSatirY = std::max(sonSatirY, o.kutu.y());
        }
        if (baslikY >= 0) {
            EXPECT_GT(sonSatirY, baslikY);
        }
    }
}

TEST(RaporDizgi, SayfadanUzunSatirBolunur) {
    TRaporSablonu s = Bordro();
    TRaporVerisi v = Veri(3);
    // Row 2 has a name of many lines: longer than a whole page.
    QStringList kelimeler;
    for (int i = 0; i < 400; ++i) kelimeler << QStringLiteral("uzun%1").arg(i);
    TRaporTablosu t({"No", "Adi", "Soyadi", "Birim", "Brut", "Net"});
    for (qsizetype i = 0; i < v.table1.SatirSayisi(); ++i) {
        auto r = v.table1.Satir(i);
        if (i == 1) r[2] = kelimeler.join(u' ');
        t.SatirEkle(r);
    }
    v.table1 = t;
    const Toplanan d = Diz(s, v);
    ASSERT_GE(d.sayfalar.size(), 2u);
    // Every word printed once, in order, across the pages.
    QStringList basilan;
    int tutarlar = 0;
    const QString brut2 = SayiBicimle(v.table1.Deger(1, 4).toDouble());
    for (const auto &p : d.sayfalar) {
        // The page that holds only row 2's first part sums to its amount.
        if (EtiketliSatir(p, "Sayfa Toplamı").value(1) == brut2) --tutarlar;
        for (const auto &o : p.ogeler) {
            if (o.tur != TSayfaOgesi::Metin) continue;
            if (o.metin == brut2) ++tutarlar;
            for (const QString &w : o.metin.split(u' '))
                if (w.startsWith(u"uzun")) basilan << w;
            EXPECT_LE(o.kutu.bottom(), p.yukseklik - MmNokta(10) + 0.01);
        }
    }
    EXPECT_EQ(basilan, kelimeler);
    EXPECT_EQ(tutarlar, 1);  // the amount once, not on each part
    qint64 brut = 0;
    for (int i = 0; i < 3; ++i) brut += OndalikBirim(v.table1.Deger(i, 4).toDouble(), 2);
    EXPECT_EQ(d.sonuc.genelToplam[0], brut);
}

TEST(RaporDizgi, SatirlarBolunmezVeYatayDahaAzSatirAlir) {
    for (bool yatay : {false, true}) {
        TRaporSablonu s = Bordro();
        s.yatay = yatay;
        const Toplanan t = Diz(s, Veri(200));
        for (const auto &p : t.sayfalar) {
            EXPECT_NEAR(p.genislik, yatay ? A4Uzun : A4Kisa, 0.01);
            EXPECT_NEAR(p.yukseklik, yatay ? A4Kisa : A4Uzun, 0.01);
            // Boxes of one row have one top and one height: no row is cut.
            for (const auto &o : p.ogeler) EXPECT_LE(o.kutu.right(), p.genislik - MmNokta(10) + 0.01);
        }
        if (yatay) {
            EXPECT_GT(t.sayfalar.size(), Diz(Bordro(), Veri(200)).sayfalar.size());
        }
    }
}

TEST(RaporDizgi, EksikAlanAdiylaBildirilir) {
    TRaporSablonu s = Bordro();
    s.kolonlar << RaporKolonu("Kesinti", "Kesinti", 20, "sayi:2", true);
    SabitOlcer o;
    QString hata;
    int sayfa = 0;
    EXPECT_FALSE(RaporDiz(
        s, Veri(5), o, [&](const TSayfa &) { return ++sayfa > 0; }, nullptr, hata));
    EXPECT_EQ(sayfa, 0);
    EXPECT_TRUE(hata.contains(u"\"Kesinti\"")) << hata.toStdString();
    EXPECT_TRUE(hata.contains(u"6. kolon")) << hata.toStdString();
}

TEST(RaporDizgi, BosVeriTekSayfa) {
    const Toplanan t = Diz(Bordro(), Veri(0));
    ASSERT_EQ(t.sayfalar.size(), 1u);
    EXPECT_TRUE(Metinler(t.sayfalar[0]).contains(QStringLiteral("Kayıt yok")));
    EXPECT_EQ(EtiketliSatir(t.sayfalar[0], "Genel Toplam"), (QStringList{"Genel Toplam", "0,00", "0,00"}));
}

TEST(RaporDizgi, SayfayiDolduranBaslikRaporuBitirir) {
    // A page header that leaves no room for a row must not make pages forever.
    TRaporSablonu s = Bordro();
    s.sayfaBasligi.html = QStringLiteral("satır<br>").repeated(80);
    const Toplanan t = Diz(s, Veri(5));
    ASSERT_FALSE(t.sayfalar.empty());
    EXPECT_LE(t.sayfalar.size(), 10u);
    int satirlar = 0;
    for (const auto &p : t.sayfalar) satirlar += static_cast<int>(Metinler(p).filter(u"Ayşe Yılmaz").size());
    EXPECT_EQ(satirlar, 5);
}

TEST(RaporDizgi, DarKolondakiTutarKucultulurKesilmez) {
    TRaporSablonu s;
    s.kolonlar << RaporKolonu("Ad", "Adi", 30) << RaporKolonu("Net", "Net", 12, "sayi:2", true);
    TRaporVerisi v;
    v.table1 = TRaporTablosu({"Adi", "Net"});
    v.table1.SatirEkle({QStringLiteral("Ömer"), 1234567.89});
    const Toplanan t = Diz(s, v);
    SabitOlcer o;
    int bakilan = 0;
    for (const auto &p : t.sayfalar)
        for (const auto &x : p.ogeler)
            if (x.tur == TSayfaOgesi::Metin && x.metin == "1.234.567,89") {
                EXPECT_LE(o.Genislik(x.metin, x.yazi), x.kutu.width() + 0.01);
                ++bakilan;
            }
    EXPECT_EQ(bakilan, 3);  // the row, the page sum and the grand total
}

namespace {
// A small template whose summary swells, through a long variable, to more
// than a page can hold: laid out or exported, it is refused in Turkish.
TEST(RaporDizgi, ABandThatSwellsBeyondAnyPageIsRefused) {
    TRaporSablonu s = Bordro();
    s.ozet.html = QStringLiteral("{{Uzun}}").repeated(30);
    TRaporVerisi v = Veri(3);
    v.degiskenler.insert(QStringLiteral("Uzun"), QString(100 * 1024, u'x'));
    SabitOlcer o;
    QString hata;
    int sayfa = 0;
    EXPECT_FALSE(RaporDiz(
        s, v, o, [&](const TSayfa &) { return ++sayfa > 0; }, nullptr, hata));
    EXPECT_EQ(sayfa, 0);
    EXPECT_TRUE(hata.contains(QStringLiteral("uzun metin üretiyor"))) << hata.toStdString();
    TAktarimTablosu t;
    hata.clear();
    EXPECT_FALSE(AktarimTablosu(s, v, t, hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("uzun metin üretiyor"))) << hata.toStdString();
    // Just inside the cap the report is made.
    s.ozet.html = QStringLiteral("{{Uzun}}").repeated(10);
    EXPECT_TRUE(RaporDiz(
        s, v, o, [](const TSayfa &) { return true; }, nullptr, hata))
        << hata.toStdString();
}
}  // namespace
