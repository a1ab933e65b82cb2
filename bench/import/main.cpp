// Imports a Person file of 200 000 rows (about 10 MB) into an SQLite year and
// prints the time and the peak memory the import added: the file is read
// line by line, so the peak stays far below the file's size. Then imports a
// ledger file of 100 000 rows into an SQLite year and, when a test server is
// given (VELKORA_TEST_PG_HOST/PORT/USER), into a PostgreSQL year, with the
// server's COPY of the same rows from a file it reads itself as the floor.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include "../common/BenchKurum.h"
#include "../common/CopyTabani.h"
#include "TestEnv.h"
#include "shell/DataTransfer.h"
#include "storage/EdbTables.h"
#include "storage/TopluEkleme.h"

namespace {
// Peak resident memory of the process in KiB (VmHWM); restarted by
// resetPeak where the kernel allows it.
qint64 peakKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void ledgerImport(TEdbModule &m, SqlEngine engine, int rows, QTextStream &out) {
    const char *name = engine == SqlEngine::SQLite ? "SQLite" : "PostgreSQL";
    const TableDef d = TableDefinition("Defter");
    {
        TEdbTransaction tr(m.DBYearDir);
        TTopluEkleyici e(m.DBYearDir, Q("Defter"), d);
        QList<int> all;
        for (int c = 0; c < d.Columns.size(); ++c) all << c;
        for (int row = 0; row < rows; ++row) {
            QVariantList v;
            for (int c = 0; c < d.Columns.size(); ++c) v << DoluDefterDegeri(d, row, c);
            if (!e.Ekle(all, v, row)) throw EdbError(e.Hata());
        }
        if (!e.Bitir()) throw EdbError(e.Hata());
        tr.Commit();
    }
    QTemporaryDir files;
    const QString dir = files.filePath(QStringLiteral("aktar"));
    QDir().mkpath(dir);
    const DataTransfer::TReport ex =
        DataTransfer::ExportTables(m, {QStringLiteral("Defter")}, dir, QStringLiteral("Okul"));
    if (!ex.Ok()) throw EdbError(ex.Failures().join('\n'));
    const QString file =
        DataTransfer::ExportFileName(dir + QLatin1Char('/'), QStringLiteral("Okul"), QStringLiteral("Defter"));
    DataTransfer::TImportOptions options;
    options.RemoveOrphans = false;  // no persons in this year
    QElapsedTimer t;
    if (engine == SqlEngine::SQLite) {
        // The import's own share: the file read, split and converted as the
        // import does it, without a database.
        t.start();
        DataTransfer::TTextFile text;
        QString error;
        if (!text.Open(file, &error)) throw EdbError(error);
        DataTransfer::TRecordReader reader([&text](QString &piece) { return text.NextLines(piece); });
        DataTransfer::TRecord header;
        DataTransfer::TRecordView rec;
        reader.Next(header);
        QList<int> map;
        for (const QString &name : header.Values) map << d.IndexOf(name);
        const DataTransfer::TFormat fmt;
        qint64 values = 0;
        while (reader.Next(rec)) {
            for (int i = 0; i < rec.Values.size() && i < map.size(); ++i) {
                if (map[i] < 0 || rec.Values[i].isEmpty()) continue;
                if (!DataTransfer::ParseValue(d.Columns[map[i]], rec.Values[i], fmt, &error).isValid())
                    throw EdbError(error);
                ++values;
            }
        }
        const qint64 read = t.elapsed();
        out << "reading and converting " << values << " values alone: " << read << " ms ("
            << QString::number(1e6 * double(read) / std::max<qint64>(1, values), 'f', 0) << " ns a value)\n";
    }
    t.start();
    const DataTransfer::TReport r = DataTransfer::ImportTables(
        m, {QStringLiteral("Defter")}, DataTransfer::TImportSource::FromFile(file), {}, options);
    const qint64 ms = t.elapsed();
    if (!r.Ok()) throw EdbError(r.Failures().join('\n'));
    out << name << ": import of " << r.Tables.value(0).Rows << " ledger rows (" << QFileInfo(file).size() / 1024
        << " KiB): " << ms << " ms";
    if (engine == SqlEngine::PostgreSQL) {
        const qint64 floor =
            qint64(1000 * SunucuCopySuresi(m.DBYearDir, "Defter", "SELECT * FROM \"Defter\"", {}, "Defter"));
        out << "; COPY floor " << floor << " ms; import / COPY floor "
            << QString::number(double(ms) / std::max<qint64>(1, floor), 'f', 2);
    }
    out << "\n";
    out.flush();
}

// The Person file: time and the peak memory the import added.
int personImport(TEdbModule &m, QTextStream &out) {
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("Velkor~Okul^Person.csv"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("KayitNo;KayitTipi;PerAdi;Soyadi;Unvani\n");
        for (int i = 1; i <= 200000; ++i)
            f.write(QByteArray::number(i) + ";1;" +
                    QStringLiteral("Ayşegül Nurcan;Yılmazoğulları;Uzman Öğretmen\n").toUtf8());
    }
    const qint64 size = QFile(path).size();
    resetPeak();
    const qint64 before = peakKiB();
    QElapsedTimer t;
    t.start();
    const DataTransfer::TReport r =
        DataTransfer::ImportTables(m, {QStringLiteral("Person")}, DataTransfer::TImportSource::FromFile(path));
    const qint64 ms = t.elapsed();
    const qint64 after = peakKiB();
    if (!r.Ok()) {
        out << r.Failures().join('\n') << '\n';
        return 1;
    }
    out << "import of " << r.Tables.value(0).Rows << " rows, " << size / 1024 << " KiB: " << ms << " ms, peak memory "
        << after << " KiB (" << (after - before) << " KiB above the start)\n";
    out.flush();
    return 0;
}
}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int status = 0;
    BenchKurumu(SqlEngine::SQLite, [&](TEdbModule &m, qint64) { status = personImport(m, out); });
    if (status) return status;

    const int ledgerRows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    BenchKurumu(SqlEngine::SQLite,
                [&](TEdbModule &lm, qint64) { ledgerImport(lm, SqlEngine::SQLite, ledgerRows, out); });
    if (PgAvailable())
        BenchKurumu(SqlEngine::PostgreSQL,
                    [&](TEdbModule &lm, qint64) { ledgerImport(lm, SqlEngine::PostgreSQL, ledgerRows, out); });
    else
        out << "PostgreSQL: skipped (set VELKORA_TEST_PG_HOST/PORT/USER)\n";
    return 0;
}
