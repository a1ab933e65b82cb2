#pragma once
// A real year database on the test's engine, simple calculation settings that
// make hand-worked amounts easy, and helpers to add persons, select them, run
// a calculation and read the rows back.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlRecord>
#include <QVariantMap>

#include "TestEnv.h"
#include "engine/BordroHesapla.h"
#include "engine/Geneller.h"
#include "storage/EdbTables.h"

// Rounding to the kuruş and the 2024 wage brackets (110 000, 230 000,
// 870 000, 3 000 000 at 15, 20, 27, 35 and 40 per cent).
THesapAyarlari Rounding2024Brackets();

class HesapTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TEdbDatabase &db() { return module->DBYearDir; }
    void tarih(int y, int m, int d);

    // Adds a person: KayitTipi 1, post type 0, insurance 0, grade 0, name
    // "Ad<no> Soyad<no>", plus the given columns.
    void kisi(int no, const QVariantMap &alanlar = {});
    void cocuk(int no, const QDate &dogum);
    // An enforcement (tip 0) or alimony (tip 1) order with its columns.
    void icra(int no, int sira, int tip, const QVariantMap &alanlar);
    void ekDers(int no, int islemTipi, const QVariantMap &alanlar);
    void ekle(const QString &tablo, const QVariantMap &alanlar);
    // Rewrites the selection table of the list type with these persons ticked.
    void sec(const QList<int> &kayitlar, bool deneme = false);
    HesapSonucu hesapla(int islemTipi, bool deneme = false);

    // One row of a table by a condition on its columns; empty record when none.
    QSqlRecord satir(const QString &tablo, const QVariantMap &anahtar);
    QSqlRecord defter(int no, int islemTipi, int hesapAyi, bool deneme = false);
    int sayi(const QString &tablo, const QString &kosul = {}, const QVariantList &binds = {});

    // The settings and the processing date every run of the test uses.
    THesapAyarlari ayar;
    QDate islemTarihi;
};

// The calculation fixture with the institution database "Okul" and its
// tables beside the year, for reports and files that read both.
class KurumluHesapTest : public HesapTest {
protected:
    void SetUp() override;
};

// A stored amount must lie on the kuruş grid and be the expected amount
// exactly. The expectation is a decimal written in the test (a literal or a
// sum of literals), turned into kuruş without the code under test.
::testing::AssertionResult KurusEsit(const QVariant &saklanan, double beklenen);
#define EXPECT_TUTAR(record, column, expected) \
    EXPECT_TRUE(KurusEsit((record).value(column), expected)) << "column " << QString(column).toStdString()
