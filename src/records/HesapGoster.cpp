/*
 * Drives the review of a run through two linked views: a read-only query list of ledger entries
 * for the ticked persons, and an editable dataset holding the single ledger row of the current
 * entry. A subscription reopens that row whenever the list's current entry or its rows change.
 * Duzelt puts a correction into the dataset. Kaydet recomputes the row's derived totals and posts
 * them under the year lock, in one transaction with a run-log entry; Sil deletes the same way.
 * ToplamlariGuncelle re-sums the listed rows into the month's totals table. m_aciliyor stops the
 * subscription while Guncelle reopens the list, so the row opens only once, after the position is
 * restored.
 */
#include "records/HesapGoster.h"

#include <QMap>
#include <QSqlRecord>
#include <optional>

#include "components/Yuvarlama.h"
#include "engine/GenelToplam.h"
#include "engine/HesapKolonlari.h"
#include "engine/HesapSatiri.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbModule.h"
#include "storage/YilKilidi.h"

namespace {
const QString kKilitAdi = QStringLiteral("Hesap düzeltme");

double f(const TEdbDataset &ds, const char *alan) { return ds.Value(QLatin1String(alan)).toDouble(); }

double topla(const TEdbDataset &ds, std::initializer_list<const char *> alanlar) {
    double t = 0;
    // Floating-point sums depend on order, so the fields are added exactly in the order the caller
    // lists them.
    for (const char *a : alanlar) t += f(ds, a);  // left to right, as written
    return t;
}
}  // namespace

THesapGosterLogic::THesapGosterLogic(TEdbModule &module, const THesapAyarlari &ayar, int islemAyi,
                                     const TListeSinirlari &secim)
    : m_module(module),
      m_ayar(ayar),
      m_ay(islemAyi),
      m_secim(secim),
      m_deneme(secim.Deneme()),
      m_defter(TableName(Tbl::Defter, m_deneme)),
      m_nakitTop(TableName(Tbl::NakitTop, m_deneme)),
      m_listeSor(TableName(Tbl::ListeSor, m_deneme)),
      m_liste(module.DBYearDir),
      m_satir(module.DBYearDir, m_defter),
      m_satirKaynak(m_satir) {
    m_satir.SetOnUpdateError(true);
    // Whoever moves the list (the buttons, the data list) brings the row along.
    m_listeIzleme = m_liste.Subscribe([this](TDataChange c, const QString &) {
        // While Guncelle reopens the list, rows are not opened here; Guncelle opens the row itself
        // afterwards.
        if (!m_aciliyor && (c == TDataChange::Current || c == TDataChange::Rows)) satiriAc();
    });
}

THesapGosterLogic::~THesapGosterLogic() = default;

const QStringList &THesapGosterLogic::DuzeltilebilirAlanlar() {
    static const QStringList l{"GelirVergisi",   "DamgaVergisi",  "SigGunSayisi",   "IssizKesDevlet",
                               "IssizKesSahis",  "SigKisaVadeli", "SigPrimiDevlet", "SigPrimiSahis",
                               "SagPrimiDevlet", "SagPrimiSahis", "GvIadesi",       "IadeVergisi"};
    return l;
}

QString THesapGosterLogic::siralama() const {
    // IndexNo 1 sorts by surname, 2 by staff type then surname, 3 by first name, and anything else
    // by record number. KayitNo and HesapAyi always close the order, so a person's rows stay
    // together in month order.
    switch (m_secim.IndexNo) {
    case 1: return QStringLiteral("Ucr.Soyadi, Ucr.PerAdi, Ucr.KayitNo, Ucr.HesapAyi");
    case 2: return QStringLiteral("Ucr.KadroTipi, Ucr.Soyadi, Ucr.PerAdi, Ucr.KayitNo, Ucr.HesapAyi");
    case 3: return QStringLiteral("Ucr.PerAdi, Ucr.Soyadi, Ucr.KayitNo, Ucr.HesapAyi");
    default: return QStringLiteral("Ucr.KayitNo, Ucr.HesapAyi");
    }
}

