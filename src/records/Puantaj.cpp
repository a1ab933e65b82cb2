#include "records/Puantaj.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <optional>

#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "components/Yuvarlama.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace {
const QString kKayitNo = QStringLiteral("KayitNo");
const QString kEkDers = QStringLiteral("EkDers");

QString n(int i) { return QString::number(i); }

bool duzenlemede(const TEdbDataset &ds) {
    return ds.state() == TEdbDataset::State::Edit || ds.state() == TEdbDataset::State::Insert;
}
}  // namespace

// ---------------------------------------------------------------- work month

int TIsAyi::HaftaGunu(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

TIsAyi TIsAyi::Hesapla(const QDate &islemTarihi) {
    TIsAyi a;
    QDate ilk(islemTarihi.year(), islemTarihi.month(), 1);
    if (islemTarihi.day() < 25) ilk = ilk.addMonths(-1);
    a.Yil = ilk.year();
    a.Ay = ilk.month();
    a.GunSayisi = ilk.daysInMonth();
    a.IlkGun = HaftaGunu(ilk);
    a.SonGun = HaftaGunu(QDate(a.Yil, a.Ay, a.GunSayisi));
    return a;
}

std::array<int, 32> TIsAyi::HaftaGunleri(int kacAylik) const {
    std::array<int, 32> g{};
    int w = HaftaGunu(QDate(Yil, Ay, 15));
    for (int d = 15; d <= GunSayisi; ++d, w = w % 7 + 1) g[d] = w;
    w = kacAylik == 2 ? SonGun % 7 + 1 : IlkGun;
    for (int d = 1; d <= 14; ++d, w = w % 7 + 1) g[d] = w;
    return g;
}

QString TIsAyi::Baslik1() const {
    return LibDovrik::AyAdi(Ay) + QStringLiteral("  Ayı Günleri ve Saat Toplamları (1)");
}

QString TIsAyi::Baslik2(int kacAylik) const {
    return LibDovrik::AyAdi(kacAylik == 2 ? Ay % 12 + 1 : Ay) + QStringLiteral("  Ayı Günleri ve Saat Toplamları (2)");
}

TSaatToplamlari SaatToplamlari(const TGunHucreleri &h, int gunSayisi, int kacAylik, const TToplamSecenekleri &s) {
    int gunduz[2] = {0, 0}, gece[2] = {0, 0}, nobet[2] = {0, 0};
    const auto topla = [&](int p, int ilk, int son) {
        for (int d = ilk; d <= son; ++d) {
            gunduz[p] += h.Gun[d] + h.EkSaat[d];
            gece[p] += h.Gece[d];
            nobet[p] += h.Nob[d];
        }
    };
    topla(0, 15, gunSayisi);
    topla(1, 1, 14);
    if (kacAylik != 1) {
        for (int p = 0; p < 2; ++p) (s.NobetGece ? gece : gunduz)[p] += nobet[p];
        if (s.TekToplam) {
            gunduz[0] += gunduz[1];
            gece[0] += gece[1];
            gunduz[1] = gece[1] = 0;
        }
    } else {
        gunduz[0] += gunduz[1];
        gece[0] += gece[1];
        gunduz[1] = gece[1] = 0;
        const int nob = nobet[0] + nobet[1];
        (s.NobetGece ? gece : gunduz)[s.NobetAyri ? 1 : 0] += nob;
    }
    return {gunduz[0], gece[0], gunduz[1], gece[1]};
}

// ------------------------------------------------------------- the timesheet

TPuantaj::TPuantaj(TEdbDatabase &yearDb, const QDate &islemTarihi)
    : m_db(yearDb),
      m_isAyi(TIsAyi::Hesapla(islemTarihi)),
      m_islemAyi(islemTarihi.month()),
      m_satir(yearDb, kEkDers),
      m_program(yearDb, QStringLiteral("HafDers")) {
    m_satir.SetOnUpdateError(true);
    m_program.SetOnUpdateError(true);
}

QVariantMap TPuantaj::YeniSatirDegerleri(qint32 kayitNo, int islemAyi, int kadroTipi, int sigortaTipi) {
    return {{kKayitNo, kayitNo},
            {QStringLiteral("IslemAyi"), islemAyi},
            {QStringLiteral("IslemTipi"), IslemTipiUcretValue},
            {QStringLiteral("KadroTipi"), kadroTipi},
            {QStringLiteral("SigortaTipi"), sigortaTipi},
            {QStringLiteral("KacAylik"), 1}};
}

void TPuantaj::KisiyeGec(qint32 kayitNo, int kadroTipi, int sigortaTipi) {
    m_kayitNo = kayitNo;
    m_satir.Close();
    m_program.Close();
    m_satir.SetFilter(QStringLiteral("KayitNo = :KayitNo AND IslemAyi = :IslemAyi AND IslemTipi = :IslemTipi"),
                      {{QStringLiteral(":KayitNo"), kayitNo},
                       {QStringLiteral(":IslemAyi"), m_islemAyi},
                       {QStringLiteral(":IslemTipi"), IslemTipiUcretValue}});
    m_program.SetFilter(QStringLiteral("KayitNo = :KayitNo"), {{QStringLiteral(":KayitNo"), kayitNo}});
    m_satir.Open();
    m_program.Open();
    m_hazirlanan.clear();
    if (!m_satir.IsEmpty()) return;
    m_satir.Insert();
    const QVariantMap d = YeniSatirDegerleri(kayitNo, m_islemAyi, kadroTipi, sigortaTipi);
    for (auto it = d.cbegin(); it != d.cend(); ++it) m_satir.SetValue(it.key(), it.value());
    for (const QString &c : m_satir.Definition().ColumnNames()) m_hazirlanan.insert(c, m_satir.Value(c));
}

void TPuantaj::Kapat() {
    m_satir.Close();
    m_program.Close();
}

int TPuantaj::KacAylik() const {
    const QVariant v = m_satir.Value(QStringLiteral("KacAylik"));
    return v.isNull() ? 0 : v.toInt();
}

void TPuantaj::Duzenle() {
    if (!m_satir.Active() || duzenlemede(m_satir) || m_satir.IsEmpty()) return;
    m_satir.Edit();
}

bool TPuantaj::post(QString &hata) {
    QString motor;
    auto eski = m_satir.OnError;
    m_satir.OnError = [&motor](const QString &m) { motor = m; };
    const TEdbDataset::Result r = m_satir.Post();
    m_satir.OnError = eski;
    if (r == TEdbDataset::Result::Ok) {
        m_hazirlanan.clear();
        return true;
    }
    hata = r == TEdbDataset::Result::Conflict
               ? QStringLiteral("Puantaj başka bir kullanıcı tarafından değiştirilmiş; değişiklik iptal edildi.")
               : QStringLiteral("Puantaj kaydedilemedi: %1").arg(motor.isEmpty() ? m_satir.LastError() : motor);
    return false;
}

bool TPuantaj::Kaydet(QString &hata) {
    if (!m_satir.Active()) return true;
    if (m_satir.state() == TEdbDataset::State::Insert) {
        // A row prepared for a look at the page is not worth storing.
        bool degisti = false;
        for (auto it = m_hazirlanan.cbegin(); it != m_hazirlanan.cend() && !degisti; ++it)
            degisti = m_satir.Value(it.key()) != it.value();
        if (!degisti) return true;
        return post(hata);
    }
    if (m_satir.state() != TEdbDataset::State::Edit) return true;
    return post(hata);
}

void TPuantaj::Vazgec() {
    if (!m_satir.Active()) return;
    if (m_satir.state() == TEdbDataset::State::Insert) {
        for (auto it = m_hazirlanan.cbegin(); it != m_hazirlanan.cend(); ++it) m_satir.SetValue(it.key(), it.value());
    } else {
        m_satir.Cancel();
    }
}

void TPuantaj::KadroDegisti(int kadroTipi) {
    Duzenle();
    m_satir.SetValue(QStringLiteral("KadroTipi"), kadroTipi);
    if (m_satir.state() == TEdbDataset::State::Insert) m_hazirlanan.insert(QStringLiteral("KadroTipi"), kadroTipi);
}

void TPuantaj::SigortaDegisti(int sigortaTipi) {
    Duzenle();
    m_satir.SetValue(QStringLiteral("SigortaTipi"), sigortaTipi);
    if (m_satir.state() == TEdbDataset::State::Insert) m_hazirlanan.insert(QStringLiteral("SigortaTipi"), sigortaTipi);
}

bool TPuantaj::HaftalikSaatler(QString &hata) {
    if (!m_program.Active()) return true;
    if (m_program.IsEmpty()) {
        m_program.Insert();
        m_program.SetValue(kKayitNo, m_kayitNo);
    } else if (!duzenlemede(m_program) && m_program.Edit() != TEdbDataset::Result::Ok) {
        hata = QStringLiteral("Haftalık program değiştirilemedi: %1").arg(m_program.LastError());
        return false;
    }
    const int D = m_isAyi.GunSayisi;
    int w = m_isAyi.SonGun - 6;
    if (w <= 0) w += 7;
    int gun = 0, gece = 0, ek = 0;
    for (int d = D - 6; d <= D; ++d, w = w % 7 + 1) {
        for (const char *k : {"Gun", "Gece", "EkSaat"}) {
            const QString onEk = QString::fromLatin1(k);
            m_program.SetValue(onEk + n(w), m_satir.Value(onEk + n(d)));
        }
        gun += m_satir.Int(QStringLiteral("Gun") + n(d));
        gece += m_satir.Int(QStringLiteral("Gece") + n(d));
        ek += m_satir.Int(QStringLiteral("EkSaat") + n(d));
    }
    m_program.SetValue(QStringLiteral("Gun0"), gun);
    m_program.SetValue(QStringLiteral("Gece0"), gece);
    m_program.SetValue(QStringLiteral("EkSaat0"), ek);
    QString motor;
    auto eski = m_program.OnError;
    m_program.OnError = [&motor](const QString &m) { motor = m; };
    const TEdbDataset::Result r = m_program.Post();
    m_program.OnError = eski;
    if (r == TEdbDataset::Result::Ok) return true;
    hata = QStringLiteral("Haftalık program kaydedilemedi: %1").arg(motor.isEmpty() ? m_program.LastError() : motor);
    return false;
}

bool TPuantaj::AylikSaatler(QString &hata) {
    if (!m_satir.Active() || m_program.IsEmpty()) return false;
    Duzenle();
    const std::array<int, 32> g = m_isAyi.HaftaGunleri(KacAylik() == 1 ? 1 : 2);
    for (int d = 1; d <= 31; ++d) {
        if (g[d] == 0) continue;
        for (const char *k : {"Gun", "Gece", "EkSaat"}) {
            const QString onEk = QString::fromLatin1(k);
            m_satir.SetValue(onEk + n(d), m_program.Value(onEk + n(g[d])));
        }
    }
    for (const char *k : {"Gun0", "Gece0", "EkSaat0"})
        m_satir.SetValue(QString::fromLatin1(k), m_program.Value(QString::fromLatin1(k)));
    return post(hata);
}

TGunHucreleri TPuantaj::hucreler() const {
    TGunHucreleri h;
    for (int d = 1; d <= 31; ++d) {
        h.Gun[d] = m_satir.Int(QStringLiteral("Gun") + n(d));
        h.Gece[d] = m_satir.Int(QStringLiteral("Gece") + n(d));
        h.Nob[d] = m_satir.Int(QStringLiteral("Nob") + n(d));
        h.EkSaat[d] = m_satir.Int(QStringLiteral("EkSaat") + n(d));
    }
    return h;
}

bool TPuantaj::SaatToplamiAktar(const TToplamSecenekleri &s, QString &hata) {
    if (!m_satir.Active()) return true;
    const TSaatToplamlari t = SaatToplamlari(hucreler(), m_isAyi.GunSayisi, KacAylik() == 1 ? 1 : 2, s);
    Duzenle();
    const auto yaz = [this](const char *kolon, int v) {
        m_satir.SetValue(QString::fromLatin1(kolon), v == 0 ? QVariant() : QVariant(v));
    };
    yaz("NormSaati", t.NormSaati);
    yaz("NormSaati2", t.NormSaati2);
    yaz("GeceSaati", t.GeceSaati);
    yaz("GeceSaati2", t.GeceSaati2);
    return post(hata);
}

bool TPuantaj::SabitUcretler(double gunduz, double gece, double ucretFarki, double yuvarlamaPayi, QString &hata) {
    if (!m_satir.Active()) return true;
    const double g = Yuvarla(gunduz + gunduz * ucretFarki, -6, yuvarlamaPayi);
    const double c = Yuvarla(gece + gece * ucretFarki, -6, yuvarlamaPayi);
    Duzenle();
    m_satir.SetValue(QStringLiteral("NormUcreti"), g);
    m_satir.SetValue(QStringLiteral("NormUcreti2"), g);
    m_satir.SetValue(QStringLiteral("GeceUcreti"), c);
    m_satir.SetValue(QStringLiteral("GeceUcreti2"), c);
    return post(hata);
}

bool TPuantaj::Sifirla(QString &hata) {
    if (!m_satir.Active()) return true;
    Duzenle();
    const QStringList kolonlar = m_satir.Definition().ColumnNames();
    const int k = kolonlar.indexOf(QStringLiteral("KacAylik"));
    m_satir.SetValue(QStringLiteral("KacAylik"), 1);
    for (int i = k + 1; i < kolonlar.size(); ++i) m_satir.SetValue(kolonlar[i], QVariant());
    return post(hata);
}

int TPuantaj::Toplam(const QString &onEk) const {
    if (!m_satir.Active()) return 0;
    int t = 0;
    for (int d = 1; d <= 31; ++d) t += m_satir.Int(onEk + n(d));
    return t;
}

// ------------------------------------------------------------ exchange files

namespace PuantajDosyasi {

TAlanHaritasi VarsayilanHarita() {
    TAlanHaritasi h;
    const auto ekle = [&h](const QString &kolon, const QString &baslik) {
        h.Kolonlar << kolon;
        h.Basliklar << baslik;
    };
    const auto gunler = [&](const QString &onEk) {
        for (int d = 1; d <= 31; ++d) ekle(onEk + n(d), onEk + n(d));
    };
    ekle(QStringLiteral("KimlikNo"), QStringLiteral("KimlikNo"));
    ekle(QStringLiteral("PerAdi"), QStringLiteral("Adi"));
    ekle(QStringLiteral("Soyadi"), QStringLiteral("Soyadi"));
    ekle(QStringLiteral("KacAylik"), QStringLiteral("KacAylik"));
    ekle(QStringLiteral("Gun0"), QStringLiteral("GunHaftalik"));
    gunler(QStringLiteral("Gun"));
    ekle(QStringLiteral("NormSaati"), QStringLiteral("SaatTop1"));
    ekle(QStringLiteral("NormUcreti"), QStringLiteral("SaatUcr1"));
    ekle(QStringLiteral("Gece0"), QStringLiteral("GeceHaftalik"));
    gunler(QStringLiteral("Gece"));
    ekle(QStringLiteral("GeceSaati"), QStringLiteral("SaatTop2"));
    ekle(QStringLiteral("GeceUcreti"), QStringLiteral("SaatUcr2"));
    ekle(QStringLiteral("Nob0"), QStringLiteral("NobHaftalik"));
    gunler(QStringLiteral("Nob"));
    ekle(QStringLiteral("NormSaati2"), QStringLiteral("SaatTop3"));
    ekle(QStringLiteral("NormUcreti2"), QStringLiteral("SaatUcr3"));
    ekle(QStringLiteral("GeceSaati2"), QStringLiteral("SaatTop4"));
    ekle(QStringLiteral("GeceUcreti2"), QStringLiteral("SaatUcr4"));
    ekle(QStringLiteral("EkSaat0"), QStringLiteral("EkHaftalik"));
    gunler(QStringLiteral("EkSaat"));
    return h;
}

QString HaritaDosyasi(const QString &prgDataDir) { return prgDataDir + QStringLiteral("UcretAktar.csv"); }

QString OnerilenAd(const QDate &islemTarihi) {
    return QStringLiteral("Ucret-%1-%2.csv").arg(islemTarihi.year()).arg(islemTarihi.month());
}

QStringList SatirBol(const QString &satir) {
    QStringList l;
    QString deger;
    bool tirnak = false;
    for (int i = 0; i < satir.size(); ++i) {
        const QChar c = satir.at(i);
        if (tirnak) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < satir.size() && satir.at(i + 1) == QLatin1Char('"')) {
                    deger += c;
                    ++i;
                } else {
                    tirnak = false;
                }
            } else {
                deger += c;
            }
        } else if (c == QLatin1Char('"')) {
            tirnak = true;
        } else if (c == QLatin1Char(';')) {
            l << deger;
            deger.clear();
        } else {
            deger += c;
        }
    }
    l << deger;
    return l;
}

