// The run log and the undo of the last permanent run: every table a run
// changes comes back row for row, the undo is refused once something else
// changed the year, and failed runs stay in the log.
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "HesapOrtami.h"
#include "storage/CalismaGunlugu.h"
#include "storage/YilKilidi.h"

namespace {

namespace G = CalismaGunlugu;

class GeriAlma : public HesapTest {
protected:
    // Every row of every table a run may change, with every column.
    QStringList durum() {
        QStringList s;
        for (const char *t : {"Defter", "Matrah", "VergiIade", "IcraKes", "SenKes", "BesKes", "NakitTop"})
            for (const QString &satir : TabloDokumu(db(), QString::fromLatin1(t)))
                s << QString::fromLatin1(t) + '|' + satir;
        return s;
    }

    // Persons with a union and a pension deduction, an enforcement order, a
    // refund row in editing and one posted by an earlier run outside the selection.
    void kisiler() {
        kisi(1, {{"SendikaKes", 100}, {"SenKayitNo", 1}, {"BesKes", 0.04}, {"BesKayitNo", 2}});
        kisi(2, {{"UcrGosTipi", 2}});
        kisi(3, {{"UcrGosTipi", 1}});
        icra(1, 1, 0, {{"AylikKes", 250}, {"Kesilecek", 1000}});
        ekle("VergiIade", {{"KayitNo", 2}, {"KayitTipi", 0}, {"GvIadesiVar", true}, {"CocukSayisi", 1}});
        ekle("VergiIade", {{"KayitNo", 3}, {"KayitTipi", 1}, {"GvIadesiVar", true}, {"CocukSayisi", 2}});
    }

    G::TKayit sonKayit() {
        const QList<G::TKayit> l = G::Oku(db());
        return l.isEmpty() ? G::TKayit() : l.last();
    }
};
VELKORA_ON_BOTH_ENGINES(GeriAlma);

// A first run of a month and a rerun that replaces earlier rows both come
// back exactly; after the rerun is undone the run before it is the latest
// change again and can be undone in turn.
TEST_P(GeriAlma, UndoRestoresEveryTableRowForRow) {
    kisiler();
    const QStringList bos = durum();

    sec({1, 2});
    hesapla(IslemTipiAylik);
    const QStringList ilkSonrasi = durum();
    ASSERT_NE(ilkSonrasi, bos);

    // The rerun changes amounts, drops person 2 from the month's rows of
    // another kind and replaces the earlier rows of person 1.
    db().Exec("UPDATE \"Person\" SET UcrGosTipi = 1, SendikaKes = 200 WHERE KayitNo = 1");
    sec({1, 3});
    hesapla(IslemTipiAylik);
    ASSERT_NE(durum(), ilkSonrasi);

    QString engel;
    const G::TKayit ikinci = G::GeriAlinacak(db(), &engel);
    ASSERT_NE(ikinci.No, 0) << engel.toStdString();
    EXPECT_EQ(ikinci.Islem, G::KesinHesap);
    EXPECT_EQ(ikinci.PerSayisi, 2);
    EXPECT_EQ(G::SonHesaplamayiGeriAl(*module).No, ikinci.No);
    EXPECT_EQ(durum(), ilkSonrasi);

    EXPECT_NE(G::SonHesaplamayiGeriAl(*module).No, ikinci.No);
    EXPECT_EQ(durum(), bos);
    EXPECT_EQ(G::GeriAlinacak(db(), &engel).No, 0);
    EXPECT_EQ(engel, "Geri alınabilecek bir kesin hesaplama yok.");

    // The log keeps both runs, marked undone, and the two undos.
    const QList<G::TKayit> l = G::Oku(db());
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].GeriAlanNo, l[3].No);
    EXPECT_EQ(l[1].GeriAlanNo, l[2].No);
    EXPECT_EQ(l[2].Islem, G::GeriAlma);
    for (const G::TKayit &k : l) EXPECT_EQ(k.Durum, G::Tamamlandi);
    // Nothing is kept for runs that cannot come back.
    for (const QString &t : G::Tablolar().mid(1)) EXPECT_EQ(sayi(t), 0) << t.toStdString();
}

