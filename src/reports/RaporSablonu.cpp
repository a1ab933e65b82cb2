/*
 * Reads, checks and writes report templates stored as JSON. SablonOku reads a file and hands the
 * bytes to SablonCoz, which checks size, JSON syntax, format name and version, then reads each
 * section key by key through an Okuyucu, whose first failure becomes the single message. Every
 * band text, column field and signature is also checked for nesting depth and mustache syntax
 * before it is accepted. SablonMetni writes a template back with the same keys SablonCoz reads,
 * and SablonYaz stores that text. RaporKolonu builds a column in code without going through JSON.
 */
#include "reports/RaporSablonu.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <kainjow/mustache.hpp>

#include "components/OzelDosya.h"

namespace {
// Version stamped by SablonMetni; SablonCoz takes versions 1 through this value and refuses any
// other, a missing one included.
constexpr int kSurum = 1;

// Limits that keep a hostile or broken template from taking the machine:
// the renderers walk nested sections and tags recursively, and the text
// layout's work grows with the nesting of tables.
constexpr qsizetype kEnBuyukSablon = 1024 * 1024;  // bytes of the file
constexpr int kEnDerinBolum = 16;                  // {{#…}} inside {{#…}}
constexpr int kEnDerinEtiket = 48;                 // HTML elements inside each other
constexpr int kEnDerinTablo = 4;                   // tables inside tables
constexpr int kEnCokEtiket = 5000;                 // elements in one band's text
constexpr int kEnCokKolon = 100;
constexpr int kEnCokImza = 20;

// Fills the size message and always returns false, so callers can return its result. Sizes are
// whole KB by integer division: 1 100 000 bytes shows as 1074 KB.
bool BuyukSablon(const QString &ad, qint64 boyut, QString &hata) {
    hata = QStringLiteral("Rapor şablonu çok büyük: %1 (%2 KB; en çok %3 KB olabilir)")
               .arg(ad)
               .arg(boyut / 1024)
               .arg(kEnBuyukSablon / 1024);
    return false;
}

// Empty, or why the sections nest too deep. A changed delimiter would hide
// the sections from this count, so it is refused.
QString BolumDerinligi(const QString &metin) {
    // Counts opening sections ({{#…}} and inverted {{^…}}) against closing ones; a stray closing
    // tag never takes the count below zero, so it cannot give credit for later sections.
    int derinlik = 0;
    for (qsizetype i = metin.indexOf(u"{{"); i >= 0; i = metin.indexOf(u"{{", i)) {
        const qsizetype son = metin.indexOf(u"}}", i + 2);
        if (son < 0) break;  // the parser names it
        const QChar c = i + 2 < metin.size() ? metin.at(i + 2) : QChar();
        // The character right after the opening braces decides the kind: # and ^ open, / closes, =
        // changes delimiters, and anything else (variables, comments, partials) is ignored.
        if (c == u'#' || c == u'^') {
            if (++derinlik > kEnDerinBolum) return QStringLiteral("bölümler %1 kattan derin iç içe").arg(kEnDerinBolum);
        } else if (c == u'/') {
            derinlik = std::max(0, derinlik - 1);
        } else if (c == u'=') {
            return QStringLiteral("ayraç değiştiren etiket ({{=…=}}) kullanılamaz");
        }
        // Resumes after the closing braces, so braces inside a tag are not taken for a new tag.
        i = son + 2;
    }
    return {};
}

// Empty, or why the HTML elements nest too deep; elements without an end
// tag (br, img…) do not nest.
QString EtiketDerinligi(const QString &html) {
    // Void elements: they have no end tag, so counting them would raise the depth with nothing to
    // lower it.
    static const QStringList bos{QStringLiteral("br"),    QStringLiteral("hr"),    QStringLiteral("img"),
                                 QStringLiteral("meta"),  QStringLiteral("link"),  QStringLiteral("col"),
                                 QStringLiteral("input"), QStringLiteral("wbr"),   QStringLiteral("area"),
                                 QStringLiteral("base"),  QStringLiteral("param"), QStringLiteral("source")};
    int derinlik = 0, tablo = 0, adet = 0;
    // Each '<' with at least one character after it is examined; a '<' at the very end is ignored.
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && i + 1 < html.size(); i = html.indexOf(u'<', i + 1)) {
        // Comments are skipped whole, so tags written inside them do not count; an unclosed
        // comment ends the scan.
        if (html.mid(i, 4) == u"<!--") {
            i = html.indexOf(u"-->", i);
            if (i < 0) break;
            continue;
        }
        const bool kapanis = html.at(i + 1) == u'/';
        const qsizetype bas = i + (kapanis ? 2 : 1);
        qsizetype j = bas;
        while (j < html.size() && html.at(j).isLetterOrNumber()) ++j;
        // Not a tag name (for example "< 3" or "<!DOCTYPE"), so nothing is counted.
        if (j == bas) continue;
        const QString ad = html.mid(bas, j - bas).toLower();
        if (bos.contains(ad)) continue;
        const qsizetype son = html.indexOf(u'>', j);
        // Self-closing elements such as <div/> add no depth; the '>' found is the first after the
        // name, so only a '/' just before it counts.
        if (son > 0 && html.at(son - 1) == u'/') continue;
        if (!kapanis && ++adet > kEnCokEtiket)
            return QStringLiteral("bir metinde en çok %1 HTML etiketi olabilir").arg(kEnCokEtiket);
        const bool tabloMu = ad == u"table";
        // A closing tag lowers the depth whatever its name and never below zero; tags are not
        // paired by name. Example: <table><tr><td><table> reaches depth 4 and table depth 2.
        if (kapanis) {
            derinlik = std::max(0, derinlik - 1);
            if (tabloMu) tablo = std::max(0, tablo - 1);
        } else if (++derinlik > kEnDerinEtiket) {
            return QStringLiteral("HTML etiketleri %1 kattan derin iç içe").arg(kEnDerinEtiket);
        } else if (tabloMu && ++tablo > kEnDerinTablo) {
            return QStringLiteral("tablolar %1 kattan derin iç içe").arg(kEnDerinTablo);
        }
    }
    return {};
}