QString SatirBirlestir(const QStringList &degerler) {
    QStringList l;
    for (QString d : degerler) {
        if (d.contains(QLatin1Char(';')) || d.contains(QLatin1Char('"')))
            d = QLatin1Char('"') + d.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        l << d;
    }
    return l.join(QLatin1Char(';'));
}

namespace {

QStringList satirlar(const QByteArray &bayt) {
    QStringList l = LibDovrik::MetinDosyasi(bayt).split(QLatin1Char('\n'));
    for (QString &s : l)
        if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
    return l;
}

QString sayiMetni(double v) {
    QString s = QString::number(v, 'f', 6);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(QLatin1Char('.'), Globals::DecimalSeparator);
}

QString alanMetni(const ColumnDef &c, const QVariant &v) {
    if (v.isNull() || !v.isValid()) return {};
    switch (c.Type) {
    case ColType::Integer:
    case ColType::Smallint: return QString::number(v.toLongLong());
    case ColType::Float: return sayiMetni(v.toDouble());
    case ColType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColType::Date: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case ColType::Blob: return {};
    case ColType::VarChar: return v.toString();
    }
    return {};
}

// The value of `metin` for the column, as the field would take it; false
// when it cannot.
bool alanDegeri(const ColumnDef &c, const QString &metin, QVariant &deger, QString &beklenen) {
    const QString t = metin.trimmed();
    if (t.isEmpty()) {
        deger = QVariant();
        return true;
    }
    static const QRegularExpression tamsayi(QStringLiteral("^[-+]?\\d+$"));
    switch (c.Type) {
    case ColType::Smallint:
    case ColType::Integer: {
        const qint64 enCok = c.Type == ColType::Smallint ? 32767 : 2147483647;
        beklenen = QStringLiteral("%1 ile %2 arası bir tam sayı").arg(-enCok - 1).arg(enCok);
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!tamsayi.match(t).hasMatch() || !ok || v > enCok || v < -enCok - 1) return false;
        deger = int(v);
        return true;
    }
    case ColType::Float: {
        beklenen = QStringLiteral("ondalık ayırıcısı \"%1\" olan bir sayı").arg(Globals::DecimalSeparator);
        const QRegularExpression ondalik(
            QStringLiteral("^[-+]?\\d+(%1\\d+)?$").arg(QRegularExpression::escape(QString(Globals::DecimalSeparator))));
        if (!ondalik.match(t).hasMatch()) return false;
        QString s = t;
        s.replace(Globals::DecimalSeparator, QLatin1Char('.'));
        bool ok = false;
        deger = s.toDouble(&ok);
        return ok;
    }
    case ColType::VarChar:
        beklenen = QStringLiteral("en çok %1 karakter").arg(c.Length);
        if (c.Length > 0 && metin.size() > c.Length) return false;
        deger = metin;
        return true;
    default: beklenen = QStringLiteral("bu dosyadan aktarılamayan bir alan"); return false;
    }
}

}  // namespace

