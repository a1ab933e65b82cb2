/*
 * Drives a record list window. Filter texts and clicked column titles go to the owner's
 * OpenFiltered callback, which rebuilds and reopens DataSet. A clicked row goes to LocateLink,
 * which by default moves LinkDataSet to that row's key. Shown records the starting order, whether
 * DataSet was open and a liveness token for it. Closed relies on that state to restore the query,
 * so Shown must come first. A key set before showing is only stored and is located once Shown has
 * opened the data set.
 */
#include "components/RecLister.h"

TRecLister::TRecLister() {
    LocateLink = [](TRecLister &l) { l.DefaultLocateLink(); };
}

void TRecLister::SetKeyValue(const QVariant &key) {
    m_keyValue = key;
    // Before Shown the key is only stored; Shown locates it after the data set is open.
    if (m_showing) locateKey();
}

void TRecLister::locateKey() {
    // Without a key field, a non-null valid key and an open data set, nothing is located and no
    // error is raised.
    if (KeyField.isEmpty() || m_keyValue.isNull() || !m_keyValue.isValid() || !DataSet || !DataSet->Active()) return;
    DataSet->Locate(KeyField, m_keyValue, KeyOptions);
}

void TRecLister::openFiltered() {
    if (OpenFiltered) OpenFiltered(*this);
}

void TRecLister::SetFilter1Value(const QString &text) {
    // Equal text returns early, so setting the same filter again does not rebuild the query.
    if (text == m_filter1) return;
    m_filter1 = text;
    openFiltered();
}

void TRecLister::SetFilter2Value(const QString &text) {
    if (text == m_filter2) return;
    m_filter2 = text;
    openFiltered();
}

void TRecLister::Shown() {
    m_showing = true;
    // Each showing restarts from OrderFields, so a column chosen by a title click in an earlier
    // showing is dropped.
    m_orderFieldX = OrderFields;
    // Whether the query was open decides whether closing closes it again,
    // so it is taken before the owner's handler opens it.
    m_alive = DataSet ? DataSet->AliveToken() : std::weak_ptr<void>();
    m_isDataSetActive = DataSet && DataSet->Active();
    openFiltered();
    if (DataSet) {
        // If the owner's handler left the query closed, it is opened here before the key is
        // located.
        if (!DataSet->Active()) DataSet->Open();
        locateKey();
    }
}

void TRecLister::Closed() {
    // A Closed without a preceding Shown, or a second Closed, does nothing.
    if (!m_showing) return;
    m_showing = false;
    // The owner's query is left unfiltered: a query shown open stays open
    // over all rows, one shown closed is closed again.
    const bool hadFilter = !m_filter1.isEmpty() || !m_filter2.isEmpty();
    m_filter1.clear();
    m_filter2.clear();
    // dataSet() yields null once the token has expired, so a data set the owner freed is not
    // touched.
    IListDataSet *ds = dataSet();
    if (!ds) return;
    if (hadFilter && m_isDataSetActive) openFiltered();
    if (!m_isDataSetActive && ds->Active()) ds->Close();
}

void TRecLister::TitleClicked(int column) {
    // With two columns, index 2 is ignored. Index 1 clears both filters and orders by that
    // column's field.
    if (column < 0 || column >= Columns.size()) return;
    m_filter1.clear();
    m_filter2.clear();
    m_orderFieldX = Columns[column].FieldName;
    openFiltered();
}

void TRecLister::CellClicked(int row) {
    // The row is changed only within range of an open data set, but LocateLink runs either way.
    if (DataSet && DataSet->Active() && row >= 0 && row < DataSet->RowCount()) DataSet->SetCurrentRow(row);
    if (LocateLink) LocateLink(*this);
}

void TRecLister::RowDoubleClicked(int row) { CellClicked(row); }

void TRecLister::DefaultLocateLink() {
    if (KeyField.isEmpty() || !DataSet || !LinkDataSet || !DataSet->Active() || !LinkDataSet->Active()) return;
    const QVariant key = DataSet->Value(KeyField);
    if (key.isNull() || !key.isValid()) return;
    const QVariant linked = LinkDataSet->Value(KeyField);
    // When the linked set already sits on the key, Locate is skipped.
    if (LocateMatch(linked, key, {})) return;
    LinkDataSet->Locate(KeyField, key);
}
