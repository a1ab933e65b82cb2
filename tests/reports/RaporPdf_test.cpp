// A payroll-like report drawn to PDF and read back with pdftotext, page by
// page: headings, carried sums and the grand total where a clerk looks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TestEnv.h"
#include "reports/draw/RaporCizici.h"

// Landscape template for a seven-column table whose last five columns pass a final `true` flag,
// which the later page checks read back as sums carried between pages. Each `{{name}}` is filled
// from the variables set in PdfVeri. The second column joins two table fields into one cell.
TRaporSablonu PdfBordro() {
    TRaporSablonu s;
    s.yatay = true;
    s.raporBasligi.html = QStringLiteral(
        "<p align=\"center\" style=\"font-size:11pt\"><b>{{KurumunAdi}}</b><br>{{Donem}} Ayı Ücret Bordrosu</p>");
    s.sayfaBasligi.html = QStringLiteral("<p>Bordro No: {{BordroNo}}</p>");
    s.kolonlar << RaporKolonu("Sıra", "No", 10, "sayi:0") << RaporKolonu("Adı Soyadı", "{{Adi}} {{Soyadi}}", 50)
               << RaporKolonu("Unvanı", "Unvan", 35) << RaporKolonu("Brüt Ücret", "Brut", 28, "sayi:2", true)
               << RaporKolonu("Gelir Vergisi", "Gv", 26, "sayi:2:bos", true)
               << RaporKolonu("Damga Vergisi", "Dv", 24, "sayi:2", true)
               << RaporKolonu("Net Ödenen", "Net", 30, "sayi:2", true);
    s.ozet.html = QStringLiteral("<p>Ödenecek tutar: {{NetYazi}}</p>");
    s.imzalar << QStringLiteral("<b>Tahakkuk Memuru</b><br>{{Memur}}")
              << QStringLiteral("<b>Gerçekleştirme Görevlisi</b><br>{{Gorevli}}");
    return s;
}

// Builds n rows with varied amounts. For i = 1: brut = 31628.61 + 101.17 = 31729.78, gv =
// round(475946.7) / 100 = 4759.47 (15 % to the kuruş), dv = round(24082.9) / 100 = 240.83. Every
// fifth row gets gv = 0, and first names cycle through the six entries by i % 6.
TRaporVerisi PdfVeri(int n) {
    TRaporVerisi v;
    v.table1 = TRaporTablosu({"No", "Adi", "Soyadi", "Unvan", "Brut", "Gv", "Dv", "Net"});
    const char *const adlar[] = {"Işık", "Çağrı", "Şule", "Ömer", "Ümit", "İpek"};
    double net = 0;
    for (int i = 1; i <= n; ++i) {
        const double brut = 31628.61 + i * 101.17;
        const double gv = i % 5 == 0 ? 0.0 : std::round(brut * 15) / 100.0;
        const double dv = std::round(brut * 0.759) / 100.0;
        v.table1.SatirEkle({i, QString::fromUtf8(adlar[i % 6]), QStringLiteral("Öztürkoğlu"),
                            QStringLiteral("Sözleşmeli Öğretmen"), brut, gv, dv, brut - gv - dv});
        net += OndalikBirim(brut - gv - dv, 2);
    }
    v.degiskenler.insert(QStringLiteral("KurumunAdi"), QStringLiteral("Çamlık Ortaokulu Müdürlüğü"));
    v.degiskenler.insert(QStringLiteral("Donem"), QStringLiteral("Ocak 2026"));
    v.degiskenler.insert(QStringLiteral("BordroNo"), 17);
    v.degiskenler.insert(QStringLiteral("Memur"), QStringLiteral("Gül Şahin"));
    v.degiskenler.insert(QStringLiteral("Gorevli"), QStringLiteral("Ali Çelik"));
    v.degiskenler.insert(QStringLiteral("NetYazi"), TutarYaziyla(net / 100.0));
    return v;
}

