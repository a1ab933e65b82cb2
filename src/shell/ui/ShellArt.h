#pragma once
// The program's logo and toolbar pictures, drawn by the program itself.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ShellArt {
// The logo: PrgDataDir's "VelkoraLogo.png" when present, else drawn.
QPixmap Logo();
QPixmap DrawLogo(int width, int height);
// The picture of a command or toolbar button by its name.
QIcon CommandIcon(const QString &name);
}  // namespace ShellArt
