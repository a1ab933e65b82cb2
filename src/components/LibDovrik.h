#pragma once
// Small text, date, file and system routines shared by windows, file
// builders and the storage layer. Texts count positions from 1, as the
// clerk-facing formats (bank files, delimited lists) are described that way.
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

namespace LibDovrik {

// Turkish alphabets, matched by position ("I" pairs with "ı", "İ" with "i").
extern const QString TurkceBuyukHarfler;
extern const QString TurkceKucukHarfler;

QString TirnakIcine(const QString &text, QChar c);
// Appends c unless the text is empty or already ends with it.
QString SonaEkle(const QString &text, QChar c);
QString SolaDoldur(const QString &text, int length, QChar c);
QString SayiDoldur(qint64 value, int length, QChar c);
// Replaces each character found in `source` by the letter at the same
// position of `target`; the longer list is cut to the shorter one.
QString HarfCevir(const QString &text, const QString &source, const QString &target);

QChar KucukHarf(QChar c);
QChar BuyukHarf(QChar c);
// Whole texts by the same alphabets; other letters follow Unicode rules.
QString KucukHarfMetin(const QString &text);
QString BuyukHarfMetin(const QString &text);
// The name of an office as the addressee of a letter (the dative case): a
// name ending in a vowel takes -ne/-na by vowel harmony ("Çankaya
// Malmüdürlüğü" → "Çankaya Malmüdürlüğüne", "Ankara Saymanlığı" → "Ankara
// Saymanlığına"); one ending in a consonant takes the vowel after an
// apostrophe, as its last consonant may soften ("Defterdarlık'a"); one ending
// in a digit or a bracket is left as written. Empty stays empty.
QString YonelmeHali(const QString &ad);
// First character (or `def` for an empty text), lowered for a negative
// direction and raised for a positive one.
QChar IlkHarf(const QString &text, int direction, QChar def);

// Turkish letters replaced by the characters whose Windows-1254 bytes are
// their code page 857 bytes; write the result with AnsiBaytlar.
QString DosTurkce(const QString &text);
// Windows-1254 (the Turkish ANSI code page) without any system codec. Bytes
// the code page leaves undefined map to the C1 code points of the same value,
// as Windows does, so that DosTurkce output reaches a file byte for byte.
// Characters outside the code page are written as "?".
QByteArray AnsiBaytlar(const QString &text);
QString AnsiMetin(const QByteArray &bytes);
// The encoding of a whole file, decided only when the bytes leave no doubt:
// valid UTF-8 (a byte-order mark dropped) is UTF-8; bytes whose non-ASCII
// bytes mostly form no UTF-8 multi-byte sequence are Windows-1254; UTF-8
// spoilt by a few other bytes is neither (Karisik), with the line of the
// first such byte.
struct TMetinCozumu {
    enum TKod { Utf8, Ansi, Karisik };
    TKod Kod = Utf8;
    QString Metin;        // empty for Karisik
    int HataliSatir = 0;  // 1-based line of the first bad byte (Karisik)
};
TMetinCozumu MetinCoz(const QByteArray &bytes);
// Text of a file for readers that cannot refuse it: as MetinCoz, and a mixed
// file is read as UTF-8 with U+FFFD for each bad byte, so that none of its
// letters is turned into other letters.
QString MetinDosyasi(const QByteArray &bytes);

// yyyy<sep>mm<sep>dd
QString TarihMetni(const QDate &date, const QString &separator);
QString TarihMetni(const QDate &date, QChar separator);

// Next value of a delimited text from `position` (1-based, in/out).
QString SiradakiParca(const QString &text, int &position, QChar delimiter);
// Splits the whole text into `list`; with `grow` the list is lengthened as
// needed, otherwise splitting stops when it is full. Elements after the last
// one filled are emptied.
void Parcala(const QString &text, QStringList &list, QChar delimiter, bool grow);
int DizideAra(const QString &text, const QStringList &list);

extern const QStringList AyAdlari;  // index 0 is "Ocak"

int AyDuzelt(int month);
int AyEkle(int month, int count);
void AyYilDuzelt(int &year, int &month);
// February has 29 days in every year divisible by 4 except 0.
int AyinGunSayisi(int year, int month);
QString AyAdi(int month);
QString AyYilAdi(int month, int year);

struct TGecenSure {
    int Yil = 0;
    int Ay = 0;
    int Gun = 0;
    bool operator==(const TGecenSure &) const = default;
};
// Years, months and days from `earlier` to `later`. Days borrowed come from
// the month before the later date's month, in the later date's year. When
// the days still fall short after that borrow, earlier months are borrowed
// too; dates given the other way round are swapped.
TGecenSure GecenSure(const QDate &later, const QDate &earlier);
// Packed: years in bits 16..31, months in 8..15, days in 0..7.
quint32 GecenSureKodu(const QDate &later, const QDate &earlier);
quint32 SureKodu(const TGecenSure &s);
TGecenSure SureKodunuAc(quint32 code);
// The code written like a date in the given short date format; a null
// separator takes the first non-letter of the format.
QString SureMetni(quint32 code, const QString &dateFormat, QChar separator);
// The same in the program's format, dd.mm.yyyy with ".".
QString SureMetni(quint32 code);

// DosyaAc (open a file with the desktop's program) is in components/ui/DosyaAc.h.

// Sub-folders (without "." and "..") or files matching a mask such as
// "/path/*.csv", as prefix + name, sorted; appended to `list`, which is
// emptied first when `clear` is set.
void KlasorListesi(QStringList &list, const QString &mask, const QString &prefix, bool clear);
void DosyaListesi(QStringList &list, const QString &mask, const QString &prefix, bool clear, bool withoutExtension);

// prefix, then each non-empty level joined by the separator (a backslash
// in a level becomes the separator's first character), then the suffix.
QString AdBirlestir(const QString &level1, const QString &level2, const QString &suffix, const QString &prefix,
                    const QString &separator);

// First IPv4 address of this computer's host name; "127.0.0.1" when none.
QString YerelIpAdresi();
QString IlkIpv4(const QList<QHostAddress> &addresses);

}  // namespace LibDovrik
