/*
 * Keeps laid-out report pages in memory for a preview, finds text on them and works out zoom
 * steps. Diz collects every page from RaporDiz and replaces the stored pages only when layout
 * succeeds. Bul and BulunanSayfalar both match items through OgeTutar, which compares lowercased
 * text and reads HTML items as plain text. Zoom levels come from one fixed list, and the fit
 * functions clamp their results to its ends.
 */
#include "reports/RaporOnizlemeModeli.h"

#include <algorithm>
#include <cmath>

#include "components/LibDovrik.h"
#include "reports/RaporDisaAktar.h"

// The receiver always returns true, so layout runs to the end. On failure the earlier pages and
// result stay.
bool TOnizlemeModeli::Diz(const TRaporSablonu &sablon, const TRaporVerisi &veri, IMetinOlcer &olcer, QString &hata) {
    std::vector<TSayfa> sayfalar;
    TDizgiSonucu sonuc;
    const auto ver = [&](const TSayfa &s) {
        sayfalar.push_back(s);
        sayfalar.back().ogeler.shrink_to_fit();
        return true;
    };
    if (!RaporDiz(sablon, veri, olcer, ver, &sonuc, hata)) return false;
    m_sayfalar = std::move(sayfalar);
    m_sonuc = std::move(sonuc);
    return true;
}

// Only text and HTML items can match; aranan must already be lowercased and trimmed.
bool TOnizlemeModeli::OgeTutar(const TSayfaOgesi &o, const QString &aranan) const {
    if (o.tur == TSayfaOgesi::Metin) return LibDovrik::KucukHarfMetin(o.metin).contains(aranan);
    if (o.tur == TSayfaOgesi::Html) return LibDovrik::KucukHarfMetin(HtmlDuzMetin(o.metin)).contains(aranan);
    return false;
}

TBulunan TOnizlemeModeli::Bul(const QString &aranan, const TBulunan &sonraki) const {
    const QString a = LibDovrik::KucukHarfMetin(aranan.trimmed());
    const int n = SayfaSayisi();
    if (a.isEmpty() || n == 0) return {};
    // Resumes just after the last hit; the page is clamped in case the page count has changed
    // since.
    int sayfa = sonraki.gecerli() ? std::clamp(sonraki.sayfa, 0, n - 1) : 0;
    int oge = sonraki.gecerli() ? sonraki.oge + 1 : 0;
    // One full round over the pages; the start page is looked at again from
    // its top last, so that a single hit is found again.
    for (int adim = 0; adim <= n; ++adim) {
        const auto &ogeler = m_sayfalar[static_cast<size_t>(sayfa)].ogeler;
        for (int i = oge; i < static_cast<int>(ogeler.size()); ++i)
            if (OgeTutar(ogeler[static_cast<size_t>(i)], a)) return {sayfa, i};
        sayfa = (sayfa + 1) % n;
        oge = 0;
    }
    return {};
}

// Each page is listed at most once, in order, however many items on it match.
std::vector<int> TOnizlemeModeli::BulunanSayfalar(const QString &aranan) const {
    const QString a = LibDovrik::KucukHarfMetin(aranan.trimmed());
    std::vector<int> out;
    if (a.isEmpty()) return out;
    for (int s = 0; s < SayfaSayisi(); ++s)
        for (const auto &o : m_sayfalar[static_cast<size_t>(s)].ogeler)
            if (OgeTutar(o, a)) {
                out.push_back(s);
                break;
            }
    return out;
}

const std::vector<int> &TOnizlemeModeli::Olcekler() {
    static const std::vector<int> adimlar = {25, 50, 75, 100, 125, 150, 200, 300, 400};
    return adimlar;
}

// The next step strictly above yuzde, or 400 at the top: 110 gives 125 and 400 gives 400.
int TOnizlemeModeli::BirSonrakiOlcek(int yuzde) {
    for (int a : Olcekler())
        if (a > yuzde) return a;
    return Olcekler().back();
}

// The step strictly below yuzde, or 25 at the bottom: 110 gives 100.
int TOnizlemeModeli::BirOncekiOlcek(int yuzde) {
    const auto &o = Olcekler();
    for (auto it = o.rbegin(); it != o.rend(); ++it)
        if (*it < yuzde) return *it;
    return o.front();
}

namespace {
// Rounds down, then clamps to 25–400.
int Sinirla(double yuzde) {
    return std::clamp(static_cast<int>(std::floor(yuzde)), TOnizlemeModeli::Olcekler().front(),
                      TOnizlemeModeli::Olcekler().back());
}
}  // namespace

// Page pixels are points times dpi/72. Example: 595.276 pt at 96 dpi is about 793.7 px, so a 600
// px area gives 75.6, which becomes 75.
int TOnizlemeModeli::GenisligeSigan(double sayfaGenislikPt, double alanGenislikPx, double dpi) {
    if (sayfaGenislikPt <= 0 || dpi <= 0) return 100;
    return Sinirla(100.0 * alanGenislikPx / (sayfaGenislikPt * dpi / 72.0));
}

// The smaller of the width-fit and height-fit percentages, so the whole page is visible.
int TOnizlemeModeli::SayfayaSigan(double sayfaGenislikPt, double sayfaYukseklikPt, double alanGenislikPx,
                                  double alanYukseklikPx, double dpi) {
    if (sayfaYukseklikPt <= 0 || dpi <= 0) return 100;
    return std::min(GenisligeSigan(sayfaGenislikPt, alanGenislikPx, dpi),
                    Sinirla(100.0 * alanYukseklikPx / (sayfaYukseklikPt * dpi / 72.0)));
}
