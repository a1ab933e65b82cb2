/*
 * Lays a report out on A4 pages in points. Hazirla fixes fonts, page geometry and column
 * positions, resolves field names and reserves room for the page foot; Calis then walks the data
 * rows, writing group headings and group totals, placing or splitting rows, and closing each page
 * with its page sum, carried sum, footer band and page number. RaporDiz runs Calis twice on one
 * Dizici: the first run has no receiver, so Ekle drops every item and only the page count is
 * learned; the second run knows that count for "Sayfa n / m" and hands each page over. Amounts are
 * summed as qint64 whole units into page, group and grand accumulators.
 */
#include "reports/RaporDizgi.h"

#include <kainjow/mustache.hpp>
#include <memory>

#include "reports/SinirliMustache.h"

namespace km = kainjow::mustache;

namespace {
constexpr double kBosluk = 2.0;  // pt of padding inside a cell

std::string Std(const QString &s) { return s.toStdString(); }

// Default formatting, used both for mustache data and for comparing group values.
QString Metinle(const QVariant &v) { return DegerBicimle(v, TBicim{}); }

// The layout of one report. It runs twice: once to count the pages for
// "Sayfa n / m", then to hand them over; both runs measure the same.
class Dizici {
public:
    // Hazirla must succeed before Calis is used; Calis resets its own state, so it can run more
    // than once.
    Dizici(const TRaporSablonu &s, const TRaporVerisi &v, IMetinOlcer &o)
        : m_s(s), m_veri(v), m_tablo(v.Tablo(s.veriKumesi)), m_o(o) {}

    bool Hazirla(QString &hata);
    bool Calis(int sayfaSayisi, const std::function<bool(const TSayfa &)> *ver);
    // Current page number; after a full run it is the page count, which RaporDiz reads between the
    // two runs.
    int sayfa = 0;
    // Running grand total per summed column in whole units; it also feeds the carried rows and is
    // read by RaporDiz after the last run.
    std::vector<qint64> genel;

private:
    // x and w are in points. alan is the data column index, or -1 when the column is a mustache
    // template held in ifade. toplamSira indexes the per-sum vectors, or is -1 for columns that
    // are not summed.
    struct Kolon {
        double x = 0, w = 0;
        int alan = -1;
        std::unique_ptr<km::mustache> ifade;
        int toplamSira = -1;
    };
    // A row ready to place: wrapped lines per cell, and for summed columns
    // their whole units.
    struct Satir {
        std::vector<QStringList> hucreler;
        std::vector<qint64> tutarlar;
        // Lines times m_satirH plus padding above and below.
        double yukseklik = 0;
    };

    void SatirHazirla(qsizetype i, Satir &satir);
    QStringList Sar(const QString &metin, double genislik, const TYazitipi &y);
    void YeniSayfa();
    bool SayfaBitir(bool son);
    void SatirKoy(const Satir &satir, int ilkSatir, int satirAdedi, bool tutarlarla);
    void SatirYerlestir(const Satir &satir);
    void ToplamSatiri(const QString &etiket, const std::vector<qint64> &tutarlar, bool kalin);
    double HtmlKoy(const QString &html, double minYukseklik, bool olc);
    double BantYuksekligi(const TRaporBandi &b);
    void BantKoy(const TRaporBandi &b);
    QString Doldur(const QString &sablon, qsizetype satir);
    km::data SatirVerisi(qsizetype satir, bool degiskenler = false);
    void Ekle(TSayfaOgesi::Tur tur, const QRectF &r, const QString &metin = {}, THiza hiza = THiza::Sol,
              bool kalin = false, double punto = 0);
    // Whether h more points still fit above the reserved page foot; the 0.001 absorbs rounding.
    bool Sigar(double h) const { return m_y + h <= m_alt + 0.001; }
    double ToplamSatiriYuksekligi() const { return m_satirH + 2 * kBosluk; }