// Reading stops at the first fault; `yer` names the key path for the message.
struct Okuyucu {
    QString hata;
    QString yer;

    // Only the first failure is kept, and false is returned so the readers can be chained with &&
    // and stop at the first one.
    bool Fail(const QString &anahtar, const QString &neden) {
        if (hata.isEmpty()) hata = QStringLiteral("\"%1\": %2").arg(anahtar, neden);
        return false;
    }
    bool Metin(const QJsonObject &o, const QString &yol, const char *ad, QString &hedef) {
        const QJsonValue v = o.value(QLatin1String(ad));
        // An absent or null key leaves the target untouched, so the defaults of TRaporSablonu and
        // TRaporKolonu stand for anything the file leaves out.
        if (v.isUndefined() || v.isNull()) return true;
        if (!v.isString()) return Fail(yol + QLatin1String(ad), QStringLiteral("metin olmalı"));
        hedef = v.toString();
        return true;
    }
    bool Sayi(const QJsonObject &o, const QString &yol, const char *ad, double &hedef, double enAz, double enCok) {
        const QJsonValue v = o.value(QLatin1String(ad));
        if (v.isUndefined() || v.isNull()) return true;
        // Bounds are inclusive and any non-number fails: punto 36 passes, while 36.5 and "8" fail.
        if (!v.isDouble() || v.toDouble() < enAz || v.toDouble() > enCok)
            return Fail(yol + QLatin1String(ad),
                        QStringLiteral("%1 ile %2 arasında bir sayı olmalı").arg(enAz).arg(enCok));
        hedef = v.toDouble();
        return true;
    }
    bool Mantik(const QJsonObject &o, const QString &yol, const char *ad, bool &hedef) {
        const QJsonValue v = o.value(QLatin1String(ad));
        if (v.isUndefined() || v.isNull()) return true;
        if (!v.isBool()) return Fail(yol + QLatin1String(ad), QStringLiteral("true ya da false olmalı"));
        hedef = v.toBool();
        return true;
    }
    bool Nesne(const QJsonObject &o, const QString &yol, const char *ad, QJsonObject &hedef) {
        const QJsonValue v = o.value(QLatin1String(ad));
        if (v.isUndefined() || v.isNull()) return true;
        if (!v.isObject()) return Fail(yol + QLatin1String(ad), QStringLiteral("nesne olmalı"));
        hedef = v.toObject();
        return true;
    }
    // The depth checks run before the mustache parser is built, since the parser is what walks
    // deep nesting; messages name the key path, such as bantlar.ozet.html.
    bool Mustache(const QString &yol, const QString &html) {
        if (const QString d = BolumDerinligi(html); !d.isEmpty()) return Fail(yol, d);
        if (const QString d = EtiketDerinligi(html); !d.isEmpty()) return Fail(yol, d);
        kainjow::mustache::mustache m(html.toStdString());
        if (m.is_valid()) return true;
        return Fail(yol, QStringLiteral("etiket hatası: %1").arg(QString::fromStdString(m.error_message())));
    }
    // Reads bantlar.<ad>: the band object may be absent, leaving an empty band, but when present
    // its html must be text, its yukseklik a number from 0 to 300 and the html valid mustache.
    bool Bant(const QJsonObject &kok, const char *ad, TRaporBandi &bant) {
        QJsonObject o;
        const QString yol = QLatin1String("bantlar.") + QLatin1String(ad) + u'.';
        if (!Nesne(kok, QStringLiteral("bantlar."), ad, o)) return false;
        return Metin(o, yol, "html", bant.html) && Sayi(o, yol, "yukseklik", bant.yukseklik, 0, 300) &&
               Mustache(yol + QLatin1String("html"), bant.html);
    }
};

