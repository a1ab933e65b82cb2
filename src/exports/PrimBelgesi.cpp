/*
 * Builds the monthly premium declaration from the database and writes it into spreadsheet
 * workbooks. IsyeriAc loads or creates the workplace row in Isyeri. OzetAc queries the month's
 * ledger rows of the chosen premium kind and folds them into one summary row per person in Ozet.
 * Hesapla derives counts, bases and premiums from Ozet into Isyeri and stores them. Denetle,
 * Doldur and the saving methods read both Isyeri and Ozet, so Hesapla and the writing steps need
 * IsyeriAc and OzetAc to have run first.
 */
#include "exports/PrimBelgesi.h"

#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include "exports/SorguDegerleri.h"
#include "records/KimlikDenetimi.h"
#include "records/PersonLogic.h"
#include "storage/EdbModule.h"

namespace {

// These columns open the summary query's SELECT, so OzetAc treats the first
// std::size(PerKolonlari) record positions as person columns; the list and the query must stay in
// step.
const char *const PerKolonlari[] = {"PerAdi",    "Soyadi",   "Unvani",   "KimlikNo",  "VergiNo",
                                    "SayKisiNo", "PerSicil", "SigSicil", "IlkSoyadi", "MeslekKodu"};
// Summed over the person's rows of the month; the rest comes from the first.
const char *const Toplananlar[] = {"SigGunSayisi", "IkramMatrahi",   "SigKesMatrahi", "SigKesDevlet",
                                   "SigKesSahis",  "IssizKesDevlet", "IssizKesSahis", "IssizKesTop"};
// When a person has several rows, these are merged with Buyuk: a later value replaces the kept one
// only when it is larger.
const char *const Enbuyukler[] = {"EksikGunSayisi", "EksikGunNedeni", "GorBasTarihi", "GorAyrTarihi"};

// Returns the larger value, or the first one on a tie. When either side is a date, both are
// compared as dates, and an invalid date never wins over a valid one. Otherwise both are compared
// as 64-bit integers, so 3 against 5 gives 5.
QVariant Buyuk(const QVariant &a, const QVariant &b) {
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        if (!x.isValid()) return b;
        if (!y.isValid()) return a;
        return y > x ? b : a;
    }
    return b.toLongLong() > a.toLongLong() ? b : a;
}