void THesapGosterLogic::Ac() {
    // One entry per ledger row: a person with rows for several months of a
    // difference sees and corrects each row. A person ticked twice in the
    // list is still one person, as for the run.
    m_liste.SetSql(QStringLiteral("SELECT Ucr.KayitNo, Ucr.HesapAyi, Ucr.IslemAyi, Ucr.IslemTipi, Ucr.PerAdi, "
                                  "Ucr.Soyadi, Ucr.KadroTipi, Ucr.SigortaTipi FROM %1 AS Ucr "
                                  "WHERE Ucr.KayitNo IN (SELECT KayitNo FROM %2 WHERE Selected = TRUE) "
                                  "AND Ucr.IslemAyi = :IslemAyi AND Ucr.IslemTipi = :IslemTipi ORDER BY %3")
                       .arg(Q(m_defter), Q(m_listeSor), siralama()),
                   {{QStringLiteral(":IslemAyi"), m_ay}, {QStringLiteral(":IslemTipi"), int(m_secim.IslemTipi)}});
    m_liste.Open();  // the subscription opens the row
}

void THesapGosterLogic::satiriAc() {
    // Any unsaved correction of the previous row is discarded before the filter moves.
    m_satir.Cancel();
    const int cur = m_liste.CurrentRow();
    // An empty list closes the row view instead of leaving the previous row on show.
    if (cur < 0) {
        m_satirKaynak.Close();
        return;
    }
    QVariantMap b{{QStringLiteral(":KayitNo"), m_liste.ValueAt(cur, QStringLiteral("KayitNo"))},
                  {QStringLiteral(":IslemAyi"), m_ay},
                  {QStringLiteral(":IslemTipi"), int(m_secim.IslemTipi)}};
    QString kosul = QStringLiteral("KayitNo = :KayitNo AND IslemAyi = :IslemAyi AND IslemTipi = :IslemTipi");
    const QVariant hesapAyi = m_liste.ValueAt(cur, QStringLiteral("HesapAyi"));
    // A null HesapAyi needs IS NULL, because "= NULL" matches nothing in SQL.
    if (hesapAyi.isNull()) {
        kosul += QStringLiteral(" AND HesapAyi IS NULL");
    } else {
        kosul += QStringLiteral(" AND HesapAyi = :HesapAyi");
        b.insert(QStringLiteral(":HesapAyi"), hesapAyi);
    }
    m_satirKaynak.SetBaseFilter(kosul, b);
    m_satirKaynak.Open();
}

void THesapGosterLogic::Ilk() { Git(0); }
void THesapGosterLogic::Onceki() { Git(m_liste.CurrentRow() - 1); }
void THesapGosterLogic::Sonraki() { Git(m_liste.CurrentRow() + 1); }
void THesapGosterLogic::Son() { Git(m_liste.RowCount() - 1); }

void THesapGosterLogic::Git(int girdi) {
    // Out-of-range targets are ignored; for example Sonraki on the last entry does nothing.
    if (girdi < 0 || girdi >= m_liste.RowCount()) return;
    // An unsaved correction is dropped, also when the entry stays.
    m_satir.Cancel();
    // Staying on the same entry fires no list change, so the row view is told directly to show the
    // stored values again.
    if (girdi == m_liste.CurrentRow())
        m_satirKaynak.Changed();
    else
        m_liste.SetCurrentRow(girdi);
}

bool THesapGosterLogic::Duzelt(const QString &alan, const QVariant &deger) {
    bool uygun = false;
    // Columns are matched without regard to case; any other column is refused, and so is every
    // column when no row is open.
    for (const QString &a : DuzeltilebilirAlanlar()) uygun = uygun || a.compare(alan, Qt::CaseInsensitive) == 0;
    if (!uygun || m_satir.IsEmpty()) return false;
    m_satir.SetValue(alan, deger);
    m_satirKaynak.Notify(TDataChange::Field, alan);
    return true;
}

