// The sectioned key=value text: parsing, saving, typed access, files and coding.
#include "params/ValFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "params/ui/ValFilesControls.h"

namespace {
// Collects the section names in file order; lines that come before any header belong to the
// section with the empty name.
QStringList names(const TValueFiles &f) {
    QStringList out;
    for (const TSectionInfo &s : f.Sections()) out << s.Name;
    return out;
}

// Each case parses its text into a fresh object. Header names are matched without regard to case,
// so "[a]" merges into "A". Header names are not trimmed, anything after ']' is dropped, and lines
// are kept untrimmed except for ';' remarks.
TEST(ValFiles, ParsingTable) {
    struct Case {
        const char *name;
        QString text;
        QStringList sections;
        QList<QStringList> lines;
    } cases[] = {
        {"line without header", "a=1", {""}, {{"a=1"}}},
        {"remark skipped", "[S]\r\n;remark\r\n k = v ", {"S"}, {{" k = v "}}},
        {"header without bracket", "[Açık başlık\nx", {"Açık başlık"}, {{"x"}}},
        {"header name not trimmed, rest ignored", "[ A ]tail\ny", {" A "}, {{"y"}}},
        {"empty lines kept", "[S]\n\nk=1\n", {"S"}, {{"", "k=1"}}},
        {"repeated header merges", "[A]\na=1\n[B]\nb=1\n[a]\na=2", {"A", "B"}, {{"a=1", "a=2"}, {"b=1"}}},
        {"one empty line", "\r\n", {""}, {{""}}},
        {"CR only breaks", "[S]\rk=1\rm=2", {"S"}, {{"k=1", "m=2"}}},
    };
    for (const Case &c : cases) {
        TValueFiles f;
        f.LoadFromText(c.text);
        // ASSERT rather than EXPECT, so a wrong section count stops the case before at(i) can read
        // past the last section.
        ASSERT_EQ(names(f), c.sections) << c.name;
        for (int i = 0; i < c.lines.size(); ++i) EXPECT_EQ(f.Sections().at(i).List, c.lines.at(i)) << c.name;
    }
}

// Section and key names match without regard to case, and key and value are trimmed. A missing key
// or a missing section both return the given default.
TEST(ValFiles, LookupIgnoresCaseAndTrims) {
    TValueFiles f;
    f.LoadFromText("[S]\r\n;remark\r\n k = v ");
    EXPECT_EQ(f.ReadString("s", "K", "yok"), "v");
    EXPECT_EQ(f.ReadString("s", "x", "yok"), "yok");
    EXPECT_EQ(f.ReadString("T", "k", "yok"), "yok");
    // Turkish letters compare without regard to case as well.
    f.LoadFromText("[IsimlerSec]\nKurum Adı=Okul");
    // "KURUM ADI" must match "Kurum Adı", so the case-insensitive comparison has to pair the
    // dotless ı with I.
    EXPECT_EQ(f.ReadString("isimlersec", "KURUM ADI"), "Okul");
}

// An empty string leaves the earlier content in place. "\n" counts as one empty line in the
// unnamed section and replaces everything.
TEST(ValFiles, EmptyTextKeepsContentOneEmptyLineClearsIt) {
    TValueFiles f;
    f.LoadFromText("[A]\na=1");
    f.LoadFromText("");
    EXPECT_EQ(f.ReadString("A", "a"), "1");
    f.LoadFromText("\n");
    ASSERT_EQ(f.Count(), 1);
    EXPECT_EQ(f.Sections().at(0).Name, "");
    EXPECT_EQ(f.Sections().at(0).List, QStringList{""});
}

// Every section is written with a header, the unnamed one as "[]", and every line ends in CRLF.
TEST(ValFiles, SaveFormat) {
    TValueFiles f;
    f.LoadFromText("a=1");
    EXPECT_EQ(f.SaveToText(), "[]\r\na=1\r\n");
    f.LoadFromText("[A]\na=1\n[B]\nb=1\n[A]\na=2");
    // The merged section is written once, at its first place, with one
    // separator line between sections.
    EXPECT_EQ(f.SaveToText(), "[A]\r\na=1\r\na=2\r\n;\r\n[B]\r\nb=1\r\n");
}

// Reading accepts decimal and 0x/0X hex. Bare hex digits, trailing letters, an empty value, a lone
// "0x" and a number beyond the qint32 range all fall back to the default, -7 here.
TEST(ValFiles, ReadIntegerTable) {
    struct Case {
        QString value;
        qint32 want;
    } cases[] = {{"0x1F", 31}, {"0X1f", 31}, {"1F", -7}, {"12abc", -7},      {"", -7},
                 {"42", 42},   {"-3", -3},   {"0x", -7}, {"99999999999", -7}};
    for (const Case &c : cases) {
        TValueFiles f;
        f.WriteString("S", "k", c.value);
        EXPECT_EQ(f.ReadInteger("S", "k", -7), c.want) << c.value.toStdString();
    }
    // ReadBoolean reads the value as an integer: "0x10" is 16, which is non-zero, so it gives
    // true. A missing key gives the default, and WriteBoolean(false) stores "0".
    TValueFiles f;
    f.WriteString("S", "on", "0x10");
    EXPECT_TRUE(f.ReadBoolean("S", "on", false));
    EXPECT_TRUE(f.ReadBoolean("S", "missing", true));
    f.WriteBoolean("S", "off", false);
    EXPECT_EQ(f.ReadString("S", "off"), "0");
    EXPECT_FALSE(f.ReadBoolean("S", "off", true));
}

// Floats are written with a decimal comma, dates as dd.MM.yyyy and times as HH:mm. 29.02.2024 is a
// valid leap day, and each value reads back to what was written.
TEST(ValFiles, TypedValuesRoundTrip) {
    TValueFiles f;
    f.WriteFloat("S", "f", 2558.4);
    f.WriteInteger("S", "i", -12);
    f.WriteDate("S", "d", QDate(2024, 2, 29));
    f.WriteTime("S", "t", QTime(8, 5));
    EXPECT_EQ(f.SectionLines("S"), (QStringList{"f=2558,4", "i=-12", "d=29.02.2024", "t=08:05"}));
    EXPECT_EQ(f.ReadFloat("S", "f", 0), 2558.4);
    EXPECT_EQ(f.ReadDate("S", "d"), QDate(2024, 2, 29));
    EXPECT_EQ(f.ReadTime("S", "t"), QTime(8, 5));
    // Unconvertible values give the default.
    f.WriteString("S", "bad", "2558.40");
    f.WriteString("S", "baddate", "31.02.2024");
    EXPECT_EQ(f.ReadFloat("S", "bad", -1), -1);
    EXPECT_EQ(f.ReadDate("S", "baddate", QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(f.ReadTime("S", "f", QTime(1, 2)), QTime(1, 2));
}

// An empty value is stored as the bare key with no '='. FindKey still finds it at index 0, and
// ReadString returns "" rather than the default.
TEST(ValFiles, EmptyValueStoresBareKey) {
    TValueFiles f;
    f.WriteString("S", "Kurum Adı", "");
    EXPECT_EQ(f.SectionLines("S"), QStringList{"Kurum Adı"});
    EXPECT_EQ(f.FindKey("S", "kurum adı"), 0);
    EXPECT_EQ(f.ReadString("S", "Kurum Adı", "def"), "");
}

// Writing to A appends after its last key. FindKey then makes S current, so FindNextKey and
// GetValue work on S's line indexes: k=1 is 0, m=2 is 1, k=3 is 2.
TEST(ValFiles, KeyOperations) {
    TValueFiles f;
    f.LoadFromText("[A]\nx=1\n[S]\nk=1\nm=2\nk=3\nbare");
    f.WriteString("A", "y", "2");  // the current section moves to A
    EXPECT_EQ(f.SectionLines("A"), (QStringList{"x=1", "y=2"}));
    f.WriteString("New", "n", "5");  // a missing section is added at the end
    EXPECT_EQ(f.Sections().last().Name, "New");
    EXPECT_EQ(f.FindKey("S", "K"), 0);
    EXPECT_EQ(f.FindNextKey(0, "k"), 2);
    EXPECT_EQ(f.FindNextKey(2, "k"), -1);
    // A start of -1 finds nothing, while -5 searches from the first line; the test pins both
    // results.
    EXPECT_EQ(f.FindNextKey(-1, "k"), -1);
    EXPECT_EQ(f.FindNextKey(-5, "k"), 0);
    // GetValue reads by index in the current section; an index past the end gives "".
    EXPECT_EQ(f.GetValue(2), "3");
    EXPECT_EQ(f.GetValue(9), "");
    f.ChangeValue("S", "m", "20");
    // Only the first "k" is renamed, so "k=3" keeps its key. Deleting from a missing section does
    // nothing.
    f.ChangeKey("S", "k", "kk");
    f.DeleteKey("S", "bare");
    f.DeleteKey("Missing", "k");
    EXPECT_EQ(f.SectionLines("S"), (QStringList{"kk=1", "m=20", "k=3"}));
    QStringList keys, values;
    f.ReadKeyList("S", &keys, &values);
    EXPECT_EQ(keys, (QStringList{"kk", "m", "k"}));
    EXPECT_EQ(values, (QStringList{"1", "20", "3"}));
    // Either output list may be null; only the given one is filled.
    f.ReadKeyList("S", nullptr, &values);
    EXPECT_EQ(values.size(), 3);
    // The line is split at the first '=', and both sides are trimmed.
    EXPECT_EQ(TValueFiles::KeyName(" a = b = c "), "a");
    EXPECT_EQ(TValueFiles::KeyValue(" a = b = c "), "b = c");
}

// WriteSection with a position inserts a missing section there and makes it current. For an
// existing section, matched without case, it only makes it current. A position past the end
// appends.
TEST(ValFiles, WriteSectionPositions) {
    TValueFiles f;
    f.LoadFromText("[A]\n[B]");
    f.WriteSection("Z", 0);
    EXPECT_EQ(names(f), (QStringList{"Z", "A", "B"}));
    EXPECT_EQ(f.CurrentSection()->Name, "Z");
    f.WriteSection("b", 0);  // exists: only made current
    EXPECT_EQ(names(f), (QStringList{"Z", "A", "B"}));
    EXPECT_EQ(f.CurrentSection()->Name, "B");
    f.WriteSection("Y", 99);
    EXPECT_EQ(names(f).last(), "Y");
    // The list overload replaces the section's lines. Erasing a missing section is a no-op.
    f.WriteSection("A", QStringList{"q=1"});
    EXPECT_EQ(f.SectionLines("A"), QStringList{"q=1"});
    f.EraseSection("A");
    f.EraseSection("nothing");
    EXPECT_EQ(names(f), (QStringList{"Z", "B", "Y"}));
}

// LoadFromText and SaveToText each fire their Before/After events once. OnLoadFile can change the
// parsed lines and OnSaveFile the lines about to be written, so the remark lands before the first
// header.
TEST(ValFiles, EventsAndSectionAssignment) {
    TValueFiles f;
    QStringList calls;
    f.BeforeLoad = [&](TValueFiles &) { calls << "BeforeLoad"; };
    f.AfterLoad = [&](TValueFiles &) { calls << "AfterLoad"; };
    f.BeforeSave = [&](TValueFiles &) { calls << "BeforeSave"; };
    f.AfterSave = [&](TValueFiles &) { calls << "AfterSave"; };
    f.OnLoadFile = [&](TValueFiles &, QStringList &lines) { lines << "added=1"; };
    f.OnSaveFile = [&](TValueFiles &, QStringList &lines) { lines.prepend("; saved by test"); };
    f.LoadFromText("[S]\nk=1");
    EXPECT_EQ(f.SectionLines("S"), (QStringList{"k=1", "added=1"}));
    EXPECT_TRUE(f.SaveToText().startsWith("; saved by test\r\n[S]"));
    TValueFiles g;
    // SetSections copies the sections without firing any event, which is why the call list holds
    // only four entries.
    g.SetSections(f.Sections());
    EXPECT_EQ(calls, (QStringList{"BeforeLoad", "AfterLoad", "BeforeSave", "AfterSave"}));
    EXPECT_EQ(g.SectionLines("s"), f.SectionLines("S"));
}

// The file is written as UTF-8 without a byte-order mark and with CRLF line ends. SaveToFile(path)
// leaves FileName at its default, while LoadFromFile sets it to the path.
TEST(ValFiles, FilesUtf8AndCodePage1254) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.val");
    TValueFiles f;
    f.WriteString("İsimler", "Kurum Adı", "Işık Ortaokulu Şubesi");
    f.SaveToFile(path);
    EXPECT_EQ(f.FileName(), "Values.ini");  // saving to a named file keeps FileName
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    raw.close();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes, QString("[İsimler]\r\nKurum Adı=Işık Ortaokulu Şubesi\r\n").toUtf8());

    struct Case {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"utf-8", bytes},
        {"utf-8 with byte-order mark", QByteArray("\xEF\xBB\xBF") + bytes},
        // The same text in the Turkish Windows code page: Ý=İ, ý=ı, Þ=Ş.
        {"windows-1254", QByteArray("[\xDDsimler]\r\nKurum Ad\xFD=I\xFE\xFDk Ortaokulu \xDEubesi\r\n")},
    };
    // Each case overwrites the same file and loads it into a fresh object. Plain UTF-8, UTF-8 with
    // a mark and the Turkish code page must all give the same value.
    for (const Case &c : cases) {
        QFile w(path);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(c.content);
        w.close();
        TValueFiles g;
        g.LoadFromFile(path);
        EXPECT_EQ(g.FileName(), path) << c.name;
        EXPECT_EQ(g.ReadString("İsimler", "Kurum Adı"), "Işık Ortaokulu Şubesi") << c.name;
    }
    // A missing file gives no lines and keeps the content.
    TValueFiles g;
    g.LoadFromText("[A]\na=1");
    g.LoadFromFile(dir.filePath("yok.val"));
    EXPECT_EQ(g.ReadString("A", "a"), "1");
    EXPECT_EQ(g.FileName(), dir.filePath("yok.val"));
    g.SetFileName("");
    EXPECT_EQ(g.FileName(), "Values.ini");
    EXPECT_THROW(g.SaveToFile(dir.filePath("no/such/folder/x.val")), std::runtime_error);
}

