/*
 * Tests DataTransfer: first its text format without a database (quoting, record parsing across
 * quoted line breaks and pieces, UTF-8 or Windows Turkish decoding, decimal-comma numbers, file
 * naming), then export and import of the nineteen catalogue tables on both engines. The fixture
 * creates root, institution and year databases, fills each table with deterministic sample rows
 * from sample, and compares tables as sorted text snapshots. Imports are checked to replace rows,
 * to drop rows of persons no longer in the file, and to change every requested table or none. The
 * last test drives the main-window commands through scripted message boxes and choosers.
 */
#include "shell/DataTransfer.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "../common/TestEnv.h"
#include "WindowDriver.h"
#include "components/Globals.h"
#include "shell/CheckLister.h"
#include "shell/ui/DataTransferCommands.h"
#include "storage/EdbTables.h"

using namespace DataTransfer;

namespace {

// ------------------------------------------------------------ without a database

TEST(DataTransferText, ValuesAreQuotedOnlyWhenNeeded) {
    // Each value and how QuoteValue writes it: quoted only for a space, ';', a quote (which is
    // doubled) or a line break, while Turkish letters and the empty value stay bare.
    struct Case {
        QString value, written;
    } cases[] = {
        {QStringLiteral("Ali"), QStringLiteral("Ali")},
        {QStringLiteral("Ali Veli"), QStringLiteral("\"Ali Veli\"")},
        {QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
        {QStringLiteral("5\" ekran"), QStringLiteral("\"5\"\" ekran\"")},
        {QStringLiteral("satır\nsonu"), QStringLiteral("\"satır\nsonu\"")},
        {QStringLiteral("Şükrü"), QStringLiteral("Şükrü")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QuoteValue(c.value), c.written) << c.value.toStdString();
        // A second field "x" is joined on so that even the empty value gives a line that is not
        // empty; parsing must return exactly the two values.
        const QList<TRecord> back = ParseRecords(JoinLine({c.value, QStringLiteral("x")}));
        ASSERT_EQ(back.size(), 1);
        EXPECT_EQ(back[0].Values, (QStringList{c.value, QStringLiteral("x")}));
    }
    // A lone empty value is written as "" so that its line is not empty, because the parser skips
    // empty lines.
    EXPECT_EQ(JoinLine({QString()}), QStringLiteral("\"\""));
    EXPECT_EQ(ParseRecords(QStringLiteral("\"\"\n")).value(0).Values, QStringList{QString()});
}

TEST(DataTransferText, RecordsKeepLineNumbersAcrossQuotedLineBreaksAndSkipEmptyLines) {
    const QString text = QStringLiteral("A;B\r\n1;\"iki\r\nsatır\"\r\n\r\n3; dört ;\r\n\"x\"\"y\";z");
    const QList<TRecord> r = ParseRecords(text);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[1].Line, 2);
    EXPECT_EQ(r[1].Values, (QStringList{QStringLiteral("1"), QStringLiteral("iki\r\nsatır")}));
    EXPECT_EQ(r[2].Line, 5);
    EXPECT_EQ(r[2].Values, (QStringList{QStringLiteral("3"), QStringLiteral(" dört "), QString()}));
    EXPECT_EQ(r[3].Line, 6);
    EXPECT_EQ(r[3].Values, (QStringList{QStringLiteral("x\"y"), QStringLiteral("z")}));
}

TEST(DataTransferText, TextIsUtf8OrTurkishWindowsCodePage) {
    // A leading byte-order mark selects UTF-8 and is dropped from the text.
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF") + QStringLiteral("Işık;Şükrü").toUtf8()),
              QStringLiteral("Işık;Şükrü"));
    // Bytes that are not valid UTF-8 and have no byte-order mark are decoded as the Windows
    // Turkish code page.
    EXPECT_EQ(DecodeText(QByteArray("I\xFE\xFDk;\xDE\xFCkr\xFC;\xDD\xF0\xD0\x80")), QStringLiteral("Işık;Şükrü;İğĞ€"));
}

// A file read line by line, its encoding chosen by a pass in small pieces,
// gives the text and the choice of the whole file's decoding, wherever a
// multi-byte sequence or the byte-order mark is cut.
TEST(DataTransferText, FilesReadInPiecesDecodeAsAWhole) {
    // Holds a CRLF, a quoted line break and a four-byte UTF-8 character, so small pieces cut
    // through multi-byte sequences.
    const QByteArray utf8 = QStringLiteral("Ad;Soyadı\r\nIşık;\"Şükrü\nÖz\"\n𝄞;ğ\n").toUtf8();
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf-8", utf8},
        {"utf-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF") + utf8},
        {"a byte-order mark alone", QByteArray("\xEF\xBB\xBF")},
        {"windows-1254", QByteArray("Ad;Soyad\xFD\nI\xFE\xFDk;\xDE\xFCkr\xFC;\xDD\xF0\xD0\x80\n")},
        {"mixed, bad byte on line 3", utf8.left(24) + QByteArray("\n\xFE\n") + utf8},
        {"a sequence cut by the end", QByteArray("a;b\n\xC5")},
        {"no line break at the end", QByteArray("a;\xC5\x9F")},
        {"empty", QByteArray()},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    for (const Case &c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // MetinCoz over all the bytes at once is the reference result: the piecewise reader must
        // pick the same encoding and the same bad line.
        const LibDovrik::TMetinCozumu whole = LibDovrik::MetinCoz(c.bytes);
        // Pieces of 1, 2, 3 and 5 bytes cut the byte-order mark and every multi-byte sequence in
        // different places; 1 << 16 takes each of these small files in one piece.
        for (qint64 chunk : {1, 2, 3, 5, 1 << 16}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(chunk));
            TTextFile file(chunk);
            QString error;
            ASSERT_TRUE(file.Open(path, &error)) << error.toStdString();
            EXPECT_EQ(file.Encoding(), whole.Kod);
            EXPECT_EQ(file.BadLine(), whole.HataliSatir);
            // When MetinCoz classes the bytes as Karisik, only the encoding and the bad line are
            // compared, not the text.
            if (whole.Kod == LibDovrik::TMetinCozumu::Karisik) continue;
            QString text;
            QString line;
            while (file.NextLine(line)) text += line;
            EXPECT_EQ(text, whole.Metin);
            // In blocks of whole lines, as the import reads.
            TTextFile blocks(chunk);
            ASSERT_TRUE(blocks.Open(path, &error)) << error.toStdString();
            QString joined;
            QString block;
            // Every block except the last must end with a line break, so a block never splits a
            // line.
            while (blocks.NextLines(block)) {
                joined += block;
                if (joined.size() < whole.Metin.size()) {
                    EXPECT_TRUE(block.endsWith(QLatin1Char('\n')));
                }
            }
            EXPECT_EQ(joined, whole.Metin);
        }
    }
}

