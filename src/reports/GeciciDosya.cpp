#include "reports/GeciciDosya.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

GeciciDosya::GeciciDosya(const QString &yol) : m_yol(yol) {
    QTemporaryFile t(QFileInfo(yol).absolutePath() + QStringLiteral("/.velkora-XXXXXX.tmp"));
    t.setAutoRemove(false);
    if (t.open()) m_gecici = t.fileName();
}

GeciciDosya::~GeciciDosya() {
    if (!m_gecici.isEmpty()) QFile::remove(m_gecici);
}

bool GeciciDosya::Tamamla() {
    // A temporary file is private; the target gets the old file's
    // permissions, or those of an ordinary new file.
    const QFileInfo eski(m_yol);
    QFile::setPermissions(m_gecici, eski.exists()
                                        ? eski.permissions()
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(m_gecici).constData(), QFile::encodeName(m_yol).constData()) != 0) return false;
    m_gecici.clear();
    return true;
}
