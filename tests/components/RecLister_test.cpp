/*
 * Tests TRecLister and TRecListerDialog on the Person table. SetUp adds seven persons whose names
 * test Turkish case and literal quote and percent signs, then opens the linked source. It also
 * gives the lister an OpenFiltered callback that rebuilds the query from the filter texts and the
 * lister's order. The tests drive the lister through Shown and Closed, the filter setters and
 * title and cell clicks. They drive the dialog with real key and mouse events. Each time they
 * check the query's rows, the lister's state and the current record of the linked data set.
 */
#include "components/RecLister.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "PersonFixture.h"
#include "components/ui/ListerDialogs.h"
#include "storage/EdbDataSource.h"

namespace {
// Types a text character by character (QTest::keyClicks cannot send ç, ı, ş).
void typeText(QWidget *w, const QString &text) {
    // One key event for each character, with Key_unknown and the character as text.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
}  // namespace

// The personnel window's search: the statement is rebuilt from the filter
// texts (bound, prefix conditions) and the order in force.
class RecListerTest : public PersonTest {
protected:
    void SetUp() override {
        PersonTest::SetUp();
        if (IsSkipped()) return;
        AddPerson(1, "Ayşe", "IŞIK");
        AddPerson(2, "Mehmet", "Işık");
        AddPerson(3, "Can", "Isik");
        AddPerson(4, "Ali", "Işıkçı");
        AddPerson(5, "Deniz", "O'Brien");
        AddPerson(6, "Ece", "%Yüzde");
        AddPerson(7, "İlker", "Çelik");
        // The linked source is opened ordered by KayitNo, so its current record starts at person
        // 1.
        source->Open();
        query = std::make_unique<TEdbQueryList>(db());
        link = source.get();
        list.Filter1Field = "PerAdi";
        list.Filter1Label = "Kişinin Adı";
        list.Filter2Field = "Soyadi";
        list.Filter2Label = "Soyadı";
        list.Columns = {{"PerAdi", "Kişinin Adı"}, {"Soyadi", "Soyadı"}};
        list.OrderFields = "PerAdi,Soyadi";
        list.KeyField = "KayitNo";
        list.DataSet = query.get();
        list.LinkDataSet = link;
        // Each non-empty filter adds one condition, and the conditions are joined with AND.
        list.OpenFiltered = [this](TRecLister &l) {
            QStringList conds, order;
            QVariantMap binds;
            const QString texts[2] = {l.Filter1Value(), l.Filter2Value()};
            const QString fields[2] = {l.Filter1Field, l.Filter2Field};
            for (int i = 0; i < 2; ++i) {
                if (texts[i].isEmpty()) continue;
                // Parameters are named :f0 and :f1. The typed text is bound as a value and never
                // pasted into the SQL.
                const QString p = QStringLiteral(":f%1").arg(i);
                conds << '(' + PrefixCondition(engine(), fields[i], p) + ')';
                binds[p] = texts[i];
                // The filtered fields set the order; with no filter, the lister's own order is
                // used.
                order << fields[i];
            }
            if (order.isEmpty()) order << l.OrderFieldX();
            QString sql = "SELECT KayitNo, PerAdi, Soyadi FROM \"Person\"";
            if (!conds.isEmpty()) sql += " WHERE " + conds.join(" AND ");
            sql += " ORDER BY " + order.join(", ");
            ++rebuilt;
            // Active is read before SetSql, so the choice to reopen rests on the query's state
            // before the new statement. A query that was closed while the lister is hidden stays
            // closed.
            const bool wasOpen = query->Active();
            query->SetSql(sql, binds);
            if (wasOpen || l.Showing()) query->Open();
        };
    }
    std::unique_ptr<TEdbQueryList> query;
    TEdbDataSource *link = nullptr;
    TRecLister list;
    int rebuilt = 0;
};
VELKORA_ON_BOTH_ENGINES(RecListerTest);

// Each case sets both filters; each setter reruns OpenFiltered. Traced: "ışık" matches Işıkçı as a
// prefix. "ISI" lowers to "ısı", which fits none of the names. "işık", with a dotted i, matches
// nothing. Both lists are sorted, so only the set of names counts.
TEST_P(RecListerTest, FiltersArePrefixesTurkishCaseInsensitiveAndLiteral) {
    list.Shown();
    struct Case {
        QString adi, soyadi;
        QStringList names;
    } cases[] = {
        {"", "ışık", {"Ali Işıkçı", "Ayşe IŞIK", "Mehmet Işık"}},
        {"", "IŞIK", {"Ali Işıkçı", "Ayşe IŞIK", "Mehmet Işık"}},
        {"a", "ışık", {"Ali Işıkçı", "Ayşe IŞIK"}},
        {"", "işık", {}},  // the dotted i is another letter
        {"", "ısi", {"Can Isik"}},
        {"", "ISİ", {"Can Isik"}},
        {"", "ISI", {}},
        {"i", "", {"İlker Çelik"}},
        {"İL", "", {"İlker Çelik"}},
        {"", "çel", {"İlker Çelik"}},
        // A quote or a percent sign typed by the clerk is a letter like any other.
        {"", "O'", {"Deniz O'Brien"}},
        {"", "%", {"Ece %Yüzde"}},
        {"", "_", {}},
        {"x", "", {}},
    };
    for (const Case &c : cases) {
        list.SetFilter1Value(c.adi);
        list.SetFilter2Value(c.soyadi);
        QStringList names = Names(*query);
        names.sort();
        QStringList expected = c.names;
        expected.sort();
        EXPECT_EQ(names, expected) << c.adi.toStdString() << " / " << c.soyadi.toStdString();
    }
}

TEST_P(RecListerTest, TitleClickClearsFiltersAndOrdersByThatColumn) {
    list.Shown();
    EXPECT_EQ(list.OrderFieldX(), "PerAdi,Soyadi");
    EXPECT_EQ(Names(*query).first(), "Ali Işıkçı");
    list.SetFilter2Value("ış");
    // Three surnames start with "ış" in Turkish case.
    ASSERT_EQ(query->RowCount(), 3);
    // Column 1 is Soyadi.
    list.TitleClicked(1);
    EXPECT_EQ(list.Filter1Value(), "");
    EXPECT_EQ(list.Filter2Value(), "");
    EXPECT_EQ(list.OrderFieldX(), "Soyadi");
    // Turkish order: the sign first, Ç after C, O last.
    const QStringList names = Names(*query);
    ASSERT_EQ(names.size(), 7);
    EXPECT_EQ(names[0], "Ece %Yüzde");
    EXPECT_EQ(names[1], "İlker Çelik");
    EXPECT_EQ(names[6], "Deniz O'Brien");
    // The next showing starts again with the list's own order.
    list.Closed();
    list.Shown();
    EXPECT_EQ(list.OrderFieldX(), "PerAdi,Soyadi");
}

// The query starts closed, or opened with a statement by calling OpenFiltered directly. Shown must
// open it either way, and Closed must bring it back to that starting state, with the filter
// emptied.
TEST_P(RecListerTest, ClosingLeavesTheQueryOpenOrClosedAsFound) {
    for (const bool openBefore : {false, true}) {
        SCOPED_TRACE(openBefore ? "open before" : "closed before");
        query->Close();
        if (openBefore) {
            list.OpenFiltered(list);
            query->Open();
        }
        list.Shown();
        EXPECT_TRUE(query->Active());
        list.SetFilter1Value("Me");
        EXPECT_EQ(query->RowCount(), 1);
        list.Closed();
        EXPECT_EQ(query->Active(), openBefore);
        EXPECT_EQ(list.Filter1Value(), "");
        // A query left open shows every person again.
        if (openBefore) {
            // The query that stays open was rebuilt with no filter.
            EXPECT_EQ(query->RowCount(), 7);
        }
    }
}

TEST_P(RecListerTest, KeyValueSelectsTheRowAndAClickMovesTheLinkedDataSet) {
    // A key set before Shown selects person 3 in the query on showing but leaves the linked set at
    // person 1.
    list.SetKeyValue(3);
    list.Shown();
    EXPECT_EQ(query->Value("KayitNo").toInt(), 3);
    EXPECT_EQ(link->Value("KayitNo").toInt(), 1);  // the link follows clicks only

    int moves = 0;
    // Counts only moves of the current record.
    TDataSubscription sub = link->Subscribe([&](TDataChange c, const QString &) {
        if (c == TDataChange::Current) ++moves;
    });
    // Ordered by first name, the last of the seven rows is Mehmet, person 2.
    list.CellClicked(query->RowCount() - 1);  // ordered by first name: Mehmet, 2
    EXPECT_EQ(link->Value("KayitNo").toInt(), 2);
    EXPECT_EQ(link->Value("Soyadi").toString(), "Işık");
    EXPECT_EQ(moves, 1);
    // A second click on the row already current sends no new notification.
    list.CellClicked(query->RowCount() - 1);  // already there: no move
    EXPECT_EQ(moves, 1);

    // Setting the key while showing selects at once.
    list.SetKeyValue(7);
    EXPECT_EQ(query->Value("PerAdi").toString(), "İlker");

    // Without OpenFiltered the data set is shown as it is.
    list.Closed();
    list.OpenFiltered = nullptr;
    query->SetSql("SELECT KayitNo, PerAdi, Soyadi FROM \"Person\" WHERE KayitNo < 3 ORDER BY KayitNo");
    list.Shown();
    list.SetFilter1Value("Me");
    // With OpenFiltered removed, the filter text no longer changes the rows.
    EXPECT_EQ(Names(*query), QStringList({"Ayşe IŞIK", "Mehmet Işık"}));
}

TEST_P(RecListerTest, TheWindowFiltersLocatesAndCloses) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    TRecListerDialog form(&owner);
    // The configured lister is copied into the dialog, and l then refers to the dialog's copy, so
    // later changes act on what the dialog uses.
    form.Lister() = list;
    TRecLister &l = form.Lister();
    // With no label, the caption shows "?".
    l.Filter2Label.clear();
    QStringList errors;
    form.OnError = [&](const QString &m) { errors << m; };
    form.Execute();
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.windowTitle(), "Kayıt Listesi");
    EXPECT_EQ(form.Filter1Caption()->text(), "Kişinin Adı");
    EXPECT_EQ(form.Filter2Caption()->text(), "?");
    EXPECT_EQ(form.Grid()->model()->rowCount(), 7);
    EXPECT_EQ(form.Grid()->model()->headerData(1, Qt::Horizontal).toString(), "Soyadı");

    // Typing filters at once; the arrows move in the grid from the filter field.
    typeText(form.Filter2Edit(), "ışı");
    EXPECT_EQ(form.Grid()->model()->rowCount(), 3);
    EXPECT_EQ(form.Grid()->currentIndex().row(), 0);
    // The Down arrow pressed in the filter edit moves the grid's current row, and the query
    // follows it.
    QTest::keyClick(form.Filter2Edit(), Qt::Key_Down);
    EXPECT_EQ(form.Grid()->currentIndex().row(), 1);
    EXPECT_EQ(query->CurrentRow(), 1);

    // Title click: filters emptied in the window too, order by that column.
    QHeaderView *header = form.Grid()->horizontalHeader();
    // Clicks five pixels inside section 1 of the header.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(form.Filter2Edit()->text(), "");
    EXPECT_EQ(l.OrderFieldX(), "Soyadi");
    EXPECT_EQ(form.Grid()->model()->rowCount(), 7);

    // Finds a row by KayitNo, since row positions change with the order in force.
    const auto rowOf = [&](int no) {
        for (int r = 0; r < query->RowCount(); ++r)
            if (query->ValueAt(r, "KayitNo").toInt() == no) return r;
        return -1;
    };
    // Enter on a row locates the link and closes, like a double click.
    form.Grid()->setCurrentIndex(form.Grid()->model()->index(rowOf(1), 0));
    QTest::keyClick(form.Grid(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(link->Value("KayitNo").toInt(), 1);
    // The query is closed again because nothing had opened it before Execute.
    EXPECT_FALSE(query->Active());  // it was closed before

    // Double click.
    form.Execute();
    const QRect cell = form.Grid()->visualRect(form.Grid()->model()->index(rowOf(5), 1));
    QTest::mouseClick(form.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(form.Grid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(link->Value("KayitNo").toInt(), 5);

    // Escape closes without moving anything.
    form.Execute();
    QTest::keyClick(form.Filter1Edit(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // Escape closes the dialog and leaves the linked set on person 5.
    EXPECT_EQ(link->Value("KayitNo").toInt(), 5);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(RecListerTest, ErrorsOfTheDataSetReachTheClerk) {
    TRecListerDialog form;
    form.Lister() = list;
    // A statement naming a column that does not exist, so opening fails.
    form.Lister().OpenFiltered = [this](TRecLister &) {
        query->SetSql("SELECT NoSuchColumn FROM \"Person\"");
        query->Open();
    };
    QStringList errors;
    form.OnError = [&](const QString &m) { errors << m; };
    form.Execute();
    // The failure reaches OnError exactly once.
    EXPECT_EQ(errors.size(), 1);
    form.close();
}
