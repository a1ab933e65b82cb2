// velkora-cli run as a separate process on the test's engine.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "CliHarness.h"
#include "engine/Geneller.h"
#include "shell/DataTransfer.h"
#include "shell/PassChecker.h"
#include "shell/UserPass.h"
#include "storage/EdbTables.h"

namespace {

class CliTest : public CliHarness {
protected:
    // Runs the CLI as a child process and returns what finish() collects from it. The runner's
    // VELKORA_USER and VELKORA_PASSWORD are dropped first, so a login can only come from the env
    // list or from the input given here. Each env entry is split at its first '=':
    // "VELKORA_USER=Ayşe" sets VELKORA_USER to "Ayşe", and "DISPLAY=" sets DISPLAY to an empty
    // value rather than removing it.
    CliRun raw(const QStringList &args, const QByteArray &input = {}, const QStringList &env = {}) {
        QProcess p;
        p.setProgram(cliProgram());
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("VELKORA_USER"));
        e.remove(QStringLiteral("VELKORA_PASSWORD"));
        for (const QString &kv : env) e.insert(kv.section('=', 0, 0), kv.section('=', 1));
        p.setProcessEnvironment(e);
        p.setArguments(args);
        p.start();
        // All input is written at once and the channel is then closed, so a command that reads
        // standard input gets end-of-input after these bytes. With empty input the login prompt
        // reads nothing at all, which is the "Kullanıcı girişi gerekli" case below.
        p.write(input);
        p.closeWriteChannel();
        return finish(p);
    }
    // A command on institution "Okul" at 31.01.2024.
    CliRun cli(const QStringList &command, const QByteArray &input = {}, const QStringList &env = {}) {
        // Puts home, institution "Okul" and date 31.01.2024 in front of every command, so each run
        // works on January 2024 of that one institution. Tests that need a bare or partial command
        // line call raw() directly.
        return raw(QStringList{QStringLiteral("--home"), homePath(), QStringLiteral("--institution"),
                               QStringLiteral("Okul"), QStringLiteral("--date"), QStringLiteral("31.01.2024")} +
                       command,
                   input, env);
    }

    // Returns an empty array when the file cannot be opened, so a missing file reads the same as
    // an empty one.
    static QByteArray read(const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Tells whether the CLI has created the institution's database, which lets a test check that a
    // refused run prepared nothing.
    bool institutionExists() { return module->DatabaseExists(module->DatabaseNameFor(QStringLiteral("Okul"))); }
    QStringList persons() {
        QStringList l;
        // Lists each person as "KayitNo PerAdi Soyadi" in record order, so a name with a space or
        // a semicolon shows up whole, e.g. "3 Oya Kaya; Demir". The year connection is closed
        // again after the query.
        QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT KayitNo, PerAdi, Soyadi FROM \"Person\" ORDER BY KayitNo"));
        while (q.next()) l << q.value(0).toString() + ' ' + q.value(1).toString() + ' ' + q.value(2).toString();
        yearDb().Close();
        return l;
    }

    static QByteArray personFile() {
        // A semicolon-separated person file with a header row. Quoted fields carry a space ("Ayşe
        // Nur") or a semicolon ("Kaya; Demir") that must not split the field. Only records 1 and 2
        // have KayitTipi 1, and the monthly selection later lists exactly two people.
        return QStringLiteral(
                   "KayitNo;KayitTipi;KadroTipi;SigortaTipi;UcrGosTipi;EkTazTipi;YabDilTipi;PerAdi;Soyadi;Unvani;"
                   "IssizKesVar\n"
                   "1;1;0;0;0;0;0;\"Ayşe Nur\";Yılmaz;Memur;False\n"
                   "2;1;0;0;0;0;0;Mehmet;Öztürk;Memur;False\n"
                   "3;0;0;0;0;0;0;Oya;\"Kaya; Demir\";Memur;False\n")
            .toUtf8();
    }
};

