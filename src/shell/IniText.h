#pragma once
// A Windows-style sectioned key=value text file that keeps the order of its
// sections and keys, so that a file is written back in the order given and
// sections the program does not know survive a rewrite.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class TIniText {
public:
    TIniText() = default;
    explicit TIniText(const QString &fileName) : m_fileName(fileName) { Load(); }

    QString FileName() const { return m_fileName; }
    // Reads the file (UTF-8, or Windows-1254 when it is not valid UTF-8);
    // a missing or unreadable file leaves the contents empty.
    void Load();
    // Writes UTF-8 without a byte-order mark; false when it cannot be written.
    bool Save() const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList Sections() const;

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // Replaces the value in place, or appends the key (and the section).
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    // Empties a section, keeping its place in the file.
    void ClearSection(const QString &section);
    // The keys of a section with their values, in file order.
    QList<QPair<QString, QString>> SectionValues(const QString &section) const;

    QString Text() const;
    void SetText(const QString &text);

private:
    struct Section {
        QString Name;
        QList<QPair<QString, QString>> Keys;
    };
    const Section *find(const QString &section) const;
    QString m_fileName;
    QList<Section> m_sections;
};
