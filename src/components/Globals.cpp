/*
 * Holds the process-wide program state: folders, version text, the working date and its parts, and
 * the date and number formats. SetIslemTarihi keeps the date's parts in step with it. QtDateFormat
 * turns the settings-style format into Qt's for DateText and ParseDateText. ProgramHome picks the
 * home folder, creates PrgData inside it and copies shipped files missing there, limiting copies
 * and new folders to the owner.
 */
#include "components/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include "components/FileModes.h"

namespace Globals {
QString ProgDir;
QString ProgName = QStringLiteral("Velkora");
QString PrgDataDir;
QString PrgCaption;
QString PrgVersion = QStringLiteral(VELKORA_VERSION_TEXT);
QString PrgDateStr = QStringLiteral(__DATE__);
int PrgVerInt = 0;

// At start-up this holds today at midnight, but the year, month and day values stay 0 until
// SetIslemTarihi runs.
QDateTime IslemTarihi = QDateTime(QDate::currentDate(), QTime(0, 0));
quint16 IslemYili = 0;
quint16 IslemAyi = 0;
quint16 IslemGunu = 0;
qint16 IslemAyiGunSayisi = 0;

QString DataName;
QString YearName;
QString DataPath;
QString YearPath;
QString SonDosyaAdi;

void SetIslemTarihi(const QDate &date) {
    IslemTarihi = QDateTime(date, QTime(0, 0));
    IslemYili = static_cast<quint16>(date.year());
    IslemAyi = static_cast<quint16>(date.month());
    IslemGunu = static_cast<quint16>(date.day());
    // For a February date in a leap year this is 29.
    IslemAyiGunSayisi = static_cast<qint16>(date.daysInMonth());
}

QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
QString LongTimeFormat = QStringLiteral("hh:mm:ss");
QChar DateSeparator = QChar('.');
QChar DecimalSeparator = QChar(',');
QChar ThousandSeparator = QChar('.');

void SetFormatDefaults() {
    DateSeparator = QChar('.');
    ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    LongTimeFormat = QStringLiteral("hh:mm:ss");
    DecimalSeparator = QChar(',');
    ThousandSeparator = QChar('.');
}

QString QtDateFormat() {
    // d, m and y keep their meaning as day, month and year; every other
    // letter is quoted so that Qt copies it literally.
    const QString fmt = ShortDateFormat.isEmpty() ? QStringLiteral("dd.mm.yyyy") : ShortDateFormat;
    QString out;
    for (const QChar c : fmt) {
        // Letters are read case-insensitively, and m always means month, so "DD/mm/yy" with
        // DateSeparator '.' becomes "dd.MM.yy".
        const QChar l = c.toLower();
        if (l == 'd')
            out += 'd';
        else if (l == 'm')
            out += 'M';
        else if (l == 'y')
            out += 'y';
        else if (c == '/')
            out += DateSeparator;
        else if (c.isLetter() || c == '\'')
            out += QStringLiteral("'") + c + QStringLiteral("'");
        else
            out += c;
    }
    return out;
}

QString DateText(const QDate &date) { return date.toString(QtDateFormat()); }

QDate ParseDateText(const QString &text) {
    const QString t = text.trimmed();
    // Three tries: the exact format, then single-digit day and month, then ISO.
    QDate d = QDate::fromString(t, QtDateFormat());
    if (!d.isValid()) {
        // Single-digit days and months ("5.3.2024") are accepted as well.
        QString loose = QtDateFormat();
        // "dd.MM.yyyy" becomes "d.M.yyyy", and Qt's d and M also accept two digits.
        loose.replace(QStringLiteral("dd"), QStringLiteral("d")).replace(QStringLiteral("MM"), QStringLiteral("M"));
        d = QDate::fromString(t, loose);
    }
    // Text that fits none of the three gives an invalid QDate.
    if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
    return d;
}

void ReadVersionRecord() {
    PrgVersion = QStringLiteral(VELKORA_VERSION_TEXT);
    const QStringList parts = PrgVersion.split('.');
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    const int release = parts.value(2).toInt();
    // Major goes in the top byte, minor in the next byte and release in the low 16 bits. "2.5.3"
    // gives (2<<24)|(5<<16)|3 = 33882115, and a missing part counts as 0.
    PrgVerInt = (major << 24) | (minor << 16) | (release & 0xFFFF);
    PrgCaption = QStringLiteral("Velkora Bordro Programı v") + PrgVersion;
    // __DATE__ is "Mmm dd yyyy" in English.
    const QDate built =
        QLocale(QLocale::English).toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // When the build date cannot be parsed, the raw compiler text is kept.
    PrgDateStr = built.isValid() ? built.toString(QStringLiteral("dd.MM.yyyy")) : QString::fromLatin1(__DATE__);
}
}  // namespace Globals

