/*
 * Builds the cash schedule's payment-order data from a run's totals. TNakitBilgileri keeps two
 * datasets over the institution database's NakitBil (a single row) and NakitKod (account lines).
 * ToplamlariBirlestir, Sifirla and VarsayilanKodlar write those tables with direct SQL and then
 * reopen the data sources, so the datasets show the new rows. The helper TSatirYazici finds or
 * appends a line by operation number and SiraNo, sets only its amounts, counts each write and
 * calls SatirYazildi. Fixed lines come from SabitSatirlar; union dues (540) and pension
 * contributions (560) get one line per body plus the operation's own remainder line.
 */
#include "reports/Nakit.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <optional>

#include "components/Turler.h"
#include "components/Yuvarlama.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbModule.h"

namespace {
// A zero amount is an empty column.
QVariant tutar(double x) { return x == 0 ? QVariant() : QVariant(x); }

// The lines of one operation number, in key order.
struct TKodSatiri {
    // siraNo is the line's SiraNo; hesapNo and finansKodu stay null strings for a line that yaz
    // has just inserted, and kurumSatiri turns those nulls into NULL columns.
    int siraNo = 0;
    QString hesapNo, finansKodu;
};

// sayi counts every call to yaz and kurumSatiri, zero amounts included, and each call also runs
// the callback. The callback is held by reference, so the std::function it refers to must outlive
// the writer.
class TSatirYazici {
public:
    TSatirYazici(TEdbDatabase &db, std::function<void()> &yazildi) : m_db(db), m_yazildi(yazildi) {}

    // The first line of `kod` in key order whose SiraNo is not one of
    // `disla` (the union or company lines sharing the number).
    std::optional<TKodSatiri> bul(int kod, const QSet<int> &disla = {}) {
        QSqlQuery q = m_db.Exec(
            QStringLiteral("SELECT SiraNo, HesapNo, FinansKodu FROM %1 WHERE IslemNo = ? ORDER BY SiraNo").arg(t()),
            {kod});
        while (NextChecked(q, QStringLiteral("NakitKod"))) {
            const int sira = q.value(0).toInt();
            if (disla.contains(sira)) continue;
            return TKodSatiri{sira, q.value(1).toString(), q.value(2).toString()};
        }
        return std::nullopt;
    }

    // The line writer: finds the operation's line or appends it, then sets
    // only the two amounts.
    TKodSatiri yaz(int kod, double borc, double alacak, const QString &ad, const QSet<int> &disla = {},
                   int yeniSira = -1) {
        std::optional<TKodSatiri> s = bul(kod, disla);
        if (!s) {
            // A new line's SiraNo is the operation number itself unless yeniSira is given. For
            // example, code 105 gets SiraNo 105, while 540 and 560 pass kKurumUstSira. IslemCesidi
            // is set only on insert, so an existing line keeps its name.
            s = TKodSatiri{yeniSira < 0 ? kod : yeniSira, {}, {}};
            m_db.Exec(QStringLiteral("INSERT INTO %1 (IslemNo, SiraNo, IslemCesidi) VALUES (?, ?, ?)").arg(t()),
                      {kod, s->siraNo, ad});
        }
        // A zero amount is written as NULL, so a debit line leaves Alacak empty. Rewriting both
        // columns also clears whatever an earlier merge left.
        m_db.Exec(QStringLiteral("UPDATE %1 SET Borc = ?, Alacak = ? WHERE IslemNo = ? AND SiraNo = ?").arg(t()),
                  {tutar(borc), tutar(alacak), kod, s->siraNo});
        satirBitti();
        return *s;
    }

