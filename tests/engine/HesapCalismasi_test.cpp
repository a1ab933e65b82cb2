// The run around the calculations: reruns, trial lists, the cumulative tax
// base, the month's union and pension totals, run totals, and a failing run
// that leaves nothing behind.
#include <QSqlQuery>
#include <QTimer>

#include "HesapOrtami.h"
#include "components/Globals.h"
#include "engine/ui/fHesaplaForm.h"
#include "params/HesapAyarlari.h"

namespace {
class HesapCalismasi : public HesapTest {};
VELKORA_ON_BOTH_ENGINES(HesapCalismasi);

TEST_P(HesapCalismasi, RerunReplacesOnlyItsOwnRows) {
    kisi(1, {{"GorBasTarihi", QDate(2023, 12, 11)}});
    kisi(2);
    sec({1, 2});
    hesapla(IslemTipiGunluk);  // a daily row for person 1 (HesapAyi 0)
    hesapla(IslemTipiAylik);
    ASSERT_EQ(sayi("Defter"), 3);

    db().Exec("UPDATE \"Person\" SET UcrGosTipi = 2 WHERE KayitNo = 1");
    sec({1});
    const HesapSonucu s = hesapla(IslemTipiAylik);
    EXPECT_EQ(s.persons, 1);
    EXPECT_EQ(sayi("Defter", "IslemTipi = ?", {IslemTipiAylik}), 2);
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1), "AylikTutari", 10000);  // 0,5 × 20000
    EXPECT_TUTAR(defter(2, IslemTipiAylik, 1), "AylikTutari", 20000);  // untouched
    EXPECT_FALSE(defter(1, IslemTipiGunluk, 0).isEmpty());
    // The totals of the month and kind are those of the last run alone.
    const QSqlRecord n = satir("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", IslemTipiAylik}});
    EXPECT_EQ(n.value("PerSayisi").toInt(), 1);
    EXPECT_TUTAR(n, "AylikTutari", 10000);
    EXPECT_EQ(sayi("NakitTop"), 2);
    // The base of the month replaces the earlier one.
    EXPECT_TUTAR(satir("Matrah", {{"KayitNo", 1}}), "AylikMatrahi1",
                 defter(1, IslemTipiAylik, 1).value("GvMatrahi").toDouble());
}

TEST_P(HesapCalismasi, TrialRunKeepsPermanentBooks) {
    kisi(1);
    sec({1});
    hesapla(IslemTipiAylik);
    const QSqlRecord m0 = satir("Matrah", {{"KayitNo", 1}});
    db().Exec("UPDATE \"Person\" SET UcrGosTipi = 2 WHERE KayitNo = 1");
    sec({1}, true);
    const HesapSonucu s = hesapla(IslemTipiAylik, true);
    EXPECT_EQ(s.rows, 1);
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1, true), "AylikTutari", 10000);
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1), "AylikTutari", 20000);
    EXPECT_EQ(satir("Matrah", {{"KayitNo", 1}}), m0);
    EXPECT_EQ(sayi("xNakitTop"), 1);
    EXPECT_TUTAR(satir("NakitTop", {{"IslemAyi", 1}}), "AylikTutari", 20000);
    // A trial selection is not stored as the last selection; a permanent one is.
    QSqlQuery q = db().Exec("SELECT ListeTipi FROM \"Ranges\"");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), ListeTipiKalici);
    q.finish();
    TListeSinirlari s2;
    s2.IslemTipi = IslemTipiAylik;
    s2.IlkKayitNo = 1;
    s2.SonKayitNo = 1;
    s2.IndexNo = 2;
    BordroHesapla(*module, ayar, islemTarihi, s2);
    QSqlQuery r = db().Exec("SELECT IlkKayitNo, IndexNo, IslemTipi FROM \"Ranges\"");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toInt(), 1);
    EXPECT_EQ(r.value(1).toInt(), 2);
    EXPECT_EQ(r.value(2).toInt(), IslemTipiAylik);
}

