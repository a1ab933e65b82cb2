/*
 * Turns numbers, dates, month numbers and amounts into the Turkish text that report cells show.
 * Every number is first rounded to whole units by `OndalikBirim` and then printed by `BirimMetni`
 * with a decimal comma and dot grouping, so a double and its whole-unit form print alike.
 * `BicimCoz` reads a template's format text into a `TBicim`. `DegerBicimle` then applies that
 * format to a `QVariant` cell, choosing its path by format kind and by the value's type.
 */
#include "reports/RaporBicim.h"

#include <QStringList>
#include <cmath>

QString BirimBicimle(qint64 birim, int ondalik, bool sifirBos) {
    // The zero test is made on whole units, so with `sifirBos` any value that rounds to zero at
    // the given decimals prints as empty.
    if (birim == 0 && sifirBos) return {};
    return BirimMetni(birim, ondalik, u',', u'.');
}

QString SayiBicimle(double deger, int ondalik, bool sifirBos) {
    // NaN and infinity print as empty text rather than being rounded.
    if (!std::isfinite(deger)) return {};
    return BirimBicimle(OndalikBirim(deger, ondalik), ondalik, sifirBos);
}

QString TarihBicimle(const QDate &tarih) { return tarih.isValid() ? tarih.toString(u"dd.MM.yyyy") : QString(); }

QString AyAdi(int ay) {
    static const char16_t *const adlar[] = {u"Ocak",   u"Şubat",   u"Mart",  u"Nisan", u"Mayıs", u"Haziran",
                                            u"Temmuz", u"Ağustos", u"Eylül", u"Ekim",  u"Kasım", u"Aralık"};
    return ay >= 1 && ay <= 12 ? QString::fromUtf16(adlar[ay - 1]) : QString();
}

namespace {
const char16_t *const kBirler[] = {u"", u"bir", u"iki", u"üç", u"dört", u"beş", u"altı", u"yedi", u"sekiz", u"dokuz"};
const char16_t *const kOnlar[] = {u"",     u"on",     u"yirmi",  u"otuz",   u"kırk",
                                  u"elli", u"altmış", u"yetmiş", u"seksen", u"doksan"};
const char16_t *const kBolukler[] = {u"", u"bin", u"milyon", u"milyar", u"trilyon", u"katrilyon", u"kentilyon"};

// Appends the words for a number from 0 to 999. The "bir" before "yüz" is left out, and zero adds
// nothing. For example, 145 gives "yüz kırk beş" and 245 gives "iki yüz kırk beş".
void UcHane(int n, QStringList &kelimeler) {
    const int y = n / 100, o = n / 10 % 10, b = n % 10;
    if (y > 1) kelimeler << QString::fromUtf16(kBirler[y]);
    if (y > 0) kelimeler << QStringLiteral("yüz");
    if (o > 0) kelimeler << QString::fromUtf16(kOnlar[o]);
    if (b > 0) kelimeler << QString::fromUtf16(kBirler[b]);
}
}  // namespace

QString SayiYaziyla(qint64 sayi) {
    if (sayi == 0) return QStringLiteral("sıfır");
    QStringList kelimeler;
    if (sayi < 0) kelimeler << QStringLiteral("eksi");
    // Unsigned so that the smallest qint64 has a magnitude.
    quint64 kalan = sayi < 0 ? 0 - static_cast<quint64>(sayi) : static_cast<quint64>(sayi);
    // Seven groups of three digits hold any `quint64`, whose largest value has 20 digits.
    int gruplar[7] = {};
    int adet = 0;
    while (kalan > 0) {
        gruplar[adet++] = static_cast<int>(kalan % 1000);
        kalan /= 1000;
    }
    for (int i = adet - 1; i >= 0; --i) {
        const int g = gruplar[i];
        // An all-zero group adds neither words nor its scale word. For example, 1000005 gives "bir
        // milyon beş".
        if (g == 0) continue;
        // One thousand is "bin", never "bir bin".
        if (!(i == 1 && g == 1)) UcHane(g, kelimeler);
        if (i > 0) kelimeler << QString::fromUtf16(kBolukler[i]);
    }
    return kelimeler.join(u' ');
}

