// The kinds of calculation, each on the current person of the run.
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "engine/Geneller.h"
#include "engine/HesapMotoru.h"
#include "params/AsgariUcretIstisnasi.h"
#include "params/HesapAyarlari.h"

namespace {
double RD(const THesapAyarlari &a, double x) { return TutarYuvarla(a, x); }

// Post types paid by the month (and given differences and bonuses).
bool aylikKadro(int kt) {
    return kt == KadroTipiSozMemur || kt == KadroTipiSozPerson || kt == KadroTipiSozIsci || kt == KadroTipiDaimiIsci;
}
// Post types whose family and child allowances are exempt from the premium base.
bool muafKadro(int kt) { return kt == KadroTipiSozMemur || kt == KadroTipiSozPerson || kt == KadroTipiDaimiIsci; }

// A person amount that may be a number of monthly pay units (negative).
double birimli(double v, double aylikUcreti) { return v < 0 ? -v * aylikUcreti : v; }

// Days of a pay month and insured days of a full month, never 0 in a division.
int ayGun(const THesapAyarlari &a) { return std::max(1, int(a.AyGunSayisi)); }
double sigortaOrani(const THesapAyarlari &a, double gun) {
    return a.SigortaGunSayisi > 0 ? gun / a.SigortaGunSayisi : 0.0;
}

struct Oranlar {
    double isvEmeklilik = 0, kisiEmeklilik = 0, isvSaglik = 0, kisiSaglik = 0, kisaVadeli = 0;
};

// Premium rates by the row's insurance type; a person without insurance has no
// premium base and no insured days.
Oranlar oranlar(const THesapAyarlari &a, TDefterSatiri &r) {
    Oranlar o;
    switch (r.i(Df::SigortaTipi)) {
    case SigortaTipiNormal:
        o = {a.EmeklilikIsvOrani, a.EmeklilikKisiOrani, a.SaglikIsvOrani, a.SaglikKisiOrani, a.KisaVadeliOrani};
        break;
    case SigortaTipiEmekli: o = {a.DestekIsvOrani, a.DestekKisiOrani, 0, 0, a.KisaVadeliOrani}; break;
    case SigortaTipiSigYok:
        r.d(Df::SigKesMatrahi, 0);
        r.n(Df::SigGunSayisi, 0);
        break;
    default: o.kisaVadeli = a.KisaVadeliOrani; break;
    }
    return o;
}

void primler(const THesapAyarlari &a, TDefterSatiri &r, const Oranlar &o) {
    const double m = r.f(Df::SigKesMatrahi);
    r.d(Df::SigKisaVadeli, RD(a, o.kisaVadeli * m));
    r.d(Df::SigPrimiDevlet, RD(a, o.isvEmeklilik * m));
    r.d(Df::SigPrimiSahis, RD(a, o.kisiEmeklilik * m));
    r.d(Df::SagPrimiDevlet, RD(a, o.isvSaglik * m));
    r.d(Df::SagPrimiSahis, RD(a, o.kisiSaglik * m));
    r.d(Df::SigKesSahis, r.f(Df::SigPrimiSahis) + r.f(Df::SagPrimiSahis));
    r.d(Df::SigKesDevlet, r.f(Df::SigPrimiDevlet) + r.f(Df::SagPrimiDevlet) + r.f(Df::SigKisaVadeli));
    r.d(Df::SigKesTop, r.f(Df::SigKesDevlet) + r.f(Df::SigKesSahis));
}

// The part of a bonus that still fits under the ceiling.
void ikramiyeMatrahi(const THesapAyarlari &a, TDefterSatiri &r, double tavan) {
    const double sm = r.f(Df::SigMatrahi);
    if (r.f(Df::Ikramiye) > 0 && sm > tavan) {
        const double y = RD(a, sm - r.f(Df::IkramMatrahi));
        r.d(Df::IkramMatrahi, y < tavan ? RD(a, tavan - y) : 0.0);
    }
}

// The person's other allowances, each resolved by its coding and rounded;
// leave pay, holiday allowance, bonus and extra payment are not reduced for a
// share of the month.
void digerOdemeler(const THesapAyarlari &a, TDefterSatiri &r, const TKisi &p, int AGS, double UT, double AU,
                   double pay) {
    {
        double v = p.f(Pr::YipranmaPrimi);
        v = v < 0 ? -v * AGS : (v < 1 ? v * UT : v);
        r.d(Df::YipranmaPrimi, RD(a, v * pay));
        v = p.f(Pr::KokuYardimi);
        v = v < 0 ? -v * AGS : v;
        r.d(Df::KokuYardimi, RD(a, v * pay));
    }
    r.d(Df::IzinParasi, RD(a, birimli(p.f(Pr::IzinParasi), AU)));
    r.d(Df::TemizlikParasi, RD(a, birimli(p.f(Pr::TemizlikParasi), AU) * pay));
    r.d(Df::GiyimParasi, RD(a, birimli(p.f(Pr::GiyimParasi), AU) * pay));
    r.d(Df::SosyalYardim, RD(a, birimli(p.f(Pr::SosyalYardim), AU) * pay));
    r.d(Df::BayramParasi, RD(a, birimli(p.f(Pr::BayramParasi), AU)));
    r.d(Df::Ikramiye, RD(a, birimli(p.f(Pr::Ikramiye), AU)));
    if (p.f(Pr::Ikramiye) < 0) r.n(Df::IkramGunSayisi, int(std::abs(p.f(Pr::Ikramiye))));
    r.d(Df::EkOdeme, RD(a, birimli(p.f(Pr::EkOdeme), AU)));
    r.d(Df::KiraYardimi, RD(a, birimli(p.f(Pr::KiraYardimi), AU) * pay));
    r.d(Df::YakacakYardimi, RD(a, birimli(p.f(Pr::YakacakYardimi), AU) * pay));
    r.d(Df::SendikaYardimi, RD(a, birimli(p.f(Pr::SendikaYardimi), AU) * pay));
}

// Family and child allowances by points at the coefficient, for a share of
// the month; a person's own amount above 0 replaces the points.
void aileVeCocukYardimi(const THesapAyarlari &a, const QDate &islemTarihi, TDefterSatiri &r, const TKisi &p,
                        double katsayi, double pay) {
    const bool es = p.v[Pr::EsYrdVar].toBool();
    r.v[Df::EsYrdVar] = es;
    double x = es ? katsayi * a.EsYardimiPuani : 0.0;
    if (p.f(Pr::AileYardimi) > 0) x = p.f(Pr::AileYardimi);
    r.d(Df::AileYardimi, RD(a, x * pay));

    int cocuk = 0;
    double puan = 0;
    for (const QDate &dt : p.cocuklar) {
        ++cocuk;
        puan += CocukBuyukMu(a, dt, islemTarihi) ? a.BuyukCocukPuani : a.KucukCocukPuani;
    }
    x = katsayi * puan;
    if (p.f(Pr::CocukYardimi) > 0) x = p.f(Pr::CocukYardimi);
    r.n(Df::CocukSayisi, cocuk);
    r.d(Df::CocukYardimi, RD(a, x * pay));
}

// The allowances common to the premium, stamp and income-tax bases, added
// to `toplam` one by one in this order.
double ortakEklerle(const TDefterSatiri &r, double toplam) {
    static constexpr int kolonlar[] = {Df::YemekParasi, Df::EkGidaParasi,   Df::VasitaParasi, Df::YipranmaPrimi,
                                       Df::Ikramiye,    Df::EkOdeme,        Df::KiraYardimi,  Df::YakacakYardimi,
                                       Df::KokuYardimi, Df::SendikaYardimi, Df::IzinParasi,   Df::TemizlikParasi,
                                       Df::GiyimParasi, Df::SosyalYardim,   Df::BayramParasi};
    for (int kolon : kolonlar) toplam += r.f(kolon);
    return toplam;
}

double sinirla(double x, double taban, double tavan) {
    if (x < taban) return taban;
    if (x > tavan) return tavan;
    return x;
}
}  // namespace

