/*
 * Tests TCsvFiles, a reader and writer of ';'-separated files, and the TDelimitedRules,
 * TDelimitedReader and DelimitedText splitting rules beneath it. The fixture writes a Windows-1254
 * bank list, with a remarked header and one remark line, into a temporary folder. Tests open it,
 * move through records by file line number or through a sorted index on one field, read typed
 * values, change and append records, and compare the saved bytes. Table-driven cases pair an input
 * with its expected result and name the case in each failure message.
 */
#include "components/CsvFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestEnv.h"
#include "components/LibDovrik.h"

namespace {
// An unreadable file gives empty bytes, which then differ from any expected content.
QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // ASSERT_TRUE needs a void function. On failure it returns from this helper only, and the
    // failure is still recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A bank file as the program ships it: Windows-1254, a remarked header, a
// remark line between records.
const char *const kBanks =
    "#BankaAdi;BankaNo;Aktif\r\n"
    "Ziraat Bankası;10;1\r\n"
    "# kapanan şube\r\n"
    "İŞ BANKASI;64;1\r\n"
    "Halk Bankası;12;0\r\n"
    "Vakıflar Bankası;15;1\r\n";

class CsvFilesTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.path() + "/" + name; }
    QString banks() {
        const QString p = path("DefBankalar.csv");
        writeBytes(p, LibDovrik::AnsiBaytlar(QString::fromUtf8(kBanks)));
        return p;
    }
    QTemporaryDir dir;
};
}  // namespace

// Strict splitting breaks only at the delimiter and keeps spaces. Loose splitting also breaks at
// blanks and trims. A doubled quote inside quotes gives one quote, an unclosed quote still yields
// its text, and an empty line gives no values while "\"\"" gives one empty value.
TEST(CsvFilesLines, SplitsAndJoinsByTheLineRules) {
    struct Case {
        const char *line;
        bool strict;
        QStringList values;
    } cases[] = {
        {"Türkiye Cumhuriyeti Ziraat;10", true, {"Türkiye Cumhuriyeti Ziraat", "10"}},
        {"Türkiye Cumhuriyeti Ziraat;10", false, {"Türkiye", "Cumhuriyeti", "Ziraat", "10"}},
        {"  a ;  b  ", false, {"a", "b"}},
        {"  a ;  b  ", true, {"  a ", "  b  "}},
        {"a;;b;", false, {"a", "", "b", ""}},
        {"a;;b;", true, {"a", "", "b", ""}},
        {"\"x;y\";\"say \"\"hi\"\"\"", true, {"x;y", "say \"hi\""}},
        {"\"x y\" z", false, {"x y", "z"}},
        {"\"open", true, {"open"}},
        {"", true, {}},
        {"\"\"", false, {""}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TCsvFiles::SplitLine(QString::fromUtf8(c.line), ';', '"', c.strict), c.values)
            << c.line << (c.strict ? " strict" : " loose");
    }

    struct Join {
        QStringList values;
        bool strict;
        const char *line;
    } joins[] = {
        {{"a b", "c"}, false, "\"a b\";c"},
        {{"a b", "c"}, true, "a b;c"},
        {{"x;y", "say \"hi\""}, true, "\"x;y\";\"say \"\"hi\"\"\""},
        {{"tab\there"}, false, "\"tab\there\""},
        {{QString(QChar(0))}, true, "\"\0\""},
        {{""}, true, "\"\""},
        {{"", ""}, true, ";"},
    };
    for (const Join &j : joins) {
        // The NUL case is built by hand because the C literal "\"\0\"" ends at the NUL, so
        // fromUtf8 would see only one quote.
        const QString expected = j.values.size() == 1 && j.values[0] == QString(QChar(0))
                                     ? QString("\"") + QChar(0) + "\""
                                     : QString::fromUtf8(j.line);
        const QString line = TCsvFiles::JoinLine(j.values, ';', '"', j.strict);
        EXPECT_EQ(line, expected);
        // Whatever is joined splits back into the same values.
        EXPECT_EQ(TCsvFiles::SplitLine(line, ';', '"', j.strict), j.values) << j.line;
    }
}

