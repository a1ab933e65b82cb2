// Year end and record order change on a real year database of both engines.
// The calculation fixture is built into this program for the payroll checks.
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

#include "../engine/HesapOrtami.cpp"  // NOLINT(bugprone-suspicious-include)
#include "WindowDriver.h"
#include "components/Globals.h"
#include "shell/KayitSirasi.h"
#include "shell/YilSonu.h"
#include "shell/ui/KayitSirasiPenceresi.h"
#include "shell/ui/YilSonuPenceresi.h"
#include "storage/EdbAside.h"

namespace {

// KayitNo -> "PerAdi Soyadi" of the persons as they are now.
QMap<int, QString> kisiler(TEdbDatabase &db) {
    // The map's keys come out sorted. Two maps taken before and after a renumbering are equal only
    // when each number names the same person as before.
    QMap<int, QString> m;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT KayitNo, PerAdi, Soyadi FROM \"Person\""));
    while (q.next()) m.insert(q.value(0).toInt(), q.value(1).toString() + ' ' + q.value(2).toString());
    return m;
}

// These are the tables yilDokumu dumps. Comparing the dumps taken before and after a run shows the
// current year was left untouched, including the x tables that yilDoldur leaves empty.
const QStringList kYilTablolari = {"Aileler",   "BankOde",  "BesKes",   "Cocuklar",  "Defter",   "EkDers",
                                   "HafDers",   "IcraKes",  "ListeSor", "Matrah",    "NakitTop", "Param",
                                   "Person",    "Ranges",   "SenKes",   "VergiIade", "xDefter",  "xListeSor",
                                   "xNakitTop", "xPrimler", "xBilListe"};

// Engine-parameterised fixture for the year end. SetUp fixes the data name to "Okul", the same
// name calistir passes and the root of the "Okul\2025" path that yeniAd looks up.
class YilSonuTest : public HesapTest {
protected:
    void SetUp() override {
        HesapTest::SetUp();
        // A skipped run stops here, before the globals are touched.
        if (IsSkipped()) return;
        Globals::DataName = QStringLiteral("Okul");
        Globals::SetFormatDefaults();
    }

    // Maps each year table to its full dump, so one == between two such maps checks every row of
    // every table at once.
    QMap<QString, QStringList> yilDokumu(TEdbDatabase &d) {
        QMap<QString, QStringList> m;
        for (const QString &t : kYilTablolari) m.insert(t, TabloDokumu(d, t));
        return m;
    }

    // In the Hedef cases, 31.12.2024 with start month 1 targets the folder "2025", so this is the
    // database the year end makes. yeniVar only asks whether it exists.
    QString yeniAd() { return module->DatabaseNameFor(QStringLiteral("Okul\\2025")); }
    bool yeniVar() { return module->DatabaseExists(yeniAd()); }
    // The new year, opened only when it exists.
    TEdbDatabase &yeni() {
        // Each call opens the year into yeniYil through DatabaseCreate. The tests Close yeniYil
        // before any further calistir and then open it again through here.
        module->DatabaseCreate(yeniYil, QStringLiteral("Okul\\2025"));
        return yeniYil;
    }
    // A connection under its own name, so the current year from db() and the new year can be read
    // side by side.
    TEdbDatabase yeniYil{QStringLiteral("TestYeniYil")};

