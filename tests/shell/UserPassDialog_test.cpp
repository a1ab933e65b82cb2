/*
 * Drives the real password dialog through the shared checker, the way a clerk would. Each test
 * points the program folder at a fresh temporary folder, so the password store starts empty.
 * whenShown queues steps before a blocking call such as ShowUserPassDialog or CheckUserPassword
 * opens the modal dialog, and that dialog's own event loop runs them. The tests then read the file
 * back to see what was written. The last test also runs the whole program against a store that
 * cannot be read.
 */
#include "shell/ui/UserPassDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "components/Globals.h"
#include "shell/ui/Program.h"

namespace {
// Types text key by key; Turkish letters go as text of an unknown key, since
// the key-name table of the test library has none of them.
void typeText(QWidget *w, const QString &text) {
    // Key_unknown with the character as event text lets the line edit insert the letter as typed.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Focus plus select-all makes the Delete key clear the whole field, so the typed text replaces
// what was there instead of being added to it.
void replaceText(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// Runs the steps, one per event-loop turn, on the password dialog that is
// open at that moment.
void whenShown(QList<std::function<void(TUserPassDialog *)>> steps) {
    // An empty list schedules nothing, which also ends the chain of steps.
    if (steps.isEmpty()) return;
    // The lambda owns its own copy of the list and is mutable so takeFirst can shrink it. A zero
    // timeout fires on the next event-loop turn, which is inside the modal loop of the dialog
    // opened right after this call.
    QTimer::singleShot(0, [steps]() mutable {
        auto *d = qobject_cast<TUserPassDialog *>(QApplication::activeModalWidget());
        // If no dialog is found, the remaining steps are dropped along with this one.
        if (!d) {
            ADD_FAILURE() << "no password dialog is open";
            return;
        }
        const auto step = steps.takeFirst();
        step(d);
        // The rest is queued only after this step has returned. A step that opens a message box or
        // leaves the dialog open still lets the next step run once control is back in the dialog's
        // loop.
        whenShown(steps);
    });
}

class UserPassDialogTest : public ::testing::Test {
protected:
    // Each test gets an empty store in its own temporary folder.
    void SetUp() override {
        // The trailing slash is needed because pwdFile joins the file name straight onto ProgDir.
        Globals::ProgDir = home.path() + "/";
        Globals::ProgName = "Velkora";
        // Switching the shared checker to another group name and back drops the user remembered by
        // an earlier test. Without this, preselection would depend on the order in which tests
        // run.
        PassChecker1().SetDatabase("-");  // forget the user of an earlier test
        PassChecker1().SetDatabase("");
    }
    QString pwdFile() const { return Globals::ProgDir + "Velkora.pwd"; }
    // Assumes the dialog opens ready for a new name and password, as it does on an empty store.
    // Return on the new-password field accepts the dialog.
    void addUser(const QString &user, const QString &password) {
        whenShown({[=](TUserPassDialog *d) {
            // Select-all makes the typed name replace whatever the box shows first.
            d->UserBox()->lineEdit()->selectAll();
            typeText(d->UserBox()->lineEdit(), user);
            replaceText(d->NewPassEdit(), password);
            QTest::keyClick(d->NewPassEdit(), Qt::Key_Return);
        }});
        // Blocks until the queued step closes the dialog.
        ShowUserPassDialog(nullptr);
    }
    QTemporaryDir home;
};
}  // namespace

TEST_F(UserPassDialogTest, Layout) {
    // The dialog is built around a local checker whose file does not exist, so it opens in its
    // empty-store state without the shared checker.
    TPassChecker logic;
    logic.FileName = pwdFile();
    TUserPassDialog d(logic);
    // Prepare must run before show for the sizes and captions below to be in place.
    d.Prepare();
    d.show();
    EXPECT_EQ(d.windowTitle().toStdString(), "Kullanıcı Şifresi");
    EXPECT_EQ(d.size(), QSize(300, 132));
    EXPECT_EQ(d.UserBox()->geometry(), QRect(101, 12, 187, 21));
    EXPECT_EQ(d.CurPassEdit()->geometry(), QRect(101, 37, 187, 21));
    EXPECT_EQ(d.NewPassEdit()->geometry(), QRect(101, 62, 187, 21));
    EXPECT_EQ(d.OkButton()->geometry(), QRect(18, 95, 75, 25));
    EXPECT_EQ(d.CancelButton()->geometry(), QRect(207, 95, 75, 25));
    EXPECT_EQ(d.DeleteButton()->geometry(), QRect(112, 95, 75, 25));
    EXPECT_EQ(d.OkButton()->text().toStdString(), "Tamam");
    EXPECT_EQ(d.CancelButton()->text().toStdString(), "Vazgeç");
    EXPECT_EQ(d.DeleteButton()->text().toStdString(), "Sil");
    EXPECT_TRUE(d.OkButton()->isDefault());
    // Delete is only offered after a password has been verified.
    EXPECT_FALSE(d.DeleteButton()->isVisible());
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(221, 238, 255));
    EXPECT_EQ(d.UserBox()->lineEdit()->maxLength(), 40);
    EXPECT_EQ(d.UserBox()->maxVisibleItems(), 20);
    EXPECT_EQ(d.CurPassEdit()->maxLength(), 20);
    EXPECT_EQ(d.CurPassEdit()->echoMode(), QLineEdit::Password);
    const QStringList labels = {"Kullanıcı Adı....", "Geçerli Şifre....", "Yeni Şifre......."};
    int found = 0;
    // Every label must sit in the left column, but only the three captions are counted. Other
    // labels may exist, as long as they are also placed in that column.
    for (QLabel *l : d.findChildren<QLabel *>()) {
        found += labels.contains(l->text());
        EXPECT_EQ(l->x(), 12);
        EXPECT_EQ(l->height(), 15);
    }
    EXPECT_EQ(found, 3);
}

TEST_F(UserPassDialogTest, DoubleClickRevealsAndHidesAPassword) {
    TPassChecker logic;
    // A listed user puts the dialog in its verify state, so the current-password field is enabled
    // and accepts typing.
    logic.Fields.UserList = {"Ali"};
    TUserPassDialog d(logic);
    d.Prepare();
    d.show();
    QLineEdit *e = d.CurPassEdit();
    typeText(e, "şifre");
    QTest::mouseDClick(e, Qt::LeftButton);
    EXPECT_EQ(e->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(e->displayText().toStdString(), "şifre");
    QTest::mouseDClick(e, Qt::LeftButton);
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    // Hidden again, the field shows mask characters instead of the letters.
    EXPECT_NE(e->displayText().toStdString(), "şifre");
}

// Walks one store through its life: empty, first user added, then a login with a wrong and then a
// right password.
TEST_F(UserPassDialogTest, ClerkSetsUpUsersAndLogsIn) {
    // No user yet: the start is not guarded.
    EXPECT_TRUE(CheckUserPassword(nullptr));

    // "Kullanıcı Şifresi" on an empty store asks only for a name and a password.
    whenShown({[](TUserPassDialog *d) {
        EXPECT_FALSE(d->CurPassEdit()->isEnabled());
        EXPECT_TRUE(d->NewPassEdit()->isEnabled());
        typeText(d->UserBox()->lineEdit(), "Ayşe Yılmaz");
        QTest::keyClick(d->UserBox()->lineEdit(), Qt::Key_Return);  // no password yet: stays open
        EXPECT_TRUE(d->isVisible());
        typeText(d->NewPassEdit(), "Gizli-Şifre");
        d->grab().save(QStringLiteral(VELKORA_BINARY_DIR "/UserPassDialog-first.png"));
        QTest::keyClick(d->NewPassEdit(), Qt::Key_Return);
    }});
    // The store is empty, so the dialog opens for adding and the queued step fills it in.
    ShowUserPassDialog(nullptr);
    QFile f(pwdFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(f.readAll());
    // Only the name and an argon2id hash are stored. The clear password must not appear anywhere
    // in the file.
    EXPECT_TRUE(stored.contains("Ayşe Yılmaz=$argon2id$"));
    EXPECT_FALSE(stored.contains("Gizli"));

    // The start now asks; a wrong password is said and keeps the dialog open.
    QString refused;
    // Two steps: a wrong password (different case) and then the right one. The second step runs
    // only after the warning box has been closed.
    whenShown({[&refused](TUserPassDialog *d) {
                   EXPECT_FALSE(d->NewPassEdit()->isVisible());
                   EXPECT_EQ(d->UserBox()->currentText().toStdString(), "Ayşe Yılmaz");
                   EXPECT_EQ(d->focusWidget(), d->CurPassEdit());
                   typeText(d->CurPassEdit(), "gizli-şifre");
                   d->grab().save(QStringLiteral(VELKORA_BINARY_DIR "/UserPassDialog-check.png"));
                   // The click below opens a modal warning that blocks. This closer is queued
                   // first so that it runs inside the warning's own loop, records its title and
                   // text, and accepts it.
                   QTimer::singleShot(0, [&refused] {
                       if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                           refused = box->windowTitle() + '|' + box->text();
                           box->accept();
                       }
                   });
                   QTest::mouseClick(d->OkButton(), Qt::LeftButton);
               },
               [](TUserPassDialog *d) {
                   EXPECT_TRUE(d->isVisible());
                   // A refused password is cleared from the field, so replaceText starts from an
                   // empty field.
                   EXPECT_TRUE(d->CurPassEdit()->text().isEmpty());
                   replaceText(d->CurPassEdit(), "Gizli-Şifre");
                   QTest::keyClick(d->CurPassEdit(), Qt::Key_Return);
               }});
    // A user now exists, so the start shows the dialog with the last user preselected and focus on
    // the current-password field.
    EXPECT_TRUE(CheckUserPassword(nullptr));
    EXPECT_EQ(PassChecker1().Username().toStdString(), "Ayşe Yılmaz");
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Dikkat|Şifre yanlış: “Ayşe Yılmaz”"))) << refused.toStdString();

    // Cancel, Escape and the close box end the start.
    whenShown({[](TUserPassDialog *d) { QTest::mouseClick(d->CancelButton(), Qt::LeftButton); }});
    EXPECT_FALSE(CheckUserPassword(nullptr));
    whenShown({[](TUserPassDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }});
    EXPECT_FALSE(CheckUserPassword(nullptr));
    whenShown({[](TUserPassDialog *d) { d->close(); }});
    EXPECT_FALSE(CheckUserPassword(nullptr));
}

// Starts from an empty store, so addUser creates Ali. The next opening is then in its verify
// state.
TEST_F(UserPassDialogTest, ClerkAddsAndDeletesUsers) {
    addUser("Ali", "bir");
    whenShown({[](TUserPassDialog *d) {
                   EXPECT_TRUE(d->CurPassEdit()->isEnabled());
                   EXPECT_FALSE(d->NewPassEdit()->isEnabled());
                   EXPECT_FALSE(d->DeleteButton()->isVisible());
                   typeText(d->CurPassEdit(), "bir");
                   QTest::keyClick(d->CurPassEdit(), Qt::Key_Return);
               },
               [](TUserPassDialog *d) {
                   // Verified: now a name and a new password, or Delete.
                   EXPECT_FALSE(d->CurPassEdit()->isEnabled());
                   EXPECT_TRUE(d->NewPassEdit()->isEnabled());
                   EXPECT_TRUE(d->DeleteButton()->isVisible());
                   EXPECT_EQ(d->focusWidget(), d->UserBox());
                   typeText(d->UserBox()->lineEdit(), "Çağla");
                   replaceText(d->NewPassEdit(), "iki");
                   d->grab().save(QStringLiteral(VELKORA_BINARY_DIR "/UserPassDialog-edit.png"));
                   QTest::mouseClick(d->OkButton(), Qt::LeftButton);
               }});
    // The first step verifies Ali, and the dialog stays open in its edit state. The second step
    // adds Çağla.
    ShowUserPassDialog(nullptr);

    // A separate checker reads the same file, so these checks prove what reached the disk, not
    // what the dialog holds in memory.
    TPassChecker probe;
    probe.FileName = pwdFile();
    probe.Fields.UserName = "Çağla";
    probe.Fields.CurPass = "iki";
    EXPECT_TRUE(probe.CheckPassword(false));

    // Deleting both users through the list of the box.
    for (const QString name : {"Ali", "Çağla"}) {
        whenShown({[](TUserPassDialog *d) {
                       d->UserBox()->setCurrentText("Çağla");
                       replaceText(d->CurPassEdit(), "iki");
                       QTest::mouseClick(d->OkButton(), Qt::LeftButton);
                   },
                   [name](TUserPassDialog *d) {
                       d->UserBox()->setCurrentIndex(d->UserBox()->findText(name));
                       QTest::mouseClick(d->DeleteButton(), Qt::LeftButton);
                   }});
        ShowUserPassDialog(nullptr);
        if (name == "Ali") {
            // Deleting Ali must leave Çağla's entry usable.
            EXPECT_TRUE(probe.CheckPassword(false));
        }
    }
    QFile f(pwdFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only the header of the unnamed group and its line break remain.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), "[]\r\n");
    EXPECT_TRUE(CheckUserPassword(nullptr));  // nobody left: no question at the start
}

// Closes the "Dikkat" box open at the next event-loop turn and hands back its text.
static void closeWarning(QString *text) {
    // Must be called before the blocking call. The zero timeout then fires inside the message
    // box's modal loop.
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is open";
            return;
        }
        *text = box->windowTitle() + '|' + box->text();
        box->accept();
    });
}

// A folder with the store's name cannot be read as a file. It must be treated as a failure, not as
// an empty store that lets everyone in.
TEST_F(UserPassDialogTest, UnreadableStoreEndsTheStart) {
    ASSERT_TRUE(QDir().mkpath(pwdFile()));
    QString shown;
    closeWarning(&shown);
    // The failure is reported in a "Dikkat" box and the start is refused.
    EXPECT_FALSE(CheckUserPassword(nullptr));
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Dikkat|Şifre dosyası okunamadı"))) << shown.toStdString();

    // The program ends with the box and a failure status, before any window.
    const QByteArray savedHome = qgetenv("VELKORA_HOME");
    // RunProgram finds its folder through this variable, so it reaches the same unreadable store.
    qputenv("VELKORA_HOME", home.path().toUtf8());
    shown.clear();
    closeWarning(&shown);
    // Status 1 and the box naming the store file are expected before any main window is shown.
    EXPECT_EQ(RunProgram(*qApp), 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("Velkora.pwd"))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Dikkat|Şifre dosyası okunamadı"))) << shown.toStdString();
    if (savedHome.isNull())
        qunsetenv("VELKORA_HOME");
    else
        qputenv("VELKORA_HOME", savedHome);
}
