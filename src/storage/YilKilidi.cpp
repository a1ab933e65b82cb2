/*
 * Two cross-process locks are kept here. TYilKilidi holds one year's database for one operation:
 * with server locks it takes a PostgreSQL advisory lock keyed by the year's name on a connection
 * of its own, and otherwise it locks a ".kilit" file beside the year's database. Either way it
 * then writes a line naming the holder into "YilKilitleri", so that a process that gives up
 * waiting can say who holds the year. The destructor deletes that line and frees the lock.
 * TOlusturmaKilidi serialises database preparation, counting its nesting so that a process never
 * waits for itself.
 */
#include "storage/YilKilidi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <atomic>

#include "storage/EdbModule.h"

QString TYilKilidi::ProgramKullanicisi;

namespace {
// Each lock gets its own named connection, so the session that holds an advisory lock ends only
// when that lock is released; the atomic counter gives names like "YilKilidi-1", "YilKilidi-2".
QString yeniBaglantiAdi(const char *tur) {
    static std::atomic<int> sayac{0};
    return QStringLiteral("%1-%2").arg(QLatin1String(tur)).arg(++sayac);
}

// Does nothing for an empty name, so file-locked holders can call it as well; callers drop their
// own query and database handles first, since Qt expects none in use when a connection is removed.
void baglantiyiKapat(const QString &ad) {
    if (ad.isEmpty() || !QSqlDatabase::contains(ad)) return;
    QSqlDatabase::database(ad, false).close();
    QSqlDatabase::removeDatabase(ad);
}

QString isletimSistemiKullanicisi() {
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) u = qEnvironmentVariable("USERNAME");
    return u.isEmpty() ? QStringLiteral("bilinmiyor") : u;
}

QString sahipBilgisi(const QString &islem) {
    const QString program =
        TYilKilidi::ProgramKullanicisi.isEmpty() ? QStringLiteral("bilinmiyor") : TYilKilidi::ProgramKullanicisi;
    return QStringLiteral(
               "%1 (işletim sistemi kullanıcısı %2, bilgisayar %3, program kullanıcısı %4, süreç %5), "
               "%6 tarihinden beri")
        .arg(islem, isletimSistemiKullanicisi(), QSysInfo::machineHostName(), program)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

// An upsert, so a line left behind by an earlier holder is simply replaced.
void sahibiYaz(QSqlDatabase db, const QString &yil, const QString &bilgi) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("INSERT INTO \"YilKilitleri\" (Yil, Bilgi) VALUES (?, ?) "
                       "ON CONFLICT (Yil) DO UPDATE SET Bilgi = excluded.Bilgi"));
    q.addBindValue(yil);
    q.addBindValue(bilgi);
    if (!q.exec()) throw EdbError(SqlErrorText(q.lastError()));
}

QString sahibiOku(QSqlDatabase db, const QString &yil) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT Bilgi FROM \"YilKilitleri\" WHERE Yil = ?"));
    q.addBindValue(yil);
    if (q.exec() && q.next()) return q.value(0).toString();
    return QStringLiteral("başka bir işlem (kim olduğu okunamadı)");
}

// The wait is shown in seconds with a decimal comma: 5000 ms becomes "5,0".
EdbError beklemeHatasi(const QString &sahip, int ms) {
    return EdbError(QStringLiteral("Bu yıl şu anda kullanımda: %1.\n%2 saniye beklendi; işlem yapılmadı. "
                                   "O işlem bitince yeniden deneyin.")
                        .arg(sahip)
                        .arg(QString::number(ms / 1000.0, 'f', 1).replace('.', ',')));
}

std::unique_ptr<QLockFile> dosyaKilidi(const QString &yol) {
    auto f = std::make_unique<QLockFile>(yol);
    // A long run must keep its lock; a dead holder is found by its process id.
    f->setStaleLockTime(0);
    return f;
}
}  // namespace

// An unset, unreadable or negative variable gives the default of 5000 ms; 0 means a single try.
int TYilKilidi::BeklemeMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VELKORA_KILIT_BEKLEME_MS", &ok);
    return ok && ms >= 0 ? ms : 5000;
}

