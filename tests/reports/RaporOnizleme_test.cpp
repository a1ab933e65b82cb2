// The preview and the designer driven offscreen on a payroll of several
// pages: paging, find, zoom, page set-up, print and export through the
// window's own routines, and template edits that reach the file and the
// preview.
#include "reports/ui/RaporOnizleme.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "TestEnv.h"
#include "components/LibDovrik.h"
#include "reports/RaporDisaAktar.h"
#include "reports/draw/RaporCizici.h"
#include "reports/ui/RaporTasarim.h"

// The payroll of the PDF tests.
TRaporSablonu PdfBordro();
TRaporVerisi PdfVeri(int n);

namespace {
// Runs the pdfinfo tool on the file, waits up to 30 seconds, and reads the number after "Pages:"
// from its output. It returns -1 when the tool is missing, fails or prints no such line, so a
// comparison with a real page count then fails instead of passing.
int PdfSayfaSayisi(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The payroll with a surname of its own on every row, so that a name
// stands on one page only.
TRaporVerisi AdliVeri(int n) {
    // The variables and column names are copied unchanged. Only the Soyadi cell of each row is
    // rewritten, to "Kılıçarslan" followed by the row number counted from 1.
    const TRaporVerisi v = PdfVeri(n);
    TRaporVerisi a;
    a.degiskenler = v.degiskenler;
    a.table1 = TRaporTablosu(v.table1.Kolonlar());
    const int soyadi = v.table1.KolonNo(QStringLiteral("Soyadi"));
    for (qsizetype i = 0; i < v.table1.SatirSayisi(); ++i) {
        std::vector<QVariant> r = v.table1.Satir(i);
        r[static_cast<size_t>(soyadi)] = QStringLiteral("Kılıçarslan%1").arg(i + 1);
        a.table1.SatirEkle(std::move(r));
    }
    return a;
}

// Keeps only plain text items, so rich-text (Html) items and boxes are left out of the list.
QStringList Metinler(const TSayfa &s) {
    QStringList l;
    for (const auto &o : s.ogeler)
        if (o.tur == TSayfaOgesi::Metin) l << o.metin;
    return l;
}

// Screenshots for a person to look at, with the program's icon set, when
// VELKORA_EKRAN_RESMI names a folder.
bool ResimIsteniyor() {
    // Returns false unless the variable is set. When it is set, each call also points Qt at the
    // system icon folder and the breeze theme, so calling it before a window is built gives that
    // window its icons.
    if (!qEnvironmentVariableIsSet("VELKORA_EKRAN_RESMI")) return false;
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    QIcon::setThemeName(QStringLiteral("breeze"));
    return true;
}

// Saves a grab of the widget into the folder named by the variable, under the given file name. It
// does nothing when no folder is set, and a failed save is ignored.
void Resim(QWidget &w, const char *ad) {
    if (!ResimIsteniyor()) return;
    w.grab().save(QDir(qEnvironmentVariable("VELKORA_EKRAN_RESMI")).filePath(QLatin1String(ad)));
}
}  // namespace

TEST(RaporOnizleme, SayfalarArasindaGezinirBulurVeYakinlastirir) {
    const TRaporSablonu s = PdfBordro();
    const TRaporVerisi v = AdliVeri(140);
    // Called only for its side effect: the icon theme must be set before the window is built.
    ResimIsteniyor();
    TRaporOnizlemePenceresi w(nullptr, s, v, QStringLiteral("Ocak 2026 Ücret Bordrosu"));
    w.show();
    w.activateWindow();
    // Key clicks are sent to the window, so it must be the active one before they can change
    // pages.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.Hazir()) << w.Hata().toStdString();
    ASSERT_GE(w.SayfaSayisi(), 4);
    EXPECT_EQ(w.SayfaNo(), 1);

    // Keys and bounds.
    struct Adim {
        Qt::Key tus;
        int sayfa;
    };
    const int son = w.SayfaSayisi();
    // Applied in order from page 1: PageUp on the first page stays there, two PageDowns reach 3,
    // End jumps to the last page, PageDown there stays, and Home goes back to 1.
    const Adim adimlar[] = {{Qt::Key_PageUp, 1}, {Qt::Key_PageDown, 2},   {Qt::Key_PageDown, 3},
                            {Qt::Key_End, son},  {Qt::Key_PageDown, son}, {Qt::Key_Home, 1}};
    for (const auto &a : adimlar) {
        QTest::keyClick(&w, a.tus);
        EXPECT_EQ(w.SayfaNo(), a.sayfa) << a.tus;
    }
    Resim(w, "onizleme.png");

    // A name that stands on page 3 only, looked for in other case.
    QString ad;
    // A separate model is laid out from the same template and data on a one-pixel 600 dpi image,
    // so it can be read page by page; its page count must match the window's.
    TOnizlemeModeli m;
    {
        QImage yuzey(1, 1, QImage::Format_RGB32);
        yuzey.setDotsPerMeterX(qRound(600 / 0.0254));
        yuzey.setDotsPerMeterY(qRound(600 / 0.0254));
        TQtMetinOlcer olcer(&yuzey);
        QString hata;
        ASSERT_TRUE(m.Diz(s, v, olcer, hata));
    }
    ASSERT_EQ(m.SayfaSayisi(), w.SayfaSayisi());
    // Model pages are counted from zero, so index 2 is the window's page 3.
    for (const QString &t : Metinler(m.Sayfa(2)))
        if (t.contains(u"Kılıçarslan")) {
            // Everything before the surname, such as the given name in the same cell, is dropped.
            ad = t.mid(t.indexOf(u"Kılıçarslan"));
            break;
        }
    ASSERT_FALSE(ad.isEmpty());
    // This also fails if the chosen name is a prefix of a name on another page, for example row
    // 1's name within row 10's.
    EXPECT_EQ(m.BulunanSayfalar(ad), std::vector<int>{2});
    EXPECT_TRUE(w.Bul(LibDovrik::BuyukHarfMetin(ad)));
    EXPECT_EQ(w.SayfaNo(), 3);
    const TBulunan b = w.Bulunan();
    ASSERT_TRUE(b.gecerli());
    // The hit's item index is used on the separate model, which relies on both layouts placing the
    // same items in the same order.
    EXPECT_TRUE(m.Sayfa(2).ogeler[static_cast<size_t>(b.oge)].metin.endsWith(ad));
    // A non-empty highlight rectangle shows the hit is drawn on the page.
    EXPECT_FALSE(w.Gorunum()->VurguPx().isEmpty());
    // F3 finds it again (the only hit), from another page too.
    w.SayfayaGit(1);
    QTest::keyClick(&w, Qt::Key_F3);
    EXPECT_EQ(w.SayfaNo(), 3);
    EXPECT_FALSE(w.Bul(QStringLiteral("Bulunmayan Ad")));
    // A failed search is reported on the status line rather than by a return value alone.
    EXPECT_TRUE(w.DurumSatiri()->text().contains(u"bulunamadı"));
    // "ışık" finds "Işık" on the first page with Turkish case rules.
    EXPECT_TRUE(w.Bul(QStringLiteral("IŞIK")));

    // Zoom: steps, Ctrl+wheel and fitting the width.
    w.OlcekAyarla(100);
    const int genislik100 = w.Gorunum()->width();
    w.OlcekAyarla(200);
    // The view is the page plus kKenar on each side, so only the page part doubles: a 794 px page
    // at 100 % becomes 1588 px at 200 %. The 2 px tolerance covers rounding.
    EXPECT_NEAR(w.Gorunum()->width() - 2 * TRaporSayfaGorunumu::kKenar,
                2 * (genislik100 - 2 * TRaporSayfaGorunumu::kKenar), 2);
    auto *alan = w.findChild<QScrollArea *>();
    // A delta of -120 is one wheel notch toward the user. With Control held, it lowers the zoom
    // one step, here from 200 to 150.
    QWheelEvent teker(QPointF(50, 50), alan->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, which is the widget that receives the wheel over the page.
    QApplication::sendEvent(alan->viewport(), &teker);
    EXPECT_EQ(w.Olcek(), 150);
    w.GenisligeSigdir();
    // The fitted zoom is a whole percent, so the page may fall short of the viewport width by some
    // pixels.
    EXPECT_LE(w.Gorunum()->width(), alan->viewport()->width() + 2);
    EXPECT_GE(w.Gorunum()->width(), alan->viewport()->width() - 40);
    // Escape closes the preview window.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(RaporOnizleme, DisaAktarirYazdirirVeSayfaDuzeniniUygular) {
    QTemporaryDir dir;
    const TRaporVerisi v = PdfVeri(90);
    TRaporOnizlemePenceresi w(nullptr, PdfBordro(), v, QStringLiteral("Ocak/2026 Bordro"));
    ASSERT_TRUE(w.Hazir());
    const int yatayda = w.SayfaSayisi();
    EXPECT_EQ(w.VarsayilanDosyaAdi(TRaporOnizlemePenceresi::TAktarim::Xlsx), u"Ocak_2026 Bordro.xlsx");

    QString hata;
    const QString pdf = dir.filePath("Bordro.pdf");
    ASSERT_TRUE(w.DisaAktar(TRaporOnizlemePenceresi::TAktarim::Pdf, pdf, hata)) << hata.toStdString();
    // Ties the export to the laid-out pages: the PDF has exactly as many pages as the preview.
    EXPECT_EQ(PdfSayfaSayisi(pdf), yatayda);  // the preview's pages are the file's
    EXPECT_TRUE(w.DurumSatiri()->text().contains(u"kaydedildi"));
    const QString csv = dir.filePath("Bordro.csv");
    ASSERT_TRUE(w.DisaAktar(TRaporOnizlemePenceresi::TAktarim::Csv, csv, hata)) << hata.toStdString();
    // Only checked to be non-empty; its content is not examined here.
    EXPECT_TRUE(QFileInfo(csv).size() > 0);

    // Printing draws the chosen range with the same pages.
    QPrinter yazici(QPrinter::HighResolution);
    yazici.setOutputFormat(QPrinter::PdfFormat);
    yazici.setOutputFileName(dir.filePath("yazici.pdf"));
    // Pages 2 to 3 inclusive, so the printed file must have two pages.
    yazici.setFromTo(2, 3);
    ASSERT_TRUE(w.Yazdir(yazici, hata)) << hata.toStdString();
    EXPECT_EQ(PdfSayfaSayisi(dir.filePath("yazici.pdf")), 2);

    // Portrait on a copy of the template: a narrower, taller page and more
    // pages; the caller's template is untouched.
    ASSERT_TRUE(w.SayfaDuzeniUygula(false, 15, 10, 10, 10));
    EXPECT_FALSE(w.Sablon().yatay);
    EXPECT_EQ(w.Sablon().solKenar, 15);
    EXPECT_NE(w.SayfaSayisi(), yatayda);
    // The preview's width-to-height ratio follows A4 portrait, about 0.707; the 0.05 tolerance
    // absorbs the fixed border around the page.
    EXPECT_NEAR(w.Gorunum()->sizeHint().width() * 1.0 / w.Gorunum()->sizeHint().height(), A4Kisa / A4Uzun, 0.05);
    ASSERT_TRUE(w.DisaAktar(TRaporOnizlemePenceresi::TAktarim::Pdf, pdf, hata));
    EXPECT_EQ(PdfSayfaSayisi(pdf), w.SayfaSayisi());
    EXPECT_TRUE(PdfBordro().yatay);
}

TEST(RaporOnizleme, SablonaUymayanVeriMesajlaBildirilir) {
    TRaporSablonu s = PdfBordro();
    // Column 1 now names a field the data lacks. The window still opens, but reports the field by
    // name and shows no pages.
    s.kolonlar[1].alan = QStringLiteral("Sicil");
    TRaporOnizlemePenceresi w(nullptr, s, PdfVeri(3), QStringLiteral("Bordro"));
    EXPECT_FALSE(w.Hazir());
    EXPECT_TRUE(w.Hata().contains(u"\"Sicil\"")) << w.Hata().toStdString();
    EXPECT_EQ(w.SayfaSayisi(), 0);
}

namespace {
class RaporTasarim : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary folder is created with the fixture, so the path exists before SetUp writes
        // the template. Each test gets its own file with the meta data set.
        yol = dir.filePath("Bordro.vkr");
        sablon = PdfBordro();
        sablon.yazar = QStringLiteral("Velkora");
        sablon.etiket = QStringLiteral("20260101");
        QString hata;
        ASSERT_TRUE(SablonYaz(yol, sablon, hata)) << hata.toStdString();
        veri = PdfVeri(60);
    }
    TRaporSablonu Oku() {
        TRaporSablonu s;
        QString hata;
        // A read failure fails the test but still returns a default template, so the callers'
        // checks go on and report their own differences.
        EXPECT_TRUE(SablonOku(yol, s, hata)) << hata.toStdString();
        return s;
    }
    QTemporaryDir dir;
    QString yol;
    TRaporSablonu sablon;
    TRaporVerisi veri;
};
}  // namespace

