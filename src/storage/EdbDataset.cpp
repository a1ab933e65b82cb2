/*
 * Keeps the rows of one table in memory and edits them through SQL with an optimistic check. Open
 * and Refresh read the rows using the stored filter and order. When a lazy block size is set and
 * the key is a single column, only the keys are read, and load() fetches whole rows in blocks as
 * they are read. Edit, SetValue and Insert work on a pending copy of the row, which Post writes
 * with INSERT or UPDATE. Edit, UPDATE and DELETE find the row by all of its values as first read,
 * so a row changed elsewhere matches nothing and goes to conflict(). Statement errors in Edit,
 * Post and Delete go through fail() to LastError and OnError, while reading and SetValue throw
 * EdbError.
 */
#include "storage/EdbDataset.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <algorithm>
#include <utility>

namespace {
// Stored in LastError on every conflict, whether it is reported through fail() or returned as
// Result::Conflict.
const QString kConflictText =
    QStringLiteral("Kayıt, okunduktan sonra başka bir kullanıcı tarafından değiştirilmiş veya silinmiş.");
}

TEdbDataset::TEdbDataset(TEdbDatabase &db, const QString &tableName)
    : m_db(db), m_table(tableName), m_def(TableDefinition(tableName)) {}

// The table name comes from the definition, so the definition alone decides which table is
// queried.
TEdbDataset::TEdbDataset(TEdbDatabase &db, TableDef definition)
    : m_db(db), m_table(definition.Name), m_def(std::move(definition)) {}

// Only stored; readRows uses the condition and binds at the next Open or Refresh.
void TEdbDataset::SetFilter(const QString &condition, const QVariantMap &binds) {
    m_condition = condition;
    m_binds = binds;
}

// Only stored, like the filter; readRows leaves it out when it is given an extra condition.
void TEdbDataset::SetOrder(const QString &orderBy) { m_order = orderBy; }

// Converts a driver value to the column's type, so that Locate, the bookmark scan and the change
// test in Post compare values of one type whatever the engine returned. Null or invalid input
// gives a null QVariant.
QVariant TEdbDataset::normalize(int col, const QVariant &v) const {
    if (v.isNull() || !v.isValid()) return QVariant();
    switch (m_def.Columns[col].Type) {
    case ColType::Integer:
    case ColType::Smallint: return v.toInt();
    case ColType::Float: return v.toDouble();
    case ColType::Boolean:
        // A text boolean is true only for "true", "t" or "1" in any letter case; any other text is
        // false. Other types go through QVariant::toBool.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().toLower();
            return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1");
        }
        return v.toBool();
    case ColType::Date:
        // Text is cut to its first ten characters before being read as an ISO date, so a value
        // that carries a time after the date still reads as that date.
        return v.typeId() == QMetaType::QDate ? v : QVariant(QDate::fromString(v.toString().left(10), Qt::ISODate));
    case ColType::Blob: return v.toByteArray();
    case ColType::VarChar: return v.toString();
    }
    return v;
}

// Lazy loading needs a block size and a single-column key, because load() fetches rows with "key
// IN (...)". With a composite key or no key, whole rows are read at once.
bool TEdbDataset::lazy() const { return m_lazyBlock > 0 && m_def.PrimaryKey.size() == 1; }

