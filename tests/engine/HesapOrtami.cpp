/*
 * Builds the fixture for calculation tests. SetUp makes a year database on the test's engine with
 * its tables, sets the processing date to 31.01.2024 and fills the settings with round rates and
 * short grade lists so that amounts can be worked out by hand. Every row-adding helper goes
 * through one parameterised INSERT in ekle, with kisi, cocuk, icra and ekDers putting defaults
 * under the caller's columns. sec rewrites the selection, hesapla runs BordroHesapla with the
 * fixture's settings and date, and satir, defter and sayi read the results back. ekDers and defter
 * take the month from islemTarihi, so tarih must be called before them when a test changes the
 * month.
 */
#include "HesapOrtami.h"

#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <iomanip>

#include "components/Globals.h"
#include "params/HesapAyarlari.h"

::testing::AssertionResult KurusEsit(const QVariant &saklanan, double beklenen) {
    // Turns the stored amount into whole kuruş by rounding v × 100, then checks that dividing back
    // gives v exactly; 12.345 rounds to 1235, and 12.35 differs from 12.345, so a value with a
    // third decimal fails here.
    const double v = saklanan.toDouble();
    const long long kurus = std::llround(v * 100);
    if (static_cast<double>(kurus) / 100 != v)
        return ::testing::AssertionFailure() << std::setprecision(17) << v << " is not on the kuruş grid";
    // The expectation is rounded the same way, so 34666.67 becomes 3466667 and is compared as an
    // integer with no floating tolerance.
    const long long istenen = std::llround(beklenen * 100);
    if (kurus != istenen) return ::testing::AssertionFailure() << "stored " << kurus << " kuruş, expected " << istenen;
    return ::testing::AssertionSuccess();
}

// Four bracket limits and five rates, so there is one more rate than there are limits.
THesapAyarlari Rounding2024Brackets() {
    THesapAyarlari a;
    a.YuvarlamaHanesi = -2;
    a.YuvarlamaPayi = 0.5;
    a.YukariYuvarlamaEsigi = 0;
    a.VergiDilimSiniri1 = 110000;
    a.VergiDilimSiniri2 = 230000;
    a.VergiDilimSiniri3 = 870000;
    a.VergiDilimSiniri4 = 3000000;
    a.VergiOrani1 = 0.15;
    a.VergiOrani2 = 0.20;
    a.VergiOrani3 = 0.27;
    a.VergiOrani4 = 0.35;
    a.VergiOrani5 = 0.40;
    return a;
}

