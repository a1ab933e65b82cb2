#include "shell/DataTransfer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <cmath>
#include <limits>
#include <optional>

#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "shell/CheckLister.h"
#include "storage/YilKilidi.h"

namespace DataTransfer {

namespace {

const QString kDataYok = QStringLiteral("DataYok");
const QString kParaYok = QStringLiteral("ParaYok");
const QString kB64 = QStringLiteral("b64:");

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

struct TParsedRow {
    int Line = 0;
    QList<QPair<int, QVariant>> Values;  // column index in the definition, value
};

struct TParsedTable {
    QString Table;
    QString File;
    TableDef Def;
    QList<TParsedRow> Rows;
};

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

// ------------------------------------------------------------------ lines

QString QuoteValue(const QString &value) {
    bool quote = false;
    for (const QChar c : value) {
        if (c.unicode() <= 32 || c == QLatin1Char('"') || c == QLatin1Char(';')) {
            quote = true;
            break;
        }
    }
    if (!quote) return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString JoinLine(const QStringList &values) {
    if (values.size() == 1 && values.first().isEmpty()) return QStringLiteral("\"\"");
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &v : values) quoted << QuoteValue(v);
    return quoted.join(QLatin1Char(';'));
}

QList<TRecord> ParseRecords(const QString &text) {
    QList<TRecord> records;
    const int n = text.size();
    int i = 0;
    int line = 1;
    while (i < n) {
        // An empty line is no record.
        if (text[i] == QLatin1Char('\n')) {
            ++line;
            ++i;
            continue;
        }
        if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
            i += 2;
            ++line;
            continue;
        }
        TRecord rec;
        rec.Line = line;
        QString value;
        bool inQuotes = false;
        bool valueStart = true;
        for (; i < n; ++i) {
            const QChar c = text[i];
            if (inQuotes) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        value += c;
                        ++i;
                    } else {
                        inQuotes = false;
                    }
                } else {
                    if (c == QLatin1Char('\n')) ++line;
                    value += c;
                }
                continue;
            }
            if (c == QLatin1Char('"') && valueStart) {
                inQuotes = true;
                valueStart = false;
                continue;
            }
            if (c == QLatin1Char(';')) {
                rec.Values << value;
                value.clear();
                valueStart = true;
                continue;
            }
            if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))) {
                i += c == QLatin1Char('\r') ? 2 : 1;
                ++line;
                break;
            }
            value += c;
            valueStart = false;
        }
        rec.Values << value;
        records << rec;
    }
    return records;
}

QStringList SplitLine(const QString &line) {
    const QList<TRecord> r = ParseRecords(line);
    return r.isEmpty() ? QStringList{QString()} : r.first().Values;
}

QString DecodeText(const QByteArray &bytes) { return LibDovrik::MetinDosyasi(bytes); }

// ------------------------------------------------------------------ values

QString FormatValue(const ColumnDef &col, const QVariant &value, const TFormat &fmt) {
    if (value.isNull() || !value.isValid()) return {};
    switch (col.Type) {
    case ColType::Integer:
    case ColType::Smallint: return QString::number(value.toLongLong());
    case ColType::Float: {
        QString s = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        if (fmt.DecimalSeparator != QLatin1Char('.')) s.replace(QLatin1Char('.'), fmt.DecimalSeparator);
        return s;
    }
    case ColType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColType::Date: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(fmt.DateFormat) : QString();
    }
    case ColType::Blob: return kB64 + QString::fromLatin1(value.toByteArray().toBase64());
    case ColType::VarChar: return value.toString();
    }
    return value.toString();
}

