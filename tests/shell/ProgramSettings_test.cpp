/*
 * Tests TProgramSettings, which loads the Program section of an INI file into its fields and into
 * the global date, time and number formats, then saves it back. Load changes the global separators
 * as a side effect, so the fixture resets the format defaults before and after every test. Save
 * keeps sections and keys it does not manage, and writes the date in the date format the file
 * itself uses.
 */
#include "shell/ProgramSettings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "components/Globals.h"
#include "components/IniFile.h"

namespace {
class ProgramSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals::SetFormatDefaults();
        // Each test works on its own file in a temporary folder, which is removed together with
        // the fixture.
        file = dir.filePath("Velkora.ini");
    }
    void TearDown() override { Globals::SetFormatDefaults(); }
    void write(const QByteArray &bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read() {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir;
    QString file;
};
}  // namespace

TEST_F(ProgramSettingsTest, MissingFileGivesDefaultsAndSaveWritesEveryKeyInOrder) {
    TProgramSettings s;
    // Loading a file that does not exist is not an error: every field takes its default, and
    // UseDate is today.
    s.Load(file);
    EXPECT_EQ(s.DateFormat, "dd.mm.yyyy");
    EXPECT_EQ(s.TimeFormat, "hh:mm");
    EXPECT_EQ(s.NewDate, 0);
    EXPECT_EQ(s.UseDate, QDate::currentDate());
    EXPECT_TRUE(s.DataDir.isEmpty());
    EXPECT_FALSE(s.AllReports);

    s.UseDate = QDate(2024, 2, 15);
    s.DataDir = "Çağlayan Okulu";
    s.AllExport = 7;
    ASSERT_TRUE(s.Save(file));
    // Save writes all nine keys in a fixed order, each line ending in CRLF, with the text encoded
    // as UTF-8.
    EXPECT_EQ(QString::fromUtf8(read()),
              "[Program]\r\nDateFormat=dd.mm.yyyy\r\nTimeFormat=hh:mm\r\nDateChar=.\r\nDecimal=,\r\nNewDate=0\r\n"
              "UseDate=15.02.2024\r\nDataDir=Çağlayan Okulu\r\nAllReports=0\r\nAllExport=7\r\n");
}

TEST_F(ProgramSettingsTest, NewDateChoosesBetweenSavedDateAndToday) {
    write("[Program]\r\nNewDate=0\r\nUseDate=15.02.2024\r\n");
    TProgramSettings s;
    s.Load(file);
    // With NewDate 0, StartDate returns the saved UseDate; with 1 it returns today and ignores the
    // saved date.
    EXPECT_EQ(s.StartDate(), QDate(2024, 2, 15));

    write("[Program]\r\nNewDate=1\r\nUseDate=15.02.2024\r\n");
    s.Load(file);
    EXPECT_EQ(s.StartDate(), QDate::currentDate());
    // Closing still writes the date in use, and keeps NewDate.
    s.UseDate = QDate(2024, 3, 1);
    // Saving keeps NewDate as it was read and writes the date in use, not today's date.
    ASSERT_TRUE(s.Save(file));
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Program", "UseDate", ""), "01.03.2024");
    EXPECT_EQ(ini.ReadInteger("Program", "NewDate", -1), 1);
}

TEST_F(ProgramSettingsTest, SeparatorRules) {
    struct Case {
        QByteArray keys;
        // Only the first character of DateChar counts, so -x gives -. The thousand separator is
        // whichever of . and , the decimal separator is not.
        QChar date, decimal, thousand;
    } cases[] = {
        {"DateChar=/\r\nDecimal=.\r\n", '/', '.', ','},
        {"DateChar=-x\r\nDecimal=,\r\n", '-', ',', '.'},
        // Empty values leave the separators as they were.
        {"DateChar=\r\nDecimal=\r\n", '.', ',', '.'},
    };
    for (const Case &c : cases) {
        Globals::SetFormatDefaults();
        write("[Program]\r\n" + c.keys);
        TProgramSettings s;
        s.Load(file);
        EXPECT_EQ(Globals::DateSeparator, c.date) << c.keys.constData();
        EXPECT_EQ(Globals::DecimalSeparator, c.decimal) << c.keys.constData();
        EXPECT_EQ(Globals::ThousandSeparator, c.thousand) << c.keys.constData();
    }
}

TEST_F(ProgramSettingsTest, DateFormatOfTheFileReadsAndWritesTheDate) {
    write("[Program]\r\nDateFormat=yyyy-mm-dd\r\nDateChar=-\r\nUseDate=2023-12-31\r\n");
    TProgramSettings s;
    s.Load(file);
    // UseDate is parsed with the file's own DateFormat and DateChar. The same format becomes the
    // global one used by DateText and by Save.
    EXPECT_EQ(s.UseDate, QDate(2023, 12, 31));
    EXPECT_EQ(Globals::DateText(QDate(2024, 2, 5)), "2024-02-05");
    ASSERT_TRUE(s.Save(file));
    EXPECT_TRUE(read().contains("UseDate=2023-12-31\r\n"));
}

TEST_F(ProgramSettingsTest, TurkishAnsiFileAndOtherSectionsSurviveARewrite) {
    // "Kurum=Işık" in Windows-1254, a section the program does not know and
    // a key of another owner in our section.
    write("[Baska]\r\nKurum=I\xFE\xFDk\r\n[Program]\r\nSuperPassword=$argon2id$x\r\nDataDir=G\xFCzelyal\xFD\r\n");
    TProgramSettings s;
    // The file is not UTF-8, so Load reads it as Windows-1254, and DataDir comes out as the
    // Turkish text expected below.
    s.Load(file);
    EXPECT_EQ(s.DataDir, "Güzelyalı");
    // After Save, the foreign section and the key the program does not manage read back unchanged.
    ASSERT_TRUE(s.Save(file));
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Baska", "Kurum", ""), "Işık");
    EXPECT_EQ(ini.ReadString("Program", "DataDir", ""), "Güzelyalı");
    EXPECT_EQ(ini.ReadString("Program", "SuperPassword", ""), "$argon2id$x");
}
