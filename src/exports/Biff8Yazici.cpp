/*
 * Writes a single-sheet Excel 97–2003 workbook in memory. KitapBaytlari checks cell positions and
 * gathers the distinct texts into a shared string table. It then writes the workbook globals
 * (fonts, one date format, cell formats, the sheet entry), followed by the sheet's column widths,
 * bounds, cells and window settings. TekAkisliBilesikDosya wraps the result as the only stream of
 * a compound file. The sheet entry's offset is written as zero and patched once the globals are
 * complete.
 */
#include "exports/Biff8Yazici.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <cmath>
#include <cstring>
#include <vector>

namespace Biff8 {
namespace {
// A longer body must go on in continuation records; only the shared string table is split this
// way.
constexpr int KayitSiniri = 8224;  // largest record body
constexpr quint32 ZincirSonu = 0xFFFFFFFE, BosSektor = 0xFFFFFFFF, FatSektoru = 0xFFFFFFFD, AkisYok = 0xFFFFFFFF;
constexpr quint16 TarihBicimi = 164;  // first number of a user-defined format
constexpr quint16 HucreXf = 15, TarihXf = 16;

void u8(QByteArray &b, quint8 v) { b.append(char(v)); }
// Low byte first. u32 and f64 are built on this, so every number in the stream is little-endian.
void u16(QByteArray &b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void u32(QByteArray &b, quint32 v) {
    u16(b, quint16(v & 0xFFFF));
    u16(b, quint16(v >> 16));
}
void f64(QByteArray &b, double d) {
    quint64 x;
    // The double's bit pattern is copied whole and written low 32 bits first.
    std::memcpy(&x, &d, sizeof x);
    u32(b, quint32(x & 0xFFFFFFFF));
    u32(b, quint32(x >> 32));
}
// A record is a type, a 16-bit body length and the body, so its header is four bytes; sayfaYeri
// relies on that size.
void kayit(QByteArray &akis, quint16 tur, const QByteArray &veri) {
    u16(akis, tur);
    u16(akis, quint16(veri.size()));
    akis += veri;
}

// Characters below 256 are stored one byte each; any other letter (ş, ğ,
// ı, İ…) makes the whole text UTF-16.
bool genis(const QString &s) {
    // One character above 0xFF is enough to make the text wide: "Şube" is wide, while "Müdür"
    // stays one byte per character because ü is below 256.
    for (QChar c : s)
        if (c.unicode() > 0xFF) return true;
    return false;
}
void karakterler(QByteArray &b, const QString &s, bool g) {
    for (QChar c : s) {
        if (g)
            u16(b, c.unicode());
        else
            u8(b, quint8(c.unicode()));
    }
}
void kisaMetin(QByteArray &b, const QString &s) {
    const bool g = genis(s);
    u8(b, quint8(s.size()));
    u8(b, g ? 1 : 0);
    karakterler(b, s, g);
}
void uzunMetin(QByteArray &b, const QString &s) {
    const bool g = genis(s);
    u16(b, quint16(s.size()));
    u8(b, g ? 1 : 0);
    karakterler(b, s, g);
}

void bof(QByteArray &akis, quint16 tur) {
    QByteArray d;
    u16(d, 0x0600);  // BIFF8
    u16(d, tur);
    u16(d, 0x0DBB);
    u16(d, 0x07CC);
    u32(d, 0);
    u32(d, 0x06);
    kayit(akis, 0x0809, d);
}

void xf(QByteArray &akis, quint16 yazi, quint16 bicim, quint16 bayrak, quint8 kullanilan) {
    QByteArray d;
    u16(d, yazi);
    u16(d, bicim);
    u16(d, bayrak);
    u8(d, 0x20);  // aligned to the bottom
    u8(d, 0);
    u8(d, 0);
    u8(d, kullanilan);
    u32(d, 0);
    u32(d, 0);
    u16(d, 0x20C0);  // the system's window colours
    kayit(akis, 0x00E0, d);
}

// The shared string table, split into CONTINUE records where it must; a
// text split across records repeats its one-byte/two-byte flag.
void sst(QByteArray &akis, const QStringList &metinler, quint32 toplam) {
    // A text's three-byte header and at least one character must fit in the current part;
    // otherwise the part is closed first. Example: with the part at 8200 bytes after a header, a
    // wide text gets 12 characters, and the next part starts with the flag byte and holds up to
    // 4111 more.
    std::vector<QByteArray> parcalar;
    QByteArray cur;
    // toplam counts every text cell; the second number counts the distinct texts.
    u32(cur, toplam);
    u32(cur, quint32(metinler.size()));
    for (const QString &s : metinler) {
        const bool g = genis(s);
        const int boy = g ? 2 : 1;
        if (cur.size() + 3 + boy > KayitSiniri) {
            parcalar.push_back(cur);
            cur.clear();
        }
        u16(cur, quint16(s.size()));
        u8(cur, g ? 1 : 0);
        int i = 0;
        while (i < s.size()) {
            int yer = (KayitSiniri - int(cur.size())) / boy;
            if (yer == 0) {
                parcalar.push_back(cur);
                cur.clear();
                u8(cur, g ? 1 : 0);
                yer = (KayitSiniri - 1) / boy;
            }
            const int n = std::min(yer, int(s.size()) - i);
            karakterler(cur, s.mid(i, n), g);
            i += n;
        }
    }
    parcalar.push_back(cur);
    // The first part goes out as the table record, the rest as continuation records in order.
    for (size_t i = 0; i < parcalar.size(); ++i) kayit(akis, i == 0 ? 0x00FC : 0x003C, parcalar[i]);
}

// Counts days after 1899-12-30, so 1900-01-01 gives 2. The caller adds any time of day as a
// fraction.
double tarihSeri(const QDate &d) { return double(QDate(1899, 12, 30).daysTo(d)); }
}  // namespace

QString GecerliSayfaAdi(const QString &ad) {
    QString s = ad;
    for (QChar &c : s)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
    s = s.left(31);
    return s.trimmed().isEmpty() ? QStringLiteral("Sayfa1") : s;
}

// The file is laid out as a 512-byte header, the stream's sectors 0 to n-1, one directory sector
// n, then f FAT sectors. It uses no mini stream and no DIFAT sectors.
QByteArray TekAkisliBilesikDosya(const QString &akisAdi, const QByteArray &akis) {
    // A stream below 4096 bytes would belong in the mini stream; padding it
    // keeps the file to plain sectors.
    QByteArray s = akis;
    if (s.size() < 4096) s.append(4096 - s.size(), '\0');
    // The size recorded is the padded stream size, taken before rounding up to whole 512-byte
    // sectors.
    const quint32 akisBoyu = quint32(s.size());
    if (s.size() % 512) s.append(512 - s.size() % 512, '\0');
    const quint32 n = quint32(s.size() / 512);
    // f FAT sectors of 128 entries each must cover the n stream sectors, the directory sector and
    // the f FAT sectors themselves. A 4096-byte stream gives n=8, and 8+1+1 ≤ 128, so f=1. With
    // n=200, 202 > 128, so f=2.
    quint32 f = 1;
    while (n + 1 + f > f * 128) ++f;

    QByteArray baslik;
    baslik += QByteArray::fromHex("D0CF11E0A1B11AE1");
    baslik.append(16, '\0');
    u16(baslik, 0x003E);
    u16(baslik, 0x0003);
    u16(baslik, 0xFFFE);
    u16(baslik, 9);
    u16(baslik, 6);
    baslik.append(6, '\0');
    u32(baslik, 0);  // directory sectors (version 3: 0)
    u32(baslik, f);
    u32(baslik, n);  // first directory sector
    u32(baslik, 0);
    u32(baslik, 4096);
    u32(baslik, ZincirSonu);  // no mini FAT
    u32(baslik, 0);
    u32(baslik, ZincirSonu);  // no DIFAT sectors
    u32(baslik, 0);
    // The header's 109 slots list FAT sectors n+1 to n+f; the remaining slots are marked free.
    for (quint32 i = 0; i < 109; ++i) u32(baslik, i < f ? n + 1 + i : BosSektor);

    // Each directory entry is 128 bytes. It holds a 64-byte UTF-16 name, the name's byte length
    // including the terminator ("Workbook" gives 18), type, colour, no siblings, the child, the
    // start sector and the size.
    const auto girdi = [](QByteArray &d, const QString &ad, quint8 tur, quint32 cocuk, quint32 ilk, quint32 boy) {
        QByteArray isim;
        karakterler(isim, ad, true);
        isim.append(64 - isim.size(), '\0');
        d += isim;
        u16(d, ad.isEmpty() ? 0 : quint16((ad.size() + 1) * 2));
        u8(d, tur);
        u8(d, 1);  // black
        u32(d, AkisYok);
        u32(d, AkisYok);
        u32(d, cocuk);
        d.append(16 + 4 + 8 + 8, '\0');
        u32(d, ilk);
        u32(d, boy);
        u32(d, 0);
    };
    QByteArray dizin;
    // The root has entry 1, the stream, as its only child. Two empty entries fill out the 512-byte
    // directory sector.
    girdi(dizin, QStringLiteral("Root Entry"), 5, 1, ZincirSonu, 0);
    girdi(dizin, akisAdi, 2, AkisYok, 0, akisBoyu);
    girdi(dizin, QString(), 0, AkisYok, 0, 0);
    girdi(dizin, QString(), 0, AkisYok, 0, 0);

    QByteArray fat;
    // Each stream sector links to the next and the last ends the chain; n=8 gives 1 through 7,
    // then the end mark. The FAT sectors are marked as such, and free entries fill out whole
    // sectors.
    for (quint32 i = 0; i < n; ++i) u32(fat, i + 1 < n ? i + 1 : ZincirSonu);
    u32(fat, ZincirSonu);  // the directory
    for (quint32 i = 0; i < f; ++i) u32(fat, FatSektoru);
    while (fat.size() < qsizetype(f) * 512) u32(fat, BosSektor);

    return baslik + s + dizin + fat;
}

bool KitapBaytlari(const std::map<std::pair<int, int>, QVariant> &hucreler, const std::map<int, double> &genislikler,
                   const QString &sayfaAdi, QByteArray &cikti, QString &hata) {
    // Cell positions are 1-based, so 0 in ilkSatir or ilkSutun means none seen yet.
    int sonSatir = 0, sonSutun = 0, ilkSatir = 0, ilkSutun = 0;
    for (const auto &[k, v] : hucreler) {
        if (k.first > EnCokSatir || k.second > EnCokSutun) {
            hata =
                QObject::tr("Excel 97–2003 biçimi en çok %1 satır ve %2 sütun alır; %3. satır, %4. sütun yazılamadı.")
                    .arg(EnCokSatir)
                    .arg(EnCokSutun)
                    .arg(k.first)
                    .arg(k.second);
            return false;
        }
        sonSatir = std::max(sonSatir, k.first);
        sonSutun = std::max(sonSutun, k.second);
        ilkSatir = ilkSatir ? std::min(ilkSatir, k.first) : k.first;
        ilkSutun = ilkSutun ? std::min(ilkSutun, k.second) : k.second;
    }

    // Shared strings in order of first use.
    QStringList metinler;
    QHash<QString, quint32> sira;
    quint32 toplam = 0;
    // Texts are numbered in order of first use along the map, i.e. by row, then column. Texts are
    // cut to 32767 characters both here and when cells look up their index, so the keys match.
    for (const auto &[k, v] : hucreler) {
        if (v.typeId() != QMetaType::QString) continue;
        const QString s = v.toString().left(32767);
        ++toplam;
        if (!sira.contains(s)) {
            sira.insert(s, quint32(metinler.size()));
            metinler << s;
        }
    }

    QByteArray akis;
    bof(akis, 0x0005);
    {
        QByteArray d;
        u16(d, 1200);  // UTF-16
        kayit(akis, 0x0042, d);
    }
    {
        QByteArray d;
        for (quint16 v : {quint16(0), quint16(0), quint16(0x3000), quint16(0x1E00), quint16(0x0038), quint16(0),
                          quint16(0), quint16(1), quint16(0x0258)})
            u16(d, v);
        kayit(akis, 0x003D, d);
    }
    {
        QByteArray d;
        u16(d, 0);  // dates count from 1900
        kayit(akis, 0x0022, d);
    }
    // Four fonts: Excel skips number 4, so XFs refer to 0 only.
    for (int i = 0; i < 4; ++i) {
        QByteArray d;
        u16(d, 200);
        u16(d, 0);
        u16(d, 0x7FFF);
        u16(d, 400);
        u16(d, 0);
        u8(d, 0);
        u8(d, 0);
        u8(d, 0);
        u8(d, 0);
        kisaMetin(d, QStringLiteral("Arial"));
        kayit(akis, 0x0031, d);
    }
    {
        QByteArray d;
        u16(d, TarihBicimi);
        uzunMetin(d, QStringLiteral("dd.mm.yyyy"));
        kayit(akis, 0x041E, d);
    }
    // The call order fixes the indexes: 0 to 14 are style formats, 15 is the plain cell format
    // (HucreXf) and 16 the date format (TarihXf). Reordering these calls would break the
    // constants.
    xf(akis, 0, 0, 0xFFF5, 0);
    for (int i = 1; i < 15; ++i) xf(akis, 0, 0, 0xFFF5, 0xF4);
    xf(akis, 0, 0, 0x0001, 0);
    xf(akis, 0, TarihBicimi, 0x0001, 0x04);
    {
        QByteArray d;
        u16(d, 0x8000);  // built-in style on XF 0
        u8(d, 0);        // "Normal"
        u8(d, 0xFF);
        kayit(akis, 0x0293, d);
    }
    qsizetype sayfaYeri = 0;
    {
        QByteArray d;
        u32(d, 0);  // set below, once the globals' size is known
        u8(d, 0);
        u8(d, 0);
        kisaMetin(d, GecerliSayfaAdi(sayfaAdi));
        // The +4 skips the record header, so the offset points at the body's first u32.
        sayfaYeri = akis.size() + 4;
        kayit(akis, 0x0085, d);
    }
    sst(akis, metinler, toplam);
    kayit(akis, 0x000A, {});

    const quint32 sayfaBasi = quint32(akis.size());
    // The placeholder is patched with the offset of the sheet's BOF, which follows directly.
    for (int i = 0; i < 4; ++i) akis[sayfaYeri + i] = char((sayfaBasi >> (8 * i)) & 0xFF);

    bof(akis, 0x0010);
    for (const auto &[sutun, karakter] : genislikler) {
        if (sutun < 1 || sutun > EnCokSutun || karakter <= 0) continue;
        QByteArray d;
        u16(d, quint16(sutun - 1));
        u16(d, quint16(sutun - 1));
        // Widths are stored in 1/256 of a character, so 12.5 gives 3200, capped at 65535. Columns
        // out of range and non-positive widths are skipped, and 1-based map keys become 0-based.
        u16(d, quint16(std::min(65535.0, std::round(karakter * 256))));
        u16(d, HucreXf);
        u16(d, 0);
        u16(d, 0);
        kayit(akis, 0x007D, d);
    }
    {
        QByteArray d;
        // The first row and column are stored 0-based, the last ones as their 1-based value. Rows
        // 3 to 10 therefore give 2 and 10. An empty sheet gives all zeros.
        u32(d, quint32(hucreler.empty() ? 0 : ilkSatir - 1));
        u32(d, quint32(sonSatir));
        u16(d, quint16(hucreler.empty() ? 0 : ilkSutun - 1));
        u16(d, quint16(sonSutun));
        u16(d, 0);
        kayit(akis, 0x0200, d);
    }
    for (const auto &[k, v] : hucreler) {
        QByteArray d;
        u16(d, quint16(k.first - 1));
        u16(d, quint16(k.second - 1));
        if (v.typeId() == QMetaType::QString) {
            u16(d, HucreXf);
            u32(d, sira.value(v.toString().left(32767)));
            kayit(akis, 0x00FD, d);
        } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            u16(d, TarihXf);
            double seri = tarihSeri(v.toDate());
            if (v.typeId() == QMetaType::QDateTime) seri += v.toDateTime().time().msecsSinceStartOfDay() / 86400000.0;
            f64(d, seri);
            kayit(akis, 0x0203, d);
        } else {
            u16(d, HucreXf);
            f64(d, v.toDouble());
            kayit(akis, 0x0203, d);
        }
    }
    {
        QByteArray d;
        u16(d, 0x06B6);  // grid, headers, zeros, selected and shown sheet
        u16(d, 0);
        u16(d, 0);
        u32(d, 64);
        u16(d, 0);
        u16(d, 0);
        u32(d, 0);
        kayit(akis, 0x023E, d);
    }
    kayit(akis, 0x000A, {});

    // 109 FAT sectors address about 7 MB without DIFAT sectors.
    if (akis.size() > 109 * 128 * 512 - 8 * 512) {
        hata = QObject::tr("Çalışma kitabı Excel 97–2003 biçimi için çok büyük.");
        return false;
    }
    cikti = TekAkisliBilesikDosya(QStringLiteral("Workbook"), akis);
    return true;
}
}  // namespace Biff8
