/*
 * Tests TListeSorLogic, which builds the list of persons for a payroll run and stores the persons
 * marked on it. DataViewLoad builds the items either from Person, through the kadro, sigorta and
 * name filters, or from the stored list. The range ends are record numbers whose positions in the
 * chosen order bound the rows to mark. Confirm writes every item with its mark to ListeSor, or to
 * xListeSor for a trial list, and with true also writes the selection to Ranges; a failed save
 * leaves both as they were. The last test covers HesapSeciminiGecerliYap, which makes a selection
 * current only for some kinds of run.
 */
#include "records/ListeSorLogic.h"

#include <QSqlQuery>

#include "../common/TestEnv.h"
#include "storage/EdbTables.h"

namespace {

// One Person row of the fixture; KayitTipi decides whether a new list shows the person.
struct Kisi {
    int KayitNo;
    int KayitTipi;
    int KadroTipi;
    int SigortaTipi;
    const char *PerAdi;
    const char *Soyadi;
};

// Numbers out of name order on purpose, some above 255.
const Kisi kKisiler[] = {
    {3, 1, 0, 0, "Zeynep", "Acar"},  {300, 1, 1, 0, "Ali", "Çelik"}, {7, 1, 0, 1, "Cem", "Cengiz"},
    {512, 1, 2, 2, "İpek", "Demir"}, {12, 0, 0, 0, "Oya", "Bulut"},  {20, 2, 0, 0, "Ece", "Aydın"},
    {256, 1, 0, 0, "Işık", "Irmak"}, {40, 1, 5, 0, "Şule", "Şahin"},
};

// Eight persons are inserted. 12 and 20, whose KayitTipi is not 1, never appear on a new list; the
// other six are the ones the tests expect.
class ListeSorTest : public YearTest {
protected:
    ListeSorTest() : YearTest(2024) {}
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        for (const Kisi &k : kKisiler)
            db().Exec(
                QStringLiteral("INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, SigortaTipi, PerAdi, Soyadi) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {k.KayitNo, k.KayitTipi, k.KadroTipi, k.SigortaTipi, QString::fromUtf8(k.PerAdi),
                 QString::fromUtf8(k.Soyadi)});
    }

    // A new list as the payroll command presets it.
    std::unique_ptr<TListeSorLogic> newList(int first, int last, int order = 0, TKadroTipi kadro = KadroTipiHepsi,
                                            TSigortaTipi sigorta = SigortaTipiHepsi) {
        TListeSinirlari secim;
        secim.IlkKayitNo = first;
        secim.SonKayitNo = last;
        secim.IndexNo = order;
        secim.KadroTipi = kadro;
        secim.SigortaTipi = sigorta;
        auto l = std::make_unique<TListeSorLogic>(db(), secim);
        // Cleared so that DataViewLoad builds the list from Person and ignores any stored list; a
        // list constructed from a confirmed selection starts with this flag set.
        l->EskiListeyiOku = false;
        l->DataViewLoad();
        return l;
    }

    // Returns the record numbers in list order, so comparisons also check the sort.
    static QList<int> numbers(const QList<TKayitSecItem> &items, bool onlySelected) {
        QList<int> l;
        for (const TKayitSecItem &it : items)
            if (!onlySelected || it.Selected) l << it.KayitNo;
        return l;
    }

