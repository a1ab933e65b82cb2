#include "storage/TopluEkleme.h"

#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "TestEnv.h"
#include "storage/EdbTables.h"

// Rows sent many at a time arrive as if inserted one by one: every value,
// the defaults of left-out columns, and a refused row named by its line.
class TopluEklemeTest : public YearTest {};
VELKORA_ON_BOTH_ENGINES(TopluEklemeTest);

TEST_P(TopluEklemeTest, ManyRowsWithDefaultsAndARefusedRowByItsLine) {
    const TableDef d = TableDefinition("Defter");
    const int ay = d.IndexOf("IslemAyi"), tip = d.IndexOf("IslemTipi"), no = d.IndexOf("KayitNo"),
              hesap = d.IndexOf("HesapAyi");
    // A numeric column left out of every third row.
    int varsayilanli = -1;
    for (int c = 0; c < d.Columns.size(); ++c)
        if (d.Columns[c].Type == ColType::Float && c > hesap) {
            varsayilanli = c;
            break;
        }
    ASSERT_GE(varsayilanli, 0);
    const int adi = d.IndexOf("PerAdi") >= 0 ? d.IndexOf("PerAdi") : -1;
    const int satirlar = 1000;
    {
        TEdbTransaction tr(db());
        TTopluEkleyici e(db(), Q("Defter"), d);
        for (int i = 1; i <= satirlar; ++i) {
            QList<int> k{ay, tip, no, hesap};
            QVariantList v{1, 2, i, 1};
            if (i % 3 != 0) {
                k << varsayilanli;
                v << i * 1.25;
            }
            if (adi >= 0) {
                k << adi;
                v << QStringLiteral("Şükrü %1").arg(i);
            }
            ASSERT_TRUE(e.Ekle(k, v, i + 1)) << e.Hata().toStdString();
        }
        ASSERT_TRUE(e.Bitir()) << e.Hata().toStdString();
        tr.Commit();
    }
    const QString varsayilan = d.Columns[varsayilanli].Default;
    QSqlQuery q = db().Exec(
        QStringLiteral("SELECT KayitNo, %1 FROM \"Defter\" ORDER BY KayitNo").arg(d.Columns[varsayilanli].Name));
    int i = 0;
    while (q.next()) {
        ++i;
        ASSERT_EQ(q.value(0).toInt(), i);
        if (i % 3 != 0)
            EXPECT_EQ(q.value(1).toDouble(), i * 1.25) << i;
        else if (varsayilan.isEmpty())
            EXPECT_TRUE(q.value(1).isNull()) << i;
        else
            EXPECT_EQ(q.value(1).toDouble(), varsayilan.toDouble()) << i;
    }
    EXPECT_EQ(i, satirlar);

    // Row 700 repeats a key: refused by its line, whichever batch it is in.
    TEdbTransaction tr(db());
    db().Exec("DELETE FROM \"Defter\"");
    TTopluEkleyici e(db(), Q("Defter"), d);
    bool tamam = true;
    for (int i = 1; i <= satirlar && tamam; ++i) tamam = e.Ekle({ay, tip, no, hesap}, {1, 2, i == 700 ? 5 : i, 1}, i);
    if (tamam) tamam = e.Bitir();
    EXPECT_FALSE(tamam);
    EXPECT_EQ(e.HataSatiri(), 700);
    EXPECT_FALSE(e.Hata().isEmpty());
    // The transaction goes on (the caller decides to roll it back).
    QSqlQuery c = db().Exec("SELECT COUNT(*) FROM \"Defter\"");
    ASSERT_TRUE(c.next());
}