// Every case must fail before the CLI touches a database. Usage errors exit with 2 and print the
// usage text. A file that is missing exits with 1 and prints no usage text. None of the cases
// writes to standard output.
TEST_P(CliTest, BadCommandLinesAreRefusedBeforeAnyDatabaseIsPrepared) {
    const QStringList base = {QStringLiteral("--home"),        homePath(),
                              QStringLiteral("--institution"), QStringLiteral("Okul"),
                              QStringLiteral("--date"),        QStringLiteral("31.01.2024")};
    // The exit code defaults to 2. Only the missing-file cases at the end of the list set it to 1.
    struct Case {
        QStringList args;
        QString message;
        int code = 2;
    } cases[] = {
        {{}, QStringLiteral("Komut verilmedi")},
        {{QStringLiteral("--home"), homePath(), QStringLiteral("--date"), QStringLiteral("31.01.2024"),
          QStringLiteral("open")},
         QStringLiteral("--institution")},
        {{QStringLiteral("--institution"), QStringLiteral("Okul"), QStringLiteral("--date"),
          QStringLiteral("31.02.2024"), QStringLiteral("open")},
         QStringLiteral("Geçersiz tarih: \"31.02.2024\"")},
        {{QStringLiteral("--institution"), QStringLiteral("prgdata"), QStringLiteral("--date"),
          QStringLiteral("31.01.2024"), QStringLiteral("open")},
         QStringLiteral("kurum adı olarak kullanılamaz")},
        {base + QStringList{QStringLiteral("frobnicate")}, QStringLiteral("Bilinmeyen komut: frobnicate")},
        {base + QStringList{QStringLiteral("open"), QStringLiteral("--bogus")},
         QStringLiteral("Bilinmeyen seçenek: --bogus")},
        {base + QStringList{QStringLiteral("export"), QStringLiteral("Person"), QStringLiteral("Ranges")},
         QStringLiteral("Bilinmeyen tablo: Ranges")},
        {base + QStringList{QStringLiteral("import"), QStringLiteral("Person")}, QStringLiteral("--from")},
        {base + QStringList{QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--dir"),
                            QStringLiteral("x"), QStringLiteral("--from"), QStringLiteral("y")},
         QStringLiteral("--dir yalnızca export")},
        {base + QStringList{QStringLiteral("select")}, QStringLiteral("--kind")},
        {base + QStringList{QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("9")},
         QStringLiteral("Geçersiz bordro türü")},
        {base + QStringList{QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylık"),
                            QStringLiteral("--post"), QStringLiteral("7")},
         QStringLiteral("--post için geçersiz değer")},
        {base + QStringList{QStringLiteral("params-import")}, QStringLiteral("tek bir dosya")},
        // Missing files are no usage errors, but are refused as early.
        {base +
             QStringList{QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"), file("yok.csv")},
         QStringLiteral("Dosya bulunamadı: "), 1},
        {base + QStringList{QStringLiteral("params-import"), file("yok.val")},
         QStringLiteral("Parametre dosyası bulunamadı"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = raw(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // The usage text must appear exactly when the code is 2. This keeps a missing file from
        // being reported as a usage error, and a usage error from being reported without the usage
        // text.
        EXPECT_EQ(r.err.contains(QStringLiteral("Kullanım: velkora-cli")), c.code == 2) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Checked once after all cases: no case, not even one that named a valid institution and date,
    // may have created the database.
    EXPECT_FALSE(institutionExists());
    EXPECT_EQ(raw({QStringLiteral("--help")}).code, 0);
}

TEST_P(CliTest, ImportAndExportWriteWhatTheMainWindowWrites) {
    write(file(QStringLiteral("Person.csv")), personFile());
    // The table name is given in lower case ("person") but is reported as "Person", so table names
    // are matched without regard to case.
    const CliRun imp = cli({QStringLiteral("import"), QStringLiteral("person"), QStringLiteral("--from"),
                            file(QStringLiteral("Person.csv"))});
    ASSERT_EQ(imp.code, 0) << imp.err.toStdString();
    EXPECT_EQ(imp.out, QStringLiteral("Person: 3 kayıt\n"));
    // Quotes are removed on import, and a semicolon inside quotes stays part of the surname.
    EXPECT_EQ(persons(), (QStringList{"1 Ayşe Nur Yılmaz", "2 Mehmet Öztürk", "3 Oya Kaya; Demir"}));

    // The output folder must exist beforehand; export into a folder that was never made fails, as
    // the "nowhere" run below shows.
    QDir().mkpath(file(QStringLiteral("out")));
    const CliRun exp = cli({QStringLiteral("export"), QStringLiteral("Person"), QStringLiteral("Sendika"),
                            QStringLiteral("--dir"), file(QStringLiteral("out"))});
    ASSERT_EQ(exp.code, 0) << exp.err.toStdString();
    // The library, as the main window calls it, writes the same bytes.
    QTemporaryDir lib;
    // The reference export runs in this process through DataTransfer::ExportTables with the same
    // two tables and institution. Its output is then compared byte for byte with what the CLI
    // wrote.
    yearDb();
    module->DatabaseCreate(module->DBDataDir, QStringLiteral("Okul"));
    ASSERT_TRUE(DataTransfer::ExportTables(*module, {QStringLiteral("Person"), QStringLiteral("Sendika")}, lib.path(),
                                           QStringLiteral("Okul"))
                    .Ok());
    // Both module connections are closed again once the library export is done, before the next
    // CLI process runs.
    module->DBDataDir.Close();
    module->DBYearDir.Close();
    for (const QString &t : {QStringLiteral("Person"), QStringLiteral("Sendika")}) {
        // Export files are named "Velkor~Okul^" plus the table plus ".csv", e.g.
        // "Velkor~Okul^Sendika.csv".
        const QString name = QStringLiteral("Velkor~Okul^") + t + QStringLiteral(".csv");
        EXPECT_EQ(read(file(QStringLiteral("out/")) + name), read(lib.path() + '/' + name)) << t.toStdString();
    }

    // A file that fails on its third line leaves the table as it was.
    write(file(QStringLiteral("Person.csv")), "KayitNo;PerAdi;DogumTarihi\n4;Ali;01.02.1990\n5;Veli;1990-13-45\n");
    const CliRun bad = cli({QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"),
                            file(QStringLiteral("Person.csv"))});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Person tablosu, 3. satır"))) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Hiçbir tablo değiştirilmedi"))) << bad.err.toStdString();
    // Still the three persons of the first import: record 4 from the failed file was not stored on
    // its own.
    EXPECT_EQ(persons().size(), 3);

    // So does a missing file or a folder that cannot take the export.
    const CliRun missing = cli({QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("Defter"),
                                QStringLiteral("--from"), file(QStringLiteral("Person.csv"))});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Defter.csv dosyası bulunamadı"))) << missing.err.toStdString();
    // "yok" is never created under the test folder, so the export has nowhere to write. Only a
    // non-empty error is required here.
    const CliRun nowhere =
        cli({QStringLiteral("export"), QStringLiteral("Person"), QStringLiteral("--dir"), file(QStringLiteral("yok"))});
    EXPECT_EQ(nowhere.code, 1);
    EXPECT_FALSE(nowhere.err.isEmpty());
}

// Mendara.val with the values of a month that can be worked out by hand.
QByteArray parameterFile() {
    QFile f(QStringLiteral(VELKORA_SOURCE_DIR "/data/Mendara.val"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QMap<QString, QString> values = {
        {QStringLiteral("Aylık Katsayı"), QStringLiteral("0,5")},
        {QStringLiteral("1.Dilim Sınırı"), QStringLiteral("110000")},
        {QStringLiteral("2.Dilim Sınırı"), QStringLiteral("230000")},
        {QStringLiteral("3.Dilim Sınırı"), QStringLiteral("870000")},
        {QStringLiteral("4.Dilim Sınırı"), QStringLiteral("3000000")},
        {QStringLiteral("Aylık Damga Ver.İndirimi"), QStringLiteral("0")},
        {QStringLiteral("Sig.Alt Sınır Matrahı"), QStringLiteral("10000")},
        {QStringLiteral("Sig.Üst Sınır Matrahı"), QStringLiteral("75000")},
        {QStringLiteral("Aile Yardımı Muaf.Tutarı"), QStringLiteral("0")},
        {QStringLiteral("Çocuk Yardımı Muaf.Tutarı"), QStringLiteral("0")},
        {QStringLiteral("Yemek Parası Muaf.Tutarı (Günlük)"), QStringLiteral("0")},
        {QStringLiteral("Sözl.Memur Göst. 22000"), QStringLiteral("40000")},
        {QStringLiteral("Kurum Adı"), QStringLiteral("Deneme Okulu")},
    };
    // Lines are split on '\n' only. Any carriage return at the end of a replaced line goes away
    // with the old value, while untouched lines keep theirs.
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (QString &line : lines) {
        const QString key = line.section('=', 0, 0).trimmed();
        if (values.contains(key)) line = key + '=' + values[key];
    }
    return lines.join('\n').toUtf8();
}

// A parameter file with a number nobody meant is refused whole, naming the
// row, its line and text; the year keeps its set. A person who leaves before
// starting stops the run before anything is stored.
TEST_P(CliTest, RefusesParametersAndPersonsNobodyMeant) {
    // A valid import first, so the year has a known set (coefficient 0,5) that each refused file
    // below must leave in place.
    const QByteArray good = parameterFile();
    ASSERT_FALSE(good.isEmpty());
    write(file(QStringLiteral("iyi.val")), good);
    const CliRun ok = cli({QStringLiteral("params-import"), file(QStringLiteral("iyi.val"))});
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    struct Case {
        const char *value, *message;
    } cases[] = {
        {"1.387871", "KatsayilarSec 1. satır (Aylık Katsayı), dosyanın 5. satırı: \"1.387871\" sayı olarak okunamıyor"},
        {"1.387", "\"1.387\" olamaz"},
        {"1e308", "\"1e308\" olamaz"},
        {"nan", "\"nan\" sayı olarak okunamıyor"},
    };
    for (const Case &c : cases) {
        QByteArray bad = good;
        // Relies on parameterFile having written the coefficient line exactly as "Aylık
        // Katsayı=0,5". If it had not, the replace would change nothing and the good file would be
        // imported.
        bad.replace("Aylık Katsayı=0,5", QByteArray("Aylık Katsayı=") + c.value);
        write(file(QStringLiteral("kotu.val")), bad);
        const CliRun r = cli({QStringLiteral("params-import"), file(QStringLiteral("kotu.val"))});
        EXPECT_EQ(r.code, 1) << c.value;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("yılın parametreleri değiştirilmedi"))) << r.err.toStdString();
    }
    const CliRun settings = cli({QStringLiteral("settings")});
    // After four refused imports the setting is still the value from the good file. Settings print
    // it with a decimal point, while the parameter file uses a comma.
    EXPECT_TRUE(settings.out.contains(QStringLiteral("AylikKatsayi=0.5\n"))) << settings.out.toStdString();

    // Ali's leaving date 20.01.2024 lies before his start date 28.01.2024. Veli's dates are valid,
    // so a stored Veli would show that the run went on without Ali.
    write(file(QStringLiteral("Person.csv")),
          "KayitNo;KayitTipi;KadroTipi;SigortaTipi;UcrGosTipi;PerAdi;Soyadi;"
          "GorBasTarihi;GorAyrTarihi\n"
          "1;1;0;0;0;Ali;Kaya;28.01.2024;20.01.2024\n"
          "2;1;0;0;0;Veli;Demir;01.01.2024;\n");
    ASSERT_EQ(cli({QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"),
                   file(QStringLiteral("Person.csv"))})
                  .code,
              0);
    // "aylik", written without the dotless i, is accepted as the monthly kind here, as "aylık" is
    // in the first test.
    ASSERT_EQ(cli({QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylik")}).code, 0);
    const CliRun calc = cli({QStringLiteral("calc")});
    EXPECT_EQ(calc.code, 1);
    EXPECT_TRUE(calc.err.contains(
        QStringLiteral("Ali Kaya (Kayıt No 1): GorAyrTarihi (20.01.2024) GorBasTarihi'nden (28.01.2024) önce")))
        << calc.err.toStdString();
    {
        // The ledger is empty, so Veli was not calculated either: one invalid person stops the
        // whole run before anything is stored.
        QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT COUNT(*) FROM \"Defter\""));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    yearDb().Close();
}

// Two contracted civil servants with indicator 40000 on 31.01.2024 (monthly
// coefficient 0,5, floor 10000, ceiling 75000), nothing else:
//
// | column        | worked out                                    | value    |
// |---------------|-----------------------------------------------|----------|
// | AylikTutari   | 0,5 × 40000                                   | 20000    |
// | SigKesMatrahi | within 10000 … 75000                          | 20000    |
// | SigKesSahis   | 9 % + 5 % of 20000                            | 2800     |
// | SigKesDevlet  | 11 % + 7,5 % + 2 % of 20000                   | 4100     |
// | DamgaVergisi  | (20000 − minimum wage 10000) × 0,00759        | 75,90    |
// | GvMatrahi     | 20000 − 2800                                  | 17200    |
// | GelirVergisi  | 15 % of 17200 − 15 % of the minimum wage's    | 1305     |
// |               | own base 10000 − 14 % − 1 % = 8500 (no refund) |          |
// | HakToplami    | 20000 + 4100                                  | 24100    |
// | KesToplami    | 75,90 + 1305 + 2800 + 4100                    | 8280,90  |
// | NetOdenen     | 24100 − 8280,90                               | 15819,10 |
TEST_P(CliTest, DrivesAWholePayrollMonthWithoutADisplay) {
    // "open" alone prepares the institution's databases, which no earlier command in this test has
    // done.
    const CliRun open = cli({QStringLiteral("open")});
    ASSERT_EQ(open.code, 0) << open.err.toStdString();
    EXPECT_TRUE(institutionExists());

    write(file(QStringLiteral("Person.csv")), personFile());
    const CliRun imp = cli({QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"),
                            file(QStringLiteral("Person.csv"))});
    ASSERT_EQ(imp.code, 0) << imp.err.toStdString();

    const QByteArray params = parameterFile();
    ASSERT_FALSE(params.isEmpty());
    write(file(QStringLiteral("2024.val")), params);
    const CliRun pimp = cli({QStringLiteral("params-import"), file(QStringLiteral("2024.val"))});
    ASSERT_EQ(pimp.code, 0) << pimp.err.toStdString();

    const CliRun settings = cli({QStringLiteral("settings")});
    ASSERT_EQ(settings.code, 0) << settings.err.toStdString();
    // Settings print one "Key=value" line per setting. Comparing the lines with a sorted copy
    // checks that the output comes out ordered by key.
    const QStringList lines = settings.out.split('\n', Qt::SkipEmptyParts);
    QStringList sorted = lines;
    sorted.sort();
    EXPECT_EQ(lines, sorted);
    // Settings use their own key names and decimal points, e.g. "Aylık Katsayı=0,5" in the file
    // becomes "AylikKatsayi=0.5". DamgaVergisiOrani is not one of the values parameterFile
    // replaces.
    for (const QString &expected :
         {QStringLiteral("AylikKatsayi=0.5"), QStringLiteral("SigAltSinir=10000"), QStringLiteral("SigUstSinir=75000"),
          QStringLiteral("DamgaVergisiOrani=0.00759"), QStringLiteral("VergiDilimSiniri1=110000"),
          QStringLiteral("KurumunAdi=Deneme Okulu")})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << settings.out.toStdString();

    // The stored set goes back out as the parameter text.
    const CliRun pexp = cli({QStringLiteral("params-export"), file(QStringLiteral("geri.val"))});
    ASSERT_EQ(pexp.code, 0) << pexp.err.toStdString();
    EXPECT_TRUE(
        QString::fromUtf8(read(file(QStringLiteral("geri.val")))).contains(QStringLiteral("Aylık Katsayı=0,5")));

    // Of the three persons, only records 1 and 2 are listed and selected for the monthly kind.
    const CliRun sel = cli({QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylik")});
    ASSERT_EQ(sel.code, 0) << sel.err.toStdString();
    EXPECT_TRUE(sel.out.contains(QStringLiteral("2 kişi listelendi, 2 kişi seçildi"))) << sel.out.toStdString();

    const CliRun calc = cli({QStringLiteral("calc")});
    ASSERT_EQ(calc.code, 0) << calc.err.toStdString();
    // Each of the two civil servants nets 15819,10 by the table above, so the total is 2 ×
    // 15819,10 = 31638,20, printed with a decimal point.
    EXPECT_EQ(calc.out, QStringLiteral("2 kişi, 2 satır, NetOdenen toplamı 31638.20\n"));

    // A trial list is calculated into the trial ledger and leaves the stored selection alone.
    const CliRun trialSel = cli({QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("aylik"),
                                 QStringLiteral("--first"), QStringLiteral("2"), QStringLiteral("--trial")});
    ASSERT_EQ(trialSel.code, 0) << trialSel.err.toStdString();
    const CliRun trialCalc = cli({QStringLiteral("calc"), QStringLiteral("--trial")});
    ASSERT_EQ(trialCalc.code, 0) << trialCalc.err.toStdString();
    EXPECT_EQ(trialCalc.out, QStringLiteral("1 kişi, 1 satır, NetOdenen toplamı 15819.10\n"));
    {
        // The trial ledger xDefter holds exactly one row, for record 2.
        QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT KayitNo FROM \"xDefter\""));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
        EXPECT_FALSE(q.next());
    }
    yearDb().Close();

    // The stored selection's payroll as a PDF, read back as text.
    const QString pdf = file(QStringLiteral("bordro.pdf"));
    // Forces the Qt platform plugin that needs an X display while DISPLAY is empty. The report
    // must still succeed, so writing it cannot depend on the platform settings it inherits.
    const CliRun report = cli({QStringLiteral("report"), QStringLiteral("3"), QStringLiteral("--out"), pdf}, {},
                              {QStringLiteral("DISPLAY="), QStringLiteral("QT_QPA_PLATFORM=xcb")});
    ASSERT_EQ(report.code, 0) << report.err.toStdString();
    {
        QProcess p;
        // pdftotext with "-" writes the extracted text to standard output. -layout keeps the
        // columns on their lines, so "Genel Toplam" and the total can match on one line.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("Ayşe Nur Yılmaz"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("AYLIK ÜCRET BORDROSU"))) << text.toStdString();
        // The PDF shows the total in Turkish form, with a dot between thousands and a comma for
        // decimals: 31638,20 becomes 31.638,20.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Genel Toplam.*31\\.638,20")).match(text).hasMatch())
            << text.toStdString();
    }
    // The same payroll as the other forms: the CSV in the Turkish code page.
    for (const char *ext : {"xlsx", "csv", "html"}) {
        const QString out = file(QStringLiteral("bordro.") + QLatin1String(ext));
        const CliRun run = cli({QStringLiteral("report"), QStringLiteral("3"), QStringLiteral("--out"), out});
        ASSERT_EQ(run.code, 0) << ext << run.err.toStdString();
        ASSERT_TRUE(QFileInfo(out).size() > 0) << ext;
    }
    {
        // The CSV is read as raw bytes and searched for the name in a single-byte Turkish code
        // page. A UTF-8 CSV would not contain these bytes and would fail the check.
        const QByteArray csv = read(file(QStringLiteral("bordro.csv")));
        EXPECT_TRUE(
            csv.contains("Ay\xfe"
                         "e Nur Y\xfdlmaz"))
            << csv.toStdString();
        EXPECT_TRUE(csv.contains("31.638,20")) << csv.toStdString();
        const QString html = QString::fromUtf8(read(file(QStringLiteral("bordro.html"))));
        EXPECT_TRUE(html.contains(QStringLiteral("Ayşe Nur Yılmaz"))) << html.toStdString();
    }
    // An unknown form, and a column that is not in the ledger, run nothing.
    const struct {
        QStringList args;
        const char *message;
    } refused[] = {
        {{QStringLiteral("report"), QStringLiteral("3"), QStringLiteral("--out"), file(QStringLiteral("b.docx"))},
         "biçiminde rapor yazılamaz"},
        {{QStringLiteral("report"), QStringLiteral("21"), QStringLiteral("--out"), file(QStringLiteral("k.pdf")),
          QStringLiteral("--field"), QStringLiteral("Yok\" --")},
         "ücret defterinde bir alan değil"},
        {{QStringLiteral("report"), QStringLiteral("21"), QStringLiteral("--out"), file(QStringLiteral("ad.pdf")),
          QStringLiteral("--field"), QStringLiteral("PerAdi")},
         "\"PerAdi\" bir tutar alanı değil"},
    };
    for (const auto &r : refused) {
        const CliRun run = cli(r.args);
        EXPECT_EQ(run.code, 1) << r.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.message))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(r.args[3]));
    }
    // Report 21 accepts an amount column and a title, and reports one line per ledger row, two
    // here.
    const CliRun field = cli({QStringLiteral("report"), QStringLiteral("21"), QStringLiteral("--out"),
                              file(QStringLiteral("gv.pdf")), QStringLiteral("--field"), QStringLiteral("GelirVergisi"),
                              QStringLiteral("--title"), QStringLiteral("Gelir Vergisi")});
    ASSERT_EQ(field.code, 0) << field.err.toStdString();
    EXPECT_TRUE(field.out.contains(QStringLiteral("2 satır"))) << field.out.toStdString();

    const CliRun exp =
        cli({QStringLiteral("export"), QStringLiteral("Defter"), QStringLiteral("--dir"), files->path()});
    ASSERT_EQ(exp.code, 0) << exp.err.toStdString();
    const QList<DataTransfer::TRecord> rows =
        DataTransfer::ParseRecords(QString::fromUtf8(read(file(QStringLiteral("Velkor~Okul^Defter.csv")))));
    // One header row plus one ledger row for each of the two persons.
    ASSERT_EQ(rows.size(), 3);
    const QStringList header = rows[0].Values;
    const TableDef defter = TableDefinition(QStringLiteral("Defter"));
    // A default THesapAyarlari is passed to TutarYuvarla on both sides, so amounts are compared
    // after that rounding.
    const THesapAyarlari kurus;  // amounts are compared at the kuruş
    // Finds the column's place in the header and parses its text with the Defter column definition
    // and the default format. Expected and stored values both go through TutarYuvarla before
    // EXPECT_DOUBLE_EQ compares them.
    auto amount = [&](int row, const QString &column) {
        const int i = header.indexOf(column);
        QString error;
        const QVariant v = DataTransfer::ParseValue(defter.Columns[defter.IndexOf(column)], rows[row].Values.value(i),
                                                    DataTransfer::TFormat(), &error);
        EXPECT_TRUE(v.isValid()) << column.toStdString() << ": " << error.toStdString();
        return TutarYuvarla(kurus, v.toDouble());
    };
    // Rows 1 and 2 belong to records 1 and 2. Each has month 1 (January) and IslemTipi 2.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rows[row].Values.value(header.indexOf(QStringLiteral("KayitNo"))), QString::number(row));
        EXPECT_EQ(rows[row].Values.value(header.indexOf(QStringLiteral("IslemAyi"))), QStringLiteral("1"));
        EXPECT_EQ(rows[row].Values.value(header.indexOf(QStringLiteral("IslemTipi"))), QStringLiteral("2"));
        const struct {
            const char *column;
            double value;
        } expected[] = {
            {"AylikTutari", 20000}, {"SigKesMatrahi", 20000}, {"SigKesSahis", 2800},  {"SigKesDevlet", 4100},
            {"DamgaVergisi", 75.9}, {"GvMatrahi", 17200},     {"GelirVergisi", 1305}, {"HakToplami", 24100},
            {"KesToplami", 8280.9}, {"NetOdenen", 15819.1},   {"GvIstisnasi", 1275},  {"DvIstisnasi", 75.9},
        };
        for (const auto &e : expected)
            EXPECT_DOUBLE_EQ(amount(row, QString::fromLatin1(e.column)), TutarYuvarla(kurus, e.value)) << e.column;
    }
    // The quoted first name with a space comes out of the ledger whole.
    EXPECT_EQ(rows[1].Values.value(header.indexOf(QStringLiteral("PerAdi"))), QStringLiteral("Ayşe Nur"));

    // Everything the run stored goes out and back in unchanged: a second
    // export of every table writes the same files.
    const QStringList all = DataTransfer::Tables();
    // Creates the folder under the test directory and exports every table into it in one run.
    auto exportAll = [&](const QString &folder) {
        ASSERT_TRUE(QDir().mkpath(file(folder)));
        const CliRun r =
            cli(QStringList{QStringLiteral("export")} + all + QStringList{QStringLiteral("--dir"), file(folder)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    };
    exportAll(QStringLiteral("ilk"));
    // Only the Person file is named with --from. The other tables are taken from the files named
    // after them in the same folder, the same lookup the "Defter.csv" message above shows.
    const CliRun back = cli(QStringList{QStringLiteral("import")} + all +
                            QStringList{QStringLiteral("--from"), file(QStringLiteral("ilk/Velkor~Okul^Person.csv"))});
    ASSERT_EQ(back.code, 0) << back.err.toStdString();
    exportAll(QStringLiteral("ikinci"));
    for (const QString &t : all) {
        SCOPED_TRACE(t.toStdString());
        const QString name = QStringLiteral("/Velkor~Okul^") + t + QStringLiteral(".csv");
        // Byte equality per table: anything an import altered, such as a dropped quote or a
        // reformatted number, would show up as a difference.
        EXPECT_EQ(read(file(QStringLiteral("ikinci")) + name), read(file(QStringLiteral("ilk")) + name));
    }
}

// master-password needs only --home and reads its passwords from standard input. The ini file must
// then hold a hash that verifies against the password, and never the password text itself.
TEST_P(CliTest, MasterPasswordIsSetFromStandardInputAsAHashOnly) {
    const CliRun set = raw({QStringLiteral("--home"), homePath(), QStringLiteral("master-password")}, "Gizli-Şifre1\n");
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    const QString ini = homePath() + QStringLiteral("Velkora.ini");
    const QString hash = ReadSuperPasswordHash(ini);
    EXPECT_TRUE(PasswordHash::Verify(hash, QStringLiteral("Gizli-Şifre1")));
    EXPECT_FALSE(QString::fromUtf8(read(ini)).contains(QStringLiteral("Gizli")));

    // Once set, the current one comes first; a wrong or missing one changes nothing.
    const QStringList home = {QStringLiteral("--home"), homePath(), QStringLiteral("master-password")};
    // Once a master password is set, the first input line is the current one and the second is the
    // new one. An empty line, a wrong current password, and a correct one with no new line after
    // it all fail with code 1 and leave the old hash.
    for (const QByteArray &input : {QByteArray("\n"), QByteArray("Yanlış\nYeni\n"), QByteArray("Gizli-Şifre1\n")}) {
        SCOPED_TRACE(input.toStdString());
        const CliRun refused = raw(home, input);
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("ana şifre"))) << refused.err.toStdString();
        EXPECT_TRUE(PasswordHash::Verify(ReadSuperPasswordHash(ini), QStringLiteral("Gizli-Şifre1")));
    }
    // The current password followed by a new one replaces the hash.
    const CliRun change = raw(home, "Gizli-Şifre1\nYeni-Şifre2\n");
    ASSERT_EQ(change.code, 0) << change.err.toStdString();
    EXPECT_TRUE(PasswordHash::Verify(ReadSuperPasswordHash(ini), QStringLiteral("Yeni-Şifre2")));

    // An empty new password clears the hash altogether.
    const CliRun clear = raw(home, "Yeni-Şifre2\n\n");
    ASSERT_EQ(clear.code, 0) << clear.err.toStdString();
    EXPECT_TRUE(ReadSuperPasswordHash(ini).isEmpty());
    // master-password acts on the home folder only; adding --institution makes it a usage error
    // with code 2.
    EXPECT_EQ(raw({QStringLiteral("--home"), homePath(), QStringLiteral("--institution"), QStringLiteral("Okul"),
                   QStringLiteral("master-password")})
                  .code,
              2);
}

