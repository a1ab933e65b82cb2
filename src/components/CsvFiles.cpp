/*
 * Holds a delimited text file as a list of lines and lets callers move through it as records, read
 * and change field values by position or name, and save it back. DelimitedText and
 * TDelimitedReader quote and split lines; TCsvFiles keeps the lines, the header names with a
 * sorted name index, the current record's values and an optional index sorted on one field's
 * value. Changes collect in the pending values and names and reach the lines through Post, which
 * moves, most setters, saving and closing call first. reopen resets the cursor and rebuilds both
 * indexes after the lines or rules change.
 */
#include "components/CsvFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include "components/DataLinks.h"
#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "components/SayiOkuma.h"

// Closing on destruction lets CloseData post pending values and, with AutoSave, save a modified
// file.
TCsvFiles::~TCsvFiles() {
    if (m_active) CloseData();
}

// ---- delimited text ----------------------------------------------------------

namespace DelimitedText {

// Quotes a value only when needed: QuoteAlso picks which characters force quoting besides the
// delimiter and the quote, and quotes inside are doubled. With ';' and '"', a;"b becomes "a;""b".
QString Value(const QString &value, const TDelimitedRules &rules) {
    bool quoted = false;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        switch (rules.QuoteAlso) {
        case TDelimitedRules::QuoteNothingElse: break;
        case TDelimitedRules::QuoteNul: quoted = u == 0; break;
        case TDelimitedRules::QuoteLineBreaks: quoted = u == u'\r' || u == u'\n'; break;
        case TDelimitedRules::QuoteAsciiBlanks: quoted = u <= 32; break;
        case TDelimitedRules::QuoteSpaces: quoted = c.isSpace() || u < 32; break;
        }
        if (quoted || c == rules.Delimiter || c == rules.Quote) {
            quoted = true;
            break;
        }
    }
    if (!quoted) return value;
    QString inner = value;
    inner.replace(rules.Quote, QString(2, rules.Quote));
    return rules.Quote + inner + rules.Quote;
}

QString Line(const QStringList &values, const TDelimitedRules &rules) {
    // A record with one empty value is written as two quotes so that its line is not empty.
    if (rules.QuoteLoneEmpty && values.size() == 1 && values[0].isEmpty()) return QString(2, rules.Quote);
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) out += rules.Delimiter;
        out += Value(values[i], rules);
    }
    return out;
}

// Reads only the first record of `line`: m_oneLine makes line breaks ordinary characters, so the
// whole text is one record; an empty line gives an empty list, not one empty value.
QStringList Split(const QString &line, const TDelimitedRules &rules) {
    if (line.isEmpty()) return {};
    TDelimitedReader reader(line, rules);
    reader.m_oneLine = true;
    TDelimitedRecord rec;
    return reader.Next(rec) ? rec.Values : QStringList();
}

}  // namespace DelimitedText

TDelimitedReader::TDelimitedReader(const QString &text, const TDelimitedRules &rules) : m_rules(rules), m_text(text) {}

// Reads pieces on demand from nextPiece, which returns false when there are no more.
TDelimitedReader::TDelimitedReader(std::function<bool(QString &piece)> nextPiece, const TDelimitedRules &rules)
    : m_rules(rules), m_nextPiece(std::move(nextPiece)) {}

QList<TDelimitedRecord> TDelimitedReader::Records(const QString &text, const TDelimitedRules &rules) {
    QList<TDelimitedRecord> records;
    TDelimitedReader reader(text, rules);
    TDelimitedRecord rec;
    while (reader.Next(rec)) records << rec;
    return records;
}

// Appends the next piece to the buffer; once the supplier reports the end it is dropped, so later
// calls return false at once.
bool TDelimitedReader::more() {
    if (!m_nextPiece) return false;
    QString piece;
    if (!m_nextPiece(piece)) {
        m_nextPiece = nullptr;
        return false;
    }
    // What was read already goes; a record is retried from its start.
    if (m_pos > 0) {
        m_text.remove(0, m_pos);
        m_pos = 0;
    }
    m_text += piece;
    return true;
}

// Copies the views of the viewing Next into owned strings, since those views point into m_text and
// m_own, which the next call changes.
bool TDelimitedReader::Next(TDelimitedRecord &rec) {
    if (!Next(m_view)) return false;
    rec.Line = m_view.Line;
    rec.Blank = m_view.Blank;
    rec.Values.clear();
    rec.Values.reserve(m_view.Values.size());
    // An empty value is a null string, as a field left empty is.
    for (const QStringView v : m_view.Values) rec.Values << (v.isEmpty() ? QString() : v.toString());
    return true;
}

