// The personnel window's children grid, tax-base and refund pages and the
// apply-to-everybody command, driven offscreen on both engines.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>

#include "../common/TestEnv.h"
#include "../engine/HesapOrtami.h"
#include "WindowDriver.h"
#include "params/ParamSet.h"
#include "records/ui/fPerson.h"
#include "storage/EdbTables.h"

namespace {

// Types into a grid cell as the clerk does: the first key opens the editor,
// the rest go to it, Enter stores the cell.
void hucreyeYaz(QTableWidget *t, int satir, int sutun, const QString &metin) {
    // A message box just closed may have left the window inactive.
    t->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(t->window()));
    t->setFocus();
    t->setCurrentCell(satir, sutun);
    for (const QChar c : metin)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the cell is stored after the key
}

void alanaYaz(QWidget *alan, const QString &metin) {
    alan->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(alan)) e->selectAll();
    QTest::keyClick(alan, Qt::Key_Delete);
    TypeText(alan, metin);
}

class PersonPagesTest : public YearTest {
protected:
    PersonPagesTest() : YearTest(2024) {}
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        for (int no = 1; no <= 3; ++no)
            db().Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, PerAdi, KayitTipi, KadroTipi, SigortaTipi, "
                                     "Unvani) VALUES (?, ?, 1, ?, 0, 'Memur')"),
                      {no, QStringLiteral("Kişi%1").arg(no), no});
    }
    QStringList sutun(const QString &sql) {
        QStringList l;
        QSqlQuery q = db().Exec(sql);
        while (q.next()) l << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString());
        return l;
    }

    std::unique_ptr<TPerson> ac() {
        TPersonListeleri l;
        l.UcrGosTipleri = QStringList{"G1=100", "G2=200", "G3=300", "G4=400"};
        auto w = std::make_unique<TPerson>(nullptr, db(), QDate(2024, 3, 15), QStringLiteral("Okul"), l);
        w->Onayla = [this](QWidget *, const QString &s) {
            sorular << s;
            return cevap;
        };
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    QStringList sorular;
    bool cevap = true;
};