TEST_P(HesapCalismasi, CumulativeBaseAcrossMonths) {
    ayar.VergiDilimSiniri1 = 20000;
    kisi(1);
    sec({1});
    hesapla(IslemTipiAylik);  // base 20000 + 250 − 14 % premiums... see below
    const double b1 = defter(1, IslemTipiAylik, 1).value("GvMatrahi").toDouble();
    tarih(2024, 2, 29);
    hesapla(IslemTipiAylik);
    const QSqlRecord r = defter(1, IslemTipiAylik, 2);
    EXPECT_TUTAR(r, "YilGvMatrahi", b1);
    const double b2 = r.value("GvMatrahi").toDouble();
    EXPECT_TUTAR(r, "GelirVergisi", (20000 - b1) * 0.15 + (b2 - (20000 - b1)) * 0.20);
    const QSqlRecord m = satir("Matrah", {{"KayitNo", 1}});
    EXPECT_TUTAR(m, "ToplamMatrah1", b1);
    EXPECT_TUTAR(m, "ToplamMatrah2", b1 + b2);
    EXPECT_TUTAR(m, "ToplamMatrah12", b1 + b2);

    // Recalculating January with another pay moves every later total, and a
    // bonus run adds its own base beside the monthly one.
    tarih(2024, 1, 31);
    db().Exec("UPDATE \"Person\" SET UcrGosTipi = 2, BayramParasi = 1000 WHERE KayitNo = 1");
    hesapla(IslemTipiAylik);
    hesapla(IslemTipiEkOdeme);
    const double y1 = defter(1, IslemTipiAylik, 1).value("GvMatrahi").toDouble();
    const double f1 = defter(1, IslemTipiEkOdeme, 1).value("GvMatrahi").toDouble();
    EXPECT_EQ(defter(1, IslemTipiEkOdeme, 1).value("YilGvMatrahi").toDouble(), y1);
    const QSqlRecord m2 = satir("Matrah", {{"KayitNo", 1}});
    EXPECT_DOUBLE_EQ(m2.value("ToplamMatrah1").toDouble(), y1 + f1);
    EXPECT_DOUBLE_EQ(m2.value("ToplamMatrah2").toDouble(), y1 + f1 + b2);
    EXPECT_DOUBLE_EQ(m2.value("ToplamMatrah12").toDouble(), y1 + f1 + b2);
    EXPECT_TUTAR(m2, "FarkMatrahi1", f1);
}

// Differences, special allowances and extra payments keep their income-tax
// base in one column of the month. A run of one of these kinds is taxed on top
// of what the others paid in the month and replaces only its own part.
TEST_P(HesapCalismasi, KindsSharingTheDifferenceBase) {
    ayar.FarkAySayisi = 1;
    ayar.OzelOdenekTutari = 1000;
    tarih(2024, 3, 31);
    kisi(1, {{"UcrGosTipi", 1}, {"BayramParasi", 3000}});
    sec({1});
    hesapla(IslemTipiAylik);
    hesapla(IslemTipiEkOdeme);
    hesapla(IslemTipiFark);
    const double aylik = defter(1, IslemTipiAylik, 3).value("GvMatrahi").toDouble();
    const double ekOdeme = defter(1, IslemTipiEkOdeme, 3).value("GvMatrahi").toDouble();
    const QSqlRecord fark = defter(1, IslemTipiFark, 5);
    const double farkMatrahi = fark.value("GvMatrahi").toDouble();
    ASSERT_GT(ekOdeme, 0);
    ASSERT_GT(farkMatrahi, 0);
    EXPECT_TUTAR(fark, "YilGvMatrahi", aylik + ekOdeme);

    // The special allowance has no base of its own and keeps the others'.
    hesapla(IslemTipiOdenek);
    QSqlRecord m = satir("Matrah", {{"KayitNo", 1}});
    EXPECT_TUTAR(m, "FarkMatrahi3", ekOdeme + farkMatrahi);
    EXPECT_TUTAR(m, "ToplamMatrah3", aylik + ekOdeme + farkMatrahi);
    EXPECT_TUTAR(m, "ToplamMatrah12", aylik + ekOdeme + farkMatrahi);

    // Rerunning a kind, as a trial or for good, counts the others as taxed.
    sec({1}, true);
    hesapla(IslemTipiEkOdeme, true);
    EXPECT_TUTAR(defter(1, IslemTipiEkOdeme, 3, true), "YilGvMatrahi", aylik + farkMatrahi);
    EXPECT_EQ(satir("Matrah", {{"KayitNo", 1}}), m);
    hesapla(IslemTipiEkOdeme);
    EXPECT_TUTAR(defter(1, IslemTipiEkOdeme, 3), "YilGvMatrahi", aylik + farkMatrahi);
    m = satir("Matrah", {{"KayitNo", 1}});
    EXPECT_TUTAR(m, "FarkMatrahi3", ekOdeme + farkMatrahi);
    EXPECT_TUTAR(m, "ToplamMatrah3", aylik + ekOdeme + farkMatrahi);
}

