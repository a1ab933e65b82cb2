/*
 * Tests TDateDir, which turns a base path, a data folder name and a date into folder paths,
 * filters the names offered for the data folder, and runs either silently or through
 * TDateDirDialog. The plain tests call the static YearDirName and the setters directly. The dialog
 * tests install the dialog with UseDateDirDialog, register an OnModal handler that drives it once
 * it is shown, then call Execute(true), which returns whether the clerk confirmed. In these tests
 * the new values reach the TDateDir and AfterExecute runs only after a confirmation.
 */
#include "shell/DateDir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "WindowDriver.h"
#include "components/Globals.h"
#include "shell/InstitutionChoice.h"
#include "shell/ui/DateDirDialog.h"

TEST(DateDir, YearFolderStyles) {
    using S = TYearDirStyles;
    // With ysTwoYears the start month splits the calendar year. With start month 9, 15 March 2024
    // still belongs to the year that began in September 2023, giving 2023-2024, while 1 September
    // 2024 itself already opens 2024-2025.
    struct Case {
        S style;
        QDate date;
        int startMonth;
        const char *name;
    } cases[] = {
        {S::ysOneYear, QDate(2024, 2, 15), 1, "2024"},        {S::ysTwoYears, QDate(2024, 3, 15), 9, "2023-2024"},
        {S::ysTwoYears, QDate(2024, 10, 15), 9, "2024-2025"}, {S::ysTwoYears, QDate(2024, 9, 1), 9, "2024-2025"},
        {S::ysYearMonth, QDate(2024, 2, 5), 1, "202402"},     {S::ysYearMonthDay, QDate(2024, 2, 5), 1, "20240205"},
        {S::ysMonthDay, QDate(2024, 2, 5), 1, "0205"},
    };
    // The expected name is streamed as the failure message so that a failing row can be told apart
    // from the others.
    for (const Case &c : cases) EXPECT_EQ(TDateDir::YearDirName(c.style, c.date, c.startMonth), c.name) << c.name;
}

TEST(DateDir, StartMonthIsClampedAndSwitchesToTwoYears) {
    TDateDir d;
    // Out-of-range months are clamped into 1..12 rather than rejected: 0 becomes 1 and 20 becomes
    // 12. A start month of 1 leaves the one-year style.
    d.SetStartMonth(0);
    EXPECT_EQ(d.StartMonth(), 1);
    EXPECT_EQ(d.YearDirStyle(), TYearDirStyles::ysOneYear);
    d.SetStartMonth(20);
    EXPECT_EQ(d.StartMonth(), 12);
    // Setting 9 switches the style to two years, so YearDir follows the school-year rule straight
    // away.
    d.SetStartMonth(9);
    EXPECT_EQ(d.YearDirStyle(), TYearDirStyles::ysTwoYears);
    d.SetDate(QDate(2024, 3, 15));
    EXPECT_EQ(d.YearDir(), "2023-2024");
}

TEST(DateDir, PathRule) {
    TDateDir d;
    d.SetBasePath("/veri");
    d.SetDate(QDate(2024, 2, 15));
    d.SetDataDir("Okul");
    // A trailing slash is added to the base path when it is missing. DataPath is BasePath plus the
    // data folder, and YearPath is DataPath plus the year folder, each ending in a slash.
    EXPECT_EQ(d.BasePath(), "/veri/");
    EXPECT_EQ(d.DataPath(), "/veri/Okul/");
    EXPECT_EQ(d.YearDir(), "2024");
    EXPECT_EQ(d.YearPath(), "/veri/Okul/2024/");
    // Turning the year folder off empties YearDir, and YearPath falls back to DataPath.
    d.SetUseYearDir(false);
    EXPECT_EQ(d.YearDir(), "");
    EXPECT_EQ(d.YearPath(), "/veri/Okul/");
    d.SetUseYearDir(true);
    // Turning the data folder off likewise empties DataDir, so the year folder sits directly under
    // the base path.
    d.SetUseDataDir(false);
    EXPECT_EQ(d.DataDir(), "");
    EXPECT_EQ(d.DataPath(), "/veri/");
    EXPECT_EQ(d.YearPath(), "/veri/2024/");
    // An empty base path is the program's working folder.
    Globals::ProgDir = "/ev/velkora/";
    d.SetBasePath("");
    EXPECT_EQ(d.BasePath(), "/ev/velkora/");
}

