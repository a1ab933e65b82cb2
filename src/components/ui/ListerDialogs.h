#pragma once
// The windows of the record list and the data list: two captioned filter
// fields side by side above a read-only grid, non-modal and sizeable. They
// only pass the clerk's actions to TRecLister / TDataLister.
#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

#include "components/DataLinks.h"
#include "components/DataLister.h"
#include "components/RecLister.h"

class QLabel;
class QLineEdit;
class QTableView;

// The grid's rows, read from the data set by index as the view asks for
// them, so a long list opens at once.
class TListGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TListGridModel(QObject *parent = nullptr);
    void SetSource(IListDataSet *dataSet, const QList<TListColumn> &columns);
    IListDataSet *Source() const { return alive() ? m_ds : nullptr; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void CurrentRowChanged(int row);

private:
    bool alive() const { return m_ds && !m_alive.expired(); }
    IListDataSet *m_ds = nullptr;
    std::weak_ptr<void> m_alive;
    QList<TListColumn> m_columns;
    TDataSubscription m_sub;
};

class TListerDialog : public QWidget {
    Q_OBJECT
public:
    explicit TListerDialog(QWidget *owner);

    QLineEdit *Filter1Edit() const { return m_edit1; }
    QLineEdit *Filter2Edit() const { return m_edit2; }
    QTableView *Grid() const { return m_grid; }
    QLabel *Filter1Caption() const { return m_label1; }
    QLabel *Filter2Caption() const { return m_label2; }
    TListGridModel *Model() const { return m_model; }
    // The outer margin and the gap between controls.
    void SetSpacing(int margin, int line);
    // Errors of the data set reach the clerk as its messages; a message box
    // unless replaced.
    std::function<void(const QString &)> OnError;

protected:
    virtual void filterEdited(int which, const QString &text) = 0;
    virtual void titleClicked(int column) = 0;
    virtual void cellClicked(int row, int column) = 0;
    virtual void rowDoubleClicked(int row) = 0;
    virtual void closed() = 0;

    // Places the window (centred on the owner's window the first time) and shows it.
    void showList(const QString &title, int width, int height);
    // Puts the filter texts into the fields without reporting them back.
    void syncFilters(const QString &t1, const QString &t2);
    void selectCurrentRow();
    void report(const std::exception &e);
    // What both lists do alike over their own logic (defined where used).
    template <class L>
    void followCurrentRow(L &lister);
    template <class L>
    void executeList(L &lister);
    template <class L>
    void editFilter(L &lister, int which, const QString &text);
    // Runs an action of the logic, showing what the data set throws.
    template <class F>
    void guarded(F f) {
        try {
            f();
        } catch (const std::exception &e) {
            report(e);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    QLabel *m_label1;
    QLabel *m_label2;
    QLineEdit *m_edit1;
    QLineEdit *m_edit2;
    QTableView *m_grid;
    TListGridModel *m_model;
    bool m_placed = false;
    bool m_syncing = false;
};

// The record list's window. The owner keeps it for its own lifetime.
class TRecListerDialog : public TListerDialog {
    Q_OBJECT
public:
    explicit TRecListerDialog(QWidget *owner = nullptr);
    ~TRecListerDialog() override;
    TRecLister &Lister() { return m_lister; }
    // Shows the list, or brings it to the front when it is showing.
    void Execute();

protected:
    void filterEdited(int which, const QString &text) override;
    void titleClicked(int column) override;
    void cellClicked(int row, int column) override;
    void rowDoubleClicked(int row) override;
    void closed() override;

private:
    TRecLister m_lister;
};

// The data list's window over a data set the owner already has open.
class TDataListerDialog : public TListerDialog {
    Q_OBJECT
public:
    explicit TDataListerDialog(QWidget *owner = nullptr);
    // A list freed while showing closes first, giving the data set back.
    ~TDataListerDialog() override;
    TDataLister &Lister() { return m_lister; }
    void Execute();

    // Passed on; the list does nothing of its own for them.
    std::function<void(int row, int column)> OnCellClick;
    std::function<void(int column)> OnTitleClick;

protected:
    void filterEdited(int which, const QString &text) override;
    void titleClicked(int column) override;
    void cellClicked(int row, int column) override;
    void rowDoubleClicked(int row) override;
    void closed() override;

private:
    TDataLister m_lister;
};
