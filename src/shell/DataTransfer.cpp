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
#include "storage/TopluEkleme.h"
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

TRecordReader::TRecordReader(const QString &text) : m_text(text) {}

TRecordReader::TRecordReader(std::function<bool(QString &line)> nextLine) : m_nextLine(std::move(nextLine)) {}

bool TRecordReader::more() {
    if (!m_nextLine) return false;
    QString line;
    if (!m_nextLine(line)) {
        m_nextLine = nullptr;
        return false;
    }
    // What was read already goes; a record is retried from its start.
    if (m_pos > 0) {
        m_text.remove(0, m_pos);
        m_pos = 0;
    }
    m_text += line;
    return true;
}

bool TRecordReader::Next(TRecord &rec) {
    if (!Next(m_view)) return false;
    rec.Line = m_view.Line;
    rec.Values.clear();
    rec.Values.reserve(m_view.Values.size());
    for (const QStringView v : m_view.Values) rec.Values << v.toString();
    return true;
}

bool TRecordReader::Next(TRecordView &rec) {
    for (;;) {
        const QChar *text = m_text.constData();
        const qsizetype n = m_text.size();
        qsizetype i = m_pos;
        int line = m_line;
        // An empty line is no record.
        while (i < n) {
            if (text[i] == QLatin1Char('\n')) {
                ++line;
                ++i;
            } else if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
                i += 2;
                ++line;
            } else {
                break;
            }
        }
        m_pos = i;
        m_line = line;
        if (i >= n) {
            if (more()) continue;
            return false;
        }
        // Up to the next ";" or line break: a quote there is part of the value.
        const auto plainEnd = [&](qsizetype j) {
            for (; j < n; ++j) {
                const char16_t c = text[j].unicode();
                if (c == u';' || c == u'\n' || (c == u'\r' && j + 1 < n && text[j + 1] == QLatin1Char('\n'))) break;
            }
            return j;
        };
        m_spans.clear();
        m_own.clear();
        bool ended = false;
        for (;;) {
            TSpan span;
            if (text[i] == QLatin1Char('"')) {
                // A quoted value: up to the quote that is not doubled, then
                // whatever follows it up to the next ";" or line break.
                const qsizetype from = i + 1;
                qsizetype j = from;
                bool doubled = false;
                bool closed = false;
                for (; j < n; ++j) {
                    const char16_t c = text[j].unicode();
                    if (c == u'"') {
                        if (j + 1 < n && text[j + 1] == QLatin1Char('"')) {
                            doubled = true;
                            ++j;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    if (c == u'\n') ++line;
                }
                const qsizetype after = closed ? j + 1 : j;
                const qsizetype end = plainEnd(after);
                if (!doubled && end == after) {
                    span = {from, j - from, false};
                } else {
                    span.At = m_own.size();
                    span.Own = true;
                    for (qsizetype k = from; k < j; ++k) {
                        m_own += text[k];
                        if (text[k] == QLatin1Char('"')) ++k;  // the doubled one
                    }
                    m_own.append(text + after, end - after);
                    span.Size = m_own.size() - span.At;
                }
                i = end;
            } else {
                const qsizetype end = plainEnd(i);
                span = {i, end - i, false};
                i = end;
            }
            m_spans << span;
            if (i >= n) break;
            if (text[i] == QLatin1Char(';')) {
                ++i;
                if (i < n) continue;
                m_spans << TSpan{i, 0, false};  // the empty value after a last ";"
                break;
            }
            i += text[i] == QLatin1Char('\r') ? 2 : 1;
            ++line;
            ended = true;
            break;
        }
        // Only a quoted line break or a piece that ends within a line can
        // leave the record open at the end of what is read: read on and start
        // the record again.
        if (!ended && more()) continue;
        rec.Line = m_line;
        rec.Values.resize(m_spans.size());
        for (qsizetype k = 0; k < m_spans.size(); ++k) {
            const TSpan &s = m_spans[k];
            rec.Values[k] = QStringView(s.Own ? m_own : m_text).mid(s.At, s.Size);
        }
        m_pos = i;
        m_line = line;
        return true;
    }
}

// ------------------------------------------------------------------ text files

namespace {
// Length of the well-formed UTF-8 sequence that lead byte `b` starts, and the
// range of its second byte (RFC 3629); 0 when `b` starts none. The rule of
// LibDovrik::MetinCoz, applied here to a file read in pieces.
int utf8Lead(uchar b, uchar &lo, uchar &hi) {
    lo = 0x80;
    hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) {
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
        return 4;
    }
    return 0;
}
}  // namespace

