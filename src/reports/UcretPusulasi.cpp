/*
 * Builds pay slips from the payroll ledger. UcretPusulalariOku reads the selected persons' ledger
 * rows for one month and process type, with each person's rows next to each other, and sums every
 * amount column of a person's rows in kuruş inside a TBirikim. When the person number changes,
 * bitir turns those sums into the slip's payment, deduction, information and paid-out-deduction
 * lists, labelled from TPusulaAyarlari. PusulaAyarlari gathers those settings, PusulaBasligi the
 * slip heading, and DosyaAdi with GuvenliDosyaAdi a file name per slip.
 */
#include "reports/UcretPusulasi.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <limits>

#include "components/LibDovrik.h"
#include "components/Turler.h"
#include "components/Yuvarlama.h"
#include "params/HesapAyarlari.h"
#include "records/PersonLogic.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {

struct TKolon {
    const char *kolon;
    const char *ad;
};

// In the order the ledger adds them up to HakToplami (the wage parts stand
// for UcretToplami; the special allowance has a row of its own kind).
const TKolon kOdemeler[] = {
    {"AylikTutari", "Aylık Ücret"},
    {"EkDersTutari", "Ek Ders Ücreti"},
    {"EkUcret", "Hafta Sonu (Ek) Ücreti"},
    {"OzelOdenek", "Özel Ödenek"},
    {"EkHizTaz", "Ek Tazminat"},
    {"SendikaTaz", "Sendika Tazminatı"},
    {"YabDilTaz", "Yabancı Dil Tazminatı"},
    {"AileYardimi", "Aile Yardımı"},
    {"CocukYardimi", "Çocuk Yardımı"},
    {"YemekParasi", "Yemek Parası"},
    {"EkGidaParasi", "Ek Gıda Parası"},
    {"VasitaParasi", "Vasıta Parası"},
    {"YipranmaPrimi", "Yıpranma Primi"},
    {"Ikramiye", "İkramiye"},
    {"EkOdeme", "Ek Ödeme"},
    {"KiraYardimi", "Kira Yardımı"},
    {"YakacakYardimi", "Yakacak Yardımı"},
    {"KokuYardimi", "Koku Yardımı"},
    {"SendikaYardimi", "Sendika Yardımı"},
    {"IzinParasi", "İzin Parası"},
    {"TemizlikParasi", "Temizlik Parası"},
    {"GiyimParasi", "Giyim Parası"},
    {"SosyalYardim", "Sosyal Yardım"},
    {"BayramParasi", "Bayram Parası"},
    {"SigKesDevlet", "SGK Primi İşveren Payı"},
    {"IssizKesDevlet", "İşsizlik Primi İşveren Payı"},
};

// KesToplami, with the premiums as their two shares: the employer's shares
// are paid in and taken out again, so they leave the net as it is.
const TKolon kKesintiler[] = {
    {"GelirVergisi", "Gelir Vergisi"},
    {"DamgaVergisi", "Damga Vergisi"},
    {"SigKesSahis", "SGK Primi İşçi Payı"},
    {"SigKesDevlet", "SGK Primi İşveren Payı"},
    {"IssizKesSahis", "İşsizlik Primi İşçi Payı"},
    {"IssizKesDevlet", "İşsizlik Primi İşveren Payı"},
    {"SendikaKes", "Sendika Aidatı"},
    {"BesKes", "Bireysel Emeklilik Katkısı"},
    {"EczaneKes", "Eczane Kesintisi"},
    {"NafakaKes", "Nafaka"},
    {"AskBorcu", "Askerlik Borçlanması"},
    {"KiraKes", "Lojman Kirası"},
    {"IcraKes", "İcra Kesintisi"},
    {"CezaKes", "Ücret Kesme Cezası"},
    {"KisiBorcu", "Şahıs Borcu"},
};

