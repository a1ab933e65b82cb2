/*
 * Keeps the single stored notification record: person count, accrual total and paid total for four
 * lines (last month, arrivals, leavers, this month). The values live in a map keyed by field name.
 * Oku loads the record, defaulting every field to zero; Ata edits a field; Kaydet writes it back;
 * Guncelle takes this month's line from the year's cash totals table. KesListesi builds the
 * deduction picker entries of the form "label [Field]", including the four special deductions,
 * sorts them, and splits a chosen entry back into its label and field name.
 */
#include "reports/Bildirimler.h"

#include <QSqlQuery>
#include <algorithm>

#include "storage/Collation.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

// Fixed order; Guncelle reads index 3 as the "Bu aydaki" line. Within a line, the fields follow
// the Basliklar column order: count, accrual, paid.
const std::array<TBildirimVerisi::TSatir, 4> &TBildirimVerisi::Satirlar() {
    static const std::array<TSatir, 4> s{{
        {QStringLiteral("Geçen aydaki"),
         {QStringLiteral("EskiPerSayisi"), QStringLiteral("EskiTahakkuk"), QStringLiteral("EskiOdenecek")}},
        {QStringLiteral("Bu ayda gelen"),
         {QStringLiteral("GelenPerSayisi"), QStringLiteral("GelenTahakkuk"), QStringLiteral("GelenOdenecek")}},
        {QStringLiteral("Bu ayda ayrılan"),
         {QStringLiteral("GidenPerSayisi"), QStringLiteral("GidenTahakkuk"), QStringLiteral("GidenOdenecek")}},
        {QStringLiteral("Bu aydaki"),
         {QStringLiteral("SimdiPerSayisi"), QStringLiteral("SimdiTahakkuk"), QStringLiteral("SimdiOdenecek")}},
    }};
    return s;
}

const std::array<QString, 3> &TBildirimVerisi::Basliklar() {
    static const std::array<QString, 3> b{QStringLiteral("Personel Sayısı"), QStringLiteral("Tahakkuk Toplamı"),
                                          QStringLiteral("Ele Geçen Toplamı")};
    return b;
}

// Twelve names, line by line. This single order serves as both the SELECT column list and the bind
// order in Kaydet.
QStringList TBildirimVerisi::AlanAdlari() {
    QStringList l;
    for (const TSatir &s : Satirlar())
        for (const QString &a : s.Alanlar) l << a;
    return l;
}

TBildirimVerisi::TBildirimVerisi(TEdbModule &module, int islemAyi, int islemTipi, bool deneme)
    : m_module(module), m_islemAyi(islemAyi), m_islemTipi(islemTipi), m_deneme(deneme) {}

namespace {
// Count fields, the ones ending in PerSayisi, are held as int and all others as double.
bool SayiAlani(const QString &alan) { return alan.endsWith(QLatin1String("PerSayisi")); }

// Called with an empty QVariant it yields 0 or 0.0, which is how missing fields get their
// defaults.
QVariant Duz(const QString &alan, const QVariant &v) {
    return SayiAlani(alan) ? QVariant(v.toInt()) : QVariant(v.toDouble());
}
}  // namespace

void TBildirimVerisi::Oku() {
    const QStringList alanlar = AlanAdlari();
    m_degerler.clear();
    // Every field starts at zero, so an empty table still leaves all twelve in the map; only the
    // first row is read.
    for (const QString &a : alanlar) m_degerler.insert(a, Duz(a, {}));
    QSqlQuery q = m_module.DBDataDir.Exec(
        QStringLiteral("SELECT %1 FROM %2").arg(alanlar.join(QStringLiteral(", ")), Q(TableName(Tbl::NakitBil))));
    if (q.next())
        for (int i = 0; i < alanlar.size(); ++i) m_degerler.insert(alanlar[i], Duz(alanlar[i], q.value(i)));
    // Freshly loaded values count as unedited.
    m_duzenleniyor = false;
}

