/*
 * Holds an INI-like text as an ordered list of sections, each a name and its raw lines, plus a
 * current-section index that most key operations set and then use. Loading reverses the optional
 * byte coding, calls OnLoadFile, then splits the lines at '[' headers and drops lines starting
 * with RemChar. Saving rebuilds the headers with a RemChar line between sections, calls
 * OnSaveFile, then codes the result. Typed reads and writes all go through FindKey, which matches
 * a section name and a key (the text before '=') by SameText. The six coding tables are built once
 * from a fixed generator, and each is its own inverse.
 */
#include "params/ValFiles.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "params/SayiBicimi.h"

// ---------------------------------------------------------------- TCoderInfo

void TCoderInfo::clampStart() { m_start = std::clamp(m_start, m_min, m_max); }

// Min stays in 1..current max: with max 4, SetMinLevel(9) gives 4 and pulls start up to 4.
void TCoderInfo::SetMinLevel(qint32 v) {
    m_min = std::min(std::max(v, 1), m_max);
    clampStart();
}

// Max stays in current min..6, so it can never drop below min: SetMaxLevel(0) with min 1 gives 1.
void TCoderInfo::SetMaxLevel(qint32 v) {
    m_max = std::clamp(v, m_min, 6);
    clampStart();
}

void TCoderInfo::SetStartLevel(qint32 v) {
    m_start = v;
    clampStart();
}

// ---------------------------------------------------------------- helpers

namespace {
// Six involutions on the bytes: line breaks stay where they are so that a
// coded text survives being split into lines and joined again; every other
// byte is paired with a partner, so coding twice gives the text back.
struct CodeTables {
    // One 256-entry table per level 1..6, stored at index level-1.
    std::array<std::array<quint8, 256>, 6> t{};
    CodeTables() {
        // The generator state carries on from one level to the next, so each level gets a
        // different shuffle.
        quint32 seed = 0x5EC7u;
        for (int level = 0; level < 6; ++level) {
            std::array<quint8, 256> &tab = t[level];
            std::vector<quint8> rest;
            // Every table starts as identity. CR and LF keep mapping to themselves and stay out of
            // the shuffle, while the 254 other bytes go into rest.
            for (int b = 0; b < 256; ++b) {
                tab[b] = static_cast<quint8>(b);
                if (b != '\r' && b != '\n') rest.push_back(static_cast<quint8>(b));
            }
            // Fisher-Yates with a fixed generator: the same tables everywhere.
            for (size_t i = rest.size() - 1; i > 0; --i) {
                seed = seed * 1103515245u + 12345u;
                // Shifting out the low 8 bits means the index is taken from the higher bits of the
                // state.
                const size_t j = (seed >> 8) % (i + 1);
                std::swap(rest[i], rest[j]);
            }
            // Neighbouring shuffled bytes become partners in both directions. Since 254 is even,
            // every byte except CR and LF is paired, and applying a table twice returns the input.
            for (size_t i = 0; i + 1 < rest.size(); i += 2) {
                tab[rest[i]] = rest[i + 1];
                tab[rest[i + 1]] = rest[i];
            }
        }
    }
};
// Built on first use; a function-local static is initialised only once, even across threads.
const CodeTables &codeTables() {
    static const CodeTables tables;
    return tables;
}

// Lower-cases by Turkish rules; SameText uses this when plain case-insensitive comparison fails.
QString foldTurkish(const QString &s) {
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toLower(s);
}

// One delimited line: strict delimiter, fields may be quoted with '"'.
QStringList splitDelimited(const QString &line, QChar delim) {
    QStringList out;
    QString field;
    int i = 0;
    const int n = static_cast<int>(line.size());
    while (true) {
        field.clear();
        // A field opening with a quote is read up to its closing quote, with a doubled quote
        // standing for one, and any text after the closing quote up to the delimiter is kept:
        // "a;b"x;c gives a;bx and c.
        if (i < n && line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
            while (i < n && line.at(i) != delim) field += line.at(i++);
        } else {
            while (i < n && line.at(i) != delim) field += line.at(i++);
        }
        // An empty line gives one empty field, and a trailing delimiter gives a final empty field:
        // a; gives a and an empty field.
        out << field;
        if (i >= n) break;
        ++i;  // the delimiter
    }
    return out;
}

QString joinDelimited(const QStringList &fields, QChar delim) {
    QStringList q;
    for (const QString &f : fields) {
        // Fields holding the delimiter, a quote or any character up to space are quoted, so
        // splitDelimited reads back the same fields: a;b is written as "a;b".
        bool quote = f.contains(delim) || f.contains(QLatin1Char('"'));
        for (QChar c : f)
            if (c.unicode() <= 0x20) quote = true;
        if (quote) {
            QString g = f;
            g.replace(QLatin1String("\""), QLatin1String("\"\""));
            q << QLatin1Char('"') + g + QLatin1Char('"');
        } else {
            q << f;
        }
    }
    return q.join(delim);
}
}  // namespace

