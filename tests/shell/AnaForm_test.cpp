/*
 * Drives the main window TAnaForm as a clerk would: choosing an institution and a date in the
 * choice dialog, deleting and repairing institutions, switching database settings, and triggering
 * menu commands for reports, the payroll run and the pension notification. Each modal window is
 * answered by a handler passed to OnModal before the call that opens it, and a handler returns
 * false for any window it does not handle. ShellHooks function pointers replace the selection,
 * report, calculation, file-opening and password steps. The fixture captures the hooks' values
 * when it is built and puts them back in TearDown. After each step the tests check Globals, the
 * window's labels and the module's databases.
 */
#include "shell/ui/AnaForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include "TestEnv.h"
#include "WindowDriver.h"
#include "components/Globals.h"
#include "components/IniFile.h"
#include "params/ParamSet.h"
#include "reports/ui/fOnDenetim.h"
#include "shell/DateDir.h"
#include "shell/InstitutionChoice.h"
#include "shell/ui/AnaCommands.h"
#include "shell/ui/DateDirDialog.h"
#include "shell/ui/DbSettingsDialog.h"
#include "shell/ui/ShellHooks.h"
#include "storage/EdbTables.h"

namespace {
// Picks an institution and a date in the choice dialog as a clerk does.
void ChooseInDialog(const QString &folder, const QDate &date, bool snapshot = false) {
    // Captures by value because the handler runs later, when a dialog opens after ChooseInDialog
    // has returned; references to folder and date would dangle by then.
    OnModal([=](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        if (snapshot) Snapshot(f, "ChoiceDialog");
        f->DateEdit()->setDate(date);
        QLineEdit *edit = f->DataDirCombo()->lineEdit();
        edit->selectAll();
        // selectAll followed by del empties the editable combo's text, so the typed folder name
        // replaces the previous one instead of being appended to it.
        edit->del();
        TypeText(edit, folder);
        QTest::mouseClick(f->OkButton(), Qt::LeftButton);
        return true;
    });
}

// The field initialisers capture every hook or loader a test may replace, and TearDown restores
// them. ShowReport and ShowWithSelection are reset to nullptr instead.
class AnaFormTest : public EngineTest {
protected:
    void TearDown() override {
        ShellHooks::ShowSelection = savedSelection;
        ShellHooks::ShowReport = nullptr;
        ShellHooks::ShowWithSelection = nullptr;
        ShellHooks::RunCalculation = savedRun;
        ShellHooks::OpenFile = savedOpen;
        ShellHooks::CheckUserPassword = savedCheck;
        InstitutionChoice::LoadParameters = savedLoad;
        EngineTest::TearDown();
    }
    // Turns AutoChoiceOnShow off before show(), so the tests open the choice dialog themselves
    // through WindowShow or a command.
    std::unique_ptr<TAnaForm> newForm() {
        auto form = std::make_unique<TAnaForm>();
        form->AutoChoiceOnShow = false;
        form->show();
        return form;
    }
    bool hasTable(TEdbDatabase &db, const QString &table) { return module->TableExists(db, table); }
    decltype(ShellHooks::CheckUserPassword) savedCheck = ShellHooks::CheckUserPassword;
    decltype(ShellHooks::OpenFile) savedOpen = ShellHooks::OpenFile;
    decltype(ShellHooks::RunCalculation) savedRun = ShellHooks::RunCalculation;
    decltype(ShellHooks::ShowSelection) savedSelection = ShellHooks::ShowSelection;
    decltype(InstitutionChoice::LoadParameters) savedLoad = InstitutionChoice::LoadParameters;
};
}  // namespace

