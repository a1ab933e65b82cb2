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
