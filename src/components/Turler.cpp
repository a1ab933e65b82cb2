/*
 * Display names of the four enumerations, kept as function-local static lists built on first use
 * and indexed by ordinal. A lookup outside a list's range yields an empty string.
 */
#include "components/Turler.h"

namespace {
QString adiVeya(const QStringList &list, int ordinal) {
    // KadroTipiAdi(7) and KadroTipiAdi(-1) give an empty string, because the list holds ordinals 0
    // to 6 only.
    return ordinal >= 0 && ordinal < list.size() ? list.at(ordinal) : QString();
}
}  // namespace

const QStringList &KadroTipiAdlari() {
    // Order must follow TKadroTipi, so "Hepsi" sits at index 6, which is KadroTipiHepsi.
    static const QStringList l = {QStringLiteral("Sözleş.Memur"),  QStringLiteral("Sözleş.Personel"),
                                  QStringLiteral("Ücretli Öğrt."), QStringLiteral("Usta Öğretici"),
                                  QStringLiteral("Sözleş. İşçi"),  QStringLiteral("Daimi İşçi"),
                                  QStringLiteral("Hepsi")};
    return l;
}
const QStringList &IslemTipiAdlari() {
    static const QStringList l = {QStringLiteral("Vergi İadesi"), QStringLiteral("Günlük Ücret"),
                                  QStringLiteral("Aylık Ücret"),  QStringLiteral("Aylık Farkı"),
                                  QStringLiteral("Ders Ücreti"),  QStringLiteral("Özel Ödenek"),
                                  QStringLiteral("Ek Ödemeler")};
    return l;
}
const QStringList &SigortaTipiAdlari() {
    static const QStringList l = {QStringLiteral("Normal"), QStringLiteral("Emekli"), QStringLiteral("Sig.Yok"),
                                  QStringLiteral("Hepsi")};
    return l;
}
const QStringList &ListeTipiAdlari() {
    static const QStringList l = {QStringLiteral("Kalıcı"), QStringLiteral("Deneme")};
    return l;
}
QString KadroTipiAdi(int o) { return adiVeya(KadroTipiAdlari(), o); }
QString IslemTipiAdi(int o) { return adiVeya(IslemTipiAdlari(), o); }
QString SigortaTipiAdi(int o) { return adiVeya(SigortaTipiAdlari(), o); }
QString ListeTipiAdi(int o) { return adiVeya(ListeTipiAdlari(), o); }
