/*
 * Tests the identity-number and IBAN validators, and TPersonLogic, which finds, creates, saves and
 * deletes persons in a database fixture set up for 2024. The validator tests are table-driven:
 * each validator returns an error text, and an empty text means the value is accepted. The
 * TPersonLogic tests seed rows through db(), call Open, then drive the logic with GitVeyaEkle,
 * Git, Kaydet, Sil and KadroDegisti. They read the tables back with plain SQL, so each result is
 * checked in storage as well as in the dataset. Kaydet and Sil report failure by returning false
 * and filling the error string they are given.
 */
#include "records/PersonLogic.h"

#include <QSqlQuery>

#include "../common/TestEnv.h"
#include "records/KimlikDenetimi.h"
#include "storage/EdbTables.h"

namespace {

TEST(KimlikDenetimi, IdentityNumbers) {
    struct Case {
        const char *no;
        bool gecerli;
    } cases[] = {
        {"", true},               // optional field
        {"10000000146", true},    // smallest valid number
        {"12345678950", true},    // common case
        {"19090909018", true},    // 7 x odd digits - even digits is negative
        {"98765432104", false},   // wrong check digits
        {"12345678951", false},   // eleventh digit off by one
        {"12345678940", false},   // tenth digit off by one
        {"02345678950", false},   // leading zero
        {"1234567895", false},    // ten digits
        {"123456789501", false},  // twelve digits
        {"1234567895a", false},   // letter
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.no);
        // Validity is judged only by whether the returned text is empty; the text is streamed into
        // the failure so a wrong rejection shows its reason.
        const QString hata = KimlikNoHatasi(QString::fromLatin1(c.no));
        EXPECT_EQ(hata.isEmpty(), c.gecerli) << hata.toStdString();
    }
}

TEST(KimlikDenetimi, Ibans) {
    struct Case {
        const char *iban;
        bool gecerli;
    } cases[] = {
        {"", true},
        {"TR330006100519786457841326", true},
        {"TR32 0010 0099 9990 1234 5678 90", true},  // grouped as printed
        {"tr330006100519786457841326", true},        // lower-case country code
        {"TR340006100519786457841326", false},       // check digits off by one
        {"TR330006100519786457841327", false},       // last digit changed
        {"TR330006100519786457841362", false},       // two digits swapped
        {"TR33000610051978645784132", false},        // 25 characters
        {"TR3300061005197864578413266", false},      // 27 characters
        {"TR33000610051978645784132X", false},       // letter in the account
        {"12345678", true},                          // not an IBAN: not checked
        {"DE89370400440532013000", true},            // another country: not checked
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iban);
        // Same pattern as the identity numbers: an empty result means accepted, and the message is
        // printed on failure.
        const QString hata = IbanHatasi(QString::fromLatin1(c.iban));
        EXPECT_EQ(hata.isEmpty(), c.gecerli) << hata.toStdString();
    }
}

// The fixture's year is 2024, and islemTarihi is the processing date every TPersonLogic here is
// built with; new-person defaults are derived from it.
class PersonLogicTest : public YearTest {
protected:
    PersonLogicTest() : YearTest(2024) {}
    const QDate islemTarihi{2024, 3, 15};

    // Inserts a minimal Person row with a bound number and name, a fixed surname and KayitTipi 1,
    // bypassing TPersonLogic.
    void kisiEkle(int no, const QString &adi) {
        db().Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KayitTipi) VALUES (?, ?, ?, 1)"),
                  {no, adi, QStringLiteral("Öztürk")});
    }
    // One row of `no` in every dependent table (two in some).
    void bagliSatirlar(int no) {
        const QVariantList b{no};
        // Two ledger rows for the same person make the count before a delete 2, so a delete that
        // removed only one matching row would be caught.
        db().Exec(QStringLiteral("INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi) VALUES (1, 2, ?, 1)"),
                  b);
        db().Exec(QStringLiteral("INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi) VALUES (2, 2, ?, 2)"),
                  b);
        db().Exec(
            QStringLiteral("INSERT INTO \"xDefter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi) VALUES (3, 2, ?, 3)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"Aileler\" (KayitNo, KisiSiraNo, KisiAdi) VALUES (?, 1, 'Eş')"), b);
        db().Exec(
            QStringLiteral("INSERT INTO \"Cocuklar\" (KayitNo, KisiAdi, DogTarihi) VALUES (?, 'Çağla', '2015-04-01')"),
            b);
        // A second child row gives Cocuklar a count of 2, for the same reason as the ledger rows.
        db().Exec(
            QStringLiteral("INSERT INTO \"Cocuklar\" (KayitNo, KisiAdi, DogTarihi) VALUES (?, 'Ilgaz', '2017-09-12')"),
            b);
        db().Exec(QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo) VALUES (3, 4, ?)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"HafDers\" (KayitNo, Haftalik) VALUES (?, 1)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo) VALUES (?, 1)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"Matrah\" (KayitNo, AylikMatrahi1) VALUES (?, 100)"), b);
        // The flag is passed as a bound bool rather than written into the SQL text.
        db().Exec(QStringLiteral("INSERT INTO \"VergiIade\" (KayitNo, GvIadesiVar) VALUES (?, ?)"), {no, true});
        db().Exec(QStringLiteral("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (?, ?)"), {no, true});
        db().Exec(QStringLiteral("INSERT INTO \"xListeSor\" (KayitNo, Selected) VALUES (?, ?)"), {no, true});
    }
    // Counts the rows of a table for one KayitNo; next() moves onto the single COUNT row before
    // column 0 is read.
    int satirSayisi(const QString &tablo, int no) {
        QSqlQuery q = db().Exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KayitNo = ?").arg(Q(tablo)), {no});
        q.next();
        return q.value(0).toInt();
    }
    // Snapshot of row counts for one person across every table that TPersonLogic lists as the
    // person's. The delete tests compare snapshots taken before and after.
    QMap<QString, int> sayilar(int no) {
        QMap<QString, int> m;
        for (const QString &t : TPersonLogic::KisiTablolari()) m[t] = satirSayisi(t, no);
        return m;
    }
};