// Fills an unloaded row together with its unloaded neighbours in one query. The block starts half
// a block before the row and is cut at the end without shifting back. With a block of 100 and 500
// rows, row 130 loads rows 80..179, row 10 loads 0..99, and row 480 loads only 430..499.
void TEdbDataset::load(int row) const {
    if (row < 0 || row >= m_rows.size() || m_rows[row].loaded) return;
    const int keyCol = m_def.IndexOf(m_def.PrimaryKey.first());
    const int first = std::max(0, row - m_lazyBlock / 2);
    const int last = std::min(int(m_rows.size()), first + m_lazyBlock) - 1;
    QVariantList keys;
    QStringList marks;
    QHash<QString, int> where;  // key as text → row
    for (int r = first; r <= last; ++r) {
        if (m_rows[r].loaded) continue;
        const QVariant &k = std::as_const(m_rows)[r].key;
        keys << k;
        marks << QStringLiteral("?");
        where.insert(k.toString(), r);
    }
    QSqlQuery q(m_db.Db());
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                            .arg(m_def.ColumnNames().join(QStringLiteral(", ")), Q(m_table), m_def.PrimaryKey.first(),
                                 marks.join(QLatin1Char(',')));
    if (!q.prepare(sql)) throw EdbError(q.lastError().text());
    for (const QVariant &k : keys) q.addBindValue(k);
    if (!q.exec())
        throw EdbError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
    const int n = m_def.Columns.size();
    while (NextChecked(q, QStringLiteral("“%1” tablosu").arg(m_table))) {
        QVariantList values;
        values.reserve(n);
        for (int i = 0; i < n; ++i) values << normalize(i, q.value(i));
        // Fetched rows are matched back to positions by the text of their key; a key that is not
        // in the block is ignored.
        const auto it = where.constFind(values[keyCol].toString());
        if (it == where.constEnd()) continue;
        Row &r = m_rows[*it];
        r.values = values;
        r.original = values;
        r.loaded = true;
    }
    // A row deleted by another connection meanwhile keeps only its key; an
    // edit of it then meets the conflict check.
    for (int r = first; r <= last; ++r) {
        Row &row = m_rows[r];
        if (row.loaded) continue;
        // Such a row becomes all null except its key and is marked loaded, so it is not queried
        // again on every read.
        row.values = QVariantList(n);
        row.values[keyCol] = row.key;
        row.original = row.values;
        row.loaded = true;
    }
}

QList<TEdbDataset::Row> TEdbDataset::readRows(const QString &extraCondition, const QVariantList &extraBinds) {
    // Only the key column is read, and each row starts unloaded, when loading is lazy and no extra
    // condition is given.
    const bool keysOnly = lazy() && extraCondition.isEmpty();
    const int keyCol = keysOnly ? m_def.IndexOf(m_def.PrimaryKey.first()) : -1;
    QString sql =
        QStringLiteral("SELECT %1 FROM %2")
            .arg(keysOnly ? m_def.PrimaryKey.first() : m_def.ColumnNames().join(QStringLiteral(", ")), Q(m_table));
    QStringList conds;
    if (!m_condition.isEmpty()) conds << '(' + m_condition + ')';
    if (!extraCondition.isEmpty()) conds << extraCondition;
    if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    // ORDER BY is added only when there is no extra condition.
    if (!m_order.isEmpty() && extraCondition.isEmpty()) sql += QStringLiteral(" ORDER BY ") + m_order;
    QSqlQuery q(m_db.Db());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw EdbError(q.lastError().text());
    for (auto it = m_binds.begin(); it != m_binds.end(); ++it)
        q.bindValue(it.key().startsWith(':') ? it.key() : ':' + it.key(), it.value());
    for (const QVariant &v : extraBinds) q.addBindValue(v);
    if (!q.exec())
        throw EdbError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
    QList<Row> rows;
    const int n = m_def.Columns.size();
    while (NextChecked(q, QStringLiteral("“%1” tablosu").arg(m_table))) {
        Row r;
        if (keysOnly) {
            r.key = normalize(keyCol, q.value(0));
            r.loaded = false;
            rows << r;
            continue;
        }
        r.values.reserve(n);
        for (int i = 0; i < n; ++i) r.values << normalize(i, q.value(i));
        r.original = r.values;
        rows << r;
    }
    return rows;
}

// Opening during an edit drops the edit without writing it, because the state becomes Browse.
void TEdbDataset::Open() {
    m_rows = readRows(QString(), {});
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_state = State::Browse;
}

void TEdbDataset::Close() {
    m_rows.clear();
    m_cur = -1;
    m_state = State::Inactive;
}

