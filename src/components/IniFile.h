#pragma once
// Windows-style sectioned key=value settings file. Keeps sections and keys it
// does not touch; reads UTF-8 or, when the file is not valid UTF-8, the
// Turkish Windows code page; writes UTF-8 without byte-order mark.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TIniFile {
public:
    explicit TIniFile(const QString &fileName);
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &def = QString()) const;
    int ReadInteger(const QString &section, const QString &key, int def = 0) const;
    bool ReadBool(const QString &section, const QString &key, bool def = false) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    QStringList Sections() const;
    QStringList Keys(const QString &section) const;
    bool Save() const;  // false when the file cannot be written
    QString FileName() const { return m_file; }

    // Text of a file as UTF-8, or Windows-1254 when it is not valid UTF-8.
    static QString DecodeText(const QByteArray &bytes);

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    const Section *find(const QString &section) const;
    Section &findOrAdd(const QString &section);
    QString m_file;
    QList<Section> m_sections;
};
