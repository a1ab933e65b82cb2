/*
 * TListGridModel shows a data set's rows to a table view and turns the data set's notifications
 * into model resets or row repaints. TListerDialog builds the shared window and routes filter
 * typing, header clicks, cell clicks, double-clicks or Enter, and non-spontaneous hides to pure
 * virtual hooks. Its two subclasses pass these to their lister. The templates hold the flow both
 * lists share. guarded turns thrown exceptions into OnError messages. m_syncing keeps filter text
 * the window sets itself from being reported back to the lister.
 */
#include "components/ui/ListerDialogs.h"

#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QTableView>

namespace {
// The colour of the component library's dialogs (16772829, blue-green-red).
const QColor kListColour(0xDD, 0xED, 0xFF);
}  // namespace

// ---------------------------------------------------------------- grid model

TListGridModel::TListGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// The model resets as a whole. The weak token lets it stop reading once the data set's token has
// expired.
void TListGridModel::SetSource(IListDataSet *dataSet, const QList<TListColumn> &columns) {
    beginResetModel();
    // The old subscription ends before the new source is stored.
    m_sub.Reset();
    m_ds = dataSet;
    // A null data set leaves an empty token, so alive() is false.
    m_alive = dataSet ? dataSet->AliveToken() : std::weak_ptr<void>();
    m_columns = columns;
    if (dataSet)
        m_sub = dataSet->Subscribe([this](TDataChange change, const QString &) {
            switch (change) {
            // Row changes may change the count, so the view is fully reset and then told the
            // current row.
            case TDataChange::Rows:
                beginResetModel();
                endResetModel();
                emit CurrentRowChanged(m_ds->CurrentRow());
                break;
            case TDataChange::Current: emit CurrentRowChanged(m_ds->CurrentRow()); break;
            // Field and state changes repaint only the current row, after a bounds check.
            case TDataChange::Field:
            case TDataChange::State: {
                const int row = m_ds->CurrentRow();
                if (row >= 0 && row < rowCount() && columnCount() > 0)
                    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
                break;
            }
            }
        });
    endResetModel();
}

int TListGridModel::rowCount(const QModelIndex &parent) const {
    // A dead or inactive source shows no rows.
    if (parent.isValid() || !alive() || !m_ds->Active()) return 0;
    return m_ds->RowCount();
}

// The column count comes from the column list alone.
int TListGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QVariant TListGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !alive() || index.column() >= m_columns.size()) return QVariant();
    // Only display text is supplied; there are no colours, alignment or edit values.
    if (role != Qt::DisplayRole) return QVariant();
    const QVariant v = m_ds->ValueAt(index.row(), m_columns[index.column()].FieldName);
    // Dates show as a two-digit day and month and a four-digit year, separated by dots.
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v;
}

QVariant TListGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    // Vertical headers stay empty; they are hidden anyway.
    if (orientation == Qt::Horizontal) return section < m_columns.size() ? m_columns[section].Title : QVariant();
    return QVariant();
}

// ---------------------------------------------------------------- common window