// Pads to at least two digits: 7 gives "07", while 123 stays "123".
QString Iki(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Writes the day and then the month, two digits each: the fifth day of the third month gives
// "0503", and an invalid date gives "0000".
QString GunAy(const QDate &d) { return d.isValid() ? Iki(d.day()) + Iki(d.month()) : QStringLiteral("0000"); }

QString Kes(const QString &s, int n) { return s.left(n); }

// Column letters to numbers (A = 1).
int S(const char *harfler) {
    int n = 0;
    // Reads the letters as base 26 with A as 1: "E" gives 5 and "AB" gives 1 × 26 + 2 = 28.
    for (const char *p = harfler; *p; ++p) n = n * 26 + (*p - 'A' + 1);
    return n;
}

const QString XlsFiltre = QStringLiteral("Excel Dosyaları (*.xls);;Bütün Dosyalar (*)");
const QString XlsxFiltre = QStringLiteral("Excel Dosyaları (*.xlsx);;Bütün Dosyalar (*)");

// One part of the registration number: its workplace field, its heading in messages, and its exact
// number of digits.
struct TSicilParcasi {
    const char *alan;
    const char *baslik;
    int genislik;
};
// The parts of the workplace registration number as the declaration
// systems take them: 26 digits in all.
const TSicilParcasi SicilParcalari[] = {
    {"IsyeriSicilM", "M", 1},          {"IsyeriIsKolu", "İş Kolu Kd.", 4},    {"IsyeriUnite", "Ünite Kodu", 2},
    {"IsyeriUniteX", "Ünite Kodu", 2}, {"IsyeriSiraNo", "İşyeri Sıra No", 7}, {"IsyeriIli", "İl Kodu", 3},
    {"IsyeriIlce", "İlçe Kodu", 2},    {"IsyeriKonNo", "Kontrol No", 2},      {"IsyeriAraci", "Alt İşv.", 3},
};

// True when every character is an ASCII digit. An empty string passes, so callers check the length
// as well.
bool Rakamlar(const QString &s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

}  // namespace

// The reasons of the personnel record's missing-day field, in its order.
const QStringList &EksikGunNedenleri() {
    // Built on the first call and shared by every later caller.
    static const QStringList l = TPersonLogic::EksikGunNedenleri();
    return l;
}

TPrimBelgesiIslem::TPrimBelgesiIslem(TEdbModule &module, TPrimBelgesiAyarlari ayarlar)
    : m_module(module), m_ayar(std::move(ayarlar)) {}

QStringList TPrimBelgesiIslem::PrimTurleri() const {
    // An item's index here is the PrimTuru that OzetAc reads: 0 is the selection's own kind, 1 to
    // 3 pair the monthly wage with one other kind, and 4 adds no kind filter.
    return {IslemTipiAdi(m_ayar.Secim.IslemTipi) + QStringLiteral(" Primleri"),
            QStringLiteral("Aylık Ücret + Ders Ücreti"), QStringLiteral("Aylık Ücret + Ek Ödemeler"),
            QStringLiteral("Aylık Ücret + Özel Ödenek"), QStringLiteral("Aylık Toplam Primler")};
}

// ---------------------------------------------------------------- workplace

void TPrimBelgesiIslem::IsyeriAc() {
    TEdbDatabase &db = m_module.DBDataDir;
    const TableDef def = TableDefinition(QStringLiteral("SskBil"));
    const QString tablo = Q(TableName(Tbl::SskBil));
    QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM ") + tablo);
    Isyeri.clear();
    // Only the first row is used. Each record field is matched to the table definition by name and
    // converted to its column type; fields the definition lacks are skipped.
    if (NextChecked(q, QStringLiteral("SskBil"))) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const int k = def.IndexOf(r.fieldName(i));
            if (k >= 0) Isyeri.insert(def.Columns[k].Name, SorguDegeri(q.value(i), def.Columns[k].Type));
        }
        return;
    }
    // With no row, every defined column starts empty (text as an empty string, others as 0.0). The
    // default rates and document type then overwrite their entries before the row is inserted.
    for (const ColumnDef &c : def.Columns)
        Isyeri.insert(c.Name, c.Type == ColType::VarChar ? QVariant(QString()) : QVariant(0.0));
    const double oranlar[] = {0, 1, 12.5, 20, 30, 3};
    for (int i = 0; i < 6; ++i) Isyeri[QStringLiteral("PrimOrani%1").arg(i + 1)] = oranlar[i];
    Isyeri[QStringLiteral("BelgeTuru")] = QStringLiteral("13");
    QStringList k, y;
    QVariantList b;
    // Keys, placeholders and values come from one pass over the map, so the three lists stay in
    // the same order.
    for (auto it = Isyeri.cbegin(); it != Isyeri.cend(); ++it) {
        k << it.key();
        y << QStringLiteral("?");
        b << it.value();
    }
    db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tablo, k.join(QStringLiteral(", ")), y.join(u',')),
            b);
}

void TPrimBelgesiIslem::IsyeriKaydet() {
    const TableDef def = TableDefinition(QStringLiteral("SskBil"));
    QStringList k;
    QVariantList b;
    // Only columns present in Isyeri are written, and text values are cut to the column's defined
    // length.
    for (const ColumnDef &c : def.Columns) {
        if (!Isyeri.contains(c.Name)) continue;
        k << c.Name + QStringLiteral(" = ?");
        QVariant v = Isyeri.value(c.Name);
        if (c.Type == ColType::VarChar) v = v.toString().left(c.Length);
        b << v;
    }
    // With nothing to set, no statement is run.
    if (k.isEmpty()) return;
    // There is no WHERE clause, so every row of the table takes these values.
    m_module.DBDataDir.Exec(
        QStringLiteral("UPDATE %1 SET %2").arg(Q(TableName(Tbl::SskBil)), k.join(QStringLiteral(", "))), b);
}

