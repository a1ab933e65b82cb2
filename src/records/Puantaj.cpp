/*
 * Works out the work month of an operation date and the weekday of each timesheet cell, and totals
 * a row's day cells into daytime and night hours. TPuantaj keeps one person's wage timesheet row
 * (EkDers) and weekly program (HafDers) open for the window. KisiyeGec must come first; when the
 * person has no row it prepares an unstored one and keeps a snapshot of its values, so Kaydet
 * stores it only once something differs and Vazgec rolls it back to that snapshot. Each editing
 * action enters edit through Duzenle, sets values and stores through post, which turns the
 * engine's message into a Turkish refusal. The exchange part reads a column-to-heading map,
 * written with defaults when absent. It exports the persons with hours in the month, and imports
 * by KimlikNo in one transaction after every line has been checked.
 */
#include "records/Puantaj.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <optional>

#include "components/CsvFiles.h"
#include "components/Globals.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "components/SayiOkuma.h"
#include "components/Yuvarlama.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace {
const QString kKayitNo = QStringLiteral("KayitNo");
const QString kEkDers = QStringLiteral("EkDers");

QString n(int i) { return QString::number(i); }

// True while the dataset holds unposted changes, on an edited or an inserted row; callers use it
// so that Edit is not started on a row already being changed.
bool duzenlemede(const TEdbDataset &ds) {
    return ds.state() == TEdbDataset::State::Edit || ds.state() == TEdbDataset::State::Insert;
}
}  // namespace

// ---------------------------------------------------------------- work month

int TIsAyi::HaftaGunu(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

// Weekdays here run from 1 for Sunday to 7 for Saturday, since HaftaGunu maps Qt's
// Monday=1..Sunday=7 through dayOfWeek % 7 + 1: a Monday gives 2 and a Sunday gives 1.
TIsAyi TIsAyi::Hesapla(const QDate &islemTarihi) {
    TIsAyi a;
    QDate ilk(islemTarihi.year(), islemTarihi.month(), 1);
    // Days 1 to 24 of a month belong to the previous work month; the 25th and later keep their own
    // month. For example, the 10th of March gives February and the 25th gives March.
    if (islemTarihi.day() < 25) ilk = ilk.addMonths(-1);
    a.Yil = ilk.year();
    a.Ay = ilk.month();
    a.GunSayisi = ilk.daysInMonth();
    a.IlkGun = HaftaGunu(ilk);
    a.SonGun = HaftaGunu(QDate(a.Yil, a.Ay, a.GunSayisi));
    return a;
}

// Weekday of each day cell, indexed 1..31; index 0 and the cells past the month's end stay 0.
// Cells 15 to the end are this month's days. Cells 1 to 14 are this month's first days on a
// one-month sheet; on a two-month sheet they are the next month's first days, continuing from the
// weekday after SonGun. Example: SonGun 3 (Tuesday) with kacAylik 2 makes cell 1 a Wednesday (4).
std::array<int, 32> TIsAyi::HaftaGunleri(int kacAylik) const {
    std::array<int, 32> g{};
    // Counting starts at the 15th, so the second stretch of cells needs no offset from the first.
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
    // On a two-month sheet the second part names the next month; Ay 12 wraps to 1.
    return LibDovrik::AyAdi(kacAylik == 2 ? Ay % 12 + 1 : Ay) + QStringLiteral("  Ayı Günleri ve Saat Toplamları (2)");
}

// Part 0 sums days 15 to the month's end and part 1 days 1 to 14. Daytime hours include the extra
// hours (EkSaat), and duty hours (Nob) join night hours when NobetGece is set, else daytime hours.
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
        // Two-month sheet: each part's duty hours stay in that part, and TekToplam then folds part
        // 1 into part 0.
        for (int p = 0; p < 2; ++p) (s.NobetGece ? gece : gunduz)[p] += nobet[p];
        if (s.TekToplam) {
            gunduz[0] += gunduz[1];
            gece[0] += gece[1];
            gunduz[1] = gece[1] = 0;
        }
    } else {
        // One-month sheet: both halves always fold into part 0, and the month's whole duty total
        // goes to part 1 only when NobetAyri keeps it apart. Example: 8 duty hours with NobetGece
        // and NobetAyri set end up as 8 in part 1's night hours.
        gunduz[0] += gunduz[1];
        gece[0] += gece[1];
        gunduz[1] = gece[1] = 0;
        const int nob = nobet[0] + nobet[1];
        (s.NobetGece ? gece : gunduz)[s.NobetAyri ? 1 : 0] += nob;
    }
    // Given in the order part 0 daytime, part 0 night, part 1 daytime, part 1 night.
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