// Re-reads with the current filter and order and keeps the cursor's index, not its record. For
// example, a cursor at index 7 with only 5 rows now read lands on index 4. Any edit in progress is
// dropped without being written.
void TEdbDataset::Refresh() {
    const int keep = m_cur;
    m_state = State::Browse;
    m_rows = readRows(QString(), {});
    m_cur = m_rows.isEmpty() ? -1 : std::clamp(keep, 0, int(m_rows.size()) - 1);
}

void TEdbDataset::First() { m_cur = m_rows.isEmpty() ? -1 : 0; }
// Gives -1 when the list is empty.
void TEdbDataset::Last() { m_cur = int(m_rows.size()) - 1; }
bool TEdbDataset::Next() {
    if (m_cur + 1 >= m_rows.size()) return false;
    ++m_cur;
    return true;
}
bool TEdbDataset::Prior() {
    if (m_cur <= 0) return false;
    --m_cur;
    return true;
}
// A target out of range leaves the cursor where it was.
void TEdbDataset::MoveTo(int row) {
    if (row >= 0 && row < m_rows.size()) m_cur = row;
}

// The value is first converted to the column's type, so the text "5" finds an Integer 5. Searching
// the lazy key column compares keys without loading anything. Any other column loads each row as
// it is checked, so a full search fetches every block. The first match wins, and no match leaves
// the cursor unchanged.
bool TEdbDataset::Locate(const QString &field, const QVariant &value) {
    const int col = m_def.IndexOf(field);
    if (col < 0) return false;
    const QVariant v = normalize(col, value);
    const bool key = lazy() && m_def.PrimaryKey.first() == m_def.Columns[col].Name;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!key) load(i);
        const Row &r = std::as_const(m_rows)[i];
        if ((r.loaded ? r.values[col] : r.key) == v) {
            m_cur = i;
            return true;
        }
    }
    return false;
}

// During Edit or Insert the pending values are returned, so controls show what was typed.
// Otherwise the current row is returned, loaded on demand. ValueAt always reads stored rows, never
// the pending one.
QVariant TEdbDataset::Value(const QString &field) const {
    const int col = m_def.IndexOf(field);
    if (col < 0) return QVariant();
    if (m_state == State::Insert || m_state == State::Edit) return m_pending.values.value(col);
    if (m_cur < 0) return QVariant();
    load(m_cur);
    return std::as_const(m_rows)[m_cur].values[col];
}

QVariant TEdbDataset::ValueAt(int row, const QString &field) const {
    const int col = m_def.IndexOf(field);
    if (col < 0 || row < 0 || row >= m_rows.size()) return QVariant();
    load(row);
    return std::as_const(m_rows)[row].values[col];
}

// From Browse, the first SetValue copies the current row into m_pending and enters Edit on its
// own, without the SELECT COUNT check that Edit() makes. A stale row then shows up only when the
// UPDATE in Post matches nothing.
void TEdbDataset::SetValue(const QString &field, const QVariant &value) {
    const int col = m_def.IndexOf(field);
    if (col < 0) throw EdbError(QStringLiteral("%1 tablosunda %2 alanı yok.").arg(m_table, field));
    if (m_state == State::Browse) {
        if (m_cur < 0) throw EdbError(QStringLiteral("Düzenlenecek kayıt yok."));
        load(m_cur);
        m_pending = m_rows[m_cur];
        m_state = State::Edit;
    }
    m_pending.values[col] = normalize(col, value);
}

// An insert always counts as modified, even one holding only defaults.
bool TEdbDataset::Modified() const {
    if (m_state == State::Insert) return true;
    if (m_state != State::Edit) return false;
    return m_pending.values != m_pending.original;
}