// ---------------------------------------------------------------- TValueFiles

void TValueFiles::SetFileName(const QString &name) {
    // An empty name falls back to Values.ini.
    m_fileName = name.isEmpty() ? QStringLiteral("Values.ini") : name;
}

void TValueFiles::SetSections(const QList<TSectionInfo> &sections) {
    m_sections = sections;
    // The first copied section becomes current, or none when the list is empty.
    m_current = m_sections.isEmpty() ? -1 : 0;
    if (AfterLoad) AfterLoad(*this);
}

const TSectionInfo *TValueFiles::CurrentSection() const {
    return m_current >= 0 && m_current < m_sections.size() ? &m_sections.at(m_current) : nullptr;
}

TSectionInfo *TValueFiles::current() {
    return m_current >= 0 && m_current < m_sections.size() ? &m_sections[m_current] : nullptr;
}

int TValueFiles::SectionIndex(const QString &name) const {
    for (int i = 0; i < m_sections.size(); ++i)
        if (SameText(m_sections.at(i).Name, name)) return i;
    return -1;
}

QStringList TValueFiles::SectionLines(const QString &name) const {
    const int i = SectionIndex(name);
    return i < 0 ? QStringList() : m_sections.at(i).List;
}

// Plain case-insensitive comparison comes first; when that fails, both texts are lowered by
// Turkish rules and compared.
bool TValueFiles::SameText(const QString &a, const QString &b) {
    if (QString::compare(a, b, Qt::CaseInsensitive) == 0) return true;
    return foldTurkish(a) == foldTurkish(b);
}

QString TValueFiles::DecodeFileBytes(const QByteArray &bytes) { return LibDovrik::MetinDosyasi(bytes); }

QStringList TValueFiles::SplitLines(const QString &text) {
    // An empty text has no lines, not one empty line.
    if (text.isEmpty()) return {};
    static const QRegularExpression br(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(br);
    // A final break leaves an empty last piece after split, which is dropped: "a\r\nb\r\n" gives a
    // and b.
    if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) lines.removeLast();
    return lines;
}

// Levels outside 1..6 are clamped, so level 0 uses the first table.
quint8 TValueFiles::CodeTable(int level, quint8 byte) { return codeTables().t[std::clamp(level, 1, 6) - 1][byte]; }

QByteArray TValueFiles::Code(const QByteArray &bytes) const {
    QByteArray out(bytes.size(), Qt::Uninitialized);
    // Levels cycle from StartLevel up to MaxLevel and then wrap to MinLevel: with min 1, max 3 and
    // start 2, the bytes use levels 2, 3, 1, 2, 3, 1. Decoding runs the same sequence, so it needs
    // the same three settings.
    const int lo = FileCoder.MinLevel();
    const int hi = std::min(FileCoder.MaxLevel(), 6);
    int level = std::max(FileCoder.StartLevel(), lo);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out[i] = static_cast<char>(CodeTable(level, static_cast<quint8>(bytes.at(i))));
        if (++level > hi) level = lo;
    }
    return out;
}