TEST_F(CsvFilesTest, ReadsAnAnsiFileWithARemarkedHeaderAndSkipsRemarkLines) {
    TCsvFiles f;
    f.SetStrictDelimiter(true);
    ASSERT_TRUE(f.OpenData(banks()));
    // The header's leading '#' is dropped from the field names.
    EXPECT_EQ(f.FieldNames(), QStringList({"BankaAdi", "BankaNo", "Aktif"}));
    // Lookup trims and ignores case, so " bankano " finds column 1.
    EXPECT_EQ(f.FindFieldOrder(" bankano "), 1);
    EXPECT_GE(f.FindField("BANKAADİ"), 0);  // Turkish case: I is the capital of ı, not of i
    EXPECT_EQ(f.FindField("BANKAADI"), -1);
    EXPECT_EQ(f.FindField("Sube"), -1);
    // Record numbers are file line numbers: header 0, Ziraat 1, remark 2, İŞ 3, Halk 4, Vakıflar
    // 5.
    EXPECT_EQ(f.RecCount(), 5);  // the remark line counts
    EXPECT_TRUE(f.Modified());   // the header lost its remark character

    QStringList names;
    for (f.First(); !f.Eof(); f.Next()) names << f.GetString("BankaAdi");
    EXPECT_EQ(names, QStringList({"Ziraat Bankası", "İŞ BANKASI", "Halk Bankası", "Vakıflar Bankası"}));
    // Past the end the last record stays readable.
    EXPECT_EQ(f.GetString("BankaAdi"), "Vakıflar Bankası");
    EXPECT_EQ(f.GetInteger("BankaNo"), 15);
    EXPECT_TRUE(f.GetRemarked(2));

    // Backwards, past the start.
    names.clear();
    // Walking backwards yields four names, skipping the remark line, and leaves the first bank
    // current after Bof.
    for (f.Last(); !f.Bof(); f.Prior()) names << f.GetString(0);
    EXPECT_EQ(names.size(), 4);
    EXPECT_EQ(f.GetString(0), "Ziraat Bankası");
}

TEST_F(CsvFilesTest, RecNoMovesOnlyToDataLines) {
    TCsvFiles f;
    f.SetStrictDelimiter(true);
    ASSERT_TRUE(f.OpenData(banks()));
    int scrolls = 0;
    f.AfterScroll = [&](TCsvFiles &) { ++scrolls; };
    f.SetRecNo(3);
    EXPECT_EQ(f.GetString(0), "İŞ BANKASI");
    struct Case {
        int line;
        bool bof, eof;
    } cases[] = {{0, true, false}, {-4, true, false}, {2, false, false}, {6, false, true}, {99, false, true}};
    for (const Case &c : cases) {
        TCsvFiles g;
        g.SetStrictDelimiter(true);
        g.OpenData(banks());
        g.SetRecNo(3);
        g.SetRecNo(c.line);
        EXPECT_EQ(g.RecNo(), 3) << c.line;
        EXPECT_EQ(g.GetString(0), "İŞ BANKASI") << c.line;
        EXPECT_EQ(g.Bof(), c.bof) << c.line;
        EXPECT_EQ(g.Eof(), c.eof) << c.line;
    }
    // Only f has the handler, and its single successful move calls it once.
    EXPECT_EQ(scrolls, 1);
}

TEST_F(CsvFilesTest, TypedGettersFallBackToTheDefault) {
    TCsvFiles f;
    // "12a" isn't an integer, so the default -1 is used, while " 42 " gives 42. Both "1,5" and
    // "2.5" parse. "7" is true and "0" is false. Row "z" has only a name, so every other getter
    // falls back to its default.
    f.SetDataAsText("Ad;Sayi;Tutar;Evet\r\nx;12a;1,5;7\r\ny; 42 ;2.5;0\r\nz\r\n");
    f.OpenData();
    struct Case {
        int line;
        qint64 sayi;
        double tutar;
        bool evet;
    } cases[] = {{1, -1, 1.5, true}, {2, 42, 2.5, false}, {3, -1, -1, true}};
    for (const Case &c : cases) {
        f.SetRecNo(c.line);
        EXPECT_EQ(f.GetInteger("Sayi", -1), c.sayi) << c.line;
        EXPECT_DOUBLE_EQ(f.GetFloat("Tutar", -1), c.tutar) << c.line;
        EXPECT_EQ(f.GetBoolean("Evet", true), c.evet) << c.line;
        EXPECT_EQ(f.GetString("Yok", "?"), "?");
    }
    f.SetRecNo(1);
    // As text the raw "12a" is kept; as an integer "7" becomes a qint64.
    EXPECT_EQ(f.GetVariant("Sayi", cftString), QVariant("12a"));
    EXPECT_EQ(f.GetVariant("Evet", cftInteger), QVariant::fromValue<qint64>(7));
}

