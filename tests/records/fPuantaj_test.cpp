// The monthly timesheet: its month and day layout, the hour totals, the page
// of the personnel window driven as a clerk does, and the exchange files.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include "../common/TestEnv.h"
#include "WindowDriver.h"
#include "records/Puantaj.h"
#include "records/ui/fPerson.h"
#include "storage/EdbTables.h"

namespace {

TEST(TimesheetMonth, WorkMonthDaysAndTitlesFollowTheProcessingDate) {
    struct Case {
        QDate islem;
        int yil, ay, gun, ilk, son;
        QString baslik1, baslik2Dagilim2;
    } cases[] = {
        // The 24th still belongs to the month before; leap February.
        {QDate(2024, 3, 24), 2024, 2, 29, 5, 5, QStringLiteral("Şubat  Ayı Günleri ve Saat Toplamları (1)"),
         QStringLiteral("Mart  Ayı Günleri ve Saat Toplamları (2)")},
        {QDate(2024, 3, 25), 2024, 3, 31, 6, 1, QStringLiteral("Mart  Ayı Günleri ve Saat Toplamları (1)"),
         QStringLiteral("Nisan  Ayı Günleri ve Saat Toplamları (2)")},
        // Across the year: December of the year before, followed by January.
        {QDate(2024, 1, 10), 2023, 12, 31, 6, 1, QStringLiteral("Aralık  Ayı Günleri ve Saat Toplamları (1)"),
         QStringLiteral("Ocak  Ayı Günleri ve Saat Toplamları (2)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.islem.toString().toStdString());
        const TIsAyi a = TIsAyi::Hesapla(c.islem);
        EXPECT_EQ(a.Yil, c.yil);
        EXPECT_EQ(a.Ay, c.ay);
        EXPECT_EQ(a.GunSayisi, c.gun);
        EXPECT_EQ(a.IlkGun, c.ilk);
        EXPECT_EQ(a.SonGun, c.son);
        EXPECT_EQ(a.Baslik1(), c.baslik1);
        EXPECT_EQ(a.Baslik2(2), c.baslik2Dagilim2);
        EXPECT_EQ(a.Baslik2(1).left(4), c.baslik1.left(4));
    }
    // February 2024: the 1st is a Thursday; with two months the first block
    // continues into March, whose 1st is a Friday. Days 30 and 31 do not exist.
    const TIsAyi subat = TIsAyi::Hesapla(QDate(2024, 3, 1));
    const auto bir = subat.HaftaGunleri(1), iki = subat.HaftaGunleri(2);
    EXPECT_EQ(bir[1], 5);
    EXPECT_EQ(bir[3], 7);
    EXPECT_EQ(iki[1], 6);
    EXPECT_EQ(bir[15], 5);
    EXPECT_EQ(bir[29], 5);
    EXPECT_EQ(bir[30], 0);
    EXPECT_EQ(iki[31], 0);
}

TEST(TimesheetTotals, DutiesAndPeriodsGoWhereTheChoicesSay) {
    // Period 1 (days 15..28 of a 28-day month): 6 day + 2 extra hours, 3 night
    // hours, 4 duty hours; period 2 (days 1..14): 5 day hours, 1 night, 6 duty.
    // Cells of days the month lacks are not counted.
    TGunHucreleri h;
    h.Gun[15] = 6;
    h.EkSaat[20] = 2;
    h.Gece[16] = 3;
    h.Nob[17] = 4;
    h.Gun[2] = 5;
    h.Gece[3] = 1;
    h.Nob[4] = 6;
    h.Gun[30] = 99;
    struct Case {
        const char *ad;
        int kacAylik;
        TToplamSecenekleri s;
        TSaatToplamlari beklenen;
    } cases[] = {
        {"one month, duties as day hours", 1, {true, false, false}, {8 + 5 + 10, 3 + 1, 0, 0}},
        {"one month, duties as night hours apart", 1, {true, true, true}, {13, 4, 0, 10}},
        {"one month, duties as day hours apart", 1, {true, false, true}, {13, 4, 10, 0}},
        {"one month, duties as night hours", 1, {false, true, false}, {13, 14, 0, 0}},
        {"two months kept apart", 2, {false, false, false}, {12, 3, 11, 1}},
        {"two months, duties at night", 2, {false, true, true}, {8, 7, 5, 7}},
        {"two months in one total", 2, {true, false, false}, {23, 4, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ad);
        const TSaatToplamlari t = SaatToplamlari(h, 28, c.kacAylik, c.s);
        EXPECT_EQ(t.NormSaati, c.beklenen.NormSaati);
        EXPECT_EQ(t.GeceSaati, c.beklenen.GeceSaati);
        EXPECT_EQ(t.NormSaati2, c.beklenen.NormSaati2);
        EXPECT_EQ(t.GeceSaati2, c.beklenen.GeceSaati2);
    }
}

class TimesheetTest : public YearTest {
protected:
    TimesheetTest() : YearTest(2024) {}
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        kisi(1, "Ali", "Yılmaz", "10000000146", 2, 1);
        kisi(2, "Ayşe", "Kaya", "20000000290", 3, 0);
        kisi(3, "Veli", "Öz", "30000000012", 2, 0);
        data = std::make_unique<QTemporaryDir>();
    }
    QString dosya(const QString &ad) const { return data->path() + '/' + ad; }

    void kisi(int no, const char *adi, const char *soyadi, const char *kimlik, int kadro, int sigorta) {
        db().Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, PerAdi, Soyadi, KimlikNo, KayitTipi, KadroTipi, "
                                 "SigortaTipi) VALUES (?, ?, ?, ?, 1, ?, ?)"),
                  {no, QString::fromUtf8(adi), QString::fromUtf8(soyadi), QString::fromLatin1(kimlik), kadro, sigorta});
    }
    // The columns of a person's timesheet row of March, "" for an empty one.
    QStringList satir(int no, const QStringList &kolonlar) {
        QSqlQuery q = db().Exec(QStringLiteral("SELECT %1 FROM \"EkDers\" WHERE KayitNo = ? AND IslemAyi = 3 AND "
                                               "IslemTipi = 4")
                                    .arg(kolonlar.join(", ")),
                                {no});
        QStringList l;
        if (!q.next()) return l;
        for (int i = 0; i < kolonlar.size(); ++i) l << (q.value(i).isNull() ? QString() : q.value(i).toString());
        return l;
    }
    int satirSayisi(const QString &tablo) {
        QSqlQuery q = db().Exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Q(tablo)));
        q.next();
        return q.value(0).toInt();
    }
    void puantaj(int no, const QString &atamalar) {
        db().Exec(QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, KacAylik) VALUES (3, 4, ?, 1)"),
                  {no});
        db().Exec(QStringLiteral("UPDATE \"EkDers\" SET %1 WHERE KayitNo = ?").arg(atamalar), {no});
    }

    std::unique_ptr<TPerson> ac() {
        TPersonListeleri l;
        l.UcrGosTipleri = QStringList{"G1=100", "G2=200", "G3=300", "G4=400"};
        l.OzelKesAdlari = QStringList{QString(), QString(), QStringLiteral("Aidat"), QString()};
        l.PrgDataDir = data->path() + '/';
        l.Puantaj.GunduzUcreti = 100;
        l.Puantaj.GeceUcreti = 120;
        auto w = std::make_unique<TPerson>(nullptr, db(), QDate(2024, 3, 15), QStringLiteral("Okul"), l);
        w->Bildir = [this](QWidget *, const QString &m) { bildirimler << m; };
        w->Uyar = [this](QWidget *, const QString &m) { uyarilar << m; };
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->Sayfalar()->setCurrentWidget(w->PuantajSayfasi());
        return w;
    }
    // Types into a day cell and commits it with Enter, as the clerk does.
    static void hucreyeYaz(TPuantajSayfasi *s, const QString &kolon, const QString &metin) {
        QTableWidgetItem *i = s->Hucre(kolon);
        ASSERT_NE(i, nullptr) << kolon.toStdString();
        QTableWidget *t = i->tableWidget();
        t->setFocus();
        t->setCurrentItem(i);
        TypeText(t, metin);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();  // the cell is stored after the key
    }

    std::unique_ptr<QTemporaryDir> data;
    QStringList bildirimler, uyarilar;
};

