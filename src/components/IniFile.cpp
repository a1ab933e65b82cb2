#include "components/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextStream>

namespace {
// Windows-1254 upper half (0x80-0xFF); Qt's codecs may lack it, so it is here.
const char16_t kCp1254High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF};
}  // namespace

QString TIniFile::DecodeText(const QByteArray &bytes) {
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(b);
    if (!utf8.hasError()) return text;
    text.clear();
    text.reserve(b.size());
    for (unsigned char c : b) text.append(c < 0x80 ? QChar(c) : QChar(kCp1254High[c - 0x80]));
    return text;
}

TIniFile::TIniFile(const QString &fileName) : m_file(fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return;
    m_exists = true;
    const QString text = DecodeText(f.readAll());
    Section *cur = nullptr;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            cur = &findOrAdd(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        if (!cur) continue;
        const int eq = line.indexOf('=');
        if (eq < 0) continue;
        cur->entries.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
}

bool TIniFile::Exists() const { return m_exists; }

const TIniFile::Section *TIniFile::find(const QString &section) const {
    for (const Section &s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

TIniFile::Section &TIniFile::findOrAdd(const QString &section) {
    for (Section &s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0) return s;
    m_sections.append({section, {}});
    return m_sections.last();
}

bool TIniFile::SectionExists(const QString &section) const { return find(section) != nullptr; }

bool TIniFile::ValueExists(const QString &section, const QString &key) const {
    const Section *s = find(section);
    if (!s) return false;
    for (const auto &e : s->entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
    const Section *s = find(section);
    if (!s) return def;
    for (const auto &e : s->entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) return e.second;
    return def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const {
    const QString v = ReadString(section, key).trimmed();
    bool ok = false;
    int n = v.startsWith('$') ? v.mid(1).toInt(&ok, 16)
          : v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16)
                                                                   : v.toInt(&ok);
    return ok ? n : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const {
    const QString v = ReadString(section, key).trimmed().toLower();
    if (v.isEmpty()) return def;
    if (v == QLatin1String("true")) return true;
    if (v == QLatin1String("false")) return false;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : def;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
    Section &s = findOrAdd(section);
    QString clean = value;
    clean.replace('\r', ' ').replace('\n', ' ');
    for (auto &e : s.entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) { e.second = clean; return; }
    s.entries.append({key, clean});
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::Sections() const {
    QStringList l;
    for (const Section &s : m_sections) l << s.name;
    return l;
}

QStringList TIniFile::Keys(const QString &section) const {
    QStringList l;
    if (const Section *s = find(section))
        for (const auto &e : s->entries) l << e.first;
    return l;
}

bool TIniFile::Save() const {
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray out;
    for (const Section &s : m_sections) {
        out += '[' + s.name.toUtf8() + "]\r\n";
        for (const auto &e : s.entries) out += e.first.toUtf8() + '=' + e.second.toUtf8() + "\r\n";
        out += "\r\n";
    }
    f.write(out);
    return f.commit();
}