// Line and column of a byte offset, counted in characters as an editor does.
QString Konum(const QByteArray &metin, qsizetype offset) {
    // The offset from QJsonParseError counts bytes; decoding the bytes before it counts characters
    // instead, so a multi-byte letter such as ş counts once.
    const QString once = QString::fromUtf8(metin.left(offset));
    const qsizetype satir = once.count(u'\n') + 1;
    const qsizetype sutun = once.size() - (once.lastIndexOf(u'\n') + 1) + 1;
    return QStringLiteral("satır %1, sütun %2").arg(satir).arg(sutun);
}
}  // namespace

// Every check fills hata and returns false; the result is built in a local copy and assigned to
// sablon only at the end, so a failed read leaves the caller's template as it was.
bool SablonCoz(const QByteArray &metin, const QString &ad, TRaporSablonu &sablon, QString &hata) {
    // Checked here as well as in SablonOku, since bytes may be passed in directly.
    if (metin.size() > kEnBuyukSablon) return BuyukSablon(ad, metin.size(), hata);
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(metin, &pe);
    if (pe.error != QJsonParseError::NoError) {
        hata = QStringLiteral("Rapor şablonu bozuk: %1, %2: %3").arg(ad, Konum(metin, pe.offset), pe.errorString());
        return false;
    }
    if (!doc.isObject()) {
        hata = QStringLiteral("Rapor şablonu bozuk: %1: bir JSON nesnesi değil").arg(ad);
        return false;
    }
    const QJsonObject kok = doc.object();
    TRaporSablonu s;
    Okuyucu r;
    // Wraps the reader's single message with the file name; each failing step returns through it.
    const auto bitir = [&]() {
        hata = QStringLiteral("Rapor şablonu hatalı: %1, %2").arg(ad, r.hata);
        return false;
    };
    // A missing or non-text bicim reads as empty and is refused like a wrong name.
    if (kok.value(u"bicim").toString() != u"velkora-rapor") {
        r.Fail(QStringLiteral("bicim"), QStringLiteral("\"velkora-rapor\" olmalı"));
        return bitir();
    }
    // A missing surum, or one that is not a whole number, reads as 0 and is refused.
    const int surum = kok.value(u"surum").toInt(0);
    if (surum < 1 || surum > kSurum) {
        r.Fail(QStringLiteral("surum"), QStringLiteral("bu programın okuyabildiği sürüm %1").arg(kSurum));
        return bitir();
    }
    QJsonObject meta, sayfa, bantlar, detay, grup;
    if (!r.Nesne(kok, {}, "meta", meta) || !r.Metin(meta, QStringLiteral("meta."), "yazar", s.yazar) ||
        !r.Metin(meta, QStringLiteral("meta."), "etiket", s.etiket))
        return bitir();
    if (!r.Nesne(kok, {}, "sayfa", sayfa)) return bitir();
    // Portrait when the file names no orientation; anything but the two known words is refused
    // below.
    QString yon = QStringLiteral("dikey");
    const QString sy = QStringLiteral("sayfa.");
    if (!r.Metin(sayfa, sy, "yon", yon) || !r.Sayi(sayfa, sy, "solKenar", s.solKenar, 0, 80) ||
        !r.Sayi(sayfa, sy, "sagKenar", s.sagKenar, 0, 80) || !r.Sayi(sayfa, sy, "ustKenar", s.ustKenar, 0, 80) ||
        !r.Sayi(sayfa, sy, "altKenar", s.altKenar, 0, 80) || !r.Metin(sayfa, sy, "yaziTipi", s.yaziTipi) ||
        !r.Sayi(sayfa, sy, "punto", s.punto, 4, 36))
        return bitir();
    if (yon != u"dikey" && yon != u"yatay") {
        r.Fail(QStringLiteral("sayfa.yon"), QStringLiteral("\"dikey\" ya da \"yatay\" olmalı"));
        return bitir();
    }
    s.yatay = yon == u"yatay";
    if (!r.Nesne(kok, {}, "bantlar", bantlar) || !r.Bant(bantlar, "raporBasligi", s.raporBasligi) ||
        !r.Bant(bantlar, "sayfaBasligi", s.sayfaBasligi) || !r.Bant(bantlar, "sayfaAltligi", s.sayfaAltligi) ||
        !r.Bant(bantlar, "ozet", s.ozet) || !r.Bant(bantlar, "grupBasligi", s.grupBasligi))
        return bitir();
    if (!r.Nesne(bantlar, QStringLiteral("bantlar."), "grup", grup) ||
        !r.Metin(grup, QStringLiteral("bantlar.grup."), "alan", s.grupAlani) ||
        !r.Metin(grup, QStringLiteral("bantlar.grup."), "altlikEtiketi", s.grupAltligiEtiketi))
        return bitir();
    if (!r.Nesne(bantlar, QStringLiteral("bantlar."), "detay", detay) ||
        !r.Metin(detay, QStringLiteral("bantlar.detay."), "veri", s.veriKumesi))
        return bitir();
    // Only the two data sets TRaporVerisi holds are allowed; a missing key keeps the default
    // Table1.
    if (s.veriKumesi != u"Table1" && s.veriKumesi != u"TableX") {
        r.Fail(QStringLiteral("bantlar.detay.veri"), QStringLiteral("\"Table1\" ya da \"TableX\" olmalı"));
        return bitir();
    }
    // An absent column list is allowed and gives no columns, but any other non-array, null
    // included, is refused.
    const QJsonValue kv = detay.value(u"kolonlar");
    if (!kv.isUndefined() && !kv.isArray()) {
        r.Fail(QStringLiteral("bantlar.detay.kolonlar"), QStringLiteral("dizi olmalı"));
        return bitir();
    }
    const QJsonArray ka = kv.toArray();
    if (ka.size() > kEnCokKolon) {
        r.Fail(QStringLiteral("bantlar.detay.kolonlar"), QStringLiteral("en çok %1 kolon olabilir").arg(kEnCokKolon));
        return bitir();
    }
    for (qsizetype i = 0; i < ka.size(); ++i) {
        // Paths count columns from 1 for the message, as in bantlar.detay.kolonlar[1].baslik.
        const QString yol = QStringLiteral("bantlar.detay.kolonlar[%1].").arg(i + 1);
        if (!ka[i].isObject()) {
            r.Fail(yol.chopped(1), QStringLiteral("nesne olmalı"));
            return bitir();
        }
        const QJsonObject o = ka[i].toObject();
        TRaporKolonu k;
        // Left aligned when the file names no alignment.
        QString hiza = QStringLiteral("sol");
        if (!r.Metin(o, yol, "baslik", k.baslik) || !r.Metin(o, yol, "alan", k.alan) ||
            !r.Sayi(o, yol, "genislik", k.genislik, 1, 400) || !r.Metin(o, yol, "hiza", hiza) ||
            !r.Metin(o, yol, "bicim", k.bicimMetni) || !r.Mantik(o, yol, "toplam", k.toplam) ||
            !r.Mustache(yol + QLatin1String("alan"), k.alan))
            return bitir();
        if (hiza == u"sol") {
            k.hiza = THiza::Sol;
        } else if (hiza == u"orta") {
            k.hiza = THiza::Orta;
        } else if (hiza == u"sag") {
            k.hiza = THiza::Sag;
        } else {
            r.Fail(yol + QLatin1String("hiza"), QStringLiteral("\"sol\", \"orta\" ya da \"sag\" olmalı"));
            return bitir();
        }
        QString bh;
        // The format text is parsed at load time, so a bad one is refused here with BicimCoz's own
        // message.
        if (!BicimCoz(k.bicimMetni, k.bicim, bh)) {
            r.Fail(yol + QLatin1String("bicim"), bh);
            return bitir();
        }
        // Sums are allowed only on columns whose parsed format is numeric.
        if (k.toplam && !k.bicim.sayisal()) {
            r.Fail(yol + QLatin1String("toplam"), QStringLiteral("yalnız \"sayi\" biçimli kolon toplanır"));
            return bitir();
        }
        s.kolonlar.append(k);
    }
    const QJsonValue iv = bantlar.value(u"imza");
    if (!iv.isUndefined() && !iv.isArray()) {
        r.Fail(QStringLiteral("bantlar.imza"), QStringLiteral("dizi olmalı"));
        return bitir();
    }
    const QJsonArray ia = iv.toArray();
    if (ia.size() > kEnCokImza) {
        r.Fail(QStringLiteral("bantlar.imza"), QStringLiteral("en çok %1 imza olabilir").arg(kEnCokImza));
        return bitir();
    }
    for (qsizetype i = 0; i < ia.size(); ++i) {
        const QString yol = QStringLiteral("bantlar.imza[%1]").arg(i + 1);
        if (!ia[i].isString()) {
            r.Fail(yol, QStringLiteral("metin olmalı"));
            return bitir();
        }
        // Each signature is a mustache text and is checked like the band texts.
        if (!r.Mustache(yol, ia[i].toString())) return bitir();
        s.imzalar.append(ia[i].toString());
    }
    sablon = s;
    return true;
}

