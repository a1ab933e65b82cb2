/*
 * Holds a person's tax-base and refund rows in two datasets filtered on KayitNo. KisiyeGec reopens
 * both datasets. For each one that is empty, it inserts a row with preset values and snapshots
 * every column in its THazir. Kaydet posts a row only when it is in Edit or when its inserted
 * values differ from that snapshot. It recomputes the derived columns before posting.
 */
#include "records/VergiKayitlari.h"

#include "storage/EdbTables.h"

TVergiKayitlari::TVergiKayitlari(TEdbDatabase &yearDb)
    : m_matrah(yearDb, QStringLiteral("Matrah")), m_iade(yearDb, QStringLiteral("VergiIade")) {
    m_matrah.SetOnUpdateError(true);
    m_iade.SetOnUpdateError(true);
}

// A person who already has a row leaves Degerler empty, so degisti judges that row by its state
// alone. Otherwise the snapshot takes every column after the defaults are set, including values
// the dataset filled in itself.
void TVergiKayitlari::hazirla(THazir &h, const QVariantMap &degerler) {
    h.Degerler.clear();
    if (!h.Ds->IsEmpty()) return;
    h.Ds->Insert();
    for (auto it = degerler.cbegin(); it != degerler.cend(); ++it) h.Ds->SetValue(it.key(), it.value());
    for (const QString &c : h.Ds->Definition().ColumnNames()) h.Degerler.insert(c, h.Ds->Value(c));
}

// An inserted row counts as changed only if some column moved from its snapshot. For example, a
// new refund row whose KayitTipi is still 0 and GvIadesiVar still true is never posted.
bool TVergiKayitlari::degisti(const THazir &h) const {
    const auto st = h.Ds->state();
    if (st == TEdbDataset::State::Edit) return true;
    if (st != TEdbDataset::State::Insert) return false;
    for (auto it = h.Degerler.cbegin(); it != h.Degerler.cend(); ++it)
        if (h.Ds->Value(it.key()) != it.value()) return true;
    return false;
}

void TVergiKayitlari::KisiyeGec(qint32 kayitNo) {
    const QVariantMap b{{QStringLiteral(":KayitNo"), kayitNo}};
    for (TEdbDataset *ds : {&m_matrah, &m_iade}) {
        ds->Close();
        ds->SetFilter(QStringLiteral("KayitNo = :KayitNo"), b);
        ds->Open();
    }
    hazirla(m_hMatrah, {{QStringLiteral("KayitNo"), kayitNo}});
    hazirla(m_hIade, {{QStringLiteral("KayitNo"), kayitNo},
                      {QStringLiteral("KayitTipi"), 0},
                      {QStringLiteral("GvIadesiVar"), true}});
}

void TVergiKayitlari::Kapat() {
    m_matrah.Close();
    m_iade.Close();
}

void TVergiKayitlari::MatrahDegisti() {
    if (m_matrah.Active()) MatrahToplamlari(m_matrah);
}

// A temporary OnError catches the engine's message during Post, and the previous handler is
// restored before any return. If no message was caught, LastError is used instead.
bool TVergiKayitlari::post(TEdbDataset &ds, QString &hata) {
    QString motor;
    auto eski = ds.OnError;
    ds.OnError = [&motor](const QString &m) { motor = m; };
    const TEdbDataset::Result r = ds.Post();
    ds.OnError = eski;
    if (r == TEdbDataset::Result::Ok) return true;
    hata = r == TEdbDataset::Result::Conflict
               ? QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş; değişiklik iptal edildi.")
               : QStringLiteral("%1 kaydedilemedi: %2").arg(ds.TableName(), motor.isEmpty() ? ds.LastError() : motor);
    return false;
}

// The refund row is not tried when the tax-base post fails. A posted row's snapshot is cleared, so
// it is no longer compared against its defaults.
bool TVergiKayitlari::Kaydet(const TIadeOranlari &oranlar, QString &hata) {
    if (!Acik()) return true;
    if (degisti(m_hMatrah)) {
        MatrahToplamlari(m_matrah);
        if (!post(m_matrah, hata)) return false;
        m_hMatrah.Degerler.clear();
    }
    if (degisti(m_hIade)) {
        VergiIadesiHesapla(m_iade, oranlar);
        if (!post(m_iade, hata)) return false;
        m_hIade.Degerler.clear();
    }
    return true;
}

// An inserted row is reset to its snapshot rather than cancelled, so the new row stays in place.
void TVergiKayitlari::Vazgec() {
    for (THazir *h : {&m_hMatrah, &m_hIade}) {
        if (h->Ds->state() == TEdbDataset::State::Insert)
            for (auto it = h->Degerler.cbegin(); it != h->Degerler.cend(); ++it) h->Ds->SetValue(it.key(), it.value());
        else
            h->Ds->Cancel();
    }
}
