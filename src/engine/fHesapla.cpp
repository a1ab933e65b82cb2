/*
 * Runs one payroll or fee calculation for the selected persons inside a single transaction.
 * calistir picks the permanent or trial tables and stores the selection. It checks the column
 * layouts, then hazirla clears what the run rebuilds. oku loads persons, children, icra rows,
 * extra-lesson rows, matrah rows and refund rows into memory. kisiHesapla then runs once per
 * person, in selection order, writing ledger rows through yaz and refund, matrah and icra rows
 * through cached prepared statements. Those statements must be released by sorgulariKapat before
 * commit or rollback. Any other failure is rethrown as a THesapHatasi naming the person being
 * calculated.
 */
#include "engine/fHesapla.h"

#include <QSet>
#include <optional>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "components/Globals.h"
#include "engine/HesapMotoru.h"
#include "engine/fGeneller.h"
#include "params/HesapAyarlari.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
// The index order is used in three places: talimat[a] is read from column 3 + a, the monthly
// columns are named AileAdlari[a] plus the month, and m_icraGuncelle[a] is built per family.
constexpr const char *AileAdlari[4] = {"AylikKes", "UcretKes", "IkramKes", "GunlukKes"};
// Index 0 is the running yearly total. Indexes 1 to 4 are the per-kind columns chosen through
// m_matrahKolonu.
constexpr const char *MatrahAdlari[5] = {"ToplamMatrah", "GunlukMatrahi", "AylikMatrahi",
                                         "FarkMatrahi", "UcretMatrahi"};

QSqlQuery sqlHazirla(QSqlDatabase db, const QString &sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A statement that fails to prepare throws at once, carrying the driver's text.
    if (!q.prepare(sql)) throw EdbError(q.lastError().text());
    return q;
}

void sqlCalistir(QSqlQuery &q) {
    if (!q.exec()) throw EdbError(q.lastError().text());
}

QSqlQuery sqlCalistir(QSqlDatabase db, const QString &sql, const QVariantList &binds = {}) {
    QSqlQuery q = sqlHazirla(db, sql);
    // Values are bound by position, in list order.
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    sqlCalistir(q);
    return q;
}

// For example, n = 3 gives "?, ?, ?" and n = 0 gives an empty string.
QString yerTutucular(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << QStringLiteral("?");
    return l.join(", ");
}

// Two stored values are the same: both empty, or equal as numbers.
bool ayni(const QVariant &a, const QVariant &b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

// The catalogue and our column constants must agree, or every amount would
// land in the wrong column.
void kolonlariDenetle(const QString &tablo, const char *const *adlar, int sayi) {
    // Both the count and the order must match. Rows are bound by position, so a reordered
    // catalogue would shift every value.
    const QStringList k = TableDefinition(tablo).ColumnNames();
    bool uygun = k.size() == sayi;
    for (int i = 0; uygun && i < sayi; ++i)
        uygun = k[i].compare(QLatin1String(adlar[i]), Qt::CaseInsensitive) == 0;
    if (!uygun)
        throw EdbError(QStringLiteral("\"%1\" tablosunun kolonları hesaplamanın beklediği gibi değil.")
                           .arg(tablo));
}

QString hataMetni(const std::exception &e) {
    if (auto *edb = dynamic_cast<const EdbError *>(&e)) return edb->Message;
    return QString::fromUtf8(e.what());
}

}  // namespace

THesapMotoru::THesapMotoru(const TListeSinirlari &sinirlar, ProgressCallback progress)
    : m_sinirlar(sinirlar), m_progress(std::move(progress)) {}

THesapMotoru::~THesapMotoru() = default;

HesapSonucu THesapMotoru::BordroHazirla() {
    // Only ordinals 1 to 6 pass, including the fee kind.
    if (m_sinirlar.IslemTipi == IslemTipiIade || m_sinirlar.IslemTipi > IslemTipiEkOdeme) return {};
    return calistir(Calisma::Bordro);
}

HesapSonucu THesapMotoru::UcretHazirla() {
    // Only ordinals 1 to 4 pass.
    if (m_sinirlar.IslemTipi < IslemTipiGunluk || m_sinirlar.IslemTipi > IslemTipiUcret) return {};
    return calistir(Calisma::Ucret);
}

