// Showing and correcting a run's ledger rows, on both engines: corrections
// keep their amounts and recompute the row's totals, deletions and
// corrections reach the month's totals only through the rebuild, the
// rebuild is the run's own, another user's edit is not overwritten and a
// year another process holds is not written.
#include "records/HesapGoster.h"

#include <QSqlRecord>

#include "../engine/HesapOrtami.h"
#include "storage/CalismaGunlugu.h"
#include "storage/YilKilidi.h"

namespace {
class HesapGosterTest : public HesapTest {
protected:
    void SetUp() override {
        HesapTest::SetUp();
        if (IsSkipped()) return;
        kisi(1, {{"SendikaKes", 100}, {"SenKayitNo", 1}, {"BesKes", 50}, {"BesKayitNo", 1}});
        kisi(2, {{"SigortaTipi", SigortaTipiEmekli}, {"SendikaKes", 40}, {"SenKayitNo", 1}});
        kisi(3, {{"KadroTipi", KadroTipiDaimiIsci}, {"BesKes", 30}, {"BesKayitNo", 2}});
    }

    TListeSinirlari secim(bool deneme = false) {
        TListeSinirlari s;
        s.IslemTipi = IslemTipiAylik;
        s.ListeTipi = deneme ? ListeTipiDeneme : ListeTipiKalici;
        return s;
    }

    // The totals row of the month as a map of every column.
    QVariantMap toplamlar(bool deneme = false) {
        const QSqlRecord r =
            satir(TableName(Tbl::NakitTop, deneme), {{"IslemAyi", 1}, {"IslemTipi", int(IslemTipiAylik)}});
        QVariantMap m;
        for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i).toLower(), r.value(i).toDouble());
        return m;
    }

    double toplamDefter(const QString &kolon) {
        QSqlQuery q =
            db().Exec(QStringLiteral("SELECT SUM(%1) FROM \"Defter\" WHERE IslemAyi = 1 AND IslemTipi = ?").arg(kolon),
                      {int(IslemTipiAylik)});
        return q.next() ? q.value(0).toDouble() : -1;
    }
};
VELKORA_ON_BOTH_ENGINES(HesapGosterTest);
}  // namespace

// With nothing corrected the rebuilt row is the one the run stored, column
// for column, for the permanent and the trial tables alike; the other
// list's totals are not touched.
TEST_P(HesapGosterTest, RebuildWithoutChangesEqualsTheRun) {
    for (bool deneme : {false, true}) {
        SCOPED_TRACE(deneme ? "trial" : "permanent");
        sec({1, 2, 3}, deneme);
        hesapla(IslemTipiAylik, deneme);
        const QVariantMap calisma = toplamlar(deneme);
        ASSERT_FALSE(calisma.isEmpty());
        ASSERT_EQ(calisma.value("persayisi").toInt(), 3);
        const QVariantMap diger = toplamlar(!deneme);

        THesapGosterLogic g(*module, ayar, 1, secim(deneme));
        g.Ac();
        EXPECT_EQ(g.KayitSayisi(), 3);
        EXPECT_EQ(g.Satir().Value("KayitNo").toInt(), 1);
        // A column of the row rewritten with the totals must not survive a rebuild.
        db().Exec(QStringLiteral("UPDATE %1 SET NetOdenen = 1, EmkSayisi = 9").arg(Q(g.ToplamTablosu())));
        ASSERT_TRUE(g.Kapat(true)) << g.Hata.toStdString();
        EXPECT_EQ(toplamlar(deneme), calisma);
        EXPECT_EQ(toplamlar(!deneme), diger);
    }
}

