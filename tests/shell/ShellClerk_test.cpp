// The shell as a new clerk meets it: Turkish standard dialogs, institution
// names kept as typed, keyboard entry, a server that cannot be reached, the
// toolbar's pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QToolButton>
#include <QTranslator>

#include "TestEnv.h"
#include "WindowDriver.h"
#include "components/Globals.h"
#include "components/IniFile.h"
#include "shell/DataTransfer.h"
#include "shell/DateDir.h"
#include "shell/InstitutionChoice.h"
#include "shell/Mnemonics.h"
#include "shell/ui/AnaCommands.h"
#include "shell/ui/AnaForm.h"
#include "shell/ui/DateDirDialog.h"
#include "shell/ui/DateField.h"
#include "shell/ui/DbSettingsDialog.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShellArt.h"
#include "shell/ui/ShellHooks.h"

namespace {

// Answers the next message box whose text contains `text`, keeping its text.
void AnswerBox(const QString &text, QMessageBox::StandardButton button, QString *seen) {
    // The handler ignores message boxes whose text does not contain the given text, so an
    // unrelated box is left alone. The recorded text joins title and message with a bar, so
    // callers can check both.
    OnModal([=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->text().contains(text)) return false;
        *seen = box->windowTitle() + '|' + box->text();
        Snapshot(box, "Message");
        box->button(button)->click();
        return true;
    });
}

TEST(ShellStart, StandardDialogsSpeakTurkishAfterTheStart) {
    // The processing date is saved before the start and put back after it, so the start leaves it
    // as it was for later tests.
    const QDateTime date = Globals::IslemTarihi;
    // StartProgram installs the program's translators on the application, after which Qt's
    // standard buttons show Turkish texts.
    StartProgram(*qApp);
    Globals::SetIslemTarihi(date.date());
    {
        QMessageBox box(QMessageBox::Question, "Dikkat", "Devam edilsin mi?",
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Evet");
        EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), "Hayır");
        box.show();
        Snapshot(&box, "MessageAfterStart");
    }
    {
        // The file dialog too (Qt's own, as on a desktop without a platform dialog).
        QFileDialog dialog(nullptr, "\"csv\" Dosyası Seç");
        // DontUseNativeDialog forces Qt's own widget dialog, whose button box can then be found as
        // a child.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        ASSERT_TRUE(buttons);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text().remove('&'), "Aç");
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text().remove('&'), "İptal");
        dialog.show();
        Snapshot(&dialog, "FileDialogAfterStart");
    }
    // Captions are the program's own: nothing is appended to them.
    EXPECT_TRUE(qApp->applicationDisplayName() == qApp->applicationName());
    // The other tests of this program expect Qt's own texts.
    for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

TEST(ShellKeyboard, EveryCaptionGetsALetterOfItsOwnWithinItsMenu) {
    const QStringList captions = {"Ücret Bordrosu Örneği",        "Ücret Bordrosu İcmali",
                                  "Ücret Defteri (Yıllık)",       "Ücret Tahakkuk Disketi",
                                  "Ücret Tahakkuk Çizelgesi (1)", "Ücret Tahakkuk Çizelgesi (2)",
                                  "Ücret Puantaj Dosyası (KBS)",  "Ar&Ge"};
    // Assign chooses a distinct access letter for each caption in the list, and Letter reads that
    // letter back from an assigned caption.
    const QStringList assigned = Mnemonics::Assign(captions);
    QSet<QChar> letters;
    for (int i = 0; i < captions.size(); ++i) {
        const QChar letter = Mnemonics::Letter(assigned[i]);
        EXPECT_FALSE(letter.isNull()) << assigned[i].toStdString();
        EXPECT_FALSE(letters.contains(letter)) << assigned[i].toStdString();
        letters.insert(letter);
        // The caption reads as before: one access mark, "&" of the text doubled.
        EXPECT_EQ(QString(assigned[i]).replace("&&", "\x01").remove('&').replace("\x01", "&"), captions[i]);
    }
    // The first letter of a word comes first; an ASCII one before a Turkish one.
    EXPECT_EQ(assigned[0], "Ücret &Bordrosu Örneği");
    // The sixth caption shares its words with the two before it, and the expected result takes its
    // digit as the letter.
    EXPECT_EQ(assigned[5], "Ücret Tahakkuk Çizelgesi (&2)");
    // Captions whose first letters do not clash simply get those letters.
    EXPECT_EQ(Mnemonics::Assign({"Genel", "Kayıtlar"}), QStringList({"&Genel", "&Kayıtlar"}));
}

