// Prepares root, institution and year databases and inserts 100 000 ledger
// rows in one transaction, on SQLite and (when a server is given through
// VELKORA_TEST_PG_HOST/PORT) on PostgreSQL. Prints the times.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include "TestEnv.h"
#include "components/Globals.h"
#include "storage/EdbTables.h"

namespace {
void run(SqlEngine engine, QTextStream &out) {
    QTemporaryDir home;
    ProgramHome::Initialize(home.path());
    QString pgDb;
    TEdbModule m(Globals::ProgDir);
    if (engine == SqlEngine::PostgreSQL) {
        pgDb = CreatePgDatabase();
        UsePgServer(m.Settings, pgDb);
        m.UpdateDatabaseSettings();
    }
    const char *name = engine == SqlEngine::SQLite ? "SQLite" : "PostgreSQL";
    QElapsedTimer t;
    t.start();
    m.DatabaseCreate(m.DBRootDir, "");
    CreateRootTables(m.DBRootDir);
    m.DatabaseCreate(m.DBDataDir, "Okul");
    CreateDataTables(m.DBDataDir);
    m.DatabaseCreate(m.DBYearDir, "Okul\\2026");
    CreateYearTables(m.DBYearDir);
    const qint64 prepare = t.elapsed();

    const TableDef d = TableDefinition("Defter");
    QStringList marks;
    for (int i = 0; i < d.Columns.size(); ++i) marks << "?";
    t.restart();
    {
        TEdbTransaction tr(m.DBYearDir);
        QSqlQuery q(m.DBYearDir.Db());
        q.prepare(
            QStringLiteral("INSERT INTO \"Defter\" (%1) VALUES (%2)").arg(d.ColumnNames().join(","), marks.join(",")));
        for (int row = 0; row < 100000; ++row) {
            for (int c = 0; c < d.Columns.size(); ++c) {
                const ColumnDef &col = d.Columns[c];
                QVariant v;
                if (c == 0)
                    v = 1 + row % 12;
                else if (c == 1)
                    v = 2;
                else if (c == 2)
                    v = row / 12;
                else if (c == 3)
                    v = 1 + row % 12;
                else if (col.Type == ColType::Float)
                    v = 1234.56 + c;
                else if (col.Type == ColType::VarChar)
                    v = QStringLiteral("Şükrü");
                else if (col.Type == ColType::Boolean)
                    v = false;
                else if (col.Type == ColType::Date)
                    v = QDate(2026, 1, 1);
                else
                    v = c;
                q.addBindValue(v);
            }
            if (!q.exec()) throw EdbError(q.lastError().text());
        }
        tr.Commit();
    }
    const qint64 insert = t.elapsed();
    out << name << ": prepare three databases " << prepare << " ms; 100000 Defter rows in one transaction " << insert
        << " ms (" << (insert ? 100000 * 1000 / insert : 0) << " rows/s)\n";
    out.flush();
    if (!pgDb.isEmpty()) {
        m.Deactivate();
        DropPgDatabase(pgDb);
    }
}
}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    run(SqlEngine::SQLite, out);
    if (PgAvailable())
        run(SqlEngine::PostgreSQL, out);
    else
        out << "PostgreSQL: skipped (set VELKORA_TEST_PG_HOST/PORT)\n";
    return 0;
}
