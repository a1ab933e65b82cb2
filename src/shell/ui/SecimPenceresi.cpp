/*
 * Opens the selection window for the open year and makes a confirmed choice the program's current
 * selection.
 */
#include "shell/ui/SecimPenceresi.h"

#include <QMessageBox>

#include "components/Globals.h"
#include "records/ui/fListeSor.h"
#include "storage/EdbTables.h"

std::optional<TListeSinirlari> SecimPenceresiGoster(QWidget *parent, TSecimBaslangici baslangic) {
    if (!EdbModule || EdbModule->DBYearDir.DatabaseName().isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), QStringLiteral("Önce kurum ve tarih seçilmelidir."));
        return std::nullopt;
    }
    // The last flag is true only when the payroll command starts the window.
    const std::optional<TListeSinirlari> secim =
        ListeSorGoster(parent, EdbModule->DBYearDir, ListeSinirlari, Globals::IslemTarihi.date(),
                       baslangic == TSecimBaslangici::BordroHesaplama);
    // The confirmed choice becomes the program's current selection.
    if (secim) ListeSinirlari = *secim;
    return secim;
}
