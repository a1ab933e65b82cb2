// The personnel record window driven as a clerk does, offscreen, on both engines.
#include "records/ui/fPerson.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

#include "../common/TestEnv.h"
#include "WindowDriver.h"
#include "components/ui/ListerDialogs.h"
#include "storage/EdbTables.h"

namespace {

// Fixture on a 2024 year database. SetUp seeds persons 1 and 2 with identical linked rows, so
// navigation, search and deletion always start from a known two-person state.
class PersonWindowTest : public YearTest {
protected:
    PersonWindowTest() : YearTest(2024) {}
    void SetUp() override {
        YearTest::SetUp();
        // When the base fixture has marked the test skipped, no rows are inserted and the test
        // body is not meant to run.
        if (IsSkipped()) return;
        kisi(1, "Ali", "Yılmaz");
        kisi(2, "Veli", "Kaya");
    }

    // Inserts a Person row, then one row under the same KayitNo in each linked table. The deletion
    // test expects person 1 to keep exactly one row in every table of TPersonLogic::KisiTablolari,
    // so any listed table not seeded here makes that check fail.
    void kisi(int no, const char *adi, const char *soyadi) {
        // The person number is the only bind value for every insert after the Person row, so one
        // list serves them all.
        const QVariantList b{no};
        // Names arrive as UTF-8 literals and are converted with fromUtf8, so letters such as ı and
        // ş reach the database intact.
        db().Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KayitTipi) VALUES (?, ?, ?, 1)"),
                  {no, QString::fromUtf8(adi), QString::fromUtf8(soyadi)});
        db().Exec(QStringLiteral("INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi) VALUES (1, 2, ?, 1)"),
                  b);
        db().Exec(
            QStringLiteral("INSERT INTO \"xDefter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi) VALUES (1, 2, ?, 1)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"Aileler\" (KayitNo, KisiSiraNo) VALUES (?, 1)"), b);
        db().Exec(
            QStringLiteral("INSERT INTO \"Cocuklar\" (KayitNo, KisiAdi, DogTarihi) VALUES (?, 'Ece', '2016-05-05')"),
            b);
        db().Exec(QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo) VALUES (3, 4, ?)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"HafDers\" (KayitNo) VALUES (?)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo) VALUES (?, 1)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"Matrah\" (KayitNo) VALUES (?)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"VergiIade\" (KayitNo) VALUES (?)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"ListeSor\" (KayitNo) VALUES (?)"), b);
        db().Exec(QStringLiteral("INSERT INTO \"xListeSor\" (KayitNo) VALUES (?)"), b);
    }
    // COUNT(*) always yields one row, so next() is not checked. A person with no rows gives 0, not
    // a failed read.
    int satirSayisi(const QString &tablo, int no) {
        QSqlQuery q = db().Exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE KayitNo = ?").arg(Q(tablo)), {no});
        q.next();
        return q.value(0).toInt();
    }
    // The column name is spliced into the SQL as given, so callers pass fixed column names. A
    // missing person gives a null QVariant, which reads as an empty string or 0.
    QVariant deger(int no, const QString &kolon) {
        QSqlQuery q = db().Exec(QStringLiteral("SELECT %1 FROM \"Person\" WHERE KayitNo = ?").arg(kolon), {no});
        return q.next() ? q.value(0) : QVariant();
    }

    // Opens the window with 15 March 2024 as the processing date and with fixed option lists for
    // the combo boxes. It waits until the window is active, so the key clicks that follow reach
    // its widgets.
    std::unique_ptr<TPerson> ac() {
        TPersonListeleri l;
        l.Unvanlar = QStringList{QStringLiteral("Öğretmen"), QStringLiteral("Memur")};
        // Four pay-display entries. The creation test expects a stored UcrGosTipi of 3 to show
        // "G4=400", the entry at zero-based index 3.
        l.UcrGosTipleri = QStringList{"G1=100", "G2=200", "G3=300", "G4=400"};
        l.EkTazTipleri = QStringList{"E0=0"};
        l.YabDilTipleri = QStringList{"Y0=0"};
        // Only the first deduction name is filled; the other three stay empty strings.
        l.OzelKesAdlari = QStringList{QStringLiteral("Kooperatif"), QString(), QString(), QString()};
        l.Kurumlar = QStringList{QStringLiteral("Çamlık Ortaokulu")};
        auto w = std::make_unique<TPerson>(nullptr, db(), QDate(2024, 3, 15), QStringLiteral("Çamlık Ortaokulu"), l);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Select-all plus Delete empties a line edit before typing, so the field holds exactly the new
    // text rather than the text appended to the old value.
    static void yaz(QWidget *alan, const QString &metin) {
        alan->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(alan)) e->selectAll();
        QTest::keyClick(alan, Qt::Key_Delete);
        TypeText(alan, metin);
    }
    // Keys go to whatever widget has focus, as a real keystroke would, so field-level handling of
    // Enter and the function keys is exercised. The window itself is used only when nothing has
    // focus.
    static void tus(QWidget *w, Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, k);
    }
};

