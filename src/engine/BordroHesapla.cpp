#include "engine/BordroHesapla.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "components/VergiKurallari.h"
#include "engine/Geneller.h"
#include "engine/HesapMotoru.h"
#include "engine/HesapOkuyucu.h"
#include "params/HesapAyarlari.h"
#include "params/SayiBicimi.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace {
constexpr const char *AileAdlari[4] = {"AylikKes", "UcretKes", "IkramKes", "GunlukKes"};
constexpr const char *MatrahAdlari[5] = {"ToplamMatrah", "GunlukMatrahi", "AylikMatrahi", "FarkMatrahi",
                                         "UcretMatrahi"};

QSqlQuery sqlHazirla(QSqlDatabase db, const QString &sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw EdbError(q.lastError().text());
    return q;
}

void sqlCalistir(QSqlQuery &q) {
    if (!q.exec()) throw EdbError(q.lastError().text());
}

QSqlQuery sqlCalistir(QSqlDatabase db, const QString &sql, const QVariantList &binds = {}) {
    QSqlQuery q = sqlHazirla(db, sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    sqlCalistir(q);
    return q;
}

// Two stored values are the same: both empty, or equal as numbers.
bool ayni(const QVariant &a, const QVariant &b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

// The catalogue and our column constants must agree, or every amount would
// land in the wrong column.
void kolonlariDenetle(const QString &tablo, const char *const *adlar, int sayi) {
    const QStringList k = TableDefinition(tablo).ColumnNames();
    bool uygun = k.size() == sayi;
    for (int i = 0; uygun && i < sayi; ++i) uygun = k[i].compare(QLatin1String(adlar[i]), Qt::CaseInsensitive) == 0;
    if (!uygun)
        throw EdbError(QStringLiteral("\"%1\" tablosunun kolonları hesaplamanın beklediği gibi değil.").arg(tablo));
}

// The base of a month by its column: 1 Gunluk, 2 Aylik, 3 Fark, 4 Ucret.
double &matrahAlani(TAyMatrahlari &a, int kolon) {
    switch (kolon) {
    case 1: return a.Gunluk;
    case 2: return a.Aylik;
    case 3: return a.Fark;
    default: return a.Ucret;
    }
}

QStringList toplamKolonlari() {
    QStringList l;
    for (int m = 1; m <= 12; ++m) l << QStringLiteral("ToplamMatrah%1").arg(m);
    return l;
}

QString adSoyadi(const TKisi &k) { return k.s(Pr::PerAdi) + QStringLiteral(" ") + k.s(Pr::Soyadi); }

QString hataMetni(const std::exception &e) {
    if (auto *edb = dynamic_cast<const EdbError *>(&e)) return edb->Message;
    return QString::fromUtf8(e.what());
}

}  // namespace

THesapMotoru::THesapMotoru(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                           const TListeSinirlari &sinirlar, ProgressCallback progress)
    : m_module(module),
      m_yil(module.DBYearDir),
      m_ayar(ayar),
      m_iadeOranlari(IadeOranlariniAl(ayar)),
      m_sinirlar(sinirlar),
      m_progress(std::move(progress)),
      m_tarih(islemTarihi),
      m_toplam(ayar) {}

THesapMotoru::~THesapMotoru() = default;

HesapSonucu THesapMotoru::BordroHazirla() {
    if (m_sinirlar.IslemTipi == IslemTipiIade || m_sinirlar.IslemTipi > IslemTipiEkOdeme) return {};
    return calistir(Calisma::Bordro);
}

HesapSonucu THesapMotoru::UcretHazirla() {
    if (m_sinirlar.IslemTipi < IslemTipiGunluk || m_sinirlar.IslemTipi > IslemTipiUcret) return {};
    return calistir(Calisma::Ucret);
}

HesapSonucu THesapMotoru::calistir(Calisma calisma) {
    calismaAyarlari(calisma);
    CalismaGunlugu::TKayit gunluk;
    gunluk.Islem = m_deneme ? CalismaGunlugu::DenemeHesap : CalismaGunlugu::KesinHesap;
    gunluk.IslemAyi = m_ay;
    gunluk.IslemTipi = m_tur;
    gunluk.ListeTipi = m_sinirlar.ListeTipi;
    ayarlariDenetle(gunluk);
    kilitAltinda(calisma, gunluk);
    m_sonuc.persons = m_toplam.PerSayisi;
    m_sonuc.netToplam = m_toplam.Deger(QStringLiteral("NetOdenen"));
    return m_sonuc;
}

// The run's kind, month, base column, refund month and tables.
void THesapMotoru::calismaAyarlari(Calisma calisma) {
    m_tur = m_sinirlar.IslemTipi;
    m_deneme = m_sinirlar.Deneme();
    m_ay = m_tarih.month();
    switch (m_tur) {
    case IslemTipiGunluk: m_matrahKolonu = 1; break;
    case IslemTipiAylik: m_matrahKolonu = 2; break;
    case IslemTipiUcret: m_matrahKolonu = 4; break;
    default: m_matrahKolonu = 3; break;
    }
    m_iadeAyi = calisma == Calisma::Ucret ? std::max(1, m_tarih.day() > 20 ? m_ay : m_ay - 1) : m_ay;
    m_iadeKolonlari = QStringList{"KayitNo",     "KayitTipi", "GvIadesiVar", "EsIndirimiVar", "CocukSayisi",
                                  "YillikUcret", "IadeOrani", "IadeMatrahi", "IadeTutari",    "Odenecek"};
    for (const char *k : {"Oran", "Aylik", "Ucret"}) m_iadeKolonlari << QLatin1String(k) + QString::number(m_iadeAyi);
    m_defter = TableName(Tbl::Defter, m_deneme);
    m_nakitTop = TableName(Tbl::NakitTop, m_deneme);
    m_listeSor = TableName(Tbl::ListeSor, m_deneme);
    m_secim = QStringLiteral("SELECT KayitNo FROM %1 WHERE Selected = TRUE").arg(Q(m_listeSor));
}

// Settings nobody meant (a coefficient of 0, a rate of 1387) would be paid
// out: the run refuses them before it touches anything.
void THesapMotoru::ayarlariDenetle(CalismaGunlugu::TKayit &gunluk) {
    const QStringList ayarHatalari = m_ayar.Denetle();
    if (ayarHatalari.isEmpty()) return;
    THesapHatasi hata(QStringLiteral("Parametreler hesaplamaya uygun değil; hesaplama yapılmadı:\n") +
                          ayarHatalari.join(QLatin1Char('\n')),
                      0);
    gunluk.Hata = hata.Mesaj;
    CalismaGunlugu::HataYaz(m_yil, gunluk);
    throw hata;
}

// The run under the year lock, so that imports and other runs of the year
// wait for it. A failed run is rolled back and its row goes into the run
// log on its own, with the clerk's message naming the person.
void THesapMotoru::kilitAltinda(Calisma calisma, CalismaGunlugu::TKayit &gunluk) {
    std::optional<TYilKilidi> kilit;
    try {
        kilit.emplace(m_module, calisma == Calisma::Ucret ? QStringLiteral("Ücret hesaplama")
                                                          : QStringLiteral("Bordro hesaplama"));
        // The window stores the selection when it shows, before anything is
        // calculated; a failed run keeps the clerk's choice.
        if (!m_deneme && !secimKayitli()) SaveRanges(m_yil, m_sinirlar);

        kolonlariDenetle(m_defter, Df::Adlar, Df::Sayisi);
        kolonlariDenetle(TableName(Tbl::Person), Pr::Adlar, Pr::Sayisi);
        CalismaGunlugu::Hazirla(m_yil);
        islemIcinde(calisma, gunluk);
    } catch (const std::exception &hata) {
        // The transaction is rolled back by now: an aborted one refuses even
        // freeing statements.
        sorgulariKapat();
        // The failed run's row is written after the rollback, on its own.
        gunluk.No = 0;
        if (auto *hesapHatasi = dynamic_cast<const THesapHatasi *>(&hata)) {
            gunluk.Hata = hesapHatasi->Mesaj;
            if (kilit) CalismaGunlugu::HataYaz(m_yil, gunluk);
            throw *hesapHatasi;
        }
        // A ledger row refused when its batch went to the server names its
        // own person, not the one being calculated then.
        if (auto *eklemeHatasi = dynamic_cast<const TEklemeHatasi *>(&hata)) {
            m_hesaplananNo = eklemeHatasi->Satir;
            m_hesaplanan = kisiBul(eklemeHatasi->Satir);
        }
        const QString mesaj = hataMesaji(hata);
        gunluk.Hata = mesaj;
        // Without the year lock another run is at work: its log is not ours to touch.
        if (kilit) CalismaGunlugu::HataYaz(m_yil, gunluk);
        throw THesapHatasi(mesaj, m_hesaplananNo);
    }
}

// The clerk's text for a failed run, naming the person being calculated.
QString THesapMotoru::hataMesaji(const std::exception &hata) const {
    if (m_hesaplananNo != 0 && m_hesaplanan)
        return QStringLiteral(
                   "%1 (Kayıt No %2) hesaplanırken hata oluştu:\n%3\n\n"
                   "Hesaplama geri alındı; hiçbir kayıt değiştirilmedi.")
            .arg(adSoyadi(*m_hesaplanan).trimmed(), QString::number(m_hesaplananNo), hataMetni(hata));
    return QStringLiteral(
               "Bordro hesaplanırken hata oluştu:\n%1\n\n"
               "Hesaplama geri alındı; hiçbir kayıt değiştirilmedi.")
        .arg(hataMetni(hata));
}

// The whole run is this one transaction; the log row commits with it, and a
// permanent run keeps what it replaces so that it can be undone. On an error
// the transaction is rolled back as the exception leaves here, before the
// caller frees the run's statements.
void THesapMotoru::islemIcinde(Calisma calisma, CalismaGunlugu::TKayit &gunluk) {
    TEdbTransaction islem(m_yil);
    m_db = m_yil.Db();
    gunluk.No = CalismaGunlugu::Yaz(m_yil, gunluk);
    if (!m_deneme) CalismaGunlugu::OncekiHaliSakla(m_yil, gunluk.No, m_ay, m_tur);
    secimiOku();
    hazirla(calisma);
    m_toplam.GenelToplamiSifirla();
    oku(calisma);
    kisileriDenetle();
    yazicilariAc();
    kisileriHesapla(calisma);
    kaydetToplamlar();
    sorgulariKapat();
    gunluk.PerSayisi = m_toplam.PerSayisi;
    gunluk.SatirSayisi = m_sonuc.rows;
    gunluk.HakToplami = m_toplam.Deger(QStringLiteral("HakToplami"));
    gunluk.KesToplami = m_toplam.Deger(QStringLiteral("KesToplami"));
    gunluk.NetOdenen = m_toplam.Deger(QStringLiteral("NetOdenen"));
    CalismaGunlugu::SonucuYaz(m_yil, gunluk);
    islem.Commit();
}

// The statements every run writes with: ledger rows and enforcement orders.
void THesapMotoru::yazicilariAc() {
    m_defterEkle = std::make_unique<TEkleyici>(m_yil, m_defter, TableDefinition(m_defter).ColumnNames());
    // Every family's column of the month, from the row as the run holds it:
    // a row deducted for two families in one run ends as its last change says.
    QStringList kolonlar{QStringLiteral("Kesilecek"), QStringLiteral("KesToplam"), QStringLiteral("IslemTipi"),
                         QStringLiteral("KesTutari")};
    for (const char *aile : AileAdlari) kolonlar << QLatin1String(aile) + QString::number(m_ay);
    m_icraGuncelle = std::make_unique<TGuncelleyici>(
        m_yil, TableName(Tbl::IcraKes), kolonlar, QStringList{QStringLiteral("KayitNo"), QStringLiteral("KesSiraNo")});
}

// Each selected person in the selection's order; one listed without anything
// to calculate only loses the posted mark of the refund row.
void THesapMotoru::kisileriHesapla(Calisma calisma) {
    const int kisiSayisi = m_sira.size();
    int sira = 0;
    for (int no : std::as_const(m_sira)) {
        ++sira;
        TKisi *kisi = kisiBul(no);
        if (!kisi || (calisma == Calisma::Ucret && kisi->ekDersTur < 0)) {
            iadeIsaretiniKaldir(no);
            continue;
        }
        m_hesaplananNo = no;
        m_hesaplanan = kisi;
        if (m_progress) m_progress(sira, kisiSayisi, adSoyadi(*kisi));
        kisiHesapla(calisma, *kisi);
    }
    m_hesaplananNo = 0;
    m_hesaplanan = nullptr;
}

// Whether Ranges already holds this selection (then storing it again would
// only cost a commit of its own).
bool THesapMotoru::secimKayitli() {
    TOkuyucu kayitli(m_yil.Db(), QStringLiteral("SELECT IlkKayitNo, SonKayitNo, IslemTipi, ListeTipi, "
                                                "KadroTipi, SigortaTipi, IndexNo FROM %1")
                                     .arg(Q(TableName(Tbl::Ranges))));
    if (!kayitli.next()) return false;
    const TListeSinirlari &secim = m_sinirlar;
    const qint64 beklenen[] = {secim.IlkKayitNo, secim.SonKayitNo,  secim.IslemTipi, secim.ListeTipi,
                               secim.KadroTipi,  secim.SigortaTipi, secim.IndexNo};
    for (int i = 0; i < 7; ++i)
        if (kayitli.value(i).isNull() || kayitli.value(i).toLongLong() != beklenen[i]) return false;
    return !kayitli.next();
}

// The statements that clear what the run rebuilds. Earlier ledger rows of
// the month and kind go for every selected person at once; refund rows of
// persons outside the selection drop their "posted" mark here, those of the
// selection when they are written back.
void THesapMotoru::hazirla(Calisma) {
    sqlCalistir(m_db,
                QStringLiteral("UPDATE %1 SET KayitTipi = ? WHERE KayitTipi <> ? AND KayitNo NOT IN "
                               "(SELECT KayitNo FROM %2 WHERE Selected = TRUE AND KayitNo IS NOT NULL)")
                    .arg(Q(TableName(Tbl::VergiIade)), Q(m_listeSor)),
                {0, 0});
    // By the numbers themselves: joined with the selection table, whose
    // statistics a server has not yet seen after the clerk filled it, the
    // plan can compare every ledger row with every selected person.
    gruplarHalinde(m_sira, QStringLiteral("DELETE FROM ") + Q(m_defter) + QStringLiteral(" WHERE IslemAyi = ") +
                               QString::number(m_ay) + QStringLiteral(" AND IslemTipi = ") + QString::number(m_tur) +
                               QStringLiteral(" AND KayitNo IN (%3)"));
}

// Selected persons in the selection table's order, each once.
void THesapMotoru::secimiOku() {
    TOkuyucu q(m_db, m_secim);
    QSet<int> gorulen;
    while (q.next()) {
        const int no = q.value(0).toInt();
        if (!gorulen.contains(no)) {
            gorulen.insert(no);
            m_sira << no;
        }
    }
}

void THesapMotoru::oku(Calisma calisma) {
    {
        // Identity, contact and bank columns play no part in the calculation.
        static constexpr int kullanilmayan[] = {Pr::KayitTipi,  Pr::SenTazTipi,    Pr::IlkSoyadi, Pr::BabaAdi,
                                                Pr::DogumYeri,  Pr::DogumTarihi,   Pr::BankHesNo, Pr::KimlikNo,
                                                Pr::VergiNo,    Pr::SayKisiNo,     Pr::SigSicil,  Pr::PerSicil,
                                                Pr::SenUyeNo,   Pr::OzSigIndirimi, Pr::EczaneKes, Pr::Kurumu,
                                                Pr::MeslekKodu, Pr::Telefon,       Pr::BesUyeNo,  Pr::Email};
        QStringList k;
        for (const char *a : Pr::Adlar) k << QLatin1String(a);
        for (int i : kullanilmayan) k[i] = QStringLiteral("NULL");
        TOkuyucu q(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE KayitNo IN (%3)")
                             .arg(k.join(", "), Q(TableName(Tbl::Person)), m_secim));
        m_kisiler.reserve(m_sira.size());
        m_kisiSirasi.reserve(m_sira.size());
        while (q.next()) {
            m_kisiSirasi.insert(q.value(Pr::KayitNo).toInt(), int(m_kisiler.size()));
            TKisi &kisi = m_kisiler.emplace_back();
            for (int i = 0; i < Pr::Sayisi; ++i) kisi.v[i] = q.value(i);
        }
    }
    if (calisma == Calisma::Bordro) {
        TOkuyucu q(m_db, QStringLiteral("SELECT KayitNo, DogTarihi FROM %1 WHERE KayitNo IN (%2) "
                                        "ORDER BY KayitNo, DogTarihi, SiraNo")
                             .arg(Q(TableName(Tbl::Cocuklar)), m_secim));
        while (q.next()) {
            if (TKisi *k = kisiBul(q.value(0).toInt())) k->cocuklar << q.value(1).toDate();
        }
    }
    {
        QStringList k{"KayitNo",   "KesSiraNo", "KesintiTipi", "AylikKes",  "UcretKes", "IkramKes",
                      "GunlukKes", "Kesilecek", "KesToplam",   "IslemTipi", "KesTutari"};
        for (const char *a : AileAdlari)
            for (int m = 1; m <= 12; ++m) k << QLatin1String(a) + QString::number(m);
        TOkuyucu q(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE KayitNo IN (%3) "
                                        "ORDER BY KayitNo, KesSiraNo")
                             .arg(k.join(", "), Q(TableName(Tbl::IcraKes)), m_secim));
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
            TKisi *k = kisiBul(s.kayitNo);
            if (!k) continue;
            k->icra << m_icra.size();
            m_icra << s;
        }
    }
    if (calisma == Calisma::Ucret || m_ayar.EkDersEklensin) {
        TOkuyucu q(m_db,
                   QStringLiteral("SELECT KayitNo, IslemTipi, NormSaati, NormUcreti, GeceSaati, GeceUcreti, "
                                  "NormSaati2, NormUcreti2, GeceSaati2, GeceUcreti2, Ozel3Kes, Ozel4Kes "
                                  "FROM %1 WHERE IslemAyi = ? AND KayitNo IN (%2) ORDER BY KayitNo, IslemTipi")
                       .arg(Q(TableName(Tbl::EkDers)), m_secim),
                   {m_ay});
        while (q.next()) {
            TEkDersSatiri s;
            s.kayitNo = q.value(0).toInt();
            s.islemTipi = q.value(1).toInt();
            for (int i = 0; i < 10; ++i) s.v[i] = q.value(2 + i);
            TKisi *k = kisiBul(s.kayitNo);
            if (!k) continue;
            if (k->ekDersAy < 0) k->ekDersAy = m_ekDers.size();
            if (s.islemTipi == m_tur && k->ekDersTur < 0) k->ekDersTur = m_ekDers.size();
            m_ekDers << s;
        }
    }
    if (m_matrahKolonu == 3) {
        // Differences, special allowances and extra payments share one base
        // column. The month's base of the kinds other than this run's comes
        // from their permanent ledger rows: it counts as already taxed and
        // stays in the column, so that a run of one kind does not wipe out
        // what another kind paid in the month.
        QStringList digerleri;
        for (int t : {int(IslemTipiFark), int(IslemTipiOdenek), int(IslemTipiEkOdeme)})
            if (t != m_tur) digerleri << QString::number(t);
        TOkuyucu q(m_db,
                   QStringLiteral("SELECT KayitNo, SUM(GvMatrahi) FROM %1 WHERE IslemAyi = ? AND "
                                  "IslemTipi IN (%2) AND GvMatrahi IS NOT NULL AND KayitNo IN (%3) "
                                  "GROUP BY KayitNo")
                       .arg(Q(TableName(Tbl::Defter)), digerleri.join(", "), m_secim),
                   {m_ay});
        while (q.next()) m_digerMatrah.insert(q.value(0).toInt(), q.value(1).toDouble());
    }
    if (m_ayar.AsgariUcretIstisnasi != 0) {
        // The exemption is the month's, over every payment: what the stored
        // rows of the other kinds used is gone; their days bound the month's
        // share (a difference row has none of its own, nor has a row of a
        // person without insurance).
        TOkuyucu q(m_db,
                   QStringLiteral("SELECT KayitNo, SUM(GvIstisnasi), SUM(DvIstisnasi), "
                                  "MAX(CASE WHEN HesapAyi > IslemAyi OR SigortaTipi = %1 THEN NULL "
                                  "ELSE SigGunSayisi END) FROM %2 WHERE IslemAyi = ? AND IslemTipi <> ? "
                                  "AND KayitNo IN (%3) GROUP BY KayitNo")
                       .arg(QString::number(int(SigortaTipiSigYok)), Q(TableName(Tbl::Defter)), m_secim),
                   {m_ay, m_tur});
        while (q.next()) {
            TIstisnaKullanimi &k = m_digerIstisna[q.value(0).toInt()];
            k.gv = q.value(1).toDouble();
            k.dv = q.value(2).toDouble();
            k.gun = q.value(3).isNull() ? -1 : q.value(3).toInt();
        }
    }
    {
        TOkuyucu q(m_db,
                   QStringLiteral("SELECT KayitNo, ToplamMatrah%1, %2 FROM %3 WHERE KayitNo IN (%4)")
                       .arg(QString::number(m_ay), QLatin1String(MatrahAdlari[m_matrahKolonu]) + QString::number(m_ay),
                            Q(TableName(Tbl::Matrah)), m_secim));
        m_matrah.reserve(m_sira.size());
        while (q.next()) {
            TMatrahSatiri &s = m_matrah[q.value(0).toInt()];
            s.mevcut = true;
            s.toplam = q.value(1).toDouble();
            s.tur = q.value(2);
        }
    }
    {
        TOkuyucu q(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE KayitNo IN (%3)")
                             .arg(m_iadeKolonlari.join(", "), Q(TableName(Tbl::VergiIade)), m_secim));
        m_iade.reserve(m_sira.size());
        while (q.next()) {
            TIadeSatiri &s = m_iade[q.value(Vi::KayitNo).toInt()];
            s.mevcut = true;
            for (int i = 0; i < Vi::Sayisi; ++i) s.v[i] = q.value(i);
        }
    }
}

