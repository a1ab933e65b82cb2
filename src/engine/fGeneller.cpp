/*
 * Holds the rounding and income-tax settings as plain globals, plus the routines that read them on
 * every call. Yuvarla and YukariYuvarla scale by a power of ten chosen from the sign of the
 * precision. DilimliVergi spreads an amount over the four bracket limits. The name functions turn
 * an enum ordinal into its display string, or into an empty string when the ordinal is out of
 * range.
 */
#include "engine/fGeneller.h"

#include <algorithm>
#include <cmath>

#include "components/Globals.h"

namespace {
// Indexed by the magnitude of a precision, 0 to 8. Kuvvet clamps to EnBuyukHane, so the index
// never passes the last entry.
constexpr qint32 OnunKuvvetleri[EnBuyukHane + 1] = {1,      10,      100,      1000,     10000,
                                                    100000, 1000000, 10000000, 100000000};

// Power of ten of a precision's magnitude; magnitudes above 8 use 8.
double Kuvvet(qint32 h) {
    // The value is widened to 64 bits before llabs, so even the most negative qint32 negates
    // without overflow. For example, h = -2 gives m = 2 and a power of 100.
    const qint64 m = std::min<qint64>(std::llabs(static_cast<qint64>(h)), EnBuyukHane);
    return static_cast<double>(OnunKuvvetleri[m]);
}

QString adiVeya(const QStringList &list, int ordinal) {
    // Negative ordinals and ordinals at or past the list size give an empty string. For example,
    // KadroTipiAdi(7) returns empty.
    return ordinal >= 0 && ordinal < list.size() ? list.at(ordinal) : QString();
}
}  // namespace

const QStringList &KadroTipiAdlari() {
    // The list is built once on first use, and the returned reference stays valid for the life of
    // the program.
    static const QStringList l = {QStringLiteral("Sözleş.Memur"),  QStringLiteral("Sözleş.Personel"),
                                  QStringLiteral("Ücretli Öğrt."), QStringLiteral("Usta Öğretici"),
                                  QStringLiteral("Sözleş. İşçi"),  QStringLiteral("Daimi İşçi"),
                                  QStringLiteral("Hepsi")};
    return l;
}
const QStringList &IslemTipiAdlari() {
    static const QStringList l = {QStringLiteral("Vergi İadesi"), QStringLiteral("Günlük Ücret"),
                                  QStringLiteral("Aylık Ücret"),  QStringLiteral("Aylık Farkı"),
                                  QStringLiteral("Ders Ücreti"),  QStringLiteral("Özel Ödenek"),
                                  QStringLiteral("Ek Ödemeler")};
    return l;
}
const QStringList &SigortaTipiAdlari() {
    static const QStringList l = {QStringLiteral("Normal"), QStringLiteral("Emekli"),
                                  QStringLiteral("Sig.Yok"), QStringLiteral("Hepsi")};
    return l;
}
const QStringList &ListeTipiAdlari() {
    static const QStringList l = {QStringLiteral("Kalıcı"), QStringLiteral("Deneme")};
    return l;
}
QString KadroTipiAdi(int o) { return adiVeya(KadroTipiAdlari(), o); }
QString IslemTipiAdi(int o) { return adiVeya(IslemTipiAdlari(), o); }
QString SigortaTipiAdi(int o) { return adiVeya(SigortaTipiAdlari(), o); }
QString ListeTipiAdi(int o) { return adiVeya(ListeTipiAdlari(), o); }

qint32 YuvarlamaHanesi = -2;
double YuvarlamaPayi = 0.5;
double YukariYuvarlamaEsigi = 0.0;

// While every limit and rate is 0, DilimliVergi returns 0 for any input: the whole amount falls
// into the top portion and is multiplied by a rate of 0.
double VergiDilimSiniri1 = 0;
double VergiDilimSiniri2 = 0;
double VergiDilimSiniri3 = 0;
double VergiDilimSiniri4 = 0;
double VergiOrani1 = 0;
double VergiOrani2 = 0;
double VergiOrani3 = 0;
double VergiOrani4 = 0;
double VergiOrani5 = 0;