TEST_F(RaporTasarim, BaslikDegisirAlanEklenirKaydedilirVeOnizlemedeGorunur) {
    ResimIsteniyor();
    TRaporTasarimPenceresi w(nullptr, yol, sablon, veri);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableWidget *t = w.KolonTablosu();
    ASSERT_EQ(t->rowCount(), sablon.kolonlar.size());
    t->item(1, 0)->setText(QStringLiteral("Personelin Adı Soyadı"));
    // A field of the data set picked from the list becomes the last column.
    auto bulunan = w.AlanListesi()->findItems(QStringLiteral("Unvan"), Qt::MatchExactly);
    ASSERT_EQ(bulunan.size(), 1);
    w.AlanListesi()->setCurrentItem(bulunan[0]);
    // The signal is emitted directly, with no mouse click, to add the field as a column.
    emit w.AlanListesi()->itemDoubleClicked(bulunan[0]);
    EXPECT_EQ(t->rowCount(), sablon.kolonlar.size() + 1);
    t->item(t->rowCount() - 1, 0)->setText(QStringLiteral("Görevi"));
    EXPECT_TRUE(w.Degisti());

    w.OnizlemeyiYenile();
    ASSERT_GE(w.Onizleme().SayfaSayisi(), 1);
    const QStringList ilkSayfa = Metinler(w.Onizleme().Sayfa(0));
    // Passes whether the heading lands as one text item or only its first two words form one, as
    // happens when the layout splits it.
    EXPECT_TRUE(ilkSayfa.contains(u"Personelin Adı Soyadı") || ilkSayfa.contains(u"Personelin Adı"));
    EXPECT_TRUE(ilkSayfa.contains(u"Görevi"));
    Resim(w, "tasarim.png");
    if (ResimIsteniyor()) {
        // Tab 2 is only shown for the extra screenshot; the test then returns to tab 0.
        w.Sekmeler()->setCurrentIndex(2);
        Resim(w, "tasarim-metinler.png");
        w.Sekmeler()->setCurrentIndex(0);
    }

    // On failure, the status line text explains why the save was refused.
    ASSERT_TRUE(w.Kaydet()) << w.DurumSatiri()->text().toStdString();
    EXPECT_FALSE(w.Degisti());
    const TRaporSablonu okunan = Oku();
    ASSERT_EQ(okunan.kolonlar.size(), sablon.kolonlar.size() + 1);
    EXPECT_EQ(okunan.kolonlar[1].baslik, u"Personelin Adı Soyadı");
    EXPECT_EQ(okunan.kolonlar.back().alan, u"Unvan");
    EXPECT_EQ(okunan.kolonlar.back().baslik, u"Görevi");
    // Everything else survives the round trip, the meta data too.
    EXPECT_EQ(okunan.yazar, u"Velkora");
    EXPECT_EQ(okunan.etiket, u"20260101");
    EXPECT_EQ(okunan.kolonlar[3].bicimMetni, sablon.kolonlar[3].bicimMetni);
    EXPECT_EQ(okunan.kolonlar[3].toplam, true);
    EXPECT_EQ(okunan.imzalar, sablon.imzalar);
    EXPECT_EQ(okunan.raporBasligi.html, sablon.raporBasligi.html);
    EXPECT_TRUE(okunan.yatay);
}

