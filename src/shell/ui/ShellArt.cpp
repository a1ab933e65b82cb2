#include "shell/ui/ShellArt.h"

#include <QFileInfo>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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
    const qreal w = d * 0.30, h = d * 0.40;
    QPainterPath left, right;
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
    p.setPen(QPen(QColor(190, 150, 60), qMax<qreal>(1.0, d / 40)));
    for (int i = 0; i < 3; ++i) {
        const qreal y = c.y() - h * 0.15 + i * h * 0.2;
        p.drawLine(QPointF(c.x() - w * 0.8, y), QPointF(c.x() - w * 0.2, y + h * 0.04));
        p.drawLine(QPointF(c.x() + w * 0.2, y + h * 0.04), QPointF(c.x() + w * 0.8, y));
    }
    // Word mark.
    const qreal tx = disc.right() + height * 0.18;
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(qRound(height * 0.46));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(18, 48, 96));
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
    if (QFileInfo::exists(file)) {
        QPixmap pm(file);
        if (!pm.isNull()) return pm;
    }
    return DrawLogo(300, 76);
}

namespace {
struct Glyph {
    QString Text;
    QColor Tile;
};

QIcon glyphIcon(const Glyph &g) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF r(0.5, 0.5, size - 1, size - 1);
        QLinearGradient grad(r.topLeft(), r.bottomLeft());
        grad.setColorAt(0, g.Tile.lighter(125));
        grad.setColorAt(1, g.Tile);
        p.setBrush(grad);
        p.setPen(QPen(g.Tile.darker(140), 1));
        p.drawRoundedRect(r, size * 0.2, size * 0.2);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(qRound(size * (g.Text.size() > 1 ? 0.42 : 0.66)));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, g.Text);
        icon.addPixmap(pm);
    }
    return icon;
}
}  // namespace

QIcon CommandIcon(const QString &name) {
    static const QHash<QString, Glyph> glyphs = {
        {QStringLiteral("ProgramdanCikis1"), {QStringLiteral("⇦"), QColor(170, 40, 40)}},
        {QStringLiteral("TarihKurumDegistir1"), {QStringLiteral("31"), QColor(40, 110, 170)}},
        {QStringLiteral("Parametreler1"), {QStringLiteral("⚙"), QColor(90, 90, 110)}},
        {QStringLiteral("PersonelBilgileri1"), {QStringLiteral("☺"), QColor(40, 140, 90)}},
        {QStringLiteral("BordroHesaplama1"), {QStringLiteral("∑"), QColor(200, 120, 20)}},
        {QStringLiteral("HesapGosterDuzelt1"), {QStringLiteral("✎"), QColor(150, 110, 30)}},
        {QStringLiteral("BordroDokumu1"), {QStringLiteral("☰"), QColor(60, 80, 150)}},
        {QStringLiteral("BankaOdemeListesi1"), {QStringLiteral("⌂"), QColor(20, 120, 120)}},
        {QStringLiteral("NakitCizelgesi1"), {QStringLiteral("₺"), QColor(30, 130, 60)}},
        {QStringLiteral("UcretTahCizelgesi1"), {QStringLiteral("▦"), QColor(110, 70, 150)}},
        {QStringLiteral("PersonelBildirimi1"), {QStringLiteral("✉"), QColor(170, 90, 40)}},
        {QStringLiteral("BtnDbSettings"), {QStringLiteral("⛁"), QColor(70, 100, 130)}},
        {QStringLiteral("DosyalarinBakimi1"), {QStringLiteral("✓"), QColor(60, 130, 60)}},
        {QStringLiteral("BtnDatabaseDelete"), {QStringLiteral("✕"), QColor(180, 50, 50)}},
        {QStringLiteral("BtnKilavuzGoster"), {QStringLiteral("?"), QColor(40, 100, 170)}},
        {QStringLiteral("BtnHakkinda"), {QStringLiteral("i"), QColor(40, 100, 170)}},
    };
    const auto it = glyphs.constFind(name);
    if (it == glyphs.constEnd()) return QIcon();
    return glyphIcon(*it);
}

}  // namespace ShellArt
