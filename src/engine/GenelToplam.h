#pragma once
// Run totals: summed over every ledger row a run writes and stored at its end
// as the month's row of NakitTop (xNakitTop for a trial run).
#include <QSqlDatabase>
#include <QString>
#include <array>

#include "engine/HesapKolonlari.h"
#include "engine/HesapSatiri.h"
#include "params/HesapAyarlari.h"

class TGenelToplam {
public:
    // Stored values are rounded with these settings.
    explicit TGenelToplam(const THesapAyarlari &ayar) : m_ayar(ayar) {}

    void GenelToplamiSifirla();
    // Adds a ledger row that has just been stored.
    void GenelToplamaEkle(const TDefterSatiri &satir);
    // Counts a person for whom at least one row was stored; `emekli` is judged
    // on the person's last row.
    void KisiSay(bool emekli);
    // Finds or appends the row (IslemAyi, IslemTipi) of `tablo` and writes
    // every column. Throws EdbError.
    void GenelToplamiKaydet(QSqlDatabase db, const QString &tablo, int islemAyi, int islemTipi) const;

    // Stored value of a NakitTop column (rounded as stored).
    double Deger(const QString &kolon) const;

    // The name of a total that is no finite amount; empty when all are.
    QString SonluOlmayanToplam() const;

    int PerSayisi = 0;
    int EmkSayisi = 0;

private:
    THesapAyarlari m_ayar;
    std::array<double, Df::Sayisi> m_toplam{};  // same-name sums
    double m_ucrSozlesmeli = 0, m_ucrUcretli = 0, m_ucrUstaOgrt = 0, m_fazlaMesai = 0;
    double m_aylikTutari = 0, m_isciAyligi = 0;
    long long m_sigGun = 0, m_emkGun = 0;
    double m_emkKesMatrahi = 0, m_emkKesDevlet = 0, m_emkKesSahis = 0, m_emkKesTop = 0;
    double m_emkKisaVadeli = 0, m_emkPrimiDevlet = 0, m_emkPrimiSahis = 0;
};
