#pragma once
// Reviewing a run: the ledger rows of the processing month and one kind of
// calculation for the persons ticked in the selection, one entry per row;
// corrections of the tax and premium amounts, deletion of rows, and the
// month's totals row rebuilt from the rows as they now stand.
//
// Every write (a correction, a deletion, the rebuild) holds the year's lock
// and is one transaction of its own: a correction the clerk stored is never
// lost with a later failure, and a year that a run, an import or a year end
// holds refuses it with that holder's name.
#include <QString>
#include <QStringList>

#include "params/HesapAyarlari.h"
#include "storage/EdbDataSource.h"
#include "storage/EdbDataset.h"
#include "storage/EdbTables.h"

class TEdbModule;

class THesapGosterLogic {
public:
    // `secim` names the list type (permanent or trial tables), the kind of
    // calculation and the sort order; `ayar` rounds the rebuilt totals.
    THesapGosterLogic(TEdbModule &module, const THesapAyarlari &ayar, int islemAyi, const TListeSinirlari &secim);
    ~THesapGosterLogic();
    THesapGosterLogic(const THesapGosterLogic &) = delete;
    THesapGosterLogic &operator=(const THesapGosterLogic &) = delete;

    // The columns a clerk may correct.
    static const QStringList &DuzeltilebilirAlanlar();

    // Opens the navigation list and the first entry's row. Throws EdbError.
    void Ac();
    // Discards an unsaved correction, rebuilds the totals when asked, closes.
    // Returns false with Hata set when the rebuild was refused or failed.
    bool Kapat(bool toplamlariGuncelle);

    // The navigation list (read-only entries: KayitNo, HesapAyi, PerAdi,
    // Soyadi, ...) and the ledger row of its current entry.
    TEdbQueryList &Liste() { return m_liste; }
    TEdbDataset &Satir() { return m_satir; }
    TEdbDataSource &SatirKaynak() { return m_satirKaynak; }
    int KayitSayisi() const { return m_liste.RowCount(); }

    // Moving discards an unsaved correction.
    void Ilk();
    void Onceki();
    void Sonraki();
    void Son();
    void Git(int girdi);

    // A correction of one of DuzeltilebilirAlanlar(); false for other columns.
    bool Duzelt(const QString &alan, const QVariant &deger);
    // Stores the correction with the recomputed totals of the row. Nothing to
    // store gives Ok. Conflict: another user changed or deleted the row since
    // it was read; the correction is dropped and the row re-read.
    TEdbDataset::Result Kaydet();
    // Deletes the current entry's ledger row and re-reads the list.
    TEdbDataset::Result Sil();
    // Discards the correction, re-reads the list and the row.
    void Guncelle();
    // Rebuilds the month's totals row (NakitTop or xNakitTop) from the rows
    // of the list, as a run builds it. False with Hata set when refused.
    bool ToplamlariGuncelle();

    QString DefterTablosu() const { return m_defter; }
    QString ToplamTablosu() const { return m_nakitTop; }
    QString Hata;

private:
    bool gunlugeYaz(const QString &aciklama);
    void satiriAc();
    QString siralama() const;

    TEdbModule &m_module;
    THesapAyarlari m_ayar;
    int m_ay;
    TListeSinirlari m_secim;
    bool m_deneme;
    QString m_defter, m_nakitTop, m_listeSor;
    TEdbQueryList m_liste;
    TEdbDataset m_satir;
    TEdbDataSource m_satirKaynak;
    TDataSubscription m_listeIzleme;
    bool m_aciliyor = false;
};