    // Persons of every record type with everything a year holds.
    void yilDoldur() {
        // One person per record type 0 to 3, numbered 10 to 13. The year end must carry only 10
        // and 11, the persons of KayitTipi 0 and 1.
        for (int tip = 0; tip <= 3; ++tip) {
            const int no = 10 + tip;
            kisi(no, {{"KayitTipi", tip}, {"KadroTipi", tip}});
            ekle("Aileler", {{"KayitNo", no}, {"KisiSiraNo", 1}, {"KisiAdi", QStringLiteral("Eş %1").arg(no)}});
            ekle("Aileler", {{"KayitNo", no}, {"KisiSiraNo", 2}, {"KisiAdi", QStringLiteral("Işık")}});
            cocuk(no, QDate(2015, 3, no));
            ekle("HafDers", {{"KayitNo", no}, {"Haftalik", 1}, {"Gun1", 4}, {"Gece3", 2}});
            // Order 1 has 1000 to deduct, with 300 already deducted, so the new year must start at
            // 700 with an empty KesToplam. The month columns filled here must come over empty.
            icra(no, 1, 0,
                 {{"Kesilecek", 1000},
                  {"KesToplam", 300},
                  {"AylikKes", 100},
                  {"AylikKes1", 100},
                  {"UcretKes12", 50},
                  {"IkramKes6", 10},
                  {"GunlukKes3", 5},
                  {"IslemTipi", 2},
                  {"KesTutari", 100},
                  {"DaireAdi", "İcra"}});
            // Order 2 has nothing left to deduct (0) but a total of 450. Both values come over as
            // they are; only its month column is emptied.
            icra(no, 2, 1, {{"Kesilecek", 0}, {"KesToplam", 450}, {"AylikKes2", 75}});
            icra(no, 3, 0, {{"Kesilecek", 500}});  // nothing deducted yet: no total
            ekle("VergiIade", {{"KayitNo", no},
                               {"KayitTipi", 1},
                               {"GvIadesiVar", true},
                               {"CocukSayisi", 2},
                               {"IadeOrani", 0.65},
                               {"Oran1", 0.6},
                               {"Aylik7", 123.45},
                               {"Ucret12", 9.5}});
            ekle("Matrah", {{"KayitNo", no}, {"AylikMatrahi1", 1000}, {"ToplamMatrah1", 1000}});
            ekle("Defter", {{"IslemAyi", 1}, {"IslemTipi", 2}, {"KayitNo", no}, {"HesapAyi", 1}, {"NetOdenen", 99}});
            ekle("EkDers", {{"IslemAyi", 1}, {"IslemTipi", 4}, {"KayitNo", no}, {"NormSaati", 3}});
            ekle("ListeSor", {{"KayitNo", no}, {"Selected", true}});
            ekle("BankOde", {{"KayitNo", no}, {"PerAdi", "Ad"}, {"NetOdenen", 5}});
        }
        // One Param row with a text blob and one with an empty blob. The new year's Param dump
        // must equal the current one.
        ekle("Param", {{"Name", "ParamFile"}, {"Info", QByteArray("[Liste]\nA=1\n")}});
        ekle("Param", {{"Name", "Diger"}, {"Info", QByteArray()}});
        ekle("SenKes", {{"SenKayitNo", 1}, {"IslemAyi", 1}, {"KesTutari", 10}});
        ekle("BesKes", {{"BesKayitNo", 1}, {"IslemAyi", 1}, {"KesTutari", 10}});
        ekle("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", 2}, {"NetOdenen", 396}});
        // A range over all four persons. In the new year, Ranges must be empty like the other
        // per-run tables.
        ekle("Ranges", {{"IlkKayitNo", 10}, {"SonKayitNo", 13}, {"IslemTipi", 2}, {"ListeTipi", 0}});
    }

    // Runs the year end on "Okul" toward the target for 31.12.2024. degistir is the consent to
    // replace a year that already exists. ilerleme is handed each table as its turn comes, so a
    // throw from it stops the run part way.
    YilSonu::TSonuc calistir(bool degistir = false, const YilSonu::TIlerleme &ilerleme = {}) {
        return YilSonu::YilSonuIslemleri(*module, QStringLiteral("Okul"), YilSonu::Hedef(QDate(2024, 12, 31)), degistir,
                                         ilerleme);
    }

    // Reads the first row of person no in table t, narrowed to order sira when sira is not 0. With
    // no match it returns an empty record, whose values read as null.
    QSqlRecord satirIn(TEdbDatabase &d, const QString &t, int no, int sira = 0) {
        QSqlQuery q = d.Exec(QStringLiteral("SELECT * FROM %1 WHERE KayitNo = ?%2")
                                 .arg(Q(t), sira ? QStringLiteral(" AND KesSiraNo = ?") : QString()),
                             sira ? QVariantList{no, sira} : QVariantList{no});
        return q.next() ? q.record() : QSqlRecord();
    }

    // No trace of a build: neither the aside database nor its folder.
    void yapimIziYok() {
        // The aside database named by EdbAside::AsideFolder for "Okul\2025" must not exist. On
        // SQLite, the folder "Okul/Yapiliyor/2025" under the home path must not exist either.
        EXPECT_FALSE(module->DatabaseExists(module->DatabaseNameFor(EdbAside::AsideFolder("Okul\\2025"))));
        if (engine() == SqlEngine::SQLite) {
            EXPECT_FALSE(QDir(homePath() + "Okul/Yapiliyor/2025").exists());
        }
    }
};

TEST(YilSonuHedefi, NextYearFolderAndEarliestDate) {
    Globals::SetFormatDefaults();
    const struct {
        QDate tarih;
        int startMonth;
        TYearDirStyles stil;
        QString klasor;
        QDate enErken;
    } cases[] = {
        {QDate(2024, 12, 30), 1, TYearDirStyles::ysOneYear, "2025", QDate(2024, 12, 31)},
        {QDate(2024, 12, 31), 1, TYearDirStyles::ysOneYear, "2025", QDate(2024, 12, 31)},
        {QDate(2024, 1, 1), 1, TYearDirStyles::ysOneYear, "2025", QDate(2024, 12, 31)},
        {QDate(2024, 8, 15), 9, TYearDirStyles::ysTwoYears, "2024-2025", QDate(2024, 8, 31)},
        {QDate(2024, 9, 1), 9, TYearDirStyles::ysTwoYears, "2025-2026", QDate(2025, 8, 31)},
        {QDate(2024, 12, 31), 1, TYearDirStyles::ysYearMonth, "", QDate(2024, 12, 31)},
    };
    for (const auto &c : cases) {
        const YilSonu::THedef h = YilSonu::Hedef(c.tarih, c.startMonth, c.stil);
        EXPECT_EQ(h.Klasor, c.klasor) << c.tarih.toString().toStdString();
        EXPECT_EQ(h.EnErkenTarih, c.enErken) << c.tarih.toString().toStdString();
    }
    // The refusal names the earliest date as dd.MM.yyyy, split over two lines.
    EXPECT_EQ(YilSonu::TarihUyarisi(QDate(2024, 12, 31)), "Bu işlem için 31.12.2024 tarihini\ngirmelisiniz!");
    EXPECT_EQ(YilSonu::SilmeSorusu("2025"),
              "2025 yılına ait kayıtlar varsa, bunlar silinecektir!\nİşleme devam etmek istiyor musunuz?");
}

