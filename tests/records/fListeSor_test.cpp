// The selection window and its companion list driven as a clerk does, on
// both engines, offscreen.
#include "records/ui/fListeSor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>

#include "../common/TestEnv.h"
#include "WindowDriver.h"
#include "components/Globals.h"
#include "records/ui/ListeSorKayitListesi.h"
#include "records/ui/fKayitSec.h"
#include "reports/ui/fOnDenetim.h"
#include "shell/InstitutionChoice.h"
#include "shell/ui/AnaForm.h"
#include "shell/ui/ShellHooks.h"
#include "storage/EdbTables.h"

namespace {

struct Kisi {
    int KayitNo, KayitTipi, KadroTipi, SigortaTipi;
    const char *PerAdi, *Soyadi;
};

// Numbers out of name order; 12 is out of processing.
const Kisi kKisiler[] = {
    {3, 1, 0, 0, "Zeynep", "Acar"},  {300, 1, 1, 0, "Ali", "Çelik"}, {7, 1, 0, 1, "Cem", "Cengiz"},
    {512, 1, 2, 2, "İpek", "Demir"}, {12, 0, 0, 0, "Oya", "Bulut"},  {256, 1, 0, 0, "Işık", "Irmak"},
    {40, 1, 5, 0, "Şule", "Şahin"},
};

class ListeSorWindowTest : public YearTest {
protected:
    ListeSorWindowTest() : YearTest(2024) {}
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        insertPersons(db());
    }
    static void insertPersons(TEdbDatabase &d) {
        for (const Kisi &k : kKisiler)
            d.Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, SigortaTipi, PerAdi, Soyadi, "
                                  "UcrGosTipi) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                   {k.KayitNo, k.KayitTipi, k.KadroTipi, k.SigortaTipi, QString::fromUtf8(k.PerAdi),
                    QString::fromUtf8(k.Soyadi)});
    }

    // The program's current selection the window starts from.
    TListeSinirlari gecerli{0, 0, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};

    std::unique_ptr<TListeSor> open(bool bordro) {
        auto w = std::make_unique<TListeSor>(db(), gecerli, QDate(2024, 3, 15));
        if (bordro) w->BordroHesaplamaIcin();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    QList<std::pair<int, bool>> stored(const QString &table) {
        QList<std::pair<int, bool>> rows;
        QSqlQuery q = db().Exec(QStringLiteral("SELECT KayitNo, Selected FROM ") + Q(table));
        while (q.next()) rows.append({q.value(0).toInt(), q.value(1).toBool()});
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The companion list as (number, mark) in its order, read from the view.
    static QList<std::pair<int, bool>> shown(TKayitSec *k) {
        QList<std::pair<int, bool>> rows;
        QAbstractItemModel *m = k->View()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows.append(
                {m->index(r, 0).data().toInt(), m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked});
        return rows;
    }
};

TEST_P(ListeSorWindowTest, ClerkBuildsANewListByRangeAndTypesAndMarksWithKeys) {
    auto w = open(true);
    EXPECT_EQ(w->windowTitle(), "Liste Sınırlama");
    EXPECT_EQ(w->TarihLabel()->text(), "15.03.2024");
    EXPECT_TRUE(w->ListeTipiBox()->isChecked());
    EXPECT_EQ(w->BordroTuruCombo()->currentText(), "Aylık Ücret");
    EXPECT_EQ(w->KadroTuruCombo()->currentText(), "Hepsi");
    EXPECT_EQ(w->SigortaTuruCombo()->count(), 4);
    EXPECT_EQ(w->SiralamaCombo()->currentText(), "Kayıt No");
    EXPECT_EQ(w->TamamButton()->text(), "&Tamam");
    EXPECT_EQ(w->VazgecButton()->text(), "&Vazgec");
    // Range 0 to 0: every active person, both ends on the first and the last.
    EXPECT_EQ(w->IlkKayitEdit()->text(), "3");
    EXPECT_EQ(w->IlkAdiEdit()->text(), "Zeynep Acar");
    EXPECT_EQ(w->SonKayitEdit()->text(), "512");
    EXPECT_EQ(w->SonAdiEdit()->text(), "İpek Demir");

    // Sorted by surname the range runs alphabetically from Cengiz to Demir.
    w->SiralamaCombo()->setCurrentIndex(1);
    TypeOver(w->IlkKayitEdit(), "7");
    EXPECT_EQ(w->IlkAdiEdit()->text(), "Cem Cengiz");
    // A number typed and left (not entered) counts too; an unknown one falls
    // back to the last listed person.
    w->SonKayitEdit()->setFocus();
    w->SonKayitEdit()->selectAll();
    TypeText(w->SonKayitEdit(), "9999");
    w->IlkKayitEdit()->setFocus();
    EXPECT_EQ(w->SonKayitEdit()->text(), "40");
    EXPECT_EQ(w->SonAdiEdit()->text(), "Şule Şahin");
    TypeOver(w->SonKayitEdit(), "512");
    // The marks follow a new range only when the list is built anew.
    TKayitSec *k = w->KayitSecWindow();
    k->YeniListeButton()->click();
    const QList<std::pair<int, bool>> byName = {{3, false},  {7, true},    {300, true},
                                                {512, true}, {256, false}, {40, false}};
    EXPECT_EQ(shown(k), byName);
    EXPECT_EQ(w->IlkKayitEdit()->text(), "7");
    EXPECT_EQ(w->SonKayitEdit()->text(), "512");

    // Post type "Sözleş.Memur" only: a reload with the persons of that type;
    // the last person is not among them, so the last row takes the end.
    w->KadroTuruCombo()->setCurrentIndex(0);
    EXPECT_EQ(k->View()->model()->rowCount(), 3);
    EXPECT_EQ(w->SonAdiEdit()->text(), "Işık Irmak");

    // The companion list: keys and buttons.
    w->KadroTuruCombo()->setCurrentIndex(KadroTipiHepsi);
    bool checked = false;
    OnModal([&](QWidget *m) {
        if (m != k) return false;
        checked = true;
        EXPECT_EQ(k->windowTitle(), "Kayıt Seçimi");
        QTableView *v = k->View();
        QStringList titles;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            titles << v->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, QStringList({"No", "Adı Soyadı", "Kadro Türü", "Sig.Türü"}));
        EXPECT_EQ(v->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_TRUE(v->showGrid());
        EXPECT_EQ(v->model()->index(1, 1).data().toString(), "Cem Cengiz");
        EXPECT_EQ(v->model()->index(1, 2).data().toString(), "Sözleş.Memur");
        EXPECT_EQ(v->model()->index(1, 3).data().toString(), "Emekli");
        k->HicbiriButton()->click();
        QTest::keyClick(v, Qt::Key_Space);  // first row (Acar) on
        QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Space);  // third row (Çelik) on
        QTest::keyClick(v, Qt::Key_Space);  // and off again
        QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Space);  // fourth row (Demir) on
        // A click on a row toggles its mark.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(5, 1)).center());
        QTest::keyClick(v, Qt::Key_Return);
        return true;
    });
    w->ListeButton()->click();
    EXPECT_TRUE(checked);
    const QList<std::pair<int, bool>> marked = {{3, true},   {7, false},   {300, false},
                                                {512, true}, {256, false}, {40, true}};
    EXPECT_EQ(shown(k), marked);

    w->BordroTuruCombo()->setCurrentIndex(4);
    // Alt+T and Alt+V reach the two buttons.
    EXPECT_EQ(w->TamamButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_T));
    EXPECT_EQ(w->VazgecButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_V));
    w->TamamButton()->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(stored("ListeSor"), (QList<std::pair<int, bool>>{
                                      {3, true}, {7, false}, {40, true}, {256, false}, {300, false}, {512, true}}));
    const TListeSinirlari onaylanan = w->Onaylanan();
    EXPECT_EQ(onaylanan.IslemTipi, IslemTipiUcret);
    EXPECT_EQ(onaylanan.IndexNo, 1);
    EXPECT_EQ(onaylanan.IlkKayitNo, 7);
    EXPECT_EQ(onaylanan.SonKayitNo, 256);
    // The payroll command's start stores the selection with the list.
    EXPECT_EQ(LoadRanges(db()), onaylanan);

    // Opened again from that selection, the window shows the stored list with its marks.
    gecerli = onaylanan;
    auto again = open(false);
    EXPECT_EQ(again->SiralamaCombo()->currentIndex(), 1);
    EXPECT_EQ(again->BordroTuruCombo()->currentIndex(), 4);
    EXPECT_EQ(shown(again->KayitSecWindow()), marked);
    // "Yeni Liste" builds it anew from the stored range, "Eski Liste" reads it back.
    again->KayitSecWindow()->YeniListeButton()->click();
    const QList<std::pair<int, bool>> rebuilt = {{3, false},  {7, true},   {300, true},
                                                 {512, true}, {256, true}, {40, false}};
    EXPECT_EQ(shown(again->KayitSecWindow()), rebuilt);
    again->KayitSecWindow()->EskiListeButton()->click();
    EXPECT_EQ(shown(again->KayitSecWindow()), marked);
    // Escape leaves everything as it was.
    again->KayitSecWindow()->HepsiButton()->click();
    QTest::keyClick(again.get(), Qt::Key_Escape);
    EXPECT_EQ(again->result(), QDialog::Rejected);
    const auto after = stored("ListeSor");
    EXPECT_EQ(after.size(), 6);
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](auto &r) { return r.second; }), 3);
}

