/*
 * Drives the premium document window (TPrimBelgesi) and the pension notice window (TBesBildirimi)
 * through their widgets, as a user would. Hooks for previews, warnings and file dialogs are
 * replaced, so the tests record what would be shown instead of opening dialogs. The first test
 * covers the summary grid, the totals, both printed forms, the refusal of a wrong workplace number
 * and the storing of the workplace row. The second covers the company numbers proposed for the
 * pension export.
 */
#include "exports/ui/fPrimBelgesi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "BildirgeOrtami.h"
#include "exports/ui/fBesBildirimi.h"
#include "reports/draw/RaporCizici.h"

namespace {

// The settings give the names printed on the forms. Screenshots are saved only when
// VELKORA_PENCERE_PNG names a folder.
class PrimBelgesiPencereTest : public BildirgeTest {
protected:
    TListelerAyarlari listeAyarlari() {
        TListelerAyarlari a;
        a.PrgDataDir = homePath() + "PrgData/";
        a.IslemTarihi = islemTarihi;
        a.PrgVerInt = 0x10002;
        a.Secim.IslemTipi = IslemTipiAylik;
        a.Parametreler["IsimlerSec"] = QStringList{"Kurum Adı=Çamlık Ortaokulu", "Kurum Kodu=123", "Kurum Amiri=Gül Ak",
                                                   "Unvanı=Müdür", "Tahakkuk Memuru=Ali Er"};
        return a;
    }
    void ekranGoruntusu(QWidget &w, const QString &ad) {
        const QString klasor = qEnvironmentVariable("VELKORA_PENCERE_PNG");
        if (klasor.isEmpty()) return;
        w.grab().save(klasor + "/" + ad + ".png");
    }
};

// The window lists the summary, computes the totals into its fields,
// prints both forms with its own data sets and refuses wrong data with
// the list of what is wrong.
TEST_P(PrimBelgesiPencereTest, SummaryTotalsFormsAndChecks) {
    // The shipped form templates.
    for (const char *ad : {"PrimBelgesi.vkr", "EksikBelgesi.vkr"}) {
        // The form templates are copied in only when they are not already present.
        if (!QFile::exists(homePath() + "PrgData/" + ad)) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA_SOURCE_DIR "/data/") + ad, homePath() + "PrgData/" + ad));
        }
    }
    QList<std::pair<QString, qsizetype>> onizlenen;
    TRaporVerisi sonVeri;
    // The preview hook records each form's title and row count and keeps the last data set. When
    // the folder variable is set, it also writes the forms as form1.pdf, form2.pdf and so on.
    TPrimBelgesi w(*module, bildirgeAyarlari(), listeAyarlari(),
                   [&](QWidget *, const TRaporSablonu &sablon, const TRaporVerisi &veri, const QString &baslik) {
                       onizlenen.append({baslik, veri.table1.SatirSayisi()});
                       sonVeri = veri;
                       // The printed forms, to be looked at: VELKORA_PENCERE_PNG=folder.
                       const QString klasor = qEnvironmentVariable("VELKORA_PENCERE_PNG");
                       QString hata;
                       if (!klasor.isEmpty()) {
                           EXPECT_TRUE(RaporuPdfYaz(sablon, veri,
                                                    klasor + QStringLiteral("/form%1.pdf").arg(onizlenen.size()), hata))
                               << hata.toStdString();
                       }
                   });
    QStringList uyarilar;
    w.Uyar = [&](QWidget *, const QString &m) { uyarilar << m; };
    QStringList acilan;
    w.DosyaAc = [&](const QString &f) { acilan << f; };
    w.show();
    EXPECT_EQ(w.windowTitle(), "Prim Belgesi");
    // The window opens on its third tab. It lists five kinds of premiums, and each shows the same
    // four people.
    EXPECT_EQ(w.Sayfalar->currentIndex(), 2);
    EXPECT_EQ(w.ComboPrimler->count(), 5);
    EXPECT_EQ(w.ComboPrimler->itemText(0), "Aylık Ücret Primleri");
    EXPECT_EQ(w.Grid->rowCount(), 4);
    w.ComboPrimler->setCurrentIndex(4);
    EXPECT_EQ(w.Grid->rowCount(), 4);
    EXPECT_EQ(w.Grid->item(3, 3)->text(), "5.000,00");

    // Hesapla fills the total fields. Alan returns null for a field the window does not show.
    QTest::mouseClick(w.BtnHesapla, Qt::LeftButton);
    EXPECT_EQ(w.Alan("SigortaliSayisi")->text(), "4");
    EXPECT_EQ(w.Alan("EsasKazanc5")->text(), "71.000,00");
    EXPECT_EQ(w.Alan("PrimTutari5")->text(), "2.130,00");
    EXPECT_EQ(w.Alan("PrimToplami")->text(), "26.375,00");
    EXPECT_EQ(w.Alan("PrimOrani6"), nullptr);  // branch 6 is not shown
    EXPECT_TRUE(uyarilar.isEmpty()) << uyarilar.join("\n").toStdString();
    ekranGoruntusu(w, "PrimBelgesi-Sigortalilar");
    w.Sayfalar->setCurrentIndex(1);
    ekranGoruntusu(w, "PrimBelgesi-Tahakkuk");
    w.Sayfalar->setCurrentIndex(0);
    ekranGoruntusu(w, "PrimBelgesi-Isveren");

    QTest::mouseClick(w.BtnPrimFormu, Qt::LeftButton);
    QTest::mouseClick(w.BtnEksikFormu, Qt::LeftButton);
    // Both forms print all four summary rows, so the data sets come from the window and not from a
    // fresh query.
    ASSERT_EQ(onizlenen.size(), 2) << uyarilar.join("\n").toStdString();
    EXPECT_EQ(onizlenen[0].second, 4);
    EXPECT_EQ(onizlenen[1].second, 4);
    // The forms print the window's summary (bonus base apart) and workplace row.
    EXPECT_DOUBLE_EQ(sonVeri.table1.Deger(3, sonVeri.table1.KolonNo("IkramMatrahi")).toDouble(), 5000);
    EXPECT_EQ(sonVeri.tableX.Deger(0, sonVeri.tableX.KolonNo("IsyeriSiraNo")).toString(), "1234567");

    // A wrong part of the workplace number: nothing is written, nothing opened.
    w.Alan("IsyeriSiraNo")->setText("12345");
    w.DosyaSec = [&](QWidget *, const TPrimBelgesiIslem::TOneri &) { return homePath() + "E-Bildirge.xls"; };
    Globals::SonDosyaAdi = "eski";
    QTest::mouseClick(w.BtnEBildirge, Qt::LeftButton);
    ASSERT_EQ(uyarilar.size(), 1);
    EXPECT_TRUE(uyarilar[0].contains("İşyeri Sıra No")) << uyarilar[0].toStdString();
    EXPECT_TRUE(Globals::SonDosyaAdi.isEmpty());
    EXPECT_TRUE(acilan.isEmpty());
    EXPECT_FALSE(QFile::exists(homePath() + "E-Bildirge.xls"));
    // Closing stores the edited workplace row.
    w.accept();
    TPrimBelgesiIslem p(*module, bildirgeAyarlari());
    p.IsyeriAc();
    EXPECT_EQ(p.Isyeri.value("IsyeriSiraNo").toString(), "12345");
    EXPECT_EQ(p.Isyeri.value("SigortaliSayisi").toInt(), 4);
}

