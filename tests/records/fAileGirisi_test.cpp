#include "records/ui/fAileGirisi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "../engine/HesapOrtami.h"
#include "WindowDriver.h"
#include "components/ui/DBEdit.h"

namespace {

class AileGirisiTest : public HesapTest {
protected:
    void SetUp() override {
        HesapTest::SetUp();
        if (IsSkipped()) return;
        kisi(1, {{"PerAdi", "Ayşe"},
                 {"Soyadi", "Kaya"},
                 {"KimlikNo", "10000000146"},
                 {"BabaAdi", "Hasan"},
                 {"DogumYeri", "Sivas"},
                 {"DogumTarihi", QDate(1980, 4, 2)}});
        kisi(2, {{"PerAdi", "Ali"}, {"Soyadi", "Demir"}});
        kisi(3, {{"PerAdi", "AYDIN"}, {"Soyadi", "Işık"}});
    }
    std::unique_ptr<TAileGirisi> open() {
        auto w = std::make_unique<TAileGirisi>(db(), islemTarihi);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Types into a family cell as a clerk does: select, F2, type, Enter.
    static void typeCell(TAileGirisi &w, int row, int col, const QString &text) {
        QTableView *g = w.AileGrid();
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, col));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_NE(editor, g);
        // The relationship cell's editor is a combo box with a text part;
        // the grid takes Enter from the editor itself.
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (!combo && editor) combo = qobject_cast<QComboBox *>(editor->parentWidget());
        auto *e = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(editor);
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        TypeText(e, text);
        QTest::keyClick(combo ? static_cast<QWidget *>(combo) : e, Qt::Key_Return);
        QTest::qWait(20);
    }
    static QString cell(TAileGirisi &w, int row, int col) {
        return w.AileGrid()->model()->index(row, col).data().toString();
    }
    QSqlRecord aile(int no, int sira) { return satir("Aileler", {{"KayitNo", no}, {"KisiSiraNo", sira}}); }
};

TEST_P(AileGirisiTest, FamilyRowsOfAPersonWithTheirOwnRowFirst) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Aile Bireyleri Girişi");
    // No family rows yet: the person's own row, filled from the record.
    ASSERT_EQ(w->AileGrid()->model()->rowCount(), 1);
    EXPECT_EQ(cell(*w, 0, 0), "1");
    EXPECT_EQ(cell(*w, 0, 1), "Ayşe Kaya");
    EXPECT_EQ(cell(*w, 0, 2), "Kendisi");
    EXPECT_EQ(cell(*w, 0, 3), "10000000146");
    EXPECT_EQ(w->Alan("DogumTarihi")->text(), "02.04.1980");

    // A spouse after it, with an identity number that fails the check:
    // marked in the grid and below it, stored all the same.
    w->AileGrid()->setCurrentIndex(w->AileGrid()->model()->index(0, 1));
    QTest::keyClick(w->AileGrid(), Qt::Key_Down);
    ASSERT_EQ(w->AileGrid()->model()->rowCount(), 2);
    EXPECT_EQ(cell(*w, 1, 0), "2");
    typeCell(*w, 1, 1, "Mehmet Kaya");
    typeCell(*w, 1, 2, "Eşi");
    typeCell(*w, 1, 3, "12345678901");
    EXPECT_TRUE(w->AileGrid()->model()->index(1, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(w->AileGrid()->model()->index(0, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(w->KimlikUyari()->text().isEmpty());
    Snapshot(w.get(), "AileGirisi");

    // Moving to another person stores both rows; that person gets their own.
    w->KisiGrid()->setCurrentIndex(w->KisiGrid()->model()->index(1, 0));
    EXPECT_EQ(aile(1, 1).value("KisiAdi").toString(), "Ayşe Kaya");
    EXPECT_EQ(aile(1, 1).value("BabaAdi").toString(), "Hasan");
    EXPECT_EQ(aile(1, 2).value("KimlikNo").toString(), "12345678901");
    EXPECT_EQ(aile(1, 2).value("Yakinligi").toString(), "Eşi");
    EXPECT_EQ(cell(*w, 0, 1), "Ali Demir");
    w.reset();
    EXPECT_EQ(aile(2, 1).value("Yakinligi").toString(), "Kendisi");

    // A name cleared and stored removes the row.
    w = open();
    typeCell(*w, 1, 1, "");
    w->Action("Guncelle")->trigger();
    EXPECT_TRUE(aile(1, 2).isEmpty());
    EXPECT_EQ(w->AileGrid()->model()->rowCount(), 1);

    // "Kendisi" chosen for another row fills it with the person's data.
    w->AileGrid()->setCurrentIndex(w->AileGrid()->model()->index(0, 1));
    QTest::keyClick(w->AileGrid(), Qt::Key_Down);
    typeCell(*w, 1, 2, "Kendisi");
    EXPECT_EQ(cell(*w, 1, 1), "Ayşe Kaya");
    EXPECT_EQ(w->Alan("DogumYeri")->text(), "Sivas");
}

TEST_P(AileGirisiTest, SearchByTheBeginningOfTheNameInTurkish) {
    auto w = open();
    TypeText(w->AdiArama(), "ay");
    const QAbstractItemModel *m = w->KisiGrid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 1).data().toString(), "Ayşe");
    EXPECT_EQ(m->index(1, 1).data().toString(), "AYDIN");
    TypeText(w->SoyadiArama(), "ı");
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->index(0, 2).data().toString(), "Işık");
    w->SoyadiArama()->clear();
    w->AdiArama()->clear();
    EXPECT_EQ(m->rowCount(), 3);
}

