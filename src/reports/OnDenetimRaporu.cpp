/*
 * Builds the pre-calculation audit report from a list of findings. OnDenetimSablonu gives a
 * centred title built from four variables and four columns. OnDenetimVerisi fills Table1 with one
 * row per finding and sets the same four variables.
 */
#include "reports/OnDenetimRaporu.h"

#include "components/Turler.h"
#include "params/SayiBicimi.h"

TRaporSablonu OnDenetimSablonu() {
    TRaporSablonu s;
    s.raporBasligi.html = QStringLiteral(
        "<p align=\"center\"><b>{{KurumunAdi}}</b><br><span style=\"font-size:11pt\"><b>HESAPLAMA ÖNCESİ "
        "DENETİM</b></span><br>{{BordroTuru}} - {{IslemTarihi}}<br>{{BulguSayisi}} bulgu</p>");
    // Each column's second argument names the Table1 field it prints, and these match the four
    // fields OnDenetimVerisi creates.
    s.kolonlar = {RaporKolonu(QStringLiteral("Sicil"), QStringLiteral("KayitNo"), 14),
                  RaporKolonu(QStringLiteral("Adı Soyadı"), QStringLiteral("AdSoyad"), 45),
                  RaporKolonu(QStringLiteral("Alan"), QStringLiteral("Alan"), 25),
                  RaporKolonu(QStringLiteral("Açıklama"), QStringLiteral("Metin"), 106)};
    return s;
}

TRaporVerisi OnDenetimVerisi(const QList<TDenetimBulgusu> &bulgular, const QString &kurum, const QDate &islemTarihi,
                             int islemTipi) {
    TRaporVerisi v;
    v.table1 = TRaporTablosu(
        {QStringLiteral("KayitNo"), QStringLiteral("AdSoyad"), QStringLiteral("Alan"), QStringLiteral("Metin")});
    for (const TDenetimBulgusu &b : bulgular)
        // A finding of the whole selection names no person.
        v.table1.SatirEkle({b.KayitNo ? QString::number(b.KayitNo) : QString(), b.AdSoyad, b.Alan, b.Metin});
    // The keys match the placeholders in the template's title, for example {{BulguSayisi}}.
    v.degiskenler.insert(QStringLiteral("KurumunAdi"), kurum);
    v.degiskenler.insert(QStringLiteral("IslemTarihi"), ProgDateToStr(islemTarihi));
    v.degiskenler.insert(QStringLiteral("BordroTuru"), IslemTipiAdi(islemTipi));
    // The count includes findings of the whole selection, which name no person.
    v.degiskenler.insert(QStringLiteral("BulguSayisi"), bulgular.size());
    return v;
}