TEST_P(PersonLogicTest, NumberFieldGoesToAPersonOrCreatesOneWithTheDefaults) {
    kisiEkle(5, QStringLiteral("Şükrü"));
    kisiEkle(9, QStringLiteral("Ayşe"));
    TPersonLogic p(db(), islemTarihi);
    p.Open();
    ASSERT_EQ(p.KayitSayisi(), 2);

    // An existing number opens that person in Browse state without creating anything.
    p.GitVeyaEkle(QStringLiteral("9"));
    EXPECT_EQ(p.Persons().state(), TEdbDataset::State::Browse);
    EXPECT_EQ(p.Persons().Value("PerAdi").toString(), QStringLiteral("Ayşe"));

    // A change not saved is dropped when the clerk goes elsewhere.
    p.Persons().SetValue("PerAdi", QStringLiteral("Değişti"));
    // Moving away and back re-reads person 9, so the unsaved "Değişti" must be gone.
    p.GitVeyaEkle(QStringLiteral("5"));
    p.GitVeyaEkle(QStringLiteral("9"));
    EXPECT_EQ(p.Persons().Value("PerAdi").toString(), QStringLiteral("Ayşe"));

    struct Case {
        const char *text;
        int no;
        bool yeni;
    } cases[] = {{"12", 12, true}, {"abc", 0, true}, {"", 0, false}, {" 40 ", 40, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        p.GitVeyaEkle(QString::fromLatin1(c.text));
        ASSERT_EQ(p.Persons().state(), c.yeni ? TEdbDataset::State::Insert : TEdbDataset::State::Browse);
        EXPECT_EQ(p.KayitNo(), c.no);
        p.Persons().SetValue("PerAdi", QStringLiteral("Yeni"));
        QString hata;
        // Each case is saved before the next, and the number must survive the save unchanged.
        ASSERT_TRUE(p.Kaydet(hata)) << hata.toStdString();
        EXPECT_EQ(p.KayitNo(), c.no);
    }
    // 5 = the two seeded persons plus 12, 0 and 40.
    EXPECT_EQ(p.KayitSayisi(), 5);

    QSqlQuery q = db().Exec(QStringLiteral("SELECT * FROM \"Person\" WHERE KayitNo = 12"));
    ASSERT_TRUE(q.next());
    // Every default that YeniKisiDegerleri gives for the processing date must be stored in the new
    // row. The start date is compared as a date, 2024-01-15 for a processing date of 2024-03-15,
    // and the other defaults as integers.
    const QVariantMap d = TPersonLogic::YeniKisiDegerleri(islemTarihi);
    for (auto it = d.cbegin(); it != d.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        if (it.key() == QLatin1String("GorBasTarihi"))
            EXPECT_EQ(q.value(it.key()).toDate(), QDate(2024, 1, 15));
        else
            EXPECT_EQ(q.value(it.key()).toInt(), it.value().toInt());
    }
    // These three columns are also checked by value, independent of what the defaults map
    // contains.
    EXPECT_EQ(q.value("UcrGosTipi").toInt(), 3);
    EXPECT_EQ(q.value("KadroTipi").toInt(), 1);
    EXPECT_EQ(q.value("KayitTipi").toInt(), 1);
}

TEST_P(PersonLogicTest, TextLongerThanItsColumnIsRefusedNamingTheField) {
    kisiEkle(1, QStringLiteral("Ali"));
    TPersonLogic p(db(), islemTarihi);
    p.Open();
    struct Case {
        const char *alan;
        int genislik;
    } cases[] = {{"PerAdi", 15}, {"BankHesNo", 26}, {"Kurumu", 40}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alan);
        const QString alan = QString::fromLatin1(c.alan);
        // Exactly the column width in two-byte characters must be accepted, so the limit is
        // counted in characters, not bytes.
        p.Persons().SetValue(alan, QString(c.genislik, QChar(0x015F)));  // ş: one character, two bytes
        QString hata;
        EXPECT_TRUE(p.Kaydet(hata)) << hata.toStdString();
        // One character more is refused, and the error text must name the field.
        p.Persons().SetValue(alan, QString(c.genislik + 1, QChar(0x015F)));
        EXPECT_FALSE(p.Kaydet(hata));
        EXPECT_TRUE(hata.contains(alan)) << hata.toStdString();
        // Cancel drops the refused value, so the stored row still holds the last accepted text and
        // the next case starts from it.
        p.Persons().Cancel();
        QSqlQuery q = db().Exec(QStringLiteral("SELECT %1 FROM \"Person\" WHERE KayitNo = 1").arg(alan));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString(c.genislik, QChar(0x015F)));
    }
}

