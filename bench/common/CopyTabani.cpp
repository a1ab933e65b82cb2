/*
 * Writes the rows of a query as tab-separated lines into a file under /tmp and makes the file
 * readable to others. It then empties and vacuums the target table and times only the COPY's
 * transaction.
 */
#include "CopyTabani.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "storage/EdbTables.h"
#include "storage/TopluEkleme.h"

double SunucuCopySuresi(TEdbDatabase &db, const QString &kaynak, const QString &sql, const QVariantList &binds,
                        const QString &hedef) {
    const TableDef d = TableDefinition(kaynak);
    // The server runs as another user: the folder and file must be readable to it.
    QTemporaryDir dir(QStringLiteral("/tmp/velkora-copy-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("satirlar.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) throw EdbError(path);
        // Values are taken by position, so the query's columns must follow d.Columns in order.
        QSqlQuery q = db.Exec(sql, binds);
        QByteArray line;
        while (q.next()) {
            line.clear();
            for (int i = 0; i < d.Columns.size(); ++i) {
                if (i) line += '\t';
                // Each value is written in the text form that matches its column type.
                TTopluEkleyici::CopyDegeri(line, q.value(i), d.Columns[i].Type);
            }
            line += '\n';
            f.write(line);
        }
    }
    QFile::setPermissions(
        dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    {
        TEdbTransaction tr(db);
        db.Exec(QStringLiteral("DELETE FROM ") + Q(hedef));
        tr.Commit();
    }
    // This runs after the delete commits, because PostgreSQL refuses VACUUM inside a transaction
    // block.
    db.Exec(QStringLiteral("VACUUM ") + Q(hedef));
    QElapsedTimer t;
    t.start();
    {
        TEdbTransaction tr(db);
        db.Exec(
            QStringLiteral("COPY %1 (%2) FROM '%3'").arg(Q(hedef), d.ColumnNames().join(QStringLiteral(", ")), path));
        tr.Commit();
    }
    // The nanoseconds become seconds, so 1 500 000 000 ns gives 1.5.
    return t.nsecsElapsed() / 1e9;
}
