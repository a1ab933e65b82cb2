// Exports read back by readers of their own: openpyxl for the workbook,
// Python's HTML parser for the page, and the CSV bytes against a golden.
#include "reports/RaporDisaAktar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "TestEnv.h"

namespace {
// Columns use either a single field or a template joining two fields. Formats are a whole number,
// a date and a blank-on-zero amount, and the trailing true sits only on Net, the column that gets
// group and grand totals in the exports.
TRaporSablonu KucukSablon() {
    TRaporSablonu s;
    s.raporBasligi.html = QStringLiteral("<p align=\"center\"><b>{{Kurum}}</b><br>{{Donem}} Bordrosu</p>");
    s.kolonlar << RaporKolonu("Sıra", "No", 10, "sayi:0") << RaporKolonu("Adı Soyadı", "{{Adi}} {{Soyadi}}", 40)
               << RaporKolonu("Unvanı", "Unvan", 30) << RaporKolonu("Başlama", "Bas", 20, "tarih")
               << RaporKolonu("Net", "Net", 25, "sayi:2:bos", true);
    s.ozet.html = QStringLiteral("<p>Yalnız {{Yazi}}</p>");
    return s;
}

// The rows exercise escaping and types: a semicolon and a double quote inside fields, non-ASCII
// letters, a date given as ISO text instead of a QDate, and a zero amount. Two rows share a Birim,
// so grouping yields groups of two and one. Net sums to 1234.5 + 31628.61 + 0 = 32863.11.
TRaporVerisi KucukVeri() {
    TRaporVerisi v;
    v.table1 = TRaporTablosu({"No", "Adi", "Soyadi", "Unvan", "Bas", "Net", "Birim"});
    v.table1.SatirEkle({1, QStringLiteral("Şule"), QStringLiteral("İnce"), QStringLiteral("Şef; Muhasebe"),
                        QDate(2026, 1, 5), 1234.5, QStringLiteral("Mali İşler")});
    v.table1.SatirEkle({2, QStringLiteral("Işık"), QStringLiteral("Öz"), QStringLiteral("Memur"), QDate(2025, 12, 31),
                        31628.61, QStringLiteral("Mali İşler")});
    v.table1.SatirEkle({3, QStringLiteral("Ali"), QStringLiteral("Çelik"), QStringLiteral("Uzman \"A\""),
                        QStringLiteral("2026-02-01"), 0.0, QStringLiteral("Yazı İşleri")});
    // The ampersand exercises entity escaping in the HTML export, and the plain-text reading of
    // the title cell in the workbook.
    v.degiskenler.insert(QStringLiteral("Kurum"), QStringLiteral("Çamlık & Koru Okulu"));
    v.degiskenler.insert(QStringLiteral("Donem"), QStringLiteral("Ocak 2026"));
    v.degiskenler.insert(QStringLiteral("Yazi"), QStringLiteral("otuz iki bin"));
    return v;
}

// Runs the named reader script from the source tree on the exported file with the system python3,
// waiting up to 60 seconds, and parses its standard output as JSON. A non-zero exit fails the test
// and prints the script's standard error.
QJsonDocument Python(const char *betik, const QString &dosya) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(VELKORA_SOURCE_DIR "/tests/reports/veri/") + betik, dosya});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput());
}

