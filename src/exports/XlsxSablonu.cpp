/*
 * Reads and fills Office Open XML workbooks through libzip and QXmlStreamReader. IlkSayfaOku finds
 * the first sheet through the package and workbook relationships, resolves shared strings and date
 * formats, and returns typed values keyed by row and column. Doldur cuts the template sheet's XML
 * into the ranges it rewrites (sheetData, dimension, cols, mergeCells) and rebuilds them from the
 * TDoldurma. It splices them back from the end of the text so earlier offsets stay valid, then
 * writes the changed parts into a copy of the template. Dates needing a date format get one added
 * by TarihStilleri, whose text is taken only after every date cell has been built.
 */
#include "exports/XlsxSablonu.h"

#include <zip.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <list>
#include <set>

namespace XlsxSablonu {
namespace {
// Read-only view of a zip package that refuses oversized archives. It owns the libzip handle and
// discards it on destruction, which is why copying is deleted.
class ZipOkur {
public:
    // A package whose entries together unpack beyond the limit is not
    // opened: a small archive can unpack to gigabytes.
    explicit ZipOkur(const QString &yol) {
        int hata = 0;
        m_zip = zip_open(QFile::encodeName(yol).constData(), ZIP_RDONLY, &hata);
        // When zip_open fails, m_zip stays null and acik() reports it. The size check runs only on
        // an archive that opened.
        if (m_zip && PaketBoyutu(m_zip) > EnBuyukPaket) {
            zip_discard(m_zip);
            m_zip = nullptr;
        }
    }
    // Sums the declared uncompressed sizes of the entries and returns as soon as the sum passes
    // EnBuyukPaket. An entry whose size cannot be read returns the largest value, which always
    // counts as too big.
    static zip_uint64_t PaketBoyutu(zip_t *zip) {
        zip_uint64_t toplam = 0;
        const zip_int64_t n = zip_get_num_entries(zip, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
                return std::numeric_limits<zip_uint64_t>::max();
            // Each entry adds at most EnBuyukPaket + 1, so one huge declared size cannot wrap the
            // sum around to something small.
            toplam += std::min<zip_uint64_t>(st.size, EnBuyukPaket + 1);
            if (toplam > EnBuyukPaket) return toplam;
        }
        return toplam;
    }
    ~ZipOkur() {
        if (m_zip) zip_discard(m_zip);
    }
    ZipOkur(const ZipOkur &) = delete;
    ZipOkur &operator=(const ZipOkur &) = delete;
    bool acik() const { return m_zip != nullptr; }
    // Returns the entry's bytes, or an empty array when the archive is closed, the entry is
    // missing, its size is unknown or over the limit, or the read comes up short. `bulundu` turns
    // true only on full success, which tells a present but empty entry apart from a failure.
    QByteArray oku(const QString &ad, bool *bulundu = nullptr) const {
        if (bulundu) *bulundu = false;
        if (!m_zip) return {};
        const zip_int64_t i = zip_name_locate(m_zip, ad.toUtf8().constData(), 0);
        if (i < 0) return {};
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
            st.size > EnBuyukPaket)
            return {};
        zip_file_t *f = zip_fopen_index(m_zip, zip_uint64_t(i), 0);
        if (!f) return {};
        QByteArray b(qsizetype(st.size), '\0');
        // A zero-length entry is not read at all. Its count of 0 then matches the size check
        // below.
        const zip_int64_t n = st.size ? zip_fread(f, b.data(), st.size) : 0;
        zip_fclose(f);
        if (n != zip_int64_t(st.size)) return {};
        if (bulundu) *bulundu = true;
        return b;
    }

private:
    zip_t *m_zip = nullptr;
};

// One relationship as written in a .rels part: its Id, the Type URI and the Target path,
// unresolved.
struct Iliski {
    QString id, tur, hedef;
};

// Collects the Relationship elements of a .rels part in document order. External targets are
// skipped because they name nothing inside the package. Malformed XML ends the loop at the error,
// keeping what was read before it.
QList<Iliski> iliskiler(const QByteArray &xml) {
    QList<Iliski> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            const auto a = r.attributes();
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            out << Iliski{a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                          a.value(QLatin1String("Target")).toString()};
        }
    }
    return out;
}

// The directory part of a package path: "xl/workbook.xml" gives "xl", and a name without '/' gives
// an empty string.
QString klasor(const QString &parca) {
    const int i = int(parca.lastIndexOf(QLatin1Char('/')));
    return i < 0 ? QString() : parca.left(i);
}

// The relationships part that belongs to a package part: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and "book.xml" gives "_rels/book.xml.rels".
QString iliskiDosyasi(const QString &parca) {
    const QString k = klasor(parca);
    const QString ad = parca.mid(k.isEmpty() ? 0 : k.size() + 1);
    return (k.isEmpty() ? QString() : k + QLatin1Char('/')) + QStringLiteral("_rels/") + ad + QStringLiteral(".rels");
}

// Resolves a relationship target against its source part's folder. A leading '/' makes it
// package-absolute and the slash is dropped. Otherwise the target is joined and cleaned, so
// "worksheets/sheet1.xml" from "xl" gives "xl/worksheets/sheet1.xml", and "../x.xml" from "xl"
// gives "x.xml".
QString coz(const QString &kaynakKlasor, const QString &hedef) {
    if (hedef.startsWith(QLatin1Char('/'))) return hedef.mid(1);
    return QDir::cleanPath(kaynakKlasor.isEmpty() ? hedef : kaynakKlasor + QLatin1Char('/') + hedef);
}

// Where the parts of the package are.
struct Paket {
    // Kept when the root relationships are missing or name no officeDocument target.
    QString kitap = QStringLiteral("xl/workbook.xml");
    QString kitapIliskileri;
    // sayfa is the first sheet's part path. stiller, ortakMetinler and hesapZinciri stay empty
    // when the workbook relationships list no such part.
    QString sayfa, sayfaAdi, stiller, ortakMetinler, hesapZinciri;
};