    // A union's or company's own line (kod, sira): name, economic code and credit.
    void kurumSatiri(int kod, int sira, const TKodSatiri &ust, const QString &ekonomik, const QString &ad,
                     double alacak) {
        // The body's line is looked up by its exact key rather than through bul, because its
        // SiraNo is the body's own key.
        QSqlQuery q =
            m_db.Exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IslemNo = ? AND SiraNo = ?").arg(t()), {kod, sira});
        const bool var = NextChecked(q, QStringLiteral("NakitKod")) && q.value(0).toInt() > 0;
        // Releases the count query before the next statement runs on the same database.
        q.finish();
        // A new body line copies HesapNo and FinansKodu from the operation's own line `ust`; an
        // existing line keeps its own. When `ust` was never written (a zero total), both are NULL.
        if (!var)
            m_db.Exec(
                QStringLiteral("INSERT INTO %1 (IslemNo, SiraNo, HesapNo, FinansKodu) VALUES (?, ?, ?, ?)").arg(t()),
                {kod, sira, bosIse(ust.hesapNo), bosIse(ust.finansKodu)});
        // The name and economic code are refreshed from the body table on every merge. A body's
        // amount always goes on the credit side, and Borc is emptied.
        m_db.Exec(QStringLiteral("UPDATE %1 SET Ekonomik = ?, IslemCesidi = ?, Borc = ?, Alacak = ? "
                                 "WHERE IslemNo = ? AND SiraNo = ?")
                      .arg(t()),
                  {bosIse(ekonomik), bosIse(ad), QVariant(), tutar(alacak), kod, sira});
        satirBitti();
    }

    // Empties the amounts of every line of `kod` whose SiraNo is not in `kalsin`.
    void digerleriniBosalt(int kod, const QSet<int> &kalsin) {
        // The keys are collected inside the inner scope, so the SELECT is released before the
        // UPDATEs. Lines whose amounts are already empty are not touched.
        QList<int> bosalt;
        {
            QSqlQuery q = m_db.Exec(QStringLiteral("SELECT SiraNo FROM %1 WHERE IslemNo = ? AND "
                                                   "(Borc IS NOT NULL OR Alacak IS NOT NULL)")
                                        .arg(t()),
                                    {kod});
            while (NextChecked(q, QStringLiteral("NakitKod")))
                if (!kalsin.contains(q.value(0).toInt())) bosalt << q.value(0).toInt();
        }
        for (int sira : bosalt)
            m_db.Exec(
                QStringLiteral("UPDATE %1 SET Borc = NULL, Alacak = NULL WHERE IslemNo = ? AND SiraNo = ?").arg(t()),
                {kod, sira});
    }

    int sayi = 0;

private:
    // A null string becomes a NULL column; an empty but non-null string is stored as it is.
    static QVariant bosIse(const QString &s) { return s.isNull() ? QVariant() : QVariant(s); }
    static QString t() { return Q(TableName(Tbl::NakitKod)); }
    void satirBitti() {
        ++sayi;
        if (m_yazildi) m_yazildi();
    }
    TEdbDatabase &m_db;
    std::function<void()> &m_yazildi;
};

// Lines of operations 540 and 560 whose own line the merge makes: below any
// union or company key (identity values start at 1), so that it stays the
// operation's first line.
constexpr int kKurumUstSira = 0;
}  // namespace