TEST(ShellKeyboard, DateFieldTakesTheDateAsAClerkTypesIt) {
    struct Case {
        QString typed;
        QDate date;
    } cases[] = {
        {"15012026", QDate(2026, 1, 15)},
        {"15.01.2026", QDate(2026, 1, 15)},
        {"1.2.2026", QDate(2026, 2, 1)},
        {"29022024", QDate(2024, 2, 29)},
        {"29022023", QDate()},  // no such day
        {"1501", QDate()},      // not finished
    };
    // The cases cover plain digits, a dotted date, and single-digit day and month with dots. 29
    // February is valid in the leap year 2024 but gives a null date in 2023, as does a date typed
    // only as far as the month.
    QWidget window;
    TDateField field(&window);
    QLineEdit after(&window);
    after.move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case starts from a known date with focus on the other field, so the click is what
        // gives the date field focus.
        field.setDate(QDate(2025, 12, 31));
        after.setFocus();
        // A click into the middle of the year, then the whole date typed.
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(field.width() - 12, field.height() / 2));
        ASSERT_TRUE(field.hasFocus());
        TypeText(&field, c.typed.left(1));
        EXPECT_FALSE(field.text().contains("0000")) << field.text().toStdString();
        EXPECT_TRUE(field.text().startsWith(c.typed.left(1))) << field.text().toStdString();
        TypeText(&field, c.typed.mid(1));
        EXPECT_EQ(field.date(), c.date) << field.text().toStdString();
    }
    // Up and Down step the day; Tab leaves the field at once.
    field.setDate(QDate(2026, 1, 31));
    field.setFocus();
    // Starting from 31 January, Up crosses into February, and Down comes back.
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.date(), QDate(2026, 2, 1));
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(field.date(), QDate(2026, 1, 31));
    QTest::keyClick(&field, Qt::Key_Tab);
    EXPECT_TRUE(after.hasFocus());
    // F4 opens the calendar.
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_F4);
    ASSERT_TRUE(field.Calendar());
    EXPECT_TRUE(field.Calendar()->isVisible());
    field.Calendar()->close();
}

struct DialogKeys : ::testing::Test {
    QTemporaryDir base;
    TDateDir d;
};