// For each level 1..6, CodeTable applied twice returns every byte unchanged, so one table both
// codes and decodes.
TEST(ValFiles, CodingRoundTripAndTables) {
    for (int level = 1; level <= 6; ++level)
        for (int b = 0; b < 256; ++b) {
            const quint8 c = TValueFiles::CodeTable(level, static_cast<quint8>(b));
            ASSERT_EQ(TValueFiles::CodeTable(level, c), b) << "level " << level;
        }
    QTemporaryDir dir;
    const QString path = dir.filePath("coded.val");
    const QString text = "[DataRecords]\r\nVersionNo=101\r\n;\r\n[IsimlerSec]\r\nKurum Adı=Çağ Ölçüm\r\n\r\n";
    TValueFiles plain;
    plain.LoadFromText(text);
    // Coding needs the same max and start levels on both sides. The coded file must not show the
    // plain key, and the decoded text must save identically.
    plain.FileCoding = true;
    plain.FileCoder.SetMaxLevel(6);
    plain.FileCoder.SetStartLevel(3);
    plain.SaveToFile(path);
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("VersionNo"));
    raw.close();
    TValueFiles back;
    back.FileCoding = true;
    back.FileCoder.SetMaxLevel(6);
    back.FileCoder.SetStartLevel(3);
    back.LoadFromFile(path);
    EXPECT_EQ(back.ReadString("IsimlerSec", "Kurum Adı"), "Çağ Ölçüm");
    EXPECT_EQ(back.SaveToText(), plain.SaveToText());
}