HesapSonucu THesapMotoru::calistir(Calisma calisma) {
    m_tur = m_sinirlar.IslemTipi;
    m_deneme = m_sinirlar.ListeTipi == ListeTipiDeneme;
    m_tarih = Globals::IslemTarihi.date();
    m_ay = m_tarih.month();
    switch (m_tur) {
    // This selects the per-kind matrah column: daily 1, monthly 2, fee 4. Difference, special
    // allowance and extra payment all share column 3.
    case IslemTipiGunluk: m_matrahKolonu = 1; break;
    case IslemTipiAylik: m_matrahKolonu = 2; break;
    case IslemTipiUcret: m_matrahKolonu = 4; break;
    default: m_matrahKolonu = 3; break;
    }
    // m_deneme chooses the trial or the permanent variant of each table for the whole run.
    m_defter = TableName(10, m_deneme);
    m_nakitTop = TableName(21, m_deneme);
    m_listeSor = TableName(22, m_deneme);
    // This subquery text is embedded in every IN clause of hazirla and oku, so all reads and
    // deletions see the same selection.
    m_secim = QStringLiteral("SELECT KayitNo FROM %1 WHERE Selected = TRUE").arg(Q(m_listeSor));

    int kayitNo = 0;
    QString adSoyad;
    // Declared before the statements' owner goes out of use: on an error the
    // statements are closed first, then everything is rolled back.
    std::optional<TEdbTransaction> islem;
    try {
        // The window stores the selection when it shows, before anything is
        // calculated; a failed run keeps the clerk's choice.
        ListeSinirlari = m_sinirlar;
        SaveRanges();

        // These checks run before the transaction opens.
        kolonlariDenetle(m_defter, Df::Adlar, Df::Sayisi);
        kolonlariDenetle(TableName(9), Pr::Adlar, Pr::Sayisi);

        islem.emplace(EdbModule->DBYearDir);
        m_db = EdbModule->DBYearDir.Db();
        hazirla(calisma);
        m_toplam.GenelToplamiSifirla();
        oku(calisma);

        // The column list comes from the catalogue, and kolonlariDenetle has already matched its
        // order to Df.
        m_defterEkle = std::make_unique<QSqlQuery>(
            sqlHazirla(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Q(m_defter), TableDefinition(m_defter).ColumnNames().join(", "),
                                     yerTutucular(Df::Sayisi))));
        // Each family gets its own statement because the monthly column name is part of the SQL.
        // For example, a = 1 in month 3 targets "UcretKes3".
        for (int a = 0; a < 4; ++a)
            m_icraGuncelle[a] = std::make_unique<QSqlQuery>(sqlHazirla(
                m_db, QStringLiteral("UPDATE %1 SET Kesilecek = ?, KesToplam = ?, IslemTipi = ?, "
                                     "KesTutari = ?, %2%3 = ? WHERE KayitNo = ? AND KesSiraNo = ?")
                          .arg(Q(TableName(18)), QLatin1String(AileAdlari[a]))
                          .arg(m_ay)));

        // sira counts skipped persons too, so the progress callback can jump by more than one.
        const int toplam = m_sira.size();
        int sira = 0;
        for (int no : m_sira) {
            ++sira;
            auto it = m_kisiler.find(no);
            // A person missing from the person table, or one with no extra-lesson row of this kind
            // during a fee run, is not calculated. Their refund mark is still cleared.
            if (it == m_kisiler.end() || (calisma == Calisma::Ucret && it->ekDersTur < 0)) {
                iadeIsaretiniKaldir(no);  // listed but nothing to calculate
                continue;
            }
            // This is set before the calculation so the catch block can name the person.
            kayitNo = no;
            adSoyad = it->s(Pr::PerAdi) + QStringLiteral(" ") + it->s(Pr::Soyadi);
            if (m_progress) m_progress(sira, toplam, adSoyad);
            kisiHesapla(calisma, *it);
        }
        // Clearing it here means a failure in the totals or in the commit is reported as a general
        // error.
        kayitNo = 0;
        adSoyad.clear();
        kaydetToplamlar();
        sorgulariKapat();
        islem->Commit();
    } catch (const THesapHatasi &) {
        // An error that has already been formatted passes through unwrapped.
        throw;
    } catch (const std::exception &e) {
        sorgulariKapat();
        QString mesaj;
        if (kayitNo != 0)
            mesaj = QStringLiteral("%1 (Kayıt No %2) hesaplanırken hata oluştu:\n%3\n\n"
                                   "Hesaplama geri alındı; hiçbir kayıt değiştirilmedi.")
                        .arg(adSoyad.trimmed())
                        .arg(kayitNo)
                        .arg(hataMetni(e));
        else
            mesaj = QStringLiteral("Bordro hesaplanırken hata oluştu:\n%1\n\n"
                                   "Hesaplama geri alındı; hiçbir kayıt değiştirilmedi.")
                        .arg(hataMetni(e));
        // A kayitNo of 0 marks a failure outside any single person.
        throw THesapHatasi(mesaj, kayitNo);
    }
    // The result is filled only after a successful commit.
    m_sonuc.persons = m_toplam.PerSayisi;
    m_sonuc.netToplam = m_toplam.Deger(QStringLiteral("NetOdenen"));
    return m_sonuc;
}