// Further columns summed for each person: bases, premiums, the ledger's totals and the four custom
// deductions, read by bitir by name.
const char *const kBilgiKolonlari[] = {
    "SigMatrahi",     "SigKesMatrahi", "IkramMatrahi", "SigPrimiSahis", "SagPrimiSahis", "SigPrimiDevlet",
    "SagPrimiDevlet", "SigKisaVadeli", "GvMatrahi",    "GvIndirimi",    "GvIadesi",      "GvIstisnasi",
    "DamgaMatrahi",   "DamgaIndirimi", "DvIstisnasi",  "SenMatrahi",    "HakToplami",    "KesToplami",
    "NetOdenen",      "UcretToplami",  "Ozel1Kes",     "Ozel2Kes",      "Ozel3Kes",      "Ozel4Kes"};

// One person's rows: amounts summed in kuruş.
struct TBirikim {
    TUcretPusulasi p;
    // Sum per column name in kuruş over all of the person's rows.
    QHash<QString, qint64> k;
    int ekDersSaati = 0;
    // The maximum value marks that no row carried YilGvMatrahi; the cumulative base line is
    // written only when it changed.
    qint64 oncekiMatrah = std::numeric_limits<qint64>::max();
    // True once the day counts came from the row of the report's own month.
    bool anaSatir = false;
    // An absent column gives 0.
    qint64 t(const char *kolon) const { return k.value(QLatin1String(kolon)); }
};

// Sort keys put before Per.KayitNo, each ending in ", " so the ORDER BY reads on; any other number
// sorts by person number alone. Ties on names fall to KayitNo, which keeps one person's rows
// together.
QString siralama(int indexNo) {
    switch (indexNo) {
    case 1: return QStringLiteral("Per.Soyadi, Per.PerAdi, ");
    case 2: return QStringLiteral("Per.KadroTipi, Per.Soyadi, Per.PerAdi, ");
    case 3: return QStringLiteral("Per.PerAdi, Per.Soyadi, ");
    default: return {};
    }
}

// Zero amounts add no line, so a slip lists only what was paid or taken; negative amounts are
// kept.
void ekle(QList<TPusulaKalemi> &l, const QString &ad, qint64 kurus) {
    if (kurus != 0) l.append({ad, kurus});
}

qint64 toplam(const QList<TPusulaKalemi> &l) {
    qint64 s = 0;
    for (const TPusulaKalemi &k : l) s += k.Kurus;
    return s;
}