TEST_P(YilSonuTest, CarriesExactlyTheActivePersonsAndLeavesTheCurrentYearAlone) {
    yilDoldur();
    // The current year is dumped before the run so it can be shown unchanged afterwards.
    // EskisiKenarda is false because no 2025 existed to set aside.
    const auto once = yilDokumu(db());
    const YilSonu::TSonuc s = calistir();
    EXPECT_FALSE(s.EskisiKenarda);
    EXPECT_EQ(yilDokumu(db()), once);
    ASSERT_TRUE(yeniVar());
    yapimIziYok();
    TEdbDatabase &y = yeni();

    // Persons of KayitTipi 0 and 1 only, in every carried table.
    const QStringList tasinan{"Person", "Aileler", "Cocuklar", "HafDers", "IcraKes", "VergiIade"};
    // In each carried table the distinct person numbers must be exactly 10 and 11, so persons of
    // types 2 and 3 and all their rows stay behind.
    for (const QString &t : tasinan) {
        QSqlQuery q = y.Exec(QStringLiteral("SELECT DISTINCT KayitNo FROM %1 ORDER BY KayitNo").arg(Q(t)));
        QList<int> nolar;
        while (q.next()) nolar << q.value(0).toInt();
        EXPECT_EQ(nolar, (QList<int>{10, 11})) << t.toStdString();
    }
    // Unchanged: every column of the carried rows.
    EXPECT_EQ(TabloDokumu(y, "Param"), TabloDokumu(db(), "Param"));
    // These four tables are compared column for column with the current year's rows of persons 10
    // and 11.
    for (const QString t : {"Person", "Aileler", "Cocuklar", "HafDers"})
        EXPECT_EQ(TabloDokumu(y, t), TabloDokumu(db(), t, {}, "KayitNo IN (10, 11)")) << t.toStdString();
    // Enforcement orders: the remainder carried, month columns and the run's columns empty.
    const QSqlRecord a = satirIn(y, "IcraKes", 10, 1);
    // 1000 to deduct minus 300 already deducted leaves 700, and the total starts again from null.
    EXPECT_DOUBLE_EQ(a.value("Kesilecek").toDouble(), 700);
    EXPECT_TRUE(a.value("KesToplam").isNull());
    EXPECT_DOUBLE_EQ(a.value("AylikKes").toDouble(), 100);
    EXPECT_EQ(a.value("DaireAdi").toString(), "İcra");
    for (const char *k : {"AylikKes1", "UcretKes12", "IkramKes6", "GunlukKes3", "IslemTipi", "KesTutari"})
        EXPECT_TRUE(a.value(k).isNull()) << k;
    // With Kesilecek 0 nothing is subtracted: 0 and 450 both come over, unlike order 1.
    const QSqlRecord b = satirIn(y, "IcraKes", 10, 2);
    EXPECT_DOUBLE_EQ(b.value("Kesilecek").toDouble(), 0);
    EXPECT_DOUBLE_EQ(b.value("KesToplam").toDouble(), 450);
    EXPECT_TRUE(b.value("AylikKes2").isNull());
    // Order 3 had no KesToplam, so its 500 is carried whole.
    EXPECT_DOUBLE_EQ(satirIn(y, "IcraKes", 11, 3).value("Kesilecek").toDouble(), 500);
    // Refund rows: the year's figures stay, the months start empty.
    const QSqlRecord v = satirIn(y, "VergiIade", 11);
    EXPECT_DOUBLE_EQ(v.value("IadeOrani").toDouble(), 0.65);
    EXPECT_EQ(v.value("CocukSayisi").toInt(), 2);
    // Oran1, Aylik7 and Ucret12 had values in the current year and must come over null.
    for (const char *k : {"Oran1", "Aylik7", "Ucret12"}) EXPECT_TRUE(v.value(k).isNull()) << k;
    // Everything else starts empty.
    for (const QString t : {"Defter", "Matrah", "EkDers", "SenKes", "BesKes", "NakitTop", "BankOde", "Ranges",
                            "ListeSor", "xDefter", "xListeSor", "xNakitTop"})
        EXPECT_TRUE(TabloDokumu(y, t).isEmpty()) << t.toStdString();
}

