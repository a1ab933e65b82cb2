/*
 * Builds and runs the program's main window. Three labels show the open institution, its database
 * folder and the working date. The menus and the toolbar are generated from the shared command
 * table, and each action runs the handler registered under its name. The constructor loads the
 * program settings, lays out a fixed-size window, prepares two folder-and-date dialogs (DateDir1
 * chooses an institution, DateDir2 picks one to delete) and asks the password hook. The first show
 * opens the choice dialog; a confirmed choice is applied through InstitutionChoice and then
 * enables or disables every command that needs an open institution. Closing writes the chosen
 * folder and date back to the settings file.
 */
#include "shell/ui/AnaForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "components/Globals.h"
#include "params/ParamSet.h"
#include "shell/DateDir.h"
#include "shell/Mnemonics.h"
#include "shell/ProgramSettings.h"
#include "shell/ui/AnaCommands.h"
#include "shell/ui/CheckListerDialog.h"
#include "shell/ui/DataTransferCommands.h"
#include "shell/ui/DateDirDialog.h"
#include "shell/ui/DbSettingsDialog.h"
#include "shell/ui/ShellArt.h"
#include "shell/ui/ShellHooks.h"
#include "storage/EdbModule.h"

TAnaForm *AnaForm = nullptr;

namespace {
const QColor kBackground(221, 238, 255);

// Turns each literal backslash-r pair in the text into a real line break, so "a\\rb" is shown as
// two lines.
QString dialogText(QString text) { return text.replace(QStringLiteral("\\r"), QStringLiteral("\n")); }
}  // namespace

QString TAnaForm::SettingsFile() { return TProgramSettings::FileName(); }
QString TAnaForm::HelpFile() { return Globals::PrgDataDir + Globals::ProgName + QStringLiteral(".html"); }

QString TAnaForm::AboutText() {
    return QStringLiteral("\t\"") + Globals::PrgCaption +
           QStringLiteral(
               "\" Velkora geliştirme ekibi tarafından yazılmış ve yayımlanmıştır.\n\t"
               "Derleme/yayınlama tarihi: ") +
           Globals::PrgDateStr;
}

QString TAnaForm::MaintenanceQuestion() {
    return dialogText(
        QStringLiteral("Programa ait dosyaların bakımı yapılacak\\rve indeksleri yeniden "
                       "oluşturulacaktır.\\r\\rİşleme devam etmek istiyor musunuz?"));
}

// The folder limit is what remains of the database name length after the prefix and six more
// characters; with a limit of 30 and a four-character prefix it would be 20.
int TAnaForm::MaxFolderLength() { return MaxDbNameLength - DbPrefix.size() - 6; }