TListerDialog::TListerDialog(QWidget *owner) : QWidget(owner, Qt::Window) {
    // This replaces the flags, so the window has no minimise or maximise buttons.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setWindowModality(Qt::NonModal);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kListColour);
    setPalette(pal);
    setAutoFillBackground(true);
    m_label1 = new QLabel(this);
    m_label2 = new QLabel(this);
    m_edit1 = new QLineEdit(this);
    m_edit2 = new QLineEdit(this);
    m_grid = new QTableView(this);
    m_model = new TListGridModel(this);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setVisible(false);
    // Rows are one font line plus 6 pixels tall.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->setAlternatingRowColors(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_label1, 0, 0);
    layout->addWidget(m_label2, 0, 1);
    layout->addWidget(m_edit1, 1, 0);
    layout->addWidget(m_edit2, 1, 1);
    layout->addWidget(m_grid, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    // SetSpacing reads layout(), so it must come after the layout exists.
    SetSpacing(6, 4);

    OnError = [this](const QString &message) { QMessageBox::warning(this, QStringLiteral("Dikkat"), message); };

    // Typing reaches the lister; text set by syncFilters does not.
    connect(m_edit1, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_syncing) filterEdited(1, t);
    });
    connect(m_edit2, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (!m_syncing) filterEdited(2, t);
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { titleClicked(c); });
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &i) { cellClicked(i.row(), i.column()); });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { rowDoubleClicked(i.row()); });
    // After a move or a reset, the grid is pointed at the data set's current row again.
    connect(m_model, &TListGridModel::CurrentRowChanged, this, [this](int) { selectCurrentRow(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { selectCurrentRow(); });

    // The filter catches navigation keys, Enter and Escape on all three controls.
    m_edit1->installEventFilter(this);
    m_edit2->installEventFilter(this);
    m_grid->installEventFilter(this);
}

void TListerDialog::SetSpacing(int margin, int line) {
    layout()->setContentsMargins(margin, margin, margin, margin);
    // Columns are spaced twice the line gap; e.g. SetSpacing(6, 4) gives 6-pixel margins, 8
    // between columns and 4 between rows.
    static_cast<QGridLayout *>(layout())->setHorizontalSpacing(line * 2);
    static_cast<QGridLayout *>(layout())->setVerticalSpacing(line);
}

void TListerDialog::showList(const QString &title, int width, int height) {
    setWindowTitle(title);
    resize(width, height);
    // Placed only once; later shows keep wherever the clerk moved the window.
    if (!m_placed) {
        m_placed = true;
        QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        // Centred on the owner's window or the screen; e.g. centre (800, 450) with 600 × 400 puts
        // the corner at (500, 250).
        const QRect area = owner ? owner->frameGeometry() : screen()->availableGeometry();
        move(area.center() - QPoint(width / 2, height / 2));
    }
    show();
    raise();
    activateWindow();
}

// The text is set only when it differs, and the flag keeps the resulting textChanged from being
// reported.
void TListerDialog::syncFilters(const QString &t1, const QString &t2) {
    m_syncing = true;
    if (m_edit1->text() != t1) m_edit1->setText(t1);
    if (m_edit2->text() != t2) m_edit2->setText(t2);
    m_syncing = false;
}

void TListerDialog::selectCurrentRow() {
    IListDataSet *ds = m_model->Source();
    const int row = ds && ds->Active() ? ds->CurrentRow() : -1;
    // With no valid current row the grid is left as it is.
    if (row < 0 || row >= m_model->rowCount()) return;
    const QModelIndex cur = m_grid->currentIndex();
    // Returning when already on the row avoids echoing the row back through followCurrentRow.
    if (cur.isValid() && cur.row() == row) return;
    // The current column is kept when there is one.
    m_grid->setCurrentIndex(m_model->index(row, cur.isValid() ? cur.column() : 0));
}

void TListerDialog::report(const std::exception &e) {
    if (OnError) OnError(QString::fromUtf8(e.what()));
}

bool TListerDialog::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The filter fields pass the arrows on: the clerk types and moves.
            if (watched != m_grid) {
                // A copy of the key goes to the grid, so the filter field keeps the focus while
                // the row moves.
                QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers());
                QCoreApplication::sendEvent(m_grid, &copy);
                return true;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter acts as a double-click only when a cell is current; otherwise the key passes
            // on.
            if (m_grid->currentIndex().isValid()) {
                rowDoubleClicked(m_grid->currentIndex().row());
                return true;
            }
            break;
        // Escape closes the window from any of the three controls.
        case Qt::Key_Escape: close(); return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TListerDialog::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TListerDialog::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // Only hides caused by the program, such as close(), report closed; hides sent by the window
    // system do not.
    if (!event->spontaneous()) closed();
}

// ---------------------------------------------------------------- both lists

template <class L>
void TListerDialog::followCurrentRow(L &lister) {
    // Moving in the grid moves the list's current row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&lister](const QModelIndex &cur) {
        // A grid move sets the list's current row only when the data set is present and active.
        if (cur.isValid() && lister.DataSet && lister.DataSet->Active()) lister.DataSet->SetCurrentRow(cur.row());
    });
}