TEST_P(AnaFormTest, NewUserChoosesInstitutionAndDateAndReachesTheMainWindow) {
    int parameterLoads = 0;
    // Replaced by a counter that also sets the institution name. The institution label checked
    // later comes from this "Kurum Adı" entry.
    InstitutionChoice::LoadParameters = [&] {
        ++parameterLoads;
        ParamSetGetir().SetListe("IsimlerSec", {"Kurum Adı=Güzelyalı İlçe Milli Eğitim Müdürlüğü"});
        ParamSetGetir().UpdateValues();
    };
    // Built without newForm, so AutoChoiceOnShow keeps its default and the first show() opens the
    // choice dialog.
    auto form = std::make_unique<TAnaForm>();
    EXPECT_EQ(form->LabelKurum->text(), "Kurum");
    EXPECT_EQ(form->LabelDbDir->text(), "Klasör");
    EXPECT_EQ(form->LabelTarih->text(), "Tarih");
    // Before any choice, DataName is "?" and the labels hold placeholder words.
    EXPECT_EQ(Globals::DataName, "?");
    EXPECT_EQ(form->width(), 460);
    // The export and import list is ready, in its taller dialog.
    EXPECT_GT(form->TableCheckList.Count(), 0);
    EXPECT_EQ(form->TableCheckList.FormHeight, 345);
    // The handler is registered before show() because the modal dialog opens inside that call.
    ChooseInDialog("Güzelyalı (Merkez)", QDate(2024, 2, 15), true);
    form->show();  // the choice dialog opens when the window is first shown
    // Waits up to 20 seconds for the folder label to leave its placeholder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->LabelDbDir->text() != "Klasör"; }, 20000));
    EXPECT_EQ(form->LabelDbDir->text(), "Güzelyalı (Merkez)");

    EXPECT_TRUE(form->LastChoice().Ok()) << form->LastChoice().Errors.join("; ").toStdString();
    EXPECT_EQ(form->LabelTarih->text(), "15.02.2024");
    EXPECT_EQ(form->LabelKurum->text(), "Güzelyalı İlçe Milli Eğitim Müdürlüğü");
    EXPECT_EQ(parameterLoads, 1);
    // February 2024 falls in a leap year, so the month has 29 days.
    EXPECT_EQ(Globals::IslemAyiGunSayisi, 29);
    EXPECT_EQ(Globals::IslemYili, 2024);
    EXPECT_EQ(Globals::IslemAyi, 2);
    EXPECT_EQ(Globals::DataName, "Güzelyalı (Merkez)");
    EXPECT_EQ(Globals::YearName, "2024");
    EXPECT_TRUE(Globals::YearPath.endsWith("Güzelyalı (Merkez)/2024/"));
    Snapshot(form.get(), "AnaForm");

    // The three databases exist with their tables.
    EXPECT_TRUE(module->DatabaseExists(module->DatabaseNameFor("")));
    EXPECT_TRUE(module->DatabaseExists(module->DatabaseNameFor("Güzelyalı (Merkez)")));
    EXPECT_TRUE(module->DatabaseExists(module->DatabaseNameFor("Güzelyalı (Merkez)\\2024")));
    EXPECT_TRUE(hasTable(module->DBRootDir, "DefKod"));
    EXPECT_TRUE(hasTable(module->DBDataDir, "BankBil"));
    EXPECT_TRUE(hasTable(module->DBYearDir, "Person"));
    EXPECT_TRUE(hasTable(module->DBYearDir, "Defter"));
    EXPECT_TRUE(hasTable(module->DBYearDir, "Ranges"));

    // Closing keeps the institution and date for the next start.
    form->close();
    form.reset();
    const TIniFile ini(Globals::ProgDir + "Velkora.ini");
    EXPECT_EQ(ini.ReadString("Program", "DataDir", ""), "Güzelyalı (Merkez)");
    EXPECT_EQ(ini.ReadString("Program", "UseDate", ""), "15.02.2024");

    auto again = std::make_unique<TAnaForm>();
    EXPECT_EQ(again->DateDir1->DataDir(), "Güzelyalı (Merkez)");
    EXPECT_EQ(again->DateDir1->Date(), QDate(2024, 2, 15));
}

TEST_P(AnaFormTest, CancelledChoiceLeavesTheWindowUsable) {
    auto form = newForm();
    OnModal([](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        // Cancelling leaves both labels at their placeholders, and the window still answers its
        // commands.
        QTest::mouseClick(f->CancelButton(), Qt::LeftButton);
        return true;
    });
    form->WindowShow(true);
    EXPECT_EQ(form->LabelDbDir->text(), "Klasör");
    EXPECT_EQ(form->LabelTarih->text(), "Tarih");
    // "Tarih / Kurum Değiştir" works later.
    ChooseInDialog("Okul", QDate(2023, 2, 15));
    form->Action("TarihKurumDegistir1")->trigger();
    EXPECT_EQ(form->LabelDbDir->text(), "Okul");
    // February 2023 is not in a leap year, so the month has 28 days.
    EXPECT_EQ(Globals::IslemAyiGunSayisi, 28);
}