// Records read from lines handed over one at a time are the records of the
// whole text, quoted line breaks and their line numbers included.
TEST(DataTransferText, RecordsReadLineByLineAreTheRecordsOfTheWholeText) {
    // Covers a quoted value with empty lines inside, a doubled quote, a quote left open to the end
    // of the text, and text made only of line breaks.
    const QString texts[] = {
        QStringLiteral("A;B\r\n1;\"iki\r\nsatır\"\r\n\r\n3; dört ;\r\n\"x\"\"y\";z"),
        QStringLiteral("\"çok\n\nsatırlı\n\";\"\"\"\"\n\n\nson\n"),
        QStringLiteral("\"kapanmayan;\nalıntı"),
        QStringLiteral("\n\n"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        QStringList lines;
        // Cuts after each '\n' and keeps the break, so the last line has no break when the text
        // does not end with one.
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype br = text.indexOf(QLatin1Char('\n'), at);
            const qsizetype end = br < 0 ? text.size() : br + 1;
            lines << text.mid(at, end - at);
            at = end;
        }
        TRecordReader reader([&lines](QString &line) {
            if (lines.isEmpty()) return false;
            line = lines.takeFirst();
            return true;
        });
        // ParseRecords over the whole text is the expected result, line numbers included.
        const QList<TRecord> expected = ParseRecords(text);
        TRecord rec;
        for (const TRecord &e : expected) {
            ASSERT_TRUE(reader.Next(rec));
            EXPECT_EQ(rec.Line, e.Line);
            EXPECT_EQ(rec.Values, e.Values);
        }
        // After the last record Next returns false, even for text that gives no records at all.
        EXPECT_FALSE(reader.Next(rec));
    }
}

// Quotes, ";" and line breaks give the same records wherever the pieces
// handed to the reader are cut, a "\r\n" or a doubled quote included.
TEST(DataTransferText, QuotedValuesAreReadWhereverThePiecesAreCut) {
    // The cases show that a quote inside a bare value is kept as is, text after a closing quote is
    // added to the value, and a lone '\r' stays part of the value.
    struct Case {
        QString text;
        QList<TRecord> records;
    } cases[] = {
        {QStringLiteral("a\"b;\"c;d\"\n"), {{1, {QStringLiteral("a\"b"), QStringLiteral("c;d")}}}},
        {QStringLiteral("\"x\"\"y\"z;\"\""), {{1, {QStringLiteral("x\"yz"), QString()}}}},
        {QStringLiteral("1;\"iki\r\nsatır;\"\"3\"\"\"\r\n\r\nson;"),
         {{1, {QStringLiteral("1"), QStringLiteral("iki\r\nsatır;\"3\"")}}, {4, {QStringLiteral("son"), QString()}}}},
        {QStringLiteral("\"a\"\"\";\"\"\"\"\n\"açık\n;kalan\"\""),
         {{1, {QStringLiteral("a\""), QStringLiteral("\"")}}, {2, {QStringLiteral("açık\n;kalan\"")}}}},
        {QStringLiteral("a\rb;c\r"), {{1, {QStringLiteral("a\rb"), QStringLiteral("c\r")}}}},
        {QStringLiteral("x;\"\"\n;\r\n"), {{1, {QStringLiteral("x"), QString()}}, {2, {QString(), QString()}}}},
    };
    const auto same = [](const QList<TRecord> &got, const QList<TRecord> &want) {
        ASSERT_EQ(got.size(), want.size());
        for (int k = 0; k < want.size(); ++k) {
            EXPECT_EQ(got[k].Line, want[k].Line) << k;
            EXPECT_EQ(got[k].Values, want[k].Values) << k;
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        same(ParseRecords(c.text), c.records);
        // Piece sizes of 1 to 5 characters split a "\r\n", a doubled quote and a quote followed by
        // ';' across two pieces.
        for (qsizetype size : {1, 2, 3, 5}) {
            SCOPED_TRACE(size);
            qsizetype at = 0;
            TRecordReader reader([&](QString &piece) {
                if (at >= c.text.size()) return false;
                piece = c.text.mid(at, size);
                at += size;
                return true;
            });
            QList<TRecord> got;
            TRecordView view;
            while (reader.Next(view)) {
                // Each view's values are copied into a TRecord so the same comparison as for
                // ParseRecords can be used.
                TRecord r{view.Line, {}};
                for (const QStringView v : view.Values) r.Values << v.toString();
                got << r;
            }
            same(got, c.records);
        }
    }
}

TEST(DataTransferText, NumbersAreReadAsTheExportWritesThem) {
    ColumnDef f;
    f.Name = QStringLiteral("Oran");
    f.Type = ColType::Float;
    // The default TFormat reads the decimal comma; point switches the separator to '.'.
    TFormat comma;
    TFormat point;
    point.DecimalSeparator = QLatin1Char('.');
    // Each case is text, format, whether it parses and the value. A number is accepted only in
    // plain sign-digits-separator-digits form, so text such as "12,345" that could be a grouped or
    // a decimal number is refused rather than guessed.
    struct Case {
        const char *text;
        const TFormat &fmt;
        bool ok;
        double value;
    } cases[] = {
        {"0,075", comma, true, 0.075},
        {"-12,5", comma, true, -12.5},
        {"+3", comma, true, 3},
        {"1234567,25", comma, true, 1234567.25},
        {"0.075", point, true, 0.075},
        // Thousands groups, the other separator, exponents: read two ways or not at all.
        {"0,075", point, false, 0},
        {"12,345", point, false, 0},
        {"1.387", comma, false, 0},
        {"1.234,5", comma, false, 0},
        {"1,2,3", comma, false, 0},
        {"1e308", comma, false, 0},
        {"1 234", comma, false, 0},
        {"-", comma, false, 0},
        {",", comma, false, 0},
        {"nan", comma, false, 0},
        {"--1", comma, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        const QVariant v = ParseValue(f, QString::fromLatin1(c.text), c.fmt, &error);
        EXPECT_EQ(v.isValid(), c.ok) << error.toStdString();
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value);
        } else {
            // Each refusal names the column first.
            EXPECT_TRUE(error.startsWith(QStringLiteral("Oran sütunundaki"))) << error.toStdString();
        }
    }
    // A number too large for a double is no number either.
    QString error;
    // 400 nines exceed the range of a double, so the value is refused rather than taken as
    // infinity.
    EXPECT_FALSE(ParseValue(f, QString(400, QLatin1Char('9')), comma, &error).isValid());
}

