/*
 * Checks, on Unix only, how the program sets file modes. After FileModes::RestrictProcess, new
 * files and folders get no group or other rights. Files copied by ProgramHome::CopyMissingFiles
 * drop their source's mode and stay writable by their owner. OzelDosya writes through an
 * owner-only temporary file that only commit puts in place of the target, and
 * OzelDosya::ArtiklariSil removes only those leftover temporary files whose writes can no longer
 * finish. Each test works in its own QTemporaryDir and masks modes with kOthers, so the owner bits
 * only matter where a test checks them on purpose.
 */
#include "components/FileModes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include "components/Globals.h"
#include "components/OzelDosya.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>

namespace {
// Every group and other bit. A mode ANDed with this mask and compared to an empty Permissions
// holds only when nobody but the owner has any right.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Creates or truncates a one-byte file, then sets its mode. A failing ASSERT_TRUE here returns
// from this helper only, so the calling test carries on.
void write(const QString &path, QFileDevice::Permissions mode) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The mode is set after the file is closed, so the wanted mode holds whatever umask was in
    // force at creation. For example, readAll | WriteOwner gives owner read-write and read for
    // group and other.
    ASSERT_TRUE(QFile::setPermissions(path, mode));
}
}  // namespace

TEST(FileModes, NewFilesAndFoldersOfTheProcessAreTheOwnersOnly) {
    QTemporaryDir dir;
    // A umask of 022 would by itself leave new files readable by group and other. The test can
    // only pass if RestrictProcess, called after it, tightens the mask. The saved value is
    // restored before the checks so later tests see the usual umask.
    const mode_t saved = ::umask(022);
    FileModes::RestrictProcess();
    QFile f(dir.filePath(QStringLiteral("yeni.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // mkpath makes both a and a/b, so an intermediate folder and a leaf folder are both checked.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a/b"))));
    ::umask(saved);
    for (const QString name : {"yeni.txt", "a", "a/b"})
        EXPECT_EQ(QFileInfo(dir.filePath(name)).permissions() & kOthers, QFileDevice::Permissions())
            << name.toStdString();
}

// The sources are readable by everyone, and Salt.txt is also not writable. The copies must lose
// the group and other bits, yet still gain WriteOwner, so the read-only mode is not carried over
// either.
TEST(FileModes, CopiedParameterFilesLoseTheModeOfTheirSource) {
    QTemporaryDir from;
    QTemporaryDir to;
    const auto readAll = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    write(from.filePath(QStringLiteral("Mendara.val")), readAll | QFileDevice::WriteOwner);
    ASSERT_TRUE(QDir().mkpath(from.filePath(QStringLiteral("Alt"))));
    write(from.filePath(QStringLiteral("Alt/Salt.txt")), readAll);  // read-only, as on an installation medium
    // The target folder is empty, so both files are missing and both are copied, Salt.txt together
    // with its Alt subfolder.
    ProgramHome::CopyMissingFiles(from.path(), to.path());
    for (const QString name : {"Mendara.val", "Alt/Salt.txt"}) {
        const QFileInfo fi(to.filePath(name));
        ASSERT_TRUE(fi.exists()) << name.toStdString();
        EXPECT_EQ(fi.permissions() & kOthers, QFileDevice::Permissions()) << name.toStdString();
        EXPECT_TRUE(fi.permissions() & QFileDevice::WriteOwner) << name.toStdString();
    }
    // A folder made owner-only stays usable by its owner.
    ASSERT_TRUE(FileModes::OwnerOnly(to.filePath(QStringLiteral("Alt"))));
    EXPECT_EQ(QFileInfo(to.filePath(QStringLiteral("Alt"))).permissions() & kOthers, QFileDevice::Permissions());
    // Looking up a name inside Alt needs the search bit on Alt, so this shows OwnerOnly left the
    // owner able to enter the folder.
    EXPECT_TRUE(QFile::exists(to.filePath(QStringLiteral("Alt/Salt.txt"))));
    // A path that does not exist makes OwnerOnly return false.
    EXPECT_FALSE(FileModes::OwnerOnly(to.filePath(QStringLiteral("yok"))));
}