// The statements that clear what the run rebuilds. Earlier ledger rows of
// the month and kind go for every selected person at once; refund rows of
// persons outside the selection drop their "posted" mark here, those of the
// selection when they are written back.
void THesapMotoru::hazirla(Calisma) {
    // Both binds are 0, so only rows whose mark is not already 0 are rewritten.
    sqlCalistir(m_db,
             QStringLiteral("UPDATE %1 SET KayitTipi = ? WHERE KayitTipi <> ? AND NOT EXISTS "
                            "(SELECT 1 FROM %2 s WHERE s.KayitNo = %1.KayitNo AND s.Selected = TRUE)")
                 .arg(Q(TableName(17)), Q(m_listeSor)),
             {0, 0});
    // Only rows of this month and kind are removed. Rows of other months and kinds stay.
    sqlCalistir(m_db,
             QStringLiteral("DELETE FROM %1 WHERE IslemAyi = ? AND IslemTipi = ? AND KayitNo IN (%2)")
                 .arg(Q(m_defter), m_secim),
             {m_ay, m_tur});
}

// Reads every input of the run into memory before any person is calculated. Each table is read
// with one query filtered by m_secim. Icra, extra-lesson and children rows whose KayitNo is absent
// from m_kisiler are dropped.
void THesapMotoru::oku(Calisma calisma) {
    // Selected persons in the selection table's order, each once.
    {
        QSqlQuery q = sqlCalistir(m_db, m_secim);
        QSet<int> gorulen;
        while (q.next()) {
            const int no = q.value(0).toInt();
            // A person listed twice keeps the position of the first listing.
            if (!gorulen.contains(no)) {
                gorulen.insert(no);
                m_sira << no;
            }
        }
    }
    {
        QStringList k;
        for (const char *a : Pr::Adlar) k << QLatin1String(a);
        QSqlQuery q = sqlCalistir(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE KayitNo IN (%3)")
                                         .arg(k.join(", "), Q(TableName(9)), m_secim));
        m_kisiler.reserve(m_sira.size());
        while (q.next()) {
            TKisi kisi;
            for (int i = 0; i < Pr::Sayisi; ++i) kisi.v[i] = q.value(i);
            m_kisiler.insert(kisi.i(Pr::KayitNo), kisi);
        }
    }
    if (calisma == Calisma::Bordro) {
        // Each person's children arrive with the earliest birth date first.
        QSqlQuery q = sqlCalistir(m_db, QStringLiteral("SELECT KayitNo, DogTarihi FROM %1 WHERE KayitNo IN (%2) "
                                                    "ORDER BY KayitNo, DogTarihi, SiraNo")
                                         .arg(Q(TableName(12)), m_secim));
        while (q.next()) {
            auto it = m_kisiler.find(q.value(0).toInt());
            if (it != m_kisiler.end()) it->cocuklar << q.value(1).toDate();
        }
    }
    {
        // The first 11 columns are fixed, followed by 48 monthly ones at index 11 + a × 12 + m.
        // For example, a = 2 and m = 4 gives 39.
        QStringList k{"KayitNo", "KesSiraNo", "KesintiTipi", "AylikKes", "UcretKes", "IkramKes",
                      "GunlukKes", "Kesilecek", "KesToplam", "IslemTipi", "KesTutari"};
        for (const char *a : AileAdlari)
            for (int m = 1; m <= 12; ++m) k << QLatin1String(a) + QString::number(m);
        QSqlQuery q = sqlCalistir(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE KayitNo IN (%3) "
                                                    "ORDER BY KayitNo, KesSiraNo")
                                         .arg(k.join(", "), Q(TableName(18)), m_secim));
        while (q.next()) {
            TIcraSatiri s;
            s.kayitNo = q.value(0).toInt();
            s.kesSiraNo = q.value(1).toInt();
            s.kesintiTipi = q.value(2).toInt();
            for (int a = 0; a < 4; ++a) s.talimat[a] = q.value(3 + a);
            s.kesilecek = q.value(7);
            s.kesToplam = q.value(8);
            s.islemTipi = q.value(9);
            s.kesTutari = q.value(10);
            for (int a = 0; a < 4; ++a)
                for (int m = 0; m < 12; ++m) s.ay[a][m] = q.value(11 + a * 12 + m);
            auto it = m_kisiler.find(s.kayitNo);
            if (it == m_kisiler.end()) continue;
            // The person keeps an index into m_icra, not a copy, so IcraKesintisi updates the
            // shared row.
            it->icra << m_icra.size();
            m_icra << s;
        }
    }
    if (calisma == Calisma::Ucret || EkDersEklensin) {
        QSqlQuery q = sqlCalistir(
            m_db,
            QStringLiteral("SELECT KayitNo, IslemTipi, NormSaati, NormUcreti, GeceSaati, GeceUcreti, "
                           "NormSaati2, NormUcreti2, GeceSaati2, GeceUcreti2, Ozel3Kes, Ozel4Kes "
                           "FROM %1 WHERE IslemAyi = ? AND KayitNo IN (%2) ORDER BY KayitNo, IslemTipi")
                .arg(Q(TableName(14)), m_secim),
            {m_ay});
        while (q.next()) {
            TEkDersSatiri s;
            s.kayitNo = q.value(0).toInt();
            s.islemTipi = q.value(1).toInt();
            for (int i = 0; i < 10; ++i) s.v[i] = q.value(2 + i);
            auto it = m_kisiler.find(s.kayitNo);
            if (it == m_kisiler.end()) continue;
            // A negative index means no row yet. ekDersAy gets the month's first row, which has
            // the lowest kind because of the ORDER BY. ekDersTur gets the first row of the current
            // kind.
            if (it->ekDersAy < 0) it->ekDersAy = m_ekDers.size();
            if (s.islemTipi == m_tur && it->ekDersTur < 0) it->ekDersTur = m_ekDers.size();
            m_ekDers << s;
        }
    }
    {
        QStringList k{"KayitNo"};
        for (const char *a : MatrahAdlari)
            for (int m = 1; m <= 12; ++m) k << QLatin1String(a) + QString::number(m);
        // There are 61 columns: KayitNo, then a × 12 + m offset by 1.
        QSqlQuery q = sqlCalistir(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE KayitNo IN (%3)")
                                         .arg(k.join(", "), Q(TableName(16)), m_secim));
        while (q.next()) {
            TMatrahSatiri s;
            s.mevcut = true;
            for (int a = 0; a < 5; ++a)
                for (int m = 0; m < 12; ++m) s.v[a][m] = q.value(1 + a * 12 + m);
            m_matrah.insert(q.value(0).toInt(), s);
        }
    }
    {
        // Columns are read in catalogue order and stored by position, so Vi constants index them.
        const QStringList k = TableDefinition(TableName(17)).ColumnNames();
        QSqlQuery q = sqlCalistir(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE KayitNo IN (%3)")
                                         .arg(k.join(", "), Q(TableName(17)), m_secim));
        while (q.next()) {
            TIadeSatiri s;
            s.mevcut = true;
            for (int i = 0; i < Vi::Sayisi; ++i) s.v[i] = q.value(i);
            m_iade.insert(s.v[Vi::KayitNo].toInt(), s);
        }
    }
}