TEST_P(TimesheetTest, ClerkTypesHoursByDayAndTotalsThem) {
    auto w = ac();
    TPuantajSayfasi *s = w->PuantajSayfasi();
    // Processing date 15 March: the grid shows February 2024, the row is March's.
    EXPECT_EQ(s->Baslik1()->text(), QStringLiteral("Şubat  Ayı Günleri ve Saat Toplamları (1)"));
    EXPECT_EQ(s->Baslik2()->text(), QStringLiteral("Şubat  Ayı Günleri ve Saat Toplamları (2)"));
    EXPECT_EQ(s->Hucre("Gun17")->background().color(), QColor(255, 255, 160));  // a Saturday
    EXPECT_NE(s->Hucre("Gun16")->background().color(), QColor(255, 255, 160));
    EXPECT_FALSE(s->Hucre("Gece30")->flags() & Qt::ItemIsEditable);  // February has no 30th
    Snapshot(w.get(), QStringLiteral("puantaj"));

    hucreyeYaz(s, "Gun15", "4");
    hucreyeYaz(s, "Gece16", "3");
    hucreyeYaz(s, "EkSaat3", "2");
    hucreyeYaz(s, "Nob20", "5");
    EXPECT_EQ(s->Toplamlar()->text(), QStringLiteral("Toplamlar:  Gündüz 4   Gece 3   Nöbet 5   EkSaat 2"));
    EXPECT_EQ(satirSayisi("EkDers"), 0);  // nothing stored before "Kaydet"
    w->Komut("Kaydet")->trigger();
    EXPECT_EQ(satir(1, {"KadroTipi", "SigortaTipi", "KacAylik", "Gun15", "Gece16", "EkSaat3", "Nob20", "Gun16"}),
              (QStringList{"2", "1", "1", "4", "3", "2", "5", ""}));

    // Totals of one month: duties count as day hours; a zero total is empty.
    s->findChild<QPushButton *>("SaatToplami")->click();
    EXPECT_EQ(satir(1, {"NormSaati", "GeceSaati", "NormSaati2", "GeceSaati2"}), (QStringList{"11", "3", "", ""}));
    s->NobetGece()->setChecked(true);
    s->NobetAyri()->setChecked(true);
    s->findChild<QPushButton *>("SaatToplami")->click();
    EXPECT_EQ(satir(1, {"NormSaati", "GeceSaati", "NormSaati2", "GeceSaati2"}), (QStringList{"6", "3", "", "5"}));

    // A letter is refused and the cell keeps its value.
    QString hata;
    s->OnError = [&hata](const QString &m) { hata = m; };
    hucreyeYaz(s, "Gun15", "x");
    EXPECT_TRUE(hata.contains("geçerli bir saat değil")) << hata.toStdString();
    EXPECT_EQ(s->Hucre("Gun15")->text(), "4");

    // Fixed wages with the person's different-pay rate.
    db().Exec(QStringLiteral("UPDATE \"Person\" SET UcretFarki = 0.25 WHERE KayitNo = 1"));
    w->Guncelle();
    s->findChild<QPushButton *>("SabitUcretler")->click();
    EXPECT_EQ(satir(1, {"NormUcreti", "NormUcreti2", "GeceUcreti", "GeceUcreti2"}),
              (QStringList{"125", "125", "150", "150"}));

    // Reset: only the distribution survives.
    s->findChild<QPushButton *>("Sifirla")->click();
    EXPECT_EQ(satir(1, {"KacAylik", "Gun15", "NormSaati", "NormUcreti", "KadroTipi"}),
              (QStringList{"1", "", "", "", "2"}));
}

