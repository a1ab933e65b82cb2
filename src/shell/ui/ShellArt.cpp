/*
 * Provides the program's logo and the icons of its commands. The logo is loaded from a shipped
 * picture when it can be, and is otherwise painted as a ledger emblem beside the program name.
 * Each command name maps to a freedesktop icon name. UseIconTheme widens the theme search paths
 * and switches to Breeze when it is found. CommandIcon then looks the name up in the active theme
 * and falls back to a shipped PNG of the same name.
 */
#include "shell/ui/ShellArt.h"

#include <QFileInfo>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include "components/Globals.h"

namespace ShellArt {

QPixmap DrawLogo(int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Emblem: an open ledger on a navy disc.
    const qreal d = height - 8;
    const QRectF disc(4, 4, d, d);
    QLinearGradient g(disc.topLeft(), disc.bottomRight());
    g.setColorAt(0, QColor(30, 70, 130));
    g.setColorAt(1, QColor(12, 38, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(disc);
    const QPointF c = disc.center();
    // The page size is set by the disc. At d = 68 each page is 20.4 wide and the emblem spans 27.2
    // of height around the centre.
    const qreal w = d * 0.30, h = d * 0.40;
    QPainterPath left, right;
    // Both pages start at the spine above the centre, curve out to the outer edge and come back to
    // the spine below. They mirror each other in x.
    left.moveTo(c.x(), c.y() - h * 0.40);
    left.quadTo(c.x() - w * 0.5, c.y() - h * 0.62, c.x() - w, c.y() - h * 0.45);
    left.lineTo(c.x() - w, c.y() + h * 0.55);
    left.quadTo(c.x() - w * 0.5, c.y() + h * 0.38, c.x(), c.y() + h * 0.60);
    left.closeSubpath();
    right.moveTo(c.x(), c.y() - h * 0.40);
    right.quadTo(c.x() + w * 0.5, c.y() - h * 0.62, c.x() + w, c.y() - h * 0.45);
    right.lineTo(c.x() + w, c.y() + h * 0.55);
    right.quadTo(c.x() + w * 0.5, c.y() + h * 0.38, c.x(), c.y() + h * 0.60);
    right.closeSubpath();
    p.setBrush(QColor(250, 246, 232));
    p.drawPath(left);
    p.drawPath(right);
    // The pen scales with the disc but never drops under one pixel. At d = 68 it is 1.7.
    p.setPen(QPen(QColor(190, 150, 60), qMax<qreal>(1.0, d / 40)));
    // Three text lines on each page, from 0.15 h above the centre down in steps of 0.2 h. Each
    // slopes slightly toward the spine.
    for (int i = 0; i < 3; ++i) {
        const qreal y = c.y() - h * 0.15 + i * h * 0.2;
        p.drawLine(QPointF(c.x() - w * 0.8, y), QPointF(c.x() - w * 0.2, y + h * 0.04));
        p.drawLine(QPointF(c.x() + w * 0.2, y + h * 0.04), QPointF(c.x() + w * 0.8, y));
    }
    // Word mark.
    const qreal tx = disc.right() + height * 0.18;
    QFont f(QStringLiteral("DejaVu Serif"));
    // 0.46 of the height, so 35 pixels at height 76.
    f.setPixelSize(qRound(height * 0.46));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(18, 48, 96));
    // The name sits on the bottom of the top 66 % of the height. The subtitle below starts at 68
    // %.
    p.drawText(QRectF(tx, 0, width - tx, height * 0.66), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Velkora"));
    QFont s(QStringLiteral("DejaVu Sans"));
    s.setPixelSize(qRound(height * 0.17));
    s.setLetterSpacing(QFont::AbsoluteSpacing, height * 0.02);
    p.setFont(s);
    p.setPen(QColor(128, 0, 0));
    p.drawText(QRectF(tx + 2, height * 0.68, width - tx, height * 0.3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("PERSONEL BORDROSU"));
    return pm;
}

QPixmap Logo() {
    const QString file = Globals::PrgDataDir + QStringLiteral("VelkoraLogo.png");
    // A file that exists but cannot be loaded also falls back to the drawn logo.
    if (QFileInfo::exists(file)) {
        QPixmap pm(file);
        if (!pm.isNull()) return pm;
    }
    return DrawLogo(300, 76);
}

namespace {
// Toolbar and menu icons by their names in the freedesktop naming scheme,
// as the Breeze theme spells them.
const QHash<QString, QString> &iconNames() {
    // Built once on first use and shared by every later lookup.
    static const QHash<QString, QString> names = {
        {QStringLiteral("ProgramdanCikis1"), QStringLiteral("application-exit")},
        {QStringLiteral("TarihKurumDegistir1"), QStringLiteral("view-calendar-day")},
        {QStringLiteral("Parametreler1"), QStringLiteral("configure")},
        {QStringLiteral("PersonelBilgileri1"), QStringLiteral("system-users")},
        {QStringLiteral("BordroHesaplama1"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("HesapGosterDuzelt1"), QStringLiteral("document-edit")},
        {QStringLiteral("BordroDokumu1"), QStringLiteral("document-print")},
        {QStringLiteral("BankaOdemeListesi1"), QStringLiteral("view-bank")},
        {QStringLiteral("NakitCizelgesi1"), QStringLiteral("view-financial-list")},
        {QStringLiteral("UcretTahCizelgesi1"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("PersonelBildirimi1"), QStringLiteral("document-send")},
        {QStringLiteral("BtnDbSettings"), QStringLiteral("network-server-database")},
        {QStringLiteral("DosyalarinBakimi1"), QStringLiteral("tools")},
        {QStringLiteral("BtnDatabaseDelete"), QStringLiteral("edit-delete")},
        {QStringLiteral("BtnKilavuzGoster"), QStringLiteral("help-contents")},
        {QStringLiteral("BtnHakkinda"), QStringLiteral("help-about")},
    };
    return names;
}
}  // namespace

void UseIconTheme() {
    // Some platforms (offscreen, a bare X server) look in no system folder.
    QStringList paths = QIcon::themeSearchPaths();
    // Only folders not already in the list are added, so repeated calls do not grow it.
    for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
        if (!paths.contains(dir)) paths << dir;
    QIcon::setThemeSearchPaths(paths);
    // One set for every button: Breeze where it is installed, whatever the desktop uses.
    for (const QString &dir : std::as_const(paths))
        if (QFileInfo::exists(dir + QStringLiteral("/") + QString::fromLatin1(kIconTheme) +
                              QStringLiteral("/index.theme"))) {
            QIcon::setThemeName(QString::fromLatin1(kIconTheme));
            return;
        }
}

// An unmapped command gives an empty string.
QString IconName(const QString &command) { return iconNames().value(command); }

QString ShippedIconFile(const QString &iconName) {
    // Beside the other shipped files: PrgData holds no folders of its own.
    return Globals::PrgDataDir + QStringLiteral("ikon-") + iconName + QStringLiteral(".png");
}

// For example "BtnHakkinda" maps to "help-about", with PrgDataDir's "ikon-help-about.png" as the
// fallback.
QIcon CommandIcon(const QString &command) {
    const QString name = IconName(command);
    // Commands without a mapping get a null icon, so their buttons show no picture.
    if (name.isEmpty()) return QIcon();
    // The same pictures are shipped for a machine without the theme.
    const QString shipped = ShippedIconFile(name);
    const QIcon fallback = QFileInfo::exists(shipped) ? QIcon(shipped) : QIcon();
    // The shipped file is used when the theme has no such icon. When that file is missing too, the
    // icon is null.
    return QIcon::fromTheme(name, fallback);
}

}  // namespace ShellArt