TEST_F(CsvFilesTest, SortedIndexFindsWithoutCaseAndWalksInValueOrder) {
    TCsvFiles f;
    f.SetStrictDelimiter(true);
    f.SetSortedFieldName("BankaAdi");
    ASSERT_TRUE(f.OpenData(banks()));
    // The index covers data lines only: four banks.
    EXPECT_EQ(f.SortedCount(), 4);  // not the remark line
    EXPECT_EQ(f.SortedFindOrder("iş bankası"), 3);
    EXPECT_EQ(f.SortedFindOrder("ZİRAAT BANKASI"), 1);
    EXPECT_EQ(f.SortedFindOrder("Kapanan"), -1);

    QStringList names;
    for (f.First(true); !f.Eof(); f.Next(true)) names << f.GetString("BankaAdi");
    EXPECT_EQ(names, QStringList({"Halk Bankası", "İŞ BANKASI", "Vakıflar Bankası", "Ziraat Bankası"}));

    // By number: 64 after 15, which text order would not give.
    f.SetSortedFieldName("BankaNo");
    f.SetSortedFieldType(cftInteger);
    QList<qint64> numbers;
    for (f.Last(true); !f.Bof(); f.Prior(true)) numbers << f.GetInteger("BankaNo");
    EXPECT_EQ(numbers, QList<qint64>({64, 15, 12, 10}));
    EXPECT_EQ(f.SortedFindOrder(12), 4);

    // A changed value moves in the index once it is written.
    f.SetRecNo(4);
    f.PutInteger("BankaNo", 99);
    f.First();
    EXPECT_EQ(f.SortedFindOrder(12), -1);
    EXPECT_EQ(f.SortedFindOrder(99), 4);
}

TEST_F(CsvFilesTest, ChangesAreSavedAndReadBackInWindows1254) {
    const QString p = banks();
    {
        // The scope ends with the destructor, which saves because AutoSave is set.
        TCsvFiles f;
        f.SetStrictDelimiter(true);
        f.AutoSave = true;
        f.SetSortedFieldName("BankaAdi");
        ASSERT_TRUE(f.OpenData(p));
        f.SetRecNo(4);
        f.PutString("BankaAdi", "Halk Bankası A.Ş.");
        f.PutBoolean("Aktif", true);
        // The header gains "Sube", but existing rows keep their three values.
        f.AddField("Sube");
        f.ClearValues();
        f.AddString("Şekerbank");
        f.AddInteger(59);
        f.AddBoolean(false);
        f.AddFloat(1234.5);
        f.AppendFieldValues();
        EXPECT_EQ(f.SortedFindOrder("şekerbank"), 6);
        f.SetRemarked(1, true);
        // Closing (here by the destructor) writes pending values and saves.
    }
    const QByteArray expected =
        LibDovrik::AnsiBaytlar(QString::fromUtf8("BankaAdi;BankaNo;Aktif;Sube\r\n"
                                                 "#Ziraat Bankası;10;1\r\n"
                                                 "# kapanan şube\r\n"
                                                 "İŞ BANKASI;64;1\r\n"
                                                 "Halk Bankası A.Ş.;12;1\r\n"
                                                 "Vakıflar Bankası;15;1\r\n"
                                                 "Şekerbank;59;0;1234,5\r\n"));
    EXPECT_EQ(readBytes(p), expected);

    // Without AutoSave closing leaves the file alone.
    TCsvFiles g;
    g.SetStrictDelimiter(true);
    ASSERT_TRUE(g.OpenData(p));
    EXPECT_EQ(g.GetString("BankaAdi"), "İŞ BANKASI");
    EXPECT_DOUBLE_EQ(g.GetFloat("Sube", 0), 0);
    g.PutString("BankaNo", "65");
    g.CloseData();
    EXPECT_EQ(readBytes(p), expected);
}

