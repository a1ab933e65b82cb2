/*
 * Tests the free functions of LibDovrik. Most are pure calls on literals: text padding and
 * replacing, Turkish case, Windows-1254 and code page 857 bytes, encoding detection, field
 * splitting, month and elapsed-time arithmetic, and name joining. Only the list, DosyaAc and
 * address tests touch the file system, QDesktopServices or the network interfaces. Many tests are
 * tables traced by SCOPED_TRACE or streamed case names. The moc include at the end is needed
 * because UrlCatcher declares Q_OBJECT in this file.
 */
#include "components/LibDovrik.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "components/ui/DosyaAc.h"

using namespace LibDovrik;

namespace {
// Turns results into std::string, so EXPECT_EQ compares them with plain literals and prints
// readable text on failure.
std::string s(const QString &q) { return q.toStdString(); }
}  // namespace

TEST(LibDovrik, TextHelpers) {
    EXPECT_EQ(s(TirnakIcine("Ali Veli", '\'')), "'Ali Veli'");
    // An empty text gets no separator added.
    EXPECT_EQ(s(SonaEkle("", '\\')), "");
    EXPECT_EQ(s(SonaEkle("Data\\", '\\')), "Data\\");
    EXPECT_EQ(s(SonaEkle("Data", '\\')), "Data\\");
    EXPECT_EQ(s(SolaDoldur("7", 3, '0')), "007");
    // SolaDoldur pads but never cuts a longer text.
    EXPECT_EQ(s(SolaDoldur("12345", 3, '0')), "12345");
    EXPECT_EQ(s(SayiDoldur(42, 5, ' ')), "   42");
    // The number's text "-5" is padded as it stands, so the fill character goes before the minus
    // sign.
    EXPECT_EQ(s(SayiDoldur(-5, 3, '0')), "0-5");
    // The longer letter list is cut; only the first occurrence in the source counts.
    EXPECT_EQ(s(HarfCevir("abcab", "aab", "xyz")), "xzcxz");
    // Traced: the letter lists are cut to the shorter length, one, so only a becomes X.
    EXPECT_EQ(s(HarfCevir("abc", "abc", "X")), "Xbc");
    EXPECT_EQ(DizideAra("b", {"a", "b", "b"}), 1);
    // The search is case-sensitive.
    EXPECT_EQ(DizideAra("B", {"a", "b"}), -1);
    // The year is padded to four digits, and the separator may be given as a string or a
    // character.
    EXPECT_EQ(s(TarihMetni(QDate(987, 3, 4), "-")), "0987-03-04");
    EXPECT_EQ(s(TarihMetni(QDate(2024, 12, 31), '.')), "2024.12.31");
}

TEST(LibDovrik, AnOfficeAsTheAddresseeOfALetter) {
    const struct {
        const char *ad, *hitap;
    } durumlar[] = {
        {"Çankaya Malmüdürlüğü", "Çankaya Malmüdürlüğüne"},
        {"Ankara Saymanlığı", "Ankara Saymanlığına"},
        {" Kadıköy Malmüdürlüğü ", "Kadıköy Malmüdürlüğüne"},
        {"ÇANKAYA MALMÜDÜRLÜĞÜ", "ÇANKAYA MALMÜDÜRLÜĞÜNE"},
        {"Muhasebe Birimi", "Muhasebe Birimine"},
        {"Defterdarlık", "Defterdarlık'a"},
        {"Saymanlık (1234)", "Saymanlık (1234)"},
        {"", ""},
    };
    // The suffix follows the case of the name ("MALMÜDÜRLÜĞÜNE"). Surrounding spaces are trimmed.
    // A name ending in a parenthesis, and an empty name, come back unchanged.
    for (const auto &d : durumlar)
        EXPECT_EQ(LibDovrik::YonelmeHali(QString::fromUtf8(d.ad)), QString::fromUtf8(d.hitap)) << d.ad;
}