// Row key and the columns copied from the person.
void THesapMotoru::basliklar(TDefterSatiri &r, int hesapAyi, bool aylikUcretiYaz) {
    const TKisi &p = *m_kisi;
    r.n(Df::IslemAyi, m_ay);
    r.n(Df::IslemTipi, m_tur);
    r.n(Df::KayitNo, p.i(Pr::KayitNo));
    r.n(Df::HesapAyi, hesapAyi);
    r.n(Df::KadroTipi, p.i(Pr::KadroTipi));
    r.n(Df::SigortaTipi, p.i(Pr::SigortaTipi));
    r.v[Df::PerAdi] = p.v[Pr::PerAdi];
    r.v[Df::Soyadi] = p.v[Pr::Soyadi];
    r.v[Df::Unvani] = p.v[Pr::Unvani];
    r.v[Df::GorAyrNedeni] = p.v[Pr::GorAyrNedeni];
    if (aylikUcretiYaz) r.d(Df::AylikUcreti, derece(int(TDereceListesi::UcrGosTipi), p.i(Pr::UcrGosTipi)));
    r.d(Df::AylikKatsayisi, m_ayar.AylikKatsayi);
}

// Start and leaving dates are written when they fall in the pay period.
void THesapMotoru::tarihleriYaz(TDefterSatiri &r, const Donem &d) {
    const QDate bas = m_kisi->t(Pr::GorBasTarihi);
    const QDate ayr = m_kisi->t(Pr::GorAyrTarihi);
    if (bas.isValid() && bas >= d.c && bas <= d.e) r.v[Df::GorBasTarihi] = bas;
    if (ayr.isValid() && ayr >= d.c && ayr <= d.e) r.v[Df::GorAyrTarihi] = ayr;
}

// Days of the period from the dates written on the row.
int THesapMotoru::donemGunleri(const TDefterSatiri &r, const Donem &d, int bosGun) {
    const QDate bas = r.v[Df::GorBasTarihi].toDate();
    const QDate ayr = r.v[Df::GorAyrTarihi].toDate();
    const bool b = !r.bos(Df::GorBasTarihi), a = !r.bos(Df::GorAyrTarihi);
    if (b && a) return int(bas.daysTo(ayr)) + 1;
    if (b) return int(bas.daysTo(d.e)) + 1;
    if (a) return int(d.c.daysTo(ayr)) + 1;
    return bosGun;
}

// Extra-lesson hours and amounts from a timesheet row (none: no hours).
void THesapMotoru::ekDersleri(TDefterSatiri &r, const TEkDersSatiri *ek) {
    const double u = m_kisi->f(Pr::UcretFarki);
    const double gunduz = Yuvarla(m_ayar, m_ayar.GunduzEkDersUcreti + m_ayar.GunduzEkDersUcreti * u, -6);
    const double gece = Yuvarla(m_ayar, m_ayar.GeceEkDersUcreti + m_ayar.GeceEkDersUcreti * u, -6);
    struct Cift {
        int saat, ucret, tutar, kaynak;
        bool gunduz;
    };
    static constexpr Cift ciftler[4] = {
        {Df::NormSaati, Df::NormUcreti, Df::NormTutari, 0, true},
        {Df::GeceSaati, Df::GeceUcreti, Df::GeceTutari, 2, false},
        {Df::NormSaati2, Df::NormUcreti2, Df::NormTutari2, 4, true},
        {Df::GeceSaati2, Df::GeceUcreti2, Df::GeceTutari2, 6, false},
    };
    for (const Cift &c : ciftler) {
        if (ek) {
            r.v[c.saat] = ek->v[c.kaynak];
            r.v[c.ucret] = ek->v[c.kaynak + 1];
        } else {
            r.n(c.saat, 0);
        }
    }
    int saat = 0;
    double tutar = 0;
    for (const Cift &c : ciftler) {
        const double h = r.f(c.saat);
        if (h == 0)
            r.d(c.ucret, 0);
        else if (r.f(c.ucret) == 0)
            r.d(c.ucret, c.gunduz ? gunduz : gece);
        r.d(c.tutar, RD(r.f(c.ucret) * h));
        saat += r.i(c.saat);
        tutar += r.f(c.tutar);
    }
    r.n(Df::EkDersSaati, saat);
    r.d(Df::EkDersTutari, tutar);
}

void THesapMotoru::issizlik(TDefterSatiri &r) {
    if (!m_kisi->v[Pr::IssizKesVar].toBool()) return;
    const double m = r.f(Df::SigKesMatrahi);
    r.d(Df::IssizKesDevlet, RD(m_ayar.IssizlikIsvOrani * m));
    r.d(Df::IssizKesSahis, RD(m_ayar.IssizlikKisiOrani * m));
    r.d(Df::IssizKesTop, r.f(Df::IssizKesDevlet) + r.f(Df::IssizKesSahis));
}

