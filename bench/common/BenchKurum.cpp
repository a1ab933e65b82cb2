/*
 * Builds a whole benchmark institution on top of BenchModulu by creating the root, data and year
 * databases in turn, each followed by its tables, and times only that preparation.
 * DoluDefterDegeri gives fixed ledger values that need no randomness.
 */
#include "BenchKurum.h"

#include <QDate>
#include <QElapsedTimer>

#include "BenchYili.h"

void BenchKurumu(SqlEngine engine, const std::function<void(TEdbModule &, qint64 hazirlik)> &calistir) {
    BenchModulu(engine, [&](TEdbModule &m) {
        QElapsedTimer t;
        // The timer starts after BenchModulu has made the module, so the time passed on covers
        // only database and table creation.
        t.start();
        m.DatabaseCreate(m.DBRootDir, "");
        CreateRootTables(m.DBRootDir);
        m.DatabaseCreate(m.DBDataDir, "Okul");
        CreateDataTables(m.DBDataDir);
        m.DatabaseCreate(m.DBYearDir, "Okul\\2026");
        CreateYearTables(m.DBYearDir);
        calistir(m, t.elapsed());
    });
}

QVariant DoluDefterDegeri(const TableDef &d, int row, int c) {
    const ColumnDef &col = d.Columns[c];
    // The first four values depend only on the row, and column 0 together with column 2 recovers
    // the row (row 0 gives 1, 2, 0, 1; row 25 gives 2, 2, 2, 2), so no two rows share all four.
    if (c == 0) return 1 + row % 12;
    if (c == 1) return 2;
    if (c == 2) return row / 12;
    if (c == 3) return 1 + row % 12;
    if (col.Type == ColType::Float) return 1234.56 + c;
    if (col.Type == ColType::VarChar) return QStringLiteral("Şükrü");
    if (col.Type == ColType::Boolean) return false;
    if (col.Type == ColType::Date) return QDate(2026, 1, 1);
    // Any other column type gets its own index as the value.
    return c;
}
