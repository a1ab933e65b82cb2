/*
 * Exercises the data-aware combo, edit and calendar controls over a person table, plus the rules
 * that turn a stored field text into a combo's shown item and back. The fixture adds three
 * persons. It gives the first a position and a birth date and the second an out-of-range position.
 * It then opens the data source and binds a combo to the position field and an edit with a
 * calendar button to the date field. Messages from the data set and from both controls go into one
 * list, so each test can assert that a path raised none.
 */
#include <QCalendarWidget>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

#include "PersonFixture.h"
#include "components/ComboRules.h"
#include "components/ui/DBCombos.h"
#include "components/ui/DBEdit.h"
#include "components/ui/DatePicker.h"
#include "storage/EdbDataSource.h"

// Each case builds fresh rules with four items but only three values, so the fourth item has
// nothing to store. Mode 1 reads the field as a position offset by the base, mode 2 looks it up
// among the values, and mode 0 matches item text. For example, with base 1 the text "1" gives item
// 0, which stores "1" again, while "0" falls below the base and gives -1.
TEST(ComboRules, FieldTextToItemAndBack) {
    const QStringList items{"Sözleşmeli", "Kadrolu", "Geçici", "Ücretli"};
    struct Case {
        const char *name;
        TComboStyle style;
        int mode;  // 0 item text, 1 position, 2 values
        int base;
        QString fieldText;
        int item;
        QString edit;
        QString storedBack;  // what the shown item stores again
    } cases[] = {
        {"position 3 is the fourth item", TComboStyle::DropDownList, 1, 0, "3", 3, "Ücretli", "3"},
        {"position 0", TComboStyle::DropDownList, 1, 0, "0", 0, "Sözleşmeli", "0"},
        {"beyond the list", TComboStyle::DropDownList, 1, 0, "7", -1, "", ""},
        {"negative", TComboStyle::DropDownList, 1, 0, "-1", -1, "", ""},
        {"not a number", TComboStyle::DropDownList, 1, 0, "x", -1, "", ""},
        {"no value", TComboStyle::DropDownList, 1, 0, "", -1, "", ""},
        {"with a base", TComboStyle::DropDownList, 1, 1, "1", 0, "Sözleşmeli", "1"},
        {"below the base", TComboStyle::DropDownList, 1, 1, "0", -1, "", ""},
        {"parallel values", TComboStyle::DropDownList, 2, 0, "G", 2, "Geçici", "G"},
        {"value not listed", TComboStyle::DropDownList, 2, 0, "Z", -1, "", ""},
        {"item text", TComboStyle::DropDownList, 0, 0, "Kadrolu", 1, "Kadrolu", "Kadrolu"},
        {"plain drop-down shows the text", TComboStyle::DropDown, 0, 0, "Serbest", -1, "Serbest", "Serbest"},
        {"plain drop-down selects a listed text", TComboStyle::DropDown, 0, 0, "Geçici", 2, "Geçici", "Geçici"},
        {"simple style falls back to the text", TComboStyle::Simple, 0, 0, "Başka", -1, "Başka", "Başka"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TComboRules r;
        r.Items = items;
        r.Values = {"S", "K", "G"};  // shorter than the items
        if (c.mode == 1) r.SetUseItemIndex(true);
        if (c.mode == 2) r.SetUseValues(true);
        r.Style = c.style;
        r.SetBaseItemIndex(c.base);
        const TComboDisplay d = r.FieldToDisplay(c.fieldText);
        EXPECT_EQ(d.ItemIndex, c.item);
        // The edit text is asserted only where free text is kept or an item was found; a drop-down
        // list with no match leaves it unchecked.
        if (r.HasEditText() || d.ItemIndex >= 0) {
            EXPECT_EQ(d.EditText, c.edit);
        }
        // Storing what is shown must give back the field text where an item or free text was
        // found, and an empty text where neither was.
        EXPECT_EQ(r.DisplayToField(d.ItemIndex, d.EditText), c.storedBack);
    }
    // Outside the cases, the style stays a drop-down list with values in use. The fourth item
    // stores an empty text because the values end at three. Turning on positions turns values off,
    // and a negative base is held at zero.
    TComboRules r;
    r.Items = items;
    r.Values = {"S", "K", "G"};
    r.SetUseValues(true);
    EXPECT_EQ(r.Style, TComboStyle::DropDownList);
    EXPECT_EQ(r.DisplayToField(3), "");  // no value for the fourth item
    r.SetUseItemIndex(true);
    EXPECT_FALSE(r.UseValues());
    r.SetBaseItemIndex(-4);
    EXPECT_EQ(r.BaseItemIndex(), 0);
}

// A record window's controls over the person table.
class DataControlsTest : public PersonTest {
protected:
    void SetUp() override {
        PersonTest::SetUp();
        // The base fixture may skip this engine; then no rows or widgets are made.
        if (IsSkipped()) return;
        AddPerson(1, "Ayşe", "Kaya");
        AddPerson(2, "Ali", "Demir");
        AddPerson(3, "Can", "Ak");
        // The first person gets position 3 and a leap-day date. The second gets 9, beyond the six
        // choices, and the third keeps no value; the row moves in the tests rely on all three.
        db().Exec("UPDATE \"Person\" SET KadroTipi = ?, DogumTarihi = ? WHERE KayitNo = 1", {3, QDate(1980, 2, 29)});
        db().Exec("UPDATE \"Person\" SET KadroTipi = 9 WHERE KayitNo = 2");
        persons->SetOnUpdateError();
        persons->OnError = [this](const QString &m) { errors << m; };
        source->Open();
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo = new TDBCombos);
        layout->addWidget(edit = new TDBEdit);
        layout->addWidget(dates = new TDBEditDates);
        // Both controls report into the same list as the data set, so a test sees a message from
        // any of them.
        combo->OnError = edit->OnError = [this](const QString &m) { errors << m; };
        // Bound to the six position names, stored position 3 shows as the fourth name.
        BindCombo(combo, source->Field("KadroTipi"), kadrolar);
        BindDate(edit, dates, source->Field("DogumTarihi"));
        window.show();
    }
    // Reads a column straight from the table by record number, past the data source, so tests see
    // what was actually written. It gives a null QVariant when no row matches.
    QVariant stored(int no, const char *field) {
        QSqlQuery q = db().Exec(QString("SELECT %1 FROM \"Person\" WHERE KayitNo = ?").arg(field), {no});
        return q.next() ? q.value(0) : QVariant();
    }
    const QStringList kadrolar{"Sözleşmeli Memur", "Sözleşmeli Personel", "Ücretli Öğretmen",
                               "Usta Öğretici",    "Sözleşmeli İşçi",     "Kadrolu İşçi"};
    QWidget window;
    TDBCombos *combo;
    TDBEdit *edit;
    TDBEditDates *dates;
    QStringList errors;
};
VELKORA_ON_BOTH_ENGINES(DataControlsTest);