// Awkward values read back exactly as a plain INSERT of the same values
// stores them: texts with the characters COPY escapes, a text that looks
// like its empty mark, shortest-form doubles, dates, booleans and nulls.
TEST_P(TopluEklemeTest, AwkwardValuesArriveAsAPlainInsertStoresThem) {
    const TableDef d = TableDefinition("Person");
    const QStringList adlar{"KayitNo", "PerAdi", "Soyadi", "GorBasTarihi", "EsYrdVar", "SendikaKes", "KadroTipi"};
    QList<int> k;
    for (const QString &a : adlar) k << d.IndexOf(a);
    const QList<QVariantList> satirlar{
        {QVariant(), "Şükrü", "İĞÜŞÖÇığüşöç", QDate(2026, 2, 28), true, 0.1, 0},
        {QVariant(), "a\tb", "satır1\nsatır2", QDate(1999, 12, 31), false, 1234.56, 32767},
        {QVariant(), "ters\\bölü", "cr\rx", QVariant(QMetaType(QMetaType::QDate)), QVariant(), 1.0 / 3, -3},
        {QVariant(), "\\N", "", QDate(2024, 2, 29), true, -0.5, QVariant()},
        {QVariant(), QVariant(QMetaType(QMetaType::QString)), "x", QVariant(), false, 2.5e15, 1},
        {QVariant(), "son", "z", QDate(2000, 1, 1), true, 123456789.123456, 2},
        {QVariant(), "ufak", "y", QDate(2000, 1, 2), false, 1e-7, 3},
    };
    {
        TEdbTransaction tr(db());
        QSqlQuery q(db().Db());
        ASSERT_TRUE(q.prepare(
            QStringLiteral("INSERT INTO \"Person\" (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(adlar.join(", "))));
        TTopluEkleyici e(db(), Q("Person"), d);
        for (int i = 0; i < satirlar.size(); ++i) {
            QVariantList v = satirlar[i];
            v[0] = i + 1;
            for (int j = 0; j < v.size(); ++j) q.bindValue(j, v[j]);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            v[0] = 1001 + i;
            ASSERT_TRUE(e.Ekle(k, v, i + 1)) << e.Hata().toStdString();
        }
        ASSERT_TRUE(e.Bitir()) << e.Hata().toStdString();
        tr.Commit();
    }
    for (int i = 0; i < satirlar.size(); ++i) {
        QSqlQuery a =
            db().Exec(QStringLiteral("SELECT %1 FROM \"Person\" WHERE KayitNo = ?").arg(adlar.join(", ")), {i + 1});
        QSqlQuery b =
            db().Exec(QStringLiteral("SELECT %1 FROM \"Person\" WHERE KayitNo = ?").arg(adlar.join(", ")), {1001 + i});
        ASSERT_TRUE(a.next() && b.next()) << i;
        for (int j = 1; j < adlar.size(); ++j) {
            const QVariant x = a.value(j), y = b.value(j);
            EXPECT_EQ(x.isNull(), y.isNull()) << i << " " << adlar[j].toStdString();
            if (adlar[j] == "SendikaKes")
                EXPECT_EQ(x.toDouble(), y.toDouble()) << i;
            else
                EXPECT_EQ(x.toString(), y.toString()) << i << " " << adlar[j].toStdString();
        }
        // And what was meant, not only the same as the plain insert.
        EXPECT_EQ(b.value(5).toDouble(), satirlar[i][5].toDouble()) << i;
        if (!satirlar[i][1].isNull()) {
            EXPECT_EQ(b.value(1).toString(), satirlar[i][1].toString()) << i;
        }
    }
}

// A table numbering its rows: rows that leave the number out get one from
// the server, rows that give it keep theirs, in any mix.
TEST_P(TopluEklemeTest, IdentityGivenOrLeftOut) {
    const TableDef d = TableDefinition("Cocuklar");
    const int no = d.IndexOf("SiraNo"), kisi = d.IndexOf("KayitNo"), ad = d.IndexOf("KisiAdi"),
              dogum = d.IndexOf("DogTarihi");
    const QDate g(2015, 5, 19);
    {
        TEdbTransaction tr(db());
        TTopluEkleyici e(db(), Q("Cocuklar"), d);
        ASSERT_TRUE(e.Ekle({kisi, dogum, ad}, {1, g, "bir"}, 1));
        ASSERT_TRUE(e.Ekle({kisi, dogum, ad}, {1, g, "iki"}, 2));
        ASSERT_TRUE(e.Ekle({no, kisi, dogum, ad}, {500, 1, g, "beş yüz"}, 3)) << e.Hata().toStdString();
        ASSERT_TRUE(e.Ekle({no, kisi, dogum, ad}, {501, 2, g, "beş yüz bir"}, 4));
        ASSERT_TRUE(e.Ekle({kisi, dogum, ad}, {2, g, "üç"}, 5)) << e.Hata().toStdString();
        ASSERT_TRUE(e.Bitir()) << e.Hata().toStdString();
        tr.Commit();
    }
    QSqlQuery q = db().Exec("SELECT SiraNo, KisiAdi FROM \"Cocuklar\"");
    QMap<QString, QVariant> gelen;
    QSet<int> numaralar;
    while (q.next()) {
        gelen[q.value(1).toString()] = q.value(0);
        EXPECT_FALSE(q.value(0).isNull());
        numaralar << q.value(0).toInt();
    }
    ASSERT_EQ(gelen.size(), 5);
    EXPECT_EQ(numaralar.size(), 5);
    EXPECT_EQ(gelen["beş yüz"].toInt(), 500);
    EXPECT_EQ(gelen["beş yüz bir"].toInt(), 501);
}

// A column left out of some rows takes the table's default there, though
// other rows of the same batch give it.
TEST_P(TopluEklemeTest, LeftOutColumnTakesItsDefault) {
    const TableDef d = TableDefinition("EkDers");
    const int ay = d.IndexOf("IslemAyi"), tip = d.IndexOf("IslemTipi"), no = d.IndexOf("KayitNo"),
              kac = d.IndexOf("KacAylik");
    ASSERT_EQ(d.Columns[kac].Default, "1");
    {
        TEdbTransaction tr(db());
        TTopluEkleyici e(db(), Q("EkDers"), d);
        for (int i = 1; i <= 4; ++i)
            ASSERT_TRUE(i % 2 ? e.Ekle({ay, tip, no}, {1, 2, i}, i) : e.Ekle({ay, tip, no, kac}, {1, 2, i, 3}, i));
        ASSERT_TRUE(e.Bitir()) << e.Hata().toStdString();
        tr.Commit();
    }
    QSqlQuery q = db().Exec("SELECT KayitNo, KacAylik FROM \"EkDers\" ORDER BY KayitNo");
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), i);
        EXPECT_EQ(q.value(1).toInt(), i % 2 ? 1 : 3) << i;
    }
}

