/*
 * Lays out one payslip as page items (texts, horizontal lines and boxes) by walking down the page
 * with a running y position in `m_y`. Each section draws into the current page and then leaves
 * `m_y` where the next section starts, so `Diz` must call the sections in its fixed order. Before
 * a block that would cross the bottom margin, `yer` or the row loop starts a new page. Line
 * heights and text widths come from the `IMetinOlcer`, so spacing follows the fonts actually used.
 * Page numbers are set as each page opens, and the page count is filled in only after the last
 * page is stored.
 */
#include "reports/PusulaDizgi.h"

#include <algorithm>

namespace {

const QString kAile = QStringLiteral("DejaVu Sans");

class TPusulaDizici {
public:
    TPusulaDizici(const TUcretPusulasi &p, const TPusulaBasligi &b, IMetinOlcer &olcer)
        : m_p(p), m_b(b), m_olcer(olcer) {}

    std::vector<TSayfa> Diz() {
        yeniSayfa();
        baslik();
        kimlik();
        odemelerVeKesintiler();
        net();
        bilgiler();
        // The footnote appears only when the amounts were summed from more than one ledger line.
        // It sits 4 points below the end of the last section.
        if (m_p.SatirSayisi > 1)
            metin(QRectF(m_sol, m_y + 4, genislik(), satir(m_kucuk)),
                  QStringLiteral("Tutarlar bu ayın bu türden %1 defter satırının toplamıdır (fark satırları dahil).")
                      .arg(m_p.SatirSayisi),
                  THiza::Sol, m_kucuk);
        // The last page is stored here and not by `yeniSayfa`, because `yeniSayfa` pushes a page
        // only when it starts the next one.
        m_sayfalar.push_back(std::move(m_sayfa));
        // The total is known only once every page exists, so a second pass writes it into each
        // page.
        for (TSayfa &s : m_sayfalar) s.sayfaSayisi = int(m_sayfalar.size());
        return std::move(m_sayfalar);
    }

private:
    // Page and type.
    const double m_sol = MmNokta(15), m_sag = A4Kisa - MmNokta(15);
    // `m_alt` is the bottom limit that `yer` and the row loops test against. Nothing is placed
    // past it on purpose.
    const double m_ust = MmNokta(14), m_alt = A4Uzun - MmNokta(14);
    const TYazitipi m_baslik{kAile, 14, true}, m_kurum{kAile, 10, true}, m_donem{kAile, 9, false};
    const TYazitipi m_normal{kAile, 8.5, false}, m_kalin{kAile, 8.5, true}, m_bolum{kAile, 9, true};
    const TYazitipi m_net{kAile, 11, true}, m_kucuk{kAile, 7, false};
    static constexpr double kAralik = 12;  // between the two columns
    static constexpr double kTutar = 80;   // width of an amount

    double genislik() const { return m_sag - m_sol; }
    // There are two equal columns with a `kAralik` gap between them. The right column starts at
    // `m_sol + kolon() + kAralik`.
    double kolon() const { return (genislik() - kAralik) / 2; }
    double satir(const TYazitipi &y) { return m_olcer.SatirYuksekligi(y); }
    // Every amount row uses this pitch: the normal line height plus 1.5 points of leading.
    double sira() { return satir(m_normal) + 1.5; }

    void yeniSayfa() {
        // On the first call the default page is still empty, so nothing is pushed. Later calls
        // store the finished page before replacing it.
        if (!m_sayfa.ogeler.empty()) m_sayfalar.push_back(std::move(m_sayfa));
        m_sayfa = TSayfa();
        // Pages are numbered from one in the order they are stored.
        m_sayfa.no = int(m_sayfalar.size()) + 1;
        m_sayfa.genislik = A4Kisa;
        m_sayfa.yukseklik = A4Uzun;
        m_y = m_ust;
        // Pages after the first start with a bold continuation line naming the slip and the
        // period, then 8 points of space.
        if (m_sayfa.no > 1) {
            metin(QRectF(m_sol, m_y, genislik(), satir(m_kalin)),
                  QStringLiteral("%1 (devam) - %2 - %3").arg(m_b.Baslik, m_p.AdiSoyadi(), m_b.Donem), THiza::Sol,
                  m_kalin);
            m_y += satir(m_kalin) + 8;
        }
    }
    // Room for `h` more points on this page, else a new page.
    void yer(double h) {
        // This only decides whether to break the page. The caller still advances `m_y` after
        // drawing.
        if (m_y + h > m_alt) yeniSayfa();
    }