TEST_P(AnaFormTest, ChoosingAnExistingInstitutionOffersItAndKeepsItsData) {
    auto form = newForm();
    ChooseInDialog("Çamlık", QDate(2024, 1, 10));
    form->WindowShow(true);
    // Writes ranges 7 to 9 into Çamlık's year database. They reappear in ListeSinirlari only if
    // reopening Çamlık reaches the same data.
    module->DBYearDir.Exec(QStringLiteral("INSERT INTO \"Ranges\" (IlkKayitNo, SonKayitNo) VALUES (?, ?)"), {7, 9});
    ChooseInDialog("Okul", QDate(2024, 1, 10));
    // Switches to Okul first, so the next choice really reopens Çamlık.
    form->TarihKurumDegistir();

    QStringList offered;
    OnModal([&](QWidget *w) {
        auto *f = qobject_cast<TDateDirDialog *>(w);
        if (!f) return false;
        // Collects every entry the combo offers before choosing Çamlık by its index.
        for (int i = 0; i < f->DataDirCombo()->count(); ++i) offered << f->DataDirCombo()->itemText(i);
        f->DataDirCombo()->setCurrentIndex(offered.indexOf("Çamlık"));
        QTest::mouseClick(f->OkButton(), Qt::LeftButton);
        return true;
    });
    form->TarihKurumDegistir();
    // Institutions are offered by the names they were created with, never
    // by the engine's form of them; the same database opens.
    EXPECT_TRUE(offered.contains("Çamlık")) << offered.join(",").toStdString();
    EXPECT_FALSE(offered.contains("Camlik")) << offered.join(",").toStdString();
    EXPECT_TRUE(offered.contains("Okul")) << offered.join(",").toStdString();
    EXPECT_FALSE(offered.contains("")) << "the root database is never offered";
    EXPECT_FALSE(offered.contains("PrgData"));
    EXPECT_TRUE(form->LastChoice().Ok()) << form->LastChoice().Errors.join("; ").toStdString();
    EXPECT_EQ(form->LabelDbDir->text(), "Çamlık");
    EXPECT_EQ(Globals::DataName, "Çamlık");
    EXPECT_EQ(ListeSinirlari.IlkKayitNo, 7);
    EXPECT_EQ(ListeSinirlari.SonKayitNo, 9);
}

// A year the catalogue lists whose file or schema is gone is made anew,
// empty, only when the clerk says so.
TEST_P(AnaFormTest, ALostYearIsRecreatedOnlyWhenTheClerkAgrees) {
    auto form = newForm();
    ChooseInDialog("Okul", QDate(2024, 1, 10));
    form->WindowShow(true);
    ASSERT_TRUE(form->LastChoice().Ok()) << form->LastChoice().Errors.join("; ").toStdString();
    const QString year = module->DBYearDir.DatabaseName();
    const QString path = module->DBYearDir.Path();
    module->DBYearDir.Close();
    // On SQLite the year is present when its file exists. On the server it is present when the
    // catalogue lists a schema with the year's name.
    auto present = [&] {
        if (engine() == SqlEngine::SQLite) return QFileInfo::exists(path);
        QSqlQuery q(module->Catalogue());
        q.prepare("SELECT 1 FROM pg_namespace WHERE nspname = ?");
        q.addBindValue(year);
        return q.exec() && q.next();
    };
    if (engine() == SqlEngine::SQLite) {
        // Removes the write-ahead and shared-memory side files along with the main file, so
        // nothing of the year is left on disk.
        for (const char *suffix : {"", "-wal", "-shm"}) QFile::remove(path + suffix);
    } else {
        QSqlQuery q(module->Catalogue());
        ASSERT_TRUE(q.exec("DROP SCHEMA " + Q(year) + " CASCADE"));
    }
    // The question names the lost part differently for each engine: a missing file for SQLite, a
    // missing schema on the server.
    const QString problem = engine() == SqlEngine::SQLite ? "dosyası yok" : "sunucudaki şeması yok";
    const auto chooseAgain = [&](QMessageBox::StandardButton answer) {
        QString asked;
        ChooseInDialog("Okul", QDate(2024, 1, 10));
        OnModal([&asked, answer, this](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // Matches only the recreate question, so the following box is left to the next
            // handler.
            if (!box || !box->text().contains("yeniden oluşturulsun mu?")) return false;
            asked = box->text();
            EXPECT_EQ(box->windowTitle(), "Dikkat");
            Snapshot(box, engine() == SqlEngine::SQLite ? "LostYearQuestionSQLite" : "LostYearQuestionPostgreSQL");
            box->button(answer)->click();
            return true;
        });
        // After a refusal a second box with an Ok button follows. Both handlers must be queued
        // before TarihKurumDegistir, because both boxes open inside that call.
        if (answer == QMessageBox::No)
            OnModal([](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->button(QMessageBox::Ok)) return false;
                box->button(QMessageBox::Ok)->click();
                return true;
            });
        form->TarihKurumDegistir();
        EXPECT_TRUE(asked.contains(problem)) << asked.toStdString();
    };
    chooseAgain(QMessageBox::No);
    // After a refusal the choice fails and the year stays absent, although the catalogue still
    // lists the year's database.
    EXPECT_FALSE(form->LastChoice().Ok());
    EXPECT_FALSE(present());
    EXPECT_TRUE(module->DatabaseExists(year));
    chooseAgain(QMessageBox::Yes);
    EXPECT_TRUE(form->LastChoice().Ok()) << form->LastChoice().Errors.join("; ").toStdString();
    EXPECT_TRUE(present());
    EXPECT_TRUE(hasTable(module->DBYearDir, "Person"));
}