// Changes by key applied in batches end as running them one by one would:
// a row changed twice keeps its last values, rows not named keep theirs,
// and a refused change is named by its line.
TEST_P(TopluEklemeTest, ChangesByKeyEndAsOneByOne) {
    const TableDef d = TableDefinition("Person");
    {
        TEdbTransaction tr(db());
        for (int i = 1; i <= 5; ++i)
            db().Exec("INSERT INTO \"Person\" (KayitNo, PerAdi, SendikaKes) VALUES (?, ?, ?)",
                      {i, QStringLiteral("Ad%1").arg(i), 1.5 * i});
        TTopluGuncelleyici g(db(), "Person", {"PerAdi", "SendikaKes"}, {"KayitNo"});
        ASSERT_TRUE(g.Guncelle({"Şükrü", 0.1, 2}, 1));
        ASSERT_TRUE(g.Guncelle({"İpek\tSekme", QVariant(), 4}, 2));
        ASSERT_TRUE(g.Guncelle({"Son", 1.0 / 3, 2}, 3));  // 2 again: the last wins
        ASSERT_TRUE(g.Guncelle({"Yok", 9.0, 99}, 4));     // no such row: nothing
        ASSERT_TRUE(g.Bitir()) << g.Hata().toStdString();
        tr.Commit();
    }
    const QList<QVariantList> beklenen{
        {1, "Ad1", 1.5}, {2, "Son", 1.0 / 3}, {3, "Ad3", 4.5}, {4, "İpek\tSekme", QVariant()}, {5, "Ad5", 7.5}};
    QSqlQuery q = db().Exec("SELECT KayitNo, PerAdi, SendikaKes FROM \"Person\" ORDER BY KayitNo");
    for (const QVariantList &b : beklenen) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), b[0].toInt());
        EXPECT_EQ(q.value(1).toString(), b[1].toString()) << b[0].toInt();
        EXPECT_EQ(q.value(2).isNull(), b[2].isNull()) << b[0].toInt();
        EXPECT_EQ(q.value(2).toDouble(), b[2].toDouble()) << b[0].toInt();
    }
    EXPECT_FALSE(q.next());

    // A number another person has is refused by its line; the transaction
    // goes on.
    TEdbTransaction tr(db());
    TTopluGuncelleyici g(db(), "Person", {"KayitNo"}, {"PerAdi"});
    ASSERT_TRUE(g.Guncelle({6, "Ad1"}, 10));
    bool tamam = g.Guncelle({6, "Ad3"}, 11);
    if (tamam) tamam = g.Bitir();
    EXPECT_FALSE(tamam);
    EXPECT_EQ(g.HataSatiri(), 11);
    EXPECT_FALSE(g.Hata().isEmpty());
    QSqlQuery c = db().Exec("SELECT COUNT(*) FROM \"Person\"");
    ASSERT_TRUE(c.next());
}

