/*
 * Tests the database module: how institution folders become database names, how table version
 * numbers are packed and written as text, creating, listing and deleting institution and year
 * databases, per-table version records and table maintenance, Turkish ordering, equality and
 * prefix matching, quotes in names and values, and reading or migrating the settings file. The
 * parameterized tests run on each engine the fixture is set up for, each with its own module from
 * the fixture. The plain tests build a module over an empty temporary home directory, so they see
 * only the settings they write themselves.
 */
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>

#include "TestEnv.h"
#include "components/IniFile.h"
#include "storage/EdbTables.h"

// Adds nothing to EngineTest; each test creates the databases and tables it needs through module
// before using them.
class EdbModuleTest : public EngineTest {};
VELKORA_ON_BOTH_ENGINES(EdbModuleTest);

// Translation pairs characters by position in the default DbOldChars and DbNewChars lists shown in
// the missing-file test: ç→c, ğ→g, ı→i, ş→s, ':'/'.'/'&'/'+'/'%'→'_', brackets and
// parentheses→'-'. So "A.B&C+D%E:[F]" becomes "A_B_C_D_E_-F-". A backslash is not translated but
// splits the folder into a further name part after the separator.
TEST(DatabaseNaming, TranslatesFolderCharacters) {
    QTemporaryDir home;
    TEdbModule m(home.path());
    const QString sep(DbSeparator);
    const struct {
        QString folder, name;
    } cases[] = {
        {"Okul (Merkez)", "Mendara" + sep + "Okul -Merkez-"},
        {"Çağış Lisesi", "Mendara" + sep + "Cagis Lisesi"},
        {"A.B&C+D%E:[F]", "Mendara" + sep + "A_B_C_D_E_-F-"},
        {"Okul\\2026", "Mendara" + sep + "Okul" + sep + "2026"},
        {"", "Mendara" + sep},
    };
    for (const auto &c : cases) EXPECT_EQ(m.DatabaseNameFor(c.folder), c.name) << c.folder.toStdString();
    // TranslateFolder gives only the translated folder, without the prefix and separator that
    // DatabaseNameFor adds.
    EXPECT_EQ(m.TranslateFolder("Okul (Merkez)"), "Okul -Merkez-");
}

// VersionFromReal reads the fraction as hundredths: 1.3 is minor 30, not 3, and 1.04 is minor 4,
// which VersionText shows with two digits as "1.04".
TEST(TableVersion, TextAndReal) {
    EXPECT_EQ(VersionText(MakeVersion(1, 4)), "1.04");
    EXPECT_EQ(VersionText(MakeVersion(1, 30)), "1.30");
    EXPECT_EQ(VersionFromReal(1.3), MakeVersion(1, 30));
    EXPECT_EQ(VersionFromReal(1.04), MakeVersion(1, 4));
    EXPECT_EQ(VersionFromReal(1.31), MakeVersion(1, 31));
}

TEST_P(EdbModuleTest, CreateListAndDeleteInstitutions) {
    auto &m = *module;
    m.DatabaseCreate(m.DBRootDir, "");
    m.DatabaseCreate(m.DBDataDir, "Okul");
    m.DatabaseCreate(m.DBYearDir, "Okul\\2026");
    TEdbDatabase other("Okul2Conn");
    m.DatabaseCreate(other, "Okul2");
    m.DatabaseCreate(other, "Okul2\\2025");
    CreateYearTables(m.DBYearDir);
    CreateYearTables(other);

    QStringList list;
    // Only names with one part after the prefix are listed: the root shows as "", and the two year
    // databases, which have a second part, are left out.
    m.DatabaseList(list, DbPrefix + DbSeparator);
    list.sort();
    EXPECT_EQ(list, (QStringList{"", "Okul", "Okul2"}));  // never a year database

    // Passing false drops the institution together with its year database; the other institution,
    // its year and the root must stay.
    m.DatabaseDelete(m.DatabaseNameFor("Okul"), false);
    EXPECT_FALSE(m.DatabaseExists(m.DatabaseNameFor("Okul")));
    EXPECT_FALSE(m.DatabaseExists(m.DatabaseNameFor("Okul\\2026")));
    EXPECT_TRUE(m.DatabaseExists(m.DatabaseNameFor("Okul2")));
    EXPECT_TRUE(m.DatabaseExists(m.DatabaseNameFor("Okul2\\2025")));
    EXPECT_TRUE(m.DatabaseExists(m.DatabaseNameFor("")));
}