TEST_P(AnaFormTest, DeletingAnInstitutionAsksFirst) {
    // Two institutions are created without the window, so deleting one can be shown to leave the
    // other intact.
    for (const char *name : {"Okul", "Okul2"}) ASSERT_TRUE(InstitutionChoice::Apply(name, QDate(2024, 3, 1)).Ok());
    auto form = newForm();
    // With false, WindowShow applies the folder already set on DateDir1 without opening a dialog,
    // as the label check shows.
    form->DateDir1->SetDataDir("Okul");
    form->WindowShow(false);
    ASSERT_EQ(form->LabelDbDir->text(), "Okul");
    QAction *del = form->Action("BtnDatabaseDelete");
    EXPECT_FALSE(del->isEnabled());
    // A double click 3 pixels from the toolbar's right end and 5 down unlocks the delete command,
    // which starts disabled.
    QTest::mouseDClick(form->ToolBar, Qt::LeftButton, {}, QPoint(form->ToolBar->width() - 3, 5));
    EXPECT_TRUE(del->isEnabled());

    const auto deleteVia = [&](QMessageBox::StandardButton answer) {
        OnModal([=](QWidget *w) {
            auto *f = qobject_cast<TDateDirDialog *>(w);
            if (!f) return false;
            // The same choice dialog serves for deletion, with a different title and the date
            // disabled, since only an institution is picked.
            EXPECT_EQ(f->windowTitle(), "SİLİNECEK KURUMU SEÇİNİZ...");
            EXPECT_FALSE(f->DateEdit()->isEnabled());
            Snapshot(f, "DeleteDialog");
            f->DataDirCombo()->setCurrentText("Okul");
            QTest::mouseClick(f->OkButton(), Qt::LeftButton);
            // The question about keeping the data follows the dialog, so its answer is queued
            // before the handler returns. Cancel keeps both databases, and No deletes the
            // institution together with its year.
            AnswerMessage("Verileri korunsun mu?", answer);
            return true;
        });
        del->trigger();
    };
    deleteVia(QMessageBox::Cancel);
    EXPECT_TRUE(module->DatabaseExists(module->DatabaseNameFor("Okul")));
    EXPECT_TRUE(module->DatabaseExists(module->DatabaseNameFor("Okul\\2024")));

    deleteVia(QMessageBox::No);
    // "Okul" was the open institution: the window no longer shows it.
    EXPECT_EQ(form->LabelDbDir->text(), "Klasör");
    EXPECT_EQ(Globals::DataName, "?");
    EXPECT_FALSE(module->DatabaseExists(module->DatabaseNameFor("Okul")));
    EXPECT_FALSE(module->DatabaseExists(module->DatabaseNameFor("Okul\\2024")));
    EXPECT_TRUE(module->DatabaseExists(module->DatabaseNameFor("Okul2")));
    EXPECT_TRUE(module->DatabaseExists(module->DatabaseNameFor("Okul2\\2024")));

    // A second double click locks the button again.
    QTest::mouseDClick(form->ToolBar, Qt::LeftButton, {}, QPoint(form->ToolBar->width() - 3, 5));
    EXPECT_FALSE(del->isEnabled());
}

TEST_P(AnaFormTest, MaintenanceAsksThenRepairsAndReports) {
    auto form = newForm();
    form->DateDir1->SetDataDir("Okul");
    form->WindowShow(false);
    ASSERT_TRUE(form->LastChoice().Ok());
    // Answering No skips the maintenance. The second trigger answers Yes and captures the
    // completion message in done.
    AnswerMessage("bakımı yapılacak", QMessageBox::No);
    form->Action("DosyalarinBakimi1")->trigger();

    QString done;
    AnswerMessage("bakımı yapılacak", QMessageBox::Yes);
    AnswerMessage("İşlem tamamlandı!", QMessageBox::Ok, &done);
    form->Action("DosyalarinBakimi1")->trigger();
    EXPECT_EQ(done, "İşlem tamamlandı!");
    // The year's tables must still be there after the repair.
    EXPECT_TRUE(hasTable(module->DBYearDir, "Defter"));
}