TAlanHaritasi HaritaOku(const QString &prgDataDir) {
    const QString yol = HaritaDosyasi(prgDataDir);
    QFile f(yol);
    if (!f.exists()) {
        const TAlanHaritasi h = VarsayilanHarita();
        OzelDosya s(yol);
        if (s.open(QIODevice::WriteOnly)) {
            s.write(LibDovrik::AnsiBaytlar(SatirBirlestir(h.Kolonlar) + QStringLiteral("\r\n") +
                                           SatirBirlestir(h.Basliklar) + QStringLiteral("\r\n")));
            s.commit();
        }
        return h;
    }
    if (!f.open(QIODevice::ReadOnly)) return VarsayilanHarita();
    const QStringList l = satirlar(f.readAll());
    TAlanHaritasi h;
    h.Kolonlar = SatirBol(l.value(0));
    h.Basliklar = SatirBol(l.value(1));
    for (QString &k : h.Kolonlar) k = k.trimmed();
    while (h.Basliklar.size() < h.Kolonlar.size()) h.Basliklar << h.Kolonlar.at(h.Basliklar.size());
    return h;
}

int DisaAktar(TEdbDatabase &db, int islemAyi, const TAlanHaritasi &harita, const QString &dosya) {
    const TableDef kisi = TableDefinition(QStringLiteral("Person"));
    const TableDef ekDers = TableDefinition(kEkDers);
    QList<ColumnDef> kisiKolonlari, puantajKolonlari;
    QStringList baslik;
    for (int i = 0; i < harita.Kolonlar.size(); ++i) {
        const int k = kisi.IndexOf(harita.Kolonlar[i]);
        if (k < 0) continue;
        kisiKolonlari << kisi.Columns[k];
        baslik << harita.Basliklar.value(i);
    }
    for (int i = 0; i < harita.Kolonlar.size(); ++i) {
        const int k = ekDers.IndexOf(harita.Kolonlar[i]);
        if (k < 0) continue;
        puantajKolonlari << ekDers.Columns[k];
        baslik << harita.Basliklar.value(i);
    }
    if (baslik.isEmpty()) return 0;

    const auto adlar = [](const QList<ColumnDef> &l, const QString &onEk) {
        QStringList a{onEk + kKayitNo};
        for (const ColumnDef &c : l) a << onEk + c.Name;
        return a.join(QStringLiteral(", "));
    };
    QHash<qint32, QVariantList> puantajlar;
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT %1, NormSaati, GeceSaati, NormSaati2, GeceSaati2 FROM %2 "
                                             "WHERE IslemAyi = ? AND IslemTipi = ?")
                                  .arg(adlar(puantajKolonlari, QString()), Q(kEkDers)),
                              {islemAyi, IslemTipiUcretValue});
        const int n = puantajKolonlari.size();
        while (NextChecked(q, QStringLiteral("Puantaj"))) {
            double saat = 0;
            for (int i = 1; i <= 4; ++i) saat += q.value(n + i).toDouble();
            if (saat <= 0) continue;  // persons without hours are left out
            QVariantList v;
            for (int i = 1; i <= n; ++i) v << q.value(i);
            puantajlar.insert(q.value(0).toInt(), v);
        }
    }
    QStringList metin{SatirBirlestir(baslik)};
    int yazilan = 0;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY KayitNo")
                              .arg(adlar(kisiKolonlari, QString()), Q(QStringLiteral("Person"))));
    while (NextChecked(q, QStringLiteral("Kişiler"))) {
        const auto it = puantajlar.constFind(q.value(0).toInt());
        if (it == puantajlar.cend()) continue;
        QStringList satir;
        for (int i = 0; i < kisiKolonlari.size(); ++i) satir << alanMetni(kisiKolonlari[i], q.value(i + 1));
        for (int i = 0; i < puantajKolonlari.size(); ++i) satir << alanMetni(puantajKolonlari[i], it->at(i));
        metin << SatirBirlestir(satir);
        ++yazilan;
    }
    OzelDosya f(dosya);
    const QByteArray bayt = LibDovrik::AnsiBaytlar(metin.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!f.open(QIODevice::WriteOnly) || f.write(bayt) != bayt.size() || !f.commit())
        throw THata(QStringLiteral("%1 dosyası yazılamadı: %2").arg(dosya, f.errorString()));
    return yazilan;
}

