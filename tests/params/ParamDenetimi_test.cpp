// A parameter set names every cell it cannot read, could read two ways or
// reads as an implausible setting: the list, the row, its name, the line of
// the loaded text and the text itself.
#include <gtest/gtest.h>

#include <QFile>

#include "QtPrinters.h"
#include "params/HesapAyarlari.h"
#include "params/ParamSet.h"

namespace {
QString shippedText() {
    QFile f(QStringLiteral(VELKORA_SOURCE_DIR "/data/Mendara.val"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The shipped set with the value of one row replaced.
QString withRow(const QString &row, const QString &value) {
    QStringList lines = shippedText().split('\n');
    for (QString &l : lines)
        if (l.section('=', 0, 0) == row) l = row + '=' + value;
    return lines.join('\n');
}

TEST(ParamDenetimi, ShippedSetPasses) {
    TParamSet p;
    p.LoadFromText(shippedText());
    EXPECT_EQ(p.Denetle(), QStringList());
    // Thousands groups where they are plausible keep being read.
    p.LoadFromText(withRow("Sig.Alt Sınır Matrahı", "33.030,00"));
    EXPECT_EQ(p.Denetle(), QStringList());
    EXPECT_DOUBLE_EQ(p.Ayarlar().SigAltSinir, 33030);
}

TEST(ParamDenetimi, BadCellsAreNamedWithTheirLine) {
    struct Case {
        const char *row, *value;
        QStringList expected;  // parts of the one message
    } cases[] = {
        // A point as decimal separator was read as 0.
        {"Aylık Katsayı",
         "1.387871",
         {"KatsayilarSec 1. satır (Aylık Katsayı), dosyanın 5. satırı", "\"1.387871\" sayı olarak okunamıyor",
          "ondalık ayırıcı virgüldür"}},
        // ... or as a thousands group, a thousand times the coefficient.
        {"Aylık Katsayı",
         "1.387",
         {"dosyanın 5. satırı", "\"1.387\" olamaz", "en çok 100", "nokta binlik ayırıcı olarak okundu: 1387"}},
        {"Aylık Katsayı", "1e308", {"(Aylık Katsayı)", "\"1e308\" olamaz"}},
        {"Fark Katsayısı", "nan", {"KatsayilarSec 2. satır (Fark Katsayısı)", "\"nan\" sayı olarak okunamıyor"}},
        {"Damga Vergisi Oranı", "inf", {"VergiOranlariSec 2. satır", "dosyanın 23. satırı", "\"inf\""}},
        {"Damga Vergisi Oranı", "%0.759", {"\"%0.759\" sayı olarak okunamıyor"}},
        {"1.Dilim Oranı", "%150", {"VergiOranlariSec 7. satır (1.Dilim Oranı)", "\"%150\" olamaz", "0 ile 1"}},
        {"2.Dilim Sınırı", "100000", {"2.Dilim Sınırı (100000) 1.Dilim Sınırı'ndan (190000) büyük olmalı"}},
        {"Sig.Üst Sınır Matrahı", "20000", {"Sig.Üst Sınır Matrahı (20000)", "Sig.Alt Sınır Matrahı'ndan (33030)"}},
        {"Aylık Gün Sayısı", "45", {"OzelPuanlarSec 1. satır (Aylık Gün Sayısı)", "\"45\" olamaz", "1 ile 31"}},
        // Neither is clamped into range on reading.
        {"Aylık Gün Sayısı", "0", {"OzelPuanlarSec 1. satır (Aylık Gün Sayısı)", "\"0\" olamaz", "1 ile 31"}},
        {"Yuvarlama Hanesi", "9", {"KatsayilarSec 7. satır (Yuvarlama Hanesi)", "\"9\" olamaz", "-8 ile 8"}},
        {"Yuvarlama Hanesi", "-12", {"KatsayilarSec 7. satır (Yuvarlama Hanesi)", "\"-12\" olamaz"}},
        {"Eş Yardımı Puanı", "1.500", {"KatsayilarSec 13. satır (Eş Yardımı Puanı)", "\"1.500\" sayı olarak"}},
        {"Küçük Çocuk Puanı", "-500", {"\"-500\" olamaz"}},
        {"Yuvarlama Payı", "5", {"KatsayilarSec 8. satır (Yuvarlama Payı)", "0 ile 1 arasında"}},
        {"Ek Taz. Oran Sınırı", "200000", {"\"200000\" olamaz", "0 ile 1000 arasında"}},
        {"Sözleş.Memur", "80", {"GunlukSaatSec 1. satır (Sözleş.Memur)", "0 ile 24"}},
        {"Yab.Dil (C) 70-79 Puan",
         "3.00",
         {"YabDilTipiSec 2. satır (Yab.Dil (C) 70-79 Puan), dosyanın 118. satırı", "\"3.00\" sayı olarak"}},
        {"Daimi İşçi Yevmiyesi", "-1400", {"UcrGosTipiSec 8. satır", "\"-1400\" olamaz"}},
        {"Asgari Ücret İstisnası", "2", {"VergiOranlariSec 13. satır (Asgari Ücret İstisnası)", "\"2\" olamaz"}},
        // The old stamp-base reduction on top of the exemption exempts twice.
        {"Aylık Damga Ver.İndirimi",
         "33030,00",
         {"Asgari Ücret İstisnası açıkken Aylık Damga Ver.İndirimi (33030) 0 olmalı"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.row) + "=" + c.value);
        TParamSet p;
        p.LoadFromText(withRow(QString::fromUtf8(c.row), QString::fromUtf8(c.value)));
        const QStringList h = p.Denetle();
        // The same text also stands in the difference list: one row, one message.
        ASSERT_GE(h.size(), 1);
        for (const QString &part : c.expected)
            EXPECT_TRUE(h.first().contains(part)) << h.join('\n').toStdString() << "\n  wanted: " << part.toStdString();
        // The settings the run receives carry the refusal.
        EXPECT_EQ(p.Ayarlar().Denetle(), h);
    }
}

// Settings made in code are checked on their values, with the row's name.
TEST(ParamDenetimi, SettingsMadeInCodeAreChecked) {
    TParamSet p;
    p.LoadFromText(shippedText());
    struct Case {
        void (*set)(THesapAyarlari &);
        const char *expected;
    } cases[] = {
        {[](THesapAyarlari &a) { a.YuvarlamaHanesi = 9; },
         "KatsayilarSec 7. satır (Yuvarlama Hanesi): 9 olamaz; tam sayı, -8 ile 8 arasında olmalı."},
        {[](THesapAyarlari &a) { a.YuvarlamaHanesi = -9; },
         "KatsayilarSec 7. satır (Yuvarlama Hanesi): -9 olamaz; tam sayı, -8 ile 8 arasında olmalı."},
        {[](THesapAyarlari &a) { a.AyGunSayisi = 0; },
         "OzelPuanlarSec 1. satır (Aylık Gün Sayısı): 0 olamaz; tam sayı, 1 ile 31 arasında olmalı."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        THesapAyarlari a = p.Ayarlar();
        c.set(a);
        EXPECT_TRUE(a.Denetle().contains(QString::fromUtf8(c.expected))) << a.Denetle().join('\n').toStdString();
    }
    THesapAyarlari a = p.Ayarlar();
    a.YuvarlamaHanesi = 8;
    EXPECT_EQ(a.Denetle(), QStringList());
}

// After an edit there are no file lines, but the row is still named; a set
// corrected in place passes again.
TEST(ParamDenetimi, EditedListsAreCheckedAgain) {
    TParamSet p;
    p.LoadFromText(shippedText());
    QStringList k = p.Liste("KatsayilarSec");
    k[0] = "Aylık Katsayı=0";
    p.SetListe("KatsayilarSec", k);
    p.UpdateValues();
    ASSERT_EQ(p.Denetle().size(), 1);
    EXPECT_EQ(p.Denetle().first(),
              "KatsayilarSec 1. satır (Aylık Katsayı): \"0\" olamaz; 0'dan büyük, en çok 100 olmalı.");
    k[0] = "Aylık Katsayı=1,5";
    p.SetListe("KatsayilarSec", k);
    p.UpdateValues();
    EXPECT_EQ(p.Denetle(), QStringList());
}
}  // namespace