void THesapMotoru::sendikaKesintisi(TDefterSatiri &r) {
    double v = m_kisi->f(Pr::SendikaKes);
    if (v == 0) return;
    if (v < 0) {
        r.d(Df::SenMatrahi, r.f(Df::AylikUcreti));
        v = -v * r.f(Df::SenMatrahi);
    } else if (v < 1) {
        r.d(Df::SenMatrahi, m_kisi->i(Pr::KadroTipi) == KadroTipiDaimiIsci ? r.f(Df::AylikUcreti)
                                                                           : r.f(Df::AylikTutari) + r.f(Df::EkHizTaz));
        v = v * r.f(Df::SenMatrahi);
    }
    r.d(Df::SendikaKes, RD(v));
    r.v[Df::SenKayitNo] = m_kisi->v[Pr::SenKayitNo];
}

void THesapMotoru::besKesintisi(TDefterSatiri &r) {
    double v = m_kisi->f(Pr::BesKes);
    if (v <= 0) return;
    if (v < 1) v = v * r.f(Df::SigKesMatrahi);
    r.d(Df::BesKes, Yuvarla(m_ayar, v, 0));
    r.v[Df::BesKayitNo] = m_kisi->v[Pr::BesKayitNo];
}

// Monthly stamp-tax reduction; a negative setting exempts the whole base.
void THesapMotoru::damgaIndirimi(TDefterSatiri &r) {
    if (m_ayar.AylikDamgaIndirimi == 0) return;
    const double dm = r.f(Df::DamgaMatrahi);
    const double ind = m_ayar.AylikDamgaIndirimi < 0 ? dm : std::min(RD(m_ayar.AylikDamgaIndirimi), dm);
    r.d(Df::DamgaIndirimi, ind);
    r.d(Df::DamgaMatrahi, dm - ind);
}

// Income tax on the row's base after its deductions, on the year's base.
// The month's refund set off against the row's income tax: what is left of
// the refund after the part granted through the other kind of payment
// (`dusulen`), at most the tax; recorded in the refund row under `yazilan`.
void THesapMotoru::vergiIadesiUygula(TDefterSatiri &r, int dusulen, int yazilan) {
    double t = RD(m_iadeBekleyen.v[Vi::IadeTutari].toDouble()) - m_iadeBekleyen.v[dusulen].toDouble();
    if (t < 0) t = 0;
    t = std::min(t, r.f(Df::GelirVergisi));
    const double io = m_iadeBekleyen.v[Vi::IadeOrani].toDouble();
    m_iadeBekleyen.v[Vi::Odenecek] = t;
    m_iadeBekleyen.v[yazilan] = t;
    m_iadeBekleyen.v[Vi::Oran] = io;
    m_iadeBekleyen.v[Vi::KayitTipi] = 1;
    m_iadeKaydedildi = true;
    r.d(Df::IadeVergisi, io);
    r.d(Df::GvIadesi, t);
    r.d(Df::GelirVergisi, r.f(Df::GelirVergisi) - t);
}

void THesapMotoru::gelirVergisi(TDefterSatiri &r) {
    double gm = r.f(Df::GvMatrahi);
    const double z =
        std::min(r.f(Df::GvIndirimi) + r.f(Df::SendikaKes) + r.f(Df::SigKesSahis) + r.f(Df::IssizKesSahis), gm);
    gm = gm - z;
    r.d(Df::GvMatrahi, gm);
    r.d(Df::YilGvMatrahi, m_devirMatrahi + m_kisiMatrahi);
    r.d(Df::GelirVergisi, RD(DilimliVergi(m_ayar, r.f(Df::YilGvMatrahi), gm)));
}

// What is left of the month's exemption, at most the row's tax. The month's
// share is for the largest day count of its payments (a full month when no
// payment of the month has days of its own).
void THesapMotoru::asgariUcretIstisnasi(TDefterSatiri &r, int gun) {
    if (m_ayar.AsgariUcretIstisnasi == 0) return;
    m_istisna.gun = std::max(m_istisna.gun, gun);
    const int d = m_istisna.gun < 0 ? int(m_ayar.SigortaGunSayisi) : m_istisna.gun;
    auto mahsup = [&](double butce, double &kullanilan, int vergi, int istisna) {
        const double x = std::clamp(RD(butce - kullanilan), 0.0, std::max(0.0, r.f(vergi)));
        r.d(istisna, x);
        r.d(vergi, RD(r.f(vergi) - x));
        kullanilan += x;
    };
    mahsup(AsgariUcretGvIstisnasi(m_ayar, m_ay, d), m_istisna.gv, Df::GelirVergisi, Df::GvIstisnasi);
    mahsup(AsgariUcretDvIstisnasi(m_ayar, d), m_istisna.dv, Df::DamgaVergisi, Df::DvIstisnasi);
}

void THesapMotoru::toplamlar(TDefterSatiri &r) {
    static constexpr int hak[] = {Df::EkHizTaz,       Df::SendikaTaz,    Df::YabDilTaz,      Df::AileYardimi,
                                  Df::CocukYardimi,   Df::YemekParasi,   Df::EkGidaParasi,   Df::VasitaParasi,
                                  Df::YipranmaPrimi,  Df::Ikramiye,      Df::EkOdeme,        Df::KiraYardimi,
                                  Df::YakacakYardimi, Df::KokuYardimi,   Df::SendikaYardimi, Df::IzinParasi,
                                  Df::TemizlikParasi, Df::GiyimParasi,   Df::SosyalYardim,   Df::BayramParasi,
                                  Df::SigKesDevlet,   Df::IssizKesDevlet};
    static constexpr int kes[] = {Df::GelirVergisi, Df::SigKesTop, Df::IssizKesTop, Df::SendikaKes,
                                  Df::BesKes,       Df::EczaneKes, Df::NafakaKes,   Df::AskBorcu,
                                  Df::KiraKes,      Df::IcraKes,   Df::CezaKes,     Df::KisiBorcu};
    double h = r.f(Df::UcretToplami);
    for (int k : hak) h += r.f(k);
    double k = r.f(Df::DamgaVergisi);
    for (int c : kes) k += r.f(c);
    r.d(Df::HakToplami, h);
    r.d(Df::KesToplami, k);
    r.d(Df::NetOdenen, h - k);
}

// Alimony first, then enforcement, each on the same net pay of its stage.
void THesapMotoru::icraVeNafaka(TDefterSatiri &r, int aile) {
    const double net = r.f(Df::NetOdenen);
    double s = 0;
    for (int i : m_kisi->icra)
        if (m_icra[i].kesintiTipi == 1) s += IcraKesintisi(m_icra[i], 1, aile, net);
    r.d(Df::NafakaKes, s);
    r.d(Df::KesToplami, r.f(Df::KesToplami) + s);
    r.d(Df::NetOdenen, r.f(Df::NetOdenen) - s);

    const double kalan = r.f(Df::NetOdenen);
    double t = 0;
    for (int i : m_kisi->icra)
        if (m_icra[i].kesintiTipi == 0) t += IcraKesintisi(m_icra[i], 0, aile, kalan);
    r.d(Df::IcraKes, t);
    r.d(Df::KesToplami, r.f(Df::KesToplami) + t);
    r.d(Df::NetOdenen, r.f(Df::NetOdenen) - t);
}