TEST_P(DataControlsTest, AChoiceShowsThePositionAndStoresTheChosenOne) {
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_EQ(combo->currentText(), "Usta Öğretici");
    // Home picks item 0, which starts an edit and writes position 0 into the field before any
    // post.
    QTest::keyClick(combo, Qt::Key_Home);  // the clerk chooses the first item
    EXPECT_EQ(persons->state(), TEdbDataset::State::Edit);
    EXPECT_EQ(source->Value("KadroTipi").toInt(), 0);
    EXPECT_EQ(source->Post(), TEdbDataset::Result::Ok);
    EXPECT_EQ(stored(1, "KadroTipi").toInt(), 0);
    EXPECT_EQ(combo->currentIndex(), 0);

    // Moving the record follows.
    source->SetCurrentRow(2);
    // Row 2 is the third person, who has no position.
    EXPECT_EQ(combo->currentIndex(), -1);  // no value
    source->SetCurrentRow(1);
    // Row 1 is the second person, whose stored 9 matches no item.
    EXPECT_EQ(combo->currentIndex(), -1);  // 9 is beyond the list
    combo->setFocus();
    // Focus passing through the combo without a key must leave the data set browsing.
    edit->setFocus();  // leaving the combo writes nothing
    EXPECT_EQ(persons->state(), TEdbDataset::State::Browse);
    EXPECT_EQ(source->Value("KadroTipi").toInt(), 9);
    // End picks the last item, position 5, and writes it into the field at once.
    QTest::keyClick(combo, Qt::Key_End);
    EXPECT_EQ(source->Value("KadroTipi").toInt(), 5);
    // Escape shows the stored value again; the choice was stored already.
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(combo->currentIndex(), 5);
    // Cancelling the edit brings back 9, so the combo again shows no item.
    source->Cancel();
    EXPECT_EQ(combo->currentIndex(), -1);

    // A new row takes the choice too.
    source->Insert();
    EXPECT_EQ(combo->currentIndex(), -1);
    // The key field is set before posting so the new row can be stored under record 10.
    ASSERT_TRUE(source->Field("KayitNo")->SetValue(10));
    // Down from no selection picks the first item, stored as 0.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(source->Post(), TEdbDataset::Result::Ok) << errors.join('\n').toStdString();
    EXPECT_EQ(stored(10, "KadroTipi").toInt(), 0);
    EXPECT_EQ(source->Value("KayitNo").toInt(), 10);
    // The three rows added in SetUp plus the new one.
    EXPECT_EQ(source->RowCount(), 4);
    EXPECT_TRUE(errors.isEmpty());
}