void HesapTest::SetUp() {
    EngineTest::SetUp();
    // A skipped engine leaves the database uncreated, and nothing below may run.
    if (IsSkipped()) return;
    module->DatabaseCreate(module->DBYearDir, "Okul\\2024");
    CreateYearTables(module->DBYearDir);
    // The default month is January 2024; the half-month, difference and refund tests move it with
    // tarih.
    tarih(2024, 1, 31);

    // Settings chosen so that amounts can be worked out by hand.
    ayar = Rounding2024Brackets();
    // 0.5 × the 40000 of grade 0 gives the 20000 pay from which the daily and half-month amounts
    // follow, e.g. 20000 × 15/30 = 10000; FarkKatsayi 0.6 gives the 0.6 × 3000 of the difference
    // rows.
    ayar.AylikKatsayi = 0.5;
    ayar.FarkKatsayi = 0.6;
    ayar.FarkGunSayisi = 0;
    ayar.FarkAySayisi = 0;
    ayar.EkTazSiniri = 2;
    // With FarkKatsayi 0.6, 10 difference days give 0.6 × 1500 × 10/30 = 300 of family allowance.
    ayar.EsYardimiPuani = 1500;
    ayar.KucukCocukPuani = 500;
    ayar.BuyukCocukPuani = 250;
    ayar.GunduzEkDersUcreti = 100;
    ayar.GeceEkDersUcreti = 120;
    ayar.AyGunSayisi = 30;
    ayar.SigortaGunSayisi = 30;
    ayar.OzelOdenekTutari = 0;
    ayar.AileYrdVergiKesilsin = false;
    ayar.YarimAyGunSayisi = 0;
    ayar.SigKesEkTazEklensin = true;
    ayar.OzelOdenektenSigKesilsin = false;
    ayar.GvIndirimTutari = 0;
    // 1000 × 0.00759 = 7.59, the stamp tax behind the 992.41 net of the special allowance test.
    ayar.DamgaVergisiOrani = 0.00759;
    ayar.AylikDamgaIndirimi = 0;
    ayar.IadeAylikUcret = 0;
    ayar.IadeYillikUcret = 0;
    ayar.IadeKendiOrani = 0.5;
    ayar.IadeEsOrani = 0.1;
    ayar.IadeCocuk1Orani = ayar.IadeCocuk2Orani = 0.075;
    ayar.IadeCocuk3Orani = 0.1;
    ayar.IadeDigerCocukOrani = 0.05;
    ayar.IadeOranSiniri = 0;
    // The floor and ceiling are for 30 days; 15 days give a floor of 10000 × 15/30 = 5000.
    ayar.SigAltSinir = 10000;
    ayar.SigUstSinir = 75000;
    ayar.IssizlikKisiOrani = 0.01;
    ayar.IssizlikIsvOrani = 0.02;
    ayar.SaglikKisiOrani = 0.05;
    ayar.SaglikIsvOrani = 0.075;
    ayar.EmeklilikKisiOrani = 0.09;
    ayar.EmeklilikIsvOrani = 0.11;
    ayar.DestekKisiOrani = 0.075;
    ayar.DestekIsvOrani = 0.225;
    ayar.KisaVadeliOrani = 0.02;
    ayar.AileYrdMuafTutari = 0;
    ayar.CocukYrdMuafTutari = 0;
    ayar.YemekMuafTutari = 0;
    // Eight hours per day for each post type; WageInsuredDays changes one entry for a case and
    // sets it back to 8.
    for (double &s : ayar.GunlukSaat) s = 8;
    ayar.EkDersEklensin = false;
    ayar.FarkEklensin = false;

    // Grades: index 0, 1, 2, ...
    auto derece = [this](TDereceListesi l, const QStringList &satirlar) {
        // Stores the list under the enum's integer value; rows are indexed from 0 in the order
        // written, so UcrGosTipi 0 is the 40000 row, and a list of 5 rows has no index 5.
        ayar.Dereceler[static_cast<int>(l)] = satirlar;
    };
    derece(TDereceListesi::UcrGosTipi, {"G0=40000", "G1=17000", "G2=20000", "G3=4000", "G4=1000"});
    derece(TDereceListesi::UcrFarkTipi, {"F0=0", "F1=3000"});
    derece(TDereceListesi::EkTazTipi, {"E0=0,5", "E1=1500", "E2=0"});
    derece(TDereceListesi::EkFarkTipi, {"X0=0,5", "X1=0"});
    derece(TDereceListesi::YabDilTipi, {"Y0=0", "Y1=100"});
}

void HesapTest::TearDown() { EngineTest::TearDown(); }

void KurumluHesapTest::SetUp() {
    HesapTest::SetUp();
    if (IsSkipped()) return;
    // The institution database is added after the year database, and again only when the test is
    // not skipped.
    module->DatabaseCreate(module->DBDataDir, "Okul");
    CreateDataTables(module->DBDataDir);
}

// Only sets the date; rows already added keep the month they were written with.
void HesapTest::tarih(int y, int m, int d) { islemTarihi = QDate(y, m, d); }

// A QVariantMap iterates in key order, and each column, its "?" and its bound value are appended
// in the same pass, so the three lists stay aligned.
void HesapTest::ekle(const QString &tablo, const QVariantMap &alanlar) {
    QStringList k, y;
    QVariantList b;
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) {
        k << it.key();
        y << "?";
        b << it.value();
    }
    db().Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Q(tablo), k.join(", "), y.join(", ")), b);
}

