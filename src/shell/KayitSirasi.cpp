/*
 * Reads the year's persons into ordering rows, lets them be sorted or moved, and then renumbers
 * every person table to match the list. TSiraListesi keeps the last sorted column and its
 * direction, so a header click can tell an ascending sort from a descending one. Degistir does the
 * renumbering in one transaction. It first checks the list against the Person table, then fills a
 * temporary old-to-new table, then moves each table's keys through a negative range, and finally
 * carries the stored range over. A failure logs its own error row and is thrown again.
 */
#include "shell/KayitSirasi.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <limits>

#include "storage/CalismaGunlugu.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace KayitSirasi {

QString KadroMetni(int kadroTipi) {
    static const char *const metinler[] = {"Sözleş.Memur", "Sözleş.Personel", "Ücretli Öğrt.", "Usta Öğretici",
                                           "Sözleş. İşçi", "Daimi İşçi",      "Hepsi"};
    if (kadroTipi < 0 || kadroTipi > 6) return QStringLiteral("???");
    return QString::fromUtf8(metinler[kadroTipi]);
}

QString DurumMetni(int kayitTipi) {
    static const char *const metinler[] = {"İşlem Dışı", "Kayıtlı", "Silinmiş"};
    if (kayitTipi < 0 || kayitTipi > 2) return QStringLiteral("???");
    return QString::fromUtf8(metinler[kayitTipi]);
}

QStringList KolonBasliklari() {
    return {QStringLiteral("No"), QStringLiteral("Adı Soyadı"), QStringLiteral("Kadrosu"), QStringLiteral("Durumu")};
}

QList<TSatir> ListeOku(TEdbDatabase &yilDb) {
    QSqlQuery q = yilDb.Exec(QStringLiteral("SELECT KayitNo, PerAdi, Soyadi, KadroTipi, KayitTipi FROM %1 "
                                            "ORDER BY KayitNo")
                                 .arg(Q(TableName(Tbl::Person))));
    QList<TSatir> liste;
    while (NextChecked(q, QStringLiteral("Personel listesi"))) {
        TSatir s;
        s.No = q.value(0).toInt();
        s.PerAdi = q.value(1).toString();
        s.Soyadi = q.value(2).toString();
        s.AdiSoyadi = s.PerAdi + QLatin1Char(' ') + s.Soyadi;
        // An empty type is no type: it shows "???".
        s.KadroTipi = q.value(3).isNull() ? -1 : q.value(3).toInt();
        s.KayitTipi = q.value(4).isNull() ? -1 : q.value(4).toInt();
        s.Kadrosu = KadroMetni(s.KadroTipi);
        s.Durumu = DurumMetni(s.KayitTipi);
        liste << s;
    }
    return liste;
}

void TSiraListesi::KolonTiklandi(int kolon) {
    // Only a second click on the current column flips the direction. For example, with m_kolon 1
    // and ascending, clicking 1 gives descending, while clicking 2 gives ascending.
    const bool ters = kolon == m_kolon ? !m_ters : false;
    Sirala(kolon, ters);
}

void TSiraListesi::Sirala(int kolon, bool ters) {
    if (kolon < 0 || kolon >= KolonSayisi) return;
    // A Turkish collation orders letters such as ç, ğ, ı, ö, ş and ü in their alphabet places
    // rather than by code point.
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto metin = [kolon](const TSatir &s) -> const QString & {
        switch (kolon) {
        case KolonKadrosu: return s.Kadrosu;
        case KolonDurumu: return s.Durumu;
        // KolonAdiSoyadi lands here; KolonNo never calls metin, because once compares numbers
        // first.
        default: return s.AdiSoyadi;
        }
    };
    const auto once = [&](const TSatir &a, const TSatir &b) {
        if (kolon == KolonNo) return a.No < b.No;
        return collator.compare(metin(a), metin(b)) < 0;
    };
    // Descending swaps the arguments instead of reversing the result, so rows that compare equal
    // keep their current relative order in both directions.
    if (ters)
        std::stable_sort(Satirlar.begin(), Satirlar.end(),
                         [&](const TSatir &a, const TSatir &b) { return once(b, a); });
    else
        std::stable_sort(Satirlar.begin(), Satirlar.end(), once);
    m_kolon = kolon;
    m_ters = ters;
}

void TSiraListesi::SoyadinaGoreSirala(bool ters) {
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto once = [&](const TSatir &a, const TSatir &b) {
        const int c = collator.compare(a.Soyadi, b.Soyadi);
        return c != 0 ? c < 0 : collator.compare(a.PerAdi, b.PerAdi) < 0;
    };
    if (ters)
        std::stable_sort(Satirlar.begin(), Satirlar.end(),
                         [&](const TSatir &a, const TSatir &b) { return once(b, a); });
    else
        std::stable_sort(Satirlar.begin(), Satirlar.end(), once);
    // With no column marked as sorted, the next header click starts ascending.
    m_kolon = -1;
    m_ters = false;
}

