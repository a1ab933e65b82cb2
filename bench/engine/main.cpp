// Payroll run benchmark: a year database with 10 000 persons (children,
// enforcement and alimony orders, union and pension members, timesheets of
// lesson-paid teachers); times a monthly run, a wage run and a rerun of the
// month on SQLite and, when a test server is given, on PostgreSQL, and the
// floors for the same work: inserting the same ledger rows with one prepared
// statement in one transaction and, on PostgreSQL, the server's COPY of the
// same rows from a file it reads itself.
//
//   bench_engine [persons] [sqlite|pg]   (VELKORA_TEST_PG_HOST/PORT/USER for PostgreSQL)
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <ctime>

#include "../common/BenchYili.h"
#include "../common/CopyTabani.h"
#include "TestEnv.h"
#include "components/Globals.h"
#include "engine/BordroHesapla.h"
#include "engine/Geneller.h"
#include "params/HesapAyarlari.h"
#include "params/ParamSet.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
QTextStream &out = BenchCikti();

QSqlQuery prepare(TEdbDatabase &db, const QString &sql) {
    QSqlQuery q(db.Db());
    if (!q.prepare(sql)) throw EdbError(sql);
    return q;
}
void exec(QSqlQuery &q) {
    if (!q.exec()) throw EdbError(q.lastQuery());
}
QString marks(int n) {
    QStringList l;
    for (int i = 0; i < n; ++i) l << "?";
    return l.join(", ");
}

// Wall and CPU time of this process (the CPU time is steadier on a busy
// machine; for PostgreSQL the server's own work shows only in the wall time).
struct Timer {
    QElapsedTimer wall;
    std::clock_t cpu0 = 0;
    void start() {
        wall.start();
        cpu0 = std::clock();
    }
    double wallS() const { return wall.nsecsElapsed() / 1e9; }
    double cpuS() const { return double(std::clock() - cpu0) / CLOCKS_PER_SEC; }
};
struct Times {
    double wall = 0, cpu = 0;
};

// 70 % paid by the month, 30 % lesson-paid with a timesheet row.
void buildYear(TEdbDatabase &db, int persons) {
    QRandomGenerator rnd(20240131);
    TEdbTransaction tr(db);
    QSqlQuery person = prepare(db,
                               "INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, PerAdi, Soyadi, Unvani, "
                               "SigortaTipi, UcrGosTipi, EkTazTipi, YabDilTipi, EsYrdVar, IssizKesVar, "
                               "SendikaKes, SenKayitNo, BesKes, BesKayitNo, YemekParasi, FiiliGunSayisi, "
                               "GorBasTarihi) VALUES (" +
                                   marks(19) + ")");
    // Child numbers given here: the engine's own numbering looks up the
    // greatest number for every row.
    QSqlQuery child = prepare(db, "INSERT INTO \"Cocuklar\" (SiraNo, KayitNo, DogTarihi, KisiAdi) VALUES (?, ?, ?, ?)");
    int childNo = 0;
    QSqlQuery order = prepare(db,
                              "INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, KesintiTipi, AylikKes, UcretKes, "
                              "Kesilecek) VALUES (?, ?, ?, ?, ?, ?)");
    QSqlQuery sheet = prepare(db,
                              "INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, NormSaati, GeceSaati) "
                              "VALUES (?, ?, ?, ?, ?)");
    QSqlQuery list = prepare(db, "INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (?, ?)");
    static const int monthly[] = {KadroTipiSozMemur, KadroTipiSozPerson, KadroTipiSozIsci, KadroTipiDaimiIsci};
    for (int no = 1; no <= persons; ++no) {
        const bool lesson = rnd.bounded(100) < 30;
        const int kadro = lesson ? (rnd.bounded(2) ? KadroTipiUcrOgrt : KadroTipiUstaOgrt) : monthly[rnd.bounded(4)];
        const bool union_ = rnd.bounded(100) < 30, pension = rnd.bounded(100) < 20;
        const QVariantList v{no,
                             1,
                             kadro,
                             QStringLiteral("Ad%1").arg(no),
                             QStringLiteral("Soyadı%1").arg(no),
                             "Memur",
                             rnd.bounded(100) < 10 ? 1 : 0,
                             rnd.bounded(3),
                             rnd.bounded(3),
                             0,
                             rnd.bounded(2) == 1,
                             kadro >= KadroTipiSozIsci,
                             union_ ? 0.01 : 0.0,
                             union_ ? 1 + rnd.bounded(3) : 0,
                             pension ? 0.03 : 0.0,
                             pension ? 1 + rnd.bounded(2) : 0,
                             rnd.bounded(100) < 20 ? 60.0 : 0.0,
                             20,
                             rnd.bounded(100) < 3 ? QVariant(QDate(2024, 1, 1 + rnd.bounded(28))) : QVariant()};
        for (int i = 0; i < v.size(); ++i) person.bindValue(i, v[i]);
        exec(person);
        for (int c = rnd.bounded(4); c > 0; --c) {
            child.bindValue(0, ++childNo);
            child.bindValue(1, no);
            child.bindValue(2, QDate(2008 + rnd.bounded(16), 1 + rnd.bounded(12), 1 + rnd.bounded(28)));
            child.bindValue(3, "Çocuk");
            exec(child);
        }
        const int r = rnd.bounded(100);
        if (r < 8) {
            const QVariantList o{no, 1, r < 3 ? 1 : 0, 0.25, 0.25, r < 3 ? QVariant() : QVariant(50000.0)};
            for (int i = 0; i < o.size(); ++i) order.bindValue(i, o[i]);
            exec(order);
        }
        if (lesson) {
            const QVariantList s{1, IslemTipiUcret, no, 20 + rnd.bounded(60), rnd.bounded(10)};
            for (int i = 0; i < s.size(); ++i) sheet.bindValue(i, s[i]);
            exec(sheet);
        }
        list.bindValue(0, no);
        list.bindValue(1, true);
        exec(list);
    }
    tr.Commit();
    SyncIdentity(db, "Cocuklar");
}