// Finds the workbook through the root relationships, then its first sheet's relationship id, then
// resolves that sheet and the styles, shared strings and calculation chain parts through the
// workbook relationships. Returns false when the workbook part is missing, its XML breaks before a
// sheet id is found, or no relationship carries the sheet's id.
bool paketiBul(const ZipOkur &zip, Paket &p) {
    bool var = false;
    const QByteArray kok = zip.oku(QStringLiteral("_rels/.rels"), &var);
    if (var)
        for (const Iliski &i : iliskiler(kok))
            if (i.tur.endsWith(QLatin1String("/officeDocument"))) p.kitap = coz(QString(), i.hedef);
    const QByteArray kitap = zip.oku(p.kitap, &var);
    if (!var) return false;
    QString ilkId;
    {
        QXmlStreamReader r(kitap);
        // Reading stops after the first <sheet> that has a namespaced id. The unprefixed name
        // attribute of that same element becomes the sheet name.
        while (!r.atEnd() && ilkId.isEmpty()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("sheet")) {
                for (const auto &a : r.attributes()) {
                    if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                        p.sayfaAdi = a.value().toString();
                    // Only a namespaced "id" (the r:id of the relationships namespace) is taken; a
                    // plain id attribute is ignored.
                    if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) ilkId = a.value().toString();
                }
            }
        }
        // An XML error is fatal only when it struck before a sheet id was found.
        if (r.hasError() && ilkId.isEmpty()) return false;
    }
    p.kitapIliskileri = iliskiDosyasi(p.kitap);
    const QString k = klasor(p.kitap);
    // A missing relationships part reads as empty, which leaves sayfa empty and makes the function
    // return false.
    for (const Iliski &i : iliskiler(zip.oku(p.kitapIliskileri))) {
        if (i.id == ilkId) p.sayfa = coz(k, i.hedef);
        if (i.tur.endsWith(QLatin1String("/styles"))) p.stiller = coz(k, i.hedef);
        if (i.tur.endsWith(QLatin1String("/sharedStrings"))) p.ortakMetinler = coz(k, i.hedef);
        if (i.tur.endsWith(QLatin1String("/calcChain"))) p.hesapZinciri = coz(k, i.hedef);
    }
    return !p.sayfa.isEmpty();
}

// Text of an <si> or <is>: its runs' <t> texts without phonetic runs.
QString zenginMetin(QXmlStreamReader &r) {
    // The element's own name, so the loop stops at its matching end tag and does not run on into
    // the following <si>.
    const QString son = r.name().toString();
    QString metin;
    // Counts the open rPh elements; a <t> met while any is open is left out.
    int fonetik = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh")) ++fonetik;
            if (r.name() == QLatin1String("t") && !fonetik) metin += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("rPh")) --fonetik;
            if (r.name() == son) break;
        }
    }
    return metin;
}

// One string per <si>, in document order, so a cell's value with t="s" is an index into this list.
QStringList ortakMetinler(const QByteArray &xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) out << zenginMetin(r);
    }
    return out;
}

// True for the built-in format ids in the listed ranges. A custom code is a date when it still
// contains 'd' or 'y' after quoted literals, bracketed sections, backslash escapes and the
// two-character _x and *x codes are removed. "dd/mm/yyyy" is true. "[Red]0.00" loses "[Red]" and
// is false. "mm:ss" has neither letter and is false.
bool tarihBicimi(int id, const QString &kod) {
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return true;
    if (kod.isEmpty()) return false;
    QString k = kod;
    k.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.|_.|\\*.")));
    // Lower-cased so that "DD" and "YYYY" count as well.
    k = k.toLower();
    return k.contains(QLatin1Char('d')) || k.contains(QLatin1Char('y'));
}

// For each cell format of the styles part: whether it shows a date.
std::vector<bool> tarihStilleri(const QByteArray &xml) {
    QHash<int, QString> kodlar;
    std::vector<bool> out;
    QXmlStreamReader r(xml);
    bool hucreBicimleri = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("numFmt"))
                kodlar.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              a.value(QLatin1String("formatCode")).toString());
            else if (r.name() == QLatin1String("cellXfs"))
                hucreBicimleri = true;
            else if (hucreBicimleri && r.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                out.push_back(tarihBicimi(id, kodlar.value(id)));
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
            hucreBicimleri = false;
        }
    }
    return out;
}

QDate seridenTarih(double seri) { return QDate(1899, 12, 30).addDays(qint64(std::floor(seri))); }
// The inverse for whole days: 2023-03-15 gives 45000.
double tarihSerisi(const QDate &d) { return double(QDate(1899, 12, 30).daysTo(d)); }

// Escapes text for element content (nitelik false) or for a double-quoted attribute (true). &, <
// and > are always escaped, and double quotes only in attributes. In attributes, tab, LF and CR
// become numeric references so attribute normalisation does not turn them into spaces.
QString kacis(const QString &s, bool nitelik) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"':
            if (nitelik)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        default:
            // Control characters XML cannot carry, in the spreadsheet's own escape.
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                out += QStringLiteral("_x%1_")
                           .arg(c.unicode(), 4, 16, QLatin1Char('0'))
                           .toUpper()
                           .replace(QLatin1String("_X"), QLatin1String("_x"));
            else if (c.unicode() < 0x20 && nitelik)
                out += QStringLiteral("&#%1;").arg(c.unicode());
            else
                out += c;
        }
    }
    return out;
}

using TNitelikler = std::vector<std::pair<QString, QString>>;  // qualified name, value

// The current element's attributes by prefixed name, in order, so a rewritten tag keeps them as
// they were.
TNitelikler nitelikler(const QXmlStreamReader &r) {
    TNitelikler out;
    for (const auto &a : r.attributes()) out.emplace_back(a.qualifiedName().toString(), a.value().toString());
    return out;
}

// The value of the first attribute with that qualified name, or an empty string when there is
// none.
QString nitelik(const TNitelikler &n, const QString &ad) {
    for (const auto &[k, v] : n)
        if (k == ad) return v;
    return QString();
}

// Writes attributes back as text: each is preceded by a space and its value escaped for a
// double-quoted attribute.
QString nitelikMetni(const TNitelikler &n) {
    QString out;
    for (const auto &[k, v] : n)
        out += QLatin1Char(' ') + k + QStringLiteral("=\"") + kacis(v, true) + QLatin1Char('"');
    return out;
}