TEST_P(YilSonuTest, AFailureLeavesNoNewYearAndAnExistingOneIsReplacedOnlyWhenAskedAndKeptAside) {
    yilDoldur();
    // A failure half way: nothing of the new year.
    QStringList gorulen;
    // Records each table handed to the progress callback and throws on the fourth. The run
    // therefore stops after Param, Person and Aileler, while Cocuklar is under way.
    const auto dur = [&gorulen](const QString &t, int sira, int) {
        gorulen << t;
        if (sira == 4) throw EdbError("durduruldu");
    };
    EXPECT_THROW(calistir(false, dur), EdbError);
    EXPECT_EQ(gorulen, (QStringList{"Param", "Person", "Aileler", "Cocuklar"}));
    // The stopped run leaves neither a 2025 database nor an aside build.
    EXPECT_FALSE(yeniVar());
    yapimIziYok();

    calistir();
    ASSERT_TRUE(yeniVar());
    // A hand-made person 99 marks this copy, so a run that replaces the year can be told apart
    // from one that keeps it.
    yeni().Exec("INSERT INTO \"Person\" (KayitNo, PerAdi, KayitTipi) VALUES (99, 'Elle', 1)");
    const QStringList elle = TabloDokumu(yeni(), "Person");
    // Closed before the year end runs again; each later look goes through yeni() afresh.
    yeniYil.Close();

    // Without consent the existing year stays; a failed replacement too.
    EXPECT_THROW(calistir(false), EdbError);
    EXPECT_THROW(calistir(true, dur), EdbError);
    EXPECT_EQ(TabloDokumu(yeni(), "Person"), elle);
    yeniYil.Close();
    yapimIziYok();

    // With consent: built anew, the old one kept aside.
    const YilSonu::TSonuc s = calistir(true);
    // EskisiKenarda reports the old year set aside. The rebuilt Person holds only 10 and 11, so
    // person 99 is gone from it.
    EXPECT_TRUE(s.EskisiKenarda);
    EXPECT_NE(TabloDokumu(yeni(), "Person"), elle);
    EXPECT_EQ(TabloDokumu(yeni(), "Person").size(), 2);
    yeniYil.Close();
    if (engine() == SqlEngine::SQLite) {
        // On SQLite the old year remains as one file named with a "silinen-" suffix. On PostgreSQL
        // it remains as a schema whose name starts with Silinen_, found through the catalogue.
        EXPECT_EQ(QDir(homePath() + "Okul/2025").entryList({"Velkora.sqlite.silinen-*"}).size(), 1);
    } else {
        QSqlQuery q(module->Catalogue());
        ASSERT_TRUE(q.exec("SELECT nspname FROM pg_namespace WHERE nspname LIKE 'Silinen_%'"));
        ASSERT_TRUE(q.next());
        // The kept schema still holds the clerk's row.
        QSqlQuery k(module->Catalogue());
        ASSERT_TRUE(k.exec(
            QStringLiteral("SELECT COUNT(*) FROM %1.\"Person\" WHERE KayitNo = 99").arg(Q(q.value(0).toString()))));
        ASSERT_TRUE(k.next());
        EXPECT_EQ(k.value(0).toInt(), 1);
    }
    // Running it again gives the same year.
    const QMap<QString, QStringList> bir = yilDokumu(yeni());
    yeniYil.Close();
    calistir(true);
    EXPECT_EQ(yilDokumu(yeni()), bir);
}

TEST_P(YilSonuTest, TheMainWindowsCommandRefusesAnEarlyDateAndAsksBeforeBuilding) {
    yilDoldur();
    // Refused before the last day of the year: the message names it.
    QString mesaj;
    // Takes the first message box, keeps its text and accepts it. Other windows are declined by
    // returning false.
    OnModal([&mesaj](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) return false;
        mesaj = box->text();
        box->accept();
        return true;
    });
    // 30.12.2024 is one day before the earliest date, so the command returns false without asking
    // anything and makes no 2025.
    EXPECT_FALSE(YilSonuIslemleri(nullptr, *module, QDate(2024, 12, 30), "Okul"));
    EXPECT_EQ(mesaj, "Bu işlem için 31.12.2024 tarihini\ngirmelisiniz!");
    EXPECT_FALSE(yeniVar());

    // "Hayır" changes nothing; "Evet" builds the year and says so.
    OnModal([](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->text().startsWith("2025 yılına")) return false;
        box->button(QMessageBox::No)->click();
        return true;
    });
    EXPECT_FALSE(YilSonuIslemleri(nullptr, *module, QDate(2024, 12, 31), "Okul"));
    EXPECT_FALSE(yeniVar());

    QString son;
    // After Yes, this handler registers a second one for the box that appears once building ends,
    // and keeps that box's text.
    OnModal([&son](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->text().startsWith("2025 yılına")) return false;
        box->button(QMessageBox::Yes)->click();
        OnModal([&son](QWidget *w2) {
            auto *kutu = qobject_cast<QMessageBox *>(w2);
            if (!kutu) return false;
            son = kutu->text();
            kutu->accept();
            return true;
        });
        return true;
    });
    EXPECT_TRUE(YilSonuIslemleri(nullptr, *module, QDate(2024, 12, 31), "Okul"));
    EXPECT_TRUE(yeniVar());
    EXPECT_EQ(son, "İşlem tamamlandı!");
    // Two persons are carried: 10 and 11.
    EXPECT_EQ(TabloDokumu(yeni(), "Person").size(), 2);

    // The progress window on its own: Goster with table "Person" puts the table's name into the
    // label.
    TYilSonuIlerlemePenceresi ilerleme;
    ilerleme.show();
    ilerleme.Goster("Person", 2, 7);
    EXPECT_EQ(ilerleme.LblTablo->text(), "Person dosyası aktarılıyor...");
    Snapshot(&ilerleme, "yilsonu-ilerleme");
}