// The coded text travels as one character per byte (Latin-1) so that any
// byte survives the round trip through lines and the UTF-8 file.
static QStringList codeLines(const TValueFiles &f, const QStringList &lines, bool encode) {
    // Lines are joined with CR LF before coding. The tables leave CR and LF where they are and
    // never produce them from other bytes, so the coded text splits back into the same number of
    // lines.
    const QString joined = lines.join(QStringLiteral("\r\n"));
    // Encoding starts from UTF-8 and ends as one Latin-1 character per byte. Decoding reverses
    // this: each character is read back as one byte, and then the UTF-8 text is rebuilt.
    QByteArray bytes = encode ? joined.toUtf8() : joined.toLatin1();
    bytes = f.Code(bytes);
    const QString back = encode ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    return back.split(QStringLiteral("\r\n"));
}

void TValueFiles::LoadFromFile() { LoadFromFile(m_fileName); }

// A missing file is no error: it gives no lines, which keeps the sections already held. An
// existing file that cannot be opened throws.
void TValueFiles::LoadFromFile(const QString &fileName) {
    if (BeforeLoad) BeforeLoad(*this);
    SetFileName(fileName);
    QStringList lines;
    QFile f(m_fileName);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("%1 okunamadı: %2").arg(m_fileName, f.errorString()).toStdString());
        lines = SplitLines(DecodeFileBytes(f.readAll()));
    }
    loadLines(lines);
}

void TValueFiles::LoadFromText(const QString &text) {
    if (BeforeLoad) BeforeLoad(*this);
    loadLines(SplitLines(text));
}

void TValueFiles::loadLines(QStringList lines) {
    // Coding is reversed before OnLoadFile, so the hook sees plain lines.
    if (FileCoding && !lines.isEmpty()) lines = codeLines(*this, lines, false);
    if (OnLoadFile) OnLoadFile(*this, lines);
    // Only non-empty input replaces the sections; empty input leaves what was there.
    if (!lines.isEmpty()) {
        m_sections.clear();
        m_current = -1;
    }
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            // Text after ']' is ignored, and a header without ']' takes the rest of the line. A
            // repeated header reopens the earlier section, so its lines are appended there.
            const QString name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
            WriteSection(name, -1);
            continue;
        }
        // Comment lines are dropped, including the RemChar separators that saveLines writes
        // between sections.
        if (!line.isEmpty() && line.at(0) == RemChar) continue;
        // Lines before any header go into a section with an empty name.
        if (!current()) WriteSection(QString(), -1);
        current()->List.append(line);
    }
    if (AfterLoad) AfterLoad(*this);
}

QStringList TValueFiles::saveLines() {
    if (BeforeSave) BeforeSave(*this);
    QStringList lines;
    for (int i = 0; i < m_sections.size(); ++i) {
        // A lone RemChar line separates sections; loading drops it again as a comment.
        if (i > 0) lines << QString(RemChar);
        lines << QLatin1Char('[') + m_sections.at(i).Name + QLatin1Char(']');
        lines << m_sections.at(i).List;
    }
    if (OnSaveFile) OnSaveFile(*this, lines);
    // Coding comes after OnSaveFile, so the hook edits plain lines.
    if (FileCoding && !lines.isEmpty()) lines = codeLines(*this, lines, true);
    return lines;
}

QString TValueFiles::SaveToText() {
    QString text;
    // Every line, the last one too, ends in CR LF.
    for (const QString &l : saveLines()) text += l + QStringLiteral("\r\n");
    if (AfterSave) AfterSave(*this);
    return text;
}

void TValueFiles::SaveToFile() { SaveToFile(m_fileName); }