// Inserting the rows a run wrote, with one prepared statement in one
// transaction, into the trial ledger: the least any run could take.
Times floorSeconds(TEdbDatabase &db, int islemTipi, int *rows) {
    QList<QVariantList> data;
    QSqlQuery q = db.Exec("SELECT * FROM \"Defter\" WHERE IslemAyi = ? AND IslemTipi = ?", {1, islemTipi});
    const int n = q.record().count();
    while (q.next()) {
        QVariantList v;
        for (int i = 0; i < n; ++i) v << q.value(i);
        data << v;
    }
    q.finish();
    *rows = data.size();
    db.Exec("DELETE FROM \"xDefter\"");
    const QStringList cols = TableDefinition("Defter").ColumnNames();
    Timer t;
    t.start();
    {
        TEdbTransaction tr(db);
        QSqlQuery ins =
            prepare(db, "INSERT INTO \"xDefter\" (" + cols.join(", ") + ") VALUES (" + marks(cols.size()) + ")");
        for (const QVariantList &v : data) {
            for (int i = 0; i < v.size(); ++i) ins.bindValue(i, v[i]);
            exec(ins);
        }
        tr.Commit();
    }
    return {t.wallS(), t.cpuS()};
}

// The same rows as the statement floor, by the server's own COPY.
double copyFloor(TEdbDatabase &db, int islemTipi) {
    return SunucuCopySuresi(db, "Defter", "SELECT * FROM \"Defter\" WHERE IslemAyi = ? AND IslemTipi = ?",
                            {1, islemTipi}, "xDefter");
}

// Every row the run stores, each table by the server's own COPY: the ledger
// rows as above, the selection's tax base, refund and enforcement rows, and
// what the run keeps for its undo (the persons and the rows it replaced).
double allRowsCopyFloor(TEdbDatabase &db, double ledger) {
    const QString secim = QStringLiteral(" WHERE KayitNo IN (SELECT KayitNo FROM \"ListeSor\" WHERE Selected = TRUE)");
    QSqlQuery q = db.Exec("SELECT MAX(GunlukNo) FROM \"CalismaGunlugu\"");
    q.next();
    const QString gunluk = QStringLiteral(" WHERE GunlukNo = ") + QString::number(q.value(0).toInt());
    q.finish();
    double toplam = ledger;
    const QStringList tablolar{"Matrah",       "VergiIade",    "IcraKes",         "GeriAlKisi",
                               "GeriAlDefter", "GeriAlMatrah", "GeriAlVergiIade", "GeriAlIcraKes"};
    for (const QString &t : tablolar) {
        const QString hedef = QStringLiteral("bench_") + t;
        db.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (LIKE %2 INCLUDING ALL)").arg(Q(hedef), Q(t)));
        const QString kosul = t.startsWith(QLatin1String("GeriAl")) ? gunluk : secim;
        toplam += SunucuCopySuresi(db, t, QStringLiteral("SELECT * FROM ") + Q(t) + kosul, {}, hedef);
    }
    return toplam;
}

void report(const char *what, int persons, int rows, Times run, Times floor, double copyFloor = 0, double allRows = 0) {
    out << QStringLiteral(
               "  %1 %2 persons, %3 rows: %4 s (cpu %5 s), %6 persons/s; "
               "floor %7 s (cpu %8 s); run / floor %9 (cpu %10)")
               .arg(QLatin1String(what), -7)
               .arg(persons, 6)
               .arg(rows, 6)
               .arg(run.wall, 0, 'f', 3)
               .arg(run.cpu, 0, 'f', 3)
               .arg(persons / run.wall, 0, 'f', 0)
               .arg(floor.wall, 0, 'f', 3)
               .arg(floor.cpu, 0, 'f', 3)
               .arg(run.wall / floor.wall, 0, 'f', 2)
               .arg(run.cpu / floor.cpu, 0, 'f', 2);
    if (copyFloor > 0)
        out << QStringLiteral("; COPY floor %1 s; run / COPY floor %2")
                   .arg(copyFloor, 0, 'f', 3)
                   .arg(run.wall / copyFloor, 0, 'f', 2);
    if (allRows > 0)
        out << QStringLiteral("; COPY floor of every row it stores %1 s; run / that floor %2")
                   .arg(allRows, 0, 'f', 3)
                   .arg(run.wall / allRows, 0, 'f', 2);
    out << "\n";
    out.flush();
}