// The totals come from the ledger's own total columns, and each "other" line covers the part of a
// total the listed columns do not, so each list still adds up to its total.
void bitir(TBirikim &b, const TPusulaAyarlari &ayar) {
    TUcretPusulasi &p = b.p;
    for (const TKolon &c : kOdemeler) {
        QString ad = QString::fromUtf8(c.ad);
        // A custom name from the settings replaces the allowance's label when it has text.
        if (qstrcmp(c.kolon, "OzelOdenek") == 0 && !ayar.OzelOdenekAdi.trimmed().isEmpty())
            ad = ayar.OzelOdenekAdi.trimmed();
        // Adds the hours to the label, e.g. "Ek Ders Ücreti (12 saat)" for 12 hours.
        if (qstrcmp(c.kolon, "EkDersTutari") == 0 && b.ekDersSaati > 0)
            ad += QStringLiteral(" (%1 saat)").arg(b.ekDersSaati);
        ekle(p.Odemeler, ad, b.t(c.kolon));
    }
    for (const TKolon &c : kKesintiler) ekle(p.Kesintiler, QString::fromUtf8(c.ad), b.t(c.kolon));
    p.HakToplami = b.t("HakToplami");
    p.KesToplami = b.t("KesToplami");
    p.NetOdenen = b.t("NetOdenen");
    // Example: HakToplami 1 000 000 kuruş with listed lines summing to 950 000 gives an "other"
    // line of 50 000; a negative difference is listed too.
    ekle(p.Odemeler, QStringLiteral("Diğer Ödemeler"), p.HakToplami - toplam(p.Odemeler));
    ekle(p.Kesintiler, QStringLiteral("Diğer Kesintiler"), p.KesToplami - toplam(p.Kesintiler));

    const qint64 gv = b.t("GelirVergisi"), dv = b.t("DamgaVergisi");
    auto bilgi = [&](const QString &ad, qint64 k) { ekle(p.Bilgiler, ad, k); };
    bilgi(QStringLiteral("SGK Matrahı"), b.t("SigMatrahi"));
    bilgi(QStringLiteral("SGK Prim Matrahı"), b.t("SigKesMatrahi"));
    bilgi(QStringLiteral("İkramiye Prim Matrahı"), b.t("IkramMatrahi"));
    bilgi(QStringLiteral("Emeklilik/Destek Primi İşçi"), b.t("SigPrimiSahis"));
    bilgi(QStringLiteral("Sağlık Primi İşçi"), b.t("SagPrimiSahis"));
    bilgi(QStringLiteral("Emeklilik/Destek Primi İşveren"), b.t("SigPrimiDevlet"));
    bilgi(QStringLiteral("Sağlık Primi İşveren"), b.t("SagPrimiDevlet"));
    bilgi(QStringLiteral("Kısa Vadeli Sig. Primi İşveren"), b.t("SigKisaVadeli"));
    bilgi(QStringLiteral("Gelir Vergisi Matrahı"), b.t("GvMatrahi"));
    if (b.oncekiMatrah != std::numeric_limits<qint64>::max())
        bilgi(QStringLiteral("Kümülatif GV Matrahı"), b.oncekiMatrah + b.t("GvMatrahi"));
    bilgi(QStringLiteral("Gelir Vergisi İndirimi"), b.t("GvIndirimi"));
    // The tax before the refund and the exemption, only where they took
    // something off it.
    if (b.t("GvIadesi") != 0 || b.t("GvIstisnasi") != 0)
        bilgi(QStringLiteral("Hesaplanan Gelir Vergisi"), gv + b.t("GvIadesi") + b.t("GvIstisnasi"));
    bilgi(QStringLiteral("Gelir Vergisi İadesi"), b.t("GvIadesi"));
    bilgi(QStringLiteral("Asgari Ücret GV İstisnası"), b.t("GvIstisnasi"));
    bilgi(QStringLiteral("Damga Vergisi Matrahı"), b.t("DamgaMatrahi"));
    bilgi(QStringLiteral("Damga Vergisi İndirimi"), b.t("DamgaIndirimi"));
    // The stamp tax before its exemption: tax 0 and exemption 1 200 kuruş give 1 200, written only
    // when an exemption was taken.
    if (b.t("DvIstisnasi") != 0) bilgi(QStringLiteral("Hesaplanan Damga Vergisi"), dv + b.t("DvIstisnasi"));
    bilgi(QStringLiteral("Asgari Ücret DV İstisnası"), b.t("DvIstisnasi"));
    bilgi(QStringLiteral("Sendika Aidatı Matrahı"), b.t("SenMatrahi"));

    // Custom deductions 1 to 4 sit at indexes 0 to 3 of the settings list, as PusulaAyarlari fills
    // it; an empty name falls back to a numbered label. These lines lower HesabaAktarilacak, not
    // the net.
    for (int i = 1; i <= 4; ++i) {
        QString ad = ayar.OzelKesintiAdlari.value(i - 1).trimmed();
        if (ad.isEmpty()) ad = QStringLiteral("Özel Kesinti-%1").arg(i);
        ekle(p.OdemedeKesilenler, ad, b.k.value(QStringLiteral("Ozel%1Kes").arg(i)));
    }
}

}  // namespace

QString TUcretPusulasi::AdiSoyadi() const { return (PerAdi.trimmed() + u' ' + Soyadi.trimmed()).trimmed(); }

// Net less the deductions taken at payment: net 1 000 000 and custom deductions 30 000 kuruş leave
// 970 000 for the account.
qint64 TUcretPusulasi::HesabaAktarilacak() const { return NetOdenen - toplam(OdemedeKesilenler); }

QString TUcretPusulasi::DosyaAdi() const {
    // The number is padded to at least four digits: 7 becomes "0007"; longer numbers stay whole.
    const QString no = QStringLiteral("%1").arg(KayitNo, 4, 10, QLatin1Char('0'));
    const QString ad = GuvenliDosyaAdi(AdiSoyadi());
    return (ad.isEmpty() ? no : no + u' ' + ad) + QStringLiteral(".pdf");
}