TEST_F(RaporTasarim, VeriKumesiSecilinceAlanlarOnaGoreListelenir) {
    // A second data set; the field list and the template follow whichever set the combo box
    // selects.
    veri.tableX = TRaporTablosu({"KesintiKodu", "Tutar"});
    veri.tableX.SatirEkle({QStringLiteral("İcra"), 1250.0});
    TRaporTasarimPenceresi w(nullptr, yol, sablon, veri);
    const auto alanlar = [&] {
        QStringList l;
        for (int i = 0; i < w.AlanListesi()->count(); ++i) l << w.AlanListesi()->item(i)->text();
        return l;
    };
    EXPECT_EQ(alanlar(), veri.table1.Kolonlar());
    auto *kume = w.findChild<QComboBox *>(QStringLiteral("veriKumesi"));
    ASSERT_TRUE(kume);
    ASSERT_EQ(kume->currentText(), u"Table1");
    // Index 1 is TableX. Both the listed fields and the template's veriKumesi switch to it.
    kume->setCurrentIndex(1);
    EXPECT_EQ(alanlar(), (QStringList{"KesintiKodu", "Tutar"}));
    EXPECT_EQ(w.Sablon().veriKumesi, u"TableX");
    // The old columns name fields TableX lacks: the preview says which.
    w.OnizlemeyiYenile();
    // The columns still name Table1 fields, so the refresh fails and names TableX in its message.
    EXPECT_TRUE(w.DurumSatiri()->text().contains(u"TableX")) << w.DurumSatiri()->text().toStdString();
}

