#include "records/ui/fHakimKes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "../engine/HesapOrtami.h"
#include "WindowDriver.h"
#include "components/ui/DBCombos.h"
#include "components/ui/DBEdit.h"

namespace {

QString Text(QWidget *w) {
    auto *e = qobject_cast<QLineEdit *>(w);
    return e ? e->text() : QStringLiteral("<no edit>");
}

class HakimKesTest : public HesapTest {
protected:
    void SetUp() override {
        HesapTest::SetUp();
        if (IsSkipped()) return;
        // A contract employee paid a flat 4000 without premiums or tax: the
        // net pay is 4000 before any order.
        ayar.DamgaVergisiOrani = 0;
        ayar.VergiOrani1 = 0;
        for (int no : {1, 2})
            kisi(no, {{"KadroTipi", KadroTipiSozPerson}, {"UcrGosTipi", 3}, {"SigortaTipi", SigortaTipiSigYok}});
        tarih(2024, 1, 31);
    }
    std::unique_ptr<THakimKes> open() {
        auto w = std::make_unique<THakimKes>(db(), ayar, "Okul", QStringList{"Memur", "Şef"});
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    int orders(int no) { return sayi("IcraKes", "KayitNo = ?", {no}); }
};

TEST_P(HakimKesTest, AnEnforcementOrderIsCheckedStoredAndDeductedByTheMonth) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "İcra / Nafaka Kesintileri <Okul>");
    EXPECT_EQ(w->SayiLabel()->text(), "2 kayıt var");
    EXPECT_EQ(Text(w->Alan("PerAdi")), "Ad1");

    // A number the person has not: a new order with the usual rates.
    TypeOver(w->SiraNoEdit(), "4");
    EXPECT_EQ(w->SiraNoEdit()->text(), "1");
    EXPECT_EQ(Text(w->Alan("AylikKes")), "0,25");
    EXPECT_EQ(Text(w->Alan("UcretKes")), "0,25");
    TypeOver(w->Alan("DaireAdi"), "Ankara 3. İcra Dairesi");
    TypeOver(w->Alan("AylikKes"), "300");

    // Refused before anything is stored: no total to collect, then more
    // already withheld than the total.
    QString seen;
    AnswerMessage("Kesilecek Toplam", QMessageBox::Ok, &seen);
    PressKey(w.get(), Qt::Key_F2);
    EXPECT_TRUE(seen.contains("İcra kesintisi için \"Kesilecek Toplam\" girilmeli.")) << seen.toStdString();
    EXPECT_EQ(orders(1), 0);
    TypeOver(w->Alan("Kesilecek"), "1000");
    TypeOver(w->Alan("UcretKes12"), "1200");
    AnswerMessage("büyük olamaz", QMessageBox::Ok, &seen);
    PressKey(w.get(), Qt::Key_F2);
    EXPECT_TRUE(seen.contains("(1.200,00)")) << seen.toStdString();
    EXPECT_EQ(orders(1), 0);

    // 800 already withheld from wages; saving sums the cells.
    TypeOver(w->Alan("UcretKes12"), "800");
    PressKey(w.get(), Qt::Key_F2);
    ASSERT_EQ(orders(1), 1);
    EXPECT_EQ(Text(w->Alan("KesToplam")), "800");
    EXPECT_EQ(w->focusWidget(), w->KayitNoEdit());
    Snapshot(w.get(), "HakimKes");
    w.reset();

    // The month takes the 200 still to collect, not the 300 of the order.
    sec({1});
    hesapla(IslemTipiAylik);
    const QSqlRecord r = defter(1, IslemTipiAylik, 1);
    EXPECT_TUTAR(r, "IcraKes", 200);
    EXPECT_TUTAR(r, "NetOdenen", 3800);
    const QSqlRecord i = satir("IcraKes", {{"KayitNo", 1}, {"KesSiraNo", 1}});
    EXPECT_TUTAR(i, "AylikKes1", 200);
    EXPECT_TUTAR(i, "KesToplam", 1000);
    EXPECT_EQ(i.value("DaireAdi").toString(), "Ankara 3. İcra Dairesi");

    // The window shows what the month withheld.
    w = open();
    EXPECT_EQ(Text(w->Alan("AylikKes1")), "200");
    EXPECT_EQ(Text(w->Alan("KesToplam")), "1.000");
}

TEST_P(HakimKesTest, AnAlimonyOrderBesideAnEnforcement) {
    icra(2, 1, 0, {{"AylikKes", 100}, {"Kesilecek", 1000}, {"DosyaNo", "2023/15"}});
    auto w = open();
    // The person's number moves to them; their order is shown.
    TypeOver(w->KayitNoEdit(), "2");
    EXPECT_EQ(Text(w->Alan("PerAdi")), "Ad2");
    EXPECT_EQ(Text(w->Alan("DosyaNo")), "2023/15");

    TypeOver(w->SiraNoEdit(), "9");
    EXPECT_EQ(w->SiraNoEdit()->text(), "2");
    auto *tip = qobject_cast<TDBCombos *>(w->Alan("KesintiTipi"));
    ASSERT_NE(tip, nullptr);
    tip->setFocus();
    tip->setCurrentIndex(1);
    emit tip->activated(1);
    EXPECT_EQ(tip->currentText(), "Nafaka Kes.");
    TypeOver(w->Alan("Kesilecek"), "999");
    TypeOver(w->Alan("AylikKes"), "0,1");
    w->Action("Kaydet")->trigger();
    const QSqlRecord n = satir("IcraKes", {{"KayitNo", 2}, {"KesSiraNo", 2}});
    ASSERT_FALSE(n.isEmpty());
    EXPECT_EQ(n.value("KesintiTipi").toInt(), 1);
    EXPECT_TRUE(n.value("Kesilecek").isNull());
    EXPECT_TRUE(Text(w->Alan("Kesilecek")).isEmpty());
    w.reset();

    // Alimony first: a tenth of 4000; the enforcement then its 100.
    sec({2});
    hesapla(IslemTipiAylik);
    const QSqlRecord r = defter(2, IslemTipiAylik, 1);
    EXPECT_TUTAR(r, "NafakaKes", 400);
    EXPECT_TUTAR(r, "IcraKes", 100);
    EXPECT_TUTAR(r, "NetOdenen", 3500);
    EXPECT_TUTAR(satir("IcraKes", {{"KayitNo", 2}, {"KesSiraNo", 2}}), "AylikKes1", 400);
}