    const TRaporSablonu &m_s;
    const TRaporVerisi &m_veri;
    const TRaporTablosu &m_tablo;
    IMetinOlcer &m_o;
    std::vector<Kolon> m_kolonlar;
    // -1 means the report is not grouped.
    int m_grupAlani = -1;
    int m_toplamAdedi = 0;
    int m_ilkToplamKolonu = -1;
    TYazitipi m_yazi, m_kalin;
    double m_satirH = 0;
    // m_alt is the lowest y for body content; the m_altlikH points below it are kept for the page
    // foot.
    double m_sayfaW = 0, m_sayfaH = 0, m_sol = 0, m_ust = 0, m_genislik = 0, m_alt = 0, m_altlikH = 0;
    double m_y = 0;
    double m_govdeBasi = 0;  // where rows start on this page
    // True while nothing has been placed below the headings on this page. A page break is skipped
    // then, because a new page would offer no more room.
    bool Taze() const { return m_y <= m_govdeBasi + 0.001; }
    int m_sayfaSayisi = 0;
    // Null in the counting run, which makes Ekle and the width-based font shrinking do nothing.
    const std::function<bool(const TSayfa &)> *m_ver = nullptr;
    bool m_durdu = false;
    TSayfa m_sayfa;
    std::vector<qint64> m_sayfaTop, m_grupTop;
    // First data row of the current group, or -1; bands are filled with that row's values.
    qsizetype m_grupSatiri = -1;
};

// Widths example: portrait A4 is 595.276 pt wide; with 10 mm margins (28.35 pt each) m_genislik is
// about 538.58 pt. Columns totalling 200 mm (566.93 pt) get olcek about 0.95, so every column
// shrinks by that factor.
bool Dizici::Hazirla(QString &hata) {
    m_yazi = TYazitipi{m_s.yaziTipi, m_s.punto, false};
    m_kalin = m_yazi;
    m_kalin.kalin = true;
    m_satirH = m_o.SatirYuksekligi(m_yazi);
    m_sayfaW = m_s.yatay ? A4Uzun : A4Kisa;
    m_sayfaH = m_s.yatay ? A4Kisa : A4Uzun;
    m_sol = MmNokta(m_s.solKenar);
    m_ust = MmNokta(m_s.ustKenar);
    m_genislik = m_sayfaW - m_sol - MmNokta(m_s.sagKenar);
    double toplamW = 0;
    for (const auto &k : m_s.kolonlar) toplamW += MmNokta(k.genislik);
    // Columns wider than the paper shrink together rather than run off it.
    const double olcek = toplamW > m_genislik ? m_genislik / toplamW : 1.0;
    double x = m_sol;
    for (int i = 0; i < m_s.kolonlar.size(); ++i) {
        const auto &k = m_s.kolonlar[i];
        Kolon c;
        c.x = x;
        c.w = MmNokta(k.genislik) * olcek;
        x += c.w;
        // A field holding "{{" is a template over the row's values; escaping is turned off so
        // values come out as they are. Any other field must name a data column, or the template is
        // rejected.
        if (k.alan.contains(u"{{")) {
            c.ifade = std::make_unique<km::mustache>(Std(k.alan));
            c.ifade->set_custom_escape([](const std::string &t) { return t; });
        } else {
            c.alan = m_tablo.KolonNo(k.alan);
            if (c.alan < 0) {
                hata = QStringLiteral("Rapor şablonu hatalı: %1. kolonun alanı \"%2\" %3 veri kümesinde yok")
                           .arg(i + 1)
                           .arg(k.alan, m_s.veriKumesi);
                return false;
            }
        }
        // Summed columns are numbered in column order, and the first one is remembered as the
        // place where total labels end.
        if (k.toplam) {
            c.toplamSira = m_toplamAdedi++;
            if (m_ilkToplamKolonu < 0) m_ilkToplamKolonu = i;
        }
        m_kolonlar.push_back(std::move(c));
    }
    if (!m_s.grupAlani.isEmpty()) {
        m_grupAlani = m_tablo.KolonNo(m_s.grupAlani);
        if (m_grupAlani < 0) {
            hata = QStringLiteral("Rapor şablonu hatalı: grup alanı \"%1\" %2 veri kümesinde yok")
                       .arg(m_s.grupAlani, m_s.veriKumesi);
            return false;
        }
    }
    // The foot of every page: page sum, carried sum, the footer band and the
    // page number.
    m_altlikH = m_satirH + kBosluk;
    // Example: with m_satirH 10 the page number takes 12 pt and the two total rows (page sum and
    // carried sum, 14 pt each) bring it to 40 pt, plus the footer band. SayfaBitir fills exactly
    // this space.
    if (m_toplamAdedi > 0) m_altlikH += 2 * ToplamSatiriYuksekligi();
    if (!m_s.sayfaAltligi.bos()) m_altlikH += BantYuksekligi(m_s.sayfaAltligi);
    m_alt = m_sayfaH - MmNokta(m_s.altKenar) - m_altlikH;
    return true;
}

// Works per '\n' paragraph; a paragraph that fits is kept whole, empty ones included. Longer
// paragraphs are filled word by word, so runs of spaces collapse to one. w never drops below 1 pt.
QStringList Dizici::Sar(const QString &metin, double genislik, const TYazitipi &y) {
    QStringList satirlar;
    const double w = std::max(genislik - 2 * kBosluk, 1.0);
    for (const QString &paragraf : metin.split(u'\n')) {
        if (m_o.Genislik(paragraf, y) <= w) {
            satirlar << paragraf;
            continue;
        }
        QString satir;
        for (QString kelime : paragraf.split(u' ', Qt::SkipEmptyParts)) {
            const QString aday = satir.isEmpty() ? kelime : satir + u' ' + kelime;
            if (m_o.Genislik(aday, y) <= w) {
                satir = aday;
                continue;
            }
            if (!satir.isEmpty()) satirlar << satir;
            // A word longer than the cell is broken by letters.
            while (m_o.Genislik(kelime, y) > w && kelime.size() > 1) {
                // Looks for the longest prefix that fits, but takes at least one letter, so the
                // loop always moves on even in a very narrow cell.
                qsizetype n = kelime.size() - 1;
                while (n > 1 && m_o.Genislik(kelime.left(n), y) > w) --n;
                satirlar << kelime.left(n);
                kelime = kelime.mid(n);
            }
            // What is left of a broken word starts the next line.
            satir = kelime;
        }
        satirlar << satir;
    }
    return satirlar;
}

// A template column yields text and a data column its stored value. A summed column's value is
// turned into whole units with that column's decimals, then formatted for display. Height example:
// cells of 1, 3 and 2 lines with m_satirH 10 give 3*10 + 4 = 34 pt.
void Dizici::SatirHazirla(qsizetype i, Satir &satir) {
    satir.hucreler.assign(m_kolonlar.size(), {});
    satir.tutarlar.assign(static_cast<size_t>(m_toplamAdedi), 0);
    int enCok = 1;
    for (size_t c = 0; c < m_kolonlar.size(); ++c) {
        const auto &k = m_kolonlar[c];
        const auto &tanim = m_s.kolonlar[static_cast<qsizetype>(c)];
        QVariant deger;
        if (k.ifade) {
            deger = QString::fromStdString(SinirliDoldur(*k.ifade, SatirVerisi(i)));
        } else {
            deger = m_tablo.Deger(i, k.alan);
        }
        if (k.toplamSira >= 0) {
            const double d = deger.toDouble();
            satir.tutarlar[static_cast<size_t>(k.toplamSira)] = OndalikBirim(d, tanim.bicim.ondalik);
        }
        const QString metin = DegerBicimle(deger, tanim.bicim);
        // Numbers stay on one line; they shrink instead of wrapping.
        satir.hucreler[c] = tanim.bicim.sayisal() ? QStringList{metin} : Sar(metin, k.w, m_yazi);
        enCok = std::max(enCok, static_cast<int>(satir.hucreler[c].size()));
    }
    satir.yukseklik = enCok * m_satirH + 2 * kBosluk;
}

// With degiskenler the report variables plus SayfaNo and SayfaSayisi are added; column templates
// get only the row. A row index outside the table, such as -1, adds no row values. Every value is
// formatted as text with the default format.
km::data Dizici::SatirVerisi(qsizetype satir, bool degiskenler) {
    km::data d;
    if (degiskenler) {
        for (auto it = m_veri.degiskenler.cbegin(); it != m_veri.degiskenler.cend(); ++it)
            d.set(Std(it.key()), Std(Metinle(it.value())));
        d.set("SayfaNo", Std(QString::number(sayfa)));
        d.set("SayfaSayisi", Std(QString::number(m_sayfaSayisi)));
    }
    if (satir >= 0 && satir < m_tablo.SatirSayisi()) {
        const auto &r = m_tablo.Satir(satir);
        for (int c = 0; c < m_tablo.Kolonlar().size(); ++c)
            d.set(Std(m_tablo.Kolonlar()[c]), Std(Metinle(r[static_cast<size_t>(c)])));
    }
    return d;
}

// Text without "{{" is returned as is, without building a template.
QString Dizici::Doldur(const QString &sablon, qsizetype satir) {
    if (!sablon.contains(u"{{")) return sablon;
    km::mustache m(Std(sablon));
    return QString::fromStdString(SinirliDoldur(m, SatirVerisi(satir, true)));
}

// No-op in the counting run. A punto above zero overrides the font size for this item only.
void Dizici::Ekle(TSayfaOgesi::Tur tur, const QRectF &r, const QString &metin, THiza hiza, bool kalin, double punto) {
    if (!m_ver) return;
    TSayfaOgesi o;
    o.tur = tur;
    o.kutu = r;
    o.metin = metin;
    o.hiza = hiza;
    o.yazi = kalin ? m_kalin : m_yazi;
    if (punto > 0) o.yazi.punto = punto;
    m_sayfa.ogeler.push_back(std::move(o));
}

// The band is as tall as its HTML or its set minimum, whichever is more. With olc it is only
// measured.
double Dizici::HtmlKoy(const QString &html, double minYukseklik, bool olc) {
    const double h = std::max(m_o.HtmlYuksekligi(html, m_genislik, m_yazi), minYukseklik);
    if (!olc) Ekle(TSayfaOgesi::Html, QRectF(m_sol, m_y, m_genislik, h), html);
    return h;
}

// Callers check for an empty band before measuring.
double Dizici::BantYuksekligi(const TRaporBandi &b) {
    return HtmlKoy(Doldur(b.html, m_grupSatiri), MmNokta(b.yukseklik), true);
}

void Dizici::BantKoy(const TRaporBandi &b) {
    if (b.bos()) return;
    m_y += HtmlKoy(Doldur(b.html, m_grupSatiri), MmNokta(b.yukseklik), false);
}

// Starts a page: its page sum is zeroed, the report title appears only on page 1, the page header
// appears on every page, then the bold column headings and, after page 1, the carried grand total.
// None of these are checked against m_alt. m_govdeBasi marks where rows begin.
void Dizici::YeniSayfa() {
    ++sayfa;
    m_sayfa = TSayfa{};
    m_sayfa.no = sayfa;
    m_sayfa.sayfaSayisi = m_sayfaSayisi;
    m_sayfa.genislik = m_sayfaW;
    m_sayfa.yukseklik = m_sayfaH;
    m_sayfaTop.assign(static_cast<size_t>(m_toplamAdedi), 0);
    m_y = m_ust;
    if (sayfa == 1) BantKoy(m_s.raporBasligi);
    BantKoy(m_s.sayfaBasligi);
    if (!m_kolonlar.empty()) {
        int enCok = 1;
        std::vector<QStringList> basliklar;
        for (size_t c = 0; c < m_kolonlar.size(); ++c) {
            basliklar.push_back(Sar(m_s.kolonlar[static_cast<qsizetype>(c)].baslik, m_kolonlar[c].w, m_kalin));
            enCok = std::max(enCok, static_cast<int>(basliklar.back().size()));
        }
        const double h = enCok * m_satirH + 2 * kBosluk;
        for (size_t c = 0; c < m_kolonlar.size(); ++c) {
            const auto &k = m_kolonlar[c];
            Ekle(TSayfaOgesi::Kutu, QRectF(k.x, m_y, k.w, h));
            // Short headings stand in the middle of a taller heading row.
            const double ust = m_y + kBosluk + (enCok - basliklar[c].size()) * m_satirH / 2;
            for (int l = 0; l < basliklar[c].size(); ++l)
                Ekle(TSayfaOgesi::Metin, QRectF(k.x + kBosluk, ust + l * m_satirH, k.w - 2 * kBosluk, m_satirH),
                     basliklar[c][l], THiza::Orta, true);
        }
        m_y += h;
    }
    if (sayfa > 1 && m_toplamAdedi > 0) ToplamSatiri(QStringLiteral("Önceki Sayfadan Devreden"), genel, true);
    m_govdeBasi = m_y;
}

// One padded line high. When the first summed column is column 0 there is no room for a label and
// it is left out.
void Dizici::ToplamSatiri(const QString &etiket, const std::vector<qint64> &tutarlar, bool kalin) {
    const double h = ToplamSatiriYuksekligi();
    // The label spans the columns before the first summed one.
    const double etiketSonu = m_ilkToplamKolonu > 0 ? m_kolonlar[static_cast<size_t>(m_ilkToplamKolonu)].x : m_sol;
    if (m_ilkToplamKolonu > 0) {
        Ekle(TSayfaOgesi::Kutu, QRectF(m_sol, m_y, etiketSonu - m_sol, h));
        Ekle(TSayfaOgesi::Metin, QRectF(m_sol + kBosluk, m_y + kBosluk, etiketSonu - m_sol - 2 * kBosluk, m_satirH),
             etiket, THiza::Sag, kalin);
    }
    for (size_t c = static_cast<size_t>(std::max(m_ilkToplamKolonu, 0)); c < m_kolonlar.size(); ++c) {
        const auto &k = m_kolonlar[c];
        Ekle(TSayfaOgesi::Kutu, QRectF(k.x, m_y, k.w, h));
        if (k.toplamSira < 0) continue;
        const auto &tanim = m_s.kolonlar[static_cast<qsizetype>(c)];
        const QString m = BirimBicimle(tutarlar[static_cast<size_t>(k.toplamSira)], tanim.bicim.ondalik);
        double punto = 0;
        if (m_ver) {
            TYazitipi y = kalin ? m_kalin : m_yazi;
            const double w = m_o.Genislik(m, y);
            // Too-wide amounts shrink in proportion, down to 4 pt: 60 pt of text in a 40 pt inner
            // cell at 9 pt becomes 6 pt. Only measured when drawing.
            if (w > k.w - 2 * kBosluk) punto = std::max(4.0, y.punto * (k.w - 2 * kBosluk) / w);
        }
        Ekle(TSayfaOgesi::Metin, QRectF(k.x + kBosluk, m_y + kBosluk, k.w - 2 * kBosluk, m_satirH), m, THiza::Sag,
             kalin, punto);
    }
    m_y += h;
}

// Places lines ilk to ilk+adet-1 of each text cell. Numeric cells show their single line only on
// the part that carries the amounts.
void Dizici::SatirKoy(const Satir &satir, int ilk, int adet, bool tutarlarla) {
    const double h = adet * m_satirH + 2 * kBosluk;
    for (size_t c = 0; c < m_kolonlar.size(); ++c) {
        const auto &k = m_kolonlar[c];
        const auto &tanim = m_s.kolonlar[static_cast<qsizetype>(c)];
        Ekle(TSayfaOgesi::Kutu, QRectF(k.x, m_y, k.w, h));
        if (!m_ver) continue;
        const QStringList &l = satir.hucreler[c];
        if (tanim.bicim.sayisal()) {
            if (!tutarlarla || l.isEmpty()) continue;
            const double w = m_o.Genislik(l[0], m_yazi);
            const double punto = w > k.w - 2 * kBosluk ? std::max(4.0, m_yazi.punto * (k.w - 2 * kBosluk) / w) : 0;
            Ekle(TSayfaOgesi::Metin, QRectF(k.x + kBosluk, m_y + kBosluk, k.w - 2 * kBosluk, m_satirH), l[0],
                 tanim.hiza, false, punto);
            continue;
        }
        for (int j = 0; j < adet && ilk + j < l.size(); ++j)
            Ekle(TSayfaOgesi::Metin, QRectF(k.x + kBosluk, m_y + kBosluk + j * m_satirH, k.w - 2 * kBosluk, m_satirH),
                 l[ilk + j], tanim.hiza);
    }
    m_y += h;
}

void Dizici::SatirYerlestir(const Satir &satir) {
    // A row that does not fit moves to a new page, unless the page is still empty below its
    // headings.
    if (!Sigar(satir.yukseklik) && !Taze()) {
        if (!SayfaBitir(false)) return;
        YeniSayfa();
    }
    // Each placed row adds its amounts to the page, group and grand totals alike.
    const auto topla = [&] {
        for (size_t t = 0; t < satir.tutarlar.size(); ++t) {
            m_sayfaTop[t] += satir.tutarlar[t];
            m_grupTop[t] += satir.tutarlar[t];
            genel[t] += satir.tutarlar[t];
        }
    };
    if (Sigar(satir.yukseklik)) {
        // The line count is recovered from the height; adding 0.5 rounds away float error.
        SatirKoy(satir, 0, static_cast<int>((satir.yukseklik - 2 * kBosluk) / m_satirH + 0.5), true);
        topla();
        return;
    }
    // Taller than a whole page: split between lines; the amounts stand on
    // its first part and count there.
    const int toplamSatir = static_cast<int>((satir.yukseklik - 2 * kBosluk) / m_satirH + 0.5);
    int ilk = 0;
    while (ilk < toplamSatir && !m_durdu) {
        // Whole lines that still fit in the space left above the page foot.
        int sigan = static_cast<int>((m_alt - m_y - 2 * kBosluk) / m_satirH + 0.001);
        // Bands that leave no room for one line still get one line a page,
        // so that the report ends.
        if (sigan < 1 && Taze()) sigan = 1;
        if (sigan < 1) {
            if (!SayfaBitir(false)) return;
            YeniSayfa();
            continue;
        }
        sigan = std::min(sigan, toplamSatir - ilk);
        // Only the first part carries amounts, so a split row is summed once, on the page where it
        // starts.
        SatirKoy(satir, ilk, sigan, ilk == 0);
        if (ilk == 0) topla();
        ilk += sigan;
        if (ilk < toplamSatir) {
            if (!SayfaBitir(false)) return;
            YeniSayfa();
        }
    }
}

// m_y jumps to m_alt so the foot sits at the same place on every page. The page keeps this page's
// sum and the grand total up to its end. On the last page the carried row is left as blank space.
// If the receiver returns false, layout stops and later calls give up.
bool Dizici::SayfaBitir(bool son) {
    m_y = m_alt;
    m_sayfa.sayfaToplami = m_sayfaTop;
    m_sayfa.devreden = genel;
    if (m_toplamAdedi > 0) {
        ToplamSatiri(QStringLiteral("Sayfa Toplamı"), m_sayfaTop, false);
        if (!son)
            ToplamSatiri(QStringLiteral("Nakli Yekün"), genel, true);
        else
            m_y += ToplamSatiriYuksekligi();
    }
    BantKoy(m_s.sayfaAltligi);
    Ekle(TSayfaOgesi::Metin, QRectF(m_sol, m_y + kBosluk / 2, m_genislik, m_satirH),
         QStringLiteral("Sayfa %1 / %2").arg(sayfa).arg(m_sayfaSayisi), THiza::Sag);
    if (m_ver && !(*m_ver)(m_sayfa)) m_durdu = true;
    m_sayfa.ogeler.clear();
    return !m_durdu;
}

// Rows are grouped by the formatted text of the group field, so a group starts whenever that text
// changes from the row before.
bool Dizici::Calis(int sayfaSayisi, const std::function<bool(const TSayfa &)> *ver) {
    sayfa = 0;
    m_sayfaSayisi = sayfaSayisi;
    m_ver = ver;
    m_durdu = false;
    genel.assign(static_cast<size_t>(m_toplamAdedi), 0);
    m_grupTop = genel;
    m_grupSatiri = -1;
    YeniSayfa();
    Satir satir, sonraki;
    const qsizetype n = m_tablo.SatirSayisi();
    QString grup;
    const double toplamH = ToplamSatiriYuksekligi();
    for (qsizetype i = 0; i < n && !m_durdu; ++i) {
        SatirHazirla(i, satir);
        if (m_grupAlani >= 0) {
            const QString deger = Metinle(m_tablo.Deger(i, m_grupAlani));
            if (i == 0 || deger != grup) {
                if (i > 0) {
                    // The previous group's total gets a new page when the total row does not fit.
                    if (!Sigar(toplamH) && !Taze()) {
                        if (!SayfaBitir(false)) break;
                        YeniSayfa();
                    }
                    // The label is filled with the old group's first row, which is why
                    // m_grupSatiri is updated only afterwards.
                    ToplamSatiri(Doldur(m_s.grupAltligiEtiketi.isEmpty() ? grup + QStringLiteral(" Toplamı")
                                                                         : m_s.grupAltligiEtiketi,
                                        m_grupSatiri),
                                 m_grupTop, true);
                }
                grup = deger;
                m_grupSatiri = i;
                m_grupTop.assign(static_cast<size_t>(m_toplamAdedi), 0);
                // A group heading never stands alone at the foot of a page.
                const double bh = m_s.grupBasligi.bos() ? 0 : BantYuksekligi(m_s.grupBasligi);
                // The heading moves to a new page together with the first row of its group when
                // both do not fit.
                if (bh > 0 && !Sigar(bh + satir.yukseklik) && !Taze()) {
                    if (!SayfaBitir(false)) break;
                    YeniSayfa();
                }
                BantKoy(m_s.grupBasligi);
            }
        }
        SatirYerlestir(satir);
    }
    if (m_durdu) return false;
    // The note box spans from the first column's left edge to the last one's right edge.
    if (n == 0 && !m_kolonlar.empty()) {
        // An empty list says so under its headings rather than leaving a bare frame.
        const double sol = m_kolonlar.front().x, sag = m_kolonlar.back().x + m_kolonlar.back().w;
        const double h = m_satirH + 2 * kBosluk;
        Ekle(TSayfaOgesi::Kutu, QRectF(sol, m_y, sag - sol, h));
        Ekle(TSayfaOgesi::Metin, QRectF(sol + kBosluk, m_y + kBosluk, sag - sol - 2 * kBosluk, m_satirH),
             QStringLiteral("Kayıt yok"), THiza::Orta);
        m_y += h;
    }
    // The last group has no following change, so its total is written here.
    if (m_grupAlani >= 0 && n > 0) {
        if (!Sigar(toplamH) && !Taze()) {
            if (!SayfaBitir(false)) return false;
            YeniSayfa();
        }
        ToplamSatiri(
            Doldur(m_s.grupAltligiEtiketi.isEmpty() ? grup + QStringLiteral(" Toplamı") : m_s.grupAltligiEtiketi,
                   m_grupSatiri),
            m_grupTop, true);
    }
    // Reset so the summary, signatures and the last footer are not filled with the last group's
    // values.
    m_grupSatiri = -1;
    // Summary: grand total, the summary band and the signatures, kept together.
    double ozetH = m_toplamAdedi > 0 ? toplamH : 0;
    if (!m_s.ozet.bos()) ozetH += BantYuksekligi(m_s.ozet);
    double imzaH = 0;
    // The signatures share the body width equally and are measured as HTML at that width. Three
    // blank lines above them are added to their height.
    const double imzaW = m_s.imzalar.isEmpty() ? 0 : m_genislik / m_s.imzalar.size();
    QStringList imzalar;
    for (const auto &i : m_s.imzalar) {
        imzalar << Doldur(i, -1);
        imzaH = std::max(imzaH, m_o.HtmlYuksekligi(imzalar.back(), imzaW, m_yazi));
    }
    if (imzaH > 0) imzaH += 3 * m_satirH;
    // The grand total, summary band and signatures move to a new page together when they do not
    // fit.
    if (!Sigar(ozetH + imzaH) && !Taze()) {
        if (!SayfaBitir(false)) return false;
        YeniSayfa();
    }
    if (m_toplamAdedi > 0) ToplamSatiri(QStringLiteral("Genel Toplam"), genel, true);
    BantKoy(m_s.ozet);
    if (imzaH > 0) {
        m_y += 3 * m_satirH;
        for (int i = 0; i < imzalar.size(); ++i)
            Ekle(TSayfaOgesi::Html, QRectF(m_sol + i * imzaW, m_y, imzaW, imzaH - 3 * m_satirH), imzalar[i],
                 THiza::Orta);
        m_y += imzaH - 3 * m_satirH;
    }
    // The last page shows its page sum but no carried sum.
    return SayfaBitir(true);
}
}  // namespace

// The first run, without a receiver, only counts pages; the second run receives that count and
// hands the pages over. A TBantAsimi thrown in either run ends with BantAsimiMetni's message.
// sonuc is filled from the second run.
bool RaporDiz(const TRaporSablonu &sablon, const TRaporVerisi &veri, IMetinOlcer &olcer,
              const std::function<bool(const TSayfa &)> &sayfaVer, TDizgiSonucu *sonuc, QString &hata) {
    Dizici d(sablon, veri, olcer);
    if (!d.Hazirla(hata)) return false;
    bool tamam = false;
    int sayfalar = 0;
    try {
        d.Calis(0, nullptr);
        sayfalar = d.sayfa;
        tamam = d.Calis(sayfalar, &sayfaVer);
    } catch (const TBantAsimi &) {
        hata = BantAsimiMetni();
        return false;
    }
    if (sonuc) {
        sonuc->sayfaSayisi = sayfalar;
        sonuc->genelToplam = d.genel;
    }
    (void)tamam;
    return true;
}