TEST_P(PersonWindowTest, ClerkCreatesAPersonByTypingAndMovesBetweenPersons) {
    auto w = ac();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Personel Bilgileri <Çamlık Ortaokulu>"));
    EXPECT_EQ(w->KayitSayisiLabel()->text(), QStringLiteral("Kayıt Sayısı: 2"));
    EXPECT_EQ(w->KayitNoEdit()->text(), "1");
    EXPECT_EQ(w->YasLabel()->text(), "00.00.0000");  // no birth date

    // A free number, then the name; Enter moves on as Tab does.
    yaz(w->KayitNoEdit(), "7");
    // Number 7 is not taken, so leaving the field starts a new person. Return must move focus on
    // as Tab would, which the assert checks.
    tus(w.get(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->Alan("PerAdi"));
    TypeText(w->Alan("PerAdi"), QStringLiteral("Şükrü"));
    tus(w.get(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w->Alan("Soyadi"));
    TypeText(w->Alan("Soyadi"), QStringLiteral("Çağlayan"));
    tus(w.get(), Qt::Key_F2);  // saves without leaving the field first
    EXPECT_EQ(deger(7, "PerAdi").toString(), QStringLiteral("Şükrü"));
    EXPECT_EQ(deger(7, "Soyadi").toString(), QStringLiteral("Çağlayan"));
    // The test expects defaults set by the window for a new person; neither value was typed.
    EXPECT_EQ(deger(7, "UcrGosTipi").toInt(), 3);
    EXPECT_EQ(deger(7, "GorBasTarihi").toDate(), QDate(2024, 1, 15));
    // The count goes from the two seeded persons to 3.
    EXPECT_EQ(w->KayitSayisiLabel()->text(), QStringLiteral("Kayıt Sayısı: 3"));
    EXPECT_EQ(w->Alan("UcrGosTipi")->property("currentText").toString(), "G4=400");

    // Post type chosen in the header: title follows, position stored.
    auto *kadro = qobject_cast<QComboBox *>(w->Alan("KadroTipi"));
    kadro->setFocus();
    QTest::keyClick(kadro, Qt::Key_Down);  // one step down from "Sözleş.Personel"
    tus(w.get(), Qt::Key_F2);
    EXPECT_EQ(deger(7, "KadroTipi").toInt(), 2);
    // "Ücretli Öğrt." is not in the Unvanlar list given at opening, so the title must come from
    // the post type itself.
    EXPECT_EQ(deger(7, "Unvani").toString(), QStringLiteral("Ücretli Öğrt."));

    // Navigation drops an unsaved change.
    auto *adi = w->Alan("PerAdi");
    yaz(adi, QStringLiteral("Kaydedilmedi"));
    // From 7, F5 lands on 2, the person before it in number order, and F6 returns to 7. The typed
    // "Kaydedilmedi" is dropped, not saved.
    tus(w.get(), Qt::Key_F5);
    EXPECT_EQ(w->KayitNoEdit()->text(), "2");
    EXPECT_EQ(qobject_cast<QLineEdit *>(adi)->text(), "Veli");
    tus(w.get(), Qt::Key_F6);
    EXPECT_EQ(w->KayitNoEdit()->text(), "7");
    EXPECT_EQ(deger(7, "PerAdi").toString(), QStringLiteral("Şükrü"));

    // Typing an existing number goes there and changes nobody.
    yaz(w->KayitNoEdit(), "1");
    // An existing number loads that person instead of creating one, so the count stays at 3.
    tus(w.get(), Qt::Key_Tab);
    EXPECT_EQ(qobject_cast<QLineEdit *>(adi)->text(), "Ali");
    EXPECT_EQ(w->KayitSayisiLabel()->text(), QStringLiteral("Kayıt Sayısı: 3"));
    // Snapshots of the first three tabs, indexes 0 to 2.
    Snapshot(w.get(), "person-hakedisler");
    w->Sayfalar()->setCurrentIndex(1);
    Snapshot(w.get(), "person-yardimlar");
    w->Sayfalar()->setCurrentIndex(2);
    Snapshot(w.get(), "person-kesintiler");
    EXPECT_TRUE(w->findChild<QLabel *>() != nullptr);
}

// The identity and IBAN warnings react while typing, before any save. F2 still stores the flagged
// values unchanged.
TEST_P(PersonWindowTest, WrongIdentityAndIbanShowAtOnceAndAreStoredAnyway) {
    auto w = ac();
    // Tab index 5 is the page holding KimlikNo and BankHesNo.
    w->Sayfalar()->setCurrentIndex(5);
    QWidget *kimlik = w->Alan("KimlikNo");
    yaz(kimlik, "12345678901");
    EXPECT_TRUE(w->KimlikUyari()->isVisible());
    EXPECT_TRUE(w->KimlikUyari()->text().contains(QStringLiteral("denetim haneleri")))
        << w->KimlikUyari()->text().toStdString();
    // A warned field gets a non-empty style sheet; the field is cleared again once its value
    // passes the check.
    EXPECT_FALSE(kimlik->styleSheet().isEmpty());
    QWidget *iban = w->Alan("BankHesNo");
    yaz(iban, "TR340006100519786457841326");
    EXPECT_TRUE(w->IbanUyari()->isVisible());
    EXPECT_TRUE(w->IbanUyari()->text().contains("IBAN"));
    Snapshot(w.get(), "person-ekbilgiler-uyari");
    tus(w.get(), Qt::Key_F2);
    EXPECT_EQ(deger(1, "KimlikNo").toString(), "12345678901");
    EXPECT_EQ(deger(1, "BankHesNo").toString(), "TR340006100519786457841326");

    yaz(kimlik, "10000000146");
    EXPECT_FALSE(w->KimlikUyari()->isVisible());
    EXPECT_TRUE(kimlik->styleSheet().isEmpty());
    yaz(iban, "TR330006100519786457841326");
    EXPECT_FALSE(w->IbanUyari()->isVisible());
    Snapshot(w.get(), "person-ekbilgiler");
    // Another person's valid values show no warning left over.
    tus(w.get(), Qt::Key_F6);
    EXPECT_FALSE(w->KimlikUyari()->isVisible());
}

TEST_P(PersonWindowTest, SearchByNameThenDeleteThatPersonWithAllItsRows) {
    auto w = ac();
    // The search command opens a lister dialog. Its first filter narrows the grid to names
    // containing "Vel", leaving only person 2.
    w->Komut("KayitArama")->trigger();
    TRecListerDialog *liste = w->KayitListesi();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste));
    TypeText(liste->Filter1Edit(), "Vel");
    QTableView *grid = liste->Grid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QRect r = grid->visualRect(grid->model()->index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(w->KayitNoEdit()->text(), "2");
    liste->close();

    // No: nothing happens.
    OnModal([](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        if (!box) return false;
        box->button(QMessageBox::No)->click();
        return true;
    });
    // The list had the focus; the command is taken from the toolbar.
    w->Komut("KayitSil")->trigger();
    // After No, person 2's Person row is still there.
    EXPECT_EQ(satirSayisi("Person", 2), 1);

    QString soru;
    OnModal([&soru](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        if (!box) return false;
        soru = box->text();
        EXPECT_EQ(box->windowTitle(), "Dikkat");
        box->button(QMessageBox::Yes)->click();
        return true;
    });
    w->Komut("KayitSil")->trigger();
    EXPECT_EQ(soru, QStringLiteral("Bu kişinin bütün kayıtları silinecek!\nOnaylıyor musunuz?"));
    // Every linked table has lost person 2's rows, while person 1's single seeded row survives.
    // The delete is therefore bounded to one person in each table.
    for (const QString &t : TPersonLogic::KisiTablolari()) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(satirSayisi(t, 2), 0);
        EXPECT_EQ(satirSayisi(t, 1), 1);
    }
    EXPECT_EQ(w->KayitSayisiLabel()->text(), QStringLiteral("Kayıt Sayısı: 1"));
    // After the delete the window shows the only remaining person, 1.
    EXPECT_EQ(w->KayitNoEdit()->text(), "1");
}