TAnaForm::TAnaForm(QWidget *parent) : QMainWindow(parent) {
    // Set first, so that command handlers and later code that go through the global pointer
    // already find this window while it is being built.
    AnaForm = this;
    setObjectName(QStringLiteral("AnaForm"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Version record and file names.
    if (Globals::ProgDir.isEmpty()) ProgramHome::Initialize();
    Globals::ProgName = QStringLiteral("Velkora");
    Globals::ReadVersionRecord();
    setWindowTitle(Globals::PrgCaption);

    // Program settings.
    Globals::LongTimeFormat = QStringLiteral("hh:mm");
    // The working date is taken from the settings just loaded, before any dialog reads
    // Globals::IslemTarihi.
    ProgramSettings.Load(SettingsFile());
    Globals::SetIslemTarihi(ProgramSettings.StartDate());

    // Layout: toolbar, three captions with their values, the logo.
    auto *central = new QWidget(this);
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, kBackground);
    central->setPalette(pal);
    setCentralWidget(central);
    setPalette(pal);

    const QStringList captions = {QStringLiteral("Kurumun Adı"), QStringLiteral("Veritabanı...."),
                                  QStringLiteral("İşlem Tarihi...")};
    const QStringList initial = {QStringLiteral("Kurum"), QStringLiteral("Klasör"), QStringLiteral("Tarih")};
    const QStringList names = {QStringLiteral("LabelKurum"), QStringLiteral("LabelDbDir"),
                               QStringLiteral("LabelTarih")};
    // Each row sits 30 pixels below the previous one: rows start at y = 18, 48 and 78, each 22
    // high, with captions at x = 24 and value boxes at x = 128.
    QLabel *values[3];
    for (int i = 0; i < 3; ++i) {
        auto *caption = new QLabel(captions[i], central);
        caption->setGeometry(24, 18 + i * 30, 100, 22);
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        values[i] = new QLabel(initial[i], central);
        values[i]->setObjectName(names[i]);
        values[i]->setGeometry(128, 18 + i * 30, 308, 22);
        values[i]->setStyleSheet(QStringLiteral(
            "QLabel { color: maroon; background: palette(base); border: 1px solid #9fb4cc; padding-left: 5px; }"));
        values[i]->setFont(f);
    }
    LabelKurum = values[0];
    LabelDbDir = values[1];
    LabelTarih = values[2];

    Logo = new QLabel(central);
    Logo->setObjectName(QStringLiteral("Image1"));
    Logo->setAlignment(Qt::AlignCenter);
    Logo->setPixmap(ShellArt::Logo());
    Logo->setToolTip(QStringLiteral("Çıktı Formu Düzenleme için çift tıklayınız"));
    Logo->installEventFilter(this);

    buildMenusAndToolbar();
    registerOwnCommands();

    // Client area 460 x 280 below the menu bar; the toolbar belongs to it.
    const int menuHeight = menuBar()->sizeHint().height();
    // Only the menu bar is outside the 280-pixel client height, so the window grows by its size
    // hint.
    setFixedSize(460, 280 + menuHeight);
    const int toolbarHeight = ToolBar->sizeHint().height();
    const int logoTop = 18 + 3 * 30 + 8;
    // The logo starts 8 pixels below the third row (18 + 90 + 8 = 116) and fills the rest of the
    // height less the toolbar and an 8-pixel margin; with a 26-pixel toolbar it is 130 high.
    Logo->setGeometry(0, logoTop, 460, 280 - toolbarHeight - logoTop - 8);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // The two choice dialogs.
    DateDir1 = new TDateDir(this);
    UseDateDirDialog(*DateDir1);
    // DateDir2 keeps this folder until DatabaseDeleteClicked copies DateDir1's values into it.
    DateDir1->SetDataDir(QStringLiteral("Demo"));
    DateDir1->OnReadDataDir = [this](QStringList &list) {
        list = InstitutionChoice::InstitutionNames(DateDir1->ShowLocalDbList(), DateDir1->BasePath());
    };
    DateDir1->OnChangeDataDir = [this](QString &name) {
        name = InstitutionChoice::NormalizeFolderName(name, DateDir1->BasePath());
    };
    DateDir1->AfterExecute = [this] { choiceConfirmed(); };

    DateDir2 = new TDateDir(this);
    UseDateDirDialog(*DateDir2);
    DateDir2->Title = QStringLiteral("SİLİNECEK KURUMU SEÇİNİZ...");
    DateDir2->LabelDataDir = QStringLiteral("SİLİNECEK Kurum");
    DateDir2->ChangeDate = false;
    DateDir2->SetDataDir(QStringLiteral("Demo"));
    DateDir2->AfterExecute = [this] { deletionConfirmed(); };

    DateDir1->SetDate(Globals::IslemTarihi.date());
    DateDir1->SetBasePath(Globals::ProgDir);
    DateDir1->SetDataDir(ProgramSettings.DataDir);
    // "?" marks that no institution is open yet; setInstitutionOpen(false) sets the same value.
    Globals::DataName = QStringLiteral("?");

    CheckLocalDb = new QCheckBox(QStringLiteral("Lokal veritabanlarını göster"));
    CheckLocalDb->setObjectName(QStringLiteral("CheckLocalDb"));
    DateDirDialog(*DateDir1)->AddControl(CheckLocalDb, 17);
    connect(CheckLocalDb, &QCheckBox::clicked, this, [this] { localCheckClicked(); });

    // User password; a failed check ends the program.
    if (ShellHooks::CheckUserPassword)
        m_passwordOk =
            ShellHooks::CheckUserPassword(this, Globals::ProgDir + Globals::ProgName + QStringLiteral(".pwd"));
    // Without a password hook the check counts as passed. After a failure the constructor stops
    // here, and the table check list is neither filled nor bound.
    if (!m_passwordOk) return;
    FillTableCheckList(TableCheckList);
    BindCheckListerDialog(TableCheckList, this);
}

TAnaForm::~TAnaForm() {
    if (AnaForm == this) AnaForm = nullptr;
}

void TAnaForm::buildMenusAndToolbar() {
    TCommandTable &table = AnaCommands();
    const TAnaMenu menus[] = {TAnaMenu::Genel, TAnaMenu::Kayitlar, TAnaMenu::Hesaplama, TAnaMenu::Listeler,
                              TAnaMenu::Digerleri};
    QStringList menuCaptions;
    // Mnemonics are assigned over the menu captions together, so each menu gets its own letter.
    for (TAnaMenu m : menus) menuCaptions << TCommandTable::MenuCaption(m);
    menuCaptions = Mnemonics::Assign(menuCaptions);
    int menuIndex = 0;
    for (TAnaMenu m : menus) {
        QMenu *menu = menuBar()->addMenu(menuCaptions.at(menuIndex++));
        QList<TCommandDef> defs;
        QStringList captions;
        for (const TCommandDef &def : TCommandTable::Definitions())
            if (def.Menu == m) {
                defs << def;
                captions << def.Caption;
            }
        // Every item within reach of the keyboard: Alt, the menu's letter, the item's.
        captions = Mnemonics::Assign(captions);
        for (int i = 0; i < defs.size(); ++i) {
            const TCommandDef &def = defs.at(i);
            // The exit item is set apart from the rest of its menu by a separator.
            if (def.Name == QStringLiteral("ProgramdanCikis1")) menu->addSeparator();
            QAction *a = menu->addAction(ShellArt::CommandIcon(def.Name), captions.at(i));
            a->setObjectName(def.Name);
            a->setToolTip(def.Caption);
            // The name is copied because def refers into the local list; the lambda keeps its own
            // copy.
            const QString name = def.Name;
            connect(a, &QAction::triggered, this, [&table, name] { table.Run(name); });
            // Actions are keyed by command name, so a toolbar button whose command has a menu item
            // reuses that same action and shares its enabled state.
            m_actions.insert(def.Name, a);
        }
    }

    ToolBar = new QToolBar(QStringLiteral("Araç Çubuğu"), this);
    ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setIconSize(QSize(18, 18));
    ToolBar->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; padding: 0px; border: none; } "
                       "QToolBar::separator { width: 5px; } "
                       "QToolButton { padding: 1px; margin: 0px; }"));
    ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolBar->installEventFilter(this);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    for (const TToolButtonDef &b : TCommandTable::ToolButtons()) {
        if (b.Separator) ToolBar->addSeparator();
        // When no menu item carries this command, the lookup gives null and the button gets an
        // action of its own below.
        QAction *a = m_actions.value(b.Command);
        if (!a) {
            // A button of its own, with its own hint.
            a = new QAction(ShellArt::CommandIcon(b.Command), b.Hint, this);
            a->setObjectName(b.Command);
            a->setToolTip(b.Hint);
            const QString name = b.Command;
            connect(a, &QAction::triggered, this, [&table, name] { table.Run(name); });
            m_actions.insert(b.Command, a);
        }
        ToolBar->addAction(a);
        auto *button = qobject_cast<QToolButton *>(ToolBar->widgetForAction(a));
        if (button) {
            button->setObjectName(b.Name);
            button->setAutoRaise(true);
            // The button's own name is kept so that ToolButton() can find it later.
            m_buttons.insert(b.Name, button);
        }
    }
    // "Veritabanı Sil" is usable only after a double click on the toolbar.
    m_actions.value(QStringLiteral("BtnDatabaseDelete"))->setEnabled(false);
}

