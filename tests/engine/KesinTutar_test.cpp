// Several hundred random persons over three months, checked row by row
// against an exact calculation of the test's own: amounts in whole kuruş,
// rates in millionths, products in 10⁻⁸ lira, the offset added and the value
// cut toward zero in integers. Half-kuruş products are common (15 % of an odd
// kuruş), so a rounding of the binary approximation shows here.
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <random>

#include "HesapOrtami.h"

namespace {
using Tam = long long;

// Rounded as the payroll's rule reads: add half a kuruş, cut toward zero.
Tam kurusaYuvarla(Tam onMilyarda) { return (onMilyarda + 500000) / 1000000; }
Tam carp(Tam kurus, double oran) { return kurus * std::llround(oran * 1e6); }

// Bracket tax of `matrah` on top of `onceki` (kuruş), brackets filled from the
// top down, in 10⁻⁸ lira.
Tam dilimli(const THesapAyarlari &a, Tam onceki, Tam matrah) {
    const Tam sinir[] = {std::llround(a.VergiDilimSiniri4 * 100), std::llround(a.VergiDilimSiniri3 * 100),
                         std::llround(a.VergiDilimSiniri2 * 100), std::llround(a.VergiDilimSiniri1 * 100)};
    const double oran[] = {a.VergiOrani5, a.VergiOrani4, a.VergiOrani3, a.VergiOrani2, a.VergiOrani1};
    if (onceki < 0) onceki = 0;
    Tam vergi = 0;
    for (int i = 0; i < 4; ++i) {
        if (matrah > 0 && onceki + matrah > sinir[i]) {
            const Tam p = std::min(onceki + matrah - sinir[i], matrah);
            matrah -= p;
            vergi += carp(p, oran[i]);
        }
    }
    if (matrah > 0) vergi += carp(matrah, oran[4]);
    return vergi;
}

class KesinTutar : public HesapTest {};
VELKORA_ON_BOTH_ENGINES(KesinTutar);

TEST_P(KesinTutar, RandomPayrollsAgreeWithTheExactRule) {
    std::mt19937 rnd(20261214);
    auto kurus = [&](int enCok) { return double(std::uniform_int_distribution<int>(0, enCok)(rnd)) / 100; };
    auto bir = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    const int n = 300;
    QList<int> hepsi;
    QMap<int, bool> issiz;
    for (int no = 1; no <= n; ++no) {
        kisi(no, {{"UcrGosTipi", bir(0, 4)},
                  {"SigortaTipi", bir(0, 4) == 0 ? SigortaTipiEmekli : SigortaTipiNormal},
                  {"EkUcret", kurus(6000000)},
                  {"EksikGunSayisi", bir(0, 3) == 0 ? bir(1, 12) : 0},
                  {"EksikGunNedeni", 1},
                  {"YemekParasi", kurus(40000)},
                  {"FiiliGunSayisi", bir(0, 22)},
                  {"IssizKesVar", issiz[no] = bir(0, 1) == 1}});
        hepsi << no;
    }
    sec(hepsi);
    for (int ay : {1, 2, 3}) {
        tarih(2024, ay, QDate(2024, ay, 1).daysInMonth());
        ASSERT_EQ(hesapla(IslemTipiAylik).persons, n);
    }

    // Columns that hold a rate, a coefficient or an hourly wage, not an amount.
    const QStringList oranlar{"AylikKatsayisi", "EkHizOrani", "IadeVergisi", "AylikUcreti",
                              "NormUcreti",     "GeceUcreti", "NormUcreti2", "GeceUcreti2"};
    QSqlQuery q = db().Exec(QStringLiteral("SELECT * FROM %1").arg(Q(TableName(Tbl::Defter))));
    int satirlar = 0, yarimKurus = 0;
    while (q.next()) {
        ++satirlar;
        const QSqlRecord r = q.record();
        QMap<QString, Tam> k;
        for (int i = 0; i < r.count(); ++i) {
            const QString ad = r.fieldName(i);
            if (r.value(i).isNull() || r.field(i).metaType().id() != QMetaType::Double) continue;
            if (oranlar.contains(ad, Qt::CaseInsensitive)) continue;
            const double v = r.value(i).toDouble();
            const Tam t = std::llround(v * 100);
            ASSERT_EQ(double(t) / 100, v) << ad.toStdString() << " off the kuruş grid";
            k[ad.toLower()] = t;
        }
        const int no = r.value("KayitNo").toInt();
        auto bak = [&](const char *kolon, Tam beklenen10e8) {
            if (beklenen10e8 % 1000000 == 500000) ++yarimKurus;
            EXPECT_EQ(k.value(QString::fromLatin1(kolon).toLower()), kurusaYuvarla(beklenen10e8))
                << kolon << " of person " << no << " in month " << r.value("IslemAyi").toInt();
        };
        const Tam m = k.value("sigkesmatrahi");
        const bool emekli = r.value("SigortaTipi").toInt() == SigortaTipiEmekli;
        bak("SigKisaVadeli", carp(m, ayar.KisaVadeliOrani));
        bak("SigPrimiDevlet", carp(m, emekli ? ayar.DestekIsvOrani : ayar.EmeklilikIsvOrani));
        bak("SigPrimiSahis", carp(m, emekli ? ayar.DestekKisiOrani : ayar.EmeklilikKisiOrani));
        bak("SagPrimiDevlet", carp(m, emekli ? 0 : ayar.SaglikIsvOrani));
        bak("SagPrimiSahis", carp(m, emekli ? 0 : ayar.SaglikKisiOrani));
        if (issiz.value(no)) {
            bak("IssizKesDevlet", carp(m, ayar.IssizlikIsvOrani));
            bak("IssizKesSahis", carp(m, ayar.IssizlikKisiOrani));
        }
        bak("DamgaVergisi", carp(k.value("damgamatrahi"), ayar.DamgaVergisiOrani));
        bak("GelirVergisi", dilimli(ayar, k.value("yilgvmatrahi"), k.value("gvmatrahi")));
        EXPECT_EQ(k.value("netodenen"), k.value("haktoplami") - k.value("kestoplami")) << "person " << no;
    }
    EXPECT_EQ(satirlar, 3 * n);
    // The random amounts did reach the halves the rule is about.
    EXPECT_GT(yarimKurus, 50);
}
}  // namespace
