#pragma once
// The record list: a small non-modal window ("Kayıt Listesi") with two
// filter fields over a read-only grid of a list query that its owner
// rebuilds whenever the filters or the order change; clicking a row moves a
// second, linked data set of the owner to the same key. This class is the
// window's logic; the window itself is TRecListerDialog (ui/ListerDialogs.h).
//
// How an owner uses it:
//   TEdbQueryList query(db);              // the list's own data set
//   TEdbDataSource persons(personDataset); // the owner's data set to move
//   TRecListerDialog form(parentWindow);
//   TRecLister &list = form.Lister();
//   list.Filter1Field = "PerAdi";  list.Filter1Label = "Kişinin Adı";
//   list.Filter2Field = "Soyadi";  list.Filter2Label = "Soyadı";
//   list.Columns = {{"PerAdi", "Kişinin Adı"}, {"Soyadi", "Soyadı"}};
//   list.OrderFields = "PerAdi,Soyadi";
//   list.KeyField = "KayitNo";
//   list.DataSet = &query;  list.LinkDataSet = &persons;
//   list.OpenFiltered = [&](TRecLister &l) {
//       // rebuild the statement from l.Filter1Value(), l.Filter2Value()
//       // (bound values, prefix conditions) and l.OrderFieldX(), then reopen
//       query.SetSql(..., binds);  query.Open();
//   };
//   list.SetKeyValue(currentNumber);  form.Execute();
// LocateLink may be replaced (the person selection takes the clicked row
// into its range end instead of moving a data set).
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

#include "components/DataLinks.h"

// A grid column: the field it shows and its title.
struct TListColumn {
    QString FieldName;
    QString Title;
};

class TRecLister {
public:
    TRecLister();

    static QString Version() { return QStringLiteral("4.2.4"); }

    QString Title = QStringLiteral("Kayıt Listesi");
    int FormWidth = 360;
    int FormHeight = 420;
    QString Filter1Field, Filter2Field;
    QString Filter1Label, Filter2Label;
    IListDataSet *DataSet = nullptr;
    IListDataSet *LinkDataSet = nullptr;
    QList<TListColumn> Columns;
    QString OrderFields;  // the order each showing starts with
    QString KeyField;
    TLocateOptions KeyOptions;

    // Rebuilds and reopens DataSet from the filter texts and OrderFieldX().
    std::function<void(TRecLister &)> OpenFiltered;
    // Moves LinkDataSet to the list's current row; DefaultLocateLink when created.
    std::function<void(TRecLister &)> LocateLink;

    QVariant KeyValue() const { return m_keyValue; }
    // Selects that row at once when the list is open.
    void SetKeyValue(const QVariant &key);

    QString Filter1Value() const { return m_filter1; }
    QString Filter2Value() const { return m_filter2; }
    // Every change of a filter text calls OpenFiltered.
    void SetFilter1Value(const QString &text);
    void SetFilter2Value(const QString &text);

    // The order in force, read by OpenFiltered.
    QString OrderFieldX() const { return m_orderFieldX; }
    bool Showing() const { return m_showing; }
    // Captions as shown: an empty caption is "?".
    QString Filter1Caption() const { return Filter1Label.isEmpty() ? QStringLiteral("?") : Filter1Label; }
    QString Filter2Caption() const { return Filter2Label.isEmpty() ? QStringLiteral("?") : Filter2Label; }
    bool Filter1Enabled() const { return !Filter1Field.isEmpty(); }
    bool Filter2Enabled() const { return !Filter2Field.isEmpty(); }

    // The window's events.
    void Shown();  // throws what OpenFiltered or DataSet->Open() throw
    void Closed();
    void TitleClicked(int column);
    void CellClicked(int row);
    void RowDoubleClicked(int row);  // the window closes afterwards

    // The component's own LocateLink.
    void DefaultLocateLink();
    // Whether DataSet was open when the list was shown.
    bool IsDataSetActive() const { return m_isDataSetActive; }

private:
    void openFiltered();
    void locateKey();

    // DataSet as it was when shown; the owner may free it before the list.
    IListDataSet *dataSet() const { return m_alive.expired() ? nullptr : DataSet; }

    QVariant m_keyValue;
    std::weak_ptr<void> m_alive;
    QString m_filter1, m_filter2;
    QString m_orderFieldX;
    bool m_showing = false;
    bool m_isDataSetActive = false;
};