// Each command name is bound to a member function. Names that other subsystems may already have
// registered are only given a default when no handler exists yet.
void TAnaForm::registerOwnCommands() {
    // Handlers reach the window through AnaForm, so that they never outlive it.
    TCommandTable &t = AnaCommands();
    const auto own = [&t](const char *name, void (TAnaForm::*fn)()) {
        t.Register(QString::fromLatin1(name), [fn] {
            // Handlers go through the global pointer, which the destructor nulls, so a command run
            // after the window is gone does nothing.
            if (AnaForm) (AnaForm->*fn)();
        });
    };
    own("TarihKurumDegistir1", &TAnaForm::TarihKurumDegistir);
    own("Parametreler1", &TAnaForm::Parametreler);
    own("DosyalarinBakimi1", &TAnaForm::DosyalarinBakimi);
    own("BtnDbSettings", &TAnaForm::DbSettingsClicked);
    own("BtnDatabaseDelete", &TAnaForm::DatabaseDeleteClicked);
    own("BtnKilavuzGoster", &TAnaForm::KilavuzGoster);
    own("BtnHakkinda", &TAnaForm::Hakkinda);
    t.Register(QStringLiteral("ProgramdanCikis1"), [] {
        if (AnaForm) AnaForm->close();
    });
    // The data-transfer commands are registered only when export has no handler yet, so an earlier
    // registration is kept.
    if (!t.HasHandler(QStringLiteral("DataDisaAktar"))) DataTransfer::RegisterDataTransferCommands();
    if (!t.HasHandler(QStringLiteral("KullaniciSifresi1")))
        t.Register(QStringLiteral("KullaniciSifresi1"), [] {
            if (ShellHooks::ChangeUserPassword) ShellHooks::ChangeUserPassword(AnaForm);
        });
}

void TAnaForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Only the first show runs the startup choice; later shows, such as restoring from minimized,
    // return here.
    if (m_shown) return;
    m_shown = true;
    // The zero-delay timer runs the choice after this event returns, so the dialog opens over a
    // window already on screen.
    if (AutoChoiceOnShow) QTimer::singleShot(0, this, [this] { WindowShow(true); });
}

void TAnaForm::followLocalState() {
    // Without a database module, or with a non-server database, the choice counts as local. The
    // box is then ticked and locked; with a server database it stays free for the user to tick.
    const bool local = !EdbModule || !EdbModule->Settings.IsServerDB;
    DateDir1->SetIsLocalDatabase(local);
    CheckLocalDb->setChecked(local);
    CheckLocalDb->setEnabled(!local);
    DateDir1->SetShowLocalDbList(CheckLocalDb->isChecked());
}

void TAnaForm::localCheckClicked() {
    CheckLocalDb->setEnabled(!DateDir1->IsLocalDatabase());
    DateDir1->SetShowLocalDbList(CheckLocalDb->isChecked());
    // The list is re-read only when the dialog has been built and is open; otherwise the new
    // setting takes effect the next time it is shown.
    if (DateDir1->HasForm() && DateDirDialog(*DateDir1)->isVisible()) DateDir1->ReadDbNamesList();
}

void TAnaForm::WindowShow(bool showDialog) {
    const int maxLength = MaxFolderLength();
    DateDir1->MaxDataDirLength = maxLength;
    DateDir2->MaxDataDirLength = maxLength;
    DateDir1->SetBasePath(InstitutionChoice::BasePath());
    DateDir2->SetBasePath(InstitutionChoice::BasePath());
    followLocalState();
    DateDir1->SetDataDir(InstitutionChoice::RecordedName(DateDir1->DataDir()));
    // The first choice is centred on the desktop; later runs, such as TarihKurumDegistir, open
    // centred on the main window.
    DateDir1->Position = TDateDirPosition::DesktopCenter;
    DateDir1->Execute(showDialog);
    DateDir1->Position = TDateDirPosition::MainFormCenter;
}

void TAnaForm::TarihKurumDegistir() { DateDir1->Execute(true); }