TYilKilidi::TYilKilidi(TEdbModule &module, const QString &islem) : m_module(module) {
    TEdbDatabase &yil = module.DBYearDir;
    m_yil = yil.DatabaseName();
    if (m_yil.isEmpty()) throw EdbError(QStringLiteral("Yıl veritabanı açık değil."));
    const int bekleme = BeklemeMs();
    if (yil.Dialect().ServerLocks()) {
        m_baglanti = yeniBaglantiAdi("YilKilidi");
        QSqlDatabase db = yil.Dialect().ConnectCatalogue(m_baglanti, module.ProgDir(), module.Settings);
        QElapsedTimer sure;
        sure.start();
        for (;;) {
            QSqlQuery q(db);
            // The try form returns at once rather than blocking, so the loop can poll every 100 ms
            // and stop at the time limit; the lock belongs to the session, not to a transaction.
            q.prepare(QStringLiteral("SELECT pg_try_advisory_lock(%1, hashtext(?))").arg(PgYearLockClass));
            q.addBindValue(m_yil);
            if (!q.exec() || !q.next()) {
                const QString hata = SqlErrorText(q.lastError());
                q = QSqlQuery();
                db = QSqlDatabase();
                baglantiyiKapat(m_baglanti);
                throw EdbError(QStringLiteral("Yıl kilitlenemedi: %1").arg(hata));
            }
            if (q.value(0).toBool()) break;
            if (sure.elapsed() >= bekleme) {
                // The holder is read on the same connection before it is closed, for the error
                // text.
                const QString sahip = sahibiOku(db, m_yil);
                q = QSqlQuery();
                db = QSqlDatabase();
                baglantiyiKapat(m_baglanti);
                throw beklemeHatasi(sahip, bekleme);
            }
            QThread::msleep(100);
        }
        // If the holder line cannot be written, closing the connection gives back the lock that
        // was just taken.
        try {
            sahibiYaz(db, m_yil, sahipBilgisi(islem));
        } catch (...) {
            db = QSqlDatabase();
            baglantiyiKapat(m_baglanti);
            throw;
        }
        return;
    }
    m_dosya = dosyaKilidi(yil.Path() + QStringLiteral(".kilit"));
    // tryLock waits up to the same limit as the server path.
    if (!m_dosya->tryLock(bekleme)) {
        const QString sahip = sahibiOku(module.Catalogue(), m_yil);
        m_dosya.reset();
        throw beklemeHatasi(sahip, bekleme);
    }
    try {
        sahibiYaz(module.Catalogue(), m_yil, sahipBilgisi(islem));
    } catch (...) {
        m_dosya.reset();
        throw;
    }
}

TYilKilidi::~TYilKilidi() {
    try {
        // The holder line is deleted through the connection that took the lock, or through the
        // catalogue when a file lock was used.
        QSqlDatabase db = m_baglanti.isEmpty() ? m_module.Catalogue() : QSqlDatabase::database(m_baglanti, false);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM \"YilKilitleri\" WHERE Yil = ?"));
        q.addBindValue(m_yil);
        q.exec();
    } catch (const EdbError &) {
        // A holder line left behind is overwritten by the next holder.
    }
    // Closing the session frees the advisory lock.
    baglantiyiKapat(m_baglanti);
    m_dosya.reset();
}

namespace {
// A choice made while one is being prepared (a window shown by the
// preparation) must not wait for its own process.
int &olusturmaDerinligi() {
    static int derinlik = 0;
    return derinlik;
}
}  // namespace

TOlusturmaKilidi::TOlusturmaKilidi(TEdbModule &module) {
    // Only the outermost constructor locks; a nested one just raises the depth. Geri lowers it
    // again if kilitle throws, because the destructor does not run for an object whose constructor
    // failed.
    if (olusturmaDerinligi()++ > 0) return;
    struct Geri {
        bool tamam = false;
        ~Geri() {
            if (!tamam) --olusturmaDerinligi();
        }
    } geri;
    kilitle(module);
    geri.tamam = true;
}

void TOlusturmaKilidi::kilitle(TEdbModule &module) {
    if (module.Dialect().ServerLocks()) {
        m_baglanti = yeniBaglantiAdi("OlusturmaKilidi");
        QSqlDatabase db = module.Dialect().ConnectCatalogue(m_baglanti, module.ProgDir(), module.Settings);
        QSqlQuery q(db);
        // The blocking form waits with no time limit until the other process's session lets go.
        if (!q.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(PgOpenLockKey))) {
            const QString hata = SqlErrorText(q.lastError());
            q = QSqlQuery();
            db = QSqlDatabase();
            baglantiyiKapat(m_baglanti);
            throw EdbError(QStringLiteral("Veritabanları hazırlanamadı: %1").arg(hata));
        }
        return;
    }
    m_dosya = dosyaKilidi(module.ProgDir() + QStringLiteral("Velkora.olustur.kilit"));
    if (!m_dosya->tryLock(60000))
        throw EdbError(QStringLiteral("Veritabanları hazırlanamadı: başka bir işlem bir dakikadır hazırlıyor."));
}

TOlusturmaKilidi::~TOlusturmaKilidi() {
    // Runs for nested objects too; their connection name is empty and their file lock null, so
    // only the depth changes.
    --olusturmaDerinligi();
    baglantiyiKapat(m_baglanti);
    m_dosya.reset();
}