bool TTextFile::Open(const QString &path, QString *error) {
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error) *error = m_file.errorString();
        return false;
    }
    // First pass: well-formed multi-byte sequences against bytes that are
    // part of none, as LibDovrik::MetinCoz counts them in a whole text.
    qint64 sequences = 0;
    qint64 bad = 0;
    int line = 1;
    m_badLine = 0;
    QByteArray buf;
    bool first = true;
    for (;;) {
        const QByteArray piece = m_file.read(m_chunk);
        const bool end = piece.isEmpty();
        if (!end) buf += piece;
        if (first && (buf.size() >= 3 || end)) {
            if (buf.startsWith("\xEF\xBB\xBF")) buf.remove(0, 3);
            first = false;
        }
        if (first) continue;
        const auto *d = reinterpret_cast<const uchar *>(buf.constData());
        const qsizetype n = buf.size();
        qsizetype i = 0;
        while (i < n) {
            const uchar b = d[i];
            if (b < 0x80) {
                if (b == '\n') ++line;
                ++i;
                continue;
            }
            uchar lo, hi;
            const int len = utf8Lead(b, lo, hi);
            // A sequence cut by the piece is judged with the next one.
            if (len > 0 && i + len > n && !end) break;
            bool ok = len > 0 && i + len <= n && d[i + 1] >= lo && d[i + 1] <= hi;
            for (int k = 2; ok && k < len; ++k) ok = d[i + k] >= 0x80 && d[i + k] <= 0xBF;
            if (ok) {
                ++sequences;
                i += len;
                continue;
            }
            if (m_badLine == 0) m_badLine = line;
            ++bad;
            ++i;
        }
        buf.remove(0, i);
        if (end) break;
    }
    if (m_file.error() != QFileDevice::NoError || !m_file.seek(0)) {
        if (error) *error = m_file.errorString();
        return false;
    }
    using K = LibDovrik::TMetinCozumu;
    m_kod = bad == 0 ? K::Utf8 : sequences < bad ? K::Ansi : K::Karisik;
    if (m_kod != K::Karisik) m_badLine = 0;
    if (m_kod != K::Ansi)
        m_utf8.emplace(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QByteArray bom = m_file.peek(3);
    if (bom == "\xEF\xBB\xBF") m_file.read(3);
    return true;
}

bool TTextFile::NextLine(QString &line) {
    const QByteArray bytes = m_file.readLine();
    if (bytes.isEmpty()) {
        // A file that stops being readable must not pass for a shorter one.
        if (m_file.error() != QFileDevice::NoError)
            throw EdbError(QStringLiteral("%1 dosyası okunamadı: %2").arg(m_file.fileName(), m_file.errorString()));
        return false;
    }
    // A line break is never part of a multi-byte sequence: lines decode alone.
    line = m_utf8 ? m_utf8->decode(bytes) : LibDovrik::AnsiMetin(bytes);
    return true;
}

bool TTextFile::NextLines(QString &text) {
    // Pieces are cut after a line break, which is never part of a multi-byte
    // sequence: each decodes alone, as its lines would.
    for (;;) {
        const qsizetype had = m_rest.size();
        m_rest.resize(had + m_chunk);
        const qint64 got = m_file.read(m_rest.data() + had, m_chunk);
        m_rest.resize(had + std::max<qint64>(got, 0));
        if (got < 0 || (got == 0 && m_file.error() != QFileDevice::NoError))
            throw EdbError(QStringLiteral("%1 dosyası okunamadı: %2").arg(m_file.fileName(), m_file.errorString()));
        qsizetype cut = m_rest.size();
        if (got > 0) {
            // A line longer than a piece is read on until it ends.
            const qsizetype br = QByteArrayView(m_rest.constData() + had, got).lastIndexOf('\n');
            if (br < 0) continue;
            cut = had + br + 1;
        }
        if (cut == 0) return false;
        const QByteArrayView bytes(m_rest.constData(), cut);
        text = m_utf8 ? m_utf8->decode(bytes) : LibDovrik::AnsiMetin(bytes.toByteArray());
        m_rest.remove(0, cut);
        return true;
    }
}