TEST_P(PersonPagesTest, ChildrenAreTypedIntoTheGridAndAWrongIdentityIsMarked) {
    auto w = ac();
    QTableWidget *t = w->CocukTablosu();
    ASSERT_EQ(t->rowCount(), 1);  // the empty line for a new child
    hucreyeYaz(t, 0, 0, QStringLiteral("Ece Yılmaz"));
    hucreyeYaz(t, 0, 1, QStringLiteral("05.05.2016"));
    hucreyeYaz(t, 0, 2, QStringLiteral("12345678901"));
    ASSERT_EQ(t->rowCount(), 2);
    hucreyeYaz(t, 1, 0, QStringLiteral("Çağan Yılmaz"));
    hucreyeYaz(t, 1, 2, QStringLiteral("10000000146"));
    hucreyeYaz(t, 1, 1, QStringLiteral("01.02.2019"));
    EXPECT_EQ(t->item(0, 2)->background().color(), QColor(255, 200, 200));
    EXPECT_FALSE(t->item(0, 2)->toolTip().isEmpty());
    EXPECT_EQ(t->item(1, 2)->background().style(), Qt::NoBrush);
    Snapshot(w.get(), QStringLiteral("person-cocuklar"));

    // A date that is no date is refused; the cell keeps its value.
    QString hata;
    OnModal([&hata](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        if (!box) return false;
        hata = box->text();
        box->accept();
        return true;
    });
    hucreyeYaz(t, 1, 1, QStringLiteral("31.02.2019"));
    EXPECT_TRUE(hata.contains(QStringLiteral("geçerli bir tarih değil"))) << hata.toStdString();
    EXPECT_EQ(t->item(1, 1)->text(), "01.02.2019");

    w->Komut("Kaydet")->trigger();
    EXPECT_EQ(sutun("SELECT KisiAdi || '/' || KimlikNo FROM \"Cocuklar\" WHERE KayitNo = 1 ORDER BY DogTarihi"),
              (QStringList{QStringLiteral("Ece Yılmaz/12345678901"), QStringLiteral("Çağan Yılmaz/10000000146")}));
    EXPECT_EQ(t->rowCount(), 3);
    // The wrong number stays marked after the save.
    EXPECT_EQ(t->item(0, 2)->background().color(), QColor(255, 200, 200));

    // Another person has none; deleting removes the current child at once.
    w->Git(&TPersonLogic::Sonraki);
    EXPECT_EQ(t->rowCount(), 1);
    w->Git(&TPersonLogic::Onceki);
    t->setCurrentCell(0, 0);
    w->findChild<QPushButton *>("CocukSil")->click();
    EXPECT_EQ(sutun("SELECT KisiAdi FROM \"Cocuklar\""), QStringList{QStringLiteral("Çağan Yılmaz")});
    EXPECT_TRUE(sorular.isEmpty());  // no question first

    // The birth date belongs to the row's key: a child without one is refused
    // with the others, and stays on screen to be completed.
    hucreyeYaz(t, 0, 0, QStringLiteral("Çağan Yıldız"));
    hucreyeYaz(t, 1, 0, QStringLiteral("Ada"));
    hata.clear();
    OnModal([&hata](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        if (!box) return false;
        hata = box->text();
        box->accept();
        return true;
    });
    w->Komut("Kaydet")->trigger();
    EXPECT_TRUE(hata.contains(QStringLiteral("2. çocuğun (Ada) doğum tarihi girilmeli"))) << hata.toStdString();
    EXPECT_EQ(sutun("SELECT KisiAdi FROM \"Cocuklar\""), QStringList{QStringLiteral("Çağan Yılmaz")});
    EXPECT_EQ(t->item(1, 0)->text(), "Ada");
    hucreyeYaz(t, 1, 1, QStringLiteral("09.09.2021"));
    w->Komut("Kaydet")->trigger();
    EXPECT_EQ(sutun("SELECT KisiAdi FROM \"Cocuklar\" ORDER BY DogTarihi"),
              (QStringList{QStringLiteral("Çağan Yıldız"), QStringLiteral("Ada")}));
}

TEST_P(PersonPagesTest, ApplyToEverybodyCopiesTheFocusedFieldAfterAsking) {
    auto w = ac();
    w->Sayfalar()->setCurrentIndex(2);  // Kesintiler
    alanaYaz(w->Alan("KisiBorcu"), "250,5");
    cevap = false;
    w->Komut("HerkeseAktar")->trigger();
    EXPECT_EQ(sorular,
              QStringList{QStringLiteral("Girilen kesinti, bütün kayıtlara uygulanacak!\nOnaylıyor musunuz?")});
    EXPECT_EQ(sutun("SELECT KisiBorcu FROM \"Person\" ORDER BY KayitNo"), (QStringList{"-", "-", "-"}));

    cevap = true;
    w->Git(&TPersonLogic::Sonraki);  // from person 2
    alanaYaz(w->Alan("KisiBorcu"), "250,5");
    w->Komut("HerkeseAktar")->trigger();
    EXPECT_EQ(sutun("SELECT KisiBorcu FROM \"Person\" ORDER BY KayitNo"), (QStringList{"250.5", "250.5", "250.5"}));
    EXPECT_EQ(w->KayitNoEdit()->text(), "2");

    // A post type is copied as it is: titles and timesheets stay.
    auto *kadro = qobject_cast<QComboBox *>(w->Alan("KadroTipi"));
    kadro->setFocus();
    w->Komut("HerkeseAktar")->trigger();
    EXPECT_EQ(sutun("SELECT KadroTipi FROM \"Person\" ORDER BY KayitNo"), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(sutun("SELECT DISTINCT Unvani FROM \"Person\""), QStringList{"Memur"});
    EXPECT_EQ(sutun("SELECT COUNT(*) FROM \"EkDers\""), QStringList{"0"});

    // A timesheet cell: every person gets a row of the month with it.
    db().Exec(
        QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, KadroTipi, KacAylik, Gun15) "
                       "VALUES (3, 4, 3, 2, 2, 9)"));
    w->Sayfalar()->setCurrentWidget(w->PuantajSayfasi());
    QTableWidgetItem *gun15 = w->PuantajSayfasi()->Hucre("Gun15");
    hucreyeYaz(gun15->tableWidget(), gun15->row(), gun15->column(), "4");
    EXPECT_EQ(QApplication::focusWidget(), gun15->tableWidget());  // Enter stored the cell, the grid keeps the focus
    gun15->tableWidget()->setCurrentItem(gun15);
    const int sorulmus = sorular.size();
    w->Komut("HerkeseAktar")->trigger();
    EXPECT_EQ(sorular.size(), sorulmus + 1);
    EXPECT_EQ(sutun("SELECT Gun15 || '/' || KacAylik || '/' || KadroTipi FROM \"EkDers\" WHERE IslemAyi = 3 AND "
                    "IslemTipi = 4 ORDER BY KayitNo"),
              (QStringList{"4/1/2", "4/1/2", "4/2/2"}));

    // A field that is not copied: nothing is asked, nothing changes.
    w->Sayfalar()->setCurrentIndex(0);
    w->Alan("PerAdi")->setFocus();
    w->Komut("HerkeseAktar")->trigger();
    EXPECT_EQ(sorular.size(), sorulmus + 1);
}

