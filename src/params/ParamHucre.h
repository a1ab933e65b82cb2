#pragma once
// Readers of the cells of a parameter list. A list is the ordered lines
// "name=value" of its section; rows are 1-based and a missing row reads as
// an empty text.
#include <QString>
#include <QStringList>

namespace ParamHucre {
QString SatirAdi(const QStringList &liste, int satir);
QString Metin(const QStringList &liste, int satir);
qint64 Tamsayi(const QStringList &liste, int satir, qint64 varsayilan = 0);

// Parsing of a number cell: blanks trimmed, everything from the first "("
// dropped, a leading or trailing "%" marks a percentage.
struct TSayiMetni {
    QString Indirgenmis;  // the text without "(...)" and without "%"
    bool Yuzde = false;
};
TSayiMetni SayiMetni(const QString &metin);
// Number: percentages as fractions, the default when not convertible.
double MetinSayisi(const QString &metin, double varsayilan = 0);
// Number of a base: a percentage is that share of `taban`; 0 when not
// convertible.
double MetinTabanSayisi(const QString &metin, double taban);
double Sayi(const QStringList &liste, int satir, double varsayilan = 0);
double TabanSayisi(const QStringList &liste, int satir, double taban);
// Yes when the first letter (or `bosKarakter` for an empty text) is "E".
bool EvetMi(const QStringList &liste, int satir, QChar bosKarakter);
QString Adla(const QStringList &liste, const QString &ad);

// Percentage write-back: "%750" with a base of 2558,40 becomes
// "%750 (19188)"; a plain number is left as its reduced text.
QString YuzdeGeriYaz(const QString &metin, double deger);

// Line editing with names compared without regard to case.
int AdIndeksi(const QStringList &liste, const QString &ad);  // -1 when none
void AdaYaz(QStringList &liste, const QString &ad, const QString &deger);
void DegerYaz(QStringList &liste, int satir, const QString &deger);  // keeps the name
}  // namespace ParamHucre
