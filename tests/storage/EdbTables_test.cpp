/*
 * Tests the table catalogue and the year-database helpers. It checks table names by index with and
 * without the 'x' form, and column layouts held against a fixed text notation. It checks that
 * creating the year tables a second time leaves existing rows untouched, and it covers identity
 * numbering and the 32-bit limit on key and identity columns. It also checks saving and loading
 * the list ranges and two calculations run on an open dataset: the tax refund rule and cumulative
 * monthly tax bases. The parameterized tests use YearTest, whose year database already has its
 * tables, since they insert before creating anything.
 */
#include "storage/EdbTables.h"

#include <QSqlQuery>

#include "TestEnv.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbDataset.h"

class EdbTablesTest : public YearTest {};
VELKORA_ON_BOTH_ENGINES(EdbTablesTest);

// Indexes 9 and 0 have no 'x' form, so prefixed or not they give the plain name. Index 23 gives
// the 'x' name even unprefixed, and 25 is past the catalogue, giving "". EkDers has 20 fixed
// columns plus 4 groups of 32.
TEST(TableCatalogue, Names) {
    const struct {
        int index;
        bool prefixed;
        const char *name;
    } cases[] = {
        {10, true, "xDefter"},   {10, false, "Defter"},   {21, true, "xNakitTop"},
        {22, true, "xListeSor"}, {23, false, "xPrimler"}, {9, true, "Person"},
        {0, false, "Param"},     {24, true, "xBilListe"}, {25, false, ""},
    };
    for (const auto &c : cases) EXPECT_EQ(TableName(c.index, c.prefixed), c.name) << c.index;
    EXPECT_EQ(TableDefinition("xDefter").ColumnNames(), TableDefinition("Defter").ColumnNames());
    EXPECT_EQ(TableDefinition("Defter").Columns.size(), 107);
    EXPECT_EQ(TableDefinition("EkDers").Columns.size(), 20 + 4 * 32);
    EXPECT_EQ(TableDefinition("IcraKes").Columns.last().Name, "KesTutari");
}

// Writes a definition back in the catalogue's column notation, so that the
// ledger and person tables can be held against the layout every existing
// database was created with.
static QString notation(const TableDef &d) {
    QStringList cols;
    for (const ColumnDef &c : d.Columns) {
        // The letters follow ColType's enumerator order, since the type is used as an index into
        // this array. A type without a letter here would read past its end.
        static const char *const letters[] = {"I", "S", "F", "B", "D", "L", "V"};
        QString s = c.Name + ':' + letters[static_cast<int>(c.Type)];
        // Only VarChar adds its length, as in "PerAdi:V15". A default is added as "=value" and an
        // identity column as "+id".
        if (c.Type == ColType::VarChar) s += QString::number(c.Length);
        if (!c.Default.isEmpty()) s += '=' + c.Default;
        if (c.Identity) s += "+id";
        cols << s;
    }
    return cols.join(", ");
}