// Starting values of a wage timesheet row, with KacAylik 1. KisiyeGec's prepared row and the
// importer's inserted row are both built from it, so the two start alike.
QVariantMap TPuantaj::YeniSatirDegerleri(qint32 kayitNo, int islemAyi, int kadroTipi, int sigortaTipi) {
    return {{kKayitNo, kayitNo},
            {QStringLiteral("IslemAyi"), islemAyi},
            {QStringLiteral("IslemTipi"), int(IslemTipiUcret)},
            {QStringLiteral("KadroTipi"), kadroTipi},
            {QStringLiteral("SigortaTipi"), sigortaTipi},
            {QStringLiteral("KacAylik"), 1}};
}

// The timesheet row is filtered by person, by the operation date's calendar month (m_islemAyi, not
// the work month m_isAyi) and by the wage type. The weekly program is filtered by person only.
void TPuantaj::KisiyeGec(qint32 kayitNo, int kadroTipi, int sigortaTipi) {
    m_kayitNo = kayitNo;
    m_satir.Close();
    m_program.Close();
    m_satir.SetFilter(QStringLiteral("KayitNo = :KayitNo AND IslemAyi = :IslemAyi AND IslemTipi = :IslemTipi"),
                      {{QStringLiteral(":KayitNo"), kayitNo},
                       {QStringLiteral(":IslemAyi"), m_islemAyi},
                       {QStringLiteral(":IslemTipi"), int(IslemTipiUcret)}});
    m_program.SetFilter(QStringLiteral("KayitNo = :KayitNo"), {{QStringLiteral(":KayitNo"), kayitNo}});
    m_satir.Open();
    m_program.Open();
    // The snapshot exists only for a prepared row; with an existing row it stays empty, and Kaydet
    // and Vazgec go by the dataset state.
    m_hazirlanan.clear();
    if (!m_satir.IsEmpty()) return;
    // With no row yet, one is prepared in insert state but not stored. Every column's starting
    // value goes into m_hazirlanan as the reference for Kaydet's change test.
    m_satir.Insert();
    const QVariantMap d = YeniSatirDegerleri(kayitNo, m_islemAyi, kadroTipi, sigortaTipi);
    for (auto it = d.cbegin(); it != d.cend(); ++it) m_satir.SetValue(it.key(), it.value());
    for (const QString &c : m_satir.Definition().ColumnNames()) m_hazirlanan.insert(c, m_satir.Value(c));
}

void TPuantaj::Kapat() {
    m_satir.Close();
    m_program.Close();
}

// A null KacAylik gives 0; callers that test for 1 therefore treat it as a two-month sheet.
int TPuantaj::KacAylik() const {
    const QVariant v = m_satir.Value(QStringLiteral("KacAylik"));
    return v.isNull() ? 0 : v.toInt();
}

// Starts an edit only on an open, stored row that is not already being changed; a prepared row
// stays in insert state.
void TPuantaj::Duzenle() {
    if (!m_satir.Active() || duzenlemede(m_satir) || m_satir.IsEmpty()) return;
    m_satir.Edit();
}

// The engine's message reaches only the OnError handler, so a local handler catches it for the
// refusal and the previous one is put back right after. Once stored, the row is no longer a
// prepared one, hence the snapshot is dropped.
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
    // A conflict gets its own message. Other failures quote the engine's message, or LastError
    // when the handler was not called.
    hata = r == TEdbDataset::Result::Conflict
               ? QStringLiteral("Puantaj başka bir kullanıcı tarafından değiştirilmiş; değişiklik iptal edildi.")
               : QStringLiteral("Puantaj kaydedilemedi: %1").arg(motor.isEmpty() ? m_satir.LastError() : motor);
    return false;
}

