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
#include <memory>

#include "QtPrinters.h"
#include "TestEnv.h"
#include "components/Globals.h"
#include "params/HesapAyarlari.h"
#include "params/ParamHucre.h"
#include "params/ParamSet.h"
#include "params/ui/ValueListEditor.h"
#include "storage/EdbTables.h"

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

// Answers the message boxes that open one after the other with `buttons`,
// in order; `shown` gets "title|text" of each.
void answerBoxes(QList<QMessageBox::StandardButton> buttons, QStringList *shown, int tries = 200) {
    if (buttons.isEmpty()) return;
    QTimer::singleShot(5, [buttons, shown, tries]() mutable {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // Not open yet: a little later, for a while.
            if (tries > 0)
                answerBoxes(buttons, shown, tries - 1);
            else
                ADD_FAILURE() << "no message box opened";
            return;
        }
        const QMessageBox::StandardButton button = buttons.takeFirst();
        if (shown) *shown << box->windowTitle() + "|" + box->text();
        answerBoxes(buttons, shown);
        if (box->button(button))
            box->button(button)->click();
        else
            box->accept();
    });
}

// The window over a year database that "Kaydet" stores into.
class ParamWindowTest : public YearTest {
protected:
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        savedDir = Globals::PrgDataDir;
        Globals::PrgDataDir = dir.path() + "/";
        set.DataFile.LoadFromFile(QStringLiteral(VELKORA_SOURCE_DIR "/data/Mendara.val"));
        QStringList is = set.Liste("IsimlerSec");
        ParamHucre::AdaYaz(is, "Kurum Adı", "Işık Mesleki ve Teknik Anadolu Lisesi");
        set.SetListe("IsimlerSec", is);
        set.UpdateValues();
    }
    void TearDown() override {
        Globals::PrgDataDir = savedDir;
        EngineTest::TearDown();
    }
    // The set as the year database holds it.
    std::unique_ptr<TParamSet> stored() {
        auto p = std::make_unique<TParamSet>();
        p->LoadValues(*module);
        return p;
    }
    QTemporaryDir dir;
    QString savedDir;
    TParamSet set;
};

