// velkora-cli: the payroll operations without a display.
#include <QCoreApplication>
#include <QTextStream>

#include "cli/CliCommands.h"

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return RunCli(args, in, out, err);
}