TEST_P(CliTest, CalcFailsWhenItCalculatesNothingItWasAskedTo) {
    // Nothing selected yet: neither list may be guessed.
    for (const auto &[trial, message] : {std::pair{false, QStringLiteral("Kayıtlı bir seçim yok")},
                                         std::pair{true, QStringLiteral("Kayıtlı bir deneme seçimi yok")}}) {
        SCOPED_TRACE(trial);
        const CliRun r = cli(trial ? QStringList{QStringLiteral("calc"), QStringLiteral("--trial")}
                                   : QStringList{QStringLiteral("calc")});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(message)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("Hesaplama yapılmadı"))) << r.err.toStdString();
    }

    write(file(QStringLiteral("Person.csv")), personFile());
    ASSERT_EQ(cli({QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"),
                   file(QStringLiteral("Person.csv"))})
                  .code,
              0);
    write(file(QStringLiteral("2024.val")), parameterFile());
    ASSERT_EQ(cli({QStringLiteral("params-import"), file(QStringLiteral("2024.val"))}).code, 0);

    // A trial selection keeps its own kind, and the main window's stored
    // selection stays as it was (none).
    const CliRun trialSel = cli({QStringLiteral("select"), QStringLiteral("--kind"), QStringLiteral("2"),
                                 QStringLiteral("--first"), QStringLiteral("2"), QStringLiteral("--trial")});
    ASSERT_EQ(trialSel.code, 0) << trialSel.err.toStdString();
    const CliRun trialCalc = cli({QStringLiteral("calc"), QStringLiteral("--trial")});
    EXPECT_EQ(trialCalc.code, 0) << trialCalc.err.toStdString();
    EXPECT_EQ(trialCalc.out, QStringLiteral("1 kişi, 1 satır, NetOdenen toplamı 15819.10\n"));
    EXPECT_TRUE(trialCalc.err.isEmpty()) << trialCalc.err.toStdString();
    {
        // Ranges stays empty after the trial select; this is how the test sees that the stored
        // selection is still none. The plain calc below fails for the same reason.
        QSqlQuery q = yearDb().Exec(QStringLiteral("SELECT COUNT(*) FROM \"Ranges\""));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    yearDb().Close();
    EXPECT_EQ(cli({QStringLiteral("calc")}).code, 1);

    // Selections that calculate nothing: a kind this command does not run,
    // and a range without anybody in it.
    struct Case {
        QStringList select;
        QString message;
    } cases[] = {
        {{QStringLiteral("--kind"), QStringLiteral("0")}, QStringLiteral("\"Vergi İadesi\" bu komutla hesaplanmaz")},
        {{QStringLiteral("--kind"), QStringLiteral("2"), QStringLiteral("--post"), QStringLiteral("5")},
         QStringLiteral("hesaplanacak kişi yok")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.select.join(' ').toStdString());
        for (const bool trial : {false, true}) {
            const QStringList flag = trial ? QStringList{QStringLiteral("--trial")} : QStringList{};
            ASSERT_EQ(cli(QStringList{QStringLiteral("select")} + c.select + flag).code, 0);
            const CliRun r = cli(QStringList{QStringLiteral("calc")} + flag);
            EXPECT_EQ(r.code, 1) << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
            // QString::contains is case-sensitive by default. These refusals must use the
            // lower-case "hesaplama yapılmadı", unlike the capitalized form required above for a
            // missing selection.
            EXPECT_TRUE(r.err.contains(QStringLiteral("hesaplama yapılmadı"))) << r.err.toStdString();
        }
    }
}

