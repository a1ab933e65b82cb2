/*
 * Implements the shared routines without any system codec. Turkish case mapping runs through two
 * alphabets matched by position. Windows-1254 conversion runs through ansiChar and a reverse table
 * built from it, and encoding detection walks the bytes with utf8Uzunluk. Delimited texts are read
 * with 1-based positions that SiradakiParca moves forward and Parcala repeats to the end. Month
 * arithmetic first brings out-of-range months back into range (AyDuzelt, AyYilDuzelt), which
 * AyinGunSayisi and GecenSure rely on. SureKodu packs GecenSure's result and SureMetni prints it;
 * one helper lists both folders and files.
 */
#include "components/LibDovrik.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <array>

namespace LibDovrik {

const QString TurkceBuyukHarfler = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPQRSŞTUÜVXWYZ");
const QString TurkceKucukHarfler = QStringLiteral("abcçdefgğhıijklmnoöpqrsştuüvxwyz");

const QStringList AyAdlari = {QStringLiteral("Ocak"),   QStringLiteral("Şubat"),   QStringLiteral("Mart"),
                              QStringLiteral("Nisan"),  QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
                              QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                              QStringLiteral("Ekim"),   QStringLiteral("Kasım"),   QStringLiteral("Aralık")};

namespace {
// Index 0 is January; February's 29th day in leap years is added by AyinGunSayisi, not stored
// here.
const std::array<int, 12> kAyGunleri = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Windows-1254 bytes 0x80..0x9F; undefined bytes keep their C1 code point.
const std::array<char16_t, 32> kAnsi80 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

// Bytes below 0x80 are ASCII and bytes 0xA0 and up equal their Latin-1 code point, except the six
// Turkish letters switched below; 0x80..0x9F go through the table. Every byte yields some
// character, so decoding never fails.
char16_t ansiChar(uchar b) {
    if (b < 0x80) return b;
    if (b < 0xA0) return kAnsi80[b - 0x80];
    switch (b) {
    case 0xD0: return 0x011E;  // Ğ
    case 0xDD: return 0x0130;  // İ
    case 0xDE: return 0x015E;  // Ş
    case 0xF0: return 0x011F;  // ğ
    case 0xFD: return 0x0131;  // ı
    case 0xFE: return 0x015F;  // ş
    default: return b;
    }
}

// The code page 857 byte of each Turkish letter, as its Windows-1254 character.
QString dosHarfleri() {
    // Paired by position with the twelve letters in DosTurkce, so the order and count here must
    // match that list.
    const uchar bytes[] = {0x80, 0xA6, 0x98, 0x99, 0x9E, 0x9A, 0x87, 0xA7, 0x8D, 0x94, 0x9F, 0x81};
    QString s;
    for (uchar b : bytes) s += QChar(ansiChar(b));
    return s;
}
}  // namespace

QString TirnakIcine(const QString &text, QChar c) { return QString(c) + text + c; }

QString SonaEkle(const QString &text, QChar c) {
    // An empty text stays empty rather than becoming just c.
    if (text.isEmpty() || text.endsWith(c)) return text;
    return text + c;
}

QString SolaDoldur(const QString &text, int length, QChar c) {
    // A text already as long or longer is returned whole, never cut.
    if (text.size() >= length) return text;
    return QString(length - text.size(), c) + text;
}

QString SayiDoldur(qint64 value, int length, QChar c) { return SolaDoldur(QString::number(value), length, c); }

QString HarfCevir(const QString &text, const QString &source, const QString &target) {
    // The extra characters of the longer list are dropped, so each source character has a target
    // at the same index; when a character is listed twice in source, its first position wins.
    const qsizetype n = qMin(source.size(), target.size());
    const QString src = source.left(n);
    QString out = text;
    for (QChar &ch : out) {
        const qsizetype i = src.indexOf(ch);
        if (i >= 0) ch = target.at(i);
    }
    return out;
}

QChar KucukHarf(QChar c) {
    const qsizetype i = TurkceBuyukHarfler.indexOf(c);
    return i >= 0 ? TurkceKucukHarfler.at(i) : c;
}

QChar BuyukHarf(QChar c) {
    const qsizetype i = TurkceKucukHarfler.indexOf(c);
    return i >= 0 ? TurkceBuyukHarfler.at(i) : c;
}

QString KucukHarfMetin(const QString &text) {
    QString out = text;
    for (QChar &ch : out) {
        const QChar t = KucukHarf(ch);
        // Letters outside the Turkish alphabets fall back to Unicode lowering; the table is tried
        // first so that "I" becomes "ı" rather than "i".
        ch = t != ch ? t : ch.toLower();
    }
    return out;
}

QString YonelmeHali(const QString &ad) {
    const QString metin = ad.trimmed();
    if (metin.isEmpty()) return metin;
    // Vowel harmony follows the last vowel of the name.
    static const QString kalin = QStringLiteral("aıouAIOU"), ince = QStringLiteral("eiöüEİÖÜ");
    // A name with no vowel at all takes the front-vowel ending: "XYZ" gets "'e".
    bool inceMi = true;
    // Scanning from the end, the first vowel met decides: "Defterdarlık" meets "ı" before any
    // other vowel, so its ending is the back "a".
    for (qsizetype i = metin.size() - 1; i >= 0; --i) {
        if (kalin.contains(metin[i])) {
            inceMi = false;
            break;
        }
        if (ince.contains(metin[i])) break;
    }
    const QChar son = metin.back();
    const bool buyuk = son.isUpper();
    QString ek = inceMi ? QStringLiteral("e") : QStringLiteral("a");
    // Trace "Ankara Saymanlığı": its last character "ı" is a vowel, so "n" goes before "a" and the
    // ending is "na"; "Defterdarlık" ends in the consonant "k" and gets "'a".
    if (kalin.contains(son) || ince.contains(son)) {
        ek.prepend(QLatin1Char('n'));
    } else if (son.isLetter()) {
        ek.prepend(QLatin1Char('\''));
    } else {
        return metin;  // a code or an abbreviation in brackets: left as written
    }
    // The ending follows the case of the last character only, so "ANKARA" becomes "ANKARANA".
    return metin + (buyuk ? BuyukHarfMetin(ek) : ek);
}

QString BuyukHarfMetin(const QString &text) {
    QString out = text;
    for (QChar &ch : out) {
        const QChar t = BuyukHarf(ch);
        // Same fallback as KucukHarfMetin: "i" becomes "İ" through the table, and other letters
        // are raised by Unicode rules.
        ch = t != ch ? t : ch.toUpper();
    }
    return out;
}

QChar IlkHarf(const QString &text, int direction, QChar def) {
    const QChar c = text.isEmpty() ? def : text.at(0);
    if (direction < 0) return KucukHarf(c);
    if (direction > 0) return BuyukHarf(c);
    return c;
}

QString DosTurkce(const QString &text) {
    static const QString harfler = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    // Built once on first use; it pairs position by position with harfler.
    static const QString dos = dosHarfleri();
    return HarfCevir(text, harfler, dos);
}

QByteArray AnsiBaytlar(const QString &text) {
    // This is the reverse of ansiChar, built once. Each of bytes 1..255 is stored under the code
    // point it decodes to, so an entry of 0 means no byte of the code page gives that character.
    // Byte 0 is left out so that 0 can carry that meaning; U+0000 is handled before the lookup.
    static const std::array<uchar, 0x10000> table = [] {
        std::array<uchar, 0x10000> t{};
        for (int b = 1; b < 256; ++b) t[ansiChar(static_cast<uchar>(b))] = static_cast<uchar>(b);
        return t;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == 0) {
            out.append('\0');
            continue;
        }
        const uchar b = table[u];
        // Output is one byte per UTF-16 unit, so a character outside the code page, including each
        // half of a surrogate pair, becomes one "?".
        out.append(b ? static_cast<char>(b) : '?');
    }
    return out;
}

