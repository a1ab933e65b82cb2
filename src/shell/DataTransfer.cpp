#include "shell/DataTransfer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "records/KimlikDenetimi.h"
#include "shell/CheckLister.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbAside.h"
#include "storage/TopluEkleme.h"
#include "storage/YilKilidi.h"

namespace DataTransfer {

namespace {

const QString kDataYok = QStringLiteral("DataYok");
const QString kParaYok = QStringLiteral("ParaYok");

bool isExcluded(const QString &table, const QString &column) {
    if (table.compare(QStringLiteral("Param"), Qt::CaseInsensitive) == 0) return false;
    return column.compare(kDataYok, Qt::CaseInsensitive) == 0 || column.compare(kParaYok, Qt::CaseInsensitive) == 0;
}

bool hasIdentity(const TableDef &def) {
    for (const ColumnDef &c : def.Columns)
        if (c.Identity) return true;
    return false;
}

QString selectStatement(const TableDef &def, const QString &table) {
    QString sql = QStringLiteral("SELECT * FROM ") + Q(table);
    // Key order keeps files of the same data identical between runs.
    if (!def.PrimaryKey.isEmpty()) sql += QStringLiteral(" ORDER BY ") + def.PrimaryKey.join(QStringLiteral(", "));
    return sql;
}

QString lineNote(int line) { return line > 0 ? QStringLiteral(", %1. satır").arg(line) : QString(); }

}  // namespace

// ------------------------------------------------------------------ catalogue

TFormat ProgramFormat() {
    TFormat f;
    f.DateFormat = Globals::QtDateFormat();
    f.DecimalSeparator = Globals::DecimalSeparator;
    return f;
}

QStringList Tables() {
    QStringList list;
    for (int i : TableCheckListIndexes()) list << TableName(i, false);
    return list;
}

QString Caption(const QString &table) { return table + QStringLiteral(" Dosyası"); }

QString CanonicalTable(const QString &name) {
    for (const QString &t : Tables())
        if (t.compare(name, Qt::CaseInsensitive) == 0) return t;
    return {};
}

bool IsInstitutionTable(const QString &table) {
    for (const QString &t : InstitutionTables())
        if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

TEdbDatabase &SourceDatabase(TEdbModule &module, const QString &table) {
    return IsInstitutionTable(table) ? module.DBDataDir : module.DBYearDir;
}

QString ExportFileName(const QString &dir, const QString &dataName, const QString &table) {
    QString folder = dir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    // The institution name is part of a file name, never a path.
    QString name = dataName;
    name.replace(QLatin1Char('/'), QLatin1Char('~')).replace(QLatin1Char('\\'), QLatin1Char('~'));
    return folder + QStringLiteral("Velkor~") + name + QLatin1Char('^') + table + QStringLiteral(".csv");
}

QStringList ExportedColumns(const TableDef &def) {
    QStringList cols;
    for (const ColumnDef &c : def.Columns)
        if (!isExcluded(def.Name, c.Name)) cols << c.Name;
    return cols;
}

// ------------------------------------------------------------------ reports

QString TOutcome::Text() const {
    switch (State) {
    case Done: return QStringLiteral("%1: %2 kayıt").arg(Table).arg(Rows);
    case Skipped: return QStringLiteral("%1: %2").arg(Table, Message);
    case Failed: return QStringLiteral("%1 tablosu%2: %3").arg(Table, lineNote(Line), Message);
    }
    return {};
}

bool TReport::Ok() const {
    for (const TOutcome &o : Tables)
        if (o.State == TOutcome::Failed) return false;
    return true;
}

QStringList TReport::Failures() const {
    QStringList l;
    for (const TOutcome &o : Tables)
        if (o.State == TOutcome::Failed) l << o.Text();
    return l;
}

QStringList TReport::Notes() const {
    QStringList l;
    for (const TOutcome &o : Tables)
        if (o.State == TOutcome::Skipped) l << o.Text();
    return l;
}

// ------------------------------------------------------------------ export

namespace {

// Writes the rows of one table into `file`, one line each after the line of
// column names; throws EdbError.
int writeTableRows(TEdbModule &module, const QString &table, OzelDosya &file, const TFormat &fmt,
                   const TProgress &progress) {
    const TableDef def = TableDefinition(table);
    const QStringList columns = ExportedColumns(def);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw EdbError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(file.fileName(), file.errorString()));
    if (columns.isEmpty()) return 0;
    QSqlQuery query(SourceDatabase(module, table).Db());
    query.setForwardOnly(true);
    const QString what = QStringLiteral("“%1” tablosu").arg(table);
    // SQLite reads the first row already here.
    if (!query.exec(selectStatement(def, table))) throw EdbError(FetchErrorText(what, SqlErrorText(query.lastError())));
    QList<int> fieldOfColumn;  // position in the query's record
    QList<int> defOfColumn;    // position in the table definition
    const QSqlRecord fields = query.record();
    for (const QString &c : columns) {
        fieldOfColumn << fields.indexOf(c);
        defOfColumn << def.IndexOf(c);
    }
    const auto writeLine = [&](const QString &line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        if (file.write(bytes) != bytes.size())
            throw EdbError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(file.fileName(), file.errorString()));
    };
    writeLine(JoinLine(columns));
    int rows = 0;
    while (NextChecked(query, what)) {
        if (progress) progress();
        QStringList values;
        values.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            values << (fieldOfColumn[i] < 0
                           ? QString()
                           : FormatValue(def.Columns[defOfColumn[i]], query.value(fieldOfColumn[i]), fmt));
        writeLine(JoinLine(values));
        ++rows;
    }
    return rows;
}

// One table's file, written whole or not at all.
TOutcome exportTable(TEdbModule &module, const QString &table, const QString &fileName, const TFormat &fmt,
                     const TProgress &progress) {
    TOutcome out;
    out.Table = table;
    out.File = fileName;
    OzelDosya file(out.File);
    try {
        out.Rows = writeTableRows(module, table, file, fmt, progress);
        if (!file.commit())
            throw EdbError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(out.File, file.errorString()));
        out.State = TOutcome::Done;
    } catch (const EdbError &e) {
        file.cancelWriting();
        out.State = TOutcome::Failed;
        out.Message = e.Message;
    } catch (const std::exception &e) {
        file.cancelWriting();
        out.State = TOutcome::Failed;
        out.Message = QString::fromUtf8(e.what());
    }
    return out;
}

}  // namespace

