// "Banka Listeleri" and "Banka Disketi Hazırlama" driven as a clerk does:
// ticks, the transfer, choosing a bank and building the file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "TestEnv.h"
#include "components/Globals.h"
#include "components/Turler.h"
#include "exports/ui/fBankOdeListesi.h"
#include "exports/ui/fOdentiListesi.h"
#include "storage/EdbTables.h"

namespace {

// Returns an empty array for a file that cannot be opened.
QByteArray Oku(const QString &yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Private deduction settings for slots 1 and 2, each with a name, an IBAN and a payee. Slot 1's
// name becomes the grid heading in column 7. The payee of slot 2 appears as an extra grid row when
// that deduction is listed.
const QStringList kOzelKesSec{QStringLiteral("Ozel1=Lojman"),
                              QStringLiteral("Hesap1=TR330006100519786457841326"),
                              QStringLiteral("Alici1=Lojman Müdürlüğü"),
                              QStringLiteral("Ozel2=Kooperatif"),
                              QStringLiteral("Hesap2=TR330006100519786457841326"),
                              QStringLiteral("Alici2=Ahmet Can Kooperatifi")};

// The fixture opens year 2024 and creates the institution database "Okul" with its data tables. It
// copies the bank definitions into PrgData and clears Globals::SonDosyaAdi, so each test can check
// whether a file name was recorded.
class BankaPencereTest : public YearTest {
protected:
    BankaPencereTest() : YearTest(2024) {}
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
        CreateDataTables(module->DBDataDir);
        prgData = homePath() + QStringLiteral("PrgData/");
        QDir().mkpath(prgData);
        QFile::copy(QStringLiteral(VELKORA_SOURCE_DIR "/data/DefBankalar.csv"), prgData + "DefBankalar.csv");
        ayar = TBankOdeAyarlari{prgData, QDate(2024, 3, 31), kOzelKesSec};
        Globals::SonDosyaAdi.clear();
    }

    // Inserts one payment with KadroTipi 0 and the same value in OdeTutari and NetOdenen.
    void odeme(int no, const QString &adi, const QString &soyadi, const QString &hesap, const QString &kimlik,
               double net) {
        module->DBYearDir.Exec(
            QStringLiteral("INSERT INTO %1 (KayitNo, PerAdi, Soyadi, KadroTipi, BankHesNo, KimlikNo, OdeTutari, "
                           "NetOdenen) VALUES (?, ?, ?, 0, ?, ?, ?, ?)")
                .arg(Q("BankOde")),
            {no, adi, soyadi, hesap, kimlik, net, net});
    }
    // The golden table of the layout tests.
    void ornekOdemeler() {
        // The three accounts have different shapes: bare digits, an IBAN and a dashed number.
        odeme(1, QStringLiteral("Çağrı"), QStringLiteral("Karadağoğulları"), QStringLiteral("12345678"),
              QStringLiteral("12345678950"), 1234.56);
        odeme(2, QStringLiteral("Şükrü İlhan"), QStringLiteral("Güneş"), QStringLiteral("TR330006100519786457841326"),
              QStringLiteral("98765432150"), 1234.50);
        odeme(3, QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), QStringLiteral("12-345-67"),
              QStringLiteral("24680135784"), 1234.49);
    }

    QString prgData;
    TBankOdeAyarlari ayar;
};

