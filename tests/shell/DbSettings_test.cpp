/*
 * Tests the database settings dialog in two layers. TDbSettingsLogic holds the field texts and the
 * rules for the connection type, address, port and root folder, with no widgets. TDbSettings is
 * the dialog that shows those texts and saves them through the module. A source choice copies the
 * saved value, the default or the field's current text into a field; the Leave methods tidy a
 * field when focus leaves it; Result turns the texts back into a TDatabaseSettings. The dialog
 * tests run per SQL engine, and TLoadDialog, a yes/no dialog whose combo can be filled from a text
 * file, is tested alongside.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "TestEnv.h"
#include "WindowDriver.h"
#include "components/Globals.h"
#include "components/IniFile.h"
#include "shell/ui/DbSettingsDialog.h"
#include "shell/ui/LoadDialog.h"

namespace {
// These saved settings differ from every default, so each test can tell a restored saved value
// from a default one.
TDatabaseSettings savedServer() {
    TDatabaseSettings s;
    s.IsServerDB = true;
    s.ServerIP = "10.1.2.3";
    s.ServerPort = 6543;
    s.DbRootDir = "/srv/velkora/";
    return s;
}
}  // namespace

TEST(DbSettingsLogic, ConnectionChoiceDrivesTypeAndAddress) {
    // The second argument is the program folder, which serves as the default data root folder.
    TDbSettingsLogic l(savedServer(), "/ev/velkora/");
    l.OwnAddress = "192.168.1.40";
    // Dogrudan forces a local connection: IsServerDB is 0 and the address is the default
    // 127.0.0.1. Sunucu switches to a server connection and takes this machine's own address.
    l.SetConnectDB(TDbSettingsLogic::Dogrudan);
    EXPECT_EQ(l.IsServerDB, 0);
    EXPECT_EQ(l.ServerIPSource, TDbSettingsLogic::Varsayilan);
    EXPECT_EQ(l.ServerIP, "127.0.0.1");
    l.SetConnectDB(TDbSettingsLogic::Sunucu);
    EXPECT_EQ(l.IsServerDB, 1);
    EXPECT_EQ(l.ServerIP, "192.168.1.40");
    EXPECT_TRUE(l.Result().IsServerDB);
    // "Kayıtlı olan" brings back the saved type and address.
    l.SetConnectDB(TDbSettingsLogic::Dogrudan);
    // Passing through Dogrudan first shows that KayitliBaglanti restores the saved type and
    // address rather than keeping the last choice.
    l.SetConnectDB(TDbSettingsLogic::KayitliBaglanti);
    EXPECT_EQ(l.IsServerDB, 1);
    EXPECT_EQ(l.ServerIPSource, TDbSettingsLogic::Kayitli);
    EXPECT_EQ(l.ServerIP, "10.1.2.3");
    // With the saved type, "Varsayılan" keeps what the field shows.
    l.ServerIP = "10.9.9.9";
    l.SetServerIPSource(TDbSettingsLogic::Varsayilan);
    EXPECT_EQ(l.ServerIP, "10.9.9.9");
}

TEST(DbSettingsLogic, PortAndRootFolderRules) {
    TDbSettingsLogic l(savedServer(), "/ev/velkora/");
    struct Case {
        const char *typed, *shown;
    } ports[] = {{"12x", "5432"}, {"", "5432"}, {" 7000 ", "7000"}};
    for (const Case &c : ports) {
        l.ServerPort = c.typed;
        l.LeaveServerPort();
        EXPECT_EQ(l.ServerPort, c.shown) << c.typed;
    }
    l.ServerPort = "abc";
    // Result applies the same fallback to a port that cannot be parsed, even when the field was
    // never left.
    EXPECT_EQ(l.Result().ServerPort, 5432);
    l.SetServerPortSource(TDbSettingsLogic::Kayitli);
    EXPECT_EQ(l.ServerPort, "6543");
    l.SetServerPortSource(TDbSettingsLogic::Varsayilan);
    EXPECT_EQ(l.ServerPort, "5432");

    l.DataRootDir = "/data/bordro";
    // Leaving the root folder field adds a trailing slash, but an empty field stays empty instead
    // of becoming a bare slash.
    l.LeaveDataRootDir();
    EXPECT_EQ(l.DataRootDir, "/data/bordro/");
    l.DataRootDir = "";
    l.LeaveDataRootDir();
    EXPECT_EQ(l.DataRootDir, "");
    // The Varsayilan source for the root folder takes the program folder passed to the
    // constructor; Kayitli takes the saved DbRootDir.
    l.SetDataRootDirSource(TDbSettingsLogic::Varsayilan);
    EXPECT_EQ(l.DataRootDir, "/ev/velkora/");
    l.SetDataRootDirSource(TDbSettingsLogic::Kayitli);
    EXPECT_EQ(l.DataRootDir, "/srv/velkora/");
}

// This is an engine-parameterised fixture; the macro below instantiates each TEST_P once per SQL
// engine.
class DbSettingsDialog : public EngineTest {};

TEST_P(DbSettingsDialog, ClerkChoosesServerAndSaves) {
    TDbSettings dlg(module.get());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    EXPECT_TRUE(dlg.windowTitle().startsWith("Veritabanı Ayarları v1.0.0.3 ("));
    EXPECT_EQ(dlg.LabelFileName->text(), QDir::toNativeSeparators(module->SettingsFile()));
    EXPECT_EQ(dlg.ComboConnectDB->currentText(), "Kayıtlı olan");
    EXPECT_FALSE(dlg.ComboIsServerDB->isEnabled());
    Snapshot(&dlg, "DbSettings");

    dlg.ComboConnectDB->setCurrentIndex(TDbSettingsLogic::Sunucu);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices. The
    // signal is therefore emitted by hand to run the dialog's handler.
    emit dlg.ComboConnectDB->activated(TDbSettingsLogic::Sunucu);
    EXPECT_EQ(dlg.ComboIsServerDB->currentText(), "Sunucu Bağlantısı");
    EXPECT_EQ(dlg.EditServerIP->text(), dlg.Logic().OwnAddress);

    dlg.EditServerPort->setFocus();
    dlg.EditServerPort->selectAll();
    TypeText(dlg.EditServerPort, "12x");
    dlg.EditDataRootDir->setFocus();  // leaving the port field
    // Moving focus to the next field fires the leave rule, so the mistyped 12x is already 5432
    // before anything is saved.
    EXPECT_EQ(dlg.EditServerPort->text(), "5432");
    dlg.EditDataRootDir->clear();
    TypeText(dlg.EditDataRootDir, "/veri/kök");
    dlg.EditServerUser->setFocus();
    EXPECT_EQ(dlg.EditDataRootDir->text(), "/veri/kök/");
    dlg.EditServerUser->clear();
    TypeText(dlg.EditServerUser, "bordrocu");
    dlg.EditServerDatabase->clear();
    TypeText(dlg.EditServerDatabase, "kurumlar");

    // BtnKaydet accepts the dialog and writes the settings file.
    QTest::mouseClick(dlg.findChild<QPushButton *>("BtnKaydet"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // Saved to the file: reading the file back gives the same values.
    module->Settings = TDatabaseSettings();
    // The in-memory settings are reset before reloading, so every value checked next can only have
    // come from the file.
    module->LoadDatabaseSettings();
    TEdbModule *again = module.get();
    EXPECT_TRUE(again->Settings.IsServerDB);
    EXPECT_EQ(again->Settings.ServerPort, 5432);
    EXPECT_EQ(again->Settings.DbRootDir, "/veri/kök/");
    EXPECT_EQ(again->Settings.ServerUser, "bordrocu");
    EXPECT_EQ(again->Settings.ServerDatabase, "kurumlar");
}

TEST_P(DbSettingsDialog, CancelLeavesFileAndConnectionAlone) {
    // Saving first makes sure the file exists and gives a byte-for-byte copy to compare against
    // after cancelling.
    module->SaveDatabaseSettings();
    QFile f(module->SettingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const TDatabaseSettings settings = module->Settings;

    TDbSettings dlg(module.get());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    dlg.ComboConnectDB->setCurrentIndex(TDbSettingsLogic::Dogrudan);
    emit dlg.ComboConnectDB->activated(TDbSettingsLogic::Dogrudan);
    dlg.EditServerPort->setText("1111");
    // BtnVazgec discards the changes made above: neither the file nor the module's settings
    // change.
    QTest::mouseClick(dlg.findChild<QPushButton *>("BtnVazgec"), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(module->Settings.IsServerDB, settings.IsServerDB);
    EXPECT_EQ(module->Settings.ServerPort, settings.ServerPort);
}

VELKORA_ON_BOTH_ENGINES(DbSettingsDialog);

TEST(LoadDialog, ItemsFromAFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("BesGruplari.val");
    TLoadDialog dlg;
    EXPECT_EQ(dlg.ComboEklenecek->count(), 3);
    EXPECT_EQ(dlg.ComboEklenecek->currentText(), "İşçiler için olanlar");
    dlg.LoadComboItems(file);  // no file: the designed items stay
    EXPECT_EQ(dlg.ComboEklenecek->count(), 3);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Sözleşmeli\r\nKadrolu\r\n");
    f.close();
    // A file replaces the designed entries with Hepsi followed by one entry per line, and selects
    // the first line's entry. Two lines therefore give three items, with index 1 current.
    dlg.LoadComboItems(file);
    EXPECT_EQ(dlg.ComboEklenecek->count(), 3);
    EXPECT_EQ(dlg.ComboEklenecek->itemText(0), "Hepsi");
    EXPECT_EQ(dlg.ComboEklenecek->itemText(1), "Sözleşmeli");
    EXPECT_EQ(dlg.ComboEklenecek->currentIndex(), 1);

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    dlg.LoadComboItems(file);  // an empty file leaves "Hepsi" alone, selected
    EXPECT_EQ(dlg.ComboEklenecek->count(), 1);
    EXPECT_EQ(dlg.ComboEklenecek->currentIndex(), 0);
}

TEST(LoadDialog, ButtonsAnswerYesOrNo) {
    for (const char *button : {"BtnEvet", "BtnHayir"}) {
        TLoadDialog dlg;
        OnModal([&](QWidget *w) {
            if (w != &dlg) return false;
            Snapshot(&dlg, "LoadDialog");
            QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
            return true;
        });
        // exec returns the QMessageBox::Yes or QMessageBox::No code rather than QDialog::Accepted
        // or Rejected.
        const int r = dlg.exec();
        EXPECT_EQ(r, QString(button) == "BtnEvet" ? int(QMessageBox::Yes) : int(QMessageBox::No));
    }
}