// What came after the last permanent run decides whether it can be undone.
TEST_P(GeriAlma, UndoOnlyWhileTheRunIsTheLatestChange) {
    struct Durum {
        const char *ad;
        std::function<void()> sonra;
        const char *engel;  // nullptr: the undo goes ahead
    };
    const QList<Durum> durumlar{
        {"later trial run",
         [this] {
             sec({1}, true);
             hesapla(IslemTipiAylik, true);
         },
         "\"Deneme hesaplama\""},
        {"correction session",
         [this] {
             TEdbTransaction tr(db());
             G::DuzeltmeKaydet(db(), 1, IslemTipiAylik, 1, 1, "Kayıt No 1");
             tr.Commit();
         },
         "\"Hesap düzeltme\""},
        {"ledger row edited without a log row",
         [this] { db().Exec("UPDATE \"Defter\" SET NetOdenen = NetOdenen + 1 WHERE KayitNo = 2"); }, "değiştirilmiş"},
        // The record windows write no log row: the undo would put the rows
        // before the run back over these edits.
        {"ledger date edited",
         [this] { db().Exec("UPDATE \"Defter\" SET GorAyrTarihi = ? WHERE KayitNo = 1", {QDate(2024, 1, 15)}); },
         "bordro satırları hesaplamadan sonra değiştirilmiş"},
        {"refund row edited", [this] { db().Exec("UPDATE \"VergiIade\" SET CocukSayisi = 3 WHERE KayitNo = 2"); },
         "vergi iadesi kayıtları hesaplamadan sonra değiştirilmiş"},
        {"posted refund row outside the selection edited",
         [this] { db().Exec("UPDATE \"VergiIade\" SET EsIndirimiVar = TRUE WHERE KayitNo = 3"); }, "vergi iadesi"},
        {"enforcement amount changed", [this] { db().Exec("UPDATE \"IcraKes\" SET AylikKes = 300 WHERE KayitNo = 1"); },
         "icra kesintisi kayıtları hesaplamadan sonra değiştirilmiş"},
        {"enforcement text set from nothing to empty",
         [this] { db().Exec("UPDATE \"IcraKes\" SET DaireAdi = '' WHERE KayitNo = 1"); }, "icra kesintisi"},
        {"enforcement order deleted", [this] { db().Exec("DELETE FROM \"IcraKes\" WHERE KayitNo = 1"); },
         "icra kesintisi"},
        {"enforcement order added",
         [this] {
             icra(2, 1, 0, {{"AylikKes", 100}, {"Kesilecek", 500}});
         },
         "icra kesintisi"},
        {"tax base changed", [this] { db().Exec("UPDATE \"Matrah\" SET ToplamMatrah2 = 1000 WHERE KayitNo = 1"); },
         "vergi matrahı kayıtları hesaplamadan sonra değiştirilmiş"},
        {"failed later run",
         [this] {
             ayar.AylikKatsayi = 0;
             EXPECT_THROW(hesapla(IslemTipiAylik), THesapHatasi);
         },
         nullptr},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        TearDown();
        SetUp();
        kisiler();
        sec({1, 2});
        const QStringList once = durum();
        hesapla(IslemTipiAylik);
        d.sonra();
        const QStringList oncesi = durum();
        QString engel;
        const G::TKayit k = G::GeriAlinacak(db(), &engel);
        if (d.engel) {
            // Refused either when looking for the run or when checking its rows.
            if (k.No == 0) {
                EXPECT_TRUE(engel.contains("geri alınamaz")) << engel.toStdString();
                EXPECT_TRUE(engel.contains(QString::fromUtf8(d.engel))) << engel.toStdString();
            }
            try {
                G::SonHesaplamayiGeriAl(*module);
                ADD_FAILURE() << "the undo should be refused";
            } catch (const EdbError &e) {
                EXPECT_TRUE(e.Message.contains(QString::fromUtf8(d.engel))) << e.Message.toStdString();
            }
            EXPECT_EQ(durum(), oncesi);
            EXPECT_NE(sonKayit().Islem, G::GeriAlma);
        } else {
            EXPECT_NE(k.No, 0) << engel.toStdString();
            G::SonHesaplamayiGeriAl(*module);
            EXPECT_EQ(durum(), once);
        }
    }
}

