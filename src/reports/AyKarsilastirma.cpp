/*
 * Builds the month-to-month comparison. Hazirla reads the permanent ledger rows of the chosen
 * month and of the month before, sums five values per person, and sorts the persons into those
 * paid in both months, those paid only now and those paid only before. For persons in both months,
 * DegisimIsaretli marks each value that moved by more than the share. Hazirla has to run first,
 * because RaporVerisi only turns the rows it left in m_satirlar into one report table, with
 * previous, current and difference columns per value, plus the title variables.
 */
#include "reports/AyKarsilastirma.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "components/Turler.h"
#include "components/Yuvarlama.h"
#include "reports/RaporBicim.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {

// One person's month. The name comes from the first row read, and d holds the five sums in TDeger
// order.
struct TAyVerisi {
    QString adi, soyadi;
    std::array<double, TKarsilastirmaSatiri::DegerSayisi> d{};
};

// Maps KayitNo to that person's sums for month `ay`. A month outside 1..12 gives an empty map, so
// for January the previous month 0 is empty and everyone counts as new.
QMap<int, TAyVerisi> ayOku(TEdbDatabase &db, int ay, int islemTipi) {
    QMap<int, TAyVerisi> m;
    if (ay < 1 || ay > 12) return m;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT KayitNo, PerAdi, Soyadi, HakToplami, KesToplami, NetOdenen, "
                                         "GvMatrahi, SigGunSayisi FROM %1 WHERE IslemAyi = ? AND IslemTipi = ? "
                                         "ORDER BY KayitNo, HesapAyi")
                              .arg(Q(TableName(Tbl::Defter))),
                          {ay, islemTipi});
    // A person with several rows in the month, one per HesapAyi, is accumulated into one entry.
    // The SELECT columns 3..7 land in d[0..4] in TDeger order.
    while (NextChecked(q, QStringLiteral("Ücret defteri"))) {
        TAyVerisi &v = m[q.value(0).toInt()];
        if (v.adi.isEmpty() && v.soyadi.isEmpty()) {
            v.adi = q.value(1).toString();
            v.soyadi = q.value(2).toString();
        }
        for (int i = 0; i < TKarsilastirmaSatiri::DegerSayisi; ++i) v.d[size_t(i)] += q.value(3 + i).toDouble();
    }
    // Rounding to the kuruş happens once on each finished sum, not on each row.
    for (TAyVerisi &v : m)
        for (double &x : v.d) x = KurusaYuvarla(x);
    return m;
}
}  // namespace

// Example with a share of 10: onceki 1000 gives a threshold of 100.005, so 1100 (fark 100) is not
// marked and 1100.01 is. Values within half a kuruş of each other never count as changed.
bool DegisimIsaretli(double onceki, double simdiki, double yuzde) {
    const double fark = std::fabs(simdiki - onceki);
    if (fark < 0.005) return false;  // the same to the kuruş
    // A share of a zero value is zero, so any real change from 0 is marked, e.g. 0 to 3.
    if (std::fabs(onceki) < 0.005) return true;
    // A change of exactly the share is not marked; a kuruş of tolerance
    // keeps base-2 residue from deciding the boundary.
    return fark > std::fabs(onceki) * yuzde / 100.0 + 0.005;
}

bool TKarsilastirmaSatiri::Isaretli() const {
    return std::any_of(Isaret.begin(), Isaret.end(), [](bool b) { return b; });
}

TAyKarsilastirma::TAyKarsilastirma(TEdbDatabase &db, int ay, int islemTipi, double yuzde)
    : m_db(&db), m_ay(ay), m_islemTipi(islemTipi), m_yuzde(yuzde) {}

QStringList TAyKarsilastirma::DegerAdlari() {
    return {QStringLiteral("Brüt"), QStringLiteral("Kesinti"), QStringLiteral("Net"), QStringLiteral("Matrah"),
            QStringLiteral("Prim Günü")};
}

QString TAyKarsilastirma::DurumAdi(TKarsilastirmaSatiri::TDurum d) {
    switch (d) {
    case TKarsilastirmaSatiri::Devam: return QStringLiteral("Her İki Ayda Ödenenler");
    case TKarsilastirmaSatiri::Yeni: return QStringLiteral("Yeni Gelenler");
    case TKarsilastirmaSatiri::Ayrilan: return QStringLiteral("Ayrılanlar");
    }
    return {};
}