bool SablonOku(const QString &yol, TRaporSablonu &sablon, QString &hata) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        hata = QStringLiteral("Rapor şablonu okunamadı: %1: %2").arg(yol, f.errorString());
        return false;
    }
    // Size is checked before reading, so an oversize file is never loaded into memory.
    if (f.size() > kEnBuyukSablon) return BuyukSablon(yol, f.size(), hata);
    return SablonCoz(f.readAll(), yol, sablon, hata);
}

QByteArray SablonMetni(const TRaporSablonu &s) {
    const auto bant = [](const TRaporBandi &b) {
        QJsonObject o{{QStringLiteral("html"), b.html}};
        // A height of 0 is left out; reading treats the missing key as 0 again, so the round trip
        // keeps it.
        if (b.yukseklik > 0) o.insert(QStringLiteral("yukseklik"), b.yukseklik);
        return o;
    };
    QJsonArray kolonlar;
    for (const auto &k : s.kolonlar) {
        // Maps the alignment back to the words SablonCoz accepts.
        const char *hiza = k.hiza == THiza::Sol ? "sol" : k.hiza == THiza::Orta ? "orta" : "sag";
        kolonlar.append(QJsonObject{{QStringLiteral("baslik"), k.baslik},
                                    {QStringLiteral("alan"), k.alan},
                                    {QStringLiteral("genislik"), k.genislik},
                                    {QStringLiteral("hiza"), QLatin1String(hiza)},
                                    {QStringLiteral("bicim"), k.bicimMetni},
                                    {QStringLiteral("toplam"), k.toplam}});
    }
    QJsonArray imzalar;
    for (const auto &i : s.imzalar) imzalar.append(i);
    const QJsonObject kok{
        {QStringLiteral("bicim"), QStringLiteral("velkora-rapor")},
        {QStringLiteral("surum"), kSurum},
        {QStringLiteral("meta"), QJsonObject{{QStringLiteral("yazar"), s.yazar}, {QStringLiteral("etiket"), s.etiket}}},
        {QStringLiteral("sayfa"),
         QJsonObject{{QStringLiteral("yon"), s.yatay ? QStringLiteral("yatay") : QStringLiteral("dikey")},
                     {QStringLiteral("solKenar"), s.solKenar},
                     {QStringLiteral("sagKenar"), s.sagKenar},
                     {QStringLiteral("ustKenar"), s.ustKenar},
                     {QStringLiteral("altKenar"), s.altKenar},
                     {QStringLiteral("yaziTipi"), s.yaziTipi},
                     {QStringLiteral("punto"), s.punto}}},
        {QStringLiteral("bantlar"),
         QJsonObject{{QStringLiteral("raporBasligi"), bant(s.raporBasligi)},
                     {QStringLiteral("sayfaBasligi"), bant(s.sayfaBasligi)},
                     {QStringLiteral("grup"), QJsonObject{{QStringLiteral("alan"), s.grupAlani},
                                                          {QStringLiteral("altlikEtiketi"), s.grupAltligiEtiketi}}},
                     {QStringLiteral("grupBasligi"), bant(s.grupBasligi)},
                     {QStringLiteral("detay"),
                      QJsonObject{{QStringLiteral("veri"), s.veriKumesi}, {QStringLiteral("kolonlar"), kolonlar}}},
                     {QStringLiteral("sayfaAltligi"), bant(s.sayfaAltligi)},
                     {QStringLiteral("ozet"), bant(s.ozet)},
                     {QStringLiteral("imza"), imzalar}}}};
    // Carries the current kSurum and the format name SablonCoz requires, so the output reads back.
    return QJsonDocument(kok).toJson(QJsonDocument::Indented);
}

bool SablonYaz(const QString &yol, const TRaporSablonu &sablon, QString &hata) {
    OzelDosya f(yol);
    // Open, write and commit failures all end here, reported with the file's own error text.
    if (!f.open(QIODevice::WriteOnly) || f.write(SablonMetni(sablon)) < 0 || !f.commit()) {
        hata = QStringLiteral("Rapor şablonu yazılamadı: %1: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

TRaporKolonu RaporKolonu(const QString &baslik, const QString &alan, double genislik, const QString &bicimMetni,
                         bool toplam) {
    TRaporKolonu k;
    k.baslik = baslik;
    k.alan = alan;
    k.genislik = genislik;
    k.bicimMetni = bicimMetni;
    QString hata;
    BicimCoz(k.bicimMetni, k.bicim, hata);
    // The alignment follows the parsed format: numeric columns stand on the right, all others on
    // the left.
    k.hiza = k.bicim.sayisal() ? THiza::Sag : THiza::Sol;
    k.toplam = toplam;
    return k;
}
