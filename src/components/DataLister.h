#pragma once
// The data list: the record list's window over a data set that the owner
// already has open. Its filter fields filter that data set in place
// (Turkish, case-insensitive prefixes), and the row chosen in the list stays
// current in it when the list closes; the data set's own filter is put back.
// This class is the window's logic; the window is TDataListerDialog.
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "components/DataLinks.h"
#include "components/RecLister.h"

class TDataLister {
public:
    static QString Version() { return QStringLiteral("4.2.4"); }

    QString Title = QStringLiteral("Kayıt Listesi");
    int FormWidth = 360;
    int FormHeight = 420;
    IListDataSet *DataSet = nullptr;
    QList<TListColumn> Columns;
    QString KeyField;
    QVariant KeyValue;

    // When assigned they replace the list's own remembering (a bookmark) and
    // restoring of the current row.
    std::function<QVariant(TDataLister &, IListDataSet &)> OnGetActiveRec;
    std::function<void(TDataLister &, IListDataSet &, const QVariant &)> OnSetActiveRec;

    // A field name also takes the title of the grid column showing it as the
    // caption (the field name when none does); the two filters never name
    // the same field.
    QString Filter1Field() const { return m_field[0]; }
    QString Filter2Field() const { return m_field[1]; }
    void SetFilter1Field(const QString &field) { setField(0, field); }
    void SetFilter2Field(const QString &field) { setField(1, field); }
    // By grid column instead of by name; -1 for none.
    int Filter1FieldIndex() const { return fieldIndex(0); }
    int Filter2FieldIndex() const { return fieldIndex(1); }
    void SetFilter1FieldIndex(int column) { setFieldIndex(0, column); }
    void SetFilter2FieldIndex(int column) { setFieldIndex(1, column); }
    // A caption set after the field replaces the one taken from the column.
    QString Filter1Label() const { return m_label[0]; }
    QString Filter2Label() const { return m_label[1]; }
    void SetFilter1Label(const QString &label) { m_label[0] = label; }
    void SetFilter2Label(const QString &label) { m_label[1] = label; }
    QString Filter1Caption() const { return m_label[0].isEmpty() ? QStringLiteral("?") : m_label[0]; }
    QString Filter2Caption() const { return m_label[1].isEmpty() ? QStringLiteral("?") : m_label[1]; }
    bool Filter1Enabled() const { return !m_field[0].isEmpty(); }
    bool Filter2Enabled() const { return !m_field[1].isEmpty(); }

    QString Filter1Value() const { return m_value[0]; }
    QString Filter2Value() const { return m_value[1]; }
    // Every change re-filters the data set.
    void SetFilter1Value(const QString &text) { setValue(0, text); }
    void SetFilter2Value(const QString &text) { setValue(1, text); }
    // The filter the texts give, empty when neither has text.
    TListFilter CurrentFilter() const;
    QString FilterText() const { return ListFilterText(CurrentFilter()); }

    bool Showing() const { return m_showing; }
    // The data set's filter before the list was shown.
    bool OldFiltered() const { return m_oldFiltered; }
    TListFilter OldFilter() const { return m_oldFilter; }

    // The window's events.
    void Shown();
    void Closed();

private:
    void setField(int which, const QString &field);
    void setFieldIndex(int which, int column);
    int fieldIndex(int which) const;
    void setValue(int which, const QString &text);
    QVariant remember();
    void restore(const QVariant &mark, bool useKey);

    std::weak_ptr<void> m_alive;  // of DataSet as it was when shown
    QString m_field[2];
    QString m_label[2];
    QString m_value[2];
    bool m_showing = false;
    bool m_oldFiltered = false;
    TListFilter m_oldFilter;
};