// Instantiates every YilSonuTest case for both engines.
VELKORA_ON_BOTH_ENGINES(YilSonuTest);

// ------------------------------------------------------------ record order

using namespace KayitSirasi;

TEST(KayitSirasiListesi, TextsOfTypesAndTheStepField) {
    EXPECT_EQ(KadroMetni(0), "Sözleş.Memur");
    EXPECT_EQ(KadroMetni(6), "Hepsi");
    EXPECT_EQ(KadroMetni(9), "???");
    EXPECT_EQ(KadroMetni(-1), "???");
    EXPECT_EQ(DurumMetni(0), "İşlem Dışı");
    EXPECT_EQ(DurumMetni(2), "Silinmiş");
    EXPECT_EQ(DurumMetni(3), "???");
    const struct {
        QString metin;
        int atla;
    } cases[] = {{"5", 5}, {" 7 ", 7}, {"0", 1}, {"-3", 1}, {"abc", 1}, {"", 1}, {"2.5", 1}};
    // AtlaDegeri trims blanks and turns anything but a positive whole number into 1: "0", "-3",
    // "abc", "" and "2.5" all give 1.
    for (const auto &c : cases) EXPECT_EQ(AtlaDegeri(c.metin), c.atla) << c.metin.toStdString();
}

TSiraListesi ornekListe() {
    TSiraListesi l;
    const struct {
        int no;
        const char *ad;
        int kadro;
    } kisiler[] = {
        {10, "ilker Şen", 1}, {2, "Işıl Can", 0}, {7, "ımran Ak", 9}, {30, "Çetin Öz", 0}, {4, "cemal Ay", 4}};
    for (const auto &k : kisiler) {
        TSatir s;
        s.No = k.no;
        s.AdiSoyadi = QString::fromUtf8(k.ad);
        s.Kadrosu = KadroMetni(k.kadro);
        s.Durumu = DurumMetni(1);
        l.Satirlar << s;
    }
    return l;
}

TEST(KayitSirasiListesi, HeaderClicksSortAscendingThenDescendingAndMovesStopAtTheEnds) {
    TSiraListesi l = ornekListe();
    l.KolonTiklandi(KolonNo);  // numbers, not texts: 2 before 10
    EXPECT_EQ(l.Sira(), (QList<qint32>{2, 4, 7, 10, 30}));
    // A second click on the same column reverses the order and Ters reports it; a third click goes
    // back to ascending.
    l.KolonTiklandi(KolonNo);
    EXPECT_EQ(l.Sira(), (QList<qint32>{30, 10, 7, 4, 2}));
    EXPECT_TRUE(l.Ters());
    l.KolonTiklandi(KolonNo);
    EXPECT_EQ(l.Sira(), (QList<qint32>{2, 4, 7, 10, 30}));
    // Turkish order without regard to case: c < ç < ı < i.
    l.KolonTiklandi(KolonAdiSoyadi);
    EXPECT_EQ(l.Sira(), (QList<qint32>{4, 30, 7, 2, 10}));
    // Switching to another column starts ascending again.
    EXPECT_FALSE(l.Ters());

    // Step 5 from the third row reaches the top; down stops at the bottom.
    EXPECT_EQ(l.Yukari(2, 5), 0);
    // Row 2 holds person 7. Moving it up 5 stops at index 0 and the rows above shift down:
    // 4,30,7,2,10 becomes 7,4,30,2,10.
    EXPECT_EQ(l.Sira(), (QList<qint32>{7, 4, 30, 2, 10}));
    // Index 1 (person 4) moves down 2 to index 3, and the new index is returned.
    EXPECT_EQ(l.Asagi(1, 2), 3);
    EXPECT_EQ(l.Sira(), (QList<qint32>{7, 30, 2, 4, 10}));
    // Even the largest int step only reaches the last index, 4.
    EXPECT_EQ(l.Asagi(3, std::numeric_limits<int>::max()), 4);
    EXPECT_EQ(l.Sira(), (QList<qint32>{7, 30, 2, 10, 4}));
    // Index -1 moves nothing and comes back as -1.
    EXPECT_EQ(l.Yukari(-1, 1), -1);
    // Tasi moves the row at index 4 (person 4) straight to index 1 and returns that index.
    EXPECT_EQ(l.Tasi(4, 1), 1);
    EXPECT_EQ(l.Sira(), (QList<qint32>{7, 4, 30, 2, 10}));
}

