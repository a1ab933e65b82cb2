/*
 * Exports a filled report template as XLSX, CSV or HTML. `AktarimTablosu` first builds one shared
 * table: header, summary and signature HTML filled by mustache, plain-text lines made from them,
 * and an ordered list of detail, group-heading, group-total and grand-total rows. Each row carries
 * both the raw values and the formatted texts. Each writer only walks that table, so all three
 * outputs have the same rows and totals. Mustache filling goes through `SinirliDoldur`, and a
 * `TBantAsimi` it throws becomes an error message. The XLSX goes to a temporary file that is
 * completed only at the end. CSV and HTML are written through `OzelDosya` and committed.
 */
#include "reports/RaporDisaAktar.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <kainjow/mustache.hpp>
#include <memory>

#include "components/CsvFiles.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"
#include "reports/SinirliMustache.h"

namespace km = kainjow::mustache;

namespace {
std::string Std(const QString &s) { return s.toStdString(); }

// Uses the default text format: dates print as dd.MM.yyyy and doubles print with two decimals.
QString Metinle(const QVariant &v) { return DegerBicimle(v, TBicim{}); }

// This is the divisor that turns whole units back into a value: 2 decimals give 100, so 123456
// becomes 1234.56.
double Bolen(int ondalik) { return std::pow(10.0, ondalik); }

// Mustache data of the variables and, when `satir` is a row, its fields.
km::data Veri(const TRaporVerisi &veri, const TRaporTablosu &tablo, qsizetype satir) {
    // Variables are set first and row fields after them, so a column with a variable's name
    // overrides that variable for the row. A row index out of range, such as -1, gives the
    // variables alone.
    km::data d;
    for (auto it = veri.degiskenler.cbegin(); it != veri.degiskenler.cend(); ++it)
        d.set(Std(it.key()), Std(Metinle(it.value())));
    // Exports have no pages, so the page number and the page count are always 1.
    d.set("SayfaNo", "1");
    d.set("SayfaSayisi", "1");
    if (satir >= 0 && satir < tablo.SatirSayisi()) {
        const auto &r = tablo.Satir(satir);
        for (int c = 0; c < tablo.Kolonlar().size(); ++c)
            d.set(Std(tablo.Kolonlar()[c]), Std(Metinle(r[static_cast<size_t>(c)])));
    }
    return d;
}

QString Doldur(const QString &sablon, const TRaporVerisi &veri, const TRaporTablosu &tablo, qsizetype satir) {
    // A text with no "{{" is returned unchanged without being parsed as a template.
    if (!sablon.contains(u"{{")) return sablon;
    km::mustache m(Std(sablon));
    return QString::fromStdString(SinirliDoldur(m, Veri(veri, tablo, satir)));
}

// Splits HTML into its plain-text lines, with runs of spaces collapsed and blank lines dropped.
QStringList Satirlar(const QString &html) {
    QStringList out;
    for (const QString &l : HtmlDuzMetin(html).split(u'\n')) {
        const QString t = l.simplified();
        if (!t.isEmpty()) out << t;
    }
    return out;
}
}  // namespace

