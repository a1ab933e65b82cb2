#pragma once
// The monthly premium document: the workplace record (`SskBil`), the
// per-person summary of the month's ledger rows, the document totals and
// the three workbooks uploaded to the declaration systems. No widgets: the
// window and the command-line tool both work through this class.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "components/Turler.h"
#include "exports/CalismaKitabi.h"
#include "params/HesapAyarlari.h"
#include "reports/RaporVerisi.h"
#include "storage/EdbTables.h"

class TEdbModule;

struct TPrimBelgesiAyarlari {
    QString PrgDataDir;  // ends with "/"
    QDate IslemTarihi;
    TListeSinirlari Secim;  // kind of operation, list type and sort order
    THesapAyarlari Hesap;   // the default rounding
};

// The missing-day reasons by code.
const QStringList &EksikGunNedenleri();

class TPrimBelgesiIslem {
public:
    enum class Bildirge { EBildirge, EBildirge2, EMuhtasar };

    TPrimBelgesiIslem(TEdbModule &module, TPrimBelgesiAyarlari ayarlar);

    // The premium kinds list: item 0 names the selection's kind.
    QStringList PrimTurleri() const;
    int PrimTuru = 0;

    // Reads the workplace row, adding it with the default rates when the
    // table is empty. Throws EdbError.
    void IsyeriAc();
    // Writes `Isyeri` back to the single row. Throws EdbError.
    void IsyeriKaydet();
    QVariantMap Isyeri;

    // The summary: one row per selected person with a positive insurance
    // base in the month's ledger rows of the premium kind. Throws EdbError.
    void OzetAc();
    TRaporTablosu Ozet;
    // The summary's columns the clerk sees, in order, with their headings.
    struct TOzetKolonu {
        QString Alan;
        QString Baslik;
    };
    static const QList<TOzetKolonu> &OzetKolonlari();
    QString SonSorgu;

    // Document totals, bases and premiums into `Isyeri`, then stored.
    void Hesapla();

    // What would make a declaration wrong; empty when it may be written.
    QStringList Denetle() const;

    // The workbook's cells from the summary and the workplace row.
    void Doldur(Bildirge tur, TCalismaKitabi &kitap) const;

    static QString SablonAdi(Bildirge tur);
    // The save dialog's proposal: the file name and the default extension
    // (".xls", or ".xlsx" when the template is missing).
    struct TOneri {
        QString Ad;
        QString Uzanti;
        QString Filtre;
        bool SablonVar = false;
    };
    TOneri Oneri(Bildirge tur) const;

    // Checks, reads the template (a new workbook when it is missing) and
    // fills the cells. False with `Hata` (a Turkish message, the list of
    // wrong data or a damaged template).
    bool Hazirla(Bildirge tur, TCalismaKitabi &kitap);
    // Saves the workbook; for E-Muhtasar also the tab-separated text of the
    // worksheet without its first row under the name with ".txt" appended.
    bool Kaydet(Bildirge tur, const TCalismaKitabi &kitap, const QString &yol);
    // Hazirla and Kaydet in one step, for the command-line tool.
    bool Yaz(Bildirge tur, const QString &yol);

    QString Hata;

private:
    QString IsyeriNo() const;
    QString Deger(const char *alan) const { return Isyeri.value(QString::fromLatin1(alan)).toString().trimmed(); }

    TEdbModule &m_module;
    TPrimBelgesiAyarlari m_ayar;
};
