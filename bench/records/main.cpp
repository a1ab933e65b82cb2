// Person selection and personnel window benchmark: a year database with
// 10 000 persons; times the steps a clerk waits for in "Liste Sınırlama"
// (opening the window with its list, showing the companion list, a
// two-letter name filter in the record list, "Hepsi" and saving the list on
// "Tamam") and in "Personel Bilgileri" (opening it, going to a person by
// number, finding by surname prefix, changing and storing a field, deleting
// a person with its dependent rows), on SQLite and, when a test server is
// given, on PostgreSQL. Goals: under 0.3 s a step on SQLite and under 0.5 s
// on PostgreSQL.
//
//   bench_records [persons]     (VELKORA_TEST_PG_HOST/PORT/USER for PostgreSQL)
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "../common/BenchYili.h"
#include "TestEnv.h"
#include "components/Globals.h"
#include "components/ui/ListerDialogs.h"
#include "records/ui/ListeSorKayitListesi.h"
#include "records/ui/fKayitSec.h"
#include "records/ui/fListeSor.h"
#include "records/ui/fPerson.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
QTextStream &out = BenchCikti();

const char *const kAdlar[] = {"Ayşe", "Mehmet", "Işık", "İpek", "Çağrı", "Şule", "Ömer", "Ümit", "Gül", "Ali"};
const char *const kSoyadlar[] = {"Yılmaz", "Kaya", "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın"};

void fillPersons(TEdbDatabase &db, int persons) {
    TEdbTransaction tr(db);
    QSqlQuery q(db.Db());
    q.prepare(
        QStringLiteral("INSERT INTO \"Person\" (KayitNo, KayitTipi, KadroTipi, SigortaTipi, PerAdi, Soyadi) "
                       "VALUES (?, 1, ?, ?, ?, ?)"));
    for (int no = 1; no <= persons; ++no) {
        q.addBindValue(no);
        q.addBindValue(no % 6);
        q.addBindValue(no % 3);
        q.addBindValue(QString::fromUtf8(kAdlar[no % 10]) + QString::number(no % 97));
        q.addBindValue(QString::fromUtf8(kSoyadlar[no % 8]));
        if (!q.exec()) throw EdbError(q.lastQuery());
    }
    tr.Commit();
}

// Every person has a tax-base row and a timesheet of the month; every tenth
// children and a weekly program.
void fillDependents(TEdbDatabase &db, int persons) {
    TEdbTransaction tr(db);
    for (int no = 1; no <= persons; ++no) {
        db.Exec(QStringLiteral("INSERT INTO \"Matrah\" (KayitNo, AylikMatrahi1, ToplamMatrah1) VALUES (?, 1000, 1000)"),
                {no});
        db.Exec(QStringLiteral("INSERT INTO \"EkDers\" (IslemAyi, IslemTipi, KayitNo, KacAylik, Gun15, NormSaati) "
                               "VALUES (1, 4, ?, 1, 4, 4)"),
                {no});
        if (no % 10 != 0) continue;
        db.Exec(
            QStringLiteral("INSERT INTO \"Cocuklar\" (KayitNo, KisiAdi, DogTarihi) VALUES (?, 'Ece', '2016-05-05')"),
            {no});
        db.Exec(QStringLiteral("INSERT INTO \"HafDers\" (KayitNo, Gun2) VALUES (?, 6)"), {no});
    }
    tr.Commit();
}