// Reuses the year fixture's database and helpers for the renumbering checks.
class KayitSirasiTest : public YilSonuTest {
protected:
    // Rows of every renumbered table with each key replaced by its person's name.
    QMap<QString, QStringList> kisiyeGore() {
        // Names are read once, from Person as it is at this moment, before any table is dumped.
        const QMap<int, QString> k = kisiler(db());
        QMap<QString, QStringList> m;
        for (const QString &t : TblNames() + IzleyenTablolar()) m.insert(t, TabloDokumu(db(), t, k));
        return m;
    }
    // The same tables with their raw numbers, for showing that a failed renumbering changed
    // nothing at all.
    QMap<QString, QStringList> ham() {
        QMap<QString, QStringList> m;
        for (const QString &t : TblNames() + IzleyenTablolar()) m.insert(t, TabloDokumu(db(), t));
        return m;
    }
    // Builds the list Degistir takes, in the order given. Numbers missing from ListeOku are
    // dropped and a number given twice appears twice, so {12, 5, 9, 9} yields four rows.
    QList<TSatir> sirayla(const QList<int> &nolar) {
        const QList<TSatir> hepsi = ListeOku(db());
        QList<TSatir> l;
        for (int no : nolar)
            for (const TSatir &s : hepsi)
                if (s.No == no) l << s;
        return l;
    }
    // Persons 5, 9 and 12 with rows in every person table.
    void ucKisi() {
        // Three persons with numbers that are not consecutive, each with rows the renumbering must
        // move along.
        for (int no : {5, 9, 12}) {
            kisi(no);
            ekle("Aileler", {{"KayitNo", no}, {"KisiSiraNo", 1}, {"KisiAdi", QStringLiteral("Eş %1").arg(no)}});
            cocuk(no, QDate(2016, 1, no));
            ekle("HafDers", {{"KayitNo", no}, {"Gun1", no}});
            icra(no, 1, 0, {{"Kesilecek", no * 100}});
            ekle("VergiIade", {{"KayitNo", no}, {"CocukSayisi", no % 3}});
            ekle("Matrah", {{"KayitNo", no}, {"AylikMatrahi1", no * 1000}});
            // Three months of Defter and xDefter each, so person 12's third month has NetOdenen 12
            // × 3 = 36.
            for (int ay = 1; ay <= 3; ++ay) {
                ekle("Defter",
                     {{"IslemAyi", ay}, {"IslemTipi", 2}, {"KayitNo", no}, {"HesapAyi", ay}, {"NetOdenen", no * ay}});
                ekle("xDefter", {{"IslemAyi", ay}, {"IslemTipi", 2}, {"KayitNo", no}, {"HesapAyi", ay}});
            }
            ekle("EkDers", {{"IslemAyi", 2}, {"IslemTipi", 4}, {"KayitNo", no}, {"NormSaati", no}});
        }
        sec({9, 12});
        sec({5}, true);
        // A stored range from 9 to 12, checked afterwards to follow its persons.
        ekle("Ranges", {{"IlkKayitNo", 9}, {"SonKayitNo", 12}, {"IslemTipi", 2}, {"ListeTipi", 0}});
    }
};

TEST_P(KayitSirasiTest, EveryTablesRowsFollowTheirPersonInTheNewOrder) {
    ucKisi();
    // A row of no person must not take over a renumbered key.
    ekle("Defter", {{"IslemAyi", 1}, {"IslemTipi", 2}, {"KayitNo", 1}, {"HesapAyi", 1}, {"NetOdenen", 777}});
    ekle("ListeSor", {{"KayitNo", 77}, {"Selected", true}});
    // The two ownerless rows (person 1's ledger row and person 77's list entry) are taken out of
    // the expected dump, because Degistir deletes them.
    QMap<QString, QStringList> once = kisiyeGore();
    once["Defter"].removeIf([](const QString &r) { return r.contains("netodenen=777"); });
    once["ListeSor"].removeIf([](const QString &r) { return r.contains("kayitno=?77"); });

    QStringList mesajlar;
    // In the new order 12, 5, 9 the persons become 1, 2 and 3. SahipsizSilinen counts the two
    // ownerless rows removed.
    const TSonuc s = Degistir(*module, sirayla({12, 5, 9}), [&mesajlar](const QString &m) { mesajlar << m; });
    EXPECT_EQ(s.Kisi, 3);
    EXPECT_EQ(s.SahipsizSilinen, 2);
    EXPECT_EQ(kisiyeGore(), once);
    EXPECT_EQ(kisiler(db()), (QMap<int, QString>{{1, "Ad12 Soyad12"}, {2, "Ad5 Soyad5"}, {3, "Ad9 Soyad9"}}));
    // Number 1 is now person 12 and holds exactly its three months; the old ownerless row did not
    // survive under it.
    EXPECT_EQ(sayi("Defter", "KayitNo = 1"), 3);
    EXPECT_DOUBLE_EQ(satir("Defter", {{"IslemAyi", 3}, {"IslemTipi", 2}, {"KayitNo", 1}, {"HesapAyi", 3}})
                         .value("NetOdenen")
                         .toDouble(),
                     36);
    // The stored range still holds the persons it held (9 and 12 are now 3 and 1).
    const TListeSinirlari kayitli = LoadRanges(db());
    EXPECT_EQ(kayitli.IlkKayitNo, 1);
    EXPECT_EQ(kayitli.SonKayitNo, 3);
    // The first three messages name the persons in the new order. Per-table messages follow, and
    // the last says the files are done.
    ASSERT_GE(mesajlar.size(), 3);
    EXPECT_EQ(mesajlar.mid(0, 3), (QStringList{"Ad12 Soyad12", "Ad5 Soyad5", "Ad9 Soyad9"}));
    EXPECT_TRUE(mesajlar.contains("Person dosyası değiştiriliyor..."));
    EXPECT_TRUE(mesajlar.contains("Cocuklar dosyası değiştiriliyor..."));
    EXPECT_EQ(mesajlar.last(), "Dosyalar tamamlandı.");
}

