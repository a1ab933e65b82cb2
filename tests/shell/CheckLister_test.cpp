/*
 * Tests TCheckLister, a ticked list whose entries can be linked by rules in Select, with read-only
 * and select-all states, and its TCheckListerDialog. Model tests call UserTick, UserCheckAll and
 * BtnOkClick directly and read Checked, Selected and the OnClickCheck calls. Dialog tests bind the
 * dialog with BindCheckListerDialog, then call Execute, which runs a modal loop; whenShown steers
 * that loop through a zero-delay timer. Execute calls BeforeExecute, which can stop the Presenter
 * from running, then the Presenter, then AfterExecute, which can change the result.
 */
#include "shell/CheckLister.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include "shell/ui/CheckListerDialog.h"

namespace {
// Gives n entries named stem0, stem1 and so on, so that a failing check names its entries by
// index.
QStringList numbered(int n, const QString &stem) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << stem + QString::number(i);
    return out;
}

// Reads the state of every entry in order, so one comparison covers the whole list.
QList<bool> ticks(const TCheckLister &l) {
    QList<bool> out;
    for (int i = 0; i < l.Count(); ++i) out << l.Checked(i);
    return out;
}

// Clicks the tick box of a row as the mouse would.
void clickTick(QListWidget *list, int row) {
    // Built the way a list view describes its own rows, so that the style returns the same
    // check-box rectangle the view hit-tests against.
    QStyleOptionViewItem opt;
    opt.initFrom(list->viewport());
    opt.rect = list->visualItemRect(list->item(row));
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.checkState = list->item(row)->checkState();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
    // The click goes to the viewport, not the list widget, because the viewport is the widget that
    // receives the view's mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// Runs `drive` on the dialog once its modal loop has started.
void whenShown(const std::function<void(TCheckListerDialog *)> &drive) {
    // A zero-delay timer fires only once Execute's modal event loop is running, so
    // activeModalWidget is the open dialog by then.
    QTimer::singleShot(0, [drive] {
        auto *dialog = qobject_cast<TCheckListerDialog *>(QApplication::activeModalWidget());
        // A failed ASSERT here only leaves the lambda; the dialog then stays open and the test
        // waits on Execute.
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
    });
}
}  // namespace

TEST(CheckLister, LinkingRuleFromTheExample) {
    TCheckLister l;
    l.SetItems(numbered(8, "Giriş "));
    // Each rule is "entry=targets", with the targets split by ';' and each one carrying an
    // optional operator letter: "x" sets the target to the opposite of the clicked entry, and "+"
    // ticks it when the entry is unticked.
    l.Select = {"3=1", "5=x2;+7"};
    QList<int> clicks;
    l.OnClickCheck = [&](TCheckLister &, int i) { clicks << i; };

    l.UserTick(5, true);  // entry 2 becomes the opposite (already off), 7 untouched
    EXPECT_EQ(ticks(l), QList<bool>({false, false, false, false, false, true, false, false}));
    // OnClickCheck hears the clicked entry and then only the targets whose tick changed; entry 2
    // was already off, so it is not reported.
    EXPECT_EQ(clicks, QList<int>({5}));

    clicks.clear();
    l.UserTick(5, false);  // 2 follows the opposite, 7 is ticked
    EXPECT_EQ(ticks(l), QList<bool>({false, false, true, false, false, false, false, true}));
    EXPECT_EQ(clicks, QList<int>({5, 2, 7}));

    // Targets are not followed further: 2 has no rule, and ticking 3
    // does not run rules of 1.
    l.Select << "1=6";
    l.UserTick(3, true);
    // "3=1" has no operator, so ticking 3 ticks 1.
    EXPECT_TRUE(l.Checked(1));
    EXPECT_FALSE(l.Checked(6));
}