// The month's union and pension totals equal the deductions of the month's
// stored rows, however often and in whatever order the runs are made.
TEST_P(HesapCalismasi, UnionAndPensionTotalsFollowTheLedger) {
    kisi(1, {{"SendikaKes", 100}, {"SenKayitNo", 1}, {"BesKes", 50}, {"BesKayitNo", 1}, {"Ikramiye", 1000}});
    kisi(2,
         {{"SendikaKes", 30}, {"SenKayitNo", 1}, {"BesKes", 20}, {"BesKayitNo", 1}, {"KadroTipi", KadroTipiUcrOgrt}});
    ekDers(2, IslemTipiUcret, {{"NormSaati", 10}, {"NormUcreti", 100}});
    sec({1, 2});
    hesapla(IslemTipiAylik);    // person 1: 100 and 50 (2 is not paid monthly)
    hesapla(IslemTipiEkOdeme);  // person 1 again: 100 and 50
    hesapla(IslemTipiEkOdeme);  // a rerun adds nothing
    hesapla(IslemTipiUcret);    // person 2: pension 20, no union dues on wages
    EXPECT_TUTAR(satir("SenKes", {{"SenKayitNo", 1}, {"IslemAyi", 1}}), "KesTutari", 200);
    EXPECT_TUTAR(satir("BesKes", {{"BesKayitNo", 1}, {"IslemAyi", 1}}), "KesTutari", 120);
    sec({1});
    hesapla(IslemTipiAylik);  // a monthly run keeps the bonus deductions
    EXPECT_TUTAR(satir("SenKes", {{"SenKayitNo", 1}, {"IslemAyi", 1}}), "KesTutari", 200);
    EXPECT_TUTAR(satir("BesKes", {{"BesKayitNo", 1}, {"IslemAyi", 1}}), "KesTutari", 120);
}

TEST_P(HesapCalismasi, TotalsOfAnEmptyRunAndRetiredPersons) {
    sec({});
    const HesapSonucu s = hesapla(IslemTipiEkOdeme);
    EXPECT_EQ(s.persons, 0);
    const QSqlRecord n = satir("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", IslemTipiEkOdeme}});
    ASSERT_FALSE(n.isEmpty());
    EXPECT_EQ(n.value("PerSayisi").toInt(), 0);
    EXPECT_TUTAR(n, "NetOdenen", 0);

    kisi(1, {{"SigortaTipi", SigortaTipiEmekli}});
    kisi(2, {{"KadroTipi", KadroTipiDaimiIsci}, {"UcrGosTipi", 4}});
    kisi(3, {{"KadroTipi", KadroTipiUcrOgrt}});  // no monthly pay
    sec({1, 2, 3});
    hesapla(IslemTipiAylik);
    const QSqlRecord t = satir("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", IslemTipiAylik}});
    EXPECT_EQ(t.value("PerSayisi").toInt(), 2);
    EXPECT_EQ(t.value("EmkSayisi").toInt(), 1);
    EXPECT_EQ(t.value("SigGunSayisi").toInt(), 60);
    EXPECT_EQ(t.value("EmkGunSayisi").toInt(), 30);
    EXPECT_TUTAR(t, "AylikTutari", 20000);
    EXPECT_TUTAR(t, "IsciAyligi", 30000);  // daily wage 1000 × 30
    const QSqlRecord r1 = defter(1, IslemTipiAylik, 1);
    EXPECT_TUTAR(t, "EmkKesSahis", r1.value("SigKesSahis").toDouble());
    EXPECT_TUTAR(t, "NetOdenen",
                 r1.value("NetOdenen").toDouble() + defter(2, IslemTipiAylik, 1).value("NetOdenen").toDouble());
}

