// The "Nakit Bilgileri" window driven offscreen, and the payment order it
// prints after a merge (written as a PDF when VELKORA_SCREENSHOTS names a folder).
#include "reports/ui/fNakit.h"

#include <QAction>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "../engine/HesapOrtami.h"
#include "WindowDriver.h"
#include "components/ui/DBEdit.h"
#include "records/ui/fDefKayitlar.h"
#include "reports/Listeler.h"
#include "reports/draw/RaporCizici.h"
#include "storage/CalismaGunlugu.h"

namespace {
// Each test starts from an opened institution year with one cash-totals row for month 1, one union
// with a 420 deduction, and two code lines (115 and 540) that the merge fills with amounts.
class NakitPencereTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base fixture may have skipped the engine, so no database work is done then.
        if (IsSkipped()) return;
        OpenInstitutionYear();
        module->DBYearDir.Exec(
            "INSERT INTO \"NakitTop\" (IslemAyi, IslemTipi, UcretToplami, AylikTutari, AileYardimi, SigKesDevlet, "
            "SigPrimiDevlet, SigKesSahis, SigPrimiSahis, GelirVergisi, DamgaVergisi, SendikaKes) "
            "VALUES (1, 2, 40000, 40000, 2000, 4620, 4620, 3780, 3780, 5250.75, 318.78, 420)");
        AddUnions({{1, "Eğitim-Bir"}}, {{1, 1, 420}});
        module->DBDataDir.Exec(
            "INSERT INTO \"NakitKod\" (IslemNo, SiraNo, HesapNo, FinansKodu, Ekonomik, IslemCesidi) VALUES "
            "(115, 0, '830', '1', '01.2.1.01', 'Sözleşmeli Personel Aylığı'), (540, 0, '360', '1', '', 'Sendika')");
        s.IslemTipi = IslemTipiAylik;
    }
    TListeSinirlari s;
};
VELKORA_ON_BOTH_ENGINES(NakitPencereTest);

