/*
 * Tests the TDefKayitlar grid window offscreen against a root database seeded with three DefKod
 * rows. Cell edits reach the table only when the save action runs. A value too long for its column
 * is refused by name and not cut. A row added past the end is numbered by the database, and a line
 * changed meanwhile through another connection keeps that change. The file exported by a toolbar
 * double-click imports back, while a file with a bad line changes nothing. SetUp must create the
 * database and tables before open builds the window on them.
 */
#include "records/ui/fDefKayitlar.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "../common/TestEnv.h"
#include "WindowDriver.h"
#include "storage/EdbTables.h"

namespace {

class DefKayitlarWindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        // The root database and its tables must exist before the seed insert below can run.
        module->DatabaseCreate(module->DBRootDir, QString());
        CreateRootTables(module->DBRootDir);
        // IslemNo 1 has two lines (SiraNo 0 and 1) and IslemNo 2 has one, so the grid starts with
        // three rows and a line added later is expected to get IslemNo 3.
        root().Exec(
            "INSERT INTO \"DefKod\" (IslemNo, SiraNo, HesapNo, IslemCesidi) VALUES (1, 0, '100', 'Maaş'), "
            "(1, 1, '333', 'Kesinti'), (2, 0, '102', 'Fark')");
        // The window receives this folder and writes DefKodlar.csv into it, so it is created
        // before any window opens.
        dir = homePath() + "PrgData/";
        QDir().mkpath(dir);
    }
    TEdbDatabase &root() { return module->DBRootDir; }
    std::unique_ptr<TDefKayitlar> open() {
        auto w = std::make_unique<TDefKayitlar>(root(), dir, VarsayilanTurleri::NakitKodlari());
        w->show();
        w->activateWindow();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Types into a grid cell as a clerk does: select, type, Enter.
    static void typeCell(TDefKayitlar &w, int row, int col, const QString &text) {
        w.activateWindow();
        // An ASSERT in this helper returns only from the helper, so the calling test goes on after
        // a failure here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTableView *g = w.Grid();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, col));
        QTest::keyClick(g, Qt::Key_F2);
        // The cell editor is found as the focused widget; if F2 opened no line edit this is null
        // and the helper stops.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Ctrl+A selects the old text so the typed text replaces it instead of being appended.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        TypeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);  // the grid commits an edit after the key
    }
    QString value(const QString &sql) {
        QSqlQuery q = root().Exec(sql);
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    QString dir;
};

TEST_P(DefKayitlarWindowTest, TheClerkEditsAndStoresALine) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Varsayılan Nakit Kodları");
    EXPECT_EQ(w->AktarAction()->toolTip(), "Kaynak Dosyadaki Kayıtları Aktar");
    EXPECT_EQ(w->Grid()->model()->headerData(5, Qt::Horizontal).toString(), "IslemCesidi");
    EXPECT_EQ(w->Grid()->model()->rowCount(), 3);
    // Row 1 is the seeded line IslemNo 1, SiraNo 1, and column 5 is IslemCesidi, as the header
    // check above shows.
    typeCell(*w, 1, 5, "Sendika aidatı");
    w->KaydetAction()->trigger();
    EXPECT_EQ(value("SELECT IslemCesidi FROM \"DefKod\" WHERE IslemNo = 1 AND SiraNo = 1"), "Sendika aidatı");

    // Too long for the column: refused with the column's name, nothing cut.
    QString seen;
    // The answer is registered before the edit, because the message box is modal and would
    // otherwise block the typing helper.
    AnswerMessage("HesapNo", QMessageBox::Ok, &seen);
    typeCell(*w, 0, 2, "12345");
    // "12345" has five characters, one over the column's limit of 4.
    EXPECT_TRUE(seen.contains("\"HesapNo\" en çok 4 karakter olabilir")) << seen.toStdString();
    w->KaydetAction()->trigger();
    // After a save the seeded "100" is still stored: the refused value was neither kept nor
    // shortened to "1234".
    EXPECT_EQ(value("SELECT HesapNo FROM \"DefKod\" WHERE IslemNo = 1 AND SiraNo = 0"), "100");

    // A new line at the end, numbered by the database.
    w->Grid()->setCurrentIndex(w->Grid()->model()->index(2, 0));
    // Down on the last row appends a fourth, empty row.
    QTest::keyClick(w->Grid(), Qt::Key_Down);
    ASSERT_EQ(w->Grid()->model()->rowCount(), 4);
    typeCell(*w, 3, 5, "Yeni satır");
    w->KaydetAction()->trigger();
    EXPECT_EQ(value("SELECT IslemNo FROM \"DefKod\" WHERE IslemCesidi = 'Yeni satır'"), "3");
    // Saving keeps four rows, so the stored new line is not shown twice.
    EXPECT_EQ(w->Grid()->model()->rowCount(), 4);
}