// Two clerks on one database. A person the other clerk changed before this
// clerk began typing is re-read as the typing is written (the fresh values
// show, nothing is overwritten); a change stored by the other while this
// clerk was editing cancels the save with a message.
TEST_P(PersonWindowTest, AnotherClerksChangeIsNeverOverwritten) {
    auto w = ac();
    // A second, separate connection to the same year database stands in for another clerk.
    TEdbDatabase other{QStringLiteral("IkinciKatip")};
    module->DatabaseCreate(other, QStringLiteral("Okul\\2024"));
    // This change lands before any typing here. On F2 the window re-reads the person, discarding
    // the typed "Ömer" and showing "Çelik".
    other.Exec(QStringLiteral("UPDATE \"Person\" SET Soyadi = ? WHERE KayitNo = ?"), {QStringLiteral("Çelik"), 1});
    yaz(w->Alan("PerAdi"), QStringLiteral("Ömer"));
    tus(w.get(), Qt::Key_F2);
    EXPECT_EQ(deger(1, "PerAdi").toString(), "Ali");
    EXPECT_EQ(deger(1, "Soyadi").toString(), QStringLiteral("Çelik"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->Alan("Soyadi"))->text(), QStringLiteral("Çelik"));
    // Now that it is fresh, the edit goes through.
    yaz(w->Alan("PerAdi"), QStringLiteral("Ömer"));
    tus(w.get(), Qt::Key_F2);
    EXPECT_EQ(deger(1, "PerAdi").toString(), QStringLiteral("Ömer"));
    EXPECT_EQ(deger(1, "Soyadi").toString(), QStringLiteral("Çelik"));

    // Typed and written, then the other clerk stores first.
    yaz(w->Alan("PerAdi"), QStringLiteral("Ömer Faruk"));
    // Tab writes the typed name into the edit before the other clerk's update. This is the
    // edited-then-overtaken case, which must end in a message.
    tus(w.get(), Qt::Key_Tab);
    other.Exec(QStringLiteral("UPDATE \"Person\" SET Soyadi = ? WHERE KayitNo = ?"), {QStringLiteral("Şen"), 1});
    QString mesaj;
    OnModal([&mesaj](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        if (!box) return false;
        mesaj = box->text();
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    tus(w.get(), Qt::Key_F2);
    EXPECT_TRUE(mesaj.contains(QStringLiteral("başka bir kullanıcı"))) << mesaj.toStdString();
    // Both the earlier "Ömer" and the other clerk's "Şen" stay; nothing typed after the re-read
    // was stored.
    EXPECT_EQ(deger(1, "PerAdi").toString(), QStringLiteral("Ömer"));
    EXPECT_EQ(deger(1, "Soyadi").toString(), QStringLiteral("Şen"));

    // A person deleted by the other clerk meanwhile is not stored back.
    w->Komut("SonrakiKayit")->trigger();
    ASSERT_EQ(w->KayitNoEdit()->text(), "2");
    // Person 2 is deleted under the open window, and F2 must not insert it again.
    other.Exec(QStringLiteral("DELETE FROM \"Person\" WHERE KayitNo = ?"), {2});
    yaz(w->Alan("PerAdi"), QStringLiteral("Velican"));
    tus(w.get(), Qt::Key_F2);
    EXPECT_EQ(satirSayisi("Person", 2), 0);
    other.Close();
}

// Instantiates every test of the fixture once for each database engine.
VELKORA_ON_BOTH_ENGINES(PersonWindowTest);

}  // namespace
