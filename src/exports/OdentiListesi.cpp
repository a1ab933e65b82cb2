/*
 * Fills the payment table from the selection. The ticked kinds, in kParcalar order, become lookups
 * of a kind and a ledger month. For each selected person, the ledger rows for those lookups are
 * summed. A person row is written when the transfer left after the ticked special deductions is
 * not zero, and then one row per non-zero deduction total, addressed to its payee. All of this
 * happens in one transaction over a consistent read and ends with a run-log entry. The smaller
 * functions derive the heading and the follow-up window from the same selection.
 */
#include "exports/OdentiListesi.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <cmath>

#include "components/Turler.h"
#include "components/Yuvarlama.h"
#include "records/KimlikDenetimi.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {

struct TTurParcasi {
    int IslemTipi;
    QString Parca;
};

// Order of the lower heading and of the gathering.
const TTurParcasi kParcalar[] = {
    {IslemTipiGunluk, QStringLiteral("--Günlük Ücret")}, {IslemTipiAylik, QStringLiteral("--Aylık Ücret")},
    {IslemTipiFark, QStringLiteral("--Aylık Farkı")},    {IslemTipiUcret, QStringLiteral("--Ders Ücreti")},
    {IslemTipiOdenek, QStringLiteral("--Özel Ödenek")},  {IslemTipiEkOdeme, QStringLiteral("--İkramiye")},
};

// Ledger months of a kind: the daily run writes the month before, the
// difference runs the two after.
QList<int> HesapAylari(int islemTipi, int m) {
    // Example: for processing month 5, the daily kind reads ledger month 4 and the difference kind
    // reads months 6 and 7. The months are not wrapped around the year, so month 1 gives 0.
    if (islemTipi == IslemTipiGunluk) return {m - 1};
    if (islemTipi == IslemTipiFark) return {m + 1, m + 2};
    return {m};
}

// Amounts are kept at the kuruş: a difference of two-decimal amounts must
// not leave a binary remainder that passes for a payment.

constexpr int kAdGenisligi = 15;  // PerAdi and Soyadi of BankOde

}  // namespace

TOdentiSecimi TOdentiSecimi::SecimTuruyle(int islemTipi, bool deneme) {
    TOdentiSecimi s;
    // A kind outside 1 to 6 leaves every box unticked.
    if (islemTipi >= 1 && islemTipi <= 6) s.Turler[islemTipi] = true;
    s.Deneme = deneme;
    return s;
}

QString OdentiAltBasligi(const TOdentiSecimi &s) {
    // Example: with daily and difference ticked the result is "<--Günlük Ücret--Aylık Farkı-->";
    // with nothing ticked it is "<-->".
    QString b = QStringLiteral("<");
    for (const TTurParcasi &p : kParcalar)
        if (s.Turler[p.IslemTipi]) b += p.Parca;
    return b + QStringLiteral("-->");
}

TOdentiSonrasi OdentiSonrasi(const TOdentiSecimi &s) {
    // The bank file takes precedence over KesListe.
    if (s.MaasDisketi) return TOdentiSonrasi::BankaDisketi;
    return s.KesListe ? TOdentiSonrasi::KesOdenti : TOdentiSonrasi::NetOdenti;
}

QString OdentiRaporIslemi(TOdentiSonrasi s) {
    switch (s) {
    case TOdentiSonrasi::NetOdenti: return QStringLiteral("Set_NetOdenti");
    case TOdentiSonrasi::KesOdenti: return QStringLiteral("Set_KesOdenti");
    case TOdentiSonrasi::BankaDisketi: break;
    }
    return {};
}

QString ParametreSatiri(const QStringList &liste, int satir) {
    // The value is everything after the first "=", so "Ad=A=B" gives "A=B". A line without "="
    // gives an empty value.
    if (satir < 1 || satir > liste.size()) return {};
    const QString &s = liste[satir - 1];
    const qsizetype i = s.indexOf(u'=');
    return i < 0 ? QString() : s.mid(i + 1);
}

void AdSoyadAyir(const QString &adSoyad, QString &adi, QString &soyadi) {
    const QString t = adSoyad.trimmed();
    // Example: "Ali  Veli Kaya" gives "Ali  Veli" and "Kaya"; a blank just before the split point
    // is chopped, so "Ali  Kaya" gives "Ali". A single word becomes the first name and leaves the
    // surname empty.
    const qsizetype i = t.lastIndexOf(u' ');
    if (i < 0) {
        adi = t;
        soyadi.clear();
        return;
    }
    soyadi = t.mid(i + 1);
    adi = t.left(i);
    while (adi.endsWith(u' ')) adi.chop(1);
}