TEST_F(DialogKeys, TabGoesFromTheDateToTheNameAndTypedDatesAreConfirmed) {
    d.SetBasePath(base.path());
    d.SetDate(QDate(2024, 2, 15));
    d.SetDataDir("Okul");
    UseDateDirDialog(d);
    OnModal([](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        // The dialog is activated first so that key events reach its date field.
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->DateEdit()->setFocus();
        TypeText(f->DateEdit(), "15012026");
        // Tab from a fully typed date lands on the name combo rather than on another part of the
        // date.
        QTest::keyClick(f->DateEdit(), Qt::Key_Tab);
        EXPECT_TRUE(f->DataDirCombo()->hasFocus());
        // A half-typed date is not taken.
        f->DateEdit()->setFocus();
        TypeText(f->DateEdit(), "3101");
        QString said;
        // Only day and month were typed, so OK raises the Dikkat box about a missing processing
        // date. The box is answered with OK, and the dialog stays open.
        AnswerBox("tarihi", QMessageBox::Ok, &said);
        QTest::mouseClick(f->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(said.startsWith("Dikkat|İşlem tarihi eksik")) << said.toStdString();
        EXPECT_TRUE(f->isVisible());
        // Typing the year completes 31 January 2026, and Return in the name combo confirms the
        // dialog.
        TypeText(f->DateEdit(), "2026");
        QTest::keyClick(f->DataDirCombo(), Qt::Key_Return);
        return true;
    });
    EXPECT_TRUE(d.Execute(true));
    EXPECT_EQ(d.Date(), QDate(2026, 1, 31));
}

TEST_F(DialogKeys, TheDialogIsWideEnoughForItsCaption) {
    UseDateDirDialog(d);
    d.Title = "SİLİNECEK KURUMU SEÇİNİZ... (bütün yılları ile birlikte)";
    TDateDirDialog *f = DateDirDialog(d);
    // SyncFromComponent copies the component's Title into the dialog, which then widens itself to
    // fit the caption in bold.
    f->SyncFromComponent();
    QFont bold = f->font();
    bold.setBold(true);
    EXPECT_GT(f->width(), QFontMetrics(bold).horizontalAdvance(d.Title));
    // The name field and the buttons follow the width.
    EXPECT_EQ(f->DataDirCombo()->geometry().right(), f->width() - TDateDir::MarginSpacing - 1);
    EXPECT_GT(f->CancelButton()->geometry().right(), f->width() / 2);
}

class ShellClerkTest : public EngineTest {
protected:
    // Hooks replaced by a test are restored before the engine fixture tears down.
    void TearDown() override {
        ShellHooks::OpenFile = savedOpen;
        InstitutionChoice::LoadParameters = savedLoad;
        EngineTest::TearDown();
    }
    std::unique_ptr<TAnaForm> newForm() {
        auto form = std::make_unique<TAnaForm>();
        // AutoChoiceOnShow is off, so showing the form does not start the institution choice.
        form->AutoChoiceOnShow = false;
        form->show();
        return form;
    }
    // Maps a typed name to its database name and returns the institution recorded as that
    // database's owner.
    QString owner(const QString &name) { return module->InstitutionOwner(module->DatabaseNameFor(name)); }
    decltype(ShellHooks::OpenFile) savedOpen = ShellHooks::OpenFile;
    decltype(InstitutionChoice::LoadParameters) savedLoad = InstitutionChoice::LoadParameters;
};

TEST_P(ShellClerkTest, InstitutionsKeepTheNamesTheyWereCreatedWith) {
    // LoadParameters is cleared for this test, and TearDown puts it back.
    InstitutionChoice::LoadParameters = nullptr;
    const QDate date(2026, 1, 15);
    ASSERT_TRUE(InstitutionChoice::Apply("Çamlık Ortaokulu", date).Ok());
    ASSERT_TRUE(InstitutionChoice::Apply("Kurum.1", date).Ok());

    // Offered by their own names, in local and in engine listings alike.
    for (const bool local : {true, false}) {
        // The local folder listing is skipped on PostgreSQL, where only the engine's listing is
        // checked.
        if (local && engine() == SqlEngine::PostgreSQL) continue;
        const QStringList offered = InstitutionChoice::InstitutionNames(local, InstitutionChoice::BasePath());
        EXPECT_TRUE(offered.contains("Çamlık Ortaokulu")) << offered.join(",").toStdString();
        EXPECT_TRUE(offered.contains("Kurum.1")) << offered.join(",").toStdString();
        EXPECT_FALSE(offered.contains("Camlik Ortaokulu")) << offered.join(",").toStdString();
        EXPECT_FALSE(offered.contains("Kurum_1")) << offered.join(",").toStdString();
    }

    // Another name whose database belongs to an institution is refused, naming it.
    struct Case {
        QString typed, owner;
    } refused[] = {{"Camlik Ortaokulu", "Çamlık Ortaokulu"}, {"Kurum_1", "Kurum.1"}, {"Kurum:1", "Kurum.1"}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each refused name maps to the same database name as an existing institution, as this
        // ASSERT confirms. Apply must therefore refuse it and name the owner in quotes.
        ASSERT_EQ(module->DatabaseNameFor(c.typed), module->DatabaseNameFor(c.owner));
        const auto r = InstitutionChoice::Apply(c.typed, date);
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.Errors.join("").contains("“" + c.owner + "” kurumuna ait")) << r.Errors.join("").toStdString();
    }
    // Asking by the colliding name still reports the spelling the institution was created with.
    EXPECT_EQ(owner("Kurum_1"), "Kurum.1");

    // A database from before names were recorded takes the name it is opened with.
    QSqlQuery forget(module->Catalogue());
    // Deleting the catalogue row makes the database look like one from before owners were
    // recorded.
    forget.prepare("DELETE FROM \"Kurumlar\" WHERE VeriTabani = ?");
    forget.addBindValue(module->DatabaseNameFor("Kurum.1"));
    ASSERT_TRUE(forget.exec());
    // The first name it is opened with, Kurum_1, becomes the owner, and the original spelling
    // Kurum.1 is then refused.
    EXPECT_TRUE(InstitutionChoice::Apply("Kurum_1", date).Ok());
    EXPECT_EQ(owner("Kurum.1"), "Kurum_1");
    EXPECT_FALSE(InstitutionChoice::Apply("Kurum.1", date).Ok());
}