TEST_F(RaporTasarim, BozukHamMetinReddedilirEskiSablonKalir) {
    TRaporTasarimPenceresi w(nullptr, yol, sablon, veri);
    // Tab 3 holds the template's raw text.
    w.Sekmeler()->setCurrentIndex(3);
    const QString eskiMetin = w.KaynakMetni()->toPlainText();
    ASSERT_TRUE(eskiMetin.contains(u"Brüt Ücret"));
    // The orientation value is replaced by one the reader rejects, and the error names the key
    // sayfa.yon.
    const QString bozuk = QString(eskiMetin).replace(QStringLiteral("\"yatay\""), QStringLiteral("\"egik\""));
    w.KaynakMetni()->setPlainText(bozuk);
    EXPECT_FALSE(w.KaynakUygula());
    EXPECT_TRUE(w.KaynakHatasi()->text().contains(u"sayfa.yon")) << w.KaynakHatasi()->text().toStdString();
    EXPECT_TRUE(w.Sablon().yatay);
    EXPECT_EQ(w.KaynakMetni()->toPlainText(), bozuk);  // the expert's text stays to be fixed
    // Leaving the tab does not drop it either.
    w.KaynakHatasi()->clear();
    w.Sekmeler()->setCurrentIndex(0);
    // Leaving the tab is refused while the text holds an error. The tab stays at 3 and the message
    // is shown again.
    EXPECT_EQ(w.Sekmeler()->currentIndex(), 3);
    EXPECT_TRUE(w.KaynakHatasi()->text().contains(u"sayfa.yon"));
    EXPECT_EQ(w.KaynakMetni()->toPlainText(), bozuk);

    // Truncated text fails to parse at all, which is reported as "bozuk" rather than as a bad key.
    w.KaynakMetni()->setPlainText(QStringLiteral("{ \"bicim\": "));
    EXPECT_FALSE(w.KaynakUygula());
    EXPECT_TRUE(w.KaynakHatasi()->text().contains(u"bozuk")) << w.KaynakHatasi()->text().toStdString();

    // A sound edit is applied to the forms; saving keeps the meta data.
    w.KaynakMetni()->setPlainText(
        QString(eskiMetin).replace(QStringLiteral("Net Ödenen"), QStringLiteral("Ele Geçen")));
    ASSERT_TRUE(w.KaynakUygula()) << w.KaynakHatasi()->text().toStdString();
    // Row 6 holds the column whose heading was edited in the text, so the forms now show the
    // change.
    EXPECT_EQ(w.KolonTablosu()->item(6, 0)->text(), u"Ele Geçen");
    ASSERT_TRUE(w.Kaydet());
    EXPECT_EQ(Oku().kolonlar[6].baslik, u"Ele Geçen");
    EXPECT_EQ(Oku().yazar, u"Velkora");
}