QVariant ParseValue(const ColumnDef &col, const QString &text, const TFormat &fmt, QString *error) {
    auto fail = [&](const QString &what) {
        if (error) *error = QStringLiteral("%1 sütunundaki \"%2\" %3").arg(col.Name, text, what);
        return QVariant();
    };
    const QString t = text.trimmed();
    switch (col.Type) {
    case ColType::Integer:
    case ColType::Smallint: {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        const qlonglong lo = col.Type == ColType::Smallint ? -32768 : std::numeric_limits<qint32>::min();
        const qlonglong hi = col.Type == ColType::Smallint ? 32767 : std::numeric_limits<qint32>::max();
        if (!ok) return fail(QStringLiteral("bir tam sayı değil"));
        if (v < lo || v > hi) return fail(QStringLiteral("sütunun sınırları dışında"));
        return QVariant(int(v));
    }
    case ColType::Float: {
        QString s = t;
        if (fmt.DecimalSeparator != QLatin1Char('.')) {
            if (s.contains(QLatin1Char('.')) && s.contains(fmt.DecimalSeparator))
                return fail(QStringLiteral("bir sayı değil"));
            s.replace(fmt.DecimalSeparator, QLatin1Char('.'));
        }
        bool ok = false;
        const double v = QLocale::c().toDouble(s, &ok);
        if (!ok || !std::isfinite(v)) return fail(QStringLiteral("bir sayı değil"));
        return QVariant(v);
    }
    case ColType::Boolean: {
        const QString u = t.toLower();
        if (u == QLatin1String("true") || u == QLatin1String("1") || u == QLatin1String("t")) return QVariant(true);
        if (u == QLatin1String("false") || u == QLatin1String("0") || u == QLatin1String("f")) return QVariant(false);
        return fail(QStringLiteral("True ya da False değil"));
    }
    case ColType::Date: {
        QDate d = QDate::fromString(t, fmt.DateFormat);
        if (!d.isValid()) {
            QString lenient = fmt.DateFormat;
            lenient.replace(QStringLiteral("dd"), QStringLiteral("d"))
                .replace(QStringLiteral("MM"), QStringLiteral("M"));
            d = QDate::fromString(t, lenient);
        }
        if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid()) return fail(QStringLiteral("bir tarih değil"));
        return QVariant(d);
    }
    case ColType::Blob:
        // Characters outside the Base64 alphabet are skipped.
        if (text.startsWith(kB64)) return QVariant(QByteArray::fromBase64(text.mid(kB64.size()).toLatin1()));
        return QVariant(text.toUtf8());
    case ColType::VarChar:
        if (col.Length > 0 && text.size() > col.Length)
            return fail(QStringLiteral("sütuna sığmıyor (en çok %1 karakter)").arg(col.Length));
        return QVariant(text);
    }
    return QVariant(text);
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

TReport ExportTables(TEdbModule &module, const QStringList &tables, const QString &dir, const QString &dataName,
                     const TFormat &fmt, const TProgress &progress) {
    TReport report;
    for (const QString &table : tables) {
        TOutcome out;
        out.Table = table;
        out.File = ExportFileName(dir, dataName, table);
        QSaveFile file(out.File);
        try {
            const TableDef def = TableDefinition(table);
            const QStringList cols = ExportedColumns(def);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
                throw EdbError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(out.File, file.errorString()));
            if (!cols.isEmpty()) {
                TEdbDatabase &db = SourceDatabase(module, table);
                QSqlQuery q(db.Db());
                q.setForwardOnly(true);
                if (!q.exec(selectStatement(def, table))) throw EdbError(q.lastError().text());
                QList<int> fieldPos;
                QList<int> colPos;
                const QSqlRecord rec = q.record();
                for (const QString &c : cols) {
                    fieldPos << rec.indexOf(c);
                    colPos << def.IndexOf(c);
                }
                auto writeLine = [&](const QString &line) {
                    const QByteArray bytes = line.toUtf8() + '\n';
                    if (file.write(bytes) != bytes.size())
                        throw EdbError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(out.File, file.errorString()));
                };
                writeLine(JoinLine(cols));
                while (q.next()) {
                    if (progress) progress();
                    QStringList values;
                    values.reserve(cols.size());
                    for (int i = 0; i < cols.size(); ++i)
                        values << (fieldPos[i] < 0 ? QString()
                                                   : FormatValue(def.Columns[colPos[i]], q.value(fieldPos[i]), fmt));
                    writeLine(JoinLine(values));
                    ++out.Rows;
                }
                if (q.lastError().isValid()) throw EdbError(q.lastError().text());
            }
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
        report.Tables << out;
    }
    return report;
}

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