// ---------------------------------------------------------------- summary

const QList<TPrimBelgesiIslem::TOzetKolonu> &TPrimBelgesiIslem::OzetKolonlari() {
    // Built once on first use. Field names are read as Latin-1 and headings as UTF-8, because the
    // headings carry Turkish letters.
    static const QList<TOzetKolonu> kolonlar = [] {
        const char *const tablo[][2] = {
            {"KayitNo", "KayıtNo"},
            {"SigGunSayisi", "SigGunSayisi"},
            {"SigKesMatrahi", "SigKesMatrahi"},
            {"IkramMatrahi", "İkramiye"},
            {"SigKesDevlet", "Sig.Kes(İşv.)"},
            {"SigKesSahis", "Sig.Kes(Kişi)"},
            {"IssizKesDevlet", "İşsizKes(İşv.)"},
            {"IssizKesSahis", "İşsizKes(Kişi)"},
            {"GorBasTarihi", "GorBasTarihi"},
            {"GorAyrTarihi", "GorAyrTarihi"},
            {"EksikGunSayisi", "EksikGunSayisi"},
            {"EksikGunNedeni", "EksikNedeni"},
        };
        QList<TOzetKolonu> l;
        for (const auto &k : tablo) l.append({QString::fromLatin1(k[0]), QString::fromUtf8(k[1])});
        return l;
    }();
    return kolonlar;
}

