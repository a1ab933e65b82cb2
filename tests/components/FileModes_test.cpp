#include "components/FileModes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "components/Globals.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>

namespace {
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

void write(const QString &path, QFileDevice::Permissions mode) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    ASSERT_TRUE(QFile::setPermissions(path, mode));
}
}  // namespace

TEST(FileModes, NewFilesAndFoldersOfTheProcessAreTheOwnersOnly) {
    QTemporaryDir dir;
    const mode_t saved = ::umask(022);
    FileModes::RestrictProcess();
    QFile f(dir.filePath(QStringLiteral("yeni.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("a/b"))));
    ::umask(saved);
    for (const QString name : {"yeni.txt", "a", "a/b"})
        EXPECT_EQ(QFileInfo(dir.filePath(name)).permissions() & kOthers, QFileDevice::Permissions())
            << name.toStdString();
}

TEST(FileModes, CopiedParameterFilesLoseTheModeOfTheirSource) {
    QTemporaryDir from;
    QTemporaryDir to;
    const auto readAll = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    write(from.filePath(QStringLiteral("Mendara.val")), readAll | QFileDevice::WriteOwner);
    ASSERT_TRUE(QDir().mkpath(from.filePath(QStringLiteral("Alt"))));
    write(from.filePath(QStringLiteral("Alt/Salt.txt")), readAll);  // read-only, as on an installation medium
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
    EXPECT_TRUE(QFile::exists(to.filePath(QStringLiteral("Alt/Salt.txt"))));
    EXPECT_FALSE(FileModes::OwnerOnly(to.filePath(QStringLiteral("yok"))));
}
#endif
