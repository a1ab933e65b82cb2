// The general information list on a real year database: the work table of
// the chosen fields, the persons listed, the printed columns and the window.
#include "reports/BilgiListesi.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "../engine/HesapOrtami.h"
#include "TestEnv.h"
#include "reports/Listeler.h"
#include "reports/draw/RaporCizici.h"
#include "reports/ui/fBilgiListesi.h"

namespace {

// Fixture for the information list on 15 June 2024. Person 3 has no birth date, person 4 is
// inactive and person 5 is born exactly 45 years earlier.
class BilgiListesiTest : public KurumluHesapTest {
protected:
    void SetUp() override {
        KurumluHesapTest::SetUp();
        if (IsSkipped()) return;
        tarih(2024, 6, 15);
        kisi(1, {{"PerAdi", "Işık"},
                 {"Soyadi", "Çelik"},
                 {"KimlikNo", "11111111110"},
                 {"DogumTarihi", QDate(1980, 1, 10)},
                 {"UcrGosTipi", 1},
                 {"SenKayitNo", 3}});
        // Person 2's grade 5 has no line in the grade list, so that column stays empty.
        kisi(2, {{"PerAdi", "Ümit"}, {"Soyadi", "Şahin"}, {"DogumTarihi", QDate(1970, 5, 5)}, {"UcrGosTipi", 5}});
        kisi(3, {{"PerAdi", "Doğumsuz"}, {"Soyadi", "Kişi"}});
        kisi(4, {{"PerAdi", "Ayrılan"}, {"KayitTipi", 0}, {"DogumTarihi", QDate(1990, 1, 1)}});
        // Exactly 45 years before the processing date: not younger than 45.
        kisi(5, {{"PerAdi", "Sınırda"}, {"DogumTarihi", QDate(1979, 6, 15)}});
        // Union 3 is the one that person 1's SenKayitNo points to.
        AddUnions({{3, "Eğitim-Bir"}});
        // Only person 1 has a tax base row; the June processing date makes the list read
        // ToplamMatrah6, giving 12345.5, not 99.
        db().Exec("INSERT INTO \"Matrah\" (KayitNo, ToplamMatrah6, ToplamMatrah5) VALUES (1, 12345.5, 99)");
        QDir().mkpath(homePath() + "PrgData");
        // The list's report file must be in PrgDataDir for printing.
        QFile::copy(QStringLiteral(VELKORA_SOURCE_DIR "/data/BilgiListesi.vkr"),
                    homePath() + "PrgData/BilgiListesi.vkr");
    }
    TListelerAyarlari ayarlar() {
        TListelerAyarlari a;
        a.PrgDataDir = homePath() + "PrgData/";
        a.IslemTarihi = islemTarihi;
        a.PrgVerInt = 0x10002;
        a.Parametreler["IsimlerSec"] = QStringList{"Kurum Adı=Çamlık Ortaokulu"};
        // The second line is longer than its work-table column.
        a.Parametreler["UcrGosTipiSec"] = QStringList{"1/4=1500", "1. Derece 3. Kademe=2000"};
        return a;
    }
    // Builds the work table for the given fields, with an optional age limit; a failure shows the
    // list's error text.
    bool listele(const QStringList &kolonlar, bool yasSiniri = false, int yas = 45) {
        TBilgiListesi l(*module, islemTarihi, ayarlar().Parametreler);
        const bool tamam = l.Listele({kolonlar, yasSiniri, yas});
        EXPECT_TRUE(tamam) << l.Hata.toStdString();
        return tamam;
    }
    // The work table as the engine gives it: column names and rows by name.
    QStringList kolonlar() {
        QSqlQuery q = db().Exec("SELECT * FROM \"xBilListe\"");
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i) l << BilgiAlani(q.record().fieldName(i))->kolon;
        return l;
    }
    // Every work-table row as a map keyed by field name.
    QList<QVariantMap> satirlar() {
        QSqlQuery q = db().Exec("SELECT * FROM \"xBilListe\"");
        QList<QVariantMap> l;
        while (q.next()) {
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i) m[BilgiAlani(q.record().fieldName(i))->kolon] = q.value(i);
            l << m;
        }
        return l;
    }
    // First names in the work table's row order.
    QStringList adlar() {
        QStringList l;
        for (const QVariantMap &m : satirlar()) l << m["PerAdi"].toString();
        return l;
    }
};

