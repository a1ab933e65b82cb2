#pragma once
// The tax-base row (Matrah) and the refund row (VergiIade) of the current
// person. A person without one sees a new row, stored only once something in
// it changed; saving recalculates the derived columns first.
#include <QVariantMap>

#include "components/VergiKurallari.h"
#include "storage/EdbDataset.h"

class TVergiKayitlari {
public:
    explicit TVergiKayitlari(TEdbDatabase &yearDb);

    TEdbDataset &Matrah() { return m_matrah; }
    TEdbDataset &Iade() { return m_iade; }

    void KisiyeGec(qint32 kayitNo);  // throws EdbError
    void Kapat();
    bool Acik() const { return m_matrah.Active(); }

    // After a base of a month was typed: the cumulative totals again.
    void MatrahDegisti();
    // Stores what changed: the tax bases after their totals, the refund row
    // after its rate. False with the reason.
    bool Kaydet(const TIadeOranlari &oranlar, QString &hata);
    void Vazgec();

private:
    struct THazir {
        TEdbDataset *Ds;
        QVariantMap Degerler;  // of a prepared new row
    };
    void hazirla(THazir &h, const QVariantMap &degerler);
    bool degisti(const THazir &h) const;
    bool post(TEdbDataset &ds, QString &hata);

    TEdbDataset m_matrah;
    TEdbDataset m_iade;
    THazir m_hMatrah{&m_matrah, {}};
    THazir m_hIade{&m_iade, {}};
};
