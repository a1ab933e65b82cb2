/*
 * On Unix, limits new and existing files to the owning account through the process umask and
 * per-path chmod. Elsewhere nothing is changed.
 */
#include "components/FileModes.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace FileModes {
void RestrictProcess() {
#ifdef Q_OS_UNIX
    ::umask(077);
#endif
}

bool OwnerOnly(const QString &path) {
#ifdef Q_OS_UNIX
    const QFileInfo fi(path);
    // A missing path is reported as false and is not created.
    if (!fi.exists()) return false;
    const QFileDevice::Permissions mode = fi.isDir()
                                              ? QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return QFile::setPermissions(path, mode);
#else
    Q_UNUSED(path);
    return true;
#endif
}
}  // namespace FileModes
