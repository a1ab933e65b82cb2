/*
 * Keeps an INI file in memory as a list of sections, each an ordered list of key/value pairs.
 * m_rules decide how text is split, how repeated sections and keys are handled and how the file is
 * written out. Load passes the file's bytes through LibDovrik::MetinDosyasi to SetText. Reads and
 * writes look up section and key names case-insensitively and change only memory. Save writes CRLF
 * text as UTF-8 through OzelDosya and can then set the file owner-only.
 */
#include "components/IniFile.h"

#include <QFile>
#include <QRegularExpression>

#include "components/FileModes.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"

void TIniFile::Load() {
    m_sections.clear();
    QFile f(m_fileName);
    // No file name, or a file that cannot be opened, leaves the sections empty without reporting
    // an error.
    if (m_fileName.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    SetText(LibDovrik::MetinDosyasi(f.readAll()));
}

void TIniFile::SetText(const QString &text) {
    m_sections.clear();
    Section *current = nullptr;
    static const QRegularExpression anyBreak(QStringLiteral("\r\n|\n|\r"));
    // Without LoneCrBreaks only LF splits lines: a CRLF's CR is trimmed away, but a lone CR joins
    // two lines into one.
    const QStringList lines = m_rules.LoneCrBreaks ? text.split(anyBreak) : text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Blank lines and lines starting with ';' are skipped after trimming.
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // With MergeSections, a repeated header continues the existing section. Otherwise each
            // header starts its own entry, even when a name repeats.
            if (m_rules.MergeSections) {
                current = &sectionToWrite(name);
            } else {
                m_sections.append(Section{name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        // Key lines before the first header are dropped.
        if (!current) continue;
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' are dropped. "=x" is kept with an empty key only under EmptyKeys.
        if (eq < 0 || (eq == 0 && !m_rules.EmptyKeys)) continue;
        const QString key = line.left(eq).trimmed();
        // Only the key is trimmed, so "a = b" stores key "a" with value " b".
        const QString value = line.mid(eq + 1);
        bool replaced = false;
        // Unless repeats are kept, a repeated key overwrites the stored value in place and keeps
        // its first position.
        if (!m_rules.KeepRepeatedKeys)
            for (auto &kv : current->Keys)
                if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
                    kv.second = value;
                    replaced = true;
                }
        if (!replaced) current->Keys.append({key, value});
    }
}

QString TIniFile::Text() const {
    QString out;
    for (const Section &s : m_sections) {
        // Without BlankLineAfterLast, blank lines appear only between sections. With it, every
        // section ends with one, including the last.
        if (!out.isEmpty() && !m_rules.BlankLineAfterLast) out += QStringLiteral("\r\n");
        out += u'[' + s.Name + QStringLiteral("]\r\n");
        for (const auto &kv : s.Keys) out += kv.first + u'=' + kv.second + QStringLiteral("\r\n");
        if (m_rules.BlankLineAfterLast) out += QStringLiteral("\r\n");
    }
    return out;
}

bool TIniFile::Save() const {
    OzelDosya f(m_fileName);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(Text().toUtf8());
    // The mode is set only after a successful commit, because a rewrite keeps the mode of the file
    // it replaces.
    if (!f.commit()) return false;
    // A rewrite keeps the mode of the file it replaces.
    return !m_rules.OwnerOnly || FileModes::OwnerOnly(m_fileName);
}

const TIniFile::Section *TIniFile::find(const QString &section) const {
    for (const Section &s : m_sections)
        if (s.Name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

// Where sections stand apart a write goes to the last of the name, as the
// earlier writer did.
TIniFile::Section &TIniFile::sectionToWrite(const QString &section) {
    Section *target = nullptr;
    for (Section &s : m_sections)
        if (s.Name.compare(section, Qt::CaseInsensitive) == 0) {
            target = &s;
            // With MergeSections the first matching section is taken; otherwise the loop runs on
            // and the last one is.
            if (m_rules.MergeSections) break;
        }
    if (target) return *target;
    m_sections.append(Section{section, {}});
    return m_sections.last();
}

bool TIniFile::SectionExists(const QString &section) const { return find(section) != nullptr; }

QStringList TIniFile::Sections() const {
    QStringList names;
    for (const Section &s : m_sections) names << s.Name;
    return names;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &def) const {
    if (const Section *s = find(section))
        for (const auto &kv : s->Keys)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) return kv.second;
    return def;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int def) const {
    bool ok = false;
    const QString text = ReadString(section, key, QString()).trimmed();
    // "$1F" (under DollarHex) and "0x1f" both give 31. Any other text is read as decimal, and text
    // that does not parse returns def.
    const int v = m_rules.DollarHex && text.startsWith(u'$')                  ? text.mid(1).toInt(&ok, 16)
                  : text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                              : text.toInt(&ok);
    return ok ? v : def;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool def) const {
    const QString text = ReadString(section, key, QString()).trimmed();
    // Words other than true/false, such as "yes", return def. Any integer other than 0 counts as
    // true.
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v != 0 : def;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value) {
    // Line breaks would split the entry; the files never hold them.
    QString v = value;
    // "a\r\nb" is stored as "a  b".
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    Section &target = sectionToWrite(section);
    // Only the first matching key changes; any later repeats kept by KeepRepeatedKeys stay as they
    // are.
    for (auto &kv : target.Keys)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = v;
            return;
        }
    target.Keys.append({key, v});
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value) {
    // Written as 1 or 0, which ReadBool reads back.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::ClearSection(const QString &section) {
    for (Section &s : m_sections)
        if (s.Name.compare(section, Qt::CaseInsensitive) == 0) s.Keys.clear();
}

QList<QPair<QString, QString>> TIniFile::SectionValues(const QString &section) const {
    // Pairs of the first section with the name come back in file order; a missing section gives an
    // empty list.
    if (const Section *s = find(section)) return s->Keys;
    return {};
}
