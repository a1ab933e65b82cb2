// The check before a run: each kind of fault found for the person who has
// it, nothing for a clean person, and a trial run that leaves every table as
// it was.
#include "records/HesapOnDenetimi.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "HesapOrtami.h"
#include "components/Globals.h"
#include "records/KimlikDenetimi.h"

namespace {
class HesapOnDenetimiTest : public HesapTest {
protected:
    static constexpr const char *iban = "TR330006100519786457841326";
    static constexpr const char *kimlik = "10000000146";

    // A person that passes every check, with the given columns on top.
    void temizKisi(int no, const QVariantMap &alanlar = {}) {
        QVariantMap m{{"BankHesNo", iban}, {"KimlikNo", kimlik}, {"UcrGosTipi", 3}};
        for (auto it = alanlar.begin(); it != alanlar.end(); ++it) m[it.key()] = it.value();
        kisi(no, m);
    }
    TListeSinirlari secim() const {
        TListeSinirlari s;
        s.IslemTipi = IslemTipiAylik;
        s.ListeTipi = ListeTipiKalici;
        s.KadroTipi = KadroTipiHepsi;
        s.SigortaTipi = SigortaTipiHepsi;
        return s;
    }
    QList<TDenetimBulgusu> denetle(bool deneme = true) {
        return THesapOnDenetimi(*module, ayar, islemTarihi, secim()).Denetle(deneme);
    }
};
VELKORA_ON_BOTH_ENGINES(HesapOnDenetimiTest);

TEST_P(HesapOnDenetimiTest, EachFaultFoundForItsPerson) {
    struct Durum {
        int no;
        QVariantMap alanlar;
        QString alan;
        QString metin;
    };
    const QString yanlisIban = "TR330006100519786457841327";
    const QString yanlisKimlik = "10000000147";
    const QList<Durum> durumlar = {
        {1, {{"BankHesNo", QVariant()}}, "BankHesNo", "Banka hesap numarası (IBAN) yok"},
        {2, {{"BankHesNo", yanlisIban}}, "BankHesNo", IbanHatasi(yanlisIban)},
        {3, {{"KimlikNo", yanlisKimlik}}, "KimlikNo", KimlikNoHatasi(yanlisKimlik)},
        {4, {{"KimlikNo", QVariant()}}, "KimlikNo", "T.C. Kimlik No yok"},
        {5, {{"KadroTipi", KadroTipiUcrOgrt}}, "EkDers", "Ders ücretli kişinin bu ay puantaj satırı yok"},
        {6,
         {{"GorAyrTarihi", QDate(2023, 12, 31)}},
         "GorAyrTarihi",
         "Görevden ayrılış tarihi (31.12.2023) işlem ayından önce"},
        {7, {{"UcrGosTipi", 5}}, "UcrGosTipi", "UcrGosTipi (5) parametre listesinde yok; listede 5 satır var"},
        {8, {{"YabDilTipi", -1}}, "YabDilTipi", "YabDilTipi (-1) parametre listesinde yok; listede 2 satır var"},
        {9, {}, "Kesilecek", "İcra kesintisinin (sıra 1) kesilecek toplamı yok"},
        {10, {}, "IcraKes", "Nafaka kesintisinin (sıra 2) kesinti tutarı ya da oranı yok"},
        {11, {{"KiraKes", 5000}}, "NetOdenen", "Deneme hesabında net ödenecek tutar negatif (-"},
        {12, {}, "KayitNo", "Kişi seçimde 2 kez var"},
    };
    for (const Durum &d : durumlar) temizKisi(d.no, d.alanlar);
    temizKisi(13);  // clean
    icra(9, 1, 0, {{"AylikKes", 100}});
    icra(10, 2, 1, {{"Kesilecek", QVariant()}});
    // A lesson-paid person with the month's timesheet row is clean too.
    temizKisi(14, {{"KadroTipi", KadroTipiUcrOgrt}});
    ekDers(14, IslemTipiUcret, {{"NormSaati", 10}});
    sec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 13, 14});

    const QList<TDenetimBulgusu> bulgular = denetle();
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.no);
        QList<TDenetimBulgusu> kisinin;
        std::copy_if(bulgular.begin(), bulgular.end(), std::back_inserter(kisinin),
                     [&d](const TDenetimBulgusu &b) { return b.KayitNo == d.no; });
        EXPECT_EQ(kisinin.size(), 1) << THesapOnDenetimi::Metin(kisinin).toStdString();
        if (kisinin.size() != 1) continue;
        EXPECT_EQ(kisinin[0].Alan, d.alan);
        EXPECT_TRUE(kisinin[0].Metin.startsWith(d.metin)) << kisinin[0].Metin.toStdString();
        EXPECT_EQ(kisinin[0].AdSoyad, QStringLiteral("Ad%1 Soyad%1").arg(d.no));
    }
    EXPECT_EQ(bulgular.size(), durumlar.size()) << THesapOnDenetimi::Metin(bulgular).toStdString();
    // In the selection's order.
    for (int i = 1; i < bulgular.size(); ++i) EXPECT_LT(bulgular[i - 1].KayitNo, bulgular[i].KayitNo);

    // Without the trial run the negative net is not looked for.
    EXPECT_EQ(denetle(false).size(), durumlar.size() - 1);
}

TEST_P(HesapOnDenetimiTest, CleanSelectionGivesNothing) {
    temizKisi(1);
    temizKisi(2, {{"GorAyrTarihi", QDate(2024, 1, 15)}});  // leaves within the month
    icra(2, 1, 0, {{"AylikKes", 100}, {"Kesilecek", 1000}});
    sec({1, 2});
    EXPECT_TRUE(denetle().isEmpty()) << THesapOnDenetimi::Metin(denetle()).toStdString();
}

TEST_P(HesapOnDenetimiTest, TrialRunLeavesEveryTableAsItWas) {
    temizKisi(1, {{"KiraKes", 5000}});
    temizKisi(2);
    temizKisi(3);
    icra(2, 1, 0, {{"AylikKes", 100}, {"Kesilecek", 1000}});
    // The permanent books of an earlier run, a refund row of a person outside
    // the selection that a trial run would reset, and the clerk's own trial
    // list of another month.
    sec({2, 3});
    hesapla(IslemTipiAylik);
    db().Exec("UPDATE \"VergiIade\" SET KayitTipi = 2 WHERE KayitNo = 3");
    tarih(2024, 2, 29);
    sec({3}, true);
    hesapla(IslemTipiAylik, true);
    tarih(2024, 1, 31);
    sec({1, 2});

    const QStringList tablolar = {"Person", "Defter",   "Matrah", "VergiIade", "IcraKes",   "NakitTop", "SenKes",
                                  "BesKes", "ListeSor", "Ranges", "xDefter",   "xListeSor", "xNakitTop"};
    QHash<QString, QStringList> once;
    for (const QString &t : tablolar) once.insert(t, TabloDokumu(db(), t));
    ASSERT_FALSE(once.value("IcraKes").isEmpty());
    ASSERT_FALSE(once.value("xDefter").isEmpty());

    const QList<TDenetimBulgusu> b = denetle();
    ASSERT_EQ(b.size(), 1) << THesapOnDenetimi::Metin(b).toStdString();
    EXPECT_EQ(b[0].KayitNo, 1);
    for (const QString &t : tablolar) EXPECT_EQ(TabloDokumu(db(), t), once.value(t)) << t.toStdString();
}
}  // namespace