TIceAktarimSonucu IceAktar(TEdbDatabase &db, int islemAyi, const TAlanHaritasi &harita, const QString &dosya) {
    TIceAktarimSonucu sonuc;
    QFile f(dosya);
    QStringList l;
    if (f.open(QIODevice::ReadOnly)) l = satirlar(f.readAll());  // an unreadable file counts as empty
    while (!l.isEmpty() && l.last().trimmed().isEmpty()) l.removeLast();
    if (l.size() < 2) {
        sonuc.Bos = true;
        return sonuc;
    }
    TAlanHaritasi h = harita;
    const std::pair<const char *, const char *> takmaAdlar[] = {
        {"NormSaati", "Saat1"},  {"GeceSaati", "Saat2"},  {"NormUcreti", "Ucret1"},  {"GeceUcreti", "Ucret2"},
        {"NormSaati2", "Saat3"}, {"GeceSaati2", "Saat4"}, {"NormUcreti2", "Ucret3"}, {"GeceUcreti2", "Ucret4"}};
    for (const auto &[kolon, baslik] : takmaAdlar) {
        h.Kolonlar << QString::fromLatin1(kolon);
        h.Basliklar << QString::fromLatin1(baslik);
    }

    const TableDef ekDers = TableDefinition(kEkDers);
    const QStringList basliklar = SatirBol(l.first());
    struct TSutun {
        int Sira;
        ColumnDef Kolon;
    };
    QList<TSutun> sutunlar;
    int anahtar = -1;
    for (int i = 0; i < basliklar.size(); ++i) {
        const QString b = basliklar[i].trimmed();
        if (b.compare(QStringLiteral("KimlikNo"), Qt::CaseInsensitive) == 0) anahtar = i;
        QString kolon = b;
        for (int j = 0; j < h.Basliklar.size(); ++j)
            if (h.Basliklar[j].trimmed().compare(b, Qt::CaseInsensitive) == 0) {
                kolon = h.Kolonlar.value(j);
                break;
            }
        const int k = ekDers.IndexOf(kolon);
        if (k < 0) continue;
        const QString ad = ekDers.Columns[k].Name;
        if (ad == kKayitNo || ad == QLatin1String("IslemAyi") || ad == QLatin1String("IslemTipi")) continue;
        // A column named twice takes the value of its last header.
        for (int s = 0; s < sutunlar.size(); ++s)
            if (sutunlar[s].Kolon.Name == ad) sutunlar.removeAt(s--);
        sutunlar << TSutun{i, ekDers.Columns[k]};
    }
    if (sutunlar.isEmpty()) {
        sonuc.Bos = true;
        return sonuc;
    }
    if (anahtar < 0)
        throw THata(
            QStringLiteral("Satır 2: dosyada \"KimlikNo\" sütunu yok; kişiler bulunamaz. "
                           "Hiçbir puantaj aktarılmadı."));

    // Every line is read and checked before anything is stored.
    struct TSatir {
        int SatirNo;
        QString Anahtar;
        QVariantList Degerler;
    };
    QList<TSatir> okunan;
    for (int i = 1; i < l.size(); ++i) {
        if (l[i].trimmed().isEmpty()) continue;
        QStringList d = SatirBol(l[i]);
        while (d.size() < basliklar.size()) d << QString();
        TSatir s{i + 1, d.value(anahtar).trimmed(), {}};
        if (s.Anahtar.isEmpty()) s.Anahtar = QStringLiteral("0");
        for (const TSutun &c : sutunlar) {
            QVariant v;
            QString beklenen;
            if (!alanDegeri(c.Kolon, d.value(c.Sira), v, beklenen))
                throw THata(QStringLiteral("Satır %1: \"%2\" sütunundaki \"%3\" değeri %4 alanına yazılamaz (%5 "
                                           "olmalı). Hiçbir puantaj aktarılmadı.")
                                .arg(s.SatirNo)
                                .arg(basliklar.value(c.Sira).trimmed(), d.value(c.Sira), c.Kolon.Name, beklenen));
            // Hours, wages and deductions are never below zero; the windows refuse them too.
            const bool sayi =
                c.Kolon.Type == ColType::Float || c.Kolon.Type == ColType::Integer || c.Kolon.Type == ColType::Smallint;
            if (sayi && !v.isNull() && v.toDouble() < 0)
                throw THata(QStringLiteral("Satır %1: \"%2\" sütunundaki \"%3\" değeri eksi olamaz. Hiçbir puantaj "
                                           "aktarılmadı.")
                                .arg(s.SatirNo)
                                .arg(basliklar.value(c.Sira).trimmed(), d.value(c.Sira).trimmed()));
            s.Degerler << v;
        }
        okunan << s;
    }

    struct TKisi {
        qint32 KayitNo;
        int Kadro;
        int Sigorta;
    };
    QHash<QString, TKisi> kisiler;
    {
        QSqlQuery q =
            db.Exec(QStringLiteral("SELECT KayitNo, KimlikNo, KadroTipi, SigortaTipi FROM %1 ORDER BY KayitNo")
                        .arg(Q(QStringLiteral("Person"))));
        while (NextChecked(q, QStringLiteral("Kişiler"))) {
            const QString k = q.value(1).toString();
            if (!kisiler.contains(k)) kisiler.insert(k, {q.value(0).toInt(), q.value(2).toInt(), q.value(3).toInt()});
        }
    }
    QSet<qint32> mevcut;
    {
        QSqlQuery q =
            db.Exec(QStringLiteral("SELECT KayitNo FROM %1 WHERE IslemAyi = ? AND IslemTipi = ?").arg(Q(kEkDers)),
                    {islemAyi, IslemTipiUcretValue});
        while (NextChecked(q, QStringLiteral("Puantaj"))) mevcut.insert(q.value(0).toInt());
    }

    QStringList atamalar;
    for (const TSutun &c : sutunlar) atamalar << c.Kolon.Name + QStringLiteral(" = ?");
    const QString guncelle = QStringLiteral("UPDATE %1 SET %2 WHERE KayitNo = ? AND IslemAyi = ? AND IslemTipi = ?")
                                 .arg(Q(kEkDers), atamalar.join(QStringLiteral(", ")));
    // Runs of the year do not read half of it; the log tells that it came after them.
    std::optional<TYilKilidi> kilit;
    if (EdbModule && db.DatabaseName() == EdbModule->DBYearDir.DatabaseName())
        kilit.emplace(*EdbModule, QStringLiteral("Puantaj aktarımı"));
    CalismaGunlugu::Hazirla(db);
    TEdbTransaction tr(db);
    for (const TSatir &s : okunan) {
        const auto it = kisiler.constFind(s.Anahtar);
        if (it == kisiler.cend()) {
            sonuc.Bulunamayanlar << QStringLiteral("satır %1: KimlikNo %2").arg(s.SatirNo).arg(s.Anahtar);
            continue;
        }
        if (!mevcut.contains(it->KayitNo)) {
            const QVariantMap d = TPuantaj::YeniSatirDegerleri(it->KayitNo, islemAyi, it->Kadro, it->Sigorta);
            QStringList kolonlar;
            QVariantList degerler;
            for (auto i = d.cbegin(); i != d.cend(); ++i) {
                kolonlar << i.key();
                degerler << i.value();
            }
            db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(Q(kEkDers), kolonlar.join(QStringLiteral(", ")),
                             QStringList(kolonlar.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                    degerler);
            mevcut.insert(it->KayitNo);
        }
        QVariantList b = s.Degerler;
        b << it->KayitNo << islemAyi << IslemTipiUcretValue;
        db.Exec(guncelle, b);
        ++sonuc.Aktarilan;
    }
    CalismaGunlugu::TKayit gunluk;
    gunluk.Islem = CalismaGunlugu::PuantajAktarma;
    gunluk.IslemAyi = islemAyi;
    gunluk.IslemTipi = IslemTipiUcretValue;
    gunluk.PerSayisi = sonuc.Aktarilan;
    CalismaGunlugu::Yaz(db, gunluk);
    tr.Commit();
    return sonuc;
}

}  // namespace PuantajDosyasi
