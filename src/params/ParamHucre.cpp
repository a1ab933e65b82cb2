/*
 * Reads and writes cells of parameter lists whose rows are "name=value" texts, addressed by
 * 1-based row or by name. Numbers are read after cutting off a note in parentheses and one percent
 * sign at the front or end; a percentage becomes a fraction or a share of a base. The writers keep
 * each row's name and replace only its value, or append a new row when a name is missing.
 */
#include "params/ParamHucre.h"

#include "params/SayiBicimi.h"
#include "params/ValFiles.h"

namespace ParamHucre {

QString SatirAdi(const QStringList &liste, int satir) {
    if (satir < 1 || satir > liste.size()) return QString();
    return TValueFiles::KeyName(liste.at(satir - 1));
}

QString Metin(const QStringList &liste, int satir) {
    if (satir < 1 || satir > liste.size()) return QString();
    return TValueFiles::KeyValue(liste.at(satir - 1));
}

// A text that ProgStrToInt rejects, or a missing row, gives varsayilan.
qint64 Tamsayi(const QStringList &liste, int satir, qint64 varsayilan) {
    qint64 v = 0;
    return ProgStrToInt(Metin(liste, satir), v) ? v : varsayilan;
}

// "%18 (note)" becomes "%18" and then Yuzde with "18". A lone "%" is left as text because of the
// length test.
TSayiMetni SayiMetni(const QString &metin) {
    TSayiMetni r;
    QString t = metin.trimmed();
    const int par = t.indexOf(QLatin1Char('('));
    if (par >= 0) t = t.left(par).trimmed();
    if (t.size() > 1 && t.startsWith(QLatin1Char('%'))) {
        r.Yuzde = true;
        t = t.mid(1).trimmed();
    } else if (t.size() > 1 && t.endsWith(QLatin1Char('%'))) {
        r.Yuzde = true;
        t = t.left(t.size() - 1).trimmed();
    }
    r.Indirgenmis = t;
    return r;
}

double MetinSayisi(const QString &metin, double varsayilan) {
    const TSayiMetni s = SayiMetni(metin);
    double v = 0;
    // An unreadable text gives the caller's default; "%18" gives 0.18.
    if (!ProgStrToFloat(s.Indirgenmis, v)) return varsayilan;
    return s.Yuzde ? v / 100 : v;
}

double MetinTabanSayisi(const QString &metin, double taban) {
    const TSayiMetni s = SayiMetni(metin);
    double v = 0;
    // An unreadable text gives 0 here, not a default; "%50" with base 200 gives 100.
    if (!ProgStrToFloat(s.Indirgenmis, v)) return 0;
    return s.Yuzde ? v / 100 * taban : v;
}

double Sayi(const QStringList &liste, int satir, double varsayilan) {
    return MetinSayisi(Metin(liste, satir), varsayilan);
}

double TabanSayisi(const QStringList &liste, int satir, double taban) {
    return MetinTabanSayisi(Metin(liste, satir), taban);
}

bool EvetMi(const QStringList &liste, int satir, QChar bosKarakter) {
    const QString t = Metin(liste, satir);
    // Only a first letter E or e counts as yes; an empty cell decides by bosKarakter.
    const QChar c = t.isEmpty() ? bosKarakter : t.at(0).toUpper();
    return c == QLatin1Char('E');
}

QString Adla(const QStringList &liste, const QString &ad) {
    const int i = AdIndeksi(liste, ad);
    return i < 0 ? QString() : TValueFiles::KeyValue(liste.at(i));
}

QString YuzdeGeriYaz(const QString &metin, double deger) {
    const TSayiMetni s = SayiMetni(metin);
    // A plain number comes back without its parenthesised note. A percentage is rewritten with the
    // value in parentheses.
    if (!s.Yuzde) return s.Indirgenmis;
    return QLatin1Char('%') + s.Indirgenmis + QStringLiteral(" (") + ProgFloatToStr(deger) + QLatin1Char(')');
}

int AdIndeksi(const QStringList &liste, const QString &ad) {
    // The first row whose name matches wins; a later duplicate is never found.
    for (int i = 0; i < liste.size(); ++i)
        if (TValueFiles::SameText(TValueFiles::KeyName(liste.at(i)), ad)) return i;
    return -1;
}

void AdaYaz(QStringList &liste, const QString &ad, const QString &deger) {
    const int i = AdIndeksi(liste, ad);
    const QString satir = TValueFiles::KeyAndValue(ad, deger);
    if (i < 0)
        liste.append(satir);
    else
        liste[i] = satir;
}

void DegerYaz(QStringList &liste, int satir, const QString &deger) {
    // A row outside the list is silently ignored; no row is appended.
    if (satir < 1 || satir > liste.size()) return;
    liste[satir - 1] = TValueFiles::KeyAndValue(SatirAdi(liste, satir), deger);
}
}  // namespace ParamHucre
