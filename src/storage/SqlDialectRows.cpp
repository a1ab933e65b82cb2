// Digests of rows, which the undo of a run compares with those taken at the
// run's end to see whether anything changed since.
#include <sqlite3.h>

#include <QCryptographicHash>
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

// Each row as bytes, every value in one form decided by its declared type
// (null, 64-bit integer, double with -0 as 0, boolean, ISO date, UTF-8 text,
// blob), whatever type the driver hands back; SHA-1 over the rows in key order.
class TRowHash {
public:
    explicit TRowHash(const TableDef &def) {
        for (const ColumnDef &c : def.Columns) m_types << c.Type;
    }
    const QList<ColType> &Types() const { return m_types; }
    TRowBytes &Row() {
        m_row.Clear();
        return m_row;
    }
    void Add() {
        m_hash.addData(m_row.Bytes());
        ++m_rows;
    }
    TSqlDialect::RowDigest Result() const { return {m_rows, QString::fromLatin1(m_hash.result().toHex())}; }

private:
    QList<ColType> m_types;
    TRowBytes m_row;
    QCryptographicHash m_hash{QCryptographicHash::Sha1};
    int m_rows = 0;
};

QString selectSql(const TableDef &def, const QString &where) {
    return QStringLiteral("SELECT %1 FROM %2 WHERE (%3) ORDER BY %4")
        .arg(def.ColumnNames().join(QStringLiteral(", ")), Q(def.Name), where,
             def.PrimaryKey.join(QStringLiteral(", ")));
}

}  // namespace

TSqlDialect::RowDigest TSqlDialect::DigestRows(TEdbDatabase &db, const TableDef &def, const QString &where,
                                               const QVariantList &binds) const {
    QSqlQuery q(db.Db());
    q.setForwardOnly(true);
    bool ok = q.prepare(selectSql(def, where));
    for (const QVariant &b : binds) q.addBindValue(b);
    if (!ok || !q.exec()) throw EdbError(SqlErrorText(q.lastError()));
    TRowHash h(def);
    const QList<ColType> &types = h.Types();
    while (NextChecked(q, QStringLiteral("Özet"))) {
        TRowBytes &r = h.Row();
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
        h.Add();
    }
    return h.Result();
}

TSqlDialect::RowDigest TSqliteDialect::DigestRows(TEdbDatabase &db, const TableDef &def, const QString &where,
                                                  const QVariantList &binds) const {
    const QVariant hv = db.Db().driver()->handle();
    sqlite3 *handle =
        hv.isValid() && qstrcmp(hv.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(hv.data()) : nullptr;
    if (!handle) return TSqlDialect::DigestRows(db, def, where, binds);
    auto hata = [handle] {
        return EdbError(QString::fromUtf8(sqlite3_errmsg(handle)), sqlite3_extended_errcode(handle));
    };
    sqlite3_stmt *st = nullptr;
    const QByteArray metin = selectSql(def, where).toUtf8();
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
    TRowHash h(def);
    const QList<ColType> &types = h.Types();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        TRowBytes &r = h.Row();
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
        h.Add();
    }
    if (rc != SQLITE_DONE) throw hata();
    return h.Result();
}

// The server's digests of typed rows are marked, apart from the md5 of the
// rows' text an earlier version stored.
static const QString kServerDigest = QStringLiteral("h:");

TSqlDialect::RowDigest TPostgresDialect::DigestRows(TEdbDatabase &db, const TableDef &def, const QString &where,
                                                    const QVariantList &binds) const {
    // Hashing the typed row is several times cheaper than its text form.
    // Texts are hashed under "C": the year's own collation ignores case and
    // would hide "ali" becoming "ALİ". The seed keeps a null number apart
    // from 0, and each row hash is mixed once more before the sum, so that
    // two rows changing the same column in opposite directions do not cancel
    // out.
    QStringList columns;
    for (const ColumnDef &c : def.Columns)
        columns << (c.Type == ColType::VarChar ? QStringLiteral("%1 COLLATE \"C\" AS %1").arg(c.Name) : c.Name);
    QSqlQuery q =
        db.Exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(hashint8extended(hash_record_extended(t, 1), 0)), 0) "
                               "FROM (SELECT %1 FROM %2 WHERE (%3)) AS t")
                    .arg(columns.join(QStringLiteral(", ")), Q(def.Name), where),
                binds);
    RowDigest d;
    if (NextChecked(q, QStringLiteral("Özet"))) {
        d.Rows = q.value(0).toInt();
        d.Digest = kServerDigest + q.value(1).toString();
    }
    return d;
}

bool TPostgresDialect::CurrentDigest(const QString &digest) const { return digest.startsWith(kServerDigest); }
