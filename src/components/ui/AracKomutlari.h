#pragma once
// The toolbar commands of the data windows, set up one way: an action named so
// that tests and lookups find it, its tip, an optional window-wide shortcut and
// the work it runs.
#include <QHash>
#include <QKeySequence>
#include <QString>
#include <functional>

class QAction;
class QObject;
class QToolBar;

class TAracKomutlari {
public:
    // alici owns the connections (they end with it); kayit, when given, keeps
    // each action under its name for the window's own lookups.
    TAracKomutlari(QToolBar *arac, QObject *alici, QHash<QString, QAction *> *kayit = nullptr);

    QAction *Ekle(const QString &ad, const QString &metin, const QString &ipucu, std::function<void()> is);
    QAction *Ekle(const QString &ad, const QString &metin, const QString &ipucu, const QKeySequence &tus,
                  std::function<void()> is);
    // simge is a theme icon name.
    QAction *Ekle(const QString &ad, const QString &simge, const QString &metin, const QString &ipucu,
                  const QKeySequence &tus, std::function<void()> is);

    // The command of that name on the toolbar, or null.
    static QAction *Bul(const QToolBar *arac, const QString &ad);

private:
    QToolBar *m_arac;
    QObject *m_alici;
    QHash<QString, QAction *> *m_kayit;
};
