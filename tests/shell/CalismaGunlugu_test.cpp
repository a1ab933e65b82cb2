// Imports, renumbering and the year end write their row into the run log of
// the year, done or rolled back, and each makes the runs before it final.
// The log window lists the rows and undoes the last permanent run.
#include "storage/CalismaGunlugu.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "../engine/HesapOrtami.h"
#include "components/Globals.h"
#include "shell/DataTransfer.h"
#include "shell/KayitSirasi.h"
#include "shell/YilSonu.h"
#include "shell/ui/CalismaGunluguPenceresi.h"

namespace {

namespace G = CalismaGunlugu;

class GunlukTest : public HesapTest {
protected:
    void SetUp() override {
        HesapTest::SetUp();
        if (IsSkipped()) return;
        Globals::DataName = QStringLiteral("Okul");
        Globals::SetFormatDefaults();
        for (int no : {4, 7, 9}) kisi(no);
        sec({4, 7, 9});
    }
    G::TKayit son() { return G::Oku(db()).last(); }
    // The last permanent run is no longer undoable, and the refusal names `neden`.
    void geriAlinamaz(const QString &neden) {
        QString engel;
        EXPECT_EQ(G::GeriAlinacak(db(), &engel).No, 0);
        EXPECT_TRUE(engel.contains("\"" + neden + "\"")) << engel.toStdString();
        EXPECT_THROW(G::SonHesaplamayiGeriAl(*module), EdbError);
    }
};
VELKORA_ON_BOTH_ENGINES(GunlukTest);

TEST_P(GunlukTest, ImportRenumberingAndYearEndAreLoggedAndEndTheUndo) {
    QTemporaryDir dir;
    const QString klasor = dir.path() + '/';
    ASSERT_TRUE(DataTransfer::ExportTables(*module, {"Person"}, klasor, "Okul").Ok());

    hesapla(IslemTipiAylik);
    // A failed import changes nothing: the run can still be undone.
    DataTransfer::TImportOptions zorunlu;
    zorunlu.RequireFiles = true;
    EXPECT_FALSE(DataTransfer::ImportTables(*module, {"Person", "Defter"},
                                            DataTransfer::TImportSource::FromFile(klasor + "Velkor~Okul^Person.csv"),
                                            {}, zorunlu)
                     .Ok());
    G::TKayit k = son();
    EXPECT_EQ(k.Islem, G::IceAktarma);
    EXPECT_EQ(k.Durum, G::GeriSarildi);
    EXPECT_TRUE(k.Hata.contains("Defter")) << k.Hata.toStdString();
    EXPECT_NE(G::GeriAlinacak(db(), nullptr).No, 0);

    ASSERT_TRUE(DataTransfer::ImportTables(*module, {"Person"},
                                           DataTransfer::TImportSource::FromFile(klasor + "Velkor~Okul^Person.csv"))
                    .Ok());
    k = son();
    EXPECT_EQ(k.Islem, G::IceAktarma);
    EXPECT_EQ(k.Durum, G::Tamamlandi);
    EXPECT_EQ(k.PerSayisi, 3);
    EXPECT_EQ(k.Aciklama, "Person (3)");
    geriAlinamaz("Veri aktarımı");

    // Renumbering: a list that is not the persons is refused and logged as such.
    hesapla(IslemTipiAylik);
    QList<KayitSirasi::TSatir> liste = KayitSirasi::ListeOku(db());
    EXPECT_THROW(KayitSirasi::Degistir(*module, liste.mid(1)), EdbError);
    k = son();
    EXPECT_EQ(k.Islem, G::KayitSirasi);
    EXPECT_EQ(k.Durum, G::GeriSarildi);
    EXPECT_TRUE(k.Hata.contains("Listeyi yeniden açın")) << k.Hata.toStdString();
    std::reverse(liste.begin(), liste.end());
    KayitSirasi::Degistir(*module, liste);
    k = son();
    EXPECT_EQ(k.Islem, G::KayitSirasi);
    EXPECT_EQ(k.Durum, G::Tamamlandi);
    EXPECT_EQ(k.PerSayisi, 3);
    geriAlinamaz("Kayıt sırası değiştirme");

    // The year end writes into the year it starts from.
    hesapla(IslemTipiAylik);
    YilSonu::YilSonuIslemleri(*module, "Okul", YilSonu::Hedef(QDate(2024, 12, 31)), false);
    k = son();
    EXPECT_EQ(k.Islem, G::YilSonu);
    EXPECT_EQ(k.Durum, G::Tamamlandi);
    EXPECT_EQ(k.PerSayisi, 3);
    EXPECT_TRUE(k.Aciklama.startsWith("2025 yılı")) << k.Aciklama.toStdString();
    geriAlinamaz("Yıl sonu");
    // A second year end without leave to replace fails and says so.
    EXPECT_THROW(YilSonu::YilSonuIslemleri(*module, "Okul", YilSonu::Hedef(QDate(2024, 12, 31)), false), EdbError);

    // Nothing kept for runs that cannot come back.
    for (const QString &t : G::Tablolar().mid(1)) EXPECT_EQ(sayi(t), 0) << t.toStdString();
}

// The window lists the newest row first, offers the last permanent run and
// undoes it after the clerk agrees.
TEST_P(GunlukTest, WindowListsTheLogAndUndoesTheLastRun) {
    hesapla(IslemTipiAylik);
    sec({4});
    db().Exec("UPDATE \"Person\" SET UcrGosTipi = 1 WHERE KayitNo = 4");
    hesapla(IslemTipiAylik);
    const double net = satir("Defter", {{"KayitNo", 4}, {"IslemAyi", 1}}).value("NetOdenen").toDouble();

    TCalismaGunluguPenceresi w(*module);
    QStringList sorular, mesajlar;
    bool cevap = false;
    w.Onayla = [&](QWidget *, const QString &s) {
        sorular << s;
        return cevap;
    };
    w.Bildir = [&](QWidget *, const QString &b, const QString &m) { mesajlar << b + ": " + m; };
    w.show();
    ASSERT_EQ(w.Tablo->rowCount(), 2);
    EXPECT_EQ(w.Tablo->item(0, 0)->text(), "2");
    EXPECT_EQ(w.Tablo->item(0, 2)->text(), "Kesin hesaplama");
    EXPECT_EQ(w.Tablo->item(0, 3)->text(), "Ocak");
    EXPECT_EQ(w.Tablo->item(0, 5)->text(), "1");
    EXPECT_TRUE(w.BtnGeriAl->isEnabled());
    EXPECT_TRUE(w.LblGeriAl->text().contains("2 numaralı")) << w.LblGeriAl->text().toStdString();
    if (const char *png = getenv("VELKORA_GUNLUK_PNG")) w.grab().save(QString::fromLocal8Bit(png));

    // "No" leaves everything as it is.
    w.BtnGeriAl->click();
    ASSERT_EQ(sorular.size(), 1);
    EXPECT_TRUE(sorular[0].contains("Ocak")) << sorular[0].toStdString();
    EXPECT_EQ(w.Tablo->rowCount(), 2);
    EXPECT_DOUBLE_EQ(satir("Defter", {{"KayitNo", 4}, {"IslemAyi", 1}}).value("NetOdenen").toDouble(), net);

    // An enforcement order entered since the run would be lost: the undo is
    // refused with the reason before the clerk is asked, and changes nothing.
    cevap = true;
    icra(4, 1, 0, {{"AylikKes", 100}, {"Kesilecek", 500}});
    w.BtnGeriAl->click();
    EXPECT_EQ(sorular.size(), 1);
    ASSERT_EQ(mesajlar.size(), 1);
    EXPECT_TRUE(mesajlar[0].startsWith("Dikkat: ")) << mesajlar[0].toStdString();
    EXPECT_TRUE(mesajlar[0].contains("icra kesintisi kayıtları hesaplamadan sonra değiştirilmiş"))
        << mesajlar[0].toStdString();
    EXPECT_EQ(w.Tablo->rowCount(), 2);
    EXPECT_DOUBLE_EQ(satir("Defter", {{"KayitNo", 4}, {"IslemAyi", 1}}).value("NetOdenen").toDouble(), net);
    if (const char *png = getenv("VELKORA_GUNLUK_PNG3")) {
        QMessageBox m(QMessageBox::Warning, "Dikkat", mesajlar[0].mid(8), QMessageBox::Ok, &w);
        m.show();
        m.grab().save(QString::fromLocal8Bit(png));
    }
    db().Exec("DELETE FROM \"IcraKes\" WHERE KayitNo = 4");
    mesajlar.clear();

    w.BtnGeriAl->click();
    EXPECT_EQ(mesajlar, QStringList{"Tamam: 2 numaralı hesaplama geri alındı."});
    ASSERT_EQ(w.Tablo->rowCount(), 3);
    EXPECT_EQ(w.Tablo->item(0, 2)->text(), "Hesaplama geri alma");
    EXPECT_EQ(w.Tablo->item(1, 8)->text(), "Geri alındı (3)");
    EXPECT_NE(satir("Defter", {{"KayitNo", 4}, {"IslemAyi", 1}}).value("NetOdenen").toDouble(), net);
    // The first run is the latest change again.
    EXPECT_TRUE(w.LblGeriAl->text().contains("1 numaralı")) << w.LblGeriAl->text().toStdString();

    // A trial run makes it final; the button goes and the reason shows.
    sec({4}, true);
    hesapla(IslemTipiAylik, true);
    w.Yenile();
    EXPECT_FALSE(w.BtnGeriAl->isEnabled());
    EXPECT_TRUE(w.LblGeriAl->text().contains("\"Deneme hesaplama\"")) << w.LblGeriAl->text().toStdString();
    if (const char *png = getenv("VELKORA_GUNLUK_PNG2")) w.grab().save(QString::fromLocal8Bit(png));
}

}  // namespace
