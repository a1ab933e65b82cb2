/*
 * Reads and writes number text. YazilanSayi checks a clerk's entry against a fixed comma-decimal
 * form and returns either a value or a message. SayiMetniOku parses file and setting text under a
 * TSayiKurali: it removes groups and maps dots first, then scans by hand and converts.
 * SayiMetniYaz formats a double in one TSayiYazimi style and swaps in the decimal separator last.
 */
#include "components/SayiOkuma.h"

#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

TOkunanSayi YazilanSayi(const QString &metin, int enCokOndalik) {
    TOkunanSayi s;
    const QString t = metin.trimmed();
    // Blank text is valid with Bos set and Deger left at 0.
    if (t.isEmpty()) {
        s.Gecerli = s.Bos = true;
        return s;
    }
    static const QRegularExpression duz(QStringLiteral("^([+-]?)(\\d+)(?:,(\\d*))?$"));
    // A first group of one to three digits not starting with 0, then groups of exactly three:
    // "1.234,56" fails duz but matches here.
    static const QRegularExpression gruplu(QStringLiteral("^([+-]?)([1-9]\\d{0,2}(?:\\.\\d{3})+)(?:,(\\d*))?$"));
    // Used only to choose the message: "1234.56" matches neither form above but matches this.
    static const QRegularExpression noktali(QStringLiteral("^[+-]?\\d*\\.\\d+$"));
    QRegularExpressionMatch m = duz.match(t);
    if (!m.hasMatch()) m = gruplu.match(t);
    if (!m.hasMatch()) {
        if (noktali.match(t).hasMatch())
            s.Hata = QStringLiteral(
                         "\"%1\" okunamadı: ondalık ayırıcı virgüldür (\"%2\"); nokta yalnızca "
                         "binlikleri ayırır (\"1.234,56\").")
                         .arg(t, QString(t).replace(u'.', u','));
        else
            s.Hata = QStringLiteral("\"%1\" bir sayı değil.").arg(t);
        return s;
    }
    QString kesir = m.captured(3);
    while (kesir.endsWith(u'0')) kesir.chop(1);
    if (kesir.size() > enCokOndalik) {
        s.Hata = enCokOndalik == 2
                     ? QStringLiteral("\"%1\" kuruştan küçük basamak içeriyor: tutarlar en çok iki ondalıkla yazılır.")
                           .arg(t)
                     : QStringLiteral("\"%1\" en çok %2 ondalıkla yazılır.").arg(t).arg(enCokOndalik);
        return s;
    }
    const QString tam = m.captured(2).remove(u'.');
    bool ok = false;
    const double d = (m.captured(1) + tam + (kesir.isEmpty() ? QString() : u'.' + kesir)).toDouble(&ok);
    if (!ok || tam.size() > 15) {
        s.Hata = QStringLiteral("\"%1\" çok büyük.").arg(t);
        return s;
    }
    s.Gecerli = true;
    s.Deger = d;
    return s;
}

// ---- files and settings