TEST(CheckLister, RuleOperators) {
    struct Case {
        QString rule;
        bool targetBefore;
        bool clickedNow;
        bool targetAfter;
    };
    // Each case gives rule, target before, clicked entry's new state, target after. As the cases
    // show: "+" ticks on untick, "-" unticks on tick, "=" copies, "x" inverts, and no operator or
    // an unknown one ticks on tick; in each, the other direction leaves the target alone.
    const Case cases[] = {
        {"+1", false, false, true}, {"+1", true, true, true},   {"+1", false, true, false}, {"-1", true, true, false},
        {"-1", true, false, true},  {"=1", true, false, false}, {"=1", false, true, true},  {"x1", false, false, true},
        {"x1", true, true, false},  {"1", false, true, true},   {"1", true, false, true},   {"?1", false, true, true},
        {"abc", false, true, true},  // operator "a" (as none), "bc" does not convert: target 0
        {"-9", true, true, true},    // beyond the entries: skipped
        {"--1", true, true, true},   // "-1" is a negative target: skipped
    };
    for (const Case &c : cases) {
        TCheckLister l;
        l.SetItems(numbered(3, "e"));
        // Entry 2 is first set to the opposite state, so the tick at the end of the loop body is a
        // real change; no rule exists yet, so this setup moves nothing else.
        l.UserTick(1, c.targetBefore);
        l.UserTick(2, !c.clickedNow);
        l.Select = {"2=" + c.rule};
        l.UserTick(2, c.clickedNow);
        // In "abc" the text after the operator does not parse as a number; the result is treated
        // as target 0.
        const int target = c.rule == "abc" ? 0 : 1;
        EXPECT_EQ(l.Checked(target), c.targetAfter)
            << c.rule.toStdString() << " " << c.targetBefore << "/" << c.clickedNow;
    }
}

TEST(CheckLister, DisabledTargetsAndReadOnly) {
    TCheckLister l;
    l.SetItems(numbered(3, "e"));
    // One entry with two targets; while the list is read-only no tick, rule or select-all has any
    // effect.
    l.Select = {"0=1;2"};
    l.SetReadOnly(true);
    l.UserTick(0, true);
    l.UserCheckAll(true);
    EXPECT_EQ(ticks(l), QList<bool>({false, false, false}));
    EXPECT_FALSE(l.CheckAll());
    EXPECT_FALSE(l.ItemEnabled(0));

    l.SetReadOnly(false);
    EXPECT_TRUE(l.ItemEnabled(2));
    l.UserTick(0, true);
    EXPECT_EQ(ticks(l), QList<bool>({true, true, true}));
}

TEST(CheckLister, SelectAllAndItems) {
    TCheckLister l;
    QList<int> clicks;
    l.OnClickCheck = [&](TCheckLister &, int i) { clicks << i; };
    l.SetItems(numbered(4, "e"));
    l.UserTick(1, true);
    clicks.clear();
    l.UserCheckAll(true);
    EXPECT_EQ(ticks(l), QList<bool>({true, true, true, true}));
    // Entry 1 was already ticked and is not reported again.
    EXPECT_EQ(clicks, QList<int>({0, 2, 3}));  // only the entries that changed
    l.UserCheckAll(false);
    EXPECT_EQ(ticks(l), QList<bool>({false, false, false, false}));

    // New items take the select-all state and the read-only state.
    l.SetCheckAll(true);
    // Both states are set before SetItems to show that the new entries take them on.
    l.SetReadOnly(true);
    l.SetItems(numbered(2, "n"));
    EXPECT_EQ(ticks(l), QList<bool>({true, true}));
    EXPECT_FALSE(l.ItemEnabled(1));
}

TEST(CheckLister, OpeningAndCollecting) {
    TCheckLister l;
    l.Values = {"Person", "Defter", "Matrah"};
    l.DialogShow();
    // Two of the three tests: a lister with only Values uses the values as captions, and one with
    // only captions gets them copied into Values.
    EXPECT_EQ(l.Items(), l.Values);  // no captions: the values are shown

    TCheckLister c;
    c.SetItems({"Bir", "İki"});
    c.DialogShow();
    EXPECT_EQ(c.Values, QStringList({"Bir", "İki"}));

    l.BtnOkClick();
    EXPECT_TRUE(l.Selected().isEmpty());
    l.UserTick(2, true);
    l.UserTick(0, true);
    l.BtnOkClick();
    // Selected keeps list order (Person before Matrah), not the order of ticking, and holds
    // values, not captions.
    EXPECT_EQ(l.Selected(), QStringList({"Person", "Matrah"}));
    l.DialogShow();  // each opening empties the result
    EXPECT_TRUE(l.Selected().isEmpty());
}

