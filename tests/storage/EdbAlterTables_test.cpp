/*
 * Checks that EnsureTable and its helpers bring tables made at older versions up to the current
 * definition, on both engines. UpgradeTest gives each case a fresh "Okul\2026" year database.
 * createOld then builds an older form of a table from the current TableDefinition, leaving columns
 * out or adding extra ones, and records the given version. Each case inserts rows, calls
 * EnsureTable, UpgradeTable or AlterTable, and then checks the column order, the values kept and
 * the stored version through columnsOf, count and plain queries.
 */
#include "storage/EdbAlterTables.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "TestEnv.h"
#include "storage/EdbTables.h"

class UpgradeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) return;
        // Each case starts from a fresh year database in DBYearDir, which db() returns.
        module->DatabaseCreate(module->DBYearDir, "Okul\\2026");
    }
    TEdbDatabase &db() { return module->DBYearDir; }

    // An older table: the current columns without `missing`, plus `extra`.
    void createOld(const QString &name, const QStringList &missing, int version, const QList<ColumnDef> &extra = {}) {
        // The current definition is the starting point. An older table is expressed as what it
        // lacks (missing) and what it had besides (extra, appended after the remaining columns).
        TableDef d = TableDefinition(name);
        d.Name = name;
        QList<ColumnDef> cols;
        for (const ColumnDef &c : d.Columns)
            if (!missing.contains(c.Name)) cols << c;
        cols << extra;
        d.Columns = cols;
        for (const QString &sql : CreateTableSql(engine(), d, name)) db().Exec(sql);
        // The version recorded here decides what EnsureTable does to the table afterwards.
        module->SetTableVersionNo(db(), name, version);
    }
    QStringList columnsOf(const QString &name) {
        QStringList l;
        // The driver's record gives the stored field names. Each one the definition knows is
        // replaced by the definition's spelling, so the list compares directly with ColumnNames().
        const QSqlRecord r = db().Db().record(name);
        const TableDef d = TableDefinition(name);
        for (int i = 0; i < r.count(); ++i) {
            const int k = d.IndexOf(r.fieldName(i));
            l << (k >= 0 ? d.Columns[k].Name : r.fieldName(i));
        }
        return l;
    }
    int count(const QString &name) {
        QSqlQuery q = db().Exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Q(name)));
        q.next();
        return q.value(0).toInt();
    }
};
VELKORA_ON_BOTH_ENGINES(UpgradeTest);

TEST_P(UpgradeTest, LedgerFrom112ReachesCurrentWithRowsKept) {
    const QStringList later{"EkOdeme",       "KiraYardimi",    "YakacakYardimi", "KokuYardimi",    "IkramGunSayisi",
                            "SigMatrahi",    "NormSaati2",     "NormUcreti2",    "NormTutari2",    "GeceSaati2",
                            "GeceUcreti2",   "GeceTutari2",    "EkDersSaati",    "EkDersTutari",   "BesKes",
                            "BesKayitNo",    "EkUcret",        "CezaKes",        "KisiBorcu",      "OzelOdenek",
                            "SigKisaVadeli", "SigPrimiDevlet", "SigPrimiSahis",  "SagPrimiDevlet", "SagPrimiSahis",
                            "DamgaIndirimi", "GvIstisnasi",    "DvIstisnasi"};
    // A 1.12 ledger without the 28 columns added later, holding one row.
    createOld("Defter", later, MakeVersion(1, 12));
    db().Exec(
        "INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi, PerAdi, SigKesMatrahi, NetOdenen) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {1, 2, 7, 1, "Şule", 33030.0, 28123.45});
    // EnsureTable takes the ledger to 1.32 with the columns in current order. PerAdi and NetOdenen
    // are kept, and the added DamgaIndirimi stays null.
    EnsureTable(db(), "Defter");
    EXPECT_EQ(module->GetTableVersionNo(db(), "Defter"), MakeVersion(1, 32));
    EXPECT_EQ(columnsOf("Defter"), TableDefinition("Defter").ColumnNames());
    QSqlQuery q = db().Exec("SELECT PerAdi, SigMatrahi, NetOdenen, DamgaIndirimi FROM \"Defter\"");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Şule");
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 33030.0);  // new column takes SigKesMatrahi
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 28123.45);
    EXPECT_TRUE(q.value(3).isNull());
}