TEST_P(HakimKesTest, DeletingKeepsTheOrdersNumberedAndTheNextCommandFollowsTheFocus) {
    for (int s = 1; s <= 3; ++s)
        icra(1, s, 0, {{"AylikKes", 10 * s}, {"Kesilecek", 500}, {"DosyaNo", QString("D%1").arg(s)}});
    icra(2, 1, 1, {{"AylikKes", 50}});
    auto w = open();

    // An order field has the focus: the next command moves among orders.
    w->Alan("DaireAdi")->setFocus();
    PressKey(w.get(), Qt::Key_F6);
    EXPECT_EQ(Text(w->Alan("DosyaNo")), "D2");
    EXPECT_EQ(w->SiraNoEdit()->text(), "2");

    QString seen;
    AnswerMessage("Onaylıyor musunuz?", QMessageBox::No, &seen);
    PressKey(w.get(), Qt::Key_F4);
    EXPECT_EQ(seen, "Buradaki kesinti kaydı silinecek!\nOnaylıyor musunuz?");
    EXPECT_EQ(orders(1), 3);
    AnswerMessage("Onaylıyor musunuz?", QMessageBox::Yes, &seen);
    PressKey(w.get(), Qt::Key_F4);
    EXPECT_EQ(orders(1), 2);
    // The later order moved down: numbers stay 1..n, and the next new
    // order cannot take a number already used.
    EXPECT_EQ(satir("IcraKes", {{"KayitNo", 1}, {"KesSiraNo", 2}}).value("DosyaNo").toString(), "D3");
    EXPECT_EQ(Text(w->Alan("DosyaNo")), "D3");
    TypeOver(w->SiraNoEdit(), "7");
    EXPECT_EQ(w->SiraNoEdit()->text(), "3");
    TypeOver(w->Alan("Kesilecek"), "100");
    w->Action("Kaydet")->trigger();
    EXPECT_EQ(orders(1), 3);
    EXPECT_EQ(orders(2), 1);

    // A person field has the focus: the next command moves to the next person.
    w->Alan("Soyadi")->setFocus();
    PressKey(w.get(), Qt::Key_F6);
    EXPECT_EQ(w->KayitNoEdit()->text(), "2");
    EXPECT_EQ(Text(w->Alan("AylikKes")), "50");
}

// Checks of the order before it is stored; each refused case stores nothing.
TEST_P(HakimKesTest, RefusedOrders) {
    icra(1, 1, 1, {{"AylikKes", 0.2}});
    struct Durum {
        const char *ne;
        QVariantMap alanlar;
        const char *mesaj;  // empty: stored
    } const durumlar[] = {
        {"nothing to withhold", {{"AylikKes", 0}, {"UcretKes", QVariant()}, {"Kesilecek", 50}}, "oranı veya tutarı"},
        {"negative rate", {{"GunlukKes", -3}, {"Kesilecek", 50}}, "\"Günlükten Kes.\" eksi olamaz."},
        {"negative month cell", {{"IkramKes4", -1}, {"Kesilecek", 50}}, "eksi olamaz (Ek Ödeme Kes., 4. ay)"},
        {"unknown type", {{"KesintiTipi", 2}}, "\"Kesinti Tipi\" seçilmeli."},
        {"number already used", {{"KesSiraNo", 1}, {"Kesilecek", 50}}, "1 numaralı bir kesintisi zaten var"},
        {"office code too long", {{"DaireKodu", "1234567890123"}, {"Kesilecek", 50}}, "DaireKodu"},
        {"total passed by more than the run allows", {{"Kesilecek", 100}, {"AylikKes3", 105.01}}, "büyük olamaz"},
        {"total passed within the run's margin", {{"Kesilecek", 100}, {"AylikKes3", 105}}, ""},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ne);
        TIcraKesintileri k(db(), ayar);
        QString hata;
        k.OnError = [&](const QString &m) { hata = m; };
        k.Open();
        k.YeniKesinti();
        for (auto it = d.alanlar.begin(); it != d.alanlar.end(); ++it) k.Kesintiler().SetValue(it.key(), it.value());
        const bool stored = k.Kaydet();
        EXPECT_EQ(stored, QString(d.mesaj).isEmpty()) << hata.toStdString();
        EXPECT_TRUE(hata.contains(QString::fromUtf8(d.mesaj))) << hata.toStdString();
        EXPECT_EQ(orders(1), stored ? 2 : 1);
        if (stored) {
            EXPECT_TUTAR(satir("IcraKes", {{"KayitNo", 1}, {"KesSiraNo", 2}}), "KesToplam", 105);
        }
    }
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(HakimKesTest);