// Each entry gives the operation code, the side, the key of the amount in ToplamlariBirlestir's
// map and the line name. One amount can sit on both sides: SagPrimiDevlet is a debit at code 265
// and a credit at code 417. Codes from 635 on repeat the amounts of codes 105 to 290.
const QList<TNakitBilgileri::TSabitSatir> &TNakitBilgileri::SabitSatirlar() {
    static const QList<TSabitSatir> l = {
        {105, true, "IsciUcreti", "Sürekli İşçi Ücretleri"},
        {115, true, "AylikTutari", "Sözleşmeli Personel Aylığı"},
        {120, true, "Zamlar", "Zamlar ve Tazminatlar"},
        {135, true, "IsciSosyalHaklar", "Sürekli İşçi Sosyal Hakları"},
        {140, true, "SosyalHaklar", "Sosyal Haklar"},
        {142, true, "Ikramiye", "İkramiyeler"},
        {143, true, "EkOdeme", "Ek Ödemeler (İlave Tediye)"},
        {145, true, "SendikaTaz", "Ödenekler"},
        {150, true, "UcrUstaOgrt", "Geçici Per.Ücreti(Usta Öğrt.)"},
        {160, true, "UcrUcretli", "Geçici Per.Ücreti(Ücrt.Öğrt.)"},
        {170, true, "UcrSozlesmeli", "Ek Ders Ücreti (Sözleşmeli)"},
        {200, true, "DigerOdemeler", "Diğer Ödemeler (EKP,ÖTV)"},
        {240, true, "OzelOdenek", "Eğt.Hazırlık Ödeneği"},
        {260, true, "IsverenPrimi", "Geç.Per.SGK Primi (İşveren)"},
        {265, true, "SagPrimiDevlet", "Sağlık Sig.Primi (İşveren)"},
        {266, true, "IssizKesDevlet", "İşsizlik Sig.Primi (İşveren)"},
        {290, true, "GvIadesi", "Gelir Vergisi İadesi"},
        {300, false, "GelirVergisiKes", "Gelir Vergisi Kesintisi"},
        {310, false, "DamgaVergisi", "Damga Vergisi"},
        {320, false, "KiraKes", "Lojman Kiraları"},
        {340, false, "EgitimKatki", "Eğitime Katkı Payı"},
        {350, false, "OzelVergi", "Özel T. Vergisi"},
        {416, false, "SagPrimiSahis", "Sağlık Sig.Primi (Şahıs)"},
        {417, false, "SagPrimiDevlet", "Sağlık Sig.Primi (İşveren)"},
        {440, false, "IssizKesDevlet", "İşsizlik Sig.Primi (İşveren)"},
        {450, false, "IssizKesSahis", "İşsizlik Sig.Primi (Şahıs)"},
        {454, false, "SigKisaVadeli", "Kısa Vadeli Sig.Primi"},
        {455, false, "SigPrimiDevlet", "Emeklilik Primi (İşveren)"},
        {456, false, "SigPrimiSahis", "Emeklilik Primi (Şahıs)"},
        {460, false, "AskBorcu", "Askerlik Borçlanması"},
        {470, false, "CezaKes", "Maaş Kes. Cezası"},
        {475, false, "KisiBorcu", "Kişi Borcu"},
        {480, false, "IcraKes", "İcra Kesintileri"},
        {490, false, "NafakaKes", "Nafaka Kesintileri"},
        {530, false, "EczaneKes", "İlaç Kesintileri (%20)"},
        {610, false, "Odenecek", "Gönderme Emri Hesabı"},
        {635, true, "IsciUcreti", "Sürekli İşçi Ücretleri"},
        {645, true, "AylikTutari", "Sözleşmeli Personel Aylığı"},
        {650, true, "Zamlar", "Zamlar ve Tazminatlar"},
        {665, true, "IsciSosyalHaklar", "Sürekli İşçi Sosyal Hakları"},
        {670, true, "SosyalHaklar", "Sosyal Haklar"},
        {672, true, "Ikramiye", "İkramiyeler"},
        {673, true, "EkOdeme", "Ek Ödemeler (İlave Tediye)"},
        {675, true, "SendikaTaz", "Ödenekler"},
        {680, true, "UcrUstaOgrt", "Geçici Per.Ücreti(Usta Öğrt.)"},
        {690, true, "UcrUcretli", "Geçici Per.Ücreti(Ücrt.Öğrt.)"},
        {700, true, "UcrSozlesmeli", "Sözleşmeli Personel Ücreti"},
        {730, true, "DigerOdemeler", "Diğer Ödemeler (EKP,ÖTV)"},
        {770, true, "OzelOdenek", "Eğt.Hazırlık Ödeneği"},
        {790, true, "IsverenPrimi", "Geç.Per.SGK Primi (İşveren)"},
        {795, true, "SagPrimiDevlet", "Sağlık Sig.Primi (İşveren)"},
        {796, true, "IssizKesDevlet", "İşsizlik Sig.Primi (İşveren)"},
        {820, true, "GvIadesi", "Gelir Vergisi İadesi"},
        {860, false, "GelirVergisiKes", "Gelir Vergisi Kesintisi"},
        {870, false, "DamgaVergisi", "Damga Vergisi"},
        {880, false, "KiraKes", "Lojman Kiraları"},
        {900, false, "EgitimKatki", "Eğitime Katkı Payı"},
        {910, false, "OzelVergi", "Özel T. Vergisi"},
        {940, false, "Tahakkuk", "Gider Yansıtma Hesabı"},
        {950, true, "GelirYansitma", "Gelir Yansıtma Hesabı"},
        {960, false, "GvIadesi", "Gelir Yansıtma Hesabı"},
    };
    return l;
}