TEST_P(BankaPencereTest, ChoosingABankAndBuildingWritesItsFile) {
    ornekOdemeler();
    TBankOdeListesi w(*module, ayar);
    QStringList mesajlar;
    QString sorulan, acilan;
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("finans.txt"));
    // Message, file dialog and file-open hooks are replaced, so the test records what the window
    // would show or open and chooses the target path itself.
    w.Mesaj = [&](QWidget *, const QString &m, bool) { mesajlar << m; };
    w.DosyaSor = [&](QWidget *, const QString &baslik, const QString &, const QString &onerilen) {
        sorulan = baslik + u'|' + onerilen;
        return yol;
    };
    w.DosyaAc = [&](const QString &f) { acilan = f; };
    w.show();

    // A new institution starts with the first bank and the defaults.
    EXPECT_EQ(w.DBComboBankaAdi->currentText(), QStringLiteral("Akbank"));
    EXPECT_EQ(w.Aciklama->text(), QStringLiteral("Personel Maaşları"));
    EXPECT_EQ(w.SubeKodu->text(), QStringLiteral("000"));
    EXPECT_EQ(w.OdeTarihi->date(), QDate(2024, 3, 31));
    EXPECT_EQ(w.Grid->rowCount(), 3);
    EXPECT_EQ(w.Grid->horizontalHeaderItem(7)->text(), QStringLiteral("Lojman"));

    // Choosing Finansbank switches the field widths and labels to that bank's layout. The customer
    // number field then takes 8 characters.
    w.DBComboBankaAdi->setCurrentText(QStringLiteral("Finansbank"));
    EXPECT_EQ(w.FirmaKoduLen, 8);
    EXPECT_EQ(w.GenislikSube->text(), QStringLiteral("{4 k.}"));
    EXPECT_EQ(w.GenislikFirmaHesNo->text(), QStringLiteral("{26 k.}"));
    EXPECT_EQ(w.LabelFirmaKodu->text(), QStringLiteral("Müşteri No"));
    w.SubeKodu->setText(QStringLiteral("12"));
    w.FirmaKodu->setText(QStringLiteral("123456"));
    const QString resim = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    if (!resim.isEmpty()) w.grab().save(resim + QStringLiteral("/BankOdeListesi.png"));

    // Building asks for a file with the bank's suggested name and writes the layout checked
    // against the golden file. It reports completion, records the path as the last file and opens
    // it.
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);
    EXPECT_EQ(sorulan, QStringLiteral("Metin Dosyası Seç|./FinansBank.txt"));
    EXPECT_EQ(mesajlar, QStringList{QStringLiteral("İşlem tamamlandı")});
    EXPECT_EQ(Oku(yol), Oku(QStringLiteral(VELKORA_SOURCE_DIR "/tests/exports/veri/FinansBank.txt")));
    EXPECT_EQ(Globals::SonDosyaAdi, yol);
    EXPECT_EQ(acilan, yol);

    // The institution's data are kept for the next time.
    QSqlQuery q = module->DBDataDir.Exec(QStringLiteral("SELECT BankaAdi, FirmaKodu FROM %1").arg(Q("BankBil")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Finansbank"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("123456"));
}

TEST_P(BankaPencereTest, ABadRowStopsTheFileUntilLeftOut) {
    ornekOdemeler();
    TBankOdeListesi w(*module, ayar);
    QStringList mesajlar;
    int soruldu = 0;
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("ak.txt"));
    w.Mesaj = [&](QWidget *, const QString &m, bool) { mesajlar << m; };
    w.DosyaSor = [&](QWidget *, const QString &, const QString &, const QString &) {
        ++soruldu;
        return yol;
    };
    w.show();
    w.DBComboBankaAdi->setCurrentText(QStringLiteral("Akbank"));
    // The clerk mistypes an IBAN in the grid.
    w.Grid->item(1, 2)->setText(QStringLiteral("TR340006100519786457841326"));
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);
    ASSERT_EQ(mesajlar.size(), 1);
    // The refusal names the row by its S.No and full name. It comes before the file dialog, so no
    // file and no last-file name appear.
    EXPECT_TRUE(mesajlar[0].contains(QStringLiteral("S.No 2, Şükrü İlhan Güneş"))) << mesajlar[0].toStdString();
    EXPECT_EQ(soruldu, 0);
    EXPECT_FALSE(QFile::exists(yol));
    EXPECT_TRUE(Globals::SonDosyaAdi.isEmpty());
    // The edit reached the table.
    QSqlQuery q =
        module->DBYearDir.Exec(QStringLiteral("SELECT BankHesNo FROM %1 WHERE KayitNo = 2").arg(Q("BankOde")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("TR340006100519786457841326"));

    // Unticking the bad row leaves it out of the file.
    w.Grid->item(1, 0)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);
    EXPECT_EQ(soruldu, 1);
    const QList<QByteArray> satirlar = Oku(yol).split('\n');
    ASSERT_EQ(satirlar.size(), 5);  // fixed line, header, two persons, and the end after the last CR LF
    // The two remaining amounts, 1234.56 and 1234.49, sum to 2469.05. This is written as 246905
    // kuruş padded to 15 digits, followed by a count of 2 padded to 5.
    EXPECT_TRUE(
        satirlar[1].contains("000000000246905"
                             "00002"));
}