namespace {
// The refund row's derived columns from the refund rates of the parameters.
void vergiIadesiHesapla(TIadeSatiri &s) {
    double oran = IadeKendiOrani;
    if (s.v[Vi::EsIndirimiVar].toBool()) oran += IadeEsOrani;
    const int n = s.v[Vi::CocukSayisi].toInt();
    // Each child threshold adds its own rate. For example, n = 5 adds the first three child rates
    // plus 2 × IadeDigerCocukOrani.
    if (n > 0) oran += IadeCocuk1Orani;
    if (n > 1) oran += IadeCocuk2Orani;
    if (n > 2) oran += IadeCocuk3Orani;
    if (n > 3) oran += IadeDigerCocukOrani * (n - 3);
    // A limit of 0 means no cap.
    if (IadeOranSiniri != 0 && oran > IadeOranSiniri) oran = IadeOranSiniri;
    // Example: a monthly wage of 1000 and oran 0.5 give yillik 12000 and matrah 6000. With
    // VergiOrani1 = 0.15, the refund is 6000 × 0.15 / 12 = 75.
    const double yillik = IadeAylikUcret * 12;
    const double matrah = TutarYuvarla(yillik * oran);
    s.v[Vi::IadeOrani] = oran;
    s.v[Vi::YillikUcret] = yillik;
    s.v[Vi::IadeMatrahi] = matrah;
    s.v[Vi::IadeTutari] = TutarYuvarla(matrah * VergiOrani1 / 12);
}

void matrahToplamlari(TMatrahSatiri &s) {
    double birikim = 0;
    for (int m = 0; m < 12; ++m) {
        // Month m's total is the sum of all four kind columns for months 0 to m, with NULL read as
        // 0. For example, months of 100 and 200 give totals of 100 and 300.
        birikim = birikim + s.v[1][m].toDouble() + s.v[2][m].toDouble() + s.v[3][m].toDouble() +
                  s.v[4][m].toDouble();
        s.v[0][m] = birikim;
    }
}
}  // namespace