TEdbDataset::Result THesapGosterLogic::Kaydet() {
    Hata.clear();
    // Nothing being edited, or no field changed, counts as a successful save.
    if (m_satir.state() != TEdbDataset::State::Edit || !m_satir.Modified()) return TEdbDataset::Result::Ok;
    TEdbDataset &r = m_satir;
    // A correction is an amount as the ledger keeps it: whole kuruş.
    for (const QString &alan : DuzeltilebilirAlanlar()) {
        // SigGunSayisi is a count of days and IadeVergisi a rate, so only the remaining columns
        // must be whole kuruş.
        if (alan == QLatin1String("SigGunSayisi") || alan == QLatin1String("IadeVergisi")) continue;  // days, rate
        const QVariant v = r.Value(alan);
        // Example: 12.345 is refused, and the message shows it as 12,345 with a comma as the
        // decimal sign.
        if (!v.isNull() && !KurusMu(v.toDouble())) {
            Hata = QStringLiteral(
                       "%1 düzeltmesi kuruştan küçük basamak içeriyor (%2): tutarlar en çok iki "
                       "ondalıkla yazılır.")
                       .arg(alan, QString::number(v.toDouble(), 'g', 12).replace(u'.', u','));
            return TEdbDataset::Result::Error;
        }
    }
    // The derived amounts follow the corrected ones, added in their order and
    // freed of the binary residue of the additions; no other column is
    // recalculated.
    const double sigKesDevlet = topla(r, {"SigPrimiDevlet", "SagPrimiDevlet", "SigKisaVadeli"});
    const double sigKesSahis = topla(r, {"SigPrimiSahis", "SagPrimiSahis"});
    const double sigKesTop = sigKesDevlet + sigKesSahis;
    const double issizKesTop = topla(r, {"IssizKesDevlet", "IssizKesSahis"});
    // The employer's insurance and unemployment shares count as earnings as well as deductions:
    // hak adds SigKesDevlet and IssizKesDevlet, and kes subtracts them again within SigKesTop and
    // IssizKesTop.
    const double hak =
        topla(r, {"UcretToplami", "EkHizTaz",       "SendikaTaz",   "YabDilTaz",      "AileYardimi", "CocukYardimi",
                  "YemekParasi",  "EkGidaParasi",   "VasitaParasi", "YipranmaPrimi",  "Ikramiye",    "EkOdeme",
                  "KiraYardimi",  "YakacakYardimi", "KokuYardimi",  "SendikaYardimi", "IzinParasi",  "TemizlikParasi",
                  "GiyimParasi",  "SosyalYardim",   "BayramParasi"}) +
        sigKesDevlet + f(r, "IssizKesDevlet");
    const double kes = f(r, "DamgaVergisi") + f(r, "GelirVergisi") + sigKesTop + issizKesTop +
                       topla(r, {"SendikaKes", "BesKes", "EczaneKes", "NafakaKes", "AskBorcu", "KiraKes", "IcraKes",
                                 "CezaKes", "KisiBorcu"});
    // Written before the lock is taken, so the recomputed totals stay visible with the typed
    // correction even when the lock is refused.
    r.SetValue(QStringLiteral("SigKesDevlet"), KurusaYuvarla(sigKesDevlet));
    r.SetValue(QStringLiteral("SigKesSahis"), KurusaYuvarla(sigKesSahis));
    r.SetValue(QStringLiteral("SigKesTop"), KurusaYuvarla(sigKesTop));
    r.SetValue(QStringLiteral("IssizKesTop"), KurusaYuvarla(issizKesTop));
    r.SetValue(QStringLiteral("HakToplami"), KurusaYuvarla(hak));
    r.SetValue(QStringLiteral("KesToplami"), KurusaYuvarla(kes));
    // The net is taken from the unrounded sums and rounded once: hak 1000.104 and kes 200.051 give
    // 800.05.
    r.SetValue(QStringLiteral("NetOdenen"), KurusaYuvarla(hak - kes));

    std::optional<TYilKilidi> kilit;
    try {
        // The lock lives in kilit until this method returns, so it covers the post and the log
        // entry.
        kilit.emplace(m_module, kKilitAdi);
    } catch (const EdbError &e) {
        // The typed correction stays in the window for another try.
        Hata = e.Message;
        return TEdbDataset::Result::Error;
    }
    const qint32 kayitNo = m_satir.Value(QStringLiteral("KayitNo")).toInt();
    TEdbDataset::Result sonuc;
    bool gunlukYazilamadi = false;
    {
        // Leaving this block without Commit leaves the post and the log entry uncommitted
        // together.
        TEdbTransaction islem(m_module.DBYearDir);
        sonuc = m_satir.Post();
        if (sonuc == TEdbDataset::Result::Ok) {
            if (gunlugeYaz(QStringLiteral("Kayıt No %1 düzeltildi").arg(kayitNo)))
                islem.Commit();
            else
                gunlukYazilamadi = true;
        } else if (sonuc == TEdbDataset::Result::Error) {
            Hata = m_satir.LastError();
            m_satir.Cancel();
        }
    }
    // Post succeeded but was not committed, so the dataset shows values that are not stored.
    // Refresh reads them again; its own failure is ignored so that Hata keeps the log error.
    if (gunlukYazilamadi) {
        // Rolled back: show the row as it is stored again.
        sonuc = TEdbDataset::Result::Error;
        try {
            m_satir.Refresh();
        } catch (const EdbError &) {
        }
    }
    m_satirKaynak.Changed();
    return sonuc;
}