void TPrimBelgesiIslem::OzetAc() {
    // Held for the whole function, around both the query and the row loop.
    TTutarliOkuma okuma(m_module.DBYearDir);
    // A trial list reads the trial variants of the selection and ledger tables.
    const bool deneme = m_ayar.Secim.ListeTipi == ListeTipiDeneme;
    QStringList per;
    for (const char *k : PerKolonlari) per << QStringLiteral("Per.") + QString::fromLatin1(k);
    QString sira;
    // IndexNo picks the name order placed before KayitNo; any other value orders by KayitNo alone.
    switch (m_ayar.Secim.IndexNo) {
    case 1: sira = QStringLiteral("Per.Soyadi, Per.PerAdi, "); break;
    case 2: sira = QStringLiteral("Per.KadroTipi, Per.Soyadi, Per.PerAdi, "); break;
    case 3: sira = QStringLiteral("Per.PerAdi, Per.Soyadi, "); break;
    default: break;
    }
    QStringList l{QStringLiteral("SELECT %1, Ucr.*").arg(per.join(QStringLiteral(", "))),
                  QStringLiteral("FROM %1 AS Sor").arg(Q(TableName(Tbl::ListeSor, deneme))),
                  QStringLiteral("JOIN %1 AS Per ON Sor.KayitNo = Per.KayitNo").arg(Q(TableName(Tbl::Person))),
                  QStringLiteral("JOIN %1 AS Ucr ON Sor.KayitNo = Ucr.KayitNo").arg(Q(TableName(Tbl::Defter, deneme))),
                  QStringLiteral("WHERE Sor.Selected = TRUE"),
                  QStringLiteral("AND Ucr.IslemAyi = ?")};
    QVariantList b{m_ayar.IslemTarihi.month()};
    const int ikinci[] = {0, IslemTipiUcret, IslemTipiEkOdeme, IslemTipiOdenek};
    // For example, PrimTuru 2 binds IslemTipiAylik and IslemTipiEkOdeme, while PrimTuru 4 or above
    // adds no kind condition and takes every kind in the month.
    if (PrimTuru == 0) {
        l << QStringLiteral("AND Ucr.IslemTipi = ?");
        b << int(m_ayar.Secim.IslemTipi);
    } else if (PrimTuru >= 1 && PrimTuru <= 3) {
        l << QStringLiteral("AND (Ucr.IslemTipi = ? OR Ucr.IslemTipi = ?)");
        b << int(IslemTipiAylik) << ikinci[PrimTuru];
    }
    // Rows without a positive insurance base never reach the summary, so a person with none of
    // them gets no row.
    l << QStringLiteral("AND Ucr.SigKesMatrahi > 0");
    // The order decides which of a person's rows is kept as the first: the earliest HesapAyi, then
    // the lowest IslemTipi. That row's non-summed values stand for the whole month. Because rows
    // are appended as each person first appears, this order is also the summary's row order.
    l << QStringLiteral("ORDER BY %1Sor.KayitNo, Ucr.HesapAyi, Ucr.IslemTipi").arg(sira);
    // SonSorgu keeps the query text with the month and kind left as placeholders.
    SonSorgu = l.join(u'\n');

    const TableDef defter = TableDefinition(QStringLiteral("Defter"));
    const TableDef person = TableDefinition(QStringLiteral("Person"));
    // The summary columns are the person fields, then the maximum fields, then the summed fields,
    // then every other ledger column once.
    QStringList kolonlar;
    for (const char *k : PerKolonlari) kolonlar << QString::fromLatin1(k);
    for (const char *k : Enbuyukler) kolonlar << QString::fromLatin1(k);
    for (const char *k : Toplananlar) kolonlar << QString::fromLatin1(k);
    for (const ColumnDef &c : defter.Columns)
        if (!kolonlar.contains(c.Name)) kolonlar << c.Name;
    Ozet = TRaporTablosu(kolonlar);

    QSqlQuery q = m_module.DBYearDir.Exec(SonSorgu, b);
    const QSqlRecord r = q.record();
    // Record position → summary column and its type; a person column wins
    // over the ledger's copy of it.
    std::vector<std::pair<int, ColType>> hedef(static_cast<size_t>(r.count()), {-1, ColType::Blob});
    QSet<int> dolu;
    // Positions below the person-column count are resolved against the Person definition and the
    // rest against Defter. A field found in neither, or a second field landing on a summary column
    // already taken, stays unmapped and its value is dropped.
    for (int i = 0; i < r.count(); ++i) {
        const bool perKolonu = i < int(std::size(PerKolonlari));
        const TableDef &def = perKolonu ? person : defter;
        const int k = def.IndexOf(r.fieldName(i));
        if (k < 0) continue;
        const int o = Ozet.KolonNo(def.Columns[k].Name);
        if (o < 0 || dolu.contains(o)) continue;
        dolu.insert(o);
        hedef[static_cast<size_t>(i)] = {o, def.Columns[k].Type};
    }
    QSet<int> topla, enBuyuk;
    for (const char *k : Toplananlar) topla.insert(Ozet.KolonNo(QString::fromLatin1(k)));
    for (const char *k : Enbuyukler) enBuyuk.insert(Ozet.KolonNo(QString::fromLatin1(k)));
    const int kayitNo = Ozet.KolonNo(QStringLiteral("KayitNo"));
    const int gunKolonu = Ozet.KolonNo(QStringLiteral("SigGunSayisi"));

    std::vector<std::vector<QVariant>> satirlar;
    QHash<qint64, size_t> kisiler;
    while (NextChecked(q, QStringLiteral("Prim belgesi"))) {
        // Each row starts with null values, so unmapped summary columns stay null.
        std::vector<QVariant> s(static_cast<size_t>(kolonlar.size()));
        for (size_t i = 0; i < hedef.size(); ++i)
            if (hedef[i].first >= 0)
                s[static_cast<size_t>(hedef[i].first)] = SorguDegeri(q.value(int(i)), hedef[i].second);
        const qint64 no = s[static_cast<size_t>(kayitNo)].toLongLong();
        const auto it = kisiler.constFind(no);
        // A person's first row is stored as it is and indexed by KayitNo; later rows are folded
        // into it.
        if (it == kisiler.cend()) {
            kisiler.insert(no, satirlar.size());
            satirlar.push_back(std::move(s));
            continue;
        }
        std::vector<QVariant> &ilk = satirlar[*it];
        // For example, rows with 10 and 20 insured days keep 30. The day count is summed as an
        // integer and the amounts as doubles.
        for (int c : topla) {
            const size_t u = static_cast<size_t>(c);
            if (c == gunKolonu)
                ilk[u] = ilk[u].toLongLong() + s[u].toLongLong();
            else
                ilk[u] = ilk[u].toDouble() + s[u].toDouble();
        }
        for (int c : enBuyuk)
            ilk[static_cast<size_t>(c)] = Buyuk(ilk[static_cast<size_t>(c)], s[static_cast<size_t>(c)]);
    }
    // The insurance base without the bonus: both sums of the month.
    const int sig = Ozet.KolonNo(QStringLiteral("SigKesMatrahi"));
    const int ikr = Ozet.KolonNo(QStringLiteral("IkramMatrahi"));
    // SigKesMatrahi still includes the bonus, so the bonus sum is taken off and the rest is
    // rounded: 15000 with a 2000 bonus becomes 13000.
    for (auto &s : satirlar) {
        s[static_cast<size_t>(sig)] =
            TutarYuvarla(m_ayar.Hesap, s[static_cast<size_t>(sig)].toDouble() - s[static_cast<size_t>(ikr)].toDouble());
        Ozet.SatirEkle(std::move(s));
    }
}