void THesapMotoru::kisiHesapla(Calisma calisma, TKisi &kisi) {
    const int no = kisi.i(Pr::KayitNo);
    m_kisi = &kisi;

    // Refund row in editing: the calculation posts it or it is dropped.
    const TIadeSatiri eskiIade = m_iade.value(no);
    TIadeSatiri sifirlanmis = eskiIade;
    if (sifirlanmis.mevcut) sifirlanmis.v[Vi::KayitTipi] = 0;
    m_iadeBekleyen = sifirlanmis;
    // When there is no stored row, a fresh one is started. It reaches the table only if a
    // calculation sets m_iadeKaydedildi.
    if (!m_iadeBekleyen.mevcut) {
        m_iadeBekleyen.v[Vi::KayitNo] = no;
        m_iadeBekleyen.v[Vi::KayitTipi] = 0;
        m_iadeBekleyen.v[Vi::GvIadesiVar] = true;
    }
    // The derived columns are recomputed for every person, whether or not anything posts them.
    vergiIadesiHesapla(m_iadeBekleyen);
    m_iadeKaydedildi = false;

    const TMatrahSatiri eskiMatrah = m_matrah.value(no);
    // This is the base carried in from earlier months and other kinds: the month's running total
    // minus this kind's own column. For example, 5000 - 1200 = 3800. A missing row gives 0. Months
    // 1 to 12 map to indexes 0 to 11.
    m_devirMatrahi = eskiMatrah.v[0][m_ay - 1].toDouble() - eskiMatrah.v[m_matrahKolonu][m_ay - 1].toDouble();
    m_kisiMatrahi = m_kisiNeti = m_kisiGelirVergisi = 0;
    m_kisiSatirlari = 0;

    if (calisma == Calisma::Ucret) {
        UcretHesapla();
    } else {
        switch (m_tur) {
        case IslemTipiGunluk: GunlukHesapla(); break;
        case IslemTipiAylik:
            // A YarimAyGunSayisi below 1 selects the whole-month calculation.
            if (YarimAyGunSayisi < 1) AylikHesapla();
            else YarimAylikHesapla();
            break;
        case IslemTipiOdenek: OzelOdenekHesapla(); break;
        case IslemTipiEkOdeme: IkramiyeHesapla(); break;
        default: break;
        }
        // The difference calculations run for the difference kind, or for the monthly kind when
        // FarkEklensin is set, and only when a month or day count is positive.
        if (m_tur == IslemTipiFark || (m_tur == IslemTipiAylik && FarkEklensin)) {
            if (FarkAySayisi > 0 || FarkGunSayisi > 0) {
                GunlukFarkHesapla();
                AylikFarkHesapla();
            }
        }
    }

    // Pending refund values that no calculation posted are dropped: the row
    // keeps what the clerk stored, only its "posted" mark is cleared.
    kaydetIade(eskiIade, m_iadeKaydedildi ? m_iadeBekleyen : sifirlanmis);
    // This keeps the in-memory map in step with the table. A person with no stored row and no
    // posting adds nothing.
    if (m_iadeKaydedildi || sifirlanmis.mevcut) {
        TIadeSatiri &s = m_iade[no];
        s = m_iadeKaydedildi ? m_iadeBekleyen : sifirlanmis;
        s.mevcut = true;
    }

    // Trial runs leave the matrah rows untouched.
    if (!m_deneme) {
        TMatrahSatiri yeni = eskiMatrah;
        // This kind's column for the month is replaced by the run's base, and then all twelve
        // totals are recomputed.
        yeni.v[m_matrahKolonu][m_ay - 1] = m_kisiMatrahi;
        matrahToplamlari(yeni);
        kaydetMatrah(no, eskiMatrah, yeni);
        yeni.mevcut = true;
        m_matrah.insert(no, yeni);
    }
    // A person counts only if at least one ledger row was written. The retired flag comes from the
    // insurance type of the last row.
    if (m_kisiSatirlari > 0) m_toplam.KisiSay(m_sonSigortaTipi == SigortaTipiEmekli);
    m_kisi = nullptr;
}

