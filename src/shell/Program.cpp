/*
 * Prepares the program home, shows a title label and runs the event loop.
 */
#include "shell/Program.h"

#include <QApplication>
#include <QLabel>

#include "components/Globals.h"

int RunProgram(QApplication &app) {
    ProgramHome::Initialize();
    QLabel label(QStringLiteral("Velkora"));
    label.show();
    return app.exec();
}
