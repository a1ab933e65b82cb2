// "Ücret Pusulası" of the main window: after a run, the selection's payslips
// in one PDF at the place the clerk chose.
#include "shell/ui/PusulaKomutu.h"

#include <QAction>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TestEnv.h"
#include "WindowDriver.h"
#include "components/Globals.h"
#include "components/Turler.h"
#include "reports/ui/fOnDenetim.h"
#include "shell/InstitutionChoice.h"
#include "shell/ui/AnaForm.h"
#include "shell/ui/ShellHooks.h"
#include "storage/EdbTables.h"

namespace {
class PusulaKomutuTest : public EngineTest {
protected:
    // Restores the selection hook saved at construction and clears the report hook, so other tests
    // see neither of this test's values.
    void TearDown() override {
        ShellHooks::ShowSelection = savedSelection;
        ShellHooks::ShowReport = nullptr;
        EngineTest::TearDown();
    }
    decltype(ShellHooks::ShowSelection) savedSelection = ShellHooks::ShowSelection;
};
VELKORA_ON_BOTH_ENGINES(PusulaKomutuTest);

// Extracts the PDF's text with the pdftotext command, keeping the layout, and waits up to 60
// seconds. If the command cannot run, the result is empty and the text checks below fail.
QString pdfMetni(const QString &pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

TEST_P(PusulaKomutuTest, ThePayslipsOfTheSelectionGoIntoTheFileTheClerkNames) {
    // With no selection hook and AutoChoiceOnShow off, showing the form opens no extra window.
    ShellHooks::ShowSelection = nullptr;
    TAnaForm form;
    form.AutoChoiceOnShow = false;
    form.show();
    // The January 2026 date chosen here recurs in the suggested file name checked below.
    const auto r = InstitutionChoice::Apply("Okul", QDate(2026, 1, 31));
    ASSERT_TRUE(r.Ok()) << r.Errors.join("; ").toStdString();
    TEdbDatabase &db = module->DBYearDir;
    // Two people, both marked as selected in ListeSor, make up the selection the payslips are
    // printed for; record numbers 1 and 2 fix their order in the PDF.
    db.Exec(
        "INSERT INTO \"Person\" (KayitNo, KadroTipi, SigortaTipi, PerAdi, Soyadi, UcrGosTipi) VALUES "
        "(1, 1, 0, 'Gül', 'Şahin', 0), (2, 1, 0, 'Ömer', 'Işık', 1)");
    db.Exec("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (1, TRUE), (2, TRUE)");
    // The global selection limits are set and saved to the database, so the payroll run and the
    // payslip command work on the same two records.
    ListeSinirlari = TListeSinirlari{1, 2, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};
    SaveRanges(db, ListeSinirlari);
    // A no-op report hook keeps the payroll run from showing its report. The modal handler presses
    // Devam on the pre-check window so the run goes ahead.
    ShellHooks::ShowReport = [](QWidget *, const QString &, const std::optional<TListeSinirlari> &) {};
    OnModal([](QWidget *m) {
        auto *c = qobject_cast<TOnDenetimPenceresi *>(m);
        if (!c) return false;
        c->DevamButonu()->click();
        return true;
    });
    // The payroll run comes first, so the payslips have computed amounts to print.
    form.Action("BordroHesaplama1")->trigger();
    QAction *komut = form.Action("UcretPusulasi1");
    ASSERT_TRUE(komut);
    EXPECT_EQ(QString(komut->text()).remove('&'), QStringLiteral("Ücret Pusulası"));

    QTemporaryDir klasor;
    const QString yol = klasor.filePath("pusula.pdf");
    const TListeSinirlari secim = ListeSinirlari;
    QString onerilen, yazilan;
    // The chooser receives the suggested path and returns the one to write; the written path comes
    // back through the last argument.
    EXPECT_TRUE(UcretPusulasiYazdir(
        &form, *module, secim,
        [&](QWidget *, const QString &o) {
            onerilen = o;
            return yol;
        },
        &yazilan));
    EXPECT_EQ(yazilan, yol);
    EXPECT_TRUE(onerilen.endsWith(QStringLiteral("/Ucret Pusulasi 2026-01.pdf"))) << onerilen.toStdString();
    const QString metin = pdfMetni(yol);
    // The PDF holds one payslip heading per person, in record order.
    EXPECT_EQ(metin.count(QStringLiteral("ÜCRET PUSULASI")), 2) << metin.toStdString();
    EXPECT_LT(metin.indexOf(QStringLiteral("Gül Şahin")), metin.indexOf(QStringLiteral("Ömer Işık")));
    // Masking with 0x7777 keeps only the permission bits, so the file must be readable and
    // writable by its owner and by nobody else.
    EXPECT_EQ(QFileInfo(yol).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // Cancelled at the file: nothing written.
    const QString iptal = klasor.filePath("iptal.pdf");
    // An empty path from the chooser counts as cancelling, and the call returns false.
    EXPECT_FALSE(UcretPusulasiYazdir(&form, *module, secim, [](QWidget *, const QString &) { return QString(); }));
    EXPECT_FALSE(QFileInfo::exists(iptal));

    // A kind nobody was paid: said, and no file asked for.
    TListeSinirlari ek = secim;
    ek.IslemTipi = IslemTipiEkOdeme;
    QString mesaj;
    OnModal([&](QWidget *w) {
        auto *m = qobject_cast<QMessageBox *>(w);
        if (!m) return false;
        mesaj = m->text();
        m->accept();
        return true;
    });
    bool soruldu = false;
    // For a payment kind with nobody computed, the call shows a message and returns false before
    // the chooser would be asked.
    EXPECT_FALSE(UcretPusulasiYazdir(&form, *module, ek, [&](QWidget *, const QString &) {
        soruldu = true;
        return iptal;
    }));
    EXPECT_FALSE(soruldu);
    EXPECT_TRUE(mesaj.contains(QStringLiteral("hesaplanmış kimse yok"))) << mesaj.toStdString();
}