QList<TRecord> ParseRecords(const QString &text) {
    QList<TRecord> records;
    TRecordReader reader(text);
    TRecord rec;
    while (reader.Next(rec)) records << rec;
    return records;
}

QStringList SplitLine(const QString &line) {
    const QList<TRecord> r = ParseRecords(line);
    return r.isEmpty() ? QStringList{QString()} : r.first().Values;
}

QString DecodeText(const QByteArray &bytes) { return LibDovrik::MetinDosyasi(bytes); }

QString Excerpt(const QString &text, int length) {
    if (text.size() <= length) return text;
    return text.left(length) + QChar(0x2026);
}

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

namespace {

// A number as the export writes it, checked already: sign, digits and at
// most one decimal separator. Short ones are read without a string of their
// own; false when the slow way must decide.
bool quickDouble(QStringView t, QChar sep, double &v) {
    char buf[64];
    qsizetype from = t.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (t.size() - from >= qsizetype(sizeof buf)) return false;
    qsizetype n = 0;
    for (qsizetype i = from; i < t.size(); ++i) {
        const QChar c = t[i];
        buf[n++] = c == sep ? '.' : char(c.unicode());
    }
    const auto r = std::from_chars(buf, buf + n, v);
    return r.ec == std::errc() && r.ptr == buf + n && std::isfinite(v);
}

// A date in a format of fixed width made of dd, MM, yyyy and separators,
// as the export writes it; false when the slow way must decide.
bool quickDate(QStringView t, QStringView format, QDate &d) {
    if (t.size() != format.size()) return false;
    int day = -1, month = -1, year = -1;
    for (qsizetype i = 0; i < format.size();) {
        const QChar f = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == f) ++run;
        int *field = f == QLatin1Char('d') && run == 2   ? &day
                     : f == QLatin1Char('M') && run == 2 ? &month
                     : f == QLatin1Char('y') && run == 4 ? &year
                                                         : nullptr;
        if (field) {
            if (*field >= 0) return false;
            int v = 0;
            for (qsizetype k = i; k < i + run; ++k) {
                const char16_t c = t[k].unicode();
                if (c < u'0' || c > u'9') return false;
                v = v * 10 + (c - u'0');
            }
            *field = v;
        } else {
            if (f.isLetter() || f == QLatin1Char('\'')) return false;
            for (qsizetype k = i; k < i + run; ++k)
                if (t[k] != f) return false;
        }
        i += run;
    }
    if (day < 0 || month < 0 || year < 0) return false;
    d = QDate(year, month, day);
    return d.isValid();
}

QString excerpt(QStringView text, int length = 40) {
    if (text.size() <= length) return text.toString();
    return text.left(length).toString() + QChar(0x2026);
}

}  // namespace

QVariant ParseValue(const ColumnDef &col, const QString &text, const TFormat &fmt, QString *error) {
    return ParseValue(col, QStringView(text), fmt, error);
}