TEST(DateDir, OfferedNamesDropEmptyAndExcludedNames) {
    TDateDir d;
    d.SetDataDir("Okul");
    d.SetCommonDir("Ortak");
    // OnReadDataDir supplies the raw folder names that OfferedNames then filters; it fills the
    // list passed by reference.
    d.OnReadDataDir = [](QStringList &l) {
        l = {"Zeytinli", "", "prgdata", "Çamlık", "DCU", "Okul", "ortak", "Cevizli"};
    };
    const QStringList names = d.OfferedNames();
    // The empty name, prgdata, DCU and the common folder are dropped regardless of case, so ortak
    // matches Ortak. The rest are sorted so that Çamlık follows Cevizli instead of landing after
    // Zeytinli, as a plain code-point sort would place it.
    EXPECT_EQ(names, QStringList({"Cevizli", "Çamlık", "Okul", "Zeytinli"}));
    // SelectedIndex finds the current data folder in the list: Okul is at index 2. A name that is
    // missing gives 0, the first entry.
    EXPECT_EQ(d.SelectedIndex(names), 2);
    d.SetDataDir("Yeni");
    EXPECT_EQ(d.SelectedIndex(names), 0);
    d.OnReadDataDir = [](QStringList &l) { l = {"PrgData"}; };
    // The current data folder is offered even when no folder of that name was read, while PrgData
    // is dropped just as prgdata was.
    EXPECT_EQ(d.OfferedNames(), QStringList({"Yeni"}));
}

TEST(DateDir, NamesThatKeepTheDialogOpen) {
    TDateDir d;
    // AcceptsName refuses the same names that OfferedNames drops, compared without regard to case.
    EXPECT_FALSE(d.AcceptsName(""));
    EXPECT_FALSE(d.AcceptsName("prgdata"));
    EXPECT_FALSE(d.AcceptsName("Dcu"));
    EXPECT_TRUE(d.AcceptsName("Işıklar"));
}

TEST(DateDir, BackslashBecomesTildeAndTheFolderMoves) {
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkdir("A\\B"));
    // NormalizeFolderName replaces the backslash with a tilde. When a folder with the old name
    // exists under the base path, it also renames that folder on disk.
    EXPECT_EQ(InstitutionChoice::NormalizeFolderName("A\\B", base.path()), "A~B");
    EXPECT_TRUE(QDir(base.path()).exists("A~B"));
    EXPECT_FALSE(QDir(base.path()).exists("A\\B"));
    // Without an old folder only the name changes.
    EXPECT_EQ(InstitutionChoice::NormalizeFolderName("C\\D", base.path()), "C~D");
    EXPECT_EQ(InstitutionChoice::NormalizeFolderName("Okul", base.path()), "Okul");
}

TEST(DateDir, CreateDirsMakesTheFoldersAsked) {
    QTemporaryDir base;
    TDateDir d;
    d.SetBasePath(base.path());
    d.SetDataDir("Okul");
    d.SetDate(QDate(2024, 5, 1));
    d.CreateYearDir = true;
    int after = 0;
    d.AfterExecute = [&] { ++after; };
    // Execute(false) runs without the dialog. With CreateYearDir set it creates the data and year
    // folders under the base path, and still calls AfterExecute once.
    EXPECT_TRUE(d.Execute(false));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(QDir(base.path()).exists("Okul/2024"));
}