QString AnsiMetin(const QByteArray &bytes) {
    QString out;
    out.reserve(bytes.size());
    // One character per byte; never fails, as ansiChar maps every byte.
    for (char b : bytes) out += QChar(ansiChar(static_cast<uchar>(b)));
    return out;
}

namespace {

// Length of the well-formed UTF-8 sequence at data[i] (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF); 0 when there is none.
int utf8Uzunluk(const uchar *d, qsizetype i, qsizetype n) {
    const uchar b = d[i];
    int len = 0;
    // lo and hi narrow only the second byte. E0 needs A0 or more to rule out overlong three-byte
    // forms, ED stops at 9F to rule out surrogates, F0 needs 90 or more against overlong four-byte
    // forms, and F4 stops at 8F to stay at or below U+10FFFF. C0, C1 and F5..FF never start a
    // sequence.
    uchar lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data counts as bad, so the bytes of a truncated last
    // character are errors.
    if (i + len > n) return 0;
    if (d[i + 1] < lo || d[i + 1] > hi) return 0;
    for (int k = 2; k < len; ++k)
        if (d[i + k] < 0x80 || d[i + k] > 0xBF) return 0;
    return len;
}

}  // namespace

TMetinCozumu MetinCoz(const QByteArray &bytes) {
    // A leading byte-order mark is dropped before counting, so it neither counts as a sequence nor
    // reaches the decoded text.
    const QByteArray data = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype n = data.size();
    qsizetype sekanslar = 0;  // well-formed multi-byte sequences
    qsizetype hatalar = 0;    // bytes that are part of none
    int satir = 1;
    int hataliSatir = 0;
    for (qsizetype i = 0; i < n;) {
        const uchar b = d[i];
        if (b < 0x80) {
            if (b == '\n') ++satir;
            ++i;
            continue;
        }
        const int len = utf8Uzunluk(d, i, n);
        if (len > 0) {
            ++sekanslar;
            i += len;
            continue;
        }
        // Only the first bad byte's line is kept; a bad byte is skipped one byte at a time so that
        // the next byte may still start a valid sequence.
        if (hataliSatir == 0) hataliSatir = satir;
        ++hatalar;
        ++i;
    }
    TMetinCozumu c;
    if (hatalar == 0) {
        c.Kod = TMetinCozumu::Utf8;
        c.Metin = QString::fromUtf8(data);
    } else if (sekanslar < hatalar) {
        // Windows-1254 letters now and then pair into a UTF-8 sequence
        // ("Ğ€" is D0 80); a text where they are the minority is no UTF-8.
        c.Kod = TMetinCozumu::Ansi;
        c.Metin = AnsiMetin(data);
    } else {
        // Ties land here: with as many sequences as bad bytes (two of each, say), the file is
        // Karisik and Metin stays empty for the caller to decide.
        c.Kod = TMetinCozumu::Karisik;
        c.HataliSatir = hataliSatir;
    }
    return c;
}

