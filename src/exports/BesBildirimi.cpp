/*
 * Builds one pension company's member notification workbook. UyeleriOku parses the comma-separated
 * company numbers and runs a single query over the caller's selection list, the person table and
 * the month's ledger rows that carry a pension deduction. It stores the result in Uyeler, which
 * Denetle, Doldur and Hazirla read, so it must run first. Hazirla stops while Denetle names any
 * member. It then opens the company's template, or a new workbook when the template is missing,
 * and Doldur writes one row per member from that company's fixed cell list. Yaz chains these steps
 * with saving.
 */
#include "exports/BesBildirimi.h"

#include <QObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include "exports/SorguDegerleri.h"
#include "records/KimlikDenetimi.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

// Built once on first call. The list order is the company index: Doldur treats index 0 as Vakıf
// and every other index as Ziraat.
const QList<TBesFirmasi> &BesFirmalari() {
    static const QList<TBesFirmasi> l{
        {QStringLiteral("Vakıf Emeklilik A.Ş."), QStringLiteral("VakifBES.xls"), QStringLiteral("102, 202")},
        {QStringLiteral("Ziraat Hayat ve Emeklilik A.Ş."), QStringLiteral("ZiraatBES.xlsm"),
         QStringLiteral("103, 203")}};
    return l;
}

namespace {
// UyeleriOku builds the SELECT's leading columns from this array. It resolves result columns with
// an index below this array's size against the Person definition, and all later ones against
// Defter.
const char *const PerKolonlari[] = {"PerAdi",    "Soyadi",   "Unvani",    "KimlikNo",     "VergiNo",
                                    "SayKisiNo", "PerSicil", "SigSicil",  "DogumTarihi",  "BesUyeNo",
                                    "Email",     "Telefon",  "BankHesNo", "GorBasTarihi", "GorAyrTarihi"};

// A member cell: a fixed text, a column's text (trimmed where marked) or a
// column's date.
struct THucre {
    int sutun;
    const char *kolon;  // nullptr: the fixed text
    const char *sabit;
    bool tarih = false;
    bool kirp = false;
};
// Vakıf layout, written from row 2 on. Date cells get date values, and KimlikNo is trimmed.
const THucre Vakif[] = {
    {1, "KimlikNo", nullptr, false, true},
    {4, "PerAdi", nullptr},
    {5, "Soyadi", nullptr},
    {6, "DogumTarihi", nullptr, true},
    {14, "Telefon", nullptr},
    {15, "Email", nullptr},
    {16, "BesUyeNo", nullptr},
    {18, nullptr, "TÜRKİYE"},
    {20, nullptr, "E-MAIL"},
    {21, nullptr, "YENİ GİRİŞ"},
    {22, "GorBasTarihi", nullptr, true},
    {24, nullptr, "E"},
};
// Ziraat layout, written from row 15 on.
const THucre Ziraat[] = {
    {1, nullptr, "YG"},
    {3, "KimlikNo", nullptr, false, true},
    {4, "PerAdi", nullptr},
    {5, "Soyadi", nullptr},
    {6, "DogumTarihi", nullptr, true},
    {7, "Email", nullptr},
    {8, "Telefon", nullptr},
    {10, nullptr, "KBS"},
    {12, nullptr, "TÜRKİYE"},
    {13, "GorBasTarihi", nullptr, true},
    {14, "BesUyeNo", nullptr},
};
}  // namespace

TBesBildirimiIslem::TBesBildirimiIslem(TEdbModule &module, QString prgDataDir, QDate islemTarihi)
    : m_module(module), m_prgDataDir(std::move(prgDataDir)), m_islemTarihi(islemTarihi) {}

// An empty text splits into one empty part, which fails to convert, so the method returns false. "
// 102, 202" gives 102 and 202, and duplicates are kept. On failure the list holds the numbers read
// before the bad part.
bool TBesBildirimiIslem::NumaralariOku(const QString &metin, QList<qint64> &numaralar) {
    numaralar.clear();
    for (const QString &p : metin.split(u',')) {
        bool ok = false;
        const qint64 n = p.trimmed().toLongLong(&ok, 10);
        if (!ok) {
            Hata = QObject::tr("BES Kayıt No virgülle ayrılmış sayılar olmalı: \"%1\"").arg(metin);
            return false;
        }
        numaralar << n;
    }
    return true;
}