TReport ExportTables(TEdbModule &module, const QStringList &tables, const QString &dir, const QString &dataName,
                     const TFormat &fmt, const TProgress &progress) {
    TReport report;
    for (const QString &table : tables)
        report.Tables << exportTable(module, table, ExportFileName(dir, dataName, table), fmt, progress);
    return report;
}

// ------------------------------------------------------------------ import

// ------------------------------------------------------------------ import

TImportSource TImportSource::FromFile(const QString &path) {
    const QFileInfo fi(path);
    TImportSource s;
    s.Folder = fi.absolutePath();
    if (!s.Folder.endsWith(QLatin1Char('/'))) s.Folder += QLatin1Char('/');
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    s.Extension = dot >= 0 ? name.mid(dot) : QString();
    int cut = name.indexOf(QLatin1Char('^'));
    if (cut < 0) cut = name.indexOf(QLatin1Char('~'));
    s.Prefix = cut >= 0 ? name.left(cut + 1) : QString();
    return s;
}

QString TImportSource::FileFor(const QString &table) const { return Folder + Prefix + table + Extension; }

namespace {

// One chosen table during an import: where its rows go and what happened.
struct TTarget {
    QString Table;
    QString Target;  // the table's name for the import's connection
    QString Schema;  // engine database of the table when not the connection's
    TableDef Def;
    TOutcome Out;
};

// Opens one file and chooses its encoding; false with the outcome filled when
// the table is to be skipped or has failed.
bool openTable(const TImportOptions &options, TTarget &t, TTextFile &file) {
    TOutcome &out = t.Out;
    if (!QFileInfo::exists(out.File)) {
        out.State = options.RequireFiles ? TOutcome::Failed : TOutcome::Skipped;
        out.Message = QStringLiteral("%1 dosyası bulunamadı, tablo değiştirilmedi").arg(out.File);
        return false;
    }
    QString error;
    if (!file.Open(out.File, &error)) {
        out.State = TOutcome::Failed;
        out.Message = QStringLiteral("%1 dosyası okunamadı: %2").arg(out.File, error);
        return false;
    }
    if (file.Encoding() == LibDovrik::TMetinCozumu::Karisik) {
        out.State = TOutcome::Failed;
        out.Line = file.BadLine();
        out.Message = QStringLiteral(
            "dosya UTF-8, ama bu satırda UTF-8 olmayan bir bayt var; "
            "dosya tek bir kodlamayla kaydedilmeli");
        return false;
    }
    return true;
}

// File position -> column of the table (-1: not imported), from the header's
// names; empty when no name is a column of the table.
QList<int> columnsOfHeader(const TTarget &t, const QStringList &header) {
    QList<int> columnAt;
    bool any = false;
    QList<int> taken;
    for (const QString &name : header) {
        int column = t.Def.IndexOf(name.trimmed());
        if (column >= 0 && (isExcluded(t.Table, t.Def.Columns[column].Name) || taken.contains(column))) column = -1;
        if (column >= 0) {
            taken << column;
            any = true;
        }
        columnAt << column;
    }
    return any ? columnAt : QList<int>();
}

// The value of one text of a record for its column, as the record window
// would store it: an IBAN upper case without spaces (which also makes it fit
// its column), and no line break in a name that would split the person in a
// bank's fixed-width file. Invalid with *error set when it cannot be taken.
QVariant importedValue(const ColumnDef &column, bool personTable, QStringView text, const TFormat &fmt,
                       QString *error) {
    const QString &name = column.Name;
    if (personTable && name == QLatin1String("BankHesNo"))
        return ParseValue(column, IbanDuzelt(text.toString()), fmt, error);
    QVariant value = ParseValue(column, text, fmt, error);
    if (value.isValid() && personTable && (name == QLatin1String("PerAdi") || name == QLatin1String("Soyadi"))) {
        *error = AdHatasi(name, value.toString());
        if (!error->isEmpty()) value = QVariant();
    }
    return value;
}

// Converts the rows of one file and, with a database, inserts them as they
// are read (on a server a few hundred at a time): the file is read in blocks
// of whole lines and never held whole, and values are converted from views
// into the block. The first bad value or refused row fails the table.
bool importRows(TEdbDatabase *db, TTextFile &file, const TFormat &fmt, TTarget &t, const TProgress &progress) {
    TOutcome &out = t.Out;
    TRecordReader reader([&file](QString &text) { return file.NextLines(text); }, FileRules());
    TRecord header;
    TRecordView record;
    if (!reader.Next(header) || !reader.Next(record)) {
        out.State = TOutcome::Skipped;
        out.Message = QStringLiteral("%1 dosyasında kayıt yok, tablo değiştirilmedi").arg(out.File);
        return false;
    }
    const QList<int> columnAt = columnsOfHeader(t, header.Values);
    if (columnAt.isEmpty()) {
        out.State = TOutcome::Failed;
        out.Line = header.Line;
        out.Message = QStringLiteral("başlık satırında bu tablonun hiçbir sütunu yok");
        return false;
    }
    if (db) db->Exec(QStringLiteral("DELETE FROM ") + t.Target);
    std::optional<TTopluEkleyici> inserter;
    if (db) inserter.emplace(*db, t.Target, t.Def);
    const auto refused = [&] {
        out.State = TOutcome::Failed;
        out.Line = inserter->HataSatiri();
        out.Message = Excerpt(inserter->Hata(), 300);
        return false;
    };
    const bool personTable = t.Table.compare(QLatin1String("Person"), Qt::CaseInsensitive) == 0;
    QList<int> rowColumns;
    QVariantList rowValues;
    do {
        if (progress) progress();
        rowColumns.clear();
        rowValues.clear();
        const qsizetype n = std::min(record.Values.size(), columnAt.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (columnAt[i] < 0 || record.Values[i].isEmpty()) continue;
            QString error;
            QVariant value = importedValue(t.Def.Columns[columnAt[i]], personTable, record.Values[i], fmt, &error);
            if (!value.isValid()) {
                out.State = TOutcome::Failed;
                out.Line = record.Line;
                out.Message = error;
                return false;
            }
            rowColumns << columnAt[i];
            rowValues << std::move(value);
        }
        if (inserter && !inserter->Ekle(rowColumns, rowValues, record.Line)) return refused();
        ++out.Rows;
    } while (reader.Next(record));
    if (inserter && !inserter->Bitir()) return refused();
    return true;
}

// The log row of an import: the tables with their rows, persons when the
// person table came in.
CalismaGunlugu::TKayit importLogRow(const QList<TTarget> &targets) {
    CalismaGunlugu::TKayit row;
    row.Islem = CalismaGunlugu::IceAktarma;
    QStringList tables;
    for (const TTarget &t : targets) {
        if (t.Out.State != TOutcome::Done) continue;
        tables << QStringLiteral("%1 (%2)").arg(t.Table).arg(t.Out.Rows);
        row.SatirSayisi += t.Out.Rows;
        if (t.Table == TableName(Tbl::Person)) row.PerSayisi = t.Out.Rows;
    }
    row.Aciklama = tables.join(QStringLiteral(", "));
    return row;
}

void removeOrphans(TEdbDatabase &yearDb) {
    const QStringList persons = PersonTables();
    if (persons.isEmpty()) return;
    const QString person = Q(persons.first());
    for (int i = 1; i < persons.size(); ++i) {
        const QString t = Q(persons[i]);
        yearDb.Exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + person +
                    QStringLiteral(" P WHERE P.KayitNo = ") + t + QStringLiteral(".KayitNo)"));
    }
}

