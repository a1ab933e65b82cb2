/*
 * Turns the file name into a URL, relative to the current folder and taken as local, and asks the
 * desktop to open it.
 */
#include "components/ui/DosyaAc.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace LibDovrik {

void DosyaAc(const QString &file, const QString &, const QString &, int) {
    const QUrl url = QUrl::fromUserInput(file, QDir::currentPath(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

}  // namespace LibDovrik
