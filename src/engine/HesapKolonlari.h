#pragma once
// Column positions of the ledger and person tables, in table order, so that
// the calculation addresses columns by a constant instead of by name. The
// run checks them against the catalogue before it starts.

// Defter / xDefter
namespace Df {
enum Kolon : int {
    IslemAyi, IslemTipi, KayitNo, HesapAyi, KadroTipi, SigortaTipi, PerAdi, Soyadi, Unvani,
    GorBasTarihi, GorAyrTarihi, GorAyrNedeni, EksikGunSayisi, EksikGunNedeni, AylikKatsayisi,
    NormSaati, NormUcreti, NormTutari, GeceSaati, GeceUcreti, GeceTutari, SigGunSayisi,
    AylikUcreti, AylikTutari, UcretToplami, EkHizOrani, EkHizTaz, YabDilTaz, SendikaTaz,
    EsYrdVar, AileYardimi, CocukSayisi, CocukYardimi, SigKesMatrahi, SigKesDevlet, SigKesSahis,
    SigKesTop, IssizKesDevlet, IssizKesSahis, IssizKesTop, YilGvMatrahi, GvMatrahi, GvIndirimi,
    GelirVergisi, DamgaMatrahi, DamgaVergisi, SenMatrahi, SendikaKes, SenKayitNo, KiraKes,
    IcraKes, NafakaKes, EczaneKes, HakToplami, KesToplami, NetOdenen, OncekiNet, OncekiGv,
    GvIadesi, IadeVergisi, Ozel1Kes, Ozel2Kes, Ozel3Kes, Ozel4Kes, IsGunuSayisi, Ikramiye,
    SosyalYardim, FiiliGunSayisi, YemekParasi, EkGidaParasi, VasitaParasi, YipranmaPrimi,
    IzinParasi, TemizlikParasi, GiyimParasi, BayramParasi, SendikaYardimi, AskBorcu,
    IkramMatrahi, EkOdeme, KiraYardimi, YakacakYardimi, KokuYardimi, IkramGunSayisi, SigMatrahi,
    NormSaati2, NormUcreti2, NormTutari2, GeceSaati2, GeceUcreti2, GeceTutari2, EkDersSaati,
    EkDersTutari, BesKes, BesKayitNo, EkUcret, CezaKes, KisiBorcu, OzelOdenek, SigKisaVadeli,
    SigPrimiDevlet, SigPrimiSahis, SagPrimiDevlet, SagPrimiSahis, DamgaIndirimi,
    Sayisi
};
inline constexpr const char *Adlar[Sayisi] = {
    "IslemAyi", "IslemTipi", "KayitNo", "HesapAyi", "KadroTipi", "SigortaTipi", "PerAdi",
    "Soyadi", "Unvani", "GorBasTarihi", "GorAyrTarihi", "GorAyrNedeni", "EksikGunSayisi",
    "EksikGunNedeni", "AylikKatsayisi", "NormSaati", "NormUcreti", "NormTutari", "GeceSaati",
    "GeceUcreti", "GeceTutari", "SigGunSayisi", "AylikUcreti", "AylikTutari", "UcretToplami",
    "EkHizOrani", "EkHizTaz", "YabDilTaz", "SendikaTaz", "EsYrdVar", "AileYardimi",
    "CocukSayisi", "CocukYardimi", "SigKesMatrahi", "SigKesDevlet", "SigKesSahis", "SigKesTop",
    "IssizKesDevlet", "IssizKesSahis", "IssizKesTop", "YilGvMatrahi", "GvMatrahi", "GvIndirimi",
    "GelirVergisi", "DamgaMatrahi", "DamgaVergisi", "SenMatrahi", "SendikaKes", "SenKayitNo",
    "KiraKes", "IcraKes", "NafakaKes", "EczaneKes", "HakToplami", "KesToplami", "NetOdenen",
    "OncekiNet", "OncekiGv", "GvIadesi", "IadeVergisi", "Ozel1Kes", "Ozel2Kes", "Ozel3Kes",
    "Ozel4Kes", "IsGunuSayisi", "Ikramiye", "SosyalYardim", "FiiliGunSayisi", "YemekParasi",
    "EkGidaParasi", "VasitaParasi", "YipranmaPrimi", "IzinParasi", "TemizlikParasi",
    "GiyimParasi", "BayramParasi", "SendikaYardimi", "AskBorcu", "IkramMatrahi", "EkOdeme",
    "KiraYardimi", "YakacakYardimi", "KokuYardimi", "IkramGunSayisi", "SigMatrahi",
    "NormSaati2", "NormUcreti2", "NormTutari2", "GeceSaati2", "GeceUcreti2", "GeceTutari2",
    "EkDersSaati", "EkDersTutari", "BesKes", "BesKayitNo", "EkUcret", "CezaKes", "KisiBorcu",
    "OzelOdenek", "SigKisaVadeli", "SigPrimiDevlet", "SigPrimiSahis", "SagPrimiDevlet",
    "SagPrimiSahis", "DamgaIndirimi",
};
}  // namespace Df