void THesapMotoru::iadeIsaretiniKaldir(int kayitNo) {
    auto it = m_iade.find(kayitNo);
    // Nothing is done when there is no row or its mark is already 0.
    if (it == m_iade.end() || it->v[Vi::KayitTipi].toInt() == 0) return;
    TIadeSatiri yeni = *it;
    yeni.v[Vi::KayitTipi] = 0;
    kaydetIade(*it, yeni);
    *it = yeni;
}

void THesapMotoru::kaydetIade(const TIadeSatiri &eski, const TIadeSatiri &yeni) {
    const QString tablo = TableName(17);
    if (eski.mevcut) {
        bool degisti = false;
        // The loop starts at 1 to skip KayitNo. Any differing column rewrites the whole row.
        for (int i = 1; i < Vi::Sayisi && !degisti; ++i) degisti = !ayni(eski.v[i], yeni.v[i]);
        if (!degisti) return;
        const QStringList k = TableDefinition(tablo).ColumnNames();
        // The join puts " = ?, " between the names, and the format adds the last " = ?". So
        // columns c1 and c2 become "c1 = ?, c2 = ?", and KayitNo binds last at Vi::Sayisi - 1.
        QSqlQuery &q = sorgu(m_iadeGuncelle, QStringLiteral("UPDATE %1 SET %2 = ? WHERE KayitNo = ?")
                                                 .arg(Q(tablo), k.mid(1).join(" = ?, ")));
        for (int i = 1; i < Vi::Sayisi; ++i) q.bindValue(i - 1, yeni.v[i]);
        q.bindValue(Vi::Sayisi - 1, yeni.v[Vi::KayitNo]);
        sqlCalistir(q);
    } else if (m_iadeKaydedildi) {
        const QStringList k = TableDefinition(tablo).ColumnNames();
        QSqlQuery &q = sorgu(m_iadeEkle, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(Q(tablo), k.join(", "), yerTutucular(Vi::Sayisi)));
        for (int i = 0; i < Vi::Sayisi; ++i) q.bindValue(i, yeni.v[i]);
        sqlCalistir(q);
    }
}