TEST(CheckLister, ExecuteEvents) {
    TCheckLister l;
    int shown = 0;
    // The comma expression counts the call and returns true as the dialog result.
    l.Presenter = [&](TCheckLister &) { return ++shown, true; };
    EXPECT_TRUE(l.Execute());

    l.BeforeExecute = [](TCheckLister &, bool &r) { r = false; };
    bool seen = true;
    l.AfterExecute = [&](TCheckLister &, bool &r) {
        seen = r;
        r = true;
    };
    EXPECT_TRUE(l.Execute());  // AfterExecute may change the result
    // BeforeExecute set the result to false, so the Presenter never ran (shown stays 1) and
    // AfterExecute saw false.
    EXPECT_FALSE(seen);
    EXPECT_EQ(shown, 1);

    TCheckLister unbound;
    // With no Presenter bound, Execute returns false.
    EXPECT_FALSE(unbound.Execute());
}

TEST(CheckLister, TableCheckList) {
    TCheckLister l;
    FillTableCheckList(l, [](int i) { return QStringLiteral("T%1").arg(i); });
    // The name function is asked by catalogue index; indices 1 and 2 are left out and 0 and 3 to
    // 20 kept, giving 19 entries, captioned "<name> Dosyası". At this count the list asks for a
    // form height of 345.
    EXPECT_EQ(l.Count(), 19);
    EXPECT_EQ(l.FormHeight, 345);
    EXPECT_EQ(l.Items().first(), "T0 Dosyası");
    EXPECT_EQ(l.Values.mid(0, 3), QStringList({"T0", "T3", "T4"}));
    EXPECT_EQ(l.Values.last(), "T20");
    EXPECT_FALSE(l.Values.contains("T1") || l.Values.contains("T21") || l.Values.contains("T24"));
}

TEST(CheckLister, TableCheckListOfTheCatalogue) {
    TCheckLister l;
    FillTableCheckList(l);
    // Without a name function the catalogue's own names are used, in the same order
    // DataTransfer::Tables returns.
    EXPECT_EQ(l.Values, QStringList({"Param", "Sendika", "NakitKod", "NakitBil", "BankBil", "SskBil", "BesBil",
                                     "Person", "Defter", "Aileler", "Cocuklar", "BankOde", "EkDers", "HafDers",
                                     "Matrah", "VergiIade", "IcraKes", "SenKes", "BesKes"}));
    EXPECT_EQ(l.Items().at(7).toStdString(), "Person Dosyası");
}

TEST(CheckListerDialog, Layout) {
    TCheckLister l;
    l.SetItems({"Param Dosyası", "Person Dosyası"});
    TCheckListerDialog d(l);
    d.Prepare();
    d.show();
    EXPECT_EQ(d.windowTitle().toStdString(), "Dataları Aktar");
    // 300x210 is the dialog size with no FormHeight set; the checks below pin each child's
    // geometry.
    EXPECT_EQ(d.size(), QSize(300, 210));
    EXPECT_EQ(d.CheckList()->geometry(), QRect(8, 8, 284, 161));
    EXPECT_EQ(d.OkButton()->geometry(), QRect(18, 177, 75, 25));
    EXPECT_EQ(d.CancelButton()->geometry(), QRect(207, 177, 75, 25));
    const QRect box = d.CheckAllBox()->geometry();
    // left + right + 1 is twice the box's centre, so it equals the dialog width when the box is
    // centred.
    EXPECT_LE(std::abs(box.left() + box.right() + 1 - 300), 1);  // centred
    EXPECT_EQ(box.top(), 181);
    EXPECT_GE(box.width(), 51);
    EXPECT_EQ(d.OkButton()->text().toStdString(), "Tamam");
    EXPECT_EQ(d.CancelButton()->text().toStdString(), "Vazgeç");
    EXPECT_EQ(d.CheckAllBox()->text().toStdString(), "Hepsi");
    EXPECT_TRUE(d.OkButton()->isDefault());
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(221, 238, 255));

    // The list takes all the growth (100 wider, 135 taller); the buttons keep their margins from
    // the edges, so their x positions scale with the width.
    d.resize(400, 345);  // sizeable: the list grows, the buttons follow
    EXPECT_EQ(d.CheckList()->geometry(), QRect(8, 8, 384, 296));
    EXPECT_EQ(d.OkButton()->geometry(), QRect(43, 312, 75, 25));
    EXPECT_EQ(d.CancelButton()->geometry(), QRect(282, 312, 75, 25));
}