TEST_F(RaporTasarim, KaydedilmedenCikistaSorarVeCevabaUyar) {
    // The file's bytes as first written, compared later to prove a Yes answer really rewrote the
    // file.
    const QByteArray ilk = [&] {
        QFile f(yol);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Durum {
        QMessageBox::StandardButton cevap;
        bool kapandi, kaydedildi;
    };
    // Cancel keeps the window open and unsaved, No closes without saving, and Yes saves and
    // closes.
    const Durum durumlar[] = {
        {QMessageBox::Cancel, false, false}, {QMessageBox::No, true, false}, {QMessageBox::Yes, true, true}};
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.cevap);
        TRaporTasarimPenceresi w(nullptr, yol, sablon, veri);
        int soruldu = 0;
        // The hook answers in place of a message box and counts how often the question is put.
        w.kayitSorusu = [&] {
            ++soruldu;
            return d.cevap;
        };
        w.show();
        // Changing the first heading from "Sıra" to "No" is enough to count as an unsaved change.
        w.KolonTablosu()->item(0, 0)->setText(QStringLiteral("No"));
        w.reject();
        EXPECT_EQ(soruldu, 1);
        EXPECT_EQ(w.isVisible(), !d.kapandi);
        EXPECT_EQ(w.Kaydedildi(), d.kaydedildi);
        // The file only carries the new heading when the answer was Yes.
        EXPECT_EQ(Oku().kolonlar[0].baslik, d.kaydedildi ? u"No" : u"Sıra");
        if (d.kaydedildi) {
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_NE(f.readAll(), ilk);
        }
    }
    // Nothing changed: no question.
    TRaporTasarimPenceresi w(nullptr, yol, sablon, veri);
    int soruldu = 0;
    w.kayitSorusu = [&] {
        ++soruldu;
        return QMessageBox::Cancel;
    };
    w.show();
    // With nothing changed, closing asks nothing and the window closes.
    w.reject();
    EXPECT_EQ(soruldu, 0);
    EXPECT_FALSE(w.isVisible());
}