// Rows the undo does not put back may be edited freely: an enforcement
// order of a person outside the run survives the undo.
TEST_P(GeriAlma, EditsOutsideTheRunSurviveItsUndo) {
    kisiler();
    sec({1, 2});
    const QStringList once = durum();
    hesapla(IslemTipiAylik);
    icra(3, 1, 0, {{"AylikKes", 100}, {"Kesilecek", 500}});
    G::SonHesaplamayiGeriAl(*module);
    EXPECT_EQ(sayi("IcraKes", "KayitNo = 3"), 1);
    db().Exec("DELETE FROM \"IcraKes\" WHERE KayitNo = 3");
    EXPECT_EQ(durum(), once);
}

// A run kept by a version that stored no digests, or on the server the
// md5 digests of the first version, cannot be checked, so it is not offered
// for undo.
TEST_P(GeriAlma, RunWithoutDigestsIsFinal) {
    kisiler();
    sec({1, 2});
    hesapla(IslemTipiAylik);
    if (db().IsServer()) {
        TEdbTransaction tr(db());
        db().Exec("UPDATE \"GeriAlOzet\" SET Ozet = md5(Tablo)");
        QString engel;
        EXPECT_EQ(G::GeriAlinacak(db(), &engel).No, 0);
        EXPECT_TRUE(engel.contains("önceki kayıtları artık saklanmıyor")) << engel.toStdString();
    }
    db().Exec("DELETE FROM \"GeriAlOzet\"");
    QString engel;
    EXPECT_EQ(G::GeriAlinacak(db(), &engel).No, 0);
    EXPECT_TRUE(engel.contains("önceki kayıtları artık saklanmıyor")) << engel.toStdString();
    EXPECT_THROW(G::SonHesaplamayiGeriAl(*module), EdbError);
}

// The digest of the same rows is the same, and any change shows in it: a
// null become an empty text or a zero, a flag, a Turkish letter, a name in
// capitals, a kuruş, two rows changing one column in opposite directions.
TEST_P(GeriAlma, DigestSeesEveryChange) {
    ekle("GeriAlKisi", {{"GunlukNo", 9}, {"KayitNo", 5}});
    ekle("VergiIade", {{"KayitNo", 5},
                       {"KayitTipi", 1},
                       {"GvIadesiVar", true},
                       {"EsIndirimiVar", false},
                       {"IadeOrani", 0.1},
                       {"Aylik3", 1234.565}});
    icra(5, 2, 1, {{"DaireAdi", "Şişli 2. İcra Dairesi"}, {"AylikKes", 250.5}});
    icra(5, 1, 0, {{"Kesilecek", 1e6 / 3}, {"IkramKes", 0}});
    G::TKayit k;
    k.No = 9;
    k.IslemAyi = 1;
    k.IslemTipi = IslemTipiAylik;
    const G::TOzet iade = G::Ozetle(db(), "VergiIade", k);
    const G::TOzet icraOzet = G::Ozetle(db(), "IcraKes", k);
    EXPECT_EQ(iade.SatirSayisi, 1);
    EXPECT_EQ(icraOzet.SatirSayisi, 2);
    EXPECT_FALSE(iade.Ozet.isEmpty());
    EXPECT_EQ(G::Ozetle(db(), "VergiIade", k).Ozet, iade.Ozet);
    EXPECT_EQ(G::Ozetle(db(), "IcraKes", k).Ozet, icraOzet.Ozet);
    EXPECT_EQ(G::Ozetle(db(), "Matrah", k).SatirSayisi, 0);
    const struct {
        const char *tablo, *sql;
    } degisiklikler[] = {
        {"IcraKes", "UPDATE \"IcraKes\" SET DosyaNo = '' WHERE KesSiraNo = 2"},
        {"IcraKes", "UPDATE \"IcraKes\" SET DaireAdi = 'Sisli 2. İcra Dairesi' WHERE KesSiraNo = 2"},
        {"IcraKes", "UPDATE \"IcraKes\" SET DaireAdi = 'ŞİŞLİ 2. İCRA DAİRESİ' WHERE KesSiraNo = 2"},
        {"IcraKes", "UPDATE \"IcraKes\" SET AylikKes = 250.51 WHERE KesSiraNo = 2"},
        {"IcraKes", "UPDATE \"IcraKes\" SET IkramKes = CASE WHEN KesSiraNo = 2 THEN 0 END"},
        {"VergiIade", "UPDATE \"VergiIade\" SET EsIndirimiVar = TRUE"},
        {"VergiIade", "UPDATE \"VergiIade\" SET Aylik3 = 1234.57"},
        {"VergiIade", "UPDATE \"VergiIade\" SET Oran1 = CASE WHEN Oran1 IS NULL THEN 0 END"},
    };
    for (const auto &d : degisiklikler) {
        SCOPED_TRACE(d.sql);
        TEdbTransaction tr(db());
        db().Exec(d.sql);
        EXPECT_NE(G::Ozetle(db(), d.tablo, k).Ozet, QString(d.tablo) == "IcraKes" ? icraOzet.Ozet : iade.Ozet);
    }
    EXPECT_EQ(G::Ozetle(db(), "IcraKes", k).Ozet, icraOzet.Ozet);
}