qint32 HaneSinirla(qint64 hane) {
    // Out-of-range precisions snap to the nearest end, for example 12 becomes 8 and -20 becomes
    // -8.
    return static_cast<qint32>(std::clamp<qint64>(hane, -EnBuyukHane, EnBuyukHane));
}

// Plain double arithmetic on purpose: 1.005 rounds to 1.00 because
// 1.005 * 100 is 100.4999... in base 2. The ledger depends on exactly this.
double Yuvarla(double x, qint32 h) {
    // Example at h = -2: 12.346 × 100 + 0.5 = 1235.1, which truncates to 1235 and gives 12.35. At
    // h = 2: 1250 / 100 + 0.5 = 13, which gives 1300.
    const double p = Kuvvet(h);
    // Truncation goes toward zero, so negatives move up: -12.346 gives -1234.6 + 0.5 = -1234.1,
    // which truncates to -1234 and gives -12.34.
    if (h < 0) return std::trunc(x * p + YuvarlamaPayi) / p;
    return std::trunc(x / p + YuvarlamaPayi) * p;
}

double TutarYuvarla(double x) { return Yuvarla(x, YuvarlamaHanesi); }

double YukariYuvarla(double x, qint32 h) {
    const double p = Kuvvet(h);
    const double y = h < 0 ? x * p : x / p;
    // With the default threshold of 0, any positive fraction goes up: 2.341 at h = -2 gives 234.1,
    // which becomes 235 and then 2.35. For a negative x the fraction is never positive, so the
    // value only truncates.
    const double tam = (y - std::trunc(y) > YukariYuvarlamaEsigi) ? std::trunc(y + 1) : std::trunc(y);
    return h < 0 ? tam / p : tam * p;
}

double DilimliVergi(double oncekiMatrah, double matrah) {
    // A negative amount already taxed counts as none.
    const double a = oncekiMatrah < 0 ? 0 : oncekiMatrah;
    double b = matrah;
    // Brackets are filled from the top down; each portion shrinks the rest.
    auto dilim = [&](double sinir) {
        // The test reads the current b, so earlier calls narrow later ones. Example with limits
        // 10000, 20000, 30000, 40000, a = 15000 and b = 10000: the 20000 limit takes 5000, then
        // the 10000 limit takes min(10000, 5000) = 5000, and b ends at 0.
        if (b > 0 && a + b > sinir) {
            const double p = std::min(a + b - sinir, b);
            b -= p;
            return p;
        }
        return 0.0;
    };
    // The order must run from the highest limit down. Each call shrinks b, and the lower brackets
    // only get what is left.
    const double p5 = dilim(VergiDilimSiniri4);
    const double p4 = dilim(VergiDilimSiniri3);
    const double p3 = dilim(VergiDilimSiniri2);
    const double p2 = dilim(VergiDilimSiniri1);
    // Whatever remains lies below the first limit and is taxed at VergiOrani1.
    const double p1 = b > 0 ? b : 0.0;
    return p1 * VergiOrani1 + p2 * VergiOrani2 + p3 * VergiOrani3 + p4 * VergiOrani4 + p5 * VergiOrani5;
}

bool CocukBuyukMu(const QDate &dogumTarihi) {
    const QDate islem = Globals::IslemTarihi.date();
    // An empty birth date reads as the zero date of the old data and so as big.
    if (!dogumTarihi.isValid()) return true;
    // The year difference is reduced by one when the birthday has not come yet this year. For
    // someone born on day 10 of month 5, checked on day 9 of month 5 six years later, the age is 6
    // - 1 = 5, which returns false. For a birth date of 29 February, in a non-leap year the age
    // only rises on 1 March.
    int yas = islem.year() - dogumTarihi.year();
    if (islem.month() < dogumTarihi.month() ||
        (islem.month() == dogumTarihi.month() && islem.day() < dogumTarihi.day()))
        --yas;
    return yas >= CocukYasSiniri;
}

// QDate::month gives 1 to 12, or 0 for an invalid date.
quint16 TarihinAyi(const QDate &tarih) { return static_cast<quint16>(tarih.month()); }