void benchPerson(TEdbDatabase &db, int persons, const std::function<void(const char *, qint64)> &report) {
    fillDependents(db, persons);
    QElapsedTimer t;
    t.start();
    TPerson w(nullptr, db, QDate(2026, 1, 31), QStringLiteral("Okul"), TPersonListeleri{});
    w.Onayla = [](QWidget *, const QString &) { return true; };
    w.show();
    QApplication::processEvents();
    report("open the personnel window", t.elapsed());

    const int hedef = persons > 1 ? persons - 1 : 1;
    t.restart();
    w.KayitNoEdit()->setFocus();
    w.KayitNoEdit()->setText(QString::number(hedef));
    w.KayitNoEdit()->setModified(true);
    emit w.KayitNoEdit()->editingFinished();
    QApplication::processEvents();
    report("go to a person by number", t.elapsed());
    if (w.Logic().KayitNo() != hedef) throw EdbError(QStringLiteral("the person was not found"));

    t.restart();
    w.KayitArama();
    w.KayitListesi()->Filter2Edit()->setText(QStringLiteral("Şah"));
    QApplication::processEvents();
    report("find by surname prefix in the record list", t.elapsed());
    out << "    " << w.KayitListesi()->Grid()->model()->rowCount() << " persons whose surname begins with \"Şah\"\n";
    w.KayitListesi()->close();

    t.restart();
    auto *borc = qobject_cast<QLineEdit *>(w.Alan(QStringLiteral("KisiBorcu")));
    borc->setFocus();
    borc->setText(QStringLiteral("125,50"));
    borc->setModified(true);
    w.Kaydet();
    QApplication::processEvents();
    report("change a field and store it", t.elapsed());

    t.restart();
    w.KayitSil();
    QApplication::processEvents();
    report("delete a person with its dependent rows", t.elapsed());
    QSqlQuery q = db.Exec(QStringLiteral("SELECT COUNT(*) FROM \"EkDers\" WHERE KayitNo = ?"), {hedef});
    q.next();
    if (q.value(0).toInt() != 0) throw EdbError(QStringLiteral("the dependent rows remain"));
}

void bench(SqlEngine engine, int persons) {
    BenchYili(engine, QStringLiteral("Okul\\2026"), 300, 500, [persons](TEdbModule &m, const TAdimRaporu &report) {
        fillPersons(m.DBYearDir, persons);
        const TListeSinirlari secim{0, 0, 0, ListeTipiKalici, IslemTipiAylik, KadroTipiHepsi, SigortaTipiHepsi};
        QElapsedTimer t;

        t.start();
        TListeSor w(m.DBYearDir, secim, QDate(2026, 1, 31));
        w.BordroHesaplamaIcin();
        w.show();
        QApplication::processEvents();
        report("open the window with its list of all persons", t.elapsed());

        t.restart();
        TKayitSec *k = w.KayitSecWindow();
        k->show();
        QApplication::processEvents();
        k->View()->scrollToBottom();
        k->grab();
        report("show the companion list and scroll to its end", t.elapsed());
        if (k->View()->model()->rowCount() != persons) throw EdbError(QStringLiteral("the list is not whole"));

        t.restart();
        emit k->View()->horizontalHeader()->sectionClicked(1);
        QApplication::processEvents();
        report("sort the companion list by name", t.elapsed());

        // The record list over the same statement, a two-letter filter.
        QTest::mouseDClick(w.IlkKayitEdit(), Qt::LeftButton);
        TListeSorKayitListesi *r = w.KayitListesi();
        t.restart();
        r->Filter1Edit()->setText(QStringLiteral("ış"));
        QApplication::processEvents();
        report("two-letter name filter in the record list", t.elapsed());
        out << "    " << r->Grid()->model()->rowCount() << " persons whose first name begins with \"ış\"\n";
        r->Filter1Edit()->clear();

        t.restart();
        k->HepsiButton()->click();
        QApplication::processEvents();
        report("mark all (\"Hepsi\")", t.elapsed());
        k->accept();

        t.restart();
        w.TamamButton()->click();
        report("save the list and the selection (\"Tamam\")", t.elapsed());
        QSqlQuery q = m.DBYearDir.Exec(QStringLiteral("SELECT COUNT(*) FROM \"ListeSor\" WHERE Selected"));
        q.next();
        if (q.value(0).toInt() != persons) throw EdbError(QStringLiteral("the stored list is not whole"));
        q.finish();
        w.close();
        benchPerson(m.DBYearDir, persons, report);
    });
}
}  // namespace

int main(int argc, char **argv) { return BenchAna(argc, argv, QStringLiteral(" persons"), bench); }