// Sets an attribute in the start tag at the beginning of `eleman`.
QString nitelikKoy(const QString &eleman, const QString &ad, const QString &deger) {
    // Only the text before the first '>' (the start tag) is searched and changed. The rest of the
    // element is appended unchanged.
    const int tagSonu = int(eleman.indexOf(QLatin1Char('>')));
    if (tagSonu < 0) return eleman;
    const QRegularExpression re(
        QStringLiteral("(\\s)%1\\s*=\\s*(\"[^\"]*\"|'[^']*')").arg(QRegularExpression::escape(ad)));
    QString bas = eleman.left(tagSonu);
    const QString yeni = ad + QStringLiteral("=\"") + kacis(deger, true) + QLatin1Char('"');
    const auto m = re.match(bas);
    if (m.hasMatch()) {
        // An existing attribute is replaced in place and keeps the whitespace before it: "<c
        // r=\"A1\"/>" with r set to B2 gives "<c r=\"B2\"/>".
        bas.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + yeni);
    } else {
        const bool bos = bas.endsWith(QLatin1Char('/'));
        if (bos) bas.chop(1);
        // A new attribute goes before the '/' of a self-closing tag: "<xf numFmtId=\"0\"/>" gains
        // applyNumberFormat as "<xf numFmtId=\"0\" applyNumberFormat=\"1\"/>".
        bas += QLatin1Char(' ') + yeni + (bos ? QStringLiteral("/") : QString());
    }
    return bas + eleman.mid(tagSonu);
}

// A half-open character range [bas, son) of an element in the parsed text. A value of -1 means not
// found, so var() is false until both ends are set.
struct Aralik {
    qsizetype bas = -1, son = -1;
    bool var() const { return bas >= 0 && son >= bas; }
};

// A template cell: its column, its style index, and in `ham` its raw XML from start tag to end
// tag, value included.
struct SablonHucre {
    int sutun = 0;
    QString ham, stil;
};
struct SablonSatir {
    int satir = 0;
    TNitelikler nitelikler;
    std::vector<SablonHucre> hucreler;
};
// A <col> entry: the column range from its min and max attributes, plus all of its attributes for
// writing back.
struct Sutun {
    int ilk = 0, son = 0;
    TNitelikler nitelikler;
};

// The worksheet XML cut into the pieces that are rewritten.
struct Sayfa {
    // onek is the namespace prefix of sheetData including its colon, or empty. Every element
    // written into the sheet uses it.
    QString metin, onek;
    Aralik boyut, sutunlar, veri, birlesik;
    std::vector<SablonSatir> satirlar;
    std::vector<Sutun> sutunListesi;
    std::vector<QString> birlesikler;
};

// One reader pass over the sheet. For direct children of the root it records the ranges of
// dimension, cols, mergeCells and sheetData, and it parses the col entries, the rows with their
// cells, and the merged references. A range starts where the previous token ended (the start of
// this element's tag) and ends after its end tag. Fails on an XML error or when sheetData has no
// complete range.
bool sayfayiBol(const QString &metin, Sayfa &s) {
    s.metin = metin;
    QXmlStreamReader r(metin);
    qsizetype onceki = 0, hucreBasi = 0;
    int derinlik = 0, sonSatir = 0, sonSutun = 0;
    while (!r.atEnd()) {
        r.readNext();
        // The reader reads the QString itself, so the offset just past the current token counts
        // characters of `metin` and can index it directly.
        const qsizetype simdi = r.characterOffset();
        if (r.isStartElement()) {
            ++derinlik;
            const auto ad = r.name();
            if (derinlik == 2) {
                if (ad == QLatin1String("dimension")) s.boyut.bas = onceki;
                if (ad == QLatin1String("cols")) s.sutunlar.bas = onceki;
                if (ad == QLatin1String("mergeCells")) s.birlesik.bas = onceki;
                if (ad == QLatin1String("sheetData")) {
                    s.veri.bas = onceki;
                    const QString q = r.qualifiedName().toString();
                    s.onek = q.left(q.size() - ad.size());
                }
            } else if (derinlik == 3 && ad == QLatin1String("col") && s.sutunlar.bas >= 0 && s.sutunlar.son < 0) {
                Sutun c;
                c.nitelikler = nitelikler(r);
                c.ilk = nitelik(c.nitelikler, QStringLiteral("min")).toInt();
                c.son = nitelik(c.nitelikler, QStringLiteral("max")).toInt();
                if (c.ilk >= 1 && c.son >= c.ilk) s.sutunListesi.push_back(c);
            } else if (derinlik == 3 && ad == QLatin1String("row") && s.veri.bas >= 0) {
                SablonSatir satir;
                satir.nitelikler = nitelikler(r);
                const int no = nitelik(satir.nitelikler, QStringLiteral("r")).toInt();
                // A row without an r attribute follows the previous row: r="3" and then none give
                // rows 3 and 4. Cell columns work the same way and restart at 0 in each row.
                satir.satir = no > 0 ? no : sonSatir + 1;
                sonSatir = satir.satir;
                sonSutun = 0;
                s.satirlar.push_back(satir);
            } else if (derinlik == 4 && ad == QLatin1String("c") && !s.satirlar.empty()) {
                hucreBasi = onceki;
                const TNitelikler n = nitelikler(r);
                const auto adres = HucreAdresi(nitelik(n, QStringLiteral("r")));
                SablonHucre h;
                h.sutun = adres.second > 0 ? adres.second : sonSutun + 1;
                h.stil = nitelik(n, QStringLiteral("s"));
                sonSutun = h.sutun;
                s.satirlar.back().hucreler.push_back(h);
            } else if (derinlik == 3 && ad == QLatin1String("mergeCell")) {
                s.birlesikler.push_back(r.attributes().value(QLatin1String("ref")).toString());
            }
        } else if (r.isEndElement()) {
            if (derinlik == 2) {
                const auto ad = r.name();
                if (ad == QLatin1String("dimension")) s.boyut.son = simdi;
                if (ad == QLatin1String("cols")) s.sutunlar.son = simdi;
                if (ad == QLatin1String("mergeCells")) s.birlesik.son = simdi;
                if (ad == QLatin1String("sheetData")) s.veri.son = simdi;
            } else if (derinlik == 4 && r.name() == QLatin1String("c") && !s.satirlar.empty()) {
                // The cell's raw text runs from its start tag to past its end tag, so a moved cell
                // keeps its formula, type and value.
                s.satirlar.back().hucreler.back().ham = metin.mid(hucreBasi, simdi - hucreBasi);
            }
            --derinlik;
        }
        onceki = simdi;
    }
    return !r.hasError() && s.veri.var();
}

