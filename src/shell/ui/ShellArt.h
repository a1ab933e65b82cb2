#pragma once
// The program's logo and the pictures of its commands.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ShellArt {
// The logo: PrgDataDir's "VelkoraLogo.png" when present, else drawn.
QPixmap Logo();
QPixmap DrawLogo(int width, int height);

// The icon theme the commands use when it is installed.
constexpr const char *kIconTheme = "breeze";
// Switches the application to that theme when it is installed.
void UseIconTheme();
// The theme name of a command's icon; empty for a command without one.
QString IconName(const QString &command);
// The copy of a theme icon shipped in PrgDataDir ("ikon-<name>.png").
QString ShippedIconFile(const QString &iconName);
// The picture of a command or toolbar button by its name: from the icon
// theme, else the shipped copy.
QIcon CommandIcon(const QString &command);
}  // namespace ShellArt
