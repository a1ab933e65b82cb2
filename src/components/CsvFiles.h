#pragma once
// A small delimited text file held in memory: one record per line, the first
// line naming the columns. Records are walked in file order or in the order
// of one column, looked up by that column's value, read by column name with
// a type and a default, changed, appended and saved.
//
// Lines are numbered from 0 as they stand in the file (the header is line 0
// when the file has field names); RecNo is such a line number, -1 when no
// line is current. Changes to the current values or to the column names are
// pending until the next move, Post or CloseData writes them into the lines.
#include <QList>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <optional>

#include "components/FieldLister.h"

// ---- Delimited text: the one reader and writer of every ";" file.
//
// The program's files were made by different programs over the years and
// differ in small things (where a quote may open, whether blanks around
// values count, what makes a record end); each file format names its own
// rules so that every file reads and writes as it always has.
struct TDelimitedRules {
    QChar Delimiter = QLatin1Char(';');
    QChar Quote = QLatin1Char('"');
    enum TQuoting {
        // A quote opens a quoted stretch only at a value's start; whatever
        // follows the closing quote up to the delimiter belongs to the value.
        LeadingQuote,
        // As LeadingQuote, but what follows the closing quote is a value of
        // its own (the settings files' rule).
        LeadingQuoteSplits,
        // A quote opens a quoted stretch anywhere in a value.
        AnyQuote,
    } Quoting = LeadingQuote;
    enum TBlanks {
        KeepBlanks,
        // Characters of code 0..32 around values are dropped and end an
        // unquoted value; a delimiter followed only by blanks ends the line
        // without another value.
        AsciiBlanks,
        // The same with every space character of Unicode and codes below
        // 32; a delimiter followed only by blanks ends the line with an
        // empty value.
        SpaceBlanks,
    } Blanks = KeepBlanks;
    enum TLines {
        // "\n" and "\r\n" end a record outside quotes; a lone "\r" is text.
        LfBreaks,
        // "\n", "\r\n" and a lone "\r" end a record.
        AnyBreaks,
    } Lines = LfBreaks;
    // An empty line is no record (else it is a record of one empty value
    // whose Blank is set).
    bool SkipEmptyLines = true;

    // Writing: what makes a value quoted besides the delimiter and the quote.
    enum TQuoteAlso {
        QuoteNothingElse,
        QuoteNul,          // the character of code 0
        QuoteLineBreaks,   // "\r" and "\n"
        QuoteAsciiBlanks,  // codes 0..32
        QuoteSpaces,       // every space character of Unicode and codes below 32
    } QuoteAlso = QuoteNothingElse;
    // A record of one empty value is written as two quotes, so that it
    // reads back as a value rather than an empty line.
    bool QuoteLoneEmpty = false;
};

namespace DelimitedText {
// A value as it stands in a line: quoted, with its quotes doubled, when the
// rules ask for it.
QString Value(const QString &value, const TDelimitedRules &rules);
QString Line(const QStringList &values, const TDelimitedRules &rules);
// The values of one line (line breaks in it are text); an empty line, or
// one of blanks only where blanks are dropped, has none.
QStringList Split(const QString &line, const TDelimitedRules &rules = {});
}  // namespace DelimitedText

// A record of a delimited text; Line is the 1-based physical line where it
// starts.
struct TDelimitedRecord {
    int Line = 0;
    QStringList Values;
    bool Blank = false;  // an empty line (rules without SkipEmptyLines)
};
// A record whose values are views into the reader: valid until its next call.
struct TDelimitedRecordView {
    int Line = 0;
    QList<QStringView> Values;
    bool Blank = false;
};

// Reads the records of a text one at a time: of a whole text, or of a text
// that `nextPiece` hands over in pieces, best each ending with a line break
// (one line or many; then no more than the current record and one piece are
// held). A quoted value may hold delimiters and line breaks.
class TDelimitedReader {
public:
    explicit TDelimitedReader(const QString &text, const TDelimitedRules &rules = {});
    explicit TDelimitedReader(std::function<bool(QString &piece)> nextPiece, const TDelimitedRules &rules = {});
    bool Next(TDelimitedRecord &rec);      // false at the end
    bool Next(TDelimitedRecordView &rec);  // the same without a string per value
    // Every record of a text.
    static QList<TDelimitedRecord> Records(const QString &text, const TDelimitedRules &rules = {});

private:
    friend QStringList DelimitedText::Split(const QString &, const TDelimitedRules &);
    bool more();  // appends the next piece; false at the end