// The row a template row ends in after the deletions (0: deleted).
int yeniSatir(int satir, const std::vector<int> &silinen) {
    // Deletions are applied one after another, each in the numbering the earlier ones left. With
    // {5, 5}, template rows 5 and 6 both go, row 7 ends at 5, and row 4 stays.
    for (int d : silinen) {
        if (satir == d) return 0;
        if (satir > d) --satir;
    }
    return satir;
}

// Seventeen significant digits, so a double reads back as the same value: 0.1 is written
// "0.10000000000000001".
QString sayi(double d) { return QString::number(d, 'g', 17); }

// Whether a new value equals the template's. Both must be texts, or both dates, or else both are
// compared as numbers. The number 5 and the text "5" differ, while an int 5 matches a double 5.0.
bool ayniDeger(const QVariant &a, const QVariant &b) {
    const bool metinA = a.typeId() == QMetaType::QString, metinB = b.typeId() == QMetaType::QString;
    const bool tarihA = a.typeId() == QMetaType::QDate, tarihB = b.typeId() == QMetaType::QDate;
    if (metinA != metinB || tarihA != tarihB) return false;
    if (metinA) return a.toString() == b.toString();
    if (tarihA) return a.toDate() == b.toDate();
    return a.toDouble() == b.toDouble();
}

// Cell formats added for dates: a copy of the cell's own format (or of the
// default one) with the short date format 14.
class TarihStilleri {
public:
    // Cuts the styles text the same way sayfayiBol cuts the sheet: the range of cellXfs and each
    // <xf>'s raw text in order. An XML error resets the range, which makes the class unusable, so
    // dates keep the cell's own format. tarihMi must come from this same text so the indexes
    // agree.
    TarihStilleri(const QString &stillerMetni, const std::vector<bool> &tarihMi)
        : m_metin(stillerMetni), m_tarihMi(tarihMi) {
        QXmlStreamReader r(m_metin);
        qsizetype onceki = 0, xfBasi = 0;
        int derinlik = 0;
        bool icinde = false;
        while (!r.atEnd()) {
            r.readNext();
            const qsizetype simdi = r.characterOffset();
            if (r.isStartElement()) {
                ++derinlik;
                if (derinlik == 2 && r.name() == QLatin1String("cellXfs")) {
                    icinde = true;
                    m_xfler.bas = onceki;
                    const QString q = r.qualifiedName().toString();
                    m_onek = q.left(q.size() - r.name().size());
                }
                if (icinde && derinlik == 3 && r.name() == QLatin1String("xf")) xfBasi = onceki;
            } else if (r.isEndElement()) {
                if (icinde && derinlik == 3 && r.name() == QLatin1String("xf"))
                    m_hamlar << m_metin.mid(xfBasi, simdi - xfBasi);
                if (derinlik == 2 && r.name() == QLatin1String("cellXfs")) {
                    icinde = false;
                    m_xfler.son = simdi;
                }
                --derinlik;
            }
            onceki = simdi;
        }
        if (r.hasError()) m_xfler = Aralik();
    }

    bool kullanilabilir() const { return m_xfler.var() && !m_hamlar.isEmpty(); }

    // The format index to use for a date in a cell whose own format is `stil`.
    QString tarihIcin(const QString &stil) {
        bool ok = false;
        const int i = stil.toInt(&ok);
        // A format that already shows a date is returned unchanged and needs no copy.
        if (ok && i >= 0 && size_t(i) < m_tarihMi.size() && m_tarihMi[size_t(i)]) return stil;
        if (!kullanilabilir()) return stil;
        // A missing or out-of-range index copies format 0, the default one.
        const int kaynak = ok && i >= 0 && i < m_hamlar.size() ? i : 0;
        auto it = m_kopyalar.find(kaynak);
        if (it != m_kopyalar.end()) return QString::number(it->second);
        QString yeni = nitelikKoy(m_hamlar[kaynak], QStringLiteral("numFmtId"), QStringLiteral("14"));
        yeni = nitelikKoy(yeni, QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
        // New formats follow the existing ones, so with 10 xf elements the first copy gets index
        // 10 and the next 11. m_kopyalar makes each source format copied only once.
        const int no = int(m_hamlar.size() + m_eklenen.size());
        m_eklenen << yeni;
        m_kopyalar[kaynak] = no;
        return QString::number(no);
    }

    bool degisti() const { return !m_eklenen.isEmpty(); }

    // Inserts the added xf elements before the closing tag of cellXfs and sets its count to the
    // new total. The text is returned unchanged when nothing was added.
    QString metin() const {
        if (!degisti()) return m_metin;
        QString xfler = m_metin.mid(m_xfler.bas, m_xfler.son - m_xfler.bas);
        const int kapanis = int(xfler.lastIndexOf(QLatin1String("</")));
        if (kapanis < 0) return m_metin;
        xfler.insert(kapanis, m_eklenen.join(QString()));
        xfler = nitelikKoy(xfler, QStringLiteral("count"), QString::number(m_hamlar.size() + m_eklenen.size()));
        return m_metin.left(m_xfler.bas) + xfler + m_metin.mid(m_xfler.son);
    }

private:
    QString m_metin, m_onek;
    std::vector<bool> m_tarihMi;
    Aralik m_xfler;
    // m_hamlar holds the raw xf texts of cellXfs in order, and m_eklenen holds the copies added
    // after them.
    QStringList m_hamlar, m_eklenen;
    // Maps a source format's index to the index of its date copy.
    std::map<int, int> m_kopyalar;
};

// Writes a cell from a value. Text becomes an inline string. Dates and date-times become serial
// numbers with a format from tarihIcin, and anything else becomes a number. A QDate of 2023-03-15
// in a cell styled "3" gives <c r=…><v>45000</v></c> with s set to the date copy of format 3.
QString yeniHucre(const QString &p, const QString &ref, const QString &stil, const QVariant &v, TarihStilleri &tarih) {
    const QString s = stil.isEmpty() ? QString() : QStringLiteral(" s=\"%1\"").arg(stil);
    const QString bas = QLatin1Char('<') + p + QStringLiteral("c r=\"") + ref + QLatin1Char('"');
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString t = v.toString();
        // Leading or trailing white space needs xml:space="preserve", or readers may strip it.
        const bool koru = !t.isEmpty() && (t.front().isSpace() || t.back().isSpace());
        return bas + s + QStringLiteral(" t=\"inlineStr\"><") + p + QStringLiteral("is><") + p + QLatin1Char('t') +
               (koru ? QStringLiteral(" xml:space=\"preserve\"") : QString()) + QLatin1Char('>') + kacis(t, false) +
               QStringLiteral("</") + p + QStringLiteral("t></") + p + QStringLiteral("is></") + p +
               QStringLiteral("c>");
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        double seri = tarihSerisi(v.toDate());
        // The time of day is added as a fraction of a day: 12:00 adds 0.5.
        if (v.typeId() == QMetaType::QDateTime) seri += v.toDateTime().time().msecsSinceStartOfDay() / 86400000.0;
        const QString ts = tarih.tarihIcin(stil);
        return bas + (ts.isEmpty() ? QString() : QStringLiteral(" s=\"%1\"").arg(ts)) + QStringLiteral("><") + p +
               QStringLiteral("v>") + sayi(seri) + QStringLiteral("</") + p + QStringLiteral("v></") + p +
               QStringLiteral("c>");
    }
    default: {
        const double d = v.toDouble();
        // A NaN or infinity cannot be written as a number, so only the formatted empty cell
        // remains.
        if (!std::isfinite(d)) return bas + s + QStringLiteral("/>");
        return bas + s + QStringLiteral("><") + p + QStringLiteral("v>") + sayi(d) + QStringLiteral("</") + p +
               QStringLiteral("v></") + p + QStringLiteral("c>");
    }
    }
}

