#pragma once
// Family members of the persons ("Aileler") and the data of the patient
// referral form: the person's insured days and earnings of the months of
// this year and the year before, collected into the work table "xPrimler".
//
// The person list is read-only and can be narrowed by first name and
// surname; the family rows follow the current person. A person without
// family rows gets a row for themself ("Kendisi") as soon as they become
// current, stored when the clerk moves on.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "storage/EdbDataSource.h"
#include "storage/EdbDataset.h"

class TEdbModule;

class TAileKayitlari {
public:
    TAileKayitlari(TEdbDatabase &yearDb, const QDate &islemTarihi);

    static QStringList Yakinliklar();  // Kendisi, Eşi, Oğlu, Kızı, Annesi, Babası
    static QString Kendisi() { return QStringLiteral("Kendisi"); }

    TEdbDataset &Kisiler() { return m_kisiler; }
    TEdbDataset &Aile() { return m_aile; }
    TEdbDataSource &KisiKaynak() { return m_kisiKaynak; }
    TEdbDataSource &AileKaynak() { return m_aileKaynak; }

    void Open();  // throws EdbError
    // Stores a pending family row, then closes both tables.
    void Close();
    // Re-reads both tables, keeping the current person and row where they still exist.
    void Guncelle();

    // Persons whose first name and surname begin with the texts (Turkish,
    // case-insensitive; empty texts: all).
    void Ara(const QString &adi, const QString &soyadi);
    // Another person: the pending family row is stored first (false, and
    // the person stays, when it is refused).
    bool KisiyeGit(int row);

    // A new family row after the others (next free number).
    void YeniSatir();
    // Fills the current row with the person's own data, as for "Kendisi".
    void KendisiniDoldur();
    // Stores the current row when new or changed; a row whose name is empty
    // is removed instead. False when refused (OnError had the reason).
    bool Kaydet();
    // Removes the current family row at once.
    bool Sil();
    std::function<void(const QString &)> OnError;

    // The identity number of a family row (its position in Aile(), or the
    // row being edited with -1) fails the check: the reason, else empty.
    // Such a number is stored all the same, only marked.
    QString KimlikUyarisi(int row) const;

    // Referral data of the current person into xPrimler: ledger months with
    // insured earnings of every person record that carries the same
    // identity number, this year up to the processing month (for contract
    // personnel before it), and all months of the previous year when its
    // database exists (`module` and `oncekiYilDizini` given). Errors end a
    // step silently, keeping what was collected. Returns the work rows.
    int SevkHazirla(TEdbModule *module = nullptr, const QString &oncekiYilDizini = QString());
    // The referral summary: one row per year and month of account, latest
    // first, days and earnings summed.
    static QString OzetSql();

private:
    void aileOku();
    void kendiSatiri();
    int yilSatirlari(TEdbDatabase &db, int yil, int ayKosulu);
    void hata(const QString &m) const;

    TEdbDatabase &m_db;
    QDate m_tarih;
    TEdbDataset m_kisiler;
    TEdbDataset m_aile;
    TEdbDataSource m_kisiKaynak;
    TEdbDataSource m_aileKaynak;
    TDataSubscription m_kisiIzi;
    int m_okunanNo = -1;
    bool m_okunuyor = false;
};