void THesapMotoru::kaydetMatrah(int kayitNo, const TMatrahSatiri &eski, const TMatrahSatiri &yeni) {
    // For example, m_matrahKolonu 2 in month 3 gives "AylikMatrahi3".
    const QString kolon = QLatin1String(MatrahAdlari[m_matrahKolonu]) + QString::number(m_ay);
    QStringList toplamlar;
    for (int m = 1; m <= 12; ++m) toplamlar << QStringLiteral("ToplamMatrah%1").arg(m);
    QSqlQuery *q = nullptr;
    int i = 0;
    if (eski.mevcut) {
        // Only this month's own column and the 12 totals are compared, because those are the only
        // columns written.
        bool degisti = !ayni(eski.v[m_matrahKolonu][m_ay - 1], yeni.v[m_matrahKolonu][m_ay - 1]);
        for (int m = 0; m < 12 && !degisti; ++m) degisti = !ayni(eski.v[0][m], yeni.v[0][m]);
        if (!degisti) return;
        q = &sorgu(m_matrahGuncelle, QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE KayitNo = ?")
                                         .arg(Q(TableName(16)), toplamlar.join(" = ?, "), kolon));
    } else {
        // There are 14 placeholders: 12 totals, the own column, and KayitNo. Both statements take
        // the same bind order.
        q = &sorgu(m_matrahEkle, QStringLiteral("INSERT INTO %1 (%2, %3, KayitNo) VALUES (%4)")
                                     .arg(Q(TableName(16)), toplamlar.join(", "), kolon, yerTutucular(14)));
    }
    for (int m = 0; m < 12; ++m) q->bindValue(i++, yeni.v[0][m]);
    q->bindValue(i++, yeni.v[m_matrahKolonu][m_ay - 1]);
    q->bindValue(i++, kayitNo);
    sqlCalistir(*q);
}

QSqlQuery &THesapMotoru::sorgu(std::unique_ptr<QSqlQuery> &q, const QString &sql) {
    // The statement is prepared on first use and reused for the rest of the run. Later calls
    // ignore sql.
    if (!q) q = std::make_unique<QSqlQuery>(sqlHazirla(m_db, sql));
    return *q;
}

void THesapMotoru::sorgulariKapat() {
    m_defterEkle.reset();
    for (auto &q : m_icraGuncelle) q.reset();
    m_iadeGuncelle.reset();
    m_iadeEkle.reset();
    m_matrahGuncelle.reset();
    m_matrahEkle.reset();
}

// The month's union and pension totals are rebuilt from the permanent ledger
// so that they always equal the deductions of the month's stored rows,
// whichever runs made them and in whatever order. A trial run leaves them.
void THesapMotoru::kaydetToplamlar() {
    if (!m_deneme) {
        const QString defter = Q(TableName(10));
        // These totals are always rebuilt from the permanent table, whatever m_deneme is. A NULL
        // sender groups under 0, and rows without a deduction are left out.
        sqlCalistir(m_db, QStringLiteral("DELETE FROM %1 WHERE IslemAyi = ?").arg(Q(TableName(19))), {m_ay});
        sqlCalistir(m_db,
                 QStringLiteral("INSERT INTO %1 (SenKayitNo, IslemAyi, KesTutari) "
                                "SELECT COALESCE(SenKayitNo, 0), IslemAyi, SUM(SendikaKes) FROM %2 "
                                "WHERE IslemAyi = ? AND SendikaKes IS NOT NULL "
                                "GROUP BY COALESCE(SenKayitNo, 0), IslemAyi")
                     .arg(Q(TableName(19)), defter),
                 {m_ay});
        sqlCalistir(m_db, QStringLiteral("DELETE FROM %1 WHERE IslemAyi = ?").arg(Q(TableName(20))), {m_ay});
        sqlCalistir(m_db,
                 QStringLiteral("INSERT INTO %1 (BesKayitNo, IslemAyi, KesTutari) "
                                "SELECT COALESCE(BesKayitNo, 0), IslemAyi, SUM(BesKes) FROM %2 "
                                "WHERE IslemAyi = ? AND BesKes IS NOT NULL "
                                "GROUP BY COALESCE(BesKayitNo, 0), IslemAyi")
                     .arg(Q(TableName(20)), defter),
                 {m_ay});
    }
    // Cash totals are written for trial and permanent runs alike.
    m_toplam.GenelToplamiKaydet(m_db, m_nakitTop, m_ay, m_tur);
}

