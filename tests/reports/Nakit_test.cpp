// The cash schedule's merge of a totals row into the payment-order lines,
// against amounts worked out by hand, on both engines.
#include "reports/Nakit.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include "../engine/HesapOrtami.h"
#include "components/Yuvarlama.h"
#include "reports/Listeler.h"

namespace {
struct TSatir {
    int islemNo, siraNo;
    QVariant borc, alacak;
};

class NakitTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        OpenInstitutionYear();
        ayar = Rounding2024Brackets();
    }
    TEdbDatabase &kurum() { return module->DBDataDir; }
    TEdbDatabase &yil() { return module->DBYearDir; }

    void toplamSatiri(int tur, const QVariantMap &m) {
        QStringList k{"IslemAyi", "IslemTipi"}, y{"?", "?"};
        QVariantList b{1, tur};
        for (auto it = m.begin(); it != m.end(); ++it) {
            k << it.key();
            y << "?";
            b << it.value();
        }
        yil().Exec(QStringLiteral("INSERT INTO \"NakitTop\" (%1) VALUES (%2)").arg(k.join(", "), y.join(", ")), b);
    }

    TNakitSonucu birlestir(int tur) {
        TListeSinirlari s;
        s.IslemTipi = static_cast<TIslemTipi>(tur);
        TNakitBilgileri n(*module, ayar, QDate(2024, 1, 31), s);
        n.Ac();
        const TNakitSonucu r = n.ToplamlariBirlestir();
        n.Kapat();
        return r;
    }

    QList<TSatir> satirlar() {
        QList<TSatir> l;
        QSqlQuery q = kurum().Exec("SELECT IslemNo, SiraNo, Borc, Alacak FROM \"NakitKod\" ORDER BY IslemNo, SiraNo");
        while (q.next()) l << TSatir{q.value(0).toInt(), q.value(1).toInt(), q.value(2), q.value(3)};
        return l;
    }

    QSqlRecord kod(int islemNo, int siraNo) {
        QSqlQuery q = kurum().Exec("SELECT * FROM \"NakitKod\" WHERE IslemNo = ? AND SiraNo = ?", {islemNo, siraNo});
        return q.next() ? q.record() : QSqlRecord();
    }

    // Every line of the table equals the expected ones (amounts at the kuruş, empty stays empty).
    void satirlarBunlar(const QList<TSatir> &beklenen) {
        const QList<TSatir> l = satirlar();
        ASSERT_EQ(l.size(), beklenen.size());
        for (int i = 0; i < l.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(beklenen[i].islemNo).arg(beklenen[i].siraNo).toStdString());
            EXPECT_EQ(l[i].islemNo, beklenen[i].islemNo);
            EXPECT_EQ(l[i].siraNo, beklenen[i].siraNo);
            for (auto [v, b] : {std::pair{l[i].borc, beklenen[i].borc}, std::pair{l[i].alacak, beklenen[i].alacak}}) {
                EXPECT_EQ(v.isNull(), b.isNull()) << v.toString().toStdString();
                if (!b.isNull()) {
                    EXPECT_NEAR(v.toDouble(), b.toDouble(), 0.001);
                }
            }
        }
    }

    THesapAyarlari ayar;
};
VELKORA_ON_BOTH_ENGINES(NakitTest);

const QVariant _;  // an empty amount
}  // namespace