TEdbDataset::Result THesapGosterLogic::Sil() {
    Hata.clear();
    // With no entry or no row there is nothing to delete, which counts as success.
    if (m_liste.CurrentRow() < 0 || m_satir.IsEmpty()) return TEdbDataset::Result::Ok;
    m_satir.Cancel();
    std::optional<TYilKilidi> kilit;
    try {
        kilit.emplace(m_module, kKilitAdi);
    } catch (const EdbError &e) {
        Hata = e.Message;
        return TEdbDataset::Result::Error;
    }
    TEdbDataset::Result sonuc;
    {
        TEdbTransaction islem(m_module.DBYearDir);
        // Read before Delete, because the row's values are gone afterwards.
        const qint32 kayitNo = m_satir.Value(QStringLiteral("KayitNo")).toInt();
        sonuc = m_satir.Delete();
        if (sonuc == TEdbDataset::Result::Ok && !gunlugeYaz(QStringLiteral("Kayıt No %1 satırı silindi").arg(kayitNo)))
            sonuc = TEdbDataset::Result::Error;  // rolled back; Guncelle shows the row again
        if (sonuc == TEdbDataset::Result::Ok) islem.Commit();
        // A log error already in Hata is kept; otherwise the dataset's error is shown.
        if (sonuc == TEdbDataset::Result::Error && Hata.isEmpty()) Hata = m_satir.LastError();
    }
    // Released before Guncelle, because re-reading the list does not write.
    kilit.reset();
    Guncelle();
    return sonuc;
}

// A correction of the permanent ledger goes into the run log in the same
// transaction: an undo of the run before it must not wipe it out.
bool THesapGosterLogic::gunlugeYaz(const QString &aciklama) {
    // Trial tables are not logged.
    if (m_deneme) return true;
    try {
        CalismaGunlugu::DuzeltmeKaydet(m_module.DBYearDir, m_ay, int(m_secim.IslemTipi), 1, 1, aciklama);
        return true;
    } catch (const EdbError &e) {
        Hata = e.Message;
        return false;
    }
}

void THesapGosterLogic::Guncelle() {
    m_satir.Cancel();
    const int cur = m_liste.CurrentRow();
    // The flag is cleared on both paths, so a failed reopen does not leave the subscription muted.
    m_aciliyor = true;
    try {
        m_liste.Open();
    } catch (...) {
        m_aciliyor = false;
        throw;
    }
    m_aciliyor = false;
    // Keeps the position where possible: entry 5 in a list that shrank to 5 rows becomes 4, and no
    // position (-1) becomes 0.
    if (m_liste.RowCount() > 0) m_liste.SetCurrentRow(std::clamp(cur, 0, m_liste.RowCount() - 1));
    // Called directly once, also for an empty list, where it closes the row view.
    satiriAc();
}

