/*
 * Tests the password rules of TPassChecker without any window. A clerk function stands in for the
 * dialog: it fills TUserPassFields and presses buttons through DialogClose, and records whether
 * each press closed the dialog. Each test keeps its store as Velkora.pwd in its own temporary
 * folder. The tests then check the file text, argon2id hashes, one group of users per database
 * name, a master password kept in an ini file, and the hooks run around a check.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/PassChecker.h"

namespace {
// An unopenable or missing file reads as an empty string, so content checks fail instead of
// erroring.
QString readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One press of a button after filling some fields, as a clerk would.
struct Press {
    std::function<void(TUserPassFields &)> fill;
    // Copied into a local before each press, because DialogClose takes the button by non-const
    // reference and the value it leaves there decides the result.
    TPassButton button;
    // The result DialogClose is expected to return for this press.
    bool closes;
};

// A presenter without a window: opens the dialog, plays the presses and
// checks after each whether the dialog stayed open.
std::function<bool(TUserPass &)> clerk(QList<Press> presses, int *shown = nullptr) {
    return [presses, shown](TUserPass &u) {
        if (shown) ++*shown;
        u.DialogShow();
        for (const Press &p : presses) {
            if (p.fill) p.fill(u.Fields);
            TPassButton b = p.button;
            const bool closed = u.DialogClose(b);
            EXPECT_EQ(closed, p.closes);
            // The run's result is true only when the button left after the closing press is Ok.
            if (closed) return b == TPassButton::Ok;
        }
        ADD_FAILURE() << "the dialog was left open";
        return false;
    };
}

// All three fields are overwritten on each press, so a password from an earlier press never
// carries over. NewPass defaults to empty.
auto fill(QString user, QString cur, QString neu = QString()) {
    return [=](TUserPassFields &f) {
        f.UserName = user;
        f.CurPass = cur;
        f.NewPass = neu;
    };
}

class PassCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir.path() + "/Velkora.pwd";
        checker.FileName = file;
    }
    // Stores users through the add-or-delete run, starting from an empty store.
    void addFirstUsers() {
        checker.Presenter = clerk({{fill("Ayşe", "", "Gizli1"), TPassButton::Ok, true}});
        ASSERT_TRUE(checker.AddOrDelUserPass());
        checker.Presenter = clerk(
            {{fill("Ayşe", "Gizli1"), TPassButton::Ok, false}, {fill("Mehmet", "", "Şifre2"), TPassButton::Ok, true}});
        ASSERT_TRUE(checker.AddOrDelUserPass());
    }
    // Sets the fields directly and calls CheckPassword(false), the form these tests use to check a
    // name and password without a dialog run.
    bool check(const QString &user, const QString &password) {
        checker.Fields.UserName = user;
        checker.Fields.CurPass = password;
        return checker.CheckPassword(false);
    }

    QTemporaryDir dir;
    QString file;
    TPassChecker checker;
};
}  // namespace

TEST_F(PassCheckerTest, NobodyStoredNeedsNoPassword) {
    int shown = 0, passed = 0;
    checker.Presenter = clerk({}, &shown);
    checker.AfterCheckPass = [&](TUserPass &) { ++passed; };
    EXPECT_TRUE(checker.CheckPassword(true));
    // An empty unnamed group still counts as nobody stored, and users in other groups are ignored.
    // AfterCheckPass runs on both passes.
    writeFile(file, "[]\r\n\r\n[Other]\r\nx=y\r\n");
    EXPECT_TRUE(checker.CheckPassword(true));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(passed, 2);
    // ChangePassword returns false without showing anything when no user exists.
    EXPECT_FALSE(checker.ChangePassword());  // nobody to change
    EXPECT_EQ(shown, 0);
}

TEST_F(PassCheckerTest, FirstUserIsStoredAsHashOnly) {
    // Written inline so it can check the state DialogShow sets up for an empty store before
    // pressing anything.
    checker.Presenter = [](TUserPass &u) {
        u.DialogShow();
        EXPECT_EQ(u.Action(), TPasswordActionType::pwdAddEdit);
        EXPECT_FALSE(u.Fields.CurPassEnabled);
        EXPECT_TRUE(u.Fields.NewPassVisible && u.Fields.NewPassEnabled);
        EXPECT_FALSE(u.Fields.DeleteVisible);
        fill("Ayşe", "", "")(u.Fields);
        TPassButton ok = TPassButton::Ok;
        EXPECT_FALSE(u.DialogClose(ok));  // no new password yet
        u.Fields.NewPass = "Gizli1";
        return u.DialogClose(ok);
    };
    ASSERT_TRUE(checker.AddOrDelUserPass());
    const QString text = readAll(file);
    // The unnamed group header comes first, followed by the name and an argon2id hash.
    EXPECT_TRUE(text.startsWith("[]\r\nAyşe=$argon2id$")) << text.toStdString();
    EXPECT_FALSE(text.contains("Gizli1"));
    EXPECT_EQ(checker.Username(), "Ayşe");
}

TEST_F(PassCheckerTest, CheckAgainstTheStore) {
    addFirstUsers();
    struct Case {
        QString user, password;
        bool passes;
    };
    // Names match without regard to case ("AYŞE" finds Ayşe), but passwords must match exactly. An
    // empty name or password, or an unknown name, is refused.
    const Case cases[] = {
        {"Ayşe", "Gizli1", true},
        {"Mehmet", "Şifre2", true},
        {"AYŞE", "Gizli1", true},
        {"Ayşe", "gizli1", false},
        {"Ayşe", "Şifre2", false},
        {"Ayşe", "", false},
        {"", "Gizli1", false},
        {"Zeynep", "Gizli1", false},
        {"Zeynep", TPassChecker::MissingUserText, false},  // the default text of a missing user
    };
    for (const Case &c : cases)
        EXPECT_EQ(check(c.user, c.password), c.passes) << c.user.toStdString() << "/" << c.password.toStdString();
    ASSERT_TRUE(check("Mehmet", "Şifre2"));
    EXPECT_EQ(checker.Username(), "Mehmet");
    // After a successful check, the checker holds the entered password in clear form.
    EXPECT_EQ(checker.UserPass(), "Şifre2");
}

TEST_F(PassCheckerTest, ValuesNotInOurHashFormatAreRefused) {
    // A store written by hand or by an older program: plain text, a truncated
    // hash, another algorithm.
    writeFile(file,
              "[]\r\nali=1234\r\nveli=$argon2id$v=19$m=65536,t=2,p=1$abc\r\n"
              "can=$2y$10$abcdefghijklmnopqrstuu5Qw1CqK0nDKnA8FQDA1RQa0Y7v6CeS\r\n");
    int shown = 0;
    // Both Ok presses are refused and the dialog stays open, even when the stored text itself is
    // typed. Only Cancel closes it, so the check fails.
    checker.Presenter = clerk({{fill("ali", "1234"), TPassButton::Ok, false},
                               {fill("veli", "$argon2id$v=19$m=65536,t=2,p=1$abc"), TPassButton::Ok, false},
                               {nullptr, TPassButton::Cancel, true}},
                              &shown);
    EXPECT_FALSE(checker.CheckPassword(true));  // users exist, so the dialog is shown
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(check("ali", "1234"));
    EXPECT_FALSE(check("can", "x"));
}

TEST_F(PassCheckerTest, MasterPasswordOnlyWhenSetAndOnlyAsHash) {
    addFirstUsers();
    const QString ini = dir.path() + "/Velkora.ini";
    writeFile(ini, "[Program]\r\nDateFormat=dd.mm.yyyy\r\nSuperPassword=Usta!\r\n\r\n[Diger]\r\na=1\r\n");
    // A SuperPassword value that is not our hash is ignored on reading and refused by
    // SetSuperPasswordHash.
    EXPECT_TRUE(ReadSuperPasswordHash(ini).isEmpty());  // a clear text is no master password
    EXPECT_FALSE(checker.SetSuperPasswordHash("Usta!"));
    EXPECT_FALSE(check("Ayşe", "Usta!"));

    // The clear value is replaced in place by a quoted argon2id hash. Neighbouring keys and later
    // groups keep their order and CRLF line ends.
    ASSERT_TRUE(WriteSuperPassword(ini, "Usta!"));
    const QString text = readAll(ini);
    EXPECT_FALSE(text.contains("Usta!"));
    EXPECT_TRUE(text.contains("DateFormat=dd.mm.yyyy\r\nSuperPassword=\"$argon2id$"));
    EXPECT_TRUE(text.endsWith("\r\n\r\n[Diger]\r\na=1\r\n"));

    TPassChecker master(ReadSuperPasswordHash(ini));
    master.FileName = file;
    ASSERT_FALSE(master.SuperPasswordHash().isEmpty());
    struct Case {
        QString user, password;
        bool passes;
    };
    // The master password opens any non-empty name, even one not stored ("Biri"). It fails for an
    // empty name or a different case.
    for (const Case &c : {Case{"Ayşe", "Usta!", true}, Case{"Biri", "Usta!", true}, Case{"", "Usta!", false},
                          Case{"Ayşe", "usta!", false}}) {
        master.Fields.UserName = c.user;
        master.Fields.CurPass = c.password;
        EXPECT_EQ(master.CheckPassword(false), c.passes) << c.user.toStdString() << "/" << c.password.toStdString();
    }

    // Writing an empty password removes the key entirely.
    ASSERT_TRUE(WriteSuperPassword(ini, ""));
    EXPECT_TRUE(ReadSuperPasswordHash(ini).isEmpty());
    EXPECT_FALSE(readAll(ini).contains("SuperPassword"));
}

TEST_F(PassCheckerTest, AddOrDeleteMovesFromVerifyToEdit) {
    addFirstUsers();
    // Switching groups and back clears the remembered user, so the first user in the list is
    // preselected.
    checker.SetDatabase("x");  // forget the remembered user
    checker.SetDatabase("");
    checker.Presenter = [&](TUserPass &u) {
        u.DialogShow();
        EXPECT_EQ(u.Fields.UserList, QStringList({"Ayşe", "Mehmet"}));
        EXPECT_EQ(u.Fields.UserName, "Ayşe");  // no remembered user: the first one
        EXPECT_TRUE(u.Fields.CurPassEnabled);
        EXPECT_TRUE(u.Fields.NewPassVisible);
        EXPECT_FALSE(u.Fields.NewPassEnabled);
        EXPECT_FALSE(u.Fields.DeleteVisible);

        // Delete pressed before verification returns false and keeps the pwdAddOrDel action.
        TPassButton del = TPassButton::Delete;  // not offered yet: nothing happens
        EXPECT_FALSE(u.DialogClose(del));
        EXPECT_EQ(u.Action(), TPasswordActionType::pwdAddOrDel);

        // A wrong password is cleared from the field, and the dialog stays in its verify state.
        fill("Ayşe", "yanlış")(u.Fields);
        TPassButton ok = TPassButton::Ok;
        EXPECT_FALSE(u.DialogClose(ok));
        EXPECT_TRUE(u.Fields.CurPass.isEmpty());
        EXPECT_TRUE(u.Fields.CurPassEnabled);
        EXPECT_FALSE(u.Fields.NewPassEnabled);

        // Verifying as any stored user (here Mehmet) switches to pwdAddEdit, which enables the new
        // password and the Delete button.
        fill("Mehmet", "Şifre2")(u.Fields);
        EXPECT_FALSE(u.DialogClose(ok));
        EXPECT_EQ(u.Action(), TPasswordActionType::pwdAddEdit);
        EXPECT_FALSE(u.Fields.CurPassEnabled);
        EXPECT_TRUE(u.Fields.NewPassEnabled);
        EXPECT_TRUE(u.Fields.DeleteVisible);

        // Any user's password may now be set.
        fill("Ayşe", "", "Yeni3")(u.Fields);
        return u.DialogClose(ok);
    };
    ASSERT_TRUE(checker.AddOrDelUserPass());
    // The new password replaces the old one rather than being added beside it.
    EXPECT_FALSE(check("Ayşe", "Gizli1"));
    EXPECT_TRUE(check("Ayşe", "Yeni3"));
}

TEST_F(PassCheckerTest, DeletingTheLastUserUnlocksTheStart) {
    addFirstUsers();
    // First Ayşe is verified. Delete with an empty name stays open, and Delete with Mehmet closes
    // the run.
    checker.Presenter = clerk({{fill("Ayşe", "Gizli1"), TPassButton::Ok, false},
                               {fill("", ""), TPassButton::Delete, false},  // empty name: back to editing
                               {fill("Mehmet", ""), TPassButton::Delete, true}});
    ASSERT_TRUE(checker.AddOrDelUserPass());
    EXPECT_FALSE(readAll(file).contains("Mehmet"));
    EXPECT_TRUE(check("Ayşe", "Gizli1"));

    checker.Presenter =
        clerk({{fill("Ayşe", "Gizli1"), TPassButton::Ok, false}, {fill("Ayşe", ""), TPassButton::Delete, true}});
    ASSERT_TRUE(checker.AddOrDelUserPass());
    int shown = 0;
    checker.Presenter = clerk({}, &shown);
    // With the last user gone, a check passes without opening the dialog.
    EXPECT_TRUE(checker.CheckPassword(true));
    EXPECT_EQ(shown, 0);
}

TEST_F(PassCheckerTest, ChangePassword) {
    addFirstUsers();
    ASSERT_TRUE(check("Mehmet", "Şifre2"));
    // Ok is refused both with an empty new password and with a wrong current one. Only the third
    // press closes the dialog.
    checker.Presenter = clerk({{fill("Mehmet", "Şifre2", ""), TPassButton::Ok, false},  // no new password
                               {fill("Mehmet", "yanlış", "Yeni"), TPassButton::Ok, false},
                               {fill("Mehmet", "Şifre2", "Yeni"), TPassButton::Ok, true}});
    ASSERT_TRUE(checker.ChangePassword());
    EXPECT_EQ(checker.UserPass(), "Yeni");
    EXPECT_TRUE(check("Mehmet", "Yeni"));
    EXPECT_FALSE(check("Mehmet", "Şifre2"));
}

TEST_F(PassCheckerTest, FailedWritesKeepTheDialogOpen) {
    // The folder does not exist, so writing fails. Ok keeps the dialog open, and only Cancel ends
    // the run with false.
    checker.FileName = dir.path() + "/missing/folder/Velkora.pwd";
    checker.Presenter =
        clerk({{fill("Ayşe", "", "Gizli1"), TPassButton::Ok, false}, {nullptr, TPassButton::Cancel, true}});
    EXPECT_FALSE(checker.AddOrDelUserPass());

    checker.FileName = file;
    // Names that would break the key=value or [group] line form are refused. Nothing is written,
    // so the file is never created.
    checker.Presenter = clerk({{fill("a=b", "", "x"), TPassButton::Ok, false},  // not a key
                               {fill("[a]", "", "x"), TPassButton::Ok, false},
                               {nullptr, TPassButton::Cancel, true}});
    EXPECT_FALSE(checker.AddOrDelUserPass());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PassCheckerTest, UnreadableStoreIsNotAnEmptyOne) {
    ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file should be
    int shown = 0;
    checker.Presenter = clerk({}, &shown);
    // The check throws instead of reporting that no user is stored, and it does so before the
    // presenter is reached.
    EXPECT_THROW(checker.CheckPassword(true), std::runtime_error);
    EXPECT_EQ(shown, 0);
}

TEST_F(PassCheckerTest, EventsAroundARun) {
    addFirstUsers();
    // BeforeExecute may replace the action the presenter sees. Users exist here, so the presenter
    // does run.
    checker.BeforeExecute = [](TUserPass &, TPasswordActionType &a) { a = TPasswordActionType::pwdDelete; };
    checker.Presenter = [](TUserPass &u) {
        EXPECT_EQ(u.Action(), TPasswordActionType::pwdDelete);
        return false;
    };
    bool seen = true;
    // AfterExecute receives the presenter's result and may overwrite it. CheckPassword returns the
    // overwritten value.
    checker.AfterExecute = [&](TUserPass &, bool &r) {
        seen = r;
        r = true;
    };
    EXPECT_TRUE(checker.CheckPassword(true));  // AfterExecute may change the result
    EXPECT_FALSE(seen);
}

TEST_F(PassCheckerTest, EncryptedNamesAreCodedInTheStore) {
    // With Encrypted set, both the group name and the user names pass through TUserPass::Coder
    // before they are written.
    checker.Encrypted = true;
    checker.SetDatabase("Kurum1");
    checker.Presenter = clerk({{fill("Zeynep", "", "Gizli1"), TPassButton::Ok, true}});
    ASSERT_TRUE(checker.AddOrDelUserPass());
    const QString text = readAll(file);
    EXPECT_FALSE(text.contains("Zeynep"));
    EXPECT_FALSE(text.contains("Kurum1"));
    EXPECT_TRUE(text.contains("[" + TUserPass::Coder("Kurum1") + "]"));
    // The user list is shown decoded. A presenter returning false makes AddOrDelUserPass return
    // false.
    checker.Presenter = [](TUserPass &u) {
        EXPECT_EQ(u.Fields.UserList, QStringList({"Zeynep"}));
        return false;
    };
    EXPECT_FALSE(checker.AddOrDelUserPass());
    EXPECT_TRUE(check("Zeynep", "Gizli1"));

    // Coding twice gives back the original text for each of these strings, including ones
    // containing separator characters.
    for (const QString &s : {QString("Zeynep"), QString("Çağrı 42"), QString("a=b;[c]")})
        EXPECT_EQ(TUserPass::Coder(TUserPass::Coder(s)), s);
    EXPECT_NE(TUserPass::Coder("aaaaaaa"), "aaaaaaa");
}

TEST_F(PassCheckerTest, OneGroupOfUsersPerDatabaseName) {
    // Users live only in the Kurum2 group here, so the unnamed group is empty.
    writeFile(file, "[Kurum2]\r\n; yorum satırı\r\nZeki=x\r\n");
    int shown = 0;
    checker.Presenter = clerk({{fill("Yeni", "", "Gizli1"), TPassButton::Ok, true}}, &shown);
    EXPECT_TRUE(checker.CheckPassword(true));  // nobody in the unnamed group
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(checker.AddOrDelUserPass());
    // The new unnamed group is appended after the existing text, and the comment line is kept.
    EXPECT_TRUE(readAll(file).startsWith("[Kurum2]\r\n; yorum satırı\r\nZeki=x\r\n[]\r\nYeni=$argon2id$"));

    // Group names match without regard to case, so KURUM2 selects the Kurum2 users.
    checker.SetDatabase("KURUM2");
    checker.Presenter = [](TUserPass &u) {
        EXPECT_EQ(u.Fields.UserList, QStringList({"Zeki"}));
        return false;
    };
    EXPECT_FALSE(checker.CheckPassword(true));
}
