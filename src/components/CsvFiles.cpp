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

namespace {
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
}  // namespace

TCsvFiles::~TCsvFiles() {
    if (m_active) CloseData();
}

// ---- line rules ------------------------------------------------------------

QStringList TCsvFiles::SplitLine(const QString &line, QChar delimiter, QChar quote, bool strict) {
    QStringList out;
    const int n = int(line.size());
    int p = 0;
    if (!strict)
        while (p < n && isBlank(line[p])) ++p;
    while (p < n) {
        QString value;
        if (line[p] == quote) {
            ++p;
            while (p < n) {
                if (line[p] == quote) {
                    if (p + 1 < n && line[p + 1] == quote) {
                        value += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                value += line[p++];
            }
        } else {
            const int start = p;
            while (p < n && line[p] != delimiter && (strict || line[p].unicode() > 32)) ++p;
            value = line.mid(start, p - start);
        }
        out << value;
        if (!strict)
            while (p < n && isBlank(line[p])) ++p;
        if (p < n && line[p] == delimiter) {
            if (p + 1 == n) out << QString();
            ++p;
            if (!strict)
                while (p < n && isBlank(line[p])) ++p;
        }
    }
    return out;
}

QString TCsvFiles::JoinLine(const QStringList &values, QChar delimiter, QChar quote, bool strict) {
    if (values.size() == 1 && values[0].isEmpty()) return QString(2, quote);
    QString out;
    for (int i = 0; i < values.size(); ++i) {
        const QString &v = values[i];
        bool quoted = false;
        for (QChar c : v) {
            if (c == delimiter || c == quote || c.unicode() == 0 || (!strict && c.unicode() <= 32)) {
                quoted = true;
                break;
            }
        }
        if (i > 0) out += delimiter;
        if (quoted) {
            QString inner = v;
            inner.replace(quote, QString(2, quote));
            out += quote + inner + quote;
        } else {
            out += v;
        }
    }
    return out;
}

// ---- numbers ---------------------------------------------------------------

QString TCsvFiles::FloatText(double value) {
    QString s = QString::number(value, 'g', 15);
    if (s.contains(QLatin1Char('e'))) s = QString::number(value, 'f', 15).remove(QRegularExpression("0+$"));
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s.replace(QLatin1Char('.'), Globals::DecimalSeparator);
}

std::optional<double> TCsvFiles::ParseFloat(const QString &text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The program's own separator; a point only where the program writes
    // another separator and the text has none of it.
    if (Globals::DecimalSeparator != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')) && t.contains(Globals::DecimalSeparator)) return std::nullopt;
        t.replace(Globals::DecimalSeparator, QLatin1Char('.'));
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

std::optional<qint64> TCsvFiles::ParseInteger(const QString &text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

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
        m_modified = false;
    }
    m_active = true;
    reopen();
    fire(AfterLoad);
    return ok;
}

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
    if (!m_remark.isNull() && m_lines[0].startsWith(m_remark)) {
        m_lines[0].remove(0, 1);
        m_modified = true;
    }
    m_names = split(m_lines[0]);
    for (int i = 0; i < m_names.size(); ++i) m_nameIndex.Add(TFieldItem{i, m_names[i].trimmed()});
}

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
    if (!m_active || !m_hasFieldNames || FindFieldOrder(m_sortedFieldName) < 0) return;
    for (int line = firstDataLine(); line < m_lines.size(); ++line)
        if (isDataLine(line)) m_valueIndex.Add(TFieldItem{line, indexedValue(split(m_lines[line]))});
    // What the index holds for the current line, pending values aside.
    if (m_recNo >= 0 && m_recNo < m_lines.size()) m_prevIndexed = indexedValue(split(m_lines[m_recNo]));
}

// ---- moving ----------------------------------------------------------------

int TCsvFiles::RecCount() const {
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
    if (m_recNo < 0) m_bof = m_eof = true;
}

void TCsvFiles::Last(bool sorted) {
    if (sorted) return SortedRecNo(m_valueIndex.Count() - 1);
    move(int(m_lines.size()) - 1, false);
    if (m_recNo < 0) m_bof = m_eof = true;
}

void TCsvFiles::Next(bool sorted) {
    if (sorted) return SortedRecNo(currentSortPosition() + 1);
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
    if (m_recNo == line) m_sortPos = position;
}

int TCsvFiles::SortedFind(const QVariant &value) const {
    QVariant v = value;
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
    if (i < 0 || i >= m_values.size()) return def;
    return FieldValue(i);
}

QString TCsvFiles::GetString(const QString &name, const QString &def) const {
    return GetString(FindFieldOrder(name), def);
}

qint64 TCsvFiles::GetInteger(int i, qint64 def) const {
    if (i < 0 || i >= m_values.size()) return def;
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
    if (name.trimmed().isEmpty() || FindFieldOrder(name) >= 0) return;
    m_names << name;
    m_nameIndex.Add(TFieldItem{int(m_names.size()) - 1, name.trimmed()});
    m_modifiedNames = true;
}

void TCsvFiles::PutField(int i, const QString &name) {
    if (i < 0 || i >= m_names.size() || name.trimmed().isEmpty()) return;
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
    for (const QString &n : names) AddField(n);
    m_modifiedNames = true;
}

void TCsvFiles::AddString(const QString &value) {
    m_values << (TrimmedValue ? value.trimmed() : value);
    m_modifiedValues = true;
}

void TCsvFiles::AddInteger(qint64 value) { AddString(QString::number(value)); }
void TCsvFiles::AddFloat(double value) { AddString(FloatText(value)); }
void TCsvFiles::AddBoolean(bool value) { AddString(value ? QStringLiteral("1") : QStringLiteral("0")); }

void TCsvFiles::AppendFieldValues() {
    if (m_modifiedNames || (m_hasFieldNames && m_lines.isEmpty())) {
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
    if (m_recNo < 0 || m_recNo >= m_lines.size()) {
        AppendFieldValues();
        return;
    }
    m_lines[m_recNo] = join(m_values);
    m_modifiedValues = false;
    m_modified = true;
    const QVariant now = indexedValue(m_values);
    if (m_active && m_hasFieldNames && FindFieldOrder(m_sortedFieldName) >= 0) {
        const int old = m_valueIndex.Find(TFieldItem{m_recNo, m_prevIndexed});
        if (old >= 0) m_valueIndex.Delete(old);
        m_sortPos = m_valueIndex.Add(TFieldItem{m_recNo, now});
    }
    m_prevIndexed = now;
}

void TCsvFiles::SetRemarked(int line, bool on) {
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