// Controls, format marks, line and paragraph separators and any whitespace become spaces, path and
// reserved characters become '_', and runs of spaces collapse.
QString GuvenliDosyaAdi(const QString &ad) {
    static const QString yasak = QStringLiteral("/\\:*?\"<>|");
    QString s;
    for (const QChar c : ad) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph || c.isSpace())
            s += u' ';
        else if (yasak.contains(c))
            s += u'_';
        else
            s += c;
    }
    s = s.simplified();
    // No hidden file, no "." or ".."; Windows drops trailing dots.
    while (s.startsWith(u'.')) s.remove(0, 1);
    while (s.endsWith(u'.')) s.chop(1);
    // Trimmed again, since removing dots can expose spaces ("a ." becomes "a "), then cut to 100
    // characters. Example: "..Ali/Veli." gives "Ali_Veli".
    return s.trimmed().left(100);
}

QString PusulaTutari(qint64 kurus) { return BirimMetni(kurus, 2, u',', u'.'); }

TPusulaBasligi PusulaBasligi(const TPusulaAyarlari &ayar) {
    TPusulaBasligi b;
    b.Kurum = ayar.KurumAdi.trimmed();
    // Month name, year and process type name joined as "<month> <year> - <type>", with " (deneme)"
    // added for a trial run.
    b.Donem =
        QStringLiteral("%1 %2 - %3").arg(LibDovrik::AyAdi(ayar.Ay)).arg(ayar.Yil).arg(IslemTipiAdi(ayar.IslemTipi));
    if (ayar.Deneme) b.Donem += QStringLiteral(" (deneme)");
    return b;
}

// Year and month come from the process date; the custom deduction names are fetched as 1 to 4 into
// list places 0 to 3.
TPusulaAyarlari PusulaAyarlari(const THesapAyarlari &ayarlar, const QDate &islemTarihi, int islemTipi, bool deneme,
                               int siralama) {
    TPusulaAyarlari ayar;
    ayar.KurumAdi = ayarlar.KurumunAdi;
    ayar.Yil = islemTarihi.year();
    ayar.Ay = islemTarihi.month();
    ayar.IslemTipi = islemTipi;
    ayar.Deneme = deneme;
    ayar.Siralama = siralama;
    for (int i = 1; i <= 4; ++i) ayar.OzelKesintiAdlari << OzelKesintiAdi(i);
    ayar.OzelOdenekAdi = ayarlar.OzelOdenekAdi;
    ayar.EksikGunNedenleri = TPersonLogic::EksikGunNedenleri();
    return ayar;
}