TEST_P(BilgiListesiTest, ChosenFieldsBecomeColumnsInTableOrderWithTheirValues) {
    // Fields are asked for in a jumbled order; the columns come back as both name columns, then
    // the chosen fields in the field table's order.
    ASSERT_TRUE(listele({"SendikaAdi", "Yas_YAG", "GvMatrahi", "UcrGosterge", "KimlikNo", "DogumTarihi"}));
    EXPECT_EQ(kolonlar(), QStringList({"PerAdi", "Soyadi", "UcrGosterge", "KimlikNo", "DogumTarihi", "Yas_YAG",
                                       "GvMatrahi", "SendikaAdi"}));
    const QList<QVariantMap> s = satirlar();
    // Inactive person 4 is left out, and rows follow the record key.
    ASSERT_EQ(adlar(), QStringList({"Işık", "Ümit", "Doğumsuz", "Sınırda"}));  // active only, key order
    EXPECT_EQ(s[0]["KimlikNo"].toString(), "11111111110");
    // From 10.01.1980 to 15.06.2024 is 44 years, 5 months and 5 days, written as
    // years-months-days.
    EXPECT_EQ(s[0]["Yas_YAG"].toString(), "44-05-05");
    EXPECT_EQ(s[2]["Yas_YAG"].toString(), "");
    EXPECT_EQ(s[0]["UcrGosterge"].toString(), QString("1. Derece 3. Kademe=2000").left(20));
    EXPECT_EQ(s[1]["UcrGosterge"].toString(), "");            // grade beyond the list
    EXPECT_DOUBLE_EQ(s[0]["GvMatrahi"].toDouble(), 12345.5);  // June's cumulative base
    EXPECT_DOUBLE_EQ(s[1]["GvMatrahi"].toDouble(), 0);
    EXPECT_EQ(s[0]["SendikaAdi"].toString(), "Eğitim-Bir");
    EXPECT_EQ(s[1]["SendikaAdi"].toString(), "");
    EXPECT_EQ(s[0]["DogumTarihi"].toString().left(10), "1980-01-10");

    // A second list replaces the first whole.
    ASSERT_TRUE(listele({}));
    EXPECT_EQ(kolonlar(), QStringList({"PerAdi", "Soyadi"}));
    EXPECT_EQ(satirlar().size(), 4);
}

TEST_P(BilgiListesiTest, AgeLimitListsOnlyThoseBornAfterTheDay) {
    struct Durum {
        int yas;
        QStringList beklenen;
    } durumlar[] = {
        {45, {"Işık"}},                     // born after 15.06.1979; no birth date is not listed
        {60, {"Işık", "Ümit", "Sınırda"}},  // the inactive person stays out
        {0, {}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.yas);
        ASSERT_TRUE(listele({"DogumTarihi"}, true, d.yas));
        EXPECT_EQ(adlar(), d.beklenen);
    }
}

TEST_P(BilgiListesiTest, MissingWorkTableIsMadeAnew) {
    // With the work table dropped, Listele must create it again.
    db().Exec("DROP TABLE \"xBilListe\"");
    ASSERT_TRUE(listele({"Telefon"}));
    EXPECT_EQ(kolonlar(), QStringList({"PerAdi", "Soyadi", "Telefon"}));
}

TEST_P(BilgiListesiTest, PrintedColumnsFollowTheFieldsAndFitThePage) {
    ASSERT_TRUE(listele({"GvMatrahi", "KimlikNo", "GorBasTarihi"}));
    TListeler l(*module, ayarlar());
    // The report title shows AltBaslik through the {{AltBaslik}} placeholder.
    l.AltBaslik = "PERSONEL LİSTESİ";
    ASSERT_TRUE(l.Set_BilgiListesi()) << l.Hata.toStdString();
    QStringList alanlar, basliklar;
    for (const TRaporKolonu &k : l.Sablon.kolonlar) {
        alanlar << k.alan;
        basliklar << k.baslik;
    }
    EXPECT_EQ(alanlar, QStringList({"{{PerAdi}}", "{{Soyadi}}", "{{KimlikNo}}", "{{GorBasTarihi}}", "{{GvMatrahi}}"}));
    // Printed columns are the name columns, then the fields in table order, each with its printed
    // heading.
    EXPECT_EQ(basliklar, QStringList({"Kişinin Adı", "Soyadı", "T.C.Kimlik No", "İşe Başla.Tarihi", "Vergi Matrahı"}));
    // Amounts right aligned with two decimals on both engines (PostgreSQL
    // hands the names back in lower case).
    EXPECT_EQ(l.Veri.degiskenler.value("Field5Type").toInt(), 2);
    EXPECT_EQ(l.Sablon.kolonlar[4].hiza, THiza::Sag);
    EXPECT_EQ(l.Sablon.kolonlar[3].bicimMetni, "tarih");
    EXPECT_TRUE(l.Sablon.raporBasligi.html.contains("{{AltBaslik}}"));
    QTemporaryDir dir;
    const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
    QString hata;
    ASSERT_TRUE(SayfaPngYaz(l.Sablon, l.Veri, 1,
                            cikti.isEmpty() ? dir.filePath("sayfa.png") : cikti + "/bilgi-dikey.png", 60, hata))
        << hata.toStdString();
}