namespace {
// The refund row's derived columns from the refund rates of the parameters.
void vergiIadesiHesapla(const TIadeOranlari &oranlar, TIadeSatiri &s) {
    const TIadeSonucu r = VergiIadesi(oranlar, s.v[Vi::EsIndirimiVar].toBool(), s.v[Vi::CocukSayisi].toInt());
    s.v[Vi::IadeOrani] = r.IadeOrani;
    s.v[Vi::YillikUcret] = r.YillikUcret;
    s.v[Vi::IadeMatrahi] = r.IadeMatrahi;
    s.v[Vi::IadeTutari] = r.IadeTutari;
}
}  // namespace

void THesapMotoru::kisiHesapla(Calisma calisma, TKisi &kisi) {
    const int no = kisi.i(Pr::KayitNo);
    m_kisi = &kisi;

    // Refund row in editing: the calculation posts it or it is dropped.
    static const TIadeSatiri yok;
    auto iadeIt = m_iade.constFind(no);
    const TIadeSatiri &eskiIade = iadeIt == m_iade.constEnd() ? yok : *iadeIt;
    TIadeSatiri sifirlanmis = eskiIade;
    if (sifirlanmis.mevcut) sifirlanmis.v[Vi::KayitTipi] = 0;
    m_iadeBekleyen = sifirlanmis;
    if (!m_iadeBekleyen.mevcut) {
        m_iadeBekleyen.v[Vi::KayitNo] = no;
        m_iadeBekleyen.v[Vi::KayitTipi] = 0;
        m_iadeBekleyen.v[Vi::GvIadesiVar] = true;
    }
    vergiIadesiHesapla(m_iadeOranlari, m_iadeBekleyen);
    m_iadeKaydedildi = false;

    static const TMatrahSatiri matrahYok;
    auto matrahIt = m_matrah.constFind(no);
    const TMatrahSatiri &eskiMatrah = matrahIt == m_matrah.constEnd() ? matrahYok : *matrahIt;
    const double digerMatrah = m_digerMatrah.value(no, 0.0);
    m_devirMatrahi = eskiMatrah.toplam - eskiMatrah.tur.toDouble() + digerMatrah;
    m_kisiMatrahi = m_kisiNeti = m_kisiGelirVergisi = 0;
    m_istisna = m_digerIstisna.value(no);
    m_kisiSatirlari = 0;

    if (calisma == Calisma::Ucret) {
        UcretHesapla();
    } else {
        switch (m_tur) {
        case IslemTipiGunluk: GunlukHesapla(); break;
        case IslemTipiAylik:
            if (m_ayar.YarimAyGunSayisi < 1)
                AylikHesapla();
            else
                YarimAylikHesapla();
            break;
        case IslemTipiOdenek: OzelOdenekHesapla(); break;
        case IslemTipiEkOdeme: IkramiyeHesapla(); break;
        default: break;
        }
        if (m_tur == IslemTipiFark || (m_tur == IslemTipiAylik && m_ayar.FarkEklensin)) {
            if (m_ayar.FarkAySayisi > 0 || m_ayar.FarkGunSayisi > 0) {
                GunlukFarkHesapla();
                AylikFarkHesapla();
            }
        }
    }

    // Pending refund values that no calculation posted are dropped: the row
    // keeps what the clerk stored, only its "posted" mark is cleared.
    // (Each person is calculated once per run, so the rows read at the start
    // need not follow what is written.)
    kaydetIade(eskiIade, m_iadeKaydedildi ? m_iadeBekleyen : sifirlanmis);
    // A person without a tax-base row and without a base this month needs no
    // row: an absent row reads as zero bases.
    const double matrah = TutarDuzelt(m_ayar, digerMatrah + m_kisiMatrahi);
    if (!m_deneme && (eskiMatrah.mevcut || matrah != 0)) kaydetMatrah(no, eskiMatrah, matrah);
    if (m_kisiSatirlari > 0) m_toplam.KisiSay(m_sonSigortaTipi == SigortaTipiEmekli);
    m_kisi = nullptr;
}