TEST_P(ShellClerkTest, TheClerkSeesAndKeepsTheNameAsTyped) {
    InstitutionChoice::LoadParameters = nullptr;
    ASSERT_TRUE(InstitutionChoice::Apply("Çamlık Ortaokulu", QDate(2026, 1, 15)).Ok());
    // An older settings file holds the engine's form of the name.
    {
        TIniFile ini(Globals::ProgDir + "Velkora.ini");
        ini.WriteString("Program", "DataDir", "Camlik Ortaokulu");
        ini.WriteString("Program", "UseDate", "15.01.2026");
        ASSERT_TRUE(ini.Save());
    }
    auto form = newForm();
    // WindowShow(false) opens the institution stored in the settings file. The label, the global
    // name and the export file name all show the spelling the institution was created with, not
    // the engine's spelling.
    form->WindowShow(false);
    ASSERT_TRUE(form->LastChoice().Ok()) << form->LastChoice().Errors.join("; ").toStdString();
    EXPECT_EQ(form->LabelDbDir->text(), "Çamlık Ortaokulu");
    EXPECT_EQ(Globals::DataName, "Çamlık Ortaokulu");
    EXPECT_TRUE(DataTransfer::ExportFileName(Globals::ProgDir, Globals::DataName, "Person")
                    .endsWith("Velkor~Çamlık Ortaokulu^Person.csv"));

    // "Tarih / Kurum Değiştir" offers and confirms the name as typed.
    QStringList offered;
    OnModal([&](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        for (int i = 0; i < f->DataDirCombo()->count(); ++i) offered << f->DataDirCombo()->itemText(i);
        EXPECT_EQ(f->DataDirCombo()->currentText(), "Çamlık Ortaokulu");
        QTest::mouseClick(f->OkButton(), Qt::LeftButton);
        return true;
    });
    form->Action("TarihKurumDegistir1")->trigger();
    // The list has a single entry: the engine spelling from the settings file does not appear
    // beside the typed one.
    EXPECT_EQ(offered, QStringList{"Çamlık Ortaokulu"});
    EXPECT_EQ(form->LabelDbDir->text(), "Çamlık Ortaokulu");
    form->close();
    // Closing the form writes the typed spelling back to the settings file.
    EXPECT_EQ(TIniFile(Globals::ProgDir + "Velkora.ini").ReadString("Program", "DataDir", ""), "Çamlık Ortaokulu");
}