// With VELKORA_BENCH_DOKUM=FILE, every row the runs stored, one line each,
// into FILE.sqlite or FILE.pg: two builds must write the same file to the byte.
void defterDokumu(TEdbDatabase &db, bool server) {
    const QString yol = qEnvironmentVariable("VELKORA_BENCH_DOKUM");
    if (yol.isEmpty()) return;
    QFile f(yol + (server ? ".pg" : ".sqlite"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EdbError(f.fileName());
    QTextStream s(&f);
    for (const char *tablo : {"Defter", "Matrah", "VergiIade", "IcraKes"}) {
        s << "# " << tablo << "\n";
        for (const QString &satir : TabloDokumu(db, QString::fromLatin1(tablo))) s << satir << "\n";
    }
}

void benchEngine(SqlEngine engine, int persons) {
    BenchModulu(engine, [&](TEdbModule &module) {
        Globals::SetIslemTarihi(QDate(2024, 1, 31));
        module.DatabaseCreate(module.DBYearDir, "Okul\\2024");
        CreateYearTables(module.DBYearDir);
        ParamSetGetir().LoadValues(module);
        TEdbDatabase &db = module.DBYearDir;
        const THesapAyarlari &ayar = ParamSetGetir().Ayarlar();
        const QDate tarih = Globals::IslemTarihi.date();

        Timer t;
        t.start();
        buildYear(db, persons);
        out << (engine == SqlEngine::SQLite ? "SQLite" : "PostgreSQL")
            << QStringLiteral(": year database of %1 persons built in %2 s\n").arg(persons).arg(t.wallS(), 0, 'f', 2);

        TListeSinirlari s;
        s.IslemTipi = IslemTipiAylik;
        t.start();
        const HesapSonucu aylik = BordroHesapla(module, ayar, tarih, s);
        const Times tAylik{t.wallS(), t.cpuS()};
        int rows = 0;
        const Times fAylik = floorSeconds(db, IslemTipiAylik, &rows);
        const bool server = engine == SqlEngine::PostgreSQL;
        const double cAylik = server ? copyFloor(db, IslemTipiAylik) : 0;
        report("monthly", persons, aylik.rows, tAylik, fAylik, cAylik, server ? allRowsCopyFloor(db, cAylik) : 0);

        // The wage run on the lesson-paid persons, as the clerk selects them.
        db.Exec("DELETE FROM \"ListeSor\"");
        db.Exec(
            "INSERT INTO \"ListeSor\" (KayitNo, Selected) SELECT KayitNo, TRUE FROM \"Person\" "
            "WHERE KadroTipi IN (2, 3)");
        QSqlQuery c = db.Exec("SELECT COUNT(*) FROM \"ListeSor\"");
        c.next();
        const int lessonPaid = c.value(0).toInt();
        c.finish();
        s.IslemTipi = IslemTipiUcret;
        t.start();
        const HesapSonucu ucret = BordroHesapla(module, ayar, tarih, s);
        const Times tUcret{t.wallS(), t.cpuS()};
        const Times fUcret = floorSeconds(db, IslemTipiUcret, &rows);
        const double cUcret = server ? copyFloor(db, IslemTipiUcret) : 0;
        report("wage", lessonPaid, ucret.rows, tUcret, fUcret, cUcret, server ? allRowsCopyFloor(db, cUcret) : 0);

        db.Exec("DELETE FROM \"ListeSor\"");
        db.Exec("INSERT INTO \"ListeSor\" (KayitNo, Selected) SELECT KayitNo, TRUE FROM \"Person\"");
        s.IslemTipi = IslemTipiAylik;
        t.start();
        const HesapSonucu yeniden = BordroHesapla(module, ayar, tarih, s);
        const Times tYeniden{t.wallS(), t.cpuS()};
        report("rerun", persons, yeniden.rows, tYeniden, fAylik, cAylik, server ? allRowsCopyFloor(db, cAylik) : 0);
        if (yeniden.rows != aylik.rows || yeniden.netToplam != aylik.netToplam)
            out << "  rerun differs from the first run!\n";
        out << QStringLiteral("  monthly net total %1\n").arg(aylik.netToplam, 0, 'f', 2);
        defterDokumu(db, server);
    });
}
}  // namespace

int main(int argc, char **argv) {
    return BenchAna(argc, argv, QStringLiteral(" persons, a monthly run, a wage run and a rerun"), benchEngine);
}