// A monthly totals row with two unions and two pension companies. By hand:
//   employer premium   1100 + 250                                   = 1350
//   other payments     40 + 10                                      =   50
//   income tax         1500 + 120                                   = 1620
//   raises             100 + 400                                    =  500
//   social rights      300 + 200 + 50                               =  550
//   income reflection  1500 + 120 + 75,90 + 0 + 50                  = 1745,90
//   insurance          2100 + 1400 + 200 + 100                      = 3800
//   deductions         1745,90 + 3800 + 180 + 300 + 250 - 120       = 6155,90
//   accrual            10000 + 500 + 550 + 150 + 2100 + 200 + 50     = 13550
//   payable            13550 - 6155,90                              = 7394,10
//   union dues 180: lines 100 and 50, the operation's own line 30;
//   pension 300: lines 200 and 100, nothing left for the own line.
TEST_P(NakitTest, MergeOfAKnownTotalsRow) {
    toplamSatiri(IslemTipiAylik,
                 {{"UcretToplami", 10000}, {"AylikTutari", 8000},    {"YabDilTaz", 100},      {"EkHizTaz", 400},
                  {"AileYardimi", 300},    {"CocukYardimi", 200},    {"YemekParasi", 50},     {"SendikaTaz", 150},
                  {"SigKesDevlet", 2100},  {"SigPrimiDevlet", 1100}, {"SagPrimiDevlet", 750}, {"SigKisaVadeli", 250},
                  {"SigKesSahis", 1400},   {"SigPrimiSahis", 900},   {"SagPrimiSahis", 500},  {"IssizKesDevlet", 200},
                  {"IssizKesSahis", 100},  {"GelirVergisi", 1500},   {"GvIadesi", 120},       {"DamgaVergisi", 75.9},
                  {"SendikaKes", 180},     {"BesKes", 300},          {"IcraKes", 250},        {"UcrSozlesmeli", 600}});
    kurum().Exec("INSERT INTO \"NakitBil\" (EgtKatkiPayi, OzelVergi, ButceYili) VALUES (40, 10, '2023')");
    kurum().Exec(
        "INSERT INTO \"Sendika\" (SenKayitNo, Ekonomik, SendikaAdi) VALUES (1, '03.1', 'Eğitim-Bir'), "
        "(2, '03.2', 'Öğretmen-Sen')");
    kurum().Exec(
        "INSERT INTO \"BesBil\" (BesKayitNo, Ekonomik, BesKurumAdi) VALUES (1, '05.1', 'Emeklilik A'), "
        "(2, '05.2', 'Hayat Ç')");
    // The bodies' amounts are the ledger rows of the month and kind of the
    // selected persons; the month tables, another month, another kind and an
    // unselected person count for nothing.
    yil().Exec(
        "INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi, SendikaKes, SenKayitNo, BesKes, BesKayitNo) "
        "VALUES (1, 2, 1, 1, 60, 1, 150, 1), (1, 2, 1, 12, 40, 1, 50, 1), (1, 2, 2, 1, 50, 2, 100, 2), "
        "(2, 2, 1, 2, 7, 1, 7, 1), (1, 4, 2, 1, NULL, NULL, 234, 2), (1, 2, 3, 1, 9, 1, 9, 1)");
    yil().Exec("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (1, TRUE), (2, TRUE), (3, FALSE)");
    yil().Exec("INSERT INTO \"SenKes\" (SenKayitNo, IslemAyi, KesTutari) VALUES (1, 1, 999), (2, 1, 999)");
    yil().Exec("INSERT INTO \"BesKes\" (BesKayitNo, IslemAyi, KesTutari) VALUES (1, 1, 999), (2, 1, 999)");
    // Lines the clerk keeps: their numbers and names stay, only amounts change.
    kurum().Exec(
        "INSERT INTO \"NakitKod\" (IslemNo, SiraNo, HesapNo, FinansKodu, IslemCesidi, Borc) "
        "VALUES (105, 1, '800', '1', 'İşçi Ücretleri', 5), (540, 0, '360', '2', 'Sendika', NULL), "
        "(999, 999, '999', NULL, 'Elle girilen', 12)");

    const QList<TSatir> beklenen = {
        {105, 1, _, _},        {115, 115, 8000, _},   {120, 120, 500, _},  {135, 135, _, _},    {140, 140, 550, _},
        {142, 142, _, _},      {143, 143, _, _},      {145, 145, 150, _},  {150, 150, _, _},    {160, 160, _, _},
        {170, 170, 600, _},    {200, 200, 50, _},     {240, 240, _, _},    {260, 260, 1350, _}, {265, 265, 750, _},
        {266, 266, 200, _},    {290, 290, 120, _},    {300, 300, _, 1620}, {310, 310, _, 75.9}, {320, 320, _, _},
        {340, 340, _, 40},     {350, 350, _, 10},     {416, 416, _, 500},  {417, 417, _, 750},  {440, 440, _, 200},
        {450, 450, _, 100},    {454, 454, _, 250},    {455, 455, _, 1100}, {456, 456, _, 900},  {460, 460, _, _},
        {470, 470, _, _},      {475, 475, _, _},      {480, 480, _, 250},  {490, 490, _, _},    {530, 530, _, _},
        {540, 0, _, 30},       {540, 1, _, 100},      {540, 2, _, 50},     {560, 0, _, _},      {560, 1, _, 200},
        {560, 2, _, 100},      {610, 610, _, 7394.1}, {635, 635, _, _},    {645, 645, 8000, _}, {650, 650, 500, _},
        {665, 665, _, _},      {670, 670, 550, _},    {672, 672, _, _},    {673, 673, _, _},    {675, 675, 150, _},
        {680, 680, _, _},      {690, 690, _, _},      {700, 700, 600, _},  {730, 730, 50, _},   {770, 770, _, _},
        {790, 790, 1350, _},   {795, 795, 750, _},    {796, 796, 200, _},  {820, 820, 120, _},  {860, 860, _, 1620},
        {870, 870, _, 75.9},   {880, 880, _, _},      {900, 900, _, 40},   {910, 910, _, 10},   {940, 940, _, 13550},
        {950, 950, 1745.9, _}, {960, 960, _, 120},    {999, 999, 12, _},
    };
    for (int kez = 1; kez <= 2; ++kez) {  // a second merge finds and overwrites, never duplicates
        SCOPED_TRACE(kez);
        const TNakitSonucu s = birlestir(IslemTipiAylik);
        EXPECT_DOUBLE_EQ(s.Tahakkuk, 13550);
        EXPECT_DOUBLE_EQ(s.Kesintiler, 6155.9);
        EXPECT_DOUBLE_EQ(s.Odenecek, 7394.1);
        satirlarBunlar(beklenen);
    }
    QSqlQuery b = kurum().Exec("SELECT ButceYili, Tahakkuk, Kesintiler, Odenecek, GvIadesi FROM \"NakitBil\"");
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.value(0).toString(), "2024");
    EXPECT_DOUBLE_EQ(b.value(1).toDouble(), 13550);
    EXPECT_DOUBLE_EQ(b.value(2).toDouble(), 6155.9);
    EXPECT_DOUBLE_EQ(b.value(3).toDouble(), 7394.1);
    EXPECT_DOUBLE_EQ(b.value(4).toDouble(), 120);

    const QSqlRecord r105 = kod(105, 1);
    EXPECT_EQ(r105.value("HesapNo").toString(), "800");
    EXPECT_EQ(r105.value("IslemCesidi").toString(), "İşçi Ücretleri");
    const QSqlRecord yeni = kod(115, 115);
    EXPECT_EQ(yeni.value("IslemCesidi").toString(), "Sözleşmeli Personel Aylığı");
    EXPECT_TRUE(yeni.value("HesapNo").isNull());
    // A union's line takes the operation's account and finance codes and the union's own.
    const QSqlRecord s2 = kod(540, 2);
    EXPECT_EQ(s2.value("HesapNo").toString(), "360");
    EXPECT_EQ(s2.value("FinansKodu").toString(), "2");
    EXPECT_EQ(s2.value("Ekonomik").toString(), "03.2");
    EXPECT_EQ(s2.value("IslemCesidi").toString(), "Öğretmen-Sen");
    EXPECT_EQ(kod(560, 2).value("IslemCesidi").toString(), "Hayat Ç");
}

