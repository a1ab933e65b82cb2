// The notification figures and the payment or deduction list chooser on a
// year database after a real calculation run, and both windows offscreen
// with a stand-in for the modal preview.
#include "reports/Bildirimler.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../engine/HesapOrtami.h"
#include "TestEnv.h"
#include "reports/Listeler.h"
#include "reports/draw/RaporCizici.h"
#include "reports/ui/fBildirimler.h"
#include "storage/EdbTables.h"

namespace {

// Fixture for the notification and payment/deduction list tests: four persons, then three
// calculation runs for January 2024 whose totals the tests read back.
class BildirimTest : public KurumluHesapTest {
protected:
    void SetUp() override {
        KurumluHesapTest::SetUp();
        // A skipped engine has no database, so nothing below may run.
        if (IsSkipped()) return;
        // The wage refund takes all of person 1's income tax; 2 and 3 ask
        // for none and pay it.
        ayar.IadeAylikUcret = 100000;
        // Builds the fields of a contracted person shown with wage grade 1; only the first and
        // last name differ between the three persons.
        const auto sozlesmeli = [](const char *ad, const char *soyad) {
            return QVariantMap{{"KadroTipi", KadroTipiSozPerson},
                               {"UcrGosTipi", 1},
                               {"PerAdi", QString::fromUtf8(ad)},
                               {"Soyadi", QString::fromUtf8(soyad)}};
        };
        kisi(1, sozlesmeli("Işık", "Çelik"));
        kisi(2, sozlesmeli("Ümit", "Şahin"));
        kisi(3, sozlesmeli("Seçilmeyen", "Kişi"));
        for (int no : {2, 3})
            ekle("VergiIade", {{"KayitNo", no}, {"KayitTipi", 1}, {"GvIadesiVar", false}, {"IadeTutari", 55}});
        // A person kept only on file, not registered.
        kisi(4, {{"KayitTipi", 2}, {"PerAdi", "Kayıtsız"}});
        // The runs below must come after every person and refund row exists, since each run reads
        // them for the month set here.
        tarih(2024, 1, 1);
        // Person 3 is calculated alone in a real monthly run, then persons 1 and 2 together, then
        // person 2 alone in a trial run; the totals test expects the real month's totals to count
        // two persons and the trial's one.
        sec({3});
        hesapla(IslemTipiAylik);
        sec({1, 2});
        hesapla(IslemTipiAylik);
        sec({2}, true);
        hesapla(IslemTipiAylik, true);
        // The list settings point PrgDataDir here, so the folder must exist before any report is
        // prepared.
        QDir().mkpath(homePath() + "PrgData");
    }
    // List settings for the month under test; deneme picks the trial list kind instead of the
    // permanent one.
    TListelerAyarlari ayarlar(int islemTipi = IslemTipiAylik, bool deneme = false) {
        TListelerAyarlari a;
        a.PrgDataDir = homePath() + "PrgData/";
        a.IslemTarihi = islemTarihi;
        a.PrgVerInt = 0x10002;
        a.Secim.IslemTipi = static_cast<TIslemTipi>(islemTipi);
        a.Secim.ListeTipi = deneme ? ListeTipiDeneme : ListeTipiKalici;
        a.Secim.KadroTipi = KadroTipiHepsi;
        a.Secim.SigortaTipi = SigortaTipiHepsi;
        // The accounting office name is printed in the notification as an address; the window test
        // expects it with a suffix added, as "Çankaya Malmüdürlüğüne".
        a.Parametreler["IsimlerSec"] = QStringList{"Kurum Adı=Çamlık Ortaokulu", "Saymanlık Adı=Çankaya Malmüdürlüğü"};
        // Entries come in groups of three and only the first of each group names a special
        // deduction. The second name is empty, so its list entry is " [Ozel2Kes]", which sorts
        // first in the chooser.
        a.Parametreler["OzelKesSec"] = QStringList{"Özel Kesinti-1=Lojman",
                                                   "a=1",
                                                   "b=2",
                                                   "Özel Kesinti-2=",
                                                   "c=1",
                                                   "d=2",
                                                   "Özel Kesinti-3=kooperatif",
                                                   "e=1",
                                                   "f=2",
                                                   "Özel Kesinti-4=Yardım Sandığı"};
        return a;
    }
    // Reads the first NakitBil row, keeping only the notification's field names; with no row it
    // returns an empty map, so every value reads as zero.
    QVariantMap nakitBil() {
        QVariantMap m;
        QSqlQuery q = module->DBDataDir.Exec("SELECT * FROM \"NakitBil\"");
        if (q.next())
            for (const QString &a : TBildirimVerisi::AlanAdlari()) m.insert(a, q.value(a));
        return m;
    }
    // Selecting all first makes the typed text replace the old value; keyClicks sends real key
    // events, so the edit handles them as it would for a user.
    static void yaz(QLineEdit *e, const QString &metin) {
        e->selectAll();
        QTest::keyClicks(e, metin);
    }
};

// Collects the PerAdi column of a report table, in row order, to check which persons a report
// listed.
QStringList Adlar(const TRaporTablosu &t) {
    QStringList l;
    for (qsizetype i = 0; i < t.SatirSayisi(); ++i) l << t.Deger(i, t.KolonNo("PerAdi")).toString();
    return l;
}

// Checks the chooser entries: standard fields plus the four special deductions, each as "name
// [field]", sorted.
TEST(KesListesiGirdileri, SortedWithTheSpecialDeductionsAndSplit) {
    const QStringList l = KesListesi::Girdiler({"Lojman", "", "kooperatif", "Yardım Sandığı"});
    // The list always has 40 entries. An empty special deduction name still gets an entry.
    ASSERT_EQ(l.size(), 40);
    // An unnamed special deduction begins with a blank and comes first;
    // the rest ignore case and put Turkish letters after their base letter.
    EXPECT_EQ(l.first(), " [Ozel2Kes]");
    EXPECT_EQ(l[1], "Aile Yardımı [AileYardimi]");
    EXPECT_LT(l.indexOf("Kira Kesintisi [KiraKes]"), l.indexOf("kooperatif [Ozel3Kes]"));
    EXPECT_LT(l.indexOf("kooperatif [Ozel3Kes]"), l.indexOf("Kötü Koku Parası [KokuYardimi]"));
    EXPECT_LT(l.indexOf("Çocuk Yardımı [CocukYardimi]"), l.indexOf("Damga Ver.Matrahı [DamgaMatrahi]"));
    EXPECT_LT(l.indexOf("İcra Kesinitisi [IcraKes]"), l.indexOf("İkramiye [Ikramiye]"));
    EXPECT_LT(l.indexOf("Ücret Toplamı [UcretToplami]"), l.indexOf("Vasıta Parası [VasitaParasi]"));
    EXPECT_TRUE(l.contains("Yardım Sandığı [Ozel4Kes]"));

    // Every bracketed name is a column of the ledger.
    const TableDef defter = TableDefinition("Defter");
    // Ayir takes the bracketed part as the field, and each one must be a column of the Defter
    // table, or the list query could not read it.
    for (const QString &g : l) {
        QString liste, alan;
        KesListesi::Ayir(g, liste, alan);
        EXPECT_GE(defter.IndexOf(alan), 0) << g.toStdString();
    }

    // Each case gives an entry and the name and field that Ayir must return. Splitting is at the
    // first " [": "Aidat [x] [Ozel1Kes]" gives field "x". Text with no bracket is all name with an
    // empty field.
    struct Durum {
        const char *girdi, *liste, *alan;
    } const durumlar[] = {
        {"Damga Vergisi [DamgaVergisi]", "Damga Vergisi", "DamgaVergisi"},
        {"Hafta Sonu (Ek) Ücreti [EkUcret]", "Hafta Sonu (Ek) Ücreti", "EkUcret"},
        {" [Ozel2Kes]", "", "Ozel2Kes"},
        {"Aidat [x] [Ozel1Kes]", "Aidat", "x"},  // a bracket in the name splits there
        {"Köşeli ] [Ozel1Kes]", "Köşeli ]", "Ozel1Kes"},
        {"Köşesiz", "Köşesiz", ""},
    };
    for (const Durum &d : durumlar) {
        // Both outputs start as "eski" to show that Ayir overwrites them even when a part is
        // empty.
        QString liste = "eski", alan = "eski";
        KesListesi::Ayir(QString::fromUtf8(d.girdi), liste, alan);
        EXPECT_EQ(liste, QString::fromUtf8(d.liste)) << d.girdi;
        EXPECT_EQ(alan, QString::fromUtf8(d.alan)) << d.girdi;
    }
    // Every third entry from the first is a name line and the text after "=" is kept. "4=" gives
    // an empty name. Only three name lines exist here, yet four names come back and the missing
    // fourth is empty.
    EXPECT_EQ(KesListesi::OzelKesAdlari({"1=Lojman", "x", "y", "4=", "z", "t", "7=Koop"}),
              QStringList({"Lojman", "", "Koop", ""}));
}

// "Gelir Vergisi" chosen in the window lists the selected persons whose
// income tax of the month is not zero, under that title.
TEST_P(BildirimTest, IncomeTaxChosenInTheChooserListsOnlyThePersonsWhoPayIt) {
    // The refund took all of person 1's tax, while persons 2 and 3 pay it; the list must leave out
    // the zero and leave out the unselected person 3.
    ASSERT_EQ(defter(1, IslemTipiAylik, 1).value("GelirVergisi").toDouble(), 0);
    const double vergi = defter(2, IslemTipiAylik, 1).value("GelirVergisi").toDouble();
    ASSERT_GT(vergi, 0);
    ASSERT_GT(defter(3, IslemTipiAylik, 1).value("GelirVergisi").toDouble(), 0);

    const TListelerAyarlari a = ayarlar();
    // The chooser shows the four special deduction names taken from the settings.
    TKesListesi w(KesListesi::OzelKesAdlari(a.Parametreler.value("OzelKesSec")));
    w.show();
    EXPECT_EQ(w.windowTitle(), "Ödemeler/Kesintiler Listesi");
    // A screenshot is saved only when the output folder variable is set.
    if (const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG"); !cikti.isEmpty())
        w.grab().save(cikti + "/kesliste_pencere.png");
    // The first entry is taken at once; picking another alone changes nothing.
    EXPECT_EQ(w.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(w.FieldAdi, "Ozel2Kes");
    EXPECT_EQ(w.ListeAdi, "");
    const int gv = w.ComboBox1->findText("Gelir Vergisi [GelirVergisi]");
    ASSERT_GE(gv, 0);
    // Moving the combo box alone must not change FieldAdi; only Tamam applies the current entry.
    w.ComboBox1->setCurrentIndex(gv);
    EXPECT_EQ(w.FieldAdi, "Ozel2Kes");
    QTest::mouseClick(w.BtnTamam, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.FieldAdi, "GelirVergisi");
    EXPECT_EQ(w.ListeAdi, "Gelir Vergisi");

    // The list takes the field and title chosen in the window.
    TListeler l(*module, a);
    l.FieldAdi = w.FieldAdi;
    l.ListeAdi = w.ListeAdi;
    QStringList adlar;
    QVariant tutar, baslik;
    // The preview callback records the listed names, the first row's amount and the title variable
    // instead of opening a modal window.
    const auto onizle = [&](QWidget *, const TRaporSablonu &, const TRaporVerisi &v, const QString &) {
        adlar = Adlar(v.table1);
        tutar = v.table1.Deger(0, v.table1.KolonNo("OdeKesTutari"));
        baslik = v.degiskenler.value("ListeAdi");
    };
    // Prepares the list through Set_KesListesi, then calls the callback; on failure the message is
    // in l.Hata.
    ASSERT_TRUE(RaporHazirlaGoster(nullptr, l, &TListeler::Set_KesListesi, onizle)) << l.Hata.toStdString();
    // Only person 2 remains: person 1's tax is zero and person 3 was not in the last real
    // selection.
    EXPECT_EQ(adlar, QStringList({"Ümit"}));
    EXPECT_DOUBLE_EQ(tutar.toDouble(), vergi);
    EXPECT_EQ(baslik.toString(), "Gelir Vergisi");

    // Renders page 1 of the prepared list to a PNG file, to a temporary folder unless the output
    // variable names one.
    QTemporaryDir dir;
    const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
    QString hata;
    EXPECT_TRUE(
        SayfaPngYaz(l.Sablon, l.Veri, 1, cikti.isEmpty() ? dir.filePath("k.png") : cikti + "/kesliste.png", 60, hata))
        << hata.toStdString();

    // "Vazgeç" leaves the fields as they were.
    TKesListesi v(KesListesi::OzelKesAdlari(a.Parametreler.value("OzelKesSec")));
    v.ComboBox1->setCurrentIndex(gv);
    QTest::mouseClick(v.BtnVazgec, Qt::LeftButton);
    EXPECT_EQ(v.result(), QDialog::Rejected);
    EXPECT_EQ(v.FieldAdi, "Ozel2Kes");
}

// The current line from the calculation totals of the month and kind: the
// real run, the trial run, and a kind never calculated (a totals row of
// zeros is added).
TEST_P(BildirimTest, CurrentLineFromTheCalculationTotals) {
    // Each case gives the calculation kind, whether it is the trial run, the totals table it reads
    // and the person count expected in the current line.
    struct Durum {
        int islemTipi;
        bool deneme;
        const char *tablo;
        int kisiler;
    } const durumlar[] = {
        {IslemTipiAylik, false, "NakitTop", 2},
        {IslemTipiAylik, true, "xNakitTop", 1},
        {IslemTipiFark, false, "NakitTop", 0},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.tablo);
        SCOPED_TRACE(d.islemTipi);
        // Row count before the read, to tell whether a totals row was added.
        const int once = sayi(d.tablo);
        // Oku loads the stored notification for month 1 and Guncelle fills the current-line fields
        // from the matching totals row.
        TBildirimVerisi b(*module, 1, d.islemTipi, d.deneme);
        b.Oku();
        b.Guncelle();
        const QSqlRecord top = satir(d.tablo, {{"IslemAyi", 1}, {"IslemTipi", d.islemTipi}});
        ASSERT_FALSE(top.isEmpty());
        // Kinds already calculated keep their row count; the uncalculated difference kind gets one
        // new totals row.
        EXPECT_EQ(sayi(d.tablo), d.kisiler ? once : once + 1);
        EXPECT_EQ(b.Deger("SimdiPerSayisi").toInt(), d.kisiler);
        EXPECT_DOUBLE_EQ(b.Deger("SimdiTahakkuk").toDouble(), top.value("HakToplami").toDouble());
        EXPECT_DOUBLE_EQ(b.Deger("SimdiOdenecek").toDouble(), top.value("NetOdenen").toDouble());
        if (d.kisiler) {
            // With persons calculated, deductions make the accrual exceed the net payment, and
            // something is still paid.
            EXPECT_GT(b.Deger("SimdiTahakkuk").toDouble(), b.Deger("SimdiOdenecek").toDouble());
            EXPECT_GT(b.Deger("SimdiOdenecek").toDouble(), 0);
        }
        // After Guncelle the notification is being edited but not yet stored.
        EXPECT_TRUE(b.Duzenleniyor());
    }
    // Nothing of it was stored.
    EXPECT_EQ(nakitBil().value("SimdiPerSayisi").toInt(), 0);
}

// The window: typed figures and the current line are stored by the
// preview key, which shows the notification of the selected registered
// persons; a window closed without storing leaves the row as it was.
TEST_P(BildirimTest, WindowStoresOnPreviewAndCancelsOnClose) {
    // Person 4 is selected too, but is not registered, so the report must not list them.
    sec({1, 2, 4});
    // Totals row of the real January run that the current line must match.
    const QSqlRecord top = satir("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", IslemTipiAylik}});
    QStringList adlar;
    QVariantMap x;
    QStringList basilan;  // the figures as the form prints them, first call
    int gosterildi = 0;
    // Preview callback: on its first call it records the three previous-period figures as the form
    // prints them, then checks the title and the office address, collects names and the tableX
    // row, and renders page 1.
    const auto onizle = [&](QWidget *, const TRaporSablonu &s, const TRaporVerisi &v, const QString &baslik) {
        if (++gosterildi == 1)
            for (const char *a : {"TableX_EskiPerSayisi", "TableX_EskiTahakkuk", "TableX_EskiOdenecek"})
                basilan << v.degiskenler.value(a).toString();
        EXPECT_EQ(baslik, "Personel Bildirimi");
        EXPECT_EQ(v.degiskenler.value("SaymanlikHitabi").toString(), "Çankaya Malmüdürlüğüne");
        adlar = Adlar(v.table1);
        // tableX holds the stored notification row; each field is kept for comparison with the
        // database.
        for (const QString &a : TBildirimVerisi::AlanAdlari()) x.insert(a, v.tableX.Deger(0, v.tableX.KolonNo(a)));
        QTemporaryDir dir;
        const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
        QString hata;
        EXPECT_TRUE(SayfaPngYaz(s, v, 1, cikti.isEmpty() ? dir.filePath("b.png") : cikti + "/bildirim.png", 60, hata))
            << hata.toStdString();
    };
    {
        // The window lives in this block, so it is destroyed before the stored row is checked.
        TBildirim w(*module, ayarlar(), onizle);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.windowTitle(), "Personel Bildirimi");
        EXPECT_EQ(w.FormuGoster->toolTip(), "Bildirim Formunu Göster (F8)");
        if (const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG"); !cikti.isEmpty())
            w.grab().save(cikti + "/bildirim_pencere.png");
        w.Edit("EskiPerSayisi")->setFocus();
        yaz(w.Edit("EskiPerSayisi"), "12");
        // Enter moves on, line by line.
        QTest::keyClick(w.Edit("EskiPerSayisi"), Qt::Key_Return);
        EXPECT_TRUE(w.Edit("EskiTahakkuk")->hasFocus());
        // Amounts are typed in Turkish form, with dots for thousands and a comma for decimals; the
        // next one has no separators.
        yaz(w.Edit("EskiTahakkuk"), "1.250.000,50");
        QTest::keyClick(w.Edit("EskiTahakkuk"), Qt::Key_Enter);
        yaz(w.Edit("EskiOdenecek"), "980000,25");
        // Keys act on release only.
        QTest::keyPress(w.Edit("EskiOdenecek"), Qt::Key_F7);
        EXPECT_EQ(w.Edit("SimdiPerSayisi")->text(), "0");
        QTest::keyRelease(w.Edit("EskiOdenecek"), Qt::Key_F7);
        EXPECT_EQ(w.Edit("SimdiPerSayisi")->text(), "2");
        // F8 stores the row and shows the preview, and the window stays open.
        QTest::keyClick(w.Edit("EskiOdenecek"), Qt::Key_F8);
        EXPECT_TRUE(w.isVisible());
    }
    // Only one preview happened, during the F8 press.
    EXPECT_EQ(gosterildi, 1);
    EXPECT_EQ(adlar, QStringList({"Işık", "Ümit"}));
    const QVariantMap kayitli = nakitBil();
    EXPECT_EQ(kayitli.value("EskiPerSayisi").toInt(), 12);
    EXPECT_DOUBLE_EQ(kayitli.value("EskiTahakkuk").toDouble(), 1250000.50);
    EXPECT_DOUBLE_EQ(kayitli.value("EskiOdenecek").toDouble(), 980000.25);
    EXPECT_EQ(kayitli.value("SimdiPerSayisi").toInt(), 2);
    EXPECT_DOUBLE_EQ(kayitli.value("SimdiTahakkuk").toDouble(), top.value("HakToplami").toDouble());
    EXPECT_DOUBLE_EQ(kayitli.value("SimdiOdenecek").toDouble(), top.value("NetOdenen").toDouble());
    // The report read the stored row, and its bands print the figures.
    EXPECT_EQ(basilan, QStringList({"12", "1.250.000,50", "980.000,25"}));
    // Every stored field equals the tableX value the report printed.
    for (auto it = kayitli.cbegin(); it != kayitli.cend(); ++it)
        EXPECT_DOUBLE_EQ(x.value(it.key()).toDouble(), it.value().toDouble()) << it.key().toStdString();