// The datasets are only bound here; Ac opens them.
TNakitBilgileri::TNakitBilgileri(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                                 const TListeSinirlari &secim)
    : m_module(module),
      m_ayar(ayar),
      m_tarih(islemTarihi),
      m_secim(secim),
      m_bil(module.DBDataDir, TableName(Tbl::NakitBil)),
      m_kod(module.DBDataDir, TableName(Tbl::NakitKod)),
      m_bilKaynak(m_bil),
      m_kodKaynak(m_kod) {
    m_bil.SetOnUpdateError(true);
    m_kod.SetOnUpdateError(true);
    // Sorts the lines grid in the same order that bul scans them.
    m_kod.SetOrder(QStringLiteral("IslemNo, SiraNo"));
}

TNakitBilgileri::~TNakitBilgileri() = default;

// Ensures NakitBil has a row, because ToplamlariBirlestir updates it without a WHERE clause.
void TNakitBilgileri::bilSatiriniSagla() {
    TEdbDatabase &db = m_module.DBDataDir;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Q(TableName(Tbl::NakitBil))));
    const bool var = NextChecked(q, QStringLiteral("NakitBil")) && q.value(0).toInt() > 0;
    q.finish();
    // The document has one row, edited in place.
    if (!var) db.Exec(QStringLiteral("INSERT INTO %1 (NakitTipi) VALUES (0)").arg(Q(TableName(Tbl::NakitBil))));
}

// The row is ensured before the data source opens, so the dataset opens on it.
void TNakitBilgileri::Ac() {
    bilSatiriniSagla();
    m_bilKaynak.Open();
    m_kodKaynak.Open();
}

// Cancel runs before Close, so pending edits are dropped rather than kept.
void TNakitBilgileri::Kapat() {
    m_bil.Cancel();
    m_kod.Cancel();
    m_bilKaynak.Close();
    m_kodKaynak.Close();
}

// Lines are posted first, then the document row. Datasets in browse state are skipped. The first
// refusal stops the loop, so NakitBil may stay pending after a refused line.
bool TNakitBilgileri::BekleyenleriKaydet() {
    Hata.clear();
    for (TEdbDataSource *k : {&m_kodKaynak, &m_bilKaynak}) {
        const TEdbDataset::State st = k->Dataset().state();
        if (st != TEdbDataset::State::Edit && st != TEdbDataset::State::Insert) continue;
        const TEdbDataset::Result r = k->Post();
        if (r == TEdbDataset::Result::Error) {
            Hata = k->Dataset().LastError();
            return false;
        }
    }
    return true;
}

// Drops pending edits and reopens both sources, so the datasets reread the rows that SQL has just
// written.
void TNakitBilgileri::yeniden() {
    m_bil.Cancel();
    m_kod.Cancel();
    m_bilKaynak.Open();
    m_kodKaynak.Open();
}

// Only the month goes into the log record; the kind of operation is not stored.
void TNakitBilgileri::GunlugeYaz() {
    CalismaGunlugu::TKayit gunluk;
    gunluk.Islem = CalismaGunlugu::NakitBilgileri;
    gunluk.IslemAyi = m_tarih.month();
    CalismaGunlugu::Kaydet(m_module.DBYearDir, gunluk);
}