    // A text in its box; a text wider than the box is set smaller rather than
    // cut (a special deduction may carry a long name).
    void metin(const QRectF &kutu, const QString &m, THiza hiza, TYazitipi yazi) {
        // An empty text adds no item, so missing values such as an empty institution leave nothing
        // on the page.
        if (m.isEmpty()) return;
        while (yazi.punto > 5.5 && m_olcer.Genislik(m, yazi) > kutu.width()) yazi.punto -= 0.5;
        TSayfaOgesi o;
        o.tur = TSayfaOgesi::Metin;
        o.kutu = kutu;
        o.metin = m;
        o.hiza = hiza;
        o.yazi = yazi;
        m_sayfa.ogeler.push_back(o);
    }
    void cizgi(double x1, double y, double x2) {
        TSayfaOgesi o;
        o.tur = TSayfaOgesi::Cizgi;
        // A line is stored as a zero-height rectangle from (x1, y) to (x2, y).
        o.kutu = QRectF(QPointF(x1, y), QPointF(x2, y));
        m_sayfa.ogeler.push_back(o);
    }
    void kutu(const QRectF &r) {
        TSayfaOgesi o;
        o.tur = TSayfaOgesi::Kutu;
        o.kutu = r;
        m_sayfa.ogeler.push_back(o);
    }
    // A name and its amount across a column of width `w` at x.
    void kalem(double x, double w, double y, const QString &ad, qint64 kurus, const TYazitipi &yazi) {
        const double h = sira();
        // The name box stops 12 points before the amount box. With `kTutar` at 80, the name gets
        // `w - 92` points.
        metin(QRectF(x + 4, y, w - kTutar - 12, h), ad, THiza::Sol, yazi);
        // The amount is right-aligned in an 80-point box that ends 4 points inside the column's
        // right edge.
        metin(QRectF(x + w - kTutar - 4, y, kTutar, h), PusulaTutari(kurus), THiza::Sag, yazi);
    }

    void baslik() {
        metin(QRectF(m_sol, m_y, genislik(), satir(m_baslik)), m_b.Baslik, THiza::Orta, m_baslik);
        m_y += satir(m_baslik) + 2;
        // The institution line and its spacing are skipped when there is no institution. The title
        // and the period are always placed.
        if (!m_b.Kurum.isEmpty()) {
            metin(QRectF(m_sol, m_y, genislik(), satir(m_kurum)), m_b.Kurum, THiza::Orta, m_kurum);
            m_y += satir(m_kurum) + 1;
        }
        metin(QRectF(m_sol, m_y, genislik(), satir(m_donem)), m_b.Donem, THiza::Orta, m_donem);
        m_y += satir(m_donem) + 8;
    }

