#pragma once
// The program settings file ProgDir + ProgName + ".ini", section "Program".
#include <QDate>
#include <QString>

struct TProgramSettings {
    QString DateFormat = QStringLiteral("dd.mm.yyyy");
    QString TimeFormat = QStringLiteral("hh:mm");
    QString DateChar = QStringLiteral(".");
    QString Decimal = QStringLiteral(",");
    int NewDate = 0;          // 0: start with UseDate, else with today
    QDate UseDate;            // the last processing date
    QString DataDir;          // the last chosen institution folder
    bool AllReports = false;  // read by the report catalogue
    int AllExport = 0;        // kept and written back unchanged

    static QString FileName();  // ProgDir + ProgName + ".ini"

    // Reads the keys with their defaults (a missing file gives all
    // defaults) and applies the formats and separators to Globals.
    void Load(const QString &fileName);
    // Writes every key in the order above; false when the file cannot be written.
    bool Save(const QString &fileName) const;
    // The date the program starts with: UseDate when NewDate is 0 and a
    // valid date was saved, else today.
    QDate StartDate() const;
    // Applies the formats and separators to the program-wide values: an
    // empty DateChar or Decimal leaves that separator as it was; the
    // thousands separator follows the decimal separator.
    void ApplyFormats() const;
};

// The one settings record of the program.
extern TProgramSettings ProgramSettings;