TEST_P(BilgiListesiTest, AllFieldsAreNarrowedToTheOrientedPageWidth) {
    QStringList hepsi;
    for (const TBilgiAlani &a : BilgiAlanlari()) hepsi << a.kolon;
    ASSERT_TRUE(listele(hepsi));
    // Prepares every field for page direction yon and returns the column widths; yatay receives
    // whether the template is landscape.
    const auto genislikler = [&](int yon, bool &yatay) {
        TListeler l(*module, ayarlar());
        l.SayfaYonu = static_cast<qint16>(yon);
        EXPECT_TRUE(l.Set_BilgiListesi()) << l.Hata.toStdString();
        yatay = l.Sablon.yatay;
        QList<double> w;
        for (const TRaporKolonu &k : l.Sablon.kolonlar) w << k.genislik;
        const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
        QString hata;
        if (!cikti.isEmpty()) {
            EXPECT_TRUE(SayfaPngYaz(l.Sablon, l.Veri, 1, cikti + QString("/bilgi-%1.png").arg(yon), 60, hata));
        }
        return w;
    };
    bool dikey = true, yatay = false;
    // Direction 0 gives a portrait page and 1 a landscape one.
    const QList<double> d = genislikler(0, dikey), y = genislikler(1, yatay);
    EXPECT_FALSE(dikey);
    EXPECT_TRUE(yatay);
    ASSERT_EQ(d.size(), hepsi.size());
    double td = 0, ty = 0;
    for (double w : d) td += w;
    for (double w : y) ty += w;
    // Widths are scaled so their sum fills the page width: 190 for portrait, 277 for landscape.
    EXPECT_NEAR(td, 190, 0.01);
    EXPECT_NEAR(ty, 277, 0.01);
    // The longest field stays the widest.
    EXPECT_GT(y[hepsi.indexOf("Kurumu")], y[hepsi.indexOf("PerAdi")]);
}

// A cell is stored with its type's reading, and never over another
// clerk's change of the row made since the table was read.
TEST_P(BilgiListesiTest, CellsAreStoredByTypeButNeverOverAnotherClerksChange) {
    // Work table with five columns: both names, KimlikNo, DogumTarihi and GvMatrahi.
    ASSERT_TRUE(listele({"KimlikNo", "DogumTarihi", "GvMatrahi"}));
    // PostgreSQL moves an updated row: rows are found by name.
    const auto satiri = [this](const QString &ad) {
        for (const QVariantMap &m : satirlar())
            if (m["PerAdi"] == ad) return m;
        return QVariantMap();
    };
    // The table keeps each row as it was read, so later writes can notice changes made since.
    TBilgiTablosu tablo(db());
    const auto sira = [&tablo](const QString &ad) {
        for (int r = 0; r < tablo.SatirSayisi(); ++r)
            if (tablo.Metin(r, 0) == ad) return r;
        return -1;
    };
    tablo.Oku();
    ASSERT_EQ(tablo.KolonSayisi(), 5);
    ASSERT_EQ(tablo.Kolon(3), "DogumTarihi");
    const int isik = sira("Işık"), umit = sira("Ümit");
    ASSERT_GE(isik, 0);
    ASSERT_GE(umit, 0);
    // Amounts are shown in Turkish form and read back the same way.
    EXPECT_EQ(tablo.Metin(isik, 4), "12.345,50");
    QString hata;
    // Column 3 is a date and column 4 an amount, so each text is parsed by its column's type
    // before being stored.
    ASSERT_TRUE(tablo.Yaz(isik, 3, "02.03.1981", hata)) << hata.toStdString();
    ASSERT_TRUE(tablo.Yaz(isik, 4, "1.000,25", hata)) << hata.toStdString();
    EXPECT_EQ(satiri("Işık")["DogumTarihi"].toDate(), QDate(1981, 3, 2));
    EXPECT_DOUBLE_EQ(satiri("Işık")["GvMatrahi"].toDouble(), 1000.25);

    // A second connection to the same year database changes person 2's row behind the table.
    TEdbDatabase other{QStringLiteral("IkinciKatip")};
    module->DatabaseCreate(other, QStringLiteral("Okul\\2024"));
    other.Exec(QStringLiteral("UPDATE \"xBilListe\" SET KimlikNo = '33333333330' WHERE PerAdi = ?"),
               {QStringLiteral("Ümit")});
    // The write is refused because the row changed since it was read, and the other change stays.
    EXPECT_FALSE(tablo.Yaz(umit, 2, "22222222220", hata));
    EXPECT_TRUE(hata.contains("başka bir kullanıcı")) << hata.toStdString();
    EXPECT_EQ(satiri("Ümit")["KimlikNo"].toString(), "33333333330");
    // Read again, the edit goes through.
    tablo.Oku();
    ASSERT_TRUE(tablo.Yaz(sira("Ümit"), 2, "22222222220", hata)) << hata.toStdString();
    EXPECT_EQ(satiri("Ümit")["KimlikNo"].toString(), "22222222220");
    other.Close();
}