// A cell copied as it stands, at its new place.
QString tasinmisHucre(const QString &ham, const QString &ref) { return nitelikKoy(ham, QStringLiteral("r"), ref); }

// Rebuilds <cols> with the requested character widths. A column inside an existing range splits it
// into the part before, the column itself with width and customWidth set, and the part after; each
// piece keeps the range's other attributes. A range from 2 to 6 with column 4 gives 2–3, 4 and
// 5–6. A column in no range gets its own entry. The stable sort by start column keeps equal starts
// in their order.
QString sutunlarMetni(const Sayfa &s, const std::map<int, double> &genislikler) {
    std::vector<Sutun> liste = s.sutunListesi;
    for (const auto &[sutun, karakter] : genislikler) {
        // Columns below 1 and widths of zero or less are ignored.
        if (sutun < 1 || karakter <= 0) continue;
        // The character count is turned into the stored width by DosyaGenisligi and written with
        // 15 significant digits.
        const QString g = QString::number(DosyaGenisligi(karakter), 'g', 15);
        bool bulundu = false;
        for (size_t i = 0; i < liste.size() && !bulundu; ++i) {
            Sutun c = liste[i];
            if (sutun < c.ilk || sutun > c.son) continue;
            bulundu = true;
            std::vector<Sutun> parca;
            const auto aralik = [&](int ilk, int son) {
                Sutun x = c;
                x.ilk = ilk;
                x.son = son;
                for (auto &[k, v] : x.nitelikler) {
                    if (k == QLatin1String("min")) v = QString::number(ilk);
                    if (k == QLatin1String("max")) v = QString::number(son);
                }
                return x;
            };
            if (c.ilk < sutun) parca.push_back(aralik(c.ilk, sutun - 1));
            Sutun orta = aralik(sutun, sutun);
            bool genVar = false, ozelVar = false;
            for (auto &[k, v] : orta.nitelikler) {
                if (k == QLatin1String("width")) v = g, genVar = true;
                if (k == QLatin1String("customWidth")) v = QStringLiteral("1"), ozelVar = true;
            }
            if (!genVar) orta.nitelikler.emplace_back(QStringLiteral("width"), g);
            if (!ozelVar) orta.nitelikler.emplace_back(QStringLiteral("customWidth"), QStringLiteral("1"));
            parca.push_back(orta);
            if (sutun < c.son) parca.push_back(aralik(sutun + 1, c.son));
            // The pieces take the range's place in the list, and bulundu ends the search for this
            // column.
            liste.erase(liste.begin() + qsizetype(i));
            liste.insert(liste.begin() + qsizetype(i), parca.begin(), parca.end());
        }
        if (!bulundu) {
            Sutun c;
            c.ilk = c.son = sutun;
            c.nitelikler = {{QStringLiteral("min"), QString::number(sutun)},
                            {QStringLiteral("max"), QString::number(sutun)},
                            {QStringLiteral("width"), g},
                            {QStringLiteral("customWidth"), QStringLiteral("1")}};
            liste.push_back(c);
        }
    }
    std::stable_sort(liste.begin(), liste.end(), [](const Sutun &a, const Sutun &b) { return a.ilk < b.ilk; });
    QString out = QLatin1Char('<') + s.onek + QStringLiteral("cols>");
    for (const Sutun &c : liste)
        out += QLatin1Char('<') + s.onek + QStringLiteral("col") + nitelikMetni(c.nitelikler) + QStringLiteral("/>");
    return out + QStringLiteral("</") + s.onek + QStringLiteral("cols>");
}

// Renumbers the merged ranges for the deleted rows, one deletion at a time as in yeniSatir. A
// deletion below the range's last row leaves it alone. One above its first row moves it up. One
// inside it shrinks its end, and one on a single-row range drops it. A3:C5 with deletion 4 gives
// A3:C4, and with deletion 2 gives A2:C4. Ranges that shrink to one cell, and references that do
// not parse, are dropped.
QString birlesiklerMetni(const Sayfa &s, const std::vector<int> &silinen) {
    QStringList kalan;
    for (const QString &ref : s.birlesikler) {
        const QStringList uc = ref.split(QLatin1Char(':'));
        if (uc.size() != 2) continue;
        auto a = HucreAdresi(uc[0]), b = HucreAdresi(uc[1]);
        if (!a.first || !b.first) continue;
        bool sil = false;
        for (int d : silinen) {
            if (b.first < d) continue;
            if (a.first > d) {
                --a.first;
                --b.first;
            } else if (a.first == b.first) {
                sil = true;
                break;
            } else {
                --b.first;
            }
        }
        if (sil || (a == b)) continue;
        kalan << HucreAdi(a.first, a.second) + QLatin1Char(':') + HucreAdi(b.first, b.second);
    }
    // With no ranges left, the empty text removes the mergeCells element altogether.
    if (kalan.isEmpty()) return QString();
    QString out = QLatin1Char('<') + s.onek + QStringLiteral("mergeCells count=\"") + QString::number(kalan.size()) +
                  QStringLiteral("\">");
    for (const QString &k : kalan)
        out += QLatin1Char('<') + s.onek + QStringLiteral("mergeCell ref=\"") + k + QStringLiteral("\"/>");
    return out + QStringLiteral("</") + s.onek + QStringLiteral("mergeCells>");
}