// Posts a ledger row and adds it to the run totals.
void THesapMotoru::yaz(TDefterSatiri &r) {
    for (int k = 0; k < Df::Sayisi; ++k) m_defterEkle->bindValue(k, r.v[k]);
    sqlCalistir(*m_defterEkle);
    m_toplam.GenelToplamaEkle(r);
    ++m_kisiSatirlari;
    ++m_sonuc.rows;
    // The last row written decides the insurance type used by kisiHesapla.
    m_sonSigortaTipi = r.i(Df::SigortaTipi);
}

double THesapMotoru::IcraKesintisi(TIcraSatiri &s, int mod, int aile, double matrah) {
    double a = s.talimat[aile].toDouble();
    // An instruction strictly between 0 and 1 is a share of the base, for example 0.1 of 2500
    // gives 250. Any other value is a fixed amount.
    if (a > 0 && a < 1) a = a * matrah;
    double c = TutarYuvarla(a);
    // Mode 1 clears the target and keeps the instructed amount unchanged.
    if (mod == 1) {
        s.kesilecek = QVariant();
    } else {
        // This month's own value is left out, so a rerun of the month does not count itself.
        // Example: kesToplam 900 with 100 this month gives 800 done. A target of 1000 leaves 200,
        // so 250 is cut to 200, while 204 would stay because of the 5 tolerance.
        const double yapilan = s.kesToplam.toDouble() - s.ay[aile][m_ay - 1].toDouble();
        const double kesilecek = s.kesilecek.toDouble();
        if (kesilecek > yapilan) {
            const double kalan = kesilecek - yapilan;
            if (c > kalan + 5) c = kalan;
        } else {
            // When the target is reached, or none is set (NULL reads as 0), nothing is deducted.
            c = 0;
        }
    }
    s.islemTipi = m_tur;
    s.kesTutari = c;
    // A zero is stored as NULL.
    s.ay[aile][m_ay - 1] = c == 0 ? QVariant() : QVariant(c);
    double toplam = 0;
    for (int f = 0; f < 4; ++f)
        for (int m = 0; m < 12; ++m) toplam += s.ay[f][m].toDouble();
    s.kesToplam = toplam;
    QSqlQuery &q = *m_icraGuncelle[aile];
    q.bindValue(0, s.kesilecek);
    q.bindValue(1, s.kesToplam);
    q.bindValue(2, s.islemTipi);
    q.bindValue(3, s.kesTutari);
    q.bindValue(4, s.ay[aile][m_ay - 1]);
    q.bindValue(5, s.kayitNo);
    q.bindValue(6, s.kesSiraNo);
    sqlCalistir(q);
    return c;
}

double THesapMotoru::derece(int liste, int index) {
    // The list goes in the high 32 bits and the index in the low 32 bits. The quint32 cast stops a
    // negative index from spilling into the list bits. For example, list 2 with index 5 gives 2 ×
    // 2^32 + 5.
    const qint64 anahtar = (qint64(liste) << 32) | quint32(index);
    auto it = m_dereceler.constFind(anahtar);
    if (it != m_dereceler.constEnd()) return *it;
    const double x = DereceDegeri(static_cast<TDereceListesi>(liste), index);
    m_dereceler.insert(anahtar, x);
    return x;
}

HesapSonucu BordroHazirla(const TListeSinirlari &sinirlar, ProgressCallback progress) {
    // A fresh engine is built per call, so no cached state carries from one run to the next.
    return THesapMotoru(sinirlar, std::move(progress)).BordroHazirla();
}

HesapSonucu UcretHazirla(const TListeSinirlari &sinirlar, ProgressCallback progress) {
    return THesapMotoru(sinirlar, std::move(progress)).UcretHazirla();
}

HesapSonucu BordroHesapla(const TListeSinirlari &sinirlar, ProgressCallback progress) {
    // Refund and unknown ordinals return an empty result without touching the database.
    switch (sinirlar.IslemTipi) {
    case IslemTipiGunluk:
    case IslemTipiAylik:
    case IslemTipiFark:
    case IslemTipiOdenek:
    case IslemTipiEkOdeme: return BordroHazirla(sinirlar, std::move(progress));
    case IslemTipiUcret: return UcretHazirla(sinirlar, std::move(progress));
    default: return {};
    }
}