// Returns true also when there was nothing to store: a closed dataset, a row in browse state, or a
// prepared row still equal to its snapshot.
bool TPuantaj::Kaydet(QString &hata) {
    if (!m_satir.Active()) return true;
    if (m_satir.state() == TEdbDataset::State::Insert) {
        // A row prepared for a look at the page is not worth storing.
        bool degisti = false;
        // The first column that differs from the snapshot ends the test and makes the row worth
        // storing.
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
    // A prepared row keeps its insert state: its values go back to the snapshot instead of being
    // cancelled.
    if (m_satir.state() == TEdbDataset::State::Insert) {
        for (auto it = m_hazirlanan.cbegin(); it != m_hazirlanan.cend(); ++it) m_satir.SetValue(it.key(), it.value());
    } else {
        m_satir.Cancel();
    }
}

// On a prepared row the snapshot takes the new type too, so a header change alone does not make
// the row worth storing.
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

// Copies the last seven days of the month into the weekly program by weekday, puts their sums in
// the *0 columns and stores the program. A person without a program gets a new one, keyed by
// m_kayitNo.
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
    // Weekday of day D-6, wrapped into 1..7. Example: SonGun 3 (Tuesday) gives -3 + 7 = 4, so the
    // seven days run Wednesday to Tuesday and each weekday column is written once.
    int w = m_isAyi.SonGun - 6;
    if (w <= 0) w += 7;
    int gun = 0, gece = 0, ek = 0;
    for (int d = D - 6; d <= D; ++d, w = w % 7 + 1) {
        // Only the Gun, Gece and EkSaat cells are copied; Nob cells are not.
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
    // The same handler swap as in post, here for the program's dataset.
    auto eski = m_program.OnError;
    m_program.OnError = [&motor](const QString &m) { motor = m; };
    const TEdbDataset::Result r = m_program.Post();
    m_program.OnError = eski;
    if (r == TEdbDataset::Result::Ok) return true;
    hata = QStringLiteral("Haftalık program kaydedilemedi: %1").arg(motor.isEmpty() ? m_program.LastError() : motor);
    return false;
}

// The reverse of HaftalikSaatler: each day of the month takes the program's hours for its weekday,
// laid out by HaftaGunleri, and the weekly totals are copied along. Returns false with `hata`
// untouched when the row is closed or the person has no program.
bool TPuantaj::AylikSaatler(QString &hata) {
    if (!m_satir.Active() || m_program.IsEmpty()) return false;
    Duzenle();
    // A null KacAylik lays the days out as a two-month sheet.
    const std::array<int, 32> g = m_isAyi.HaftaGunleri(KacAylik() == 1 ? 1 : 2);
    for (int d = 1; d <= 31; ++d) {
        // Zero marks cells past the month's end, such as 29 to 31 in a 28-day month; they are left
        // as they are.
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

// Reads cells 1 to 31 of each kind into the arrays that SaatToplamlari sums.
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
    // Totals come from the row's current cells, edited or stored, and each zero total is written
    // as null.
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

// Keeps the columns that come before KacAylik in the table definition, sets KacAylik back to 1 and
// clears every later column. The cleared set therefore follows the column order of the EkDers
// definition.
bool TPuantaj::Sifirla(QString &hata) {
    if (!m_satir.Active()) return true;
    Duzenle();
    const QStringList kolonlar = m_satir.Definition().ColumnNames();
    const int k = kolonlar.indexOf(QStringLiteral("KacAylik"));
    m_satir.SetValue(QStringLiteral("KacAylik"), 1);
    for (int i = k + 1; i < kolonlar.size(); ++i) m_satir.SetValue(kolonlar[i], QVariant());
    return post(hata);
}

// Sum of the 31 day cells whose names start with `onEk`, such as "Gun" for Gun1..Gun31; 0 when the
// row is closed.
int TPuantaj::Toplam(const QString &onEk) const {
    if (!m_satir.Active()) return 0;
    int t = 0;
    for (int d = 1; d <= 31; ++d) t += m_satir.Int(onEk + n(d));
    return t;
}

// ------------------------------------------------------------ exchange files

namespace PuantajDosyasi {

// The order here is the export's column order. Day cells keep their column names as headings; the
// other columns get the exchange file's own headings.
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

// The directory is joined without a separator, so it must already end with one.
QString HaritaDosyasi(const QString &prgDataDir) { return prgDataDir + QStringLiteral("UcretAktar.csv"); }

// The month is not zero-padded: month 3 gives "-3".
QString OnerilenAd(const QDate &islemTarihi) {
    return QStringLiteral("Ucret-%1-%2.csv").arg(islemTarihi.year()).arg(islemTarihi.month());
}

namespace {
// The exchange file's line rule: a quote opens a quoted stretch anywhere, and
// only ";" and quotes make a value quoted.
TDelimitedRules degisimKurallari() {
    TDelimitedRules k;
    k.Quoting = TDelimitedRules::AnyQuote;
    return k;
}
}  // namespace

// A line always yields at least one value, so even an empty line has a first field.
QStringList SatirBol(const QString &satir) {
    const QStringList l = DelimitedText::Split(satir, degisimKurallari());
    return l.isEmpty() ? QStringList{QString()} : l;
}

QString SatirBirlestir(const QStringList &degerler) { return DelimitedText::Line(degerler, degisimKurallari()); }

namespace {

// CRLF and LF files read alike: lines are split on LF and a trailing CR is dropped.
QStringList dosyaSatirlari(const QByteArray &bayt) {
    QStringList l = LibDovrik::MetinDosyasi(bayt).split(QLatin1Char('\n'));
    for (QString &s : l)
        if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
    return l;
}

// Floats are written with six decimals and the program's decimal separator, the separator
// alanDegeri expects on import.
QString sayiMetni(double v) {
    TSayiYazimi yazim;
    yazim.Ondalik = Globals::DecimalSeparator;
    yazim.Bicim = TSayiYazimi::Ondalikli;
    yazim.Hane = 6;
    return SayiMetniYaz(v, yazim);
}

// Null and invalid values become empty text, booleans become True or False and dates become
// dd.MM.yyyy; blobs are never written out.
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
    // Blank or whitespace-only text clears the field.
    const QString t = metin.trimmed();
    if (t.isEmpty()) {
        deger = QVariant();
        return true;
    }
    static const QRegularExpression tamsayi(QStringLiteral("^[-+]?\\d+$"));
    switch (c.Type) {
    case ColType::Smallint:
    case ColType::Integer: {
        // The pattern allows only an optional sign and digits, and the range follows the column:
        // Smallint takes -32768..32767, Integer -2147483648..2147483647.
        const qint64 enCok = c.Type == ColType::Smallint ? 32767 : 2147483647;
        beklenen = QStringLiteral("%1 ile %2 arası bir tam sayı").arg(-enCok - 1).arg(enCok);
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!tamsayi.match(t).hasMatch() || !ok || v > enCok || v < -enCok - 1) return false;
        deger = int(v);
        return true;
    }
    case ColType::Float: {
        // The expected form is set before parsing, so the refusal can name it.
        beklenen = QStringLiteral("ondalık ayırıcısı \"%1\" olan bir sayı").arg(Globals::DecimalSeparator);
        // Digits on both sides of the separator.
        TSayiKurali kural;
        kural.Ondalik = Globals::DecimalSeparator;
        kural.YarimKesir = false;
        const std::optional<double> v = SayiMetniOku(t, kural);
        if (!v) return false;
        deger = *v;
        return true;
    }
    case ColType::VarChar:
        beklenen = QStringLiteral("en çok %1 karakter").arg(c.Length);
        // The length is checked on the untrimmed text, which is also what gets stored; a length of
        // 0 or less sets no limit.
        if (c.Length > 0 && metin.size() > c.Length) return false;
        deger = metin;
        return true;
    // Boolean, date and blob columns cannot be filled from the file.
    default: beklenen = QStringLiteral("bu dosyadan aktarılamayan bir alan"); return false;
    }
}

}  // namespace

// A missing map file is created from the default map: a columns line and a headings line, in ANSI
// with CRLF ends. A failed write is ignored and the defaults are still returned. A file that
// cannot be opened also gives the defaults.
TAlanHaritasi HaritaOku(const QString &prgDataDir) {
    const QString yol = HaritaDosyasi(prgDataDir);
    QFile okunan(yol);
    if (!okunan.exists()) {
        const TAlanHaritasi harita = VarsayilanHarita();
        OzelDosya yazilan(yol);
        if (yazilan.open(QIODevice::WriteOnly)) {
            yazilan.write(LibDovrik::AnsiBaytlar(SatirBirlestir(harita.Kolonlar) + QStringLiteral("\r\n") +
                                                 SatirBirlestir(harita.Basliklar) + QStringLiteral("\r\n")));
            yazilan.commit();
        }
        return harita;
    }
    if (!okunan.open(QIODevice::ReadOnly)) return VarsayilanHarita();
    const QStringList satirlar = dosyaSatirlari(okunan.readAll());
    TAlanHaritasi harita;
    harita.Kolonlar = SatirBol(satirlar.value(0));
    harita.Basliklar = SatirBol(satirlar.value(1));
    // Column names are trimmed, but headings are kept as written; sutunlariBul trims headings when
    // it compares them.
    for (QString &kolon : harita.Kolonlar) kolon = kolon.trimmed();
    // Missing headings at the end fall back to the column name itself: 3 columns with 1 heading
    // give columns 2 and 3 their own names as headings.
    while (harita.Basliklar.size() < harita.Kolonlar.size())
        harita.Basliklar << harita.Kolonlar.at(harita.Basliklar.size());
    return harita;
}

namespace {

// ---- export

// The columns of the export in the map's order, person columns first, and
// their headings.
struct TDisaAktarimKolonlari {
    QList<ColumnDef> Kisi, Puantaj;
    QStringList Basliklar;
};

// A map entry that names a column of neither table is dropped; one that names a column of both
// tables appears in both lists.
TDisaAktarimKolonlari disaAktarimKolonlari(const TAlanHaritasi &harita) {
    TDisaAktarimKolonlari sonuc;
    const TableDef kisi = TableDefinition(QStringLiteral("Person"));
    const TableDef ekDers = TableDefinition(kEkDers);
    // Two passes keep all person columns ahead of all timesheet columns, whatever the map's order,
    // and the headings follow the same order.
    for (int i = 0; i < harita.Kolonlar.size(); ++i) {
        const int kolon = kisi.IndexOf(harita.Kolonlar[i]);
        if (kolon < 0) continue;
        sonuc.Kisi << kisi.Columns[kolon];
        sonuc.Basliklar << harita.Basliklar.value(i);
    }
    for (int i = 0; i < harita.Kolonlar.size(); ++i) {
        const int kolon = ekDers.IndexOf(harita.Kolonlar[i]);
        if (kolon < 0) continue;
        sonuc.Puantaj << ekDers.Columns[kolon];
        sonuc.Basliklar << harita.Basliklar.value(i);
    }
    return sonuc;
}

// "KayitNo, a, b" for a select of the columns.
QString secimListesi(const QList<ColumnDef> &kolonlar) {
    // KayitNo comes first, so query value i holds list column i-1.
    QStringList adlar{kKayitNo};
    for (const ColumnDef &c : kolonlar) adlar << c.Name;
    return adlar.join(QStringLiteral(", "));
}

// The month's timesheet values of the persons with hours, by KayitNo.
QHash<qint32, QVariantList> saatliPuantajlar(TEdbDatabase &db, int islemAyi, const QList<ColumnDef> &kolonlar) {
    QHash<qint32, QVariantList> puantajlar;
    // The four hour totals are selected after the listed columns, at positions kolonSayisi+1 to
    // kolonSayisi+4.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT %1, NormSaati, GeceSaati, NormSaati2, GeceSaati2 FROM %2 "
                                         "WHERE IslemAyi = ? AND IslemTipi = ?")
                              .arg(secimListesi(kolonlar), Q(kEkDers)),
                          {islemAyi, int(IslemTipiUcret)});
    const int kolonSayisi = kolonlar.size();
    while (NextChecked(q, QStringLiteral("Puantaj"))) {
        double saat = 0;
        for (int i = 1; i <= 4; ++i) saat += q.value(kolonSayisi + i).toDouble();
        if (saat <= 0) continue;  // persons without hours are left out
        QVariantList degerler;
        // Values are kept without the leading KayitNo, in the list's order.
        for (int i = 1; i <= kolonSayisi; ++i) degerler << q.value(i);
        puantajlar.insert(q.value(0).toInt(), degerler);
    }
    return puantajlar;
}

// ---- import

// A column of the file that goes into the timesheet.
struct TSutun {
    int Sira;  // position in the file's lines
    ColumnDef Kolon;
};

// A line of the file, read and checked.
struct TOkunanSatir {
    // One-based line number in the file, used in messages.
    int SatirNo;
    QString KimlikNo;
    QVariantList Degerler;  // one for each TSutun
};

struct TKisi {
    qint32 KayitNo;
    int Kadro;
    int Sigorta;
};

// The map with the older headings the file may use.
TAlanHaritasi takmaAdlarla(const TAlanHaritasi &harita) {
    // The older headings go after the map's own, and sutunlariBul stops at the first matching
    // heading, so a heading found in both keeps the map's column.
    TAlanHaritasi sonuc = harita;
    const std::pair<const char *, const char *> takmaAdlar[] = {
        {"NormSaati", "Saat1"},  {"GeceSaati", "Saat2"},  {"NormUcreti", "Ucret1"},  {"GeceUcreti", "Ucret2"},
        {"NormSaati2", "Saat3"}, {"GeceSaati2", "Saat4"}, {"NormUcreti2", "Ucret3"}, {"GeceUcreti2", "Ucret4"}};
    for (const auto &[kolon, baslik] : takmaAdlar) {
        sonuc.Kolonlar << QString::fromLatin1(kolon);
        sonuc.Basliklar << QString::fromLatin1(baslik);
    }
    return sonuc;
}

// The timesheet columns the headings name, and where KimlikNo stands (-1
// when nowhere).
QList<TSutun> sutunlariBul(const QStringList &basliklar, const TAlanHaritasi &harita, int &kimlikSirasi) {
    // Each heading is looked up among the map's headings, ignoring case; with no match it is tried
    // as a column name itself. Headings that name no EkDers column are skipped, and so are the key
    // columns KayitNo, IslemAyi and IslemTipi.
    const TableDef ekDers = TableDefinition(kEkDers);
    QList<TSutun> sutunlar;
    kimlikSirasi = -1;
    for (int i = 0; i < basliklar.size(); ++i) {
        const QString baslik = basliklar[i].trimmed();
        // KimlikNo is noted wherever it stands; when several headings read KimlikNo, the last one
        // counts.
        if (baslik.compare(QStringLiteral("KimlikNo"), Qt::CaseInsensitive) == 0) kimlikSirasi = i;
        QString kolonAdi = baslik;
        for (int j = 0; j < harita.Basliklar.size(); ++j)
            if (harita.Basliklar[j].trimmed().compare(baslik, Qt::CaseInsensitive) == 0) {
                kolonAdi = harita.Kolonlar.value(j);
                break;
            }
        const int kolon = ekDers.IndexOf(kolonAdi);
        if (kolon < 0) continue;
        const QString ad = ekDers.Columns[kolon].Name;
        if (ad == kKayitNo || ad == QLatin1String("IslemAyi") || ad == QLatin1String("IslemTipi")) continue;
        // A column named twice takes the value of its last header.
        for (int k = 0; k < sutunlar.size(); ++k)
            if (sutunlar[k].Kolon.Name == ad) sutunlar.removeAt(k--);
        sutunlar << TSutun{i, ekDers.Columns[kolon]};
    }
    return sutunlar;
}

// Every line after the headings, read and checked; throws THata for a value
// its column cannot take.
QList<TOkunanSatir> satirlariOku(const QStringList &satirlar, const QStringList &basliklar,
                                 const QList<TSutun> &sutunlar, int kimlikSirasi) {
    QList<TOkunanSatir> okunan;
    for (int i = 1; i < satirlar.size(); ++i) {
        if (satirlar[i].trimmed().isEmpty()) continue;
        QStringList degerler = SatirBol(satirlar[i]);
        while (degerler.size() < basliklar.size()) degerler << QString();
        // Short lines are padded so that their missing columns read as empty; an empty KimlikNo
        // becomes "0".
        TOkunanSatir satir{i + 1, degerler.value(kimlikSirasi).trimmed(), {}};
        if (satir.KimlikNo.isEmpty()) satir.KimlikNo = QStringLiteral("0");
        for (const TSutun &sutun : sutunlar) {
            QVariant deger;
            QString beklenen;
            const QString metin = degerler.value(sutun.Sira);
            const QString baslik = basliklar.value(sutun.Sira).trimmed();
            if (!alanDegeri(sutun.Kolon, metin, deger, beklenen))
                throw THata(QStringLiteral("Satır %1: \"%2\" sütunundaki \"%3\" değeri %4 alanına yazılamaz (%5 "
                                           "olmalı). Hiçbir puantaj aktarılmadı.")
                                .arg(satir.SatirNo)
                                .arg(baslik, metin, sutun.Kolon.Name, beklenen));
            // Hours, wages and deductions are never below zero; the windows refuse them too.
            const bool sayi = sutun.Kolon.Type == ColType::Float || sutun.Kolon.Type == ColType::Integer ||
                              sutun.Kolon.Type == ColType::Smallint;
            if (sayi && !deger.isNull() && deger.toDouble() < 0)
                throw THata(QStringLiteral("Satır %1: \"%2\" sütunundaki \"%3\" değeri eksi olamaz. Hiçbir puantaj "
                                           "aktarılmadı.")
                                .arg(satir.SatirNo)
                                .arg(baslik, metin.trimmed()));
            satir.Degerler << deger;
        }
        okunan << satir;
    }
    return okunan;
}

// The persons by KimlikNo; the first of a number written twice.
QHash<QString, TKisi> kisilerKimlikle(TEdbDatabase &db) {
    // KimlikNo is compared as text. Rows come in KayitNo order, so a number held by two persons
    // maps to the lower KayitNo.
    QHash<QString, TKisi> kisiler;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT KayitNo, KimlikNo, KadroTipi, SigortaTipi FROM %1 ORDER BY KayitNo")
                              .arg(Q(QStringLiteral("Person"))));
    while (NextChecked(q, QStringLiteral("Kişiler"))) {
        const QString kimlikNo = q.value(1).toString();
        if (!kisiler.contains(kimlikNo))
            kisiler.insert(kimlikNo, {q.value(0).toInt(), q.value(2).toInt(), q.value(3).toInt()});
    }
    return kisiler;
}