void THesapMotoru::birikimler(TDefterSatiri &r) {
    r.d(Df::OncekiNet, m_kisiNeti);
    r.d(Df::OncekiGv, m_kisiGelirVergisi);
    m_kisiNeti += r.f(Df::NetOdenen);
    m_kisiGelirVergisi += r.f(Df::GelirVergisi);
    m_kisiMatrahi += r.f(Df::GvMatrahi);
}

// Monthly pay, and its half-month and first-month (daily) variants: the
// period and whether the person was in post in it, the days, the pay and
// allowances, the premium, stamp-tax and income-tax bases with what is
// levied on them, the deductions, then the totals, the orders and the
// person's running sums.
bool THesapMotoru::aylikOrtak(AylikTuru tur) {
    const int kadroTipi = m_kisi->i(Pr::KadroTipi);
    if (!aylikKadro(kadroTipi)) return false;
    const Donem donem = aylikDonemi(tur);
    if (!aylikDonemdeGorevde(tur, donem)) return false;

    TDefterSatiri satir;
    basliklar(satir, tur == AylikTuru::Gunluk ? m_ay - 1 : m_ay, true);
    if (tur != AylikTuru::Gunluk && m_ayar.EkDersEklensin)
        ekDersleri(satir, m_kisi->ekDersAy >= 0 ? &m_ekDers[m_kisi->ekDersAy] : nullptr);
    tarihleriYaz(satir, donem);

    const TAylikGunler gunler = aylikGunleri(satir, tur, donem);
    aylikHakedisler(satir, tur, gunler);
    const double muafYardim = muafYardimlar(satir, gunler.ayPayi);
    aylikSigortaPrimleri(satir, tur, muafYardim, gunler.sigortali);
    // Family and child allowances are taxed where the settings say so, and
    // only for the post types whose premium base leaves them out.
    const bool aileVergili = m_ayar.AileYrdVergiKesilsin && muafKadro(kadroTipi);
    aylikDamgaVergisi(satir, aileVergili);
    aylikGelirVergisi(satir, aileVergili, gunler.sigortali);
    aylikKesintiler(satir, tur);

    toplamlar(satir);
    icraVeNafaka(satir, tur == AylikTuru::Aylik ? 0 : 3);
    birikimler(satir);
    yaz(satir);
    return true;
}

// The pay period: a contracted employee is paid in advance from the
// processing date, the others for the month ending on it; the daily variant
// pays the first, broken month one month back.
THesapMotoru::Donem THesapMotoru::aylikDonemi(AylikTuru tur) const {
    const bool pesin = m_kisi->i(Pr::KadroTipi) == KadroTipiSozPerson;
    const QDate islemTarihi = m_tarih;
    switch (tur) {
    case AylikTuru::Aylik:
        if (pesin) return {islemTarihi, islemTarihi.addMonths(1).addDays(-1)};
        return {islemTarihi.addMonths(-1).addDays(1), islemTarihi};
    case AylikTuru::YarimAylik:
        if (pesin) return {islemTarihi, islemTarihi.addDays(m_ayar.YarimAyGunSayisi - 1)};
        return {islemTarihi.addDays(-m_ayar.YarimAyGunSayisi + 1), islemTarihi};
    case AylikTuru::Gunluk:
        if (pesin) {
            const QDate baslangic = islemTarihi.addMonths(-1);
            return {baslangic, baslangic.addMonths(1).addDays(-1)};
        }
        const QDate bitis = islemTarihi.addMonths(-1);
        return {bitis.addMonths(-1).addDays(1), bitis};
    }
    return {};
}

// The daily variant is for those who started within the period; the
// monthly ones for those in post in it (paid in advance: from its first day).
bool THesapMotoru::aylikDonemdeGorevde(AylikTuru tur, const Donem &donem) const {
    const QDate baslama = m_kisi->t(Pr::GorBasTarihi);
    const QDate ayrilma = m_kisi->t(Pr::GorAyrTarihi);
    if (tur == AylikTuru::Gunluk) return baslama.isValid() && baslama >= donem.c && baslama <= donem.e;
    if (ayrilma.isValid() && ayrilma < donem.c) return false;
    const bool pesin = m_kisi->i(Pr::KadroTipi) == KadroTipiSozPerson;
    if (pesin && baslama.isValid() && baslama > donem.c) return false;
    return !(baslama.isValid() && baslama > donem.e);
}

// The days of the row: paid, worked and insured, written on it.
THesapMotoru::TAylikGunler THesapMotoru::aylikGunleri(TDefterSatiri &satir, AylikTuru tur, const Donem &donem) {
    const TKisi &kisi = *m_kisi;
    const int ayinGunu = ayGun(m_ayar);
    TAylikGunler g;
    g.odenen = donemGunleri(satir, donem, tur == AylikTuru::YarimAylik ? int(m_ayar.YarimAyGunSayisi) : ayinGunu);
    // A whole calendar month is a whole pay month.
    if (g.odenen >= m_tarih.daysInMonth() || g.odenen > ayinGunu) g.odenen = ayinGunu;
    g.ayPayi = double(g.odenen) / ayinGunu;
    g.calisilan = g.odenen;
    if (kisi.i(Pr::EksikMesaiSayisi) > 0) g.calisilan = g.odenen - std::min(kisi.i(Pr::EksikMesaiSayisi), g.odenen);
    g.sigortali = g.odenen == ayinGunu ? int(m_ayar.SigortaGunSayisi) : g.odenen;
    if (kisi.i(Pr::EksikGunSayisi) > 0) {
        g.eksik = std::min(kisi.i(Pr::EksikGunSayisi), g.odenen);
        g.sigortali = g.odenen - g.eksik;
        // Missing days that still leave a full insured month are none.
        if (g.sigortali >= m_ayar.SigortaGunSayisi) {
            g.sigortali = m_ayar.SigortaGunSayisi;
            g.eksik = 0;
        }
    }
    satir.n(Df::IsGunuSayisi, g.calisilan);
    satir.n(Df::SigGunSayisi, g.sigortali);
    satir.n(Df::EksikGunSayisi, g.eksik);
    return g;
}