void THesapMotoru::iadeIsaretiniKaldir(int kayitNo) {
    auto it = m_iade.find(kayitNo);
    if (it == m_iade.end() || it->v[Vi::KayitTipi].toInt() == 0) return;
    TIadeSatiri yeni = *it;
    yeni.v[Vi::KayitTipi] = 0;
    kaydetIade(*it, yeni);
    *it = yeni;
}

void THesapMotoru::kaydetIade(const TIadeSatiri &eski, const TIadeSatiri &yeni) {
    if (eski.mevcut) {
        bool degisti = false;
        for (int i = 2; i < Vi::Sayisi && !degisti; ++i) degisti = !ayni(eski.v[i], yeni.v[i]);
        if (!degisti) {
            // Only the posted mark changes (a rerun after another run cleared
            // it): set for many rows at once at the end of the run.
            if (!ayni(eski.v[Vi::KayitTipi], yeni.v[Vi::KayitTipi]))
                m_iadeIsareti[yeni.v[Vi::KayitTipi].toInt()] << yeni.v[Vi::KayitNo].toInt();
            return;
        }
        if (!m_iadeGuncelle)
            m_iadeGuncelle = std::make_unique<TGuncelleyici>(m_yil, TableName(Tbl::VergiIade), m_iadeKolonlari.mid(1),
                                                             QStringList{QStringLiteral("KayitNo")});
        std::array<QVariant, Vi::Sayisi> v;
        for (int i = 1; i < Vi::Sayisi; ++i) v[i - 1] = yeni.v[i];
        v[Vi::Sayisi - 1] = yeni.v[Vi::KayitNo];
        m_iadeGuncelle->guncelle(v.data(), yeni.v[Vi::KayitNo].toInt());
    } else if (m_iadeKaydedildi) {
        if (!m_iadeEkle) m_iadeEkle = std::make_unique<TEkleyici>(m_yil, TableName(Tbl::VergiIade), m_iadeKolonlari);
        m_iadeEkle->ekle(yeni.v.data(), yeni.v[Vi::KayitNo].toInt());
    }
}