TEST_P(UpgradeTest, PositionedColumnsLandWhereTheyBelong) {
    // Before 1.04 and 1.05 the ledger lacked the family columns and KiraKes; they go to positions 30-33 and 50.
    QStringList missing{"EsYrdVar", "AileYardimi", "CocukSayisi", "CocukYardimi", "KiraKes"};
    createOld("Defter", missing, MakeVersion(1, 3));
    EnsureTable(db(), "Defter");
    const QStringList cols = columnsOf("Defter");
    // Zero-based indexes 29, 32 and 49 are positions 30, 33 and 50.
    EXPECT_EQ(cols.indexOf("EsYrdVar"), 29);
    EXPECT_EQ(cols.indexOf("CocukYardimi"), 32);
    EXPECT_EQ(cols.indexOf("KiraKes"), 49);
    EXPECT_EQ(cols, TableDefinition("Defter").ColumnNames());
}

TEST_P(UpgradeTest, DroppedAndRecreatedTablesLoseTheirRows) {
    // A 1.1 ListeSor is recreated at 1.30, so its row is lost. A 1.15 DefKod is likewise emptied.
    createOld("ListeSor", {}, MakeVersion(1, 1));
    db().Exec("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (?, ?)", {1, true});
    EnsureTable(db(), "ListeSor");
    EXPECT_EQ(count("ListeSor"), 0);
    EXPECT_EQ(module->GetTableVersionNo(db(), "ListeSor"), MakeVersion(1, 30));

    // DefKod lives in the root database, created here with an empty path.
    module->DatabaseCreate(module->DBRootDir, "");
    TEdbDatabase &root = module->DBRootDir;
    TableDef old = TableDefinition("DefKod");
    for (const QString &sql : CreateTableSql(engine(), old, "DefKod")) root.Exec(sql);
    module->SetTableVersionNo(root, "DefKod", MakeVersion(1, 15));
    root.Exec("INSERT INTO \"DefKod\" (IslemNo, SiraNo, IslemCesidi) VALUES (?, ?, ?)", {1, 1, "Maaş"});
    EnsureTable(root, "DefKod");
    QSqlQuery q = root.Exec("SELECT COUNT(*) FROM \"DefKod\"");
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_P(UpgradeTest, LessonTableCopiesWeeklyHoursIntoGun0) {
    QStringList missing{"Gun0", "EkSaat0"};
    // Gun0, EkSaat0 and the Gece, Nob and EkSaat columns for 0 to 31 did not exist in 1.16.
    for (int n = 0; n <= 31; ++n)
        missing << QString("Gece%1").arg(n) << QString("Nob%1").arg(n) << QString("EkSaat%1").arg(n);
    createOld("EkDers", missing, MakeVersion(1, 16));
    db().Exec("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, Haftalik, Gun1) VALUES (?, ?, ?, ?, ?)",
              {3, 4, 1, 18, 2});
    db().Exec("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, Gun1) VALUES (?, ?, ?, ?)", {3, 4, 2, 5});
    // Gun0 takes Haftalik: 18 for the first row and null for the second, which had no Haftalik.
    // Gun1 keeps its 2.
    EnsureTable(db(), "EkDers");
    EXPECT_EQ(columnsOf("EkDers"), TableDefinition("EkDers").ColumnNames());
    QSqlQuery q = db().Exec("SELECT KayitNo, Gun0, Gun1 FROM \"EkDers\" ORDER BY KayitNo");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 18);
    EXPECT_EQ(q.value(2).toInt(), 2);
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(1).isNull());
}

TEST_P(UpgradeTest, EnforcementTableRebuiltAt117) {
    // A 1.16 table: no per-month columns, IslemTipi and KesTutari in the middle.
    QStringList missing{"AylikKes",  "UcretKes",  "IkramKes",  "GunlukKes",
                        "Kesilecek", "KesToplam", "IslemTipi", "KesTutari"};
    for (int n = 1; n <= 12; ++n)
        for (const char *p : {"AylikKes", "UcretKes", "IkramKes", "GunlukKes"})
            missing << QString("%1%2").arg(p).arg(n);
    // The old IslemTipi and KesTutari come as extra columns after the rest. The rebuild keeps
    // DaireAdi but leaves IslemTipi null.
    createOld("IcraKes", missing, MakeVersion(1, 16),
              {ColumnDef{"IslemTipi", ColType::Smallint, 0, false, {}},
               ColumnDef{"KesTutari", ColType::Float, 0, false, {}}});
    db().Exec("INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, DaireAdi, IslemTipi, KesTutari) VALUES (?, ?, ?, ?, ?)",
              {4, 1, "Ankara 3. İcra Dairesi", 2, 500.0});
    EnsureTable(db(), "IcraKes");
    EXPECT_EQ(columnsOf("IcraKes"), TableDefinition("IcraKes").ColumnNames());
    QSqlQuery q = db().Exec("SELECT DaireAdi, IslemTipi, KesTutari FROM \"IcraKes\"");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Ankara 3. İcra Dairesi");
    EXPECT_TRUE(q.value(1).isNull());  // dropped and added anew
}