// A failure in the middle of a run rolls the whole run back and names the
// person whose row was refused, though a server learns of it only when the
// rows gathered after it are sent.
TEST_P(HesapCalismasi, FailingRunLeavesNothingBehind) {
    kisi(1, {{"SendikaKes", 100}, {"SenKayitNo", 1}});
    kisi(2);
    kisi(3);
    icra(1, 1, 1, {{"AylikKes", 10}});
    sec({1, 2, 3});
    hesapla(IslemTipiAylik);
    auto durum = [this] {
        QStringList s;
        for (const char *t : {"Defter", "Matrah", "VergiIade", "IcraKes", "SenKes", "NakitTop"}) {
            QSqlQuery q = db().Exec(QStringLiteral("SELECT * FROM %1").arg(Q(t)));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i) s << q.value(i).toString();
        }
        return s;
    };
    const QStringList once = durum();

    db().Exec("UPDATE \"Person\" SET UcrGosTipi = 2");
    TListeSinirlari sin;
    sin.IslemTipi = IslemTipiAylik;
    // Just before person 2 a row with the key of its monthly row appears, so
    // that storing it fails in the engine.
    auto engel = [this](int sira, int, const QString &) {
        if (sira == 2) db().Exec("INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi) VALUES (1, 2, 2, 1)");
    };
    try {
        BordroHesapla(*module, ayar, islemTarihi, sin, engel);
        FAIL() << "the run should fail";
    } catch (const THesapHatasi &e) {
        EXPECT_EQ(e.KayitNo, 2);
        EXPECT_TRUE(e.Mesaj.contains("Ad2 Soyad2")) << e.Mesaj.toStdString();
        EXPECT_TRUE(e.Mesaj.contains("geri alındı")) << e.Mesaj.toStdString();
    }
    EXPECT_EQ(durum(), once);
    // The next run works on the untouched data.
    EXPECT_EQ(BordroHesapla(*module, ayar, islemTarihi, sin).rows, 3);
}

// The calculation window shows the run and cannot be closed meanwhile.
TEST_P(HesapCalismasi, CalculationWindow) {
    kisi(1);
    kisi(2, {{"PerAdi", "Şükrü"}, {"Soyadi", "Öztürk"}});
    sec({1, 2});
    THesapla w;
    EXPECT_EQ(w.windowTitle(), " Bordro Hesaplama");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    bool acikKaldi = false;
    // A close request while the run is going on is refused.
    QTimer::singleShot(0, &w, [&] {
        w.close();
        acikKaldi = w.isVisible() && w.IslemYapiliyor();
    });
    TListeSinirlari sin;
    sin.IslemTipi = IslemTipiAylik;
    const HesapSonucu s = w.Calistir(*module, ayar, islemTarihi, sin);
    EXPECT_EQ(s.rows, 2);
    EXPECT_TRUE(acikKaldi);
    EXPECT_EQ(w.KisiAdi(), "Şükrü Öztürk");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.IslemYapiliyor());
}
}  // namespace