QList<TUcretPusulasi> UcretPusulalariOku(TEdbDatabase &db, const TPusulaAyarlari &ayar) {
    TTutarliOkuma okuma(db);
    // Joins the selection list, persons and ledger; the trial flag picks the trial tables for
    // selection and ledger. Only selected persons and rows of this month and process type are
    // read, and HesapAyi ordering puts earlier-month rows before the month's own.
    const QStringList satirlar{
        QStringLiteral("SELECT Per.KayitNo AS PKayitNo, Per.PerAdi AS PPerAdi, Per.Soyadi AS PSoyadi, "
                       "Per.Unvani AS PUnvani, Per.KimlikNo AS PKimlikNo, Per.BankHesNo AS PBankHesNo, Ucr.*"),
        QStringLiteral("FROM %1 AS Sor").arg(Q(TableName(Tbl::ListeSor, ayar.Deneme))),
        QStringLiteral("JOIN %1 AS Per ON Sor.KayitNo = Per.KayitNo").arg(Q(TableName(Tbl::Person))),
        QStringLiteral("JOIN %1 AS Ucr ON Sor.KayitNo = Ucr.KayitNo").arg(Q(TableName(Tbl::Defter, ayar.Deneme))),
        QStringLiteral("WHERE Sor.Selected = TRUE"),
        QStringLiteral("AND Ucr.IslemAyi = ? AND Ucr.IslemTipi = ?"),
        QStringLiteral("ORDER BY %1Per.KayitNo, Ucr.HesapAyi").arg(siralama(ayar.Siralama))};
    QSqlQuery q = db.Exec(satirlar.join(u'\n'), {ayar.Ay, ayar.IslemTipi});

    QList<TUcretPusulasi> sonuc;
    TBirikim b;
    bool var = false;
    QList<QPair<QString, int>> kolonlar;  // amount columns and their places in the result
    while (NextChecked(q, QStringLiteral("Ücret defteri"))) {
        const QSqlRecord r = q.record();
        // Built from the first row only, since all rows share the result's columns. Duplicates are
        // removed because the employer premium columns sit in both lists and would otherwise be
        // added twice; a column the result lacks gets -1 and is skipped.
        if (kolonlar.isEmpty()) {
            QStringList adlar;
            for (const TKolon &c : kOdemeler) adlar << QLatin1String(c.kolon);
            for (const TKolon &c : kKesintiler) adlar << QLatin1String(c.kolon);
            for (const char *c : kBilgiKolonlari) adlar << QLatin1String(c);
            adlar.removeDuplicates();
            for (const QString &a : adlar) kolonlar.append({a, r.indexOf(a)});
        }
        const int no = r.value(QStringLiteral("PKayitNo")).toInt();
        // A new person number closes the previous person's slip and starts a fresh accumulator;
        // person fields come from that person's first row.
        if (!var || b.p.KayitNo != no) {
            if (var) {
                bitir(b, ayar);
                sonuc.append(b.p);
            }
            b = TBirikim();
            var = true;
            TUcretPusulasi &p = b.p;
            p.KayitNo = no;
            p.PerAdi = r.value(QStringLiteral("PPerAdi")).toString();
            p.Soyadi = r.value(QStringLiteral("PSoyadi")).toString();
            p.Unvani = r.value(QStringLiteral("PUnvani")).toString();
            p.KimlikNo = r.value(QStringLiteral("PKimlikNo")).toString().trimmed();
            p.Iban = r.value(QStringLiteral("PBankHesNo")).toString().trimmed();
        }
        TUcretPusulasi &p = b.p;
        ++p.SatirSayisi;
        for (const auto &[ad, yer] : kolonlar)
            if (yer >= 0) b.k[ad] += Kurus(r.value(yer).toDouble());
        b.ekDersSaati += r.value(QStringLiteral("EkDersSaati")).toInt();
        // The year's base before the first of the rows (each row carries it
        // on from the one before).
        const QVariant onceki = r.value(QStringLiteral("YilGvMatrahi"));
        // Keeps the smallest carried base: rows carrying 400 000 and 450 000 kuruş keep 400 000.
        if (!onceki.isNull()) b.oncekiMatrah = std::min(b.oncekiMatrah, Kurus(onceki.toDouble()));
        // The days are the month's own row's; a difference row counts its
        // past days, which are no days of this month.
        const bool ana = r.value(QStringLiteral("HesapAyi")).toInt() == ayar.Ay || p.SatirSayisi == 1;
        if (ana && !b.anaSatir) {
            b.anaSatir = r.value(QStringLiteral("HesapAyi")).toInt() == ayar.Ay;
            p.IsGunu = r.value(QStringLiteral("IsGunuSayisi")).toInt();
            p.SigortaGunu = r.value(QStringLiteral("SigGunSayisi")).toInt();
            p.EksikGun = r.value(QStringLiteral("EksikGunSayisi")).toInt();
            const int neden = r.value(QStringLiteral("EksikGunNedeni")).toInt();
            p.EksikGunNedeni.clear();
            // A reason is shown only for missing days with a nonzero reason number, looked up in
            // the settings by that number.
            if (p.EksikGun > 0 && neden > 0) p.EksikGunNedeni = ayar.EksikGunNedenleri.value(neden);
        }
    }
    // The last person is finished after the loop, since no person change follows; no rows give an
    // empty list.
    if (var) {
        bitir(b, ayar);
        sonuc.append(b.p);
    }
    return sonuc;
}
