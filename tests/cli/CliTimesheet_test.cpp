// velkora-cli timesheet export and import, run as a separate process.
#include <QFile>
#include <QSqlQuery>

#include "CliHarness.h"
#include "storage/EdbTables.h"

namespace {

// Fixture for timesheet export and import on 31.01.2024, with helpers that seed EkDers rows of
// kind 4 and read them back as strings.
class CliTimesheetTest : public CliHarness {
protected:
    CliRun cli(const QStringList &command) { return CliHarness::cli(QStringLiteral("31.01.2024"), command); }
    // Persons 1 and 2 with timesheets of January, person 3 without hours.
    void hazirla() {
        // The year is opened by the tool first, so its tables exist before rows are inserted.
        ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
        TEdbDatabase &db = yearDb();
        // Each person as number, identity number and first name; the UTF-8 names carry Turkish
        // letters that the export must recode.
        const char *const kisiler[][3] = {
            {"1", "10000000146", "Şule"}, {"2", "20000000290", "Ilgaz"}, {"3", "30000000012", "Can"}};
        for (const auto &k : kisiler)
            db.Exec(QStringLiteral("INSERT INTO \"Person\" (KayitNo, KimlikNo, PerAdi, KadroTipi, SigortaTipi) "
                                   "VALUES (?, ?, ?, 2, 0)"),
                    {QString::fromLatin1(k[0]).toInt(), QString::fromLatin1(k[1]), QString::fromUtf8(k[2])});
        // Person 1 has 6 on day 3 and 6 normal hours at 110.5; person 2 has KacAylik 2 and 3 night
        // hours.
        db.Exec(
            QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, KacAylik, Gun3, NormSaati, "
                           "NormUcreti) VALUES (1, 4, 1, 1, 6, 6, 110.5)"));
        db.Exec(
            QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, KacAylik, Gece9, GeceSaati) "
                           "VALUES (1, 4, 2, 2, 3, 3)"));
        // Person 3 has only a day value and no hours, which is why the export counts two persons
        // and leaves this identity number out.
        db.Exec(QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, Gun4) VALUES (1, 4, 3, 2)"));
        db.Close();
    }
    // Each EkDers row as its seven columns joined by spaces, an empty string for null, ordered by
    // KayitNo. Person 2 reads "2 2  3   3": KacAylik 2, Gece9 3, GeceSaati 3, the rest null.
    QStringList satirlar() {
        QStringList l;
        QSqlQuery q =
            yearDb().Exec(QStringLiteral("SELECT KayitNo, KacAylik, Gun3, Gece9, NormSaati, NormUcreti, GeceSaati FROM "
                                         "\"EkDers\" ORDER BY KayitNo"));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 7; ++i) r << (q.value(i).isNull() ? QString() : q.value(i).toString());
            l << r.join(' ');
        }
        q.finish();
        yearDb().Close();
        return l;
    }
};

