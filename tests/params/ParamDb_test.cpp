// Storing the parameter set in the year database, on both engines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "QtPrinters.h"
#include "components/Globals.h"
#include "params/HesapAyarlari.h"
#include "params/ParamHucre.h"
#include "params/ParamSet.h"
#include "storage/EdbTables.h"

namespace {
class ParamDbTest : public YearTest {
protected:
    void SetUp() override {
        YearTest::SetUp();
        if (IsSkipped()) return;
        savedYearPath = Globals::YearPath;
        Globals::YearPath = homePath() + "Okul/2026/";
        QDir().mkpath(Globals::YearPath);
        Globals::SetIslemTarihi(QDate(2026, 1, 31));
    }
    void TearDown() override {
        Globals::YearPath = savedYearPath;
        EngineTest::TearDown();
    }
    // Rows of table Param as name -> text.
    QList<QPair<QString, QString>> rows() {
        QList<QPair<QString, QString>> out;
        QSqlQuery q = module->DBYearDir.Exec("SELECT Name, Info FROM \"Param\" ORDER BY KayitNo");
        while (q.next()) out << qMakePair(q.value(0).toString(), QString::fromUtf8(q.value(1).toByteArray()));
        return out;
    }
    QString savedYearPath;
};

// A new year without a stored set takes the shipped default and stores it.
TEST_P(ParamDbTest, NewYearTakesTheDefaultAndStoresIt) {
    ASSERT_TRUE(QFile::exists(Globals::PrgDataDir + "Mendara.val"));
    TParamSet p;
    p.LoadValues(*module);
    EXPECT_DOUBLE_EQ(p.Ayarlar().AylikKatsayi, 1.387871);
    EXPECT_DOUBLE_EQ(p.Ayarlar().SigUstSinir, 297270);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).first, "ParamFile");
    EXPECT_EQ(r.at(0).second, p.SaveToText());
    // The refund rule of the storage layer gets this set's rates.
    const TIadeOranlari o = IadeOranlariniAl(p.Ayarlar());
    EXPECT_DOUBLE_EQ(o.KendiOrani, 0.50);
    EXPECT_DOUBLE_EQ(o.OranSiniri, 0.85);
    EXPECT_DOUBLE_EQ(o.VergiOrani, 0.15);
    EXPECT_DOUBLE_EQ(Yuvarla(1.236, o.YuvarlamaHanesi, o.YuvarlamaPayi), 1.24);
}

// What the clerk saves comes back unchanged, in one row, through a new set.
TEST_P(ParamDbTest, SavedSetRoundTrips) {
    TParamSet p;
    p.LoadValues(*module);
    QStringList g = p.Liste("UcrGosTipiSec");
    g << "Özel Gösterge; \"çift\"=12345,67";
    p.SetListe("UcrGosTipiSec", g);
    QStringList u = p.Liste("MemoUnvanlar");
    u << "Şef Yardımcısı";
    p.SetListe("MemoUnvanlar", u);
    p.SaveValues(*module);
    p.SaveValues(*module);
    ASSERT_EQ(rows().size(), 1);

    TParamSet q;
    q.LoadValues(*module);
    for (const QString &ad : TParamSet::ListeAdlari()) EXPECT_EQ(q.Liste(ad), p.Liste(ad)) << ad.toStdString();
    EXPECT_EQ(q.SaveToText(), p.SaveToText());
}

// A stored set with a number nobody meant loads as it is, so that the
// window can show it for correction, and names the row and its line.
TEST_P(ParamDbTest, LoadedSetNamesWhatIsWrong) {
    TParamSet p;
    p.LoadValues(*module);
    QString text = p.SaveToText();
    text.replace("Aylık Katsayı=1,387871", "Aylık Katsayı=1.387871");
    const int line = text.left(text.indexOf("Aylık Katsayı=")).count('\n') + 1;
    module->DBYearDir.Exec("UPDATE \"Param\" SET Info = ?", {text.toUtf8()});

    TParamSet q;
    q.LoadValues(*module);
    EXPECT_EQ(q.Liste("KatsayilarSec").first(), "Aylık Katsayı=1.387871");
    EXPECT_EQ(q.Denetle(), QStringList{QStringLiteral("KatsayilarSec 1. satır (Aylık Katsayı), dosyanın %1. satırı: "
                                                      "\"1.387871\" sayı olarak okunamıyor (ondalık ayırıcı virgüldür, "
                                                      "nokta yalnızca binlik gruplarda kullanılır).")
                                           .arg(line)});
    EXPECT_EQ(q.Ayarlar().Denetle(), q.Denetle());
}

// The stored row is found whatever the case of its name; the year folder's
// Velkora.val comes before the shipped default.
TEST_P(ParamDbTest, SourcesInOrder) {
    {
        QFile f(Globals::YearPath + "Velkora.val");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DataRecords]\r\nVersionNo=101\r\n[KatsayilarSec]\r\nKatsayı=0,5\r\n");
    }
    TParamSet p;
    p.LoadValues(*module);
    EXPECT_DOUBLE_EQ(p.Ayarlar().AylikKatsayi, 0.5);
    EXPECT_EQ(rows().size(), 1);

    module->DBYearDir.Exec(
        "UPDATE \"Param\" SET Name = ?, Info = ?",
        {QStringLiteral("PARAMFILE"), QByteArray("[DataRecords]\r\nVersionNo=101\r\n[KatsayilarSec]\r\nK=0,75\r\n")});
    TParamSet q;
    q.LoadValues(*module);
    EXPECT_DOUBLE_EQ(q.Ayarlar().AylikKatsayi, 0.75);
    q.SaveValues(*module);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).first, "ParamFile");
}

// A set stored by the old program in the Turkish code page loads with its letters.
TEST_P(ParamDbTest, StoredCodePage1254Text) {
    module->DBYearDir.Exec(
        "INSERT INTO \"Param\" (Name, Info) VALUES (?, ?)",
        {QStringLiteral("ParamFile"), QByteArray("[IsimlerSec]\r\nKurum Ad\xFD=I\xFE\xFDk Lisesi\r\n")});
    TParamSet p;
    p.LoadValues(*module);
    EXPECT_EQ(p.Ayarlar().KurumunAdi, "Işık Lisesi");
    EXPECT_EQ(p.DataVersionNo, 102);
}

VELKORA_ON_BOTH_ENGINES(ParamDbTest);
}  // namespace