// Each case fixes the exact column order, types and lengths, the primary key and the version. Any
// change to Defter or Person in the catalogue must be made here too.
TEST(TableCatalogue, LedgerAndPersonLayoutsAreUnchanged) {
    const struct {
        const char *table;
        int version;
        const char *columns;
        QStringList key;
    } cases[] = {
        {"Defter", MakeVersion(1, 32),
         "IslemAyi:S, IslemTipi:S, KayitNo:I, HesapAyi:S, KadroTipi:S, SigortaTipi:S, PerAdi:V15, Soyadi:V15, "
         "Unvani:V15, GorBasTarihi:D, GorAyrTarihi:D, GorAyrNedeni:S, EksikGunSayisi:S, EksikGunNedeni:S, "
         "AylikKatsayisi:F, NormSaati:I, NormUcreti:F, NormTutari:F, GeceSaati:I, GeceUcreti:F, GeceTutari:F, "
         "SigGunSayisi:S, AylikUcreti:F, AylikTutari:F, UcretToplami:F, EkHizOrani:F, EkHizTaz:F, YabDilTaz:F, "
         "SendikaTaz:F, EsYrdVar:B, AileYardimi:F, CocukSayisi:S, CocukYardimi:F, SigKesMatrahi:F, "
         "SigKesDevlet:F, SigKesSahis:F, SigKesTop:F, IssizKesDevlet:F, IssizKesSahis:F, IssizKesTop:F, "
         "YilGvMatrahi:F, GvMatrahi:F, GvIndirimi:F, GelirVergisi:F, DamgaMatrahi:F, DamgaVergisi:F, "
         "SenMatrahi:F, SendikaKes:F, SenKayitNo:I, KiraKes:F, IcraKes:F, NafakaKes:F, EczaneKes:F, "
         "HakToplami:F, KesToplami:F, NetOdenen:F, OncekiNet:F, OncekiGv:F, GvIadesi:F, IadeVergisi:F, "
         "Ozel1Kes:F, Ozel2Kes:F, Ozel3Kes:F, Ozel4Kes:F, IsGunuSayisi:S, Ikramiye:F, SosyalYardim:F, "
         "FiiliGunSayisi:S, YemekParasi:F, EkGidaParasi:F, VasitaParasi:F, YipranmaPrimi:F, IzinParasi:F, "
         "TemizlikParasi:F, GiyimParasi:F, BayramParasi:F, SendikaYardimi:F, AskBorcu:F, IkramMatrahi:F, "
         "EkOdeme:F, KiraYardimi:F, YakacakYardimi:F, KokuYardimi:F, IkramGunSayisi:S, SigMatrahi:F, "
         "NormSaati2:I, NormUcreti2:F, NormTutari2:F, GeceSaati2:I, GeceUcreti2:F, GeceTutari2:F, "
         "EkDersSaati:I, EkDersTutari:F, BesKes:F, BesKayitNo:I, EkUcret:F, CezaKes:F, KisiBorcu:F, "
         "OzelOdenek:F, SigKisaVadeli:F, SigPrimiDevlet:F, SigPrimiSahis:F, SagPrimiDevlet:F, "
         "SagPrimiSahis:F, DamgaIndirimi:F, GvIstisnasi:F, DvIstisnasi:F",
         QString("IslemAyi, IslemTipi, KayitNo, HesapAyi").split(", ")},
        {"Person", MakeVersion(1, 30),
         "KayitNo:I, KayitTipi:S, KadroTipi:S, PerAdi:V15, Soyadi:V15, Unvani:V15, SigortaTipi:S, UcrGosTipi:S, "
         "EkTazTipi:S, YabDilTipi:S, SenTazTipi:S, IlkSoyadi:V15, BabaAdi:V25, DogumYeri:V25, DogumTarihi:D, "
         "BankHesNo:V26, KimlikNo:V15, VergiNo:V15, SayKisiNo:V15, SigSicil:V15, PerSicil:V15, SenUyeNo:V15, "
         "SenKayitNo:S, EksikGunSayisi:S, EksikGunNedeni:S, KacGunFark:S, KacAyFark:S, UcretFarki:F, EsYrdVar:B, "
         "IssizKesVar:B, GorBasTarihi:D, GorAyrTarihi:D, GorAyrNedeni:S, VergiIndirimi:F, OzSigIndirimi:F, "
         "KiraKes:F, IcraKes:F, NafakaKes:F, SendikaKes:F, EczaneKes:F, Ozel1Kes:F, Ozel2Kes:F, Ozel3Kes:F, "
         "Ozel4Kes:F, Kurumu:V40, EksikMesaiSayisi:S, Ikramiye:F, SosyalYardim:F, FiiliGunSayisi:S, "
         "YemekParasi:F, EkGidaParasi:F, VasitaParasi:F, YipranmaPrimi:F, IzinParasi:F, TemizlikParasi:F, "
         "GiyimParasi:F, BayramParasi:F, AileYardimi:F, CocukYardimi:F, SendikaTaz:F, SendikaYardimi:F, "
         "AskBorcu:F, EkOdeme:F, KiraYardimi:F, YakacakYardimi:F, KokuYardimi:F, SskMatEkle:F, MeslekKodu:V15, "
         "Telefon:V15, BesKes:F, BesKayitNo:S, BesUyeNo:V26, EkUcret:F, CezaKes:F, Email:V40, KisiBorcu:F",
         QString("KayitNo").split(", ")},
    };
    for (const auto &c : cases) {
        const TableDef d = TableDefinition(c.table);
        EXPECT_EQ(notation(d), c.columns) << c.table;
        EXPECT_EQ(d.PrimaryKey, c.key) << c.table;
        EXPECT_EQ(d.Version, c.version) << c.table;
    }
}