std::optional<double> SayiMetniOku(QStringView metin, const TSayiKurali &kural) {
    QStringView t = metin.trimmed();
    // Unlike YazilanSayi, blank text yields no value.
    if (t.isEmpty()) return std::nullopt;
    const QChar ayirici = kural.Ondalik;
    QString yeniden;  // the text rewritten, only where the rules ask for it
    if (kural.Binlikler && ayirici == QLatin1Char(',')) {
        // Groups are taken only in exact threes, never from a first group of 0.
        static const QRegularExpression gruplu(QStringLiteral("^[+-]?[1-9]\\d{0,2}(\\.\\d{3})+(,\\d*)?$"));
        // "33.030,00" becomes "33030,00". "0.075" does not match, keeps its dot, and fails the
        // scan unless NoktaDa maps it.
        if (gruplu.match(t).hasMatch()) {
            yeniden = t.toString().remove(QLatin1Char('.'));
            t = yeniden;
        }
    }
    if (kural.NoktaDa && ayirici != QLatin1Char('.') && t.contains(QLatin1Char('.'))) {
        // A text holding both a dot and the separator is refused.
        if (t.contains(ayirici)) return std::nullopt;
        yeniden = t.toString().replace(QLatin1Char('.'), ayirici);
        t = yeniden;
    }
    if (kural.Sonsuzlar) {
        bool ok = false;
        const double d = t.toDouble(&ok);
        // Only non-finite results return here; finite ones still go through the strict scan below.
        if (ok && !std::isfinite(d)) return d;
    }
    // Sign, digits, one separator, digits, exponent.
    const auto rakam = [&](qsizetype k) { return t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    const qsizetype n = t.size();
    qsizetype i = 0;
    // t is non-empty here, so t[0] exists.
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) ++i;
    qsizetype tam = 0;
    for (; i < n && rakam(i); ++i) ++tam;
    qsizetype kesir = 0;
    bool ayiriciVar = false;
    if (i < n && t[i] == ayirici) {
        ayiriciVar = true;
        for (++i; i < n && rakam(i); ++i) ++kesir;
    }
    // At least one digit is required: "+" or "," alone is refused.
    if (tam + kesir == 0) return std::nullopt;
    // Without YarimKesir, ",5" and "5," are refused.
    if (ayiriciVar && !kural.YarimKesir && (tam == 0 || kesir == 0)) return std::nullopt;
    bool us = false;
    if (kural.Us && i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-'))) ++j;
        const qsizetype ilk = j;
        while (j < n && rakam(j)) ++j;
        // An exponent needs a digit after its optional sign: "1E" and "1E+" are refused.
        if (j == ilk) return std::nullopt;
        i = j;
        us = true;
    }
    // Any leftover character, such as an inner blank or a second separator, refuses the text.
    if (i != n) return std::nullopt;
    double d = 0;
    // Short texts without an exponent are read without a string of their own.
    char tampon[64];
    // A leading "+" is skipped for from_chars. Texts with an exponent, and texts that fail or
    // overflow there, fall through to QLocale.
    const qsizetype bas = t[0] == QLatin1Char('+') ? 1 : 0;
    if (!us && n - bas < qsizetype(sizeof tampon)) {
        qsizetype m = 0;
        for (qsizetype k = bas; k < n; ++k) tampon[m++] = t[k] == ayirici ? '.' : char(t[k].unicode());
        const auto r = std::from_chars(tampon, tampon + m, d);
        if (r.ec == std::errc() && r.ptr == tampon + m && std::isfinite(d)) return d;
    }
    QString c = t.toString();
    // "1,5E3" becomes "1.5E3" and reads as 1500.
    if (ayirici != QLatin1Char('.')) c.replace(ayirici, QLatin1Char('.'));
    bool ok = false;
    d = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

QString SayiMetniYaz(double deger, const TSayiYazimi &yazim) {
    QString s;
    switch (yazim.Bicim) {
    case TSayiYazimi::Anlamli: {
        if (std::isnan(deger)) return QStringLiteral("NAN");
        if (std::isinf(deger)) return deger > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
        // Negative zero also gives "0".
        if (deger == 0) return QStringLiteral("0");
        s = QString::number(deger, 'g', 15);
        const qsizetype e = s.indexOf(QLatin1Char('e'));
        if (e >= 0) {
            // 1e+20 -> 1E20, 1e-05 -> 1E-5
            const QString mantis = s.left(e);
            QString us = s.mid(e + 1);
            const bool eksi = us.startsWith(QLatin1Char('-'));
            if (us.startsWith(QLatin1Char('+')) || eksi) us.remove(0, 1);
            while (us.size() > 1 && us.startsWith(QLatin1Char('0'))) us.remove(0, 1);
            // 1.5e+20 gives mantissa "1.5" and exponent "20", hence "1.5E20".
            s = mantis + QLatin1Char('E') + (eksi ? QStringLiteral("-") : QString()) + us;
        }
        break;
    }
    case TSayiYazimi::AnlamliHam: s = QString::number(deger, 'g', 15); break;
    case TSayiYazimi::AnlamliDuz:
        s = QString::number(deger, 'g', 15);
        if (s.contains(QLatin1Char('e'))) {
            // 1e-05 is written "0.000010000000000", then its trailing zeros are cut to "0.00001".
            s = QString::number(deger, 'f', 15);
            while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        }
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        break;
    case TSayiYazimi::EnKisa: s = QString::number(deger, 'f', QLocale::FloatingPointShortest); break;
    case TSayiYazimi::Ondalikli:
        s = QString::number(deger, 'f', yazim.Hane);
        // Zeros are cut only after a point, so 100 with Hane 0 stays "100".
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0'))) s.chop(1);
            if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        }
        // -0.0000001 at Hane 6 gives "-0.000000", which is trimmed to "-0" and then becomes "0".
        if (s == QLatin1String("-0")) s = QStringLiteral("0");
        break;
    }
    if (yazim.Ondalik != QLatin1Char('.')) s.replace(QLatin1Char('.'), yazim.Ondalik);
    return s;
}