// Reads and converts one file; returns false with the outcome filled when
// the table is to be skipped or has failed.
bool readTable(const QString &table, const TImportSource &source, const TFormat &fmt, const TImportOptions &options,
               TParsedTable &parsed, TOutcome &out) {
    out.Table = table;
    out.File = source.FileFor(table);
    parsed.Table = table;
    parsed.File = out.File;
    parsed.Def = TableDefinition(table);
    QFile file(out.File);
    if (!file.exists()) {
        out.State = options.RequireFiles ? TOutcome::Failed : TOutcome::Skipped;
        out.Message = QStringLiteral("%1 dosyası bulunamadı, tablo değiştirilmedi").arg(out.File);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        out.State = TOutcome::Failed;
        out.Message = QStringLiteral("%1 dosyası okunamadı: %2").arg(out.File, file.errorString());
        return false;
    }
    const QList<TRecord> records = ParseRecords(DecodeText(file.readAll()));
    if (records.size() < 2) {
        out.State = TOutcome::Skipped;
        out.Message = QStringLiteral("%1 dosyasında kayıt yok, tablo değiştirilmedi").arg(out.File);
        return false;
    }
    // Header: file position -> column of the table (-1: not imported).
    QList<int> map;
    QList<int> seen;
    for (const QString &name : records.first().Values) {
        int idx = parsed.Def.IndexOf(name.trimmed());
        if (idx >= 0 && (isExcluded(table, parsed.Def.Columns[idx].Name) || seen.contains(idx))) idx = -1;
        if (idx >= 0) seen << idx;
        map << idx;
    }
    if (seen.isEmpty()) {
        out.State = TOutcome::Failed;
        out.Line = records.first().Line;
        out.Message = QStringLiteral("başlık satırında bu tablonun hiçbir sütunu yok");
        return false;
    }
    for (int r = 1; r < records.size(); ++r) {
        const TRecord &rec = records[r];
        TParsedRow row;
        row.Line = rec.Line;
        for (int i = 0; i < rec.Values.size() && i < map.size(); ++i) {
            if (map[i] < 0 || rec.Values[i].isEmpty()) continue;
            QString error;
            const QVariant v = ParseValue(parsed.Def.Columns[map[i]], rec.Values[i], fmt, &error);
            if (!v.isValid()) {
                out.State = TOutcome::Failed;
                out.Line = rec.Line;
                out.Message = error;
                return false;
            }
            row.Values << qMakePair(map[i], v);
        }
        parsed.Rows << row;
    }
    return true;
}

// Replaces the rows of one table in one transaction.
void writeTable(TEdbModule &module, const TParsedTable &parsed, TOutcome &out, const TProgress &progress) {
    TEdbDatabase &db = SourceDatabase(module, parsed.Table);
    int line = 0;
    try {
        {
            TEdbTransaction tr(db);
            db.Exec(QStringLiteral("DELETE FROM ") + Q(parsed.Table));
            QHash<QString, QSqlQuery> statements;
            for (const TParsedRow &row : parsed.Rows) {
                if (progress) progress();
                line = row.Line;
                QStringList cols;
                QString key;
                for (const auto &[idx, value] : row.Values) {
                    cols << parsed.Def.Columns[idx].Name;
                    key += QString::number(idx) + QLatin1Char(',');
                }
                auto it = statements.find(key);
                if (it == statements.end()) {
                    QSqlQuery q(db.Db());
                    QString sql = QStringLiteral("INSERT INTO ") + Q(parsed.Table);
                    if (cols.isEmpty()) {
                        sql += QStringLiteral(" DEFAULT VALUES");
                    } else {
                        QStringList marks;
                        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
                        sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                               marks.join(QStringLiteral(", ")) + QLatin1Char(')');
                    }
                    if (!q.prepare(sql)) throw EdbError(q.lastError().text());
                    it = statements.insert(key, q);
                }
                QSqlQuery &q = it.value();
                for (int i = 0; i < row.Values.size(); ++i) q.bindValue(i, row.Values[i].second);
                if (!q.exec()) throw EdbError(q.lastError().text());
                ++out.Rows;
            }
            statements.clear();
            tr.Commit();
        }
        if (hasIdentity(parsed.Def)) SyncIdentity(db, parsed.Table);
        out.State = TOutcome::Done;
    } catch (const EdbError &e) {
        out.State = TOutcome::Failed;
        out.Line = line;
        out.Rows = 0;
        out.Message = e.Message + QStringLiteral(" (tablo değiştirilmedi)");
    } catch (const std::exception &e) {
        out.State = TOutcome::Failed;
        out.Line = line;
        out.Rows = 0;
        out.Message = QString::fromUtf8(e.what()) + QStringLiteral(" (tablo değiştirilmedi)");
    }
}

}  // namespace

