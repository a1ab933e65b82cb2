/*
 * Sums the ledger rows of a run into the totals row and writes that row. GenelToplamaEkle adds
 * each stored row. Same-named columns go into m_toplam by ledger column index. Extra-lesson
 * amounts, monthly pay and insured days are split into separate fields by staff type or insurance
 * type. Deger turns a totals-table column name into its stored value: special names first, then
 * the same-named sum, rounded with the run's settings. GenelToplamiKaydet asks Deger for every
 * column and updates or inserts the month's row. SonluOlmayanToplam lets the caller catch a NaN or
 * infinite total before that.
 */
#include "engine/GenelToplam.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>

#include "engine/Geneller.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
// Ledger columns summed into the totals column of the same name.
constexpr int AyniAdlilar[] = {
    Df::UcretToplami,   Df::EkHizTaz,       Df::YabDilTaz,      Df::SendikaTaz,     Df::AileYardimi,
    Df::CocukYardimi,   Df::SendikaYardimi, Df::AskBorcu,       Df::SigKesMatrahi,  Df::SigKesDevlet,
    Df::SigKesSahis,    Df::SigKesTop,      Df::IssizKesDevlet, Df::IssizKesSahis,  Df::IssizKesTop,
    Df::GelirVergisi,   Df::DamgaVergisi,   Df::SendikaKes,     Df::CezaKes,        Df::KisiBorcu,
    Df::KiraKes,        Df::IcraKes,        Df::NafakaKes,      Df::EczaneKes,      Df::HakToplami,
    Df::KesToplami,     Df::NetOdenen,      Df::GvIadesi,       Df::YemekParasi,    Df::EkGidaParasi,
    Df::VasitaParasi,   Df::YipranmaPrimi,  Df::Ikramiye,       Df::EkOdeme,        Df::KiraYardimi,
    Df::YakacakYardimi, Df::KokuYardimi,    Df::IzinParasi,     Df::TemizlikParasi, Df::GiyimParasi,
    Df::SosyalYardim,   Df::BayramParasi,   Df::OzelOdenek,     Df::SigKisaVadeli,  Df::SigPrimiDevlet,
    Df::SigPrimiSahis,  Df::SagPrimiDevlet, Df::SagPrimiSahis,  Df::BesKes,         Df::GvIstisnasi,
    Df::DvIstisnasi,
};

// Linear, case-insensitive search over the ledger column names. It returns -1 when the name is no
// ledger column, and Deger then gives 0 for it.
int dfIndex(const QString &kolon) {
    for (int k = 0; k < Df::Sayisi; ++k)
        if (kolon.compare(QLatin1String(Df::Adlar[k]), Qt::CaseInsensitive) == 0) return k;
    return -1;
}
}  // namespace

// Assigns a fresh object built with the same settings, so the counts, the same-name sums and every
// split field all return to zero.
void TGenelToplam::GenelToplamiSifirla() { *this = TGenelToplam(m_ayar); }

void TGenelToplam::KisiSay(bool emekli) {
    ++PerSayisi;
    if (emekli) ++EmkSayisi;
}

void TGenelToplam::GenelToplamaEkle(const TDefterSatiri &r) {
    for (int k : AyniAdlilar) m_toplam[k] += r.f(k);
    const int kadro = r.i(Df::KadroTipi);
    const double ekDers = r.f(Df::EkDersTutari);
    // The extra-lesson amount goes to one of four fields by staff type. Any other staff type adds
    // it to none of them.
    switch (kadro) {
    case KadroTipiSozMemur:
    case KadroTipiSozPerson:
    case KadroTipiSozIsci: m_ucrSozlesmeli += ekDers; break;
    case KadroTipiUcrOgrt: m_ucrUcretli += ekDers; break;
    case KadroTipiUstaOgrt: m_ucrUstaOgrt += ekDers; break;
    case KadroTipiDaimiIsci: m_fazlaMesai += ekDers; break;
    default: break;
    }
    // For a permanent worker, AylikTutari plus EkUcret goes to the worker field. For every other
    // staff type it goes to the monthly field.
    if (kadro == KadroTipiDaimiIsci)
        m_isciAyligi += r.f(Df::AylikTutari) + r.f(Df::EkUcret);
    else
        m_aylikTutari += r.f(Df::AylikTutari) + r.f(Df::EkUcret);
    m_sigGun += r.i(Df::SigGunSayisi);
    // Only pensioner-insured rows add to the Emk fields. Their days are also in m_sigGun, so
    // SigGunSayisi counts all insured days, these included.
    if (r.i(Df::SigortaTipi) == SigortaTipiEmekli) {
        m_emkGun += r.i(Df::SigGunSayisi);
        m_emkKesMatrahi += r.f(Df::SigKesMatrahi);
        m_emkKesDevlet += r.f(Df::SigKesDevlet);
        m_emkKesSahis += r.f(Df::SigKesSahis);
        m_emkKesTop += r.f(Df::SigKesTop);
        m_emkKisaVadeli += r.f(Df::SigKisaVadeli);
        m_emkPrimiDevlet += r.f(Df::SigPrimiDevlet);
        m_emkPrimiSahis += r.f(Df::SigPrimiSahis);
    }
}