// Stores the kind's base of the month when it changed; the cumulative totals
// follow for the whole selection at the end of the run (matrahToplamlari).
void THesapMotoru::kaydetMatrah(int kayitNo, const TMatrahSatiri &eski, double matrah) {
    if (!std::isfinite(matrah))
        throw std::runtime_error(
            QStringLiteral("Vergi matrahı sonlu bir tutar değil (%1).").arg(ProgFloatToStr(matrah)).toStdString());
    if (eski.mevcut && ayni(eski.tur, matrah)) return;
    const QString tur = QLatin1String(MatrahAdlari[m_matrahKolonu]) + QString::number(m_ay);
    if (eski.mevcut) {
        if (!m_matrahGuncelle)
            m_matrahGuncelle = std::make_unique<TGuncelleyici>(m_yil, TableName(Tbl::Matrah), QStringList{tur},
                                                               QStringList{QStringLiteral("KayitNo")});
        const QVariant v[2] = {matrah, kayitNo};
        m_matrahGuncelle->guncelle(v, kayitNo);
        m_matrahDegisen << kayitNo;
        return;
    }
    // A new row holds only this base.
    std::array<TAyMatrahlari, 12> aylar{};
    matrahAlani(aylar[m_ay - 1], m_matrahKolonu) = matrah;
    const std::array<double, 12> toplam = MatrahToplamlari(aylar);
    if (!m_matrahEkle)
        m_matrahEkle = std::make_unique<TEkleyici>(m_yil, TableName(Tbl::Matrah),
                                                   QStringList{QStringLiteral("KayitNo"), tur} + toplamKolonlari());
    std::array<QVariant, 14> v;
    v[0] = kayitNo;
    v[1] = matrah;
    for (int m = 1; m <= 12; ++m) v[1 + m] = toplam[m - 1];
    m_matrahEkle->ekle(v.data(), kayitNo);
}

