// The payment table rebuilt from the ledger: net and deduction lists worked
// out by hand, the trial tables, on both engines.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "TestEnv.h"
#include "components/Turler.h"
#include "exports/OdentiListesi.h"
#include "storage/EdbTables.h"

namespace {

// Two named deductions, each with its account and payee. Deduction 2's payee becomes the extra row
// of the deduction list: the last word of its name goes to Soyadi and the rest to PerAdi.
const QStringList kOzelKesSec{QStringLiteral("Ozel1=Lojman"),
                              QStringLiteral("Hesap1=TR330006100519786457841326"),
                              QStringLiteral("Alici1=Lojman Müdürlüğü"),
                              QStringLiteral("Ozel2=Kooperatif"),
                              QStringLiteral("Hesap2=TR330006100519786457841326"),
                              QStringLiteral("Alici2=Ahmet Can Kooperatifi")};

class OdemeTransferiTest : public YearTest {
protected:
    OdemeTransferiTest() : YearTest(2024) {}
    void SetUp() override {
        YearTest::SetUp();
        // When the fixture skips this engine, no rows are added.
        if (IsSkipped()) return;
        // KadroTipi is no % 3, which gives 1, 2, 0, 1, 2 for persons 1 to 5; the expected rows
        // below take their kadro from this.
        for (int no = 1; no <= 5; ++no)
            ekle(QStringLiteral("Person"), {{"KayitNo", no},
                                            {"KayitTipi", 1},
                                            {"KadroTipi", no % 3},
                                            {"PerAdi", QStringLiteral("Ad%1").arg(no)},
                                            {"Soyadi", QStringLiteral("Şahin%1").arg(no)},
                                            {"BankHesNo", QStringLiteral("HES%1").arg(no)},
                                            {"KimlikNo", QStringLiteral("1000000000%1").arg(no)}});
        // Persons 1 to 4 are selected and person 5 is not, so person 5's row of 777 stays out of
        // every list except the trial test's. Person 3 has no ledger row, so person 3 never
        // appears.
        for (int no : {1, 2, 3, 4}) ekle(QStringLiteral("ListeSor"), {{"KayitNo", no}, {"Selected", true}});
        ekle(QStringLiteral("ListeSor"), {{"KayitNo", 5}, {"Selected", false}});
        // March: monthly, both differences, and a month that must not count.
        defter(1, IslemTipiAylik, 3, 1000.10, 0, 100.05);
        defter(1, IslemTipiFark, 4, 50.20);
        defter(1, IslemTipiFark, 5, 30.30);
        defter(1, IslemTipiAylik, 2, 999);
        defter(2, IslemTipiAylik, 3, 500, 0, 500);
        // A daily row of March carries month 2; the January test shows month 0, so daily wages are
        // matched one month back.
        defter(4, IslemTipiGunluk, 2, 300.33, 10);
        defter(4, IslemTipiAylik, 3, 200, 0, 20);
        defter(5, IslemTipiAylik, 3, 777);
    }

    // Builds an INSERT with one placeholder per field. Names, placeholders and bound values come
    // from one pass over the map, so they stay in the same order.
    void ekle(const QString &tablo, const QVariantMap &alanlar) {
        QStringList k, y;
        QVariantList b;
        for (auto it = alanlar.begin(); it != alanlar.end(); ++it) {
            k << it.key();
            y << QStringLiteral("?");
            b << it.value();
        }
        db().Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Q(tablo), k.join(", "), y.join(", ")), b);
    }

    // deneme writes into the trial ledger through TableName, which the trial test reads with its
    // trial selection table.
    void defter(int no, int tip, int hesapAyi, double net, double ozel1 = 0, double ozel2 = 0, bool deneme = false,
                int islemAyi = 3) {
        ekle(TableName(Tbl::Defter, deneme), {{"IslemAyi", islemAyi},
                                              {"IslemTipi", tip},
                                              {"KayitNo", no},
                                              {"HesapAyi", hesapAyi},
                                              {"NetOdenen", net},
                                              {"Ozel1Kes", ozel1},
                                              {"Ozel2Kes", ozel2}});
    }

    // Returns the payment table's rows sorted by KayitNo, so the tests index persons in that
    // order.
    QList<QSqlRecord> bankOde() {
        QSqlQuery q = db().Exec(QStringLiteral("SELECT * FROM %1 ORDER BY KayitNo").arg(Q("BankOde")));
        QList<QSqlRecord> l;
        while (q.next()) l << q.record();
        return l;
    }
};