// The pay of the days worked, the compensations for the paid share of the
// month, the wage total and every allowance.
void THesapMotoru::aylikHakedisler(TDefterSatiri &satir, AylikTuru tur, const TAylikGunler &gunler) {
    const TKisi &kisi = *m_kisi;
    const int kadroTipi = kisi.i(Pr::KadroTipi);
    const int ayinGunu = ayGun(m_ayar);
    const double aylikUcret = satir.f(Df::AylikUcreti);
    // A civil servant's pay is in points at the coefficient; a permanent
    // worker's is a daily wage.
    double aylikTutar = (kadroTipi == KadroTipiSozMemur ? m_ayar.AylikKatsayi : 1.0) * aylikUcret * gunler.calisilan;
    if (kadroTipi != KadroTipiDaimiIsci) aylikTutar = aylikTutar / ayinGunu;
    satir.d(Df::AylikTutari, RD(aylikTutar));

    // A rate below the limit is in points per thousand of the coefficient.
    const double ekTazminatOrani = derece(int(TDereceListesi::EkTazTipi), kisi.i(Pr::EkTazTipi));
    satir.d(Df::EkHizOrani, ekTazminatOrani);
    satir.d(Df::EkHizTaz,
            RD((ekTazminatOrani < m_ayar.EkTazSiniri ? m_ayar.AylikKatsayi * 1000 * ekTazminatOrani : ekTazminatOrani) *
               gunler.ayPayi));
    satir.d(Df::YabDilTaz,
            RD(m_ayar.AylikKatsayi * derece(int(TDereceListesi::YabDilTipi), kisi.i(Pr::YabDilTipi)) * gunler.ayPayi));
    satir.d(Df::SendikaTaz, RD(birimli(kisi.f(Pr::SendikaTaz), aylikUcret)));

    if (tur != AylikTuru::YarimAylik) satir.d(Df::EkUcret, RD(kisi.f(Pr::EkUcret)));
    satir.d(Df::UcretToplami, satir.f(Df::AylikTutari) + satir.f(Df::EkDersTutari) + satir.f(Df::EkUcret));
    const double ucretToplami = satir.f(Df::UcretToplami);

    aileVeCocukYardimi(m_ayar, m_tarih, satir, kisi, m_ayar.AylikKatsayi, gunler.ayPayi);

    // Meal, food and travel money by the days actually worked.
    satir.v[Df::FiiliGunSayisi] = kisi.v[Pr::FiiliGunSayisi];
    const int fiiliGun = kisi.i(Pr::FiiliGunSayisi);
    satir.d(Df::YemekParasi, RD(kisi.f(Pr::YemekParasi) * fiiliGun));
    satir.d(Df::EkGidaParasi, RD(kisi.f(Pr::EkGidaParasi) * fiiliGun));
    satir.d(Df::VasitaParasi, RD(kisi.f(Pr::VasitaParasi) * fiiliGun));

    digerOdemeler(m_ayar, satir, kisi, ayinGunu, ucretToplami, aylikUcret, gunler.ayPayi);
}

// The exempt part of the family, child and meal allowances, which the
// premium base leaves out (only for the post types whose allowances are
// exempt).
double THesapMotoru::muafYardimlar(const TDefterSatiri &satir, double ayPayi) const {
    if (!muafKadro(m_kisi->i(Pr::KadroTipi))) return 0;
    const double aileYardimi = satir.f(Df::AileYardimi), cocukYardimi = satir.f(Df::CocukYardimi);
    double muaf = 0;
    if (aileYardimi > 0)
        muaf += aileYardimi > m_ayar.AileYrdMuafTutari ? RD(m_ayar.AileYrdMuafTutari * ayPayi) : aileYardimi;
    if (cocukYardimi > 0)
        muaf += cocukYardimi > m_ayar.CocukYrdMuafTutari ? RD(m_ayar.CocukYrdMuafTutari * ayPayi) : cocukYardimi;
    if (satir.f(Df::YemekParasi) > 0) muaf += RD(m_ayar.YemekMuafTutari * m_kisi->i(Pr::FiiliGunSayisi));
    return muaf;
}

// The premium base between the floor and ceiling of the insured days, the
// premiums on it, and the deductions reckoned on it (unemployment, union,
// private pension).
void THesapMotoru::aylikSigortaPrimleri(TDefterSatiri &satir, AylikTuru tur, double muafYardim, int sigortaGunu) {
    const TKisi &kisi = *m_kisi;
    const bool muaf = muafKadro(kisi.i(Pr::KadroTipi));
    double matrah = ortakEklerle(satir, satir.f(Df::UcretToplami) - muafYardim + satir.f(Df::YabDilTaz));
    if (tur == AylikTuru::Aylik) matrah += kisi.f(Pr::SskMatEkle);
    // Added one by one, in this order: a sum grouped otherwise can differ in
    // the last bit and so by a kuruş once a rate is applied and rounded.
    if (muaf) {
        matrah += satir.f(Df::AileYardimi);
        matrah += satir.f(Df::CocukYardimi);
    }
    if (m_ayar.SigKesEkTazEklensin) matrah += satir.f(Df::EkHizTaz);
    satir.d(Df::SigMatrahi, matrah);
    const double gunPayi = sigortaOrani(m_ayar, sigortaGunu);
    const double taban = RD(m_ayar.SigAltSinir * gunPayi);
    const double tavan = RD(m_ayar.SigUstSinir * gunPayi);
    satir.d(Df::SigKesMatrahi, sinirla(matrah, taban, tavan));

    const Oranlar primOranlari = oranlar(m_ayar, satir);
    satir.d(Df::IkramMatrahi, satir.f(Df::Ikramiye) + satir.f(Df::EkOdeme));
    ikramiyeMatrahi(m_ayar, satir, tavan);
    if (satir.i(Df::SigGunSayisi) == m_ayar.SigortaGunSayisi)
        satir.n(Df::EksikGunNedeni, 0);
    else
        satir.v[Df::EksikGunNedeni] = kisi.v[Pr::EksikGunNedeni];
    primler(m_ayar, satir, primOranlari);
    issizlik(satir);
    sendikaKesintisi(satir);
    besKesintisi(satir);
}

void THesapMotoru::aylikDamgaVergisi(TDefterSatiri &satir, bool aileVergili) {
    double matrah =
        satir.f(Df::UcretToplami) + satir.f(Df::EkHizTaz) + satir.f(Df::SendikaTaz) + satir.f(Df::YabDilTaz);
    matrah = ortakEklerle(satir, matrah);
    if (aileVergili) {
        matrah += satir.f(Df::AileYardimi);
        matrah += satir.f(Df::CocukYardimi);
    }
    satir.d(Df::DamgaMatrahi, matrah);
    damgaIndirimi(satir);
    satir.d(Df::DamgaVergisi, RD(satir.f(Df::DamgaMatrahi) * m_ayar.DamgaVergisiOrani));
}

