#pragma once
// Program-wide values: one instance each for the whole process.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace Globals {
// Folders end with "/" so that names can be appended directly.
extern QString ProgDir;     // program home
extern QString ProgName;    // "Velkora"
extern QString PrgDataDir;  // ProgDir + "PrgData/"
extern QString PrgCaption;
extern QString PrgVersion;
extern QString PrgDateStr;
extern int PrgVerInt;

extern QDateTime IslemTarihi;
extern quint16 IslemYili;
extern quint16 IslemAyi;
extern quint16 IslemGunu;
extern qint16 IslemAyiGunSayisi;

extern QString DataName;  // institution folder name
extern QString YearName;  // year folder name
extern QString DataPath;
extern QString YearPath;
extern QString SonDosyaAdi;

// Sets IslemTarihi and the values derived from it.
void SetIslemTarihi(const QDate &date);

// Program-wide formatting. Date formats are written as the settings file
// keeps them ("dd.mm.yyyy": d day, m month, y year); "/" in a format stands
// for DateSeparator.
extern QString ShortDateFormat;  // "dd.mm.yyyy"
extern QString LongTimeFormat;   // "hh:mm:ss", the main window sets "hh:mm"
extern QChar DateSeparator;      // '.'
extern QChar DecimalSeparator;   // ','
extern QChar ThousandSeparator;  // '.'
// Sets the formatting values above to their start-up defaults.
void SetFormatDefaults();
// The date as ShortDateFormat writes it, and the inverse (an invalid date
// when the text does not fit the format).
QString DateText(const QDate &date);
QDate ParseDateText(const QString &text);
// ShortDateFormat translated for QDate::toString / QDateEdit.
QString QtDateFormat();

// Fills PrgCaption, PrgVersion, PrgDateStr and PrgVerInt from the build.
void ReadVersionRecord();
}  // namespace Globals

// Resolution of the program home folder and its shipped data.
namespace ProgramHome {
// VELKORA_HOME when set; else the executable's folder when writable;
// else ~/.local/share/Velkora/. Always ends with "/".
QString Resolve();
// Folder of the files shipped with the program (the data/ folder of the
// source tree or of the installation).
QString ShippedDataDir();
// Sets Globals::ProgDir/PrgDataDir/ProgName and copies shipped data files
// into PrgData/ where they are missing; never overwrites an existing file.
void Initialize(const QString &home = QString());
// Copies every file of `from` missing in `to` (recursively).
void CopyMissingFiles(const QString &from, const QString &to);
}  // namespace ProgramHome