TEST_P(PrimBelgesiPencereTest, PensionWindowProposesCompanyNumbersAndKeepsOpenOnBadNumbers) {
    TBesBildirimi w(*module, homePath() + "PrgData/", islemTarihi);
    QStringList uyarilar;
    w.Uyar = [&](QWidget *, const QString &m) { uyarilar << m; };
    w.show();
    EXPECT_EQ(w.windowTitle(), "BES Üye Bildirimi");
    // The second company in the list proposes its own numbers.
    EXPECT_EQ(w.EditBesKayitNo->text(), "102, 202");
    w.ComboFirmalar->setCurrentIndex(1);
    EXPECT_EQ(w.EditBesKayitNo->text(), "103, 203");
    ekranGoruntusu(w, "BesBildirimi");
    // An entry with words after the number is refused. The window stays open with one warning and
    // the build button disabled, until the entry is a plain list again.
    w.EditBesKayitNo->setText("103 OR 1=1");
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.BtnOlustur->isEnabled());
    ASSERT_EQ(uyarilar.size(), 1);
    // A cancelled save dialog writes nothing and ends the window.
    w.EditBesKayitNo->setText("103, 203");
    EXPECT_TRUE(w.BtnOlustur->isEnabled());
    QString oneri;
    w.DosyaSec = [&](QWidget *, const QString &o) {
        oneri = o;
        return QString();
    };
    Globals::SonDosyaAdi.clear();
    // The dialog suggests ZiraatBES.xlsm. An empty answer closes the window without recording a
    // file.
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);
    EXPECT_EQ(oneri, "ZiraatBES.xlsm");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Globals::SonDosyaAdi.isEmpty());
}

}  // namespace

VELKORA_ON_BOTH_ENGINES(PrimBelgesiPencereTest);