QString MetinDosyasi(const QByteArray &bytes) {
    TMetinCozumu c = MetinCoz(bytes);
    if (c.Kod != TMetinCozumu::Karisik) return c.Metin;
    // Decoded from the same BOM-less bytes MetinCoz examined; Qt's UTF-8 decoder puts U+FFFD where
    // a byte is bad.
    return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
}

QString TarihMetni(const QDate &date, const QString &separator) {
    // The year is padded to four digits but never cut; month and day are padded to two.
    return SayiDoldur(date.year(), 4, '0') + separator + SayiDoldur(date.month(), 2, '0') + separator +
           SayiDoldur(date.day(), 2, '0');
}

QString TarihMetni(const QDate &date, QChar separator) { return TarihMetni(date, QString(separator)); }

QString SiradakiParca(const QString &text, int &position, QChar delimiter) {
    // Positions below 1 are taken as 1, so 0 starts at the beginning.
    if (position < 1) position = 1;
    const qsizetype len = text.size();
    qsizetype i = position - 1;  // 0-based
    QString value;
    // Only a quote at the very start of the value opens a quoted value; a quote elsewhere is
    // dropped by the unquoted branch.
    if (i < len && text.at(i) == '"') {
        // Quoted: ends at a quote followed by the delimiter or the end.
        ++i;
        const qsizetype start = i;
        qsizetype end = len;
        for (qsizetype j = i; j < len; ++j) {
            if (text.at(j) != '"') continue;
            // A quote followed by anything but the delimiter or the end does not close the value:
            // "a"b",c gives a"b. An unclosed quote runs to the end of the text.
            if (j + 1 == len || text.at(j + 1) == delimiter) {
                end = j;
                break;
            }
            if (text.at(j + 1) == '"') ++j;  // doubled quote inside
        }
        value = text.mid(start, end - start);
        // Doubled quotes inside become one: "x""y" gives x"y.
        value.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        i = end + 1;  // past the closing quote (or the end)
        if (i < len && text.at(i) == delimiter) ++i;
    } else {
        qsizetype end = text.indexOf(delimiter, i);
        if (end < 0) end = len;
        value = text.mid(i, end - i);
        value.remove('"');
        i = end + 1;
    }
    // i is the 0-based index of the next value's first character, so the new 1-based position is
    // i+1, capped at len+2. Trace "a,b" from 1: "a" with position 3, then "b" with position 5,
    // which is past the size and ends Parcala.
    position = static_cast<int>(qMin(i, len + 1) + 1);
    return value;
}