// The income-tax base and its deduction (a negative person setting exempts
// the whole base), the tax, the minimum-wage exemption of the insured days
// and the month's refund.
void THesapMotoru::aylikGelirVergisi(TDefterSatiri &satir, bool aileVergili, int sigortaGunu) {
    double matrah = ortakEklerle(satir, satir.f(Df::UcretToplami));
    if (aileVergili) {
        matrah += satir.f(Df::AileYardimi);
        matrah += satir.f(Df::CocukYardimi);
    }
    satir.d(Df::GvMatrahi, matrah);
    const double kisiIndirimi = m_kisi->f(Pr::VergiIndirimi);
    satir.d(Df::GvIndirimi, kisiIndirimi < 0 ? matrah : m_ayar.GvIndirimTutari + RD(kisiIndirimi));
    gelirVergisi(satir);
    asgariUcretIstisnasi(satir, sigortaGunu);

    // Tax refund of the month through the monthly pay.
    if (m_iadeBekleyen.v[Vi::GvIadesiVar].toBool()) vergiIadesiUygula(satir, Vi::Ucret, Vi::Aylik);
}

// The person's deductions; the half-month row leaves the debts and fines to
// the month's row, and the daily row takes the orders' fixed amounts.
void THesapMotoru::aylikKesintiler(TDefterSatiri &satir, AylikTuru tur) {
    const TKisi &kisi = *m_kisi;
    if (tur != AylikTuru::YarimAylik) {
        satir.d(Df::CezaKes, RD(kisi.f(Pr::CezaKes)));
        satir.d(Df::KisiBorcu, RD(kisi.f(Pr::KisiBorcu)));
        satir.d(Df::AskBorcu, RD(kisi.f(Pr::AskBorcu)));
        satir.d(Df::KiraKes, RD(kisi.f(Pr::KiraKes)));
    }
    satir.d(Df::Ozel1Kes, RD(kisi.f(Pr::Ozel1Kes)));
    satir.d(Df::Ozel2Kes, RD(kisi.f(Pr::Ozel2Kes)));
    satir.d(Df::Ozel3Kes, RD(kisi.f(Pr::Ozel3Kes)));
    satir.d(Df::Ozel4Kes, RD(kisi.f(Pr::Ozel4Kes)));
    if (tur == AylikTuru::Gunluk) {
        satir.d(Df::IcraKes, RD(kisi.f(Pr::IcraKes)));
        satir.d(Df::NafakaKes, RD(kisi.f(Pr::NafakaKes)));
    }
}

// Daily (gunluk) or monthly difference. Returns true when a row was stored;
// a row whose entitlements and deductions are all 0 is not stored.
bool THesapMotoru::farkOrtak(bool gunluk) {
    const TKisi &p = *m_kisi;
    const int kt = p.i(Pr::KadroTipi);
    if (!aylikKadro(kt)) return false;
    const int sinir = gunluk ? m_ayar.FarkGunSayisi : m_ayar.FarkAySayisi;
    int n = p.i(gunluk ? Pr::KacGunFark : Pr::KacAyFark);
    if (n == 0 || n > sinir) n = sinir;
    if (n <= 0) return false;

    const bool sozPerson = kt == KadroTipiSozPerson;
    const QDate T = m_tarih;
    Donem d;
    if (gunluk) {
        const QDate M = T.addMonths(-m_ayar.FarkAySayisi);
        if (sozPerson)
            d = {M.addDays(-m_ayar.FarkGunSayisi), M.addDays(-1)};
        else
            d = {M.addDays(-m_ayar.FarkGunSayisi + 1), M};
    } else {
        if (sozPerson)
            d = {T.addMonths(-m_ayar.FarkAySayisi), T.addDays(-1)};
        else
            d = {T.addMonths(-m_ayar.FarkAySayisi).addDays(1), T};
    }
    const QDate bas = p.t(Pr::GorBasTarihi);
    const QDate ayr = p.t(Pr::GorAyrTarihi);
    if (ayr.isValid() && ayr < d.c) return false;
    if (bas.isValid() && bas > d.e) return false;

    const int AGS = ayGun(m_ayar);
    TDefterSatiri r;
    basliklar(r, m_ay + (gunluk ? 1 : 2), false);
    if (m_tur == IslemTipiAylik)
        r.v[Df::Unvani] =
            QStringLiteral("%1 %2").arg(n).arg(gunluk ? QStringLiteral("Günlük Fark") : QStringLiteral("Aylık Fark"));
    double AU = derece(int(TDereceListesi::UcrFarkTipi), p.i(Pr::UcrGosTipi));
    if (AU == 0 && kt == KadroTipiSozMemur) AU = derece(int(TDereceListesi::UcrGosTipi), p.i(Pr::UcrGosTipi));
    r.d(Df::AylikUcreti, AU);
    r.d(Df::AylikKatsayisi, m_ayar.FarkKatsayi);
    tarihleriYaz(r, d);

    const int D = gunluk ? int(m_ayar.FarkGunSayisi) : m_ayar.FarkAySayisi * AGS;
    const int a = std::min(donemGunleri(r, d, D), D);
    const int pg = gunluk ? std::min(n, a) : std::min(n * AGS, a);
    const double f = double(a) / AGS;
    r.n(Df::IsGunuSayisi, pg);

    double at = (kt == KadroTipiSozMemur ? m_ayar.FarkKatsayi : 1.0) * AU * pg;
    if (kt != KadroTipiDaimiIsci) at = at / AGS;
    r.d(Df::AylikTutari, RD(at));

    const double oran = derece(int(TDereceListesi::EkFarkTipi), p.i(Pr::EkTazTipi));
    r.d(Df::EkHizOrani, oran);
    r.d(Df::EkHizTaz, RD((oran < m_ayar.EkTazSiniri ? m_ayar.AylikKatsayi * 1000 * oran : oran) * f));
    r.d(Df::YabDilTaz, RD(m_ayar.FarkKatsayi * derece(int(TDereceListesi::YabDilTipi), p.i(Pr::YabDilTipi)) * f));
    r.d(Df::SendikaTaz, RD(birimli(p.f(Pr::SendikaTaz), AU)));

    const double tavan = RD(m_ayar.SigUstSinir * sigortaOrani(m_ayar, pg));
    r.d(Df::UcretToplami, r.f(Df::AylikTutari));
    const double UT = r.f(Df::UcretToplami);

    aileVeCocukYardimi(m_ayar, m_tarih, r, p, m_ayar.FarkKatsayi, f);

    digerOdemeler(m_ayar, r, p, AGS, UT, AU, f);

    const auto ekler = [&r](double t) { return ortakEklerle(r, t); };
    const double aile = r.f(Df::AileYardimi), cocukY = r.f(Df::CocukYardimi);
    double sm = ekler(UT + r.f(Df::YabDilTaz));
    if (kt == KadroTipiDaimiIsci) {
        sm += aile;
        sm += cocukY;
    }
    if (m_ayar.SigKesEkTazEklensin) sm += r.f(Df::EkHizTaz);
    r.d(Df::SigMatrahi, sm);
    r.d(Df::SigKesMatrahi, sinirla(sm, 0, tavan));

    const Oranlar o = oranlar(m_ayar, r);
    r.d(Df::IkramMatrahi, r.f(Df::Ikramiye) + r.f(Df::EkOdeme));
    ikramiyeMatrahi(m_ayar, r, tavan);
    primler(m_ayar, r, o);
    issizlik(r);

    const bool aileVergili = m_ayar.AileYrdVergiKesilsin && muafKadro(kt);
    double dm = ekler(UT + r.f(Df::EkHizTaz) + r.f(Df::SendikaTaz) + r.f(Df::YabDilTaz));
    if (aileVergili) {
        dm += aile;
        dm += cocukY;
    }
    r.d(Df::DamgaMatrahi, dm);
    r.d(Df::DamgaVergisi, RD(dm * m_ayar.DamgaVergisiOrani));

    double gm = ekler(UT);
    if (aileVergili) {
        gm += aile;
        gm += cocukY;
    }
    r.d(Df::GvMatrahi, gm);
    if (p.f(Pr::VergiIndirimi) < 0) r.d(Df::GvIndirimi, gm);
    gelirVergisi(r);
    asgariUcretIstisnasi(r, -1);

    r.d(Df::Ozel1Kes, RD(p.f(Pr::Ozel1Kes)));
    r.d(Df::Ozel2Kes, RD(p.f(Pr::Ozel2Kes)));
    r.d(Df::Ozel3Kes, RD(p.f(Pr::Ozel3Kes)));
    r.d(Df::Ozel4Kes, RD(p.f(Pr::Ozel4Kes)));
    toplamlar(r);
    birikimler(r);
    if (r.f(Df::HakToplami) == 0 && r.f(Df::KesToplami) == 0) return false;
    yaz(r);
    return true;
}