// A name with a line break would split the person's record in a bank's
// fixed-width file; an IBAN is kept as banks take it.
TEST_P(PersonLogicTest, ControlCharactersInNamesAreRefusedAndIbansKeptUpperCase) {
    kisiEkle(1, QStringLiteral("Ali"));
    TPersonLogic p(db(), islemTarihi);
    p.Open();
    const struct {
        const char *alan;
        QString deger;
    } kotu[] = {{"PerAdi", QStringLiteral("Ali\r\nVeli")},
                {"Soyadi", QStringLiteral("Yıl\nmaz")},
                {"Soyadi", QStringLiteral("Yıl\tmaz")},
                {"PerAdi", QStringLiteral("Ali") + QChar(0x2028)}};
    for (const auto &k : kotu) {
        SCOPED_TRACE(k.deger.toStdString());
        p.Persons().SetValue(QString::fromLatin1(k.alan), k.deger);
        QString hata;
        EXPECT_FALSE(p.Kaydet(hata));
        EXPECT_TRUE(hata.contains(QStringLiteral("%1 alanında satır sonu").arg(QString::fromLatin1(k.alan))))
            << hata.toStdString();
        // Cancelling after each refusal keeps a bad value from being carried into the next case or
        // the final save.
        p.Persons().Cancel();
    }
    // Lower case and spaces on input; the check on the stored value expects upper case with the
    // spaces removed.
    p.Persons().SetValue(QStringLiteral("BankHesNo"), QStringLiteral("tr33 0006 1005 1978 6457 8413 26"));
    QString hata;
    ASSERT_TRUE(p.Kaydet(hata)) << hata.toStdString();
    QSqlQuery q = db().Exec(QStringLiteral("SELECT PerAdi, BankHesNo FROM \"Person\" WHERE KayitNo = 1"));
    ASSERT_TRUE(q.next());
    // The name is still the seeded one, which shows that no refused value reached storage.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Ali"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("TR330006100519786457841326"));
}

TEST_P(PersonLogicTest, NewPostTypeWritesItsNameIntoTheTitle) {
    kisiEkle(1, QStringLiteral("Ali"));
    TPersonLogic p(db(), islemTarihi);
    p.Open();
    // Covers post types 0 to 5. Each save must store the type and set Unvani to the matching entry
    // of KadroAdlari.
    for (int k = 0; k < 6; ++k) {
        p.KadroDegisti(k);
        QString hata;
        ASSERT_TRUE(p.Kaydet(hata)) << hata.toStdString();
        QSqlQuery q = db().Exec(QStringLiteral("SELECT KadroTipi, Unvani FROM \"Person\" WHERE KayitNo = 1"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), k);
        EXPECT_EQ(q.value(1).toString(), TPersonLogic::KadroAdlari().at(k));
    }
}

