// The parameter window driven offscreen: real cell edits, the live SGK
// recalculation and the settings copied when the window closes.
#include "params/ui/fParam.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "QtPrinters.h"
#include "components/Globals.h"
#include "params/HesapAyarlari.h"
#include "params/ParamHucre.h"
#include "params/ParamSet.h"
#include "params/ui/ValueListEditor.h"

namespace {
// Types a text into a cell the way a clerk does: open the editor, replace
// the text, and press Enter unless `keepOpen`.
void typeInto(TValueListEditor *ed, int row, int column, const QString &text, bool keepOpen = false) {
    ed->setFocus();
    ed->setCurrentCell(row, column);
    ed->editItem(ed->item(row, column));
    QLineEdit *le = nullptr;
    for (QLineEdit *c : ed->viewport()->findChildren<QLineEdit *>())
        if (c->isVisible()) le = c;
    ASSERT_NE(le, nullptr);
    le->selectAll();
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, le, Qt::Key_unknown, QString(c), Qt::NoModifier);
    if (keepOpen) return;
    QTest::keyClick(le, Qt::Key_Return);
    // The view commits and closes the editor through queued calls.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class ParamWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDir = Globals::PrgDataDir;
        Globals::PrgDataDir = dir.path() + "/";
        set.DataFile.LoadFromFile(QStringLiteral(VELKORA_SOURCE_DIR "/data/Mendara.val"));
        QStringList is = set.Liste("IsimlerSec");
        ParamHucre::AdaYaz(is, "Kurum Adı", "Işık Mesleki ve Teknik Anadolu Lisesi");
        set.SetListe("IsimlerSec", is);
        set.UpdateValues();
    }
    void TearDown() override { Globals::PrgDataDir = savedDir; }
    QTemporaryDir dir;
    QString savedDir;
    TParamSet set;
};

TEST_F(ParamWindowTest, LayoutAndToolbar) {
    const QString before = set.SaveToText();
    TParam w(set);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Parametreler  <Işık Mesleki ve Teknik Anadolu Lisesi>");
    QStringList tabs;
    for (int i = 0; i < w.Pages()->count(); ++i) tabs << w.Pages()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Yetkili İsimler", "Katsayılar", "Vergi Oranları", "Göstergeler", "Tazminatlar", "SGK",
                                 "Diğerleri"}));
    EXPECT_EQ(w.Pages()->tabText(w.Pages()->currentIndex()), "Katsayılar");
    const QMap<QString, QString> hints = {{"SecCikis", "Çık ve Geri Dön"},
                                          {"SecKaydet", "Tümünü Kaydet"},
                                          {"SecYenile", "Dosyadan Yenile"},
                                          {"SecGuncelle", "Değerleri Güncelle"},
                                          {"SecVarsayilanYap", "Varsayılan olarak kaydet"},
                                          {"SecDonemselYap", "Dönemlik/Aylik olarak kaydet"}};
    for (auto it = hints.begin(); it != hints.end(); ++it) {
        QAction *a = w.Action(it.key());
        ASSERT_NE(a, nullptr) << it.key().toStdString();
        EXPECT_EQ(a->toolTip(), it.value());
    }
    for (const QString &l : TParamSet::ListeAdlari()) {
        if (l == TParamSet::MemoUnvanlar) continue;
        ASSERT_NE(w.Editor(l), nullptr) << l.toStdString();
        EXPECT_EQ(w.Editor(l)->Strings(), set.Liste(l)) << l.toStdString();
    }
    EXPECT_EQ(w.Editor("OzelKesSec")->horizontalHeaderItem(1)->text(), "Yeni Adı");
    EXPECT_EQ(w.Editor("KatsayilarSec")->horizontalHeaderItem(0)->text(), "Değişken");
    EXPECT_TRUE(w.Editor("YabDilTipiSec")->KeysEditable());
    EXPECT_FALSE(w.Editor("SgkOranlariSec")->KeysEditable());
    EXPECT_EQ(w.MemoUnvanlar()->toPlainText(), set.Liste("MemoUnvanlar").join('\n'));
    w.Pages()->setCurrentIndex(1);
    w.grab().save(QStringLiteral(VELKORA_BINARY_DIR "/param_katsayilar.png"));
    // Showing and closing the window loses nothing.
    w.close();
    EXPECT_EQ(set.SaveToText(), before);
}

