// Prepares root, institution and year databases and inserts 100 000 ledger
// rows in one transaction, a row per statement and as imports do (batched on
// a server), on SQLite and (when a server is given through
// VELKORA_TEST_PG_HOST/PORT) on PostgreSQL, with the server's COPY of the
// same rows as the floor. Prints the times.
//
//   bench_storage [rows]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include "../common/BenchKurum.h"
#include "../common/CopyTabani.h"
#include "TestEnv.h"
#include "storage/EdbTables.h"
#include "storage/TopluEkleme.h"

namespace {
void run(TEdbModule &m, SqlEngine engine, int rows, qint64 prepare, QTextStream &out) {
    const char *name = engine == SqlEngine::SQLite ? "SQLite" : "PostgreSQL";
    const TableDef d = TableDefinition("Defter");
    const auto value = [&d](int row, int c) { return DoluDefterDegeri(d, row, c); };
    QElapsedTimer t;
    const auto report = [&](const char *how, qint64 ms) {
        out << name << ": " << rows << " Defter rows in one transaction, " << how << " " << ms << " ms ("
            << (ms ? qint64(rows) * 1000 / ms : 0) << " rows/s)\n";
        out.flush();
    };
    out << name << ": prepare three databases " << prepare << " ms\n";
    // Every way starts from an empty ledger, as an import does after its
    // own DELETE; emptying is not timed.
    const auto empty = [&m] {
        TEdbTransaction tr(m.DBYearDir);
        m.DBYearDir.Exec("DELETE FROM \"Defter\"");
        tr.Commit();
        if (m.DBYearDir.IsServer()) m.DBYearDir.Exec("VACUUM \"Defter\"");
    };

    // One prepared statement, one row at a time.
    QStringList marks;
    for (int i = 0; i < d.Columns.size(); ++i) marks << "?";
    t.start();
    {
        TEdbTransaction tr(m.DBYearDir);
        QSqlQuery q(m.DBYearDir.Db());
        q.prepare(
            QStringLiteral("INSERT INTO \"Defter\" (%1) VALUES (%2)").arg(d.ColumnNames().join(","), marks.join(",")));
        for (int row = 0; row < rows; ++row) {
            for (int c = 0; c < d.Columns.size(); ++c) q.addBindValue(value(row, c));
            if (!q.exec()) throw EdbError(q.lastError().text());
        }
        tr.Commit();
    }
    report("a row per statement", t.elapsed());

    // The way imports insert: many rows per statement on a server.
    QList<int> all;
    for (int c = 0; c < d.Columns.size(); ++c) all << c;
    empty();
    t.restart();
    {
        TEdbTransaction tr(m.DBYearDir);
        TTopluEkleyici e(m.DBYearDir, Q("Defter"), d);
        for (int row = 0; row < rows; ++row) {
            QVariantList v;
            for (int c = 0; c < d.Columns.size(); ++c) v << value(row, c);
            if (!e.Ekle(all, v, row)) throw EdbError(e.Hata());
        }
        if (!e.Bitir()) throw EdbError(e.Hata());
        tr.Commit();
    }
    report(engine == SqlEngine::PostgreSQL ? "batched as imports do" : "as imports do", t.elapsed());

    // The server's floor: COPY of the same rows from a file it reads itself.
    if (engine == SqlEngine::PostgreSQL)
        report("COPY from a file (the floor)",
               qint64(1000 * SunucuCopySuresi(m.DBYearDir, "Defter", "SELECT * FROM \"Defter\"", {}, "Defter")));
}
}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    for (const SqlEngine engine : {SqlEngine::SQLite, SqlEngine::PostgreSQL}) {
        if (engine == SqlEngine::PostgreSQL && !PgAvailable()) break;
        BenchKurumu(engine, [&](TEdbModule &m, qint64 prepare) { run(m, engine, rows, prepare, out); });
    }
    if (!PgAvailable()) out << "PostgreSQL: skipped (set VELKORA_TEST_PG_HOST/PORT)\n";
    return 0;
}