// The referral months: every record with the person's identity number, the
// processing month left out for contract personnel, month 0 as the December
// before, earnings of 0 not counted, and the previous year's database.
TEST_P(AileGirisiTest, ReferralMonthsOfThisAndThePreviousYear) {
    tarih(2024, 3, 31);
    kisi(4, {{"KimlikNo", "10000000146"}, {"KadroTipi", KadroTipiSozPerson}});
    auto defterSatiri = [](TEdbDatabase &d, int no, int islemAyi, int islemTipi, int hesapAyi, int gun, double matrah) {
        d.Exec(
            "INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi, SigGunSayisi, SigKesMatrahi) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {islemAyi, islemTipi, no, hesapAyi, gun, matrah});
    };
    defterSatiri(db(), 1, 1, 0, 0, 30, 1000);  // December before
    defterSatiri(db(), 1, 2, 0, 2, 30, 2000);
    defterSatiri(db(), 4, 2, 0, 2, 10, 500);   // the same person, other record
    defterSatiri(db(), 1, 3, 0, 3, 30, 3000);  // the processing month
    defterSatiri(db(), 1, 1, 3, 1, 5, 0);      // no insured earnings
    defterSatiri(db(), 2, 2, 0, 2, 30, 9999);  // somebody else
    TEdbDatabase onceki{"PreviousYear"};
    module->DatabaseCreate(onceki, "Okul\\2023");
    CreateYearTables(onceki);
    onceki.Exec(
        "INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, PerAdi, Soyadi, KimlikNo) VALUES (7, 1, 0, 'Ayşe', "
        "'Kaya', '10000000146')");
    defterSatiri(onceki, 7, 11, 0, 11, 30, 800);
    defterSatiri(onceki, 7, 12, 0, 12, 30, 900);
    onceki.Close();

    struct Durum {
        int kisi;
        QStringList aylar;  // year/month: days, earnings; latest first
    } const durumlar[] = {
        {1, {"2024/3: 30, 3000", "2024/2: 40, 2500", "2023/12: 60, 1900", "2023/11: 30, 800"}},
        {4, {"2024/2: 40, 2500", "2023/12: 60, 1900", "2023/11: 30, 800"}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.kisi);
        TAileKayitlari a(db(), islemTarihi);
        a.Open();
        a.KisiyeGit(d.kisi == 1 ? 0 : 3);
        a.SevkHazirla(module.get(), "Okul\\2023");
        QStringList aylar;
        QSqlQuery q = db().Exec(TAileKayitlari::OzetSql());
        while (q.next())
            aylar << QString("%1/%2: %3, %4")
                         .arg(q.value("HesapYili").toInt())
                         .arg(q.value("HesapAyi").toInt())
                         .arg(q.value("SigGunSayisi").toInt())
                         .arg(q.value("SigKesMatrahi").toDouble());
        EXPECT_EQ(aylar, d.aylar);
        a.Close();
    }

    // Without the previous year's database only this year counts; the
    // print call gets the relative's template.
    auto w = std::make_unique<TAileGirisi>(db(), islemTarihi, module.get(), "Okul\\2022");
    QString sablon;
    w->OnYazdir = [&](TAileGirisi &, const QString &s, bool tasarim) {
        sablon = s;
        EXPECT_FALSE(tasarim);
    };
    w->Action("Button1")->trigger();
    EXPECT_EQ(sablon, "ViziteKagidi1.fr3");
    EXPECT_EQ(sayi("xPrimler"), 4);  // months 0, 2 (twice) and 3 of this year
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(AileGirisiTest);
