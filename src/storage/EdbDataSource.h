#pragma once
// The storage's data sets as the component library sees them: the list
// windows and the data-aware controls work on IListDataSet and IFieldLink
// (components/DataLinks.h), which these classes implement.
//
//   TEdbDataset persons(db, "Person");
//   TEdbDataSource source(persons);            // list, filter, field links
//   BindCombo(combo, source.Field("KadroTipi"), KadroAdlari);
//
// Owners that move or re-read the TEdbDataset itself call Changed() so that
// bound controls follow.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "components/DataLinks.h"
#include "storage/EdbDataset.h"

class TEdbDataSource : public IListDataSet {
public:
    explicit TEdbDataSource(TEdbDataset &dataset);

    TEdbDataset &Dataset() { return m_ds; }
    // The owner's own condition (named binds), kept under any list filter.
    void SetBaseFilter(const QString &condition, const QVariantMap &binds = {});
    // A data set that can only be browsed.
    bool ReadOnly = false;

    bool Active() const override { return m_ds.Active(); }
    void Open() override;
    void Close() override;
    int RowCount() const override { return m_ds.RecordCount(); }
    QVariant ValueAt(int row, const QString &field) const override;
    int CurrentRow() const override { return m_ds.RecNo(); }
    void SetCurrentRow(int row) override;
    bool Locate(const QString &field, const QVariant &value, TLocateOptions options = {}) override;
    QVariant Bookmark() const override;
    bool GotoBookmark(const QVariant &bookmark) override;
    bool Filtered() const override { return m_filtered; }
    TListFilter Filter() const override { return m_filter; }
    void SetFilter(const TListFilter &filter, bool filtered) override;

    // Editing through the source tells the bound controls.
    bool CanModify() const;
    TEdbDataset::Result Edit();
    TEdbDataset::Result Post();
    void Cancel();
    void Insert();
    TEdbDataset::Result Delete();
    void Changed() { Notify(TDataChange::Rows); }

    // A link to one field of the current row, for a data-aware control.
    std::unique_ptr<IFieldLink> Field(const QString &name);

private:
    friend class TEdbFieldLink;
    void apply();
    bool leaveEdit();

    TEdbDataset &m_ds;
    QString m_baseCondition;
    QVariantMap m_baseBinds;
    TListFilter m_filter;
    bool m_filtered = false;
};

// A read-only query (any statement, values bound) as a list data set; the
// record list's own data set. Rows are read at Open; a filter is applied to
// the rows read, Turkish and case-insensitive.
class TEdbQueryList : public IListDataSet {
public:
    explicit TEdbQueryList(TEdbDatabase &db) : m_db(db) {}

    void SetSql(const QString &sql, const QVariantMap &binds = {});
    QString Sql() const { return m_sql; }

    bool Active() const override { return m_active; }
    void Open() override;  // throws EdbError
    void Close() override;
    int RowCount() const override { return m_visible.size(); }
    QVariant ValueAt(int row, const QString &field) const override;
    int CurrentRow() const override { return m_cur; }
    void SetCurrentRow(int row) override;
    QVariant Bookmark() const override;
    bool GotoBookmark(const QVariant &bookmark) override;
    bool Filtered() const override { return m_filtered; }
    TListFilter Filter() const override { return m_filter; }
    void SetFilter(const TListFilter &filter, bool filtered) override;

private:
    void refilter();
    int column(const QString &field) const;

    TEdbDatabase &m_db;
    QString m_sql;
    QVariantMap m_binds;
    QHash<QString, int> m_columns;  // lower-case name -> position
    QList<QVariantList> m_rows;
    QList<int> m_visible;  // rows passing the filter
    int m_cur = -1;
    bool m_active = false;
    TListFilter m_filter;
    bool m_filtered = false;
};