TEST_P(DefKayitlarWindowTest, ALineChangedByAnotherUserIsShownAsTheyLeftIt) {
    // A second connection stands in for another user working on the same tables.
    TEdbDatabase other{"OtherUser"};
    module->DatabaseCreate(other, QString());
    auto w = open();
    // The change comes after the window has loaded, so the grid still holds "Fark" when the clerk
    // types over it.
    other.Exec("UPDATE \"DefKod\" SET IslemCesidi = 'Başkası' WHERE IslemNo = 2");
    typeCell(*w, 2, 5, "Benim");
    w->KaydetAction()->trigger();
    EXPECT_EQ(value("SELECT IslemCesidi FROM \"DefKod\" WHERE IslemNo = 2"), "Başkası");
    EXPECT_EQ(w->Grid()->model()->index(2, 5).data().toString(), "Başkası");
}

TEST_P(DefKayitlarWindowTest, FileWrittenByDoubleClickAndImportedBack) {
    auto w = open();
    QString seen;
    AnswerMessage("3 kayıt", QMessageBox::Ok, &seen);
    // The export is triggered by a double click 5 pixels inside the toolbar's right edge.
    QTest::mouseDClick(w->ToolBar(), Qt::LeftButton, {}, QPoint(w->ToolBar()->width() - 5, 5));
    EXPECT_TRUE(seen.contains("DefKodlar.csv")) << seen.toStdString();
    ASSERT_TRUE(QFile::exists(dir + "DefKodlar.csv"));

    // Deleting IslemNo 2 leaves two rows, so an import that restores three is visible in the
    // count.
    root().Exec("DELETE FROM \"DefKod\" WHERE IslemNo = 2");
    // "No" leaves the table alone.
    AnswerMessage("Devam etmek istiyor musunuz?", QMessageBox::No, &seen);
    w->AktarAction()->trigger();
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"DefKod\""), "2");
    AnswerMessage("Devam etmek istiyor musunuz?", QMessageBox::Yes, &seen);
    w->AktarAction()->trigger();
    // seen holds the text of the last confirmation, which is the one answered Yes.
    EXPECT_EQ(seen,
              "Var olan kayıtlar silinecek ve kaynak\ndosyadaki kayıtlar aktarılacak!\n\nDevam etmek istiyor musunuz?");
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"DefKod\""), "3");
    EXPECT_EQ(w->Grid()->model()->rowCount(), 3);
    // Row 2 shows "Fark" again, read back from the exported file.
    EXPECT_EQ(w->Grid()->model()->index(2, 5).data().toString(), "Fark");

    // A file with a bad line: the clerk is told which, and nothing changes.
    QFile f(dir + "DefKodlar.csv");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("IslemNo;HesapNo\n9;1\n10;99999\n");
    f.close();
    QString error;
    // Two answers are queued: one for the error naming the line and one for the confirmation
    // before the import.
    AnswerMessage("Satır 3", QMessageBox::Ok, &error);
    AnswerMessage("Devam etmek istiyor musunuz?", QMessageBox::Yes, &seen);
    w->AktarAction()->trigger();
    EXPECT_TRUE(error.contains("Hiçbir kayıt değiştirilmedi.")) << error.toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM \"DefKod\""), "3");
}

}  // namespace

// Runs every test of the fixture once on each engine.
VELKORA_ON_BOTH_ENGINES(DefKayitlarWindowTest);