TReport ImportTables(TEdbModule &module, const QStringList &tables, const TImportSource &source, const TFormat &fmt,
                     const TImportOptions &options, const TProgress &progress) {
    TReport report;
    QList<TParsedTable> parsed;
    bool bad = false;
    for (const QString &table : tables) {
        TParsedTable p;
        TOutcome out;
        bool ok = false;
        try {
            ok = readTable(table, source, fmt, options, p, out);
        } catch (const std::exception &) {
            out.Table = table;
            out.State = TOutcome::Failed;
            out.Message = QStringLiteral("bilinmeyen tablo");
        }
        if (ok) {
            parsed << p;
        } else {
            bad = bad || out.State == TOutcome::Failed;
            report.Tables << out;
        }
        if (progress) progress();
    }
    if (bad) {
        // Nothing has been changed; the failures say why.
        return report;
    }
    // Runs and other imports of the year wait for this one, and this one for them.
    std::optional<TYilKilidi> kilit;
    try {
        if (!parsed.isEmpty() && !module.DBYearDir.DatabaseName().isEmpty())
            kilit.emplace(module, QStringLiteral("Veri aktarımı (içe aktarma)"));
    } catch (const EdbError &e) {
        TOutcome out;
        out.Table = parsed.first().Table;
        out.File = parsed.first().File;
        out.State = TOutcome::Failed;
        out.Message = e.Message + QStringLiteral(" (hiçbir tablo değiştirilmedi)");
        report.Tables << out;
        return report;
    }
    for (const TParsedTable &p : parsed) {
        TOutcome out;
        out.Table = p.Table;
        out.File = p.File;
        writeTable(module, p, out, progress);
        report.Tables << out;
    }
    bool imported = false;
    for (const TOutcome &o : report.Tables) imported = imported || o.State == TOutcome::Done;
    // Nothing imported, nothing to clean: a failed import changes nothing at all.
    if (options.RemoveOrphans && imported) {
        try {
            RemoveOrphans(module.DBYearDir);
        } catch (const EdbError &e) {
            TOutcome out;
            out.Table = TableName(Tbl::Person);
            out.State = TOutcome::Failed;
            out.Message = QStringLiteral("sahipsiz kayıtlar silinemedi: ") + e.Message;
            report.Tables << out;
        }
    }
    return report;
}

void RemoveOrphans(TEdbDatabase &yearDb) {
    const QStringList persons = PersonTables();
    if (persons.isEmpty()) return;
    const QString person = Q(persons.first());
    TEdbTransaction tr(yearDb);
    for (int i = 1; i < persons.size(); ++i) {
        const QString t = Q(persons[i]);
        yearDb.Exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ") + person +
                    QStringLiteral(" P WHERE P.KayitNo = ") + t + QStringLiteral(".KayitNo)"));
    }
    tr.Commit();
}

}  // namespace DataTransfer
