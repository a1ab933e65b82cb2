/*
 * Filters the owner's open data set in place by up to two case-insensitive prefix filters while
 * the list window is shown, and gives the data set its earlier filter back when the window closes.
 * Shown saves the old filter, applies CurrentFilter and finds the row again, first by
 * KeyField/KeyValue; setValue re-filters only between Shown and Closed. The current row is
 * remembered by bookmark unless OnGetActiveRec/OnSetActiveRec are set. Closed checks the weak
 * token m_alive so that it leaves a freed data set alone.
 */
#include "components/DataLister.h"

void TDataLister::setField(int which, const QString &field) {
    m_field[which] = field;
    m_label[which].clear();
    if (!field.isEmpty()) {
        // The caption starts as the field name, and the title of the first column with that field
        // name (compared case-insensitively) replaces it.
        m_label[which] = field;
        for (const TListColumn &c : Columns)
            if (c.FieldName.compare(field, Qt::CaseInsensitive) == 0) {
                m_label[which] = c.Title;
                break;
            }
    }
    const int other = 1 - which;
    // which is 0 or 1, so other is the remaining filter. Picking the field the other filter
    // already holds empties that filter's field, caption and text.
    if (!field.isEmpty() && m_field[other].compare(field, Qt::CaseInsensitive) == 0) {
        m_field[other].clear();
        m_label[other].clear();
        m_value[other].clear();
    }
}

void TDataLister::setFieldIndex(int which, int column) {
    if (column < 0 || column >= Columns.size()) {
        setField(which, QString());
        return;
    }
    setField(which, Columns[column].FieldName);
    // setField took the first column with that field name; this uses the title of the exact column
    // chosen.
    m_label[which] = Columns[column].Title;
}

int TDataLister::fieldIndex(int which) const {
    if (m_field[which].isEmpty()) return -1;
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].FieldName.compare(m_field[which], Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TListFilter TDataLister::CurrentFilter() const {
    TListFilter f;
    for (int i = 0; i < 2; ++i)
        if (!m_field[i].isEmpty() && !m_value[i].isEmpty()) f << TPrefixFilter{m_field[i], m_value[i]};
    return f;
}

void TDataLister::setValue(int which, const QString &text) {
    // The same text again returns early, so the data set is not filtered a second time.
    if (m_value[which] == text) return;
    m_value[which] = text;
    if (m_showing && DataSet) DataSet->SetFilter(CurrentFilter(), true);
}

QVariant TDataLister::remember() {
    if (OnGetActiveRec) return OnGetActiveRec(*this, *DataSet);
    return DataSet->Bookmark();
}

void TDataLister::restore(const QVariant &mark, bool useKey) {
    if (OnSetActiveRec) {
        OnSetActiveRec(*this, *DataSet, mark);
        return;
    }
    // The key is located first; the bookmark is used when the key is empty, null or not found.
    if (useKey && !KeyField.isEmpty() && !KeyValue.isNull() && KeyValue.isValid() &&
        DataSet->Locate(KeyField, KeyValue))
        return;
    DataSet->GotoBookmark(mark);
}

void TDataLister::Shown() {
    if (!DataSet) return;
    m_showing = true;
    m_alive = DataSet->AliveToken();
    const bool open = DataSet->Active();
    // The row is taken before the filter changes, because re-filtering can move the current
    // record.
    const QVariant mark = open ? remember() : QVariant();
    m_oldFiltered = DataSet->Filtered();
    m_oldFilter = DataSet->Filter();
    DataSet->SetFilter(CurrentFilter(), true);
    if (open) restore(mark, true);
}

void TDataLister::Closed() {
    if (!m_showing) return;
    m_showing = false;
    // The texts are cleared so the next Shown starts unfiltered.
    m_value[0].clear();
    m_value[1].clear();
    // The owner may have freed its data set before the list.
    if (!DataSet || m_alive.expired()) return;
    const bool open = DataSet->Active();
    const QVariant mark = open ? remember() : QVariant();
    DataSet->SetFilter(m_oldFilter, m_oldFiltered);
    // No key lookup here, so the row chosen in the list stays current.
    if (open) restore(mark, false);
}