template <class L>
void TListerDialog::executeList(L &lister) {
    // A showing window is only brought forward; the lister is not run again.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    m_label1->setText(lister.Filter1Caption());
    m_label2->setText(lister.Filter2Caption());
    m_edit1->setEnabled(lister.Filter1Enabled());
    m_edit2->setEnabled(lister.Filter2Enabled());
    // The lister's filter values fill the fields without being sent back.
    syncFilters(lister.Filter1Value(), lister.Filter2Value());
    // The source is set before showing, so the grid has its rows when it appears.
    m_model->SetSource(lister.DataSet, lister.Columns);
    showList(lister.Title, lister.FormWidth, lister.FormHeight);
    // Shown runs once the window is up, and its errors become messages.
    guarded([&lister] { lister.Shown(); });
    // Run after Shown, so the grid follows whatever row Shown left current.
    selectCurrentRow();
    (lister.Filter1Enabled() ? m_edit1 : static_cast<QWidget *>(m_grid))->setFocus();
}

template <class L>
void TListerDialog::editFilter(L &lister, int which, const QString &text) {
    // 1 means the first filter; any other number means the second.
    guarded([&] {
        if (which == 1)
            lister.SetFilter1Value(text);
        else
            lister.SetFilter2Value(text);
    });
}

// ---------------------------------------------------------------- record list

TRecListerDialog::TRecListerDialog(QWidget *owner) : TListerDialog(owner) {
    setWindowTitle(m_lister.Title);
    // The grid is tied to the lister once, for the dialog's life.
    followCurrentRow(m_lister);
}

TRecListerDialog::~TRecListerDialog() {
    // Freed while showing, the lister is still told it closed.
    if (m_lister.Showing()) guarded([this] { m_lister.Closed(); });
}

void TRecListerDialog::Execute() { executeList(m_lister); }

void TRecListerDialog::filterEdited(int which, const QString &text) { editFilter(m_lister, which, text); }

void TRecListerDialog::titleClicked(int column) {
    guarded([&] { m_lister.TitleClicked(column); });
    // A title click can change the filter values, so the fields are refreshed from the lister.
    syncFilters(m_lister.Filter1Value(), m_lister.Filter2Value());
}

void TRecListerDialog::cellClicked(int row, int) {
    guarded([&] { m_lister.CellClicked(row); });
}

void TRecListerDialog::rowDoubleClicked(int row) {
    guarded([&] { m_lister.RowDoubleClicked(row); });
    // Closing after the action hides the window, which reports closed.
    close();
}

void TRecListerDialog::closed() {
    guarded([this] { m_lister.Closed(); });
    // The fields are emptied without being reported.
    syncFilters(QString(), QString());
}

// ---------------------------------------------------------------- data list

TDataListerDialog::TDataListerDialog(QWidget *owner) : TListerDialog(owner) {
    setWindowTitle(m_lister.Title);
    followCurrentRow(m_lister);
}

TDataListerDialog::~TDataListerDialog() {
    // As with the record list, freeing while showing still calls Closed.
    if (m_lister.Showing()) guarded([this] { m_lister.Closed(); });
}

void TDataListerDialog::Execute() { executeList(m_lister); }

void TDataListerDialog::filterEdited(int which, const QString &text) { editFilter(m_lister, which, text); }

void TDataListerDialog::titleClicked(int column) {
    // The data list only passes header clicks on; with no handler set, nothing happens.
    if (OnTitleClick) OnTitleClick(column);
}

void TDataListerDialog::cellClicked(int row, int column) {
    if (OnCellClick) OnCellClick(row, column);
}

// A double-click only closes the window.
void TDataListerDialog::rowDoubleClicked(int) { close(); }

void TDataListerDialog::closed() {
    guarded([this] { m_lister.Closed(); });
    // The filter fields are cleared without reporting the change.
    syncFilters(QString(), QString());
}