    // Where a value lies: in m_text, or in m_own when it had to be unquoted.
    struct TSpan {
        qsizetype At = 0;
        qsizetype Size = 0;
        bool Own = false;
    };
    TDelimitedRules m_rules;
    QString m_text;
    QString m_own;
    QList<TSpan> m_spans;
    TDelimitedRecordView m_view;
    std::function<bool(QString &)> m_nextPiece;
    qsizetype m_pos = 0;
    int m_line = 1;
    bool m_oneLine = false;  // line breaks are text
};

enum TCsvFieldTypes { cftString, cftInteger, cftFloat, cftBoolean };

class TCsvFiles {
public:
    using TCsvEvent = std::function<void(TCsvFiles &)>;
    // No encoding: the byte-order mark's, or else Windows-1254 (the program's
    // ANSI code page).
    using Encoding = std::optional<QStringConverter::Encoding>;

    TCsvFiles() = default;
    ~TCsvFiles();
    TCsvFiles(const TCsvFiles &) = delete;
    TCsvFiles &operator=(const TCsvFiles &) = delete;

    // Line rules; also usable on their own for files kept in string lists.
    static TDelimitedRules LineRules(QChar delimiter, QChar quote, bool strict);
    static QStringList SplitLine(const QString &line, QChar delimiter, QChar quote, bool strict) {
        return DelimitedText::Split(line, LineRules(delimiter, quote, strict));
    }
    static QString JoinLine(const QStringList &values, QChar delimiter, QChar quote, bool strict) {
        return DelimitedText::Line(values, LineRules(delimiter, quote, strict));
    }