TEST(DataTransferText, MessagesQuoteOnlyTheStartOfALongValue) {
    ColumnDef i;
    i.Name = QStringLiteral("KayitNo");
    i.Type = ColType::Integer;
    QString error;
    // A 10 MiB value that is not an integer: the message stays under 120 characters and quotes
    // only its first 40 followed by an ellipsis; a short value is quoted whole.
    ASSERT_FALSE(ParseValue(i, QString(10 * 1024 * 1024, QLatin1Char('x')), TFormat(), &error).isValid());
    EXPECT_LT(error.size(), 120) << error.left(200).toStdString();
    EXPECT_TRUE(error.contains(QString(40, QLatin1Char('x')) + QChar(0x2026))) << error.left(200).toStdString();
    EXPECT_EQ(Excerpt(QStringLiteral("kısa")), QStringLiteral("kısa"));
}

TEST(DataTransferText, ImportPrefixComesFromAnyFileOfTheExport) {
    struct Case {
        QString file, prefix, ext;
    } cases[] = {
        {QStringLiteral("/d/Velkor~Okul^Sendika.csv"), QStringLiteral("Velkor~Okul^"), QStringLiteral(".csv")},
        {QStringLiteral("/d/Velkor~Person.csv"), QStringLiteral("Velkor~"), QStringLiteral(".csv")},
        {QStringLiteral("/d/Person.txt"), QString(), QStringLiteral(".txt")},
    };
    for (const Case &c : cases) {
        // FromFile splits a chosen file into folder, prefix and extension. The prefix runs up to
        // the table name, ending at '^' or '~', and is empty for a plain table file.
        const TImportSource s = TImportSource::FromFile(c.file);
        EXPECT_EQ(s.Folder, QStringLiteral("/d/"));
        EXPECT_EQ(s.Prefix, c.prefix);
        EXPECT_EQ(s.Extension, c.ext);
    }
    // FileFor puts another table name between the same prefix and extension.
    EXPECT_EQ(TImportSource::FromFile(QStringLiteral("/d/Velkor~Okul^Sendika.csv")).FileFor(QStringLiteral("Defter")),
              QStringLiteral("/d/Velkor~Okul^Defter.csv"));
    // The '/' of the data name is written as '~', so the file name stays inside the chosen folder.
    EXPECT_EQ(ExportFileName(QStringLiteral("/h"), QStringLiteral("../x"), QStringLiteral("Person")),
              QStringLiteral("/h/Velkor~..~x^Person.csv"));
}

TEST(DataTransferText, CheckListHoldsTheNineteenTablesInCatalogueOrder) {
    EXPECT_EQ(Tables(), (QStringList{"Param", "Sendika", "NakitKod", "NakitBil", "BankBil", "SskBil", "BesBil",
                                     "Person", "Defter", "Aileler", "Cocuklar", "BankOde", "EkDers", "HafDers",
                                     "Matrah", "VergiIade", "IcraKes", "SenKes", "BesKes"}));
    // A table's caption is its name followed by "Dosyası".
    EXPECT_EQ(Caption(QStringLiteral("Person")), QStringLiteral("Person Dosyası"));
    // CanonicalTable matches names regardless of case and gives an empty string for a table
    // outside the catalogue.
    EXPECT_EQ(CanonicalTable(QStringLiteral("dEFTER")), QStringLiteral("Defter"));
    EXPECT_TRUE(CanonicalTable(QStringLiteral("Ranges")).isEmpty());
}

// ------------------------------------------------------------ on both engines

const QString kTexts[] = {QStringLiteral("Ali Veli"), QStringLiteral("a;b\"c"), QStringLiteral("Şükrü Işıl"),
                          QStringLiteral("İĞ")};

// A fixed value for each column type, row and column, so that two fills with the same rows give
// equal snapshots.
QVariant sample(const ColumnDef &c, int row, int col) {
    switch (c.Type) {
    case ColType::Integer:
    case ColType::Smallint: return row;
    // Every fifth column gets 0.1 * row + 0.2; for row 1 that is 0.30000000000000004, which checks
    // that the export writes every digit needed.
    case ColType::Float: return col % 5 == 0 ? 0.1 * row + 0.2 : 1234.56 * row + col * 0.01;
    case ColType::Boolean: return (row + col) % 2 == 0;
    case ColType::Date: return QDate(2024, 1, 1).addDays(row * 40 + col);
    case ColType::Blob: {
        QByteArray b;
        // 256 bytes, every byte value once, rotated by the row number.
        for (int i = 0; i < 256; ++i) b += char((i + row) & 0xFF);
        return b;
    }
    // Cycles through texts with a space, ';' with a quote, and Turkish letters, cut to the column
    // length.
    case ColType::VarChar: return kTexts[(row + col) % 4].left(c.Length);
    }
    return {};
}