    QList<std::pair<int, bool>> stored(const QString &table) {
        QList<std::pair<int, bool>> rows;
        QSqlQuery q = db().Exec(QStringLiteral("SELECT KayitNo, Selected FROM ") + Q(table));
        while (q.next()) rows.append({q.value(0).toInt(), q.value(1).toBool()});
        // Sorted so that the comparison does not depend on the order in which either engine
        // returns the rows.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

TEST_P(ListeSorTest, NewListWithZeroRangeMarksEveryActivePersonOfTheFilters) {
    struct Case {
        TKadroTipi kadro;
        TSigortaTipi sigorta;
        QList<int> expected;  // in KayitNo order
    } cases[] = {
        {KadroTipiHepsi, SigortaTipiHepsi, {3, 7, 40, 256, 300, 512}},
        {KadroTipiSozMemur, SigortaTipiHepsi, {3, 7, 256}},
        {KadroTipiSozMemur, SigortaTipiNormal, {3, 256}},
        {KadroTipiHepsi, SigortaTipiSigYok, {512}},
        {KadroTipiSozIsci, SigortaTipiHepsi, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kadro " << int(c.kadro) << " sigorta " << int(c.sigorta));
        auto l = newList(0, 0, 0, c.kadro, c.sigorta);
        EXPECT_EQ(numbers(l->Items(), false), c.expected);
        EXPECT_EQ(numbers(l->Items(), true), c.expected);
        // A zero range is widened to the first and last person of the KayitNo-ordered list; with
        // nobody listed, both stay 0.
        EXPECT_EQ(l->Secim.IlkKayitNo, c.expected.isEmpty() ? 0 : c.expected.first());
        EXPECT_EQ(l->Secim.SonKayitNo, c.expected.isEmpty() ? 0 : c.expected.last());
        EXPECT_TRUE(l->ListeDegisti);
    }
}

// The ends are located in the chosen order and every row between their positions is marked. For
// example, in order 1 (surname) the rows are 3, 7, 300, 512, 256, 40, so ends 300 and 256 sit at
// positions 2 and 4 and mark 300, 512 and 256.
TEST_P(ListeSorTest, BoundariesArePositionsInTheChosenOrder) {
    struct Case {
        int order, first, last;
        QList<int> selected;
    } cases[] = {
        // Kayıt No: 7 .. 300
        {0, 7, 300, {7, 40, 256, 300}},
        // Soyadı, Adı: Acar, Cengiz, Çelik, Demir, Irmak, Şahin (Turkish order: C < Ç, I < İ, S < Ş)
        {1, 300, 256, {300, 512, 256}},
        {1, 7, 512, {7, 300, 512}},
        // the ends given in reverse order mark the same rows
        {1, 512, 7, {7, 300, 512}},
        // Adı, Soyadı: Ali, Cem, Işık, İpek, Şule, Zeynep
        {3, 256, 40, {256, 512, 40}},
        // Kadrosu, Soyadı, Adı: 0 Acar, 0 Cengiz, 0 Irmak, 1 Çelik, 2 Demir, 5 Şahin
        {2, 256, 512, {256, 300, 512}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << " " << c.first << ".." << c.last);
        auto l = newList(c.first, c.last, c.order);
        EXPECT_EQ(numbers(l->Items(), true), c.selected);  // in list order
    }
}

TEST_P(ListeSorTest, SamePersonAsBothEndsMarksOnlyThatPerson) {
    auto l = newList(40, 40);
    EXPECT_EQ(numbers(l->Items(), true), QList<int>{40});
}

// Neither number exists, so the ends fall back to the first and last rows of the surname order,
// Acar (3) and Şahin (40), and all six rows are marked.
TEST_P(ListeSorTest, UnknownRangeEndsFallBackToFirstAndLastRow) {
    auto l = newList(9999, 8888, 1);
    EXPECT_EQ(l->Secim.IlkKayitNo, 3);   // Acar
    EXPECT_EQ(l->Secim.SonKayitNo, 40);  // Şahin
    EXPECT_EQ(l->IlkAdi(), QStringLiteral("Zeynep Acar"));
    EXPECT_EQ(l->SonAdi(), QStringLiteral("Şule Şahin"));
    EXPECT_EQ(l->SelectedCount(), 6);
}

TEST_P(ListeSorTest, ConfirmStoresTheShownMarksAndTheRecordThenTheStoredListReadsBack) {
    // The range 7..256 in KayitNo order marks 7, 40 and 256; the Toggle below adds 3, which lies
    // outside the range.
    auto l = newList(7, 256, 0);
    l->SetIslemTipi(IslemTipiAylik);
    l->Toggle(0);  // person 3, outside the range, marked by hand
    // Typing a new first person keeps the marks as they are shown.
    l->EditOrder = 1;
    l->SetRangeText(1, QStringLiteral("300"));
    EXPECT_EQ(l->Secim.IlkKayitNo, 300);
    EXPECT_EQ(l->IlkAdi(), QStringLiteral("Ali Çelik"));
    // Text that is not a number gives 512, the last row of the list's KayitNo order.
    l->SetRangeText(2, QStringLiteral("abc"));  // not a number: the last row
    EXPECT_EQ(l->Secim.SonKayitNo, 512);
    const TListeSinirlari secilen = l->Confirm();

    EXPECT_EQ(secilen.IlkKayitNo, 300);
    EXPECT_EQ(secilen.SonKayitNo, 512);
    EXPECT_EQ(secilen.IslemTipi, IslemTipiAylik);
    EXPECT_EQ(secilen.ListeTipi, ListeTipiKalici);
    // What is stored is the marks as shown: 300 and 512 stay unmarked although the typed range now
    // covers them, and 3 stays marked.
    const QList<std::pair<int, bool>> want = {{3, true},   {7, true},    {40, true},
                                              {256, true}, {300, false}, {512, false}};
    EXPECT_EQ(stored(QStringLiteral("ListeSor")), want);
    EXPECT_TRUE(stored(QStringLiteral("xListeSor")).isEmpty());

    // Persons taken out of processing later still show in the stored list.
    db().Exec(QStringLiteral("UPDATE \"Person\" SET KayitTipi = 2 WHERE KayitNo = 7"));
    TListeSorLogic again(db(), secilen);
    EXPECT_TRUE(again.EskiListeyiOku);
    again.DataViewLoad();
    EXPECT_FALSE(again.ListeDegisti);
    EXPECT_EQ(numbers(again.Items(), false), (QList<int>{3, 7, 40, 256, 300, 512}));
    EXPECT_EQ(numbers(again.Items(), true), (QList<int>{3, 7, 40, 256}));
    // Nothing changed: confirming writes nothing.
    db().Exec(QStringLiteral("DELETE FROM \"ListeSor\" WHERE KayitNo = 3"));
    again.Confirm();
    EXPECT_EQ(stored(QStringLiteral("ListeSor")).size(), 5);
    // A new list never shows them.
    again.YeniListe();
    EXPECT_FALSE(numbers(again.Items(), false).contains(7));
    EXPECT_TRUE(again.ListeDegisti);
}

TEST_P(ListeSorTest, TrialListGoesToTheTrialTableAndLeavesRangesAlone) {
    auto first = newList(0, 0);
    // A permanent list is stored first so that the trial below can be shown to leave it and Ranges
    // alone.
    SaveRanges(db(), first->Confirm());
    const auto permanent = stored(QStringLiteral("ListeSor"));

    auto l = newList(0, 0);
    l->SetListeTipi(ListeTipiDeneme);
    l->SetIslemTipi(IslemTipiOdenek);
    l->MarkAll(false);
    l->SetSelected(1, true);
    SaveRanges(db(), l->Confirm());

    EXPECT_EQ(stored(QStringLiteral("ListeSor")), permanent);
    const auto trial = stored(QStringLiteral("xListeSor"));
    ASSERT_EQ(trial.size(), 6);
    EXPECT_EQ(std::count_if(trial.begin(), trial.end(), [](auto &r) { return r.second; }), 1);
    const TListeSinirlari kayitli = LoadRanges(db());
    // Ranges still holds what the permanent confirm stored, not the trial's Odenek kind, because
    // SaveRanges is handed a trial selection here.
    EXPECT_EQ(kayitli.ListeTipi, ListeTipiKalici);
    EXPECT_EQ(kayitli.IslemTipi, IslemTipiIade);
}

TEST_P(ListeSorTest, CompanionListSortsByColumnAndTheSameColumnAgainDescending) {
    auto l = newList(0, 0);
    // In Turkish order the first names run Ali, Cem, Işık, İpek, Şule, Zeynep; sorting the same
    // column twice reverses that to 3, 40, 512, 256, 7, 300.
    l->SortBy(TListeSorLogic::Column::AdiSoyadi);  // ascending
    l->SortBy(TListeSorLogic::Column::AdiSoyadi);  // same column again: descending
    EXPECT_EQ(numbers(l->Items(), false), (QList<int>{3, 40, 512, 256, 7, 300}));
    l->SortBy(TListeSorLogic::Column::No);
    l->SortBy(TListeSorLogic::Column::AdiSoyadi);  // another column: ascending again
    EXPECT_EQ(numbers(l->Items(), false), (QList<int>{300, 7, 256, 512, 40, 3}));
    EXPECT_TRUE(l->ListeDegisti);
}

TEST_P(ListeSorTest, NameFiltersAreTurkishCaseInsensitivePrefixesAndBound) {
    // Dotted and dotless I are different letters; their capitals fold to them.
    const Kisi more[] = {{600, 1, 0, 0, "IŞIK", "Tan"}, {601, 1, 0, 0, "Isik", "Tan"}, {602, 1, 0, 0, "İşık", "Tan"}};
    for (const Kisi &k : more)
        db().Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, KayitTipi, PerAdi, Soyadi) VALUES (?, ?, ?, ?)"),
                  {k.KayitNo, k.KayitTipi, QString::fromUtf8(k.PerAdi), QString::fromUtf8(k.Soyadi)});
    struct Case {
        QString adi, soyadi;
        QList<int> expected;
    } cases[] = {
        {QStringLiteral("ışık"), {}, {256, 600}},
        {QStringLiteral("IŞI"), {}, {256, 600}},
        {QStringLiteral("işık"), {}, {602}},
        {QStringLiteral("Isi"), {}, {601}},
        {QStringLiteral("ış"), {}, {256, 600}},
        {QStringLiteral("İP"), {}, {512}},
        {{}, QStringLiteral("c"), {7}},
        {{}, QStringLiteral("ç"), {300}},
        {QStringLiteral("a"), QStringLiteral("Ç"), {300}},
        {QStringLiteral("x' OR '1'='1"), {}, {}},
        {QStringLiteral("%"), {}, {}},
        {QStringLiteral("_"), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.adi.toStdString() + "/" + c.soyadi.toStdString());
        // A default selection, with kadro and sigorta set to all so that only the name filters
        // narrow the list.
        TListeSorLogic l(db(), TListeSinirlari{});
        l.EskiListeyiOku = false;
        l.Secim.KadroTipi = KadroTipiHepsi;
        l.Secim.SigortaTipi = SigortaTipiHepsi;
        l.SetFilters(c.adi, c.soyadi);
        l.DataViewLoad();
        EXPECT_EQ(numbers(l.Items(), false), c.expected);
    }
}

TEST_P(ListeSorTest, EmptyListStoresAnEmptyList) {
    db().Exec(QStringLiteral("DELETE FROM \"Person\""));
    auto l = newList(5, 6);
    // With no persons the ends cannot be found and are set to 0.
    EXPECT_EQ(l->Secim.IlkKayitNo, 0);
    EXPECT_EQ(l->Secim.SonKayitNo, 0);
    EXPECT_TRUE(l->IlkAdi().isEmpty());
    EXPECT_TRUE(l->Items().isEmpty());
    // A row stored earlier is removed by Confirm, so an empty list replaces the old one instead of
    // leaving it.
    db().Exec(QStringLiteral("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (1, TRUE)"));
    l->Confirm();
    EXPECT_TRUE(stored(QStringLiteral("ListeSor")).isEmpty());
}

TEST_P(ListeSorTest, ConfirmWithRangesStoresTheListAndTheSelectionTogether) {
    auto l = newList(7, 300, 1);
    l->SetIslemTipi(IslemTipiAylik);
    // With true, the selection is written to Ranges as well as the list, and the order IndexNo is
    // kept.
    l->Confirm(true);
    TListeSinirlari kayitli = LoadRanges(db());
    EXPECT_EQ(kayitli.IlkKayitNo, 7);
    EXPECT_EQ(kayitli.SonKayitNo, 300);
    EXPECT_EQ(kayitli.IndexNo, 1);
    EXPECT_EQ(kayitli.IslemTipi, IslemTipiAylik);
    EXPECT_EQ(stored(QStringLiteral("ListeSor")).size(), 6);

    // A trial list never reaches Ranges, even when asked to.
    auto t = newList(0, 0);
    t->SetListeTipi(ListeTipiDeneme);
    t->SetIslemTipi(IslemTipiOdenek);
    // The trial list is written to xListeSor, but Ranges keeps the permanent Aylik selection.
    t->Confirm(true);
    kayitli = LoadRanges(db());
    EXPECT_EQ(kayitli.IslemTipi, IslemTipiAylik);
    EXPECT_EQ(kayitli.ListeTipi, ListeTipiKalici);
    EXPECT_EQ(stored(QStringLiteral("xListeSor")).size(), 6);
}

TEST_P(ListeSorTest, FailedSaveChangesNeitherTheListNorTheSelection) {
    // A rejected row in the middle of the list: the engine refuses person 256.
    const QStringList rejectRow =
        engine() == SqlEngine::SQLite
            ? QStringList{QStringLiteral("CREATE TRIGGER Reddet BEFORE INSERT ON \"ListeSor\" WHEN NEW.KayitNo = 256 "
                                         "BEGIN SELECT RAISE(ABORT, 'kayıt reddedildi'); END")}
            : QStringList{QStringLiteral("CREATE OR REPLACE FUNCTION reddet() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                         "BEGIN IF NEW.KayitNo = 256 THEN RAISE EXCEPTION 'kayıt reddedildi'; END IF; "
                                         "RETURN NEW; END $$"),
                          QStringLiteral("CREATE TRIGGER Reddet BEFORE INSERT ON \"ListeSor\" FOR EACH ROW "
                                         "EXECUTE FUNCTION reddet()")};
    const QString dropTrigger = engine() == SqlEngine::SQLite ? QStringLiteral("DROP TRIGGER Reddet")
                                                              : QStringLiteral("DROP TRIGGER Reddet ON \"ListeSor\"");
    // Renaming a table away makes every write to it fail; renaming it back repairs it.
    const auto rename = [](const char *from, const char *to) {
        return QStringLiteral("ALTER TABLE \"%1\" RENAME TO \"%2\"").arg(QLatin1String(from), QLatin1String(to));
    };
    struct Case {
        const char *what;
        QStringList breakIt;  // makes the save fail
        QString repairIt;     // lets the next save through
        bool ranges;
    } cases[] = {
        // Appending to what is there when emptying fails would mix two lists;
        // here a list that cannot be emptied is not written at all.
        {"list table cannot be emptied", {rename("ListeSor", "Gecici")}, rename("Gecici", "ListeSor"), false},
        {"a row is refused", rejectRow, dropTrigger, false},
        {"Ranges cannot be written after the list", {rename("Ranges", "Gecici")}, rename("Gecici", "Ranges"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The stored state: persons 3 and 7 listed, a saved selection.
        db().Exec(QStringLiteral("DELETE FROM \"ListeSor\""));
        db().Exec(QStringLiteral("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (3, TRUE), (7, FALSE)"));
        // The fields are, in order: first and last record number, order, list type, run kind,
        // kadro and sigorta.
        const TListeSinirlari kayitli{3, 7, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};
        SaveRanges(db(), kayitli);
        const auto before = stored(QStringLiteral("ListeSor"));

        auto l = newList(0, 0);
        l->SetIslemTipi(IslemTipiUcret);
        for (const QString &sql : c.breakIt) db().Exec(sql);
        EXPECT_THROW(l->Confirm(c.ranges), EdbError);
        db().Exec(c.repairIt);

        EXPECT_EQ(stored(QStringLiteral("ListeSor")), before);
        EXPECT_EQ(LoadRanges(db()), kayitli);
        // The list is still to be saved; once the table takes it, it is.
        EXPECT_TRUE(l->ListeDegisti);
        EXPECT_EQ(l->Confirm(c.ranges).IslemTipi, IslemTipiUcret);
        EXPECT_EQ(stored(QStringLiteral("ListeSor")).size(), 6);
    }
}

TEST_P(ListeSorTest, LongListsAreStoredWholeInListOrder) {
    // More persons than one insert statement carries.
    {
        TEdbTransaction tr(db());
        // The 1234 extra persons plus the six active ones give 1240 items, more than one insert
        // statement carries.
        for (int no = 1000; no < 2234; ++no)
            db().Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, KayitTipi, PerAdi, Soyadi) VALUES (?, 1, ?, ?)"),
                      {no, QStringLiteral("Ad%1").arg(no), QStringLiteral("Soyad")});
        tr.Commit();
    }
    auto l = newList(0, 0);
    ASSERT_EQ(l->Items().size(), 1240);
    // Every third item is unmarked and the list is sorted descending, so both the marks and a
    // non-default order must survive the round trip.
    for (int i = 0; i < l->Items().size(); i += 3) l->SetSelected(i, false);
    l->SortBy(TListeSorLogic::Column::No);
    l->SortBy(TListeSorLogic::Column::No);  // descending
    TListeSorLogic again(db(), l->Confirm());
    again.DataViewLoad();
    ASSERT_EQ(again.Items().size(), l->Items().size());
    int differences = 0;
    QMap<int, bool> marks;
    for (const TKayitSecItem &it : l->Items()) marks.insert(it.KayitNo, it.Selected);
    // A number missing from the first list defaults to the opposite of its mark and so counts as a
    // difference.
    for (const TKayitSecItem &it : again.Items()) differences += marks.value(it.KayitNo, !it.Selected) != it.Selected;
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(again.SelectedCount(), l->SelectedCount());
}

VELKORA_ON_BOTH_ENGINES(ListeSorTest);

// HesapSeciminiGecerliYap copies the new selection into the current one only for the run kinds
// listed as true, and returns whether it did; otherwise the earlier selection is left untouched.
TEST(HesapSecimi, OnlyAKindARunCalculatesBecomesCurrent) {
    const TListeSinirlari onceki{3, 7, 1, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};
    struct Case {
        TIslemTipi tur;
        TListeTipi liste;
        bool gecerliOlur;
    } cases[] = {
        {IslemTipiGunluk, ListeTipiKalici, true},
        {IslemTipiUcret, ListeTipiDeneme, true},
        {IslemTipiEkOdeme, ListeTipiKalici, true},
        {IslemTipiIade, ListeTipiKalici, false},
        {static_cast<TIslemTipi>(7), ListeTipiKalici, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tur " << int(c.tur));
        TListeSinirlari gecerli = onceki;
        const TListeSinirlari secim{1, 1, 0, c.liste, c.tur, KadroTipiSozIsci, SigortaTipiNormal};
        EXPECT_EQ(HesapSeciminiGecerliYap(gecerli, secim), c.gecerliOlur);
        EXPECT_EQ(gecerli, c.gecerliOlur ? secim : onceki);
    }
}

}  // namespace