bool TSiraListesi::AdlaSirala(const QString &ad, bool ters) {
    const QString a = ad.trimmed().toLower();
    if (a == QLatin1String("soyadi")) {
        SoyadinaGoreSirala(ters);
        return true;
    }
    // The index of each name is its TKolon value, so "kadrosu" sorts column 2.
    static const char *const adlar[] = {"kayitno", "adisoyadi", "kadrosu", "durumu"};
    for (int k = 0; k < KolonSayisi; ++k)
        if (a == QLatin1String(adlar[k])) {
            Sirala(k, ters);
            return true;
        }
    return false;
}

int TSiraListesi::Tasi(int satir, int hedef) {
    if (satir < 0 || satir >= Satirlar.size()) return -1;
    // The target is clamped into the list. With 5 rows, Tasi(1, 9) moves row 1 to 4 and returns 4,
    // and the rows between shift up by one.
    hedef = std::clamp(hedef, 0, int(Satirlar.size()) - 1);
    Satirlar.move(satir, hedef);
    return hedef;
}

// A step below 1 counts as 1. Yukari(0, 3) aims at -3, which Tasi clamps to 0.
int TSiraListesi::Yukari(int satir, int atla) { return Tasi(satir, satir - std::max(atla, 1)); }

int TSiraListesi::Asagi(int satir, int atla) {
    // Tasi also rejects a row past the end; this check only keeps a negative row from being turned
    // into a valid target.
    if (satir < 0) return -1;
    // Counted in 64 bits: a huge step must not wrap around to the top.
    return Tasi(satir, int(std::min<qint64>(qint64(satir) + std::max(atla, 1), Satirlar.size() - 1)));
}

QList<qint32> TSiraListesi::Sira() const {
    QList<qint32> l;
    for (const TSatir &s : Satirlar) l << s.No;
    return l;
}

int AtlaDegeri(const QString &metin) {
    bool ok = false;
    const int v = metin.trimmed().toInt(&ok);
    // For example, " 5 " gives 5, while "0", "-3" and "abc" all give 1.
    if (!ok) return 1;
    return std::max(v, 1);
}

QStringList TblNames() {
    return {TableName(Tbl::Person),  TableName(Tbl::VergiIade), TableName(Tbl::IcraKes),
            TableName(Tbl::Matrah),  TableName(Tbl::Defter),    TableName(Tbl::EkDers),
            TableName(Tbl::HafDers), TableName(Tbl::Aileler),   TableName(Tbl::Cocuklar)};
}

QStringList IzleyenTablolar() {
    return {TableName(Tbl::ListeSor), TableName(Tbl::ListeSor, true), TableName(Tbl::Defter, true)};
}

namespace {
const QString kEslesme = QStringLiteral("KayitEslesme");
}  // namespace