TEST_P(EdbTablesTest, PreparingTwiceCreatesNothing) {
    auto &db = module->DBYearDir;
    // The row is inserted before the second CreateYearTables call. Its text, boolean and date must
    // all read back unchanged, so the call must not rebuild a table that already exists.
    db.Exec("INSERT INTO \"Person\" (KayitNo, PerAdi, EsYrdVar, GorBasTarihi) VALUES (?, ?, ?, ?)",
            {7, "Ali", true, QDate(2026, 1, 31)});
    CreateYearTables(db);
    QStringList tables;
    module->DbTablesList(db, tables);
    // The year's tables, the run log and its kept-rows tables.
    EXPECT_EQ(tables.size(), 21 + CalismaGunlugu::Tablolar().size());
    QSqlQuery q = db.Exec("SELECT PerAdi, EsYrdVar, GorBasTarihi FROM \"Person\" WHERE KayitNo = ?", {7});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Ali");
    EXPECT_TRUE(q.value(1).toBool());
    EXPECT_EQ(q.value(2).toDate(), QDate(2026, 1, 31));
    EXPECT_EQ(module->GetTableVersionNo(db, "Defter"), MakeVersion(1, 32));
    // The 'x' copy of Defter carries the same version as Defter.
    EXPECT_EQ(module->GetTableVersionNo(db, "xDefter"), MakeVersion(1, 32));
}

TEST_P(EdbTablesTest, IdentityColumnsNumberNewRows) {
    auto &db = module->DBYearDir;
    // KayitNo is left out, so the identity gives the first row 1. The blob with an embedded zero
    // byte must read back all three bytes.
    db.Exec("INSERT INTO \"Param\" (Name, Info) VALUES (?, ?)", {"ParamFile", QByteArray("a\0b", 3)});
    db.Exec("INSERT INTO \"Param\" (KayitNo, Name) VALUES (?, ?)", {10, "RaporFile"});
    // After 10 was given explicitly, SyncIdentity moves the numbering past the largest value, so
    // the next row left unnumbered gets 11.
    SyncIdentity(db, "Param");
    db.Exec("INSERT INTO \"Param\" (Name) VALUES (?)", {"Diger"});
    QSqlQuery q = db.Exec("SELECT KayitNo, Name, Info FROM \"Param\" ORDER BY KayitNo");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(2).toByteArray(), QByteArray("a\0b", 3));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 10);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 11);
}

// A number beyond its column's type is refused on both engines, in Turkish:
// given on insert or update, or made by the numbering after the largest.
TEST_P(EdbTablesTest, KeyAndIdentityNumbersStayWithinTheirType) {
    auto &db = module->DBYearDir;
    // Sendika and BesBil are data tables, not year tables, so they are created here first.
    EnsureTable(db, "Sendika");
    EnsureTable(db, "BesBil");
    const struct {
        const char *table, *column;
        bool identity;
    } cases[] = {
        {"Person", "KayitNo", false},
        {"Param", "KayitNo", true},
        {"Sendika", "SenKayitNo", true},
        {"BesBil", "BesKayitNo", true},
    };
    // A refused statement must throw EdbError whose message names the limit 2147483647 and
    // contains neither "range" nor "maximum". It returns false when nothing was thrown.
    auto refused = [&](const QString &sql, const QVariantList &binds) {
        try {
            db.Exec(sql, binds);
        } catch (const EdbError &e) {
            EXPECT_TRUE(e.Message.contains("2147483647")) << e.Message.toStdString();
            EXPECT_FALSE(e.Message.contains("range") || e.Message.contains("maximum")) << e.Message.toStdString();
            return true;
        }
        return false;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString t = Q(c.table);
        // 2147483647 is the largest 32-bit value and must be accepted. 2147483648 on insert, +1 on
        // update and, for identity columns after the sync, the next automatic number all go one
        // past it.
        db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, c.column), {2147483647});
        EXPECT_TRUE(refused(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, c.column), {2147483648LL}));
        EXPECT_TRUE(refused(QStringLiteral("UPDATE %1 SET %2 = %2 + 1").arg(t, c.column), {}));
        if (c.identity) {
            SyncIdentity(db, c.table);
            EXPECT_TRUE(refused(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t), {}));
        }
        // Afterwards the table must hold just the one accepted row at the limit, so no refused
        // statement left a row or a change behind.
        QSqlQuery q = db.Exec(QStringLiteral("SELECT MAX(%1), COUNT(*) FROM %2").arg(c.column, t));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toLongLong(), 2147483647);
        EXPECT_EQ(q.value(1).toInt(), 1);
    }
}