TEST(LibDovrik, TurkishCase) {
    struct Case {
        QChar in;
        QChar lower;
        QChar upper;
    };
    const Case cases[] = {
        {u'I', u'ı', u'I'}, {u'İ', u'i', u'İ'}, {u'i', u'i', u'İ'}, {u'ı', u'ı', u'I'}, {u'Ş', u'ş', u'Ş'},
        {u'ç', u'ç', u'Ç'}, {u'W', u'w', u'W'}, {u'5', u'5', u'5'}, {u'é', u'é', u'é'},  // outside the alphabets:
                                                                                         // unchanged
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KucukHarf(c.in), c.lower) << QString(c.in).toStdString();
        EXPECT_EQ(BuyukHarf(c.in), c.upper) << QString(c.in).toStdString();
    }
    EXPECT_EQ(s(BuyukHarfMetin("ılık şişli")), "ILIK ŞİŞLİ");
    EXPECT_EQ(s(KucukHarfMetin("IŞIK İZMİR")), "ışık izmir");
    // A positive second argument gives the upper-case letter and a negative one the lower-case
    // letter. Empty text falls back to the third argument, cased the same way.
    EXPECT_EQ(IlkHarf("evet", 1, 'H'), QChar('E'));
    EXPECT_EQ(IlkHarf("", 1, 'h'), QChar('H'));
    EXPECT_EQ(IlkHarf("İyi", -1, 'x'), QChar('i'));
    EXPECT_EQ(IlkHarf("iyi", 0, 'x'), QChar('i'));
}

TEST(LibDovrik, DosTurkceWritesCodePage857Bytes) {
    EXPECT_EQ(s(DosTurkce("ABC 123")), "ABC 123");
    // The twelve Turkish letters, upper then lower, must give exactly these bytes in input order.
    const QByteArray bytes = AnsiBaytlar(DosTurkce("ÇĞİÖŞÜçğıöşü"));
    EXPECT_EQ(bytes.toHex(' ').toStdString(), "80 a6 98 99 9e 9a 87 a7 8d 94 9f 81");
    // Other letters keep their Windows-1254 byte.
    EXPECT_EQ(AnsiBaytlar(DosTurkce("Aâ€")).toHex().toStdString(), "41e280");
}