TEST(CheckListerDialog, ClerkTicksAndConfirms) {
    TCheckLister l;
    FillTableCheckList(l, [](int i) {
        // Indices 1 and 2 are never shown, so "x" never reaches the list; entries 0, 1 and 2 are
        // Param, Sendika and NakitKod.
        return QStringList{"Param", "x", "x", "Sendika", "NakitKod"}.value(i, "T" + QString::number(i));
    });
    l.Title = "Data Dışa Aktar";
    l.Select = {"0=+2"};  // unticking Param ticks NakitKod
    BindCheckListerDialog(l, nullptr);

    whenShown([](TCheckListerDialog *d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Data Dışa Aktar");
        EXPECT_EQ(d->size(), QSize(300, 345));
        EXPECT_EQ(d->CheckList()->item(1)->text().toStdString(), "Sendika Dosyası");
        clickTick(d->CheckList(), 1);
        clickTick(d->CheckList(), 0);
        clickTick(d->CheckList(), 0);  // unticked again: the rule ticks entry 2
        EXPECT_EQ(d->CheckList()->item(2)->checkState(), Qt::Checked);
        d->grab().save(QStringLiteral(VELKORA_BINARY_DIR "/CheckListerDialog.png"));
        // Return presses the default Tamam button, which collects the ticks and ends Execute with
        // true.
        QTest::keyClick(d, Qt::Key_Return);
    });
    ASSERT_TRUE(l.Execute());
    EXPECT_EQ(l.Selected(), QStringList({"Sendika", "NakitKod"}));
}

TEST(CheckListerDialog, SelectAllCancelAndCloseBox) {
    TCheckLister l;
    l.SetItems(numbered(5, "e"));
    BindCheckListerDialog(l, nullptr);

    whenShown([](TCheckListerDialog *d) {
        // Clicking the Hepsi box ticks every entry straight away, before any confirmation.
        QTest::mouseClick(d->CheckAllBox(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(d->CheckList()->item(i)->checkState(), Qt::Checked);
        QTest::mouseClick(d->CancelButton(), Qt::LeftButton);
    });
    // Cancel returns false; the ticks made by Hepsi stay on the model for the next opening.
    EXPECT_FALSE(l.Execute());

    // Closing the window and pressing Escape also end Execute with false.
    whenShown([](TCheckListerDialog *d) { d->close(); });
    EXPECT_FALSE(l.Execute());

    whenShown([](TCheckListerDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_FALSE(l.Execute());

    l.SetReadOnly(true);
    whenShown([](TCheckListerDialog *d) {
        EXPECT_FALSE(d->CheckAllBox()->isEnabled());
        clickTick(d->CheckList(), 0);
        // While the list is read-only, a click on the check box does not change the tick.
        EXPECT_EQ(d->CheckList()->item(0)->checkState(), Qt::Checked);  // from before, unchanged
        QTest::mouseClick(d->OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(l.Execute());
    // The five ticks from Hepsi are still there, so Tamam selects all five values.
    EXPECT_EQ(l.Selected().size(), 5);
}