TEST_P(EdbTablesTest, RangesSaveAndLoad) {
    TEdbDatabase &db = module->DBYearDir;
    // A permanent (Kalici) selection is saved and must load back equal field by field.
    const TListeSinirlari kalici{5, 90, 2, ListeTipiKalici, IslemTipiAylik, KadroTipiSozPerson, SigortaTipiHepsi};
    SaveRanges(db, kalici);
    EXPECT_EQ(LoadRanges(db), kalici);

    // A trial selection is never stored.
    SaveRanges(db, TListeSinirlari{1, 2, 0, ListeTipiDeneme, IslemTipiUcret, KadroTipiSozMemur, SigortaTipiNormal});
    EXPECT_EQ(LoadRanges(db), kalici);
    // The trial save neither replaced nor added a row, so the table still holds exactly one.
    QSqlQuery q = db.Exec("SELECT COUNT(*) FROM \"Ranges\"");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_P(EdbTablesTest, EmptyRangesLoadsZeros) {
    const TListeSinirlari r = LoadRanges(module->DBYearDir);
    // With no saved row, LoadRanges gives SonKayitNo 0 and an IslemTipi of IslemTipiIade.
    EXPECT_EQ(r.SonKayitNo, 0);
    EXPECT_EQ(r.IslemTipi, IslemTipiIade);
}

TEST_P(EdbTablesTest, RefundRule) {
    TIadeOranlari o;
    o.AylikUcret = 1000;
    o.KendiOrani = 0.50;
    o.EsOrani = 0.10;
    o.Cocuk1Orani = o.Cocuk2Orani = 0.075;
    o.Cocuk3Orani = 0.10;
    o.DigerCocukOrani = 0.05;
    o.VergiOrani = 0.15;
    auto &db = module->DBYearDir;
    // The person has a spouse deduction and 4 children. The rate is 0.50 own, 0.10 spouse, 0.075 +
    // 0.075 + 0.10 for the first three children and 0.05 for the fourth, 0.90 in all.
    db.Exec("INSERT INTO \"VergiIade\" (KayitNo, EsIndirimiVar, CocukSayisi) VALUES (?, ?, ?)", {1, true, 4});
    const struct {
        double cap, rate, base, amount;
    } cases[] = {
        {0.85, 0.85, 10200.00, 127.50},  // capped
        {0.0, 0.90, 10800.00, 135.00},   // no cap
    };
    for (const auto &c : cases) {
        o.OranSiniri = c.cap;
        // A new dataset each pass opens the single row. After Post, Refresh reads back what was
        // stored, not the values held in the edit buffer.
        TEdbDataset ds(db, "VergiIade");
        ds.Open();
        VergiIadesiHesapla(ds, o);
        ASSERT_EQ(ds.Post(), TEdbDataset::Result::Ok);
        ds.Refresh();
        EXPECT_DOUBLE_EQ(ds.Float("IadeOrani"), c.rate);
        EXPECT_DOUBLE_EQ(ds.Float("YillikUcret"), 12000.0);
        EXPECT_DOUBLE_EQ(ds.Float("IadeMatrahi"), c.base);
        EXPECT_DOUBLE_EQ(ds.Float("IadeTutari"), c.amount);
    }
}

TEST_P(EdbTablesTest, CumulativeTaxBases) {
    auto &db = module->DBYearDir;
    db.Exec(
        "INSERT INTO \"Matrah\" (KayitNo, AylikMatrahi1, UcretMatrahi3, GunlukMatrahi3, FarkMatrahi12) VALUES (?, ?, "
        "?, ?, ?)",
        {1, 100.0, 20.5, 4.25, 1.0});
    TEdbDataset ds(db, "Matrah");
    ds.Open();
    // Each ToplamMatrah m adds up every month's bases up to m. Month 1 has 100, and month 3 adds
    // 20.5 + 4.25 to make 124.75, which carries on until month 12 adds 1.0 for 125.75. expected[0]
    // is unused because months start at 1.
    MatrahToplamlari(ds);
    ASSERT_EQ(ds.Post(), TEdbDataset::Result::Ok);
    const double expected[13] = {0,      100,    100,    124.75, 124.75, 124.75, 124.75,
                                 124.75, 124.75, 124.75, 124.75, 124.75, 125.75};
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(ds.Float("ToplamMatrah" + QString::number(m)), expected[m]) << m;
}