TNakitSonucu TNakitBilgileri::ToplamlariBirlestir() {
    const int ay = m_tarih.month();
    const int tur = m_secim.IslemTipi;
    const bool deneme = m_secim.Deneme();
    TEdbDatabase &yil = m_module.DBYearDir;
    TEdbDatabase &kurum = m_module.DBDataDir;
    // Drops pending edits of the lines before the merge rewrites them with SQL.
    m_kod.Cancel();

    // The totals row of the month and kind; a missing one is made empty.
    const QString topTablo = Q(TableName(Tbl::NakitTop, deneme));
    QMap<QString, double> t;
    {
        QSqlQuery q =
            yil.Exec(QStringLiteral("SELECT * FROM %1 WHERE IslemAyi = ? AND IslemTipi = ?").arg(topTablo), {ay, tur});
        if (NextChecked(q, TableName(Tbl::NakitTop, deneme))) {
            const QSqlRecord r = q.record();
            // Column names are lowercased so that T finds them regardless of case; a name that is
            // absent yields 0.
            for (int i = 0; i < r.count(); ++i) t.insert(r.fieldName(i).toLower(), q.value(i).toDouble());
        } else {
            q.finish();
            yil.Exec(QStringLiteral("INSERT INTO %1 (IslemAyi, IslemTipi) VALUES (?, ?)").arg(topTablo), {ay, tur});
        }
    }
    auto T = [&t](const char *k) { return t.value(QString::fromLatin1(k).toLower()); };
    // Sums of stored amounts, without the residue of base-2 additions.
    auto D = [this](double x) { return TutarDuzelt(m_ayar, x); };

    TEdbTransaction islem(kurum);
    bilSatiriniSagla();
    double egitim = 0, ozel = 0;
    {
        QSqlQuery q =
            kurum.Exec(QStringLiteral("SELECT EgtKatkiPayi, OzelVergi FROM %1").arg(Q(TableName(Tbl::NakitBil))));
        // For an IslemTipiOdenek run, egitim and ozel stay 0, and so do DigerOdemeler, EgitimKatki
        // and OzelVergi.
        if (tur != IslemTipiOdenek && NextChecked(q, QStringLiteral("NakitBil"))) {
            egitim = q.value(0).toDouble();
            ozel = q.value(1).toDouble();
        }
    }
    QMap<QString, double> a;  // amounts by the names of the fixed lines
    for (const char *k :
         {"AylikTutari",   "Ikramiye",      "EkOdeme",        "SendikaTaz",     "UcrUstaOgrt",    "UcrUcretli",
          "UcrSozlesmeli", "OzelOdenek",    "SagPrimiDevlet", "IssizKesDevlet", "GvIadesi",       "DamgaVergisi",
          "KiraKes",       "SagPrimiSahis", "IssizKesSahis",  "SigKisaVadeli",  "SigPrimiDevlet", "SigPrimiSahis",
          "AskBorcu",      "CezaKes",       "KisiBorcu",      "IcraKes",        "NafakaKes",      "EczaneKes"})
        a.insert(QLatin1String(k), T(k));
    a["IsverenPrimi"] = D(T("SigPrimiDevlet") + T("SigKisaVadeli"));
    const double diger = D(egitim + ozel);
    a["DigerOdemeler"] = diger;
    a["EgitimKatki"] = egitim;
    a["OzelVergi"] = ozel;
    // The deducted income tax is GelirVergisi plus GvIadesi.
    a["GelirVergisiKes"] = D(T("GelirVergisi") + T("GvIadesi"));
    const double zamlar = D(T("YabDilTaz") + T("EkHizTaz"));
    a["Zamlar"] = zamlar;
    double sosyal =
        D(T("AileYardimi") + T("CocukYardimi") + T("YemekParasi") + T("EkGidaParasi") + T("IzinParasi") +
          T("VasitaParasi") + T("YipranmaPrimi") + T("TemizlikParasi") + T("KiraYardimi") + T("YakacakYardimi") +
          T("KokuYardimi") + T("GiyimParasi") + T("SosyalYardim") + T("BayramParasi") + T("SendikaYardimi"));
    const double gelirYansitma = D(T("GelirVergisi") + T("GvIadesi") + T("DamgaVergisi") + T("KiraKes") + diger);
    a["GelirYansitma"] = gelirYansitma;
    const double sigortaKes =
        D(T("SigKesDevlet") + T("SigKesSahis") + T("IssizKesDevlet") + T("IssizKesSahis") + T("AskBorcu"));
    // GvIadesi is already inside gelirYansitma and is subtracted here, so the refund does not
    // count as a deduction.
    const double kesintiler = D(gelirYansitma + sigortaKes + T("CezaKes") + T("KisiBorcu") + T("SendikaKes") +
                                T("BesKes") + T("IcraKes") + T("NafakaKes") + T("EczaneKes") - T("GvIadesi"));
    // The accrual takes sosyal before the workers' move below, so moving it between lines does not
    // change the totals.
    const double tahakkuk = D(T("UcretToplami") + zamlar + sosyal + T("Ikramiye") + T("EkOdeme") + T("SendikaTaz") +
                              T("OzelOdenek") + T("SigKesDevlet") + T("IssizKesDevlet") + diger);
    // Example: tahakkuk 10000.00 and kesintiler 2500.00 give odenecek 7500.00, the amount of the
    // Odenecek line (code 610).
    const double odenecek = D(tahakkuk - kesintiler);
    const double isci = D(T("IsciAyligi") + T("FazlaMesai"));
    double isciSosyal = 0;
    // Example: isci 3000 and sosyal 500 give IsciSosyalHaklar 500 and SosyalHaklar 0. With isci 0,
    // SosyalHaklar keeps 500.
    if (isci > 0) {
        // Workers' social rights have lines of their own; the accrual already holds them.
        isciSosyal = sosyal;
        sosyal = 0;
    }
    a["IsciUcreti"] = isci;
    a["IsciSosyalHaklar"] = isciSosyal;
    a["SosyalHaklar"] = sosyal;
    a["Tahakkuk"] = tahakkuk;
    a["Odenecek"] = odenecek;

    // Satir is filled in once every line has been written.
    TNakitSonucu sonuc{tahakkuk, kesintiler, odenecek, T("GvIadesi"), 0};
    // The UPDATE has no WHERE clause because bilSatiriniSagla has ensured the single row.
    // ButceYili is stored as the year's text.
    kurum.Exec(QStringLiteral("UPDATE %1 SET ButceYili = ?, Tahakkuk = ?, Kesintiler = ?, Odenecek = ?, GvIadesi = ?")
                   .arg(Q(TableName(Tbl::NakitBil))),
               {QString::number(m_tarih.year()), tahakkuk, kesintiler, odenecek, T("GvIadesi")});

    TSatirYazici y(kurum, SatirYazildi);
    // Every fixed line is written even when its amount is 0, which clears its old amount. Example:
    // code 310 (credit, DamgaVergisi 120.50) gets Borc NULL and Alacak 120.50.
    for (const TSabitSatir &s : SabitSatirlar()) {
        const double x = a.value(QLatin1String(s.Tutar));
        y.yaz(s.Kod, s.Borc ? x : 0, s.Borc ? 0 : x, QString::fromUtf8(s.Ad));
    }

    // Union dues (540) and pension contributions (560): a line per body, and
    // the operation's own line keeps what no body's line carries. A body's
    // amount comes from the ledger rows of this month and kind for the
    // selected persons, as the dues and pension lists read them: the month
    // tables SenKes/BesKes hold every kind of the month and would unbalance
    // the document.
    struct TKurumTuru {
        int kod;
        const char *toplam, *ad;
        int kurumTablo;
        const char *anahtar, *adAlani;
    };
    const TKurumTuru turler[] = {
        {540, "SendikaKes", "Sendika Kesintisi", Tbl::Sendika, "SenKayitNo", "SendikaAdi"},
        {560, "BesKes", "BES Primi (Şahıs)", Tbl::BesBil, "BesKayitNo", "BesKurumAdi"},
    };
    const QString defter = Q(TableName(Tbl::Defter, deneme));
    const QString sor = Q(TableName(Tbl::ListeSor, deneme));
    for (const TKurumTuru &k : turler) {
        const QString anahtar = QLatin1String(k.anahtar);
        struct TKurum {
            int no;
            QString ekonomik, ad;
        };
        QList<TKurum> kurumlar;
        {
            // Bodies are read in key order, which sets the order in which their lines are written.
            QSqlQuery q = kurum.Exec(QStringLiteral("SELECT %1, Ekonomik, %2 FROM %3 ORDER BY %1")
                                         .arg(anahtar, QLatin1String(k.adAlani), Q(TableName(k.kurumTablo))));
            while (NextChecked(q, TableName(k.kurumTablo)))
                kurumlar << TKurum{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
        }
        QSet<int> anahtarlar;
        for (const TKurum &c : kurumlar) anahtarlar.insert(c.no);
        QMap<int, double> kesinti;
        {
            // Ledger rows with no body key are grouped under 0. No body has that key, so their sum
            // goes to no body's line and shows only in the remainder.
            QSqlQuery q = yil.Exec(QStringLiteral("SELECT COALESCE(%1, 0), SUM(%2) FROM %3 "
                                                  "WHERE IslemAyi = ? AND IslemTipi = ? AND %2 IS NOT NULL "
                                                  "AND KayitNo IN (SELECT KayitNo FROM %4 WHERE Selected = TRUE) "
                                                  "GROUP BY COALESCE(%1, 0)")
                                       .arg(anahtar, QLatin1String(k.toplam), defter, sor),
                                   {ay, tur});
            while (NextChecked(q, TableName(Tbl::Defter, deneme)))
                kesinti.insert(q.value(0).toInt(), KurusaYuvarla(q.value(1).toDouble()));
        }
        const double toplam = T(k.toplam);
        const QString ad = QString::fromUtf8(k.ad);
        qint64 kurumKurusu = 0;
        QSet<int> yazilan;
        TKodSatiri ust;
        // With a non-zero total, the own line is written first with the full amount, so that body
        // lines inserted below can copy its account numbers; it is overwritten with the remainder
        // afterwards. Passing the body keys as disla keeps a body's line from being taken as the
        // own line.
        if (toplam != 0) ust = y.yaz(k.kod, 0, toplam, ad, anahtarlar, kKurumUstSira);
        for (const TKurum &c : kurumlar) {
            const double x = kesinti.value(c.no);
            // Without dues of the kind no new body line is made; an old one is emptied.
            if (toplam == 0 && x == 0) continue;
            y.kurumSatiri(k.kod, c.no, ust, c.ekonomik, c.ad, x);
            yazilan.insert(c.no);
            kurumKurusu += Kurus(x);
        }
        // The remainder is taken in whole kuruş. Example: toplam 1000.00 and bodies of 400.00 and
        // 350.50 give (100000 − 75050) / 100 = 249.50.
        const double kalan = static_cast<double>(Kurus(toplam) - kurumKurusu) / 100.0;
        const TKodSatiri kendi = y.yaz(k.kod, 0, kalan, ad, anahtarlar, kKurumUstSira);
        // The own line's SiraNo is kept alongside the body lines written above.
        yazilan.insert(kendi.siraNo);
        // Lines of the operation that no body of this merge owns (an earlier
        // merge's, a removed body's) would be printed beside these amounts.
        y.digerleriniBosalt(k.kod, yazilan);
    }
    // The commit comes only after every line and the document totals are written. yeniden then
    // reloads the datasets from the stored rows.
    islem.Commit();
    sonuc.Satir = y.sayi;
    yeniden();
    return sonuc;
}

// Every line's amounts are emptied with one unconditional UPDATE; names and account numbers stay.
void TNakitBilgileri::Sifirla() {
    m_kod.Cancel();
    m_module.DBDataDir.Exec(
        QStringLiteral("UPDATE %1 SET Borc = NULL, Alacak = NULL").arg(Q(TableName(Tbl::NakitKod))));
    m_kodKaynak.Open();
}

// Only checks that DefKod exists in the root database, not that it has rows.
bool TNakitBilgileri::VarsayilanlarVar() { return m_module.TableExists(m_module.DBRootDir, TableName(Tbl::DefKod)); }

void TNakitBilgileri::VarsayilanKodlar() {
    // The root and institution databases are separate files (or schemas):
    // the default lines are read first, then written in one transaction.
    QList<QVariantList> satirlar;
    {
        QSqlQuery q = m_module.DBRootDir.Exec(
            QStringLiteral("SELECT IslemNo, SiraNo, HesapNo, FinansKodu, Ekonomik, IslemCesidi FROM %1 "
                           "ORDER BY IslemNo, SiraNo")
                .arg(Q(TableName(Tbl::DefKod))));
        while (NextChecked(q, TableName(Tbl::DefKod)))
            satirlar << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
    }
    // The data source is closed before its rows are deleted and refilled, and reopened at the end.
    m_kod.Cancel();
    m_kodKaynak.Close();
    TEdbDatabase &db = m_module.DBDataDir;
    {
        TEdbTransaction islem(db);
        const QString t = Q(TableName(Tbl::NakitKod));
        // Every existing line is deleted first, so only the default lines remain after the commit.
        db.Exec(QStringLiteral("DELETE FROM %1").arg(t));
        for (const QVariantList &s : satirlar)
            db.Exec(QStringLiteral("INSERT INTO %1 (IslemNo, SiraNo, HesapNo, FinansKodu, Ekonomik, IslemCesidi) "
                                   "VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(t),
                    s);
        islem.Commit();
    }
    // Runs after the commit, once the default lines with their explicit SiraNo values are stored.
    SyncIdentity(db, TableName(Tbl::NakitKod));
    m_kodKaynak.Open();
}