namespace {
// Extracts one page (-f and -l are both `no`) with its layout kept, written to standard output by
// "-". The wait is capped at 30 s, and whatever was read is returned, so a missing tool yields an
// empty string and every page check fails.
QString Sayfa(const QString &pdf, int no) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {"-layout", "-f", QString::number(no), "-l", QString::number(no), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
// Reads the "Pages:" line of pdfinfo; -1 when it is absent, which then fails the ASSERT_GE below.
int SayfaSayisi(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
}  // namespace

TEST(RaporPdf, BordroSayfaSayfaOkunur) {
    QTemporaryDir dir;
    const QString yol = dir.filePath("Bordro.pdf");
    const TRaporSablonu s = PdfBordro();
    // Seventy-five rows are enough to spread the table over at least three pages, so first, middle
    // and last pages are all checked.
    const TRaporVerisi v = PdfVeri(75);
    QString hata;
    TDizgiSonucu sonuc;
    ASSERT_TRUE(RaporuPdfYaz(s, v, yol, hata, &sonuc)) << hata.toStdString();
    const int n = SayfaSayisi(yol);
    ASSERT_GE(n, 3);
    EXPECT_EQ(n, sonuc.sayfaSayisi);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Bordro.pdf"});

    // The carried sum of each page, taken from the layout again.
    std::vector<std::vector<qint64>> devreden;
    {
        // Lays the report out again with RaporDiz on a 600 dpi measuring image (dots per inch
        // divided by 0.0254 gives dots per metre) only to collect each page's carried sums. The
        // callback returns true to keep going. The checks below assume this layout breaks pages
        // where the PDF did.
        QImage resim(10, 10, QImage::Format_RGB32);
        resim.setDotsPerMeterX(qRound(600 / 0.0254));
        resim.setDotsPerMeterY(qRound(600 / 0.0254));
        TQtMetinOlcer o(&resim);
        ASSERT_TRUE(RaporDiz(
            s, v, o,
            [&](const TSayfa &p) {
                devreden.push_back(p.devreden);
                return true;
            },
            nullptr, hata));
    }
    for (int i = 1; i <= n; ++i) {
        const QString m = Sayfa(yol, i);
        SCOPED_TRACE(m.toStdString());
        EXPECT_TRUE(m.contains(QStringLiteral("Sayfa %1 / %2").arg(i).arg(n)));
        EXPECT_TRUE(m.contains(u"Brüt Ücret"));
        EXPECT_TRUE(m.contains(u"Net Ödenen"));
        EXPECT_TRUE(m.contains(u"Sayfa Toplamı"));
        EXPECT_EQ(i == 1, m.contains(u"Çamlık Ortaokulu Müdürlüğü"));
        // A QRegularExpression `.` does not match a newline, so the label and the carried amount
        // must stand on the same extracted text line, on this page and again on the next one.
        if (i < n) {
            const QString nakli = BirimBicimle(devreden[static_cast<size_t>(i - 1)][3]);
            EXPECT_TRUE(m.contains(QRegularExpression(QStringLiteral("Nakli Yekün.*%1").arg(nakli))));
            const QString sonraki = Sayfa(yol, i + 1);
            EXPECT_TRUE(
                sonraki.contains(QRegularExpression(QStringLiteral("Önceki Sayfadan Devreden.*%1").arg(nakli))));
        } else {
            EXPECT_TRUE(m.contains(
                QRegularExpression(QStringLiteral("Genel Toplam.*%1").arg(BirimBicimle(sonuc.genelToplam[3])))));
            EXPECT_TRUE(m.contains(u"Tahakkuk Memuru"));
            EXPECT_TRUE(m.contains(u"Ali Çelik"));
            EXPECT_TRUE(m.contains(u"yalnız"));
        }
    }
    // Page 1 at 60 dpi. Its width, A4Uzun × 60 / 72, shows that A4Uzun is in points and that the
    // landscape page is as wide as its long side.
    const QString png = dir.filePath("sayfa1.png");
    ASSERT_TRUE(SayfaPngYaz(s, v, 1, png, 60, hata)) << hata.toStdString();
    EXPECT_EQ(QImage(png).width(), qRound(A4Uzun * 60 / 72));
    if (qEnvironmentVariableIsSet("VELKORA_RAPOR_ORNEK")) {
        // QFile::copy will not overwrite an existing file, so the old copy is removed first.
        QFile::remove(qEnvironmentVariable("VELKORA_RAPOR_ORNEK"));
        QFile::copy(yol, qEnvironmentVariable("VELKORA_RAPOR_ORNEK"));
    }
}

// A folder that does not exist must make the write fail with the full path in the message.
TEST(RaporPdf, YazilamayanYerAdiylaBildirilir) {
    QString hata;
    EXPECT_FALSE(RaporuPdfYaz(PdfBordro(), PdfVeri(3), QStringLiteral("/yok/klasor/Bordro.pdf"), hata));
    EXPECT_TRUE(hata.contains(u"/yok/klasor/Bordro.pdf")) << hata.toStdString();
}