class DataTransferTest : public EngineTest {
protected:
    // Builds the root, institution ("Okul") and year ("Okul\\2024") databases with their tables,
    // and a fresh folder for export files.
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        module->DatabaseCreate(module->DBRootDir, QString());
        CreateRootTables(module->DBRootDir);
        module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
        CreateDataTables(module->DBDataDir);
        module->DatabaseCreate(module->DBYearDir, QStringLiteral("Okul\\2024"));
        CreateYearTables(module->DBYearDir);
        Globals::DataName = QStringLiteral("Okul");
        out = std::make_unique<QTemporaryDir>();
    }
    void TearDown() override {
        out.reset();
        EngineTest::TearDown();
    }

    // SourceDatabase gives the database a table is exported from and imported into, so the helpers
    // reach each table where it is stored.
    TEdbDatabase &dbOf(const QString &table) { return SourceDatabase(*module, table); }
    QString dir() const { return out->path() + QLatin1Char('/'); }

    // Binds a value to every column, identity columns included, so the row numbers are set
    // explicitly.
    void fill(const QString &table, const QList<int> &rows) {
        const TableDef def = TableDefinition(table);
        QStringList marks;
        for (int i = 0; i < def.Columns.size(); ++i) marks << QStringLiteral("?");
        for (int row : rows) {
            QVariantList binds;
            for (int c = 0; c < def.Columns.size(); ++c) binds << sample(def.Columns[c], row, c);
            dbOf(table).Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(Q(table), def.ColumnNames().join(QStringLiteral(", ")), marks.join(", ")),
                             binds);
        }
    }
    void fillAll() {
        for (const QString &t : Tables()) fill(t, {1, 2});
    }

    // Every row of a table as text, sorted: equal snapshots mean equal tables.
    QStringList snapshot(TEdbDatabase &db, const QString &table) {
        const TableDef def = TableDefinition(table);
        QStringList rows;
        QSqlQuery q = db.Exec(QStringLiteral("SELECT * FROM ") + Q(table));
        while (q.next()) {
            QStringList values;
            for (const ColumnDef &c : def.Columns) {
                const QVariant v = q.value(c.Name);
                // A null is shown as "<null>" so it differs from empty text; other values are
                // formatted as the export writes them.
                values << (v.isNull() ? QStringLiteral("<null>") : FormatValue(c, v, TFormat()));
            }
            rows << values.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    }
    QStringList snapshot(const QString &table) { return snapshot(dbOf(table), table); }
    QMap<QString, QStringList> snapshotAll() {
        QMap<QString, QStringList> m;
        for (const QString &t : Tables()) m.insert(t, snapshot(t));
        return m;
    }
    int count(const QString &table, const QString &where = QString()) {
        QSqlQuery q = dbOf(table).Exec(QStringLiteral("SELECT COUNT(*) FROM ") + Q(table) +
                                       (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        // -1 if the count query gives no row.
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The file name the export gives a table for the data name "Okul" in the test folder.
    QString fileOf(const QString &table) const { return ExportFileName(dir(), QStringLiteral("Okul"), table); }
    static QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    TReport importFrom(const QStringList &tables, const QString &anyFile) {
        // Any one file of the export is enough; the folder, prefix and extension found by FromFile
        // name the other tables' files.
        return ImportTables(*module, tables, TImportSource::FromFile(anyFile));
    }

    std::unique_ptr<QTemporaryDir> out;
};

TEST_P(DataTransferTest, EveryTableSurvivesExportAndImportUnchanged) {
    fillAll();
    const auto before = snapshotAll();
    const QStringList rootSendika = snapshot(module->DBRootDir, QStringLiteral("Sendika"));

    const TReport exported = ExportTables(*module, Tables(), dir(), QStringLiteral("Okul"));
    ASSERT_TRUE(exported.Ok()) << exported.Failures().join('\n').toStdString();
    // fillAll put rows 1 and 2 in every table, so each table exports two rows.
    for (const TOutcome &o : exported.Tables) EXPECT_EQ(o.Rows, 2) << o.Table.toStdString();

    // Rows in the tables before the import are replaced, not kept.
    for (const QString &t : Tables()) dbOf(t).Exec(QStringLiteral("DELETE FROM ") + Q(t));
    // Rows 7 and 9 would show up in the snapshots if the import kept the rows that were there
    // before.
    fill(QStringLiteral("Person"), {7});
    fill(QStringLiteral("Sendika"), {9});

    // Any one file of the export names them all.
    const TReport imported = importFrom(Tables(), fileOf(QStringLiteral("Sendika")));
    ASSERT_TRUE(imported.Ok()) << imported.Failures().join('\n').toStdString();
    EXPECT_EQ(snapshotAll(), before);
    // The institution table went to the institution database only.
    EXPECT_EQ(snapshot(module->DBRootDir, QStringLiteral("Sendika")), rootSendika);

    // The same data gives the same files.
    QTemporaryDir again;
    // A second export of the same data must give the same bytes for every table.
    ASSERT_TRUE(ExportTables(*module, Tables(), again.path(), QStringLiteral("Okul")).Ok());
    for (const QString &t : Tables())
        EXPECT_EQ(read(ExportFileName(again.path(), QStringLiteral("Okul"), t)), read(fileOf(t))) << t.toStdString();
}

TEST_P(DataTransferTest, FilesCarryQuotedTextsBase64BlobsAndTurkishFormats) {
    const QStringList tables = {QStringLiteral("Param"), QStringLiteral("Aileler"), QStringLiteral("Matrah")};
    for (const QString &t : tables) fill(t, {1});
    ASSERT_TRUE(ExportTables(*module, tables, dir(), QStringLiteral("Okul")).Ok());

    const QStringList param = QString::fromUtf8(read(fileOf(QStringLiteral("Param")))).split('\n');
    QByteArray blob;
    for (int i = 0; i < 256; ++i) blob += char((i + 1) & 0xFF);
    // Param row 1: Name is kTexts[2], quoted because of its space, and the 256-byte blob is
    // written as "b64:" followed by its Base64 text.
    EXPECT_EQ(param.value(0), QStringLiteral("KayitNo;Name;Info"));
    EXPECT_EQ(param.value(1), QStringLiteral("1;\"Şükrü Işıl\";b64:") + QString::fromLatin1(blob.toBase64()));

    // KayitNo;KisiSiraNo;KisiAdi;Yakinligi;KimlikNo;...;DogumTarihi
    const QString aile = QString::fromUtf8(read(fileOf(QStringLiteral("Aileler")))).split('\n').value(1);
    // Columns 2 to 4 of row 1 take kTexts 3, 0 and 1: a bare value, one quoted for its space, and
    // one quoted for ';' with its quote doubled. The date is 1 January 2024 plus 40 + 8 days,
    // written day.month.year.
    EXPECT_TRUE(aile.startsWith(QStringLiteral("1;1;İĞ;\"Ali Veli\";\"a;b\"\"c\";"))) << aile.toStdString();
    EXPECT_TRUE(aile.contains(QStringLiteral(";18.02.2024;"))) << aile.toStdString();

    // ToplamMatrah5 = 0.1 + 0.2, written with every digit it needs
    const QString matrah = QString::fromUtf8(read(fileOf(QStringLiteral("Matrah")))).split('\n').value(1);
    // Column 5 is a multiple of five, so it holds 0.1 + 0.2, written with a decimal comma.
    EXPECT_EQ(SplitLine(matrah).value(5), QStringLiteral("0,30000000000000004"));
}

TEST_P(DataTransferTest, MissingColumnsTakeTheirDefaultsAndUnknownColumnsAreIgnored) {
    fill(QStringLiteral("Person"), {1});
    fill(QStringLiteral("EkDers"), {1, 2});
    // The header has two columns the table lacks, which are ignored, and omits KacAylik and
    // NormSaati; the second line leaves NormUcreti empty.
    write(dir() + QStringLiteral("Velkor~Okul^EkDers.csv"),
          QStringLiteral("KayitNo;IslemAyi;Bilinmeyen;IslemTipi;NormUcreti;DataYok\n"
                         "1;3;zzz;2;12,5;7\n"
                         "1;4;;2;;\n")
              .toUtf8());
    const TReport r = importFrom({QStringLiteral("EkDers")}, dir() + QStringLiteral("Velkor~Okul^EkDers.csv"));
    ASSERT_TRUE(r.Ok()) << r.Failures().join('\n').toStdString();
    // EkDers lives in the year database; its rows from fill are replaced by the file's two rows.
    QSqlQuery q = module->DBYearDir.Exec(
        QStringLiteral("SELECT IslemAyi, KacAylik, NormSaati, NormUcreti FROM \"EkDers\" ORDER BY IslemAyi"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 1);  // column default
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 12.5);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(3).isNull());  // empty value: null
    EXPECT_FALSE(q.next());
}

TEST_P(DataTransferTest, ImportingPersonsRemovesTheRowsOfPersonsNoLongerThere) {
    fillAll();
    ASSERT_TRUE(ExportTables(*module, {QStringLiteral("Person")}, dir(), QStringLiteral("Okul")).Ok());
    // Drop person 2 from the file.
    QStringList lines = QString::fromUtf8(read(fileOf(QStringLiteral("Person")))).split('\n');
    // Index 2 is the second data line, the row of person 2.
    lines.removeAt(2);
    // The final line break gives an empty last element, which is removed so that appending a line
    // below does not leave an empty line in the middle.
    if (lines.last().isEmpty()) lines.removeLast();
    const QStringList untouched = snapshot(QStringLiteral("SenKes")) + snapshot(QStringLiteral("BankOde"));
    fill(QStringLiteral("Defter"), {99});  // a ledger row without a person

    // An import that fails changes nothing, not even the rows without a person.
    const QString good = lines.join('\n');
    // Person 1's line is appended again, so the key repeats and the import fails.
    write(fileOf(QStringLiteral("Person")), (good + QLatin1Char('\n') + lines[1]).toUtf8());  // person 1 twice
    EXPECT_FALSE(importFrom({QStringLiteral("Person")}, fileOf(QStringLiteral("Person"))).Ok());
    EXPECT_EQ(count(QStringLiteral("Defter"), QStringLiteral("KayitNo = 99")), 1);
    EXPECT_EQ(count(QStringLiteral("Person")), 2);

    write(fileOf(QStringLiteral("Person")), good.toUtf8());
    ASSERT_TRUE(importFrom({QStringLiteral("Person")}, fileOf(QStringLiteral("Person"))).Ok());
    // After the import succeeds, rows whose person is not in Person are removed, both the Defter
    // row of person 99 and every row of person 2 in the person tables.
    EXPECT_EQ(count(QStringLiteral("Defter"), QStringLiteral("KayitNo = 99")), 0);
    for (const QString &t : PersonTables()) {
        EXPECT_EQ(count(t, QStringLiteral("KayitNo = 2")), 0) << t.toStdString();
        EXPECT_EQ(count(t, QStringLiteral("KayitNo = 1")), 1) << t.toStdString();
    }
    EXPECT_EQ(snapshot(QStringLiteral("SenKes")) + snapshot(QStringLiteral("BankOde")), untouched);
}

TEST_P(DataTransferTest, AFailingFileLeavesItsTableExactlyAsItWas) {
    fillAll();
    ASSERT_TRUE(ExportTables(*module, Tables(), dir(), QStringLiteral("Okul")).Ok());
    const QByteArray goodPerson = read(fileOf(QStringLiteral("Person")));
    const QStringList header = QString::fromUtf8(goodPerson).split('\n').value(0).split(';');
    // The columns are found by header name, so the spoilt values hit the date and name columns
    // wherever they stand.
    const int dogum = header.indexOf(QStringLiteral("DogumTarihi"));
    const int adi = header.indexOf(QStringLiteral("PerAdi"));

    // Line 3 of the Person file spoilt in several ways.
    auto spoil = [&](const std::function<void(QStringList &)> &change) {
        QStringList lines = QString::fromUtf8(goodPerson).split('\n');
        QStringList values = SplitLine(lines[2]);
        change(values);
        lines[2] = JoinLine(values);
        return lines.join('\n').toUtf8();
    };
    struct Case {
        const char *name;
        QByteArray file;
        int line;
    } cases[] = {
        {"bad date", spoil([&](QStringList &v) { v[dogum] = QStringLiteral("31.02.2024"); }), 3},
        {"too long", spoil([&](QStringList &v) { v[adi] = QStringLiteral("Abdurrahmangazi Hasan"); }), 3},
        {"not a number", spoil([&](QStringList &v) { v[0] = QStringLiteral("iki"); }), 3},
        {"duplicate key", spoil([&](QStringList &v) { v[0] = QStringLiteral("1"); }), 3},
        {"wrong header", QByteArray("Foo;Bar\n1;2\n"), 1},
    };
    const auto before = snapshotAll();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(fileOf(QStringLiteral("Person")), c.file);
        // Aileler first in the request, then Person; Defter is fine too.
        const TReport r = importFrom({QStringLiteral("Aileler"), QStringLiteral("Person"), QStringLiteral("Defter")},
                                     fileOf(QStringLiteral("Person")));
        EXPECT_FALSE(r.Ok());
        ASSERT_EQ(r.Failures().size(), 1);
        // Only Person is reported, with its file line; Aileler comes first in the request and
        // Defter is valid, yet neither reports a failure of its own.
        EXPECT_TRUE(r.Failures()[0].startsWith(QStringLiteral("Person tablosu, %1. satır: ").arg(c.line)))
            << r.Failures()[0].toStdString();
        EXPECT_EQ(snapshot(QStringLiteral("Person")), before[QStringLiteral("Person")]);
        EXPECT_EQ(snapshot(QStringLiteral("Aileler")), before[QStringLiteral("Aileler")]);
        int done = 0;
        for (const TOutcome &o : r.Tables) done += o.State == TOutcome::Done;
        // A bad value or a row the engine refuses undoes the whole import.
        EXPECT_EQ(done, 0);
    }
    // After all five cases every table equals the state before them.
    EXPECT_EQ(snapshotAll(), before);
}

TEST_P(DataTransferTest, AMultiTableImportChangesEveryTableOrNone) {
    fillAll();
    const QStringList chosen = {QStringLiteral("Person"), QStringLiteral("Sendika"), QStringLiteral("Aileler")};
    ASSERT_TRUE(ExportTables(*module, chosen, dir(), QStringLiteral("Okul")).Ok());
    // Person and Sendika lose their second row; Aileler holds its first row twice.
    auto dropSecond = [&](const QString &table) {
        QStringList lines = QString::fromUtf8(read(fileOf(table))).split('\n');
        lines.removeAt(2);
        write(fileOf(table), lines.join('\n').toUtf8());
    };
    dropSecond(QStringLiteral("Person"));
    dropSecond(QStringLiteral("Sendika"));
    const QByteArray goodAileler = read(fileOf(QStringLiteral("Aileler")));
    const QStringList ailelerLines = QString::fromUtf8(goodAileler).split('\n');
    write(fileOf(QStringLiteral("Aileler")), goodAileler + ailelerLines[1].toUtf8() + '\n');
    fill(QStringLiteral("Defter"), {99});  // a ledger row without a person
    const auto before = snapshotAll();

    // Sendika is stored in the institution database, so the rollback must span both databases.
    const TReport r = importFrom(chosen, fileOf(QStringLiteral("Person")));
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(r.Failures().size(), 1);
    EXPECT_TRUE(r.Failures()[0].startsWith(QStringLiteral("Aileler tablosu, 4. satır: ")))
        << r.Failures()[0].toStdString();
    // None of the tables counts as done, not even those read before Aileler.
    for (const TOutcome &o : r.Tables) EXPECT_NE(o.State, TOutcome::Done) << o.Text().toStdString();
    EXPECT_EQ(snapshotAll(), before);

    write(fileOf(QStringLiteral("Aileler")), goodAileler);
    const TReport ok = importFrom(chosen, fileOf(QStringLiteral("Person")));
    ASSERT_TRUE(ok.Ok()) << ok.Failures().join('\n').toStdString();
    ASSERT_EQ(ok.Tables.size(), 3);
    for (const TOutcome &o : ok.Tables) EXPECT_EQ(o.State, TOutcome::Done) << o.Text().toStdString();
    // With the good Aileler file, Person and Sendika each keep their single remaining row and the
    // person clean-up also runs.
    EXPECT_EQ(count(QStringLiteral("Person")), 1);
    EXPECT_EQ(count(QStringLiteral("Sendika")), 1);
    EXPECT_EQ(count(QStringLiteral("Defter"), QStringLiteral("KayitNo = 99")), 0);
    EXPECT_EQ(count(QStringLiteral("Aileler")), 1);  // person 2's row went with its person
}

TEST_P(DataTransferTest, AFileThatIsUtf8ButForOneByteIsRefusedWithItsLine) {
    fill(QStringLiteral("Person"), {1});
    const QStringList before = snapshot(QStringLiteral("Person"));
    write(fileOf(QStringLiteral("Person")),
          QStringLiteral("KayitNo;PerAdi;Soyadi\n5;Ayşe;Işık\n").toUtf8() + QByteArray("6;Al\xFD;Can\n"));
    const TReport r = importFrom({QStringLiteral("Person")}, fileOf(QStringLiteral("Person")));
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(r.Failures().size(), 1);
    EXPECT_TRUE(r.Failures()[0].startsWith(QStringLiteral("Person tablosu, 3. satır: ")))
        << r.Failures()[0].toStdString();
    EXPECT_EQ(snapshot(QStringLiteral("Person")), before);
}

TEST_P(DataTransferTest, IdentityNumbersStayWithinTheColumn) {
    TEdbDatabase &db = module->DBYearDir;
    if (!db.IsServer()) {
        // A table made by an older version gets the current trigger when the year is opened.
        db.Exec(QStringLiteral("DROP TRIGGER \"Param_Identity_KayitNo\""));
        db.Exec(
            QStringLiteral("CREATE TRIGGER \"Param_Identity_KayitNo\" AFTER INSERT ON \"Param\" FOR EACH ROW "
                           "WHEN NEW.KayitNo IS NULL BEGIN UPDATE \"Param\" SET KayitNo = (SELECT "
                           "IFNULL(MAX(KayitNo), 0) + 1 FROM \"Param\") WHERE rowid = NEW.rowid; END"));
        EnsureTable(db, QStringLiteral("Param"));
    }
    // 2147483647 is the largest 32-bit signed integer, so the next identity value would not fit
    // the column.
    db.Exec(QStringLiteral("INSERT INTO \"Param\" (KayitNo, Name) VALUES (?, ?)"), {2147483647, QStringLiteral("Son")});
    SyncIdentity(db, QStringLiteral("Param"));
    // An insert without KayitNo is refused instead of storing a number beyond the column's range,
    // and no row is added.
    EXPECT_THROW(db.Exec(QStringLiteral("INSERT INTO \"Param\" (Name) VALUES (?)"), {QStringLiteral("Yeni")}),
                 EdbError);
    EXPECT_EQ(count(QStringLiteral("Param")), 1);
    // What is stored can be exported and imported back.
    ASSERT_TRUE(ExportTables(*module, {QStringLiteral("Param")}, dir(), QStringLiteral("Okul")).Ok());
    const TReport r = importFrom({QStringLiteral("Param")}, fileOf(QStringLiteral("Param")));
    EXPECT_TRUE(r.Ok()) << r.Failures().join('\n').toStdString();
    // The largest value survives export and import with its number unchanged.
    EXPECT_EQ(count(QStringLiteral("Param"), QStringLiteral("KayitNo = 2147483647")), 1);
}

// The commit over both SQLite files needs them in rollback-journal mode,
// which another connection in write-ahead logging prevents: the import is
// refused, nothing changes, and the files stay in write-ahead logging.
TEST_P(DataTransferTest, AnImportOfBothKindsWaitsForTheInstitutionFileToBeFree) {
    if (module->DBYearDir.IsServer()) GTEST_SKIP() << "one transaction of the server";
    fill(QStringLiteral("Person"), {1, 2});
    fill(QStringLiteral("Sendika"), {1, 2});
    const QStringList tables = {QStringLiteral("Person"), QStringLiteral("Sendika")};
    ASSERT_TRUE(ExportTables(*module, tables, dir(), QStringLiteral("Okul")).Ok());
    for (const QString &t : tables) dbOf(t).Exec(QStringLiteral("DELETE FROM ") + Q(t));
    fill(QStringLiteral("Person"), {3});
    fill(QStringLiteral("Sendika"), {3});
    const QStringList person = snapshot(QStringLiteral("Person"));
    const QStringList sendika = snapshot(QStringLiteral("Sendika"));
    const QString institution = module->DBDataDir.Path();
    {
        // A second connection under its own name stands in for another program holding the
        // institution file.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("BaskaProgram"));
        other.setDatabaseName(institution);
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        // The query is left on its only row without being reset, so the connection keeps the file
        // open while the import runs.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Sendika\"")) && q.next());
        const TReport r = importFrom(tables, fileOf(QStringLiteral("Person")));
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.Failures().join('\n').contains(QStringLiteral("başka bir programda da açık")))
            << r.Failures().join('\n').toStdString();
        // The query must be released before the connection closes and the connection before
        // removeDatabase, otherwise Qt reports the connection as still in use.
        q = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("BaskaProgram"));
    }
    EXPECT_EQ(snapshot(QStringLiteral("Person")), person);
    EXPECT_EQ(snapshot(QStringLiteral("Sendika")), sendika);
    for (TEdbDatabase *db : {&module->DBYearDir, &module->DBDataDir}) {
        QSqlQuery q = db->Exec(QStringLiteral("PRAGMA journal_mode"));
        ASSERT_TRUE(q.next());
        // A refused import leaves both files in write-ahead logging mode.
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("wal")) << db->Path().toStdString();
    }
    // Once the file is free the same import goes through.
    EXPECT_TRUE(importFrom(tables, fileOf(QStringLiteral("Person"))).Ok());
    EXPECT_EQ(count(QStringLiteral("Person")), 2);
    EXPECT_EQ(count(QStringLiteral("Sendika")), 2);
}