    void kimlik() {
        struct TCift {
            QString ad, deger;
        };
        // Each row holds two label/value pairs, one for the left half and one for the right half.
        QList<QPair<TCift, TCift>> satirlar{
            {{QStringLiteral("Adı Soyadı"), m_p.AdiSoyadi()},
             {QStringLiteral("Kayıt No"), QString::number(m_p.KayitNo)}},
            {{QStringLiteral("T.C. Kimlik No"), m_p.KimlikNo}, {QStringLiteral("Unvanı"), m_p.Unvani.trimmed()}},
            {{QStringLiteral("Çalışılan Gün"), QString::number(m_p.IsGunu)},
             {QStringLiteral("Prim Günü"), QString::number(m_p.SigortaGunu)}}};
        // The missing-days row is added only when there are missing days. Otherwise the box has
        // three rows.
        if (m_p.EksikGun > 0)
            satirlar.append({{QStringLiteral("Eksik Gün"), QString::number(m_p.EksikGun)},
                             {QStringLiteral("Eksik Gün Nedeni"), m_p.EksikGunNedeni}});
        // In each half, labels get 92 points and values get the rest minus 12. So a value box is
        // `genislik()/2 - 104` points wide.
        const double h = sira(), yarim = genislik() / 2, etiket = 92;
        const double ust = m_y;
        m_y += 4;
        for (const auto &[solda, sagda] : satirlar) {
            metin(QRectF(m_sol + 6, m_y, etiket - 6, h), solda.ad, THiza::Sol, m_kalin);
            metin(QRectF(m_sol + 6 + etiket, m_y, yarim - etiket - 12, h), solda.deger, THiza::Sol, m_normal);
            metin(QRectF(m_sol + yarim + 6, m_y, etiket - 6, h), sagda.ad, THiza::Sol, m_kalin);
            metin(QRectF(m_sol + yarim + 6 + etiket, m_y, yarim - etiket - 12, h), sagda.deger, THiza::Sol, m_normal);
            m_y += h;
        }
        m_y += 4;
        // The frame is drawn after the rows because its height is known only then. It encloses all
        // rows plus 4 points of padding above and below.
        kutu(QRectF(m_sol, ust, genislik(), m_y - ust));
        m_y += 10;
    }

    // Pay on the left, deductions on the right, each closed by its total.
    void odemelerVeKesintiler() {
        const double w = kolon(), sagX = m_sol + w + kAralik, hb = satir(m_bolum) + 4;
        // The headings are drawn by a lambda so they can be repeated, marked "(devam)", at the top
        // of each continuation page.
        auto basliklar = [&](bool devam) {
            const QString ek = devam ? QStringLiteral(" (devam)") : QString();
            metin(QRectF(m_sol + 4, m_y, w - 8, hb), QStringLiteral("ÖDEMELER") + ek, THiza::Sol, m_bolum);
            metin(QRectF(sagX + 4, m_y, w - 8, hb), QStringLiteral("KESİNTİLER") + ek, THiza::Sol, m_bolum);
            m_y += hb;
            cizgi(m_sol, m_y, m_sol + w);
            cizgi(sagX, m_y, sagX + w);
            m_y += 2;
        };
        // The first check reserves room for the headings plus three rows, so the headings are not
        // left alone at the bottom of a page.
        yer(hb + 3 * sira());
        basliklar(false);
        // The longer list sets the row count. On the shorter side, later rows leave that column
        // blank.
        const qsizetype n = std::max(m_p.Odemeler.size(), m_p.Kesintiler.size());
        for (qsizetype i = 0; i < n; ++i) {
            // Each row is checked separately. A break here opens a new page and repeats both
            // headings before the row is drawn.
            if (m_y + sira() > m_alt) {
                yeniSayfa();
                basliklar(true);
            }
            if (i < m_p.Odemeler.size()) kalem(m_sol, w, m_y, m_p.Odemeler[i].Ad, m_p.Odemeler[i].Kurus, m_normal);
            if (i < m_p.Kesintiler.size()) kalem(sagX, w, m_y, m_p.Kesintiler[i].Ad, m_p.Kesintiler[i].Kurus, m_normal);
            m_y += sira();
        }
        // The totals need one row plus the 4 points of rule spacing on the same page.
        yer(sira() + 4);
        m_y += 2;
        cizgi(m_sol, m_y, m_sol + w);
        cizgi(sagX, m_y, sagX + w);
        m_y += 2;
        kalem(m_sol, w, m_y, QStringLiteral("Hak Toplamı"), m_p.HakToplami, m_kalin);
        kalem(sagX, w, m_y, QStringLiteral("Kesinti Toplamı"), m_p.KesToplami, m_kalin);
        m_y += sira() + 10;
    }