TEST_P(ListeSorWindowTest, TitleClicksSortTheCompanionListAndTheSameTitleAgainDescending) {
    auto w = open(true);
    TKayitSec *k = w->KayitSecWindow();
    QHeaderView *h = k->View()->horizontalHeader();
    const auto numbers = [&] {
        QList<int> l;
        for (const auto &[no, mark] : shown(k)) l << no;
        return l;
    };
    emit h->sectionClicked(1);
    EXPECT_EQ(numbers(), (QList<int>{300, 7, 256, 512, 40, 3}));
    emit h->sectionClicked(1);
    EXPECT_EQ(numbers(), (QList<int>{3, 40, 512, 256, 7, 300}));
    emit h->sectionClicked(0);
    EXPECT_EQ(numbers(), (QList<int>{3, 7, 40, 256, 300, 512}));
}

TEST_P(ListeSorWindowTest, TrialListLeavesThePermanentListAndRangesAlone) {
    db().Exec(QStringLiteral("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (3, TRUE)"));
    SaveRanges(db(), gecerli);
    auto w = open(true);
    w->ListeTipiBox()->click();  // untick: a trial
    w->BordroTuruCombo()->setCurrentIndex(5);
    w->KayitSecWindow()->HicbiriButton()->click();
    w->TamamButton()->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(stored("ListeSor"), (QList<std::pair<int, bool>>{{3, true}}));
    EXPECT_EQ(stored("xListeSor").size(), 6);
    EXPECT_EQ(w->Onaylanan().ListeTipi, ListeTipiDeneme);
    EXPECT_EQ(LoadRanges(db()), gecerli);
}

