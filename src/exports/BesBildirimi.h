#pragma once
// The private-pension notification: the members of one pension company who
// had a contribution withheld in the month's calculation, written into that
// company's workbook. No widgets.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "components/Secim.h"
#include "components/Turler.h"
#include "exports/CalismaKitabi.h"
#include "reports/RaporVerisi.h"

class TEdbModule;

struct TBesFirmasi {
    QString Adi;
    QString Sablon;     // template workbook in the program data folder
    QString Numaralar;  // company numbers proposed
};
// Vakıf (index 0) and Ziraat (index 1), in the list's order.
const QList<TBesFirmasi> &BesFirmalari();

class TBesBildirimiIslem {
public:
    TBesBildirimiIslem(TEdbModule &module, QString prgDataDir, QDate islemTarihi);

    // The caller's selection (its list type and kind are used).
    TListeSinirlari Secim{0, 0, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};

    // The company numbers of the edit: whole numbers separated by commas.
    // False with `Hata` for anything else (also an empty text).
    bool NumaralariOku(const QString &metin, QList<qint64> &numaralar);
    // The members in order. False with `Hata`; throws nothing.
    bool UyeleriOku(const QString &numaralar);
    TRaporTablosu Uyeler;
    QString SonSorgu;

    // The members' cells of the company's layout.
    void Doldur(int firma, TCalismaKitabi &kitap) const;
    // Members whose identity number, IBAN or name the company would not
    // take, each with the reason.
    QStringList Denetle() const;
    // Template (a new workbook when it is missing) and cells; false with
    // `Hata` for a member `Denetle` names or a damaged template.
    bool Hazirla(int firma, TCalismaKitabi &kitap);
    // Members, workbook and save in one step (the command-line tool).
    bool Yaz(int firma, const QString &numaralar, const QString &yol);

    QString Hata;

private:
    TEdbModule &m_module;
    QString m_prgDataDir;
    QDate m_islemTarihi;
};