// The cumulative totals of the existing tax-base rows whose base this run
// changed, by the rule of the catalogue (MatrahToplamlari). Rows whose base
// did not change keep their totals.
void THesapMotoru::matrahToplamlari() {
    if (m_matrahDegisen.isEmpty()) return;
    QStringList kolonlar{QStringLiteral("KayitNo")};
    for (int m = 1; m <= 12; ++m)
        for (int a = 1; a <= 4; ++a) kolonlar << QLatin1String(MatrahAdlari[a]) + QString::number(m);
    TGuncelleyici yaz(m_yil, TableName(Tbl::Matrah), toplamKolonlari(), QStringList{QStringLiteral("KayitNo")});
    constexpr int grup = 500;
    for (int i = 0; i < m_matrahDegisen.size(); i += grup) {
        QStringList no;
        for (int j = i; j < std::min<int>(i + grup, m_matrahDegisen.size()); ++j)
            no << QString::number(m_matrahDegisen[j]);
        // Read the group whole before writing into the same table.
        std::vector<std::pair<QVariant, std::array<double, 12>>> satirlar;
        {
            TOkuyucu q(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE KayitNo IN (%3)")
                                 .arg(kolonlar.join(", "), Q(TableName(Tbl::Matrah)), no.join(", ")));
            while (q.next()) {
                std::array<TAyMatrahlari, 12> aylar;
                for (int m = 0; m < 12; ++m)
                    for (int a = 1; a <= 4; ++a) matrahAlani(aylar[m], a) = q.value(4 * m + a).toDouble();
                satirlar.emplace_back(q.value(0), MatrahToplamlari(aylar));
            }
        }
        for (const auto &[kayitNo, toplam] : satirlar) {
            QVariant v[13];
            for (int m = 0; m < 12; ++m) v[m] = toplam[m];
            v[12] = kayitNo;
            yaz.guncelle(v, kayitNo.toInt());
        }
    }
    yaz.bitir();
}

