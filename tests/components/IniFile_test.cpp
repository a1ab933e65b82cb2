// The settings files: one class, each file by its own rules.
#include "components/IniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <iterator>

namespace {
// Gives an empty array when the file cannot be opened, so a missing file never equals a non-empty
// expectation.
QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same text under both rules: where they read it differently.
const char *const kText =
    "[Program]\r\n"
    "DataDir=Çamlık\r\n"
    "DataDir=Öteki\r\n"
    "=boş\r\n"
    "Port=$1F\r"
    "Eski=1\n"
    "[Program]\n"
    "Ek=2\n";
}  // namespace

// The same text read under both rule sets. For a repeated key, the program rules take the last
// value and the database rules the first. An empty key is skipped by the program rules only. A
// lone CR ends a line for the program rules only. A repeated section stays a second section under
// the program rules, where Ek is not found, and is merged under the database rules.
TEST(IniFile, EachFileReadsByItsOwnRules) {
    // An empty path: the content comes only from SetText.
    TIniFile program(QString(), TIniRules::ProgramSettings());
    TIniFile database(QString(), TIniRules::DatabaseSettings());
    program.SetText(QString::fromUtf8(kText));
    database.SetText(QString::fromUtf8(kText));
    struct Case {
        const char *what;
        QVariant program, database;
    } cases[] = {
        {"repeated key", program.ReadString("Program", "DataDir"), database.ReadString("Program", "DataDir")},
        {"empty key", program.ReadString("Program", "", "yok"), database.ReadString("Program", "", "yok")},
        {"lone CR", program.ReadString("Program", "Eski"), database.ReadString("Program", "Eski")},
        {"dollar hex", program.ReadInteger("Program", "Port", -1), database.ReadInteger("Program", "Port", -1)},
        {"repeated section", program.ReadString("Program", "Ek"), database.ReadString("Program", "Ek")},
        {"sections", int(program.Sections().size()), int(database.Sections().size())},
    };
    // Each row pairs the program rules' result with the database rules' result for the case in the
    // same place in cases.
    const QVariant expected[][2] = {
        {QStringLiteral("Öteki"), QStringLiteral("Çamlık")},
        {QStringLiteral("yok"), QStringLiteral("boş")},
        {QStringLiteral("1"), QString()},
        {-1, -1},  // "$1F\rEski=1" is one value where a lone CR ends no line
        {QString(), QStringLiteral("2")},
        {2, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].program, expected[i][0]) << cases[i].what;
        EXPECT_EQ(cases[i].database, expected[i][1]) << cases[i].what;
    }
    // On a line of its own, Port=$1F shows the difference: the database rules read $1F as hex, 31,
    // while the program rules fall back to the default -1.
    database.SetText(QStringLiteral("[D]\nPort=$1F\n"));
    program.SetText(QStringLiteral("[D]\nPort=$1F\n"));
    EXPECT_EQ(database.ReadInteger("D", "Port", -1), 31);
    EXPECT_EQ(program.ReadInteger("D", "Port", -1), -1);
}

// Each file holds a comment, a section the code does not know and a known one. After Save, the
// comment line is gone, the unknown section stays in place, new keys and sections are appended,
// lines end in CRLF and a blank line follows each section. Only the database file also gets a
// blank line after its last section.
TEST(IniFile, EachFileIsWrittenAsBeforeAndKeepsWhatItDoesNotKnow) {
    QTemporaryDir dir;
    for (const bool db : {false, true}) {
        const QString path = dir.filePath(db ? "Database.ini" : "Velkora.ini");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; yorum\n[Yabanci]\nKalsin=evet\n[Program]\nDecimal=,\n");
        f.close();
        TIniFile ini(path, db ? TIniRules::DatabaseSettings() : TIniRules::ProgramSettings());
        // The newline inside the value comes out as a space, so the value stays on one line.
        ini.WriteString("Program", "DataDir", "Çamlık\nOkulu");
        ini.WriteBool("Yeni", "Acik", true);
        ASSERT_TRUE(ini.Save());
        const QByteArray expected = db ? "[Yabanci]\r\nKalsin=evet\r\n\r\n[Program]\r\nDecimal=,\r\nDataDir=Çamlık "
                                         "Okulu\r\n\r\n[Yeni]\r\nAcik=1\r\n\r\n"
                                       : "[Yabanci]\r\nKalsin=evet\r\n\r\n[Program]\r\nDecimal=,\r\nDataDir=Çamlık "
                                         "Okulu\r\n\r\n[Yeni]\r\nAcik=1\r\n";
        EXPECT_EQ(readBytes(path), expected) << path.toStdString();
        if (db) {
            // The database settings file ends up unreadable by group and other.
            EXPECT_FALSE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
        }
    }
}