// A stored correction keeps its amount; the row's own totals follow it
// (an employer share is both accrued and deducted, a tax only deducted);
// moving away without storing loses a typed correction; the month's
// totals change only when the rebuild is asked for.
TEST_P(HesapGosterTest, CorrectedPremiumIsKeptAndReachesTheTotals) {
    sec({1, 2, 3});
    hesapla(IslemTipiAylik);
    const QSqlRecord once = defter(1, IslemTipiAylik, 1);
    const QVariantMap calisma = toplamlar();

    THesapGosterLogic g(*module, ayar, 1, secim());
    g.Ac();
    ASSERT_EQ(g.Satir().Value("KayitNo").toInt(), 1);
    EXPECT_FALSE(g.Duzelt("NetOdenen", 1.0));  // not for the clerk to type
    ASSERT_TRUE(g.Duzelt("SigPrimiDevlet", once.value("SigPrimiDevlet").toDouble() + 10));
    ASSERT_TRUE(g.Duzelt("GelirVergisi", once.value("GelirVergisi").toDouble() + 20));
    ASSERT_EQ(g.Kaydet(), TEdbDataset::Result::Ok) << g.Hata.toStdString();

    const QSqlRecord sonra = defter(1, IslemTipiAylik, 1);
    EXPECT_TUTAR(sonra, "SigPrimiDevlet", once.value("SigPrimiDevlet").toDouble() + 10);
    EXPECT_TUTAR(sonra, "SigKesDevlet", once.value("SigKesDevlet").toDouble() + 10);
    EXPECT_TUTAR(sonra, "SigKesTop", once.value("SigKesTop").toDouble() + 10);
    EXPECT_TUTAR(sonra, "HakToplami", once.value("HakToplami").toDouble() + 10);
    // The pension deduction and the union dues stay in the deductions.
    EXPECT_TUTAR(sonra, "KesToplami", once.value("KesToplami").toDouble() + 30);
    EXPECT_TUTAR(sonra, "NetOdenen", once.value("NetOdenen").toDouble() - 20);
    EXPECT_TUTAR(sonra, "GvMatrahi", once.value("GvMatrahi").toDouble());

    // Typed, not stored, then moved: lost.
    ASSERT_TRUE(g.Duzelt("DamgaVergisi", 999.0));
    g.Sonraki();
    g.Onceki();
    EXPECT_DOUBLE_EQ(g.Satir().Value("DamgaVergisi").toDouble(), once.value("DamgaVergisi").toDouble());
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1), "DamgaVergisi", once.value("DamgaVergisi").toDouble());

    ASSERT_TRUE(g.Kapat(false));
    EXPECT_EQ(toplamlar(), calisma);  // not asked: as the run left it

    THesapGosterLogic g2(*module, ayar, 1, secim());
    g2.Ac();
    ASSERT_TRUE(g2.Kapat(true));
    const QVariantMap yeni = toplamlar();
    EXPECT_DOUBLE_EQ(yeni.value("sigprimidevlet").toDouble(), calisma.value("sigprimidevlet").toDouble() + 10);
    EXPECT_DOUBLE_EQ(yeni.value("netodenen").toDouble(), calisma.value("netodenen").toDouble() - 20);
    EXPECT_DOUBLE_EQ(yeni.value("netodenen").toDouble(), TutarYuvarla(ayar, toplamDefter("NetOdenen")));
}

// A deleted row leaves totals that are the sums of the remaining rows,
// persons and retired persons counted again, and the month's union and
// pension sums follow.
TEST_P(HesapGosterTest, DeletedRowLeavesTheTotalsOfTheRemainingRows) {
    sec({1, 2, 3});
    hesapla(IslemTipiAylik);
    ASSERT_EQ(toplamlar().value("emksayisi").toInt(), 1);

    THesapGosterLogic g(*module, ayar, 1, secim());
    g.Ac();
    g.Git(1);
    ASSERT_EQ(g.Satir().Value("KayitNo").toInt(), 2);
    ASSERT_EQ(g.Sil(), TEdbDataset::Result::Ok) << g.Hata.toStdString();
    EXPECT_EQ(g.KayitSayisi(), 2);
    EXPECT_EQ(sayi("Defter", "KayitNo = 2"), 0);
    ASSERT_TRUE(g.Kapat(true)) << g.Hata.toStdString();

    const QVariantMap t = toplamlar();
    EXPECT_EQ(t.value("persayisi").toInt(), 2);
    EXPECT_EQ(t.value("emksayisi").toInt(), 0);
    EXPECT_EQ(t.value("emkkestop").toDouble(), 0);
    for (const char *k : {"HakToplami", "KesToplami", "NetOdenen", "GelirVergisi", "SigKesTop", "SendikaKes", "BesKes"})
        EXPECT_DOUBLE_EQ(t.value(QString::fromLatin1(k).toLower()).toDouble(), TutarYuvarla(ayar, toplamDefter(k)))
            << k;
    // Person 3 is a permanent worker: pay goes to IsciAyligi, not AylikTutari.
    EXPECT_GT(t.value("isciayligi").toDouble(), 0);
    EXPECT_TUTAR(satir("SenKes", {{"SenKayitNo", 1}, {"IslemAyi", 1}}), "KesTutari", 100);
}