// An output row. Cells are keyed by column, so they come out in column order whatever order they
// were added in.
struct Satir {
    TNitelikler nitelikler;
    std::map<int, QString> hucreler;
};

// Builds the new sheet text. Template rows move to their row numbers after the deletions, keeping
// their attributes except spans, with r rewritten. Each template cell is then written with its
// format only, kept as it stands at its new reference, or rebuilt from the new value. Cells of
// d.hucreler that no template cell covered are added without a format. The dimension is recomputed
// from the written cells, and cols and mergeCells are rebuilt when needed.
QString sayfaMetni(Sayfa &s, const TDoldurma &d, TarihStilleri &tarih) {
    const QString &p = s.onek;
    std::map<int, Satir> satirlar;
    std::set<std::pair<int, int>> yazilan;
    for (const SablonSatir &ss : s.satirlar) {
        const int m = yeniSatir(ss.satir, d.silinenSatirlar);
        if (!m) continue;
        Satir &satir = satirlar[m];
        satir.nitelikler.clear();
        for (const auto &[k, v] : ss.nitelikler) {
            if (k == QLatin1String("spans")) continue;  // recomputed by readers
            satir.nitelikler.emplace_back(k, k == QLatin1String("r") ? QString::number(m) : v);
        }
        // A row without an r attribute gets one in front, since its cells carry explicit
        // references.
        if (nitelik(satir.nitelikler, QStringLiteral("r")).isEmpty())
            satir.nitelikler.insert(satir.nitelikler.begin(), {QStringLiteral("r"), QString::number(m)});
        for (const SablonHucre &h : ss.hucreler) {
            const QString ref = HucreAdi(m, h.sutun);
            // Template values are looked up at the template's own row, new values at the row it
            // moved to.
            const auto sablon = d.sablonHucreleri.find({ss.satir, h.sutun});
            const auto simdi = d.hucreler.find({m, h.sutun});
            QString xml;
            if (simdi == d.hucreler.end()) {
                // Emptied by the program: the format stays, the value goes.
                xml = sablon == d.sablonHucreleri.end()
                          ? tasinmisHucre(h.ham, ref)
                          : QLatin1Char('<') + p + QStringLiteral("c r=\"") + ref + QLatin1Char('"') +
                                (h.stil.isEmpty() ? QString() : QStringLiteral(" s=\"%1\"").arg(h.stil)) +
                                QStringLiteral("/>");
            } else if (sablon != d.sablonHucreleri.end() && ayniDeger(sablon->second, simdi->second)) {
                // An unchanged value keeps the template cell's XML whole, so a formula it holds is
                // not replaced by a constant.
                xml = tasinmisHucre(h.ham, ref);
            } else {
                xml = yeniHucre(p, ref, h.stil, simdi->second, tarih);
            }
            satir.hucreler[h.sutun] = xml;
            yazilan.insert({m, h.sutun});
        }
    }
    for (const auto &[k, v] : d.hucreler) {
        // A position already written from a template cell is not written again.
        if (yazilan.count(k)) continue;
        Satir &satir = satirlar[k.first];
        if (satir.nitelikler.empty()) satir.nitelikler.emplace_back(QStringLiteral("r"), QString::number(k.first));
        satir.hucreler[k.second] = yeniHucre(p, HucreAdi(k.first, k.second), QString(), v, tarih);
    }

    // A value of 0 means no cell was written; the dimension then falls back to "A1". Cells at B2
    // and D7 give "B2:D7", and a single cell C3 gives "C3".
    int ilkSatir = 0, sonSatir = 0, ilkSutun = 0, sonSutun = 0;
    QString veri = QLatin1Char('<') + p + QStringLiteral("sheetData>");
    for (const auto &[no, satir] : satirlar) {
        veri += QLatin1Char('<') + p + QStringLiteral("row") + nitelikMetni(satir.nitelikler);
        if (satir.hucreler.empty()) {
            veri += QStringLiteral("/>");
            continue;
        }
        veri += QLatin1Char('>');
        for (const auto &[sutun, xml] : satir.hucreler) {
            veri += xml;
            ilkSatir = ilkSatir ? std::min(ilkSatir, no) : no;
            sonSatir = std::max(sonSatir, no);
            ilkSutun = ilkSutun ? std::min(ilkSutun, sutun) : sutun;
            sonSutun = std::max(sonSutun, sutun);
        }
        veri += QStringLiteral("</") + p + QStringLiteral("row>");
    }
    veri += QStringLiteral("</") + p + QStringLiteral("sheetData>");

    struct Degisim {
        qsizetype bas, son;
        QString metin;
    };
    std::vector<Degisim> degisimler;
    degisimler.push_back({s.veri.bas, s.veri.son, veri});
    if (s.boyut.var()) {
        const QString ref = ilkSatir
                                ? HucreAdi(ilkSatir, ilkSutun) + (ilkSatir == sonSatir && ilkSutun == sonSutun
                                                                      ? QString()
                                                                      : QLatin1Char(':') + HucreAdi(sonSatir, sonSutun))
                                : QStringLiteral("A1");
        degisimler.push_back(
            {s.boyut.bas, s.boyut.son,
             QLatin1Char('<') + p + QStringLiteral("dimension ref=\"") + ref + QStringLiteral("\"/>")});
    }
    if (!d.genislikler.empty()) {
        if (s.sutunlar.var())
            degisimler.push_back({s.sutunlar.bas, s.sutunlar.son, sutunlarMetni(s, d.genislikler)});
        else
            degisimler.push_back({s.veri.bas, s.veri.bas, sutunlarMetni(s, d.genislikler)});
    }
    // mergeCells is rewritten only when rows were deleted; otherwise its references still hold.
    if (!d.silinenSatirlar.empty() && s.birlesik.var())
        degisimler.push_back({s.birlesik.bas, s.birlesik.son, birlesiklerMetni(s, d.silinenSatirlar)});
    // Replacing from the highest start down leaves the offsets of the earlier ranges valid. The
    // sort is stable, so the sheetData replacement, pushed first, is applied before a cols
    // insertion at the same offset, which then lands in front of it.
    std::stable_sort(degisimler.begin(), degisimler.end(),
                     [](const Degisim &a, const Degisim &b) { return a.bas > b.bas; });
    QString metin = s.metin;
    for (const Degisim &x : degisimler) metin.replace(x.bas, x.son - x.bas, x.metin);
    return metin;
}