TEST_P(ListeSorWindowTest, FailedSaveKeepsTheWindowOpenAndChangesNothing) {
    db().Exec(QStringLiteral("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (3, TRUE), (7, FALSE)"));
    SaveRanges(db(), gecerli);
    auto w = open(true);
    w->BordroTuruCombo()->setCurrentIndex(3);
    db().Exec(QStringLiteral("ALTER TABLE \"Ranges\" RENAME TO \"Gecici\""));
    QString seen;
    AnswerMessage(QStringLiteral("Liste kaydedilemedi"), QMessageBox::Ok, &seen);
    w->TamamButton()->click();
    EXPECT_TRUE(seen.contains("kayıtlı liste ve seçim değiştirilmedi")) << seen.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Onaylanan(), gecerli);
    db().Exec(QStringLiteral("ALTER TABLE \"Gecici\" RENAME TO \"Ranges\""));
    EXPECT_EQ(stored("ListeSor"), (QList<std::pair<int, bool>>{{3, true}, {7, false}}));
    EXPECT_EQ(LoadRanges(db()), gecerli);
    // Once the tables take it, the same "Tamam" stores it.
    w->TamamButton()->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(stored("ListeSor").size(), 6);
    EXPECT_EQ(w->Onaylanan().IslemTipi, IslemTipiFark);
}