bool THesapGosterLogic::ToplamlariGuncelle() {
    Hata.clear();
    TEdbDatabase &db = m_module.DBYearDir;
    try {
        TYilKilidi kilit(m_module, kKilitAdi);
        TEdbTransaction islem(db);
        // The rows are read inside the transaction that writes their totals:
        // what is stored is the sum of what is there.
        QSqlQuery q =
            db.Exec(QStringLiteral("SELECT * FROM %1 WHERE KayitNo IN (SELECT KayitNo FROM %2 WHERE Selected = TRUE) "
                                   "AND IslemAyi = ? AND IslemTipi = ? ORDER BY KayitNo, HesapAyi")
                        .arg(Q(m_defter), Q(m_listeSor)),
                    {m_ay, int(m_secim.IslemTipi)});
        // Column positions are looked up once by name; a column the query lacks gives -1, and that
        // field of each row stays unset.
        const QSqlRecord rec = q.record();
        int yer[Df::Sayisi];
        for (int k = 0; k < Df::Sayisi; ++k) yer[k] = rec.indexOf(QLatin1String(Df::Adlar[k]));
        TGenelToplam toplam(m_ayar);
        toplam.GenelToplamiSifirla();
        std::optional<int> kisi;
        bool emekli = false;
        // Counts the previous person, as pensioner or not according to that person's last row.
        auto kisiyiSay = [&] {
            if (kisi) toplam.KisiSay(emekli);
        };
        while (NextChecked(q, m_defter)) {
            TDefterSatiri r;
            for (int k = 0; k < Df::Sayisi; ++k)
                if (yer[k] >= 0) r.v[k] = q.value(yer[k]);
            // A person counts once, judged on the last row, as in the run.
            if (!kisi || r.i(Df::KayitNo) != *kisi) {
                kisiyiSay();
                kisi = r.i(Df::KayitNo);
            }
            emekli = r.i(Df::SigortaTipi) == SigortaTipiEmekli;
            toplam.GenelToplamaEkle(r);
        }
        kisiyiSay();
        q.finish();
        // A non-finite column in the total refuses the whole rebuild; the throw leaves the
        // transaction uncommitted.
        const QString sonsuz = toplam.SonluOlmayanToplam();
        if (!sonsuz.isEmpty())
            throw EdbError(QStringLiteral("Genel toplamın %1 kolonu sonlu bir tutar değil.").arg(sonsuz));
        if (!m_deneme) {
            // The month's union and pension sums follow the ledger, as after a run.
            const struct {
                int tablo;
                const char *anahtar, *tutar;
            } aylik[] = {{Tbl::SenKes, "SenKayitNo", "SendikaKes"}, {Tbl::BesKes, "BesKayitNo", "BesKes"}};
            for (const auto &a : aylik) {
                const QString t = Q(TableName(a.tablo));
                db.Exec(QStringLiteral("DELETE FROM %1 WHERE IslemAyi = ?").arg(t), {m_ay});
                db.Exec(QStringLiteral("INSERT INTO %1 (%2, IslemAyi, KesTutari) SELECT COALESCE(%2, 0), IslemAyi, "
                                       "SUM(%3) FROM %4 WHERE IslemAyi = ? AND %3 IS NOT NULL "
                                       "GROUP BY COALESCE(%2, 0), IslemAyi")
                            .arg(t, QLatin1String(a.anahtar), QLatin1String(a.tutar), Q(m_defter)),
                        {m_ay});
            }
        }
        toplam.GenelToplamiKaydet(db.Db(), m_nakitTop, m_ay, m_secim.IslemTipi);
        // A failed log entry returns before Commit, with Hata already set by gunlugeYaz.
        if (!gunlugeYaz(QStringLiteral("Toplamlar güncellendi"))) return false;
        islem.Commit();
        return true;
    } catch (const EdbError &e) {
        Hata = e.Message;
        return false;
    }
}

bool THesapGosterLogic::Kapat(bool toplamlariGuncelle) {
    m_satir.Cancel();
    // The rebuild runs only when asked, and closing goes on whatever its result.
    const bool tamam = !toplamlariGuncelle || ToplamlariGuncelle();
    // The subscription is dropped first, so closing the list cannot reopen a row.
    m_listeIzleme.Reset();
    m_satirKaynak.Close();
    m_liste.Close();
    return tamam;
}
