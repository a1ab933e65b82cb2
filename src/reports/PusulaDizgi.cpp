#include "reports/PusulaDizgi.h"

#include <algorithm>

namespace {

const QString kAile = QStringLiteral("DejaVu Sans");

class TPusulaDizici {
public:
    TPusulaDizici(const TUcretPusulasi &p, const TPusulaBasligi &b, IMetinOlcer &olcer) : p_(p), b_(b), olcer_(olcer) {}

    std::vector<TSayfa> Diz() {
        yeniSayfa();
        baslik();
        kimlik();
        odemelerVeKesintiler();
        net();
        bilgiler();
        if (p_.SatirSayisi > 1)
            metin(QRectF(sol_, y_ + 4, genislik(), satir(kucuk_)),
                  QStringLiteral("Tutarlar bu ayın bu türden %1 defter satırının toplamıdır (fark satırları dahil).")
                      .arg(p_.SatirSayisi),
                  THiza::Sol, kucuk_);
        sayfalar_.push_back(std::move(sayfa_));
        for (TSayfa &s : sayfalar_) s.sayfaSayisi = int(sayfalar_.size());
        return std::move(sayfalar_);
    }

private:
    // Page and type.
    const double sol_ = MmNokta(15), sag_ = A4Kisa - MmNokta(15);
    const double ust_ = MmNokta(14), alt_ = A4Uzun - MmNokta(14);
    const TYazitipi baslik_{kAile, 14, true}, kurum_{kAile, 10, true}, donem_{kAile, 9, false};
    const TYazitipi normal_{kAile, 8.5, false}, kalin_{kAile, 8.5, true}, bolum_{kAile, 9, true};
    const TYazitipi net_{kAile, 11, true}, kucuk_{kAile, 7, false};
    static constexpr double kAralik = 12;  // between the two columns
    static constexpr double kTutar = 80;   // width of an amount

    double genislik() const { return sag_ - sol_; }
    double kolon() const { return (genislik() - kAralik) / 2; }
    double satir(const TYazitipi &y) { return olcer_.SatirYuksekligi(y); }
    double sira() { return satir(normal_) + 1.5; }

    void yeniSayfa() {
        if (!sayfa_.ogeler.empty()) sayfalar_.push_back(std::move(sayfa_));
        sayfa_ = TSayfa();
        sayfa_.no = int(sayfalar_.size()) + 1;
        sayfa_.genislik = A4Kisa;
        sayfa_.yukseklik = A4Uzun;
        y_ = ust_;
        if (sayfa_.no > 1) {
            metin(QRectF(sol_, y_, genislik(), satir(kalin_)),
                  QStringLiteral("%1 (devam) - %2 - %3").arg(b_.Baslik, p_.AdiSoyadi(), b_.Donem), THiza::Sol, kalin_);
            y_ += satir(kalin_) + 8;
        }
    }
    // Room for `h` more points on this page, else a new page.
    void yer(double h) {
        if (y_ + h > alt_) yeniSayfa();
    }

    // A text in its box; a text wider than the box is set smaller rather than
    // cut (a special deduction may carry a long name).
    void metin(const QRectF &kutu, const QString &m, THiza hiza, TYazitipi yazi) {
        if (m.isEmpty()) return;
        while (yazi.punto > 5.5 && olcer_.Genislik(m, yazi) > kutu.width()) yazi.punto -= 0.5;
        TSayfaOgesi o;
        o.tur = TSayfaOgesi::Metin;
        o.kutu = kutu;
        o.metin = m;
        o.hiza = hiza;
        o.yazi = yazi;
        sayfa_.ogeler.push_back(o);
    }
    void cizgi(double x1, double y, double x2) {
        TSayfaOgesi o;
        o.tur = TSayfaOgesi::Cizgi;
        o.kutu = QRectF(QPointF(x1, y), QPointF(x2, y));
        sayfa_.ogeler.push_back(o);
    }
    void kutu(const QRectF &r) {
        TSayfaOgesi o;
        o.tur = TSayfaOgesi::Kutu;
        o.kutu = r;
        sayfa_.ogeler.push_back(o);
    }
    // A name and its amount across a column of width `w` at x.
    void kalem(double x, double w, double y, const QString &ad, qint64 kurus, const TYazitipi &yazi) {
        const double h = sira();
        metin(QRectF(x + 4, y, w - kTutar - 12, h), ad, THiza::Sol, yazi);
        metin(QRectF(x + w - kTutar - 4, y, kTutar, h), PusulaTutari(kurus), THiza::Sag, yazi);
    }