TEST_P(OdemeTransferiTest, NetListGathersTheTickedKindsOfTheSelectedPersons) {
    TOdentiSecimi s;
    s.Turler[IslemTipiAylik] = s.Turler[IslemTipiFark] = true;
    s.Ozel[2] = true;  // ignored: the net list takes nothing out
    // KisiSayisi is 3 for persons 1, 2 and 4, and AlaciSayisi is 0 because a net list adds no
    // payee row.
    const TOdentiSonucu r = OdemeTransferi(db(), s, 3, kOzelKesSec);
    EXPECT_EQ(r.KisiSayisi, 3);
    EXPECT_EQ(r.AlaciSayisi, 0);
    const QList<QSqlRecord> l = bankOde();
    ASSERT_EQ(l.size(), 3);
    // Person 1: 1000.10 + 50.20 + 30.30; person 2: 500; person 4: monthly 200 only.
    const struct {
        int no;
        const char *soyadi;
        double net;
        int kadro;
    } beklenen[] = {{1, "Şahin1", 1080.60, 1}, {2, "Şahin2", 500, 2}, {3, "Şahin4", 200, 1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i].value("KayitNo").toInt(), beklenen[i].no);
        EXPECT_EQ(l[i].value("Soyadi").toString(), QString::fromUtf8(beklenen[i].soyadi));
        EXPECT_EQ(l[i].value("KadroTipi").toInt(), beklenen[i].kadro);
        EXPECT_DOUBLE_EQ(l[i].value("OdeTutari").toDouble(), beklenen[i].net);
        EXPECT_DOUBLE_EQ(l[i].value("NetOdenen").toDouble(), beklenen[i].net);
        // All four deduction columns stay zero on a net list, even where the ledger rows carry
        // deductions.
        for (int k = 1; k <= 4; ++k) EXPECT_DOUBLE_EQ(l[i].value(QStringLiteral("Ozel%1Kes").arg(k)).toDouble(), 0);
    }
    EXPECT_EQ(l[0].value("BankHesNo").toString(), QStringLiteral("HES1"));
    EXPECT_EQ(l[0].value("KimlikNo").toString(), QStringLiteral("10000000001"));
}

TEST_P(OdemeTransferiTest, DeductionListPaysTheChosenDeductionToItsPayee) {
    TOdentiSecimi s;
    s.Turler[IslemTipiGunluk] = s.Turler[IslemTipiAylik] = s.Turler[IslemTipiFark] = true;
    s.KesListe = true;
    s.Ozel[2] = true;
    // Daily, monthly and difference kinds are ticked, and only deduction 2 is taken out.
    OdemeTransferi(db(), s, 3, kOzelKesSec);
    const QList<QSqlRecord> l = bankOde();
    ASSERT_EQ(l.size(), 3);
    // Person 1: 1080.60 less 100.05. Person 2's deduction equals the net:
    // no row and nothing paid on. Person 4: daily 300.33 + monthly 200, less 20.
    EXPECT_EQ(l[0].value("PerAdi").toString(), QStringLiteral("Ad1"));
    EXPECT_DOUBLE_EQ(l[0].value("OdeTutari").toDouble(), 1080.60);
    EXPECT_DOUBLE_EQ(l[0].value("Ozel2Kes").toDouble(), 100.05);
    EXPECT_DOUBLE_EQ(l[0].value("Ozel1Kes").toDouble(), 0);
    EXPECT_DOUBLE_EQ(l[0].value("NetOdenen").toDouble(), 980.55);
    EXPECT_EQ(l[1].value("PerAdi").toString(), QStringLiteral("Ad4"));
    EXPECT_DOUBLE_EQ(l[1].value("OdeTutari").toDouble(), 500.33);
    EXPECT_DOUBLE_EQ(l[1].value("Ozel2Kes").toDouble(), 20);
    EXPECT_DOUBLE_EQ(l[1].value("NetOdenen").toDouble(), 480.33);
    // The payee of deduction 2: rows 5 and 6 of the list.
    EXPECT_EQ(l[2].value("KayitNo").toInt(), 3);
    EXPECT_EQ(l[2].value("PerAdi").toString(), QStringLiteral("Ahmet Can"));
    EXPECT_EQ(l[2].value("Soyadi").toString(), QStringLiteral("Kooperatifi"));
    EXPECT_EQ(l[2].value("KadroTipi").toInt(), int(KadroTipiHepsi));
    EXPECT_EQ(l[2].value("BankHesNo").toString(), QStringLiteral("TR330006100519786457841326"));
    // The payee receives 100.05 from person 1 plus 20 from person 4, which is 120.05; person 2's
    // 500 produced no row and is not counted.
    EXPECT_DOUBLE_EQ(l[2].value("NetOdenen").toDouble(), 120.05);
    // The payee row has no gross payment, only the amount paid on.
    EXPECT_TRUE(l[2].value("OdeTutari").isNull());
}