void TValueFiles::SaveToFile(const QString &fileName) {
    QString text;
    for (const QString &l : saveLines()) text += l + QStringLiteral("\r\n");
    // Saving under another name leaves FileName unchanged. The whole text must be written and
    // committed; otherwise the call throws and AfterSave does not run.
    OzelDosya f(fileName.isEmpty() ? m_fileName : fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(QStringLiteral("%1 yazılamadı: %2").arg(f.Hedef(), f.errorString()).toStdString());
    if (AfterSave) AfterSave(*this);
}

void TValueFiles::Clear() {
    m_sections.clear();
    m_current = -1;
}

// An existing section, matched by SameText, only becomes current and keeps its position. A new one
// is appended when idxNo is out of range, otherwise inserted at idxNo, and it becomes current
// either way.
void TValueFiles::WriteSection(const QString &section, int idxNo) {
    const int i = SectionIndex(section);
    if (i >= 0) {
        m_current = i;
        return;
    }
    TSectionInfo s;
    s.Name = section;
    if (idxNo < 0 || idxNo >= m_sections.size()) {
        m_sections.append(s);
        m_current = static_cast<int>(m_sections.size()) - 1;
    } else {
        m_sections.insert(idxNo, s);
        m_current = idxNo;
    }
}

void TValueFiles::WriteSection(const QString &section, const QStringList &list) {
    WriteSection(section, -1);
    current()->List = list;
}

void TValueFiles::EraseSection(const QString &section) {
    const int i = SectionIndex(section);
    if (i < 0) return;
    m_sections.removeAt(i);
    // The current index follows the removal: it is cleared if its own section went, and moves down
    // one if it sat after the removed section.
    if (m_current == i)
        m_current = -1;
    else if (m_current > i)
        --m_current;
}

// A line without '=' is a key with no value; "Rate = 5" gives key "Rate" and value "5".
QString TValueFiles::KeyName(const QString &line) {
    const int eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.left(eq)).trimmed();
}

QString TValueFiles::KeyValue(const QString &line) {
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
}

QString TValueFiles::KeyAndValue(const QString &key, const QString &value) {
    // An empty value writes the bare key, so KeyValue later reads it as empty again.
    return value.isEmpty() ? key : key + QLatin1Char('=') + value;
}

int TValueFiles::findKeyInCurrent(int from, const QString &key) const {
    const TSectionInfo *s = CurrentSection();
    if (!s) return -1;
    for (int i = std::max(from, 0); i < s->List.size(); ++i)
        if (SameText(KeyName(s->List.at(i)), key)) return i;
    return -1;
}

// A missing section leaves the current section untouched.
int TValueFiles::FindKey(const QString &section, const QString &key) {
    const int i = SectionIndex(section);
    if (i < 0) return -1;
    m_current = i;
    return findKeyInCurrent(0, key);
}

// The search continues in the current section: -1 stays not found, any lower value restarts at the
// first line, and otherwise the search begins after startIdx.
int TValueFiles::FindNextKey(int startIdx, const QString &key) {
    if (startIdx == -1) return -1;
    return findKeyInCurrent(startIdx < -1 ? 0 : startIdx + 1, key);
}

// keyIdx is taken in the current section, so it must come from FindKey or FindNextKey while that
// section is still current.
QString TValueFiles::GetValue(int keyIdx) const {
    const TSectionInfo *s = CurrentSection();
    if (!s || keyIdx < 0 || keyIdx >= s->List.size()) return QString();
    return KeyValue(s->List.at(keyIdx));
}

QString TValueFiles::ReadString(const QString &section, const QString &key, const QString &def) {
    const int i = FindKey(section, key);
    return i < 0 ? def : GetValue(i);
}

qint32 TValueFiles::ReadInteger(const QString &section, const QString &key, qint32 def) {
    const QString s = ReadString(section, key, QString());
    qint64 v = 0;
    QString t = s.trimmed();
    bool ok = false;
    if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))) {
        v = t.mid(2).toLongLong(&ok, 16);
    } else {
        ok = ProgStrToInt(t, v);
    }
    // Values outside qint32 give def rather than being cut down: "3000000000" returns def.
    if (!ok || v < INT32_MIN || v > INT32_MAX) return def;
    return static_cast<qint32>(v);
}