// A failed run is in the log as rolled back with the clerk's error text,
// written after the rollback; the run before it can still be undone.
TEST_P(GeriAlma, FailedRunIsLoggedAsRolledBack) {
    kisiler();
    sec({1, 2});
    hesapla(IslemTipiAylik);
    const QStringList sonra = durum();

    TListeSinirlari sin;
    sin.IslemTipi = IslemTipiAylik;
    auto engel = [this](int sira, int, const QString &) {
        if (sira == 2) db().Exec("INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi) VALUES (1, 2, 2, 1)");
    };
    EXPECT_THROW(BordroHesapla(*module, ayar, islemTarihi, sin, engel), THesapHatasi);
    EXPECT_EQ(durum(), sonra);

    const QList<G::TKayit> l = G::Oku(db());
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Durum, G::Tamamlandi);
    EXPECT_EQ(l[0].SatirSayisi, 2);
    const G::TKayit &h = l[1];
    EXPECT_EQ(h.Islem, G::KesinHesap);
    EXPECT_EQ(h.Durum, G::GeriSarildi);
    EXPECT_EQ(h.IslemAyi, 1);
    EXPECT_EQ(h.IslemTipi, IslemTipiAylik);
    EXPECT_TRUE(h.Hata.contains("Ad2 Soyad2")) << h.Hata.toStdString();
    EXPECT_TRUE(h.Hata.contains("geri alındı")) << h.Hata.toStdString();
    EXPECT_FALSE(h.Zaman.isEmpty());
    EXPECT_EQ(G::GeriAlinacak(db(), nullptr).No, l[0].No);
}

// The row of a run carries who, what and its totals, the same as the
// month's totals row.
TEST_P(GeriAlma, RunRowHoldsItsTotals) {
    kisiler();
    TYilKilidi::ProgramKullanicisi = "mutemet";
    sec({1, 2, 3});
    const HesapSonucu s = hesapla(IslemTipiAylik);
    TYilKilidi::ProgramKullanicisi.clear();
    const G::TKayit k = sonKayit();
    EXPECT_EQ(k.Islem, G::KesinHesap);
    EXPECT_EQ(k.ListeTipi, ListeTipiKalici);
    EXPECT_EQ(k.PerSayisi, s.persons);
    EXPECT_EQ(k.SatirSayisi, s.rows);
    EXPECT_EQ(k.PrgKullanici, "mutemet");
    EXPECT_FALSE(k.OsKullanici.isEmpty());
    const QSqlRecord n = satir("NakitTop", {{"IslemAyi", 1}, {"IslemTipi", IslemTipiAylik}});
    EXPECT_DOUBLE_EQ(k.NetOdenen, n.value("NetOdenen").toDouble());
    EXPECT_DOUBLE_EQ(k.HakToplami, n.value("HakToplami").toDouble());
    EXPECT_DOUBLE_EQ(k.KesToplami, n.value("KesToplami").toDouble());
    EXPECT_TRUE(k.GeriAlinabilir);

    sec({1}, true);
    hesapla(IslemTipiAylik, true);
    const G::TKayit d = sonKayit();
    EXPECT_EQ(d.Islem, G::DenemeHesap);
    EXPECT_EQ(d.PerSayisi, 1);
    EXPECT_FALSE(d.GeriAlinabilir);
}

}  // namespace
