/*
 * Tests two institution windows offscreen, the union window TSendika and the pension window
 * TBesBilgileri. SetUp opens an institution year with unions 3 and 8, plus a month amount of
 * 1202.5 for union 3. open builds either window with the module, the PrgData folder and 5, the
 * month whose amounts the window edits. Union names go to the data database and month amounts to
 * the year database, so each check queries the database that holds the column it reads.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>

#include "../common/TestEnv.h"
#include "WindowDriver.h"
#include "components/ui/DBEdit.h"
#include "records/ui/fBesBilgileri.h"
#include "records/ui/fSendika.h"
#include "storage/EdbTables.h"

namespace {

class KurumWindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        OpenInstitutionYear();
        AddUnions({{3, "Eğitim-Bir"}, {8, "Kamu-Sen"}}, {{3, 5, 1202.5}});
    }
    QString value(TEdbDatabase &db, const QString &sql) {
        QSqlQuery q = db.Exec(sql);
        return q.next() ? (q.value(0).isNull() ? "-" : q.value(0).toString()) : "<none>";
    }
    template <class W>
    std::unique_ptr<W> open() {
        // The 5 is the month: amounts saved by the window are stored with IslemAyi = 5.
        auto w = std::make_unique<W>(*module, homePath() + "PrgData/", 5);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
};

TEST_P(KurumWindowTest, TheClerkAddsAUnionWithItsMonthTotal) {
    auto w = open<TSendika>();
    EXPECT_EQ(w->windowTitle(), "Sendika Bilgileri");
    EXPECT_EQ(w->NumaraEdit()->text(), "3");
    // The stored 1202.5 is shown with a dot for thousands and a comma for decimals.
    EXPECT_EQ(w->TutarEdit()->text(), "1.202,50");
    EXPECT_EQ(w->SayiLabel()->text(), "2 kayıt var");
    EXPECT_EQ(w->Action("KayitArama")->toolTip(), "Sendika Adı ile arama (F3)");

    // Typing an unused number starts a new union, so the name field empties.
    TypeOver(w->NumaraEdit(), "12");
    EXPECT_EQ(w->Edit("SendikaAdi")->text(), "");
    TypeOver(w->Edit("SendikaAdi"), "Büro-İş");
    TypeOver(w->Edit("Ekonomik"), "03.1");
    TypeOver(w->TutarEdit(), "75,25");
    PressKey(w.get(), Qt::Key_F2);
    EXPECT_EQ(value(module->DBDataDir, "SELECT SendikaAdi FROM \"Sendika\" WHERE SenKayitNo = 12"), "Büro-İş");
    // The amount typed as "75,25" is stored as the number 75.25 in the year database.
    EXPECT_EQ(value(module->DBYearDir, "SELECT KesTutari FROM \"SenKes\" WHERE SenKayitNo = 12 AND IslemAyi = 5"),
              "75.25");
    EXPECT_EQ(w->SayiLabel()->text(), "3 kayıt var");
    // After a save the focus returns to the number field for the next entry.
    EXPECT_EQ(QApplication::focusWidget(), w->NumaraEdit());

    // Not an amount, and a name longer than its column: refused, each named.
    QString seen;
    AnswerMessage("Kesinti Tutarı", QMessageBox::Ok, &seen);
    TypeOver(w->TutarEdit(), "yetmiş");
    EXPECT_TRUE(seen.contains("bir tutar olmalı")) << seen.toStdString();
    TypeOver(w->TutarEdit(), "80");
    // Forty-one Ş letters: each letter counts as one character against the 40-character limit.
    TypeOver(w->Edit("SendikaAdi"), QString(41, QChar(u'Ş')));
    AnswerMessage("SendikaAdi", QMessageBox::Ok, &seen);
    PressKey(w.get(), Qt::Key_F2);
    EXPECT_TRUE(seen.contains("\"SendikaAdi\" en çok 40 karakter olabilir")) << seen.toStdString();
    EXPECT_EQ(value(module->DBDataDir, "SELECT SendikaAdi FROM \"Sendika\" WHERE SenKayitNo = 12"), "Büro-İş");
    // Neither table changed on the refused save: the earlier name and amount remain.
    EXPECT_EQ(value(module->DBYearDir, "SELECT KesTutari FROM \"SenKes\" WHERE SenKayitNo = 12"), "75.25");

    // F5 goes back and drops what was not stored.
    PressKey(w.get(), Qt::Key_F5);
    // F5 moves from union 12 to union 8, dropping the unsaved edits; union 8 has no amount for the
    // month, so the field is empty.
    EXPECT_EQ(w->NumaraEdit()->text(), "8");
    EXPECT_EQ(w->TutarEdit()->text(), "");
}

TEST_P(KurumWindowTest, DeletingAsksFirst) {
    auto w = open<TSendika>();
    QString seen;
    AnswerMessage("Onaylıyor musunuz?", QMessageBox::No, &seen);
    PressKey(w.get(), Qt::Key_F4);
    EXPECT_EQ(seen, "Bu sendika kaydı silinecek!\nOnaylıyor musunuz?");
    EXPECT_EQ(value(module->DBDataDir, "SELECT COUNT(*) FROM \"Sendika\""), "2");
    AnswerMessage("Onaylıyor musunuz?", QMessageBox::Yes, &seen);
    PressKey(w.get(), Qt::Key_F4);
    // Yes removes union 3 and its only month row, and the window moves on to union 8.
    EXPECT_EQ(value(module->DBDataDir, "SELECT COUNT(*) FROM \"Sendika\""), "1");
    EXPECT_EQ(value(module->DBYearDir, "SELECT COUNT(*) FROM \"SenKes\""), "0");
    EXPECT_EQ(w->SayiLabel()->text(), "1 kayıt var");
    EXPECT_EQ(w->NumaraEdit()->text(), "8");
}

// Every toolbar command shows in the window as it opens, none behind the
// toolbar's overflow arrow.
TEST_P(KurumWindowTest, EveryCommandOfTheToolbarIsShown) {
    auto sendika = open<TSendika>();
    auto bes = open<TBesBilgileri>();
    // Both windows are dialogs, so one loop checks each of their toolbars.
    for (QDialog *w : {static_cast<QDialog *>(sendika.get()), static_cast<QDialog *>(bes.get())}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        auto *bar = w->findChild<QToolBar *>();
        ASSERT_NE(bar, nullptr);
        for (QAction *a : bar->actions()) {
            if (a->isSeparator()) continue;
            QWidget *button = bar->widgetForAction(a);
            ASSERT_NE(button, nullptr) << a->objectName().toStdString();
            EXPECT_TRUE(button->isVisible()) << a->objectName().toStdString();
            // The bottom-right corner of each button, mapped into the window, must lie inside the
            // window's rect, so no button is clipped.
            EXPECT_TRUE(w->rect().contains(button->mapTo(w, button->rect().bottomRight())))
                << a->objectName().toStdString();
        }
    }
    Snapshot(sendika.get(), "Sendika");
    Snapshot(bes.get(), "BesBilgileri");
}

TEST_P(KurumWindowTest, PensionDefaultsCopiedByTheChosenGroup) {
    // Two pension rows in the root database; only 101 is expected to be copied for the chosen
    // group.
    module->DBRootDir.Exec("INSERT INTO \"BesBil\" (BesKayitNo, BesKurumAdi) VALUES (101, 'İşçi A'), (201, 'Memur A')");
    auto w = open<TBesBilgileri>();
    EXPECT_EQ(w->windowTitle(), "BES Kurum Bilgileri");
    ASSERT_EQ(w->GrupCombo()->count(), 3);
    EXPECT_EQ(w->GrupCombo()->currentText(), "İşçiler için olanlar");
    // Answers only the group confirmation dialog by clicking "Evet", leaving other modals to other
    // handlers.
    OnModal([&](QWidget *m) {
        if (m != w->GrupDialog()) return false;
        for (QAbstractButton *b : m->findChild<QDialogButtonBox *>()->buttons())
            if (b->text() == "Evet") b->click();
        return true;
    });
    w->Action("BtnGuncelle")->trigger();
    // The data database holds only 101, and the window shows it as its one record.
    EXPECT_EQ(value(module->DBDataDir, "SELECT BesKayitNo FROM \"BesBil\""), "101");
    EXPECT_EQ(w->NumaraEdit()->text(), "101");
    EXPECT_EQ(w->SayiLabel()->text(), "1 kayıt var");
    EXPECT_EQ(w->Edit("BesKurumAdi")->text(), "İşçi A");
}

}  // namespace

// Runs every test of the fixture once on each engine.
VELKORA_ON_BOTH_ENGINES(KurumWindowTest);