TEST_F(CsvFilesTest, EncodingIsGivenOrAnnouncedByTheByteOrderMark) {
    const QString utf8 = path("bom.csv");
    // The bytes EF BB BF announce UTF-8, so no encoding is passed.
    writeBytes(utf8, "\xEF\xBB\xBF" + QString::fromUtf8("Ad\r\nÇağrı\r\n").toUtf8());
    TCsvFiles f;
    ASSERT_TRUE(f.OpenData(utf8));
    EXPECT_EQ(f.GetString("Ad"), "Çağrı");
    // Saved again in the encoding it was read in, byte-order mark and all.
    f.PutString("Ad", "Işık");
    ASSERT_TRUE(f.SaveToFile());
    EXPECT_EQ(readBytes(utf8), "\xEF\xBB\xBF" + QString::fromUtf8("Ad\r\nIşık\r\n").toUtf8());

    const QString plain = path("plain.csv");
    writeBytes(plain, QString::fromUtf8("Ad\nÖmer\n").toUtf8());
    // Without a byte-order mark the encoding is given, and bare LF line ends are read.
    ASSERT_TRUE(f.OpenData(plain, QStringConverter::Utf8));
    EXPECT_EQ(f.GetString("Ad"), "Ömer");
}

TEST_F(CsvFilesTest, AFailedLoadKeepsTheLinesOfTheSameFileOnly) {
    const QString p = banks();
    TCsvFiles f;
    f.SetStrictDelimiter(true);
    ASSERT_TRUE(f.OpenData(p));
    QFile::remove(p);
    // Reopening the same missing path keeps the loaded lines and position. A different missing
    // path clears them.
    EXPECT_FALSE(f.OpenData(p));
    EXPECT_EQ(f.RecCount(), 5);
    EXPECT_EQ(f.GetString("BankaAdi"), "Ziraat Bankası");

    EXPECT_FALSE(f.OpenData(path("baska.csv")));
    EXPECT_EQ(f.RecCount(), 0);
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.GetString("BankaAdi", "yok"), "yok");
}

TEST_F(CsvFilesTest, FileNameTakesTheCsvExtension) {
    TCsvFiles f;
    struct Case {
        const char *given, *kept;
    } cases[] = {{"/x/DefBankalar.txt", "/x/DefBankalar.csv"},
                 {"/x/a.b/Liste", "/x/a.b/Liste.csv"},
                 {"/x/Liste.csv", "/x/Liste.csv"}};
    for (const Case &c : cases) {
        // The last suffix of the name is replaced or added. A dot in a folder name, as in
        // "/x/a.b/Liste", isn't taken as one.
        f.SetFileName(c.given);
        EXPECT_EQ(f.FileName(), c.kept);
    }
}

TEST_F(CsvFilesTest, AppendingToAnEmptyFileWritesTheHeaderFirst) {
    TCsvFiles f;
    f.OpenData();
    // The duplicate "Kod" is dropped, so the header has two fields.
    f.SetFieldNames({"Kod", "Ad", "Kod"});
    f.AddString("1");
    f.AddString("Ana Şube");
    f.AppendFieldValues();
    f.ClearValues();
    // After ClearValues a Put starts a new record, appended when First moves. RecCount counts the
    // two records, not the header.
    f.PutString("Ad", "İkinci");  // a new record, appended by the next move
    f.First();
    EXPECT_EQ(f.DataList(), QStringList({"Kod;Ad", "1;\"Ana Şube\"", ";İkinci"}));
    EXPECT_EQ(f.RecCount(), 2);
    const QString p = path("yeni");
    ASSERT_TRUE(f.SaveToFile(p + ".csv"));
    EXPECT_EQ(readBytes(p + ".csv"),
              LibDovrik::AnsiBaytlar(QString::fromUtf8("Kod;Ad\r\n1;\"Ana Şube\"\r\n;İkinci\r\n")));
}