TEST_P(KayitSirasiTest, AFailureAnywhereLeavesEveryTableWithItsOldNumbers) {
    ucKisi();
    const QMap<QString, QStringList> once = ham();
    // An engine error in the last table, and a stop asked for in the middle.
    if (engine() == SqlEngine::SQLite) {
        // A trigger makes every UPDATE of Cocuklar fail: on SQLite through RAISE(ABORT), on
        // PostgreSQL through a plpgsql function. Degistir fails after earlier tables were changed
        // and must leave all of them as they were.
        db().Exec("CREATE TRIGGER dur BEFORE UPDATE ON \"Cocuklar\" BEGIN SELECT RAISE(ABORT, 'dur'); END");
    } else {
        db().Exec("CREATE FUNCTION dur() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'dur'; END$$");
        db().Exec("CREATE TRIGGER dur BEFORE UPDATE ON \"Cocuklar\" FOR EACH ROW EXECUTE FUNCTION dur()");
    }
    EXPECT_THROW(Degistir(*module, sirayla({12, 5, 9})), EdbError);
    EXPECT_EQ(ham(), once);
    // PostgreSQL needs the table named in DROP TRIGGER; SQLite does not.
    db().Exec("DROP TRIGGER dur" + QString(engine() == SqlEngine::SQLite ? "" : " ON \"Cocuklar\""));

    // Throws from the message callback when Defter's turn comes, a stop asked for part way
    // through.
    const auto durdur = [](const QString &m) {
        if (m == "Defter dosyası değiştiriliyor...") throw EdbError("durduruldu");
    };
    EXPECT_THROW(Degistir(*module, sirayla({12, 5, 9}), durdur), EdbError);
    EXPECT_EQ(ham(), once);

    // A list that is not the persons as they are now.
    EXPECT_THROW(Degistir(*module, sirayla({12, 5})), EdbError);
    EXPECT_THROW(Degistir(*module, sirayla({12, 5, 9, 9})), EdbError);
    EXPECT_EQ(ham(), once);

    // Afterwards the same change goes through.
    Degistir(*module, sirayla({12, 5, 9}));
    EXPECT_EQ(kisiler(db()).value(1), "Ad12 Soyad12");
}

TEST_P(KayitSirasiTest, AnEmptyYearRenumbersNothingAndSaysItIsDone) {
    QStringList mesajlar;
    // No persons and an empty list: Degistir still reports progress and ends with the done
    // message.
    Degistir(*module, {}, [&mesajlar](const QString &m) { mesajlar << m; });
    ASSERT_FALSE(mesajlar.isEmpty());
    EXPECT_EQ(mesajlar.last(), "Dosyalar tamamlandı.");
}