TEST_P(ParamWindowTest, LayoutAndToolbar) {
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
TEST_P(ParamWindowTest, SgkPageRecalculatesWhileEditing) {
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
TEST_P(ParamWindowTest, ClosingCopiesTheSettings) {
    TParam w(set);
    w.show();
    TValueListEditor *k = w.Editor("KatsayilarSec");
    typeInto(k, 0, 1, "1,5");
    EXPECT_DOUBLE_EQ(set.Ayarlar().AylikKatsayi, 1.387871);
    typeInto(k, 6, 1, "0");
    EXPECT_EQ(set.Ayarlar().YuvarlamaHanesi, 0);             // the precision applies at once
    typeInto(w.Editor("OzelPuanlarSec"), 0, 1, "28", true);  // still being edited
    w.MemoUnvanlar()->appendPlainText("Çağrı Görevlisi");
    QStringList shown;
    answerBoxes({QMessageBox::Yes}, &shown);
    w.close();
    EXPECT_EQ(shown, QStringList{"Dikkat|Değişiklikler kaydedilsin mi?"});
    EXPECT_FALSE(w.isVisible());
    EXPECT_DOUBLE_EQ(stored()->Ayarlar().AylikKatsayi, 1.5);
    EXPECT_DOUBLE_EQ(set.Ayarlar().AylikKatsayi, 1.5);
    EXPECT_EQ(set.Ayarlar().AyGunSayisi, 28);
    EXPECT_EQ(set.Liste("MemoUnvanlar").last(), "Çağrı Görevlisi");
    EXPECT_DOUBLE_EQ(set.Ayarlar().GunduzEkDersUcreti, Yuvarla(set.Ayarlar(), 1.387871 * 140, -6));
}

// A value the calculation would refuse is named in a "Dikkat" box; the
// window stays open with the clerk's text, and the year's set is not saved.
TEST_P(ParamWindowTest, BadValueKeepsTheWindowOpen) {
    TParam w(set);
    w.show();
    set.SaveValues(*module);
    const QString before = stored()->SaveToText();
    QStringList boxes;
    typeInto(w.Editor("KatsayilarSec"), 0, 1, "1.387871");
    // Saving on closing is refused and says why.
    answerBoxes({QMessageBox::Yes, QMessageBox::Ok}, &boxes);
    w.close();
    ASSERT_EQ(boxes.size(), 2);
    QString shown = boxes.at(1);
    EXPECT_TRUE(shown.startsWith("Dikkat|Parametreler kaydedilmedi")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("KatsayilarSec 1. satır (Aylık Katsayı): \"1.387871\" sayı olarak okunamıyor"))
        << shown.toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Editor("KatsayilarSec")->Value(1), "1.387871");
    EXPECT_FALSE(set.Denetle().isEmpty());

    // "Kaydet" refuses too.
    boxes.clear();
    answerBoxes({QMessageBox::Ok}, &boxes);
    w.Action("SecKaydet")->trigger();
    EXPECT_TRUE(boxes.value(0).contains("Parametreler kaydedilmedi")) << boxes.join(";").toStdString();
    EXPECT_EQ(stored()->SaveToText(), before);

    typeInto(w.Editor("KatsayilarSec"), 0, 1, "1,5");
    boxes.clear();
    answerBoxes({QMessageBox::Yes}, &boxes);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(set.Denetle(), QStringList());
    EXPECT_DOUBLE_EQ(set.Ayarlar().AylikKatsayi, 1.5);
}

// Grade lists take new rows with unique names.
TEST_P(ParamWindowTest, GradeListsTakeNewRows) {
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
TEST_P(ParamWindowTest, ToolbarWritesFileCopies) {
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

// Closing with unsaved changes asks: "Vazgeç" keeps the window and the
// edits, "Hayır" goes back to the stored set; "Kaydet" says it saved.
TEST_P(ParamWindowTest, UnsavedChangesAreSavedDiscardedOrKeptAsTheClerkAnswers) {
    set.SaveValues(*module);
    TParam w(set);
    w.show();
    EXPECT_FALSE(w.HasUnsavedChanges());
    typeInto(w.Editor("KatsayilarSec"), 0, 1, "1,5");
    EXPECT_TRUE(w.HasUnsavedChanges());

    QStringList boxes;
    answerBoxes({QMessageBox::Cancel}, &boxes);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Editor("KatsayilarSec")->Value(1), "1,5");

    answerBoxes({QMessageBox::No}, &boxes);
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(boxes, QStringList(2, "Dikkat|Değişiklikler kaydedilsin mi?"));
    EXPECT_DOUBLE_EQ(set.Ayarlar().AylikKatsayi, 1.387871);
    EXPECT_DOUBLE_EQ(stored()->Ayarlar().AylikKatsayi, 1.387871);

    // The buttons speak Turkish.
    w.show();
    EXPECT_EQ(w.Editor("KatsayilarSec")->Value(1), "1,387871");
    typeInto(w.Editor("KatsayilarSec"), 0, 1, "1,6");
    QStringList captions;
    QTimer::singleShot(0, [&captions] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) captions << box->button(b)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    w.close();
    EXPECT_EQ(captions, (QStringList{"&Evet", "&Hayır", "&Vazgeç"}));

    boxes.clear();
    answerBoxes({QMessageBox::Ok}, &boxes);
    w.Action("SecKaydet")->trigger();
    EXPECT_EQ(boxes, QStringList{"Dikkat|Parametreler kaydedildi."});
    EXPECT_DOUBLE_EQ(stored()->Ayarlar().AylikKatsayi, 1.6);
    EXPECT_FALSE(w.HasUnsavedChanges());
    w.close();  // nothing to ask
    EXPECT_FALSE(w.isVisible());
}

VELKORA_ON_BOTH_ENGINES(ParamWindowTest);
}  // namespace
