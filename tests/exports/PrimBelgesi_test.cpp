#include <QTextStream>

#include "BildirgeOrtami.h"

namespace {
class PrimBelgesiTest : public BildirgeTest {};

TEST_P(PrimBelgesiTest, Probe) {
    TPrimBelgesiIslem p(*module, bildirgeAyarlari());
    p.PrimTuru = 4;
    p.IsyeriAc();
    p.OzetAc();
    QTextStream o(stdout);
    for (qsizetype i = 0; i < p.Ozet.SatirSayisi(); ++i) {
        for (const char *k : {"KayitNo", "PerAdi", "SigortaTipi", "SigGunSayisi", "SigKesMatrahi", "IkramMatrahi",
                              "IssizKesTop", "EksikGunSayisi", "EksikGunNedeni", "GorBasTarihi", "GorAyrTarihi",
                              "GorAyrNedeni", "GvMatrahi", "GelirVergisi", "GvIadesi", "HesapAyi", "IslemTipi"})
            o << k << "=" << p.Ozet.Deger(i, p.Ozet.KolonNo(k)).toString() << " ";
        o << "\n";
    }
    p.Hesapla();
    for (auto it = p.Isyeri.cbegin(); it != p.Isyeri.cend(); ++it)
        if (it.key().startsWith("Esas") || it.key().startsWith("Prim") || it.key().endsWith("Sayisi"))
            o << it.key() << "=" << it.value().toString() << " ";
    o << "\n";
    QSqlQuery q = db().Exec(
        "SELECT KayitNo, IslemTipi, HesapAyi, SigGunSayisi, SigKesMatrahi, IkramMatrahi, IssizKesTop FROM \"Defter\"");
    while (q.next()) {
        for (int i = 0; i < 7; ++i) o << q.value(i).toString() << " ";
        o << "\n";
    }
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(PrimBelgesiTest);