void Parcala(const QString &text, QStringList &list, QChar delimiter, bool grow) {
    qsizetype filled = 0;
    int position = 1;
    // An empty text fills nothing and every element is emptied. A trailing delimiter yields no
    // empty last value, since the position then lies past the size: "a," gives only "a".
    while (!text.isEmpty() && position <= text.size()) {
        if (filled >= list.size()) {
            // Without grow, values beyond the list's length are not read.
            if (!grow) break;
            list.append(QString());
        }
        list[filled++] = SiradakiParca(text, position, delimiter);
    }
    for (qsizetype k = filled; k < list.size(); ++k) list[k].clear();
}

// Exact, case-sensitive match; -1 when absent.
int DizideAra(const QString &text, const QStringList &list) { return static_cast<int>(list.indexOf(text)); }

// Maps any integer onto 1..12 in a cycle; adding 12 turns C++'s negative remainder positive: 0
// gives 12, 13 gives 1, -1 gives 11.
int AyDuzelt(int month) { return ((month - 1) % 12 + 12) % 12 + 1; }

int AyEkle(int month, int count) { return AyDuzelt(month + count); }

void AyYilDuzelt(int &year, int &month) {
    // Carries whole years out of the month: month 13 of year 10 becomes month 1 of year 11, and
    // month 0 becomes month 12 of year 9. Month 12 moves to month 0 of the next year, then is
    // borrowed back to month 12 of the same year below.
    year += month / 12;
    month %= 12;
    if (month <= 0) {
        month += 12;
        year -= 1;
    }
}

int AyinGunSayisi(int year, int month) {
    // Normalising first lets callers pass months out of the 1..12 range.
    AyYilDuzelt(year, month);
    if (month == 2 && year % 4 == 0 && year != 0) return 29;
    return kAyGunleri[month - 1];
}

QString AyAdi(int month) { return AyAdlari.at(AyDuzelt(month) - 1); }

QString AyYilAdi(int month, int year) {
    AyYilDuzelt(year, month);
    return AyAdlari.at(month - 1) + ' ' + QString::number(year);
}

TGecenSure GecenSure(const QDate &later, const QDate &earlier) {
    // The dates are ordered so that a is never before b, giving the same result whichever order
    // they came in.
    const QDate a = later < earlier ? earlier : later;
    const QDate b = later < earlier ? later : earlier;
    int ya = a.year(), ma = a.month(), da = a.day();
    const int yb = b.year(), mb = b.month(), db = b.day();
    // A single borrow is enough except when the earlier day is past the end
    // of the month before (31.01 to 01.03): keep borrowing earlier months.
    int borrowFrom = ma;
    // Trace 31.01 to 01.03 in a leap year: borrowing February adds 29 (30, still under 31), then
    // January adds 31 (61), leaving 30 days and, after the month decrements, no months.
    while (da < db) {
        borrowFrom = AyEkle(borrowFrom, -1);
        da += AyinGunSayisi(ya, borrowFrom);
        ma -= 1;
    }
    // Each time the months fall below the earlier date's month, a year is borrowed.
    while (ma < mb) {
        ma += 12;
        ya -= 1;
    }
    return {ya - yb, ma - mb, da - db};
}

quint32 SureKodu(const TGecenSure &s) {
    // Each field is masked to its width, so years above 65535 or months and days above 255 lose
    // their high bits. 1 year, 2 months and 3 days pack to 0x00010203.
    return (static_cast<quint32>(s.Yil & 0xFFFF) << 16) | (static_cast<quint32>(s.Ay & 0xFF) << 8) |
           static_cast<quint32>(s.Gun & 0xFF);
}

TGecenSure SureKodunuAc(quint32 code) {
    return {static_cast<int>(code >> 16), static_cast<int>((code >> 8) & 0xFF), static_cast<int>(code & 0xFF)};
}

quint32 GecenSureKodu(const QDate &later, const QDate &earlier) { return SureKodu(GecenSure(later, earlier)); }

