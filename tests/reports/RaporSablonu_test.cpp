// The template file: what it keeps, and the named faults of a bad one.
#include "reports/RaporSablonu.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestEnv.h"

namespace {
TRaporSablonu OrnekSablon() {
    TRaporSablonu s;
    s.yazar = QStringLiteral("Velkora");
    s.etiket = QStringLiteral("v2");
    s.yatay = true;
    s.solKenar = 12;
    s.punto = 7.5;
    s.raporBasligi.html = QStringLiteral("<b>{{KurumunAdi}}</b> Ücret Bordrosu");
    s.sayfaAltligi.html = QStringLiteral("Düzenleyen");
    s.sayfaAltligi.yukseklik = 8;
    s.grupAlani = QStringLiteral("Birim");
    s.grupBasligi.html = QStringLiteral("{{Birim}}");
    s.grupAltligiEtiketi = QStringLiteral("{{Birim}} Toplamı");
    s.veriKumesi = QStringLiteral("TableX");
    TRaporKolonu k;
    k.baslik = QStringLiteral("Adı Soyadı");
    k.alan = QStringLiteral("{{Adi}} {{Soyadi}}");
    k.genislik = 45;
    s.kolonlar << k;
    k.baslik = QStringLiteral("Net Ödenen");
    k.alan = QStringLiteral("Net");
    k.hiza = THiza::Sag;
    k.bicimMetni = QStringLiteral("sayi:2:bos");
    k.toplam = true;
    QString h;
    BicimCoz(k.bicimMetni, k.bicim, h);
    s.kolonlar << k;
    s.imzalar << QStringLiteral("Tahakkuk Memuru<br>{{Memur}}") << QStringLiteral("Gerçekleştirme Görevlisi");
    return s;
}
}  // namespace

TEST(RaporSablonu, YazilanOkunur) {
    QTemporaryDir dir;
    const QString yol = dir.filePath("Bordro.vkr");
    const TRaporSablonu s = OrnekSablon();
    QString hata;
    ASSERT_TRUE(SablonYaz(yol, s, hata)) << hata.toStdString();
    TRaporSablonu o;
    ASSERT_TRUE(SablonOku(yol, o, hata)) << hata.toStdString();
    EXPECT_EQ(o.yazar, s.yazar);
    EXPECT_EQ(o.etiket, s.etiket);
    EXPECT_TRUE(o.yatay);
    EXPECT_EQ(o.solKenar, 12);
    EXPECT_EQ(o.punto, 7.5);
    EXPECT_EQ(o.raporBasligi.html, s.raporBasligi.html);
    EXPECT_EQ(o.sayfaAltligi.yukseklik, 8);
    EXPECT_EQ(o.grupAlani, "Birim");
    EXPECT_EQ(o.grupAltligiEtiketi, s.grupAltligiEtiketi);
    EXPECT_EQ(o.veriKumesi, "TableX");
    ASSERT_EQ(o.kolonlar.size(), 2);
    EXPECT_EQ(o.kolonlar[0].alan, "{{Adi}} {{Soyadi}}");
    EXPECT_EQ(o.kolonlar[1].hiza, THiza::Sag);
    EXPECT_TRUE(o.kolonlar[1].toplam);
    EXPECT_EQ(o.kolonlar[1].bicim.tur, TBicim::Sayi);
    EXPECT_TRUE(o.kolonlar[1].bicim.sifirBos);
    EXPECT_EQ(o.imzalar, s.imzalar);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Bordro.vkr"});
}

TEST(RaporSablonu, HatalarYeriyleBildirilir) {
    struct Durum {
        const char *metin;
        const char *yer;  // must appear in the message
    } durumlar[] = {
        {"{\"bicim\": \"velkora-rapor\",\n \"surum\": 1,\n \"sayfa\": {\"yon\": \"dikey\",}\n}", "satır 3"},
        {"[1, 2]", "JSON nesnesi değil"},
        {"{\"bicim\": \"baska\", \"surum\": 1}", "\"bicim\""},
        {"{\"bicim\": \"velkora-rapor\", \"surum\": 7}", "\"surum\""},
        {"{\"bicim\": \"velkora-rapor\", \"surum\": 1, \"sayfa\": {\"yon\": \"yan\"}}", "\"sayfa.yon\""},
        {"{\"bicim\": \"velkora-rapor\", \"surum\": 1, \"sayfa\": {\"punto\": \"8\"}}", "\"sayfa.punto\""},
        {"{\"bicim\": \"velkora-rapor\", \"surum\": 1, \"bantlar\": {\"ozet\": {\"html\": \"{{#a}}x\"}}}",
         "\"bantlar.ozet.html\""},
        {"{\"bicim\": \"velkora-rapor\", \"surum\": 1, \"bantlar\": {\"detay\": {\"kolonlar\": [{\"alan\": \"A\"}, "
         "{\"alan\": \"B\", \"hiza\": \"sag\", \"bicim\": \"sayi:x\"}]}}}",
         "\"bantlar.detay.kolonlar[2].bicim\""},
        {"{\"bicim\": \"velkora-rapor\", \"surum\": 1, \"bantlar\": {\"detay\": {\"kolonlar\": [{\"alan\": \"A\", "
         "\"toplam\": true}]}}}",
         "\"bantlar.detay.kolonlar[1].toplam\""},
        {"{\"bicim\": \"velkora-rapor\", \"surum\": 1, \"bantlar\": {\"detay\": {\"veri\": \"Table2\"}}}",
         "\"bantlar.detay.veri\""},
        {"{\"bicim\": \"velkora-rapor\", \"surum\": 1, \"bantlar\": {\"imza\": [\"a\", 3]}}", "\"bantlar.imza[2]\""},
    };
    for (const auto &d : durumlar) {
        TRaporSablonu s;
        s.yazar = QStringLiteral("eski");
        QString hata;
        EXPECT_FALSE(SablonCoz(QByteArray(d.metin), QStringLiteral("Bordro.vkr"), s, hata)) << d.metin;
        EXPECT_TRUE(hata.contains(u"Bordro.vkr")) << hata.toStdString();
        EXPECT_TRUE(hata.contains(QString::fromUtf8(d.yer))) << hata.toStdString();
        EXPECT_EQ(s.yazar, "eski");  // a failed read leaves the template alone
    }
    TRaporSablonu s;
    QString hata;
    EXPECT_FALSE(SablonOku(QStringLiteral("/yok/Bordro.vkr"), s, hata));
    EXPECT_TRUE(hata.startsWith(u"Rapor şablonu okunamadı: /yok/Bordro.vkr")) << hata.toStdString();
}
