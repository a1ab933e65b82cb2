// Year end and record order benchmark: a year database with 10 000 persons,
// their family, children, enforcement and refund rows and twelve months of
// ledger rows; times the year end and the renumbering in reverse order, on
// SQLite and, when a test server is given, on PostgreSQL. Goals: under 10 s
// each on SQLite and under 30 s on PostgreSQL.
//
//   bench_yearend [persons]     (VELKORA_TEST_PG_HOST/PORT/USER for PostgreSQL)
#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

#include "../common/BenchYili.h"
#include "TestEnv.h"
#include "components/Globals.h"
#include "shell/KayitSirasi.h"
#include "shell/YilSonu.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
// Shared with the common bench helpers, so their report lines and this file's row counts go to one
// stream.
QTextStream &out = BenchCikti();

// Many rows through one prepared statement.
void insertRows(TEdbDatabase &db, const QString &sql, int count, const std::function<QVariantList(int)> &values) {
    // The statement is prepared once and reused. `values(i)` must return exactly as many values as
    // the SQL has placeholders. A failed row throws with the query text.
    QSqlQuery q(db.Db());
    q.prepare(sql);
    for (int i = 0; i < count; ++i) {
        for (const QVariant &v : values(i)) q.addBindValue(v);
        if (!q.exec()) throw EdbError(q.lastQuery());
    }
}

void fillYear(TEdbDatabase &db, int persons) {
    // All tables are filled in one transaction, which commits only after the last insert.
    TEdbTransaction tr(db);
    insertRows(db,
               "INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, SigortaTipi, PerAdi, Soyadi) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               persons, [](int i) {
                   const int no = i + 1;
                   // Every tenth person gets KayitTipi 2. KadroTipi cycles 0–5, SigortaTipi cycles
                   // 0–2, and surnames repeat every 977 persons.
                   return QVariantList{no,     no % 10 == 0 ? 2 : 1,           no % 6,
                                       no % 3, QStringLiteral("Ad%1").arg(no), QStringLiteral("Soyad%1").arg(no % 977)};
               });
    insertRows(db, "INSERT INTO \"Aileler\" (KayitNo, KisiSiraNo, KisiAdi) VALUES (?, 1, 'Eş')", persons,
               [](int i) { return QVariantList{i + 1}; });
    insertRows(db, "INSERT INTO \"Cocuklar\" (SiraNo, KayitNo, DogTarihi, KisiAdi) VALUES (?, ?, ?, 'Çocuk')", persons,
               [](int i) {
                   // Birth dates cycle through 3 000 days starting at 1 January 2015.
                   return QVariantList{i + 1, i + 1, QDate(2015, 1, 1).addDays(i % 3000)};
               });
    insertRows(
        db,
        "INSERT INTO \"IcraKes\" (KayitNo, KesSiraNo, Kesilecek, KesToplam, AylikKes1) VALUES (?, 1, 1000, 300, 50)",
        persons / 5, [](int i) { return QVariantList{5 * i + 1}; });
    insertRows(db, "INSERT INTO \"VergiIade\" (KayitNo, CocukSayisi, Oran1) VALUES (?, 1, 0.6)", persons,
               [](int i) { return QVariantList{i + 1}; });
    insertRows(db, "INSERT INTO \"Matrah\" (KayitNo, AylikMatrahi1) VALUES (?, 1000)", persons,
               [](int i) { return QVariantList{i + 1}; });
    insertRows(db, "INSERT INTO \"Defter\" (IslemAyi, IslemTipi, KayitNo, HesapAyi, NetOdenen) VALUES (?, 2, ?, ?, ?)",
               persons * 12, [persons](int i) {
                   const int ay = i / persons + 1;
                   return QVariantList{ay, i % persons + 1, ay, 1000.0 + i % 100};
               });
    insertRows(db, "INSERT INTO \"ListeSor\" (KayitNo, Selected) VALUES (?, ?)", persons, [](int i) {
        return QVariantList{i + 1, true};
    });
    tr.Commit();
}

void bench(SqlEngine engine, int persons) {
    BenchYili(engine, QStringLiteral("Okul\\2024"), 10000, 30000, [persons](TEdbModule &m, const TAdimRaporu &report) {
        fillYear(m.DBYearDir, persons);
        QElapsedTimer t;
        t.start();
        // The year end targets 31.12.2024. Its result lists row counts per name, which are printed
        // under the timing.
        const YilSonu::TSonuc s =
            YilSonu::YilSonuIslemleri(m, QStringLiteral("Okul"), YilSonu::Hedef(QDate(2024, 12, 31)), false);
        report("year end", t.elapsed());
        for (const auto &r : s.Satirlar) out << "    " << r.first << ": " << r.second << " rows\n";

        KayitSirasi::TSiraListesi liste;
        // The list is read from the year database and sorted before Degistir, so the sort set here
        // decides the new numbers.
        liste.Satirlar = KayitSirasi::ListeOku(m.DBYearDir);
        liste.Sirala(KayitSirasi::KolonNo, true);
        t.restart();
        const KayitSirasi::TSonuc k = KayitSirasi::Degistir(m, liste.Satirlar);
        report("renumbering in reverse order", t.elapsed());
        // Afterwards, the December ledger row of KayitNo 1 must still exist, and the renumbering
        // must report every person. Otherwise the bench throws instead of reporting a partial run.
        QSqlQuery q =
            m.DBYearDir.Exec(QStringLiteral("SELECT NetOdenen FROM \"Defter\" WHERE KayitNo = 1 AND IslemAyi = 12"));
        if (!q.next() || k.Kisi != persons) throw EdbError(QStringLiteral("the renumbering is not whole"));
    });
}
}  // namespace

int main(int argc, char **argv) {
    return BenchAna(argc, argv, QStringLiteral(" persons, 12 months of ledger rows"), bench);
}