// The first open prepares the databases, so the second one meets objects that already exist. It
// must still print its normal output and leave standard error empty.
TEST_P(CliTest, PreparingAgainWritesNothingToStandardError) {
    ASSERT_EQ(cli({QStringLiteral("open")}).code, 0);
    // On PostgreSQL every "IF NOT EXISTS" of an existing object used to leave a NOTICE line.
    const CliRun again = cli({QStringLiteral("open")});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
    EXPECT_FALSE(again.out.isEmpty());
}

// Once a password file has a user, every command must log in first. The user name and password are
// read from standard input, or taken from VELKORA_USER and VELKORA_PASSWORD.
TEST_P(CliTest, AsksForALoginWhenUsersExist) {
    // The master password is set before any user exists. The last case uses it as a password for
    // an account that is not in the file.
    ASSERT_EQ(raw({QStringLiteral("--home"), homePath(), QStringLiteral("master-password")}, "Ana-Şifre\n").code, 0);
    write(homePath() + QStringLiteral("Velkora.pwd"),
          ("[]\r\nAyşe=" + PasswordHash::Make(QStringLiteral("bir"))).toUtf8() + "\r\n");
    // Cases in order: no input, a name with no password, a wrong password, an unknown user, a
    // wrong password from the environment, a correct login from standard input, one from the
    // environment, and the master password for the unknown user "Veli".
    struct Case {
        QByteArray input;
        QStringList env;
        int code;
        QString message;
    } cases[] = {
        {{}, {}, 1, QStringLiteral("Kullanıcı girişi gerekli")},
        {"Ayşe\n", {}, 1, QStringLiteral("Kullanıcı girişi gerekli")},
        {"Ayşe\nyanlış\n", {}, 1, QStringLiteral("Kullanıcı adı ya da şifre yanlış: Ayşe")},
        {"Veli\nbir\n", {}, 1, QStringLiteral("Kullanıcı adı ya da şifre yanlış: Veli")},
        {{},
         {QStringLiteral("VELKORA_USER=Ayşe"), QStringLiteral("VELKORA_PASSWORD=iki")},
         1,
         QStringLiteral("şifre yanlış")},
        {"Ayşe\nbir\n", {}, 0, {}},
        {{}, {QStringLiteral("VELKORA_USER=Ayşe"), QStringLiteral("VELKORA_PASSWORD=bir")}, 0, {}},
        // The master password opens every account, as in the main window.
        {"Veli\nAna-Şifre\n", {}, 0, {}},
    };
    // No case before the first success may create the institution. Every case after it sees it
    // created, so the expected state is "any code 0 so far".
    bool opened = false;  // a refused login prepares nothing
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString() + c.env.join(' ').toStdString());
        const CliRun r = cli({QStringLiteral("open")}, c.input, c.env);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        opened = opened || c.code == 0;
        EXPECT_EQ(institutionExists(), opened);
    }

    // An unreadable password file is no empty one.
    QFile::remove(homePath() + QStringLiteral("Velkora.pwd"));
    ASSERT_TRUE(QDir().mkpath(homePath() + QStringLiteral("Velkora.pwd")));
    const CliRun unreadable = cli({QStringLiteral("open")}, "Ayşe\nbir\n");
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_TRUE(unreadable.err.contains(QStringLiteral("Şifre dosyası okunamadı"))) << unreadable.err.toStdString();

    // Without a master password, only a user may set one.
    QDir(homePath() + QStringLiteral("Velkora.pwd")).removeRecursively();
    // The user file is written again after the directory is removed, so that the next step clears
    // the master password while a user exists.
    write(homePath() + QStringLiteral("Velkora.pwd"),
          ("[]\r\nAyşe=" + PasswordHash::Make(QStringLiteral("bir"))).toUtf8() + "\r\n");
    const QStringList master = {QStringLiteral("--home"), homePath(), QStringLiteral("master-password")};
    // The current master password followed by an empty line clears it. After that, with a user on
    // file, setting a new one first needs that user's login.
    ASSERT_EQ(raw(master, "Ana-Şifre\n\n").code, 0);
    // A single line is not a complete user login, so nothing is set.
    EXPECT_EQ(raw(master, "Herkes\n").code, 1);
    EXPECT_TRUE(ReadSuperPasswordHash(homePath() + QStringLiteral("Velkora.ini")).isEmpty());
    // User name, password, then the new master password.
    EXPECT_EQ(raw(master, "Ayşe\nbir\nYeni\n").code, 0);
    EXPECT_TRUE(PasswordHash::Verify(ReadSuperPasswordHash(homePath() + QStringLiteral("Velkora.ini")),
                                     QStringLiteral("Yeni")));
}