// Typed amounts are read by the program's number rule in place: nothing the
// rule cannot read, or reads below the kuruş, reaches the table or the file.
TEST_P(BankaPencereTest, TypedAmountsAreReadByTheNumberRule) {
    ornekOdemeler();
    TBankOdeListesi w(*module, ayar);
    QStringList mesajlar;
    w.Mesaj = [&](QWidget *, const QString &m, bool) { mesajlar << m; };
    w.DosyaSor = [&](QWidget *, const QString &, const QString &, const QString &) { return QString(); };
    w.show();
    // Column 11 holds the net amount in Turkish format, with dots for thousands and a comma for
    // decimals.
    QTableWidgetItem *net = w.Grid->item(0, 11);
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->text(), QStringLiteral("1.234,56"));
    // A refused entry puts the cell back to its previous text and sends one message naming the
    // rule. An accepted one is shown in the program's format. "2.500,5" becomes "2.500,50", and
    // padding spaces are dropped.
    struct Case {
        const char *yazilan;
        const char *gorunen;  // the cell afterwards
        const char *mesajda;  // part of the refusal, empty when read
    } cases[] = {
        {"1234.56", "1.234,56", "ondalık ayırıcı virgüldür"},
        {"abc", "1.234,56", "bir sayı değil"},
        {"12,345", "1.234,56", "kuruştan küçük"},
        {"2.500,5", "2.500,50", ""},
        {" 2500,70 ", "2.500,70", ""},
        {"1.5", "2.500,70", "ondalık ayırıcı virgüldür"},
    };
    for (const Case &c : cases) {
        mesajlar.clear();
        net->setText(QString::fromUtf8(c.yazilan));
        EXPECT_EQ(net->text(), QString::fromUtf8(c.gorunen)) << c.yazilan;
        if (*c.mesajda) {
            ASSERT_EQ(mesajlar.size(), 1) << c.yazilan;
            EXPECT_TRUE(mesajlar[0].contains(QString::fromUtf8(c.mesajda))) << mesajlar[0].toStdString();
        } else {
            EXPECT_TRUE(mesajlar.isEmpty()) << c.yazilan;
        }
    }
    // Only accepted entries reach the row data, so the last good value 2500.70 is what remains.
    EXPECT_EQ(w.Satirlar()[0].NetOdenen, 2500.70);
    // The file dialog returns an empty path, so no file is written, yet the edited rows are
    // already stored.
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);  // stores the rows, then asks for a file name
    QSqlQuery q =
        module->DBYearDir.Exec(QStringLiteral("SELECT NetOdenen FROM %1 WHERE KayitNo = 1").arg(Q("BankOde")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 2500.70);
}

// Two clerks on one year. A payment row the other clerk stored after the
// window read it stops the save whole: nothing of this clerk's is stored,
// the grid shows the other's row, and the next save goes through.
TEST_P(BankaPencereTest, AnotherClerksPaymentChangeIsNeverOverwritten) {
    ornekOdemeler();
    TBankOdeListesi w(*module, ayar);
    QStringList mesajlar;
    w.Mesaj = [&](QWidget *, const QString &m, bool) { mesajlar << m; };
    w.DosyaSor = [&](QWidget *, const QString &, const QString &, const QString &) { return QString(); };
    // A second connection to the same year database plays the other clerk. It changes row 2 after
    // the window has loaded its rows.
    TEdbDatabase other{QStringLiteral("IkinciKatip")};
    module->DatabaseCreate(other, QStringLiteral("Okul\\2024"));
    other.Exec(QStringLiteral("UPDATE %1 SET NetOdenen = ? WHERE KayitNo = ?").arg(Q("BankOde")), {999.99, 2});
    // Returns -1 when the row no longer exists.
    const auto net = [&](int no) {
        QSqlQuery q = module->DBYearDir.Exec(
            QStringLiteral("SELECT NetOdenen FROM %1 WHERE KayitNo = ?").arg(Q("BankOde")), {no});
        return q.next() ? q.value(0).toDouble() : -1.0;
    };

    w.Grid->item(0, 11)->setText(QStringLiteral("100,00"));
    w.Grid->item(1, 11)->setText(QStringLiteral("200,00"));
    // The conflict stops the whole save, so row 1's new 100,00 is not stored either. The grid
    // reloads the other clerk's 999,99.
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);
    ASSERT_EQ(mesajlar.size(), 1);
    EXPECT_TRUE(mesajlar[0].contains(QStringLiteral("başka bir kullanıcı"))) << mesajlar[0].toStdString();
    EXPECT_EQ(net(1), 1234.56);
    EXPECT_EQ(net(2), 999.99);
    EXPECT_EQ(w.Grid->item(1, 11)->text(), QStringLiteral("999,99"));

    mesajlar.clear();
    // Once the grid shows the current row, the same edit saves.
    w.Grid->item(1, 11)->setText(QStringLiteral("200,00"));
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);
    // The rows the layout refuses may be named; no conflict is.
    for (const QString &m : std::as_const(mesajlar))
        EXPECT_FALSE(m.contains(QStringLiteral("başka bir kullanıcı"))) << m.toStdString();
    EXPECT_EQ(net(2), 200.00);

    mesajlar.clear();

    // A row the other clerk deleted is not stored back.
    other.Exec(QStringLiteral("DELETE FROM %1 WHERE KayitNo = ?").arg(Q("BankOde")), {3});
    w.Grid->item(2, 11)->setText(QStringLiteral("300,00"));
    QTest::mouseClick(w.BtnOlustur, Qt::LeftButton);
    ASSERT_EQ(mesajlar.size(), 1);
    EXPECT_TRUE(mesajlar[0].contains(QStringLiteral("silinmiş"))) << mesajlar[0].toStdString();
    EXPECT_EQ(net(3), -1.0);
    EXPECT_EQ(w.Grid->rowCount(), 2);
    other.Close();
}

