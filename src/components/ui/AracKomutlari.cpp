/*
 * Builds named toolbar actions. The two shorter Ekle forms pass an empty icon name, and the first
 * also an empty shortcut, to the full form. The full form adds the action, sets its tip and
 * optional shortcut, connects its work and records it under its name. Bul looks an action up on
 * the toolbar itself, by object name.
 */
#include "components/ui/AracKomutlari.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>

TAracKomutlari::TAracKomutlari(QToolBar *arac, QObject *alici, QHash<QString, QAction *> *kayit)
    : m_arac(arac), m_alici(alici), m_kayit(kayit) {}

QAction *TAracKomutlari::Ekle(const QString &ad, const QString &metin, const QString &ipucu, std::function<void()> is) {
    return Ekle(ad, QString(), metin, ipucu, QKeySequence(), std::move(is));
}

QAction *TAracKomutlari::Ekle(const QString &ad, const QString &metin, const QString &ipucu, const QKeySequence &tus,
                              std::function<void()> is) {
    return Ekle(ad, QString(), metin, ipucu, tus, std::move(is));
}

QAction *TAracKomutlari::Ekle(const QString &ad, const QString &simge, const QString &metin, const QString &ipucu,
                              const QKeySequence &tus, std::function<void()> is) {
    // An empty icon name gives a text-only action; otherwise the icon comes from the current icon
    // theme.
    QAction *a = simge.isEmpty() ? m_arac->addAction(metin) : m_arac->addAction(QIcon::fromTheme(simge), metin);
    a->setObjectName(ad);
    a->setToolTip(ipucu);
    if (!tus.isEmpty()) {
        a->setShortcut(tus);
        // A window shortcut fires anywhere in the window that holds the toolbar, not only while
        // the toolbar has focus.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // m_alici is the connection's context, so the work stops being called once that object is
    // destroyed.
    QObject::connect(a, &QAction::triggered, m_alici, std::move(is));
    // A second action with the same name replaces the first in the record, though both stay on the
    // toolbar.
    if (m_kayit) m_kayit->insert(ad, a);
    return a;
}

QAction *TAracKomutlari::Bul(const QToolBar *arac, const QString &ad) {
    // Returns the first match in toolbar order; the name comparison is case-sensitive.
    for (QAction *a : arac->actions())
        if (a->objectName() == ad) return a;
    return nullptr;
}