namespace ProgramHome {
namespace {
QString withSlash(QString p) {
    // An empty path stays empty, so callers can tell "none" from the root "/".
    p = QDir::fromNativeSeparators(p);
    if (!p.isEmpty() && !p.endsWith('/')) p += '/';
    return p;
}
bool writableDir(const QString &dir) {
    QFileInfo fi(dir);
    if (!fi.isDir()) return false;
    // Writing a probe file is the test, because the folder's mode bits alone do not show whether
    // this process can write. The probe is removed afterwards.
    QFile probe(QDir(dir).filePath(QStringLiteral(".velkora-write-test")));
    if (!probe.open(QIODevice::WriteOnly)) return false;
    probe.close();
    probe.remove();
    return true;
}
}  // namespace

QString Resolve() {
    const QString env = qEnvironmentVariable("VELKORA_HOME");
    // The environment setting comes first and is made absolute against the current folder.
    if (!env.isEmpty()) return withSlash(QDir(env).absolutePath());
    // applicationDirPath needs an application object; without one, the executable's folder is
    // skipped.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (writableDir(exeDir)) return withSlash(exeDir);
    }
    // The last fallback is not checked for writability.
    return withSlash(QDir::homePath() + QStringLiteral("/.local/share/Velkora"));
}

QString ShippedDataDir() {
    const QString env = qEnvironmentVariable("VELKORA_DATA");
    if (!env.isEmpty()) return withSlash(env);
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        candidates << exe + QStringLiteral("/data") << exe + QStringLiteral("/../share/velkora/data");
    }
    // The candidates are tried in this order, and the first existing folder wins. An empty result
    // means no shipped data.
    candidates << QStringLiteral(VELKORA_SHIPPED_DATA);
    for (const QString &c : candidates)
        if (QFileInfo(c).isDir()) return withSlash(QDir(c).absolutePath());
    return QString();
}

void CopyMissingFiles(const QString &from, const QString &to) {
    // An empty or missing source, such as an empty ShippedDataDir, copies nothing.
    if (from.isEmpty() || !QFileInfo(from).isDir()) return;
    QDir src(from);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(src.relativeFilePath(file));
        // Files that already exist are never overwritten, even if they differ from the shipped
        // ones.
        if (QFileInfo::exists(target)) continue;
        const QString folder = QFileInfo(target).absolutePath();
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(folder);
            // Sub-folders made here are the owner's alone, whatever the umask.
            const QString root = QDir(to).absolutePath();
            // Each folder from the new one up to, but not including, `to` is set owner-only, and
            // that includes folders that already existed.
            for (QString d = folder; d.startsWith(root) && d != root; d = QFileInfo(d).absolutePath())
                FileModes::OwnerOnly(d);
        }
        // A copy keeps the shipped file's mode (often readable by all, or read-only).
        if (QFile::copy(file, target)) FileModes::OwnerOnly(target);
    }
}

void Initialize(const QString &home) {
    // An empty argument means the home is resolved automatically.
    Globals::ProgDir = home.isEmpty() ? Resolve() : withSlash(QDir(home).absolutePath());
    Globals::ProgName = QStringLiteral("Velkora");
    QDir().mkpath(Globals::ProgDir);
    Globals::PrgDataDir = Globals::ProgDir + QStringLiteral("PrgData/");
    QDir().mkpath(Globals::PrgDataDir);
    // The program's own folder; one made by an older version was open to all.
    FileModes::OwnerOnly(Globals::PrgDataDir);
    // PrgData is created before copying, so the copy targets always sit under an existing folder.
    CopyMissingFiles(ShippedDataDir(), Globals::PrgDataDir);
}
}  // namespace ProgramHome