// The order of steps matters. Source whitespace is collapsed first, so only block-ending tags
// produce line breaks. Cell ends become spaces, and all remaining tags are removed. Entities are
// decoded last, with "&amp;" after the others, so "&amp;lt;" becomes "&lt;" and not "<".
QString HtmlDuzMetin(const QString &html) {
    static const QRegularExpression kir(QStringLiteral("<\\s*(br|/p|/div|/tr|/h[1-6]|/li)\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hucre(QStringLiteral("<\\s*/t[dh]\\s*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression etiket(QStringLiteral("<[^>]*>"));
    static const QRegularExpression bosluk(QStringLiteral("[ \\t\\r\\n]+"));
    QString s = html;
    s.replace(bosluk, QStringLiteral(" "));
    s.replace(kir, QStringLiteral("\n"));
    s.replace(hucre, QStringLiteral(" "));
    s.remove(etiket);
    s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return s.trimmed();
}

namespace {
// Each column is either a mustache expression (its field contains "{{") or a field name resolved
// here to a column number. Expressions are compiled once for the whole table, and escaping is
// turned off so values come out raw.
bool aktarimTablosuKur(const TRaporSablonu &s, const TRaporVerisi &veri, TAktarimTablosu &t, QString &hata) {
    t = TAktarimTablosu{};
    const TRaporTablosu &tablo = veri.Tablo(s.veriKumesi);
    const qsizetype kolonAdedi = s.kolonlar.size();
    std::vector<int> alanlar;
    std::vector<std::unique_ptr<km::mustache>> ifadeler;
    for (qsizetype i = 0; i < kolonAdedi; ++i) {
        const auto &k = s.kolonlar[i];
        // Both vectors receive one entry per column, keeping them indexed like `s.kolonlar`.
        alanlar.push_back(-1);
        ifadeler.emplace_back();
        if (k.alan.contains(u"{{")) {
            ifadeler.back() = std::make_unique<km::mustache>(Std(k.alan));
            ifadeler.back()->set_custom_escape([](const std::string &x) { return x; });
        } else {
            // An unknown field stops the build with an error naming the column by its 1-based
            // position.
            alanlar.back() = tablo.KolonNo(k.alan);
            if (alanlar.back() < 0) {
                hata = QStringLiteral("Rapor şablonu hatalı: %1. kolonun alanı \"%2\" %3 veri kümesinde yok")
                           .arg(i + 1)
                           .arg(k.alan, s.veriKumesi);
                return false;
            }
        }
        // This records the first column that has a total. The writers use it to decide where the
        // total label goes.
        if (k.toplam && t.ilkToplamKolonu < 0) t.ilkToplamKolonu = static_cast<int>(i);
    }
    int grupAlani = -1;
    if (!s.grupAlani.isEmpty()) {
        grupAlani = tablo.KolonNo(s.grupAlani);
        if (grupAlani < 0) {
            hata = QStringLiteral("Rapor şablonu hatalı: grup alanı \"%1\" %2 veri kümesinde yok")
                       .arg(s.grupAlani, s.veriKumesi);
            return false;
        }
    }
    // Header, summary and signature texts are filled with row -1, so they see only the variables.
    t.baslikHtml = Doldur(s.raporBasligi.html, veri, tablo, -1);
    t.sayfaBasligiHtml = Doldur(s.sayfaBasligi.html, veri, tablo, -1);
    t.ustSatirlar = Satirlar(t.baslikHtml) + Satirlar(t.sayfaBasligiHtml);
    t.ozetHtml = Doldur(s.ozet.html, veri, tablo, -1);
    t.altSatirlar = Satirlar(t.ozetHtml);
    for (const QString &i : s.imzalar) {
        t.imzaHtml << Doldur(i, veri, tablo, -1);
        // Each signature adds one plain-text line, with its own line breaks collapsed by
        // `simplified`.
        t.altSatirlar << HtmlDuzMetin(t.imzaHtml.back()).simplified();
    }

    // Sums in whole units of each column's decimals, as the printed report
    // adds them, so that the totals agree to the kuruş.
    std::vector<qint64> grup(static_cast<size_t>(kolonAdedi), 0), genel = grup;
    // Only the total columns are filled. The other cells stay as empty values with empty text. For
    // example, 123456 units at 2 decimals give the value 1234.56 and the text "1.234,56".
    const auto toplamSatiri = [&](TAktarimSatiri::Tur tur, const QString &etiket, const std::vector<qint64> &tutar) {
        TAktarimSatiri r;
        r.tur = tur;
        r.etiket = etiket;
        r.degerler.resize(static_cast<size_t>(kolonAdedi));
        r.metinler.resize(static_cast<size_t>(kolonAdedi));
        for (qsizetype c = 0; c < kolonAdedi; ++c) {
            const auto &k = s.kolonlar[c];
            if (!k.toplam) continue;
            const auto u = static_cast<size_t>(c);
            r.degerler[u] = static_cast<double>(tutar[u]) / Bolen(k.bicim.ondalik);
            r.metinler[u] = BirimBicimle(tutar[u], k.bicim.ondalik);
        }
        t.satirlar.push_back(std::move(r));
    };
    QString grupDegeri;
    qsizetype grupSatiri = -1;
    const auto grupKapat = [&] {
        // The default label is the group value followed by " Toplamı". A custom label is filled
        // with the group's first row, so it can use that row's fields.
        const QString etiket =
            s.grupAltligiEtiketi.isEmpty() ? grupDegeri + QStringLiteral(" Toplamı") : s.grupAltligiEtiketi;
        toplamSatiri(TAktarimSatiri::GrupToplami, HtmlDuzMetin(Doldur(etiket, veri, tablo, grupSatiri)), grup);
    };
    const qsizetype n = tablo.SatirSayisi();
    t.satirlar.reserve(static_cast<size_t>(n) + 2);
    for (qsizetype i = 0; i < n; ++i) {
        if (grupAlani >= 0) {
            const QString d = Metinle(tablo.Deger(i, grupAlani));
            // Groups are compared on formatted text, and only consecutive equal rows form one
            // group. A value that comes back later starts a new group with its own total.
            if (i == 0 || d != grupDegeri) {
                // The previous group's total is written before the new group's heading.
                if (i > 0) grupKapat();
                grupDegeri = d;
                grupSatiri = i;
                grup.assign(grup.size(), 0);
                if (!s.grupBasligi.bos()) {
                    TAktarimSatiri b;
                    b.tur = TAktarimSatiri::GrupBasligi;
                    b.etiket = HtmlDuzMetin(Doldur(s.grupBasligi.html, veri, tablo, i)).simplified();
                    t.satirlar.push_back(std::move(b));
                }
            }
        }
        TAktarimSatiri r;
        r.degerler.resize(static_cast<size_t>(kolonAdedi));
        r.metinler.resize(static_cast<size_t>(kolonAdedi));
        km::data satirVerisi;
        bool veriHazir = false;
        for (qsizetype c = 0; c < kolonAdedi; ++c) {
            const auto u = static_cast<size_t>(c);
            const auto &k = s.kolonlar[c];
            QVariant d;
            if (ifadeler[u]) {
                // Row data is built only when the row has an expression column, and at most once
                // per row.
                if (!veriHazir) {
                    satirVerisi = Veri(veri, tablo, i);
                    veriHazir = true;
                }
                d = QString::fromStdString(SinirliDoldur(*ifadeler[u], satirVerisi));
            } else {
                d = tablo.Deger(i, alanlar[u]);
            }
            if (k.toplam) {
                // Each value is rounded to the column's decimals before it is added. So 0,005 +
                // 0,005 at 2 decimals gives 1 + 1 = 2 units (0,02), as the printed report adds
                // them.
                const qint64 b = OndalikBirim(d.toDouble(), k.bicim.ondalik);
                grup[u] += b;
                genel[u] += b;
            }
            // The text is formatted before the value is moved into the row.
            r.metinler[u] = DegerBicimle(d, k.bicim);
            r.degerler[u] = std::move(d);
        }
        t.satirlar.push_back(std::move(r));
    }
    // The last group is closed after the loop. An empty table gets no group total.
    if (grupAlani >= 0 && n > 0) grupKapat();
    // There is a grand total only when at least one column has a total.
    if (t.ilkToplamKolonu >= 0) toplamSatiri(TAktarimSatiri::GenelToplam, QStringLiteral("Genel Toplam"), genel);
    return true;
}
}  // namespace

// On a band overflow, the half-built table is cleared and the error text is set.
bool AktarimTablosu(const TRaporSablonu &s, const TRaporVerisi &veri, TAktarimTablosu &t, QString &hata) {
    try {
        return aktarimTablosuKur(s, veri, t, hata);
    } catch (const TBantAsimi &) {
        t = TAktarimTablosu{};
        hata = BantAsimiMetni();
        return false;
    }
}

// ---- XLSX ----

namespace {
// ISO text is tried first, then dd.MM.yyyy. A value that is neither gives an invalid date.
QDate TarihDegeri(const QVariant &v) {
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return v.toDate();
    const QString m = v.toString().trimmed();
    QDate d = QDate::fromString(m, Qt::ISODate);
    if (!d.isValid()) d = QDate::fromString(m, QStringLiteral("dd.MM.yyyy"));
    return d;
}

// For 2 decimals with zero blanked, this gives "#,##0.00;-#,##0.00;".
std::string SayiBicimi(const TBicim &b) {
    std::string f = "#,##0";
    if (b.ondalik > 0) f += "." + std::string(static_cast<size_t>(b.ondalik), '0');
    // A third, empty section leaves zero blank as the report does.
    if (b.sifirBos) f = f + ";-" + f + ";";
    return f;
}

// The formats belong to the workbook. The per-column vectors are indexed like the template's
// columns.
struct Bicimler {
    lxw_format *baslik = nullptr, *ust = nullptr, *ustKalin = nullptr, *metin = nullptr, *tarih = nullptr,
               *toplamEtiket = nullptr, *grupBasligi = nullptr;
    std::vector<lxw_format *> sayi, sayiKalin, hucre;
};
}  // namespace

bool RaporXlsxYaz(const TRaporSablonu &s, const TRaporVerisi &veri, const QString &yol, QString &hata) {
    TAktarimTablosu t;
    // The table is built before any file is opened, so a template error creates no file.
    if (!AktarimTablosu(s, veri, t, hata)) return false;
    GeciciDosya gecici(yol);
    const auto hataVer = [&](const QString &neden) {
        hata = QStringLiteral("Excel dosyası yazılamadı: %1: %2").arg(yol, neden);
        return false;
    };
    if (!gecici.Acik()) return hataVer(QStringLiteral("klasöre yazılamıyor"));
    lxw_workbook_options secenek{};
    // In constant-memory mode, cells must be written row by row in increasing order. Here `r` only
    // ever grows.
    secenek.constant_memory = LXW_TRUE;  // rows go out in order; memory stays flat for large payrolls
    const QByteArray geciciAd = QFile::encodeName(gecici.Yol());
    lxw_workbook *kitap = workbook_new_opt(geciciAd.constData(), &secenek);
    if (!kitap) return hataVer(QStringLiteral("çalışma kitabı açılamadı"));
    lxw_worksheet *sayfa = workbook_add_worksheet(kitap, "Rapor");
    const qsizetype kolonAdedi = s.kolonlar.size();

    Bicimler b;
    b.baslik = workbook_add_format(kitap);
    format_set_bold(b.baslik);
    format_set_border(b.baslik, LXW_BORDER_THIN);
    format_set_align(b.baslik, LXW_ALIGN_CENTER);
    format_set_align(b.baslik, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(b.baslik);
    format_set_bg_color(b.baslik, 0xE8E8E8);
    b.ust = workbook_add_format(kitap);
    b.ustKalin = workbook_add_format(kitap);
    format_set_bold(b.ustKalin);
    format_set_font_size(b.ustKalin, 12);
    b.toplamEtiket = workbook_add_format(kitap);
    format_set_bold(b.toplamEtiket);
    format_set_align(b.toplamEtiket, LXW_ALIGN_RIGHT);
    b.grupBasligi = workbook_add_format(kitap);
    format_set_bold(b.grupBasligi);
    // Each column gets three formats: plain (with a date format for date columns), number, and
    // bold number for totals.
    for (qsizetype c = 0; c < kolonAdedi; ++c) {
        const auto &k = s.kolonlar[c];
        const lxw_format_alignments hiza = k.hiza == THiza::Sag    ? LXW_ALIGN_RIGHT
                                           : k.hiza == THiza::Orta ? LXW_ALIGN_CENTER
                                                                   : LXW_ALIGN_LEFT;
        lxw_format *h = workbook_add_format(kitap);
        format_set_align(h, hiza);
        if (k.bicim.tur == TBicim::Tarih) format_set_num_format(h, "dd.mm.yyyy");
        lxw_format *sy = workbook_add_format(kitap);
        lxw_format *sk = workbook_add_format(kitap);
        const std::string sb = SayiBicimi(k.bicim);
        format_set_num_format(sy, sb.c_str());
        format_set_num_format(sk, sb.c_str());
        format_set_align(sy, hiza);
        format_set_align(sk, hiza);
        format_set_bold(sk);
        b.hucre.push_back(h);
        b.sayi.push_back(sy);
        b.sayiKalin.push_back(sk);
        // About 1.9 mm a character of the default font.
        worksheet_set_column(sayfa, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), k.genislik / 1.9, nullptr);
    }

    // `r` is the next row to write, shared by the header, body and footer loops.
    lxw_row_t r = 0;
    const auto metinYaz = [&](lxw_row_t row, lxw_col_t col, const QString &m, lxw_format *f) {
        worksheet_write_string(sayfa, row, col, m.toUtf8().constData(), f);
    };
    for (int i = 0; i < t.ustSatirlar.size(); ++i) {
        // The first header line is bold at 12 points. The rest use the plain format.
        metinYaz(r, 0, t.ustSatirlar[i], i == 0 ? b.ustKalin : b.ust);
        ++r;
    }
    if (!t.ustSatirlar.isEmpty()) ++r;
    for (qsizetype c = 0; c < kolonAdedi; ++c) metinYaz(r, static_cast<lxw_col_t>(c), s.kolonlar[c].baslik, b.baslik);
    // Rows above and including the column headings stay visible when scrolling.
    worksheet_freeze_panes(sayfa, r + 1, 0);
    ++r;
    for (const TAktarimSatiri &satir : t.satirlar) {
        if (satir.tur == TAktarimSatiri::GrupBasligi) {
            metinYaz(r++, 0, satir.etiket, b.grupBasligi);
            continue;
        }
        const bool toplam = satir.tur != TAktarimSatiri::Detay;
        // The label goes into column 0 only when the first total column comes after it, so a label
        // and a total never share a cell.
        if (toplam && t.ilkToplamKolonu > 0) metinYaz(r, 0, satir.etiket, b.toplamEtiket);
        for (qsizetype c = 0; c < kolonAdedi; ++c) {
            const auto u = static_cast<size_t>(c);
            const auto &k = s.kolonlar[c];
            const QVariant &d = satir.degerler[u];
            const lxw_col_t col = static_cast<lxw_col_t>(c);
            if (toplam) {
                // Total rows hold numbers only in total columns, in bold. Other cells are left
                // empty.
                if (k.toplam) worksheet_write_number(sayfa, r, col, d.toDouble(), b.sayiKalin[u]);
                continue;
            }
            // Missing values leave the cell empty.
            if (!d.isValid() || d.isNull()) continue;
            bool ok = false;
            switch (k.bicim.tur) {
            case TBicim::Sayi: {
                const double x = d.toDouble(&ok);
                if (ok) {
                    // The value is rounded to the column's decimals so the cell holds what the
                    // report shows. For example, 2.675 at 2 decimals is stored as 2.68.
                    const double y = static_cast<double>(OndalikBirim(x, k.bicim.ondalik)) / Bolen(k.bicim.ondalik);
                    worksheet_write_number(sayfa, r, col, y, b.sayi[u]);
                    continue;
                }
                break;
            }
            case TBicim::Tarih: {
                const QDate g = TarihDegeri(d);
                if (g.isValid()) {
                    // Dates are written with the time set to midnight.
                    lxw_datetime dt{g.year(), g.month(), g.day(), 0, 0, 0};
                    worksheet_write_datetime(sayfa, r, col, &dt, b.hucre[u]);
                    continue;
                }
                break;
            }
            default: break;
            }
            // Other formats, and numbers or dates that fail to parse, fall back to the formatted
            // text. Empty text writes nothing.
            if (!satir.metinler[u].isEmpty()) metinYaz(r, col, satir.metinler[u], b.hucre[u]);
        }
        ++r;
    }
    if (!t.altSatirlar.isEmpty()) ++r;
    for (const QString &l : t.altSatirlar) metinYaz(r++, 0, l, b.ust);
    // Closing the workbook writes the temporary file. `Tamamla` then finishes it at `yol`.
    const lxw_error e = workbook_close(kitap);
    if (e != LXW_NO_ERROR) return hataVer(QString::fromUtf8(lxw_strerror(e)));
    if (!gecici.Tamamla()) return hataVer(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

// ---- CSV ----

namespace {
// The report's CSV: line breaks too make a value quoted.
TDelimitedRules csvKurallari() {
    TDelimitedRules k;
    // A value is quoted when it contains a line break, as well as in the other cases the rules
    // cover.
    k.QuoteAlso = TDelimitedRules::QuoteLineBreaks;
    return k;
}

// Writes text all or nothing through OzelDosya.
bool DosyaYaz(const QString &yol, const QByteArray &icerik, const QString &tur, QString &hata) {
    OzelDosya f(yol);
    // Every byte must be written and the commit must succeed. Otherwise the error names the file
    // type, the path and the device error.
    if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size() || !f.commit()) {
        hata = QStringLiteral("%1 dosyası yazılamadı: %2: %3").arg(tur, yol, f.errorString());
        return false;
    }
    return true;
}
}  // namespace

bool RaporCsvYaz(const TRaporSablonu &s, const TRaporVerisi &veri, const QString &yol, QString &hata) {
    TAktarimTablosu t;
    if (!AktarimTablosu(s, veri, t, hata)) return false;
    const qsizetype kolonAdedi = s.kolonlar.size();
    QString metin;
    const auto satirYaz = [&](const QStringList &alanlar) {
        metin += DelimitedText::Line(alanlar, csvKurallari());
        // Every line, including the last, ends with CRLF.
        metin += QLatin1String("\r\n");
    };
    QStringList basliklar;
    for (const auto &k : s.kolonlar) basliklar << k.baslik;
    satirYaz(basliklar);
    for (const TAktarimSatiri &satir : t.satirlar) {
        QStringList alanlar;
        if (satir.tur == TAktarimSatiri::GrupBasligi) {
            alanlar << satir.etiket;
            // A group heading fills the first field, and the rest are empty so every line has the
            // same number of fields.
            for (qsizetype c = 1; c < kolonAdedi; ++c) alanlar << QString();
        } else {
            for (qsizetype c = 0; c < kolonAdedi; ++c) alanlar << satir.metinler[static_cast<size_t>(c)];
            // The label replaces column 0 only when the first total column comes after it,
            // matching the XLSX layout.
            if (satir.tur != TAktarimSatiri::Detay && t.ilkToplamKolonu > 0) alanlar[0] = satir.etiket;
        }
        satirYaz(alanlar);
    }
    // The text is converted to bytes by `LibDovrik::AnsiBaytlar` before it is written.
    return DosyaYaz(yol, LibDovrik::AnsiBaytlar(metin), QStringLiteral("CSV"), hata);
}

// ---- HTML ----

bool RaporHtmlYaz(const TRaporSablonu &s, const TRaporVerisi &veri, const QString &yol, QString &hata) {
    TAktarimTablosu t;
    if (!AktarimTablosu(s, veri, t, hata)) return false;
    const qsizetype kolonAdedi = s.kolonlar.size();
    const auto hizaSinifi = [](THiza h) {
        return h == THiza::Sag    ? QStringLiteral(" class=\"sag\"")
               : h == THiza::Orta ? QStringLiteral(" class=\"orta\"")
                                  : QString();
    };
    QString h;
    // Capacity is reserved for about 24 characters per cell plus 4096 for the page frame.
    h.reserve(static_cast<qsizetype>(t.satirlar.size()) * kolonAdedi * 24 + 4096);
    // The page title is the first header line, or "Rapor" when there is none.
    const QString baslik = t.ustSatirlar.value(0, QStringLiteral("Rapor"));
    h += QStringLiteral(
             "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
             "body { font-family: \"%2\", sans-serif; font-size: %3pt; margin: 10mm; }\n"
             "table.rapor { border-collapse: collapse; }\n"
             "table.rapor th, table.rapor td { border: 0.5pt solid #000; padding: 2pt 3pt; }\n"
             "table.rapor th { background: #e8e8e8; }\n"
             ".sag { text-align: right; } .orta { text-align: center; }\n"
             "tr.toplam td { font-weight: bold; } tr.grup td { font-weight: bold; background: #f4f4f4; }\n"
             "table.imza { width: 100%; margin-top: 12pt; } table.imza td { text-align: center; vertical-align: "
             "top; }\n"
             "</style>\n</head>\n<body>\n")
             .arg(baslik.toHtmlEscaped(), s.yaziTipi.toHtmlEscaped())
             .arg(s.punto);
    // The filled header HTML is inserted as markup, while data cells and labels are escaped.
    if (!t.baslikHtml.trimmed().isEmpty()) h += QStringLiteral("<div class=\"baslik\">%1</div>\n").arg(t.baslikHtml);
    if (!t.sayfaBasligiHtml.trimmed().isEmpty())
        h += QStringLiteral("<div class=\"sayfa-basligi\">%1</div>\n").arg(t.sayfaBasligiHtml);
    h += QStringLiteral("<table class=\"rapor\">\n<thead>\n<tr>");
    for (const auto &k : s.kolonlar)
        h += QStringLiteral("<th style=\"width:%1mm\">%2</th>").arg(k.genislik).arg(k.baslik.toHtmlEscaped());
    h += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    // This is the number of columns before the first total column, which the total label spans.
    // With the first total in column 3, the label spans columns 0–2 and cells start at column 3.
    const int etiketGenisligi = std::max(t.ilkToplamKolonu, 0);
    for (const TAktarimSatiri &satir : t.satirlar) {
        if (satir.tur == TAktarimSatiri::GrupBasligi) {
            // A group heading spans all columns, and at least one when there are no columns.
            h += QStringLiteral("<tr class=\"grup\"><td colspan=\"%1\">%2</td></tr>\n")
                     .arg(std::max<qsizetype>(kolonAdedi, 1))
                     .arg(satir.etiket.toHtmlEscaped());
            continue;
        }
        qsizetype c = 0;
        if (satir.tur == TAktarimSatiri::Detay) {
            h += QStringLiteral("<tr>");
        } else {
            h += QStringLiteral("<tr class=\"toplam\">");
            // When the totals start at column 0, or there are no totals, the label is left out and
            // every cell is printed.
            if (etiketGenisligi > 0) {
                h += QStringLiteral("<td class=\"sag\" colspan=\"%1\">%2</td>")
                         .arg(etiketGenisligi)
                         .arg(satir.etiket.toHtmlEscaped());
                c = etiketGenisligi;
            }
        }
        for (; c < kolonAdedi; ++c)
            h += QStringLiteral("<td%1>%2</td>")
                     .arg(hizaSinifi(s.kolonlar[c].hiza), satir.metinler[static_cast<size_t>(c)].toHtmlEscaped());
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</tbody>\n</table>\n");
    if (!t.ozetHtml.trimmed().isEmpty()) h += QStringLiteral("<div class=\"ozet\">%1</div>\n").arg(t.ozetHtml);
    if (!t.imzaHtml.isEmpty()) {
        h += QStringLiteral("<table class=\"imza\"><tr>");
        // Signatures sit side by side as the cells of a single row.
        for (const QString &i : t.imzaHtml) h += QStringLiteral("<td>%1</td>").arg(i);
        h += QStringLiteral("</tr></table>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    return DosyaYaz(yol, h.toUtf8(), QStringLiteral("HTML"), hata);
}