TEST_P(PersonLogicTest, DeleteRemovesThePersonWithEveryRowOfItAndNothingElse) {
    // Three persons with identical dependent rows; 300 sorts after 4, so it is the row the dataset
    // lands on after the delete.
    for (int no : {3, 4, 300}) {
        kisiEkle(no, QStringLiteral("Kişi"));
        bagliSatirlar(no);
    }
    const QMap<QString, int> oncesi = sayilar(4);
    TPersonLogic p(db(), islemTarihi);
    p.Open();
    ASSERT_TRUE(p.Git(4));
    QString hata;
    ASSERT_TRUE(p.Sil(hata)) << hata.toStdString();
    EXPECT_EQ(p.KayitSayisi(), 2);
    EXPECT_EQ(p.KayitNo(), 300);  // the row after the deleted one
    for (const QString &t : TPersonLogic::KisiTablolari()) {
        SCOPED_TRACE(t.toStdString());
        // Every listed table must have rows for person 4 before the delete, so each zero
        // afterwards proves something; a table missed by bagliSatirlar would fail here.
        EXPECT_GT(oncesi[t], 0);
        EXPECT_EQ(satirSayisi(t, 4), 0);
        // The neighbours had the same rows as person 4, so their counts must equal the snapshot
        // exactly.
        EXPECT_EQ(satirSayisi(t, 3), oncesi[t]);
        EXPECT_EQ(satirSayisi(t, 300), oncesi[t]);
    }
    // The number given again starts empty.
    p.GitVeyaEkle(QStringLiteral("4"));
    ASSERT_TRUE(p.Kaydet(hata)) << hata.toStdString();
    for (const QString &t : TPersonLogic::KisiTablolari()) {
        if (t != QLatin1String("Person")) {
            EXPECT_EQ(satirSayisi(t, 4), 0) << t.toStdString();
        }
    }
}

TEST_P(PersonLogicTest, DeleteFailingHalfWayLeavesEveryRow) {
    for (int no : {3, 4}) {
        kisiEkle(no, QStringLiteral("Kişi"));
        bagliSatirlar(no);
    }
    // The tax bases come after the person and the ledger in the delete order.
    if (engine() == SqlEngine::SQLite) {
        db().Exec(QStringLiteral(
            "CREATE TRIGGER engel BEFORE DELETE ON \"Matrah\" BEGIN SELECT RAISE(ABORT, 'silme engellendi'); END"));
    } else {
        db().Exec(
            QStringLiteral("CREATE FUNCTION engel() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                           "'silme engellendi'; END $$ LANGUAGE plpgsql"));
        db().Exec(
            QStringLiteral("CREATE TRIGGER engel BEFORE DELETE ON \"Matrah\" FOR EACH ROW EXECUTE FUNCTION engel()"));
    }
    // Guards the premise: ledger rows are deleted before the failing tax-base table, so the count
    // check below shows that earlier deletes were undone.
    ASSERT_LT(TPersonLogic::KisiTablolari().indexOf("Defter"), TPersonLogic::KisiTablolari().indexOf("Matrah"));
    const QMap<QString, int> oncesi = sayilar(4);
    TPersonLogic p(db(), islemTarihi);
    p.Open();
    ASSERT_TRUE(p.Git(4));
    p.Persons().SetValue("PerAdi", QStringLiteral("Gülşen"));  // saved before the delete
    QString hata;
    EXPECT_FALSE(p.Sil(hata));
    // The error must carry both the logic's own message and the text raised by the trigger.
    EXPECT_TRUE(hata.contains(QStringLiteral("silinemedi"))) << hata.toStdString();
    EXPECT_TRUE(hata.contains(QStringLiteral("silme engellendi"))) << hata.toStdString();
    // Every table still holds all of person 4's rows, and the dataset still shows two persons
    // positioned on 4.
    EXPECT_EQ(sayilar(4), oncesi);
    EXPECT_EQ(p.KayitSayisi(), 2);
    EXPECT_EQ(p.KayitNo(), 4);
    QSqlQuery q = db().Exec(QStringLiteral("SELECT PerAdi FROM \"Person\" WHERE KayitNo = 4"));
    ASSERT_TRUE(q.next());
    // The name edited before Sil stays stored even though the delete failed.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Gülşen"));
}

TEST_P(PersonLogicTest, SecondPersonWithATakenNumberIsRefused) {
    kisiEkle(7, QStringLiteral("Ali"));
    TPersonLogic p(db(), islemTarihi);
    p.Open();
    // Another user stored number 8 after this window read the persons.
    db().Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, PerAdi) VALUES (8, 'Veli')"));
    p.GitVeyaEkle(QStringLiteral("8"));
    ASSERT_EQ(p.Persons().state(), TEdbDataset::State::Insert);
    QString hata;
    // The save must be refused because the number already exists in storage, not merely in the
    // dataset.
    EXPECT_FALSE(p.Kaydet(hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("zaten kayıtlı"))) << hata.toStdString();
}

// Instantiates the TEST_P cases of the fixture; engine() tells each run which engine it uses.
VELKORA_ON_BOTH_ENGINES(PersonLogicTest);

}  // namespace
