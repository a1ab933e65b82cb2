#include "components/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include "components/FileModes.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"

QString TIniFile::DecodeText(const QByteArray &bytes) { return LibDovrik::MetinDosyasi(bytes); }

TIniFile::TIniFile(const QString &fileName) : m_file(fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return;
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
    int n = v.startsWith('$')                                        ? v.mid(1).toInt(&ok, 16)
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
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            e.second = clean;
            return;
        }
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
    OzelDosya f(m_file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QByteArray out;
    for (const Section &s : m_sections) {
        out += '[' + s.name.toUtf8() + "]\r\n";
        for (const auto &e : s.entries) out += e.first.toUtf8() + '=' + e.second.toUtf8() + "\r\n";
        out += "\r\n";
    }
    f.write(out);
    // A rewrite keeps the mode of the file it replaces; settings are the owner's only.
    return f.commit() && FileModes::OwnerOnly(m_file);
}