// The persons that have a timesheet row of the month.
QSet<qint32> puantajliKisiler(TEdbDatabase &db, int islemAyi) {
    QSet<qint32> kayitNolari;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT KayitNo FROM %1 WHERE IslemAyi = ? AND IslemTipi = ?").arg(Q(kEkDers)),
                          {islemAyi, int(IslemTipiUcret)});
    while (NextChecked(q, QStringLiteral("Puantaj"))) kayitNolari.insert(q.value(0).toInt());
    return kayitNolari;
}

// A new timesheet row of the month for a person, with its defaults.
void yeniPuantaj(TEdbDatabase &db, int islemAyi, const TKisi &kisi) {
    // The same starting values as the window's prepared row, bound as positional parameters in the
    // map's key order.
    const QVariantMap satir = TPuantaj::YeniSatirDegerleri(kisi.KayitNo, islemAyi, kisi.Kadro, kisi.Sigorta);
    QStringList kolonlar;
    QVariantList degerler;
    for (auto i = satir.cbegin(); i != satir.cend(); ++i) {
        kolonlar << i.key();
        degerler << i.value();
    }
    db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(Q(kEkDers), kolonlar.join(QStringLiteral(", ")),
                     QStringList(kolonlar.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            degerler);
}

}  // namespace

// Writes a line only for persons whose timesheet row of the month has hour totals above zero, in
// KayitNo order, and returns how many it wrote. An empty column list writes no file and returns 0.
// A failed open, a short write or a failed commit throws THata.
int DisaAktar(TEdbDatabase &db, int islemAyi, const TAlanHaritasi &harita, const QString &dosya) {
    const TDisaAktarimKolonlari kolonlar = disaAktarimKolonlari(harita);
    if (kolonlar.Basliklar.isEmpty()) return 0;
    const QHash<qint32, QVariantList> puantajlar = saatliPuantajlar(db, islemAyi, kolonlar.Puantaj);
    QStringList metin{SatirBirlestir(kolonlar.Basliklar)};
    int yazilan = 0;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY KayitNo")
                              .arg(secimListesi(kolonlar.Kisi), Q(QStringLiteral("Person"))));
    while (NextChecked(q, QStringLiteral("Kişiler"))) {
        const auto puantaj = puantajlar.constFind(q.value(0).toInt());
        if (puantaj == puantajlar.cend()) continue;
        QStringList satir;
        // Person values start at query index 1, after KayitNo.
        for (int i = 0; i < kolonlar.Kisi.size(); ++i) satir << alanMetni(kolonlar.Kisi[i], q.value(i + 1));
        for (int i = 0; i < kolonlar.Puantaj.size(); ++i) satir << alanMetni(kolonlar.Puantaj[i], puantaj->at(i));
        metin << SatirBirlestir(satir);
        ++yazilan;
    }
    OzelDosya yazilacak(dosya);
    const QByteArray bayt = LibDovrik::AnsiBaytlar(metin.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!yazilacak.open(QIODevice::WriteOnly) || yazilacak.write(bayt) != bayt.size() || !yazilacak.commit())
        throw THata(QStringLiteral("%1 dosyası yazılamadı: %2").arg(dosya, yazilacak.errorString()));
    return yazilan;
}

