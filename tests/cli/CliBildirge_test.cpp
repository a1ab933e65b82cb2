// velkora-cli declare, run as a separate process.
#include <QFile>
#include <QSqlQuery>

#include "CliHarness.h"
#include "storage/EdbTables.h"

namespace {

class CliBildirgeTest : public CliHarness {
protected:
    CliRun cli(const QStringList &command) {
        QProcess p;
        p.setProgram(cliProgram());
        p.setArguments(QStringList{QStringLiteral("--home"), homePath(), QStringLiteral("--institution"),
                                   QStringLiteral("Okul"), QStringLiteral("--date"), QStringLiteral("25.03.2024")} +
                       command);
        p.start();
        p.closeWriteChannel();
        return finish(p);
    }
};

TEST_P(CliBildirgeTest, UsageErrors) {
    for (const QStringList &a :
         {QStringList{"declare", "--out", "x"}, QStringList{"declare", "bogus", "--out", "x"},
          QStringList{"declare", "bes", "--out", "x"}, QStringList{"declare", "bes", "halk", "--out", "x"},
          QStringList{"declare", "ebildirge", "fazla", "--out", "x"}, QStringList{"declare", "ebildirge"}}) {
        SCOPED_TRACE(a.join(' ').toStdString());
        EXPECT_EQ(cli(a).code, 2);
    }
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(CliBildirgeTest);