// One reader for every ";" file: each format's rules keep what it reads.
TEST(DelimitedText, EachFormatSplitsByItsOwnRules) {
    // The export rule honors a quote only at a value's start ('a"b' keeps it), skips empty lines
    // and lets a quoted value span a line break. A lone CR is not a break under it.
    TDelimitedRules exportFiles;  // data export: quotes at a value's start, records over lines
    TDelimitedRules anyQuote;     // timesheet and defaults: a quote anywhere
    // Under this rule a quote anywhere toggles quoting, so "a\"b;c\"d" becomes one value "ab;cd".
    anyQuote.Quoting = TDelimitedRules::AnyQuote;
    TDelimitedRules defaults = anyQuote;  // defaults files: empty lines counted, a lone CR ends a line
    // Here each CR ends a line, so "\r\r" gives a counted empty record.
    defaults.Lines = TDelimitedRules::AnyBreaks;
    defaults.SkipEmptyLines = false;
    TDelimitedRules spaces;  // the accrual file's mapping: Unicode blanks dropped
    // The no-break space is dropped, blanks split values, and a lone trailing blank leaves an
    // empty value.
    spaces.Blanks = TDelimitedRules::SpaceBlanks;
    const TDelimitedRules settings = TCsvFiles::LineRules(';', '"', false);
    struct Case {
        const char *name;
        const TDelimitedRules *rules;
        const char *text;
        QList<QStringList> records;
    } cases[] = {
        {"export", &exportFiles, "a\"b;\"c\"d\n\n\"e\nf\";", {{"a\"b", "cd"}, {"e\nf", ""}}},
        {"export lone CR", &exportFiles, "a\rb;c", {{"a\rb", "c"}}},
        {"any quote", &anyQuote, "a\"b;c\"d;e", {{"ab;cd", "e"}}},
        {"defaults", &defaults, "a;b\r\rc\n", {{"a", "b"}, {""}, {"c"}}},
        {"defaults quoted break", &defaults, "\"x\ny\";z\n\n", {{"x\ny", "z"}, {""}}},
        {"spaces",
         &spaces,
         "\xC2\xA0"
         "a b ;\"c\"d ; ",
         {{"a", "b", "cd", ""}}},
        {"settings", &settings, "\"c\"d ; ", {{"c", "d"}}},
    };
    for (const Case &c : cases) {
        QList<QStringList> got;
        for (const TDelimitedRecord &r : TDelimitedReader::Records(QString::fromUtf8(c.text), *c.rules))
            got << r.Values;
        EXPECT_EQ(got, c.records) << c.name;
    }
    // A NUL is a blank where blanks count.
    EXPECT_EQ(DelimitedText::Split(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), settings),
              (QStringList{"a", "b"}));
    const QList<TDelimitedRecord> r = TDelimitedReader::Records(QStringLiteral("a\n\n\"\"\r\nb"), defaults);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ((QList<bool>{r[0].Blank, r[1].Blank, r[2].Blank, r[3].Blank}), (QList<bool>{false, true, false, false}));
    EXPECT_EQ((QList<int>{r[0].Line, r[1].Line, r[2].Line, r[3].Line}), (QList<int>{1, 2, 3, 4}));
}

TEST(DelimitedText, EachFormatQuotesWhatItAlwaysQuoted) {
    // Each step up in QuoteAlso quotes one more kind of value. The delimiter and the quote are
    // always quoted. QuoteNul matches the base because no value holds a NUL. QuoteLineBreaks adds
    // "c\nd", QuoteAsciiBlanks adds the space and the tab, and QuoteSpaces adds the no-break
    // space.
    const QStringList values{"a b", "c\nd", "e;f", "g\"h", QString(QChar(0x00A0)), "i\tj"};
    struct Case {
        TDelimitedRules::TQuoteAlso also;
        const char *line;
    } cases[] = {
        {TDelimitedRules::QuoteNothingElse, "a b;c\nd;\"e;f\";\"g\"\"h\";\xC2\xA0;i\tj"},
        {TDelimitedRules::QuoteNul, "a b;c\nd;\"e;f\";\"g\"\"h\";\xC2\xA0;i\tj"},
        {TDelimitedRules::QuoteLineBreaks, "a b;\"c\nd\";\"e;f\";\"g\"\"h\";\xC2\xA0;i\tj"},
        {TDelimitedRules::QuoteAsciiBlanks, "\"a b\";\"c\nd\";\"e;f\";\"g\"\"h\";\xC2\xA0;\"i\tj\""},
        {TDelimitedRules::QuoteSpaces, "\"a b\";\"c\nd\";\"e;f\";\"g\"\"h\";\"\xC2\xA0\";\"i\tj\""},
    };
    for (const Case &c : cases) {
        TDelimitedRules rules;
        rules.QuoteAlso = c.also;
        EXPECT_EQ(DelimitedText::Line(values, rules), QString::fromUtf8(c.line)) << c.line;
    }
    TDelimitedRules rules;
    // A lone empty value joins to an empty line unless QuoteLoneEmpty asks for "\"\"".
    EXPECT_EQ(DelimitedText::Line({QString()}, rules), QString());
    rules.QuoteLoneEmpty = true;
    EXPECT_EQ(DelimitedText::Line({QString()}, rules), QStringLiteral("\"\""));
}
