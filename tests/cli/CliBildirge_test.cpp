// velkora-cli declare, run as a separate process.
#include <QFile>
#include <QSqlQuery>

#include "CliHarness.h"
#include "storage/EdbTables.h"

namespace {

// The fixture runs each command through CliHarness with a fixed date and checks the exit code, the
// output streams and the files the command writes.
class CliBildirgeTest : public CliHarness {
protected:
    // Every command runs on 25.03.2024, so the work month is March 2024: the rows below use month
    // 3, and the accrual and timesheet files carry 2024-3 in their names.
    CliRun cli(const QStringList &command) { return CliHarness::cli(QStringLiteral("25.03.2024"), command); }
    // Two persons of March's monthly run with ledger rows and hours, stored
    // as the selection, and a workplace that passes the checks.
    void hazirla() {
        // The first open creates the year, and the test connects only after it. Each Close below
        // ends the test's connection before the next CLI process runs.
        ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
        TEdbDatabase &db = yearDb();
        // Each row holds a record number, an identity number, a first name and a surname. The
        // Turkish letters reappear in Windows-1254 in the accrual file checked later, and both
        // identity numbers are valid until the tests below change them.
        const char *const kisiler[][4] = {{"1", "10000000146", "Işık", "Çelik"},
                                          {"2", "11111111110", "Ümit Can", "Şahin"}};
        for (const auto &k : kisiler)
            db.Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, KayitTipi, KimlikNo, PerAdi, Soyadi, KadroTipi, "
                                   "SigortaTipi, BesKayitNo) VALUES (?, 1, ?, ?, ?, 2, 0, 102)"),
                    {QString::fromLatin1(k[0]).toInt(), QString::fromLatin1(k[1]), QString::fromUtf8(k[2]),
                     QString::fromUtf8(k[3])});
        db.Close();
        // Before a list is stored nobody is selected: refused rather than
        // an empty file reported as written.
        const QString bos = file(QStringLiteral("bos.txt"));
        const CliRun yok = cli({QStringLiteral("declare"), QStringLiteral("accrual"), QStringLiteral("--out"), bos});
        EXPECT_EQ(yok.code, 1);
        EXPECT_TRUE(yok.err.contains(QStringLiteral("Kayıtlı bir seçim yok"))) << yok.err.toStdString();
        EXPECT_FALSE(QFile::exists(bos));
        // Selecting kind 2 stores the list that every declare command below reads.
        const CliRun sec = cli({QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("2")});
        ASSERT_EQ(sec.code, 0) << sec.err.toStdString();
        TEdbDatabase &yil = yearDb();
        for (int no : {1, 2}) {
            // Each person gets one ledger row for month 3, scaled by the record number. Person 2,
            // for example, has an insured base of 40000, a tax base of 34000 and a tax of 5100.
            // Only person 1 has a pension deduction (300).
            yil.Exec(
                QStringLiteral("INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi, SigGunSayisi, "
                               "SigKesMatrahi, GvMatrahi, GelirVergisi, BesKes) VALUES (3, 2, ?, 3, 30, ?, ?, ?, ?)"),
                {no, 20000.0 * no, 17000.0 * no, 2550.0 * no, no == 1 ? 300.0 : 0.0});
            // Norm hours are 4 × the record number, so 4 and 8, each at 150,5. These are the
            // values the accrual file must show.
            yil.Exec(QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, NormSaati, NormUcreti) "
                                    "VALUES (3, 2, ?, ?, 150.5)"),
                     {no, 4 * no});
        }
        yil.Close();
        // The institution database holds the workplace row (SskBil) that the declaration checks
        // read. It is created here and closed before any CLI process runs.
        module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
        module->DBDataDir.Exec(QStringLiteral(
            "INSERT INTO \"SskBil\" (IsyeriSicilM, IsyeriIsKolu, IsyeriUnite, IsyeriUniteX, IsyeriSiraNo, IsyeriIli, "
            "IsyeriIlce, IsyeriKonNo, IsyeriAraci, BelgeTuru, IsverenUnvani1, IsverenVergiNo) VALUES ('2', '8532', "
            "'01', '02', '1234567', '034', '12', '45', '000', '13', 'Çamlık Ortaokulu', '1234567890')"));
        module->DBDataDir.Close();
    }
    void kimlik(const QString &no) {
        // Only person 1's identity number changes, so a test can break it and repair it between
        // runs.
        yearDb().Exec(QStringLiteral("UPDATE \"Person\" SET KimlikNo = ? WHERE KayitNo = 1"), {no});
        yearDb().Close();
    }
};

TEST_P(CliBildirgeTest, UsageErrors) {
    for (const QStringList &a :
         {QStringList{"declare", "--out", "x"}, QStringList{"declare", "bogus", "--out", "x"},
          QStringList{"declare", "bes", "--out", "x"}, QStringList{"declare", "bes", "halk", "--out", "x"},
          QStringList{"declare", "ebildirge", "fazla", "--out", "x"}, QStringList{"declare", "ebildirge"}}) {
        SCOPED_TRACE(a.join(' ').toStdString());
        // The lists cover a missing or unknown kind, a pension declaration without a company or
        // with one the command does not accept, an extra word, and a missing --out. Each of these
        // usage errors must end with 2, kept apart from the 1 of a refusal on the data.
        EXPECT_EQ(cli(a).code, 2);
    }
}