// Gives empty bytes when the file cannot be opened. That is why the golden is asserted non-empty
// before comparing.
QByteArray Oku(const QString &yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// The comparison is byte for byte, so a change in separator, quoting, encoding or line endings
// breaks this test.
TEST(RaporDisaAktar, CsvAltinDosyayaBaytiBaytinaUyar) {
    QTemporaryDir dir;
    const QString yol = dir.filePath("Bordro.csv");
    QString hata;
    ASSERT_TRUE(RaporCsvYaz(KucukSablon(), KucukVeri(), yol, hata)) << hata.toStdString();
    const QByteArray beklenen = Oku(QStringLiteral(VELKORA_SOURCE_DIR "/tests/reports/veri/kucuk.csv.golden"));
    ASSERT_FALSE(beklenen.isEmpty());
    EXPECT_EQ(Oku(yol), beklenen);
}

TEST(RaporDisaAktar, XlsxSayilarSayiTarihlerTarihOlarakOkunur) {
    QTemporaryDir dir;
    const QString yol = dir.filePath("Bordro.xlsx");
    TRaporSablonu s = KucukSablon();
    // Grouping by Birim adds a heading row before each unit's rows and a total row after them.
    s.grupAlani = QStringLiteral("Birim");
    s.grupBasligi.html = QStringLiteral("<b>{{Birim}}</b>");
    QString hata;
    ASSERT_TRUE(RaporXlsxYaz(s, KucukVeri(), yol, hata)) << hata.toStdString();
    const QJsonArray satirlar = Python("oku_xlsx.py", yol).array();
    // Cell (row, column) as [type, text, number format, bold].
    const auto hucre = [&](int r, int c) { return satirlar.at(r).toArray().at(c).toArray(); };
    const auto metin = [&](int r, int c) { return hucre(r, c).at(1).toString(); };
    // Rows 0 and 1 are the title's two lines split at the br, and row 3 holds the bold headings.
    // Each group then gives a heading, its rows and a total, and the grand total ends at row 11.
    ASSERT_GE(satirlar.size(), 12);
    EXPECT_EQ(metin(0, 0), u"Çamlık & Koru Okulu");
    EXPECT_EQ(metin(1, 0), u"Ocak 2026 Bordrosu");
    const QStringList basliklar = {"Sıra", "Adı Soyadı", "Unvanı", "Başlama", "Net"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(metin(3, c), basliklar[c]);
        EXPECT_TRUE(hucre(3, c).at(3).toBool());
    }
    EXPECT_EQ(metin(4, 0), u"Mali İşler");  // group heading
    struct Beklenen {
        int satir, kolon;
        const char *tur, *deger, *bicim;
    };
    // Cells must carry native types: int or float with a number format, and datetime with
    // dd.mm.yyyy even for the ISO-text date. The empty third section of the amount format is what
    // blanks a zero, while the zero stays a number. The unit total is 1234.5 + 31628.61 =
    // 32863.11.
    const Beklenen tablo[] = {
        {5, 0, "int", "1", "#,##0"},
        {5, 1, "str", "Şule İnce", "General"},
        {5, 2, "str", "Şef; Muhasebe", "General"},
        {5, 3, "datetime", "2026-01-05 00:00:00", "dd.mm.yyyy"},
        {5, 4, "float", "1234.5", "#,##0.00;-#,##0.00;"},
        {6, 4, "float", "31628.61", "#,##0.00;-#,##0.00;"},
        {7, 0, "str", "Mali İşler Toplamı", "General"},  // group total
        {7, 4, "float", "32863.11", "#,##0.00;-#,##0.00;"},
        {8, 0, "str", "Yazı İşleri", "General"},
        {9, 3, "datetime", "2026-02-01 00:00:00", "dd.mm.yyyy"},  // a date given as ISO text
        {9, 4, "int", "0", "#,##0.00;-#,##0.00;"},                // zero stays a number
        {10, 0, "str", "Yazı İşleri Toplamı", "General"},
        {11, 0, "str", "Genel Toplam", "General"},
        {11, 4, "float", "32863.11", "#,##0.00;-#,##0.00;"},
    };
    for (const auto &b : tablo) {
        SCOPED_TRACE(testing::Message() << "satır " << b.satir << " kolon " << b.kolon);
        const QJsonArray h = hucre(b.satir, b.kolon);
        EXPECT_EQ(h.at(0).toString(), QLatin1String(b.tur));
        EXPECT_EQ(h.at(1).toString(), QString::fromUtf8(b.deger));
        EXPECT_EQ(h.at(2).toString(), QLatin1String(b.bicim));
    }
    EXPECT_TRUE(hucre(11, 4).at(3).toBool());  // totals are bold
    // Only the workbook is left in the folder: no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Bordro.xlsx"});
}

TEST(RaporDisaAktar, HtmlTablosuVeToplamlariOkunur) {
    QTemporaryDir dir;
    const QString yol = dir.filePath("Bordro.html");
    QString hata;
    ASSERT_TRUE(RaporHtmlYaz(KucukSablon(), KucukVeri(), yol, hata)) << hata.toStdString();
    // The parser reports the declared charset, the page title and the table rows as cell texts. No
    // group field is set, so the five rows are the headings, three data rows and the two-cell
    // grand total.
    const QJsonObject o = Python("oku_html.py", yol).object();
    EXPECT_EQ(o.value("charset").toString(), u"utf-8");
    EXPECT_EQ(o.value("title").toString(), u"Çamlık & Koru Okulu");
    const QJsonArray r = o.value("rows").toArray();
    ASSERT_EQ(r.size(), 5);
    const auto satir = [&](int i) {
        QStringList l;
        for (const auto &h : r.at(i).toArray()) l << h.toString();
        return l;
    };
    EXPECT_EQ(satir(0), (QStringList{"Sıra", "Adı Soyadı", "Unvanı", "Başlama", "Net"}));
    EXPECT_EQ(satir(1), (QStringList{"1", "Şule İnce", "Şef; Muhasebe", "05.01.2026", "1.234,50"}));
    // The zero Net is blank under sayi:2:bos, and the ISO-text date still prints as 01.02.2026.
    EXPECT_EQ(satir(3), (QStringList{"3", "Ali Çelik", "Uzman \"A\"", "01.02.2026", ""}));
    EXPECT_EQ(satir(4), (QStringList{"Genel Toplam", "32.863,11"}));
    EXPECT_TRUE(QString::fromUtf8(Oku(yol)).contains(u"Yalnız otuz iki bin"));
}

// A template that does not fit the data fails before anything is written:
// the old file keeps its bytes and no temporary file is left behind.
TEST(RaporDisaAktar, BasarisizYazimEskiDosyayiKorur) {
    using Yazici = bool (*)(const TRaporSablonu &, const TRaporVerisi &, const QString &, QString &);
    // Each writer gets three failure cases in a fresh temporary folder: a column naming an absent
    // field, a missing parent folder, and a folder standing where the file should go.
    const std::pair<const char *, Yazici> yazicilar[] = {
        {"Rapor.xlsx", RaporXlsxYaz}, {"Rapor.csv", RaporCsvYaz}, {"Rapor.html", RaporHtmlYaz}};
    TRaporSablonu bozuk = KucukSablon();
    // Points column 2 at a field the table lacks. The error text must quote that name.
    bozuk.kolonlar[2].alan = QStringLiteral("Yok");
    for (const auto &[ad, yaz] : yazicilar) {
        SCOPED_TRACE(ad);
        QTemporaryDir dir;
        const QString yol = dir.filePath(QLatin1String(ad));
        QString hata;
        ASSERT_TRUE(yaz(KucukSablon(), KucukVeri(), yol, hata)) << hata.toStdString();
        const QByteArray eski = Oku(yol);
        EXPECT_FALSE(yaz(bozuk, KucukVeri(), yol, hata));
        EXPECT_TRUE(hata.contains(u"\"Yok\"")) << hata.toStdString();
        EXPECT_EQ(Oku(yol), eski);
        // A single file remains, the earlier good export, so the failed write left no temporary
        // file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // A folder that does not exist is reported with the path.
        const QString yok = dir.filePath(QStringLiteral("yok/") + QLatin1String(ad));
        EXPECT_FALSE(yaz(KucukSablon(), KucukVeri(), yok, hata));
        EXPECT_TRUE(hata.contains(yok)) << hata.toStdString();
        // A folder in the file's place: the failure comes after the data
        // were written, and the written bytes go with it.
        const QString klasor = dir.filePath(QStringLiteral("klasor.") + QFileInfo(QLatin1String(ad)).suffix());
        // The folder has the format's suffix and holds content, so the write fails only at the
        // final step. The error must name the path, the folder's content must survive, and the
        // written bytes must not remain as a stray file.
        ASSERT_TRUE(QDir().mkpath(klasor + QStringLiteral("/icerik")));
        EXPECT_FALSE(yaz(KucukSablon(), KucukVeri(), klasor, hata));
        EXPECT_TRUE(hata.contains(klasor)) << hata.toStdString();
        EXPECT_TRUE(QFileInfo(klasor + QStringLiteral("/icerik")).isDir());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(ad)});
    }
}

// Paragraph breaks become newlines, table cells are joined by a space, and entities are decoded.
TEST(RaporDisaAktar, HtmlDuzMetin) {
    const std::pair<const char *, const char *> tablo[] = {
        {"<p align=\"center\"><b>A &amp; B</b><br>İkinci</p>", "A & B\nİkinci"},
        {"<table><tr><td>Sol</td><td>Sağ</td></tr></table>", "Sol Sağ"},
        {"düz &lt;metin&gt;", "düz <metin>"},
    };
    for (const auto &[html, beklenen] : tablo)
        EXPECT_EQ(HtmlDuzMetin(QString::fromUtf8(html)), QString::fromUtf8(beklenen)) << html;
}