    void baslik() {
        metin(QRectF(sol_, y_, genislik(), satir(baslik_)), b_.Baslik, THiza::Orta, baslik_);
        y_ += satir(baslik_) + 2;
        if (!b_.Kurum.isEmpty()) {
            metin(QRectF(sol_, y_, genislik(), satir(kurum_)), b_.Kurum, THiza::Orta, kurum_);
            y_ += satir(kurum_) + 1;
        }
        metin(QRectF(sol_, y_, genislik(), satir(donem_)), b_.Donem, THiza::Orta, donem_);
        y_ += satir(donem_) + 8;
    }

    void kimlik() {
        struct TCift {
            QString ad, deger;
        };
        QList<QPair<TCift, TCift>> satirlar{
            {{QStringLiteral("Adı Soyadı"), p_.AdiSoyadi()}, {QStringLiteral("Kayıt No"), QString::number(p_.KayitNo)}},
            {{QStringLiteral("T.C. Kimlik No"), p_.KimlikNo}, {QStringLiteral("Unvanı"), p_.Unvani.trimmed()}},
            {{QStringLiteral("Çalışılan Gün"), QString::number(p_.IsGunu)},
             {QStringLiteral("Prim Günü"), QString::number(p_.SigortaGunu)}}};
        if (p_.EksikGun > 0)
            satirlar.append({{QStringLiteral("Eksik Gün"), QString::number(p_.EksikGun)},
                             {QStringLiteral("Eksik Gün Nedeni"), p_.EksikGunNedeni}});
        const double h = sira(), yarim = genislik() / 2, etiket = 92;
        const double ust = y_;
        y_ += 4;
        for (const auto &[solda, sagda] : satirlar) {
            metin(QRectF(sol_ + 6, y_, etiket - 6, h), solda.ad, THiza::Sol, kalin_);
            metin(QRectF(sol_ + 6 + etiket, y_, yarim - etiket - 12, h), solda.deger, THiza::Sol, normal_);
            metin(QRectF(sol_ + yarim + 6, y_, etiket - 6, h), sagda.ad, THiza::Sol, kalin_);
            metin(QRectF(sol_ + yarim + 6 + etiket, y_, yarim - etiket - 12, h), sagda.deger, THiza::Sol, normal_);
            y_ += h;
        }
        y_ += 4;
        kutu(QRectF(sol_, ust, genislik(), y_ - ust));
        y_ += 10;
    }

    // Pay on the left, deductions on the right, each closed by its total.
    void odemelerVeKesintiler() {
        const double w = kolon(), sagX = sol_ + w + kAralik, hb = satir(bolum_) + 4;
        auto basliklar = [&](bool devam) {
            const QString ek = devam ? QStringLiteral(" (devam)") : QString();
            metin(QRectF(sol_ + 4, y_, w - 8, hb), QStringLiteral("ÖDEMELER") + ek, THiza::Sol, bolum_);
            metin(QRectF(sagX + 4, y_, w - 8, hb), QStringLiteral("KESİNTİLER") + ek, THiza::Sol, bolum_);
            y_ += hb;
            cizgi(sol_, y_, sol_ + w);
            cizgi(sagX, y_, sagX + w);
            y_ += 2;
        };
        yer(hb + 3 * sira());
        basliklar(false);
        const qsizetype n = std::max(p_.Odemeler.size(), p_.Kesintiler.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (y_ + sira() > alt_) {
                yeniSayfa();
                basliklar(true);
            }
            if (i < p_.Odemeler.size()) kalem(sol_, w, y_, p_.Odemeler[i].Ad, p_.Odemeler[i].Kurus, normal_);
            if (i < p_.Kesintiler.size()) kalem(sagX, w, y_, p_.Kesintiler[i].Ad, p_.Kesintiler[i].Kurus, normal_);
            y_ += sira();
        }
        yer(sira() + 4);
        y_ += 2;
        cizgi(sol_, y_, sol_ + w);
        cizgi(sagX, y_, sagX + w);
        y_ += 2;
        kalem(sol_, w, y_, QStringLiteral("Hak Toplamı"), p_.HakToplami, kalin_);
        kalem(sagX, w, y_, QStringLiteral("Kesinti Toplamı"), p_.KesToplami, kalin_);
        y_ += sira() + 10;
    }