// The rename keeps the temporary file's mode: a target readable by all before
// is its owner's only after, and a write given up leaves it as it was.
TEST(OzelDosya, ReplacesTheTargetPrivatelyAndAGivenUpWriteLeavesIt) {
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("bordro.txt"));
    // The target starts out readable by group and other, so the later check shows the mode was
    // really tightened.
    write(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    {
        OzelDosya f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // While the file is open, writes go to a temporary file beside the target, not to the
        // target itself.
        EXPECT_NE(f.fileName(), yol);
        // The temporary file is owner-only before any data is written to it.
        EXPECT_EQ(QFileInfo(f.fileName()).permissions() & kOthers, QFileDevice::Permissions());
        f.write("yeni");
        ASSERT_TRUE(f.commit());
    }
    EXPECT_EQ(QFileInfo(yol).permissions() & kOthers, QFileDevice::Permissions());
    {
        // Opened and written, but destroyed at the end of the block without commit.
        OzelDosya f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("yarım");
    }  // never committed
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The target still holds the committed text, not the second, given-up write.
    EXPECT_EQ(f.readAll(), QByteArray("yeni"));
    // Hidden is included so that a dot-named leftover of the given-up write would also show up.
    // The list holds the target alone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bordro.txt")});
}

// Only leftovers of our own writes that can no longer finish are removed.
TEST(OzelDosya, RemovesOnlyLeftoversOfWritesThatEnded) {
    QTemporaryDir dir;
    // This machine's tag: the checksum of its host name as four lowercase hex digits, zero-padded.
    // The leftover names below carry it before the process id.
    const QString makine =
        QStringLiteral("%1").arg(qChecksum(QSysInfo::machineHostName().toUtf8()), 4, 16, QLatin1Char('0'));
    QProcess biten;
    // A process that ends at once, so its pid belongs to no live writer.
    biten.start(QStringLiteral("true"), QStringList());
    // The pid is read before waiting, because QProcess reports 0 as the id once the process is no
    // longer running.
    const qint64 olu = biten.processId();
    biten.waitForFinished();
    // Any four-digit tag other than this machine's, standing for another computer.
    const QString baska = makine == QLatin1String("0000") ? QStringLiteral("0001") : QStringLiteral("0000");
    // Each case gives a file name, whether the file is aged, and whether it must survive the
    // cleanup. A fresh file is removed when it names this machine and a dead pid, with or without
    // a further suffix. It is kept when it names our own pid, another machine, the older naming
    // without an id, or no leading dot. An old file is removed even when it names another machine
    // or uses the older naming.
    const struct {
        QString ad;
        bool eski;  // last changed two days ago
        // True when the file must still exist after ArtiklariSil.
        bool kalir;
    } durumlar[] = {
        {QStringLiteral(".velkora-%1-%2-aB3.tmp").arg(makine).arg(olu), false, false},
        {QStringLiteral(".velkora-%1-%2-aB3.tmp.x1Yz").arg(makine).arg(olu), false, false},  // libzip's own
        {QStringLiteral(".velkora-%1-%2-aB3.tmp").arg(makine).arg(QCoreApplication::applicationPid()), false, true},
        {QStringLiteral(".velkora-%1-%2-aB3.tmp").arg(baska).arg(olu), false, true},  // another machine's
        {QStringLiteral(".velkora-%1-%2-aB4.tmp").arg(baska).arg(olu), true, false},
        {QStringLiteral(".velkora-Xy12Ab.tmp"), true, false},  // an older name
        {QStringLiteral(".velkora-Xy12Ab.tmp"), false, true},
        {QStringLiteral("velkora-%1-%2-aB3.tmp").arg(makine).arg(olu), false, true},  // not ours
    };
    // Each case is written, aged if asked, cleaned on its own, then deleted. No case sees
    // another's file, which matters because two cases share the name .velkora-Xy12Ab.tmp.
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad.toStdString());
        const QString yol = dir.filePath(d.ad);
        write(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (d.eski) {
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // setFileTime needs an open file. Moving the modification time two days back marks the
            // file as old.
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
        OzelDosya::ArtiklariSil(dir.path());
        EXPECT_EQ(QFile::exists(yol), d.kalir);
        // Removes a file that was kept, so the next case starts from an empty folder.
        QFile::remove(yol);
    }
}
#endif