QString TutarYaziyla(double tutar) {
    const qint64 kurus = OndalikBirim(tutar, 2);
    const qint64 mutlak = kurus < 0 ? -kurus : kurus;
    QString s = QStringLiteral("yalnız");
    if (kurus < 0) s += QStringLiteral(" eksi");
    const qint64 lira = mutlak / 100, kr = mutlak % 100;
    // The lira part is printed when it is nonzero or when the whole amount is zero. So 0 gives
    // "yalnız sıfır TL", and 0,50 gives "yalnız elli Kr".
    if (lira > 0 || kr == 0) s += u' ' + SayiYaziyla(lira) + QStringLiteral(" TL");
    if (kr > 0) s += u' ' + SayiYaziyla(kr) + QStringLiteral(" Kr");
    return s;
}

bool BicimCoz(const QString &metin, TBicim &bicim, QString &hata) {
    bicim = TBicim{};
    // Parts are split on colons. An empty or all-blank text yields an empty kind, which counts as
    // the default text format.
    const QStringList p = metin.trimmed().split(u':');
    const QString tur = p.value(0);
    if (tur.isEmpty() || tur == u"metin") {
        bicim.tur = TBicim::Metin;
    } else if (tur == u"tarih") {
        bicim.tur = TBicim::Tarih;
    } else if (tur == u"ay") {
        bicim.tur = TBicim::Ay;
    } else if (tur == u"yazi") {
        bicim.tur = TBicim::Yazi;
    } else if (tur == u"sayi") {
        bicim.tur = TBicim::Sayi;
        // Options may come in any order, and a later decimal count overrides an earlier one. For
        // example, "sayi:0:bos" gives zero decimals with zero left blank.
        for (qsizetype i = 1; i < p.size(); ++i) {
            bool ok = false;
            const int n = p[i].toInt(&ok);
            if (ok && n >= 0 && n <= 8) {
                bicim.ondalik = n;
            } else if (p[i] == u"bos") {
                bicim.sifirBos = true;
            } else {
                hata = QStringLiteral("\"%1\" sayı biçiminde tanınmadı").arg(p[i]);
                return false;
            }
        }
        return true;
    } else {
        hata = QStringLiteral("\"%1\" bilinmeyen bir biçim").arg(metin);
        return false;
    }
    // Kinds other than the number format accept no extra part, so "tarih:x" is an error.
    if (p.size() > 1) {
        hata = QStringLiteral("\"%1\" biçimi ek bilgi almaz").arg(tur);
        return false;
    }
    return true;
}

namespace {
double SayiDegeri(const QVariant &v, bool &ok) {
    if (v.typeId() == QMetaType::QString) {
        // Texts from the ledger may carry a Turkish decimal comma.
        QString t = v.toString().trimmed();
        // Dots are dropped as thousands separators before the comma becomes a decimal point. So
        // "1.234,56" is read as 1234.56.
        t.remove(u'.');
        t.replace(u',', u'.');
        return t.toDouble(&ok);
    }
    return v.toDouble(&ok);
}
}  // namespace

QString DegerBicimle(const QVariant &deger, const TBicim &bicim) {
    // A missing value prints as zero in a number format unless zeros are blanked. Every other
    // format prints it as empty.
    if (!deger.isValid() || deger.isNull())
        return bicim.tur == TBicim::Sayi && !bicim.sifirBos ? BirimBicimle(0, bicim.ondalik) : QString();
    bool ok = false;
    switch (bicim.tur) {
    case TBicim::Metin:
        if (deger.typeId() == QMetaType::QDate) return TarihBicimle(deger.toDate());
        // A double cell in the text format is printed with two decimals, in the same Turkish style
        // as numbers.
        if (deger.typeId() == QMetaType::Double) return SayiBicimle(deger.toDouble(), 2);
        return deger.toString();
    case TBicim::Sayi: {
        const double d = SayiDegeri(deger, ok);
        // A text that does not read as a number is shown unchanged instead of being blanked.
        return ok ? SayiBicimle(d, bicim.ondalik, bicim.sifirBos) : deger.toString();
    }
    case TBicim::Tarih:
        if (deger.typeId() == QMetaType::QDate || deger.typeId() == QMetaType::QDateTime)
            return TarihBicimle(deger.toDate());
        // A non-date value is parsed as ISO text. A value that does not parse gives empty text.
        return TarihBicimle(QDate::fromString(deger.toString(), Qt::ISODate));
    case TBicim::Ay:
        if (deger.typeId() == QMetaType::QDate) return AyAdi(deger.toDate().month());
        return AyAdi(deger.toInt());
    case TBicim::Yazi: {
        const double d = SayiDegeri(deger, ok);
        // A value that cannot be read as a number prints nothing in the amount-in-words format.
        return ok ? TutarYaziyla(d) : QString();
    }
    }
    return deger.toString();
}