    void net() {
        const double hn = satir(net_) + 8;
        const double gerek = hn + sira() * double(p_.OdemedeKesilenler.size() + 2) + 8;
        yer(gerek);
        kutu(QRectF(sol_, y_, genislik(), hn));
        metin(QRectF(sol_ + 6, y_ + 4, genislik() / 2, satir(net_)), QStringLiteral("Net Ödenen"), THiza::Sol, net_);
        metin(QRectF(sag_ - 6 - 150, y_ + 4, 150, satir(net_)), PusulaTutari(p_.NetOdenen), THiza::Sag, net_);
        y_ += hn + 4;
        const double w = genislik();
        if (!p_.OdemedeKesilenler.isEmpty()) {
            for (const TPusulaKalemi &k : p_.OdemedeKesilenler) {
                kalem(sol_ + 2, w - 4, y_, QStringLiteral("Ödemede kesilen: ") + k.Ad, k.Kurus, normal_);
                y_ += sira();
            }
            kalem(sol_ + 2, w - 4, y_, QStringLiteral("Hesaba Aktarılacak"), p_.HesabaAktarilacak(), kalin_);
            y_ += sira();
        }
        metin(QRectF(sol_ + 6, y_, 130, sira()), QStringLiteral("Ödeneceği Hesap (IBAN)"), THiza::Sol, kalin_);
        metin(QRectF(sol_ + 140, y_, w - 146, sira()), p_.Iban.isEmpty() ? QStringLiteral("kayıtlı değil") : p_.Iban,
              THiza::Sol, normal_);
        y_ += sira() + 12;
    }

    void bilgiler() {
        if (p_.Bilgiler.isEmpty()) return;
        const double w = kolon(), sagX = sol_ + w + kAralik, hb = satir(bolum_) + 4;
        const qsizetype yarisi = (p_.Bilgiler.size() + 1) / 2;
        yer(hb + 2 * sira());
        metin(QRectF(sol_ + 4, y_, genislik() - 8, hb), QStringLiteral("MATRAHLAR, İSTİSNALAR VE PRİM AYRINTISI"),
              THiza::Sol, bolum_);
        y_ += hb;
        cizgi(sol_, y_, sag_);
        y_ += 2;
        for (qsizetype i = 0; i < yarisi; ++i) {
            yer(sira());
            const TPusulaKalemi &a = p_.Bilgiler[i];
            kalem(sol_, w, y_, a.Ad, a.Kurus, normal_);
            if (i + yarisi < p_.Bilgiler.size()) {
                const TPusulaKalemi &b = p_.Bilgiler[i + yarisi];
                kalem(sagX, w, y_, b.Ad, b.Kurus, normal_);
            }
            y_ += sira();
        }
    }

    const TUcretPusulasi &p_;
    const TPusulaBasligi &b_;
    IMetinOlcer &olcer_;
    std::vector<TSayfa> sayfalar_;
    TSayfa sayfa_;
    double y_ = 0;
};

}  // namespace

std::vector<TSayfa> PusulaSayfalari(const TUcretPusulasi &p, const TPusulaBasligi &b, IMetinOlcer &olcer) {
    return TPusulaDizici(p, b, olcer).Diz();
}