// Neither a read-only data source nor a read-only field lets a key change the item or start an
// edit. A read-only field also makes the combo display-only.
TEST_P(DataControlsTest, AChoiceIsRefusedWhereNothingMayBeWritten) {
    source->ReadOnly = true;
    QTest::keyClick(combo, Qt::Key_Home);
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_EQ(persons->state(), TEdbDataset::State::Browse);
    source->ReadOnly = false;

    combo->Field()->ReadOnly = true;
    EXPECT_TRUE(combo->DisplayOnly());
    QTest::keyClick(combo, Qt::Key_Home);
    EXPECT_EQ(combo->currentIndex(), 3);
    EXPECT_EQ(persons->state(), TEdbDataset::State::Browse);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(DataControlsTest, AnEditConflictShowsTheRowAsTheOtherUserLeftIt) {
    TEdbDatabase other{"OtherUser"};
    module->DatabaseCreate(other, "Okul\\2026");
    // A second connection changes the first person's position to 4 before the key press, so the
    // edit meets a row that changed underneath it.
    other.Exec("UPDATE \"Person\" SET KadroTipi = 4 WHERE KayitNo = 1");
    QTest::keyClick(combo, Qt::Key_Home);
    // Cancelled and re-read without a message, as the data set's handler says.
    EXPECT_EQ(persons->state(), TEdbDataset::State::Browse);
    // After the refusal the combo shows the other user's 4, not the chosen first item.
    EXPECT_EQ(combo->currentIndex(), 4);
    EXPECT_EQ(stored(1, "KadroTipi").toInt(), 4);
    EXPECT_TRUE(errors.isEmpty());
    // Now fresh, the choice goes through.
    QTest::keyClick(combo, Qt::Key_Home);
    EXPECT_EQ(source->Post(), TEdbDataset::Result::Ok);
    EXPECT_EQ(stored(1, "KadroTipi").toInt(), 0);
}

// Opening and closing the calendar without a new date leaves the data set browsing. Picking a
// different date writes it and reformats the edit as day.month.year.
TEST_P(DataControlsTest, TheCalendarWritesOnlyAPickedNewDateIntoADateField) {
    EXPECT_EQ(edit->text(), "29.02.1980");
    dates->OpenCalendar();
    ASSERT_TRUE(dates->CalendarShowing());
    EXPECT_TRUE(dates->Editable());
    EXPECT_EQ(dates->Calendar()->selectedDate(), QDate(1980, 2, 29));
    EXPECT_EQ(dates->Calendar()->locale().language(), QLocale::Turkish);
    dates->CloseCalendar();
    EXPECT_EQ(persons->state(), TEdbDataset::State::Browse);  // unchanged: nothing written

    dates->OpenCalendar();
    dates->Calendar()->setSelectedDate(QDate(1981, 3, 1));
    dates->CloseCalendar();
    EXPECT_FALSE(dates->CalendarShowing());
    EXPECT_EQ(source->Value("DogumTarihi").toDate(), QDate(1981, 3, 1));
    EXPECT_EQ(edit->text(), "01.03.1981");
    ASSERT_EQ(source->Post(), TEdbDataset::Result::Ok);
    EXPECT_EQ(stored(1, "DogumTarihi").toDate(), QDate(1981, 3, 1));

    // An empty date offers CurrentDate (today unless set).
    source->SetCurrentRow(1);
    EXPECT_EQ(edit->text(), "");
    dates->OpenCalendar();
    EXPECT_EQ(dates->Calendar()->selectedDate(), QDate::currentDate());
    dates->CloseCalendar();
    EXPECT_EQ(persons->state(), TEdbDataset::State::Browse);
    EXPECT_TRUE(source->Value("DogumTarihi").isNull());
    // Once set, CurrentDate replaces today as the date offered for an empty field.
    dates->CurrentDate = QDate(2026, 1, 15);
    dates->OpenCalendar();
    EXPECT_EQ(dates->Calendar()->selectedDate(), QDate(2026, 1, 15));
    dates->CloseCalendar();

    // Read-only data: the calendar opens but writes nothing.
    source->ReadOnly = true;
    dates->OpenCalendar();
    dates->Calendar()->setSelectedDate(QDate(2000, 1, 1));
    dates->CloseCalendar();
    EXPECT_TRUE(source->Value("DogumTarihi").isNull());
    EXPECT_TRUE(errors.isEmpty());
}

// Over the text field Unvani the calendar is not editable, and a picked date is neither written
// nor starts an edit.
TEST_P(DataControlsTest, TheCalendarNeverWritesATextField) {
    TDBEdit unvan;
    TDBEditDates button;
    BindDate(&unvan, &button, source->Field("Unvani"));
    button.OpenCalendar();
    EXPECT_FALSE(button.Editable());
    button.Calendar()->setSelectedDate(QDate(1999, 9, 9));
    button.CloseCalendar();
    EXPECT_EQ(persons->state(), TEdbDataset::State::Browse);
    EXPECT_TRUE(source->Value("Unvani").isNull());
}

// A valid typed date is written on Return. An impossible one such as the 31st of February raises
// exactly one error and leaves the field unchanged, and Escape then shows the stored text again.
TEST_P(DataControlsTest, AnEditWritesTypedTextAndRejectsWhatTheFieldCannotHold) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "31.12.1979");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(source->Value("DogumTarihi").toDate(), QDate(1979, 12, 31));
    edit->selectAll();
    QTest::keyClicks(edit, "31.02.1979");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(source->Value("DogumTarihi").toDate(), QDate(1979, 12, 31));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "31.12.1979");
}
