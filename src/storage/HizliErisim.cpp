/*
 * Gives row-by-row reads and prepared, repeated writes for calculation data behind the
 * THizliOkuyucu and THizliYazici interfaces. HizliOkuyucu and HizliYazici pick the dialect from
 * the connection's driver name and let it choose an implementation. SQLite works on the driver's
 * raw sqlite3 handle, a PostgreSQL reader goes through TSunucuOkuyucu on the PGconn, and the
 * remaining cases use a QSqlQuery. Readers prepare, bind and run their query in the constructor
 * and are then driven by next() and value(i). Writers prepare once and then take bind(i, v) and
 * exec() for each row.
 */
#include "storage/HizliErisim.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

#include "storage/EdbModule.h"
#include "storage/SunucuOkuyucu.h"
#include "storage/TopluEkleme.h"

namespace {

// Label handed to the fetch error helpers so that failures name the data being read.
const QString kNe = QStringLiteral("Hesaplama verileri");

// ---------------------------------------------------------------- QSqlQuery

class TSorguOkuyucu final : public THizliOkuyucu {
public:
    // Forward-only because rows are read once in order. Preparation, positional binding and
    // execution all happen here, and any failure throws EdbError.
    TSorguOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds) : m_q(db) {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql)) throw EdbError(m_q.lastError().text());
        for (int i = 0; i < binds.size(); ++i) m_q.bindValue(i, binds[i]);
        if (!m_q.exec()) throw EdbError(m_q.lastError().text());
    }
    bool next() override { return NextChecked(m_q, kNe); }
    QVariant value(int i) const override { return m_q.value(i); }

private:
    QSqlQuery m_q;
};

class TSorguYazici final : public THizliYazici {
public:
    TSorguYazici(QSqlDatabase db, const QString &sql) : m_q(db) {
        if (!m_q.prepare(sql)) throw EdbError(m_q.lastError().text());
    }
    void bind(int i, const QVariant &v) override { m_q.bindValue(i, v); }
    void exec() override {
        if (!m_q.exec()) throw EdbError(m_q.lastError().text());
    }

private:
    QSqlQuery m_q;
};

// ---------------------------------------------------------------- SQLite

sqlite3 *sqliteHandle(const QSqlDatabase &db) {
    // Returns null when the connection has no driver or its handle is not a sqlite3 pointer, which
    // sends the dialect to the QSqlQuery path. The handle stays owned by the driver.
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

// Binds as Qt's SQLite driver does: numbers as numbers, dates and texts as
// text, an empty value as NULL.
void baglaSqlite(sqlite3_stmt *stmt, int i, const QVariant &v) {
    // Callers pass 0-based indexes while SQLite bind slots are 1-based, hence i + 1 below.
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
            // SQLITE_TRANSIENT makes SQLite copy the text, because t is destroyed at the end of
            // this block.
            rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) throw EdbError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt))));
}

sqlite3_stmt *hazirlaSqlite(sqlite3 *s, const QString &sql) {
    sqlite3_stmt *stmt = nullptr;
    const QByteArray metin = sql.toUtf8();
    // Only the first statement in sql is compiled; any text after it is ignored because no tail
    // pointer is taken.
    if (sqlite3_prepare_v2(s, metin.constData(), int(metin.size()), &stmt, nullptr) != SQLITE_OK)
        throw EdbError(QString::fromUtf8(sqlite3_errmsg(s)));
    return stmt;
}

class TSqliteOkuyucu final : public THizliOkuyucu {
public:
    TSqliteOkuyucu(sqlite3 *s, const QString &sql, const QVariantList &binds) : m_stmt(hazirlaSqlite(s, sql)) {
        // If a bind throws, the destructor does not run for this half-built object, so the
        // statement is finalized here before rethrowing.
        try {
            for (int i = 0; i < binds.size(); ++i) baglaSqlite(m_stmt, i, binds[i]);
        } catch (...) {
            sqlite3_finalize(m_stmt);
            throw;
        }
    }
    ~TSqliteOkuyucu() override { sqlite3_finalize(m_stmt); }
    // Not copyable, because each object owns and finalizes exactly one statement.
    TSqliteOkuyucu(const TSqliteOkuyucu &) = delete;
    TSqliteOkuyucu &operator=(const TSqliteOkuyucu &) = delete;