// Relationship and content-type entries of a part that is dropped.
QByteArray iliskiSil(const QByteArray &xml, const QString &turSonu) {
    QString m = QString::fromUtf8(xml);
    // Removes each self-closing Relationship whose Type ends with turSonu.
    m.remove(QRegularExpression(QStringLiteral("<Relationship\\b[^>]*Type=\"[^\"]*%1\"[^>]*/>").arg(turSonu)));
    return m.toUtf8();
}

// Changes an existing archive. Added and deleted entries reach the file only through a successful
// kapat(); destroying it before then discards every change.
class ZipYazar {
public:
    explicit ZipYazar(const QString &yol) {
        int hata = 0;
        m_zip = zip_open(QFile::encodeName(yol).constData(), 0, &hata);
    }
    ~ZipYazar() {
        if (m_zip) zip_discard(m_zip);
    }
    ZipYazar(const ZipYazar &) = delete;
    ZipYazar &operator=(const ZipYazar &) = delete;
    bool acik() const { return m_zip; }
    // Adds or overwrites an entry. When the archive does not take the source, it is freed here
    // because nothing else owns it.
    bool koy(const QString &ad, const QByteArray &veri) {
        // libzip reads the bytes only when the archive is closed. They are kept in a std::list,
        // whose elements do not move as more are added.
        m_tamponlar.push_back(veri);
        // The last argument 0 tells libzip not to free the buffer, since m_tamponlar owns it.
        zip_source_t *k = zip_source_buffer(m_zip, m_tamponlar.back().constData(), zip_uint64_t(veri.size()), 0);
        if (!k) return false;
        if (zip_file_add(m_zip, ad.toUtf8().constData(), k, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(k);
            return false;
        }
        return true;
    }
    bool sil(const QString &ad) {
        const zip_int64_t i = zip_name_locate(m_zip, ad.toUtf8().constData(), 0);
        // An entry that does not exist counts as deleted.
        return i < 0 || zip_delete(m_zip, zip_uint64_t(i)) == 0;
    }
    bool kapat() {
        const bool ok = zip_close(m_zip) == 0;
        // On failure libzip leaves the handle open, so it stays set and the destructor discards
        // it.
        if (ok) m_zip = nullptr;
        return ok;
    }

private:
    zip_t *m_zip = nullptr;
    std::list<QByteArray> m_tamponlar;  // kept until the archive is written
};
}  // namespace

double DosyaGenisligi(double karakter) {
    // Calibri 11's 7-pixel digit with 5 pixels of padding, in 1/256 steps.
    return std::floor((karakter * 7 + 5) / 7 * 256) / 256;
}

// Parses an A1-style reference, allowing '$' before the letters and the digits, into (row,
// column). Letters count case-insensitively in base 26 from 1: "AB12" gives (12, 28) and "$c$3"
// gives (3, 3). No letters, more than three, no digits, row 0 or characters left over give (0, 0).
std::pair<int, int> HucreAdresi(const QString &ref) {
    int i = 0, sutun = 0, satir = 0;
    while (i < ref.size() && ref[i] == QLatin1Char('$')) ++i;
    const int harfBasi = i;
    while (i < ref.size() && ref[i].toUpper() >= QLatin1Char('A') && ref[i].toUpper() <= QLatin1Char('Z')) {
        sutun = sutun * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    if (i == harfBasi || i - harfBasi > 3) return {0, 0};
    if (i < ref.size() && ref[i] == QLatin1Char('$')) ++i;
    const int rakamBasi = i;
    while (i < ref.size() && ref[i].isDigit() && satir < 100000000) satir = satir * 10 + ref[i++].digitValue();
    if (i == rakamBasi || i != ref.size() || satir < 1) return {0, 0};
    return {satir, sutun};
}

// The inverse of HucreAdresi: column 28, row 12 gives "AB12". Column 26 gives "Z", because (26 -
// 1) % 26 is 25 and (26 - 1) / 26 ends the loop. Column 0 gives the row number alone.
QString HucreAdi(int satir, int sutun) {
    QString harf;
    for (int c = sutun; c > 0; c = (c - 1) / 26) harf.prepend(QChar('A' + (c - 1) % 26));
    return harf + QString::number(satir);
}

// False only for a zip archive whose declared unpacked size is over the limit, which ZipOkur would
// refuse. A file that libzip cannot open as an archive gives true.
bool PaketSigar(const QString &yol) {
    int hata = 0;
    zip_t *zip = zip_open(QFile::encodeName(yol).constData(), ZIP_RDONLY, &hata);
    if (!zip) return true;  // not a package: read as the format it is
    const bool sigar = ZipOkur::PaketBoyutu(zip) <= EnBuyukPaket;
    zip_discard(zip);
    return sigar;
}

// Reads the first sheet's values. Shared strings are read by index, inline strings from their
// runs, and formula strings and errors as text. t="d" gives ISO dates, booleans become numbers,
// and other numbers become dates when their format shows one. Returns false when the package,
// workbook or sheet cannot be found or the sheet XML breaks; cells read before the break stay in
// hucreler.
bool IlkSayfaOku(const QString &yol, THucreler &hucreler, QString &sayfaAdi) {
    hucreler.clear();
    ZipOkur zip(yol);
    Paket p;
    if (!zip.acik() || !paketiBul(zip, p)) return false;
    sayfaAdi = p.sayfaAdi;
    bool var = false;
    const QByteArray sayfa = zip.oku(p.sayfa, &var);
    if (!var) return false;
    const QStringList ortak = p.ortakMetinler.isEmpty() ? QStringList() : ortakMetinler(zip.oku(p.ortakMetinler));
    const std::vector<bool> tarihMi = p.stiller.isEmpty() ? std::vector<bool>() : tarihStilleri(zip.oku(p.stiller));

    QXmlStreamReader r(sayfa);
    int satir = 0, sutun = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("row")) {
            const int no = r.attributes().value(QLatin1String("r")).toInt();
            satir = no > 0 ? no : satir + 1;
            sutun = 0;
        } else if (r.name() == QLatin1String("c")) {
            const auto a = r.attributes();
            const auto adres = HucreAdresi(a.value(QLatin1String("r")).toString());
            // A cell reference overrides the row counter; a cell without one follows the previous
            // column.
            if (adres.first) satir = adres.first;
            sutun = adres.second ? adres.second : sutun + 1;
            const QString tur = a.value(QLatin1String("t")).toString();
            const int stil = a.value(QLatin1String("s")).toInt();
            QString v, is;
            bool isVar = false;
            // Reads to the cell's end tag, taking <v> and the text of <is>. A formula's <f> is
            // passed over, so only its cached value is read.
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement() && r.name() == QLatin1String("v")) v = r.readElementText();
                if (r.isStartElement() && r.name() == QLatin1String("is")) {
                    is = zenginMetin(r);
                    isVar = true;
                }
                if (r.isEndElement() && r.name() == QLatin1String("c")) break;
            }
            QVariant deger;
            if (tur == QLatin1String("s")) {
                bool ok = false;
                const int i = v.toInt(&ok);
                // A shared-string index out of range leaves the cell out.
                if (ok && i >= 0 && i < ortak.size()) deger = ortak[i];
            } else if (tur == QLatin1String("inlineStr")) {
                if (isVar) deger = is;
            } else if (tur == QLatin1String("str") || tur == QLatin1String("e")) {
                deger = v;
            } else if (tur == QLatin1String("d")) {
                const QDate t = QDate::fromString(v.left(10), Qt::ISODate);
                if (t.isValid()) deger = t;
            } else if (!v.isEmpty()) {
                bool ok = false;
                const double d = v.toDouble(&ok);
                if (ok) {
                    // Booleans are never dates. A missing s attribute reads as 0, so format 0
                    // decides.
                    if (tur != QLatin1String("b") && stil >= 0 && size_t(stil) < tarihMi.size() &&
                        tarihMi[size_t(stil)])
                        deger = seridenTarih(d);
                    else
                        deger = d;
                }
            }
            if (deger.isValid() && satir > 0 && sutun > 0) hucreler[{satir, sutun}] = deger;
        }
    }
    return !r.hasError();
}

