/*
 * Writes each target through a fresh temporary file in the target's folder, created new with
 * owner-only permissions and then renamed over the target. OzelDosya::open and GeciciOlustur first
 * sweep leftovers of killed writes with ArtiklariSil, then create the file through yeniAc. commit
 * and GeciciDosya::Tamamla end in YerineKoy, and a failure in commit removes the temporary file so
 * the target keeps its old contents. The machine tag and process number in the temporary name are
 * what ArtiklariSil reads back to judge whether its writer may still be running.
 */
#include "components/OzelDosya.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
constexpr QFileDevice::Permissions kSahibin = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The machine is part of the name: on a shared folder another machine's
// process number says nothing about whether its write is still running.
QString makineEtiketi() {
    const QByteArray ad = QSysInfo::machineHostName().toUtf8();
    // A 16-bit checksum of the host name, written as four lowercase hex digits: the form
    // ArtiklariSil's pattern expects.
    return QStringLiteral("%1").arg(qChecksum(ad), 4, 16, QLatin1Char('0'));
}

QString geciciAdi(const QString &hedef) {
    static const QString harfler = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString rastgele;
    // Eight random letters or digits keep two writers in the same process from colliding.
    for (int i = 0; i < 8; ++i) rastgele += harfler.at(int(QRandomGenerator::global()->bounded(harfler.size())));
    return QFileInfo(hedef).absolutePath() + QStringLiteral("/.velkora-%1-%2-%3.tmp")
                                                 .arg(makineEtiketi())
                                                 .arg(QCoreApplication::applicationPid())
                                                 .arg(rastgele);
}

bool surecCalisiyor(qint64 pid) {
#ifdef Q_OS_UNIX
    // Signal 0 only tests whether the process exists; EPERM means it exists under another user, so
    // it still counts as running.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(pid);
    return true;  // only the age tells there
#endif
}

bool benim(const QFileInfo &fi) {
#ifdef Q_OS_UNIX
    // Only the current user's files are swept; another user's leftovers are left alone.
    return fi.ownerId() == uint(::getuid());
#else
    Q_UNUSED(fi);
    return true;
#endif
}

// Creates the temporary file new (never an existing one) and private.
bool yeniAc(QFile &f, const QString &hedef, QIODevice::OpenMode kip) {
    for (int deneme = 0; deneme < 100; ++deneme) {
        f.setFileName(geciciAdi(hedef));
        // NewOnly refuses an existing name, so a clash with another file retries under a new
        // random name, up to 100 times.
        if (f.open(kip | QIODevice::NewOnly, kSahibin)) return true;
        // A failure with no file of that name is not a clash (the folder cannot be written, say),
        // so retrying would not help.
        if (!QFile::exists(f.fileName())) return false;
    }
    return false;
}
}  // namespace

OzelDosya::OzelDosya(const QString &hedef) : m_hedef(hedef) {}

OzelDosya::~OzelDosya() { cancelWriting(); }

bool OzelDosya::open(OpenMode kip) {
    if (isOpen()) return false;
    ArtiklariSil(QFileInfo(m_hedef).absolutePath());
    // The temporary file is always new and empty, so Append, Truncate and ExistingOnly are
    // stripped from the mode.
    return yeniAc(*this, m_hedef, kip & ~(QIODevice::Append | QIODevice::Truncate | QIODevice::ExistingOnly));
}

bool OzelDosya::commit() {
    if (!isOpen()) return false;
    // Checking error() after flush also catches a write that failed earlier, so a partly written
    // file is never renamed over the target.
    const bool yazildi = flush() && error() == QFileDevice::NoError;
    const QString gecici = fileName();
    close();
    if (!yazildi || !YerineKoy(gecici, m_hedef)) {
        QFile::remove(gecici);
        return false;
    }
    // Pointing the object at the target leaves nothing open, so a later cancelWriting or the
    // destructor removes nothing.
    setFileName(m_hedef);
    return true;
}

void OzelDosya::cancelWriting() {
    // After commit nothing is open, so the target is never removed here.
    if (!isOpen()) return;
    const QString gecici = fileName();
    close();
    QFile::remove(gecici);
}

QString OzelDosya::GeciciOlustur(const QString &hedef) {
    ArtiklariSil(QFileInfo(hedef).absolutePath());
    QFile f;
    if (!yeniAc(f, hedef, QIODevice::WriteOnly)) return {};
    f.close();
    return f.fileName();
}

bool OzelDosya::YerineKoy(const QString &gecici, const QString &hedef) {
    // Set again just before the rename so the target ends up owner-only whatever the old file's
    // mode was.
    QFile::setPermissions(gecici, kSahibin);
#ifdef Q_OS_WIN
    // rename() there refuses an existing target.
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(gecici).utf16()),
                       reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(hedef).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // POSIX rename replaces an existing target in one step, so readers see either the old file or
    // the new one.
    return std::rename(QFile::encodeName(gecici).constData(), QFile::encodeName(hedef).constData()) == 0;
#endif
}

void OzelDosya::ArtiklariSil(const QString &klasor) {
    // The machine and process part is optional, and names without it are swept only by age. The
    // pattern is anchored only at the start.
    static const QRegularExpression ad(QStringLiteral("^\\.velkora-(?:([0-9a-f]{4})-(\\d+)-)?[A-Za-z0-9]+\\.tmp"));
    const QDateTime birGunOnce = QDateTime::currentDateTimeUtc().addDays(-1);
    const QString makine = makineEtiketi();
    const qint64 ben = QCoreApplication::applicationPid();
    const QFileInfoList dosyalar =
        QDir(klasor).entryInfoList({QStringLiteral(".velkora-*.tmp*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : dosyalar) {
        const QRegularExpressionMatch m = ad.match(fi.fileName());
        if (!m.hasMatch() || !benim(fi)) continue;
        bool artik = fi.lastModified().toUTC() < birGunOnce;
        // Process numbers are checked only for this machine's files; another machine's file waits
        // for the day to pass. The current process's own files never count as leftovers under this
        // rule.
        if (!artik && m.captured(1) == makine) {
            const qint64 pid = m.captured(2).toLongLong();
            artik = pid != ben && !surecCalisiyor(pid);
        }
        if (artik) QFile::remove(fi.filePath());
    }
}

GeciciDosya::GeciciDosya(const QString &yol) : m_yol(yol), m_gecici(OzelDosya::GeciciOlustur(yol)) {}

GeciciDosya::~GeciciDosya() {
    // Empty after a successful Tamamla, so the renamed target is not removed.
    if (!m_gecici.isEmpty()) QFile::remove(m_gecici);
}

bool GeciciDosya::Tamamla() {
    if (!OzelDosya::YerineKoy(m_gecici, m_yol)) return false;
    // Cleared so that the destructor leaves the file, now the target, in place.
    m_gecici.clear();
    return true;
}
