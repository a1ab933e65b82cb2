// The windows of the comparison, the charts of the year and the check,
// driven offscreen: what they show, the share box, the printout handed to
// the preview, the person opened from a finding, and the chart files.
#include <QChartView>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "../engine/HesapOrtami.h"
#include "WindowDriver.h"
#include "reports/OnDenetimRaporu.h"
#include "reports/draw/RaporCizici.h"
#include "reports/ui/fAyKarsilastirma.h"
#include "reports/ui/fOnDenetim.h"
#include "reports/ui/fYilGrafikleri.h"

namespace {

class DenetimPencereleriTest : public HesapTest {
protected:
    // Inserts one monthly ledger row whose processing month and account month are both `ay`. The
    // names come from `no`, so person 2 shows as "Ad2 Soyad2". The 30 insured days are fixed.
    void defterSatiri(int ay, int no, double brut, double net) {
        ekle("Defter", {{"IslemAyi", ay},
                        {"IslemTipi", IslemTipiAylik},
                        {"KayitNo", no},
                        {"HesapAyi", ay},
                        {"PerAdi", QStringLiteral("Ad%1").arg(no)},
                        {"Soyadi", QStringLiteral("Soyad%1").arg(no)},
                        {"HakToplami", brut},
                        {"NetOdenen", net},
                        {"SigGunSayisi", 30}});
    }
    // Reads the comparison template from the source tree. A read failure is reported with EXPECT
    // rather than ASSERT because gtest's ASSERT cannot be used in a function that returns a value.
    // On failure the test goes on with whatever template `s` holds.
    static TRaporSablonu sablon() {
        TRaporSablonu s;
        QString hata;
        EXPECT_TRUE(SablonOku(QStringLiteral(VELKORA_SOURCE_DIR "/data/AyKarsilastirma.vkr"), s, hata))
            << hata.toStdString();
        return s;
    }
};
VELKORA_ON_BOTH_ENGINES(DenetimPencereleriTest);

// The rows give four kinds of person. Person 1 rises from 30000 to 31500, a 1500 or 5 % rise.
// Person 2 rises from 20000 to 26000, a 6000 or 30 % rise. Person 3 is paid only in month 5, and
// person 4 only in month 4.
TEST_P(DenetimPencereleriTest, ComparisonWindowMarksAndFollowsTheShare) {
    defterSatiri(4, 1, 30000, 24000);
    defterSatiri(5, 1, 31500, 25200);  // 5 %
    defterSatiri(4, 2, 20000, 16000);
    defterSatiri(5, 2, 26000, 20800);  // 30 %
    defterSatiri(5, 3, 18000, 14400);  // new
    defterSatiri(4, 4, 22000, 17600);  // leaving
    int onizlenen = 0;
    TRaporVerisi basilan;
    // The window is opened for month 5. The preview callback counts its calls and keeps the report
    // data it is handed, so the printout can be checked afterwards.
    TAyKarsilastirmaPenceresi w(nullptr, db(), 5, IslemTipiAylik, sablon(), QStringLiteral("Deneme Okulu"), 2024,
                                [&](QWidget *, const TRaporSablonu &, const TRaporVerisi &v, const QString &) {
                                    ++onizlenen;
                                    basilan = v;
                                });
    w.show();
    // Three group headings and four persons.
    ASSERT_EQ(w.Tablo()->rowCount(), 7);
    EXPECT_EQ(w.Tablo()->item(0, 0)->text(), "Her İki Ayda Ödenenler");
    EXPECT_EQ(w.Tablo()->item(3, 0)->text(), "Yeni Gelenler");
    EXPECT_EQ(w.Tablo()->item(5, 0)->text(), "Ayrılanlar");
    EXPECT_EQ(w.Tablo()->item(2, 1)->text(), "Ad2 Soyad2");
    // Column 4 is the gross difference for person 2: 26000 − 20000 = 6000, shown with Turkish
    // thousands and decimal separators.
    EXPECT_EQ(w.Tablo()->item(2, 4)->text(), "6.000,00");  // Brüt Fark
    // Row 1 (a 5 % rise) is unmarked at the window's starting share, so its colour serves as the
    // plain background that marked cells must differ from.
    const QColor normal = w.Tablo()->item(1, 4)->background().color();
    EXPECT_NE(w.Tablo()->item(2, 4)->background().color(), normal);  // marked
    Snapshot(&w, "AyKarsilastirma");

    // After the share box drops to 4 and the table is refreshed, the 5 % rise of person 1 also
    // exceeds the share, so row 1 is marked too.
    w.PayKutusu()->setValue(4);
    ASSERT_TRUE(w.Yenile());
    EXPECT_NE(w.Tablo()->item(1, 4)->background().color(), normal);  // 5 % > 4 %
    QTest::mouseClick(w.YazdirButonu(), Qt::LeftButton);
    EXPECT_EQ(onizlenen, 1);
    // The printout holds the four persons only: the grid's seven rows include three headings that
    // are not data rows. The share reaches the template as the text variable "Pay".
    EXPECT_EQ(basilan.table1.SatirSayisi(), 4);
    EXPECT_EQ(basilan.degiskenler.value("Pay").toString(), "4");
}

TEST_P(DenetimPencereleriTest, ChartsOfTheYearToPngAndPdf) {
    // Two monthly cash totals, for January and February, which become table rows 0 and 1 of the
    // chart window.
    ekle("NakitTop", {{"IslemAyi", 1},
                      {"IslemTipi", 2},
                      {"HakToplami", 120000},
                      {"NetOdenen", 90000},
                      {"GelirVergisi", 15000},
                      {"DamgaVergisi", 910},
                      {"SigKesSahis", 16800},
                      {"SigKesDevlet", 24600},
                      {"PerSayisi", 4}});
    ekle("NakitTop", {{"IslemAyi", 2},
                      {"IslemTipi", 2},
                      {"HakToplami", 150000},
                      {"NetOdenen", 110000},
                      {"GelirVergisi", 21000},
                      {"DamgaVergisi", 1138},
                      {"SigKesSahis", 21000},
                      {"SigKesDevlet", 30750},
                      {"PerSayisi", 5}});
    // Five ledger rows in February, matching that month's PerSayisi of 5.
    for (int no = 1; no <= 5; ++no) defterSatiri(2, no, 30000, 22000);  // the persons of February
    TYilGrafikleriPenceresi w(nullptr, YilToplamlari(db()), 2024, QStringLiteral("Deneme Okulu"));
    w.show();
    EXPECT_EQ(w.Tablo()->item(1, 0)->text(), "150.000,00");
    EXPECT_EQ(w.Tablo()->item(1, 6)->text(), "5");
    // The bar chart carries a single series, while the line chart carries seven.
    EXPECT_EQ(w.CubukGrafik()->chart()->series().size(), 1);
    EXPECT_EQ(w.CizgiGrafik()->chart()->series().size(), 7);
    Snapshot(&w, "YilGrafikleri-Cubuk");

    QTemporaryDir dir;
    // When VELKORA_RAPOR_PNG is set the files are kept there for inspection; otherwise they go to
    // the temporary folder, which is deleted when `dir` goes out of scope.
    const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
    const QString klasor = cikti.isEmpty() ? dir.path() : cikti;
    QString hata;
    ASSERT_TRUE(w.PngYaz(klasor + "/yil-cubuk.png", hata)) << hata.toStdString();
    // The line-chart tab is made current before the second PNG and the PDF are written.
    w.Sekmeler()->setCurrentWidget(w.CizgiGrafik());
    Snapshot(&w, "YilGrafikleri-Cizgi");
    ASSERT_TRUE(w.PngYaz(klasor + "/yil-cizgi.png", hata)) << hata.toStdString();
    ASSERT_TRUE(w.PdfYaz(klasor + "/yil-cizgi.pdf", hata)) << hata.toStdString();
    QImage resim(klasor + "/yil-cubuk.png");
    // The PNG is checked to be 1600×900.
    EXPECT_EQ(resim.size(), QSize(1600, 900));
    QFile pdf(klasor + "/yil-cizgi.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The PDF is checked only by its file header.
    EXPECT_EQ(pdf.read(5), "%PDF-");
    // A path inside a folder that does not exist makes PngYaz fail and fill `hata`.
    EXPECT_FALSE(w.PngYaz(dir.path() + "/yok/yil.png", hata));
    EXPECT_FALSE(hata.isEmpty());
}

// A plain test rather than one run on both engines: the window works only from the findings list
// it is given.
TEST(OnDenetimPenceresi, OpensThePersonAndPrintsTheFindings) {
    // The first finding has person number 0 and no name or field, a finding about the whole
    // selection. The second names person 7.
    const QList<TDenetimBulgusu> b = {{0, QString(), QString(), "Deneme hesabı yapılamadı: bağlantı yok"},
                                      {7, "Ayşe Işık", "KimlikNo", "T.C. Kimlik No yok"}};
    QList<int> acilan;
    int onizlenen = 0;
    TOnDenetimPenceresi w(
        nullptr, b, true, OnDenetimVerisi(b, "Deneme Okulu", QDate(2024, 1, 31), IslemTipiAylik),
        [&](QWidget *, const TRaporSablonu &s, const TRaporVerisi &v, const QString &) {
            ++onizlenen;
            EXPECT_EQ(v.table1.SatirSayisi(), 2);
            QTemporaryDir dir;
            const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
            QString hata;
            EXPECT_TRUE(
                SayfaPngYaz(s, v, 1, cikti.isEmpty() ? dir.filePath("d.png") : cikti + "/ondenetim.png", 80, hata))
                << hata.toStdString();
        },
        [&](QWidget *, int no) { acilan << no; });
    w.show();
    ASSERT_EQ(w.Tablo()->rowCount(), 2);
    // A finding of the selection as a whole names nobody to open.
    w.Tablo()->selectRow(0);
    EXPECT_FALSE(w.KisiButonu()->isEnabled());
    w.Tablo()->selectRow(1);
    ASSERT_TRUE(w.KisiButonu()->isEnabled());
    // The open-person callback receives the finding's person number, 7.
    QTest::mouseClick(w.KisiButonu(), Qt::LeftButton);
    EXPECT_EQ(acilan, QList<int>({7}));
    QTest::mouseClick(w.YazdirButonu(), Qt::LeftButton);
    EXPECT_EQ(onizlenen, 1);
    Snapshot(&w, "OnDenetim-Pencere");
    // "Devam" closes the dialog as accepted.
    QTest::mouseClick(w.DevamButonu(), Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

}  // namespace