// A new ceiling percentage is written back with its amount as soon as the
// cell is left; a new floor recomputes the ceiling and the exemptions.
TEST_F(ParamWindowTest, SgkPageRecalculatesWhileEditing) {
    TParam w(set);
    w.show();
    w.Pages()->setCurrentIndex(5);
    TValueListEditor *sgk = w.Editor("SgkOranlariSec");
    TValueListEditor *muaf = w.Editor("SgkMuafiyetSec");

    typeInto(sgk, 1, 1, "%750");
    EXPECT_EQ(sgk->Value(2), "%750 (247725)");
    EXPECT_EQ(ParamHucre::Metin(set.Liste("SgkOranlariSec"), 2), "%750 (247725)");

    typeInto(sgk, 0, 1, "2558,40");
    EXPECT_EQ(sgk->Value(2), "%750 (19188)");
    EXPECT_DOUBLE_EQ(set.Ayarlar().SigUstSinir, 19188);
    EXPECT_EQ(muaf->Value(1), "511,68");
    EXPECT_EQ(muaf->Value(2), "102,34");
    EXPECT_EQ(muaf->Value(3), "5,12");

    typeInto(muaf, 3, 1, "0,25");  // the family rate alone
    EXPECT_EQ(muaf->Value(1), "639,6");
    EXPECT_EQ(muaf->Value(2), "102,34");

    typeInto(sgk, 1, 1, "19188,00");  // a plain amount stays as typed
    EXPECT_EQ(sgk->Value(2), "19188,00");
    w.grab().save(QStringLiteral(VELKORA_BINARY_DIR "/param_sgk.png"));
}

// The settings change only when the window closes, an open cell edit included.
TEST_F(ParamWindowTest, ClosingCopiesTheSettings) {
    TParam w(set);
    w.show();
    TValueListEditor *k = w.Editor("KatsayilarSec");
    typeInto(k, 0, 1, "1,5");
    EXPECT_DOUBLE_EQ(set.Ayarlar().AylikKatsayi, 1.387871);
    typeInto(k, 6, 1, "0");
    EXPECT_EQ(set.Ayarlar().YuvarlamaHanesi, 0);             // the precision applies at once
    typeInto(w.Editor("OzelPuanlarSec"), 0, 1, "28", true);  // still being edited
    w.MemoUnvanlar()->appendPlainText("Çağrı Görevlisi");
    w.close();
    EXPECT_DOUBLE_EQ(set.Ayarlar().AylikKatsayi, 1.5);
    EXPECT_EQ(set.Ayarlar().AyGunSayisi, 28);
    EXPECT_EQ(set.Liste("MemoUnvanlar").last(), "Çağrı Görevlisi");
    EXPECT_DOUBLE_EQ(set.Ayarlar().GunduzEkDersUcreti, Yuvarla(set.Ayarlar(), 1.387871 * 140, -6));
}

// A value the calculation would refuse is named in a "Dikkat" box; the
// window stays open with the clerk's text, and the year's set is not saved.
TEST_F(ParamWindowTest, BadValueKeepsTheWindowOpen) {
    TParam w(set);
    w.show();
    QString shown;
    auto answer = [&shown](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&shown, button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            shown = box->windowTitle() + "|" + box->text();
            if (box->button(button))
                box->button(button)->click();
            else
                box->accept();
        });
    };
    typeInto(w.Editor("KatsayilarSec"), 0, 1, "1.387871");
    answer(QMessageBox::No);
    w.close();
    EXPECT_TRUE(shown.startsWith("Dikkat|")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("KatsayilarSec 1. satır (Aylık Katsayı): \"1.387871\" sayı olarak okunamıyor"))
        << shown.toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Editor("KatsayilarSec")->Value(1), "1.387871");
    EXPECT_FALSE(set.Denetle().isEmpty());

    // Saving refuses too (there is no database here to store into).
    shown.clear();
    answer(QMessageBox::Ok);
    w.Action("SecKaydet")->trigger();
    EXPECT_TRUE(shown.contains("Parametreler kaydedilmedi")) << shown.toStdString();

    typeInto(w.Editor("KatsayilarSec"), 0, 1, "1,5");
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(set.Denetle(), QStringList());
    EXPECT_DOUBLE_EQ(set.Ayarlar().AylikKatsayi, 1.5);
}

// Grade lists take new rows with unique names.
TEST_F(ParamWindowTest, GradeListsTakeNewRows) {
    TParam w(set);
    w.show();
    w.Pages()->setCurrentIndex(4);
    TValueListEditor *y = w.Editor("YabDilTipiSec");
    y->setFocus();
    y->setCurrentCell(0, 0);
    QTest::keyClick(y, Qt::Key_Insert);
    ASSERT_EQ(y->rowCount(), 5);
    typeInto(y, 4, 0, "yabancı dil yok");  // the name of row 1, other case
    typeInto(y, 4, 1, "450");
    const QStringList l = set.Liste("YabDilTipiSec");
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l.last(), "yabancı dil yok (5)=450");
    w.Editor("SgkOranlariSec")->setFocus();
    QTest::keyClick(w.Editor("SgkOranlariSec"), Qt::Key_Insert);  // fixed names: no new rows
    EXPECT_EQ(w.Editor("SgkOranlariSec")->rowCount(), 11);
}

// The toolbar's file copies land in the program data folder.
TEST_F(ParamWindowTest, ToolbarWritesFileCopies) {
    Globals::SetIslemTarihi(QDate(2026, 3, 31));
    TParam w(set);
    w.show();
    w.Action("SecDonemselYap")->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("s2026-3.val")));
    w.Action("SecVarsayilanYap")->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("Mendara.val")));
    typeInto(w.Editor("KatsayilarSec"), 0, 1, "9");
    w.Action("SecGuncelle")->trigger();  // loads s2026-3.val back
    EXPECT_EQ(w.Editor("KatsayilarSec")->Value(1), "1,387871");
}
}  // namespace
