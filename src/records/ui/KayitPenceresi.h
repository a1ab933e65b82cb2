#pragma once
// The steps the record windows take alike around their data: open it with a
// database error shown rather than thrown through Qt, follow its changes, and
// close in an order that leaves no control reading a member already gone.
#include <QString>
#include <functional>
#include <initializer_list>

#include "components/DataLinks.h"

class QWidget;

namespace KayitPenceresi {
// Runs `ac`; a database error goes to `hata` and the window opens on what it has.
void Ac(const std::function<void()> &ac, const std::function<void(const QString &)> &hata);
// `goster` runs whenever the rows or the current row of `kaynak` change.
[[nodiscard]] TDataSubscription Izle(TDataNotifier &kaynak, std::function<void()> goster);
// The window's controls go first, while the members they read still exist;
// then the subscriptions end and `kapat` closes the data.
void Kapat(QWidget *pencere, std::initializer_list<TDataSubscription *> izler, const std::function<void()> &kapat);
}  // namespace KayitPenceresi
