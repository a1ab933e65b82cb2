#pragma once
// Editable rows of one table, read through a query and written back with
// optimistic checks: a row changed or deleted by another connection since it
// was read is detected on post or delete.
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

class TEdbDataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Result { Ok, Conflict, Error };

    TEdbDataset(TEdbDatabase &db, const QString &tableName);
    // A table the catalogue does not hold in this shape: a work table made
    // with the columns of the caller's choice.
    TEdbDataset(TEdbDatabase &db, TableDef definition);

    // Optional filter (SQL condition with named binds) and ORDER BY text.
    void SetFilter(const QString &condition, const QVariantMap &binds = {});
    void SetOrder(const QString &orderBy);
    // Large tables with a one-column key: Open and Refresh read only the
    // keys in order, and a row's other columns are read with its
    // neighbours, `blok` rows at a time, when first needed.
    void SetLazy(int blok = 100) { m_lazyBlock = blok; }

    void Open();  // throws EdbError
    void Close();
    void Refresh();  // re-reads, keeping the current position where possible
    bool Active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int RecordCount() const { return m_rows.size(); }
    int RecNo() const { return m_cur; }  // 0-based, -1 when empty
    bool IsEmpty() const { return m_rows.isEmpty(); }
    void First();
    void Last();
    bool Next();  // false at the end
    bool Prior();
    void MoveTo(int row);
    bool Locate(const QString &field, const QVariant &value);

    QVariant Value(const QString &field) const;
    // A row's value as read, whatever row is current (null outside the rows).
    QVariant ValueAt(int row, const QString &field) const;
    double Float(const QString &field) const { return Value(field).toDouble(); }
    int Int(const QString &field) const { return Value(field).toInt(); }
    void SetValue(const QString &field, const QVariant &value);  // enters Edit when browsing
    bool Modified() const;

    Result Edit();  // checks that the row is still as it was read
    void Insert();  // new row with column defaults, posted as an INSERT
    Result Post();
    void Cancel();
    Result Delete();

    // The edit-conflict handler: when on, a conflicting post, edit or delete is
    // cancelled, the data re-read and the operation abandoned (Result::Conflict)
    // without calling OnError. Every other error goes to OnError and gives
    // Result::Error.
    void SetOnUpdateError(bool on = true) { m_conflictHandler = on; }
    std::function<void(const QString &message)> OnError;
    QString LastError() const { return m_lastError; }

    const TableDef &Definition() const { return m_def; }
    QString TableName() const { return m_table; }
    TEdbDatabase &Database() const { return m_db; }

private:
    struct Row {
        QVariantList original;
        QVariantList values;
        bool loaded = true;
        QVariant key;  // of an unread row, whose lists are still empty
    };
    bool lazy() const;
    // Reads the columns of `row` and of the unread rows around it.
    void load(int row) const;
    Result fail(const QString &msg);
    Result conflict();
    QString keyCondition(const Row &row, QVariantList &binds) const;
    QVariant normalize(int col, const QVariant &v) const;
    QList<Row> readRows(const QString &extraCondition, const QVariantList &extraBinds);

    TEdbDatabase &m_db;
    QString m_table;
    TableDef m_def;
    QString m_condition;
    QVariantMap m_binds;
    QString m_order;
    mutable QList<Row> m_rows;  // unread rows of a lazy set are filled on access
    int m_cur = -1;
    State m_state = State::Inactive;
    Row m_pending;
    bool m_conflictHandler = false;
    QString m_lastError;
    int m_lazyBlock = 0;
};
