#include "shell/ui/SecimPenceresi.h"

#include <QMessageBox>

#include "components/Globals.h"
#include "records/ui/fListeSor.h"
#include "storage/EdbTables.h"

std::optional<TSecim> SecimPenceresiGoster(QWidget *parent, TSecimBaslangici baslangic) {
    if (!EdbModule || EdbModule->DBYearDir.DatabaseName().isEmpty()) {
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), QStringLiteral("Önce kurum ve tarih seçilmelidir."));
        return std::nullopt;
    }
    if (!ListeSorGoster(parent, EdbModule->DBYearDir, Globals::IslemTarihi.date(),
                        baslangic == TSecimBaslangici::BordroHesaplama))
        return std::nullopt;
    const TListeSinirlari &l = ListeSinirlari;
    return TSecim{l.IlkKayitNo, l.SonKayitNo, l.IslemTipi, l.ListeTipi, l.KadroTipi, l.SigortaTipi};
}
