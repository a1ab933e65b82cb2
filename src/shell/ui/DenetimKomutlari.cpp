/*
 * Gives the main window its check, comparison and chart commands, each of which first needs an
 * open year, that is, a module whose year folder has a database name. denetle runs the check under
 * a wait cursor and turns an EdbError into a warning and nullopt. pencere shows the findings and
 * reports whether the window was accepted.
 */
#include "shell/ui/DenetimKomutlari.h"

#include <QApplication>
#include <QMessageBox>

#include "components/Globals.h"
#include "components/Turler.h"
#include "params/ParamSet.h"
#include "records/HesapOnDenetimi.h"
#include "reports/AyKarsilastirma.h"
#include "reports/OnDenetimRaporu.h"
#include "reports/YilToplamlari.h"
#include "reports/ui/RaporOnizleme.h"
#include "reports/ui/fAyKarsilastirma.h"
#include "reports/ui/fOnDenetim.h"
#include "reports/ui/fYilGrafikleri.h"
#include "shell/ui/PersonelPenceresi.h"
#include "shell/ui/ShellHooks.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
bool yilAcik(QWidget *parent) {
    // A missing module and an empty database name both count as no open year.
    if (EdbModule && !EdbModule->DBYearDir.DatabaseName().isEmpty()) return true;
    QMessageBox::warning(parent, QStringLiteral("Dikkat"), QStringLiteral("Önce kurum ve tarih seçilmelidir."));
    return false;
}

// nullopt (said) when the check could not read or put back the tables.
std::optional<QList<TDenetimBulgusu>> denetle(QWidget *parent, const TListeSinirlari &s) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        THesapOnDenetimi d(*EdbModule, ParamSetGetir().Ayarlar(), Globals::IslemTarihi.date(), s);
        QList<TDenetimBulgusu> b = d.Denetle();
        // The cursor is restored on both paths before any message box appears.
        QApplication::restoreOverrideCursor();
        return b;
    } catch (const EdbError &e) {
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(parent, QStringLiteral("Dikkat"),
                             QStringLiteral("Hesaplama öncesi denetim yapılamadı:\n%1").arg(e.Message));
        return std::nullopt;
    }
}

bool pencere(QWidget *parent, const QList<TDenetimBulgusu> &b, const TListeSinirlari &s, bool hesaplamaOncesi) {
    TOnDenetimPenceresi w(
        parent, b, hesaplamaOncesi,
        OnDenetimVerisi(b, ParamSetGetir().Ayarlar().KurumunAdi, Globals::IslemTarihi.date(), s.IslemTipi), RaporOnizle,
        PersoneleGit);
    // Before a run, accepting this window is the answer to go on.
    return w.exec() == QDialog::Accepted;
}
}  // namespace

bool HesapOncesiDenetim(QWidget *parent, const TListeSinirlari &sinirlar) {
    // With no open year the run is not held up: true, without a warning.
    if (!EdbModule || EdbModule->DBYearDir.DatabaseName().isEmpty()) return true;
    const std::optional<QList<TDenetimBulgusu>> b = denetle(parent, sinirlar);
    if (!b) {
        // A check that failed leaves the choice to the user.
        return QMessageBox::question(parent, QStringLiteral("Onay"), QStringLiteral("Hesaplamaya devam edilsin mi?")) ==
               QMessageBox::Yes;
    }
    // With no findings the run goes on without showing a window.
    if (b->isEmpty()) return true;
    return pencere(parent, *b, sinirlar, true);
}

void OnDenetimGoster(QWidget *parent) {
    if (!yilAcik(parent)) return;
    TListeSinirlari s = ListeSinirlari;
    const std::optional<QList<TDenetimBulgusu>> b = denetle(parent, s);
    // The on-demand result is ignored, and the window is shown even for an empty list.
    if (b) pencere(parent, *b, s, false);
}

void AyKarsilastirmaGoster(QWidget *parent) {
    if (!yilAcik(parent)) return;
    TRaporSablonu sablon;
    QString hata;
    // The template is read from the program's data folder; a failure shows the reader's own
    // message.
    if (!SablonOku(Globals::PrgDataDir + QLatin1String(AyKarsilastirmaSablonu), sablon, hata)) {
        QMessageBox::warning(parent, QStringLiteral("Dikkat"), hata);
        return;
    }
    const QDate t = Globals::IslemTarihi.date();
    TAyKarsilastirmaPenceresi w(parent, EdbModule->DBYearDir, t.month(), ListeSinirlari.IslemTipi, sablon,
                                ParamSetGetir().Ayarlar().KurumunAdi, t.year(), RaporOnizle);
    w.exec();
}

void YilGrafikleriGoster(QWidget *parent) {
    if (!yilAcik(parent)) return;
    QList<TAyToplami> t;
    try {
        // The totals are read before the window opens, so a read error stops the command with a
        // warning.
        t = YilToplamlari(EdbModule->DBYearDir);
    } catch (const EdbError &e) {
        QMessageBox::warning(parent, QStringLiteral("Dikkat"),
                             QStringLiteral("Yıl toplamları okunamadı:\n%1").arg(e.Message));
        return;
    }
    TYilGrafikleriPenceresi w(parent, t, Globals::IslemTarihi.date().year(), ParamSetGetir().Ayarlar().KurumunAdi);
    w.exec();
}