void TBildirimVerisi::Ata(const QString &alan, const QVariant &deger) {
    // Names outside the twelve fields are ignored. The map is checked first, so AlanAdlari is
    // built only for a name that is not already there.
    if (!m_degerler.contains(alan) && !AlanAdlari().contains(alan)) return;
    m_degerler.insert(alan, Duz(alan, deger));
    m_duzenleniyor = true;
}

void TBildirimVerisi::Kaydet() {
    const QStringList alanlar = AlanAdlari();
    QVariantList binds;
    // A field never set binds as zero through the empty-QVariant default.
    for (const QString &a : alanlar) binds << Duz(a, m_degerler.value(a));
    const QString tablo = Q(TableName(Tbl::NakitBil));
    TEdbDatabase &db = m_module.DBDataDir;
    TEdbTransaction t(db);
    // The table is treated as one record: when any row exists, an UPDATE with no WHERE sets every
    // row; otherwise one row is inserted.
    QSqlQuery say = db.Exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tablo));
    const bool var = say.next() && say.value(0).toInt() > 0;
    // The count query is finished so it is no longer active when the write runs on the same
    // connection.
    say.finish();
    if (var) {
        QStringList atamalar;
        for (const QString &a : alanlar) atamalar << a + QStringLiteral(" = ?");
        db.Exec(QStringLiteral("UPDATE %1 SET %2").arg(tablo, atamalar.join(QStringLiteral(", "))), binds);
    } else {
        db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(tablo, alanlar.join(QStringLiteral(", ")),
                         QStringList(alanlar.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                binds);
    }
    t.Commit();
    m_duzenleniyor = false;
}

void TBildirimVerisi::Guncelle() {
    TEdbDatabase &db = m_module.DBYearDir;
    const QString tablo = Q(TableName(Tbl::NakitTop, m_deneme));
    QSqlQuery q =
        db.Exec(QStringLiteral("SELECT PerSayisi, HakToplami, NetOdenen FROM %1 WHERE IslemAyi = ? AND IslemTipi = ?")
                    .arg(tablo),
                {m_islemAyi, m_islemTipi});
    // A missing month/kind row yields zeros, and an empty row for that month and kind is inserted
    // into the totals table.
    QVariantList v{0, 0.0, 0.0};
    if (q.next()) {
        v = {q.value(0), q.value(1), q.value(2)};
    } else {
        q.finish();
        db.Exec(QStringLiteral("INSERT INTO %1 (IslemAyi, IslemTipi) VALUES (?, ?)").arg(tablo),
                {m_islemAyi, m_islemTipi});
    }
    // Loading first keeps the other three lines at their stored values; otherwise Kaydet would
    // write zeros for them.
    if (m_degerler.isEmpty()) Oku();
    const std::array<QString, 3> &simdi = Satirlar()[3].Alanlar;
    // Copies PerSayisi, HakToplami and NetOdenen into SimdiPerSayisi, SimdiTahakkuk and
    // SimdiOdenecek and marks the record edited. Nothing is stored until Kaydet.
    for (int i = 0; i < 3; ++i) Ata(simdi[i], v[i]);
}