TEST_P(DataTransferTest, ACounterThatCannotFollowUndoesTheImport) {
    if (!module->DBYearDir.IsServer()) GTEST_SKIP() << "SQLite numbers by trigger, without a counter";
    fill(QStringLiteral("Param"), {1, 2});
    // A server identity has a counter; capping it at 5 means it cannot move past an imported
    // KayitNo of 7.
    module->DBYearDir.Exec(QStringLiteral("ALTER TABLE \"Param\" ALTER COLUMN KayitNo SET MAXVALUE 5"));
    const QStringList before = snapshot(QStringLiteral("Param"));
    write(fileOf(QStringLiteral("Param")), "KayitNo;Name\n7;Yeni\n");
    const TReport r = importFrom({QStringLiteral("Param")}, fileOf(QStringLiteral("Param")));
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(r.Failures().size(), 1);
    // The failure names the counter, and the rows already written are undone.
    EXPECT_TRUE(r.Failures()[0].contains(QStringLiteral("numara sayacı"))) << r.Failures()[0].toStdString();
    for (const TOutcome &o : r.Tables) EXPECT_NE(o.State, TOutcome::Done);
    EXPECT_EQ(snapshot(QStringLiteral("Param")), before);
}

TEST_P(DataTransferTest, MissingOrHeaderOnlyFilesLeaveTheirTablesAlone) {
    fillAll();
    const auto before = snapshotAll();
    // The file has a header but no rows, and no Cocuklar file exists; each gives a note, not a
    // failure, and neither table changes.
    write(fileOf(QStringLiteral("Matrah")), "KayitNo;ToplamMatrah1\n");
    const TReport r =
        importFrom({QStringLiteral("Matrah"), QStringLiteral("Cocuklar")}, fileOf(QStringLiteral("Matrah")));
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Notes().size(), 2);
    EXPECT_EQ(snapshotAll(), before);

    TImportOptions strict;
    // With RequireFiles the missing Cocuklar file is a failure, and still nothing changes.
    strict.RequireFiles = true;
    const TReport s =
        ImportTables(*module, {QStringLiteral("Cocuklar")}, TImportSource::FromFile(fileOf("Matrah")), {}, strict);
    EXPECT_FALSE(s.Ok());
    EXPECT_EQ(snapshotAll(), before);
}