// Every byte from 1 to 255 decodes and encodes back to itself.
TEST(LibDovrik, AnsiRoundTrip) {
    QByteArray all;
    for (int b = 1; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(AnsiBaytlar(AnsiMetin(all)), all);
    EXPECT_EQ(s(AnsiMetin(QByteArray("\xDE\xFD\xD0\xDD\xFE\xF0", 6))), "ŞıĞİşğ");
    // A character that Windows-1254 cannot hold becomes a question mark.
    EXPECT_EQ(AnsiBaytlar(QStringLiteral("a\u4E2Db")).toStdString(), "a?b");
}

TEST(LibDovrik, AFileIsDecodedOnlyWhenItsEncodingIsUnambiguous) {
    const QByteArray ayse = QStringLiteral("Ayşe").toUtf8();
    struct Case {
        const char *name;
        QByteArray bytes;
        TMetinCozumu::TKod kod;
        QString text;  // Utf8 and Ansi
        int line;      // Karisik
    } cases[] = {
        {"utf-8", "Ad\n" + ayse + "\n", TMetinCozumu::Utf8, QStringLiteral("Ad\nAyşe\n"), 0},
        {"utf-8 with bom", "\xEF\xBB\xBF" + ayse, TMetinCozumu::Utf8, QStringLiteral("Ayşe"), 0},
        {"windows-1254", QByteArray("I\xFE\xFDk\n\xDE\xFCkr\xFC"), TMetinCozumu::Ansi, QStringLiteral("Işık\nŞükrü"),
         0},
        // A lead byte followed by a letter is no UTF-8 sequence.
        {"windows-1254 with lead bytes",
         QByteArray("\xC7\xDD\xC7"
                    "EK"),
         TMetinCozumu::Ansi, QStringLiteral("ÇİÇEK"), 0},
        // One pair that happens to be UTF-8 ("Ğ€") among many that are not.
        {"windows-1254 with one utf-8 pair", QByteArray("\xDD\xF0\xD0\x80 \xFE\xFD"), TMetinCozumu::Ansi,
         QStringLiteral("İğĞ€ şı"), 0},
        {"one stray byte after utf-8", "Ad\n" + ayse + "\nAl\xFD\n", TMetinCozumu::Karisik, {}, 3},
        {"one stray byte before utf-8", "Al\xFD\n" + ayse, TMetinCozumu::Karisik, {}, 1},
        {"overlong form", "\xC0\xAF\n" + ayse + ";" + ayse, TMetinCozumu::Karisik, {}, 1},
        {"cut at the end", ayse + "\n\xC5", TMetinCozumu::Karisik, {}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TMetinCozumu r = MetinCoz(c.bytes);
        EXPECT_EQ(r.Kod, c.kod);
        EXPECT_EQ(s(r.Metin), s(c.text));
        EXPECT_EQ(r.HataliSatir, c.line);
    }
    // Readers that cannot refuse a file keep every UTF-8 letter of a mixed one.
    EXPECT_EQ(s(MetinDosyasi(ayse + "\xFD")), s(QStringLiteral("Ayşe\uFFFD")));
}

// pos advances through the text from field to field. The loop stops once pos passes the end, once
// pos drops below 1, or after ten fields should pos stop moving. Quotes group separators, a
// doubled quote is a literal quote, a quote inside a field is dropped, an open quote runs to the
// end, and a trailing separator adds no empty field.
TEST(LibDovrik, SiradakiParca) {
    struct Case {
        QString text;
        QStringList values;
    };
    const Case cases[] = {
        {"a;\"b;c\";d", {"a", "b;c", "d"}},
        {"\"say \"\"hi\"\"\";x", {"say \"hi\"", "x"}},
        {"\"\"\"\"", {"\""}},
        {"ab\"c;;e", {"abc", "", "e"}},
        {"\"open;rest", {"open;rest"}},
        {"a;", {"a"}},
    };
    for (const Case &c : cases) {
        QStringList got;
        int pos = 0;  // counts as 1
        while (pos <= c.text.size() && got.size() < 10) {
            got << SiradakiParca(c.text, pos, ';');
            if (pos < 1) break;
        }
        EXPECT_EQ(got, c.values) << s(c.text);
    }
}

TEST(LibDovrik, Parcala) {
    QStringList fixed{"x", "x", "x", "x"};
    // With the last argument false, the list keeps its size: missing fields become empty and extra
    // fields are dropped.
    Parcala("1;2", fixed, ';', false);
    EXPECT_EQ(fixed, QStringList({"1", "2", "", ""}));
    QStringList small{"x"};
    Parcala("1;2;3", small, ';', false);
    EXPECT_EQ(small, QStringList({"1"}));
    QStringList grown;
    Parcala("1;\"2;3\";4", grown, ';', true);
    EXPECT_EQ(grown, QStringList({"1", "2;3", "4"}));
    // With true, the list may grow but does not shrink: empty text clears the three entries and
    // keeps them.
    Parcala("", grown, ';', true);
    EXPECT_EQ(grown, QStringList({"", "", ""}));
}

TEST(LibDovrik, MonthArithmetic) {
    struct Day {
        int year, month, days;
    };
    // Months outside 1..12 wrap before the count is taken: 14 is read as February and 0 as
    // December.
    for (const Day &d : {Day{2024, 2, 29}, Day{2023, 2, 28}, Day{1900, 2, 29}, Day{2024, 14, 28}, Day{0, 2, 28},
                         Day{2023, 0, 31}, Day{2023, 4, 30}})
        EXPECT_EQ(AyinGunSayisi(d.year, d.month), d.days) << d.year << "/" << d.month;

    struct Fix {
        int month, fixed;
    };
    // AyDuzelt wraps any month into 1..12. For example, -1 gives 11 and -12 gives 12.
    for (const Fix &f : {Fix{0, 12}, Fix{13, 1}, Fix{-1, 11}, Fix{12, 12}, Fix{25, 1}, Fix{-12, 12}})
        EXPECT_EQ(AyDuzelt(f.month), f.fixed) << f.month;
    EXPECT_EQ(AyEkle(1, -1), 12);
    EXPECT_EQ(AyEkle(11, 3), 2);

    struct YM {
        int year, month, year2, month2;
    };
    // AyYilDuzelt carries the wrap into the year. Traced: month 0 is December of the year before,
    // so -12 is twelve months earlier, December 2021.
    for (const YM &c : {YM{2023, 13, 2024, 1}, YM{2023, 12, 2023, 12}, YM{2023, 0, 2022, 12}, YM{2023, -1, 2022, 11},
                        YM{2023, 25, 2025, 1}, YM{2023, -12, 2021, 12}}) {
        int y = c.year, m = c.month;
        AyYilDuzelt(y, m);
        EXPECT_EQ(y, c.year2) << c.year << "/" << c.month;
        EXPECT_EQ(m, c.month2) << c.year << "/" << c.month;
    }
    // AyAdi wraps its argument like AyDuzelt, so 0 names December and 25 names January.
    EXPECT_EQ(s(AyAdi(0)), "Aralık");
    EXPECT_EQ(s(AyAdi(25)), "Ocak");
    EXPECT_EQ(s(AyAdi(8)), "Ağustos");
    EXPECT_EQ(s(AyYilAdi(13, 2023)), "Ocak 2024");
    EXPECT_EQ(s(AyYilAdi(0, 2023)), "Aralık 2022");
}

// Traced for 2024-3-14 minus 2024-1-15: 14 days is short of 15, so February 2024's 29 days are
// borrowed, giving 28 days and 3-1-1 = 1 month. For 2024-3-1 minus 2024-1-31, one borrow gives
// 1+29-31 = -1, so January's 31 are borrowed too, giving 30 days and 0 months. Dates given in the
// wrong order give the same result.
TEST(LibDovrik, GecenSure) {
    struct Case {
        QDate later, earlier;
        TGecenSure expected;
    };
    const Case cases[] = {
        {QDate(2024, 3, 10), QDate(1990, 5, 20), {33, 9, 19}},
        {QDate(2024, 3, 14), QDate(2024, 1, 15), {0, 1, 28}},  // February 2024 borrowed
        {QDate(2023, 3, 14), QDate(2023, 1, 15), {0, 1, 27}},
        {QDate(2024, 6, 1), QDate(2024, 6, 1), {0, 0, 0}},
        {QDate(2025, 1, 5), QDate(2024, 12, 20), {0, 0, 16}},  // December borrowed
        {QDate(2024, 3, 1), QDate(2024, 1, 31), {0, 0, 30}},   // day still short after one borrow
        {QDate(2024, 1, 15), QDate(2024, 3, 14), {0, 1, 28}},  // given the other way round
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GecenSure(c.later, c.earlier), c.expected)
            << s(c.later.toString()) << " / " << s(c.earlier.toString());
        EXPECT_EQ(SureKodunuAc(GecenSureKodu(c.later, c.earlier)), c.expected);
    }
    // The code packs years, months and days into one number at bits 16, 8 and 0. SureKodunuAc
    // unpacks it to the same three values.
    EXPECT_EQ(GecenSureKodu(QDate(2024, 3, 10), QDate(1990, 5, 20)), (33u << 16) | (9u << 8) | 19u);
}

TEST(LibDovrik, SureMetni) {
    // 35 years, 2 months, 9 days.
    const quint32 code = SureKodu({35, 2, 9});
    struct Case {
        QString format;
        QChar sep;
        QString expected;
    };
    // In the format, each run of d, m or M, and y is one part, padded to the run's length up to
    // eight digits. A given separator goes between parts in place of the format's own characters.
    // A null separator keeps the format's own.
    const Case cases[] = {
        {"dd.mm.yyyy", '.', "09.02.0035"},
        {"dd.mm.yyyy", QChar(), "09.02.0035"},
        {"yyyy-MM-dd", QChar(), "0035-02-09"},
        {"d/m/yy", '.', "9.2.35"},
        {"ddmmyyyy", '/', "09/02/0035"},              // a letter change starts a new part
        {"yyyyyyyyyy.mm.dd", '.', "00000035.02.09"},  // at most 8 digits
    };
    for (const Case &c : cases) EXPECT_EQ(s(SureMetni(code, c.format, c.sep)), s(c.expected)) << s(c.format);
    // With only the code given, the format is "dd.mm.yyyy".
    EXPECT_EQ(s(SureMetni(0)), "00.00.0000");
    EXPECT_EQ(s(SureMetni(GecenSureKodu(QDate(2024, 3, 10), QDate(1990, 5, 20)))), "19.09.0033");
}

TEST(LibDovrik, AdBirlestir) {
    const QString ae = QString(QChar(0x00E6));
    // The fourth argument comes first. Non-empty parts are joined with the separator, and the
    // third argument is added at the end with no separator.
    EXPECT_EQ(AdBirlestir("Kurum", "2024", "", "VK", ae), "VK" + ae + "Kurum" + ae + "2024");
    EXPECT_EQ(s(AdBirlestir("", "", ".db", "", "_")), ".db");
    // A backslash in the only part comes out as a slash, and the separator itself does not appear.
    EXPECT_EQ(s(AdBirlestir("A\\B", "", "", "", "/x")), "A/B");
    EXPECT_EQ(s(AdBirlestir("", "Yil", "!", "", "-")), "Yil!");
    // An empty separator joins the parts directly.
    EXPECT_EQ(s(AdBirlestir("A", "B", "", "", "")), "AB");
}

TEST(LibDovrik, FileAndFolderLists) {
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    for (const char *f : {"b.csv", "A.csv", "c.txt", "çizelge.csv"}) {
        QFile file(root + f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(root).mkdir("Zeta");
    QDir(root).mkdir("alfa");
    QDir(root).mkdir("Data.old");
    QDir(root).mkdir(".gizli");  // hidden folders are not offered

    QStringList files{"keep"};
    // Found names are added after what the list already holds, with the prefix in front. They are
    // sorted ignoring case, with ç after b.
    DosyaListesi(files, root + "*.csv", "p:", false, false);
    EXPECT_EQ(files, QStringList({"keep", "p:A.csv", "p:b.csv", "p:çizelge.csv"}));
    // With both flags true, the list is replaced and the names lose their extension.
    DosyaListesi(files, root + "*.CSV", "", true, true);  // masks ignore case
    EXPECT_EQ(files, QStringList({"A", "b", "çizelge"}));

    QStringList folders{"old"};
    // With true, the list is replaced, and the folders are sorted ignoring case.
    KlasorListesi(folders, root + "*", "", true);
    EXPECT_EQ(folders, QStringList({"alfa", "Data.old", "Zeta"}));
    // With false, the folders are appended, so "old" stays first.
    KlasorListesi(folders, root + "*.old", "", false);
    EXPECT_EQ(folders.last(), "Data.old");
    EXPECT_EQ(folders.size(), 4);
}

namespace {
// Stands in as the handler for file URLs, keeping each URL DosyaAc hands to QDesktopServices
// instead of starting an application. setUrlHandler finds the slot by its name, open.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &url) { opened << url; }

public:
    QList<QUrl> opened;
};
}  // namespace

TEST(LibDovrik, DosyaAcHandsTheFileToTheDesktop) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    QTemporaryDir dir;
    // A space and a non-ASCII letter check that the URL turns back into exactly the same local
    // path.
    const QString path = dir.path() + "/Ücret 2024.txt";
    DosyaAc(path, "", dir.path(), 1);
    // The handler is removed before any ASSERT, so a failure cannot leave it registered for later
    // tests.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first().toLocalFile(), path);
}

TEST(LibDovrik, YerelIpAdresi) {
    // With no addresses, or only IPv6 ones, the result falls back to 127.0.0.1. Otherwise it is
    // the first IPv4 address in the list.
    EXPECT_EQ(s(IlkIpv4({})), "127.0.0.1");
    EXPECT_EQ(s(IlkIpv4({QHostAddress("::1")})), "127.0.0.1");
    EXPECT_EQ(s(IlkIpv4({QHostAddress("fe80::1"), QHostAddress("10.1.2.3"), QHostAddress("10.9.9.9")})), "10.1.2.3");
    QHostAddress a;
    // On the real machine the result must parse as an IPv4 address.
    ASSERT_TRUE(a.setAddress(YerelIpAdresi()));
    EXPECT_EQ(a.protocol(), QAbstractSocket::IPv4Protocol);
}

#include "LibDovrik_test.moc"
