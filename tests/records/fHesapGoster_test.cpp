// The "Hesap Göster / Düzelt" window driven offscreen on a calculated month.
#include "records/ui/fHesapGoster.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSqlRecord>
#include <QTest>

#include "../engine/HesapOrtami.h"
#include "WindowDriver.h"
#include "components/ui/DBEdit.h"

namespace {
// Builds one calculated month for two persons and keeps a monthly selection that the window takes
// as its bounds.
class HesapGosterPencereTest : public HesapTest {
protected:
    void SetUp() override {
        HesapTest::SetUp();
        if (IsSkipped()) return;
        // Person 1 has Turkish letters in both names and a BesKes of 50; person 2 has the retired
        // insurance type.
        kisi(1, {{"PerAdi", QStringLiteral("Işıl")}, {"Soyadi", QStringLiteral("Çağlar")}, {"BesKes", 50}});
        kisi(2, {{"SigortaTipi", SigortaTipiEmekli}});
        sec({1, 2});
        // Both persons are selected and the month is calculated, so Defter and NakitTop rows exist
        // before any window opens.
        hesapla(IslemTipiAylik);
        // The window's title suffix "<Aylık Ücret>" follows from this monthly type.
        s.IslemTipi = IslemTipiAylik;
    }
    // Replaces a field's text as a clerk does and leaves it with Enter.
    static void yaz(QLineEdit *e, const QString &metin) {
        e->setFocus();
        e->selectAll();
        // Delete on the selected text empties the field so the typed text stands alone; Return
        // then leaves the field and hands the text on.
        QTest::keyClick(e, Qt::Key_Delete);
        TypeText(e, metin);
        QTest::keyClick(e, Qt::Key_Return);
    }
    TListeSinirlari s;
};
VELKORA_ON_BOTH_ENGINES(HesapGosterPencereTest);
}  // namespace