TSonuc Degistir(TEdbModule &module, const QList<TSatir> &liste, const TIlerleme &ilerleme) {
    const auto bildir = [&ilerleme](const QString &metin) {
        if (ilerleme) ilerleme(metin);
    };
    // The year lock taken below stays held until the function returns, commit and error logging
    // included.
    TEdbDatabase &db = module.DBYearDir;
    TYilKilidi kilit(module, QStringLiteral("Kayıt sırası değiştirme"));
    TSonuc sonuc;
    sonuc.Kisi = int(liste.size());

    CalismaGunlugu::TKayit gunluk;
    gunluk.Islem = CalismaGunlugu::KayitSirasi;
    gunluk.PerSayisi = sonuc.Kisi;
    CalismaGunlugu::Hazirla(db);
    try {
        TEdbTransaction tr(db);
        // The list must be the persons as they are now, each once.
        QSet<qint32> kisiler;
        {
            QSqlQuery q = db.Exec(QStringLiteral("SELECT KayitNo FROM %1").arg(Q(TableName(Tbl::Person))));
            while (NextChecked(q, QStringLiteral("Personel listesi"))) kisiler.insert(q.value(0).toInt());
        }
        QSet<qint32> listede;
        // Starting at 0 keeps taban at zero or above, even when every key is positive.
        qint32 enKucuk = 0;
        for (const TSatir &s : liste) {
            if (listede.contains(s.No))
                throw EdbError(QStringLiteral("%1 numaralı kişi listede birden çok kez var.").arg(s.No));
            listede.insert(s.No);
            enKucuk = std::min(enKucuk, s.No);
        }
        if (listede != kisiler)
            throw EdbError(
                QStringLiteral("Personel kayıtları liste hazırlandıktan sonra değişmiş; kayıt sırası "
                               "değiştirilmedi. Listeyi yeniden açın."));
        // The numbers pass through a range below every present key, so that no
        // two rows ever share a key during the change.
        const qint64 taban = -qint64(enKucuk);
        // With a smallest key of -5, taban is 5, and the keys during the change are -6 down to
        // -(5+n). All of them must fit in qint32.
        if (taban + liste.size() > std::numeric_limits<qint32>::max())
            throw EdbError(QStringLiteral("Kayıt numaraları değiştirilemeyecek kadar küçük."));

        // Eski as the primary key means that a repeated old number would make the insert fail.
        db.Exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (Eski INTEGER PRIMARY KEY, Yeni INTEGER NOT NULL)")
                    .arg(kEslesme));
        // Each row binds two values, so a batch binds at most 800 parameters per statement.
        constexpr int kParca = 400;
        for (int i = 0; i < liste.size(); i += kParca) {
            QStringList degerler;
            QVariantList baglar;
            for (int j = i; j < std::min<int>(i + kParca, liste.size()); ++j) {
                bildir(liste[j].AdiSoyadi);
                degerler << QStringLiteral("(?, ?)");
                // List position j gets the new number j+1, so the first row becomes 1.
                baglar << liste[j].No << j + 1;
            }
            db.Exec(QStringLiteral("INSERT INTO %1 (Eski, Yeni) VALUES %2").arg(kEslesme, degerler.join(", ")), baglar);
        }

        // The tables that follow the persons are renumbered by the same three statements, so their
        // rows stay matched to the persons.
        for (const QString &tablo : TblNames() + IzleyenTablolar()) {
            bildir(tablo + QStringLiteral(" dosyası değiştiriliyor..."));
            const QString t = Q(tablo);
            // Rows of no person would take over a renumbered person's key.
            sonuc.SahipsizSilinen +=
                db.Exec(QStringLiteral("DELETE FROM %1 WHERE KayitNo IS NULL OR KayitNo NOT IN (SELECT Eski FROM %2)")
                            .arg(t, kEslesme))
                    .numRowsAffected();
            // First pass: old key k becomes -(taban + new). For example, with taban 0, a person
            // whose new number is 3 gets -3, below every key that is still unchanged.
            db.Exec(
                QStringLiteral("UPDATE %1 SET KayitNo = -(%3 + (SELECT e.Yeni FROM %2 e WHERE e.Eski = %1.KayitNo))")
                    .arg(t, kEslesme)
                    .arg(taban));
            bildir(QStringLiteral("Kayıtlar tamamlandı."));
            // Second pass: -(-(taban + new)) - taban gives the new number. With taban 5 and a new
            // number of 3, -8 becomes 8 - 5 = 3.
            db.Exec(QStringLiteral("UPDATE %1 SET KayitNo = -KayitNo - %2").arg(t).arg(taban));
        }

        // The stored range follows the persons it held.
        {
            QSqlQuery q =
                db.Exec(QStringLiteral("SELECT IlkKayitNo, SonKayitNo FROM %1").arg(Q(TableName(Tbl::Ranges))));
            // Only the first Ranges row is read, but the update below writes all rows.
            if (NextChecked(q, QStringLiteral("Liste seçimi"))) {
                const qint32 ilk = q.value(0).toInt(), son = q.value(1).toInt();
                // The open result is closed before the next statement runs on the same database.
                q.finish();
                // The new range spans the new numbers of everyone who was inside the old one. If
                // persons 3, 4 and 5 become 7, 2 and 9, the range becomes 2 to 9.
                QSqlQuery a = db.Exec(
                    QStringLiteral("SELECT MIN(Yeni), MAX(Yeni) FROM %1 WHERE Eski BETWEEN ? AND ?").arg(kEslesme),
                    {ilk, son});
                // MIN is null when no person had a key inside the old range; the stored range is
                // then left as it was.
                if (NextChecked(a, QStringLiteral("Liste seçimi")) && !a.value(0).isNull()) {
                    const QVariantList yeni{a.value(0).toInt(), a.value(1).toInt()};
                    a.finish();
                    db.Exec(
                        QStringLiteral("UPDATE %1 SET IlkKayitNo = ?, SonKayitNo = ?").arg(Q(TableName(Tbl::Ranges))),
                        yeni);
                }
            }
        }
        db.Exec(QStringLiteral("DROP TABLE %1").arg(kEslesme));
        // The success row of the log is written inside the transaction, so it commits together
        // with the renumbering.
        CalismaGunlugu::Yaz(db, gunluk);
        tr.Commit();
    } catch (const std::exception &e) {
        // The renumbering is rolled back by now; its row goes in on its own.
        const auto *edb = dynamic_cast<const EdbError *>(&e);
        // An EdbError contributes its own message; any other exception contributes its what()
        // text.
        gunluk.Hata = edb ? edb->Message : QString::fromUtf8(e.what());
        CalismaGunlugu::HataYaz(db, gunluk);
        throw;
    }
    // The last progress line comes only after a successful commit.
    bildir(QStringLiteral("Dosyalar tamamlandı."));
    return sonuc;
}

}  // namespace KayitSirasi
