#include "engine/HesapOkuyucu.h"

#include <sqlite3.h>

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>

#include "storage/EdbModule.h"
#include "storage/EdbTables.h"
#include "storage/SunucuOkuyucu.h"
#include "storage/TopluEkleme.h"

namespace {
sqlite3 *sqliteHandle(const QSqlDatabase &db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}
}  // namespace

// Binds as Qt's SQLite driver does: numbers as numbers, dates and texts as
// text, an empty value as NULL.
static void baglaSqlite(sqlite3_stmt *stmt, int i, const QVariant &v) {
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt, i + 1);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool: rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt, i + 1, v.toDouble()); break;
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) throw EdbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))));
}

static sqlite3_stmt *hazirlaSqlite(sqlite3 *s, const QString &sql) {
    sqlite3_stmt *stmt = nullptr;
    const QByteArray metin = sql.toUtf8();
    if (sqlite3_prepare_v2(s, metin.constData(), int(metin.size()), &stmt, nullptr) != SQLITE_OK)
        throw EdbError(QString::fromUtf8(sqlite3_errmsg(s)));
    return stmt;
}

TOkuyucu::TOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds) {
    if (sqlite3 *s = sqliteHandle(db)) {
        m_stmt = hazirlaSqlite(s, sql);
        for (int i = 0; i < binds.size(); ++i) baglaSqlite(m_stmt, i, binds[i]);
        return;
    }
    if (PGconn *c = PgBaglantisi(db)) {
        TTopluEkleyici::YoldakiniAl(db);  // a batch still on its way answers first
        m_sunucu = std::make_unique<TSunucuOkuyucu>(c, sql, binds);
        return;
    }
    m_q.emplace(db);
    m_q->setForwardOnly(true);
    if (!m_q->prepare(sql)) throw EdbError(m_q->lastError().text());
    for (int i = 0; i < binds.size(); ++i) m_q->bindValue(i, binds[i]);
    if (!m_q->exec()) throw EdbError(m_q->lastError().text());
}

TOkuyucu::~TOkuyucu() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

bool TOkuyucu::next() {
    if (m_sunucu) return m_sunucu->next();
    const QString ne = QStringLiteral("Hesaplama verileri");
    if (!m_stmt) return NextChecked(*m_q, ne);
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw EdbError(FetchErrorText(ne, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)))));
}

QVariant TOkuyucu::value(int i) const {
    if (m_sunucu) return m_sunucu->value(i);
    if (!m_stmt) return m_q->value(i);
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
    default: return QVariant();
    }
}

TYazici::TYazici(QSqlDatabase db, const QString &sql) {
    if (sqlite3 *s = sqliteHandle(db)) {
        m_stmt = hazirlaSqlite(s, sql);
        return;
    }
    m_q.emplace(db);
    if (!m_q->prepare(sql)) throw EdbError(m_q->lastError().text());
}

TYazici::~TYazici() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

void TYazici::bind(int i, const QVariant &v) {
    if (m_stmt)
        baglaSqlite(m_stmt, i, v);
    else
        m_q->bindValue(i, v);
}

void TYazici::exec() {
    if (!m_stmt) {
        if (!m_q->exec()) throw EdbError(m_q->lastError().text());
        return;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString mesaj = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
        sqlite3_reset(m_stmt);
        throw EdbError(mesaj);
    }
    sqlite3_reset(m_stmt);
}

TEkleyici::TEkleyici(TEdbDatabase &db, const QString &tablo, const QStringList &kolonlar)
    : m_sayi(int(kolonlar.size())) {
    const TableDef tanim = TableDefinition(tablo);
    if (db.IsServer()) {
        for (const QString &k : kolonlar) {
            const int i = tanim.IndexOf(k);
            if (i < 0) throw EdbError(QStringLiteral("%1 tablosunda %2 kolonu yok.").arg(tablo, k));
            m_kolonlar << i;
        }
        m_toplu = std::make_unique<TTopluEkleyici>(db, Q(tablo), tanim);
        return;
    }
    QStringList yerler;
    for (int i = 0; i < kolonlar.size(); ++i) yerler << QStringLiteral("?");
    m_yazici.emplace(db.Db(),
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Q(tablo), kolonlar.join(QStringLiteral(", ")), yerler.join(QStringLiteral(", "))));
}

TEkleyici::~TEkleyici() = default;

void TEkleyici::ekle(const QVariant *degerler, int satir) {
    if (m_yazici) {
        try {
            for (int i = 0; i < m_sayi; ++i) m_yazici->bind(i, degerler[i]);
            m_yazici->exec();
        } catch (const EdbError &e) {
            throw TEklemeHatasi(e.Message, satir);
        }
        return;
    }
    if (!m_toplu->Ekle(m_kolonlar, QVariantList(degerler, degerler + m_sayi), satir))
        throw TEklemeHatasi(m_toplu->Hata(), m_toplu->HataSatiri());
}

void TEkleyici::bitir() {
    if (m_toplu && !m_toplu->Bitir()) throw TEklemeHatasi(m_toplu->Hata(), m_toplu->HataSatiri());
}

TGuncelleyici::TGuncelleyici(TEdbDatabase &db, const QString &tablo, const QStringList &kolonlar,
                             const QStringList &anahtar)
    : m_sayi(int(kolonlar.size() + anahtar.size())) {
    if (db.IsServer()) {
        m_toplu = std::make_unique<TTopluGuncelleyici>(db, tablo, kolonlar, anahtar);
        return;
    }
    QStringList kosul;
    for (const QString &a : anahtar) kosul << a + QStringLiteral(" = ?");
    m_yazici.emplace(db.Db(),
                     QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                         .arg(Q(tablo), kolonlar.join(QStringLiteral(" = ?, ")), kosul.join(QStringLiteral(" AND "))));
}

TGuncelleyici::~TGuncelleyici() = default;

void TGuncelleyici::guncelle(const QVariant *degerler, int satir) {
    if (m_yazici) {
        try {
            for (int i = 0; i < m_sayi; ++i) m_yazici->bind(i, degerler[i]);
            m_yazici->exec();
        } catch (const EdbError &e) {
            throw TEklemeHatasi(e.Message, satir);
        }
        return;
    }
    if (!m_toplu->Guncelle(QVariantList(degerler, degerler + m_sayi), satir))
        throw TEklemeHatasi(m_toplu->Hata(), m_toplu->HataSatiri());
}

void TGuncelleyici::bitir() {
    if (m_toplu && !m_toplu->Bitir()) throw TEklemeHatasi(m_toplu->Hata(), m_toplu->HataSatiri());
}
