// The parameter set: cell readers, the upgrade of old sets, the settings of
// the calculation, the file copies and the live recalculation of the SGK page.
#include "params/ParamSet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "components/Globals.h"
#include "params/HesapAyarlari.h"
#include "params/ParamHucre.h"
#include "params/SayiBicimi.h"

namespace {
// Path of the default set inside the source tree. Tests that read it do not depend on the
// temporary program data folder the fixture sets up.
QString shippedDefault() { return QStringLiteral(VELKORA_SOURCE_DIR "/data/Mendara.val"); }

// Writes the text as UTF-8 and replaces any earlier content. On failure, ASSERT_TRUE returns only
// from this helper, so the calling test goes on and fails later on its own checks.
void writeFile(const QString &path, const QString &text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// A temporary program data folder and the processing date.
class ParamSetTest : public ::testing::Test {
protected:
    // The program data folder is swapped for an empty temporary one, so periodic files and saved
    // copies land there and file searches see only what a test writes. The processing date is
    // fixed because file names and periodic lookups depend on it. Both old values are kept first
    // so TearDown can restore them.
    void SetUp() override {
        savedDir = Globals::PrgDataDir;
        savedDate = Globals::IslemTarihi.date();
        Globals::PrgDataDir = dir.path() + "/";
        Globals::SetIslemTarihi(QDate(2026, 1, 31));
    }
    // Restores both globals for the tests that follow. The temporary folder and its files are
    // removed when the fixture object is destroyed.
    void TearDown() override {
        Globals::PrgDataDir = savedDir;
        Globals::SetIslemTarihi(savedDate);
    }
    // Created with each fixture, so every test starts with an empty folder. Its path plus a slash
    // becomes the program data folder.
    QTemporaryDir dir;
    QString savedDir;
    QDate savedDate;
};

// MetinSayisi returns the given default whenever no number can be read. A percent sign on either
// side divides by 100, and a parenthesised tail is ignored, so "%750 (19188)" reads 7.5. A dot is
// accepted only as a Turkish thousands group of three digits: "1.500.000" reads 1500000, while
// "1.387871", "0.5" and "12.34,5" fall back to the default.
TEST(ParamHucre, NumberReadingTable) {
    struct Case {
        QString text;
        double def, want;
    } cases[] = {
        {"% 9", -1, 0.09},
        {"9%", -1, 0.09},
        {"9", -1, 9},
        {"%", -1, -1},
        {"7,5 (8)", -1, 7.5},
        {" 19188,00 ", -1, 19188},
        {"%750 (19188)", -1, 7.5},
        {"", -1, -1},
        {"abc", -1, -1},
        {"-0,5", 0, -0.5},
        // Turkish thousands groups are read; anything else with a dot is no number.
        {"2.558,40", -1, 2558.4},
        {"1.500.000", -1, 1500000},
        {"1.387871", -1, -1},
        {"0.5", -1, -1},
        {"12.34,5", -1, -1},
        {"0.759", -1, -1},
        {"%0.075", 0, 0},
        {"-0.500", -1, -1},
        {"%0,759", 0, 0.00759},
    };
    // The case's text is streamed into the failure message, so a failing row names itself.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ParamHucre::MetinSayisi(c.text, c.def), c.want) << c.text.toStdString();
}

// MetinTabanSayisi reads a percentage as a share of the base and a plain amount as it stands:
// "%750" of 2558,40 gives 2558,40 × 7,5 = 19188. A stale parenthesised result such as 12345 is
// discarded and recomputed. YuzdeGeriYaz normalises "750%" to "%750" with the new result in
// parentheses. It leaves plain amounts and unreadable text such as "yok", which reads as 0,
// unchanged.
TEST(ParamHucre, NumberOfABaseAndWriteBack) {
    struct Case {
        QString text;
        double base, want;
        QString written;
    } cases[] = {
        {"%750", 2558.40, 19188, "%750 (19188)"},         {"750%", 2558.40, 19188, "%750 (19188)"},
        {"%750 (12345)", 2558.40, 19188, "%750 (19188)"}, {"19188,00", 2558.40, 19188, "19188,00"},
        {"%900", 33030, 297270, "%900 (297270)"},         {"yok", 2558.40, 0, "yok"},
    };
    // The value just read is the one written back, so the parenthesis always shows this base's
    // result.
    for (const Case &c : cases) {
        const double v = ParamHucre::MetinTabanSayisi(c.text, c.base);
        EXPECT_DOUBLE_EQ(v, c.want) << c.text.toStdString();
        EXPECT_EQ(ParamHucre::YuzdeGeriYaz(c.text, v), c.written) << c.text.toStdString();
    }
}

// Row indices start at 1. EvetMi accepts a lower-case "evet". A row with no value, or no row at
// all, takes the answer of the default letter: 'E' gives true and 'H' gives false.
TEST(ParamHucre, RowsYesNoAndNames) {
    const QStringList l = {"A=evet", "B", "C=Hayır", "Kurum Adı=Işık Lisesi", "D=12x"};
    EXPECT_TRUE(ParamHucre::EvetMi(l, 1, 'H'));
    EXPECT_FALSE(ParamHucre::EvetMi(l, 2, 'H'));  // empty: the given default
    EXPECT_TRUE(ParamHucre::EvetMi(l, 2, 'E'));
    EXPECT_FALSE(ParamHucre::EvetMi(l, 3, 'E'));
    EXPECT_TRUE(ParamHucre::EvetMi(l, 9, 'E'));  // a missing row reads as empty
    // Adla matches the row name without regard to case. Tamsayi falls back to its default for
    // "12x", and index 0 gives empty text.
    EXPECT_EQ(ParamHucre::Adla(l, "KURUM ADI"), "Işık Lisesi");
    EXPECT_EQ(ParamHucre::Adla(l, "yok"), "");
    EXPECT_EQ(ParamHucre::Tamsayi(l, 5, 7), 7);
    EXPECT_EQ(ParamHucre::Metin(l, 0), "");
    // Numbers are written with a comma as the decimal separator and no trailing zeros. Very small
    // values are written in exponent form.
    EXPECT_EQ(ProgFloatToStr(1.387871), "1,387871");
    EXPECT_EQ(ProgFloatToStr(1321.2), "1321,2");
    EXPECT_EQ(ProgFloatToStr(-0.00001), "-1E-5");
}

// The shipped default set gives the settings of January 2026.
TEST_F(ParamSetTest, ShippedDefaultGivesTheSettings) {
    // The default set is read straight through DataFile, and the settings are taken from it with
    // no further load call. An empty institution name leaves the caption's angle brackets empty.
    TParamSet p;
    p.DataFile.LoadFromFile(shippedDefault());
    EXPECT_EQ(p.DataVersionNo, 102);
    EXPECT_EQ(p.Caption, "Parametreler  <>");
    // Every figure of January 2026, so that a shifted row shows.
    struct Setting {
        // Every figure is converted to double, so integer counts, flags and rates share one table
        // and one comparison.
        const char *name;
        // Extra-lesson fees follow from points times coefficient: 140 × 1,387871 = 194,30194 by
        // day and 150 × 1,387871 = 208,18065 by night.
        double got, want;
    } settings[] = {
        {"AylikKatsayi", double(p.Ayarlar().AylikKatsayi), 1.387871},
        {"FarkKatsayi", double(p.Ayarlar().FarkKatsayi), 1.387871},
        {"GunduzEkDersPuani", double(p.Ayarlar().GunduzEkDersPuani), 140},
        {"GeceEkDersPuani", double(p.Ayarlar().GeceEkDersPuani), 150},
        {"YuvarlamaHanesi", double(p.Ayarlar().YuvarlamaHanesi), -2},
        {"YuvarlamaPayi", double(p.Ayarlar().YuvarlamaPayi), 0.5},
        {"YukariYuvarlamaEsigi", double(p.Ayarlar().YukariYuvarlamaEsigi), 0},
        {"EkTazSiniri", double(p.Ayarlar().EkTazSiniri), 2},
        {"GunduzEkDersUcreti", double(p.Ayarlar().GunduzEkDersUcreti), 194.30194},
        {"GeceEkDersUcreti", double(p.Ayarlar().GeceEkDersUcreti), 208.18065},
        {"EsYardimiPuani", double(p.Ayarlar().EsYardimiPuani), 1500},
        {"KucukCocukPuani", double(p.Ayarlar().KucukCocukPuani), 500},
        {"BuyukCocukPuani", double(p.Ayarlar().BuyukCocukPuani), 250},
        {"AyGunSayisi", double(p.Ayarlar().AyGunSayisi), 30},
        {"SigortaGunSayisi", double(p.Ayarlar().SigortaGunSayisi), 30},
        {"AileYrdVergiKesilsin", double(p.Ayarlar().AileYrdVergiKesilsin), 0},
        {"YarimAyGunSayisi", double(p.Ayarlar().YarimAyGunSayisi), 0},
        {"SigKesEkTazEklensin", double(p.Ayarlar().SigKesEkTazEklensin), 1},
        {"OzelOdenektenSigKesilsin", double(p.Ayarlar().OzelOdenektenSigKesilsin), 0},
        {"DamgaVergisiOrani", double(p.Ayarlar().DamgaVergisiOrani), 0.00759},
        {"VergiDilimSiniri1", double(p.Ayarlar().VergiDilimSiniri1), 190000},
        {"VergiDilimSiniri4", double(p.Ayarlar().VergiDilimSiniri4), 5300000},
        {"VergiOrani1", double(p.Ayarlar().VergiOrani1), 0.15},
        {"VergiOrani5", double(p.Ayarlar().VergiOrani5), 0.40},
        {"AylikDamgaIndirimi", double(p.Ayarlar().AylikDamgaIndirimi), 0},
        {"AsgariUcretIstisnasi", double(p.Ayarlar().AsgariUcretIstisnasi), 1},
        {"IadeAylikUcret", double(p.Ayarlar().IadeAylikUcret), 0},
        {"IadeKendiOrani", double(p.Ayarlar().IadeKendiOrani), 0.50},
        {"IadeCocuk3Orani", double(p.Ayarlar().IadeCocuk3Orani), 0.10},
        {"IadeOranSiniri", double(p.Ayarlar().IadeOranSiniri), 0.85},
        {"SigAltSinir", double(p.Ayarlar().SigAltSinir), 33030},
        {"SigUstSinir", double(p.Ayarlar().SigUstSinir), 297270},
        {"IssizlikKisiOrani", double(p.Ayarlar().IssizlikKisiOrani), 0.01},
        {"SaglikIsvOrani", double(p.Ayarlar().SaglikIsvOrani), 0.075},
        {"DestekIsvOrani", double(p.Ayarlar().DestekIsvOrani), 0.225},
        {"KisaVadeliOrani", double(p.Ayarlar().KisaVadeliOrani), 0.02},
        {"AileYrdMuafTutari", double(p.Ayarlar().AileYrdMuafTutari), 6606},
        {"CocukYrdMuafTutari", double(p.Ayarlar().CocukYrdMuafTutari), 1321.2},
        {"YemekMuafTutari", double(p.Ayarlar().YemekMuafTutari), 66.06},
        {"AileYrdMuafOrani", double(p.Ayarlar().AileYrdMuafOrani), 0.20},
        {"GunlukSaat UcrOgrt", double(p.Ayarlar().GunlukSaat[KadroTipiUcrOgrt]), 7.5},
        {"GunlukSaat UstaOgrt", double(p.Ayarlar().GunlukSaat[KadroTipiUstaOgrt]), 7.5},
        {"GunlukSaat DaimiIsci", double(p.Ayarlar().GunlukSaat[KadroTipiDaimiIsci]), 8},
        {"EkDersEklensin", double(p.Ayarlar().EkDersEklensin), 0},
        {"FarkEklensin", double(p.Ayarlar().FarkEklensin), 0},
        {"FarkGunSayisi", double(p.Ayarlar().FarkGunSayisi), 30},
        {"FarkAySayisi", double(p.Ayarlar().FarkAySayisi), 12},
        {"GunduzEkDersKatsayi", p.Ayarlar().GunduzEkDersKatsayi, 1.387871},
        {"GeceEkDersKatsayi", p.Ayarlar().GeceEkDersKatsayi, 1.387871},
        {"GvIndirimTutari", p.Ayarlar().GvIndirimTutari, 0},
        {"VergiDilimSiniri2", p.Ayarlar().VergiDilimSiniri2, 400000},
        {"VergiDilimSiniri3", p.Ayarlar().VergiDilimSiniri3, 1500000},
        {"VergiOrani2", p.Ayarlar().VergiOrani2, 0.20},
        {"VergiOrani3", p.Ayarlar().VergiOrani3, 0.27},
        {"VergiOrani4", p.Ayarlar().VergiOrani4, 0.35},
        {"IssizlikIsvOrani", p.Ayarlar().IssizlikIsvOrani, 0.02},
        {"SaglikKisiOrani", p.Ayarlar().SaglikKisiOrani, 0.05},
        {"EmeklilikKisiOrani", p.Ayarlar().EmeklilikKisiOrani, 0.09},
        {"EmeklilikIsvOrani", p.Ayarlar().EmeklilikIsvOrani, 0.11},
        {"DestekKisiOrani", p.Ayarlar().DestekKisiOrani, 0.075},
        {"SigUstSinir = 9 × SigAltSinir", p.Ayarlar().SigUstSinir, 9 * p.Ayarlar().SigAltSinir},
        {"CocukYrdMuafOrani", p.Ayarlar().CocukYrdMuafOrani, 0.04},
        {"YemekMuafOrani", p.Ayarlar().YemekMuafOrani, 0.06},
        {"GunlukSaat SozMemur", p.Ayarlar().GunlukSaat[KadroTipiSozMemur], 8},
        {"GunlukSaat SozPerson", p.Ayarlar().GunlukSaat[KadroTipiSozPerson], 8},
        {"GunlukSaat SozIsci", p.Ayarlar().GunlukSaat[KadroTipiSozIsci], 8},
    };
    // Each row is checked separately and named on failure, so one shifted row shows as several
    // named failures rather than stopping the test.
    for (const Setting &s : settings) EXPECT_DOUBLE_EQ(s.got, s.want) << s.name;
    const struct {
        const char *name;
        QString got, want;
    } names[] = {
        {"OzelOdenekAdi", p.Ayarlar().OzelOdenekAdi, "Özel Ödenek"},
        {"GunduzUcrAdi", p.Ayarlar().GunduzUcrAdi, "Gündüz Ekders"},
        {"NobetUcrKodu", p.Ayarlar().NobetUcrKodu, "119"},
    };
    for (const auto &n : names) EXPECT_EQ(n.got, n.want) << n.name;
    // The ceiling row keeps its percentage with the computed amount in parentheses: %900 of the
    // floor 33030 is 297270, which also matches the 9 × floor row of the table.
    EXPECT_EQ(ParamHucre::Metin(p.Liste("SgkOranlariSec"), 2), "%900 (297270)");
    // The stored lists already hold what the recalculation writes.
    TParamSet again;
    // Saving and reloading gives the same SGK list, so loading the default does not rewrite the
    // stored ceiling cell.
    again.LoadFromText(p.SaveToText());
    EXPECT_EQ(again.Liste("SgkOranlariSec"), p.Liste("SgkOranlariSec"));
}

// Row counts per list for the shipped set. QMap iterates its keys in sorted order, so failures
// arrive in alphabetical list order.
TEST_F(ParamSetTest, ShippedDefaultListsAreComplete) {
    TParamSet p;
    p.DataFile.LoadFromFile(shippedDefault());
    const QMap<QString, int> rows = {{"KatsayilarSec", 15},  {"OzelPuanlarSec", 8},  {"VergiOranlariSec", 13},
                                     {"IadeOranlariSec", 9}, {"SgkOranlariSec", 11}, {"SgkMuafiyetSec", 6},
                                     {"GunlukSaatSec", 6},   {"EklenecekSec", 3},    {"UcretTurleriSec", 6},
                                     {"OzelKesSec", 12},     {"IsimlerSec", 14}};
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_EQ(p.Liste(it.key()).size(), it.value()) << it.key().toStdString();
    // Every list has rows. Within a list, row names are compared in lower case, since lookup by
    // name ignores case and two names differing only in case would be ambiguous. The title list is
    // left out of this check.
    for (const QString &ad : TParamSet::ListeAdlari()) {
        const QStringList &l = p.Liste(ad);
        EXPECT_FALSE(l.isEmpty()) << ad.toStdString();
        if (ad == TParamSet::MemoUnvanlar) continue;
        QStringList seen;
        for (int i = 1; i <= l.size(); ++i) {
            const QString n = ParamHucre::SatirAdi(l, i).toLower();
            EXPECT_FALSE(seen.contains(n)) << ad.toStdString() << " " << n.toStdString();
            seen << n;
        }
    }
    // The daily-hours rows follow the staff-type order of KadroTipiAdi, which is what lets
    // GunlukSaat be indexed by staff type.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ParamHucre::SatirAdi(p.Liste("GunlukSaatSec"), k + 1), KadroTipiAdi(k));
    // Titles must fit the person's title column.
    for (const QString &u : p.Liste(TParamSet::MemoUnvanlar)) EXPECT_LE(u.size(), 15) << u.toStdString();
}

// The text is an old set: it has a "[Data Version]" header instead of DataRecords, short lists,
// and some rows that no longer exist.
TEST_F(ParamSetTest, UpgradeOfASetWithoutDataRecords) {
    TParamSet p;
    p.LoadFromText(
        "[Data Version]\nx=1\n"
        "[KatsayilarSec]\nKatsayı=0,5\nFark=0,5\nGün=10\nAy=3\nG=140\nN=150\nHane=-2\nPay=0,5\nEşik=0\nSınır=200\n"
        "GK=1\nNK=1\nEğt.Ödeneği Tutarı=5\n"
        "[OzelPuanlarSec]\nGün=30\nSig=30\nAd=Ödenek\nTutar=0\nAile Yrd.dan Vergi Kesilsin=Evet\n"
        "[GunlukSaatSec]\nSözleş.Memur=8\n"
        "[SgkMuafiyetSec]\nA=1\nB=2\nC=3\n"
        "[IadeOranlariSec]\nÜcret=100\nx=0\nKendi=0,5\nEş=0,1\n1.Ç=0,075\n2.Çocuk İndirim Oranı=0,075\nDiğer=0,05\n"
        "[EklenecekSec]\nEk=Hayır\nSig.Kes.e EkTaz. ekle=Evet\nFark=Hayır\n"
        "[VergiOranlariSec]\nİnd=0\nDamga=%0,759\n");
    // The upgrade raises the version to 102, puts DataRecords first and drops the old header
    // section.
    EXPECT_EQ(p.DataVersionNo, 102);
    const auto &secs = p.DataFile.Sections();
    ASSERT_FALSE(secs.isEmpty());
    EXPECT_EQ(secs.first().Name, "DataRecords");
    EXPECT_EQ(p.DataFile.ReadInteger("DataRecords", "VersionNo", 0), 102);
    EXPECT_FALSE(p.DataFile.SectionExists("Data Version"));
    // OzelPuanlarSec grows from five rows to eight. KatsayilarSec ends with 15 rows, gaining Küçük
    // Çocuk Puanı at 500 and losing the Eğt.Ödeneği row.
    EXPECT_EQ(p.Liste("OzelPuanlarSec").size(), 8);
    EXPECT_EQ(p.Liste("OzelPuanlarSec").at(5), "Yarım Aylık için Gün Sayısı=0");
    EXPECT_EQ(p.Liste("OzelPuanlarSec").at(7), "Özel Ödenekten Sig.Kesilsin=Hayır");
    EXPECT_EQ(p.Liste("KatsayilarSec").size(), 15);
    EXPECT_EQ(ParamHucre::Adla(p.Liste("KatsayilarSec"), "Küçük Çocuk Puanı"), "500");
    EXPECT_EQ(ParamHucre::AdIndeksi(p.Liste("KatsayilarSec"), "Eğt.Ödeneği Tutarı"), -1);
    // The old daily-hours row is not kept; the list is replaced by six staff-type rows at 0.
    EXPECT_EQ(p.Liste("GunlukSaatSec"), (QStringList{"Sözleş.Memur=0", "Sözleş.Personel=0", "Ücretli Öğrt.=0",
                                                     "Usta Öğretici=0", "Sözleş. İşçi=0", "Daimi İşçi=0"}));
    // SgkMuafiyetSec grows from three rows to six, and the new sixth row holds the rate 0,06.
    EXPECT_EQ(ParamHucre::Metin(p.Liste("SgkMuafiyetSec"), 6), "0,06");
    // The refund list gets a third-child rate of 0,10 at index 6 and a total-rate ceiling of 0,0
    // as its last row.
    EXPECT_EQ(p.Liste("IadeOranlariSec").at(6), "3.Çocuk İndirim Oranı=0,10");
    EXPECT_EQ(p.Liste("IadeOranlariSec").last(), "Toplam İnd.Oranı Sınırı=0,0");
    // Of the three EklenecekSec rows, the Sig.Kes.e EkTaz. ekle row is dropped and the other two
    // keep their text.
    EXPECT_EQ(p.Liste("EklenecekSec"), (QStringList{"Ek=Hayır", "Fark=Hayır"}));
    // A monthly stamp-tax reduction of 0 becomes the third row, after the two rows the old set
    // had.
    EXPECT_EQ(p.Liste("VergiOranlariSec").at(2), "Aylık Damga Ver.İndirimi=0");
    // An older set keeps calculating without the minimum-wage exemption.
    EXPECT_EQ(p.Liste("VergiOranlariSec").last(), "Asgari Ücret İstisnası=0");
    EXPECT_EQ(p.Ayarlar().AsgariUcretIstisnasi, 0);
    // A missing fee-type list is filled with the program's default list.
    EXPECT_EQ(p.Liste("UcretTurleriSec"), TParamSet::VarsayilanUcretTurleri());
    EXPECT_EQ(p.Liste("SgkOranlariSec").size(), 11);
    // Defaults of the own set: floor 2558,40 and ceiling 19188,00.
    EXPECT_DOUBLE_EQ(p.Ayarlar().SigAltSinir, 2558.40);
    EXPECT_DOUBLE_EQ(p.Ayarlar().SigUstSinir, 19188);
    // The ceiling row of the created SGK list holds a plain amount, not a percentage with a
    // parenthesis.
    EXPECT_EQ(ParamHucre::Metin(p.Liste("SgkOranlariSec"), 2), "19188,00");
    EXPECT_DOUBLE_EQ(p.Ayarlar().IadeCocuk3Orani, 0.10);
}

// Version 99 sets are padded to eight OzelPuanlarSec rows: 4 rows gain 4, 5 gain 3, 7 gain 1 and 8
// gain none. The row names here are made up, so the padding follows the count alone.
TEST_F(ParamSetTest, OzelPuanlarRowsByCount) {
    struct Case {
        int rows;
        int added;
    } cases[] = {{4, 4}, {5, 3}, {7, 1}, {8, 0}};
    for (const Case &c : cases) {
        QString text = "[DataRecords]\nVersionNo=99\n[OzelPuanlarSec]\n";
        for (int i = 0; i < c.rows; ++i) text += QString("R%1=%1\n").arg(i);
        TParamSet p;
        p.LoadFromText(text);
        EXPECT_EQ(p.Liste("OzelPuanlarSec").size(), c.rows + c.added) << c.rows;
        if (c.rows == 5) {
            // With five rows, the first added row, row 6, is the half-month day count.
            EXPECT_EQ(ParamHucre::SatirAdi(p.Liste("OzelPuanlarSec"), 6), "Yarım Aylık için Gün Sayısı");
        }
    }
    // A current set is not touched.
    TParamSet p;
    // At version 102 nothing is added: both lists keep their single row and the fee-type list
    // stays empty.
    p.LoadFromText("[DataRecords]\nVersionNo=102\n[OzelPuanlarSec]\nA=1\n[VergiOranlariSec]\nx=1");
    EXPECT_EQ(p.Liste("OzelPuanlarSec").size(), 1);
    EXPECT_EQ(p.Liste("VergiOranlariSec").size(), 1);
    EXPECT_TRUE(p.Liste("UcretTurleriSec").isEmpty());
}

// Readers on a short, partly unreadable set: missing rows take each reader's default, and
// unreadable text takes its fallback.
TEST_F(ParamSetTest, ReaderDefaultsAndLimits) {
    TParamSet p;
    p.LoadFromText(
        "[DataRecords]\nVersionNo=101\n"
        "[KatsayilarSec]\nK=1\nF=1\nFG=45\nFA=2\nG=1\nN=1\nH=-12\nP=0,5\nE=0\n"
        "[OzelPuanlarSec]\nAy=0\nSig=30\nAd=X\nT=abc\nAile\nYarım=0\nSigEk\nOzel\n");
    EXPECT_DOUBLE_EQ(p.Ayarlar().EkTazSiniri, 2);  // row 10 missing: 200 / 100
    // Out-of-range values are kept as written and refused by the check.
    EXPECT_EQ(p.Ayarlar().YuvarlamaHanesi, -12);
    EXPECT_EQ(p.Ayarlar().AyGunSayisi, 0);
    const QString hatalar = p.Denetle().join('\n');
    EXPECT_TRUE(hatalar.contains("KatsayilarSec 7. satır (H), dosyanın 10. satırı: \"-12\" olamaz"))
        << hatalar.toStdString();
    EXPECT_TRUE(hatalar.contains("OzelPuanlarSec 1. satır (Ay), dosyanın 14. satırı: \"0\" olamaz"))
        << hatalar.toStdString();
    EXPECT_DOUBLE_EQ(p.Ayarlar().OzelOdenekTutari, 0);  // unconvertible: 0
    EXPECT_FALSE(p.Ayarlar().AileYrdVergiKesilsin);     // empty = no
    EXPECT_TRUE(p.Ayarlar().SigKesEkTazEklensin);       // empty = yes
    EXPECT_TRUE(p.Ayarlar().OzelOdenektenSigKesilsin);  // empty = yes
    // Without an SGK list the floor is 0.
    EXPECT_DOUBLE_EQ(p.Ayarlar().SigAltSinir, 0);
    // The difference days are never more than the days of a month.
    p.LoadFromText("[DataRecords]\nVersionNo=101\n[KatsayilarSec]\nK=1\nF=1\nFG=45\n[OzelPuanlarSec]\nAy=30\n");
    // In this second load FG=45 is above Ay=30, and FarkGunSayisi comes out as 30.
    EXPECT_EQ(p.Ayarlar().FarkGunSayisi, 30);
}

// Every row holds a value of its own, so a setting read from a neighbouring
// row (or with the wrong reader) shows at once.
TEST_F(ParamSetTest, EveryRowReachesItsSetting) {
    // Each row holds a value found nowhere else, so a setting read from the wrong row cannot pass
    // by chance.
    TParamSet p;
    p.LoadFromText(
        "[DataRecords]\nVersionNo=102\n"
        "[KatsayilarSec]\nK1=1,25\nK2=1,5\nK3=20\nK4=6\nK5=140\nK6=150\nK7=-3\nK8=0,4\nK9=0,7\n"
        "K10=300\nK11=1,1\nK12=1,2\nK13=1600\nK14=600\nK15=300\n"
        "[OzelPuanlarSec]\nO1=31\nO2=29\nO3=Kira Yardımı\nO4=1250,5\nO5=Evet\nO6=15\nO7=Hayır\nO8=Evet\n"
        "[VergiOranlariSec]\nV1=100\nV2=%0,5\nV3=1000\nV4=2000\nV5=3000\nV6=4000\n"
        "V7=%11\nV8=%12\nV9=%13\nV10=%14\nV11=%16\nV12=-1\nV13=1\n"
        "[IadeOranlariSec]\nI1=2000\nI2=7\nI3=0,51\nI4=0,11\nI5=0,071\nI6=0,072\nI7=0,073\nI8=0,052\nI9=0,9\n"
        "[SgkOranlariSec]\nS1=1000\nS2=%500\nS3=%1,1\nS4=%2,1\nS5=%5,1\nS6=%7,1\nS7=%9,1\nS8=%11,1\n"
        "S9=%7,2\nS10=%22,2\nS11=%2,2\n"
        "[SgkMuafiyetSec]\nM1=201\nM2=41\nM3=2,1\nM4=0,21\nM5=0,041\nM6=0,061\n"
        "[GunlukSaatSec]\nG1=7\nG2=7,25\nG3=7,5\nG4=7,75\nG5=8\nG6=8,25\n"
        "[EklenecekSec]\nE1=Evet\nE2=Hayır\nE3=Evet\n"
        "[UcretTurleriSec]\nU1=Gündüz\nU2=201\nU3=Gece\nU4=202\nU5=Nöbet\nU6=219\n");
    // Derived settings trace back to their rows. Day fee is K5 × K11 = 140 × 1,1 = 154 and night
    // fee K6 × K12 = 150 × 1,2 = 180. EkTazSiniri is K10 / 100 = 3, the yearly refund wage I1 × 12
    // = 24000, and the SGK ceiling %500 of 1000 = 5000. Percent cells such as V7=%11 read as 0,11.
    struct Setting {
        const char *name;
        double got, want;
    } settings[] = {
        {"AylikKatsayi", p.Ayarlar().AylikKatsayi, 1.25},
        {"FarkKatsayi", p.Ayarlar().FarkKatsayi, 1.5},
        {"FarkGunSayisi", double(p.Ayarlar().FarkGunSayisi), 20},
        {"FarkAySayisi", double(p.Ayarlar().FarkAySayisi), 6},
        {"GunduzEkDersPuani", double(p.Ayarlar().GunduzEkDersPuani), 140},
        {"GeceEkDersPuani", double(p.Ayarlar().GeceEkDersPuani), 150},
        {"YuvarlamaHanesi", double(p.Ayarlar().YuvarlamaHanesi), -3},
        {"YuvarlamaPayi", p.Ayarlar().YuvarlamaPayi, 0.4},
        {"YukariYuvarlamaEsigi", p.Ayarlar().YukariYuvarlamaEsigi, 0.7},
        {"EkTazSiniri", p.Ayarlar().EkTazSiniri, 3},
        {"GunduzEkDersKatsayi", p.Ayarlar().GunduzEkDersKatsayi, 1.1},
        {"GeceEkDersKatsayi", p.Ayarlar().GeceEkDersKatsayi, 1.2},
        {"EsYardimiPuani", double(p.Ayarlar().EsYardimiPuani), 1600},
        {"KucukCocukPuani", double(p.Ayarlar().KucukCocukPuani), 600},
        {"BuyukCocukPuani", double(p.Ayarlar().BuyukCocukPuani), 300},
        {"GunduzEkDersUcreti", p.Ayarlar().GunduzEkDersUcreti, 154},
        {"GeceEkDersUcreti", p.Ayarlar().GeceEkDersUcreti, 180},
        {"AyGunSayisi", double(p.Ayarlar().AyGunSayisi), 31},
        {"SigortaGunSayisi", double(p.Ayarlar().SigortaGunSayisi), 29},
        {"OzelOdenekTutari", p.Ayarlar().OzelOdenekTutari, 1250.5},
        {"YarimAyGunSayisi", double(p.Ayarlar().YarimAyGunSayisi), 15},
        {"GvIndirimTutari", p.Ayarlar().GvIndirimTutari, 100},
        {"DamgaVergisiOrani", p.Ayarlar().DamgaVergisiOrani, 0.005},
        {"VergiDilimSiniri1", p.Ayarlar().VergiDilimSiniri1, 1000},
        {"VergiDilimSiniri2", p.Ayarlar().VergiDilimSiniri2, 2000},
        {"VergiDilimSiniri3", p.Ayarlar().VergiDilimSiniri3, 3000},
        {"VergiDilimSiniri4", p.Ayarlar().VergiDilimSiniri4, 4000},
        {"VergiOrani1", p.Ayarlar().VergiOrani1, 0.11},
        {"VergiOrani2", p.Ayarlar().VergiOrani2, 0.12},
        {"VergiOrani3", p.Ayarlar().VergiOrani3, 0.13},
        {"VergiOrani4", p.Ayarlar().VergiOrani4, 0.14},
        {"VergiOrani5", p.Ayarlar().VergiOrani5, 0.16},
        {"AylikDamgaIndirimi", p.Ayarlar().AylikDamgaIndirimi, -1},
        {"AsgariUcretIstisnasi", double(p.Ayarlar().AsgariUcretIstisnasi), 1},
        {"IadeAylikUcret", p.Ayarlar().IadeAylikUcret, 2000},
        {"IadeYillikUcret", p.Ayarlar().IadeYillikUcret, 24000},
        {"IadeIkinciDeger", p.Ayarlar().IadeIkinciDeger, 7},
        {"IadeKendiOrani", p.Ayarlar().IadeKendiOrani, 0.51},
        {"IadeEsOrani", p.Ayarlar().IadeEsOrani, 0.11},
        {"IadeCocuk1Orani", p.Ayarlar().IadeCocuk1Orani, 0.071},
        {"IadeCocuk2Orani", p.Ayarlar().IadeCocuk2Orani, 0.072},
        {"IadeCocuk3Orani", p.Ayarlar().IadeCocuk3Orani, 0.073},
        {"IadeDigerCocukOrani", p.Ayarlar().IadeDigerCocukOrani, 0.052},
        {"IadeOranSiniri", p.Ayarlar().IadeOranSiniri, 0.9},
        {"SigAltSinir", p.Ayarlar().SigAltSinir, 1000},
        {"SigUstSinir", p.Ayarlar().SigUstSinir, 5000},
        {"IssizlikKisiOrani", p.Ayarlar().IssizlikKisiOrani, 0.011},
        {"IssizlikIsvOrani", p.Ayarlar().IssizlikIsvOrani, 0.021},
        {"SaglikKisiOrani", p.Ayarlar().SaglikKisiOrani, 0.051},
        {"SaglikIsvOrani", p.Ayarlar().SaglikIsvOrani, 0.071},
        {"EmeklilikKisiOrani", p.Ayarlar().EmeklilikKisiOrani, 0.091},
        {"EmeklilikIsvOrani", p.Ayarlar().EmeklilikIsvOrani, 0.111},
        {"DestekKisiOrani", p.Ayarlar().DestekKisiOrani, 0.072},
        {"DestekIsvOrani", p.Ayarlar().DestekIsvOrani, 0.222},
        {"KisaVadeliOrani", p.Ayarlar().KisaVadeliOrani, 0.022},
        {"AileYrdMuafTutari", p.Ayarlar().AileYrdMuafTutari, 201},
        {"CocukYrdMuafTutari", p.Ayarlar().CocukYrdMuafTutari, 41},
        {"YemekMuafTutari", p.Ayarlar().YemekMuafTutari, 2.1},
        {"AileYrdMuafOrani", p.Ayarlar().AileYrdMuafOrani, 0.21},
        {"CocukYrdMuafOrani", p.Ayarlar().CocukYrdMuafOrani, 0.041},
        {"YemekMuafOrani", p.Ayarlar().YemekMuafOrani, 0.061},
    };
    for (const Setting &s : settings) EXPECT_DOUBLE_EQ(s.got, s.want) << s.name;
    // The six daily-hours rows rise by 0,25 from 7, so GunlukSaat[k] must equal 7 + 0,25 × k for
    // staff type k.
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(p.Ayarlar().GunlukSaat[k], 7 + 0.25 * k) << KadroTipiAdi(k).toStdString();
    EXPECT_EQ(p.Ayarlar().OzelOdenekAdi, "Kira Yardımı");
    EXPECT_TRUE(p.Ayarlar().AileYrdVergiKesilsin);
    EXPECT_FALSE(p.Ayarlar().SigKesEkTazEklensin);
    EXPECT_TRUE(p.Ayarlar().OzelOdenektenSigKesilsin);
    EXPECT_TRUE(p.Ayarlar().EkDersEklensin);
    EXPECT_FALSE(p.Ayarlar().FarkEklensin);
    EXPECT_TRUE(p.Ayarlar().EklenecekUcuncu);
    // The six UcretTurleriSec cells alternate name and code for the day, night and duty fees.
    EXPECT_EQ((QStringList{p.Ayarlar().GunduzUcrAdi, p.Ayarlar().GunduzUcrKodu, p.Ayarlar().GeceUcrAdi,
                           p.Ayarlar().GeceUcrKodu, p.Ayarlar().NobetUcrAdi, p.Ayarlar().NobetUcrKodu}),
              (QStringList{"Gündüz", "201", "Gece", "202", "Nöbet", "219"}));
}

// The name joined with its code gives "Işık Lisesi (123)". The accounting-office code row has no
// value, so only the office name is shown, and the caption carries the institution name.
TEST_F(ParamSetTest, NamesAndCaption) {
    TParamSet p;
    p.LoadFromText(
        "[DataRecords]\nVersionNo=101\n[IsimlerSec]\nKurum Adı=Işık Lisesi\nKurum Kodu=123\n"
        "Müdür=Ali Veli\nSaymanlık Adı=Merkez Saymanlığı\nSaym. Kodu\n"
        "[OzelKesSec]\nA=Kefalet\nA2=TR12\nA3=Ayşe Kaya\nB=Lojman\n");
    EXPECT_EQ(p.Ayarlar().KurumunAdi, "Işık Lisesi");
    EXPECT_EQ(p.Ayarlar().KurumunAdiKodu, "Işık Lisesi (123)");
    EXPECT_EQ(p.Ayarlar().SaymanlikAdiKodu, "Merkez Saymanlığı");
    EXPECT_EQ(p.Caption, "Parametreler  <Işık Lisesi>");
    // The free functions read the global ParamSet pointer, so it is pointed at this set and
    // restored at the end. EXPECT failures do not stop the test, so the restore still runs.
    TParamSet *saved = ParamSet;
    ParamSet = &p;
    // Deduction names come from rows 1 and 4 of OzelKesSec, skipping the two rows after each name.
    // A third deduction finds no row and gives empty text.
    EXPECT_EQ(OzelKesintiAdi(1), "Kefalet");
    EXPECT_EQ(OzelKesintiAdi(2), "Lojman");
    EXPECT_EQ(OzelKesintiAdi(3), "");
    // ParamMetni reads row 3 of IsimlerSec, counted from 1.
    EXPECT_EQ(ParamMetni("IsimlerSec", 3), "Ali Veli");
    ParamSet = saved;
}

TEST_F(ParamSetTest, GradeListsByIndex) {
    TParamSet p;
    p.DataFile.LoadFromFile(shippedDefault());
    TParamSet *saved = ParamSet;
    // Same pointer swap as in the previous test, restored at the end.
    ParamSet = &p;
    // Grade indices start at 0, unlike row indices. An index past the end of a list gives 0.
    EXPECT_DOUBLE_EQ(DereceDegeri(TDereceListesi::UcrGosTipi, 0), 22000);
    EXPECT_DOUBLE_EQ(DereceDegeri(TDereceListesi::EkTazTipi, 1), 0.20);
    EXPECT_DOUBLE_EQ(DereceDegeri(TDereceListesi::YabDilTipi, 3), 1500);
    EXPECT_DOUBLE_EQ(DereceDegeri(TDereceListesi::YabDilTipi, 40), 0);  // beyond the list
    // The settings value carries the same tables.
    EXPECT_DOUBLE_EQ(p.Ayarlar().DereceDegeri(TDereceListesi::UcrGosTipi, 0), 22000);
    // The settings value answers the same lookups, including 0 past the end.
    EXPECT_DOUBLE_EQ(p.Ayarlar().DereceDegeri(TDereceListesi::EkTazTipi, 1), 0.20);
    EXPECT_DOUBLE_EQ(p.Ayarlar().DereceDegeri(TDereceListesi::YabDilTipi, 3), 1500);
    EXPECT_DOUBLE_EQ(p.Ayarlar().DereceDegeri(TDereceListesi::YabDilTipi, 40), 0);
    EXPECT_EQ(DereceAdlari(TDereceListesi::YabDilTipi).size(), 4);
    EXPECT_FALSE(PersonelUnvanlari().isEmpty());
    ParamSet = saved;
}

// With May 2024, only s2024-3.val and s2024.val exist: the March file wins,
// and it replaces only its five lists.
TEST_F(ParamSetTest, PeriodicUpdateFindsTheNewestMonth) {
    // May 2024 is the processing month, so files for later months must be skipped.
    Globals::SetIslemTarihi(QDate(2024, 5, 31));
    // The yearly file, with no month in its name.
    writeFile(dir.filePath("s2024.val"), "[KatsayilarSec]\nK=1\n");
    writeFile(dir.filePath("s2024-3.val"),
              "[DataRecords]\nVersionNo=101\n[KatsayilarSec]\nAylık Katsayı=0,354507\n"
              "[VergiOranlariSec]\nİnd=0\nDamga=%0,759\n[SgkOranlariSec]\nAlt=20002,50\nÜst=%750\n"
              "[SgkMuafiyetSec]\nA=1\n[IadeOranlariSec]\nI=0\n");
    writeFile(dir.filePath("s2024-6.val"), "[KatsayilarSec]\nK=2\n");  // after the processing month
    // The March file is newer than the yearly one and not after May, so it is the one found.
    EXPECT_EQ(TParamSet::DonemselDosyaBul(), dir.filePath("s2024-3.val"));

    TParamSet p;
    p.DataFile.LoadFromFile(shippedDefault());
    const QStringList grades = p.Liste("UcrGosTipiSec");
    const QStringList names = p.Liste("IsimlerSec");
    // DonemselGuncelle applies the found file and reports whether there was one.
    ASSERT_TRUE(p.DonemselGuncelle());
    EXPECT_DOUBLE_EQ(p.Ayarlar().AylikKatsayi, 0.354507);
    // The ceiling is recomputed from the new floor: %750 of 20002,50 = 150018,75, which is written
    // back into the cell.
    EXPECT_DOUBLE_EQ(p.Ayarlar().SigUstSinir, 150018.75);
    EXPECT_EQ(ParamHucre::Metin(p.Liste("SgkOranlariSec"), 2), "%750 (150018,75)");
    // Lists outside the periodic file keep the default set's rows.
    EXPECT_EQ(p.Liste("UcrGosTipiSec"), grades);
    EXPECT_EQ(p.Liste("IsimlerSec"), names);
    // OzelPuanlarSec is not in the periodic file and keeps its eight rows.
    EXPECT_EQ(p.Liste("OzelPuanlarSec").size(), 8);

    QFile::remove(dir.filePath("s2024-3.val"));
    // Without the March file the yearly file is the fallback. Without both, the search returns
    // empty and the update reports false.
    EXPECT_EQ(TParamSet::DonemselDosyaBul(), dir.filePath("s2024.val"));
    QFile::remove(dir.filePath("s2024.val"));
    EXPECT_EQ(TParamSet::DonemselDosyaBul(), QString());
    EXPECT_FALSE(p.DonemselGuncelle());
}

TEST_F(ParamSetTest, FileCopies) {
    // The periodic copy is named after the processing month, so 15 May 2024 gives s2024-5.val in
    // the program data folder.
    Globals::SetIslemTarihi(QDate(2024, 5, 15));
    TParamSet p;
    p.DataFile.LoadFromFile(shippedDefault());
    QStringList isimler = p.Liste("IsimlerSec");
    // The institution name is set so the default copy below can be checked for leaving it out.
    ParamHucre::AdaYaz(isimler, "Kurum Adı", "Işık Lisesi");
    p.SetListe("IsimlerSec", isimler);

    const QString periodic = p.DosyaOlarakKaydet(TParamSet::TDosyaTuru::Donemsel);
    EXPECT_EQ(periodic, dir.filePath("s2024-5.val"));
    TValueFiles d;
    d.LoadFromFile(periodic);
    QStringList names;
    for (const TSectionInfo &s : d.Sections()) names << s.Name;
    // The periodic copy holds DataRecords and the five periodic lists, in this order.
    EXPECT_EQ(names, (QStringList{"DataRecords", "KatsayilarSec", "VergiOranlariSec", "SgkOranlariSec",
                                  "SgkMuafiyetSec", "IadeOranlariSec"}));
    EXPECT_EQ(d.ReadInteger("DataRecords", "VersionNo", 0), 102);

    // The default copy goes to Mendara.val in the program data folder and holds 18 sections.
    const QString def = p.DosyaOlarakKaydet(TParamSet::TDosyaTuru::Varsayilan);
    EXPECT_EQ(def, dir.filePath("Mendara.val"));
    TValueFiles v;
    v.LoadFromFile(def);
    EXPECT_EQ(v.Count(), 18);
    // In the default copy, the name and deduction lists keep their row count, but no line has '=',
    // so values such as the institution name just set are not written.
    for (const QString &sec : {QStringLiteral("OzelKesSec"), QStringLiteral("IsimlerSec")}) {
        const QStringList lines = v.SectionLines(sec);
        EXPECT_EQ(lines.size(), p.Liste(sec).size());
        for (const QString &l : lines) EXPECT_FALSE(l.contains('=')) << l.toStdString();
    }
    // Grade and title lists are copied unchanged.
    EXPECT_EQ(v.SectionLines("UcrGosTipiSec"), p.Liste("UcrGosTipiSec"));
    EXPECT_EQ(v.SectionLines("MemoUnvanlar"), p.Liste("MemoUnvanlar"));
}

TEST_F(ParamSetTest, TextRoundTripKeepsEveryList) {
    TParamSet p;
    p.DataFile.LoadFromFile(shippedDefault());
    // The added title shows that a user's edit survives the text round trip too.
    QStringList unvan = p.Liste("MemoUnvanlar");
    unvan << "Çağrı Görevlisi";
    p.SetListe("MemoUnvanlar", unvan);
    const QString text = p.SaveToText();
    // The saved text uses CRLF line ends, starts with DataRecords at version 102, and puts a ";"
    // line before the first list.
    EXPECT_TRUE(text.startsWith("[DataRecords]\r\nVersionNo=102\r\n;\r\n[KatsayilarSec]\r\n"));
    TParamSet q;
    q.LoadFromText(text);
    for (const QString &ad : TParamSet::ListeAdlari()) EXPECT_EQ(q.Liste(ad), p.Liste(ad)) << ad.toStdString();
    // Saving the reloaded set gives the same text, so a second round trip changes nothing.
    EXPECT_EQ(q.SaveToText(), text);
}

// Lines that look like a section header or a remark survive the stored text.
TEST_F(ParamSetTest, HeaderLikeLinesSurvive) {
    TParamSet p;
    p.DataFile.LoadFromFile(shippedDefault());
    // A title starting with '[' or ';' could otherwise read back as a section header or a remark.
    p.SetListe("MemoUnvanlar", {"[Geçici] Memur", ";Stajyer", "Şef"});
    p.SetListe("YabDilTipiSec", {"[A] Dil=1500", ";B=600"});
    TParamSet q;
    q.LoadFromText(p.SaveToText());
    // Such titles come back with a leading space, which keeps them plain lines; a title without
    // those characters is unchanged.
    EXPECT_EQ(q.Liste("MemoUnvanlar"), (QStringList{" [Geçici] Memur", " ;Stajyer", "Şef"}));
    // In a name=value list, names starting with '[' or ';' are still found by Adla with their
    // values.
    EXPECT_EQ(ParamHucre::Adla(q.Liste("YabDilTipiSec"), "[A] Dil"), "1500");
    EXPECT_EQ(ParamHucre::Adla(q.Liste("YabDilTipiSec"), ";B"), "600");
    // The round trip neither adds nor loses a section.
    EXPECT_EQ(q.DataFile.Count(), p.DataFile.Count());
}

// Editing the SGK page: the ceiling is written back at once, and a new
// floor recomputes the three exemption amounts.
TEST_F(ParamSetTest, LiveRecalculationOfTheSgkPage) {
    TParamSet p;
    p.DataFile.LoadFromFile(shippedDefault());
    QStringList changed;
    // The callback collects the names of lists the recalculation rewrites, so the test can check
    // which lists were touched.
    p.OnListeDegisti = [&](const QString &ad) { changed << ad; };

    // Each edit follows the same order: select the cell, write the value into a copy of the list,
    // store it with SetListe, then call the change handler.
    p.SgkOranlariHucreSecildi(2, 1);
    QStringList so = p.Liste("SgkOranlariSec");
    ParamHucre::DegerYaz(so, 2, "%750");
    p.SetListe("SgkOranlariSec", so);
    p.SgkOranlariDegisti();
    // %750 of the shipped floor 33030 is 247725, written into the cell and into the settings at
    // once.
    EXPECT_EQ(ParamHucre::Metin(p.Liste("SgkOranlariSec"), 2), "%750 (247725)");
    EXPECT_DOUBLE_EQ(p.Ayarlar().SigUstSinir, 247725);

    p.SgkOranlariHucreSecildi(1, 1);
    so = p.Liste("SgkOranlariSec");
    ParamHucre::DegerYaz(so, 1, "2558,40");
    p.SetListe("SgkOranlariSec", so);
    p.SgkOranlariDegisti();
    // A new floor of 2558,40 moves the ceiling to 19188.
    EXPECT_EQ(ParamHucre::Metin(p.Liste("SgkOranlariSec"), 2), "%750 (19188)");
    const QStringList &sm = p.Liste("SgkMuafiyetSec");
    // The exemption amounts follow from the floor and the shipped rates in rows 4 to 6: 2558,40 ×
    // 0,20 = 511,68, and 2558,40 × 0,04 = 102,336, shown as 102,34.
    EXPECT_EQ(ParamHucre::Metin(sm, 1), "511,68");
    EXPECT_EQ(ParamHucre::Metin(sm, 2), "102,34");
    EXPECT_EQ(ParamHucre::Metin(sm, 3), "5,12");  // 2558,40 x 0,06 / 30 = 5,1168
    // The recomputed exemption list is reported through the callback.
    EXPECT_TRUE(changed.contains("SgkMuafiyetSec"));

    // Changing only one rate recomputes only its amount.
    p.SgkMuafiyetHucreSecildi();
    QStringList m = p.Liste("SgkMuafiyetSec");
    ParamHucre::DegerYaz(m, 1, "1");  // a hand-typed amount stays ...
    // Row 5 is the rate behind row 2's amount, so 2558,40 × 0,05 = 127,92 replaces 102,34. Row 4
    // is unchanged, so row 1 keeps its value.
    ParamHucre::DegerYaz(m, 5, "0,05");
    p.SetListe("SgkMuafiyetSec", m);
    p.SgkMuafiyetDegisti();
    EXPECT_EQ(ParamHucre::Metin(p.Liste("SgkMuafiyetSec"), 1), "1");
    EXPECT_EQ(ParamHucre::Metin(p.Liste("SgkMuafiyetSec"), 2), "127,92");

    QStringList k = p.Liste("KatsayilarSec");
    ParamHucre::DegerYaz(k, 7, "0");
    p.SetListe("KatsayilarSec", k);
    // A coefficient edit reaches the settings through KatsayilarDegisti; row 7 is the rounding
    // digit, now 0.
    p.KatsayilarDegisti();
    EXPECT_EQ(p.Ayarlar().YuvarlamaHanesi, 0);
}
}  // namespace