TEST_P(HesapGosterPencereTest, CorrectDeleteAndLeaveWithoutTotals) {
    const QSqlRecord once = defter(1, IslemTipiAylik, 1);
    // The month total from before any change, compared later when the window is left with the
    // totals box unticked.
    const double netTop = satir("NakitTop", {{"IslemAyi", 1}}).value("NetOdenen").toDouble();
    THesapGoster w(*module, ayar, 1, s);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Hesap Göster / Düzelt  <Aylık Ücret>"));
    EXPECT_EQ(w.SayiLabel()->text(), QStringLiteral("Kayıt Sayısı: 2"));
    EXPECT_EQ(w.Edit("PerAdi")->text(), QStringLiteral("Işıl"));
    EXPECT_TRUE(w.ToplamlarKutusu()->isChecked());
    EXPECT_TRUE(w.Edit("NetOdenen")->isReadOnly());
    EXPECT_FALSE(w.Edit("GelirVergisi")->isReadOnly());
    EXPECT_FALSE(w.Action("IlkKayit")->isEnabled());

    // Typed as the clerk types it, with a decimal comma.
    yaz(w.Edit("GelirVergisi"),
        QString::number(once.value("GelirVergisi").toDouble() + 120, 'f', 2).replace(u'.', u','));
    Snapshot(&w, QStringLiteral("HesapGoster"));
    w.Action("Kaydet")->trigger();
    // Raising the income tax by 120 must lower the stored net pay by exactly 120.
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1), "NetOdenen", once.value("NetOdenen").toDouble() - 120);
    // KurusEsit compares at kuruş precision, since the sums are doubles.
    EXPECT_TRUE(KurusEsit(w.Logic().Satir().Float("NetOdenen"), once.value("NetOdenen").toDouble() - 120));

    // A text the number rule cannot read never reaches the row; a correction
    // below the kuruş is not stored.
    QStringList hatalar;
    // Messages from the edit are collected here, so none opens a dialog.
    w.Edit("DamgaVergisi")->OnError = [&](const QString &m) { hatalar << m; };
    // "12.5" uses a dot, which the edit refuses because the decimal separator is a comma; the row
    // is not touched.
    yaz(w.Edit("DamgaVergisi"), QStringLiteral("12.5"));
    ASSERT_EQ(hatalar.size(), 1);
    EXPECT_TRUE(hatalar[0].contains(QStringLiteral("ondalık ayırıcı virgüldür"))) << hatalar[0].toStdString();
    // "12,345" passes the edit but has three decimals, so Kaydet refuses it and the stored
    // DamgaVergisi stays as before.
    yaz(w.Edit("DamgaVergisi"), QStringLiteral("12,345"));
    EXPECT_EQ(w.Logic().Kaydet(), TEdbDataset::Result::Error);
    EXPECT_TRUE(w.Logic().Hata.contains(QStringLiteral("kuruştan küçük"))) << w.Logic().Hata.toStdString();
    EXPECT_EQ(defter(1, IslemTipiAylik, 1).value("DamgaVergisi"), once.value("DamgaVergisi"));
    // Drops the refused value from the row before moving to another record.
    w.Logic().Satir().Cancel();

    w.Action("SonKayit")->trigger();
    EXPECT_EQ(w.Edit("KayitNo")->text(), QStringLiteral("2"));
    bool soruldu = false;
    // Replaces the confirmation dialog; the assignment yields true, so the deletion goes ahead.
    w.SilmeOnayi = [&](QWidget *) { return soruldu = true; };
    w.Action("KayitSil")->trigger();
    EXPECT_TRUE(soruldu);
    EXPECT_EQ(w.SayiLabel()->text(), QStringLiteral("Kayıt Sayısı: 1"));
    EXPECT_EQ(sayi("Defter"), 1);

    w.ToplamlarKutusu()->setChecked(false);
    w.Action("Cikis")->trigger();
    // With the totals box unticked, leaving does not rebuild NakitTop, so it still equals the
    // earlier total.
    EXPECT_DOUBLE_EQ(satir("NakitTop", {{"IslemAyi", 1}}).value("NetOdenen").toDouble(), netTop);
}

TEST_P(HesapGosterPencereTest, LeavingRebuildsTheTotalsAndSearchFindsByName) {
    THesapGoster w(*module, ayar, 1, s);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.KayitArama();
    ASSERT_TRUE(w.KayitListesi());
    TDataLister &l = w.KayitListesi()->Lister();
    // "ad2" matches only person 2's name, and the window follows the list to KayitNo 2.
    l.SetFilter1Value(QStringLiteral("ad2"));
    EXPECT_EQ(w.Logic().Liste().RowCount(), 1);
    EXPECT_EQ(w.Edit("KayitNo")->text(), QStringLiteral("2"));
    w.KayitListesi()->close();
    // Closing the search list brings back its own two rows and keeps the current record.
    EXPECT_EQ(w.Logic().Liste().RowCount(), 2);  // the list's own rows are back
    EXPECT_EQ(w.Edit("KayitNo")->text(), QStringLiteral("2"));

    // The totals are zeroed, so only a rebuild on leaving can restore them.
    db().Exec("UPDATE \"NakitTop\" SET NetOdenen = 0, PerSayisi = 0");
    // Leaving with the totals box still ticked rebuilds the month's totals from Defter.
    w.reject();
    const QSqlRecord t = satir("NakitTop", {{"IslemAyi", 1}});
    EXPECT_EQ(t.value("PerSayisi").toInt(), 2);
    QSqlQuery q = db().Exec("SELECT SUM(NetOdenen) FROM \"Defter\"");
    ASSERT_TRUE(q.next());
    // The rebuilt net total is the Defter sum rounded by the institution's settings.
    EXPECT_DOUBLE_EQ(t.value("NetOdenen").toDouble(), TutarYuvarla(ayar, q.value(0).toDouble()));
}