// Defaults are written first and each given column replaces its default, so passing a null
// QVariant for a column replaces a default or adds a column with a null value.
void HesapTest::kisi(int no, const QVariantMap &alanlar) {
    QVariantMap m{{"KayitNo", no},
                  {"KayitTipi", 1},
                  {"KadroTipi", 0},
                  {"SigortaTipi", 0},
                  {"UcrGosTipi", 0},
                  {"EkTazTipi", 2},
                  {"YabDilTipi", 0},
                  {"PerAdi", QStringLiteral("Ad%1").arg(no)},
                  {"Soyadi", QStringLiteral("Soyad%1").arg(no)},
                  {"Unvani", QStringLiteral("Memur")}};
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) m[it.key()] = it.value();
    ekle("Person", m);
}

void HesapTest::cocuk(int no, const QDate &dogum) {
    ekle("Cocuklar", {{"KayitNo", no}, {"DogTarihi", dogum}, {"KisiAdi", "Çocuk"}});
}

void HesapTest::icra(int no, int sira, int tip, const QVariantMap &alanlar) {
    QVariantMap m{{"KayitNo", no}, {"KesSiraNo", sira}, {"KesintiTipi", tip}};
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) m[it.key()] = it.value();
    ekle("IcraKes", m);
}

void HesapTest::ekDers(int no, int islemTipi, const QVariantMap &alanlar) {
    // IslemAyi is the month of the current islemTarihi, so ekDers has to follow tarih.
    QVariantMap m{{"KayitNo", no}, {"IslemAyi", islemTarihi.month()}, {"IslemTipi", islemTipi}};
    for (auto it = alanlar.begin(); it != alanlar.end(); ++it) m[it.key()] = it.value();
    ekle("EkDers", m);
}

// Deletes every row of the permanent or trial selection table, then adds one ticked row per
// number; a repeated number gives two rows.
void HesapTest::sec(const QList<int> &kayitlar, bool deneme) {
    const QString t = TableName(Tbl::ListeSor, deneme);
    db().Exec(QStringLiteral("DELETE FROM %1").arg(Q(t)));
    for (int no : kayitlar) ekle(t, {{"KayitNo", no}, {"Selected", true}});
}

HesapSonucu HesapTest::hesapla(int islemTipi, bool deneme) {
    TListeSinirlari s;
    s.IslemTipi = static_cast<TIslemTipi>(islemTipi);
    // All post and insurance types, so only the selection limits who is calculated.
    s.ListeTipi = deneme ? ListeTipiDeneme : ListeTipiKalici;
    s.KadroTipi = KadroTipiHepsi;
    s.SigortaTipi = SigortaTipiHepsi;
    return BordroHesapla(*module, ayar, islemTarihi, s);
}

// Conditions are joined with AND and bound in key order; only the first matching row is returned.
QSqlRecord HesapTest::satir(const QString &tablo, const QVariantMap &anahtar) {
    QStringList k;
    QVariantList b;
    for (auto it = anahtar.begin(); it != anahtar.end(); ++it) {
        k << it.key() + " = ?";
        b << it.value();
    }
    QSqlQuery q = db().Exec(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Q(tablo), k.join(" AND ")), b);
    if (!q.next()) return QSqlRecord();
    return q.record();
}

// A ledger row is keyed by the processing month, the kind, the person and HesapAyi.
QSqlRecord HesapTest::defter(int no, int islemTipi, int hesapAyi, bool deneme) {
    return satir(
        TableName(Tbl::Defter, deneme),
        {{"IslemAyi", islemTarihi.month()}, {"IslemTipi", islemTipi}, {"KayitNo", no}, {"HesapAyi", hesapAyi}});
}

int HesapTest::sayi(const QString &tablo, const QString &kosul, const QVariantList &binds) {
    QSqlQuery q = db().Exec(
        QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(Q(tablo), kosul.isEmpty() ? QString() : " WHERE " + kosul),
        binds);
    // -1 when the query returns no row, so a failed count cannot pass as 0.
    return q.next() ? q.value(0).toInt() : -1;
}