TEST_P(CliBildirgeTest, WritesTheDeclarationsOfTheStoredSelection) {
    hazirla();
    const QString bildirge = file(QStringLiteral("E-Bildirge.xls"));
    const QStringList ebildirge{QStringLiteral("declare"), QStringLiteral("ebildirge"), QStringLiteral("--out"),
                                bildirge};

    // A wrong identity number is named and nothing is written.
    kimlik(QStringLiteral("10000000147"));
    // This number differs from the valid 10000000146 only in its last digit. The error gives the
    // name, the surname and the record number, and the .xls is never created.
    const CliRun kotu = cli(ebildirge);
    EXPECT_EQ(kotu.code, 1);
    EXPECT_TRUE(kotu.err.contains(QStringLiteral("Işık Çelik (Kayıt No 1): T.C. Kimlik No hatalı")))
        << kotu.err.toStdString();
    EXPECT_FALSE(QFile::exists(bildirge));

    // With the number restored, the same command writes the file for both selected persons.
    kimlik(QStringLiteral("10000000146"));
    const CliRun iyi = cli(ebildirge);
    ASSERT_EQ(iyi.code, 0) << iyi.err.toStdString();
    EXPECT_TRUE(iyi.out.contains(QStringLiteral("2 kişi -> ") + bildirge)) << iyi.out.toStdString();
    EXPECT_TRUE(read(bildirge).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));  // compound file

    const QString muhtasar = file(QStringLiteral("E-Muhtasar.xls"));
    const CliRun m = cli({QStringLiteral("declare"), QStringLiteral("emuhtasar"), QStringLiteral("--out"), muhtasar});
    ASSERT_EQ(m.code, 0) << m.err.toStdString();
    EXPECT_TRUE(read(muhtasar).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
    // emuhtasar also writes a text file beside the .xls, named by appending .txt. Each person's
    // identity number appears in it exactly once.
    const QByteArray metin = read(muhtasar + QStringLiteral(".txt"));
    EXPECT_EQ(metin.count("10000000146"), 1) << metin.toStdString();
    EXPECT_EQ(metin.count("11111111110"), 1) << metin.toStdString();

    const QString ucret = file(QStringLiteral("Ucret-2024-3.txt"));
    const CliRun u = cli({QStringLiteral("declare"), QStringLiteral("accrual"), QStringLiteral("--out"), ucret});
    ASSERT_EQ(u.code, 0) << u.err.toStdString();
    // Windows-1254: "ş" is 0xFE, "ı" 0xFD, "Ç" 0xC7, "Ü" 0xDC, "Ş" 0xDE.
    EXPECT_EQ(read(ucret), QByteArray("KimlikNo;Adi;Soyadi;SaatTop1;SaatTop2;SaatUcr1;SaatUcr2;SaatTop3;SaatTop4;"
                                      "SaatUcr3;SaatUcr4\r\n10000000146;I\xfe\xfdk;\xc7"
                                      "elik;4;;150,5;;;;;\r\n11111111110;\"\xdcmit Can\";\xde"
                                      "ahin;8;;150,5;;;;;\r\n"));

    // Only the first person paid a pension contribution.
    const QString bes = file(QStringLiteral("VakifBES.xls"));
    const CliRun v =
        cli({QStringLiteral("declare"), QStringLiteral("bes"), QStringLiteral("vakif"), QStringLiteral("--out"), bes});
    ASSERT_EQ(v.code, 0) << v.err.toStdString();
    // "1 üye" matches the single person with a non-zero BesKes.
    EXPECT_TRUE(v.out.contains(QStringLiteral("Vakıf Emeklilik A.Ş.: 1 üye"))) << v.out.toStdString();
    EXPECT_TRUE(read(bes).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
    const QString puantaj = file(QStringLiteral("Puantaj-2024-3.xls"));
    const CliRun t = cli({QStringLiteral("declare"), QStringLiteral("timesheet"), QStringLiteral("--out"), puantaj});
    ASSERT_EQ(t.code, 0) << t.err.toStdString();
    EXPECT_TRUE(read(puantaj).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
}

// The pension company, the accounting system and the bank match people by
// identity number: a file is refused naming everyone with a wrong one.
TEST_P(CliBildirgeTest, OutsideFilesAreRefusedWhileAnIdentityNumberIsWrong) {
    hazirla();
    // Person 1 keeps 11 digits but gets wrong check digits, while person 2 gets only 10 digits.
    // Each person must be named with their own kind of error.
    yearDb().Exec(QStringLiteral("UPDATE \"Person\" SET KimlikNo = '24508418755' WHERE KayitNo = 1"));
    yearDb().Exec(QStringLiteral("UPDATE \"Person\" SET KimlikNo = '1234567890' WHERE KayitNo = 2"));
    yearDb().Exec(QStringLiteral("UPDATE \"EkDers\" SET Gun3 = 2"));
    yearDb().Close();
    const struct {
        QStringList komut;
        bool ikisi;  // both persons are in the file
    } durumlar[] = {
        {{QStringLiteral("bes"), QStringLiteral("vakif")}, false},
        {{QStringLiteral("accrual")}, true},
        {{QStringLiteral("timesheet")}, true},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.komut.join(' ').toStdString());
        // The same path serves every case, and it must still not exist after each refusal.
        const QString yol = file(QStringLiteral("dis.xlsx"));
        const CliRun r =
            cli(QStringList{QStringLiteral("declare")} + d.komut + QStringList{QStringLiteral("--out"), yol});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("Işık Çelik"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("denetim haneleri"))) << r.err.toStdString();
        // Person 2 has no pension deduction and so is left out of the pension file. Only the
        // accrual and timesheet refusals name person 2 and the 11-digit error.
        EXPECT_EQ(r.err.contains(QStringLiteral("Ümit Can Şahin")), d.ikisi) << r.err.toStdString();
        EXPECT_EQ(r.err.contains(QStringLiteral("11 haneli")), d.ikisi) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(yol));
    }
}

}  // namespace

// Every test of the fixture runs once on SQLite and once on PostgreSQL, as the engine() checks
// below expect.
VELKORA_ON_BOTH_ENGINES(CliBildirgeTest);
