// velkora-cli: the payroll operations without a display.
#include <QCoreApplication>
#include <QTextStream>

#include "cli/CliCommands.h"
#include "components/FileModes.h"

int main(int argc, char *argv[]) {
    // Before anything of the home is created.
    FileModes::RestrictProcess();
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return RunCli(args, in, out, err);
}
