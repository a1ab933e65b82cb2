#pragma once
// Court orders that withhold part of a person's pay ("IcraKes"): enforcement
// debts (KesintiTipi 0), which run until Kesilecek has been collected, and
// alimony (1), which runs without end. The window shows one person of
// "Person" at a time and one of that person's orders; moving, the new
// order's values, the checks before storing and deleting live here.
//
// The calculation run writes the month cells, KesTutari, IslemTipi and
// KesToplam of these rows; this class only keeps what the clerk types
// consistent with what the run expects.
#include <QString>
#include <QStringList>
#include <functional>

#include "params/HesapAyarlari.h"
#include "storage/EdbDataSource.h"
#include "storage/EdbDataset.h"

class TIcraKesintileri {
public:
    TIcraKesintileri(TEdbDatabase &yearDb, const THesapAyarlari &ayar);

    // "İcra Kesintisi", "Nafaka Kes." (stored as the position).
    static QStringList KesintiTipleri();
    // The four withholding fields, one per kind of payment, in window order.
    static QStringList KesintiAlanlari();  // AylikKes, UcretKes, IkramKes, GunlukKes
    // An enforcement order may have withheld this much above its total: the
    // run lets a month's amount stand when it passes the rest by no more.
    static constexpr double AsimPayi = 5;

    TEdbDataset &Kisiler() { return m_kisiler; }
    TEdbDataset &Kesintiler() { return m_kesintiler; }
    TEdbDataSource &KisiKaynak() { return m_kisiKaynak; }
    TEdbDataSource &KesintiKaynak() { return m_kesintiKaynak; }

    void Open();  // throws EdbError
    void Close();
    QString KayitSayisi() const;  // "35 kayıt var"
    int KayitNo() const;          // current person, 0 with none

    // Among the persons; the current order's unsaved changes are dropped.
    void KisiyeGit(int row);
    // The typed person number (not a number: 0); the current person stays
    // when no person has it.
    bool KayitNoyaGit(const QString &typed);
    // Among the current person's orders, dropping unsaved changes.
    void KesintiyeGit(int row);
    // The typed order number: that order becomes current, or a new one is
    // started (with the next free number, not the typed one).
    void SiraNoyaGit(const QString &typed);
    // Starts a new order of the current person: next free number, type 0,
    // 0,25 from monthly pay and from wages. Stored only by Kaydet.
    void YeniKesinti();

    // Reasons the current order cannot be stored, one a line; empty when none.
    QString Denetle() const;
    // Stores the current order when new or changed: Kesilecek emptied for
    // alimony and rounded for enforcement, KesToplam the rounded sum of the
    // 48 month cells. False when refused (the reason went to OnError) or
    // when another user changed the row (re-read).
    bool Kaydet();
    // Deletes the current order and renumbers the person's later orders so
    // that they stay 1..n, in one transaction; false with no order or on an
    // error (then nothing changed).
    bool Sil();
    std::function<void(const QString &)> OnError;

    // Sum of the month cells of the current row (empty counts 0), unrounded.
    double AyToplami() const;

private:
    void kesintileriOku();
    void iptal();
    void hata(const QString &m) const;

    TEdbDatabase &m_db;
    THesapAyarlari m_ayar;
    TEdbDataset m_kisiler;
    TEdbDataset m_kesintiler;
    TEdbDataSource m_kisiKaynak;
    TEdbDataSource m_kesintiKaynak;
    TDataSubscription m_kisiIzi;
    int m_okunanNo = -1;  // the person whose orders are read
};