// Person
namespace Pr {
enum Kolon : int {
    KayitNo, KayitTipi, KadroTipi, PerAdi, Soyadi, Unvani, SigortaTipi, UcrGosTipi, EkTazTipi,
    YabDilTipi, SenTazTipi, IlkSoyadi, BabaAdi, DogumYeri, DogumTarihi, BankHesNo, KimlikNo,
    VergiNo, SayKisiNo, SigSicil, PerSicil, SenUyeNo, SenKayitNo, EksikGunSayisi,
    EksikGunNedeni, KacGunFark, KacAyFark, UcretFarki, EsYrdVar, IssizKesVar, GorBasTarihi,
    GorAyrTarihi, GorAyrNedeni, VergiIndirimi, OzSigIndirimi, KiraKes, IcraKes, NafakaKes,
    SendikaKes, EczaneKes, Ozel1Kes, Ozel2Kes, Ozel3Kes, Ozel4Kes, Kurumu, EksikMesaiSayisi,
    Ikramiye, SosyalYardim, FiiliGunSayisi, YemekParasi, EkGidaParasi, VasitaParasi,
    YipranmaPrimi, IzinParasi, TemizlikParasi, GiyimParasi, BayramParasi, AileYardimi,
    CocukYardimi, SendikaTaz, SendikaYardimi, AskBorcu, EkOdeme, KiraYardimi, YakacakYardimi,
    KokuYardimi, SskMatEkle, MeslekKodu, Telefon, BesKes, BesKayitNo, BesUyeNo, EkUcret,
    CezaKes, Email, KisiBorcu,
    Sayisi
};
inline constexpr const char *Adlar[Sayisi] = {
    "KayitNo", "KayitTipi", "KadroTipi", "PerAdi", "Soyadi", "Unvani", "SigortaTipi",
    "UcrGosTipi", "EkTazTipi", "YabDilTipi", "SenTazTipi", "IlkSoyadi", "BabaAdi", "DogumYeri",
    "DogumTarihi", "BankHesNo", "KimlikNo", "VergiNo", "SayKisiNo", "SigSicil", "PerSicil",
    "SenUyeNo", "SenKayitNo", "EksikGunSayisi", "EksikGunNedeni", "KacGunFark", "KacAyFark",
    "UcretFarki", "EsYrdVar", "IssizKesVar", "GorBasTarihi", "GorAyrTarihi", "GorAyrNedeni",
    "VergiIndirimi", "OzSigIndirimi", "KiraKes", "IcraKes", "NafakaKes", "SendikaKes",
    "EczaneKes", "Ozel1Kes", "Ozel2Kes", "Ozel3Kes", "Ozel4Kes", "Kurumu", "EksikMesaiSayisi",
    "Ikramiye", "SosyalYardim", "FiiliGunSayisi", "YemekParasi", "EkGidaParasi", "VasitaParasi",
    "YipranmaPrimi", "IzinParasi", "TemizlikParasi", "GiyimParasi", "BayramParasi",
    "AileYardimi", "CocukYardimi", "SendikaTaz", "SendikaYardimi", "AskBorcu", "EkOdeme",
    "KiraYardimi", "YakacakYardimi", "KokuYardimi", "SskMatEkle", "MeslekKodu", "Telefon",
    "BesKes", "BesKayitNo", "BesUyeNo", "EkUcret", "CezaKes", "Email", "KisiBorcu",
};
}  // namespace Pr
