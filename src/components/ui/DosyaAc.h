#pragma once
// Opening a file with the desktop's program needs Qt Gui, which the core
// libraries leave out so that velkora-cli runs without a display.
#include <QString>

namespace LibDovrik {
// Opens the file with the desktop's default program. The parameters, folder
// and show mode of the other platform have no counterpart here and are
// accepted only so that callers keep one form; the result is ignored.
void DosyaAc(const QString &file, const QString &parameters = QString(), const QString &folder = QString(),
             int showMode = 1);
}  // namespace LibDovrik
