// Rows read for a digest: both engines give the same bytes for the same data,
// whatever types their drivers hand back.
#include <sqlite3.h>

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>
#include <cstring>
#include <memory>

#include "storage/EdbModule.h"
#include "storage/EdbTables.h"
#include "storage/SqlDialect.h"

namespace {

// One row's values, each behind a mark of its kind.
class TRowBytes {
public:
    void Clear() { m_b.clear(); }
    const QByteArray &Bytes() const { return m_b; }

    void Null() { m_b.append('\0'); }
    void Integer(qint64 v) { number('i', quint64(v)); }
    void Double(double v) {
        if (v == 0) v = 0;  // -0 and 0 are the same amount
        quint64 n;
        std::memcpy(&n, &v, sizeof n);
        number('f', n);
    }
    void Boolean(bool v) { m_b.append(v ? "b1" : "b0", 2); }
    // Dates as ISO text, whether the engine gives a date or text.
    void Date(const QDate &d) { text('d', d.toString(Qt::ISODate).toLatin1()); }
    void Text(const char *utf8, int size) { text('v', QByteArray::fromRawData(utf8, size)); }
    void Blob(const char *data, int size) { text('l', QByteArray::fromRawData(data, size)); }

private:
    void number(char mark, quint64 n) {
        char d[9];
        d[0] = mark;
        qToLittleEndian(n, d + 1);
        m_b.append(d, sizeof d);
    }
    void text(char mark, const QByteArray &t) {
        char d[5];
        d[0] = mark;
        qToLittleEndian(quint32(t.size()), d + 1);
        m_b.append(d, sizeof d);
        m_b.append(t);
    }
    QByteArray m_b;
};

}  // namespace

void TSqlDialect::ReadRowBytes(TEdbDatabase &db, const QString &sql, const QVariantList &binds,
                               const QList<ColType> &types, const std::function<void(const QByteArray &)> &row) const {
    QSqlQuery q(db.Db());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant &b : binds) q.addBindValue(b);
    if (!ok || !q.exec()) throw EdbError(SqlErrorText(q.lastError()));
    TRowBytes r;
    while (NextChecked(q, QStringLiteral("Özet"))) {
        r.Clear();
        for (int i = 0; i < types.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                r.Null();
                continue;
            }
            switch (types[i]) {
            case ColType::Integer:
            case ColType::Smallint: r.Integer(v.toLongLong()); break;
            case ColType::Float: r.Double(v.toDouble()); break;
            case ColType::Boolean: r.Boolean(v.toBool()); break;
            case ColType::Date: r.Date(v.toDate()); break;
            case ColType::Blob: {
                const QByteArray b = v.toByteArray();
                r.Blob(b.constData(), int(b.size()));
                break;
            }
            case ColType::VarChar: {
                const QByteArray t = v.toString().toUtf8();
                r.Text(t.constData(), int(t.size()));
                break;
            }
            }
        }
        row(r.Bytes());
    }
}

void TSqliteDialect::ReadRowBytes(TEdbDatabase &db, const QString &sql, const QVariantList &binds,
                                  const QList<ColType> &types,
                                  const std::function<void(const QByteArray &)> &row) const {
    const QVariant h = db.Db().driver()->handle();
    sqlite3 *handle =
        h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(h.data()) : nullptr;
    if (!handle) {
        TSqlDialect::ReadRowBytes(db, sql, binds, types, row);
        return;
    }
    auto hata = [handle] {
        return EdbError(QString::fromUtf8(sqlite3_errmsg(handle)), sqlite3_extended_errcode(handle));
    };
    sqlite3_stmt *st = nullptr;
    const QByteArray metin = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, metin.constData(), int(metin.size()), &st, nullptr) != SQLITE_OK) throw hata();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> bitir(st, sqlite3_finalize);
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant &b = binds[i];
        int rc;
        if (b.isNull())
            rc = sqlite3_bind_null(st, i + 1);
        else if (b.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(st, i + 1, b.toDouble());
        else if (b.typeId() == QMetaType::QString) {
            const QByteArray t = b.toString().toUtf8();
            rc = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else
            rc = sqlite3_bind_int64(st, i + 1, b.toLongLong());
        if (rc != SQLITE_OK) throw hata();
    }
    TRowBytes r;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        r.Clear();
        for (int i = 0; i < types.size(); ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                r.Null();
                continue;
            }
            switch (types[i]) {
            case ColType::Integer:
            case ColType::Smallint: r.Integer(sqlite3_column_int64(st, i)); break;
            case ColType::Float: r.Double(sqlite3_column_double(st, i)); break;
            case ColType::Boolean: r.Boolean(sqlite3_column_int64(st, i) != 0); break;
            case ColType::Date: {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                r.Date(QDate::fromString(QString::fromUtf8(t, sqlite3_column_bytes(st, i)), Qt::ISODate));
                break;
            }
            case ColType::Blob:
                r.Blob(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
                break;
            case ColType::VarChar:
                r.Text(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
                break;
            }
        }
        row(r.Bytes());
    }
    if (rc != SQLITE_DONE) throw hata();
}