double TGenelToplam::Deger(const QString &kolon) const {
    const QString k = kolon.toLower();
    // Counts and day totals are returned unrounded, and IadeVergisi is always 0. BesKes goes
    // through Yuvarla with 0 as its last argument instead of TutarYuvarla.
    if (k == "persayisi") return PerSayisi;
    if (k == "emksayisi") return EmkSayisi;
    if (k == "siggunsayisi") return double(m_sigGun);
    if (k == "emkgunsayisi") return double(m_emkGun);
    if (k == "iadevergisi") return 0;
    if (k == "beskes") return Yuvarla(m_ayar, m_toplam[Df::BesKes], 0);
    double x = 0;
    if (k == "ucrsozlesmeli")
        x = m_ucrSozlesmeli;
    else if (k == "ucrucretli")
        x = m_ucrUcretli;
    else if (k == "ucrustaogrt")
        x = m_ucrUstaOgrt;
    else if (k == "fazlamesai")
        x = m_fazlaMesai;
    else if (k == "ayliktutari")
        x = m_aylikTutari;
    else if (k == "isciayligi")
        x = m_isciAyligi;
    else if (k == "emkkesmatrahi")
        x = m_emkKesMatrahi;
    else if (k == "emkkesdevlet")
        x = m_emkKesDevlet;
    else if (k == "emkkessahis")
        x = m_emkKesSahis;
    else if (k == "emkkestop")
        x = m_emkKesTop;
    else if (k == "emkkisavadeli")
        x = m_emkKisaVadeli;
    else if (k == "emkprimidevlet")
        x = m_emkPrimiDevlet;
    else if (k == "emkprimisahis")
        x = m_emkPrimiSahis;
    else {
        const int i = dfIndex(kolon);
        if (i >= 0) x = m_toplam[i];
    }
    return TutarYuvarla(m_ayar, x);
}

void TGenelToplam::GenelToplamiKaydet(QSqlDatabase db, const QString &tablo, int islemAyi, int islemTipi) const {
    const TableDef def = TableDefinition(tablo);
    QStringList kolonlar, atamalar, yerler;
    QVariantList degerler;
    // IslemAyi and IslemTipi are skipped because they form the row's key and are bound separately.
    // Integer and smallint columns get Deger's value truncated by int().
    for (const ColumnDef &c : def.Columns) {
        const QString k = c.Name;
        if (k.compare("IslemAyi", Qt::CaseInsensitive) == 0 || k.compare("IslemTipi", Qt::CaseInsensitive) == 0)
            continue;
        kolonlar << k;
        atamalar << k + " = ?";
        yerler << "?";
        const double x = Deger(k);
        if (c.Type == ColType::Integer || c.Type == ColType::Smallint)
            degerler << int(x);
        else
            degerler << x;
    }
    // Prepares the statement and binds the values by position, in list order. A failed prepare or
    // exec throws EdbError with the driver's text.
    auto calistir = [&](const QString &sql, const QVariantList &binds) {
        QSqlQuery q(db);
        if (!q.prepare(sql)) throw EdbError(q.lastError().text());
        for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
        if (!q.exec()) throw EdbError(q.lastError().text());
        return q;
    };
    QSqlQuery var =
        calistir("SELECT COUNT(*) FROM " + Q(tablo) + " WHERE IslemAyi = ? AND IslemTipi = ?", {islemAyi, islemTipi});
    // An existing row is updated in place, otherwise a new one is inserted. Bind order follows
    // each statement: the values then the key for UPDATE, the key then the values for INSERT.
    const bool mevcut = NextChecked(var, QStringLiteral("Genel toplam")) && var.value(0).toInt() > 0;
    if (mevcut) {
        QVariantList b = degerler;
        b << islemAyi << islemTipi;
        calistir("UPDATE " + Q(tablo) + " SET " + atamalar.join(", ") + " WHERE IslemAyi = ? AND IslemTipi = ?", b);
    } else {
        QVariantList b{islemAyi, islemTipi};
        b << degerler;
        calistir("INSERT INTO " + Q(tablo) + " (IslemAyi, IslemTipi, " + kolonlar.join(", ") + ") VALUES (?, ?, " +
                     yerler.join(", ") + ")",
                 b);
    }
}

// Checks the same-name sums first and returns that ledger column's name. A non-finite split field
// has no ledger column of its own, so it is reported as NakitTop. The integer counters are not
// checked.
QString TGenelToplam::SonluOlmayanToplam() const {
    for (int k = 0; k < Df::Sayisi; ++k)
        if (!std::isfinite(m_toplam[k])) return QLatin1String(Df::Adlar[k]);
    const double digerleri[] = {m_ucrSozlesmeli, m_ucrUcretli,     m_ucrUstaOgrt,  m_fazlaMesai,  m_aylikTutari,
                                m_isciAyligi,    m_emkKesMatrahi,  m_emkKesDevlet, m_emkKesSahis, m_emkKesTop,
                                m_emkKisaVadeli, m_emkPrimiDevlet, m_emkPrimiSahis};
    for (double d : digerleri)
        if (!std::isfinite(d)) return QStringLiteral("NakitTop");
    return {};
}