// Parses one record from m_pos and returns views into m_text, or into m_own for values that had to
// be unquoted or joined. When the buffer runs out before a record ends and the supplier has more,
// the loop starts the record again over the longer buffer; m_pos and m_line move only once a
// record is complete.
bool TDelimitedReader::Next(TDelimitedRecordView &rec) {
    using R = TDelimitedRules;
    const QChar quote = m_rules.Quote;
    const QChar delimiter = m_rules.Delimiter;
    const bool anyQuote = m_rules.Quoting == R::AnyQuote;
    const bool quoteSplits = m_rules.Quoting == R::LeadingQuoteSplits;
    const bool blanks = m_rules.Blanks != R::KeepBlanks;
    for (;;) {
        const QChar *text = m_text.constData();
        const qsizetype n = m_text.size();
        // Length of the line break at j; 0 when there is none.
        const auto lineBreak = [&](qsizetype j) -> int {
            if (m_oneLine || j >= n) return 0;
            const char16_t c = text[j].unicode();
            if (c == u'\n') return 1;
            if (c != u'\r') return 0;
            if (j + 1 < n && text[j + 1] == QLatin1Char('\n')) return 2;
            // A lone carriage return ends a line only under AnyBreaks, while CRLF always counts as
            // one break of two characters.
            return m_rules.Lines == R::AnyBreaks ? 1 : 0;
        };
        const auto isBlank = [&](qsizetype j) {
            const QChar c = text[j];
            if (m_rules.Blanks == R::AsciiBlanks) return c.unicode() <= 32;
            return c.isSpace() || c.unicode() < 32;
        };
        const auto skipBlanks = [&](qsizetype j) {
            if (blanks)
                while (j < n && !lineBreak(j) && isBlank(j)) ++j;
            return j;
        };
        // Up to the next delimiter, line break or (where they count) blank: a
        // quote there is part of the value.
        const auto plainEnd = [&](qsizetype j) {
            while (j < n && text[j] != delimiter && !lineBreak(j) && !(blanks && isBlank(j))) ++j;
            return j;
        };

        qsizetype i = m_pos;
        int line = m_line;
        // Empty lines are skipped here before the record starts; without SkipEmptyLines they come
        // back as Blank records below.
        if (m_rules.SkipEmptyLines)
            while (const int b = lineBreak(i)) {
                i += b;
                ++line;
            }
        m_pos = i;
        m_line = line;
        if (i >= n) {
            if (more()) continue;
            return false;
        }
        rec.Blank = false;
        if (const int b = lineBreak(i)) {
            // An empty line kept as a record.
            rec.Line = m_line;
            // One null view, so a blank line has one empty value.
            rec.Values = {QStringView()};
            rec.Blank = true;
            m_pos = i + b;
            m_line = line + 1;
            return true;
        }
        m_spans.clear();
        m_own.clear();
        bool ended = false;
        i = skipBlanks(i);
        while (i < n && !lineBreak(i)) {
            TSpan span;
            // Under AnyQuote, ab"c;d"e reads as one value abc;de: the text before the first quote
            // is copied into m_own, then quoted and plain parts are appended to it.
            if (anyQuote) {
                // Quoted stretches anywhere: the value is copied once one starts.
                const qsizetype from = i;
                bool own = false;
                bool inQuote = false;
                while (i < n) {
                    const QChar c = text[i];
                    if (inQuote) {
                        if (c == quote) {
                            if (i + 1 < n && text[i + 1] == quote) {
                                m_own += quote;
                                i += 2;
                                continue;
                            }
                            inQuote = false;
                        } else {
                            if (c == QLatin1Char('\n')) ++line;
                            m_own += c;
                        }
                        ++i;
                        continue;
                    }
                    if (c == delimiter || lineBreak(i)) break;
                    if (c == quote) {
                        if (!own) {
                            span = {m_own.size(), 0, true};
                            m_own.append(text + from, i - from);
                            own = true;
                        }
                        inQuote = true;
                    } else if (own) {
                        m_own += c;
                    }
                    ++i;
                }
                // A value with no quote stays a view of the text.
                if (own)
                    span.Size = m_own.size() - span.At;
                else
                    span = {from, i - from, false};
            } else if (text[i] == quote) {
                // A quoted value: up to the quote that is not doubled, then
                // (unless that splits) whatever follows it up to the next
                // delimiter.
                const qsizetype from = i + 1;
                qsizetype j = from;
                bool doubled = false;
                bool closed = false;
                for (; j < n; ++j) {
                    const QChar c = text[j];
                    if (c == quote) {
                        if (j + 1 < n && text[j + 1] == quote) {
                            doubled = true;
                            ++j;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    if (c == QLatin1Char('\n')) ++line;
                }
                // An unclosed quote takes the rest of the buffer, which also leaves the record
                // open for more input.
                const qsizetype after = closed ? j + 1 : j;
                const qsizetype end = quoteSplits ? after : plainEnd(after);
                // A value with no doubled quote and nothing after its closing quote is a view
                // between the quotes; otherwise it is built in m_own with doubled quotes made
                // single and the tail appended. "a""b"c reads as a"bc, while under
                // LeadingQuoteSplits the c starts the next value.
                if (!doubled && end == after) {
                    span = {from, j - from, false};
                } else {
                    span.At = m_own.size();
                    span.Own = true;
                    for (qsizetype k = from; k < j; ++k) {
                        m_own += text[k];
                        if (text[k] == quote) ++k;  // the doubled one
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
            i = skipBlanks(i);
            if (i >= n) break;
            if (text[i] == delimiter) {
                ++i;
                // "a;" gives a and an empty value, but "a; " under AsciiBlanks gives only a.
                if (i < n && blanks) {
                    i = skipBlanks(i);
                    if (i >= n && m_rules.Blanks == R::AsciiBlanks) break;
                }
                // The empty value after a delimiter that ends the line.
                if (i >= n || lineBreak(i)) m_spans << TSpan{i, 0, false};
                continue;
            }
            // Anything else but a line break starts the next value.
        }
        if (const int b = lineBreak(i)) {
            i += b;
            ++line;
            ended = true;
        }
        // Only a quoted line break or a piece that ends within a line can
        // leave the record open at the end of what is read: read on and start
        // the record again.
        if (!ended && more()) continue;
        // Line is the line where the record began; m_line moves past it, counting quoted line
        // breaks.
        rec.Line = m_line;
        rec.Values.resize(m_spans.size());
        for (qsizetype k = 0; k < m_spans.size(); ++k) {
            const TSpan &sp = m_spans[k];
            rec.Values[k] = QStringView(sp.Own ? m_own : m_text).mid(sp.At, sp.Size);
        }
        m_pos = i;
        m_line = line;
        return true;
    }
}

// A quoted leading value ends at its closing quote. Strict keeps blanks and quotes only NUL
// besides the delimiter and quote; otherwise ASCII blanks around values are dropped, and values
// holding them are quoted so they survive.
TDelimitedRules TCsvFiles::LineRules(QChar delimiter, QChar quote, bool strict) {
    TDelimitedRules r;
    r.Delimiter = delimiter;
    r.Quote = quote;
    r.Quoting = TDelimitedRules::LeadingQuoteSplits;
    r.Blanks = strict ? TDelimitedRules::KeepBlanks : TDelimitedRules::AsciiBlanks;
    r.QuoteAlso = strict ? TDelimitedRules::QuoteNul : TDelimitedRules::QuoteAsciiBlanks;
    r.QuoteLoneEmpty = true;
    return r;
}

// ---- numbers ---------------------------------------------------------------

// The program's separator; a point only in a text without it; what C reads
// as a number (exponents, "inf", "nan") too.
QString TCsvFiles::FloatText(double value) {
    TSayiYazimi yazim;
    yazim.Ondalik = Globals::DecimalSeparator;
    yazim.Bicim = TSayiYazimi::AnlamliDuz;
    return SayiMetniYaz(value, yazim);
}

// Accepts the program's separator and also a point, exponents and infinities; unreadable text
// gives no value.
std::optional<double> TCsvFiles::ParseFloat(const QString &text) {
    TSayiKurali kural;
    kural.Ondalik = Globals::DecimalSeparator;
    kural.Us = true;
    kural.NoktaDa = true;
    kural.Sonsuzlar = true;
    return SayiMetniOku(text, kural);
}

std::optional<qint64> TCsvFiles::ParseInteger(const QString &text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// Any integer counts, non-zero as true; otherwise the folded text must be "true" or "false".
std::optional<bool> TCsvFiles::ParseBoolean(const QString &text) {
    const QString t = text.trimmed();
    if (auto v = ParseInteger(t)) return *v != 0;
    const QString f = FoldCase(t);
    if (f == QLatin1String("true")) return true;
    if (f == QLatin1String("false")) return false;
    return std::nullopt;
}

// ---- properties ------------------------------------------------------------

void TCsvFiles::SetDelimiter(QChar c) {
    // Pending changes are posted with the old delimiter first, then an open table is read again
    // with the new one; the quote and strict setters work the same way.
    if (c == m_delimiter) return;
    Post();
    m_delimiter = c;
    if (m_active) reopen();
}

void TCsvFiles::SetQuoteChar(QChar c) {
    if (c == m_quote) return;
    Post();
    m_quote = c;
    if (m_active) reopen();
}

void TCsvFiles::SetStrictDelimiter(bool on) {
    if (on == m_strict) return;
    Post();
    m_strict = on;
    if (m_active) reopen();
}

// Turning names on with lines present inserts an empty header line so every existing line stays a
// data record; turning them off removes the first line only when it is empty.
void TCsvFiles::SetHasFieldNames(bool on) {
    if (on == m_hasFieldNames) return;
    Post();
    m_hasFieldNames = on;
    if (on && !m_lines.isEmpty()) {
        m_lines.prepend(QString());
        m_modified = true;
    } else if (!m_lines.isEmpty() && m_lines.first().isEmpty()) {
        // A header with names stays as the first record.
        m_lines.removeFirst();
        m_modified = true;
    }
    if (m_active) reopen();
}

// Any extension is replaced by .csv: "data.txt" and "data" both become "data.csv".
void TCsvFiles::SetFileName(const QString &name) {
    if (name.isEmpty()) {
        m_fileName.clear();
        return;
    }
    const QFileInfo fi(name);
    QString base = name;
    if (!fi.suffix().isEmpty()) base.chop(fi.suffix().size() + 1);
    m_fileName = base + QStringLiteral(".csv");
}

void TCsvFiles::SetDataList(const QStringList &lines) {
    m_lines = lines;
    m_modifiedNames = m_modifiedValues = false;
    m_modified = true;
    if (m_active) reopen();
}

QString TCsvFiles::DataAsText() const {
    QString out;
    for (const QString &l : m_lines) out += l + QStringLiteral("\r\n");
    return out;
}

// CRLF and lone CR become LF before splitting; a final line break adds no empty line.
void TCsvFiles::SetDataAsText(const QString &text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    SetDataList(lines);
}

void TCsvFiles::SetSortedFieldName(const QString &name) {
    Post();
    m_sortedFieldName = name;
    rebuildValueIndex();
}

void TCsvFiles::SetSortedFieldType(TCsvFieldTypes type) {
    Post();
    m_sortedFieldType = type;
    rebuildValueIndex();
}

// ---- opening and closing ---------------------------------------------------

bool TCsvFiles::OpenData(const QString &fileName, Encoding encoding) {
    if (m_active) CloseData();
    fire(BeforeLoad);
    bool ok = true;
    if (!fileName.isEmpty()) {
        SetFileName(fileName);
        QFile f(m_fileName);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            Encoding enc = encoding;
            if (!enc) {
                if (auto bom = QStringConverter::encodingForData(bytes)) enc = *bom;
            }
            QString text;
            if (enc) {
                QStringDecoder d(*enc);
                text = d.decode(bytes);
            } else {
                text = LibDovrik::AnsiMetin(bytes);
            }
            m_fileEncoding = enc;
            SetDataAsText(text);
            m_openedFile = m_fileName;
        } else {
            ok = false;
            // The lines of the same file stay when it cannot be read again.
            if (m_openedFile != m_fileName) {
                m_lines.clear();
                m_openedFile.clear();
            }
        }
        // The lines count as unmodified after loading, and after a failed read too.
        m_modified = false;
    }
    m_active = true;
    // reopen runs even after a failed read, so the table is active over whatever lines remain;
    // only the return value tells of the failure.
    reopen();
    fire(AfterLoad);
    return ok;
}

// Pending values are discarded here, not posted; the setters that call this post them first.
void TCsvFiles::reopen() {
    m_modifiedNames = m_modifiedValues = false;
    m_values.clear();
    m_recNo = -1;
    m_sortPos = -1;
    m_prevIndexed = QVariant();
    rebuildNames();
    rebuildValueIndex();
    First();
}

void TCsvFiles::CloseData() {
    if (!m_active) return;
    Post();
    // A table without a file name is never saved here, however modified.
    if (AutoSave && m_modified && !m_fileName.isEmpty()) SaveToFile();
    m_names.clear();
    m_values.clear();
    m_nameIndex.Clear();
    m_valueIndex.Clear();
    m_prevIndexed = QVariant();
    m_recNo = -1;
    m_sortPos = -1;
    m_bof = m_eof = true;
    m_active = false;
}

// Writes the lines joined by CRLF, with a byte order mark when there is an encoding and through
// LibDovrik::AnsiBaytlar otherwise. A failed open, short write or failed commit returns false,
// leaves m_modified set and skips AfterSave.
bool TCsvFiles::SaveToFile(const QString &fileName, Encoding encoding) {
    Post();
    fire(BeforeSave);
    const QString name = fileName.isEmpty() ? m_fileName : fileName;
    if (name.isEmpty()) return false;
    const Encoding enc = encoding ? encoding : m_fileEncoding;
    const QString text = DataAsText();
    QByteArray bytes;
    if (enc) {
        QStringEncoder e(*enc, QStringEncoder::Flag::WriteBom);
        bytes = e.encode(text);
    } else {
        bytes = LibDovrik::AnsiBaytlar(text);
    }
    OzelDosya f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) return false;
    m_modified = false;
    fire(AfterSave);
    return true;
}

// ---- names and index -------------------------------------------------------

void TCsvFiles::rebuildNames() {
    m_names.clear();
    m_nameIndex.Clear();
    m_nameIndex.SortedField = QStringLiteral("FieldNames");
    m_nameIndex.SetSortBy(1);
    m_nameIndex.SetSorted(true);
    if (!m_hasFieldNames || m_lines.isEmpty()) return;
    // A remark mark at the start of the header line is removed, marking the lines modified, so the
    // header is read as names.
    if (!m_remark.isNull() && m_lines[0].startsWith(m_remark)) {
        m_lines[0].remove(0, 1);
        m_modified = true;
    }
    m_names = split(m_lines[0]);
    // The index holds trimmed names, while m_names keeps them as written.
    for (int i = 0; i < m_names.size(); ++i) m_nameIndex.Add(TFieldItem{i, m_names[i].trimmed()});
}

// The sort key of a record: the sorted field's text converted to its type, with 0, 0.0 or false
// for text that does not parse; a missing column reads as empty text.
QVariant TCsvFiles::indexedValue(const QStringList &values) const {
    const int col = FindFieldOrder(m_sortedFieldName);
    const QString text = col >= 0 && col < values.size() ? values[col] : QString();
    switch (m_sortedFieldType) {
    case cftInteger: return QVariant::fromValue(ParseInteger(text).value_or(0));
    case cftFloat: return ParseFloat(text).value_or(0.0);
    case cftBoolean: return ParseBoolean(text).value_or(false);
    case cftString: break;
    }
    return TrimmedValue ? text.trimmed() : text;
}

void TCsvFiles::rebuildValueIndex() {
    m_valueIndex.Clear();
    m_valueIndex.SetSortBy(1);
    m_valueIndex.SetSorted(true);
    m_sortPos = -1;
    // Indexes only when the table is active, has names and the sorted field exists; remarked lines
    // are skipped below.
    if (!m_active || !m_hasFieldNames || FindFieldOrder(m_sortedFieldName) < 0) return;
    for (int line = firstDataLine(); line < m_lines.size(); ++line)
        if (isDataLine(line)) m_valueIndex.Add(TFieldItem{line, indexedValue(split(m_lines[line]))});
    // What the index holds for the current line, pending values aside.
    if (m_recNo >= 0 && m_recNo < m_lines.size()) m_prevIndexed = indexedValue(split(m_lines[m_recNo]));
}

// ---- moving ----------------------------------------------------------------

int TCsvFiles::RecCount() const {
    // Counts every line but the header, remarked lines included.
    return std::max(0, int(m_lines.size()) - (m_hasFieldNames && !m_lines.isEmpty() ? 1 : 0));
}

bool TCsvFiles::isDataLine(int line) const {
    return line >= firstDataLine() && line < m_lines.size() && !GetRemarked(line);
}

bool TCsvFiles::GetRemarked(int line) const {
    return line >= 0 && line < m_lines.size() && !m_remark.isNull() && m_lines[line].startsWith(m_remark);
}

void TCsvFiles::SetRecNo(int line) {
    Post();
    // Out-of-range lines only set bof or eof and keep the current record; a remarked line is
    // ignored without a flag.
    if (line < firstDataLine()) {
        m_bof = true;
        return;
    }
    if (line >= m_lines.size()) {
        m_eof = true;
        return;
    }
    if (GetRemarked(line)) return;
    fire(BeforeScroll);
    m_recNo = line;
    m_values = split(m_lines[line]);
    m_prevIndexed = indexedValue(m_values);
    m_bof = m_eof = false;
    fire(AfterScroll);
}

// Nearest data line from `line` in the direction; past the end sets the flag.
void TCsvFiles::move(int line, bool forward) {
    Post();
    while (line >= firstDataLine() && line < m_lines.size() && GetRemarked(line)) line += forward ? 1 : -1;
    if (line < firstDataLine() || line >= m_lines.size()) {
        (forward ? m_eof : m_bof) = true;
        return;
    }
    SetRecNo(line);
}

void TCsvFiles::First(bool sorted) {
    if (sorted) return SortedRecNo(0);
    move(firstDataLine(), true);
    // m_recNo is still -1 only when nothing was positioned, as after reopen over no data line, and
    // then both flags are set.
    if (m_recNo < 0) m_bof = m_eof = true;
}

void TCsvFiles::Last(bool sorted) {
    if (sorted) return SortedRecNo(m_valueIndex.Count() - 1);
    move(int(m_lines.size()) - 1, false);
    if (m_recNo < 0) m_bof = m_eof = true;
}

void TCsvFiles::Next(bool sorted) {
    if (sorted) return SortedRecNo(currentSortPosition() + 1);
    // Before any record, Next moves to the first data line.
    move(m_recNo < 0 ? firstDataLine() : m_recNo + 1, true);
}

void TCsvFiles::Prior(bool sorted) {
    if (sorted) {
        const int pos = currentSortPosition();
        return SortedRecNo(pos < 0 ? -1 : pos - 1);
    }
    move(m_recNo < 0 ? firstDataLine() - 1 : m_recNo - 1, false);
}

int TCsvFiles::currentSortPosition() const {
    if (m_recNo < 0) return -1;
    // The cached position is used when it still points at the current line; otherwise the line is
    // looked up with m_prevIndexed, the key the index holds for it, not the pending values.
    if (m_sortPos >= 0 && m_sortPos < m_valueIndex.Count() && m_valueIndex.Items(m_sortPos).Order == m_recNo)
        return m_sortPos;
    return m_valueIndex.Find(TFieldItem{m_recNo, m_prevIndexed});
}

void TCsvFiles::SortedRecNo(int position) {
    Post();
    if (position < 0) {
        m_bof = true;
        return;
    }
    if (position >= m_valueIndex.Count()) {
        m_eof = true;
        return;
    }
    const int line = m_valueIndex.Items(position).Order;
    SetRecNo(line);
    // m_sortPos is kept only when SetRecNo really moved to that line.
    if (m_recNo == line) m_sortPos = position;
}

int TCsvFiles::SortedFind(const QVariant &value) const {
    QVariant v = value;
    // The searched value is converted like the index keys so comparisons match: "12" for an
    // integer field becomes 12.
    switch (m_sortedFieldType) {
    case cftInteger: v = QVariant::fromValue(value.toLongLong()); break;
    case cftFloat: v = value.toDouble(); break;
    case cftBoolean: v = value.toBool(); break;
    case cftString: v = TrimmedValue ? value.toString().trimmed() : value.toString(); break;
    }
    int pos = m_valueIndex.Find(TFieldItem{-1, v});
    // The first of equal values, so that a lookup finds the earliest line.
    while (pos > 0 && TFieldLister::CompareValues(m_valueIndex.Items(pos - 1).Value, v) == 0) --pos;
    return pos;
}

int TCsvFiles::SortedFindOrder(const QVariant &value) const {
    const int pos = SortedFind(value);
    return pos < 0 ? -1 : m_valueIndex.Items(pos).Order;
}

// ---- reading values --------------------------------------------------------

QString TCsvFiles::FieldName(int i) const { return i >= 0 && i < m_names.size() ? m_names[i].trimmed() : QString(); }

// FindFieldOrder gives the column and FindField the position in the sorted name index; both trim
// and treat an empty name as not found.
int TCsvFiles::FindFieldOrder(const QString &name) const {
    const QString n = name.trimmed();
    if (n.isEmpty()) return -1;
    return m_nameIndex.FindOrder(TFieldItem{-1, n});
}

int TCsvFiles::FindField(const QString &name) const {
    const QString n = name.trimmed();
    if (n.isEmpty()) return -1;
    return m_nameIndex.Find(TFieldItem{-1, n});
}

QString TCsvFiles::FieldValue(int i) const {
    if (i < 0 || i >= m_values.size()) return QString();
    return TrimmedValue ? m_values[i].trimmed() : m_values[i];
}

QString TCsvFiles::GetString(int i, const QString &def) const {
    // The default is used only for a column beyond the current values; an empty value is returned
    // as it is.
    if (i < 0 || i >= m_values.size()) return def;
    return FieldValue(i);
}

QString TCsvFiles::GetString(const QString &name, const QString &def) const {
    return GetString(FindFieldOrder(name), def);
}

qint64 TCsvFiles::GetInteger(int i, qint64 def) const {
    if (i < 0 || i >= m_values.size()) return def;
    // Unreadable text also gives the default.
    return ParseInteger(m_values[i]).value_or(def);
}

qint64 TCsvFiles::GetInteger(const QString &name, qint64 def) const { return GetInteger(FindFieldOrder(name), def); }

double TCsvFiles::GetFloat(int i, double def) const {
    if (i < 0 || i >= m_values.size()) return def;
    return ParseFloat(m_values[i]).value_or(def);
}

double TCsvFiles::GetFloat(const QString &name, double def) const { return GetFloat(FindFieldOrder(name), def); }

bool TCsvFiles::GetBoolean(int i, bool def) const {
    if (i < 0 || i >= m_values.size()) return def;
    return ParseBoolean(m_values[i]).value_or(def);
}

bool TCsvFiles::GetBoolean(const QString &name, bool def) const { return GetBoolean(FindFieldOrder(name), def); }

QVariant TCsvFiles::GetVariant(int i, TCsvFieldTypes type) const {
    switch (type) {
    case cftInteger: return QVariant::fromValue(GetInteger(i, 0));
    case cftFloat: return GetFloat(i, 0.0);
    case cftBoolean: return GetBoolean(i, false);
    case cftString: break;
    }
    return GetString(i);
}

QVariant TCsvFiles::GetVariant(const QString &name, TCsvFieldTypes type) const {
    return GetVariant(FindFieldOrder(name), type);
}

// ---- changing --------------------------------------------------------------

void TCsvFiles::AddField(const QString &name) {
    // Empty and duplicate names, compared trimmed, are ignored; the header line is written by the
    // next Post.
    if (name.trimmed().isEmpty() || FindFieldOrder(name) >= 0) return;
    m_names << name;
    m_nameIndex.Add(TFieldItem{int(m_names.size()) - 1, name.trimmed()});
    m_modifiedNames = true;
}

void TCsvFiles::PutField(int i, const QString &name) {
    if (i < 0 || i >= m_names.size() || name.trimmed().isEmpty()) return;
    // A name already in use, even the column's own, leaves everything unchanged; otherwise the
    // name index is rebuilt because its order depends on the names.
    const int existing = FindFieldOrder(name);
    if (existing >= 0) return;
    m_names[i] = name;
    m_nameIndex.Clear();
    m_nameIndex.SetSorted(true);
    for (int k = 0; k < m_names.size(); ++k) m_nameIndex.Add(TFieldItem{k, m_names[k].trimmed()});
    m_modifiedNames = true;
}

void TCsvFiles::SetFieldNames(const QStringList &names) {
    m_names.clear();
    m_nameIndex.Clear();
    m_nameIndex.SetSorted(true);
    // Duplicates are dropped by AddField, and the names count as modified even for an empty list.
    for (const QString &n : names) AddField(n);
    m_modifiedNames = true;
}

void TCsvFiles::AddString(const QString &value) {
    // Values are added in column order to the pending record, which AppendFieldValues or Post
    // writes into the lines.
    m_values << (TrimmedValue ? value.trimmed() : value);
    m_modifiedValues = true;
}

void TCsvFiles::AddInteger(qint64 value) { AddString(QString::number(value)); }
void TCsvFiles::AddFloat(double value) { AddString(FloatText(value)); }
// Booleans are stored as 1 and 0, which ParseBoolean reads back.
void TCsvFiles::AddBoolean(bool value) { AddString(value ? QStringLiteral("1") : QStringLiteral("0")); }

void TCsvFiles::AppendFieldValues() {
    if (m_modifiedNames || (m_hasFieldNames && m_lines.isEmpty())) {
        // With names on and no lines, an empty header line goes first so the new record is not
        // taken as the header.
        if (m_hasFieldNames && m_lines.isEmpty()) m_lines << QString();
        if (m_modifiedNames) {
            m_lines[0] = join(m_names);
            m_modifiedNames = false;
        }
        m_modified = true;
    }
    m_lines << join(m_values);
    m_recNo = int(m_lines.size()) - 1;
    m_prevIndexed = indexedValue(m_values);
    if (m_active && m_hasFieldNames && FindFieldOrder(m_sortedFieldName) >= 0) {
        // The new line goes into the value index under its key, and its position becomes the
        // cached sort position.
        m_sortPos = m_valueIndex.Add(TFieldItem{m_recNo, m_prevIndexed});
    }
    m_modifiedValues = false;
    m_modified = true;
    m_bof = m_eof = false;
}

void TCsvFiles::ClearValues() {
    Post();
    m_values.clear();
    m_recNo = -1;
    m_sortPos = -1;
    m_prevIndexed = QVariant();
}

void TCsvFiles::putValue(int i, const QString &value) {
    // With names, columns beyond them are ignored; without, the values grow with empty strings, so
    // PutString(3, x) on ["a","b"] gives ["a","b","",x].
    if (i < 0 || (m_hasFieldNames && i >= m_names.size())) return;
    while (m_values.size() <= i) m_values << QString();
    m_values[i] = TrimmedValue ? value.trimmed() : value;
    m_modifiedValues = true;
}

void TCsvFiles::PutString(int i, const QString &value) { putValue(i, value); }
void TCsvFiles::PutString(const QString &name, const QString &value) { putValue(FindFieldOrder(name), value); }
void TCsvFiles::PutInteger(int i, qint64 value) { putValue(i, QString::number(value)); }
void TCsvFiles::PutInteger(const QString &name, qint64 value) { PutInteger(FindFieldOrder(name), value); }
void TCsvFiles::PutFloat(int i, double value) { putValue(i, FloatText(value)); }
void TCsvFiles::PutFloat(const QString &name, double value) { PutFloat(FindFieldOrder(name), value); }
void TCsvFiles::PutBoolean(int i, bool value) { putValue(i, value ? QStringLiteral("1") : QStringLiteral("0")); }
void TCsvFiles::PutBoolean(const QString &name, bool value) { PutBoolean(FindFieldOrder(name), value); }

void TCsvFiles::Post() {
    // Pending names replace the header line, or become the first line when there are none.
    if (m_modifiedNames && m_hasFieldNames) {
        if (m_lines.isEmpty())
            m_lines << join(m_names);
        else
            m_lines[0] = join(m_names);
        m_modifiedNames = false;
        m_modified = true;
        // Names decide which column is indexed.
        rebuildValueIndex();
    }
    if (!m_modifiedValues) return;
    // With no current record, as after ClearValues, the pending values become a new line.
    if (m_recNo < 0 || m_recNo >= m_lines.size()) {
        AppendFieldValues();
        return;
    }
    m_lines[m_recNo] = join(m_values);
    m_modifiedValues = false;
    m_modified = true;
    const QVariant now = indexedValue(m_values);
    if (m_active && m_hasFieldNames && FindFieldOrder(m_sortedFieldName) >= 0) {
        // The index entry moves from the line's old key to its new one so sorted moves see the
        // change.
        const int old = m_valueIndex.Find(TFieldItem{m_recNo, m_prevIndexed});
        if (old >= 0) m_valueIndex.Delete(old);
        m_sortPos = m_valueIndex.Add(TFieldItem{m_recNo, now});
    }
    m_prevIndexed = now;
}

void TCsvFiles::SetRemarked(int line, bool on) {
    // Pending changes are posted first so they reach the line before its remark changes; remarking
    // changes which lines are indexed, so the index is rebuilt, and for the header the names too.
    if (line < 0 || line >= m_lines.size() || GetRemarked(line) == on || m_remark.isNull()) return;
    Post();
    if (on)
        m_lines[line].prepend(m_remark);
    else
        m_lines[line].remove(0, 1);
    m_modified = true;
    if (m_hasFieldNames && line == 0) {
        rebuildNames();
        rebuildValueIndex();
    } else {
        rebuildValueIndex();
    }
}
