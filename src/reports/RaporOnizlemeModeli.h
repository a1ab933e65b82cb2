#pragma once
// What the preview keeps of a laid-out report and does with it apart from
// drawing: the pages, search over their texts and the zoom steps.
#include <QString>
#include <vector>

#include "reports/RaporDizgi.h"

struct TBulunan {
    int sayfa = -1;  // 0-based
    int oge = -1;    // index into the page's items
    bool gecerli() const { return sayfa >= 0; }
};

class TOnizlemeModeli {
public:
    // Lays the report out once and keeps its pages: a page is only boxes
    // and short texts, so even 10 000 rows stay a few dozen MiB, and paging
    // or searching never lays out again. False with a Turkish message.
    bool Diz(const TRaporSablonu &sablon, const TRaporVerisi &veri, IMetinOlcer &olcer, QString &hata);

    int SayfaSayisi() const { return static_cast<int>(m_sayfalar.size()); }
    const TSayfa &Sayfa(int i) const { return m_sayfalar[static_cast<size_t>(i)]; }  // 0-based
    const TDizgiSonucu &Sonuc() const { return m_sonuc; }

    // The next item after `sonraki` (or the first one from the start) whose
    // text holds `aranan`, ignoring Turkish case; wraps round at the end.
    // Invalid when nothing matches.
    TBulunan Bul(const QString &aranan, const TBulunan &sonraki = {}) const;
    // Every page (0-based) holding the text, in order.
    std::vector<int> BulunanSayfalar(const QString &aranan) const;

    // Zoom in percent: the next step up or down from any value.
    static const std::vector<int> &Olcekler();
    static int BirSonrakiOlcek(int yuzde);
    static int BirOncekiOlcek(int yuzde);
    // The percentage at which a page of `sayfaPt` width (height) fills a
    // view of `alanPx` at `dpi` screen pixels per inch.
    static int GenisligeSigan(double sayfaGenislikPt, double alanGenislikPx, double dpi);
    static int SayfayaSigan(double sayfaGenislikPt, double sayfaYukseklikPt, double alanGenislikPx,
                            double alanYukseklikPx, double dpi);

private:
    bool OgeTutar(const TSayfaOgesi &o, const QString &aranan) const;
    std::vector<TSayfa> m_sayfalar;
    TDizgiSonucu m_sonuc;
};
