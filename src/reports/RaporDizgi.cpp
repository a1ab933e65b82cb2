#include "reports/RaporDizgi.h"

#include <kainjow/mustache.hpp>
#include <memory>

#include "reports/SinirliMustache.h"

namespace km = kainjow::mustache;

namespace {
constexpr double kBosluk = 2.0;  // pt of padding inside a cell

std::string Std(const QString &s) { return s.toStdString(); }

QString Metinle(const QVariant &v) { return DegerBicimle(v, TBicim{}); }

// The layout of one report. It runs twice: once to count the pages for
// "Sayfa n / m", then to hand them over; both runs measure the same.
class Dizici {
public:
    Dizici(const TRaporSablonu &s, const TRaporVerisi &v, IMetinOlcer &o)
        : s_(s), veri_(v), tablo_(v.Tablo(s.veriKumesi)), o_(o) {}

    bool Hazirla(QString &hata);
    bool Calis(int sayfaSayisi, const std::function<bool(const TSayfa &)> *ver);
    int sayfa = 0;
    std::vector<qint64> genel;

private:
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
    bool Sigar(double h) const { return y_ + h <= alt_ + 0.001; }
    double ToplamSatiriYuksekligi() const { return satirH_ + 2 * kBosluk; }

    const TRaporSablonu &s_;
    const TRaporVerisi &veri_;
    const TRaporTablosu &tablo_;
    IMetinOlcer &o_;
    std::vector<Kolon> kolonlar_;
    int grupAlani_ = -1;
    int toplamAdedi_ = 0;
    int ilkToplamKolonu_ = -1;
    TYazitipi yazi_, kalin_;
    double satirH_ = 0;
    double sayfaW_ = 0, sayfaH_ = 0, sol_ = 0, ust_ = 0, genislik_ = 0, alt_ = 0, altlikH_ = 0;
    double y_ = 0;
    double govdeBasi_ = 0;  // where rows start on this page
    bool Taze() const { return y_ <= govdeBasi_ + 0.001; }
    int sayfaSayisi_ = 0;
    const std::function<bool(const TSayfa &)> *ver_ = nullptr;
    bool durdu_ = false;
    TSayfa sayfa_;
    std::vector<qint64> sayfaTop_, grupTop_;
    qsizetype grupSatiri_ = -1;
};

bool Dizici::Hazirla(QString &hata) {
    yazi_ = TYazitipi{s_.yaziTipi, s_.punto, false};
    kalin_ = yazi_;
    kalin_.kalin = true;
    satirH_ = o_.SatirYuksekligi(yazi_);
    sayfaW_ = s_.yatay ? A4Uzun : A4Kisa;
    sayfaH_ = s_.yatay ? A4Kisa : A4Uzun;
    sol_ = MmNokta(s_.solKenar);
    ust_ = MmNokta(s_.ustKenar);
    genislik_ = sayfaW_ - sol_ - MmNokta(s_.sagKenar);
    double toplamW = 0;
    for (const auto &k : s_.kolonlar) toplamW += MmNokta(k.genislik);
    // Columns wider than the paper shrink together rather than run off it.
    const double olcek = toplamW > genislik_ ? genislik_ / toplamW : 1.0;
    double x = sol_;
    for (int i = 0; i < s_.kolonlar.size(); ++i) {
        const auto &k = s_.kolonlar[i];
        Kolon c;
        c.x = x;
        c.w = MmNokta(k.genislik) * olcek;
        x += c.w;
        if (k.alan.contains(u"{{")) {
            c.ifade = std::make_unique<km::mustache>(Std(k.alan));
            c.ifade->set_custom_escape([](const std::string &t) { return t; });
        } else {
            c.alan = tablo_.KolonNo(k.alan);
            if (c.alan < 0) {
                hata = QStringLiteral("Rapor şablonu hatalı: %1. kolonun alanı \"%2\" %3 veri kümesinde yok")
                           .arg(i + 1)
                           .arg(k.alan, s_.veriKumesi);
                return false;
            }
        }
        if (k.toplam) {
            c.toplamSira = toplamAdedi_++;
            if (ilkToplamKolonu_ < 0) ilkToplamKolonu_ = i;
        }
        kolonlar_.push_back(std::move(c));
    }
    if (!s_.grupAlani.isEmpty()) {
        grupAlani_ = tablo_.KolonNo(s_.grupAlani);
        if (grupAlani_ < 0) {
            hata = QStringLiteral("Rapor şablonu hatalı: grup alanı \"%1\" %2 veri kümesinde yok")
                       .arg(s_.grupAlani, s_.veriKumesi);
            return false;
        }
    }
    // The foot of every page: page sum, carried sum, the footer band and the
    // page number.
    altlikH_ = satirH_ + kBosluk;
    if (toplamAdedi_ > 0) altlikH_ += 2 * ToplamSatiriYuksekligi();
    if (!s_.sayfaAltligi.bos()) altlikH_ += BantYuksekligi(s_.sayfaAltligi);
    alt_ = sayfaH_ - MmNokta(s_.altKenar) - altlikH_;
    return true;
}

QStringList Dizici::Sar(const QString &metin, double genislik, const TYazitipi &y) {
    QStringList satirlar;
    const double w = std::max(genislik - 2 * kBosluk, 1.0);
    for (const QString &paragraf : metin.split(u'\n')) {
        if (o_.Genislik(paragraf, y) <= w) {
            satirlar << paragraf;
            continue;
        }
        QString satir;
        for (QString kelime : paragraf.split(u' ', Qt::SkipEmptyParts)) {
            const QString aday = satir.isEmpty() ? kelime : satir + u' ' + kelime;
            if (o_.Genislik(aday, y) <= w) {
                satir = aday;
                continue;
            }
            if (!satir.isEmpty()) satirlar << satir;
            // A word longer than the cell is broken by letters.
            while (o_.Genislik(kelime, y) > w && kelime.size() > 1) {
                qsizetype n = kelime.size() - 1;
                while (n > 1 && o_.Genislik(kelime.left(n), y) > w) --n;
                satirlar << kelime.left(n);
                kelime = kelime.mid(n);
            }
            satir = kelime;
        }
        satirlar << satir;
    }
    return satirlar;
}

void Dizici::SatirHazirla(qsizetype i, Satir &satir) {
    satir.hucreler.assign(kolonlar_.size(), {});
    satir.tutarlar.assign(static_cast<size_t>(toplamAdedi_), 0);
    int enCok = 1;
    for (size_t c = 0; c < kolonlar_.size(); ++c) {
        const auto &k = kolonlar_[c];
        const auto &tanim = s_.kolonlar[static_cast<qsizetype>(c)];
        QVariant deger;
        if (k.ifade) {
            deger = QString::fromStdString(SinirliDoldur(*k.ifade, SatirVerisi(i)));
        } else {
            deger = tablo_.Deger(i, k.alan);
        }
        if (k.toplamSira >= 0) {
            const double d = deger.toDouble();
            satir.tutarlar[static_cast<size_t>(k.toplamSira)] = OndalikBirim(d, tanim.bicim.ondalik);
        }
        const QString metin = DegerBicimle(deger, tanim.bicim);
        // Numbers stay on one line; they shrink instead of wrapping.
        satir.hucreler[c] = tanim.bicim.sayisal() ? QStringList{metin} : Sar(metin, k.w, yazi_);
        enCok = std::max(enCok, static_cast<int>(satir.hucreler[c].size()));
    }
    satir.yukseklik = enCok * satirH_ + 2 * kBosluk;
}

km::data Dizici::SatirVerisi(qsizetype satir, bool degiskenler) {
    km::data d;
    if (degiskenler) {
        for (auto it = veri_.degiskenler.cbegin(); it != veri_.degiskenler.cend(); ++it)
            d.set(Std(it.key()), Std(Metinle(it.value())));
        d.set("SayfaNo", Std(QString::number(sayfa)));
        d.set("SayfaSayisi", Std(QString::number(sayfaSayisi_)));
    }
    if (satir >= 0 && satir < tablo_.SatirSayisi()) {
        const auto &r = tablo_.Satir(satir);
        for (int c = 0; c < tablo_.Kolonlar().size(); ++c)
            d.set(Std(tablo_.Kolonlar()[c]), Std(Metinle(r[static_cast<size_t>(c)])));
    }
    return d;
}

QString Dizici::Doldur(const QString &sablon, qsizetype satir) {
    if (!sablon.contains(u"{{")) return sablon;
    km::mustache m(Std(sablon));
    return QString::fromStdString(SinirliDoldur(m, SatirVerisi(satir, true)));
}

void Dizici::Ekle(TSayfaOgesi::Tur tur, const QRectF &r, const QString &metin, THiza hiza, bool kalin, double punto) {
    if (!ver_) return;
    TSayfaOgesi o;
    o.tur = tur;
    o.kutu = r;
    o.metin = metin;
    o.hiza = hiza;
    o.yazi = kalin ? kalin_ : yazi_;
    if (punto > 0) o.yazi.punto = punto;
    sayfa_.ogeler.push_back(std::move(o));
}

double Dizici::HtmlKoy(const QString &html, double minYukseklik, bool olc) {
    const double h = std::max(o_.HtmlYuksekligi(html, genislik_, yazi_), minYukseklik);
    if (!olc) Ekle(TSayfaOgesi::Html, QRectF(sol_, y_, genislik_, h), html);
    return h;
}

double Dizici::BantYuksekligi(const TRaporBandi &b) {
    return HtmlKoy(Doldur(b.html, grupSatiri_), MmNokta(b.yukseklik), true);
}

void Dizici::BantKoy(const TRaporBandi &b) {
    if (b.bos()) return;
    y_ += HtmlKoy(Doldur(b.html, grupSatiri_), MmNokta(b.yukseklik), false);
}

void Dizici::YeniSayfa() {
    ++sayfa;
    sayfa_ = TSayfa{};
    sayfa_.no = sayfa;
    sayfa_.sayfaSayisi = sayfaSayisi_;
    sayfa_.genislik = sayfaW_;
    sayfa_.yukseklik = sayfaH_;
    sayfaTop_.assign(static_cast<size_t>(toplamAdedi_), 0);
    y_ = ust_;
    if (sayfa == 1) BantKoy(s_.raporBasligi);
    BantKoy(s_.sayfaBasligi);
    if (!kolonlar_.empty()) {
        int enCok = 1;
        std::vector<QStringList> basliklar;
        for (size_t c = 0; c < kolonlar_.size(); ++c) {
            basliklar.push_back(Sar(s_.kolonlar[static_cast<qsizetype>(c)].baslik, kolonlar_[c].w, kalin_));
            enCok = std::max(enCok, static_cast<int>(basliklar.back().size()));
        }
        const double h = enCok * satirH_ + 2 * kBosluk;
        for (size_t c = 0; c < kolonlar_.size(); ++c) {
            const auto &k = kolonlar_[c];
            Ekle(TSayfaOgesi::Kutu, QRectF(k.x, y_, k.w, h));
            // Short headings stand in the middle of a taller heading row.
            const double ust = y_ + kBosluk + (enCok - basliklar[c].size()) * satirH_ / 2;
            for (int l = 0; l < basliklar[c].size(); ++l)
                Ekle(TSayfaOgesi::Metin, QRectF(k.x + kBosluk, ust + l * satirH_, k.w - 2 * kBosluk, satirH_),
                     basliklar[c][l], THiza::Orta, true);
        }
        y_ += h;
    }
    if (sayfa > 1 && toplamAdedi_ > 0) ToplamSatiri(QStringLiteral("Önceki Sayfadan Devreden"), genel, true);
    govdeBasi_ = y_;
}

void Dizici::ToplamSatiri(const QString &etiket, const std::vector<qint64> &tutarlar, bool kalin) {
    const double h = ToplamSatiriYuksekligi();
    // The label spans the columns before the first summed one.
    const double etiketSonu = ilkToplamKolonu_ > 0 ? kolonlar_[static_cast<size_t>(ilkToplamKolonu_)].x : sol_;
    if (ilkToplamKolonu_ > 0) {
        Ekle(TSayfaOgesi::Kutu, QRectF(sol_, y_, etiketSonu - sol_, h));
        Ekle(TSayfaOgesi::Metin, QRectF(sol_ + kBosluk, y_ + kBosluk, etiketSonu - sol_ - 2 * kBosluk, satirH_), etiket,
             THiza::Sag, kalin);
    }
    for (size_t c = static_cast<size_t>(std::max(ilkToplamKolonu_, 0)); c < kolonlar_.size(); ++c) {
        const auto &k = kolonlar_[c];
        Ekle(TSayfaOgesi::Kutu, QRectF(k.x, y_, k.w, h));
        if (k.toplamSira < 0) continue;
        const auto &tanim = s_.kolonlar[static_cast<qsizetype>(c)];
        const QString m = BirimBicimle(tutarlar[static_cast<size_t>(k.toplamSira)], tanim.bicim.ondalik);
        double punto = 0;
        if (ver_) {
            TYazitipi y = kalin ? kalin_ : yazi_;
            const double w = o_.Genislik(m, y);
            if (w > k.w - 2 * kBosluk) punto = std::max(4.0, y.punto * (k.w - 2 * kBosluk) / w);
        }
        Ekle(TSayfaOgesi::Metin, QRectF(k.x + kBosluk, y_ + kBosluk, k.w - 2 * kBosluk, satirH_), m, THiza::Sag, kalin,
             punto);
    }
    y_ += h;
}

void Dizici::SatirKoy(const Satir &satir, int ilk, int adet, bool tutarlarla) {
    const double h = adet * satirH_ + 2 * kBosluk;
    for (size_t c = 0; c < kolonlar_.size(); ++c) {
        const auto &k = kolonlar_[c];
        const auto &tanim = s_.kolonlar[static_cast<qsizetype>(c)];
        Ekle(TSayfaOgesi::Kutu, QRectF(k.x, y_, k.w, h));
        if (!ver_) continue;
        const QStringList &l = satir.hucreler[c];
        if (tanim.bicim.sayisal()) {
            if (!tutarlarla || l.isEmpty()) continue;
            const double w = o_.Genislik(l[0], yazi_);
            const double punto = w > k.w - 2 * kBosluk ? std::max(4.0, yazi_.punto * (k.w - 2 * kBosluk) / w) : 0;
            Ekle(TSayfaOgesi::Metin, QRectF(k.x + kBosluk, y_ + kBosluk, k.w - 2 * kBosluk, satirH_), l[0], tanim.hiza,
                 false, punto);
            continue;
        }
        for (int j = 0; j < adet && ilk + j < l.size(); ++j)
            Ekle(TSayfaOgesi::Metin, QRectF(k.x + kBosluk, y_ + kBosluk + j * satirH_, k.w - 2 * kBosluk, satirH_),
                 l[ilk + j], tanim.hiza);
    }
    y_ += h;
}

void Dizici::SatirYerlestir(const Satir &satir) {
    if (!Sigar(satir.yukseklik) && !Taze()) {
        if (!SayfaBitir(false)) return;
        YeniSayfa();
    }
    const auto topla = [&] {
        for (size_t t = 0; t < satir.tutarlar.size(); ++t) {
            sayfaTop_[t] += satir.tutarlar[t];
            grupTop_[t] += satir.tutarlar[t];
            genel[t] += satir.tutarlar[t];
        }
    };
    if (Sigar(satir.yukseklik)) {
        SatirKoy(satir, 0, static_cast<int>((satir.yukseklik - 2 * kBosluk) / satirH_ + 0.5), true);
        topla();
        return;
    }
    // Taller than a whole page: split between lines; the amounts stand on
    // its first part and count there.
    const int toplamSatir = static_cast<int>((satir.yukseklik - 2 * kBosluk) / satirH_ + 0.5);
    int ilk = 0;
    while (ilk < toplamSatir && !durdu_) {
        int sigan = static_cast<int>((alt_ - y_ - 2 * kBosluk) / satirH_ + 0.001);
        // Bands that leave no room for one line still get one line a page,
        // so that the report ends.
        if (sigan < 1 && Taze()) sigan = 1;
        if (sigan < 1) {
            if (!SayfaBitir(false)) return;
            YeniSayfa();
            continue;
        }
        sigan = std::min(sigan, toplamSatir - ilk);
        SatirKoy(satir, ilk, sigan, ilk == 0);
        if (ilk == 0) topla();
        ilk += sigan;
        if (ilk < toplamSatir) {
            if (!SayfaBitir(false)) return;
            YeniSayfa();
        }
    }
}

bool Dizici::SayfaBitir(bool son) {
    y_ = alt_;
    sayfa_.sayfaToplami = sayfaTop_;
    sayfa_.devreden = genel;
    if (toplamAdedi_ > 0) {
        ToplamSatiri(QStringLiteral("Sayfa Toplamı"), sayfaTop_, false);
        if (!son)
            ToplamSatiri(QStringLiteral("Nakli Yekün"), genel, true);
        else
            y_ += ToplamSatiriYuksekligi();
    }
    BantKoy(s_.sayfaAltligi);
    Ekle(TSayfaOgesi::Metin, QRectF(sol_, y_ + kBosluk / 2, genislik_, satirH_),
         QStringLiteral("Sayfa %1 / %2").arg(sayfa).arg(sayfaSayisi_), THiza::Sag);
    if (ver_ && !(*ver_)(sayfa_)) durdu_ = true;
    sayfa_.ogeler.clear();
    return !durdu_;
}

bool Dizici::Calis(int sayfaSayisi, const std::function<bool(const TSayfa &)> *ver) {
    sayfa = 0;
    sayfaSayisi_ = sayfaSayisi;
    ver_ = ver;
    durdu_ = false;
    genel.assign(static_cast<size_t>(toplamAdedi_), 0);
    grupTop_ = genel;
    grupSatiri_ = -1;
    YeniSayfa();
    Satir satir, sonraki;
    const qsizetype n = tablo_.SatirSayisi();
    QString grup;
    const double toplamH = ToplamSatiriYuksekligi();
    for (qsizetype i = 0; i < n && !durdu_; ++i) {
        SatirHazirla(i, satir);
        if (grupAlani_ >= 0) {
            const QString deger = Metinle(tablo_.Deger(i, grupAlani_));
            if (i == 0 || deger != grup) {
                if (i > 0) {
                    if (!Sigar(toplamH) && !Taze()) {
                        if (!SayfaBitir(false)) break;
                        YeniSayfa();
                    }
                    ToplamSatiri(Doldur(s_.grupAltligiEtiketi.isEmpty() ? grup + QStringLiteral(" Toplamı")
                                                                        : s_.grupAltligiEtiketi,
                                        grupSatiri_),
                                 grupTop_, true);
                }
                grup = deger;
                grupSatiri_ = i;
                grupTop_.assign(static_cast<size_t>(toplamAdedi_), 0);
                // A group heading never stands alone at the foot of a page.
                const double bh = s_.grupBasligi.bos() ? 0 : BantYuksekligi(s_.grupBasligi);
                if (bh > 0 && !Sigar(bh + satir.yukseklik) && !Taze()) {
                    if (!SayfaBitir(false)) break;
                    YeniSayfa();
                }
                BantKoy(s_.grupBasligi);
            }
        }
        SatirYerlestir(satir);
    }
    if (durdu_) return false;
    if (grupAlani_ >= 0 && n > 0) {
        if (!Sigar(toplamH) && !Taze()) {
            if (!SayfaBitir(false)) return false;
            YeniSayfa();
        }
        ToplamSatiri(Doldur(s_.grupAltligiEtiketi.isEmpty() ? grup + QStringLiteral(" Toplamı") : s_.grupAltligiEtiketi,
                            grupSatiri_),
                     grupTop_, true);
    }
    grupSatiri_ = -1;
    // Summary: grand total, the summary band and the signatures, kept together.
    double ozetH = toplamAdedi_ > 0 ? toplamH : 0;
    if (!s_.ozet.bos()) ozetH += BantYuksekligi(s_.ozet);
    double imzaH = 0;
    const double imzaW = s_.imzalar.isEmpty() ? 0 : genislik_ / s_.imzalar.size();
    QStringList imzalar;
    for (const auto &i : s_.imzalar) {
        imzalar << Doldur(i, -1);
        imzaH = std::max(imzaH, o_.HtmlYuksekligi(imzalar.back(), imzaW, yazi_));
    }
    if (imzaH > 0) imzaH += 3 * satirH_;
    if (!Sigar(ozetH + imzaH) && !Taze()) {
        if (!SayfaBitir(false)) return false;
        YeniSayfa();
    }
    if (toplamAdedi_ > 0) ToplamSatiri(QStringLiteral("Genel Toplam"), genel, true);
    BantKoy(s_.ozet);
    if (imzaH > 0) {
        y_ += 3 * satirH_;
        for (int i = 0; i < imzalar.size(); ++i)
            Ekle(TSayfaOgesi::Html, QRectF(sol_ + i * imzaW, y_, imzaW, imzaH - 3 * satirH_), imzalar[i], THiza::Orta);
        y_ += imzaH - 3 * satirH_;
    }
    return SayfaBitir(true);
}
}  // namespace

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
