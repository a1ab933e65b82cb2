#pragma once
// The columns of the ledger (Defter, xDefter) and person tables, in table
// order, each with its type in the catalogue's notation (I Integer, S
// Smallint, F Float, B Boolean, D Date, Vn VarChar(n)). The table definitions
// and the engine's column constants (Df::, Pr::) are both made from these
// lists, so a column is added in one place (with its upgrade step in
// EdbAlterTables for the databases that already exist).

// clang-format off
#define VELKORA_DEFTER_KOLONLARI(X) \
    X(IslemAyi, S) X(IslemTipi, S) X(KayitNo, I) X(HesapAyi, S) X(KadroTipi, S) X(SigortaTipi, S) \
    X(PerAdi, V15) X(Soyadi, V15) X(Unvani, V15) X(GorBasTarihi, D) X(GorAyrTarihi, D) X(GorAyrNedeni, S) \
    X(EksikGunSayisi, S) X(EksikGunNedeni, S) X(AylikKatsayisi, F) X(NormSaati, I) X(NormUcreti, F) \
    X(NormTutari, F) X(GeceSaati, I) X(GeceUcreti, F) X(GeceTutari, F) X(SigGunSayisi, S) X(AylikUcreti, F) \
    X(AylikTutari, F) X(UcretToplami, F) X(EkHizOrani, F) X(EkHizTaz, F) X(YabDilTaz, F) X(SendikaTaz, F) \
    X(EsYrdVar, B) X(AileYardimi, F) X(CocukSayisi, S) X(CocukYardimi, F) X(SigKesMatrahi, F) \
    X(SigKesDevlet, F) X(SigKesSahis, F) X(SigKesTop, F) X(IssizKesDevlet, F) X(IssizKesSahis, F) \
    X(IssizKesTop, F) X(YilGvMatrahi, F) X(GvMatrahi, F) X(GvIndirimi, F) X(GelirVergisi, F) \
    X(DamgaMatrahi, F) X(DamgaVergisi, F) X(SenMatrahi, F) X(SendikaKes, F) X(SenKayitNo, I) X(KiraKes, F) \
    X(IcraKes, F) X(NafakaKes, F) X(EczaneKes, F) X(HakToplami, F) X(KesToplami, F) X(NetOdenen, F) \
    X(OncekiNet, F) X(OncekiGv, F) X(GvIadesi, F) X(IadeVergisi, F) X(Ozel1Kes, F) X(Ozel2Kes, F) \
    X(Ozel3Kes, F) X(Ozel4Kes, F) X(IsGunuSayisi, S) X(Ikramiye, F) X(SosyalYardim, F) X(FiiliGunSayisi, S) \
    X(YemekParasi, F) X(EkGidaParasi, F) X(VasitaParasi, F) X(YipranmaPrimi, F) X(IzinParasi, F) \
    X(TemizlikParasi, F) X(GiyimParasi, F) X(BayramParasi, F) X(SendikaYardimi, F) X(AskBorcu, F) \
    X(IkramMatrahi, F) X(EkOdeme, F) X(KiraYardimi, F) X(YakacakYardimi, F) X(KokuYardimi, F) \
    X(IkramGunSayisi, S) X(SigMatrahi, F) X(NormSaati2, I) X(NormUcreti2, F) X(NormTutari2, F) \
    X(GeceSaati2, I) X(GeceUcreti2, F) X(GeceTutari2, F) X(EkDersSaati, I) X(EkDersTutari, F) X(BesKes, F) \
    X(BesKayitNo, I) X(EkUcret, F) X(CezaKes, F) X(KisiBorcu, F) X(OzelOdenek, F) X(SigKisaVadeli, F) \
    X(SigPrimiDevlet, F) X(SigPrimiSahis, F) X(SagPrimiDevlet, F) X(SagPrimiSahis, F) X(DamgaIndirimi, F) \
    X(GvIstisnasi, F) X(DvIstisnasi, F)

#define VELKORA_PERSON_KOLONLARI(X) \
    X(KayitNo, I) X(KayitTipi, S) X(KadroTipi, S) X(PerAdi, V15) X(Soyadi, V15) X(Unvani, V15) \
    X(SigortaTipi, S) X(UcrGosTipi, S) X(EkTazTipi, S) X(YabDilTipi, S) X(SenTazTipi, S) X(IlkSoyadi, V15) \
    X(BabaAdi, V25) X(DogumYeri, V25) X(DogumTarihi, D) X(BankHesNo, V26) X(KimlikNo, V15) X(VergiNo, V15) \
    X(SayKisiNo, V15) X(SigSicil, V15) X(PerSicil, V15) X(SenUyeNo, V15) X(SenKayitNo, S) X(EksikGunSayisi, S) \
    X(EksikGunNedeni, S) X(KacGunFark, S) X(KacAyFark, S) X(UcretFarki, F) X(EsYrdVar, B) X(IssizKesVar, B) \
    X(GorBasTarihi, D) X(GorAyrTarihi, D) X(GorAyrNedeni, S) X(VergiIndirimi, F) X(OzSigIndirimi, F) \
    X(KiraKes, F) X(IcraKes, F) X(NafakaKes, F) X(SendikaKes, F) X(EczaneKes, F) X(Ozel1Kes, F) X(Ozel2Kes, F) \
    X(Ozel3Kes, F) X(Ozel4Kes, F) X(Kurumu, V40) X(EksikMesaiSayisi, S) X(Ikramiye, F) X(SosyalYardim, F) \
    X(FiiliGunSayisi, S) X(YemekParasi, F) X(EkGidaParasi, F) X(VasitaParasi, F) X(YipranmaPrimi, F) \
    X(IzinParasi, F) X(TemizlikParasi, F) X(GiyimParasi, F) X(BayramParasi, F) X(AileYardimi, F) \
    X(CocukYardimi, F) X(SendikaTaz, F) X(SendikaYardimi, F) X(AskBorcu, F) X(EkOdeme, F) X(KiraYardimi, F) \
    X(YakacakYardimi, F) X(KokuYardimi, F) X(SskMatEkle, F) X(MeslekKodu, V15) X(Telefon, V15) X(BesKes, F) \
    X(BesKayitNo, S) X(BesUyeNo, V26) X(EkUcret, F) X(CezaKes, F) X(Email, V40) X(KisiBorcu, F)

// "Name:T, Name:T, ..." for the table definition.
#define VELKORA_KOLON_NOTASYONU(name, type) ", " #name ":" #type
// The list notation begins with a separator; skip it.
#define VELKORA_KOLON_LISTESI(LIST) (LIST(VELKORA_KOLON_NOTASYONU) + 2)
// clang-format on
