/*
 * Holds the helpers the record windows share. Ac turns an EdbError into a message, Izle passes on
 * only row and current-row changes, and Kapat tears down in a fixed order.
 */
#include "records/ui/KayitPenceresi.h"

#include <QWidget>

#include "storage/EdbModule.h"

namespace KayitPenceresi {

void Ac(const std::function<void()> &ac, const std::function<void(const QString &)> &hata) {
    try {
        ac();
    } catch (const EdbError &e) {
        hata(e.Message);
    }
}

TDataSubscription Izle(TDataNotifier &kaynak, std::function<void()> goster) {
    return kaynak.Subscribe([goster = std::move(goster)](TDataChange c, const QString &) {
        if (c == TDataChange::Rows || c == TDataChange::Current) goster();
    });
}

void Kapat(QWidget *pencere, std::initializer_list<TDataSubscription *> izler, const std::function<void()> &kapat) {
    // Only direct children are deleted; their own children go with them.
    qDeleteAll(pencere->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    for (TDataSubscription *iz : izler) iz->Reset();
    if (kapat) kapat();
}

}  // namespace KayitPenceresi
