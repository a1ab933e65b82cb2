// The main window's commands for checking a run and for the cash schedule.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

#include "TestEnv.h"
#include "WindowDriver.h"
#include "components/Globals.h"
#include "records/ui/fHesapGoster.h"
#include "reports/ui/fNakit.h"
#include "reports/ui/fOnDenetim.h"
#include "shell/InstitutionChoice.h"
#include "shell/ui/AnaForm.h"
#include "shell/ui/ShellHooks.h"
#include "storage/EdbTables.h"

namespace {
// Captures the selection hook when the fixture is built and restores it in TearDown, and clears
// the report hook, so a test that nulls or replaces them leaves nothing behind for the next test.
class AnaFormHesapTest : public EngineTest {
protected:
    void TearDown() override {
        ShellHooks::ShowSelection = savedSelection;
        ShellHooks::ShowReport = nullptr;
        EngineTest::TearDown();
    }
    decltype(ShellHooks::ShowSelection) savedSelection = ShellHooks::ShowSelection;
};
// TEST_P cases run only through an instantiation; this registration gives the fixture's cases
// their parameters.
VELKORA_ON_BOTH_ENGINES(AnaFormHesapTest);
}  // namespace

TEST_P(AnaFormHesapTest, TheRunIsShownForTheStoredSelectionAndThePaymentOrderPrints) {
    // With the selection hook cleared, the commands below work on the ranges saved in the year
    // database instead of a hooked answer.
    ShellHooks::ShowSelection = nullptr;
    TAnaForm form;
    // Turned off so that show() does not open the institution-and-date dialog; the institution is
    // applied directly below.
    form.AutoChoiceOnShow = false;
    form.show();
    // The date gives month 1, which the NakitTop query at the end filters on with IslemAyi = 1.
    const auto r = InstitutionChoice::Apply("Okul", QDate(2026, 1, 31));
    ASSERT_TRUE(r.Ok()) << r.Errors.join("; ").toStdString();
    TEdbDatabase &db = module->DBYearDir;
    db.Exec(
        "INSERT INTO \"Person\" (KayitNo, KadroTipi, SigortaTipi, PerAdi, Soyadi, UcrGosTipi) VALUES "
        "(1, 1, 0, 'Gül', 'Şahin', 0)");
    db.Exec("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (1, TRUE)");
    // Record numbers 1 to 1, a permanent list and a monthly run; SaveRanges stores them so the run
    // and the cash schedule read the same selection.
    ListeSinirlari = TListeSinirlari{1, 1, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};
    SaveRanges(db, ListeSinirlari);
    QStringList reports;
    // Records each report operation name instead of showing the report, so the order of reports
    // can be compared at the end.
    ShellHooks::ShowReport = [&](QWidget *, const QString &op, const std::optional<TListeSinirlari> &) {
        reports << op;
    };
    // The check before the run finds the missing account and identity
    // number; the clerk goes on.
    OnModal([](QWidget *m) {
        auto *c = qobject_cast<TOnDenetimPenceresi *>(m);
        if (!c) return false;
        c->DevamButonu()->click();
        return true;
    });
    // The handler must be registered before the trigger, because the check window is modal and
    // opens inside this call.
    form.Action("BordroHesaplama1")->trigger();

    QString baslik, sayi;
    OnModal([&](QWidget *w) {
        auto *h = qobject_cast<THesapGoster *>(w);
        if (!h) return false;
        baslik = h->windowTitle();
        sayi = h->SayiLabel()->text();
        // Queued so that the dialog closes after the handler has returned, through its own event
        // loop.
        QMetaObject::invokeMethod(h, "reject", Qt::QueuedConnection);
        return true;
    });
    form.Action("HesapGosterDuzelt1")->trigger();
    EXPECT_EQ(baslik, QStringLiteral("Hesap Göster / Düzelt  <Aylık Ücret>"));
    EXPECT_EQ(sayi, QStringLiteral("Kayıt Sayısı: 1"));

    bool nakit = false;
    OnModal([&](QWidget *w) {
        auto *n = qobject_cast<TNakit *>(w);
        if (!n) return false;
        nakit = true;
        // Kaydet runs before FormuGoster; the expected list below has Set_NakitFisi after the
        // payroll report.
        n->Kaydet();
        n->FormuGoster();
        QMetaObject::invokeMethod(n, "reject", Qt::QueuedConnection);
        return true;
    });
    form.Action("NakitCizelgesi1")->trigger();
    EXPECT_TRUE(nakit);
    // The payroll comes from the run and the cash voucher from the schedule window, in that order.
    EXPECT_EQ(reports, (QStringList{"Set_UcretBordrosu", "Set_NakitFisi"}));
    // The merge took the run's totals: the amount payable is the run's net pay.
    QSqlQuery net = db.Exec("SELECT NetOdenen FROM \"NakitTop\" WHERE IslemAyi = 1 AND IslemTipi = 2");
    ASSERT_TRUE(net.next());
    // NakitBil is read from the institution database, whereas NakitTop is read from the year
    // database.
    QSqlQuery b = module->DBDataDir.Exec("SELECT Odenecek FROM \"NakitBil\"");
    ASSERT_TRUE(b.next());
    EXPECT_GT(b.value(0).toDouble(), 0);
    EXPECT_DOUBLE_EQ(b.value(0).toDouble(), net.value(0).toDouble());
}
