/*
 * Keeps INI text in memory as an ordered list of sections, each an ordered list of key/value
 * pairs, so saving keeps the order of the file. Load decodes the file with LibDovrik::MetinDosyasi
 * and hands the text to SetText; Text rebuilds it with CRLF line ends, and Save writes that as
 * UTF-8 through OzelDosya. Section and key names are matched ignoring case, and reads return the
 * given default when nothing matches.
 */
#include "shell/IniText.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "components/LibDovrik.h"
#include "components/OzelDosya.h"

void TIniText::Load() {
    // Cleared first, so a missing or unreadable file leaves no sections.
    m_sections.clear();
    QFile f(m_fileName);
    if (m_fileName.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    SetText(LibDovrik::MetinDosyasi(f.readAll()));
}

void TIniText::SetText(const QString &text) {
    m_sections.clear();
    Section *current = nullptr;
    // CRLF, LF and lone CR all end a line.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Comment lines are dropped rather than kept, so a later Save loses them.
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A repeated section header makes a second entry: reads find the first one, while
            // WriteString writes to the last.
            m_sections.append(Section{name, {}});
            current = &m_sections.last();
            continue;
        }
        // Keys before the first header are ignored.
        if (!current) continue;
        const qsizetype eq = line.indexOf('=');
        // Lines without '=' or with an empty key are skipped.
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        // The value is not trimmed, so spaces after '=' are kept.
        const QString value = line.mid(eq + 1);
        bool replaced = false;
        // A repeated key overwrites the earlier value in place, keeping its first position and
        // spelling.
        for (auto &kv : current->Keys)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
                kv.second = value;
                replaced = true;
            }
        if (!replaced) current->Keys.append({key, value});
    }
}

QString TIniText::Text() const {
    QString out;
    for (const Section &s : m_sections) {
        // A blank line separates sections.
        if (!out.isEmpty()) out += QStringLiteral("\r\n");
        out += '[' + s.Name + QStringLiteral("]\r\n");
        for (const auto &kv : s.Keys) out += kv.first + '=' + kv.second + QStringLiteral("\r\n");
    }
    return out;
}

bool TIniText::Save() const {
    OzelDosya f(m_fileName);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(Text().toUtf8());
    return f.commit();
}

const TIniText::Section *TIniText::find(const QString &section) const {
    for (const Section &s : m_sections)
        if (s.Name.compare(section, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

bool TIniText::SectionExists(const QString &section) const { return find(section) != nullptr; }

QStringList TIniText::Sections() const {
    QStringList names;
    for (const Section &s : m_sections) names << s.Name;
    return names;
}

bool TIniText::ValueExists(const QString &section, const QString &key) const {
    if (const Section *s = find(section))
        for (const auto &kv : s->Keys)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString TIniText::ReadString(const QString &section, const QString &key, const QString &def) const {
    if (const Section *s = find(section))
        for (const auto &kv : s->Keys)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) return kv.second;
    return def;
}

int TIniText::ReadInteger(const QString &section, const QString &key, int def) const {
    bool ok = false;
    const QString text = ReadString(section, key, QString()).trimmed();
    // "0x1F" reads as 31 and anything else as decimal; a failed parse gives `def`.
    const int v =
        text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok ? v : def;
}

bool TIniText::ReadBool(const QString &section, const QString &key, bool def) const {
    const QString text = ReadString(section, key, QString()).trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const int v = text.toInt(&ok);
    // After the words true and false, any integer counts, non-zero meaning true; "yes" gives
    // `def`.
    return ok ? v != 0 : def;
}

void TIniText::WriteString(const QString &section, const QString &key, const QString &value) {
    // Line breaks would split the entry; the files never hold them.
    QString v = value;
    v.replace('\r', ' ').replace('\n', ' ');
    Section *target = nullptr;
    // The last matching section is chosen, unlike find, which returns the first.
    for (Section &s : m_sections)
        if (s.Name.compare(section, Qt::CaseInsensitive) == 0) target = &s;
    if (!target) {
        m_sections.append(Section{section, {}});
        target = &m_sections.last();
    }
    for (auto &kv : target->Keys)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = v;
            return;
        }
    target->Keys.append({key, v});
}

void TIniText::WriteInteger(const QString &section, const QString &key, int value) {
    WriteString(section, key, QString::number(value));
}

void TIniText::WriteBool(const QString &section, const QString &key, bool value) {
    // Written as 1 or 0, which ReadBool reads back through its integer path.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniText::ClearSection(const QString &section) {
    for (Section &s : m_sections)
        if (s.Name.compare(section, Qt::CaseInsensitive) == 0) s.Keys.clear();
}

QList<QPair<QString, QString>> TIniText::SectionValues(const QString &section) const {
    if (const Section *s = find(section)) return s->Keys;
    return {};
}