TEST_P(AnaFormTest, SettingsChangeReopensTheSameInstitutionAndDate) {
    auto form = newForm();
    ChooseInDialog("Okul", QDate(2024, 6, 30));
    form->WindowShow(true);
    ASSERT_TRUE(form->LastChoice().Ok());
    const SqlEngine before = module->DBYearDir.Engine();

    OnModal([&](QWidget *w) {
        auto *dlg = qobject_cast<TDbSettings *>(w);
        if (!dlg) return false;
        // Switch to the other engine: the test server, or back to local.
        const bool toServer = before == SqlEngine::SQLite;
        // Without a server the dialog is rejected here, and the test is skipped only after trigger
        // has returned.
        if (toServer && !PgAvailable()) {
            dlg->reject();
            return true;
        }
        const int choice = toServer ? TDbSettingsLogic::Sunucu : TDbSettingsLogic::Dogrudan;
        dlg->ComboConnectDB->setCurrentIndex(choice);
        // setCurrentIndex does not emit activated, which Qt sends only for user interaction, so
        // the signal is emitted by hand to update the dialog.
        emit dlg->ComboConnectDB->activated(choice);
        if (toServer) {
            TDatabaseSettings pg;
            const QString db = CreatePgDatabase();
            pgDatabase = db;  // dropped by the fixture
            UsePgServer(pg, db);
            dlg->EditServerIP->setText(pg.ServerIP);
            dlg->EditServerPort->setText(QString::number(pg.ServerPort));
            dlg->EditServerUser->setText(pg.ServerUser);
            dlg->EditServerDatabase->setText(pg.ServerDatabase);
        }
        QTest::mouseClick(dlg->findChild<QPushButton *>("BtnKaydet"), Qt::LeftButton);
        return true;
    });
    form->Action("BtnDbSettings")->trigger();
    // The skip comes after trigger because the modal dialog has to be answered inside that call
    // first.
    if (before == SqlEngine::SQLite && !PgAvailable()) GTEST_SKIP() << "no PostgreSQL test server";

    EXPECT_NE(module->DBYearDir.Engine(), before);
    EXPECT_TRUE(form->LastChoice().Ok()) << form->LastChoice().Errors.join("; ").toStdString();
    EXPECT_EQ(form->LabelDbDir->text(), "Okul");
    EXPECT_EQ(form->LabelTarih->text(), "30.06.2024");
    // The local-database check box must follow the engine that is now in use.
    EXPECT_EQ(form->CheckLocalDb->isChecked(), module->DBYearDir.Engine() == SqlEngine::SQLite);
    EXPECT_TRUE(hasTable(module->DBYearDir, "Person"));
    EXPECT_TRUE(hasTable(module->DBDataDir, "BankBil"));
}

TEST_P(AnaFormTest, FailedPasswordCheckEndsBeforeTheWindow) {
    QString file;
    // Records the password file path and refuses the password; the constructor runs the check, so
    // PasswordAccepted is false before the window is shown.
    ShellHooks::CheckUserPassword = [&](QWidget *, const QString &f) {
        file = f;
        return false;
    };
    TAnaForm form;
    EXPECT_FALSE(form.PasswordAccepted());
    EXPECT_EQ(file, Globals::ProgDir + "Velkora.pwd");
}