bool TValueFiles::ReadBoolean(const QString &section, const QString &key, bool def) {
    // Any non-zero whole number reads as true; text that is no number gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TValueFiles::ReadFloat(const QString &section, const QString &key, double def) {
    double v = 0;
    // A missing or empty value fails ProgStrToFloat and gives def.
    return ProgStrToFloat(ReadString(section, key, QString()), v) ? v : def;
}

QDate TValueFiles::ReadDate(const QString &section, const QString &key, const QDate &def) {
    const QDate d = ProgStrToDate(ReadString(section, key, QString()));
    return d.isValid() ? d : def;
}

QTime TValueFiles::ReadTime(const QString &section, const QString &key, const QTime &def) {
    const QTime t = ProgStrToTime(ReadString(section, key, QString()));
    return t.isValid() ? t : def;
}

void TValueFiles::WriteString(const QString &section, const QString &key, const QString &value) {
    // FindKey runs before the section is created. A new section is appended and made current, and
    // the line goes at its end. With repeated keys, only the first match is replaced.
    const int i = FindKey(section, key);
    if (SectionIndex(section) < 0) WriteSection(section, -1);
    const QString line = KeyAndValue(key, value);
    if (i < 0)
        current()->List.append(line);
    else
        current()->List[i] = line;
}

void TValueFiles::WriteInteger(const QString &section, const QString &key, qint32 value) {
    WriteString(section, key, QString::number(value));
}
void TValueFiles::WriteFloat(const QString &section, const QString &key, double value) {
    WriteString(section, key, ProgFloatToStr(value));
}
void TValueFiles::WriteBoolean(const QString &section, const QString &key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
void TValueFiles::WriteDate(const QString &section, const QString &key, const QDate &value) {
    WriteString(section, key, ProgDateToStr(value));
}
void TValueFiles::WriteTime(const QString &section, const QString &key, const QTime &value) {
    WriteString(section, key, ProgTimeToStr(value));
}

void TValueFiles::DeleteKey(const QString &section, const QString &key) {
    const int i = FindKey(section, key);
    // Only the first line with that key is removed.
    if (i >= 0) current()->List.removeAt(i);
}

void TValueFiles::ChangeKey(const QString &section, const QString &key, const QString &newKey) {
    const int i = FindKey(section, key);
    if (i >= 0) current()->List[i] = KeyAndValue(newKey, KeyValue(current()->List.at(i)));
}

void TValueFiles::ChangeValue(const QString &section, const QString &key, const QString &newValue) {
    const int i = FindKey(section, key);
    if (i >= 0) current()->List[i] = KeyAndValue(KeyName(current()->List.at(i)), newValue);
}

void TValueFiles::ReadKeyList(const QString &section, QStringList *keys, QStringList *values) {
    // Either list may be null. Both are cleared before the lookup, so a missing section leaves
    // them empty.
    if (keys) keys->clear();
    if (values) values->clear();
    const int i = SectionIndex(section);
    if (i < 0) return;
    m_current = i;
    for (const QString &l : m_sections.at(i).List) {
        if (keys) keys->append(KeyName(l));
        if (values) values->append(KeyValue(l));
    }
}

void TValueFiles::ReadValues(const QString &section, QStringList *list) {
    const int i = SectionIndex(section);
    // A null list or a missing section changes nothing, not even the current section.
    if (!list || i < 0) return;
    m_current = i;
    *list = m_sections.at(i).List;
}

void TValueFiles::WriteValues(const QString &section, const QStringList *list) {
    if (!list) return;
    // The section's lines are replaced as a whole, and the section is created at the end if
    // needed.
    WriteSection(section, *list);
}

QStringList TValueFiles::SplitFields(const QString &line) const { return splitDelimited(line, Delimiter); }

QString TValueFiles::JoinFields(const QStringList &fields) const { return joinDelimited(fields, Delimiter); }