// MinLevel is clamped to 1..MaxLevel and pulls StartLevel up with it. MaxLevel is capped at 6 and
// kept no lower than MinLevel. StartLevel is never below MinLevel.
TEST(ValFiles, CoderLevelsStayOrdered) {
    TCoderInfo c;
    EXPECT_EQ(c.MinLevel(), 1);
    EXPECT_EQ(c.MaxLevel(), 4);
    EXPECT_EQ(c.StartLevel(), 1);
    c.SetMinLevel(0);
    EXPECT_EQ(c.MinLevel(), 1);
    c.SetMinLevel(9);
    EXPECT_EQ(c.MinLevel(), 4);  // never above MaxLevel
    EXPECT_EQ(c.StartLevel(), 4);
    c.SetMaxLevel(10);
    EXPECT_EQ(c.MaxLevel(), 6);
    c.SetMaxLevel(2);
    EXPECT_EQ(c.MaxLevel(), 4);  // never below MinLevel
    c.SetMinLevel(2);
    c.SetStartLevel(1);
    EXPECT_EQ(c.StartLevel(), 2);
    EXPECT_EQ(TValueFiles::Version(), "4.2.4");
}

// Grid lines split on ';' outside quotes, and the widest line sets the column count.
TEST(ValFiles, ControlTransfer) {
    TValueFiles f;
    f.LoadFromText("[Grid]\na;\"b;c\";d\nx\n[Check]\nBir=1\nİki=0\n[Memo]\nsatır 1\nsatır 2");
    QTableWidget grid;
    ReadValues(f, "Grid", &grid);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.item(0, 1)->text(), "b;c");
    // Writing quotes cells that contain ';' and pads short rows with empty cells, so "x" becomes
    // "x;;".
    WriteValues(f, "Grid2", &grid);
    EXPECT_EQ(f.SectionLines("Grid2"), (QStringList{"a;\"b;c\";d", "x;;"}));

    QListWidget checks;
    // The CheckList property makes the list read key=1/0 as check states and write them back the
    // same way.
    checks.setProperty("CheckList", true);
    ReadValues(f, "Check", &checks);
    ASSERT_EQ(checks.count(), 2);
    EXPECT_EQ(checks.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(checks.item(1)->checkState(), Qt::Unchecked);
    checks.item(1)->setCheckState(Qt::Checked);
    WriteValues(f, "Check", &checks);
    EXPECT_EQ(f.SectionLines("Check"), (QStringList{"Bir=1", "İki=1"}));

    QPlainTextEdit memo;
    ReadValues(f, "Memo", &memo);
    EXPECT_EQ(memo.toPlainText(), "satır 1\nsatır 2");
    ReadValues(f, "Missing", &memo);  // a missing section changes nothing
    EXPECT_EQ(memo.toPlainText(), "satır 1\nsatır 2");

    QStringList list;
    f.ReadValues("Memo", &list);
    EXPECT_EQ(list.size(), 2);
    // An empty single-cell grid writes an empty section.
    QTableWidget empty(1, 1);
    WriteValues(f, "Grid", &empty);
    EXPECT_TRUE(f.SectionExists("Grid"));
    EXPECT_TRUE(f.SectionLines("Grid").isEmpty());

    // Unknown controls go through the events.
    QObject other;
    QStringList seen;
    f.OnReadValues = [&](TValueFiles &, const QStringList &lines, QObject *) { seen = lines; };
    ReadValues(f, "Check", &other);
    EXPECT_EQ(seen.size(), 2);
}
}  // namespace