TEST_P(ListeSorWindowTest, RecordListPicksARangeEndByName) {
    auto w = open(true);
    w->IlkKayitEdit()->setFocus();
    w->IlkKayitEdit()->setText("300");
    QTest::mouseDClick(w->IlkKayitEdit(), Qt::LeftButton);
    TListeSorKayitListesi *r = w->KayitListesi();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Showing());
    EXPECT_EQ(r->Window()->windowTitle(), "Kayıt Listesi");
    QTableView *g = r->Grid();
    // Positioned on the typed number.
    EXPECT_EQ(g->currentIndex().data().toString(), "Ali");
    TypeText(r->Filter1Edit(), "ış");
    ASSERT_EQ(g->model()->rowCount(), 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
    EXPECT_EQ(w->IlkKayitEdit()->text(), "256");
    EXPECT_EQ(w->IlkAdiEdit()->text(), "Işık Irmak");
    // The companion list keeps its persons and marks.
    EXPECT_EQ(w->KayitSecWindow()->View()->model()->rowCount(), 6);
    Snapshot(r->Window(), "KayitListesi");

    // A title click empties the filters and orders by that column.
    emit g->horizontalHeader()->sectionClicked(1);
    EXPECT_TRUE(r->Filter1Edit()->text().isEmpty());
    QStringList soyadlari;
    for (int i = 0; i < g->model()->rowCount(); ++i) soyadlari << g->model()->index(i, 1).data().toString();
    EXPECT_EQ(soyadlari, QStringList({"Acar", "Cengiz", "Çelik", "Demir", "Irmak", "Şahin"}));

    // The last person by surname, chosen with a double click, which closes the list.
    QTest::mouseDClick(w->SonKayitEdit(), Qt::LeftButton);
    TypeText(r->Filter2Edit(), "çe");
    ASSERT_EQ(g->model()->rowCount(), 1);
    const QPoint at = g->visualRect(g->model()->index(0, 0)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w->SonKayitEdit()->text(), "300");
    EXPECT_EQ(w->SonAdiEdit()->text(), "Ali Çelik");
    EXPECT_FALSE(r->Showing());
    EXPECT_EQ(w->IlkKayitEdit()->text(), "256");

    // Closing the selection window closes the list.
    QTest::mouseDClick(w->IlkKayitEdit(), Qt::LeftButton);
    EXPECT_TRUE(r->Showing());
    w->VazgecButton()->click();
    EXPECT_FALSE(r->Showing());
}

// With a list of twenty the clerk reads every caption and column whole.
TEST_P(ListeSorWindowTest, CaptionsAndColumnsAreNotCut) {
    const char *const adlar[] = {"Abdurrahman", "Gülşen", "Çağatay", "Ümmügülsüm", "Şükrü", "Özgür", "İsmail"};
    const char *const soyadlar[] = {"Karaosmanoğlu", "Yıldırım", "Öztürkmen", "Çakıroğlu"};
    for (int i = 0; i < 14; ++i)
        db().Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, SigortaTipi, PerAdi, Soyadi) "
                                 "VALUES (?, 1, ?, ?, ?, ?)"),
                  {1000 + i, i % 6, i % 3, QString::fromUtf8(adlar[i % 7]), QString::fromUtf8(soyadlar[i % 4])});
    auto w = open(true);
    w->KadroTuruCombo()->setCurrentIndex(1);  // the longest post type name shown
    w->KadroTuruCombo()->setCurrentIndex(KadroTipiHepsi);
    TypeOver(w->IlkKayitEdit(), "1000");
    for (QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isVisible() || qobject_cast<QLineEdit *>(c) || qobject_cast<QTableView *>(c)) continue;
        if (c->window() != w.get()) continue;
        EXPECT_GE(c->width(), c->sizeHint().width())
            << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
    EXPECT_GE(w->IlkAdiEdit()->width(), w->IlkAdiEdit()->fontMetrics().horizontalAdvance(w->IlkAdiEdit()->text()));
    Snapshot(w.get(), "ListeSinirlama");

    TKayitSec *k = w->KayitSecWindow();
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(k));
    QTableView *v = k->View();
    ASSERT_EQ(v->model()->rowCount(), 20);
    for (int c = 0; c < v->model()->columnCount(); ++c) {
        const QString title = v->model()->headerData(c, Qt::Horizontal).toString();
        const int need = qMax(static_cast<QAbstractItemView *>(v)->sizeHintForColumn(c),
                              v->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 12);
        EXPECT_GE(v->columnWidth(c), need) << "column " << c;
    }
    for (QPushButton *b : k->findChildren<QPushButton *>()) EXPECT_GE(b->width(), b->sizeHint().width());
    Snapshot(k, "KayitSecimi");
    k->accept();
}