    bool next() override {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw EdbError(FetchErrorText(kNe, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)))));
    }
    // Converts by the stored type of the value in the current row, and a NULL gives an invalid
    // QVariant. Text and blobs are read using their byte count.
    QVariant value(int i) const override {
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

private:
    sqlite3_stmt *m_stmt;
};

class TSqliteYazici final : public THizliYazici {
public:
    TSqliteYazici(sqlite3 *s, const QString &sql) : m_stmt(hazirlaSqlite(s, sql)) {}
    ~TSqliteYazici() override { sqlite3_finalize(m_stmt); }
    TSqliteYazici(const TSqliteYazici &) = delete;
    TSqliteYazici &operator=(const TSqliteYazici &) = delete;

    void bind(int i, const QVariant &v) override { baglaSqlite(m_stmt, i, v); }
    // The message is read before the reset. The statement is reset on both paths so the next row
    // can be stepped, and sqlite3_reset keeps the bound values, so slots not rebound repeat the
    // previous row.
    void exec() override {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const QString mesaj = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
            sqlite3_reset(m_stmt);
            throw EdbError(mesaj);
        }
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3_stmt *m_stmt;
};

// ---------------------------------------------------------------- PostgreSQL

class TPgOkuyucu final : public THizliOkuyucu {
public:
    TPgOkuyucu(PGconn *c, const QString &sql, const QVariantList &binds) : m_sunucu(c, sql, binds) {}
    bool next() override { return m_sunucu.next(); }
    QVariant value(int i) const override { return m_sunucu.value(i); }

private:
    TSunucuOkuyucu m_sunucu;
};

const TSqlDialect &dialectOf(const QSqlDatabase &db) {
    // Any driver other than QPSQL is treated as SQLite.
    return SqlDialectFor(db.driverName() == QLatin1String("QPSQL") ? SqlEngine::PostgreSQL : SqlEngine::SQLite);
}

}  // namespace

std::unique_ptr<THizliOkuyucu> SorguOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds) {
    return std::make_unique<TSorguOkuyucu>(db, sql, binds);
}

std::unique_ptr<THizliYazici> SorguYazici(QSqlDatabase db, const QString &sql) {
    return std::make_unique<TSorguYazici>(db, sql);
}

std::unique_ptr<THizliOkuyucu> HizliOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds) {
    return dialectOf(db).FastReader(db, sql, binds);
}

std::unique_ptr<THizliYazici> HizliYazici(QSqlDatabase db, const QString &sql) {
    return dialectOf(db).FastWriter(db, sql);
}

std::unique_ptr<THizliOkuyucu> TSqliteDialect::FastReader(QSqlDatabase db, const QString &sql,
                                                          const QVariantList &binds) const {
    // Falls back to QSqlQuery when no raw handle is available.
    if (sqlite3 *s = sqliteHandle(db)) return std::make_unique<TSqliteOkuyucu>(s, sql, binds);
    return SorguOkuyucu(db, sql, binds);
}

std::unique_ptr<THizliYazici> TSqliteDialect::FastWriter(QSqlDatabase db, const QString &sql) const {
    if (sqlite3 *s = sqliteHandle(db)) return std::make_unique<TSqliteYazici>(s, sql);
    return SorguYazici(db, sql);
}

std::unique_ptr<THizliOkuyucu> TPostgresDialect::FastReader(QSqlDatabase db, const QString &sql,
                                                            const QVariantList &binds) const {
    // Without a native connection it falls back to a QSqlQuery reader.
    if (PGconn *c = PgBaglantisi(db)) {
        TTopluEkleyici::YoldakiniAl(db);  // a batch still on its way answers first
        return std::make_unique<TPgOkuyucu>(c, sql, binds);
    }
    return SorguOkuyucu(db, sql, binds);
}

// Rows are written in batches on a server (BatchesRows); a single statement
// goes through the driver.
std::unique_ptr<THizliYazici> TPostgresDialect::FastWriter(QSqlDatabase db, const QString &sql) const {
    return SorguYazici(db, sql);
}
