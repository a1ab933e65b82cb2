// Imports a Person file of 200 000 rows (about 10 MB) into an SQLite year and
// prints the time and the peak memory the import added: the file is read
// line by line, so the peak stays far below the file's size.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "components/Globals.h"
#include "shell/DataTransfer.h"
#include "storage/EdbTables.h"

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
}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir home;
    ProgramHome::Initialize(home.path());
    TEdbModule m(Globals::ProgDir);
    m.DatabaseCreate(m.DBRootDir, "");
    CreateRootTables(m.DBRootDir);
    m.DatabaseCreate(m.DBDataDir, "Okul");
    CreateDataTables(m.DBDataDir);
    m.DatabaseCreate(m.DBYearDir, "Okul\\2026");
    CreateYearTables(m.DBYearDir);

    const QString path = home.filePath(QStringLiteral("Velkor~Okul^Person.csv"));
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
    return 0;
}