// Reads the sheet, styles, content types and workbook relationships from the template and builds
// the new sheet text. Only then does it copy the template file to hedef and replace the changed
// entries in the copy. The template itself is only read. Errors carry a Turkish message naming the
// file.
bool Doldur(const QString &sablon, const QString &hedef, const TDoldurma &d, QString &hata) {
    const QString ad = QFileInfo(sablon).fileName();
    const QString okunamadi = QObject::tr("Şablon dosyası okunamadı: %1").arg(ad);
    Paket p;
    QString sayfaXml, stillerXml;
    QByteArray turler, kitapIliskileri;
    bool turlerVar = false;
    {
        ZipOkur zip(sablon);
        bool var = false;
        if (!zip.acik() || !paketiBul(zip, p)) {
            hata = okunamadi;
            return false;
        }
        sayfaXml = QString::fromUtf8(zip.oku(p.sayfa, &var));
        if (!var) {
            hata = okunamadi;
            return false;
        }
        if (!p.stiller.isEmpty()) stillerXml = QString::fromUtf8(zip.oku(p.stiller));
        turler = zip.oku(QStringLiteral("[Content_Types].xml"), &turlerVar);
        kitapIliskileri = zip.oku(p.kitapIliskileri);
    }
    // A leading byte-order mark is dropped before the text is cut by offsets and written back.
    if (sayfaXml.startsWith(QChar(0xFEFF))) sayfaXml.remove(0, 1);
    if (stillerXml.startsWith(QChar(0xFEFF))) stillerXml.remove(0, 1);
    Sayfa s;
    if (!sayfayiBol(sayfaXml, s)) {
        hata = okunamadi;
        return false;
    }
    // The date flags and the raw xf list both come from the same styles text, so their indexes
    // agree.
    TarihStilleri tarih(stillerXml, tarihStilleri(stillerXml.toUtf8()));
    const QString yeniSayfa = sayfaMetni(s, d, tarih);

    const QString hedefAdi = QFileInfo(hedef).fileName();
    // QFile::copy fails when hedef already exists, so an old file must be removed before this
    // call.
    if (!QFile::copy(sablon, hedef)) {
        hata = QObject::tr("Çalışma kitabı yazılamadı: %1").arg(hedefAdi);
        return false;
    }
    // The copy has the template's mode; the filled workbook is private.
    QFile::setPermissions(hedef, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ZipYazar zip(hedef);
    bool ok = zip.acik() && zip.koy(p.sayfa, yeniSayfa.toUtf8());
    // Styles are written only when a date format was added to them.
    if (ok && tarih.degisti()) ok = zip.koy(p.stiller, tarih.metin().toUtf8());
    // The calculation chain names cells that may no longer hold formulas;
    // the spreadsheet program rebuilds it.
    QString turMetni = QString::fromUtf8(turler);
    if (ok && !p.hesapZinciri.isEmpty()) {
        // The chain part, its workbook relationship and its content-type override are removed
        // together.
        ok = zip.sil(p.hesapZinciri) &&
             zip.koy(p.kitapIliskileri, iliskiSil(kitapIliskileri, QStringLiteral("/calcChain")));
        turMetni.remove(QRegularExpression(QStringLiteral("<Override\\b[^>]*PartName=\"/%1\"[^>]*/>")
                                               .arg(QRegularExpression::escape(p.hesapZinciri))));
    }
    // The workbook's content type follows the extension: a spreadsheet
    // program refuses an .xlsx that declares macros and the other way round.
    const QString makro = QStringLiteral("application/vnd.ms-excel.sheet.macroEnabled.main+xml");
    const QString duz = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml");
    const QString sablonTuru =
        QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml");
    // A template's type first becomes the plain workbook type, which d.makrolu then switches to or
    // from the macro type.
    turMetni.replace(sablonTuru, duz);
    if (d.makrolu)
        turMetni.replace(duz, makro);
    else
        turMetni.replace(makro, duz);
    // Content types are written only when the text changed; a package without that part is left
    // without it.
    if (ok && turlerVar && turMetni != QString::fromUtf8(turler))
        ok = zip.koy(QStringLiteral("[Content_Types].xml"), turMetni.toUtf8());
    // Nothing reaches the file until the archive is closed successfully.
    if (ok) ok = zip.kapat();
    if (!ok) {
        hata = QObject::tr("Çalışma kitabı yazılamadı: %1").arg(hedefAdi);
        return false;
    }
    return true;
}
}  // namespace XlsxSablonu