TEST_P(TimesheetTest, WeeklyProgramIsTakenFromTheMonthAndLaidOverIt) {
    auto w = ac();
    TPuantajSayfasi *s = w->PuantajSayfasi();
    // The last seven days of February 2024 run Friday 23rd to Thursday 29th.
    hucreyeYaz(s, "Gun26", "6");   // Monday
    hucreyeYaz(s, "Gece24", "2");  // Saturday
    s->findChild<QPushButton *>("HaftalikSaatler")->click();
    QSqlQuery q = db().Exec(QStringLiteral("SELECT Gun2, Gece7, Gun0, Gece0, Gun6 FROM \"HafDers\" WHERE KayitNo = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 6);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toInt(), 6);
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_TRUE(q.value(4).isNull());
    q.finish();

    // Two months: days 1..14 are March's, whose Mondays are the 4th and 11th.
    auto *dagilim = s->Dagilim();
    dagilim->setFocus();
    QTest::keyClick(dagilim, Qt::Key_Down);
    EXPECT_EQ(s->Baslik2()->text(), QStringLiteral("Mart  Ayı Günleri ve Saat Toplamları (2)"));
    s->findChild<QPushButton *>("AylikSaatler")->click();
    EXPECT_EQ(satir(1, {"KacAylik", "Gun19", "Gun26", "Gun4", "Gun11", "Gun5", "Gece17", "Gece24", "Gece2", "Gun0"}),
              (QStringList{"2", "6", "6", "6", "6", "", "2", "2", "2", "6"}));
    EXPECT_EQ(s->Hucre("Gun4")->text(), "6");

    // A person without a weekly program: the month stays as it is.
    w->Git(&TPersonLogic::Sonraki);
    s->findChild<QPushButton *>("AylikSaatler")->click();
    EXPECT_TRUE(satir(2, {"Gun4"}).isEmpty());
}

TEST_P(TimesheetTest, HeaderChoicesSetTheTimesheetRow) {
    puantaj(1, QStringLiteral("KadroTipi = 2, SigortaTipi = 1"));
    auto w = ac();
    auto *sigorta = qobject_cast<QComboBox *>(w->Alan("SigortaTipi"));
    sigorta->setFocus();
    QTest::keyClick(sigorta, Qt::Key_Down);
    auto *kadro = qobject_cast<QComboBox *>(w->Alan("KadroTipi"));
    kadro->setFocus();
    QTest::keyClick(kadro, Qt::Key_Up);
    w->Komut("Kaydet")->trigger();
    EXPECT_EQ(satir(1, {"KadroTipi", "SigortaTipi"}), (QStringList{"1", "2"}));
}

TEST_P(TimesheetTest, ExportedTimesheetsComeBackOnImport) {
    puantaj(1, QStringLiteral("Gun15 = 4, Gece16 = 3, NormSaati = 11, NormUcreti = 12.5, GeceSaati = 3, "
                              "GeceUcreti = 150.123456, Ozel3Kes = 7"));
    puantaj(2, QStringLiteral("KacAylik = 2, Gun1 = 8, EkSaat2 = 1, NormSaati2 = 9, NormUcreti2 = 100"));
    puantaj(3, QStringLiteral("Gun20 = 5"));  // hours by day but no totals: left out
    auto w = ac();
    QStringList sorulan;
    w->DosyaSor = [&](QWidget *, bool kaydet, const QString &onerilen) {
        sorulan << QStringLiteral("%1 %2").arg(kaydet ? "kaydet" : "aç", onerilen);
        return dosya(onerilen);
    };
    w->Komut("UcretDisaAktar")->trigger();
    EXPECT_EQ(sorulan, QStringList{"kaydet Ucret-2024-3.csv"});
    EXPECT_EQ(bildirimler.value(0), QStringLiteral("İşlem tamamlandı\n2 kişinin puantajı yazıldı."));
    QFile f(dosya("Ucret-2024-3.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList satirlar = QString::fromLatin1(f.readAll()).split("\r\n");
    ASSERT_EQ(satirlar.size(), 4);  // header, two persons, final line end
    const QStringList baslik = satirlar[0].split(';');
    EXPECT_EQ(baslik.size(), 3 + 137);  // person's columns, then every timesheet column of the map
    EXPECT_EQ(baslik.mid(0, 6), (QStringList{"KimlikNo", "Adi", "Soyadi", "KacAylik", "GunHaftalik", "Gun1"}));
    const QStringList ali = satirlar[1].split(';');
    EXPECT_EQ(ali[0], "10000000146");
    EXPECT_EQ(ali[baslik.indexOf("SaatUcr1")], "12,5");
    EXPECT_EQ(ali[baslik.indexOf("SaatUcr2")], "150,123456");
    EXPECT_EQ(ali[baslik.indexOf("Gun15")], "4");
    EXPECT_EQ(ali[baslik.indexOf("Gun16")], "");
    EXPECT_TRUE(satirlar[2].startsWith("20000000290;"));
    // The built-in map was written for the clerk to edit.
    EXPECT_TRUE(QFile::exists(dosya("UcretAktar.csv")));

    // Columns of the built-in map (the deductions are not in it).
    const QStringList kolonlar{"KacAylik",  "Gun15",      "Gece16",     "Gun1",       "EkSaat2",
                               "NormSaati", "NormUcreti", "GeceUcreti", "NormSaati2", "NormUcreti2"};
    const QStringList once1 = satir(1, kolonlar), once2 = satir(2, kolonlar);
    db().Exec(QStringLiteral("DELETE FROM \"EkDers\""));
    w->Komut("UcretIceAktar")->trigger();
    EXPECT_EQ(bildirimler.value(1), QStringLiteral("İşlem tamamlandı\n2 kişinin puantajı aktarıldı."));
    EXPECT_EQ(satir(1, kolonlar), once1);
    EXPECT_EQ(satir(2, kolonlar), once2);
    EXPECT_TRUE(satir(3, kolonlar).isEmpty());
    // Rows made by the import take the person's post and insurance.
    EXPECT_EQ(satir(1, {"KadroTipi", "SigortaTipi"}), (QStringList{"2", "1"}));
    EXPECT_EQ(w->KayitNoEdit()->text(), "1");
    EXPECT_TRUE(uyarilar.isEmpty());
}

TEST_P(TimesheetTest, ImportReadsAndChecksTheWholeFileFirst) {
    puantaj(1, QStringLiteral("Gun1 = 9, NormSaati = 9"));
    const PuantajDosyasi::TAlanHaritasi harita = PuantajDosyasi::VarsayilanHarita();
    const auto yaz = [this](const QString &metin) {
        QFile f(dosya("girdi.csv"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(metin.toUtf8());
        f.close();
        return dosya("girdi.csv");
    };
    struct Case {
        const char *ad;
        QString metin;
        QString hata;  // empty: the import succeeds
    } hatalar[] = {
        {"text in a number column", "KimlikNo;Gun1;SaatUcr1\r\n20000000290;5;10,5\r\n10000000146;x;1\r\n",
         "Satır 3: \"Gun1\" sütunundaki \"x\""},
        {"a number too big for the day cell", "KimlikNo;Gun1\n10000000146;40000\n", "Satır 2"},
        {"a decimal point", "KimlikNo;Saat1;Ucret1\n10000000146;5;12.5\n", "\"Ucret1\" sütunundaki \"12.5\""},
        {"no KimlikNo column", "Adi;Gun1\nAli;5\n", "KimlikNo"},
    };
    for (const Case &c : hatalar) {
        SCOPED_TRACE(c.ad);
        try {
            PuantajDosyasi::IceAktar(db(), 3, harita, yaz(c.metin));
            ADD_FAILURE() << "no error";
        } catch (const PuantajDosyasi::THata &e) {
            EXPECT_TRUE(e.Mesaj.contains(c.hata)) << e.Mesaj.toStdString();
            EXPECT_TRUE(e.Mesaj.contains("Hiçbir puantaj aktarılmadı")) << e.Mesaj.toStdString();
        }
        // Nothing stored, not even the good lines before the bad one.
        EXPECT_EQ(satir(1, {"Gun1", "NormSaati", "NormUcreti"}), (QStringList{"9", "9", ""}));
        EXPECT_TRUE(satir(2, {"Gun1"}).isEmpty());
    }

    // Unknown identity numbers are reported by line; the others are stored.
    // Titles match the aliases whatever their case; "KayitNo" is never taken.
    const PuantajDosyasi::TIceAktarimSonucu r = PuantajDosyasi::IceAktar(
        db(), 3, harita,
        yaz("kimlikno;saat1;Gun5;KayitNo;Bilinmeyen\n99999999999;1;1;1;1\n20000000290;7;3;1;x\n"
            ";2;2;2;2\n10000000146;;4;5;\n"));
    EXPECT_FALSE(r.Bos);
    EXPECT_EQ(r.Aktarilan, 2);
    EXPECT_EQ(r.Bulunamayanlar, (QStringList{"satır 2: KimlikNo 99999999999", "satır 4: KimlikNo 0"}));
    EXPECT_EQ(satir(2, {"NormSaati", "Gun5", "KadroTipi", "SigortaTipi", "KacAylik"}),
              (QStringList{"7", "3", "3", "0", "1"}));
    // An empty value empties the field; columns not in the file stay.
    EXPECT_EQ(satir(1, {"NormSaati", "Gun5", "Gun1"}), (QStringList{"", "4", "9"}));
    EXPECT_EQ(satirSayisi("EkDers"), 2);

    // A file of one line imports nothing.
    EXPECT_TRUE(PuantajDosyasi::IceAktar(db(), 3, harita, yaz("KimlikNo;Gun1\n")).Bos);
}

VELKORA_ON_BOTH_ENGINES(TimesheetTest);

}  // namespace