TEST_P(OdemeTransferiTest, TrialSelectionReadsTheTrialTables) {
    // Only the trial selection and trial ledger name person 5, so a result of Ad5 alone shows the
    // main tables were not read.
    ekle(QStringLiteral("xListeSor"), {{"KayitNo", 5}, {"Selected", true}});
    defter(5, IslemTipiAylik, 3, 321.45, 0, 0, true);
    // SecimTuruyle ticks one kind; its second argument selects the trial tables.
    TOdentiSecimi s = TOdentiSecimi::SecimTuruyle(IslemTipiAylik, true);
    OdemeTransferi(db(), s, 3, kOzelKesSec);
    const QList<QSqlRecord> l = bankOde();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].value("PerAdi").toString(), QStringLiteral("Ad5"));
    EXPECT_DOUBLE_EQ(l[0].value("NetOdenen").toDouble(), 321.45);
}

TEST_P(OdemeTransferiTest, NoBoxTickedEmptiesTheTable) {
    OdemeTransferi(db(), TOdentiSecimi::SecimTuruyle(IslemTipiAylik, false), 3, kOzelKesSec);
    ASSERT_FALSE(bankOde().isEmpty());
    // Kind 0 ticks nothing, and the rows from the previous call are gone, so each run clears the
    // table before filling it.
    OdemeTransferi(db(), TOdentiSecimi::SecimTuruyle(0, false), 3, kOzelKesSec);
    EXPECT_TRUE(bankOde().isEmpty());
}

TEST_P(OdemeTransferiTest, DailyWagesInJanuaryLookUpMonthZero) {
    // A January daily row for person 3, who has no other ledger row, makes person 3 the only row.
    defter(3, IslemTipiGunluk, 0, 88.88, 0, 0, false, 1);
    OdemeTransferi(db(), TOdentiSecimi::SecimTuruyle(IslemTipiGunluk, false), 1, kOzelKesSec);
    const QList<QSqlRecord> l = bankOde();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].value("PerAdi").toString(), QStringLiteral("Ad3"));
    EXPECT_DOUBLE_EQ(l[0].value("NetOdenen").toDouble(), 88.88);
}

VELKORA_ON_BOTH_ENGINES(OdemeTransferiTest);

TEST(OdentiListesi, NameSplitAndLowerHeading) {
    const struct {
        const char *ad, *adi, *soyadi;
    } ornekler[] = {{"  Ali  Veli   Kaya ", "Ali  Veli", "Kaya"}, {"Tek", "Tek", ""}, {"   ", "", ""}};
    for (const auto &o : ornekler) {
        QString a, s;
        AdSoyadAyir(QString::fromUtf8(o.ad), a, s);
        EXPECT_EQ(a, QString::fromUtf8(o.adi)) << o.ad;
        EXPECT_EQ(s, QString::fromUtf8(o.soyadi)) << o.ad;
    }
    TOdentiSecimi s;
    s.Turler[IslemTipiAylik] = s.Turler[IslemTipiGunluk] = true;
    // Ticked kinds are listed daily before monthly, each after "--", inside "<" and ">"; with none
    // ticked only "<-->" is left.
    EXPECT_EQ(OdentiAltBasligi(s), QStringLiteral("<--Günlük Ücret--Aylık Ücret-->"));
    EXPECT_EQ(OdentiAltBasligi(TOdentiSecimi{}), QStringLiteral("<-->"));
    // Index 7 yields an empty string for this six-line list.
    EXPECT_EQ(ParametreSatiri(kOzelKesSec, 7), QString());
    // KesListe switches the report operation from the net list to the deduction list. MaasDisketi
    // turns the follow-up into the bank file.
    EXPECT_EQ(OdentiRaporIslemi(OdentiSonrasi(s)), QStringLiteral("Set_NetOdenti"));
    s.KesListe = true;
    EXPECT_EQ(OdentiRaporIslemi(OdentiSonrasi(s)), QStringLiteral("Set_KesOdenti"));
    s.MaasDisketi = true;
    EXPECT_EQ(OdentiSonrasi(s), TOdentiSonrasi::BankaDisketi);
}

}  // namespace