void TAnaForm::showErrors(const QStringList &errors) {
    if (errors.isEmpty()) return;
    QMessageBox::warning(this, QStringLiteral("Dikkat"), errors.join(QStringLiteral("\n\n")));
}

void TAnaForm::choiceConfirmed() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Events are processed so that the wait cursor is drawn before Apply blocks the interface.
    QApplication::processEvents();
    m_lastChoice = InstitutionChoice::Apply(*DateDir1);
    if (m_lastChoice.DamagedDatabase && EdbModule) {
        // Never an empty database in place of a lost one without the clerk's word.
        QApplication::restoreOverrideCursor();
        // The question defaults to No. Its extra line depends on whether the database dialect
        // stores its data in files or on a server.
        const bool anew =
            QMessageBox::question(this, QStringLiteral("Dikkat"),
                                  m_lastChoice.Errors.join(QStringLiteral("\n\n")) +
                                      QStringLiteral("\n\nBoş bir veritabanı olarak yeniden oluşturulsun mu? ") +
                                      (!EdbModule->Dialect().UsesFiles()
                                           ? QStringLiteral("(Sunucuda yeni, boş bir şema açılır.)")
                                           : QStringLiteral("(Bozuk dosya silinmez, yanına kenara alınır.)")),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (anew) {
            // The recreate flag is raised only around the second Apply and lowered right after, so
            // later choices do not recreate anything.
            EdbModule->RecreateDamaged = true;
            m_lastChoice = InstitutionChoice::Apply(*DateDir1);
            EdbModule->RecreateDamaged = false;
        }
    }
    // The stored list selection is replaced only when the choice returned one; otherwise the
    // previous one stays.
    if (m_lastChoice.Secim) ListeSinirlari = *m_lastChoice.Secim;
    LabelTarih->setText(Globals::DateText(Globals::IslemTarihi.date()));
    QApplication::restoreOverrideCursor();
    if (m_lastChoice.DatabasesReady) {
        LabelDbDir->setText(DateDir1->DataDir());
        LabelKurum->setText(ParamSetGetir().Ayarlar().KurumunAdi);
        setInstitutionOpen(true);
    } else {
        // Nothing was opened: the window must not look as if it were.
        setInstitutionOpen(false);
    }
    // Errors are shown after the labels and commands are updated, whether or not the databases
    // opened.
    showErrors(m_lastChoice.Errors);
}

bool TAnaForm::NeedsInstitution(const QString &command) {
    // These commands work with no institution open. Every other name, including those registered
    // by other subsystems, is disabled until one is open; for example, "Parametreler1" is disabled
    // while "BtnHakkinda" stays usable.
    static const QStringList free = {QStringLiteral("TarihKurumDegistir1"), QStringLiteral("KullaniciSifresi1"),
                                     QStringLiteral("ProgramdanCikis1"),    QStringLiteral("FormDuzenleme1"),
                                     QStringLiteral("BtnDbSettings"),       QStringLiteral("BtnDatabaseDelete"),
                                     QStringLiteral("BtnKilavuzGoster"),    QStringLiteral("BtnHakkinda")};
    return !free.contains(command);
}

void TAnaForm::setInstitutionOpen(bool open) {
    if (!open) {
        Globals::DataName = QStringLiteral("?");
        LabelKurum->setText(QStringLiteral("Kurum"));
        LabelDbDir->setText(QStringLiteral("Klasör"));
    }
    // Toolbar-only actions are covered too, because they are in the same map. BtnDatabaseDelete is
    // in the free list, so only a toolbar double click changes its state.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (NeedsInstitution(it.key())) it.value()->setEnabled(open);
}

void TAnaForm::Parametreler() {
    if (!ShellHooks::ShowParameterWindow) return;
    ShellHooks::ShowParameterWindow(this);
    // The institution name is read again, as the parameter window may have changed it.
    LabelKurum->setText(ParamSetGetir().Ayarlar().KurumunAdi);
}

