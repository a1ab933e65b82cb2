/*
 * Checks identity numbers, Turkish IBANs and name fields as typed, and brings an IBAN to upper
 * case without spaces. Each checker gives an empty string when the value passes or is not its
 * concern, otherwise a Turkish message; they share no state and may be called in any order.
 */
#include "records/KimlikDenetimi.h"

QString KimlikNoHatasi(const QString &kimlikNo) {
    const QString s = kimlikNo.trimmed();
    if (s.isEmpty()) return {};
    // Length is counted after trimming, so spaces around the number do not count, but a space
    // inside it fails the digit test below.
    if (s.size() != 11) return QStringLiteral("T.C. Kimlik No 11 haneli olmalı (%1 hane girildi).").arg(s.size());
    int d[11];
    for (int i = 0; i < 11; ++i) {
        const QChar c = s.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("T.C. Kimlik No yalnız rakamlardan oluşmalı.");
        d[i] = c.unicode() - '0';
    }
    if (d[0] == 0) return QStringLiteral("T.C. Kimlik No 0 ile başlayamaz.");
    // Example: with d[0] = 1, d[1] = 9 and all other first nine digits 0, the odd sum is 1 and the
    // even sum 9, so 7·1 − 9 = −2; C++ keeps −2 % 10 as −2, and (−2 + 10) % 10 gives 8.
    const int tekler = d[0] + d[2] + d[4] + d[6] + d[8];
    const int ciftler = d[1] + d[3] + d[5] + d[7];
    // The tenth digit's rule can go negative before the modulo.
    const int onuncu = ((tekler * 7 - ciftler) % 10 + 10) % 10;
    int toplam = 0;
    for (int i = 0; i < 10; ++i) toplam += d[i];
    if (d[9] != onuncu || d[10] != toplam % 10)
        return QStringLiteral("T.C. Kimlik No hatalı: denetim haneleri tutmuyor.");
    return {};
}

QString IbanHatasi(const QString &hesapNo) {
    QString s = hesapNo;
    s.remove(QLatin1Char(' '));
    s = s.toUpper();
    // The text is already upper-cased, so a typed "tr" prefix is checked too; any other prefix
    // passes unchecked.
    if (!s.startsWith(QLatin1String("TR"))) return {};
    if (s.size() != 26) return QStringLiteral("IBAN 26 karakter olmalı (%1 karakter girildi).").arg(s.size());
    for (int i = 2; i < s.size(); ++i)
        if (s.at(i) < QLatin1Char('0') || s.at(i) > QLatin1Char('9'))
            return QStringLiteral("IBAN'da TR'den sonra yalnız rakam olmalı.");
    // Country and check digits go to the end, letters count A=10 .. Z=35;
    // the remainder is taken digit by digit so no big number is needed.
    const QString dizi = s.mid(4) + s.left(4);
    int kalan = 0;
    for (const QChar c : dizi) {
        if (c.isDigit()) {
            kalan = (kalan * 10 + (c.unicode() - '0')) % 97;
        } else {
            // A letter becomes a two-digit value, hence the factor 100: the moved "TR" adds T = 29
            // and R = 27.
            const int deger = c.unicode() - 'A' + 10;
            kalan = (kalan * 100 + deger) % 97;
        }
    }
    if (kalan != 1) return QStringLiteral("IBAN hatalı: denetim haneleri tutmuyor.");
    return {};
}

QString IbanDuzelt(const QString &hesapNo) {
    QString s = hesapNo;
    s.remove(QLatin1Char(' '));
    const auto harf = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    const auto rakam = [](QChar c) { return c >= u'0' && c <= u'9'; };
    // Fewer than five characters, or a start other than letter, letter, digit, digit, gives back
    // the original text, spaces included.
    if (s.size() < 5 || !harf(s.at(0)) || !harf(s.at(1)) || !rakam(s.at(2)) || !rakam(s.at(3))) return hesapNo;
    // Latin letters only: the Turkish upper case of "i" would be "İ".
    for (QChar &c : s)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    return s;
}

QString AdHatasi(const QString &alan, const QString &ad) {
    for (const QChar c : ad)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return QStringLiteral("%1 alanında satır sonu ya da denetim karakteri olamaz.").arg(alan);
    return {};
}
