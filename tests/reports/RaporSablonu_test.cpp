// The template file: what it keeps, and the named faults of a bad one.
#include "reports/RaporSablonu.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "TestEnv.h"

namespace {
// Gives every field the round trip compares a value of its own: margins, font size, bands,
// grouping, data set, two columns and signatures.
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
    // Parses the format text into k.bicim, ignoring the error string. The round trip then expects
    // a number format with the zero-as-blank flag.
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
    // Writes with SablonYaz and reads back into a fresh template, so every equal field must have
    // come through the file.
    ASSERT_TRUE(SablonYaz(yol, s, hata)) << hata.toStdString();
    TRaporSablonu o;
    ASSERT_TRUE(SablonOku(yol, o, hata)) << hata.toStdString();
    EXPECT_EQ(o.yazar, s.yazar);
    EXPECT_EQ(o.etiket, s.etiket);
    EXPECT_TRUE(o.yatay);
    EXPECT_EQ(o.solKenar, 12);
    // 7.5 is exactly representable, so the double compares exactly.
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

// Each case pairs a bad file with a text its message must contain. The first case has a trailing
// comma on its third line and must be reported by line number. The rest name the JSON path of the
// fault. Array positions in messages count from 1: kolonlar[2] and imza[2] are each the second
// element.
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
    // A fresh template with a marked author each time, so a failing parse can be checked for
    // leaving it untouched.
    for (const auto &d : durumlar) {
        TRaporSablonu s;
        s.yazar = QStringLiteral("eski");
        QString hata;
        // The name is passed only to appear in the messages; no file is read here.
        EXPECT_FALSE(SablonCoz(QByteArray(d.metin), QStringLiteral("Bordro.vkr"), s, hata)) << d.metin;
        EXPECT_TRUE(hata.contains(u"Bordro.vkr")) << hata.toStdString();
        EXPECT_TRUE(hata.contains(QString::fromUtf8(d.yer))) << hata.toStdString();
        EXPECT_EQ(s.yazar, "eski");  // a failed read leaves the template alone
    }
    // A path that cannot be opened fails SablonOku with a message that begins with a fixed prefix
    // followed by the path.
    TRaporSablonu s;
    QString hata;
    EXPECT_FALSE(SablonOku(QStringLiteral("/yok/Bordro.vkr"), s, hata));
    EXPECT_TRUE(hata.startsWith(u"Rapor şablonu okunamadı: /yok/Bordro.vkr")) << hata.toStdString();
}

// Templates made to exhaust the renderers: each is refused at once, naming
// the file, and one just inside the limits is still read.
TEST(RaporSablonu, HostileTemplatesAreRefusedBeforeTheyAreRendered) {
    // tekrar repeats a Latin-1 fragment n times. ozetli wraps HTML into an otherwise valid file
    // holding only a summary band, so the band's content is the only thing at fault.
    const auto tekrar = [](const char *parca, int n) { return QString::fromLatin1(parca).repeated(n); };
    const auto ozetli = [](const QString &html) {
        QJsonObject ozet{{QStringLiteral("html"), html}};
        QJsonObject kok{{QStringLiteral("bicim"), QStringLiteral("velkora-rapor")},
                        {QStringLiteral("surum"), 1},
                        {QStringLiteral("bantlar"), QJsonObject{{QStringLiteral("ozet"), ozet}}}};
        return QJsonDocument(kok).toJson(QJsonDocument::Compact);
    };
    QJsonArray kolonlar;
    // 101 columns, one more than the limit the expected message names.
    for (int i = 0; i < 101; ++i) kolonlar.append(QJsonObject{{QStringLiteral("alan"), QStringLiteral("A")}});
    const QByteArray cokKolon =
        QJsonDocument(
            QJsonObject{{QStringLiteral("bicim"), QStringLiteral("velkora-rapor")},
                        {QStringLiteral("surum"), 1},
                        {QStringLiteral("bantlar"),
                         QJsonObject{{QStringLiteral("detay"), QJsonObject{{QStringLiteral("kolonlar"), kolonlar}}}}}})
            .toJson();
    // Each case must be refused with the given reason. The pairs 17 sections → "bölümler 16" and 5
    // tables → "tablolar 4" fix the limits at 16 sections and 4 tables. The huge cases (30 000
    // sections, 200 000 divs, 100 000 paragraphs, a band of 1100 × 1024 characters) must fail on
    // their limits too. A Mustache delimiter change is refused outright.
    const struct {
        const char *ad;
        QByteArray metin;
        const char *neden;
    } durumlar[] = {
        {"30 000 nested sections", ozetli(tekrar("{{#a}}", 30000) + tekrar("{{/a}}", 30000)), "bölümler"},
        {"17 nested sections", ozetli(tekrar("{{#a}}", 17) + tekrar("{{/a}}", 17)), "bölümler 16"},
        {"changed delimiters", ozetli(QStringLiteral("{{=<% %>=}}<%#a%>x<%/a%>")), "ayraç"},
        {"3 000 nested tables", ozetli(tekrar("<table><tr><td>", 3000)), "tablolar"},
        {"5 nested tables", ozetli(tekrar("<table><tr><td>", 5) + tekrar("</td></tr></table>", 5)), "tablolar 4"},
        {"200 000 nested divs", ozetli(tekrar("<div>", 200000)), "HTML etiketleri"},
        {"100 000 paragraphs side by side", ozetli(tekrar("<p>x</p>", 100000)), "en çok 5000 HTML etiketi"},
        {"a band beyond the size", ozetli(QString(1100 * 1024, u'x')), "çok büyük"},
        {"101 columns", cokKolon, "en çok 100 kolon"},
    };
    // Every refusal names the file and carries its reason.
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TRaporSablonu s;
        QString hata;
        EXPECT_FALSE(SablonCoz(d.metin, QStringLiteral("Saldiri.vkr"), s, hata));
        EXPECT_TRUE(hata.contains(u"Saldiri.vkr")) << hata.toStdString();
        EXPECT_TRUE(hata.contains(QString::fromUtf8(d.neden))) << hata.toStdString();
    }
    // Closed elements, line breaks and comments do not count as nesting.
    TRaporSablonu s;
    QString hata;
    // Sits exactly at 16 sections and 4 tables, and 500 repeats of a paragraph with two line
    // breaks and a commented `<div>` keep it under the 5000-tag cap. It must parse, so the limits
    // are inclusive.
    const QString sinirda = tekrar("{{#a}}", 16) + tekrar("{{/a}}", 16) + tekrar("<table><tr><td>", 4) +
                            tekrar("</td></tr></table>", 4) + tekrar("<p>x<br>y<br/></p><!-- <div> -->", 500);
    // The template s from here on is reused for the file-size check.
    EXPECT_TRUE(SablonCoz(ozetli(sinirda), QStringLiteral("Sinirda.vkr"), s, hata)) << hata.toStdString();

    // A file beyond the size is not read whole.
    QTemporaryDir dir;
    // A 2 MiB band written to disk must be refused by SablonOku by file size. The message has its
    // own prefix followed by the path, unlike the band-size message above.
    const QString yol = dir.filePath(QStringLiteral("Buyuk.vkr"));
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ozetli(QString(2 * 1024 * 1024, u'x')));
    f.close();
    EXPECT_FALSE(SablonOku(yol, s, hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("Rapor şablonu çok büyük: ") + yol)) << hata.toStdString();
}