TOdentiSonucu OdemeTransferi(TEdbDatabase &yil, const TOdentiSecimi &secim, int islemAyi,
                             const QStringList &ozelKesSec) {
    TOdentiSonucu sonuc;
    bool ozel[5] = {};
    // Special deductions count only in a deduction list. Index 0 stays false so that the indices
    // match Ozel1Kes to Ozel4Kes.
    for (int i = 1; i <= 4; ++i) ozel[i] = secim.KesListe && secim.Ozel[i];

    // The ledger rows to look up, in gathering order.
    struct TArama {
        int IslemTipi;
        int HesapAyi;
    };
    QList<TArama> aramalar;
    for (const TTurParcasi &p : kParcalar)
        if (secim.Turler[p.IslemTipi])
            for (int ay : HesapAylari(p.IslemTipi, islemAyi)) aramalar << TArama{p.IslemTipi, ay};

    const QString defter = TableName(Tbl::Defter, secim.Deneme);
    const QString listeSor = TableName(Tbl::ListeSor, secim.Deneme);
    const QString bankOde = TableName(Tbl::BankOde);

    // The persons and their ledger rows are read from one state of the year.
    TTutarliOkuma okuma(yil);
    CalismaGunlugu::Hazirla(yil);
    TEdbTransaction tx(yil);
    // The deletion belongs to the same transaction as the inserts below.
    yil.Exec(QStringLiteral("DELETE FROM %1").arg(Q(bankOde)));

    QSqlQuery kisiler = yil.Exec(QStringLiteral("SELECT Per.* FROM %1 AS Sor JOIN %2 AS Per ON Sor.KayitNo = "
                                                "Per.KayitNo WHERE Sor.Selected = TRUE ORDER BY Per.KayitNo")
                                     .arg(Q(listeSor), Q(TableName(Tbl::Person))));
    struct TKisi {
        QString PerAdi, Soyadi, BankHesNo, KimlikNo;
        int KadroTipi;
    };
    QList<TKisi> liste;
    QList<int> kayitlar;
    while (NextChecked(kisiler, QStringLiteral("seçili kişiler"))) {
        const QSqlRecord r = kisiler.record();
        liste << TKisi{r.value("PerAdi").toString(), r.value("Soyadi").toString(), r.value("BankHesNo").toString(),
                       r.value("KimlikNo").toString(), r.value("KadroTipi").toInt()};
        kayitlar << r.value("KayitNo").toInt();
    }
    // All persons are read before the ledger queries start, so only one query is open at a time.
    kisiler.finish();

    const QString defterSql = QStringLiteral(
                                  "SELECT NetOdenen, Ozel1Kes, Ozel2Kes, Ozel3Kes, Ozel4Kes FROM %1 "
                                  "WHERE IslemAyi = ? AND IslemTipi = ? AND KayitNo = ? AND HesapAyi = ?")
                                  .arg(Q(defter));
    const QString ekleSql = QStringLiteral(
                                "INSERT INTO %1 (KayitNo, PerAdi, Soyadi, KadroTipi, BankHesNo, KimlikNo, OdeTutari, "
                                "Ozel1Kes, Ozel2Kes, Ozel3Kes, Ozel4Kes, NetOdenen) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(Q(bankOde));

    int sira = 0;
    double toplamlar[5] = {};
    for (int k = 0; k < liste.size(); ++k) {
        double net = 0;
        double toplam[5] = {};
        for (const TArama &a : aramalar) {
            QSqlQuery q = yil.Exec(defterSql, {islemAyi, a.IslemTipi, kayitlar[k], a.HesapAyi});
            // A person with no ledger row for a lookup adds nothing for it.
            if (!NextChecked(q, QStringLiteral("defter"))) continue;
            net += q.value(0).toDouble();
            for (int i = 1; i <= 4; ++i)
                if (ozel[i]) toplam[i] += q.value(i).toDouble();
        }
        // Example: a net of 1500.00 with 200.10 deducted gives 1299.90 after rounding to the
        // kuruş. A zero transfer writes no row, and that person's deductions are left out of the
        // payee totals.
        const double transfer = KurusaYuvarla(net - toplam[1] - toplam[2] - toplam[3] - toplam[4]);
        if (transfer == 0) continue;
        const TKisi &p = liste[k];
        // KayitNo here is the running row number starting at 1, not the person's KayitNo.
        // OdeTutari holds the gross net and NetOdenen holds the transfer.
        yil.Exec(ekleSql, {++sira, p.PerAdi, p.Soyadi, p.KadroTipi, IbanDuzelt(p.BankHesNo), p.KimlikNo, net, toplam[1],
                           toplam[2], toplam[3], toplam[4], transfer});
        ++sonuc.KisiSayisi;
        sonuc.Toplam += transfer;
        for (int i = 1; i <= 4; ++i) toplamlar[i] += toplam[i];
    }

    // A null double fills the amount columns that have no meaning for a payee row.
    const QVariant bos(QMetaType::fromType<double>());
    for (int i = 1; i <= 4; ++i) {
        const double tutar = KurusaYuvarla(toplamlar[i]);
        if (tutar == 0) continue;
        QString adi, soyadi;
        AdSoyadAyir(ParametreSatiri(ozelKesSec, 3 * i), adi, soyadi);
        // The payee's name lives in columns as wide as a person's; a longer
        // part is cut rather than refused by the server.
        yil.Exec(ekleSql, {++sira, adi.left(kAdGenisligi), soyadi.left(kAdGenisligi), int(KadroTipiHepsi),
                           ParametreSatiri(ozelKesSec, 3 * i - 1).trimmed(), QStringLiteral(""), bos, bos, bos, bos,
                           bos, tutar});
        ++sonuc.AlaciSayisi;
        sonuc.Toplam += tutar;
    }
    SyncIdentity(yil, bankOde);
    // The payment used the run's results: the run cannot be undone after it.
    CalismaGunlugu::TKayit gunluk;
    gunluk.Islem = CalismaGunlugu::OdemeListesi;
    gunluk.IslemAyi = islemAyi;
    gunluk.ListeTipi = secim.Deneme ? ListeTipiDeneme : ListeTipiKalici;
    gunluk.PerSayisi = sonuc.KisiSayisi;
    // The row count covers both person rows and payee rows.
    gunluk.SatirSayisi = sira;
    gunluk.NetOdenen = sonuc.Toplam;
    CalismaGunlugu::Yaz(yil, gunluk);
    tx.Commit();
    return sonuc;
}