// The okuma object lives through both month reads. m_satirlar is cleared first, so a repeated call
// replaces the rows rather than adding to them.
void TAyKarsilastirma::Hazirla() {
    TTutarliOkuma okuma(*m_db);
    m_satirlar.clear();
    const QMap<int, TAyVerisi> simdi = ayOku(*m_db, m_ay, m_islemTipi);
    const QMap<int, TAyVerisi> once = ayOku(*m_db, m_ay - 1, m_islemTipi);
    QList<TKarsilastirmaSatiri> devam, yeni, ayrilan;
    for (auto it = simdi.cbegin(); it != simdi.cend(); ++it) {
        TKarsilastirmaSatiri s;
        s.KayitNo = it.key();
        s.PerAdi = it->adi;
        s.Soyadi = it->soyadi;
        s.Simdiki = it->d;
        const auto o = once.constFind(it.key());
        // A person absent last month keeps Onceki and Isaret at zero/false.
        if (o == once.cend()) {
            s.Durum = TKarsilastirmaSatiri::Yeni;
            yeni << s;
            continue;
        }
        s.Onceki = o->d;
        for (int i = 0; i < TKarsilastirmaSatiri::DegerSayisi; ++i)
            s.Isaret[size_t(i)] = DegisimIsaretli(s.Onceki[size_t(i)], s.Simdiki[size_t(i)], m_yuzde);
        devam << s;
    }
    // Persons only in the previous month become Ayrilan with Simdiki left at zero.
    for (auto it = once.cbegin(); it != once.cend(); ++it) {
        if (simdi.contains(it.key())) continue;
        TKarsilastirmaSatiri s;
        s.KayitNo = it.key();
        s.PerAdi = it->adi;
        s.Soyadi = it->soyadi;
        s.Onceki = it->d;
        s.Durum = TKarsilastirmaSatiri::Ayrilan;
        ayrilan << s;
    }
    // Groups come out as Devam, Yeni, Ayrilan. Inside each group the rows run by ascending
    // KayitNo, because QMap iterates its keys in order.
    m_satirlar = devam + yeni + ayrilan;
}

TRaporVerisi TAyKarsilastirma::RaporVerisi(const QString &kurum, int yil) const {
    // Column prefixes in TDeger order; the five entries must line up with DegerSayisi and
    // DegerAdlari.
    static const char *const kisa[] = {"Brut", "Kesinti", "Net", "Matrah", "Gun"};
    QStringList kolonlar{QStringLiteral("Durum"), QStringLiteral("KayitNo"), QStringLiteral("PerAdi"),
                         QStringLiteral("Soyadi")};
    for (const char *k : kisa)
        kolonlar << QLatin1String(k) + QStringLiteral("Onceki") << QLatin1String(k) + QStringLiteral("Simdiki")
                 << QLatin1String(k) + QStringLiteral("Fark");
    kolonlar << QStringLiteral("Isaret");
    TRaporVerisi v;
    v.table1 = TRaporTablosu(kolonlar);
    const QStringList adlar = DegerAdlari();
    for (const TKarsilastirmaSatiri &s : m_satirlar) {
        // Each row has 20 cells: Durum, KayitNo, PerAdi and Soyadi, then Onceki/Simdiki/Fark for
        // each of the five values, then Isaret. This matches the kolonlar order built above.
        std::vector<QVariant> r{DurumAdi(s.Durum), s.KayitNo, s.PerAdi, s.Soyadi};
        QStringList isaret;
        for (int i = 0; i < TKarsilastirmaSatiri::DegerSayisi; ++i) {
            r.emplace_back(s.Onceki[size_t(i)]);
            r.emplace_back(s.Simdiki[size_t(i)]);
            r.emplace_back(KurusaYuvarla(s.Fark(i)));
            // Isaret lists the display names of the marked values, e.g. "Brüt, Net".
            if (s.Isaret[size_t(i)]) isaret << adlar[i];
        }
        r.emplace_back(isaret.join(QStringLiteral(", ")));
        v.table1.SatirEkle(std::move(r));
    }
    // A whole share such as 10 is formatted with 0 decimals; a share such as 12.5 is formatted
    // with 2.
    const QString pay = SayiBicimle(m_yuzde, m_yuzde == std::floor(m_yuzde) ? 0 : 2);
    v.degiskenler.insert(QStringLiteral("KurumunAdi"), kurum);
    v.degiskenler.insert(QStringLiteral("AitOlduguAy"), AyAdi(m_ay) + QLatin1Char(' ') + QString::number(yil));
    // For January the title states that there is no previous month instead of naming one.
    v.degiskenler.insert(QStringLiteral("OncekiAy"), m_ay > 1
                                                         ? AyAdi(m_ay - 1) + QLatin1Char(' ') + QString::number(yil)
                                                         : QStringLiteral("önceki ay yok"));
    v.degiskenler.insert(QStringLiteral("BordroTuru"), IslemTipiAdi(m_islemTipi));
    v.degiskenler.insert(QStringLiteral("Pay"), pay);
    return v;
}