// Another connection changed or deleted the row after it was read: the
// correction is dropped, the row re-read, and the other user's value stays.
TEST_P(HesapGosterTest, AnotherUsersEditIsNotOverwritten) {
    sec({1, 2, 3});
    hesapla(IslemTipiAylik);
    TEdbDatabase diger{"DigerKullanici"};
    module->DatabaseCreate(diger, "Okul\\2024");

    THesapGosterLogic g(*module, ayar, 1, secim());
    g.Ac();
    ASSERT_TRUE(g.Duzelt("GelirVergisi", 555.0));
    diger.Exec("UPDATE \"Defter\" SET GelirVergisi = 777 WHERE KayitNo = 1");
    EXPECT_EQ(g.Kaydet(), TEdbDataset::Result::Conflict);
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1), "GelirVergisi", 777);
    EXPECT_DOUBLE_EQ(g.Satir().Value("GelirVergisi").toDouble(), 777);

    // Now the row is current again: a correction goes through.
    ASSERT_TRUE(g.Duzelt("GelirVergisi", 555.0));
    EXPECT_EQ(g.Kaydet(), TEdbDataset::Result::Ok);
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1), "GelirVergisi", 555);

    g.Son();
    diger.Exec("DELETE FROM \"Defter\" WHERE KayitNo = 3");
    EXPECT_EQ(g.Sil(), TEdbDataset::Result::Conflict);
    EXPECT_EQ(g.KayitSayisi(), 2);
    g.Kapat(false);
}

// While another process holds the year (a run, an import, a year end) no
// correction, deletion or rebuild is written; the clerk is told who holds it.
TEST_P(HesapGosterTest, HeldYearRefusesCorrections) {
    sec({1, 2, 3});
    hesapla(IslemTipiAylik);
    const double gelirVergisi = defter(1, IslemTipiAylik, 1).value("GelirVergisi").toDouble();
    qputenv("VELKORA_KILIT_BEKLEME_MS", "0");
    {
        THesapGosterLogic g(*module, ayar, 1, secim());
        g.Ac();
        db().Exec("UPDATE \"NakitTop\" SET NetOdenen = 1");
        TYilKilidi baskasi(*module, QStringLiteral("Bordro hesaplama"));
        ASSERT_TRUE(g.Duzelt("GelirVergisi", 1.0));
        EXPECT_EQ(g.Kaydet(), TEdbDataset::Result::Error);
        EXPECT_TRUE(g.Hata.contains(QStringLiteral("Bu yıl şu anda kullanımda"))) << g.Hata.toStdString();
        EXPECT_TRUE(g.Hata.contains(QStringLiteral("Bordro hesaplama"))) << g.Hata.toStdString();
        EXPECT_EQ(g.Sil(), TEdbDataset::Result::Error);
        EXPECT_FALSE(g.Kapat(true));
        EXPECT_EQ(sayi("Defter"), 3);
        EXPECT_TUTAR(defter(1, IslemTipiAylik, 1), "GelirVergisi", gelirVergisi);
        EXPECT_DOUBLE_EQ(toplamlar().value("netodenen").toDouble(), 1);
    }
    qunsetenv("VELKORA_KILIT_BEKLEME_MS");
}

// A stored correction goes into the run log, so the run before it can no
// longer be undone over it.
TEST_P(HesapGosterTest, ACorrectionStopsTheUndoOfTheRunBeforeIt) {
    sec({1, 2, 3});
    hesapla(IslemTipiAylik);
    QString engel;
    ASSERT_GT(CalismaGunlugu::GeriAlinacak(db(), &engel).No, 0) << engel.toStdString();

    THesapGosterLogic g(*module, ayar, 1, secim());
    g.Ac();
    ASSERT_TRUE(g.Duzelt("GelirVergisi", 321.0));
    ASSERT_EQ(g.Kaydet(), TEdbDataset::Result::Ok) << g.Hata.toStdString();
    ASSERT_TRUE(g.Kapat(false));

    EXPECT_EQ(CalismaGunlugu::GeriAlinacak(db(), &engel).No, 0);
    EXPECT_FALSE(engel.isEmpty());
    EXPECT_THROW(CalismaGunlugu::SonHesaplamayiGeriAl(*module), EdbError);
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1), "GelirVergisi", 321.0);
}