// Sends a key release straight to the widget, synchronously, because the window's F2, F7 and F8
// handling is driven by release events.
void tusBirak(QWidget *w, Qt::Key k) {
    QKeyEvent e(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
}  // namespace

TEST_P(NakitPencereTest, DocumentMergeClearAndReports) {
    // RaporGoster is replaced so that requested reports are recorded instead of shown.
    TNakit w(*module, Rounding2024Brackets(), QDate(2024, 1, 31), s, homePath() + "PrgData/");
    QStringList raporlar;
    w.RaporGoster = [&](QWidget *, const QString &op) { raporlar << op; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nakit Bilgileri"));
    EXPECT_EQ(w.Sayfalar()->tabText(0), QStringLiteral("Bilgile&r"));
    EXPECT_EQ(w.Sayfalar()->tabText(1), QStringLiteral("&Kodlar"));

    // The document's fields, typed and stored by the merge (F2).
    const QList<std::pair<const char *, QString>> alanlar = {{"Saymanlik", QStringLiteral("Çankaya Malmüdürlüğü")},
                                                             {"SaymanKodu", "06101"},
                                                             {"KurumAdi", QStringLiteral("Işıklar İlkokulu")},
                                                             {"AlacakliAdi", QStringLiteral("Mutemetlik")},
                                                             {"Mutemet", QStringLiteral("Şule Öz")},
                                                             {"ItaAmiri", QStringLiteral("Gül Ak")},
                                                             {"Belgeler1", QStringLiteral("Maaş bordrosu")},
                                                             {"EgtKatkiPayi", "150"}};
    // Each field is focused, typed and committed with Return before the merge reads it.
    for (const auto &[kolon, metin] : alanlar) {
        TDBEdit *e = w.Edit(QLatin1String(kolon));
        ASSERT_TRUE(e) << kolon;
        e->setFocus();
        TypeText(e, metin);
        QTest::keyClick(e, Qt::Key_Return);
    }
    Snapshot(&w, QStringLiteral("Nakit1"));
    // F2 merges: the typed fields and the computed accrual and payable amounts are written to
    // NakitBil.
    tusBirak(&w, Qt::Key_F2);
    QSqlQuery b = module->DBDataDir.Exec("SELECT Saymanlik, EgtKatkiPayi, Tahakkuk, Odenecek FROM \"NakitBil\"");
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.value(0).toString(), QStringLiteral("Çankaya Malmüdürlüğü"));
    EXPECT_DOUBLE_EQ(b.value(1).toDouble(), 150);
    // accrual 40000 + 2000 + 4620 + 150 = 46770; deductions 5250,75 + 318,78 + 150 + 8400 + 420 = 14539,53
    EXPECT_DOUBLE_EQ(b.value(2).toDouble(), 46770);
    // 46770 − 14539.53 = 32230.47.
    EXPECT_DOUBLE_EQ(b.value(3).toDouble(), 32230.47);
    b.finish();
    // The edit shows the stored amount with a dot between thousands and a comma before the
    // decimals.
    EXPECT_EQ(w.Edit("Odenecek")->text(), QStringLiteral("32.230,47"));
    // The merge is in the run log, so the run it used cannot be undone under it.
    const QList<CalismaGunlugu::TKayit> gunluk = CalismaGunlugu::Oku(module->DBYearDir);
    ASSERT_FALSE(gunluk.isEmpty());
    EXPECT_EQ(gunluk.last().Islem, CalismaGunlugu::NakitBilgileri);
    EXPECT_TRUE(w.Edit("Tahakkuk")->isReadOnly());
    w.Sayfalar()->setCurrentIndex(1);
    // On the codes tab the model lists more than 60 lines. Row 1 is code 115, carrying the 40 000
    // salary in column 6, headed "Borç".
    EXPECT_GT(w.Model()->rowCount(), 60);
    EXPECT_EQ(w.Model()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Borç"));
    EXPECT_EQ(w.Model()->index(1, 0).data().toString(), QStringLiteral("115"));
    EXPECT_EQ(w.Model()->index(1, 6).data().toString(), QStringLiteral("40.000,00"));
    Snapshot(&w, QStringLiteral("Nakit2"));

    // F8 followed by BtnListeYaz must request exactly two reports, in this order.
    tusBirak(&w, Qt::Key_F8);
    w.Action("BtnListeYaz")->trigger();
    EXPECT_EQ(raporlar, (QStringList{"Set_NakitFisi", "Set_NakitKodu"}));

    // The payment order as printed: the lines with amounts, in code order.
    TListelerAyarlari a;
    a.PrgDataDir = homePath() + "PrgData/";
    a.IslemTarihi = QDate(2024, 1, 31);
    a.Secim = s;
    // Builds the payment order outside the window from the same selection; its payable variable
    // must match what the window showed.
    TListeler l(*module, a);
    ASSERT_TRUE(l.Set_NakitFisi()) << l.Hata.toStdString();
    ASSERT_GT(l.Veri.table1.SatirSayisi(), 10);
    EXPECT_EQ(l.Veri.degiskenler.value("TableX_Odenecek").toString(), QStringLiteral("32.230,47"));
    // A consistent totals row gives a balanced document.
    const QStringList kolonlar = l.Veri.table1.Kolonlar();
    // The debit and credit columns are found by a case-insensitive name match; indexOf returns the
    // first column that matches.
    const int borc = kolonlar.indexOf(QRegularExpression("borc", QRegularExpression::CaseInsensitiveOption));
    const int alacak = kolonlar.indexOf(QRegularExpression("alacak", QRegularExpression::CaseInsensitiveOption));
    ASSERT_GE(borc, 0);
    ASSERT_GE(alacak, 0);
    double borclar = 0, alacaklar = 0;
    for (int r = 0; r < l.Veri.table1.SatirSayisi(); ++r) {
        borclar += l.Veri.table1.Deger(r, borc).toDouble();
        alacaklar += l.Veri.table1.Deger(r, alacak).toDouble();
    }
    // Debits and credits must balance. Their sum is also pinned to a fixed figure derived from the
    // accrual above.
    EXPECT_NEAR(borclar, alacaklar, 0.001);
    EXPECT_NEAR(borclar, 2 * 46770 + 5719.53, 0.001);
    const QString klasor = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    // The printed order is written as a PDF only when the screenshots variable names a folder.
    if (!klasor.isEmpty()) {
        QString hata;
        EXPECT_TRUE(RaporuPdfYaz(l.Sablon, l.Veri, klasor + QStringLiteral("/NakitFisi.pdf"), hata))
            << hata.toStdString();
    }

    // BtnSifirla must leave no code line with a debit or a credit.
    w.Action("BtnSifirla")->trigger();
    QSqlQuery q =
        module->DBDataDir.Exec("SELECT COUNT(*) FROM \"NakitKod\" WHERE Borc IS NOT NULL OR Alacak IS NOT NULL");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    q.finish();

    // The defaults replace the lines only after the question.
    module->DBRootDir.Exec("INSERT INTO \"DefKod\" (IslemNo, SiraNo, IslemCesidi) VALUES (105, 0, 'İşçi')");
    bool soruldu = false;
    w.VarsayilanOnayi = [&](QWidget *) {
        soruldu = true;
        return false;
    };
    // With the question answered no, F7 must ask and leave the merged lines in place.
    tusBirak(&w, Qt::Key_F7);
    EXPECT_TRUE(soruldu);
    EXPECT_GT(w.Model()->rowCount(), 1);
    w.VarsayilanOnayi = [](QWidget *) { return true; };
    // Once the answer is yes, Guncelle replaces the lines with the one default row.
    w.Action("Guncelle")->trigger();
    EXPECT_EQ(w.Model()->rowCount(), 1);
    w.accept();
}
