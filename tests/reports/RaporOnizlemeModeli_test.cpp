// What the preview does apart from drawing: search over laid-out pages and
// the zoom steps.
#include "reports/RaporOnizlemeModeli.h"

#include <gtest/gtest.h>

#include <QImage>

#include "TestEnv.h"
#include "reports/draw/RaporCizici.h"

TRaporSablonu PdfBordro();
TRaporVerisi PdfVeri(int n);

namespace {
TOnizlemeModeli Dizilmis(int satirlar) {
    QImage yuzey(1, 1, QImage::Format_RGB32);
    yuzey.setDotsPerMeterX(qRound(600 / 0.0254));
    yuzey.setDotsPerMeterY(qRound(600 / 0.0254));
    TQtMetinOlcer olcer(&yuzey);
    TOnizlemeModeli m;
    QString hata;
    EXPECT_TRUE(m.Diz(PdfBordro(), PdfVeri(satirlar), olcer, hata)) << hata.toStdString();
    return m;
}
}  // namespace

TEST(OnizlemeModeli, AramaSayfalarBoyuncaIlerlerVeBasaDoner) {
    const TOnizlemeModeli m = Dizilmis(75);
    ASSERT_GE(m.SayfaSayisi(), 3);
    // "Tahakkuk Memuru" stands in the signatures on the last page only, as
    // rich text; "Sayfa Toplamı" on every page.
    EXPECT_EQ(m.BulunanSayfalar(QStringLiteral("tahakkuk memuru")), std::vector<int>{m.SayfaSayisi() - 1});
    EXPECT_EQ(static_cast<int>(m.BulunanSayfalar(QStringLiteral("SAYFA TOPLAMI")).size()), m.SayfaSayisi());
    // Turkish case: "İPEK" is "ipek", and "IŞIK" is "ışık", not "işik".
    EXPECT_FALSE(m.BulunanSayfalar(QStringLiteral("İPEK")).empty());
    EXPECT_FALSE(m.BulunanSayfalar(QStringLiteral("IŞIK")).empty());
    EXPECT_TRUE(m.BulunanSayfalar(QStringLiteral("işik")).empty());
    EXPECT_FALSE(m.Bul(QStringLiteral("  ")).gecerli());
    EXPECT_FALSE(m.Bul(QStringLiteral("Bulunmaz")).gecerli());

    // Successive hits go forward item by item and page by page, then wrap
    // round to the first one.
    std::vector<int> sayfalar;
    TBulunan b = m.Bul(QStringLiteral("Sayfa Toplamı"));
    const TBulunan ilk = b;
    for (int i = 0; i < m.SayfaSayisi(); ++i) {
        ASSERT_TRUE(b.gecerli());
        EXPECT_TRUE(m.Sayfa(b.sayfa).ogeler[static_cast<size_t>(b.oge)].metin.contains(u"Sayfa Toplamı"));
        sayfalar.push_back(b.sayfa);
        b = m.Bul(QStringLiteral("Sayfa Toplamı"), b);
    }
    for (int i = 0; i < m.SayfaSayisi(); ++i) EXPECT_EQ(sayfalar[static_cast<size_t>(i)], i);
    EXPECT_EQ(b.sayfa, ilk.sayfa);
    EXPECT_EQ(b.oge, ilk.oge);
}

TEST(OnizlemeModeli, OlcekAdimlariVeSigdirma) {
    const std::tuple<int, int, int> adimlar[] = {
        // from, next up, next down
        {100, 125, 75}, {110, 125, 100}, {25, 50, 25}, {30, 50, 25}, {400, 400, 300}, {93, 100, 75}};
    for (const auto &[yuzde, yukari, asagi] : adimlar) {
        EXPECT_EQ(TOnizlemeModeli::BirSonrakiOlcek(yuzde), yukari) << yuzde;
        EXPECT_EQ(TOnizlemeModeli::BirOncekiOlcek(yuzde), asagi) << yuzde;
    }
    // A4 portrait is 794 px wide at 96 dpi and 100 %.
    EXPECT_EQ(TOnizlemeModeli::GenisligeSigan(A4Kisa, 794, 96), 100);
    EXPECT_EQ(TOnizlemeModeli::GenisligeSigan(A4Kisa, 397, 96), 50);
    // The whole page is bound by its height in a wide window.
    EXPECT_EQ(TOnizlemeModeli::SayfayaSigan(A4Kisa, A4Uzun, 1600, 562, 96), 50);
    // Bounds of the steps.
    EXPECT_EQ(TOnizlemeModeli::GenisligeSigan(A4Kisa, 20, 96), 25);
    EXPECT_EQ(TOnizlemeModeli::GenisligeSigan(A4Kisa, 10000, 96), 400);
}
