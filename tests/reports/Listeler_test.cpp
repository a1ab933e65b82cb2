// The report catalogue on a year database after a real calculation run:
// what each operation reads, the variables, the catalogue rules and the
// template rules.
#include "reports/Listeler.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "../engine/HesapOrtami.h"
#include "TestEnv.h"
#include "components/Turler.h"
#include "records/AileKayitlari.h"
#include "reports/draw/RaporCizici.h"
#include "reports/ui/fListeler.h"
#include "storage/EdbTables.h"

namespace {

// The fixture builds a year database with three persons and a real calculation run, and supplies
// the list settings and template writing used by every catalogue test.
class ListelerTest : public KurumluHesapTest {
protected:
    void SetUp() override {
        KurumluHesapTest::SetUp();
        // When the base class has skipped the test, nothing is set up.
        if (IsSkipped()) return;
        tarih(2024, 3, 25);
        // Only person 1 has an identity number, which the payroll later shows through its person
        // columns.
        kisi(1, {{"PerAdi", "Işık"}, {"Soyadi", "Çelik"}, {"KimlikNo", "11111111110"}});
        kisi(2, {{"PerAdi", "Ümit"}, {"Soyadi", "Şahin"}});
        kisi(3, {{"PerAdi", "Seçilmeyen"}, {"Soyadi", "Kişi"}});
        // The first run covers persons 1 and 2 and the second covers person 3, so the ledger ends
        // with three rows. The permanent selection is then set back to persons 1 and 2.
        sec({1, 2});
        hesapla(IslemTipiAylik);
        sec({3});
        hesapla(IslemTipiAylik);
        sec({1, 2});
        // A trial selection of person 2 alone, calculated as a trial. The trial payroll later
        // lists only "Ümit" and reads "xDefter".
        sec({2}, true);
        hesapla(IslemTipiAylik, true);
        // Templates and the catalogue file are written into PrgData, so the folder must exist
        // first.
        QDir().mkpath(homePath() + "PrgData");
    }
    TListelerAyarlari ayarlar() {
        TListelerAyarlari a;
        a.PrgDataDir = homePath() + "PrgData/";
        a.IslemTarihi = islemTarihi;
        // 0x10002 is 65538, the tag that accepted templates carry in the compatibility cases.
        a.PrgVerInt = 0x10002;
        a.Secim.IslemTipi = IslemTipiAylik;
        a.Secim.KadroTipi = KadroTipiHepsi;
        a.Secim.SigortaTipi = SigortaTipiHepsi;
        // Each parameter list holds "name=value" lines, and later tests rely on their order:
        // OzelPuanlarSec[5] is the "Yarım" line.
        a.Parametreler["IsimlerSec"] = QStringList{"Kurum Adı=Çamlık Ortaokulu", "Kurum Kodu=123",
                                                   "Kurum Amiri=Gül Ak",         "Unvanı=Müdür",
                                                   "Tahakkuk Memuru=Ali Er",     "Saymanlık Adı=Çankaya Malmüdürlüğü"};
        a.Parametreler["OzelPuanlarSec"] =
            QStringList{"A=1", "B=2", "Ödenek Adı=EĞİTİM ÖDENEĞİ", "C=0", "D=0", "Yarım=0"};
        // Decimals use the Turkish comma, so "0,5" becomes AylikKatsayisi 0.5.
        a.Parametreler["KatsayilarSec"] = QStringList{"Aylık=0,5", "Fark=0,6"};
        // "1.000,50" reads as 1000.50; the refund payroll's YillikMatrah is 1000.50 × 12 = 12006.
        a.Parametreler["IadeOranlariSec"] = QStringList{"Aylık Ücret=1.000,50"};
        return a;
    }
    // Writes a template carrying only an author and a tag into PrgData, over whatever file has
    // that name.
    void sablon(const QString &ad, const QString &yazar, const QString &etiket) {
        TRaporSablonu s;
        s.yazar = yazar;
        s.etiket = etiket;
        QString h;
        ASSERT_TRUE(SablonYaz(homePath() + "PrgData/" + ad, s, h)) << h.toStdString();
    }
    // Counts the Param rows named RaporFile. The catalogue tests expect exactly one after each
    // save.
    int raporFileSatirlari() { return sayi("Param", "Name = ?", {"RaporFile"}); }
};

// Collects PerAdi row by row, so comparisons also check the order of the listed persons.
QStringList KayitAdlari(const TRaporTablosu &t) {
    QStringList l;
    for (qsizetype i = 0; i < t.SatirSayisi(); ++i) l << t.Deger(i, t.KolonNo("PerAdi")).toString();
    return l;
}

// A title is in capitals whatever the case of the name the clerk gave the allowance.
TEST(ListelerBasligi, TitlesAreInCapitals) {
    // The allowance name is trimmed and upper-cased with Turkish rules: i becomes İ and ı becomes
    // I. For the monthly kind the allowance name is ignored.
    const struct {
        TIslemTipi tur;
        const char *odenekAdi, *baslik;
    } durumlar[] = {
        {IslemTipiOdenek, "Özel Ödenek", "ÖZEL ÖDENEK BORDROSU"},
        {IslemTipiOdenek, " ikinci ılık ödenek ", "İKİNCİ ILIK ÖDENEK BORDROSU"},
        {IslemTipiAylik, "Özel Ödenek", "AYLIK ÜCRET BORDROSU"},
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(TListeler::UstBaslikMetni(d.tur, QString::fromUtf8(d.odenekAdi)), QString::fromUtf8(d.baslik))
            << d.odenekAdi;
}

TEST_P(ListelerTest, PayrollReadsTheSelectedPersonsLedgerRowsWithTheirPersonColumns) {
    TListeler l(*module, ayarlar());
    ASSERT_TRUE(l.Set_UcretBordrosu()) << l.Hata.toStdString();
    const TRaporTablosu &t = l.Veri.table1;
    EXPECT_EQ(KayitAdlari(t), QStringList({"Işık", "Ümit"}));
    // Each of these columns must exist in the payroll table; they include columns from the person
    // table as well as the ledger.
    for (const char *k : {"PerAdi", "Soyadi", "Unvani", "KimlikNo", "SigSicil", "KayitNo", "HesapAyi", "NetOdenen",
                          "GelirVergisi", "GorBasTarihi"})
        EXPECT_GE(t.KolonNo(k), 0) << k;
    // The ledger row of person 1, monthly kind, month 3, which the first table row must agree
    // with.
    const QSqlRecord r = defter(1, IslemTipiAylik, 3);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_DOUBLE_EQ(t.Deger(0, t.KolonNo("NetOdenen")).toDouble(), r.value("NetOdenen").toDouble());
    EXPECT_EQ(t.Deger(0, t.KolonNo("KimlikNo")).toString(), "11111111110");
    // Number 3 is the catalogue row "Aylık Ücret Bordrosu".
    EXPECT_EQ(l.ReportNo, 3);

    // A trial list reads the trial selection and ledger.
    l.Secim.ListeTipi = ListeTipiDeneme;
    ASSERT_TRUE(l.Set_UcretBordrosu()) << l.Hata.toStdString();
    EXPECT_EQ(KayitAdlari(l.Veri.table1), QStringList({"Ümit"}));
    // SonSorgu keeps the text of the last SQL statement run, with table names in double quotes.
    EXPECT_TRUE(l.SonSorgu.contains("\"xDefter\"")) << l.SonSorgu.toStdString();
}

// Each operation with the tables it must read, for a permanent and a trial
// list, and the persons it lists.
TEST_P(ListelerTest, OperationsReadTheirTablesAndTrialListsOnlyWhereTheyMay) {
    // Person 1 has a monthly deduction of 250, while person 2's monthly deduction is 0.
    db().Exec(
        "INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, KesintiTipi, AylikKes3, Kesilecek, KesToplam) "
        "VALUES (1, 1, 0, 250, 1000, 100), (2, 1, 0, 0, 500, 500)");
    // A lesson row for person 2 in March, which UcrTahakkuk1 is expected to list.
    db().Exec("INSERT INTO \"EkDers\" (KayitNo, IslemAyi, IslemTipi, NormSaati) VALUES (2, 3, 2, 10)");
    // Each string in `okunan` must appear in SonSorgu and none in `okunmayan` may. `kisiler` is
    // the exact list of names in order.
    struct Durum {
        const char *ad;
        bool (TListeler::*islem)();
        bool deneme;
        QStringList okunan, okunmayan;
        QStringList kisiler;
    };
    // The ledger list reads "Defter" even when set to trial and lists all three ledger persons.
    // Trial enforcement lists reads the permanent "IcraKes" with the trial selection, and so lists
    // nobody.
    const Durum durumlar[] = {
        {"UcretDefteri",
         &TListeler::Set_UcretDefteri,
         true,
         {"\"Defter\""},
         {"xDefter", "ListeSor"},
         {"Işık", "Ümit", "Seçilmeyen"}},
        {"BordroOrnegi",
         &TListeler::Set_BordroOrnegi,
         false,
         {"\"Defter\"", "\"ListeSor\""},
         {"xDefter"},
         {"Işık", "Ümit"}},
        {"BordroOrnegi deneme", &TListeler::Set_BordroOrnegi, true, {"\"xDefter\"", "\"xListeSor\""}, {}, {"Ümit"}},
        {"IcraKes", &TListeler::Set_IcraKes, true, {"\"IcraKes\"", "AylikKes3", "\"xListeSor\""}, {"xIcraKes"}, {}},
        {"IcraKes kalıcı", &TListeler::Set_IcraKes, false, {"AylikKes3"}, {}, {"Işık"}},
        {"IcraBilgileri", &TListeler::Set_IcraBilgileri, false, {"\"IcraKes\""}, {}, {"Işık"}},
        {"UcrTahakkuk1", &TListeler::Set_UcrTahakkuk1, false, {"\"EkDers\""}, {"xEkDers"}, {"Ümit"}},
        {"YuksekMatrahlar", &TListeler::Set_YuksekMatrahlar, false, {"SigMatrahi > Ucr.SigKesMatrahi"}, {}, {}},
        {"PerBildirimi", &TListeler::Set_PerBildirimi, false, {"\"ListeSor\"", "KayitTipi = 1"}, {}, {"Işık", "Ümit"}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TListeler l(*module, ayarlar());
        if (d.deneme) l.Secim.ListeTipi = ListeTipiDeneme;
        // Calls the case's operation through its member-function pointer.
        ASSERT_TRUE((l.*d.islem)()) << l.Hata.toStdString();
        for (const QString &o : d.okunan) EXPECT_TRUE(l.SonSorgu.contains(o)) << o.toStdString();
        for (const QString &o : d.okunmayan) EXPECT_FALSE(l.SonSorgu.contains(o)) << o.toStdString();
        EXPECT_EQ(KayitAdlari(l.Veri.table1), d.kisiler);
    }
}

TEST_P(ListelerTest, EnforcementListSwitchesToTheDailyColumnWithAHalfMonth) {
    // Person 1 has only a monthly amount and person 2 only a daily one. The table's own KesTutari
    // is 7 for both.
    db().Exec(
        "INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, KesintiTipi, AylikKes3, GunlukKes3, KesTutari) "
        "VALUES (1, 1, 0, 250, 0, 7), (2, 1, 0, 0, 120, 7)");
    TListelerAyarlari a = ayarlar();
    TListeler aylik(*module, a);
    ASSERT_TRUE(aylik.Set_IcraKes()) << aylik.Hata.toStdString();
    ASSERT_EQ(KayitAdlari(aylik.Veri.table1), QStringList({"Işık"}));
    // The statement's own amount, not the table's column of the same name.
    EXPECT_DOUBLE_EQ(aylik.Veri.table1.Deger(0, aylik.Veri.table1.KolonNo("KesTutari")).toDouble(), 250);

    // Index 5 is the "Yarım=0" line. A non-zero value makes the list filter on the daily column,
    // so only person 2 remains.
    a.Parametreler["OzelPuanlarSec"][5] = "Yarım=15";
    TListeler yarim(*module, a);
    ASSERT_TRUE(yarim.Set_IcraKes()) << yarim.Hata.toStdString();
    EXPECT_EQ(KayitAdlari(yarim.Veri.table1), QStringList({"Ümit"}));
    EXPECT_TRUE(yarim.SonSorgu.contains("Kes.GunlukKes3 > 0"));
}

TEST_P(ListelerTest, UnionListShowsEachRowsUnion) {
    // Person 1 pays union 8 and person 2 pays union 3.
    AddUnions({{3, "Eğitim-Bir"}, {8, "Kamu-Sen"}});
    db().Exec("UPDATE \"Defter\" SET SendikaKes = 50, SenKayitNo = 8 WHERE KayitNo = 1");
    db().Exec("UPDATE \"Defter\" SET SendikaKes = 40, SenKayitNo = 3 WHERE KayitNo = 2");
    TListeler l(*module, ayarlar());
    ASSERT_TRUE(l.Set_SenKes()) << l.Hata.toStdString();
    const TRaporTablosu &t = l.Veri.table1;
    // The rows come out with Ümit first, and each one carries its union's name through the joined
    // TableX_SendikaAdi column. tableX holds the two union rows.
    ASSERT_EQ(KayitAdlari(t), QStringList({"Ümit", "Işık"}));
    EXPECT_EQ(t.Deger(0, t.KolonNo("TableX_SendikaAdi")).toString(), "Eğitim-Bir");
    EXPECT_EQ(t.Deger(1, t.KolonNo("TableX_SendikaAdi")).toString(), "Kamu-Sen");
    EXPECT_EQ(l.Veri.tableX.SatirSayisi(), 2);
}

TEST_P(ListelerTest, DeductionListAcceptsOnlyALedgerColumn) {
    TListeler l(*module, ayarlar());
    // With no field given, the list is for DamgaVergisi, and its title is the upper-cased name.
    ASSERT_TRUE(l.Set_KesListesi()) << l.Hata.toStdString();
    EXPECT_EQ(KayitAdlari(l.Veri.table1), QStringList({"Işık", "Ümit"}));
    const TRaporTablosu &t = l.Veri.table1;
    EXPECT_DOUBLE_EQ(t.Deger(0, t.KolonNo("OdeKesTutari")).toDouble(),
                     defter(1, IslemTipiAylik, 3).value("DamgaVergisi").toDouble());
    EXPECT_EQ(l.Veri.degiskenler.value("ListeAdi").toString(), "Damga Vergisi");
    EXPECT_EQ(l.Veri.degiskenler.value("ListeBasligi").toString(), "DAMGA VERGİSİ LİSTESİ");

    // An unknown name and two names that embed SQL are each refused before any query is built:
    // SonSorgu stays empty and the ledger keeps its three rows.
    for (const char *bad : {"Yok", "DamgaVergisi; DELETE FROM \"Defter\"", "PerAdi\" FROM x --"}) {
        TListeler k(*module, ayarlar());
        k.FieldAdi = bad;
        EXPECT_FALSE(k.Set_KesListesi());
        EXPECT_TRUE(k.Hata.contains("ücret defterinde bir alan değil")) << k.Hata.toStdString();
        EXPECT_TRUE(k.SonSorgu.isEmpty());
    }
    EXPECT_EQ(sayi("Defter"), 3);
}

TEST_P(ListelerTest, PeriodAndHeadingVariables) {
    struct Durum {
        QDate tarih;
        TIslemTipi islem;
        TKadroTipi kadro;
        QDate ilk, son;
        int hesapAyi;
    };
    // For the monthly kind of all staff, a date up to the 20th gives the 30-day span ending on
    // that day; from the 21st it gives the calendar month. A contract person on the 15th gets the
    // span starting that day, in account month 3. A contract civil servant, or the difference
    // kind, gets the span ending that day, in month 2.
    const Durum durumlar[] = {
        {{2024, 3, 15}, IslemTipiAylik, KadroTipiSozPerson, {2024, 3, 15}, {2024, 4, 14}, 3},
        {{2024, 3, 15}, IslemTipiAylik, KadroTipiSozMemur, {2024, 2, 16}, {2024, 3, 15}, 2},
        {{2024, 3, 15}, IslemTipiFark, KadroTipiSozPerson, {2024, 2, 16}, {2024, 3, 15}, 2},
        {{2024, 3, 20}, IslemTipiAylik, KadroTipiHepsi, {2024, 2, 21}, {2024, 3, 20}, 2},
        {{2024, 3, 21}, IslemTipiAylik, KadroTipiHepsi, {2024, 3, 1}, {2024, 3, 31}, 3},
        {{2024, 3, 25}, IslemTipiAylik, KadroTipiHepsi, {2024, 3, 1}, {2024, 3, 31}, 3},
        {{2024, 3, 31}, IslemTipiAylik, KadroTipiHepsi, {2024, 3, 1}, {2024, 3, 31}, 3},
        {{2024, 3, 30}, IslemTipiAylik, KadroTipiHepsi, {2024, 3, 1}, {2024, 3, 31}, 3},
        {{2023, 3, 10}, IslemTipiAylik, KadroTipiHepsi, {2023, 2, 11}, {2023, 3, 10}, 2},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.tarih.toString(Qt::ISODate).toStdString());
        TListelerAyarlari a = ayarlar();
        a.IslemTarihi = d.tarih;
        TListeler l(*module, a);
        l.Secim.IslemTipi = d.islem;
        l.Secim.KadroTipi = d.kadro;
        ASSERT_TRUE(l.Set_BordroIcmali()) << l.Hata.toStdString();
        const QVariantMap &v = l.Veri.degiskenler;
        EXPECT_EQ(v.value("IlkTarih").toDate(), d.ilk);
        EXPECT_EQ(v.value("SonTarih").toDate(), d.son);
        EXPECT_EQ(v.value("HesapAyi").toInt(), d.hesapAyi);
    }

    // An allowance on 10 January 2024 belongs to the month before, December 2023.
    TListelerAyarlari a = ayarlar();
    a.IslemTarihi = QDate(2024, 1, 10);
    TListeler l(*module, a);
    l.Secim.IslemTipi = IslemTipiOdenek;
    l.AltBaslik = "Alt";
    ASSERT_TRUE(l.Set_BordroIcmali());
    const QVariantMap &v = l.Veri.degiskenler;
    EXPECT_EQ(v.value("GecenAyYil").toString(), "Aralık 2023");
    EXPECT_EQ(v.value("SimdiAyYil").toString(), "Ocak 2024");
    EXPECT_EQ(v.value("AitOlduguAy").toString(), "Aralık 2023");
    // The heading is the upper-cased "Ödenek Adı" from OzelPuanlarSec.
    EXPECT_EQ(v.value("UstBaslik").toString(), "EĞİTİM ÖDENEĞİ BORDROSU");
    EXPECT_EQ(v.value("AltBaslik").toString(), "Alt");
    EXPECT_EQ(v.value("KurumunAdiKodu").toString(), "Çamlık Ortaokulu (123)");
    EXPECT_EQ(v.value("KurumAmiri").toString(), "Gül Ak");
    // The treasury name gets the suffix "ne": "Malmüdürlüğü" becomes "Malmüdürlüğüne".
    EXPECT_EQ(v.value("SaymanlikHitabi").toString(), "Çankaya Malmüdürlüğüne");
    EXPECT_EQ(v.value("TahMemuru").toString(), "Ali Er");
    EXPECT_EQ(v.value("Mutemet").toString(), "");  // a row the list lacks
    EXPECT_DOUBLE_EQ(v.value("AylikKatsayisi").toDouble(), 0.5);
    // 1 December 2023 was a Friday: 1 = Sunday ... 7 = Saturday.
    EXPECT_EQ(v.value("AyinIlkGunu").toInt(), 6);
    // Both values describe December 2023, the month the allowance belongs to.
    EXPECT_EQ(v.value("AyinGunSayisi").toInt(), 31);

    l.Secim.IslemTipi = IslemTipiIade;
    ASSERT_TRUE(l.Set_IadeBordrosu());
    EXPECT_DOUBLE_EQ(l.Veri.degiskenler.value("YillikMatrah").toDouble(), 12006);
    EXPECT_EQ(l.UstBaslik, "VERGİ İADESİ BORDROSU");
}

TEST_P(ListelerTest, LessonScheduleKeepsTheCallersKindInTheQueryAndHeadsAsLessonFees) {
    // Person 1's lesson row has kind 2 and person 2's has kind 4. Only person 1 is listed.
    db().Exec("INSERT INTO \"EkDers\" (KayitNo, IslemAyi, IslemTipi, NormSaati) VALUES (1, 3, 2, 10), (2, 3, 4, 6)");
    TListelerAyarlari a = ayarlar();
    a.Parametreler["UcretTurleriSec"] = QStringList{"Gündüz=Gündüz Ek Ders", "Kod=101"};
    a.IslemTarihi = QDate(2024, 3, 10);
    TListeler l(*module, a);
    ASSERT_TRUE(l.Set_UcrTahakkuk2()) << l.Hata.toStdString();
    EXPECT_EQ(KayitAdlari(l.Veri.table1), QStringList({"Işık"}));
    EXPECT_EQ(l.Secim.IslemTipi, IslemTipiUcret);
    EXPECT_EQ(l.UstBaslik, "DERS ÜCRETİ BORDROSU");
    // For 10 March the span runs from 15 February to 14 March.
    EXPECT_EQ(l.Veri.degiskenler.value("AitTarih1").toDate(), QDate(2024, 2, 15));
    EXPECT_EQ(l.Veri.degiskenler.value("AitTarih2").toDate(), QDate(2024, 3, 14));
    // The day-rate code is taken from the "Kod" line of UcretTurleriSec.
    EXPECT_EQ(l.Veri.degiskenler.value("GunduzUcrKodu").toString(), "101");
    EXPECT_EQ(l.RaporAdi, "Ücret Tahakkuk Çizelgesi(2)");
}

TEST_P(ListelerTest, CatalogueIsWrittenReplacedRestoredAndSaved) {
    const QString dosya = homePath() + "PrgData/DefListeler.val";
    {
        TListeler l(*module, ayarlar());
        ASSERT_TRUE(l.KatalogYukle()) << l.Hata.toStdString();
        EXPECT_EQ(l.Katalog, TListeler::YerlesikKatalog());
        ASSERT_TRUE(QFile::exists(dosya));
        EXPECT_EQ(raporFileSatirlari(), 1);
        // Catalogue numbers start at 1: KatalogAdi(n) reads Katalog[n − 1]. With 21 rows, number
        // 22 gives an empty name.
        EXPECT_EQ(l.KatalogAdi(3), "Aylık Ücret Bordrosu");
        EXPECT_EQ(l.KatalogDosya(3), "UcretBordrosu.fr3");
        EXPECT_EQ(l.KatalogAdi(22), "");
    }
    // The default file with other file names; the year stores an edit.
    QStringList kendi = TListeler::YerlesikKatalog();
    kendi[2] = "Aylık Ücret Bordrosu=KendiBordrom.fr3";
    {
        QFile f(dosya);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The default file is rewritten with CRLF line ends and a different file on row 3.
        f.write(kendi.join("\r\n").toUtf8());
    }
    {
        TListeler l(*module, ayarlar());
        ASSERT_TRUE(l.KatalogYukle());
        EXPECT_EQ(l.KatalogDosya(3), "UcretBordrosu.fr3");  // the year's row wins
        l.Katalog[3] = "Net Ödenti Listesi=Baska.fr3";
        // Saving twice still leaves a single RaporFile row.
        l.KatalogKaydet();
        l.KatalogKaydet();
        EXPECT_EQ(raporFileSatirlari(), 1);
        // VarsayilanYukle reloads the default file, with its edited row 3.
        ASSERT_TRUE(l.VarsayilanYukle());
        EXPECT_EQ(l.Katalog, kendi);
    }
    {
        TListeler l(*module, ayarlar());
        ASSERT_TRUE(l.KatalogYukle());
        // The row-4 edit was saved for the year and is read back.
        EXPECT_EQ(l.KatalogDosya(4), "Baska.fr3");
        // Stale catalogues: a line too many, or the old accounting slip.
        l.Katalog << "Fazla=Fazla.fr3";
        l.KatalogKaydet();
    }
    // Both the extra 22nd line and the edit to row 9 make the next load return the default file,
    // with the row-4 edit gone. Two rounds check each case.
    for (int tur = 0; tur < 2; ++tur) {
        TListeler l(*module, ayarlar());
        ASSERT_TRUE(l.KatalogYukle());
        EXPECT_EQ(l.Katalog, kendi);
        l.Katalog[8] = "Muhasebe İşlem Fişi=Fis.fr3";
        l.KatalogKaydet();
    }
    EXPECT_EQ(raporFileSatirlari(), 1);
}

TEST_P(ListelerTest, TemplateRulesLookupMissingBrokenAndCompatibility) {
    QFile::remove(homePath() + "PrgData/UcretBordrosu.vkr");  // the shipped one
    TListeler l(*module, ayarlar());
    // Missing: an empty report, named after the catalogue row.
    ASSERT_TRUE(l.Set_UcretBordrosu()) << l.Hata.toStdString();
    // The catalogue's ".fr3" file name is looked up as a ".vkr" template in PrgData.
    EXPECT_TRUE(l.SablonYolu.endsWith("PrgData/UcretBordrosu.vkr"));
    EXPECT_TRUE(l.Sablon.kolonlar.isEmpty());
    EXPECT_EQ(l.RaporAdi, "Aylık Ücret Bordrosu");

    {
        QFile f(homePath() + "PrgData/UcretBordrosu.vkr");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Truncated JSON is a broken file rather than a refused one: the call fails, Reddedildi
        // stays false and Hata names the file.
        f.write("{ \"bicim\": ");
    }
    EXPECT_FALSE(l.Set_UcretBordrosu());
    EXPECT_FALSE(l.Reddedildi);
    EXPECT_TRUE(l.Hata.contains("UcretBordrosu.vkr")) << l.Hata.toStdString();

    struct Durum {
        const char *yazar, *etiket;
        bool allReports, kabul;
    };
    const QString tag = QString::number(0x10002), buyuk = QString::number(0x10003);
    // Of the "Velkora" tags, 65538 and 1 are accepted and 65539 is refused. Another author passes
    // with tag 0, or with 65539 when AllReports is on, but is refused with 65538. An empty author
    // with a large tag passes. Every accepted template is restamped with author "Velkora" and tag
    // 65538.
    const Durum durumlar[] = {
        {"Velkora", "65538", false, true}, {"Velkora", "65539", false, false}, {"Başka", "65538", false, false},
        {"Başka", "0", false, true},       {"", "99999999", false, true},      {"Başka", "65539", true, true},
        {"Velkora", "1", false, true},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(std::string(d.yazar) + "/" + d.etiket + (d.allReports ? " AllReports" : ""));
        sablon("UcretBordrosu.vkr", QString::fromUtf8(d.yazar), QString::fromUtf8(d.etiket));
        TListelerAyarlari a = ayarlar();
        a.AllReports = d.allReports;
        TListeler k(*module, a);
        EXPECT_EQ(k.Set_UcretBordrosu(), d.kabul) << k.Hata.toStdString();
        EXPECT_EQ(k.Reddedildi, !d.kabul);
        if (d.kabul) {
            EXPECT_EQ(k.Sablon.yazar, "Velkora");
            EXPECT_EQ(k.Sablon.etiket, tag);
        } else {
            EXPECT_EQ(k.Hata, "Uygun olmayan rapor dosyası");
        }
    }
}

TEST_P(ListelerTest, CatalogueRowsPrintTheirKindOfOperation) {
    // An allowance run, so that catalogue row 15 has ledger rows of its own kind.
    hesapla(IslemTipiOdenek);
    TListeler l(*module, ayarlar());
    ASSERT_TRUE(l.KatalogYukle());
    ASSERT_TRUE(l.SatirHazirla(15)) << l.Hata.toStdString();
    EXPECT_EQ(l.ReportNo, 15);
    EXPECT_EQ(l.RaporAdi, "Özel Ödenek Bordrosu");
    EXPECT_EQ(l.UstBaslik, "EĞİTİM ÖDENEĞİ BORDROSU");
    // Row 15 filters on its own kind of operation.
    EXPECT_TRUE(l.SonSorgu.contains("Ucr.IslemTipi = 5"));
    ASSERT_TRUE(l.SatirHazirla(3));
    EXPECT_EQ(l.ReportNo, 3);
    // Row 3 goes back to the monthly heading.
    EXPECT_EQ(l.UstBaslik, "AYLIK ÜCRET BORDROSU");
    // Every catalogue row prepares, and so does number 22.
    for (int satir = 1; satir <= 21; ++satir) EXPECT_TRUE(l.SatirHazirla(satir)) << satir << l.Hata.toStdString();
    EXPECT_TRUE(l.SatirHazirla(22));
}

// Every shipped template lays out on the data its row's operation gives,
// names no field the data set lacks, and draws. With VELKORA_RAPOR_PNG set
// the first page of each goes there for looking at.
TEST_P(ListelerTest, ShippedTemplatesLayOutOnTheirData) {
    // Each insert or update fills the table one template reads, so that every row of the
    // catalogue, and the info list, gets at least one data row.
    db().Exec(
        "INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, KesintiTipi, DaireAdi, DosyaNo, AylikKes3, Kesilecek, "
        "KesToplam) VALUES (1, 1, 0, 'Ankara 5. İcra Dairesi', '2023/118', 250, 1000, 100)");
    db().Exec(
        "INSERT INTO \"EkDers\" (KayitNo, IslemAyi, IslemTipi, NormSaati, NormUcreti, GeceSaati, GeceUcreti) "
        "VALUES (2, 3, 4, 10, 100, 4, 120)");
    // Person 2's insurance base is raised above the deduction base, so the high-base list has a
    // row.
    db().Exec("UPDATE \"Defter\" SET SigMatrahi = SigKesMatrahi + 1000 WHERE KayitNo = 2");
    // The allowance amount is set before the allowance run, so the allowance payroll has rows.
    ayar.OzelOdenekTutari = 1000;
    hesapla(IslemTipiOdenek);
    db().Exec(
        "INSERT INTO \"BankOde\" (KayitNo, PerAdi, Soyadi, KimlikNo, BankHesNo, NetOdenen, Ozel1Kes) "
        "VALUES (1, 'Işık', 'Çelik', '11111111110', 'TR12 0001 0002', 31250.5, 100)");
    db().Exec(
        "UPDATE \"VergiIade\" SET YillikUcret = 240000, IadeOrani = 0.5, IadeMatrahi = 12000, "
        "IadeTutari = 1800, Odenecek = 1800 WHERE KayitNo = 1");
    db().Exec("UPDATE \"Defter\" SET SendikaKes = 50, SenKayitNo = 3, BesKes = 300, BesKayitNo = 4 WHERE KayitNo = 1");
    AddUnions({{3, "Eğitim-Bir"}});
    module->DBDataDir.Exec("INSERT INTO \"BesBil\" (BesKayitNo, BesKurumAdi) VALUES (4, 'Emeklilik A.Ş.')");
    module->DBDataDir.Exec(
        "INSERT INTO \"NakitKod\" (SiraNo, HesapNo, Ekonomik, IslemCesidi, Borc, Alacak) "
        "VALUES (1, '830', '01.1.1.01', 'Temel Maaşlar', 62500, 0), "
        "(2, '360', '', 'Gelir Vergisi', 0, 4100.25)");
    db().Exec("INSERT INTO \"xBilListe\" (PerAdi, Soyadi, Unvani) VALUES ('Işık', 'Çelik', 'Memur')");
    const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
    TListelerAyarlari a = ayarlar();
    // Extra name lines, among them a second "Unvanı", are appended after the defaults.
    a.Parametreler["IsimlerSec"] << "Unvanı=Şef"
                                 << "Mutemet=Veli Can"
                                 << "Unvanı=Memur";
    TListeler l(*module, a);
    for (int satir = 1; satir <= 22; ++satir) {
        SCOPED_TRACE(satir);
        // The info list has no catalogue row and is prepared directly from "xBilListe".
        if (satir == 22) {
            ASSERT_TRUE(l.Set_BilgiListesi()) << l.Hata.toStdString();
        } else {
            ASSERT_TRUE(l.SatirHazirla(satir)) << l.Hata.toStdString();
        }
        ASSERT_FALSE(l.Sablon.kolonlar.isEmpty()) << l.SablonYolu.toStdString();
        EXPECT_GT(l.Veri.table1.SatirSayisi(), 0) << l.SablonYolu.toStdString();
        QTemporaryDir dir;
        // Pages kept for inspection are named with the two-digit row number, such as 07.png.
        const QString png = cikti.isEmpty() ? dir.filePath("sayfa.png")
                                            : QStringLiteral("%1/%2.png").arg(cikti).arg(satir, 2, 10, QChar('0'));
        QString hata;
        ASSERT_TRUE(SayfaPngYaz(l.Sablon, l.Veri, 1, png, 60, hata)) << hata.toStdString();
    }
}

// The referral form: the insured months of the work table, the person and
// the relative as variables, the workplace row, on the relative's template.
TEST_P(ListelerTest, ReferralFormCarriesThePersonTheRelativeAndTheInsuredMonths) {
    // The workplace row that supplies the SskBil_ variables and KurumunAdi.
    module->DBDataDir.Exec("INSERT INTO \"SskBil\" (IsverenUnvani1, IsyeriSicilM) VALUES ('Çamlık Ortaokulu', '2')");
    TAileKayitlari aile(db(), islemTarihi);
    aile.Open();
    ASSERT_TRUE(aile.KisiyeGit(0));
    aile.YeniSatir();
    aile.Aile().SetValue("KisiAdi", "Ayşe Çelik");
    aile.Aile().SetValue("Yakinligi", "Eşi");
    aile.Aile().SetValue("KimlikNo", "10000000146");
    ASSERT_TRUE(aile.Kaydet());
    // Builds the referral data and must report more than zero rows.
    ASSERT_GT(aile.SevkHazirla(), 0);
    // Copies every column of a dataset's current row into a map, as the form's person and relative
    // rows.
    const auto satir = [](const TEdbDataset &ds) {
        QVariantMap m;
        for (const QString &c : ds.Definition().ColumnNames()) m.insert(c, ds.Value(c));
        return m;
    };
    TListeler l(*module, ayarlar());
    ASSERT_TRUE(l.Set_ViziteKagidi("ViziteKagidi2.fr3", satir(aile.Kisiler()), satir(aile.Aile())))
        << l.Hata.toStdString();
    aile.Close();

    const TRaporTablosu &t = l.Veri.table1;
    const QSqlRecord r = defter(1, IslemTipiAylik, 3);
    ASSERT_EQ(t.SatirSayisi(), 1);
    EXPECT_EQ(t.Deger(0, t.KolonNo("HesapAyi")).toInt(), r.value("HesapAyi").toInt());
    EXPECT_EQ(t.Deger(0, t.KolonNo("SigGunSayisi")).toInt(), r.value("SigGunSayisi").toInt());
    EXPECT_DOUBLE_EQ(t.Deger(0, t.KolonNo("SigKesMatrahi")).toDouble(), r.value("SigKesMatrahi").toDouble());
    const QVariantMap &d = l.Veri.degiskenler;
    // The person and relative maps reach the template as variables prefixed "Person_" and
    // "Aileler_".
    EXPECT_EQ(d.value("Person_PerAdi").toString(), "Işık");
    EXPECT_EQ(d.value("Aileler_KisiAdi").toString(), "Ayşe Çelik");
    EXPECT_EQ(d.value("Aileler_Yakinligi").toString(), "Eşi");
    EXPECT_EQ(d.value("SskBil_IsverenUnvani1").toString(), "Çamlık Ortaokulu");
    EXPECT_EQ(d.value("KurumunAdi").toString(), "Çamlık Ortaokulu");
    EXPECT_TRUE(l.SablonYolu.endsWith("ViziteKagidi2.vkr")) << l.SablonYolu.toStdString();
    // ViziteKagidi2.fr3 is resolved to ViziteKagidi2.vkr, whose layout has four columns.
    ASSERT_EQ(l.Sablon.kolonlar.size(), 4);

    const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG");
    QTemporaryDir dir;
    QString hata;
    EXPECT_TRUE(
        SayfaPngYaz(l.Sablon, l.Veri, 1, cikti.isEmpty() ? dir.filePath("v.png") : cikti + "/vizite.png", 60, hata))
        << hata.toStdString();
}

VELKORA_ON_BOTH_ENGINES(ListelerTest);

}  // namespace

namespace {

// The same fixture under its own name, so the window tests form a separate suite on both engines.
class ListelerPencereTest : public ListelerTest {};

// The catalogue window offscreen: the grid is the catalogue, an edited file
// name is saved and read back by the next window, and "Göster" hands the
// prepared report of the current row to the preview.
TEST_P(ListelerPencereTest, EditSaveReopenAndShow) {
    QString baslik;
    qsizetype satirlar = -1;
    QString sablonYolu;
    // The preview and design callbacks record what the window hands them, so the test can check
    // the title, row count and path.
    const auto onizle = [&](QWidget *, const TRaporSablonu &, const TRaporVerisi &v, const QString &b) {
        baslik = b;
        satirlar = v.table1.SatirSayisi();
    };
    const auto tasarla = [&](QWidget *, const QString &yol, const TRaporSablonu &, const TRaporVerisi &) {
        sablonYolu = yol;
    };
    {
        TListelerPenceresi w(*module, ayarlar(), onizle, tasarla);
        w.show();
        QTableWidget *g = w.ValueListEditor1;
        EXPECT_EQ(w.windowTitle(), "Listeler");
        EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Raporun Adı / Açıklaması");
        EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Dosya Adı");
        // One grid row for each of the 21 catalogue rows.
        ASSERT_EQ(g->rowCount(), 21);
        if (const QString cikti = qEnvironmentVariable("VELKORA_RAPOR_PNG"); !cikti.isEmpty())
            w.grab().save(cikti + "/pencere.png");
        // DosyaListesi is the pick list of template files, which includes the shipped
        // UcretBordrosu.vkr.
        EXPECT_TRUE(w.DosyaListesi().contains("UcretBordrosu.vkr"));

        // Edit the file of row 3 with the pick list.
        g->setCurrentCell(2, 1);
        g->editItem(g->item(2, 1));
        auto *secici = g->findChild<QComboBox *>();
        ASSERT_NE(secici, nullptr);
        const int secilen = static_cast<int>(w.DosyaListesi().indexOf("KesListesi.vkr"));
        ASSERT_GE(secilen, 0);
        secici->setCurrentIndex(secilen);
        // `activated` is emitted by hand because QComboBox emits it only on user interaction, not
        // on setCurrentIndex.
        emit secici->activated(secilen);
        EXPECT_EQ(g->item(2, 1)->text(), "KesListesi.vkr");
        QTest::mouseClick(w.BtnKaydet, Qt::LeftButton);

        g->setCurrentCell(2, 0);
        // The preview gets row 3's catalogue name as title and the payroll of the two selected
        // persons.
        QTest::mouseClick(w.BtnGoster, Qt::LeftButton);
        EXPECT_EQ(baslik, "Aylık Ücret Bordrosu");
        EXPECT_EQ(satirlar, 2);
        QTest::mouseClick(w.BtnDuzenle, Qt::LeftButton);
        // Design opens the file now set on row 3.
        EXPECT_TRUE(sablonYolu.endsWith("PrgData/KesListesi.vkr")) << sablonYolu.toStdString();
    }
    {
        // A fresh window reads back the saved file name.
        TListelerPenceresi w(*module, ayarlar(), {}, {});
        EXPECT_EQ(w.ValueListEditor1->item(2, 1)->text(), "KesListesi.vkr");
        // "Varsayılan" brings the default back into the grid only.
        QTest::mouseClick(w.BtnDefault, Qt::LeftButton);
        // The default file name returns to the grid, yet the final load still gives
        // KesListesi.vkr, so "Varsayılan" saves nothing.
        EXPECT_EQ(w.ValueListEditor1->item(2, 1)->text(), "UcretBordrosu.fr3");
        // Without a preview nothing happens.
        QTest::mouseClick(w.BtnGoster, Qt::LeftButton);
    }
    TListeler l(*module, ayarlar());
    ASSERT_TRUE(l.KatalogYukle());
    EXPECT_EQ(l.KatalogDosya(3), "KesListesi.vkr");
}

VELKORA_ON_BOTH_ENGINES(ListelerPencereTest);

}  // namespace