TEST_P(ShellClerkTest, AServerThatCannotBeReachedLeavesNothingOpen) {
    InstitutionChoice::LoadParameters = nullptr;
    auto form = newForm();
    form->DateDir1->SetDataDir("Okul");
    // A local institution is opened first, so the data commands are enabled before the switch to
    // the server.
    form->WindowShow(false);
    ASSERT_TRUE(form->LastChoice().Ok()) << form->LastChoice().Errors.join("; ").toStdString();
    ASSERT_TRUE(form->Action("PersonelBilgileri1")->isEnabled());

    OnModal([](QWidget *w) {
        auto *dlg = qobject_cast<TDbSettings *>(w);
        if (!dlg) return false;
        dlg->ComboConnectDB->setCurrentIndex(TDbSettingsLogic::Sunucu);
        emit dlg->ComboConnectDB->activated(TDbSettingsLogic::Sunucu);
        dlg->EditServerIP->setText("127.0.0.1");
        dlg->EditServerPort->setText("1");  // nobody listens there
        dlg->EditServerUser->setText("postgres");
        dlg->EditServerDatabase->setText("velkora");
        // Saving in the dialog makes the form connect with the new settings. The failure closes
        // what was open and shows the message that the handler registered below answers.
        QTest::mouseClick(dlg->findChild<QPushButton *>("BtnKaydet"), Qt::LeftButton);
        return true;
    });
    QString said;
    AnswerBox("sunucusuna bağlanılamadı", QMessageBox::Ok, &said);
    form->Action("BtnDbSettings")->trigger();

    // What to check first, in Turkish; then the server's own words.
    EXPECT_TRUE(said.startsWith("Dikkat|Veritabanı sunucusuna bağlanılamadı; hiçbir kurum açık değil."))
        << said.toStdString();
    // The check list names the address and port typed above. The server's own message follows it,
    // with more than twenty characters of text.
    const int check = said.indexOf("sunucu adresini (127.0.0.1), bağlantı noktasını (port 1)");
    const int server = said.indexOf("Sunucunun iletisi: ");
    EXPECT_GT(check, 0) << said.toStdString();
    EXPECT_GT(server, check) << said.toStdString();
    EXPECT_GT(said.size(), server + 20) << said.toStdString();
    EXPECT_TRUE(said.contains("sunucunun çalıştığından")) << said.toStdString();

    // The window shows what is open: nothing.
    EXPECT_EQ(form->LabelKurum->text(), "Kurum");
    EXPECT_EQ(form->LabelDbDir->text(), "Klasör");
    EXPECT_EQ(Globals::DataName, "?");
    for (const char *command : {"PersonelBilgileri1", "Parametreler1", "BordroHesaplama1", "DataDisaAktar"})
        EXPECT_FALSE(form->Action(command)->isEnabled()) << command;
    for (const char *command : {"TarihKurumDegistir1", "BtnDbSettings", "ProgramdanCikis1", "BtnHakkinda"})
        EXPECT_TRUE(form->Action(command)->isEnabled()) << command;
    EXPECT_FALSE(form->ToolButton("ToolButton5")->isEnabled());
    Snapshot(form.get(), "AnaForm-NoServer");
}