TEST_P(AnaFormTest, ReportCommandsFollowTheSelection) {
    auto form = newForm();
    std::optional<TListeSinirlari> answer;
    int selections = 0;
    QStringList reports;
    QList<TSecimBaslangici> starts;
    // Counts selection calls and records each start mode. Returning nullopt stands for a cancelled
    // selection.
    ShellHooks::ShowSelection = [&](QWidget *, TSecimBaslangici start) {
        ++selections;
        starts << start;
        return answer;
    };
    ShellHooks::ShowReport = [&](QWidget *, const QString &op, const std::optional<TListeSinirlari> &s) {
        // Records each report as op/IslemTipi, or op/- when it is shown without a selection.
        reports << op + (s ? QString("/%1").arg(s->IslemTipi) : QString("/-"));
    };
    bool calculationSucceeds = true;
    ShellHooks::RunCalculation = [&](QWidget *, const TListeSinirlari &s) {
        reports << QString("Hesapla/%1").arg(s.IslemTipi);
        return calculationSucceeds;
    };
    // The expected strings show IslemTipiAylik as 2, IslemTipiIade as 0 and IslemTipiUcret as 4. A
    // monthly payroll listing with a refund selection shows nothing, and a run with a wage
    // selection calculates and then shows the payroll without a selection.
    struct Case {
        const char *command;
        std::optional<TIslemTipi> islemTipi;  // nullopt: the selection is cancelled
        const char *report;                   // empty: no report
    } cases[] = {
        {"BordroDokumu1", IslemTipiAylik, "Set_UcretBordrosu/2"},
        {"BordroDokumu1", IslemTipiIade, ""},
        {"BordroDokumu1", std::nullopt, ""},
        {"VergiIadesiDokumu1", IslemTipiIade, "Set_IadeBordrosu/0"},
        {"UcretTahCizelgesi1", IslemTipiAylik, "Set_UcrTahakkuk1/2"},
        {"UcretTahCizelgesi2", IslemTipiAylik, "Set_UcrTahakkuk2/2"},
        {"BordroIcmali1", IslemTipiAylik, "Set_BordroIcmali/-"},
        {"BordroHesaplama1", IslemTipiUcret, "Hesapla/4,Set_UcretBordrosu/-"},
        {"BordroHesaplama1", IslemTipiIade, ""},
    };
    for (const Case &c : cases) {
        reports.clear();
        // Each case starts with no reports and a cancelled answer unless it sets a run type.
        answer.reset();
        if (c.islemTipi) {
            answer = TListeSinirlari{};
            answer->IslemTipi = *c.islemTipi;
        }
        form->Action(c.command)->trigger();
        EXPECT_EQ(reports.join(","), QString(c.report)) << c.command;
    }
    // A failed run shows no payroll.
    {
        reports.clear();
        calculationSucceeds = false;
        answer = TListeSinirlari{};
        answer->IslemTipi = IslemTipiAylik;
        form->Action("BordroHesaplama1")->trigger();
        EXPECT_EQ(reports.join(","), QString("Hesapla/2"));
    }
    // Ten triggers give nine selections: BordroIcmali1 opens none, which is also why its report
    // shows "/-".
    EXPECT_EQ(selections, 9);
    // Only the payroll run starts the window with a new list of everyone.
    const QList<TSecimBaslangici> wantStarts = {
        TSecimBaslangici::SonSecim,        TSecimBaslangici::SonSecim,        TSecimBaslangici::SonSecim,
        TSecimBaslangici::SonSecim,        TSecimBaslangici::SonSecim,        TSecimBaslangici::SonSecim,
        TSecimBaslangici::BordroHesaplama, TSecimBaslangici::BordroHesaplama, TSecimBaslangici::BordroHesaplama};
    EXPECT_EQ(starts, wantStarts);
    // A command whose own window is still to come opens the selection and stops there.
    answer = TListeSinirlari{};
    // With no ShowWithSelection hook, BankaOdemeListesi1 opens only the selection; the count rises
    // to 10 and no report is recorded.
    ShellHooks::ShowWithSelection = nullptr;
    form->Action("BankaOdemeListesi1")->trigger();
    EXPECT_EQ(selections, 10);
    // Index 0 gives the operation name of the first wage schedule, the same one UcretTahCizelgesi1
    // reports.
    EXPECT_EQ(TCommandTable::UcretTahCizelgesiOperation(0), "Set_UcrTahakkuk1");
}

TEST_P(AnaFormTest, MenusToolbarAndLogo) {
    auto form = newForm();
    QStringList menus;
    // The ampersands that mark keyboard mnemonics are removed before the menu names are compared.
    for (QAction *a : form->menuBar()->actions()) menus << QString(a->text()).remove('&');
    EXPECT_EQ(menus, QStringList({"Genel", "Kayıtlar", "Hesaplama", "Listeler", "Diğerleri"}));
    // A toolbar button tied to a menu item runs that item.
    QToolButton *b = form->ToolButton("ToolButton3");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->defaultAction(), form->Action("TarihKurumDegistir1"));
    EXPECT_EQ(b->toolTip(), "Tarih / Kurum Değiştir");
    EXPECT_EQ(form->ToolButton("BtnDbSettings")->toolTip(), "Veritabanı Ayarı");

    int edits = 0;
    // A counter registered under FormDuzenleme1 shows that a double click on the logo runs that
    // command. The registration is cleared afterwards with nullptr.
    AnaCommands().Register("FormDuzenleme1", [&] { ++edits; });
    QTest::mouseDClick(form->Logo, Qt::LeftButton);
    EXPECT_EQ(edits, 1);
    AnaCommands().Register("FormDuzenleme1", nullptr);

    QString about;
    OnModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) return false;
        about = box->text();
        EXPECT_EQ(box->windowTitle(), "Program Hakkında");
        Snapshot(box, "About");
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    form->Action("BtnHakkinda")->trigger();

    // The manual is our own HTML document in the program data folder.
    QStringList opened;
    ShellHooks::OpenFile = [&](const QString &file) { opened << file; };
    form->Action("BtnKilavuzGoster")->trigger();
    EXPECT_EQ(opened, QStringList({Globals::PrgDataDir + "Velkora.html"}));
    EXPECT_TRUE(QFileInfo::exists(opened.value(0)));
    // The about text starts with a tab and the quoted caption, and it carries the build date on a
    // tabbed line of its own.
    EXPECT_TRUE(about.startsWith("\t\"" + Globals::PrgCaption + "\"")) << about.toStdString();
    EXPECT_TRUE(about.contains("\n\tDerleme/yayınlama tarihi: " + Globals::PrgDateStr));
}