QVariant ParseValue(const ColumnDef &col, QStringView text, const TFormat &fmt, QString *error) {
    auto fail = [&](const QString &what) {
        if (error) *error = QStringLiteral("%1 sütunundaki \"%2\" %3").arg(col.Name, excerpt(text), what);
        return QVariant();
    };
    const QStringView t = text.trimmed();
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
        // As the export writes it: a sign, digits and at most one decimal
        // separator (the program's). Thousands groups, exponents and the
        // other separator are refused: "12,345" or "1.387" could be read two ways.
        const QChar sep = fmt.DecimalSeparator;
        int digits = 0;
        int seps = 0;
        bool plain = !t.isEmpty();
        for (qsizetype i = 0; i < t.size() && plain; ++i) {
            const QChar c = t[i];
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                ++digits;
            else if (c == sep)
                ++seps;
            else if (!(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
                plain = false;
        }
        if (!plain || digits == 0 || seps > 1)
            return fail(QStringLiteral("bir sayı değil (ondalık ayırıcı \"%1\", binlik ayırıcı kullanılmaz)").arg(sep));
        double v = 0;
        if (quickDouble(t, sep, v)) return QVariant(v);
        QString s = t.toString();
        if (sep != QLatin1Char('.')) s.replace(sep, QLatin1Char('.'));
        bool ok = false;
        v = QLocale::c().toDouble(s, &ok);
        if (!ok || !std::isfinite(v)) return fail(QStringLiteral("bir sayı değil"));
        return QVariant(v);
    }
    case ColType::Boolean: {
        // Only ASCII letters lower-case to these words.
        char u[6] = {};
        if (t.size() < qsizetype(sizeof u)) {
            for (qsizetype i = 0; i < t.size(); ++i) {
                const char16_t c = t[i].unicode();
                u[i] = c >= u'A' && c <= u'Z' ? char(c - u'A' + 'a') : c < 0x80 ? char(c) : '?';
            }
            const std::string_view w(u, size_t(t.size()));
            if (w == "true" || w == "1" || w == "t") return QVariant(true);
            if (w == "false" || w == "0" || w == "f") return QVariant(false);
        }
        return fail(QStringLiteral("True ya da False değil"));
    }
    case ColType::Date: {
        QDate d;
        if (quickDate(t, fmt.DateFormat, d)) return QVariant(d);
        const QString ts = t.toString();
        d = QDate::fromString(ts, fmt.DateFormat);
        if (!d.isValid()) {
            QString lenient = fmt.DateFormat;
            lenient.replace(QStringLiteral("dd"), QStringLiteral("d"))
                .replace(QStringLiteral("MM"), QStringLiteral("M"));
            d = QDate::fromString(ts, lenient);
        }
        if (!d.isValid()) d = QDate::fromString(ts, Qt::ISODate);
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
        return QVariant(text.toString());
    }
    return QVariant(text.toString());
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
        OzelDosya file(out.File);
        try {
            const TableDef def = TableDefinition(table);
            const QStringList cols = ExportedColumns(def);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
                throw EdbError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(out.File, file.errorString()));
            if (!cols.isEmpty()) {
                TEdbDatabase &db = SourceDatabase(module, table);
                QSqlQuery q(db.Db());
                q.setForwardOnly(true);
                const QString what = QStringLiteral("“%1” tablosu").arg(table);
                // SQLite reads the first row already here.
                if (!q.exec(selectStatement(def, table)))
                    throw EdbError(FetchErrorText(what, SqlErrorText(q.lastError())));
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
                while (NextChecked(q, what)) {
                    if (progress) progress();
                    QStringList values;
                    values.reserve(cols.size());
                    for (int i = 0; i < cols.size(); ++i)
                        values << (fieldPos[i] < 0 ? QString()
                                                   : FormatValue(def.Columns[colPos[i]], q.value(fieldPos[i]), fmt));
                    writeLine(JoinLine(values));
                    ++out.Rows;
                }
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

// Converts the rows of one file and, with a database, inserts them as they
// are read (on a server a few hundred at a time): the file is read in blocks
// of whole lines and never held whole, and values are converted from views
// into the block. The first bad value or refused row fails the table.
bool importRows(TEdbDatabase *db, TTextFile &file, const TFormat &fmt, TTarget &t, const TProgress &progress) {
    TOutcome &out = t.Out;
    TRecordReader reader([&file](QString &text) { return file.NextLines(text); });
    TRecord header;
    TRecordView rec;
    if (!reader.Next(header) || !reader.Next(rec)) {
        out.State = TOutcome::Skipped;
        out.Message = QStringLiteral("%1 dosyasında kayıt yok, tablo değiştirilmedi").arg(out.File);
        return false;
    }
    // Header: file position -> column of the table (-1: not imported).
    QList<int> map;
    QList<int> seen;
    for (const QString &name : header.Values) {
        int idx = t.Def.IndexOf(name.trimmed());
        if (idx >= 0 && (isExcluded(t.Table, t.Def.Columns[idx].Name) || seen.contains(idx))) idx = -1;
        if (idx >= 0) seen << idx;
        map << idx;
    }
    if (seen.isEmpty()) {
        out.State = TOutcome::Failed;
        out.Line = header.Line;
        out.Message = QStringLiteral("başlık satırında bu tablonun hiçbir sütunu yok");
        return false;
    }
    if (db) db->Exec(QStringLiteral("DELETE FROM ") + t.Target);
    std::optional<TTopluEkleyici> ekleyici;
    if (db) ekleyici.emplace(*db, t.Target, t.Def);
    const auto reddedildi = [&] {
        out.State = TOutcome::Failed;
        out.Line = ekleyici->HataSatiri();
        out.Message = Excerpt(ekleyici->Hata(), 300);
        return false;
    };
    const QList<ColumnDef> &columns = t.Def.Columns;
    const bool kisiTablosu = t.Table.compare(QLatin1String("Person"), Qt::CaseInsensitive) == 0;
    QList<int> cols;
    QVariantList values;
    do {
        if (progress) progress();
        cols.clear();
        values.clear();
        const qsizetype n = std::min(rec.Values.size(), map.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (map[i] < 0 || rec.Values[i].isEmpty()) continue;
            QString error;
            // As the record window stores them: an IBAN upper case without
            // spaces (which also makes it fit its column), and no line break
            // that would split the person in a bank's fixed-width file.
            const QString &ad = columns[map[i]].Name;
            QVariant v = kisiTablosu && ad == QLatin1String("BankHesNo")
                             ? ParseValue(columns[map[i]], IbanDuzelt(rec.Values[i].toString()), fmt, &error)
                             : ParseValue(columns[map[i]], rec.Values[i], fmt, &error);
            if (v.isValid() && kisiTablosu && (ad == QLatin1String("PerAdi") || ad == QLatin1String("Soyadi"))) {
                error = AdHatasi(ad, v.toString());
                if (!error.isEmpty()) v = QVariant();
            }
            if (!v.isValid()) {
                out.State = TOutcome::Failed;
                out.Line = rec.Line;
                out.Message = error;
                return false;
            }
            cols << map[i];
            values << std::move(v);
        }
        if (!db) {
            ++out.Rows;
            continue;
        }
        if (!ekleyici->Ekle(cols, values, rec.Line)) return reddedildi();
        ++out.Rows;
    } while (reader.Next(rec));
    if (ekleyici && !ekleyici->Bitir()) return reddedildi();
    return true;
}

// Institution tables live in another engine database than the year's: on
// SQLite it is attached to the year connection for the import, on PostgreSQL
// it is a schema of the same server database. Either way one transaction
// holds every table of the import.
const QString kAttached = QStringLiteral("velkora_kurum");

class TAttach {
public:
    TAttach(TEdbDatabase &db, const QString &path) : m_db(db) {
        m_db.Exec(QStringLiteral("ATTACH DATABASE ? AS ") + Q(kAttached), {path});
        m_attached = true;
    }
    ~TAttach() {
        if (!m_attached) return;
        try {
            m_db.Exec(QStringLiteral("DETACH DATABASE ") + Q(kAttached));
        } catch (const EdbError &) {
        }
    }
    TAttach(const TAttach &) = delete;
    TAttach &operator=(const TAttach &) = delete;

private:
    TEdbDatabase &m_db;
    bool m_attached = false;
};

// Under write-ahead logging SQLite commits an attached database on its own:
// a process killed between the two commits leaves one database imported and
// the other not. In rollback-journal mode a transaction over both files
// writes a super-journal, and its commit is atomic across them. The import
// switches both files to that mode and back to write-ahead logging after;
// the switch needs the files open on no other connection.
class TJournalSwitch {
public:
    TJournalSwitch(TEdbDatabase &db, const QStringList &schemas) : m_db(db) {
        for (const QString &s : schemas) {
            QString mode;
            QString why;
            try {
                mode = setMode(s, QStringLiteral("DELETE"));
            } catch (const EdbError &e) {
                why = e.Message;
            }
            if (mode != QLatin1String("delete")) {
                restore();
                throw EdbError(QStringLiteral("Kurum ve yıl tabloları birlikte içe aktarılamadı: veritabanı "
                                              "dosyaları başka bir programda da açık%1. O program kapandıktan sonra "
                                              "yeniden deneyin.")
                                   .arg(why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
            }
            m_switched << s;
        }
    }
    ~TJournalSwitch() { restore(); }
    TJournalSwitch(const TJournalSwitch &) = delete;
    TJournalSwitch &operator=(const TJournalSwitch &) = delete;

    // Within the transaction: takes the write lock of every file, which keeps
    // other connections from turning write-ahead logging back on, and checks
    // that none did so before.
    void LockAndCheck() {
        for (const QString &s : m_switched) {
            m_db.Exec(QStringLiteral("DELETE FROM %1.%2 WHERE 0 = 1").arg(Q(s), Q(EdbVersionTable)));
            QSqlQuery q = m_db.Exec(QStringLiteral("PRAGMA %1.journal_mode").arg(Q(s)));
            if (!NextChecked(q, QStringLiteral("Günlük kipi")) ||
                q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
                throw EdbError(QStringLiteral(
                    "Kurum ve yıl tabloları birlikte içe aktarılamadı: başka bir program veritabanının günlük "
                    "kipini değiştirdi. Yeniden deneyin."));
        }
    }

private:
    QString setMode(const QString &schema, const QString &mode) {
        QSqlQuery q = m_db.Exec(QStringLiteral("PRAGMA %1.journal_mode = %2").arg(Q(schema), mode));
        return NextChecked(q, QStringLiteral("Günlük kipi")) ? q.value(0).toString().toLower() : QString();
    }
    void restore() {
        for (const QString &s : m_switched) {
            try {
                // Left in rollback mode when another connection holds the file;
                // the next connection of the program turns it back.
                setMode(s, QStringLiteral("WAL"));
            } catch (const EdbError &) {
            }
        }
        m_switched.clear();
    }

    TEdbDatabase &m_db;
    QStringList m_switched;
};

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

}  // namespace

TReport ImportTables(TEdbModule &module, const QStringList &tables, const TImportSource &source, const TFormat &fmt,
                     const TImportOptions &options, const TProgress &progress) {
    TReport report;
    QList<TTarget> targets;
    bool anyYear = false;
    bool anyInstitution = false;
    for (const QString &table : tables) {
        TTarget t;
        t.Table = table;
        t.Out.Table = table;
        t.Out.File = source.FileFor(table);
        try {
            t.Def = TableDefinition(table);
        } catch (const std::exception &) {
            t.Out.State = TOutcome::Failed;
            t.Out.Message = QStringLiteral("bilinmeyen tablo");
            report.Tables << t.Out;
            return report;
        }
        (IsInstitutionTable(table) ? anyInstitution : anyYear) = true;
        targets << t;
    }
    // One connection for the whole import, the orphan removal included: the
    // year's, unless there is no year and only institution tables were chosen.
    const bool onYear = anyYear || !module.DBYearDir.DatabaseName().isEmpty();
    TEdbDatabase &db = onYear ? module.DBYearDir : module.DBDataDir;
    const bool sqliteAttach = onYear && anyInstitution && !db.IsServer();
    for (TTarget &t : targets) {
        t.Target = Q(t.Table);
        if (onYear && IsInstitutionTable(t.Table)) {
            t.Schema = db.IsServer() ? module.DBDataDir.DatabaseName() : kAttached;
            t.Target = Q(t.Schema) + QLatin1Char('.') + Q(t.Table);
        }
    }

    bool failed = false;
    bool changed = false;
    // The step after the tables that failed, when one did.
    TOutcome stage;
    stage.State = TOutcome::Failed;
    try {
        // Runs and other imports of the year wait for this one, and this one for them.
        std::optional<TYilKilidi> kilit;
        if (!module.DBYearDir.DatabaseName().isEmpty())
            kilit.emplace(module, QStringLiteral("Veri aktarımı (içe aktarma)"));
        if (onYear) CalismaGunlugu::Hazirla(db);
        std::optional<TAttach> attach;
        std::optional<TJournalSwitch> journal;
        if (sqliteAttach) {
            const QString institution = module.DBDataDir.Path();
            // The program's own connection to the institution file would keep its mode.
            module.DBDataDir.Close();
            attach.emplace(db, institution);
            journal.emplace(db, QStringList{QStringLiteral("main"), kAttached});
        }
        TEdbTransaction tr(db);
        if (journal) journal->LockAndCheck();
        for (TTarget &t : targets) {
            TTextFile file;
            bool ok = openTable(options, t, file);
            // After a failure the remaining files are still checked, so that
            // one import names every bad file, but nothing more is written.
            try {
                if (ok) ok = importRows(failed ? nullptr : &db, file, fmt, t, progress);
            } catch (const EdbError &e) {
                ok = false;
                t.Out.State = TOutcome::Failed;
                t.Out.Message = Excerpt(e.Message, 300);
            }
            if (!ok && t.Out.State == TOutcome::Failed) failed = true;
            if (ok) t.Out.State = TOutcome::Done;
            if (progress) progress();
        }
        for (const TTarget &t : targets)
            if (!failed && t.Out.State == TOutcome::Done) changed = true;
        if (changed) {
            if (options.RemoveOrphans && onYear) {
                stage.Table = TableName(Tbl::Person);
                stage.Message = QStringLiteral("sahipsiz kayıtlar silinemedi: ");
                removeOrphans(db);
            }
            // Counters follow the imported numbers before the commit: a
            // counter that cannot be moved undoes the whole import.
            for (const TTarget &t : targets) {
                if (t.Out.State != TOutcome::Done || !hasIdentity(t.Def)) continue;
                stage.Table = t.Table;
                stage.Message = QStringLiteral("numara sayacı güncellenemedi: ");
                db.Dialect().SyncIdentity(db, t.Table, t.Schema == kAttached ? QString() : t.Schema);
            }
            stage.Table = targets.first().Table;
            stage.Message = QStringLiteral("içe aktarma kaydedilemedi: ");
            if (onYear) CalismaGunlugu::Yaz(db, importLogRow(targets));
            tr.Commit();
        }
    } catch (const EdbError &e) {
        failed = true;
        stage.Message += Excerpt(e.Message, 300);
    } catch (const std::exception &e) {
        failed = true;
        stage.Message += Excerpt(QString::fromUtf8(e.what()), 300);
    }
    if (failed && changed) {
        // Counters are outside the transaction: put them back in line with
        // the tables as they are again.
        for (const TTarget &t : targets) {
            if (t.Out.State != TOutcome::Done || !hasIdentity(t.Def)) continue;
            try {
                SyncIdentity(SourceDatabase(module, t.Table), t.Table);
            } catch (const EdbError &) {
            }
        }
    }
    if (failed && onYear) {
        // After the rollback, in a transaction of its own.
        CalismaGunlugu::TKayit row = importLogRow(targets);
        QStringList why;
        for (const TTarget &t : targets)
            if (t.Out.State == TOutcome::Failed) why << t.Out.Text();
        if (why.isEmpty()) why << stage.Table + QStringLiteral(": ") + stage.Message;
        row.Hata = why.join(QLatin1Char('\n'));
        CalismaGunlugu::HataYaz(db, row);
    }
    bool named = false;
    for (TTarget &t : targets) {
        // Converted and written, but undone with the rest.
        if (failed && t.Out.State == TOutcome::Done) continue;
        if (t.Out.State == TOutcome::Failed) {
            t.Out.Rows = 0;
            named = true;
        }
        report.Tables << t.Out;
    }
    if (failed && !named) {
        if (stage.Table.isEmpty()) stage.Table = targets.isEmpty() ? QString() : targets.first().Table;
        report.Tables << stage;
    }
    return report;
}

void RemoveOrphans(TEdbDatabase &yearDb) {
    TEdbTransaction tr(yearDb);
    removeOrphans(yearDb);
    tr.Commit();
}

}  // namespace DataTransfer