    void net() {
        const double hn = satir(m_net) + 8;
        // This reserves the net box, one row for each amount cut at payment, two more rows (the
        // transfer line and the IBAN), and 8 points. With two cut items, that is `hn + 4*sira() +
        // 8`, which keeps the whole block on one page.
        const double gerek = hn + sira() * double(m_p.OdemedeKesilenler.size() + 2) + 8;
        yer(gerek);
        kutu(QRectF(m_sol, m_y, genislik(), hn));
        metin(QRectF(m_sol + 6, m_y + 4, genislik() / 2, satir(m_net)), QStringLiteral("Net Ödenen"), THiza::Sol,
              m_net);
        // The net amount is right-aligned in a 150-point box that ends 6 points inside the right
        // margin.
        metin(QRectF(m_sag - 6 - 150, m_y + 4, 150, satir(m_net)), PusulaTutari(m_p.NetOdenen), THiza::Sag, m_net);
        m_y += hn + 4;
        const double w = genislik();
        // The items cut at payment and the amount left to transfer are printed only when such
        // items exist.
        if (!m_p.OdemedeKesilenler.isEmpty()) {
            for (const TPusulaKalemi &k : m_p.OdemedeKesilenler) {
                kalem(m_sol + 2, w - 4, m_y, QStringLiteral("Ödemede kesilen: ") + k.Ad, k.Kurus, m_normal);
                m_y += sira();
            }
            kalem(m_sol + 2, w - 4, m_y, QStringLiteral("Hesaba Aktarılacak"), m_p.HesabaAktarilacak(), m_kalin);
            m_y += sira();
        }
        metin(QRectF(m_sol + 6, m_y, 130, sira()), QStringLiteral("Ödeneceği Hesap (IBAN)"), THiza::Sol, m_kalin);
        // When no IBAN is stored, a fixed placeholder text is shown instead of leaving the field
        // blank.
        metin(QRectF(m_sol + 140, m_y, w - 146, sira()),
              m_p.Iban.isEmpty() ? QStringLiteral("kayıtlı değil") : m_p.Iban, THiza::Sol, m_normal);
        m_y += sira() + 12;
    }

    void bilgiler() {
        if (m_p.Bilgiler.isEmpty()) return;
        const double w = kolon(), sagX = m_sol + w + kAralik, hb = satir(m_bolum) + 4;
        // The left column gets the first half, rounded up. With 5 items, `yarisi` is 3: items 0–2
        // go on the left and 3–4 on the right.
        const qsizetype yarisi = (m_p.Bilgiler.size() + 1) / 2;
        yer(hb + 2 * sira());
        metin(QRectF(m_sol + 4, m_y, genislik() - 8, hb), QStringLiteral("MATRAHLAR, İSTİSNALAR VE PRİM AYRINTISI"),
              THiza::Sol, m_bolum);
        m_y += hb;
        cizgi(m_sol, m_y, m_sag);
        m_y += 2;
        for (qsizetype i = 0; i < yarisi; ++i) {
            // Each row checks for room. A break here does not repeat the section heading.
            yer(sira());
            const TPusulaKalemi &a = m_p.Bilgiler[i];
            kalem(m_sol, w, m_y, a.Ad, a.Kurus, m_normal);
            if (i + yarisi < m_p.Bilgiler.size()) {
                const TPusulaKalemi &b = m_p.Bilgiler[i + yarisi];
                kalem(sagX, w, m_y, b.Ad, b.Kurus, m_normal);
            }
            m_y += sira();
        }
    }

    // These are references, so the payslip, the heading and the measurer must outlive the
    // layouter. `PusulaSayfalari` uses the layouter only as a temporary inside the call.
    const TUcretPusulasi &m_p;
    const TPusulaBasligi &m_b;
    IMetinOlcer &m_olcer;
    std::vector<TSayfa> m_sayfalar;
    TSayfa m_sayfa;
    double m_y = 0;
};

}  // namespace

std::vector<TSayfa> PusulaSayfalari(const TUcretPusulasi &p, const TPusulaBasligi &b, IMetinOlcer &olcer) {
    return TPusulaDizici(p, b, olcer).Diz();
}