// The original values are appended after any SET values already in binds, so the ? marks of
// "UPDATE ... SET ... WHERE" line up. A null original is matched with IS NULL, because an equality
// never matches null. For example, columns Id and Ad holding 3 and null give "<Id condition> AND
// Ad IS NULL" with a single bind, 3.
QString TEdbDataset::keyCondition(const Row &row, QVariantList &binds) const {
    // Every original value must still be there: this finds the row and tells
    // whether another connection changed it since it was read.
    QStringList parts;
    const TSqlDialect &dialect = m_db.Dialect();
    for (int i = 0; i < m_def.Columns.size(); ++i) {
        const QString &name = m_def.Columns[i].Name;
        if (row.original[i].isNull()) {
            parts << name + QStringLiteral(" IS NULL");
        } else {
            parts << dialect.SameValueCondition(name);
            binds << row.original[i];
        }
    }
    QString cond = parts.join(QStringLiteral(" AND "));
    if (m_def.PrimaryKey.isEmpty()) {
        // Without a key, identical rows are possible: touch only one of them.
        const QString rowId = dialect.RowIdColumn();
        // LIMIT 1 in the subquery makes an UPDATE or DELETE touch a single matching row.
        cond = QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)").arg(rowId, Q(m_table), cond);
    }
    return cond;
}

// Callers get Result::Error, and nothing is thrown.
TEdbDataset::Result TEdbDataset::fail(const QString &msg) {
    m_lastError = msg;
    if (OnError) OnError(msg);
    return Result::Error;
}

// Without a conflict handler, a conflict is reported as an ordinary error and the edit stays open.
// With a handler set, the edit is dropped and the rows are re-read so the current data can be
// shown. Only whether a handler is set is checked here.
TEdbDataset::Result TEdbDataset::conflict() {
    if (!m_conflictHandler) return fail(kConflictText);
    m_lastError = kConflictText;
    Cancel();
    Refresh();
    return Result::Conflict;
}

// Before editing, counts the rows that still hold every original value. Zero means another
// connection changed or deleted the row, so the edit goes to conflict(). A failing query becomes
// Result::Error.
TEdbDataset::Result TEdbDataset::Edit() {
    if (m_state == State::Edit || m_state == State::Insert) return Result::Ok;
    if (m_cur < 0) return fail(QStringLiteral("Düzenlenecek kayıt yok."));
    try {
        load(m_cur);
        QVariantList binds;
        const QString cond = keyCondition(m_rows[m_cur], binds);
        QSqlQuery q = m_db.Exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Q(m_table), cond), binds);
        if (!NextChecked(q, QStringLiteral("“%1” tablosu").arg(m_table)) || q.value(0).toInt() == 0) return conflict();
    } catch (const EdbError &e) {
        return fail(e.Message);
    }
    m_pending = m_rows[m_cur];
    m_state = State::Edit;
    return Result::Ok;
}

// The new row starts from the column defaults, converted from text to each column's type, and its
// originals are all null. The cursor stays on its row, and an edit in progress is dropped without
// being written.
void TEdbDataset::Insert() {
    m_pending = Row();
    for (int i = 0; i < m_def.Columns.size(); ++i) {
        const ColumnDef &c = m_def.Columns[i];
        m_pending.values << (c.Default.isEmpty() ? QVariant() : normalize(i, c.Default));
    }
    m_pending.original = QVariantList(m_def.Columns.size());
    m_state = State::Insert;
}

void TEdbDataset::Cancel() {
    if (m_state == State::Edit || m_state == State::Insert) m_state = State::Browse;
    m_pending = Row();
}