// After a master password, an import, a parameter import and two exports, nothing under the home
// folder may carry any group or other permission bit.
TEST_P(CliTest, HomeFilesAreForTheirOwnerOnly) {
#ifndef Q_OS_UNIX
    // GTEST_SKIP only ends the test when it is reached, so the skip has to come before any work in
    // the test.
    GTEST_SKIP() << "no Unix file modes";
#endif
    // Files that existed before, with the modes of an older version, keep working.
    write(homePath() + QStringLiteral("Velkora.ini"), "[Program]\r\n");
    // The ini file starts out readable by group and others. The run must still accept it, and the
    // walk below then requires those bits to be gone.
    QFile::setPermissions(homePath() + QStringLiteral("Velkora.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                          QFileDevice::ReadGroup |
                                                                          QFileDevice::ReadOther);
    ASSERT_EQ(raw({QStringLiteral("--home"), homePath(), QStringLiteral("master-password")}, "Ana\n").code, 0);
    write(file(QStringLiteral("Person.csv")), personFile());
    ASSERT_EQ(cli({QStringLiteral("import"), QStringLiteral("Person"), QStringLiteral("--from"),
                   file(QStringLiteral("Person.csv"))})
                  .code,
              0);
    write(file(QStringLiteral("2024.val")), parameterFile());
    ASSERT_EQ(cli({QStringLiteral("params-import"), file(QStringLiteral("2024.val"))}).code, 0);
    const QString out = homePath() + QStringLiteral("Disari");
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(cli({QStringLiteral("export"), QStringLiteral("Person"), QStringLiteral("--dir"), out}).code, 0);
    ASSERT_EQ(cli({QStringLiteral("params-export"), out + QStringLiteral("/2024.val")}).code, 0);

    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QStringList seen;
    // Walks every entry under the home folder, hidden ones and those in subfolders included,
    // without "." and "..".
    QDirIterator it(homePath(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // Only the Disari folder itself is exempt, as the test created it. The files the CLI wrote
        // into it are still checked.
        if (fi.absoluteFilePath() == out) continue;  // made by the test
        seen << fi.fileName();
        EXPECT_EQ(fi.permissions() & others, QFileDevice::Permissions()) << fi.absoluteFilePath().toStdString();
    }
    // Guards against a walk that passes only because it saw nothing: the ini file, PrgData and
    // both exported files must each have been visited.
    for (const QString &expected : {QStringLiteral("Velkora.ini"), QStringLiteral("PrgData"),
                                    QStringLiteral("Velkor~Okul^Person.csv"), QStringLiteral("2024.val")})
        EXPECT_TRUE(seen.contains(expected)) << expected.toStdString() << ": " << seen.join(' ').toStdString();
}

// Default records: a file fills the table whole or, with a bad line, not at
// all; exporting writes what importing reads back.
TEST_P(CliTest, DefaultRecordsFromAndToAFile) {
    // Reads the union defaults from the root database, which is opened with an empty name and
    // closed after the query, as "SenKayitNo SendikaAdi" lines in key order.
    auto unions = [this] {
        module->DatabaseCreate(module->DBRootDir, QString());
        QStringList l;
        QSqlQuery q =
            module->DBRootDir.Exec(QStringLiteral("SELECT SenKayitNo, SendikaAdi FROM \"Sendika\" ORDER BY 1"));
        while (q.next()) l << q.value(0).toString() + ' ' + q.value(1).toString();
        module->DBRootDir.Close();
        return l;
    };
    // The column "Bilinmeyen" is not part of the table. The import still succeeds, and its output
    // names the ignored column.
    write(file(QStringLiteral("sen.csv")), "SenKayitNo;SendikaAdi;Bilinmeyen\n3;Eğitim-Bir;x\n8;\"Kamu; Sen\";y\n");
    const CliRun imp = cli({QStringLiteral("defaults"), QStringLiteral("import"), QStringLiteral("Sendika"),
                            file(QStringLiteral("sen.csv"))});
    ASSERT_EQ(imp.code, 0) << imp.err.toStdString();
    EXPECT_TRUE(imp.out.contains(QStringLiteral("2 kayıt aktarıldı."))) << imp.out.toStdString();
    EXPECT_TRUE(imp.out.contains(QStringLiteral("Bilinmeyen"))) << imp.out.toStdString();
    EXPECT_EQ(unions(), (QStringList{"3 Eğitim-Bir", "8 Kamu; Sen"}));

    // The kind is matched without regard to case ("Sendika" and "sendika"). The export starts with
    // the header and quotes a name that contains a semicolon.
    const CliRun exp = cli({QStringLiteral("defaults"), QStringLiteral("export"), QStringLiteral("sendika"),
                            file(QStringLiteral("out.csv"))});
    ASSERT_EQ(exp.code, 0) << exp.err.toStdString();
    const QString written = QString::fromUtf8(read(file(QStringLiteral("out.csv"))));
    EXPECT_TRUE(written.startsWith(QStringLiteral("SenKayitNo;"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\"Kamu; Sen\""))) << written.toStdString();

    // Bad lines are named and nothing changes.
    write(file(QStringLiteral("bad.csv")), "SenKayitNo;SendikaAdi\n5;Yeni\nbeş;Hatalı\n5;Aynı\n");
    const CliRun bad = cli({QStringLiteral("defaults"), QStringLiteral("import"), QStringLiteral("sendika"),
                            file(QStringLiteral("bad.csv"))});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Satır 3"))) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Satır 4"))) << bad.err.toStdString();
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Hiçbir kayıt değiştirilmedi."))) << bad.err.toStdString();
    EXPECT_EQ(unions(), (QStringList{"3 Eğitim-Bir", "8 Kamu; Sen"}));

    // The exported file brings the rows back.
    write(file(QStringLiteral("one.csv")), "SenKayitNo;SendikaAdi\n1;Tek\n");
    ASSERT_EQ(cli({QStringLiteral("defaults"), QStringLiteral("import"), QStringLiteral("sendika"),
                   file(QStringLiteral("one.csv"))})
                  .code,
              0);
    ASSERT_EQ(cli({QStringLiteral("defaults"), QStringLiteral("import"), QStringLiteral("sendika"),
                   file(QStringLiteral("out.csv"))})
                  .code,
              0);
    EXPECT_EQ(unions(), (QStringList{"3 Eğitim-Bir", "8 Kamu; Sen"}));

    // Unknown kinds and missing files are refused before anything is prepared.
    const CliRun kind = cli({QStringLiteral("defaults"), QStringLiteral("import"), QStringLiteral("banka"),
                             file(QStringLiteral("sen.csv"))});
    // An unknown kind is a usage error (2). A known kind with a missing file fails with 1, like
    // the missing files in the first test.
    EXPECT_EQ(kind.code, 2);
    EXPECT_TRUE(kind.err.contains(QStringLiteral("Bilinmeyen varsayılan kayıt türü"))) << kind.err.toStdString();
    const CliRun none = cli({QStringLiteral("defaults"), QStringLiteral("import"), QStringLiteral("nakit"),
                             file(QStringLiteral("yok.csv"))});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("Dosya bulunamadı"))) << none.err.toStdString();
}

// Instantiates the parameterized suite through the project's VELKORA_ON_BOTH_ENGINES macro, which
// supplies the parameters each TEST_P above runs with.
VELKORA_ON_BOTH_ENGINES(CliTest);

}  // namespace