// Institution tables live in another engine database than the year's; the
// import writes them on the year's connection (EdbAside::TJointWrite), so
// that one transaction holds every table of the import.
const QString kAttached = QStringLiteral("velkora_kurum");

// One import, step by step: the chosen tables, one connection and its
// transaction, each file in turn, then what follows the tables (orphans,
// counters, the log) and the commit; after a failure the counters and the
// log, and the report.
class TImportRun {
public:
    TImportRun(TEdbModule &module, const TImportSource &source, const TFormat &fmt, const TImportOptions &options,
               const TProgress &progress)
        : m_module(module), m_source(source), m_fmt(fmt), m_options(options), m_progress(progress) {}

    TReport Run(const QStringList &tables) {
        TReport report;
        if (!chooseTables(tables, report)) return report;
        try {
            writeAll();
        } catch (const EdbError &e) {
            m_failed = true;
            m_stage.Message += Excerpt(e.Message, 300);
        } catch (const std::exception &e) {
            m_failed = true;
            m_stage.Message += Excerpt(QString::fromUtf8(e.what()), 300);
        }
        if (m_failed && m_changed) resyncCounters();
        if (m_failed && m_onYear) logFailure();
        return outcome();
    }

private:
    // The definitions of the chosen tables; false with the report filled
    // for an unknown one.
    bool chooseTables(const QStringList &tables, TReport &report) {
        bool anyYear = false;
        for (const QString &table : tables) {
            TTarget t;
            t.Table = table;
            t.Out.Table = table;
            t.Out.File = m_source.FileFor(table);
            try {
                t.Def = TableDefinition(table);
            } catch (const std::exception &) {
                t.Out.State = TOutcome::Failed;
                t.Out.Message = QStringLiteral("bilinmeyen tablo");
                report.Tables << t.Out;
                return false;
            }
            (IsInstitutionTable(table) ? m_anyInstitution : anyYear) = true;
            m_targets << t;
        }
        // One connection for the whole import, the orphan removal included:
        // the year's, unless there is no year and only institution tables
        // were chosen.
        m_onYear = anyYear || !m_module.DBYearDir.DatabaseName().isEmpty();
        m_stage.State = TOutcome::Failed;
        return true;
    }