// Small batches sent while the next rows are gathered, by two inserters on
// one connection taking turns: every row arrives, and a refused row fails its
// own inserter by its line while the other goes on.
TEST_P(TopluEklemeTest, BatchesOnTheirWayTakeTurns) {
    const TableDef defter = TableDefinition("Defter"), ekDers = TableDefinition("EkDers");
    const QList<int> dk{defter.IndexOf("IslemAyi"), defter.IndexOf("IslemTipi"), defter.IndexOf("KayitNo"),
                        defter.IndexOf("HesapAyi")};
    const QList<int> ek{ekDers.IndexOf("IslemAyi"), ekDers.IndexOf("IslemTipi"), ekDers.IndexOf("KayitNo")};
    for (const int reddedilen : {0, 150}) {
        SCOPED_TRACE(reddedilen);
        TEdbTransaction tr(db());
        db().Exec("DELETE FROM \"Defter\"");
        db().Exec("DELETE FROM \"EkDers\"");
        TTopluEkleyici a(db(), Q("Defter"), defter), b(db(), Q("EkDers"), ekDers);
        a.TopluBoyutu(4 * 7);
        b.TopluBoyutu(3 * 5);
        bool aTamam = true;
        for (int i = 1; i <= 300; ++i) {
            if (aTamam) aTamam = a.Ekle(dk, {1, 2, i == reddedilen ? 1 : i, 1}, i);
            ASSERT_TRUE(b.Ekle(ek, {1, 2, i}, i)) << b.Hata().toStdString();
        }
        if (aTamam) aTamam = a.Bitir();
        ASSERT_TRUE(b.Bitir()) << b.Hata().toStdString();
        EXPECT_EQ(aTamam, reddedilen == 0);
        if (reddedilen) {
            EXPECT_EQ(a.HataSatiri(), reddedilen);
        }
        QSqlQuery q = db().Exec("SELECT (SELECT COUNT(*) FROM \"EkDers\"), (SELECT COUNT(*) FROM \"Defter\")");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 300);
        if (!reddedilen) {
            EXPECT_EQ(q.value(1).toInt(), 300);
        }
    }
}