// ---------------------------------------------------------------- totals

void TPrimBelgesiIslem::Hesapla() {
    // N collects the bases of normal insurance rows, R those of retired rows, and U the
    // unemployment totals. Rows of any other SigortaTipi count only toward persons, days and
    // dates.
    double N = 0, R = 0, U = 0;
    int kisi = 0, gun = 0, giren = 0, ayrilan = 0;
    const auto k = [this](const char *ad) { return Ozet.KolonNo(QString::fromLatin1(ad)); };
    for (qsizetype i = 0; i < Ozet.SatirSayisi(); ++i) {
        // The summary stores the base without the bonus, so the bonus is added back here.
        const double matrah =
            Ozet.Deger(i, k("SigKesMatrahi")).toDouble() + Ozet.Deger(i, k("IkramMatrahi")).toDouble();
        const int tip = Ozet.Deger(i, k("SigortaTipi")).toInt();
        if (tip == SigortaTipiNormal)
            N += matrah;
        else if (tip == SigortaTipiEmekli)
            R += matrah;
        gun += Ozet.Deger(i, k("SigGunSayisi")).toInt();
        U += Ozet.Deger(i, k("IssizKesTop")).toDouble();
        // Every summary row is one person.
        ++kisi;
        if (Ozet.Deger(i, k("GorBasTarihi")).toDate().isValid()) ++giren;
        if (Ozet.Deger(i, k("GorAyrTarihi")).toDate().isValid()) ++ayrilan;
    }
    const THesapAyarlari &a = m_ayar.Hesap;
    // The three sums are rounded before any base or premium is derived from them.
    N = TutarYuvarla(a, N);
    R = TutarYuvarla(a, R);
    U = TutarYuvarla(a, U);
    Isyeri[QStringLiteral("SigortaliSayisi")] = kisi;
    Isyeri[QStringLiteral("PrimGunSayisi")] = gun;
    Isyeri[QStringLiteral("IseGirenSayisi")] = giren;
    Isyeri[QStringLiteral("IstenAyrSayisi")] = ayrilan;
    // Rate 6 is cleared before use, so its base and its premium both come out as zero.
    Isyeri[QStringLiteral("PrimOrani6")] = 0.0;
    const auto oran = [this](int i) { return Isyeri.value(QStringLiteral("PrimOrani%1").arg(i)).toDouble(); };
    // A base counts only when its rate is non-zero, except the fifth, which depends on U instead.
    // Rate 1 takes N + R, rates 2 and 3 take N, and rate 4 takes R.
    const double esas[6] = {oran(1) != 0 ? N + R : 0, oran(2) != 0 ? N : 0, oran(3) != 0 ? N : 0,
                            oran(4) != 0 ? R : 0,     U != 0 ? N + R : 0,   oran(6) != 0 ? N : 0};
    double toplam = 0;
    for (int i = 0; i < 6; ++i) {
        // Each premium is rounded on its own, and the rounded amounts are summed: a base of 10000
        // at a rate of 12.5 gives 1250.
        const double prim = TutarYuvarla(a, esas[i] * oran(i + 1) / 100);
        Isyeri[QStringLiteral("EsasKazanc%1").arg(i + 1)] = esas[i];
        Isyeri[QStringLiteral("PrimTutari%1").arg(i + 1)] = prim;
        toplam += prim;
    }
    Isyeri[QStringLiteral("PrimToplami")] = toplam;
    // Stores the whole Isyeri map, including the counts and premiums just set.
    IsyeriKaydet();
}