bool THesapMotoru::IkramiyeHesapla() {
    const TKisi &p = *m_kisi;
    const int kt = p.i(Pr::KadroTipi);
    if (!aylikKadro(kt)) return false;
    const bool sozPerson = kt == KadroTipiSozPerson;
    const QDate T = m_tarih;
    const Donem d = sozPerson ? Donem{T, T.addMonths(1).addDays(-1)} : Donem{T.addMonths(-1).addDays(1), T};
    const QDate bas = p.t(Pr::GorBasTarihi);
    const QDate ayr = p.t(Pr::GorAyrTarihi);
    if (ayr.isValid() && ayr < d.c) return false;
    if (sozPerson && bas.isValid() && bas > d.c) return false;
    if (bas.isValid() && bas > d.e) return false;
    if (p.f(Pr::Ikramiye) == 0 && p.f(Pr::EkOdeme) == 0 && p.f(Pr::BayramParasi) == 0) return false;

    const int AGS = ayGun(m_ayar);
    TDefterSatiri r;
    basliklar(r, m_ay, true);
    tarihleriYaz(r, d);
    int b = donemGunleri(r, d, AGS);
    if (b >= m_tarih.daysInMonth() || b > AGS) b = AGS;
    int sg = b == AGS ? int(m_ayar.SigortaGunSayisi) : b;
    if (p.i(Pr::EksikGunSayisi) > 0) {
        sg = b - std::min(p.i(Pr::EksikGunSayisi), b);
        if (sg >= m_ayar.SigortaGunSayisi) sg = m_ayar.SigortaGunSayisi;
    }
    const double tavan = RD(m_ayar.SigUstSinir * sigortaOrani(m_ayar, sg));
    r.d(Df::UcretToplami, 0);

    const double AU = r.f(Df::AylikUcreti);
    r.d(Df::BayramParasi, RD(birimli(p.f(Pr::BayramParasi), AU)));
    r.d(Df::Ikramiye, RD(birimli(p.f(Pr::Ikramiye), AU)));
    if (p.f(Pr::Ikramiye) < 0) r.n(Df::IkramGunSayisi, int(std::abs(p.f(Pr::Ikramiye))));
    r.d(Df::EkOdeme, RD(birimli(p.f(Pr::EkOdeme), AU)));

    const double sm = r.f(Df::BayramParasi) + r.f(Df::Ikramiye) + r.f(Df::EkOdeme);
    r.d(Df::SigMatrahi, sm);
    r.d(Df::SigKesMatrahi, sinirla(sm, 0, tavan));
    const Oranlar o = oranlar(m_ayar, r);
    r.d(Df::IkramMatrahi, r.f(Df::SigKesMatrahi));
    ikramiyeMatrahi(m_ayar, r, tavan);
    primler(m_ayar, r, o);
    issizlik(r);
    sendikaKesintisi(r);
    besKesintisi(r);

    r.d(Df::DamgaMatrahi, sm);
    r.d(Df::DamgaVergisi, RD(sm * m_ayar.DamgaVergisiOrani));
    r.d(Df::GvMatrahi, sm);
    if (p.f(Pr::VergiIndirimi) < 0) r.d(Df::GvIndirimi, sm);
    gelirVergisi(r);
    asgariUcretIstisnasi(r, sg);

    r.d(Df::Ozel1Kes, RD(p.f(Pr::Ozel1Kes)));
    r.d(Df::Ozel2Kes, RD(p.f(Pr::Ozel2Kes)));
    r.d(Df::Ozel3Kes, RD(p.f(Pr::Ozel3Kes)));
    r.d(Df::Ozel4Kes, RD(p.f(Pr::Ozel4Kes)));
    toplamlar(r);
    icraVeNafaka(r, 2);
    birikimler(r);
    yaz(r);
    return true;
}