    {
        // The difference kind opens the same NakitBil row, so the earlier figures show. It was
        // never calculated, so F7 gives 0 persons.
        TBildirim w(*module, ayarlar(IslemTipiFark), onizle);
        w.show();
        EXPECT_EQ(w.Edit("EskiTahakkuk")->text(), "1.250.000,50");
        yaz(w.Edit("GelenPerSayisi"), "3");
        QTest::keyClick(w.Edit("GelenPerSayisi"), Qt::Key_F7);
        EXPECT_EQ(w.Edit("SimdiPerSayisi")->text(), "0");
        // F10 closes without storing.
        QTest::keyClick(w.Edit("GelenPerSayisi"), Qt::Key_F10);
        EXPECT_FALSE(w.isVisible());
    }
    // The stored row is unchanged and no preview was made.
    EXPECT_EQ(nakitBil(), kayitli);
    EXPECT_EQ(gosterildi, 1);

    // "Kaydet" alone stores.
    {
        TBildirim w(*module, ayarlar(), onizle);
        w.show();
        yaz(w.Edit("GidenPerSayisi"), "1");
        // F2 stores without a preview.
        QTest::keyClick(w.Edit("GidenPerSayisi"), Qt::Key_F2);
    }
    EXPECT_EQ(nakitBil().value("GidenPerSayisi").toInt(), 1);
    // Storing again updates the one row and adds none.
    QSqlQuery say = module->DBDataDir.Exec("SELECT COUNT(*) FROM \"NakitBil\"");
    ASSERT_TRUE(say.next());
    EXPECT_EQ(say.value(0).toInt(), 1);
}

// Runs every parameterized test of the fixture on both engines.
VELKORA_ON_BOTH_ENGINES(BildirimTest);

}  // namespace
