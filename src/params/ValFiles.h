#pragma once
// A sectioned key=value text held in memory: read and written as a file or
// as one text, typed access to single values and whole sections.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>

class QObject;

struct TSectionInfo {
    QString Name;
    QStringList List;
};

// Levels of the optional coding; every change keeps
// 1 <= MinLevel <= StartLevel <= MaxLevel <= 6.
class TCoderInfo {
public:
    qint32 MinLevel() const { return m_min; }
    qint32 MaxLevel() const { return m_max; }
    qint32 StartLevel() const { return m_start; }
    void SetMinLevel(qint32 v);
    void SetMaxLevel(qint32 v);
    void SetStartLevel(qint32 v);

private:
    void clampStart();
    qint32 m_min = 1;
    qint32 m_max = 4;
    qint32 m_start = 1;
};

class TValueFiles {
public:
    using TNotify = std::function<void(TValueFiles &)>;
    using TLinesEvent = std::function<void(TValueFiles &, QStringList &)>;
    using TReadEvent = std::function<void(TValueFiles &, const QStringList &, QObject *)>;
    using TWriteEvent = std::function<void(TValueFiles &, const QString &, QObject *)>;

    TValueFiles() = default;
    TValueFiles(const TValueFiles &) = delete;
    TValueFiles &operator=(const TValueFiles &) = delete;

    QString Name;  // component name ("DataFile" for the parameter set's own)

    // Properties
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &name);
    QChar RemChar = QLatin1Char(';');
    QChar Delimiter = QLatin1Char(';');
    bool FileCoding = false;
    TCoderInfo FileCoder;
    static QString Version() { return QStringLiteral("4.2.4"); }

    TNotify BeforeLoad, AfterLoad, BeforeSave, AfterSave;
    TLinesEvent OnLoadFile, OnSaveFile;
    TReadEvent OnReadValues;
    TWriteEvent OnWriteValues;

    // Sections
    const QList<TSectionInfo> &Sections() const { return m_sections; }
    void SetSections(const QList<TSectionInfo> &sections);  // copies, then AfterLoad
    int Count() const { return static_cast<int>(m_sections.size()); }
    int CurrentIndex() const { return m_current; }
    const TSectionInfo *CurrentSection() const;
    int SectionIndex(const QString &name) const;  // -1 when missing
    bool SectionExists(const QString &name) const { return SectionIndex(name) >= 0; }
    // Lines of a section (empty when missing).
    QStringList SectionLines(const QString &name) const;

    // Whole text
    void LoadFromFile();
    void LoadFromFile(const QString &fileName);
    void LoadFromText(const QString &text);
    void SaveToFile();
    void SaveToFile(const QString &fileName);
    QString SaveToText();
    void Clear();

    // Section operations
    void WriteSection(const QString &section, int idxNo = -1);
    void WriteSection(const QString &section, const QStringList &list);
    void EraseSection(const QString &section);

    // Key operations (each makes `section` current first)
    int FindKey(const QString &section, const QString &key);
    int FindNextKey(int startIdx, const QString &key);
    QString GetValue(int keyIdx) const;
    static QString KeyName(const QString &line);
    static QString KeyValue(const QString &line);
    static QString KeyAndValue(const QString &key, const QString &value);
    static bool SameText(const QString &a, const QString &b);

    QString ReadString(const QString &section, const QString &key, const QString &def = QString());
    qint32 ReadInteger(const QString &section, const QString &key, qint32 def = 0);
    bool ReadBoolean(const QString &section, const QString &key, bool def = false);
    double ReadFloat(const QString &section, const QString &key, double def = 0);
    QDate ReadDate(const QString &section, const QString &key, const QDate &def = QDate());
    QTime ReadTime(const QString &section, const QString &key, const QTime &def = QTime());

    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, qint32 value);
    void WriteFloat(const QString &section, const QString &key, double value);
    void WriteBoolean(const QString &section, const QString &key, bool value);
    void WriteDate(const QString &section, const QString &key, const QDate &value);
    void WriteTime(const QString &section, const QString &key, const QTime &value);

    void DeleteKey(const QString &section, const QString &key);
    void ChangeKey(const QString &section, const QString &key, const QString &newKey);
    void ChangeValue(const QString &section, const QString &key, const QString &newValue);
    void ReadKeyList(const QString &section, QStringList *keys, QStringList *values);

    // Control transfer
    void ReadValues(const QString &section, QStringList *list);
    void WriteValues(const QString &section, const QStringList *list);
    // Transfers to and from window controls are in params/ui/ValFilesControls.h;
    // controls they do not know go through OnReadValues and OnWriteValues.

    // One delimited line of a grid row: strict Delimiter, fields may be
    // quoted with '"'.
    QStringList SplitFields(const QString &line) const;
    QString JoinFields(const QStringList &fields) const;

    // File reading: UTF-8 (with or without byte-order mark), else Windows-1254.
    static QString DecodeFileBytes(const QByteArray &bytes);
    // Lines of a text split at CR LF, CR or LF; a final break adds no line.
    static QStringList SplitLines(const QString &text);
    // The coding: each byte through the table of its level.
    QByteArray Code(const QByteArray &bytes) const;
    static quint8 CodeTable(int level, quint8 byte);  // level 1..6

private:
    void loadLines(QStringList lines);
    QStringList saveLines();
    int findKeyInCurrent(int from, const QString &key) const;
    TSectionInfo *current();

    QList<TSectionInfo> m_sections;
    int m_current = -1;
    QString m_fileName = QStringLiteral("Values.ini");
};
