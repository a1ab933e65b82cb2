#include "components/Yuvarlama.h"

#include <cmath>
#include <limits>

namespace {
constexpr qint64 EnBuyukTam = std::numeric_limits<qint64>::max() / 4;

// The binary residue a chain of payroll operations leaves is a few hundred
// units in the last place at most; a quotient that is no eight-decimal
// number lies at least a twelfth of 10⁻⁸ away from one.
constexpr double GoreceliPay = 0x1p-44;

qint64 isaret(qint64 n) { return n < 0 ? -1 : 1; }

// Nearest whole of a / b, half away from zero, b > 0.
qint64 enYakin(qint64 a, qint64 b) { return isaret(a) * ((std::llabs(a) + b / 2) / b); }

double ikiliYuvarla(double x, qint32 h, double pay) {
    const double p = HaneKuvveti(h);
    if (h < 0) return std::trunc(x * p + pay) / p;
    return std::trunc(x / p + pay) * p;
}
}  // namespace

std::optional<qint64> KesinOndalik(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const double s = x * static_cast<double>(OndalikOlcek);
    if (std::fabs(s) >= static_cast<double>(EnBuyukTam)) return std::nullopt;
    const double r = std::round(s);
    if (std::fabs(s - r) > std::max(std::fabs(s) * GoreceliPay, 1e-6)) return std::nullopt;
    return static_cast<qint64>(r);
}

qint64 Ondalik(double x) {
    if (const auto n = KesinOndalik(x)) return *n;
    if (!std::isfinite(x)) return 0;
    const double s = x * static_cast<double>(OndalikOlcek);
    return static_cast<qint64>(std::clamp(std::round(s), -double(EnBuyukTam), double(EnBuyukTam)));
}

double OndalikDegeri(qint64 n) {
    // One correctly rounded division: the nearest double while |n| < 2⁵³.
    return static_cast<double>(n) / static_cast<double>(OndalikOlcek);
}

namespace {
// Whole part (toward zero) of (n × 10⁻⁸ at precision h) plus the offset, in
// units of the precision.
qint64 yuvarlaBirim(qint64 n, qint32 h, qint64 pay) {
    if (h < 0) {
        // y = x × P + pay, in 10⁻⁸: n × P + pay = bolum × 10⁸ + f with
        // n = bolum × U + kalan, U × P = 10⁸; |kalan × P| < 10⁸, so nothing
        // overflows.
        const qint64 u = OnunKuvveti(EnBuyukHane + h);
        const qint64 bolum = n / u, kalan = n % u;
        const qint64 f = kalan * OnunKuvveti(h) + pay;
        // f = g × 10⁸ + r with 0 ≤ r < 10⁸.
        qint64 g = f / OndalikOlcek, r = f % OndalikOlcek;
        if (r < 0) r += OndalikOlcek, --g;
        const qint64 w = bolum + g;
        return (w >= 0 || r == 0) ? w : w + 1;
    }
    // y = x ÷ P + pay = (n + pay × P) ÷ (10⁸ × P); integer division cuts toward zero.
    const qint64 p = OnunKuvveti(h);
    return (n + pay * p) / (OndalikOlcek * p);
}
}  // namespace

qint64 OndalikYuvarla(qint64 n, qint32 h, qint64 pay) {
    h = HaneSinirla(h);
    const qint64 w = yuvarlaBirim(n, h, pay);
    return h < 0 ? w * OnunKuvveti(EnBuyukHane + h) : w * OndalikOlcek * OnunKuvveti(h);
}

double Yuvarla(double x, qint32 h, double pay) {
    h = HaneSinirla(h);
    const auto n = KesinOndalik(x);
    if (!n || std::llabs(*n) > EnBuyukTam / 2) return ikiliYuvarla(x, h, pay);
    const qint64 w = yuvarlaBirim(*n, h, Ondalik(pay));
    return h < 0 ? static_cast<double>(w) / HaneKuvveti(h) : static_cast<double>(w) * HaneKuvveti(h);
}

double YukariYuvarla(double x, qint32 h, double esik) {
    h = HaneSinirla(h);
    const auto n = KesinOndalik(x);
    const double p = HaneKuvveti(h);
    if (!n) {
        const double y = h < 0 ? x * p : x / p;
        const double t = (y - std::trunc(y) > esik) ? std::trunc(y + 1) : std::trunc(y);
        return h < 0 ? t / p : t * p;
    }
    // y = n ÷ D with D the 10⁻⁸ count of one unit of the precision.
    const qint64 d = h < 0 ? OnunKuvveti(EnBuyukHane + h) : OndalikOlcek * OnunKuvveti(h);
    const qint64 butun = *n / d, kesir = *n % d;
    // kesir ÷ D > esik, with esik in 10⁻⁸: kesir × 10⁸ > esik × D, scaled down
    // by the common power of ten so that nothing overflows.
    const qint64 e = Ondalik(esik);
    const bool yukari = h < 0 ? kesir * OnunKuvveti(h) > e : kesir > e * OnunKuvveti(h);
    // The whole part of y + 1 is butun + 1 unless y + 1 crosses zero.
    qint64 w = butun;
    if (yukari) w = (*n + d) / d;
    return h < 0 ? static_cast<double>(w) / p : static_cast<double>(w) * p;
}

double EnYakinaYuvarla(double x, qint32 h) {
    h = HaneSinirla(h);
    const double p = HaneKuvveti(h);
    if (const auto n = KesinOndalik(x)) {
        if (h < 0) return static_cast<double>(enYakin(*n, OnunKuvveti(EnBuyukHane + h))) / p;
        return static_cast<double>(enYakin(*n, OndalikOlcek * OnunKuvveti(h))) * p;
    }
    return h < 0 ? std::round(x * p) / p : std::round(x / p) * p;
}

qint64 OndalikBirim(double x, int ondalik) {
    ondalik = std::clamp(ondalik, 0, EnBuyukHane);
    if (const auto n = KesinOndalik(x)) return enYakin(*n, OnunKuvveti(EnBuyukHane - ondalik));
    if (!std::isfinite(x)) return 0;
    return std::llround(x * HaneKuvveti(ondalik));
}

qint64 KurusOrani(qint64 kurus, qint64 pay, qint64 payda) { return enYakin(kurus * pay, payda); }

bool KurusMu(double x) {
    const auto n = KesinOndalik(x);
    return n && *n % (OndalikOlcek / 100) == 0;
}

double OranDuzelt(double x) { return static_cast<double>(OndalikBirim(x, 6)) / 1e6; }

QString BirimMetni(qint64 birim, int ondalik, QChar ondalikIsareti, QChar binlik) {
    ondalik = std::clamp(ondalik, 0, EnBuyukHane);
    const bool eksi = birim < 0;
    QString rakam = QString::number(eksi ? -birim : birim);
    if (rakam.size() <= ondalik) rakam = QString(ondalik + 1 - rakam.size(), u'0') + rakam;
    const QString butun = rakam.left(rakam.size() - ondalik);
    QString sonuc;
    for (qsizetype i = 0; i < butun.size(); ++i) {
        if (!binlik.isNull() && i > 0 && (butun.size() - i) % 3 == 0) sonuc += binlik;
        sonuc += butun[i];
    }
    if (ondalik > 0) sonuc += ondalikIsareti + rakam.right(ondalik);
    return eksi ? u'-' + sonuc : sonuc;
}
