#pragma once
// A Windows-style sectioned key=value settings file that keeps the order of
// its sections and keys, so that a file is written back in the order given
// and sections and keys the program does not know survive a rewrite. Reads
// UTF-8 or, when the file is not valid UTF-8, the Turkish Windows code page;
// writes UTF-8 without byte-order mark.
//
// The program's two settings files came from different writers and differ in
// small things; each names its rules so that it reads and writes as before.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TIniRules {
    // Sections of the same name are one (else each stands apart and the
    // first is read).
    bool MergeSections = false;
    // A key written twice in a section: both kept and the first read (else
    // the later value replaces the earlier in its place).
    bool KeepRepeatedKeys = false;
    // A line with nothing before "=" is a key with an empty name (else no
    // key).
    bool EmptyKeys = false;
    // A lone "\r" ends a line (else only "\n" and "\r\n").
    bool LoneCrBreaks = true;
    // "$1F" is a hexadecimal integer as "0x1F" is.
    bool DollarHex = false;
    // An empty line after the last section too (else only between sections).
    bool BlankLineAfterLast = false;
    // A written file is readable by its owner only.
    bool OwnerOnly = false;

    // Velkora.ini: the program's settings.
    static TIniRules ProgramSettings() { return {}; }
    // Database.ini: the database module's settings.
    static TIniRules DatabaseSettings() { return {true, true, true, false, true, true, true}; }
};

class TIniFile {
public:
    explicit TIniFile(const QString &fileName, const TIniRules &rules = TIniRules::ProgramSettings())
        : m_fileName(fileName), m_rules(rules) {
        Load();
    }

    // Reads the file; a missing or unreadable file leaves the contents empty.
    void Load();
    // False when the file cannot be written.
    bool Save() const;

    bool SectionExists(const QString &section) const;
    QStringList Sections() const;

    QString ReadString(const QString &section, const QString &key, const QString &def = QString()) const;
    int ReadInteger(const QString &section, const QString &key, int def = 0) const;
    bool ReadBool(const QString &section, const QString &key, bool def = false) const;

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
    Section &sectionToWrite(const QString &section);
    QString m_fileName;
    TIniRules m_rules;
    QList<Section> m_sections;
};
