#pragma once
// Data export and import ("Data Dışa Aktar", "Data İçe Aktar"): one
// semicolon-delimited text file per table with a header line of column names.
// Plain logic shared by the main window and velkora-cli.
//
// Files are written as UTF-8; the import reads UTF-8 or, when a file holds no
// UTF-8 sequence at all, the Turkish Windows code page 1254.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <optional>

#include "components/CsvFiles.h"
#include "components/LibDovrik.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace DataTransfer {

// Text forms of dates and numbers (the program's formatting settings).
struct TFormat {
    QString DateFormat = QStringLiteral("dd.MM.yyyy");  // Qt pattern
    QChar DecimalSeparator = QLatin1Char(',');
};

// The program's own formats (the settings of "Velkora.ini").
TFormat ProgramFormat();

// Tables offered in the check list, in list order, and their captions.
QStringList Tables();
QString Caption(const QString &table);  // "Person Dosyası"
// The canonical table name for a name typed in any case; empty when the
// table is not one of Tables().
QString CanonicalTable(const QString &name);
bool IsInstitutionTable(const QString &table);
// Institution database for the institution tables, year database otherwise.
TEdbDatabase &SourceDatabase(TEdbModule &module, const QString &table);

// dir + "Velkor~" + institution folder + "^" + table + ".csv".
QString ExportFileName(const QString &dir, const QString &dataName, const QString &table);
// Columns written: all, except "DataYok" and "ParaYok" for every table but Param.
QStringList ExportedColumns(const TableDef &def);

// The rules of the files: ";" between values, a value quoted when it holds
// a character of code 32 or less, a double quote or ";"; a quoted value may
// hold ";" and line breaks. Empty lines are skipped; line numbers are
// 1-based physical lines where a record starts.
TDelimitedRules FileRules();
using TRecord = TDelimitedRecord;
using TRecordView = TDelimitedRecordView;
using TRecordReader = TDelimitedReader;  // with FileRules(), its default reading rules

QString QuoteValue(const QString &value);
QString JoinLine(const QStringList &values);

// A text file read line by line, or in blocks of lines, in the encoding that
// DecodeText would choose for its bytes. The choice takes a first pass over
// the file in pieces of `chunk` bytes, so that neither pass holds the whole
// file.
class TTextFile {
public:
    explicit TTextFile(qint64 chunk = 1 << 16) : m_chunk(chunk) {}
    // False with *error set when the file cannot be read.
    bool Open(const QString &path, QString *error);
    // UTF-8, Windows-1254, or mixed: UTF-8 but for a few bytes (refused by
    // the import; NextLine then reads it as UTF-8).
    LibDovrik::TMetinCozumu::TKod Encoding() const { return m_kod; }
    int BadLine() const { return m_badLine; }  // 1-based, for a mixed file
    bool NextLine(QString &line);              // false at the end; throws EdbError when unreadable
    // The next lines, as many as about `chunk` bytes hold (at least one);
    // as NextLine otherwise, but not to be mixed with it.
    bool NextLines(QString &text);

private:
    qint64 m_chunk;
    QByteArray m_rest;  // bytes read after the last whole line
    QFile m_file;
    LibDovrik::TMetinCozumu::TKod m_kod = LibDovrik::TMetinCozumu::Utf8;
    int m_badLine = 0;
    std::optional<QStringDecoder> m_utf8;
};
QList<TRecord> ParseRecords(const QString &text);
QStringList SplitLine(const QString &line);

// UTF-8 (a byte-order mark is dropped), or Windows-1254 when not valid UTF-8
// (LibDovrik::MetinDosyasi). The import itself refuses files that are UTF-8
// but for a few bytes.
QString DecodeText(const QByteArray &bytes);
// At most `length` characters of a text, with "…" when it was cut: values
// quoted in messages.
QString Excerpt(const QString &text, int length = 40);

QString FormatValue(const ColumnDef &col, const QVariant &value, const TFormat &fmt);
// Converts a non-empty text for a column; on failure returns a null QVariant
// and sets *error to a Turkish explanation.
QVariant ParseValue(const ColumnDef &col, const QString &text, const TFormat &fmt, QString *error);
QVariant ParseValue(const ColumnDef &col, QStringView text, const TFormat &fmt, QString *error);

struct TOutcome {
    enum Status { Done, Skipped, Failed };
    QString Table;
    Status State = Done;
    QString File;
    int Rows = 0;  // rows written or imported
    int Line = 0;  // line of the file that failed, 0 when none
    QString Message;
    QString Text() const;  // one Turkish line for the clerk
};

struct TReport {
    QList<TOutcome> Tables;
    bool Ok() const;               // no table failed
    QStringList Failures() const;  // texts of the failed tables
    QStringList Notes() const;     // texts of the skipped tables
};

using TProgress = std::function<void()>;

// Writes one file per table into dir (replacing existing files). Tables are
// handled in the order given; a table that cannot be read or written is
// reported and the next one follows.
TReport ExportTables(TEdbModule &module, const QStringList &tables, const QString &dir, const QString &dataName,
                     const TFormat &fmt = {}, const TProgress &progress = {});

// The folder, name prefix and extension of the files of one export, from any
// one of its files: the prefix runs to the first "^", or without one to the
// first "~".
struct TImportSource {
    QString Folder;  // ends with "/"
    QString Prefix;
    QString Extension;  // with the dot
    static TImportSource FromFile(const QString &path);
    QString FileFor(const QString &table) const;
};

struct TImportOptions {
    // A missing file of a chosen table is an error instead of leaving the
    // table as it is.
    bool RequireFiles = false;
    bool RemoveOrphans = true;
};

// Replaces every chosen table, and removes the rows of persons missing from
// Person, in one transaction: either all of it is done or nothing changes.
// Rows are read, converted and inserted one at a time; the first bad value
// or refused row undoes the import, the remaining files are still checked,
// and the report names each failing table and line. Tables whose file is
// missing or holds no rows are left as they are (a note), or with
// RequireFiles a missing file fails the import.
TReport ImportTables(TEdbModule &module, const QStringList &tables, const TImportSource &source,
                     const TFormat &fmt = {}, const TImportOptions &options = {}, const TProgress &progress = {});

// Deletes the rows of the person tables after Person whose KayitNo has no
// person; one transaction.
void RemoveOrphans(TEdbDatabase &yearDb);

}  // namespace DataTransfer