namespace KesListesi {

// Each entry is a label, a space, then the field name in brackets, which is the form Ayir splits.
const QStringList &SabitGirdiler() {
    static const QStringList l{
        QStringLiteral("Aylık Ücreti [AylikUcreti]"),
        QStringLiteral("Aylık Tutarı [AylikTutari]"),
        QStringLiteral("Ücret Toplamı [UcretToplami]"),
        QStringLiteral("Ek Tazminat [EkHizTaz]"),
        QStringLiteral("Yab.Dil Tazminatı [YabDilTaz]"),
        QStringLiteral("Sendika Tazminatı [SendikaTaz]"),
        QStringLiteral("Sig.Kes.Matrahı [SigKesMatrahi]"),
        QStringLiteral("Gel.Ver.Matrahı [GvMatrahi]"),
        QStringLiteral("Gelir Vergisi [GelirVergisi]"),
        QStringLiteral("Damga Ver.Matrahı [DamgaMatrahi]"),
        QStringLiteral("Damga Vergisi [DamgaVergisi]"),
        QStringLiteral("Sendika Kes.Matrahı [SenMatrahi]"),
        QStringLiteral("Sendika Kesinitisi [SendikaKes]"),
        QStringLiteral("Gel.Ver.İadesi [GvIadesi]"),
        QStringLiteral("Sosyal Yardım [SosyalYardim]"),
        QStringLiteral("İkramiye [Ikramiye]"),
        QStringLiteral("Ek Ödeme [EkOdeme]"),
        QStringLiteral("Sendika Yardımı [SendikaYardimi]"),
        QStringLiteral("Aile Yardımı [AileYardimi]"),
        QStringLiteral("Çocuk Yardımı [CocukYardimi]"),
        QStringLiteral("Yemek Parası [YemekParasi]"),
        QStringLiteral("Ek Gıda Parası [EkGidaParasi]"),
        QStringLiteral("Vasıta Parası [VasitaParasi]"),
        QStringLiteral("Yıpranma Primi [YipranmaPrimi]"),
        QStringLiteral("İzin Parası [IzinParasi]"),
        QStringLiteral("Giyim Parası [GiyimParasi]"),
        QStringLiteral("Bayram Harçlığı [BayramParasi]"),
        QStringLiteral("Yakacak Yardımı [YakacakYardimi]"),
        QStringLiteral("Kötü Koku Parası [KokuYardimi]"),
        QStringLiteral("Hafta Sonu (Ek) Ücreti [EkUcret]"),
        QStringLiteral("Ücret Kesim Cezası [CezaKes]"),
        QStringLiteral("Askerlik Borçlanması [AskBorcu]"),
        QStringLiteral("Kira Kesintisi [KiraKes]"),
        QStringLiteral("İcra Kesinitisi [IcraKes]"),
        QStringLiteral("Nafaka Kesintisi [NafakaKes]"),
        QStringLiteral("BES Kesintisi [BesKes]"),
    };
    return l;
}

QStringList OzelKesAdlari(const QStringList &ozelKesSec) {
    QStringList adlar;
    for (int satir : {1, 4, 7, 10}) {
        QString ad;
        if (satir <= ozelKesSec.size()) {
            const QString &s = ozelKesSec[satir - 1];
            const qsizetype i = s.indexOf(u'=');
            if (i >= 0) ad = s.mid(i + 1);
        }
        adlar << ad;
    }
    return adlar;
}

QStringList Girdiler(const QStringList &ozelKesAdlari) {
    QStringList l = SabitGirdiler();
    // A short name list gives an empty label, e.g. " [Ozel3Kes]".
    for (int i = 0; i < 4; ++i) l << ozelKesAdlari.value(i) + QStringLiteral(" [Ozel%1Kes]").arg(i + 1);
    // Sorted on the whole entry with Turkish collation; stable_sort keeps equal entries in
    // insertion order.
    std::stable_sort(l.begin(), l.end(), [](const QString &a, const QString &b) { return TurkishCompare(a, b) < 0; });
    return l;
}

// Text without '[' is taken whole as the list name, with an empty field name.
void Ayir(const QString &girdi, QString &listeAdi, QString &fieldAdi) {
    const qsizetype ac = girdi.indexOf(u'[');
    if (ac < 0) {
        listeAdi = girdi;
        fieldAdi.clear();
        return;
    }
    // Drops the character before '[' (the separating space), so "Ek Ödeme [EkOdeme]" gives "Ek
    // Ödeme" and "EkOdeme". The max keeps a leading '[' from giving a negative length.
    listeAdi = girdi.left(std::max<qsizetype>(0, ac - 1));
    const qsizetype kapa = girdi.indexOf(u']', ac + 1);
    // Without a closing ']' the field name runs to the end of the text.
    fieldAdi = girdi.mid(ac + 1, kapa < 0 ? -1 : kapa - ac - 1);
}

}  // namespace KesListesi
