#include "components/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Globals {
QString ProgDir;
QString ProgName = QStringLiteral("Velkora");
QString PrgDataDir;
QString PrgCaption;
QString PrgVersion = QStringLiteral(VELKORA_VERSION_TEXT);
QString PrgDateStr = QStringLiteral(__DATE__);
int PrgVerInt = 0;

QDateTime IslemTarihi = QDateTime(QDate::currentDate(), QTime(0, 0));
quint16 IslemYili = 0;
quint16 IslemAyi = 0;
quint16 IslemGunu = 0;
qint16 IslemAyiGunSayisi = 0;

QString DataName;
QString YearName;
QString DataPath;
QString YearPath;
QString KurumunAdi;
QString SonDosyaAdi;

void SetIslemTarihi(const QDate &date) {
    IslemTarihi = QDateTime(date, QTime(0, 0));
    IslemYili = static_cast<quint16>(date.year());
    IslemAyi = static_cast<quint16>(date.month());
    IslemGunu = static_cast<quint16>(date.day());
    IslemAyiGunSayisi = static_cast<qint16>(date.daysInMonth());
}
}  // namespace Globals

namespace ProgramHome {
namespace {
QString withSlash(QString p) {
    p = QDir::fromNativeSeparators(p);
    if (!p.isEmpty() && !p.endsWith('/')) p += '/';
    return p;
}
bool writableDir(const QString &dir) {
    QFileInfo fi(dir);
    if (!fi.isDir()) return false;
    QFile probe(QDir(dir).filePath(QStringLiteral(".velkora-write-test")));
    if (!probe.open(QIODevice::WriteOnly)) return false;
    probe.close();
    probe.remove();
    return true;
}
}  // namespace

QString Resolve() {
    const QString env = qEnvironmentVariable("VELKORA_HOME");
    if (!env.isEmpty()) return withSlash(QDir(env).absolutePath());
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (writableDir(exeDir)) return withSlash(exeDir);
    }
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
    candidates << QStringLiteral(VELKORA_SHIPPED_DATA);
    for (const QString &c : candidates)
        if (QFileInfo(c).isDir()) return withSlash(QDir(c).absolutePath());
    return QString();
}

void CopyMissingFiles(const QString &from, const QString &to) {
    if (from.isEmpty() || !QFileInfo(from).isDir()) return;
    QDir src(from);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir(to).filePath(src.relativeFilePath(file));
        if (QFileInfo::exists(target)) continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    }
}

void Initialize(const QString &home) {
    Globals::ProgDir = home.isEmpty() ? Resolve() : withSlash(QDir(home).absolutePath());
    Globals::ProgName = QStringLiteral("Velkora");
    QDir().mkpath(Globals::ProgDir);
    Globals::PrgDataDir = Globals::ProgDir + QStringLiteral("PrgData/");
    QDir().mkpath(Globals::PrgDataDir);
    CopyMissingFiles(ShippedDataDir(), Globals::PrgDataDir);
}
}  // namespace ProgramHome