// Blank lines at the end are ignored. With fewer than two lines left, or with no heading that
// names a timesheet column, the result is marked empty and nothing is touched.
TIceAktarimSonucu IceAktar(TEdbDatabase &db, int islemAyi, const TAlanHaritasi &harita, const QString &dosya) {
    TIceAktarimSonucu sonuc;
    QFile okunacak(dosya);
    QStringList satirlar;
    if (okunacak.open(QIODevice::ReadOnly))
        satirlar = dosyaSatirlari(okunacak.readAll());  // an unreadable file counts as empty
    while (!satirlar.isEmpty() && satirlar.last().trimmed().isEmpty()) satirlar.removeLast();
    if (satirlar.size() < 2) {
        sonuc.Bos = true;
        return sonuc;
    }
    const QStringList basliklar = SatirBol(satirlar.first());
    int kimlikSirasi = -1;
    const QList<TSutun> sutunlar = sutunlariBul(basliklar, takmaAdlarla(harita), kimlikSirasi);
    if (sutunlar.isEmpty()) {
        sonuc.Bos = true;
        return sonuc;
    }
    // The missing KimlikNo column is refused before the database is read.
    if (kimlikSirasi < 0)
        throw THata(
            QStringLiteral("Satır 2: dosyada \"KimlikNo\" sütunu yok; kişiler bulunamaz. "
                           "Hiçbir puantaj aktarılmadı."));
    // Every line is read and checked before anything is stored.
    const QList<TOkunanSatir> okunan = satirlariOku(satirlar, basliklar, sutunlar, kimlikSirasi);
    const QHash<QString, TKisi> kisiler = kisilerKimlikle(db);
    QSet<qint32> puantajli = puantajliKisiler(db, islemAyi);

    // The UPDATE binds the column values in sutunlar order, then KayitNo, IslemAyi and IslemTipi;
    // each line's values are extended in that order below.
    QStringList atamalar;
    for (const TSutun &sutun : sutunlar) atamalar << sutun.Kolon.Name + QStringLiteral(" = ?");
    const QString guncelle = QStringLiteral("UPDATE %1 SET %2 WHERE KayitNo = ? AND IslemAyi = ? AND IslemTipi = ?")
                                 .arg(Q(kEkDers), atamalar.join(QStringLiteral(", ")));
    // Runs of the year do not read half of it; the log tells that it came after them.
    std::optional<TYilKilidi> yilKilidi;
    // The year lock is taken only when importing into the module's own year database, and it is
    // held until the function returns.
    if (EdbModule && db.DatabaseName() == EdbModule->DBYearDir.DatabaseName())
        yilKilidi.emplace(*EdbModule, QStringLiteral("Puantaj aktarımı"));
    CalismaGunlugu::Hazirla(db);
    TEdbTransaction islem(db);
    // A KimlikNo with no person is listed and skipped. A person without a row of the month gets
    // one first, and the set is updated so that a second line for the same person does not insert
    // again. That later line's values overwrite the earlier ones, and both lines count in
    // Aktarilan.
    for (const TOkunanSatir &satir : okunan) {
        const auto kisi = kisiler.constFind(satir.KimlikNo);
        if (kisi == kisiler.cend()) {
            sonuc.Bulunamayanlar << QStringLiteral("satır %1: KimlikNo %2").arg(satir.SatirNo).arg(satir.KimlikNo);
            continue;
        }
        if (!puantajli.contains(kisi->KayitNo)) {
            yeniPuantaj(db, islemAyi, *kisi);
            puantajli.insert(kisi->KayitNo);
        }
        QVariantList degerler = satir.Degerler;
        degerler << kisi->KayitNo << islemAyi << int(IslemTipiUcret);
        db.Exec(guncelle, degerler);
        ++sonuc.Aktarilan;
    }
    // The log entry is written inside the same transaction, so it is stored together with the rows
    // at Commit.
    CalismaGunlugu::TKayit gunluk;
    gunluk.Islem = CalismaGunlugu::PuantajAktarma;
    gunluk.IslemAyi = islemAyi;
    gunluk.IslemTipi = int(IslemTipiUcret);
    gunluk.PerSayisi = sonuc.Aktarilan;
    CalismaGunlugu::Yaz(db, gunluk);
    islem.Commit();
    return sonuc;
}

}  // namespace PuantajDosyasi