TEST_P(KayitSirasiTest, TheMonthsPayrollAfterRenumberingEqualsThePayrollBeforePersonByPerson) {
    // Four persons with UcrGosTipi 0, 2, 0, 0 (the number modulo 3), and a child for each odd
    // number: 3, 15 and 21.
    for (int no : {3, 8, 15, 21}) {
        kisi(no, {{"UcrGosTipi", no % 3}});
        if (no % 2) cocuk(no, QDate(2018, 5, 1));
    }
    // Only person 8 has an enforcement order, so its deduction must follow it to its new number,
    // 4.
    icra(8, 1, 0, {{"Kesilecek", 5000}, {"AylikKes", 200}});
    // Payroll for January to March. The date stays at 28.03.2024 for the recalculation after
    // renumbering.
    for (int ay = 1; ay <= 3; ++ay) {
        tarih(2024, ay, 28);
        sec({3, 8, 15, 21});
        hesapla(IslemTipiAylik);
    }
    const QMap<int, QString> eski = kisiler(db());
    // The March ledger and all Matrah rows, keyed by name and taken before the change.
    const QStringList once = TabloDokumu(db(), "Defter", eski, "IslemAyi = 3");
    const QStringList matrahOnce = TabloDokumu(db(), "Matrah", eski);
    ASSERT_EQ(once.size(), 4);

    // 21, 3, 15, 8 become 1 to 4. March is then calculated again for the new numbers and must
    // match row for row by name.
    Degistir(*module, sirayla({21, 3, 15, 8}));
    EXPECT_EQ(kisiler(db()).value(1), "Ad21 Soyad21");
    sec({1, 2, 3, 4});
    const HesapSonucu r = hesapla(IslemTipiAylik);
    EXPECT_EQ(r.persons, 4);
    const QMap<int, QString> yeni = kisiler(db());
    EXPECT_EQ(TabloDokumu(db(), "Defter", yeni, "IslemAyi = 3"), once);
    EXPECT_EQ(TabloDokumu(db(), "Matrah", yeni), matrahOnce);
}

TEST_P(KayitSirasiTest, WindowsOrderTheListAndTheProgressWindowCannotBeClosedWhileItRuns) {
    ucKisi();
    kisi(40, {{"KadroTipi", 9}, {"KayitTipi", 2}, {"PerAdi", "Çağla"}, {"Soyadi", "Işık"}});
    TKayitListesi liste;
    liste.Doldur(ListeOku(db()));
    liste.show();
    ASSERT_EQ(liste.ListIsimler->topLevelItemCount(), 4);
    QTreeWidgetItem *son = liste.ListIsimler->topLevelItem(3);
    EXPECT_EQ(son->text(0), "40");
    EXPECT_EQ(son->text(1), "Çağla Işık");
    EXPECT_EQ(son->text(2), "???");
    EXPECT_EQ(son->text(3), "Silinmiş");

    // Descending by number after two header clicks; the selected person stays selected.
    liste.SatirSec(1);
    liste.ListIsimler->header()->sectionClicked(KolonNo);
    liste.ListIsimler->header()->sectionClicked(KolonNo);
    EXPECT_EQ(liste.Liste().Sira(), (QList<qint32>{40, 12, 9, 5}));
    EXPECT_EQ(liste.ListIsimler->currentItem()->text(0), "9");
    // A bad step becomes 1 when the field is left; then "Yukarı" moves one row.
    liste.Atla->setText("x");
    liste.BtnYukari->click();
    EXPECT_EQ(liste.Atla->text(), "1");
    EXPECT_EQ(liste.Liste().Sira(), (QList<qint32>{40, 9, 12, 5}));
    // A step of 5 from index 1 goes only as far as the last row, index 3, and 9 stays selected.
    liste.Atla->setText("5");
    liste.BtnAsagi->click();
    EXPECT_EQ(liste.Liste().Sira(), (QList<qint32>{40, 12, 5, 9}));
    EXPECT_EQ(liste.ListIsimler->currentItem()->text(0), "9");
    Snapshot(&liste, "kayit-listesi");

    // The renumbering dialog gets the rows in the order the window now shows: 40, 12, 5, 9.
    TKayitDegistirme ilerleme(*module);
    ilerleme.Liste = liste.Liste().Satirlar;
    bool kapanmadi = false;
    // Runs once exec has started the dialog's loop. close() and reject() are tried while the work
    // is pending, and afterwards the dialog must still be shown, with its close button disabled
    // and Calisiyor true.
    QTimer::singleShot(0, &ilerleme, [&] {
        // Shown, the renumbering about to run: no way to close it.
        ilerleme.close();
        ilerleme.reject();
        kapanmadi = ilerleme.isVisible() && !ilerleme.BtnKapat->isEnabled() && ilerleme.Calisiyor();
    });
    // Once the dialog no longer runs, takes its picture and closes it with its own button.
    OnModal([&](QWidget *w) {
        if (w != &ilerleme || ilerleme.Calisiyor()) return false;
        Snapshot(&ilerleme, "kayit-degistirme");
        ilerleme.BtnKapat->click();
        return true;
    });
    ilerleme.exec();
    EXPECT_TRUE(kapanmadi);
    EXPECT_TRUE(ilerleme.Basarili());
    EXPECT_EQ(ilerleme.LblDosya->text(), "Dosyalar tamamlandı.");
    // The order 40, 12, 5, 9 gives the numbers 1 to 4.
    EXPECT_EQ(kisiler(db()),
              (QMap<int, QString>{{1, "Çağla Işık"}, {2, "Ad12 Soyad12"}, {3, "Ad5 Soyad5"}, {4, "Ad9 Soyad9"}}));
}

// Instantiates every KayitSirasiTest case for both engines.
VELKORA_ON_BOTH_ENGINES(KayitSirasiTest);

}  // namespace