TEST_P(EdbModuleTest, DeleteKeepingDataKeepsTheRows) {
    auto &m = *module;
    m.DatabaseCreate(m.DBYearDir, "Okul\\2026");
    CreateYearTables(m.DBYearDir);
    m.DBYearDir.Exec("INSERT INTO \"Person\" (KayitNo, PerAdi) VALUES (?, ?)", {1, "Ayşe"});
    // Passing true still removes the databases from view, but their rows must survive under
    // another name.
    m.DatabaseDelete(m.DatabaseNameFor("Okul"), true);
    EXPECT_FALSE(m.DatabaseExists(m.DatabaseNameFor("Okul\\2026")));
    QStringList list;
    m.DatabaseList(list, DbPrefix + DbSeparator);
    EXPECT_FALSE(list.contains("Okul"));

    // The rows are still somewhere: a renamed file or schema.
    if (engine() == SqlEngine::SQLite) {
        // On SQLite the year file in the institution's year folder under home is renamed with a
        // suffix, and exactly one such file must exist.
        QDir dir(homePath() + "Okul/2026");
        const QStringList kept = dir.entryList({"Velkora.sqlite.silinen-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
    } else {
        TEdbDatabase probe("Probe");
        // The probe connects to the root database so it can search every schema for the one kept
        // under the deleted-data prefix.
        m.DatabaseCreate(probe, "");
        QSqlQuery s =
            probe.Exec("SELECT schema_name FROM information_schema.schemata WHERE schema_name LIKE 'Silinen_%'");
        ASSERT_TRUE(s.next());
        // Q quotes the schema name for the query.
        QSqlQuery r = probe.Exec(QStringLiteral("SELECT PerAdi FROM %1.\"Person\"").arg(Q(s.value(0).toString())));
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.value(0).toString(), "Ayşe");
    }
}

TEST_P(EdbModuleTest, TableVersionsAndMaintenance) {
    auto &m = *module;
    m.DatabaseCreate(m.DBDataDir, "Okul");
    // -1 means the table has no version record; here the table does not exist yet.
    EXPECT_EQ(m.GetTableVersionNo(m.DBDataDir, "BankBil"), -1);
    CreateDataTables(m.DBDataDir);
    EXPECT_EQ(m.GetTableVersionNo(m.DBDataDir, "BankBil"), MakeVersion(1, 31));
    EXPECT_EQ(m.GetTableVersionNo(m.DBDataDir, "SskBil"), MakeVersion(1, 30));
    m.SetTableVersionNo(m.DBDataDir, "SskBil", MakeVersion(1, 4));
    EXPECT_EQ(m.GetTableVersionNo(m.DBDataDir, "SskBil"), MakeVersion(1, 4));
    // Setting a version for a table that does not exist leaves no record, so reading it back still
    // gives -1.
    m.SetTableVersionNo(m.DBDataDir, "Yok", MakeVersion(1, 4));  // ignored
    EXPECT_EQ(m.GetTableVersionNo(m.DBDataDir, "Yok"), -1);

    QStringList tables;
    m.DbTablesList(m.DBDataDir, tables);
    tables.sort();
    // Only the six data tables are listed, not any table that holds the version records.
    EXPECT_EQ(tables, (QStringList{"BankBil", "BesBil", "NakitBil", "NakitKod", "Sendika", "SskBil"}));

    m.DBDataDir.Exec("INSERT INTO \"Sendika\" (SendikaAdi) VALUES (?)", {"Eğitim-Sen"});
    m.EmptyTable(m.DBDataDir, "Sendika");
    EXPECT_FALSE(m.DBDataDir.Exec("SELECT * FROM \"Sendika\"").next());
    EXPECT_NO_THROW(m.DatabaseRepair(m.DBDataDir));
    m.DeleteTable(m.DBDataDir, "Sendika");
    EXPECT_EQ(m.GetTableVersionNo(m.DBDataDir, "Sendika"), -1);
    m.DeleteTables(m.DBDataDir);
    // The second call replaces the list rather than adding to it, since it held six names before.
    m.DbTablesList(m.DBDataDir, tables);
    EXPECT_TRUE(tables.isEmpty());
}

TEST_P(EdbModuleTest, TurkishOrderEqualityAndPrefix) {
    auto &m = *module;
    m.DatabaseCreate(m.DBYearDir, "Okul\\2026");
    CreateYearTables(m.DBYearDir);
    // The names go in out of alphabetical order, so the ORDER BY result depends on the database's
    // Turkish collation: c before ç, ı before i, o before ö, s before ş, u before ü. Case does not
    // decide first, so ılık comes before Işık because l comes before ş.
    const QStringList names{"inci", "Işık", "ılık", "çiçek", "cam",  "Ünal",
                            "uzun", "Öz",   "oda",  "şeker", "sarı", "İpek"};
    int no = 1;
    for (const QString &n : names)
        m.DBYearDir.Exec("INSERT INTO \"Person\" (KayitNo, PerAdi) VALUES (?, ?)", {no++, n});

    QStringList sorted;
    QSqlQuery q = m.DBYearDir.Exec("SELECT PerAdi FROM \"Person\" ORDER BY PerAdi");
    while (q.next()) sorted << q.value(0).toString();
    EXPECT_EQ(sorted, (QStringList{"cam", "çiçek", "ılık", "Işık", "inci", "İpek", "oda", "Öz", "sarı", "şeker", "uzun",
                                   "Ünal"}));

    // Equality ignores case under Turkish rules, so "IŞIK" finds "Işık" (KayitNo 2).
    QSqlQuery eq = m.DBYearDir.Exec("SELECT KayitNo FROM \"Person\" WHERE PerAdi = ?", {"IŞIK"});
    ASSERT_TRUE(eq.next());
    EXPECT_EQ(eq.value(0).toInt(), 2);

    // PrefixCondition binds the clerk's text as :p. Under Turkish casing "i" matches only dotted
    // i/İ (inci 1, İpek 12), and "I" matches only dotless I/ı. A '%' is compared literally, so it
    // matches nothing.
    const struct {
        QString prefix;
        QStringList expected;
    } prefixes[] = {
        {"i", {"inci", "İpek"}},                               // dotted i only
        {"I", {"Işık", "ılık"}},                               // dotless ı only
        {"İP", {"İpek"}},        {"ç", {"çiçek"}}, {"%", {}},  // no wildcard from the clerk's text
    };
    for (const auto &c : prefixes) {
        QStringList got;
        QSqlQuery p = m.DBYearDir.Exec(QStringLiteral("SELECT PerAdi FROM \"Person\" WHERE %1 ORDER BY KayitNo")
                                           .arg(PrefixCondition(engine(), "PerAdi", ":p")),
                                       QVariantMap{{":p", c.prefix}});
        while (p.next()) got << p.value(0).toString();
        EXPECT_EQ(got, c.expected) << c.prefix.toStdString();
    }
}

TEST_P(EdbModuleTest, QuotesInNamesAndValuesAreSafe) {
    auto &m = *module;
    // The folder holds both quote kinds, so creating and finding the database needs them quoted in
    // names.
    m.DatabaseCreate(m.DBDataDir, "O'Kul \"A\"");
    EXPECT_TRUE(m.DatabaseExists(m.DatabaseNameFor("O'Kul \"A\"")));
    CreateDataTables(m.DBDataDir);
    // The value is bound as a parameter, so its SQL text is stored as plain text; the table and
    // its version record must still be there afterwards.
    m.DBDataDir.Exec("INSERT INTO \"Sendika\" (SendikaAdi) VALUES (?)", {"x'); DROP TABLE \"Sendika\"; --"});
    EXPECT_EQ(m.GetTableVersionNo(m.DBDataDir, "Sendika"), MakeVersion(1, 30));
}

TEST(DatabaseSettings, LegacySectionIsMigratedAndKept) {
    QTemporaryDir home;
    {
        QFile f(home.path() + "/Database.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The legacy file uses CRLF line ends and single-byte text in the code page named below,
        // which must come back as Unicode.
        f.write(
            "[Database]\r\nConnect=1\r\nIP_Adres=10.0.0.5\r\nSrvPort=12010\r\nRootDir=D:\\Veri\r\n"
            "UniCharSet=0\r\nDbOldChars=\xe7\xf0\r\nDbNewChars=cg\r\nHostName=sunucu\r\n");  // Windows-1254
    }
    {
        TEdbModule m(home.path());
        // Connect=1 becomes IsServerDB, and RootDir gets a trailing '/' and also becomes
        // DbPathPrefix.
        EXPECT_TRUE(m.Settings.IsServerDB);
        EXPECT_EQ(m.Settings.ServerIP, "10.0.0.5");
        EXPECT_EQ(m.Settings.ServerPort, 12010);
        EXPECT_EQ(m.Settings.DbRootDir, "D:\\Veri/");
        EXPECT_EQ(m.Settings.DbOldChars, "çğ");
        EXPECT_EQ(m.Settings.HostName, "sunucu");
        EXPECT_EQ(m.DbPathPrefix, "D:\\Veri/");
    }
    // After the module has read the file, the old [Database] section and its keys are still there,
    // and the values have also been written under VelkoraDB.
    TIniFile ini(home.path() + "/Database.ini", TIniRules::DatabaseSettings());
    EXPECT_TRUE(ini.SectionExists("Database"));
    EXPECT_EQ(ini.ReadString("Database", "IP_Adres"), "10.0.0.5");
    EXPECT_EQ(ini.ReadString("VelkoraDB", "ServerIP"), "10.0.0.5");
    EXPECT_EQ(ini.ReadString("VelkoraDB", "DbOldChars"), "çğ");
}

TEST(DatabaseSettings, MissingFileGivesDefaultsAndWritesNothing) {
    QTemporaryDir home;
    TEdbModule m(home.path());
    EXPECT_FALSE(m.Settings.IsServerDB);
    EXPECT_EQ(m.Settings.ServerIP, "127.0.0.1");
    EXPECT_EQ(m.Settings.ServerPort, 5432);
    EXPECT_EQ(m.Settings.DbOldChars, "çğışÇĞİŞ:.()[]&+%");
    EXPECT_EQ(m.Settings.DbNewChars, "cgisCGIS__----___");
    EXPECT_TRUE(m.DbPathPrefix.isEmpty());
    // Reading defaults writes no file; only SaveDatabaseSettings does, and a second module then
    // reads the saved user back.
    EXPECT_FALSE(QFile::exists(home.path() + "/Database.ini"));
    m.Settings.ServerUser = "bordro";
    m.SaveDatabaseSettings();
    TEdbModule again(home.path());
    EXPECT_EQ(again.Settings.ServerUser, "bordro");
}
