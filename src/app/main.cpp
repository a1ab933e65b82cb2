#include <QApplication>

#include "components/FileModes.h"
#include "shell/ui/Program.h"

int main(int argc, char *argv[]) {
    // Before anything of the home is created.
    FileModes::RestrictProcess();
    QApplication app(argc, argv);
    return RunProgram(app);
}
