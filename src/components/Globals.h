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
extern QString KurumunAdi;
extern QString SonDosyaAdi;

// Sets IslemTarihi and the values derived from it.
void SetIslemTarihi(const QDate &date);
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