TEST_P(DataTransferTest, FilesInTheWindowsCodePageAreRead) {
    fill(QStringLiteral("Person"), {1});
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"windows-1254", QByteArray("KayitNo;PerAdi;Soyadi\r\n5;I\xFE\xFDk;\xDE\xFCkr\xFC\r\n")},
        {"utf-8 with bom",
         QByteArray("\xEF\xBB\xBF") + QStringLiteral("KayitNo;PerAdi;Soyadi\r\n5;Işık;Şükrü\r\n").toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces Person with person 5 alone, so the second case starts from the
        // first's result.
        write(fileOf(QStringLiteral("Person")), c.bytes);
        ASSERT_TRUE(importFrom({QStringLiteral("Person")}, fileOf(QStringLiteral("Person"))).Ok());
        QSqlQuery q = module->DBYearDir.Exec(QStringLiteral("SELECT KayitNo, PerAdi, Soyadi FROM \"Person\""));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 5);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Işık"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("Şükrü"));
        EXPECT_FALSE(q.next());
    }
}

// The import reads a file in blocks of about 64 KiB cut after a line break:
// here the last line break of the first block is the one inside a quoted
// value, so that the record runs on into the next block.
TEST_P(DataTransferTest, AQuotedValueAcrossTheImportsBlocksKeepsItsLinesAndBytes) {
    struct Case {
        const char *name;
        QByteArray quoted;  // as the file holds it, between the quotes
        bool bad;
    } cases[] = {
        {"utf-8", QStringLiteral("Işık;\nŞükrü").toUtf8(), false},
        {"windows-1254", QByteArray("I\xFE\xFDk;\n\xDE\xFCkr\xFC"), false},
        {"utf-8, a bad value after it", QStringLiteral("Işık;\nŞükrü").toUtf8(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 65536 - 3 places the quoted line break near the end of the first 64 KiB block, after the
        // block's cut would otherwise fall.
        const qsizetype breakAt = 65536 - 3;  // offset of the quoted line break
        // The quoted value is the institution's name: a person's name may hold no line break.
        QByteArray file = "KayitNo;Kurumu;Email\n";
        int no = 0;
        int line = 1;
        // Adds one person row and counts its physical line.
        const auto row = [&](const QByteArray &kurumu) {
            file += QByteArray::number(++no) + ";Ali;" + kurumu + '\n';
            ++line;
        };
        while (breakAt - file.size() > 50) row("Okul");
        const QByteArray head = QByteArray::number(no + 2) + ";\"" + c.quoted.left(c.quoted.indexOf('\n'));
        // Sizes one last filler row so that the quoted row's first line break falls exactly on
        // breakAt: the filler row takes number + ";Ali;" + fill + "\n", then the head runs up to
        // the break.
        const qsizetype fill = breakAt - file.size() - (QByteArray::number(no + 1).size() + 6) - head.size();
        // With at most 50 bytes left this lies between 1 and 40, and it must be at least 1 so the
        // filler row is not empty.
        ASSERT_TRUE(fill >= 1 && fill <= 40) << fill;
        row(QByteArray(fill, 'x'));
        file += head + c.quoted.mid(c.quoted.indexOf('\n')) + "\";Okul\n";
        ASSERT_EQ(file.indexOf('\n', breakAt), breakAt);
        ++no;
        // The quoted row takes two physical lines, so the count moves by 2.
        line += 2;
        const int quotedNo = no;
        row("Okul");
        // A bad key on the line after the last good row; its reported line must count both lines
        // of the quoted row.
        if (c.bad) file += "iki;Ali;Okul\n";
        write(fileOf(QStringLiteral("Person")), file);
        const TReport r = importFrom({QStringLiteral("Person")}, fileOf(QStringLiteral("Person")));
        if (c.bad) {
            ASSERT_EQ(r.Failures().size(), 1);
            EXPECT_TRUE(r.Failures()[0].startsWith(QStringLiteral("Person tablosu, %1. satır: ").arg(line + 1)))
                << r.Failures()[0].toStdString();
            continue;
        }
        ASSERT_TRUE(r.Ok()) << r.Failures().join('\n').toStdString();
        // Every row is read, the quoted one once, not split into two records.
        EXPECT_EQ(r.Tables.value(0).Rows, no);
        QSqlQuery q =
            module->DBYearDir.Exec(QStringLiteral("SELECT Kurumu FROM \"Person\" WHERE KayitNo = ?"), {quotedNo});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Işık;\nŞükrü"));
    }
}

TEST_P(DataTransferTest, AnExportThatCannotWriteSaysSo) {
    fill(QStringLiteral("Person"), {1});
    // A folder in the way of the Person file; the Sendika file is written.
    ASSERT_TRUE(QDir().mkpath(fileOf(QStringLiteral("Person"))));
    const TReport r =
        ExportTables(*module, {QStringLiteral("Person"), QStringLiteral("Sendika")}, dir(), QStringLiteral("Okul"));
    EXPECT_FALSE(r.Ok());
    ASSERT_EQ(r.Failures().size(), 1);
    EXPECT_TRUE(r.Failures()[0].startsWith(QStringLiteral("Person tablosu: "))) << r.Failures()[0].toStdString();
    // A failing table does not stop the export: Sendika is still written.
    EXPECT_TRUE(QFile::exists(fileOf(QStringLiteral("Sendika"))));

    const TReport nowhere =
        ExportTables(*module, {QStringLiteral("Sendika")}, dir() + QStringLiteral("yok/"), QStringLiteral("Okul"));
    EXPECT_FALSE(nowhere.Ok());
}

TEST_P(DataTransferTest, ImportedIdentityValuesAreFollowedByNewRows) {
    fill(QStringLiteral("Param"), {1, 2});
    fill(QStringLiteral("Cocuklar"), {1});
    ASSERT_TRUE(
        ExportTables(*module, {QStringLiteral("Param"), QStringLiteral("Cocuklar")}, dir(), QStringLiteral("Okul"))
            .Ok());
    ASSERT_TRUE(importFrom({QStringLiteral("Param")}, fileOf(QStringLiteral("Param"))).Ok());
    module->DBYearDir.Exec(QStringLiteral("INSERT INTO \"Param\" (Name) VALUES (?)"), {QStringLiteral("Yeni")});
    QSqlQuery q = module->DBYearDir.Exec(QStringLiteral("SELECT KayitNo FROM \"Param\" WHERE Name = ?"),
                                         {QStringLiteral("Yeni")});
    ASSERT_TRUE(q.next());
    // After rows 1 and 2 are imported, a row without KayitNo gets 3, so the numbering continues
    // from the imported values.
    EXPECT_EQ(q.value(0).toInt(), 3);
}

// Answers the next message box whose text contains `part` with `button`
// and keeps its text.
void AnswerBox(const QString &part, QMessageBox::StandardButton button, QString *text = nullptr) {
    // Answers only a message box whose text contains part, clicking button and returning true; for
    // any other widget the callback returns false.
    OnModal([=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->text().contains(part)) return false;
        if (text) *text = box->text();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Dikkat"));
        box->button(button)->click();
        return true;
    });
}

TEST_P(DataTransferTest, MainWindowCommandsAskChooseAndNameWhatFailed) {
    fill(QStringLiteral("Person"), {1, 2});
    // The export command writes to Globals::ProgDir, so that is where the Person file is looked
    // for.
    const QString personFile = ExportFileName(Globals::ProgDir, QStringLiteral("Okul"), QStringLiteral("Person"));
    // The table check list of the main window, ticked by the clerk.
    TCheckLister lister;
    FillTableCheckList(lister);
    int shown = 0;
    // Plays the clerk: opens the list, ticks Person and confirms with Tamam.
    lister.Presenter = [&](TCheckLister &l) {
        ++shown;
        EXPECT_EQ(l.Title, QStringLiteral("Data Dışa Aktar"));
        l.DialogShow();
        l.UserTick(Tables().indexOf(QStringLiteral("Person")), true);
        l.BtnOkClick();
        return true;
    };

    // "Hayır" ends the command before the list.
    AnswerBox(QStringLiteral("dışa \"?.csv\" dosyasına"), QMessageBox::No);
    // The question comes before the list, so No ends the command before the Presenter runs.
    DataDisaAktar(nullptr, *module, CheckListerChooser(lister));
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(QFile::exists(personFile));

    // A finished export says how much went where.
    QString exported;
    AnswerBox(QStringLiteral("dışa \"?.csv\" dosyasına"), QMessageBox::Yes);
    AnswerBox(QStringLiteral("Dışa aktarılan"), QMessageBox::Ok, &exported);
    DataDisaAktar(nullptr, *module, CheckListerChooser(lister));
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(QFile::exists(personFile));
    EXPECT_TRUE(read(personFile).startsWith("KayitNo;KayitTipi;"));
    // The summary gives the table and row counts, each table's rows, and the folder in native
    // separators.
    EXPECT_TRUE(exported.contains(QStringLiteral("1 tablo, 2 kayıt"))) << exported.toStdString();
    EXPECT_TRUE(exported.contains(QStringLiteral("Person: 2 kayıt"))) << exported.toStdString();
    EXPECT_TRUE(exported.contains(QDir::toNativeSeparators(QFileInfo(personFile).absolutePath())))
        << exported.toStdString();
    const QByteArray good = read(personFile);

    // An import whose file fails names the table and the line.
    QStringList lines = QString::fromUtf8(read(personFile)).split('\n');
    QStringList values = SplitLine(lines[2]);
    values[0] = QStringLiteral("x");
    lines[2] = JoinLine(values);
    write(personFile, lines.join('\n').toUtf8());
    const QStringList before = snapshot(QStringLiteral("Person"));
    QString message;
    AnswerBox(QStringLiteral("Var olan kayıtlar silinecek"), QMessageBox::Yes);
    AnswerBox(QStringLiteral("İçe aktarma hatası"), QMessageBox::Ok, &message);
    QString startDir;
    // The third argument chooses the tables and the last one picks the file; the picker is handed
    // ProgDir as its starting folder.
    DataIceAktar(
        nullptr, *module,
        [](const QString &title, QStringList &chosen) {
            EXPECT_EQ(title, QStringLiteral("Data İçe Aktar"));
            chosen = {QStringLiteral("Person")};
            return true;
        },
        TFormat(),
        [&](QWidget *, const QString &dir) {
            startDir = dir;
            return personFile;
        });
    EXPECT_EQ(startDir, Globals::ProgDir);
    EXPECT_TRUE(message.contains(QStringLiteral("Person tablosu, 3. satır"))) << message.toStdString();
    // The message also says that no table was changed.
    EXPECT_TRUE(message.contains(QStringLiteral("Hiçbir tablo değiştirilmedi"))) << message.toStdString();
    EXPECT_EQ(snapshot(QStringLiteral("Person")), before);

    // A finished import says so too.
    write(personFile, good);
    AnswerBox(QStringLiteral("Var olan kayıtlar silinecek"), QMessageBox::Yes);
    AnswerBox(QStringLiteral("İçe aktarılan"), QMessageBox::Ok, &message);
    DataIceAktar(
        nullptr, *module,
        [](const QString &, QStringList &chosen) {
            chosen = {QStringLiteral("Person")};
            return true;
        },
        TFormat(), [&](QWidget *, const QString &) { return personFile; });
    // With the good file restored, the summary counts one table of two rows and names the folder.
    EXPECT_TRUE(message.contains(QStringLiteral("1 tablo, 2 kayıt"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(QFileInfo(personFile).absolutePath())))
        << message.toStdString();
}

VELKORA_ON_BOTH_ENGINES(DataTransferTest);

}  // namespace