void TAnaForm::DosyalarinBakimi() {
    // The question defaults to No, so pressing Enter does not start the repair.
    if (QMessageBox::question(this, QStringLiteral("Dikkat"), MaintenanceQuestion(), QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    try {
        if (EdbModule) EdbModule->AllTablesRepair();
    } catch (const EdbError &e) {
        error = e.Message;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    // The cursor is restored before any message box, on success and on error alike.
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        showErrors({error});
        return;
    }
    QMessageBox::information(this, QStringLiteral("Dikkat"), QStringLiteral("İşlem tamamlandı!"));
}

void TAnaForm::DbSettingsClicked() {
    if (!EdbModule) return;
    TDbSettings dialog(EdbModule, this);
    // A cancelled dialog leaves the connection and the dialogs untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    EdbModule->UpdateDatabaseSettings();
    // The local or server state is followed again, since the new settings may have switched it.
    followLocalState();
    // The paths follow the new connection's root folder.
    DateDir1->SetBasePath(InstitutionChoice::BasePath());
    DateDir2->SetBasePath(InstitutionChoice::BasePath());
    // Re-open what was open; before the first choice there is nothing to open.
    if (!DateDir1->DataDir().isEmpty()) DateDir1->Execute(false);
}

void TAnaForm::DatabaseDeleteClicked() {
    // The deletion dialog reads the institution list with the same callback and starts on the
    // current folder and date.
    DateDir2->OnReadDataDir = DateDir1->OnReadDataDir;
    DateDir2->SetBasePath(DateDir1->BasePath());
    DateDir2->SetDate(DateDir1->Date());
    DateDir2->SetDataDir(DateDir1->DataDir());
    DateDir2->Execute(true);
}

void TAnaForm::deletionConfirmed() {
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Dikkat"), dialogText(QStringLiteral("Veritabanı siliniyor...\\rVerileri korunsun mu?")),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    // Cancel is the default, and Escape also leaves without deleting. Yes keeps the data and No
    // does not, which is passed as the second argument below.
    if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape) return;
    try {
        // Connections to the databases being dropped must not stay open.
        if (EdbModule) EdbModule->Deactivate();
        InstitutionChoice::DeleteInstitution(DateDir2->DataDir(), answer == QMessageBox::Yes);
        // With the open institution gone, nothing is open any more.
        if (EdbModule && EdbModule->DatabaseNameFor(DateDir2->DataDir()) == EdbModule->DBDataDir.DatabaseName()) {
            setInstitutionOpen(false);
            LabelTarih->setText(QStringLiteral("Tarih"));
        }
    } catch (const EdbError &e) {
        showErrors({e.Message});
    } catch (const std::exception &e) {
        showErrors({QString::fromUtf8(e.what())});
    }
}

void TAnaForm::KilavuzGoster() {
    const QString file = HelpFile();
    if (QFileInfo::exists(file) && ShellHooks::OpenFile) {
        ShellHooks::OpenFile(file);
        return;
    }
    QMessageBox::warning(this, QStringLiteral("Dikkat"),
                         QStringLiteral("Kullanım kılavuzu bulunamadı:\n") + QDir::toNativeSeparators(file));
}

void TAnaForm::Hakkinda() {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Program Hakkında"), AboutText(), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AboutBox"));
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: 520px; }"));
    box.exec();
}

bool TAnaForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Logo) {
            // FormDuzenleme1 is in the free list, so this works with or without an open
            // institution. Returning true consumes the double click.
            AnaCommands().Run(QStringLiteral("FormDuzenleme1"));
            return true;
        }
        if (watched == ToolBar) {
            QAction *del = m_actions.value(QStringLiteral("BtnDatabaseDelete"));
            // Each double click on the toolbar flips the delete button between enabled and
            // disabled.
            del->setEnabled(!del->isEnabled());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TAnaForm::closeEvent(QCloseEvent *event) {
    // The folder and date are written to the settings file that the constructor loads on the next
    // start.
    ProgramSettings.DataDir = DateDir1->DataDir();
    ProgramSettings.UseDate = DateDir1->Date();
    ProgramSettings.Save(SettingsFile());
    QMainWindow::closeEvent(event);
}