TEST_P(BankaPencereTest, TamamWithDiskTicksOpensTheBankWindowOnTheNewTable) {
    // One selected person has a March monthly ledger row: 1000 net pay with 150 kept for private
    // deduction 2.
    module->DBYearDir.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, KayitTipi, PerAdi, Soyadi, BankHesNo) VALUES "
                                          "(7, 1, 'Ali', 'Öz', 'TR330006100519786457841326')")
                               .arg(Q("Person")));
    module->DBYearDir.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, Selected) VALUES (7, TRUE)").arg(Q("ListeSor")));
    module->DBYearDir.Exec(QStringLiteral("INSERT INTO %1 (IslemAyi, IslemTipi, KayitNo, HesapAyi, NetOdenen, "
                                          "Ozel2Kes) VALUES (3, 2, 7, 3, 1000, 150)")
                               .arg(Q("Defter")));
    TOdentiAyarlari a;
    a.PrgDataDir = prgData;
    a.IslemTarihi = QDate(2024, 3, 31);
    a.OzelKesSec = kOzelKesSec;
    a.Secim.IslemTipi = IslemTipiAylik;
    TOdentiListesi w(*module, a);
    w.show();
    EXPECT_TRUE(w.AylikUcret->isChecked());
    EXPECT_FALSE(w.GunlukUcret->isChecked());
    EXPECT_TRUE(w.NetListe->isChecked());
    EXPECT_EQ(w.CheckOzelKes[1]->text(), QStringLiteral("Kooperatif"));
    // The private deduction boxes stay disabled until the deduction list is chosen.
    EXPECT_FALSE(w.CheckOzelKes[1]->isEnabled());
    w.KesListe->setChecked(true);
    EXPECT_TRUE(w.CheckOzelKes[1]->isEnabled());
    w.CheckOzelKes[1]->setChecked(true);
    w.MaasDisketi->setChecked(true);
    const QString resim = qEnvironmentVariable("VELKORA_SCREENSHOTS");
    if (!resim.isEmpty()) w.grab().save(resim + QStringLiteral("/OdentiListesi.png"));

    bool goruldu = false;
    // With the disk box ticked, Listele opens the bank window instead of a report. That window
    // shows the amount and deduction 2 columns but not deduction 1. The person's net is 1000 - 150
    // = 850,00, and the payee row follows, named from Alici2.
    w.BankaPenceresi = [&](TBankOdeListesi &b) {
        goruldu = true;
        EXPECT_TRUE(b.SutunGorunur(QStringLiteral("OdeTutari")));
        EXPECT_TRUE(b.SutunGorunur(QStringLiteral("Ozel2Kes")));
        EXPECT_FALSE(b.SutunGorunur(QStringLiteral("Ozel1Kes")));
        ASSERT_EQ(b.Grid->rowCount(), 2);  // the person and the payee
        EXPECT_EQ(b.Grid->item(0, 11)->text(), QStringLiteral("850,00"));
        EXPECT_EQ(b.Grid->item(1, 3)->text(), QStringLiteral("Ahmet Can"));
    };
    QString rapor;
    w.RaporGoster = [&](QWidget *, const QString &islem, const QString &) { rapor = islem; };
    QTest::mouseClick(w.BtnListele, Qt::LeftButton);
    EXPECT_TRUE(goruldu);
    EXPECT_TRUE(rapor.isEmpty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_P(BankaPencereTest, TamamWithoutDiskShowsThePaymentListWithItsHeading) {
    TOdentiAyarlari a;
    a.IslemTarihi = QDate(2024, 3, 31);
    // The settings choose daily wages and the window adds monthly ones. The heading of the net
    // payment report names both kinds, in that order.
    a.Secim.IslemTipi = IslemTipiGunluk;
    TOdentiListesi w(*module, a);
    w.AylikUcret->setChecked(true);
    QString rapor, baslik;
    w.RaporGoster = [&](QWidget *, const QString &islem, const QString &alt) {
        rapor = islem;
        baslik = alt;
    };
    w.Tamam();
    EXPECT_EQ(rapor, QStringLiteral("Set_NetOdenti"));
    EXPECT_EQ(baslik, QStringLiteral("<--Günlük Ücret--Aylık Ücret-->"));
}

VELKORA_ON_BOTH_ENGINES(BankaPencereTest);

}  // namespace
