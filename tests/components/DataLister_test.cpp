/*
 * Tests a lister that filters its owner's open person data set in place by up to two typed
 * prefixes, and the dialog that shows it in a grid. The fixture adds six persons whose surnames
 * mix dotted, dotless and plain I, a quote and a percent sign. It points the lister at the source
 * with two titled columns, name and surname as filter fields, and the record number as key. Shown
 * takes over the owner's filter and typing narrows it. Closed restores the owner's filter and
 * keeps whichever row was current.
 */
#include "components/DataLister.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "PersonFixture.h"
#include "components/ui/ListerDialogs.h"
#include "storage/EdbDataSource.h"

namespace {
// Sends each character as its own key event with no key code, so the edit gets the text one
// keystroke at a time.
void typeText(QWidget *w, const QString &text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
}  // namespace

// An owner's open data set over persons, filtered in place by the list.
class DataListerTest : public PersonTest {
protected:
    void SetUp() override {
        PersonTest::SetUp();
        if (IsSkipped()) return;
        AddPerson(1, "Ayşe", "IŞIK");
        AddPerson(2, "Işıl", "Işık");
        AddPerson(3, "Can", "Isik");
        AddPerson(4, "İsmail", "Demir");
        AddPerson(5, "Deniz", "O'Brien");
        AddPerson(6, "Ece", "%Yüzde");
        source->Open();
        list.DataSet = source.get();
        // Filter fields are looked up among these columns to find their captions.
        list.Columns = {{"PerAdi", "Kişinin Adı"}, {"Soyadi", "Soyadı"}};
        // The lower-case name still matches the PerAdi column, since the lookup ignores case.
        list.SetFilter1Field("peradi");
        list.SetFilter2Field("Soyadi");
        list.KeyField = "KayitNo";
    }
    TDataLister list;
};
VELKORA_ON_BOTH_ENGINES(DataListerTest);

TEST_P(DataListerTest, FilterFieldsTakeTheirCaptionsAndNeverNameTheSameField) {
    EXPECT_EQ(list.Filter1Caption(), "Kişinin Adı");  // column title, found without regard to case
    EXPECT_EQ(list.Filter2Caption(), "Soyadı");
    EXPECT_EQ(list.Filter1FieldIndex(), 0);
    // A field no column shows falls back to its own name as caption until a label is set.
    list.SetFilter2Field("Unvani");
    EXPECT_EQ(list.Filter2Caption(), "Unvani");  // no column shows it
    EXPECT_EQ(list.Filter2FieldIndex(), -1);
    list.SetFilter2Label("Ünvanı");
    EXPECT_EQ(list.Filter2Caption(), "Ünvanı");
    // Giving the second filter the first one's field clears the first, whose caption then reads a
    // question mark.
    list.SetFilter2Field("PerAdi");
    EXPECT_EQ(list.Filter1Field(), "");
    EXPECT_FALSE(list.Filter1Enabled());
    EXPECT_EQ(list.Filter1Caption(), "?");
    list.SetFilter1FieldIndex(1);
    EXPECT_EQ(list.Filter1Field(), "Soyadi");
    list.SetFilter2FieldIndex(1);
    EXPECT_EQ(list.Filter2Field(), "Soyadi");
    EXPECT_EQ(list.Filter1FieldIndex(), -1);
    list.SetFilter1FieldIndex(0);
    list.SetFilter1Value("Ay");
    list.SetFilter2Value("I");
    EXPECT_EQ(list.FilterText(), "(PerAdi = 'Ay*') and (Soyadi = 'I*')");
}

TEST_P(DataListerTest, OpeningAndClosingWithoutTypingLeavesTheOwnerOnItsRow) {
    // The owner's own filter: only persons whose surname begins with I.
    source->SetFilter({{"Soyadi", "ı"}}, true);
    ASSERT_EQ(Names(*source), QStringList({"Ayşe IŞIK", "Işıl Işık", "Can Isik"}));
    source->Locate("KayitNo", 3);
    list.Shown();
    EXPECT_EQ(source->RowCount(), 6);  // the list's filter replaced it
    EXPECT_EQ(source->Value("KayitNo").toInt(), 3);
    // The lister remembers that the owner was filtered, so Closed can put that filter back.
    EXPECT_TRUE(list.OldFiltered());
    list.Closed();
    EXPECT_EQ(source->Value("KayitNo").toInt(), 3);
    EXPECT_EQ(source->Filter(), TListFilter({{"Soyadi", "ı"}}));
    EXPECT_EQ(source->RowCount(), 3);
}

TEST_P(DataListerTest, TypedPrefixesFilterInPlaceAndTheChosenRowStaysCurrent) {
    source->Locate("KayitNo", 6);
    list.Shown();
    // Each case sets both prefixes and checks the filtered names in order. Matching follows
    // Turkish case rules, so "ışık" finds both dotless surnames but "isik" finds none, and a quote
    // or percent sign matches as plain text.
    struct Case {
        QString adi, soyadi;
        QStringList names;
    } cases[] = {
        {"", "ışık", {"Ayşe IŞIK", "Işıl Işık"}},
        {"ı", "IŞIK", {"Işıl Işık"}},
        {"", "isik", {}},
        {"i", "", {"İsmail Demir"}},
        {"", "o'", {"Deniz O'Brien"}},
        {"", "%", {"Ece %Yüzde"}},
        {"", "", {"Ayşe IŞIK", "Işıl Işık", "Can Isik", "İsmail Demir", "Deniz O'Brien", "Ece %Yüzde"}},
    };
    for (const Case &c : cases) {
        list.SetFilter1Value(c.adi);
        list.SetFilter2Value(c.soyadi);
        EXPECT_EQ(Names(*source), c.names) << c.adi.toStdString() << " / " << c.soyadi.toStdString();
    }
    // After narrowing, the pick of row 1 must survive closing, which clears the list's values and
    // its filter.
    list.SetFilter2Value("IŞI");
    source->SetCurrentRow(1);  // the clerk picks Işıl
    list.Closed();
    EXPECT_EQ(source->RowCount(), 6);
    EXPECT_EQ(source->Value("PerAdi").toString(), "Işıl");
    EXPECT_EQ(list.Filter2Value(), "");
    EXPECT_FALSE(source->Filtered());
}

TEST_P(DataListerTest, OwnerHandlersReplaceRememberingTheRow) {
    source->Locate("KayitNo", 4);
    int got = 0, set = 0;
    // With both handlers set, the lister marks the row by first name and relocates by it instead
    // of by the key field. The counts of two fix how often each is called over one show, one
    // filter change and one close.
    list.OnGetActiveRec = [&](TDataLister &, IListDataSet &ds) {
        ++got;
        return ds.Value("PerAdi");
    };
    list.OnSetActiveRec = [&](TDataLister &, IListDataSet &ds, const QVariant &mark) {
        ++set;
        ds.Locate("PerAdi", mark);
    };
    list.Shown();
    list.SetFilter1Value("d");
    list.Closed();
    EXPECT_EQ(got, 2);
    EXPECT_EQ(set, 2);
    EXPECT_EQ(source->Value("PerAdi").toString(), "Deniz");
}

TEST_P(DataListerTest, TheWindowFiltersAndADoubleClickCloses) {
    TDataListerDialog form;
    // The dialog's lister is assigned the configured one, columns and filter fields included.
    form.Lister() = list;
    form.Execute();
    EXPECT_EQ(form.windowTitle(), "Kayıt Listesi");
    EXPECT_EQ(form.Filter2Caption()->text(), "Soyadı");
    EXPECT_EQ(form.Grid()->model()->rowCount(), 6);
    // Typing into the first filter edit narrows the grid to the one person whose name begins that
    // way.
    typeText(form.Filter1Edit(), "ış");
    EXPECT_EQ(form.Grid()->model()->rowCount(), 1);
    EXPECT_EQ(form.Grid()->model()->index(0, 1).data().toString(), "Işık");
    const QRect cell = form.Grid()->visualRect(form.Grid()->model()->index(0, 0));
    QTest::mouseClick(form.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    // The single click selects the row and the double click closes the dialog, leaving that person
    // current on the full data set.
    QTest::mouseDClick(form.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(source->RowCount(), 6);
    EXPECT_EQ(source->Value("KayitNo").toInt(), 2);
    EXPECT_EQ(form.Filter1Edit()->text(), "");
}

// Ten thousand rows open in the grid and scroll to the end.
TEST_P(DataListerTest, ALongListOpens) {
    // Adds ten thousand rows in one transaction, then reopens the source so it sees them. The last
    // grid row is the highest number added.
    TEdbTransaction t(db());
    for (int i = 100; i < 10100; ++i) AddPerson(i, QString("Ad%1").arg(i), "Soyad");
    t.Commit();
    source->Close();
    source->Open();
    ASSERT_EQ(source->RowCount(), 10006);
    TDataListerDialog form;
    form.Lister() = list;
    form.Execute();
    EXPECT_EQ(form.Grid()->model()->rowCount(), 10006);
    form.Grid()->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Grid()->model()->index(10005, 0).data().toString(), "Ad10099");
    form.close();
}

// Destroying the dialog while it shows must give the owner back its unfiltered data set on the
// same row.
TEST_P(DataListerTest, FreeingEitherSideWhileShowingIsSafe) {
    source->Locate("KayitNo", 4);
    {
        TDataListerDialog form;
        form.Lister() = list;
        form.Execute();
        typeText(form.Filter2Edit(), "D");
        EXPECT_EQ(Names(*source), QStringList({"İsmail Demir"}));
    }  // freed while showing: the owner's data set is whole again
    EXPECT_FALSE(source->Filtered());
    EXPECT_EQ(source->RowCount(), 6);
    EXPECT_EQ(source->Value("KayitNo").toInt(), 4);

    TDataListerDialog form;
    form.Lister() = list;
    // A second source over the same persons table is given to the dialog's lister, then destroyed
    // while the dialog shows; closing must still work.
    auto other = std::make_unique<TEdbDataSource>(*persons);
    form.Lister().DataSet = other.get();
    other->Open();
    form.Execute();
    other.reset();  // the owner freed its data set first
    form.close();
    EXPECT_FALSE(form.isVisible());
}