// The payroll command of the main window, through the real selection window
// answered with OK: the run calculates exactly the persons left marked.
TEST_P(ListeSorWindowTest, PayrollCommandCalculatesTheSelectedPersons) {
    auto form = std::make_unique<TAnaForm>();
    form->AutoChoiceOnShow = false;
    form->show();
    const auto choice = InstitutionChoice::Apply("Okul", QDate(2026, 1, 31));
    ASSERT_TRUE(choice.Ok()) << choice.Errors.join("; ").toStdString();
    TEdbDatabase &year = module->DBYearDir;
    insertPersons(year);
    year.Exec("UPDATE \"Person\" SET KadroTipi = 1");
    // A selection of another kind is stored; the command starts anew all the same.
    ListeSinirlari =
        TListeSinirlari{300, 300, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiSozPerson, SigortaTipiNormal};
    SaveRanges(year, ListeSinirlari);
    const auto savedReport = ShellHooks::ShowReport;
    QStringList reports;
    ShellHooks::ShowReport = [&](QWidget *, const QString &op, const std::optional<TListeSinirlari> &) {
        reports << op;
    };

    bool answered = false;
    OnModal([&](QWidget *m) {
        auto *w = qobject_cast<TListeSor *>(m);
        if (!w) return false;
        answered = true;
        // Every active person of the stored post and insurance types ("Normal").
        EXPECT_EQ(w->KadroTuruCombo()->currentIndex(), 1);
        EXPECT_EQ(w->KayitSecWindow()->View()->model()->rowCount(), 4);
        EXPECT_EQ(w->IlkKayitEdit()->text(), "3");
        TypeOver(w->IlkKayitEdit(), "40");
        TypeOver(w->SonKayitEdit(), "256");
        w->KayitSecWindow()->YeniListeButton()->click();
        w->TamamButton()->click();
        return true;
    });
    // The check before the run: the persons have no bank account or
    // identity number; the clerk goes on.
    bool checked = false;
    OnModal([&](QWidget *m) {
        auto *c = qobject_cast<TOnDenetimPenceresi *>(m);
        if (!c) return false;
        checked = true;
        EXPECT_GT(c->Tablo()->rowCount(), 0);
        c->DevamButonu()->click();
        return true;
    });
    form->Action("BordroHesaplama1")->trigger();
    ShellHooks::ShowReport = savedReport;
    EXPECT_TRUE(answered);
    EXPECT_TRUE(checked);

    QList<int> calculated;
    QSqlQuery q = year.Exec("SELECT DISTINCT KayitNo FROM \"Defter\" ORDER BY KayitNo");
    while (q.next()) calculated << q.value(0).toInt();
    EXPECT_EQ(calculated, (QList<int>{40, 256}));
    EXPECT_EQ(reports, QStringList{"Set_UcretBordrosu"});
    const TListeSinirlari kayitli = LoadRanges(year);
    EXPECT_EQ(kayitli.IlkKayitNo, 40);
    EXPECT_EQ(kayitli.SonKayitNo, 256);
    EXPECT_EQ(kayitli.IslemTipi, IslemTipiAylik);
    EXPECT_EQ(ListeSinirlari, kayitli);
}

VELKORA_ON_BOTH_ENGINES(ListeSorWindowTest);

}  // namespace