QString SureMetni(quint32 code, const QString &dateFormat, QChar separator) {
    QStringList parts;
    QString cur;
    QChar firstNonLetter;
    // Splits the format into runs of the same letter, ignoring case: "dd.MM.yyyy" gives dd, mm,
    // yyyy, and "dmy" gives d, m, y. Other characters only end a run; the first of them is kept as
    // the fallback separator.
    for (QChar c : dateFormat) {
        const QChar lc = c.toLower();
        if (lc == 'd' || lc == 'm' || lc == 'y') {
            if (!cur.isEmpty() && cur.at(0) != lc) {
                parts << cur;
                cur.clear();
            }
            cur += lc;
        } else {
            if (firstNonLetter.isNull()) firstNonLetter = c;
            if (!cur.isEmpty()) {
                parts << cur;
                cur.clear();
            }
        }
    }
    if (!cur.isEmpty()) parts << cur;
    if (separator.isNull()) separator = firstNonLetter;

    const TGecenSure s = SureKodunuAc(code);
    QStringList out;
    // Only the first three runs are printed, each padded to its own length capped at 8, so "d"
    // prints 3 and "dd" prints 03. Code 0x00010203 with dd.mm.yyyy gives 03.02.0001.
    for (const QString &p : parts.mid(0, 3)) {
        const int value = p.at(0) == 'd' ? s.Gun : p.at(0) == 'm' ? s.Ay : s.Yil;
        out << SayiDoldur(value, qMin<int>(p.size(), 8), '0');
    }
    // If the format has no non-letter and the separator is null, the parts are joined with nothing
    // between them.
    return out.join(separator.isNull() ? QString() : QString(separator));
}

QString SureMetni(quint32 code) { return SureMetni(code, QStringLiteral("dd.mm.yyyy"), '.'); }

namespace {
void listEntries(QStringList &list, const QString &mask, const QString &prefix, bool clear, QDir::Filters kind,
                 bool withoutExtension) {
    if (clear) list.clear();
    // Everything up to the last slash is the folder. A mask with no slash searches the current
    // folder, and one ending in a slash matches every name.
    const QString m = QDir::fromNativeSeparators(mask);
    const qsizetype slash = m.lastIndexOf('/');
    const QString folder = slash >= 0 ? m.left(slash + 1) : QStringLiteral("./");
    QString pattern = slash >= 0 ? m.mid(slash + 1) : m;
    if (pattern.isEmpty()) pattern = QStringLiteral("*");
    QDir dir(folder);
    // Sorted by name ignoring case, in the locale's order.
    const QFileInfoList entries =
        dir.entryInfoList({pattern}, kind | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    // completeBaseName drops only the last extension, so "a.tar.gz" lists as "a.tar".
    for (const QFileInfo &fi : entries) list << prefix + (withoutExtension ? fi.completeBaseName() : fi.fileName());
}
}  // namespace

void KlasorListesi(QStringList &list, const QString &mask, const QString &prefix, bool clear) {
    listEntries(list, mask, prefix, clear, QDir::Dirs, false);
}

void DosyaListesi(QStringList &list, const QString &mask, const QString &prefix, bool clear, bool withoutExtension) {
    listEntries(list, mask, prefix, clear, QDir::Files, withoutExtension);
}

QString AdBirlestir(const QString &level1, const QString &level2, const QString &suffix, const QString &prefix,
                    const QString &separator) {
    QString out = prefix;
    for (const QString &level : {level1, level2}) {
        if (level.isEmpty()) continue;
        // The separator goes only between parts, so an empty prefix gives no leading separator.
        if (!out.isEmpty()) out += separator;
        QString l = level;
        // Prefix "C:", levels "Bordro" and "Kurum\\Birim", separator "/" and suffix ".pdf" give
        // "C:/Bordro/Kurum/Birim.pdf"; with an empty separator, backslashes stay.
        if (!separator.isEmpty()) l.replace('\\', separator.at(0));
        out += l;
    }
    return out + suffix;
}

QString IlkIpv4(const QList<QHostAddress> &addresses) {
    // Takes the first IPv4 address in the order given; IPv6 addresses are passed over.
    for (const QHostAddress &a : addresses)
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
    return QStringLiteral("127.0.0.1");
}

// QHostInfo::fromName is a blocking lookup.
QString YerelIpAdresi() { return IlkIpv4(QHostInfo::fromName(QHostInfo::localHostName()).addresses()); }

}  // namespace LibDovrik