TEST_P(UpgradeTest, UnreadableOrCurrentTablesAreLeftAlone) {
    // No version entry: unreadable (-2), neither changed nor re-created.
    TableDef old = TableDefinition("ListeSor");
    for (const QString &sql : CreateTableSql(engine(), old, "ListeSor")) db().Exec(sql);
    db().Exec("INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (?, ?)", {1, true});
    // Without a version entry the number read is -2, and EnsureTable leaves the table and its row
    // alone.
    EXPECT_EQ(module->GetTableVersionNo(db(), "ListeSor"), -2);
    EnsureTable(db(), "ListeSor");
    EXPECT_EQ(count("ListeSor"), 1);

    CreateYearTables(db());
    db().Exec("INSERT INTO \"Person\" (KayitNo) VALUES (?)", {1});
    // With the same from and to version, Person keeps its row.
    UpgradeTable(db(), "Person", MakeVersion(1, 30), MakeVersion(1, 30));
    EXPECT_EQ(count("Person"), 1);
}

TEST_P(UpgradeTest, UnionDuesKeyAndOrderChange) {
    TableDef old = TableDefinition("SenKes");
    // A 1.0 union dues table keyed on IslemAyi alone.
    old.Columns = {ColumnDef{"IslemAyi", ColType::Smallint, 0, false, {}},
                   ColumnDef{"SenKayitNo", ColType::Integer, 0, false, {}},
                   ColumnDef{"KesTutari", ColType::Float, 0, false, {}}};
    old.PrimaryKey = {"IslemAyi"};
    for (const QString &sql : CreateTableSql(engine(), old, "SenKes")) db().Exec(sql);
    module->SetTableVersionNo(db(), "SenKes", MakeVersion(1, 0));
    db().Exec("INSERT INTO \"SenKes\" (IslemAyi, SenKayitNo, KesTutari) VALUES (?, ?, ?)", {1, 3, 12.5});
    EnsureTable(db(), "SenKes");
    // After the upgrade SenKayitNo comes first. Month 1 now takes a second SenKayitNo, while the
    // same pair a second time is refused.
    EXPECT_EQ(columnsOf("SenKes"), (QStringList{"SenKayitNo", "IslemAyi", "KesTutari"}));
    // Two unions in one month are now possible.
    EXPECT_NO_THROW(
        db().Exec("INSERT INTO \"SenKes\" (IslemAyi, SenKayitNo, KesTutari) VALUES (?, ?, ?)", {1, 4, 1.0}));
    EXPECT_THROW(db().Exec("INSERT INTO \"SenKes\" (IslemAyi, SenKayitNo, KesTutari) VALUES (?, ?, ?)", {1, 4, 1.0}),
                 EdbError);
}

TEST_P(UpgradeTest, FailingClauseLeavesTableUnchanged) {
    CreateYearTables(db());
    db().Exec("INSERT INTO \"Person\" (KayitNo, PerAdi) VALUES (?, ?)", {1, "Ali"});
    // The second clause re-adds the existing PerAdi and fails. AlterTable returns false, Telefon2
    // is not left behind and the version stays at 1.30.
    EXPECT_FALSE(AlterTable(db(), "Person", {"ADD COLUMN Telefon2 VarChar(15)", "ADD COLUMN PerAdi VarChar(15)"},
                            MakeVersion(1, 31)));
    EXPECT_EQ(columnsOf("Person"), TableDefinition("Person").ColumnNames());
    EXPECT_EQ(module->GetTableVersionNo(db(), "Person"), MakeVersion(1, 30));
}
