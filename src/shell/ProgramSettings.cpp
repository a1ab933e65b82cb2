/*
 * Loads and saves the program's own keys in section "Program" of the settings file, and pushes the
 * date, time and number formats to Globals. Load applies the formats before it parses the saved
 * date. Save rewrites the section so that keys it does not own stay in it.
 */
#include "shell/ProgramSettings.h"

#include <QStringList>

#include "components/Globals.h"
#include "components/IniFile.h"

TProgramSettings ProgramSettings;

namespace {
const QString kSection = QStringLiteral("Program");
}

QString TProgramSettings::FileName() { return Globals::ProgDir + Globals::ProgName + QStringLiteral(".ini"); }

void TProgramSettings::Load(const QString &fileName) {
    const TIniFile ini(fileName);
    // A default-built record supplies each key's fallback, so the defaults are defined only in the
    // struct.
    const TProgramSettings def;
    DateFormat = ini.ReadString(kSection, QStringLiteral("DateFormat"), def.DateFormat);
    TimeFormat = ini.ReadString(kSection, QStringLiteral("TimeFormat"), def.TimeFormat);
    DateChar = ini.ReadString(kSection, QStringLiteral("DateChar"), def.DateChar);
    Decimal = ini.ReadString(kSection, QStringLiteral("Decimal"), def.Decimal);
    NewDate = ini.ReadInteger(kSection, QStringLiteral("NewDate"), 0);
    // The date is written with the program's own format; the format of the
    // file may differ from the defaults, so apply it before reading the date.
    ApplyFormats();
    const QString useDate = ini.ReadString(kSection, QStringLiteral("UseDate"), QString());
    // An empty UseDate, or one that does not parse as a valid date, falls back to today.
    UseDate = useDate.isEmpty() ? QDate::currentDate() : Globals::ParseDateText(useDate);
    if (!UseDate.isValid()) UseDate = QDate::currentDate();
    DataDir = ini.ReadString(kSection, QStringLiteral("DataDir"), QString());
    AllReports = ini.ReadBool(kSection, QStringLiteral("AllReports"), false);
    AllExport = ini.ReadInteger(kSection, QStringLiteral("AllExport"), 0);
}

bool TProgramSettings::Save(const QString &fileName) const {
    TIniFile ini(fileName);
    // Our keys go first in their order; keys that others keep in the same
    // section (the master password hash) follow unchanged.
    static const QStringList ours = {"DateFormat", "TimeFormat", "DateChar",   "Decimal",  "NewDate",
                                     "UseDate",    "DataDir",    "AllReports", "AllExport"};
    QList<QPair<QString, QString>> others;
    // Keys are matched against ours without regard to case. Every other key keeps its value and is
    // written back after ours.
    for (const auto &kv : ini.SectionValues(kSection))
        if (!ours.contains(kv.first, Qt::CaseInsensitive)) others << kv;
    // Clearing the section first lets our keys come back in the listed order.
    ini.ClearSection(kSection);
    ini.WriteString(kSection, QStringLiteral("DateFormat"), DateFormat);
    ini.WriteString(kSection, QStringLiteral("TimeFormat"), TimeFormat);
    ini.WriteString(kSection, QStringLiteral("DateChar"), DateChar);
    ini.WriteString(kSection, QStringLiteral("Decimal"), Decimal);
    ini.WriteInteger(kSection, QStringLiteral("NewDate"), NewDate);
    // An invalid date is written as today, so the file never holds an empty UseDate.
    ini.WriteString(kSection, QStringLiteral("UseDate"),
                    Globals::DateText(UseDate.isValid() ? UseDate : QDate::currentDate()));
    ini.WriteString(kSection, QStringLiteral("DataDir"), DataDir);
    ini.WriteBool(kSection, QStringLiteral("AllReports"), AllReports);
    ini.WriteInteger(kSection, QStringLiteral("AllExport"), AllExport);
    for (const auto &kv : others) ini.WriteString(kSection, kv.first, kv.second);
    return ini.Save();
}

// Any NewDate other than 0 starts with today.
QDate TProgramSettings::StartDate() const {
    if (NewDate == 0 && UseDate.isValid()) return UseDate;
    return QDate::currentDate();
}

void TProgramSettings::ApplyFormats() const {
    if (!DateFormat.isEmpty()) Globals::ShortDateFormat = DateFormat;
    if (!TimeFormat.isEmpty()) Globals::LongTimeFormat = TimeFormat;
    // Only the first character is used; for example, a DateChar of "-/" gives "-".
    if (!DateChar.isEmpty()) Globals::DateSeparator = DateChar.at(0);
    if (!Decimal.isEmpty()) Globals::DecimalSeparator = Decimal.at(0);
    // The thousands separator is "." when the decimal separator is ",", and "," for any other
    // decimal separator, including one left unchanged by an empty Decimal.
    Globals::ThousandSeparator = Globals::DecimalSeparator == QChar(',') ? QChar('.') : QChar(',');
}