bool TBesBildirimiIslem::UyeleriOku(const QString &metin) {
    Hata.clear();
    QList<qint64> numaralar;
    if (!NumaralariOku(metin, numaralar)) return false;
    const bool deneme = Secim.Deneme();
    QStringList per, yer;
    for (const char *k : PerKolonlari) per << QStringLiteral("Per.") + QString::fromLatin1(k);
    // The bound values follow the placeholders in order: month, kind, then one value per company
    // number, each matching its own "?" in the IN list.
    QVariantList b{m_islemTarihi.month(), int(Secim.IslemTipi)};
    for (qint64 n : numaralar) {
        yer << QStringLiteral("?");
        b << n;
    }
    const QStringList l{
        QStringLiteral("SELECT %1, Ucr.*").arg(per.join(QStringLiteral(", "))),
        QStringLiteral("FROM %1 AS Sor").arg(Q(TableName(Tbl::ListeSor, deneme))),
        QStringLiteral("JOIN %1 AS Per ON Sor.KayitNo = Per.KayitNo").arg(Q(TableName(Tbl::Person))),
        QStringLiteral("JOIN %1 AS Ucr ON Sor.KayitNo = Ucr.KayitNo").arg(Q(TableName(Tbl::Defter, deneme))),
        QStringLiteral("WHERE Sor.Selected = TRUE"),
        QStringLiteral("AND Ucr.IslemAyi = ?"),
        QStringLiteral("AND Ucr.IslemTipi = ?"),
        QStringLiteral("AND Ucr.BesKes > 0"),
        QStringLiteral("AND Per.BesKayitNo IN (%1)").arg(yer.join(QStringLiteral(", "))),
        QStringLiteral("ORDER BY Per.BesKayitNo, Sor.KayitNo, Ucr.HesapAyi")};
    SonSorgu = l.join(u'\n');
    const TableDef person = TableDefinition(QStringLiteral("Person"));
    const TableDef defter = TableDefinition(QStringLiteral("Defter"));
    try {
        QSqlQuery q = m_module.DBYearDir.Exec(SonSorgu, b);
        const QSqlRecord r = q.record();
        QStringList kolonlar;
        std::vector<std::pair<int, ColType>> kaynak;
        for (int i = 0; i < r.count(); ++i) {
            // Result columns below the PerKolonlari count come from Per; the rest come from Ucr.*
            // and are looked up in Defter. A name the definition lacks, or one already taken, is
            // skipped. Each Uyeler column therefore appears once and carries the type SorguDegeri
            // converts by.
            const TableDef &def = i < int(std::size(PerKolonlari)) ? person : defter;
            const int k = def.IndexOf(r.fieldName(i));
            if (k < 0 || kolonlar.contains(def.Columns[k].Name)) continue;
            kolonlar << def.Columns[k].Name;
            kaynak.push_back({i, def.Columns[k].Type});
        }
        Uyeler = TRaporTablosu(kolonlar);
        while (NextChecked(q, QStringLiteral("BES üyeleri"))) {
            std::vector<QVariant> s;
            for (const auto &[i, tur] : kaynak) s.push_back(SorguDegeri(q.value(i), tur));
            Uyeler.SatirEkle(std::move(s));
        }
    } catch (const EdbError &e) {
        Hata = e.Message;
        return false;
    }
    return true;
}