    TEdbDatabase &connection() { return m_onYear ? m_module.DBYearDir : m_module.DBDataDir; }

    // Where each table's rows go on the connection.
    void nameTargets(const EdbAside::TJointWrite *joint) {
        for (TTarget &t : m_targets) {
            t.Target = Q(t.Table);
            if (joint && IsInstitutionTable(t.Table)) {
                t.Schema = joint->Schema();
                t.Target = joint->Qualifier() + Q(t.Table);
            }
        }
    }

    void writeAll() {
        TEdbDatabase &db = connection();
        // Runs and other imports of the year wait for this one, and this one for them.
        std::optional<TYilKilidi> yearLock;
        if (!m_module.DBYearDir.DatabaseName().isEmpty())
            yearLock.emplace(m_module, QStringLiteral("Veri aktarımı (içe aktarma)"));
        if (m_onYear) CalismaGunlugu::Hazirla(db);
        std::optional<EdbAside::TJointWrite> joint;
        if (m_onYear && m_anyInstitution) joint.emplace(db, m_module.DBDataDir, kAttached);
        nameTargets(joint ? &*joint : nullptr);
        TEdbTransaction transaction(db);
        if (joint) joint->LockAndCheck();
        importFiles(db);
        for (const TTarget &t : m_targets)
            if (!m_failed && t.Out.State == TOutcome::Done) m_changed = true;
        if (!m_changed) return;
        finishTables(db);
        transaction.Commit();
    }