TEST_P(AnaFormTest, HeadlessChoiceCreatesTheDatabasesAndLoadsTheParameters) {
    // A backslash in the folder name becomes "~" in DataName and in the year database name, here
    // "Okul A~B\2025". December has 31 days.
    const auto r = InstitutionChoice::Apply("Okul A\\B", QDate(2025, 12, 31));
    EXPECT_TRUE(r.Ok()) << r.Errors.join("; ").toStdString();
    // The year's parameter set was loaded and kept in the year database.
    QSqlQuery count = module->DBYearDir.Exec("SELECT COUNT(*) FROM \"Param\" WHERE Name = ?", {QString("ParamFile")});
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 1);
    EXPECT_EQ(Globals::DataName, "Okul A~B");
    EXPECT_EQ(Globals::IslemAyiGunSayisi, 31);
    EXPECT_TRUE(hasTable(module->DBYearDir, "Defter"));
    EXPECT_EQ(module->DBYearDir.DatabaseName(), module->DatabaseNameFor("Okul A~B\\2025"));

    // Without an institution nothing is created.
    const auto none = InstitutionChoice::Apply("", QDate(2025, 12, 31));
    EXPECT_FALSE(none.DatabasesReady);
    EXPECT_EQ(none.Errors, QStringList({"Kurum klasörü seçilmedi."}));
}

VELKORA_ON_BOTH_ENGINES(AnaFormTest);

TEST_P(AnaFormTest, ParametersWindowOpensAndTheInstitutionNameFollows) {
    auto form = newForm();
    ChooseInDialog("Okul", QDate(2024, 4, 1));
    form->WindowShow(true);
    ASSERT_TRUE(form->LastChoice().Ok()) << form->LastChoice().Errors.join("; ").toStdString();
    EXPECT_EQ(form->LabelKurum->text(), ParamSetGetir().Ayarlar().KurumunAdi);

    bool shown = false;
    // Overwriting the label shows that closing the parameters window refreshes it from the
    // parameters.
    form->LabelKurum->setText("eski ad");
    OnModal([&](QWidget *w) {
        // The window is matched by class name through inherits, not by a cast.
        if (!w->inherits("TParam")) return false;
        shown = true;
        Snapshot(w, "Parametreler");
        QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
        return true;
    });
    form->Action("Parametreler1")->trigger();
    EXPECT_TRUE(shown);
    // The name is shown again as the parameters now give it.
    EXPECT_EQ(form->LabelKurum->text(), ParamSetGetir().Ayarlar().KurumunAdi);
}

TEST_P(AnaFormTest, PensionNotificationOpensOnlyAFileItProduced) {
    auto form = newForm();
    // Every selection returns default ranges, so each command reaches ShowWithSelection.
    ShellHooks::ShowSelection = [](QWidget *, TSecimBaslangici) {
        return std::optional<TListeSinirlari>(TListeSinirlari{});
    };
    QString produce;
    QStringList commands, opened;
    ShellHooks::ShowWithSelection = [&](QWidget *, const QString &command, const TListeSinirlari &) {
        commands << command;
        // The builder sets SonDosyaAdi only when produce is not empty; otherwise the earlier name
        // stays.
        if (!produce.isEmpty()) Globals::SonDosyaAdi = produce;
    };
    ShellHooks::OpenFile = [&](const QString &file) { opened << file; };

    // The name left by an earlier builder must not be opened. Only a name the command's own build
    // produced is opened.
    Globals::SonDosyaAdi = "/eski/dosya.xlsx";  // left by an earlier builder
    form->Action("BESUyelikBildirimi1")->trigger();
    EXPECT_TRUE(opened.isEmpty());
    produce = "/tmp/BesBildirim.xlsx";
    form->Action("BESUyelikBildirimi1")->trigger();
    EXPECT_EQ(opened, QStringList({"/tmp/BesBildirim.xlsx"}));
    // The bank payment list also goes through ShowWithSelection, but it opens nothing, so opened
    // keeps one entry.
    form->Action("BankaOdemeListesi1")->trigger();
    EXPECT_EQ(commands, QStringList({"BESUyelikBildirimi1", "BESUyelikBildirimi1", "BankaOdemeListesi1"}));
    EXPECT_EQ(opened.size(), 1);
}