void TBesBildirimiIslem::Doldur(int firma, TCalismaKitabi &kitap) const {
    const bool vakif = firma == 0;
    // Member i lands on the start row plus i, because satir advances together with i.
    int satir = vakif ? 2 : 15;
    for (qsizetype i = 0; i < Uyeler.SatirSayisi(); ++i, ++satir) {
        const auto yaz = [&](const THucre &h) {
            if (!h.kolon) {
                // Fixed texts are decoded as UTF-8 because they hold Turkish letters; column names
                // are plain ASCII.
                kitap.HucreYaz(satir, h.sutun, QString::fromUtf8(h.sabit));
                return;
            }
            const QVariant v = Uyeler.Deger(i, Uyeler.KolonNo(QString::fromLatin1(h.kolon)));
            if (h.tarih) {
                // An empty date leaves the template's cell as it is.
                if (v.toDate().isValid()) kitap.HucreYaz(satir, h.sutun, v.toDate());
                return;
            }
            // Non-date values are written as text. Only cells marked kirp are trimmed.
            kitap.HucreYaz(satir, h.sutun, h.kirp ? v.toString().trimmed() : v.toString());
        };
        if (vakif)
            for (const THucre &h : Vakif) yaz(h);
        else
            for (const THucre &h : Ziraat) yaz(h);
    }
}

// Gives one line per problem, so a member with both a bad identity number and a bad IBAN appears
// twice, e.g. "Ali Veli (Kayıt No 12): reason". Empty checker results mean no problem and are
// dropped. Names are simplified only in the label; the checks see them as stored.
QStringList TBesBildirimiIslem::Denetle() const {
    QStringList l;
    const auto k = [this](const char *ad) { return Uyeler.KolonNo(QString::fromLatin1(ad)); };
    for (qsizetype i = 0; i < Uyeler.SatirSayisi(); ++i) {
        const QString adi = Uyeler.Deger(i, k("PerAdi")).toString(), soyadi = Uyeler.Deger(i, k("Soyadi")).toString();
        const QString kim = QStringLiteral("%1 %2 (Kayıt No %3)")
                                .arg(adi.simplified(), soyadi.simplified())
                                .arg(Uyeler.Deger(i, k("KayitNo")).toLongLong());
        const QString kimlik = Uyeler.Deger(i, k("KimlikNo")).toString().trimmed();
        QStringList nedenler;
        // An empty number gets its own message instead of going to the identity checker.
        if (kimlik.isEmpty())
            nedenler << QStringLiteral("T.C. Kimlik No girilmemiş.");
        else
            nedenler << KimlikNoHatasi(kimlik);
        nedenler << IbanHatasi(Uyeler.Deger(i, k("BankHesNo")).toString()) << AdHatasi(QStringLiteral("Adı"), adi)
                 << AdHatasi(QStringLiteral("Soyadı"), soyadi);
        for (const QString &n : nedenler)
            if (!n.isEmpty()) l << QStringLiteral("%1: %2").arg(kim, n);
    }
    return l;
}

bool TBesBildirimiIslem::Hazirla(int firma, TCalismaKitabi &kitap) {
    TTutarliOkuma okuma(m_module.DBYearDir);
    Hata.clear();
    // The company matches members by identity number: a wrong one would
    // enrol someone else.
    if (const QStringList sorunlar = Denetle(); !sorunlar.isEmpty()) {
        Hata = QStringLiteral("Bildirge yazılmadı; şu üyeler düzeltilmeli:\n") + sorunlar.join(u'\n');
        return false;
    }
    bool eksik = false;
    QString hata;
    // An index outside BesFirmalari gives an empty template name, because QList::value returns a
    // default item. When eksik reports a missing file, a new workbook is used; any other failure
    // stops with the workbook's message.
    if (!kitap.SablonAc(m_prgDataDir + BesFirmalari().value(firma).Sablon, hata, &eksik)) {
        if (!eksik) {
            Hata = hata;
            return false;
        }
        kitap.YeniKitap();
    }
    Doldur(firma, kitap);
    return true;
}

bool TBesBildirimiIslem::Yaz(int firma, const QString &numaralar, const QString &yol) {
    TCalismaKitabi kitap;
    // Each step runs only when the one before succeeded, so Hata holds the message of the first
    // failure.
    return UyeleriOku(numaralar) && Hazirla(firma, kitap) && kitap.Kaydet(yol, Hata);
}