bool THesapMotoru::OzelOdenekHesapla() {
    const TKisi &p = *m_kisi;
    TDefterSatiri r;
    r.n(Df::IslemAyi, m_ay);
    r.n(Df::IslemTipi, m_tur);
    r.n(Df::KayitNo, p.i(Pr::KayitNo));
    r.n(Df::HesapAyi, m_ay);
    r.n(Df::KadroTipi, p.i(Pr::KadroTipi));
    r.n(Df::SigortaTipi, p.i(Pr::SigortaTipi));
    r.v[Df::PerAdi] = p.v[Pr::PerAdi];
    r.v[Df::Soyadi] = p.v[Pr::Soyadi];
    r.v[Df::Unvani] = p.v[Pr::Unvani];

    const double tavan = RD(m_ayar.SigUstSinir);
    const double oo = RD(m_ayar.OzelOdenekTutari);
    r.d(Df::OzelOdenek, oo);
    const double sm = m_ayar.OzelOdenektenSigKesilsin ? oo : 0.0;
    r.d(Df::SigMatrahi, sm);
    r.d(Df::SigKesMatrahi, sinirla(sm, 0, tavan));
    const Oranlar o = oranlar(m_ayar, r);
    r.d(Df::IkramMatrahi, 0);
    primler(m_ayar, r, o);

    r.d(Df::DamgaMatrahi, oo);
    r.d(Df::DamgaVergisi, RD(oo * m_ayar.DamgaVergisiOrani));
    r.d(Df::GvMatrahi, 0);
    if (p.f(Pr::VergiIndirimi) < 0) r.d(Df::GvIndirimi, 0);
    gelirVergisi(r);
    asgariUcretIstisnasi(r, -1);

    const double h = oo + r.f(Df::SigKesDevlet) + r.f(Df::IssizKesDevlet);
    const double k = r.f(Df::DamgaVergisi) + r.f(Df::GelirVergisi) + r.f(Df::SigKesTop) + r.f(Df::IssizKesTop);
    r.d(Df::HakToplami, h);
    r.d(Df::KesToplami, k);
    r.d(Df::NetOdenen, h - k);
    yaz(r);
    return true;
}

bool THesapMotoru::UcretHesapla() {
    const TKisi &p = *m_kisi;
    const TEkDersSatiri &ek = m_ekDers[p.ekDersTur];
    const int kt = p.i(Pr::KadroTipi);
    const int h = ek.v[0].toInt() + ek.v[2].toInt() + ek.v[4].toInt() + ek.v[6].toInt();
    if (h == 0) return false;
    if (m_ayar.EkDersEklensin && aylikKadro(kt)) return false;
    const Donem d{m_tarih.addMonths(-1).addDays(1), m_tarih};
    const QDate bas = p.t(Pr::GorBasTarihi);
    if (bas.isValid() && bas > d.e) return false;

    const int AGS = ayGun(m_ayar);
    const int S = m_ayar.SigortaGunSayisi;
    TDefterSatiri r;
    basliklar(r, m_ay, false);
    ekDersleri(r, &ek);
    r.d(Df::UcretToplami, r.f(Df::AylikTutari) + r.f(Df::EkDersTutari) + r.f(Df::EkUcret));
    const double UT = r.f(Df::UcretToplami);
    tarihleriYaz(r, d);
    int b = donemGunleri(r, d, AGS);
    if (b >= m_tarih.daysInMonth() || b > AGS) b = AGS;
    int w = b;
    if (p.i(Pr::EksikMesaiSayisi) > 0) w = b - std::min(p.i(Pr::EksikMesaiSayisi), b);

    // Insured days from the hours, or from the pay for lesson-paid teachers
    // when no hours make a day.
    const bool ucretli = kt == KadroTipiUcrOgrt || kt == KadroTipiUstaOgrt;
    const double l = (kt >= 0 && kt <= 5) ? m_ayar.GunlukSaat[kt] : 8.0;
    int a = 0;
    if (l != 0) {
        a = int(YukariYuvarla(m_ayar, r.i(Df::EkDersSaati) / l, 0));
    } else if (ucretli) {
        const double gunluk = S > 0 ? m_ayar.SigAltSinir / S : 0.0;
        a = gunluk > 0 ? int(RD(UT / gunluk)) : 0;
        if (a < 1 && UT != 0) a = 1;
    }
    if (b < AGS && a > b) a = b;
    if (a > S) a = S;
    const int g0 = std::min(std::max(0, p.i(Pr::EksikGunSayisi)), a);
    a -= g0;
    int g = b - a;
    if (a >= S) {
        a = S;
        g = 0;
    }
    if (!ucretli) g = 0;
    r.n(Df::IsGunuSayisi, w);
    r.n(Df::SigGunSayisi, a);
    r.n(Df::EksikGunSayisi, g);

    const double taban = S > 0 ? RD(m_ayar.SigAltSinir / S * a) : 0.0;
    const double tavan = a == 0 ? UT : (S > 0 ? RD(m_ayar.SigUstSinir / S * a) : 0.0);
    r.d(Df::SigMatrahi, UT);
    r.d(Df::SigKesMatrahi, sinirla(UT, taban, tavan));
    const Oranlar o = oranlar(m_ayar, r);
    r.d(Df::IkramMatrahi, r.f(Df::Ikramiye) + r.f(Df::EkOdeme));
    if (a == S)
        r.n(Df::EksikGunNedeni, 0);
    else
        r.v[Df::EksikGunNedeni] = p.v[Pr::EksikGunNedeni];
    primler(m_ayar, r, o);
    issizlik(r);
    besKesintisi(r);

    r.d(Df::DamgaMatrahi, UT);
    damgaIndirimi(r);
    r.d(Df::DamgaVergisi, RD(r.f(Df::DamgaMatrahi) * m_ayar.DamgaVergisiOrani));
    r.d(Df::GvMatrahi, UT);
    const double vi = p.f(Pr::VergiIndirimi);
    r.d(Df::GvIndirimi, vi < 0 ? UT : m_ayar.GvIndirimTutari + RD(vi));
    gelirVergisi(r);
    asgariUcretIstisnasi(r, a);

    // Refund through wages, for post types not paid by the month; the month
    // whose monthly refund is set off depends on the day of payment.
    if (m_iadeBekleyen.v[Vi::GvIadesiVar].toBool() && !aylikKadro(kt)) {
        vergiIadesiUygula(r, Vi::Aylik, Vi::Ucret);
    }

    r.d(Df::Ozel3Kes, RD(ek.v[8].toDouble()));
    r.d(Df::Ozel4Kes, RD(ek.v[9].toDouble()));
    toplamlar(r);
    icraVeNafaka(r, 1);
    m_kisiMatrahi += r.f(Df::GvMatrahi);
    yaz(r);
    return true;
}