TEST_P(ShellClerkTest, MenusAnswerTheAltKey) {
    auto form = newForm();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Each menu title needs a letter unique on the menu bar, and each item a letter unique within
    // its own menu. Separators carry no caption and are skipped.
    const QList<QAction *> menus = form->menuBar()->actions();
    QSet<QChar> menuLetters;
    for (QAction *m : menus) {
        const QChar letter = Mnemonics::Letter(m->text());
        ASSERT_FALSE(letter.isNull()) << m->text().toStdString();
        EXPECT_FALSE(menuLetters.contains(letter)) << m->text().toStdString();
        menuLetters.insert(letter);
        QSet<QChar> items;
        for (QAction *a : m->menu()->actions()) {
            if (a->isSeparator()) continue;
            const QChar l = Mnemonics::Letter(a->text());
            EXPECT_FALSE(l.isNull()) << a->text().toStdString();
            EXPECT_FALSE(items.contains(l)) << a->text().toStdString();
            items.insert(l);
            // The caption itself is the program's.
            EXPECT_EQ(QString(a->text()).remove('&'), TCommandTable::Find(a->objectName())->Caption);
        }
    }
    // Alt+G, then the letter of "Tarih / Kurum Değiştir", opens the choice.
    QSignalSpy triggered(form->Action("TarihKurumDegistir1"), &QAction::triggered);
    OnModal([](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        QTest::mouseClick(f->CancelButton(), Qt::LeftButton);
        return true;
    });
    // Alt+G is expected to open the first menu. The letter of the item then triggers it, and the
    // modal handler cancels the dialog it opens.
    QTest::keyClick(form.get(), Qt::Key_G, Qt::AltModifier);
    QMenu *genel = menus.value(0)->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return genel->isVisible(); }, 2000));
    Snapshot(genel, "MenuGenel");
    const QChar letter = Mnemonics::Letter(form->Action("TarihKurumDegistir1")->text());
    QTest::keyClick(genel, Qt::Key(letter.unicode()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return triggered.count() == 1; }, 5000));
}

TEST_P(ShellClerkTest, ToolbarPicturesComeFromOneThemeOrTheShippedCopies) {
    auto form = newForm();
    QSet<QString> names;
    for (const TToolButtonDef &b : TCommandTable::ToolButtons()) {
        // Every toolbar command maps to a distinct icon name, and each name has a shipped image
        // file behind it.
        const QString name = ShellArt::IconName(b.Command);
        EXPECT_FALSE(name.isEmpty()) << b.Command.toStdString();
        EXPECT_FALSE(names.contains(name)) << "two buttons look alike: " << name.toStdString();
        names.insert(name);
        // A copy is shipped for a machine without the theme.
        EXPECT_TRUE(QFileInfo::exists(ShellArt::ShippedIconFile(name))) << name.toStdString();
        EXPECT_FALSE(form->ToolButton(b.Name)->icon().isNull()) << b.Name.toStdString();
    }
    const QString theme = QIcon::themeName();
    // With a theme name that is not installed, each command icon must still produce a 22 by 22
    // pixmap from the shipped copies.
    QIcon::setThemeName("velkora-yok");
    for (const TToolButtonDef &b : TCommandTable::ToolButtons())
        EXPECT_FALSE(ShellArt::CommandIcon(b.Command).pixmap(22, 22).isNull()) << b.Command.toStdString();
    ShellArt::UseIconTheme();
    // The theme lookup is checked only when UseIconTheme actually selected kIconTheme.
    if (QIcon::themeName() == ShellArt::kIconTheme) {
        EXPECT_TRUE(QIcon::hasThemeIcon(ShellArt::IconName("PersonelBilgileri1")));
    }
    // The theme name is restored for later tests.
    QIcon::setThemeName(theme);
}

TEST_P(ShellClerkTest, AManualThatCannotBeOpenedIsSaidSo) {
    auto form = newForm();
    // The offscreen platform opens no document, as a desktop without a browser.
    QString said;
    AnswerBox("açılamadı", QMessageBox::Ok, &said);
    form->Action("BtnKilavuzGoster")->trigger();
    EXPECT_TRUE(said.startsWith("Dikkat|Dosya açılamadı:")) << said.toStdString();
    // The message gives the help file's path with native separators, so the clerk sees which file
    // could not be opened.
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(TAnaForm::HelpFile()))) << said.toStdString();
}

VELKORA_ON_BOTH_ENGINES(ShellClerkTest);

}  // namespace