TEST_P(CliTimesheetTest, ExportedFileImportsBackAndBadFilesChangeNothing) {
    hazirla();
    // The baseline for every later check: a failed import must leave exactly these rows.
    const QStringList once = satirlar();
    ASSERT_EQ(once.size(), 3);

    const CliRun exp = cli({QStringLiteral("timesheet"), QStringLiteral("export"), file("Ucret.csv")});
    ASSERT_EQ(exp.code, 0) << exp.err.toStdString();
    EXPECT_EQ(exp.out, QStringLiteral("2 kişinin puantajı %1 dosyasına yazıldı\n").arg(file("Ucret.csv")));
    QFile f(file("Ucret.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bayt = f.readAll();
    f.close();
    // Windows-1254: "Ş" is 0xDE; numbers with a decimal comma.
    EXPECT_TRUE(
        bayt.contains("10000000146;\xDE"
                      "ule;;1;;;;6;"))
        << bayt.left(400).toStdString();
    // 110.5 is written with a decimal comma.
    EXPECT_TRUE(bayt.contains(";6;110,5;")) << bayt.toStdString();
    EXPECT_FALSE(bayt.contains("30000000012"));

    // Only persons 1 and 2 are deleted, so the import has to rebuild them from the file while
    // person 3's row stays as it was.
    yearDb().Exec(QStringLiteral("DELETE FROM \"EkDers\" WHERE KayitNo < 3"));
    yearDb().Close();
    const CliRun imp = cli({QStringLiteral("timesheet"), QStringLiteral("import"), file("Ucret.csv")});
    ASSERT_EQ(imp.code, 0) << imp.err.toStdString();
    EXPECT_EQ(imp.out, QStringLiteral("2 kişinin puantajı aktarıldı\n"));
    EXPECT_TRUE(imp.err.isEmpty()) << imp.err.toStdString();
    // The rebuilt rows equal the baseline, so export followed by import gives back the same data.
    EXPECT_EQ(satirlar(), once);

    // A bad value on line 3: the good line 2 is not stored either.
    write(file("bozuk.csv"), "KimlikNo;SaatTop1;Gun3\n20000000290;8;1\n10000000146;sekiz;2\n");
    const CliRun bozuk = cli({QStringLiteral("timesheet"), QStringLiteral("import"), file("bozuk.csv")});
    EXPECT_EQ(bozuk.code, 1);
    EXPECT_TRUE(bozuk.err.contains(QStringLiteral("Satır 3: \"SaatTop1\" sütunundaki \"sekiz\" değeri NormSaati")))
        << bozuk.err.toStdString();
    EXPECT_TRUE(bozuk.out.isEmpty());
    EXPECT_EQ(satirlar(), once);

    // Negative hours or wages would make a negative payroll: refused whole.
    for (const char *eksi :
         {"KimlikNo;SaatTop1\n20000000290;8\n10000000146;-6\n",
          "KimlikNo;SaatUcr1\n20000000290;8\n10000000146;-110,5\n", "KimlikNo;Gun3\n20000000290;1\n10000000146;-2\n"}) {
        SCOPED_TRACE(eksi);
        write(file("eksi.csv"), eksi);
        const CliRun r = cli({QStringLiteral("timesheet"), QStringLiteral("import"), file("eksi.csv")});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("Satır 3:"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("eksi olamaz"))) << r.err.toStdString();
        // Neither line of the refused file reaches the table.
        EXPECT_EQ(satirlar(), once);
    }

    // Unknown identity numbers are named on the error stream; the rest is stored.
    write(file("eksik.csv"), "KimlikNo;Saat1\n55555555555;4\n20000000290;8\n44444444444;1\n");
    const CliRun eksik = cli({QStringLiteral("timesheet"), QStringLiteral("import"), file("eksik.csv")});
    ASSERT_EQ(eksik.code, 0) << eksik.err.toStdString();
    EXPECT_EQ(eksik.out, QStringLiteral("1 kişinin puantajı aktarıldı\n"));
    EXPECT_EQ(eksik.err, QStringLiteral("2 satırın KimlikNo değeri hiçbir kişide yok; bu satırlar aktarılmadı:\n"
                                        "satır 2: KimlikNo 55555555555\nsatır 4: KimlikNo 44444444444\n"));
    // value(1) is person 2: the imported Saat1 of 8 lands in NormSaati and the other columns keep
    // their values, so "2 2  3   3" becomes "2 2  3 8  3".
    EXPECT_EQ(satirlar().value(1), QStringLiteral("2 2  3 8  3"));

    // Usage errors are refused before any database is touched.
    const CliRun kullanim = cli({QStringLiteral("timesheet"), QStringLiteral("send"), file("x.csv")});
    // An unknown subcommand is a usage error, exit code 2.
    EXPECT_EQ(kullanim.code, 2);
    EXPECT_TRUE(kullanim.err.contains(QStringLiteral("timesheet için"))) << kullanim.err.toStdString();
    const CliRun yok = cli({QStringLiteral("timesheet"), QStringLiteral("import"), file("yok.csv")});
    // A missing input file is refused with code 1, not as a usage error.
    EXPECT_EQ(yok.code, 1);
    EXPECT_TRUE(yok.err.contains(QStringLiteral("Dosya bulunamadı"))) << yok.err.toStdString();
}

VELKORA_ON_BOTH_ENGINES(CliTimesheetTest);

}  // namespace