// A thrown statement error leaves the state and m_pending as they were, so the row can be
// corrected and posted again.
TEdbDataset::Result TEdbDataset::Post() {
    if (m_state == State::Browse || m_state == State::Inactive) return Result::Ok;
    try {
        if (m_state == State::Insert) {
            QStringList cols, marks;
            QVariantList binds;
            bool numbered = false;
            for (int i = 0; i < m_def.Columns.size(); ++i) {
                // Null columns are left out so that the database fills in defaults and identity
                // numbers; a null identity column first triggers SyncIdentity.
                if (m_pending.values[i].isNull()) {
                    numbered = numbered || m_def.Columns[i].Identity;
                    continue;
                }
                cols << m_def.Columns[i].Name;
                marks << QStringLiteral("?");
                binds << m_pending.values[i];
            }
            // Rows stored with their own numbers (an import, another
            // installation, plain SQL) leave PostgreSQL's counter behind,
            // and its next number would collide; SQLite takes MAX() + 1.
            if (numbered) m_db.Dialect().SyncIdentity(m_db, m_table);
            // When every column is null, the row is made from defaults alone.
            if (cols.isEmpty())
                m_db.Exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Q(m_table)));
            else
                m_db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(Q(m_table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                          binds);
            // The pending row is kept to find the new row after Refresh, which re-reads with the
            // filter and order. The cursor defaults to the last row and moves to a row with an
            // equal key only when every key value was given. With an identity Id left null, no
            // match is tried, and the last row need not be the new one.
            const Row inserted = m_pending;
            m_state = State::Browse;
            Refresh();
            // Position on the new row when its key is known.
            m_cur = m_rows.isEmpty() ? -1 : int(m_rows.size()) - 1;
            for (int r = 0; r < m_rows.size(); ++r) {
                bool same = !m_def.PrimaryKey.isEmpty();
                for (const QString &k : m_def.PrimaryKey) {
                    const int c = m_def.IndexOf(k);
                    const Row &row = std::as_const(m_rows)[r];
                    if (inserted.values[c].isNull() || (row.loaded ? row.values[c] : row.key) != inserted.values[c])
                        same = false;
                }
                if (same) {
                    m_cur = r;
                    break;
                }
            }
            return Result::Ok;
        }
        // Only columns whose value or nullness changed are written. The nullness test catches
        // values that == calls equal while only one of them is null.
        QStringList sets;
        QVariantList binds;
        for (int i = 0; i < m_def.Columns.size(); ++i) {
            if (m_pending.values[i] == m_pending.original[i] &&
                m_pending.values[i].isNull() == m_pending.original[i].isNull())
                continue;
            sets << m_def.Columns[i].Name + QStringLiteral(" = ?");
            binds << m_pending.values[i];
        }
        // When nothing changed, no statement runs, so no conflict check happens either.
        if (sets.isEmpty()) {
            m_state = State::Browse;
            return Result::Ok;
        }
        const QString cond = keyCondition(m_pending, binds);
        QSqlQuery q = m_db.Exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(Q(m_table), sets.join(QStringLiteral(", ")), cond), binds);
        // No row matched the original values, so it was changed or deleted after it was read.
        if (q.numRowsAffected() == 0) return conflict();
        // The written values become the new originals, so the next check matches what is now
        // stored.
        for (int i = 0; i < m_pending.values.size(); ++i) m_pending.original[i] = m_pending.values[i];
        m_rows[m_cur] = m_pending;
        m_state = State::Browse;
        return Result::Ok;
    } catch (const EdbError &e) {
        return fail(e.Message);
    }
}

// Deleting during an insert only drops the new row. Otherwise any edit is dropped first, and the
// row is found by its values as read, not as edited. A row gone or changed elsewhere goes to
// conflict(). After a delete the cursor keeps its index, or moves to the new last row, or to -1
// when no rows are left.
TEdbDataset::Result TEdbDataset::Delete() {
    if (m_state == State::Insert) {
        Cancel();
        return Result::Ok;
    }
    if (m_cur < 0) return Result::Ok;
    Cancel();
    try {
        load(m_cur);
        QVariantList binds;
        const QString cond = keyCondition(m_rows[m_cur], binds);
        QSqlQuery q = m_db.Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Q(m_table), cond), binds);
        if (q.numRowsAffected() == 0) return conflict();
        m_rows.removeAt(m_cur);
        if (m_cur >= m_rows.size()) m_cur = int(m_rows.size()) - 1;
        return Result::Ok;
    } catch (const EdbError &e) {
        return fail(e.Message);
    }
}