namespace {
// Each dialog test starts from a TDateDir whose folder list holds two names, with Okul current,
// and counts the AfterExecute calls.
struct DialogFixture : ::testing::Test {
    void SetUp() override {
        d.SetBasePath(base.path());
        d.SetDate(QDate(2024, 2, 15));
        d.SetDataDir("Okul");
        d.OnReadDataDir = [](QStringList &l) { l = {"Okul", "Çamlık"}; };
        d.AfterExecute = [this] { ++after; };
        // UseDateDirDialog makes Execute(true) show a TDateDirDialog for d.
        UseDateDirDialog(d);
    }
    QTemporaryDir base;
    TDateDir d;
    int after = 0;
};
}  // namespace

TEST_F(DialogFixture, ClerkTypesANewNameAndConfirms) {
    // The handler returns false for any modal widget that is not the dialog, leaving that widget
    // untouched.
    OnModal([this](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        EXPECT_EQ(f->windowTitle(), "Tarih ve Veritabanı Belirleme");
        EXPECT_EQ(f->DataDirCombo()->count(), 2);
        EXPECT_EQ(f->DataDirCombo()->currentText(), "Okul");
        EXPECT_EQ(f->width(), 300);
        Snapshot(f, "DateDir");
        // The new date and the typed name are taken only when Return confirms the dialog. Execute
        // then writes them back, so YearPath is built from the typed name and the year 2023.
        f->DateEdit()->setDate(QDate(2023, 2, 15));
        QLineEdit *edit = f->DataDirCombo()->lineEdit();
        edit->selectAll();
        TypeText(edit, "Güneşli İlçe");
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    });
    EXPECT_TRUE(d.Execute(true));
    EXPECT_EQ(after, 1);
    EXPECT_EQ(d.DataDir(), "Güneşli İlçe");
    EXPECT_EQ(d.Date(), QDate(2023, 2, 15));
    EXPECT_EQ(d.YearPath(), d.BasePath() + "Güneşli İlçe/2023/");
}

TEST_F(DialogFixture, ExcludedNameKeepsTheDialogOpenUntilCancelled) {
    OnModal([this](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        QLineEdit *edit = f->DataDirCombo()->lineEdit();
        edit->selectAll();
        TypeText(edit, "prgdata");
        // First an excluded name and then an empty one are refused by OK without closing the
        // dialog. Only Cancel ends it; Execute then returns false, AfterExecute never runs and the
        // data folder keeps its old name.
        QTest::mouseClick(f->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        edit->clear();
        QTest::mouseClick(f->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->CancelButton(), Qt::LeftButton);
        return true;
    });
    EXPECT_FALSE(d.Execute(true));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(d.DataDir(), "Okul");
}

TEST_F(DialogFixture, WithoutCancelOnlyOkCloses) {
    // With CanCancel false the Cancel button is disabled and Escape does not close the dialog, so
    // OK is the only way out.
    d.CanCancel = false;
    OnModal([](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        EXPECT_FALSE(f->CancelButton()->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->OkButton(), Qt::LeftButton);
        return true;
    });
    EXPECT_TRUE(d.Execute(true));
}

TEST_F(DialogFixture, AddedControlGrowsTheDialogAndKeepsTheButtonsAtTheBottom) {
    TDateDirDialog *f = DateDirDialog(d);
    const int h = f->height();
    const int fromBottom = f->height() - f->OkButton()->geometry().bottom();
    auto *extra = new QWidget;
    // AddControl places the widget between the name field and the buttons. It grows the dialog by
    // the given height plus LineSpacing and moves the buttons down by the same amount, so their
    // distance from the bottom edge is kept.
    f->AddControl(extra, 17);
    EXPECT_EQ(f->height(), h + 17 + TDateDir::LineSpacing);
    EXPECT_EQ(f->height() - f->OkButton()->geometry().bottom(), fromBottom);
    EXPECT_GT(f->OkButton()->y(), extra->geometry().bottom());
    EXPECT_GT(extra->y(), f->DataDirCombo()->geometry().bottom());
}