// Runs `sql` for the persons in groups; %3 takes the list. Person numbers
// are our own integers, written into the statement to keep the number of
// statements small.
void THesapMotoru::gruplarHalinde(const QList<int> &kisiler, const QString &sql) {
    constexpr int grup = 500;
    for (int i = 0; i < kisiler.size(); i += grup) {
        QStringList no;
        for (int j = i; j < std::min<int>(i + grup, kisiler.size()); ++j) no << QString::number(kisiler[j]);
        QString metin = sql;
        metin.replace(QStringLiteral("%3"), no.join(", "));
        sqlCalistir(m_db, metin);
    }
}

void THesapMotoru::sorgulariKapat() {
    m_defterEkle.reset();
    m_icraGuncelle.reset();
    m_iadeGuncelle.reset();
    m_iadeEkle.reset();
    m_matrahGuncelle.reset();
    m_matrahEkle.reset();
}

// The month's union and pension totals are rebuilt from the permanent ledger
// so that they always equal the deductions of the month's stored rows,
// whichever runs made them and in whatever order. A trial run leaves them.
void THesapMotoru::kaydetToplamlar() {
    // What was gathered for the server goes first: the statements below read it.
    for (TEkleyici *e : {m_defterEkle.get(), m_iadeEkle.get(), m_matrahEkle.get()})
        if (e) e->bitir();
    for (TGuncelleyici *g : {m_matrahGuncelle.get(), m_icraGuncelle.get(), m_iadeGuncelle.get()})
        if (g) g->bitir();
    for (auto it = m_iadeIsareti.cbegin(); it != m_iadeIsareti.cend(); ++it)
        gruplarHalinde(it.value(), QStringLiteral("UPDATE %1 SET KayitTipi = %2 WHERE KayitNo IN (%3)")
                                       .arg(Q(TableName(Tbl::VergiIade)), QString::number(it.key())));
    if (!m_deneme) {
        matrahToplamlari();
        const QString defter = Q(TableName(Tbl::Defter));
        sqlCalistir(m_db, QStringLiteral("DELETE FROM %1 WHERE IslemAyi = ?").arg(Q(TableName(Tbl::SenKes))), {m_ay});
        sqlCalistir(m_db,
                    QStringLiteral("INSERT INTO %1 (SenKayitNo, IslemAyi, KesTutari) "
                                   "SELECT COALESCE(SenKayitNo, 0), IslemAyi, SUM(SendikaKes) FROM %2 "
                                   "WHERE IslemAyi = ? AND SendikaKes IS NOT NULL "
                                   "GROUP BY COALESCE(SenKayitNo, 0), IslemAyi")
                        .arg(Q(TableName(Tbl::SenKes)), defter),
                    {m_ay});
        sqlCalistir(m_db, QStringLiteral("DELETE FROM %1 WHERE IslemAyi = ?").arg(Q(TableName(Tbl::BesKes))), {m_ay});
        sqlCalistir(m_db,
                    QStringLiteral("INSERT INTO %1 (BesKayitNo, IslemAyi, KesTutari) "
                                   "SELECT COALESCE(BesKayitNo, 0), IslemAyi, SUM(BesKes) FROM %2 "
                                   "WHERE IslemAyi = ? AND BesKes IS NOT NULL "
                                   "GROUP BY COALESCE(BesKayitNo, 0), IslemAyi")
                        .arg(Q(TableName(Tbl::BesKes)), defter),
                    {m_ay});
    }
    const QString sonsuz = m_toplam.SonluOlmayanToplam();
    if (!sonsuz.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Genel toplamın %1 kolonu sonlu bir tutar değil.").arg(sonsuz).toStdString());
    m_toplam.GenelToplamiKaydet(m_db, m_nakitTop, m_ay, m_tur);
}

// Posts a ledger row and adds it to the run totals.
void THesapMotoru::yaz(TDefterSatiri &r) {
    for (int k = 0; k < Df::Sayisi; ++k)
        if (r.v[k].typeId() == QMetaType::Double && !std::isfinite(r.v[k].toDouble()))
            throw std::runtime_error(QStringLiteral("Defter satırının %1 kolonu sonlu bir tutar değil (%2).")
                                         .arg(QLatin1String(Df::Adlar[k]), ProgFloatToStr(r.v[k].toDouble()))
                                         .toStdString());
    // Rates, coefficients and unit prices keep their digits; every amount is
    // stored as whole units, without the residue its sums carry.
    for (int k = 0; k < Df::Sayisi; ++k) {
        switch (k) {
        case Df::AylikKatsayisi:
        case Df::EkHizOrani:
        case Df::IadeVergisi:
        case Df::AylikUcreti:
        case Df::NormUcreti:
        case Df::GeceUcreti:
        case Df::NormUcreti2:
        case Df::GeceUcreti2: break;
        default:
            if (r.v[k].typeId() == QMetaType::Double) r.d(k, TutarDuzelt(m_ayar, r.f(k)));
        }
    }
    m_defterEkle->ekle(r.v.data(), r.i(Df::KayitNo));
    m_toplam.GenelToplamaEkle(r);
    ++m_kisiSatirlari;
    ++m_sonuc.rows;
    m_sonSigortaTipi = r.i(Df::SigortaTipi);
}

double THesapMotoru::IcraKesintisi(TIcraSatiri &s, int mod, int aile, double matrah) {
    double a = s.talimat[aile].toDouble();
    if (a > 0 && a < 1) a = a * matrah;
    double c = TutarYuvarla(m_ayar, a);
    if (mod == 1) {
        s.kesilecek = QVariant();
    } else {
        const double yapilan = s.kesToplam.toDouble() - s.ay[aile][m_ay - 1].toDouble();
        const double kesilecek = s.kesilecek.toDouble();
        if (kesilecek > yapilan) {
            const double kalan = kesilecek - yapilan;
            if (c > kalan + 5) c = kalan;
        } else {
            c = 0;
        }
    }
    s.islemTipi = m_tur;
    s.kesTutari = c;
    s.ay[aile][m_ay - 1] = c == 0 ? QVariant() : QVariant(c);
    double toplam = 0;
    for (int f = 0; f < 4; ++f)
        for (int m = 0; m < 12; ++m) toplam += s.ay[f][m].toDouble();
    s.kesToplam = toplam;
    const QVariant v[10] = {s.kesilecek,       s.kesToplam,       s.islemTipi,       s.kesTutari, s.ay[0][m_ay - 1],
                            s.ay[1][m_ay - 1], s.ay[2][m_ay - 1], s.ay[3][m_ay - 1], s.kayitNo,   s.kesSiraNo};
    m_icraGuncelle->guncelle(v, s.kayitNo);
    return c;
}

// Person data the calculation cannot mean anything by (dates out of order,
// negative day counts, a grade outside its list) stops the run before
// anything is written, naming every person and field at once.
void THesapMotoru::kisileriDenetle() {
    QStringList hatalar;
    for (int no : std::as_const(m_sira)) {
        const TKisi *k = kisiBul(no);
        if (!k) continue;
        QStringList alanlar;
        const QDate bas = k->t(Pr::GorBasTarihi), ayr = k->t(Pr::GorAyrTarihi);
        if (bas.isValid() && ayr.isValid() && ayr < bas)
            alanlar << QStringLiteral("GorAyrTarihi (%1) GorBasTarihi'nden (%2) önce")
                           .arg(ProgDateToStr(ayr), ProgDateToStr(bas));
        struct Gun {
            int kolon;
            int enCok;  // 0: no upper limit
        };
        for (const Gun g : {Gun{Pr::EksikGunSayisi, 31}, Gun{Pr::FiiliGunSayisi, 31}, Gun{Pr::EksikMesaiSayisi, 0},
                            Gun{Pr::KacGunFark, 0}, Gun{Pr::KacAyFark, 0}}) {
            const int v = k->i(g.kolon);
            if (v < 0 || (g.enCok > 0 && v > g.enCok))
                alanlar << QStringLiteral("%1 %2 olamaz").arg(QLatin1String(Pr::Adlar[g.kolon])).arg(v);
        }
        const int kadro = k->i(Pr::KadroTipi), sigorta = k->i(Pr::SigortaTipi);
        if (kadro < 0 || kadro >= KadroTipiHepsi) alanlar << QStringLiteral("KadroTipi %1 olamaz").arg(kadro);
        if (sigorta < 0 || sigorta >= SigortaTipiHepsi) alanlar << QStringLiteral("SigortaTipi %1 olamaz").arg(sigorta);
        struct Derece {
            int kolon;
            TDereceListesi liste;
        };
        for (const Derece d :
             {Derece{Pr::UcrGosTipi, TDereceListesi::UcrGosTipi}, Derece{Pr::EkTazTipi, TDereceListesi::EkTazTipi},
              Derece{Pr::YabDilTipi, TDereceListesi::YabDilTipi}}) {
            const int v = k->i(d.kolon);
            const int n = int(m_ayar.Dereceler[static_cast<int>(d.liste)].size());
            // The first grade of an empty list is what a new record holds.
            if (v < 0 || (v >= n && v > 0))
                alanlar << QStringLiteral("%1 %2 olamaz: %3 listesinde %4 satır var")
                               .arg(QLatin1String(Pr::Adlar[d.kolon]))
                               .arg(v)
                               .arg(DereceListesiAdi(d.liste))
                               .arg(n);
        }
        for (int i = 0; i < Pr::Sayisi; ++i)
            if (k->v[i].typeId() == QMetaType::Double && !std::isfinite(k->v[i].toDouble()))
                alanlar << QStringLiteral("%1 sonlu bir tutar değil").arg(QLatin1String(Pr::Adlar[i]));
        if (!alanlar.isEmpty())
            hatalar << QStringLiteral("%1 (Kayıt No %2): %3")
                           .arg(adSoyadi(*k).trimmed())
                           .arg(no)
                           .arg(alanlar.join(QStringLiteral("; ")));
    }
    if (!hatalar.isEmpty())
        throw THesapHatasi(QStringLiteral("Kişi bilgileri hesaplamaya uygun değil; hesaplama yapılmadı, "
                                          "hiçbir kayıt değiştirilmedi:\n") +
                               hatalar.join(QLatin1Char('\n')),
                           0);
}

TKisi *THesapMotoru::kisiBul(int kayitNo) {
    auto it = m_kisiSirasi.constFind(kayitNo);
    return it == m_kisiSirasi.constEnd() ? nullptr : &m_kisiler[*it];
}

double THesapMotoru::derece(int liste, int index) {
    const qint64 anahtar = (qint64(liste) << 32) | quint32(index);
    auto it = m_dereceler.constFind(anahtar);
    if (it != m_dereceler.constEnd()) return *it;
    const double x = m_ayar.DereceDegeri(static_cast<TDereceListesi>(liste), index);
    m_dereceler.insert(anahtar, x);
    return x;
}

HesapSonucu BordroHazirla(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                          const TListeSinirlari &sinirlar, ProgressCallback progress) {
    return THesapMotoru(module, ayar, islemTarihi, sinirlar, std::move(progress)).BordroHazirla();
}

HesapSonucu UcretHazirla(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                         const TListeSinirlari &sinirlar, ProgressCallback progress) {
    return THesapMotoru(module, ayar, islemTarihi, sinirlar, std::move(progress)).UcretHazirla();
}

HesapSonucu BordroHesapla(TEdbModule &module, const THesapAyarlari &ayar, const QDate &islemTarihi,
                          const TListeSinirlari &sinirlar, ProgressCallback progress) {
    switch (sinirlar.IslemTipi) {
    case IslemTipiGunluk:
    case IslemTipiAylik:
    case IslemTipiFark:
    case IslemTipiOdenek:
    case IslemTipiEkOdeme: return BordroHazirla(module, ayar, islemTarihi, sinirlar, std::move(progress));
    case IslemTipiUcret: return UcretHazirla(module, ayar, islemTarihi, sinirlar, std::move(progress));
    default: return {};
    }
}