// The preview callback records the template and data and counts calls.
TEST_P(BilgiListesiTest, WindowListsTheTickedFieldsAndPrintsThem) {
    TRaporSablonu gosterilen;
    TRaporVerisi veri;
    int gosterim = 0;
    TBilgiListesiPenceresi w(*module, ayarlar(),
                             [&](QWidget *, const TRaporSablonu &s, const TRaporVerisi &v, const QString &) {
                                 gosterilen = s;
                                 veri = v;
                                 ++gosterim;
                             });
    w.show();
    // The first-name box is disabled, since the list always has that column.
    EXPECT_FALSE(w.Kutu("PerAdi")->isEnabled());
    EXPECT_EQ(w.EditBaslik->text(), "GENEL BİLGİ LİSTESİ");
    EXPECT_TRUE(w.BtnDikeySayfa->isChecked());
    // Ticked in the other order: the table's order wins.
    w.Kutu("SigSicil")->setChecked(true);
    w.Kutu("KimlikNo")->setChecked(true);
    QTest::mouseClick(w.ListeleDugmesi, Qt::LeftButton);
    ASSERT_EQ(w.Izgara->columnCount(), 4) << w.SonHata.toStdString();
    QStringList basliklar;
    for (int c = 0; c < 4; ++c) basliklar << w.Izgara->horizontalHeaderItem(c)->text();
    EXPECT_EQ(basliklar, QStringList({"Kişinin Adı", "Soyadı", "T.C.Kimlik No", "Sig.Sicil No"}));
    // Four rows: the active persons.
    EXPECT_EQ(w.Izgara->rowCount(), 4);
    if (const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG"); !cikti.isEmpty())
        w.grab().save(cikti + "/bilgi-pencere.png");

    // An edit in the grid reaches the table and the printout.
    ASSERT_EQ(w.Izgara->item(1, 0)->text(), "Ümit");
    // Changing a grid cell writes it to the work table at once.
    w.Izgara->item(1, 2)->setText("22222222220");
    QString yazilan;
    for (const QVariantMap &m : satirlar())
        if (m["PerAdi"] == "Ümit") yazilan = m["KimlikNo"].toString();
    EXPECT_EQ(yazilan, "22222222220");

    w.BtnYataySayfa->setChecked(true);
    w.EditBaslik->setText("KİMLİK LİSTESİ");
    QTest::mouseClick(w.FormuGosterDugmesi, Qt::LeftButton);
    ASSERT_EQ(gosterim, 1) << w.SonHata.toStdString();
    QStringList alanlar;
    for (const TRaporKolonu &k : gosterilen.kolonlar) alanlar << k.alan;
    EXPECT_EQ(alanlar, QStringList({"{{PerAdi}}", "{{Soyadi}}", "{{KimlikNo}}", "{{SigSicil}}"}));
    EXPECT_TRUE(gosterilen.yatay);
    EXPECT_EQ(veri.degiskenler.value("AltBaslik").toString(), "KİMLİK LİSTESİ");
    // Column labels reach the report quoted in single quotes.
    EXPECT_EQ(veri.degiskenler.value("Field3Label").toString(), "'T.C.Kimlik No'");
    const int kimlik = veri.table1.KolonNo("KimlikNo");
    ASSERT_GE(kimlik, 0);
    QStringList kimlikler;
    for (qsizetype i = 0; i < veri.table1.SatirSayisi(); ++i) kimlikler << veri.table1.Deger(i, kimlik).toString();
    // The printout reads the edited work table.
    EXPECT_TRUE(kimlikler.contains("22222222220"));
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(BilgiListesiTest);