    // Every file in turn. After a failure the remaining files are still
    // checked, so that one import names every bad file, but nothing more is
    // written.
    void importFiles(TEdbDatabase &db) {
        for (TTarget &t : m_targets) {
            TTextFile file;
            bool ok = openTable(m_options, t, file);
            try {
                if (ok) ok = importRows(m_failed ? nullptr : &db, file, m_fmt, t, m_progress);
            } catch (const EdbError &e) {
                ok = false;
                t.Out.State = TOutcome::Failed;
                t.Out.Message = Excerpt(e.Message, 300);
            }
            if (!ok && t.Out.State == TOutcome::Failed) m_failed = true;
            if (ok) t.Out.State = TOutcome::Done;
            if (m_progress) m_progress();
        }
    }

    // Within the transaction, after the tables: orphans go, counters follow
    // the imported numbers (a counter that cannot be moved undoes the whole
    // import), and the log row is written.
    void finishTables(TEdbDatabase &db) {
        if (m_options.RemoveOrphans && m_onYear) {
            m_stage.Table = TableName(Tbl::Person);
            m_stage.Message = QStringLiteral("sahipsiz kayıtlar silinemedi: ");
            removeOrphans(db);
        }
        for (const TTarget &t : m_targets) {
            if (t.Out.State != TOutcome::Done || !hasIdentity(t.Def)) continue;
            m_stage.Table = t.Table;
            m_stage.Message = QStringLiteral("numara sayacı güncellenemedi: ");
            db.Dialect().SyncIdentity(db, t.Table, t.Schema);
        }
        m_stage.Table = m_targets.first().Table;
        m_stage.Message = QStringLiteral("içe aktarma kaydedilemedi: ");
        if (m_onYear) CalismaGunlugu::Yaz(db, importLogRow(m_targets));
    }

    // Counters are outside the transaction: put them back in line with the
    // tables as they are again.
    void resyncCounters() {
        for (const TTarget &t : m_targets) {
            if (t.Out.State != TOutcome::Done || !hasIdentity(t.Def)) continue;
            try {
                SyncIdentity(SourceDatabase(m_module, t.Table), t.Table);
            } catch (const EdbError &) {
            }
        }
    }

    // After the rollback, in a transaction of its own.
    void logFailure() {
        CalismaGunlugu::TKayit row = importLogRow(m_targets);
        QStringList why;
        for (const TTarget &t : m_targets)
            if (t.Out.State == TOutcome::Failed) why << t.Out.Text();
        if (why.isEmpty()) why << m_stage.Table + QStringLiteral(": ") + m_stage.Message;
        row.Hata = why.join(QLatin1Char('\n'));
        CalismaGunlugu::HataYaz(connection(), row);
    }

    TReport outcome() {
        TReport report;
        bool named = false;
        for (TTarget &t : m_targets) {
            // Converted and written, but undone with the rest.
            if (m_failed && t.Out.State == TOutcome::Done) continue;
            if (t.Out.State == TOutcome::Failed) {
                t.Out.Rows = 0;
                named = true;
            }
            report.Tables << t.Out;
        }
        if (m_failed && !named) {
            if (m_stage.Table.isEmpty()) m_stage.Table = m_targets.isEmpty() ? QString() : m_targets.first().Table;
            report.Tables << m_stage;
        }
        return report;
    }

    TEdbModule &m_module;
    const TImportSource &m_source;
    const TFormat &m_fmt;
    const TImportOptions &m_options;
    const TProgress &m_progress;
    QList<TTarget> m_targets;
    bool m_anyInstitution = false;
    bool m_onYear = false;
    bool m_failed = false;
    bool m_changed = false;  // rows were written (until a failure undoes them)
    TOutcome m_stage;        // the step after the tables that failed, when one did
};

}  // namespace

TReport ImportTables(TEdbModule &module, const QStringList &tables, const TImportSource &source, const TFormat &fmt,
                     const TImportOptions &options, const TProgress &progress) {
    return TImportRun(module, source, fmt, options, progress).Run(tables);
}

void RemoveOrphans(TEdbDatabase &yearDb) {
    TEdbTransaction tr(yearDb);
    removeOrphans(yearDb);
    tr.Commit();
}

}  // namespace DataTransfer