VELKORA_ON_BOTH_ENGINES(PersonPagesTest);

// The tax-base page after two real monthly runs of a worker on the gross
// minimum wage: each month's base is 33.030,00 − 4.624,20 − 330,30.
class TaxBasePageTest : public HesapTest {
protected:
    void SetUp() override {
        HesapTest::SetUp();
        if (IsSkipped()) return;
        TParamSet p;
        p.DataFile.LoadFromFile(QStringLiteral(VELKORA_SOURCE_DIR "/data/Mendara.val"));
        ayar = p.Ayarlar();
        kisi(1, {{"KadroTipi", int(KadroTipiSozIsci)}, {"UcrGosTipi", 8}, {"EkTazTipi", 0}, {"IssizKesVar", true}});
        sec({1});
    }
    static double alanSayisi(QWidget *alan) {
        return qobject_cast<QLineEdit *>(alan)->text().remove('.').replace(',', '.').toDouble();
    }
};

TEST_P(TaxBasePageTest, PageShowsTheMonthsOfARealRunAndTheirRunningTotals) {
    tarih(2026, 1, 31);
    ASSERT_EQ(hesapla(IslemTipiAylik).persons, 1);
    tarih(2026, 2, 28);
    ASSERT_EQ(hesapla(IslemTipiAylik).persons, 1);

    // Refund shares: own 50 %, spouse 10 %, 7,5 % for each of the first two children.
    ayar.IadeKendiOrani = 0.5;
    ayar.IadeEsOrani = 0.1;
    ayar.IadeCocuk1Orani = 0.075;
    ayar.IadeCocuk2Orani = 0.075;
    ayar.IadeCocuk3Orani = 0.1;
    ayar.IadeOranSiniri = 0;
    TPersonListeleri l;
    l.Ayarlar = ayar;
    TPerson w(nullptr, db(), islemTarihi, QStringLiteral("Okul"), l);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Sayfalar()->setCurrentIndex(3);
    EXPECT_EQ(w.Sayfalar()->tabText(3), QStringLiteral("Vergi Matrahları"));
    EXPECT_EQ(w.MatrahAyi()->currentText(), QStringLiteral("Şubat"));
    EXPECT_DOUBLE_EQ(alanSayisi(w.VergiAlani("AylikMatrahi")), 28075.50);
    EXPECT_DOUBLE_EQ(alanSayisi(w.VergiAlani("ToplamMatrah")), 56151.00);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(w.VergiAlani("ToplamMatrah"))->isReadOnly());
    Snapshot(&w, QStringLiteral("person-matrahlar"));

    // January with a day-based base added by hand: January's and February's
    // totals follow when the field is left, and are stored by "Kaydet".
    w.MatrahAyi()->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(alanSayisi(w.VergiAlani("ToplamMatrah")), 28075.50);
    alanaYaz(w.VergiAlani("GunlukMatrahi"), "1000");
    QTest::keyClick(w.VergiAlani("GunlukMatrahi"), Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(alanSayisi(w.VergiAlani("ToplamMatrah")), 29075.50);
    w.Komut("Kaydet")->trigger();
    const QSqlRecord m = satir(QStringLiteral("Matrah"), {{"KayitNo", 1}});
    EXPECT_DOUBLE_EQ(m.value("ToplamMatrah1").toDouble(), 29075.50);
    EXPECT_DOUBLE_EQ(m.value("ToplamMatrah2").toDouble(), 57151.00);
    EXPECT_DOUBLE_EQ(m.value("ToplamMatrah12").toDouble(), 57151.00);  // later months carry the total
    // The chooser returns to the processing month when the person is shown again.
    EXPECT_EQ(w.MatrahAyi()->currentText(), QStringLiteral("Şubat"));

    // The refund page: the rate is recalculated on the save.
    w.Sayfalar()->setCurrentIndex(4);
    Snapshot(&w, QStringLiteral("person-iade"));
    auto *es = qobject_cast<QCheckBox *>(w.VergiAlani("EsIndirimiVar"));
    es->click();
    alanaYaz(w.VergiAlani("CocukSayisi"), "2");
    w.Komut("Kaydet")->trigger();
    const QSqlRecord r = satir(QStringLiteral("VergiIade"), {{"KayitNo", 1}});
    ASSERT_FALSE(r.isEmpty());
    EXPECT_DOUBLE_EQ(r.value("IadeOrani").toDouble(), 0.75);
    EXPECT_TRUE(r.value("GvIadesiVar").toBool());
}

