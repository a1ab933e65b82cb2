#include "shell/ui/Program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "components/Globals.h"
#include "shell/PassChecker.h"
#include "shell/ui/AnaForm.h"
#include "shell/ui/ShellArt.h"
#include "shell/ui/ShellHooks.h"
#include "shell/ui/UserPassDialog.h"
#include "storage/EdbModule.h"

QTranslator *InstallQtTranslation(QCoreApplication &app) {
    auto *translator = new QTranslator(&app);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                          dir) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void StartProgram(QApplication &app) {
    Globals::SetFormatDefaults();
    Globals::SetIslemTarihi(QDate::currentDate());
    // No display name: the window system would append it to every caption.
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    InstallQtTranslation(app);
    ShellArt::UseIconTheme();
}

int RunProgram(QApplication &app) {
    StartProgram(app);
    ProgramHome::Initialize();

    // A password file that cannot be read must neither let everybody in nor
    // end the program without a word.
    const QString passwordFile = Globals::ProgDir + Globals::ProgName + QStringLiteral(".pwd");
    if (!PasswordFileReadable(passwordFile)) {
        ShowPasswordFileError(nullptr, passwordFile);
        return 1;
    }

    // The main window reads the settings and checks the user password.
    auto form = std::make_unique<TAnaForm>();
    if (!form->PasswordAccepted()) return 0;

    // The database module lives until the end; it deactivates the engine
    // when it goes, after the main window has written its settings.
    auto module = std::make_unique<TEdbModule>(Globals::ProgDir);

    // The parameter window lives for the whole run.
    if (ShellHooks::CreateParameterWindow) ShellHooks::CreateParameterWindow(form.get());

    // Showing the window opens the institution and date choice.
    form->show();
    const int rc = app.exec();
    form.reset();
    module.reset();
    return rc;
}