// ---------------------------------------------------------------- checks

QStringList TPrimBelgesiIslem::Denetle() const {
    QStringList l;
    // Deger trims values, so "12 " counts as two digits. Every wrong part is reported, not just
    // the first one.
    for (const TSicilParcasi &p : SicilParcalari) {
        const QString v = Deger(p.alan);
        if (v.size() != p.genislik || !Rakamlar(v))
            l << QObject::tr("İşyeri Sicil No: \"%1\" bölümü %2 haneli bir sayı olmalı (şimdi \"%3\").")
                     .arg(QString::fromUtf8(p.baslik))
                     .arg(p.genislik)
                     .arg(v);
    }
    const auto k = [this](const char *ad) { return Ozet.KolonNo(QString::fromLatin1(ad)); };
    for (qsizetype i = 0; i < Ozet.SatirSayisi(); ++i) {
        // Each person is named by first name, surname and KayitNo, so the record can be found.
        const QString kim =
            QStringLiteral("%1 %2 (Kayıt No %3)")
                .arg(Ozet.Deger(i, k("PerAdi")).toString().trimmed(), Ozet.Deger(i, k("Soyadi")).toString().trimmed())
                .arg(Ozet.Deger(i, k("KayitNo")).toLongLong());
        const QString kimlik = Ozet.Deger(i, k("KimlikNo")).toString().trimmed();
        // An empty number gets its own message. Otherwise a non-empty result from KimlikNoHatasi
        // is the reported reason.
        if (kimlik.isEmpty())
            l << QObject::tr("%1: T.C. Kimlik No girilmemiş.").arg(kim);
        else if (const QString h = KimlikNoHatasi(kimlik); !h.isEmpty())
            l << QObject::tr("%1: %2").arg(kim, h);
        const int eksik = Ozet.Deger(i, k("EksikGunSayisi")).toInt();
        // A positive missing-day count needs a reason code other than 0.
        if (eksik > 0 && Ozet.Deger(i, k("EksikGunNedeni")).toInt() == 0)
            l << QObject::tr("%1: %2 gün eksik prim günü var, eksik gün nedeni seçilmemiş.").arg(kim).arg(eksik);
    }
    return l;
}

// ---------------------------------------------------------------- workbooks

QString TPrimBelgesiIslem::IsyeriNo() const {
    // Joins the first seven parts, which make 21 digits when Denetle passes. The control number
    // and the subcontractor part go to their own cells.
    return Deger("IsyeriSicilM") + Deger("IsyeriIsKolu") + Deger("IsyeriUnite") + Deger("IsyeriUniteX") +
           Deger("IsyeriSiraNo") + Deger("IsyeriIli") + Deger("IsyeriIlce");
}

