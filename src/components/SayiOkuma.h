#pragma once
// The one rule for a number a clerk types: decimal comma, thousands grouped
// by "." in exact threes (33.030,00), an optional sign. A text that is no
// such number, or that only a dot-decimal reading would make one ("1234.56",
// "0.5"), is refused with a Turkish message rather than guessed.
#include <QString>

struct TOkunanSayi {
    bool Gecerli = false;
    bool Bos = false;  // blank text: valid, value 0
    double Deger = 0;
    QString Hata;  // why the text was refused, for the clerk
};

// At most `enCokOndalik` decimals other than trailing zeros.
TOkunanSayi YazilanSayi(const QString &metin, int enCokOndalik = 8);
// An amount: at most two decimals (the kuruş).
inline TOkunanSayi YazilanTutar(const QString &metin) { return YazilanSayi(metin, 2); }

// ---- Numbers in files and settings: the one reader and writer.
//
// The program's files were written by different programs over the years;
// each format names what its numbers may look like, so that a file reads
// and writes as it always has.
#include <optional>

struct TSayiKurali {
    QChar Ondalik = QLatin1Char(',');  // the decimal separator
    // "." between exact groups of three digits (33.030,00); a first group of
    // 0 is no grouping (0.075 is no number).
    bool Binlikler = false;
    // An exponent: 1,5E3.
    bool Us = false;
    // Digits may be missing on one side of the separator: ",5" and "5,".
    bool YarimKesir = true;
    // A "." stands for the separator in a text without the separator.
    bool NoktaDa = false;
    // "nan" and "inf" are numbers (as C reads them).
    bool Sonsuzlar = false;
};

// The value of a number text (blanks around it are allowed); nothing when
// the text is no number under the rules or its value is out of range.
std::optional<double> SayiMetniOku(QStringView metin, const TSayiKurali &kural = {});

struct TSayiYazimi {
    QChar Ondalik = QLatin1Char(',');
    enum TBicim {
        // 15 significant digits: 19188, 2558,4, 0,00759; very large and
        // small values in E form (1E20, 1E-5); NAN, INF, -INF.
        Anlamli,
        // 15 significant digits as C writes them (1e+20).
        AnlamliHam,
        // 15 significant digits, written out without an exponent.
        AnlamliDuz,
        // The shortest text that reads back the same value, no exponent.
        EnKisa,
        // At most `Hane` decimals, trailing zeros dropped; never "-0".
        Ondalikli,
    } Bicim = Anlamli;
    int Hane = 6;
};

QString SayiMetniYaz(double deger, const TSayiYazimi &yazim = {});
