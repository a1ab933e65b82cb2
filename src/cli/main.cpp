// velkora-cli: the payroll operations without a display.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "components/FileModes.h"

namespace {
// Only drawing a report needs fonts and painting; it runs on the
// "offscreen" platform so that no display is asked for.
bool RaporKomutu(int argc, char *argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    try {
        const TCliArgs a = ParseCliArgs(args);
        return a.Command == QLatin1String("report") || a.Command == QLatin1String("compare") ||
               a.Command == QLatin1String("payslips");
    } catch (const std::exception &) {
        return false;  // the usage error is reported by RunCli
    }
}
}  // namespace

int main(int argc, char *argv[]) {
    // Before anything of the home is created.
    FileModes::RestrictProcess();
    std::unique_ptr<QCoreApplication> app;
    if (RaporKomutu(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return RunCli(args, in, out, err);
}