void TPrimBelgesiIslem::Doldur(Bildirge tur, TCalismaKitabi &kitap) const {
    const QString yil = QString::number(m_ayar.IslemTarihi.year());
    const QString ay = Iki(m_ayar.IslemTarihi.month());
    // v reads a summary value by column name, t gives the same value as trimmed text, and yaz
    // writes a cell by row number and column letters.
    const auto v = [this](qsizetype i, const char *ad) { return Ozet.Deger(i, Ozet.KolonNo(QString::fromLatin1(ad))); };
    const auto t = [&](qsizetype i, const char *ad) { return v(i, ad).toString().trimmed(); };
    const auto yaz = [&kitap](int satir, const char *sutun, const QVariant &d) { kitap.HucreYaz(satir, S(sutun), d); };

    // Both E-Bildirge layouts share the header cells in column E. E-Bildirge2 adds four more
    // header rows, so its person rows start at 17 instead of 14.
    if (tur == Bildirge::EBildirge || tur == Bildirge::EBildirge2) {
        yaz(2, "E", IsyeriNo());
        yaz(2, "H", Deger("IsyeriKonNo"));
        yaz(3, "E", Deger("IsyeriAraci"));
        // The name and address lines are joined with spaces and cut to 50 characters.
        yaz(4, "E", Kes(Deger("IsverenUnvani1") + u' ' + Deger("IsverenUnvani2"), 50));
        yaz(5, "E", Kes(Deger("IsverenAdresi1") + u' ' + Deger("IsverenAdresi2") + u' ' + Deger("IsverenAdresi3"), 50));
        yaz(6, "E", Deger("IsverenVergiNo"));
        yaz(8, "E", yil);
        yaz(9, "E", ay);
        int satir = 14;
        if (tur == Bildirge::EBildirge) {
            yaz(10, "E", QStringLiteral("A"));
        } else {
            yaz(10, "E", yil);
            yaz(11, "E", ay);
            yaz(12, "E", QStringLiteral("A"));
            yaz(13, "E", QStringLiteral("A"));
            satir = 17;
        }
        // Writes one sheet row per summary row, with dates as day-month text and the day counts
        // and reason codes as two-digit text.
        for (qsizetype i = 0; i < Ozet.SatirSayisi(); ++i, ++satir) {
            yaz(satir, "C", Deger("BelgeTuru"));
            yaz(satir, "D", QStringLiteral("00000"));
            yaz(satir, "E", t(i, "SigSicil"));
            yaz(satir, "F", t(i, "KimlikNo"));
            yaz(satir, "G", t(i, "PerAdi"));
            yaz(satir, "H", t(i, "Soyadi"));
            yaz(satir, "I", t(i, "IlkSoyadi"));
            yaz(satir, "J", v(i, "SigKesMatrahi").toDouble());
            yaz(satir, "K", v(i, "IkramMatrahi").toDouble());
            yaz(satir, "L", v(i, "SigGunSayisi").toInt());
            yaz(satir, "M", GunAy(v(i, "GorBasTarihi").toDate()));
            yaz(satir, "N", GunAy(v(i, "GorAyrTarihi").toDate()));
            yaz(satir, "O", Iki(v(i, "EksikGunSayisi").toInt()));
            yaz(satir, "P", Iki(v(i, "EksikGunNedeni").toInt()));
            yaz(satir, "Q", Iki(v(i, "GorAyrNedeni").toInt()));
            yaz(satir, "R", t(i, "MeslekKodu"));
        }
        return;
    }

    // E-Muhtasar writes one row per person from row 2 with no workplace header; zero amounts,
    // invalid dates and zero codes leave their cells blank.
    for (qsizetype i = 0; i < Ozet.SatirSayisi(); ++i) {
        const int r = int(i) + 2;
        // Writes the amount only when it is non-zero.
        const auto sayi = [&](const char *sutun, double d) {
            if (d != 0) yaz(r, sutun, d);
        };
        yaz(r, "A", QStringLiteral("A"));
        yaz(r, "B", Deger("BelgeTuru"));
        yaz(r, "C", QStringLiteral("00000"));
        yaz(r, "D", Deger("IsyeriUnite"));
        yaz(r, "E", Deger("IsyeriUniteX"));
        yaz(r, "F", Deger("IsyeriSiraNo"));
        yaz(r, "G", Deger("IsyeriIli"));
        yaz(r, "H", Deger("IsyeriAraci"));
        yaz(r, "I", t(i, "SigSicil"));
        yaz(r, "J", t(i, "KimlikNo"));
        yaz(r, "K", t(i, "PerAdi"));
        yaz(r, "L", t(i, "Soyadi"));
        if (const int g = v(i, "SigGunSayisi").toInt(); g != 0) yaz(r, "M", g);
        sayi("O", v(i, "SigKesMatrahi").toDouble());
        sayi("P", v(i, "IkramMatrahi").toDouble());
        if (const QDate d = v(i, "GorBasTarihi").toDate(); d.isValid()) {
            yaz(r, "Q", Iki(d.day()));
            yaz(r, "R", Iki(d.month()));
        }
        if (const QDate d = v(i, "GorAyrTarihi").toDate(); d.isValid()) {
            yaz(r, "S", Iki(d.day()));
            yaz(r, "T", Iki(d.month()));
        }
        if (const int n = v(i, "GorAyrNedeni").toInt(); n != 0) yaz(r, "U", Iki(n));
        if (const int n = v(i, "EksikGunSayisi").toInt(); n != 0) yaz(r, "V", QString::number(n));
        if (const int n = v(i, "EksikGunNedeni").toInt(); n != 0) yaz(r, "W", QString::number(n));
        yaz(r, "X", t(i, "MeslekKodu"));
        yaz(r, "Y", QStringLiteral("2"));
        yaz(r, "Z", QStringLiteral("A"));
        yaz(r, "AA", ay);
        yaz(r, "AB", yil);
        yaz(r, "AC", QStringLiteral("2"));
        sayi("AD", v(i, "GvIadesi").toDouble());
        sayi("AE", v(i, "GvMatrahi").toDouble());
        // Income tax plus its refund.
        sayi("AG", v(i, "GelirVergisi").toDouble() + v(i, "GvIadesi").toDouble());
    }
}

