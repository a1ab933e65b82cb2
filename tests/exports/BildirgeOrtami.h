#pragma once
// A month of ledger rows made by a real calculation for the declaration
// tests: two persons with missing days (one of them leaving), a retired
// person who started in the month, a person with a bonus, and a person
// who is not selected; three of them pay private-pension contributions.
#include <QDir>
#include <QFile>

#include "../engine/HesapOrtami.h"
#include "components/Globals.h"
#include "exports/PrimBelgesi.h"

// The cells of a workbook that hold something (an empty text is no content).
inline std::map<std::pair<int, int>, QVariant> DoluHucreler(const TCalismaKitabi &k) {
    std::map<std::pair<int, int>, QVariant> m;
    for (const auto &[yer, deger] : k.Hucreler())
        if (!(deger.typeId() == QMetaType::QString && deger.toString().isEmpty())) m.emplace(yer, deger);
    return m;
}

class BildirgeTest : public KurumluHesapTest {
protected:
    void SetUp() override {
        KurumluHesapTest::SetUp();
        if (IsSkipped()) return;
        tarih(2024, 3, 25);
        kisi(1, {{"PerAdi", "Işık"},
                 {"Soyadi", "Çelik"},
                 {"KimlikNo", "10000000146"},
                 {"SigSicil", "1234567"},
                 {"IlkSoyadi", "Kaya"},
                 {"MeslekKodu", "2320.01"},
                 {"EksikGunSayisi", 5},
                 {"EksikGunNedeni", 1},
                 {"BesKes", 300},
                 {"BesKayitNo", 102},
                 {"DogumTarihi", QDate(1980, 5, 17)},
                 {"Telefon", "05321234567"},
                 {"Email", "isik@ornek.com"},
                 {"BesUyeNo", "BES-1"},
                 {"IssizKesVar", true}});
        kisi(2, {{"PerAdi", "Ümit Can"},
                 {"Soyadi", "Şahin"},
                 {"KimlikNo", "11111111110"},
                 {"EksikGunSayisi", 3},
                 {"EksikGunNedeni", 12},
                 {"GorAyrTarihi", QDate(2024, 3, 20)},
                 {"GorAyrNedeni", 4},
                 {"BesKayitNo", 102},
                 {"IssizKesVar", true}});
        kisi(3, {{"PerAdi", "Ayşe"},
                 {"Soyadi", "Yılmaz"},
                 {"KimlikNo", "12345678950"},
                 {"SigortaTipi", 1},
                 {"GorBasTarihi", QDate(2024, 3, 11)},
                 {"BesKes", 200},
                 {"BesKayitNo", 203},
                 {"DogumTarihi", QDate(1960, 1, 2)},
                 {"BesUyeNo", "Z-77"}});
        kisi(4, {{"PerAdi", "Gül"},
                 {"Soyadi", "Öz"},
                 {"KimlikNo", " 23456789138 "},
                 {"BesKes", 0.03},
                 {"BesKayitNo", 202}});
        kisi(5, {{"PerAdi", "Seçilmeyen"},
                 {"Soyadi", "Kişi"},
                 {"KimlikNo", "34567891238"},
                 {"BesKes", 100},
                 {"BesKayitNo", 102}});
        sec({1, 2, 3, 4});
        hesapla(IslemTipiAylik);
        // The bonus is paid by its own run only.
        db().Exec("UPDATE \"Person\" SET EkOdeme = 5000 WHERE KayitNo = 4");
        hesapla(IslemTipiEkOdeme);
        QDir().mkpath(homePath() + "PrgData");
        // The layouts are checked on new workbooks; the shipped templates
        // have tests of their own.
        for (const char *sablon :
             {"E-Bildirge.xls", "E-Bildirge2.xls", "E-Muhtasar.xls", "VakifBES.xls", "ZiraatBES.xlsm"})
            QFile::remove(homePath() + "PrgData/" + sablon);
        module->DBDataDir.Exec(
            "INSERT INTO \"SskBil\" (IsyeriSicilM, IsyeriIsKolu, IsyeriUnite, IsyeriUniteX, IsyeriSiraNo, IsyeriIli, "
            "IsyeriIlce, IsyeriKonNo, IsyeriAraci, BelgeTuru, IsverenUnvani1, IsverenUnvani2, IsverenAdresi1, "
            "IsverenAdresi2, IsverenAdresi3, IsverenVergiNo, PrimOrani1, PrimOrani2, PrimOrani3, PrimOrani4, "
            "PrimOrani5, PrimOrani6) VALUES ('2', '8532', '01', '02', '1234567', '034', '12', '45', '000', '13', "
            "'Çamlık Ortaokulu Müdürlüğü', 'Eğitim Kurumları Birliği İstanbul', 'Gül Sokak No 5', 'Çamlık Mahallesi', "
            "'Üsküdar İstanbul', '1234567890', 2, 20, 12.5, 30, 3, 5)");
    }
    TPrimBelgesiAyarlari bildirgeAyarlari() {
        TPrimBelgesiAyarlari a;
        a.PrgDataDir = homePath() + "PrgData/";
        a.IslemTarihi = islemTarihi;
        a.Secim.IslemTipi = IslemTipiAylik;
        a.Secim.ListeTipi = ListeTipiKalici;
        a.Hesap = ayar;
        return a;
    }
};