    // Properties.
    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar c);
    QChar QuoteChar() const { return m_quote; }
    void SetQuoteChar(QChar c);
    QChar RemarkChar() const { return m_remark; }
    void SetRemarkChar(QChar c) { m_remark = c; }
    bool StrictDelimiter() const { return m_strict; }
    void SetStrictDelimiter(bool on);
    bool HasFieldNames() const { return m_hasFieldNames; }
    void SetHasFieldNames(bool on);
    bool TrimmedValue = false;
    bool AutoSave = false;
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &name);  // the extension becomes ".csv"
    const QStringList &DataList() const { return m_lines; }
    void SetDataList(const QStringList &lines);
    QString DataAsText() const;
    void SetDataAsText(const QString &text);
    QString SortedFieldName() const { return m_sortedFieldName; }
    void SetSortedFieldName(const QString &name);
    TCsvFieldTypes SortedFieldType() const { return m_sortedFieldType; }
    void SetSortedFieldType(TCsvFieldTypes type);
    static QString Version() { return QStringLiteral("4.2.4"); }

    TCsvEvent BeforeLoad, AfterLoad, BeforeSave, AfterSave, BeforeScroll, AfterScroll;

    // State.
    bool Active() const { return m_active; }
    bool Modified() const { return m_modified; }
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    int RecNo() const { return m_recNo; }
    void SetRecNo(int line);
    int RecCount() const;

    // Reading. OpenData loads the file when a name is given (false when it
    // cannot be read), otherwise opens on the lines already held.
    bool OpenData(const QString &fileName = QString(), Encoding encoding = std::nullopt);
    bool LoadFromFile(const QString &fileName, Encoding encoding = std::nullopt) {
        return OpenData(fileName, encoding);
    }
    void CloseData();
    void First(bool sorted = false);
    void Last(bool sorted = false);
    void Next(bool sorted = false);
    void Prior(bool sorted = false);

    int FieldCount() const { return int(m_names.size()); }
    QString FieldName(int i) const;
    int FindFieldOrder(const QString &name) const;
    int FindField(const QString &name) const;
    QStringList FieldNames() const { return m_names; }
    void SetFieldNames(const QStringList &names);
    const QStringList &Values() const { return m_values; }

    QString FieldValue(int i) const;
    QString GetString(int i, const QString &def = QString()) const;
    QString GetString(const QString &name, const QString &def = QString()) const;
    qint64 GetInteger(int i, qint64 def = 0) const;
    qint64 GetInteger(const QString &name, qint64 def = 0) const;
    double GetFloat(int i, double def = 0) const;
    double GetFloat(const QString &name, double def = 0) const;
    bool GetBoolean(int i, bool def = false) const;
    bool GetBoolean(const QString &name, bool def = false) const;
    QVariant GetVariant(int i, TCsvFieldTypes type) const;
    QVariant GetVariant(const QString &name, TCsvFieldTypes type) const;

    int SortedFind(const QVariant &value) const;
    int SortedFindOrder(const QVariant &value) const;
    void SortedRecNo(int position);
    int SortedCount() const { return m_valueIndex.Count(); }

    bool GetRemarked(int line) const;
    void SetRemarked(int line, bool on);

    // Changing.
    void AddField(const QString &name);
    void PutField(int i, const QString &name);
    void AddString(const QString &value);
    void AddInteger(qint64 value);
    void AddFloat(double value);
    void AddBoolean(bool value);
    void AppendFieldValues();
    // Writes pending changes, then starts a new record with no values that
    // the next move (or AppendFieldValues) appends.
    void ClearValues();
    void PutString(int i, const QString &value);
    void PutString(const QString &name, const QString &value);
    void PutInteger(int i, qint64 value);
    void PutInteger(const QString &name, qint64 value);
    void PutFloat(int i, double value);
    void PutFloat(const QString &name, double value);
    void PutBoolean(int i, bool value);
    void PutBoolean(const QString &name, bool value);
    // Writes pending column names and values into the lines.
    void Post();

    // Empty name: the file name of the component. No encoding: the one the
    // file was read in, else Windows-1254. Written whole or not at all.
    bool SaveToFile(const QString &fileName = QString(), Encoding encoding = std::nullopt);

    // Number texts as the component writes and reads them (the program's
    // decimal separator, no thousands separator).
    static QString FloatText(double value);
    static std::optional<double> ParseFloat(const QString &text);
    static std::optional<qint64> ParseInteger(const QString &text);
    static std::optional<bool> ParseBoolean(const QString &text);

private:
    int firstDataLine() const { return m_hasFieldNames ? 1 : 0; }
    bool isDataLine(int line) const;
    QStringList split(const QString &line) const { return SplitLine(line, m_delimiter, m_quote, m_strict); }
    QString join(const QStringList &values) const { return JoinLine(values, m_delimiter, m_quote, m_strict); }
    void fire(const TCsvEvent &e) {
        if (e) e(*this);
    }
    void reopen();
    void rebuildNames();
    void rebuildValueIndex();
    QVariant indexedValue(const QStringList &values) const;
    void putValue(int i, const QString &value);
    int currentSortPosition() const;
    void move(int line, bool forward);

    QChar m_delimiter = QLatin1Char(';');
    QChar m_quote = QLatin1Char('"');
    QChar m_remark = QLatin1Char('#');
    bool m_strict = false;
    bool m_hasFieldNames = true;
    QString m_fileName;
    QString m_openedFile;  // the file the lines came from
    Encoding m_fileEncoding;
    QStringList m_lines;
    QString m_sortedFieldName;
    TCsvFieldTypes m_sortedFieldType = cftString;

    QStringList m_names;
    QStringList m_values;
    mutable TFieldLister m_nameIndex;   // trimmed name → column
    mutable TFieldLister m_valueIndex;  // indexed value → line
    QVariant m_prevIndexed;
    int m_sortPos = -1;
    bool m_active = false;
    bool m_modified = false;
    bool m_modifiedNames = false;
    bool m_modifiedValues = false;
    int m_recNo = -1;
    bool m_bof = true;
    bool m_eof = true;
};