QString TPrimBelgesiIslem::SablonAdi(Bildirge tur) {
    switch (tur) {
    case Bildirge::EBildirge: return QStringLiteral("E-Bildirge.xls");
    case Bildirge::EBildirge2: return QStringLiteral("E-Bildirge2.xls");
    case Bildirge::EMuhtasar: return QStringLiteral("E-Muhtasar.xls");
    }
    // A kind not listed above gives an empty name.
    return {};
}

TPrimBelgesiIslem::TOneri TPrimBelgesiIslem::Oneri(Bildirge tur) const {
    TOneri o;
    // The template is looked up directly under PrgDataDir, so that path must end with a slash.
    o.SablonVar = QFileInfo::exists(m_ayar.PrgDataDir + SablonAdi(tur));
    o.Uzanti = o.SablonVar ? QStringLiteral(".xls") : QStringLiteral(".xlsx");
    o.Filtre = o.SablonVar ? XlsFiltre : XlsxFiltre;
    o.Ad = tur == Bildirge::EMuhtasar ? QStringLiteral("E-Muhtasar") : QStringLiteral("E-Bildirge.xls");
    return o;
}

bool TPrimBelgesiIslem::Hazirla(Bildirge tur, TCalismaKitabi &kitap) {
    Hata.clear();
    // Data errors stop the work before any template is read, and all of them are listed in Hata at
    // once.
    if (const QStringList l = Denetle(); !l.isEmpty()) {
        Hata = QObject::tr("Bildirge yazılmadı. Önce şunları düzeltin:\n") + l.join(u'\n');
        return false;
    }
    QString hata;
    bool eksik = false;
    // A missing template, reported through eksik, falls back to an empty new workbook. Any other
    // failure ends with SablonAc's message.
    if (!kitap.SablonAc(m_ayar.PrgDataDir + SablonAdi(tur), hata, &eksik)) {
        if (!eksik) {
            Hata = hata;
            return false;
        }
        kitap.YeniKitap();
    }
    Doldur(tur, kitap);
    return true;
}

bool TPrimBelgesiIslem::Kaydet(Bildirge tur, const TCalismaKitabi &kitap, const QString &yol) {
    Hata.clear();
    if (!kitap.Kaydet(yol, Hata)) return false;
    if (tur != Bildirge::EMuhtasar) return true;
    // A copy loses its first row and is saved as tab-separated text next to the workbook, so
    // "x.xls" also gives "x.xls.txt". The workbook is saved first, so a failure on the text file
    // still leaves the workbook written.
    TCalismaKitabi metin = kitap;
    metin.SatirSil(1);
    return metin.SekmeliMetinKaydet(yol + QStringLiteral(".txt"), Hata);
}

bool TPrimBelgesiIslem::Yaz(Bildirge tur, const QString &yol) {
    TCalismaKitabi kitap;
    // Kaydet runs only when Hazirla succeeds, and Hata holds the message of whichever step failed.
    return Hazirla(tur, kitap) && Kaydet(tur, kitap, yol);
}