// Special allowance with worker pay and without union dues: the education
// contribution and special tax are left out, the social rights move to the
// workers' lines, union lines of an earlier merge are emptied (they would
// print beside amounts they no longer belong to), and a missing totals row
// is made empty.
TEST_P(NakitTest, AllowanceWorkersAndAMissingTotalsRow) {
    toplamSatiri(
        IslemTipiOdenek,
        {{"UcretToplami", 1000}, {"IsciAyligi", 600}, {"FazlaMesai", 400}, {"AileYardimi", 100}, {"BesKes", 20}});
    kurum().Exec("INSERT INTO \"NakitBil\" (EgtKatkiPayi, OzelVergi) VALUES (40, 10)");
    kurum().Exec(
        "INSERT INTO \"NakitKod\" (IslemNo, SiraNo, IslemCesidi, Alacak) VALUES (540, 0, 'Sendika', 5), "
        "(540, 3, 'Eski Sendika', 70)");
    const TNakitSonucu s = birlestir(IslemTipiOdenek);
    EXPECT_DOUBLE_EQ(s.Tahakkuk, 1100);
    EXPECT_DOUBLE_EQ(s.Kesintiler, 20);
    EXPECT_DOUBLE_EQ(s.Odenecek, 1080);
    auto tutar = [this](int no, int sira, const char *kolon) { return kod(no, sira).value(kolon); };
    EXPECT_DOUBLE_EQ(tutar(105, 105, "Borc").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(tutar(135, 135, "Borc").toDouble(), 100);
    EXPECT_DOUBLE_EQ(tutar(665, 665, "Borc").toDouble(), 100);
    for (int k : {140, 670, 200, 730}) EXPECT_TRUE(tutar(k, k, "Borc").isNull()) << k;
    for (int k : {340, 350, 900, 910}) EXPECT_TRUE(tutar(k, k, "Alacak").isNull()) << k;
    EXPECT_TRUE(tutar(540, 0, "Alacak").isNull());
    EXPECT_TRUE(tutar(540, 3, "Alacak").isNull());
    EXPECT_DOUBLE_EQ(tutar(560, 0, "Alacak").toDouble(), 20);  // no company has a line: all on the own line

    const TNakitSonucu bos = birlestir(IslemTipiEkOdeme);
    EXPECT_DOUBLE_EQ(bos.Tahakkuk, 50);  // the education contribution and special tax only
    EXPECT_DOUBLE_EQ(bos.Odenecek, 0);
    QSqlQuery q =
        yil().Exec("SELECT COUNT(*) FROM \"NakitTop\" WHERE IslemAyi = 1 AND IslemTipi = ?", {int(IslemTipiEkOdeme)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_TRUE(tutar(610, 610, "Alacak").isNull());
}

// Clearing empties every amount; the defaults replace the lines whole.
TEST_P(NakitTest, ClearingAndDefaultLines) {
    kurum().Exec("INSERT INTO \"NakitKod\" (IslemNo, SiraNo, Borc, Alacak) VALUES (105, 105, 1, 2), (999, 1, 3, 4)");
    module->DBRootDir.Exec(
        "INSERT INTO \"DefKod\" (IslemNo, SiraNo, HesapNo, IslemCesidi) VALUES "
        "(105, 0, '800', 'İşçi'), (540, 0, '360', 'Sendika Kesintisi')");
    TListeSinirlari s;
    TNakitBilgileri n(*module, ayar, QDate(2024, 1, 31), s);
    n.Ac();
    n.Sifirla();
    for (const TSatir &l : satirlar()) {
        EXPECT_TRUE(l.borc.isNull());
        EXPECT_TRUE(l.alacak.isNull());
    }
    ASSERT_TRUE(n.VarsayilanlarVar());
    n.VarsayilanKodlar();
    const QList<TSatir> l = satirlar();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].islemNo, 540);
    EXPECT_EQ(n.Kodlar().RecordCount(), 2);
    EXPECT_EQ(kod(105, 0).value("IslemCesidi").toString(), "İşçi");
    n.Kapat();
}

namespace {
// Real runs of two kinds in one month, then the cash schedule of each.
class NakitCalismaTest : public KurumluHesapTest {
protected:
    void SetUp() override {
        KurumluHesapTest::SetUp();
        if (IsSkipped()) return;
        QDir().mkpath(homePath() + "PrgData");
    }
    TListeler liste(int tur) {
        TListelerAyarlari a;
        a.PrgDataDir = homePath() + "PrgData/";
        a.IslemTarihi = islemTarihi;
        a.Secim.IslemTipi = static_cast<TIslemTipi>(tur);
        a.Secim.KadroTipi = KadroTipiHepsi;
        a.Secim.SigortaTipi = SigortaTipiHepsi;
        return TListeler(*module, a);
    }
    // Amount of a NakitKod line in kuruş, 0 when empty or missing.
    qint64 alacak(int islemNo, int siraNo) {
        QSqlQuery q = module->DBDataDir.Exec("SELECT Alacak FROM \"NakitKod\" WHERE IslemNo = ? AND SiraNo = ?",
                                             {islemNo, siraNo});
        return q.next() ? Kurus(q.value(0).toDouble()) : 0;
    }
};
VELKORA_ON_BOTH_ENGINES(NakitCalismaTest);
}  // namespace

// A monthly run and a wage run of the same month leave the month's pension
// and union tables holding both kinds. The payment order of each kind still
// balances to the kuruş, prints every line with an amount, and its company
// and union lines are the pension and dues lists of that kind.
TEST_P(NakitCalismaTest, EachKindOfAMixedMonthBalances) {
    module->DBDataDir.Exec(
        "INSERT INTO \"BesBil\" (BesKayitNo, BesKurumAdi) VALUES (1, 'Emeklilik A'), (2, 'Hayat Ç')");
    AddUnions({{1, "Eğitim-Bir"}});
    kisi(1, {{"BesKes", 0.03}, {"BesKayitNo", 1}, {"SendikaKes", 100}, {"SenKayitNo", 1}});
    icra(1, 1, 1, {{"AylikKes", 1000}});
    kisi(2, {{"UcrGosTipi", 1}, {"BesKes", 96}, {"BesKayitNo", 2}});  // paid by both kinds
    ekDers(2, IslemTipiUcret, {{"NormSaati", 12}, {"NormUcreti", 100}});
    kisi(3, {{"KadroTipi", KadroTipiUcrOgrt}, {"BesKes", 138}, {"BesKayitNo", 1}});
    ekDers(3, IslemTipiUcret, {{"NormSaati", 40}, {"NormUcreti", 100}});
    kisi(4, {{"KadroTipi", KadroTipiUcrOgrt}, {"BesKes", 0.03}, {"BesKayitNo", 2}});
    ekDers(4, IslemTipiUcret, {{"NormSaati", 30}, {"NormUcreti", 120}});
    kisi(5, {{"UcrGosTipi", 2}, {"BesKes", 50}, {"BesKayitNo", 9}});  // a company the institution lacks
    const QList<int> aylik{1, 2, 5}, ucret{2, 3, 4};
    sec(aylik);
    hesapla(IslemTipiAylik);
    sec(ucret);
    hesapla(IslemTipiUcret);

    struct Durum {
        int tur;
        QList<int> secim;
        qint64 kendi560;  // what no company line carries
    };
    // The monthly kind comes again after the wage kind: nothing of the wage
    // run may stay on its lines.
    const Durum durumlar[] = {{IslemTipiAylik, aylik, 5000}, {IslemTipiUcret, ucret, 0}, {IslemTipiAylik, aylik, 5000}};
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.tur);
        sec(d.secim);
        TListeSinirlari s;
        s.IslemTipi = static_cast<TIslemTipi>(d.tur);
        TNakitBilgileri n(*module, ayar, islemTarihi, s);
        n.Ac();
        n.ToplamlariBirlestir();
        n.Kapat();

        TListeler l = liste(d.tur);
        ASSERT_TRUE(l.Set_NakitFisi()) << l.Hata.toStdString();
        const TRaporTablosu &fis = l.Veri.table1;
        qint64 borc = 0, alacakToplami = 0;
        for (qsizetype i = 0; i < fis.SatirSayisi(); ++i) {
            borc += Kurus(fis.Deger(i, fis.KolonNo("Borc")).toDouble());
            alacakToplami += Kurus(fis.Deger(i, fis.KolonNo("Alacak")).toDouble());
        }
        EXPECT_GT(borc, 0);
        EXPECT_EQ(borc, alacakToplami);
        QSqlQuery q = module->DBDataDir.Exec(
            "SELECT COUNT(*) FROM \"NakitKod\" WHERE COALESCE(Borc, 0) <> 0 OR COALESCE(Alacak, 0) <> 0");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(fis.SatirSayisi(), q.value(0).toInt());
        q.finish();

        // The company and union lines are the lists of the same kind.
        struct Liste {
            int kod;
            bool (TListeler::*hazirla)();
            const char *tutar, *anahtar;
            QList<int> kurumlar;
        };
        for (const Liste &k : {Liste{560, &TListeler::Set_BesKes, "BesKes", "BesKayitNo", {1, 2}},
                               Liste{540, &TListeler::Set_SenKes, "SendikaKes", "SenKayitNo", {1}}}) {
            ASSERT_TRUE((l.*k.hazirla)()) << l.Hata.toStdString();
            const TRaporTablosu &t = l.Veri.table1;
            QMap<int, qint64> listede;
            for (qsizetype i = 0; i < t.SatirSayisi(); ++i)
                listede[t.Deger(i, t.KolonNo(k.anahtar)).toInt()] += Kurus(t.Deger(i, t.KolonNo(k.tutar)).toDouble());
            for (int c : k.kurumlar) EXPECT_EQ(alacak(k.kod, c), listede.value(c)) << k.kod << "/" << c;
        }
        EXPECT_EQ(alacak(560, 0), d.kendi560);
    }
    // The wage run's pensions are on the wage kind's lines only.
    EXPECT_GT(alacak(560, 1), 0);
}