TEST_P(AnaFormTest, PayrollRunsOnTheStoredSelectionWithoutASelectionWindow) {
    ShellHooks::ShowSelection = nullptr;
    auto form = newForm();
    const auto r = InstitutionChoice::Apply("Okul", QDate(2026, 1, 31));
    ASSERT_TRUE(r.Ok()) << r.Errors.join("; ").toStdString();
    TEdbDatabase &db = module->DBYearDir;
    // The person has no bank account number and no identity number; the check before the run lists
    // those two fields.
    db.Exec(
        "INSERT INTO \"Person\" (KayitNo, KadroTipi, SigortaTipi, PerAdi, Soyadi, UcrGosTipi) VALUES (?, ?, ?, ?, ?, "
        "?)",
        {1, 1, 0, "Gül", "Şahin", 0});
    db.Exec("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (?, ?)", {1, true});
    ListeSinirlari = TListeSinirlari{1, 1, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};
    SaveRanges(db, ListeSinirlari);
    QStringList reports;
    ShellHooks::ShowReport = [&](QWidget *, const QString &op, const std::optional<TListeSinirlari> &) {
        reports << op;
    };

    // The check before the run finds what the person lacks; the clerk goes on.
    QStringList found;
    OnModal([&](QWidget *m) {
        auto *c = qobject_cast<TOnDenetimPenceresi *>(m);
        if (!c) return false;
        // Column 2 of the check table holds the name of the missing field.
        for (int r = 0; r < c->Tablo()->rowCount(); ++r) found << c->Tablo()->item(r, 2)->text();
        Snapshot(c, "OnDenetim");
        c->DevamButonu()->click();
        return true;
    });
    form->Action("BordroHesaplama1")->trigger();
    EXPECT_EQ(found, QStringList({"BankHesNo", "KimlikNo"}));

    // Exactly one Defter row is expected: the monthly run type 2, record 1 and a positive net pay.
    QSqlQuery q = db.Exec("SELECT IslemTipi, KayitNo, NetOdenen FROM \"Defter\"");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_GT(q.value(2).toDouble(), 0.0);
    EXPECT_FALSE(q.next());
    EXPECT_EQ(reports, QStringList{"Set_UcretBordrosu"});
}

// "Vazgeç" in the check before the run stops the run: nothing is calculated
// and no payroll is shown.
TEST_P(AnaFormTest, CheckBeforeTheRunCanStopIt) {
    ShellHooks::ShowSelection = nullptr;
    auto form = newForm();
    const auto r = InstitutionChoice::Apply("Okul", QDate(2026, 1, 31));
    ASSERT_TRUE(r.Ok()) << r.Errors.join("; ").toStdString();
    TEdbDatabase &db = module->DBYearDir;
    db.Exec(
        "INSERT INTO \"Person\" (KayitNo, KadroTipi, SigortaTipi, PerAdi, Soyadi, UcrGosTipi, KimlikNo) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {1, 1, 0, "Gül", "Şahin", 0, "10000000147"});
    db.Exec("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (?, ?)", {1, true});
    ListeSinirlari = TListeSinirlari{1, 1, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};
    SaveRanges(db, ListeSinirlari);
    QStringList reports;
    ShellHooks::ShowReport = [&](QWidget *, const QString &op, const std::optional<TListeSinirlari> &) {
        reports << op;
    };
    bool asked = false;
    OnModal([&](QWidget *m) {
        auto *c = qobject_cast<TOnDenetimPenceresi *>(m);
        if (!c) return false;
        asked = true;
        // Two rows are expected. Row 1 names the person in column 1 and mentions "Kimlik" in
        // column 3.
        EXPECT_EQ(c->Tablo()->rowCount(), 2);
        EXPECT_EQ(c->Tablo()->item(1, 1)->text(), "Gül Şahin");
        EXPECT_TRUE(c->Tablo()->item(1, 3)->text().contains("Kimlik")) << c->Tablo()->item(1, 3)->text().toStdString();
        c->VazgecButonu()->click();
        return true;
    });
    form->Action("BordroHesaplama1")->trigger();
    EXPECT_TRUE(asked);
    // After Vazgeç, Defter stays empty and no report is recorded.
    QSqlQuery q = db.Exec("SELECT COUNT(*) FROM \"Defter\"");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_TRUE(reports.isEmpty());
}