TEST_P(TaxBasePageTest, CalculateAndShowRunsATrialForThePersonAndHandsItToTheReport) {
    tarih(2026, 1, 31);
    TPersonListeleri l;
    l.Ayarlar = ayar;
    TPerson w(nullptr, db(), islemTarihi, QStringLiteral("Okul"), l);
    w.HesapModulu = module.get();
    TListeSinirlari gecerli;
    w.GecerliSecim = &gecerli;
    QList<TListeSinirlari> gosterilen;
    w.BordroGoster = [&](QWidget *, const TListeSinirlari &s) { gosterilen << s; };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    alanaYaz(w.Alan("Ikramiye"), "0");  // an unsaved change is stored first
    w.Komut("HesaplaGoster")->trigger();
    ASSERT_EQ(gosterilen.size(), 1);
    EXPECT_EQ(gosterilen[0].IlkKayitNo, 1);
    EXPECT_EQ(gosterilen[0].SonKayitNo, 1);
    EXPECT_EQ(gosterilen[0].ListeTipi, ListeTipiDeneme);
    EXPECT_EQ(gosterilen[0].IslemTipi, IslemTipiAylik);
    EXPECT_EQ(gosterilen[0].KadroTipi, KadroTipiSozIsci);
    // The trial's selection is now the program's current one.
    EXPECT_EQ(gecerli, gosterilen[0]);
    EXPECT_EQ(sayi(QStringLiteral("xListeSor")), 1);
    EXPECT_TUTAR(defter(1, IslemTipiAylik, 1, true), "NetOdenen", 28075.50);
    // A trial: neither the ledger nor the tax bases change.
    EXPECT_EQ(sayi(QStringLiteral("Defter")), 0);
    EXPECT_EQ(sayi(QStringLiteral("Matrah")), 0);
    EXPECT_EQ(satir(QStringLiteral("Person"), {{"KayitNo", 1}}).value("Ikramiye").toDouble(), 0.0);
    EXPECT_FALSE(satir(QStringLiteral("Person"), {{"KayitNo", 1}}).value("Ikramiye").isNull());

    // From the timesheet page the wage payment is calculated.
    w.Sayfalar()->setCurrentWidget(w.PuantajSayfasi());
    w.Komut("HesaplaGoster")->trigger();
    ASSERT_EQ(gosterilen.size(), 2);
    EXPECT_EQ(gosterilen[1].IslemTipi, IslemTipiUcret);
}

VELKORA_ON_BOTH_ENGINES(TaxBasePageTest);

}  // namespace
