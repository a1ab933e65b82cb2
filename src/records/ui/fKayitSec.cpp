/*
 * Shows the logic's person list as a four-column table with a mark in the first column, and lets
 * the clerk mark rows, sort by a header click and reload the list. TKayitSecModel keeps no rows of
 * its own: every call reads TListeSorLogic::Items(), so the view repaints only if the window calls
 * Reset after the items change and MarksChanged or Toggle after the marks change. TKayitSec routes
 * clicks, keys and buttons to the logic and then sends the matching notice to the model. Reloading
 * goes through the Reload callback; afterwards the sort arrow is hidden and the first row becomes
 * current.
 */
#include "records/ui/fKayitSec.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QColor kDialogColour(221, 238, 255);
constexpr int kColumns = 4;
}  // namespace

// ------------------------------------------------------------------- model

TKayitSecModel::TKayitSecModel(TListeSorLogic &logic, QObject *parent) : QAbstractTableModel(parent), m_logic(logic) {}

int TKayitSecModel::rowCount(const QModelIndex &parent) const {
    // The table is flat: only the invisible root has children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_logic.Items().size());
}

int TKayitSecModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant TKayitSecModel::data(const QModelIndex &index, int role) const {
    // An index at or past the current item count returns an empty value instead of reading outside
    // Items().
    if (!index.isValid() || index.row() >= m_logic.Items().size()) return {};
    const TKayitSecItem &it = m_logic.Items().at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0: return it.KayitNo;
        case 1: return it.AdiSoyadi();
        // Columns 2 and 3 show the names that the logic's static helpers return for the item's
        // KadroTipi and SigortaTipi codes.
        case 2: return TListeSorLogic::KadroAdi(it.KadroTipi);
        case 3: return TListeSorLogic::SigortaAdi(it.SigortaTipi);
        default: return {};
        }
    }
    // The mark is held only in column 0. The view draws the box from this role, but flags() gives
    // no ItemIsUserCheckable, so only Toggle and MarkAll change it.
    if (role == Qt::CheckStateRole && index.column() == 0) return it.Selected ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == 0) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TKayitSecModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return QStringLiteral("No");
    case 1: return QStringLiteral("Adı Soyadı");
    case 2: return QStringLiteral("Kadro Türü");
    case 3: return QStringLiteral("Sig.Türü");
    default: return {};
    }
}

Qt::ItemFlags TKayitSecModel::flags(const QModelIndex &index) const {
    // Read-only texts; the mark changes by a click on the row or by Space,
    // not through the view's own check box handling (which would toggle twice).
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TKayitSecModel::Reset() {
    beginResetModel();
    endResetModel();
}

void TKayitSecModel::MarksChanged() {
    // A single notice over column 0 of every row repaints all boxes after MarkAll. With no rows
    // nothing is sent, because index(-1, 0) would be invalid.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

void TKayitSecModel::Toggle(int row) {
    // Rows outside 0..rowCount()-1 are ignored before the logic is touched.
    if (row < 0 || row >= rowCount()) return;
    m_logic.Toggle(row);
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

// ------------------------------------------------------------------ window

TKayitSec::TKayitSec(TListeSorLogic &logic, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_logic(logic) {
    setWindowTitle(QStringLiteral("Kayıt Seçimi"));
    setObjectName(QStringLiteral("KayitSec"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogColour);
    setPalette(pal);
    // Without autoFillBackground the Window colour set in the palette would not be painted behind
    // the dialog.
    setAutoFillBackground(true);

    m_model = new TKayitSecModel(logic, this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("ListView"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setShowGrid(true);
    m_view->setWordWrap(false);
    m_view->setAlternatingRowColors(false);
    m_view->verticalHeader()->hide();
    // Fixed row heights keep ten thousand rows as cheap as twenty.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is the font height plus 6 pixels of padding.
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *h = m_view->horizontalHeader();
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setStretchLastSection(true);
    const QFontMetrics fm = fontMetrics();
    // Each column's width is measured from a sample text in the current font plus padding; for
    // example, seven digits plus 40 pixels leaves room for the number and its check box.
    m_view->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("0000000")) + 40);
    m_view->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("Abdurrahman Karaosmanoğlu")) + 16);
    m_view->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("Sözleş.Personel")) + 24);
    m_view->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("Sig.Türü")) + 32);
    // The filter lets the dialog catch Space, Return, Enter and Escape before the table acts on
    // them.
    m_view->installEventFilter(this);
    connect(h, &QHeaderView::sectionClicked, this, &TKayitSec::sortBy);
    // A click on any cell of a row flips that row's mark.
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &i) { m_model->Toggle(i.row()); });

    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, a focused button does not become the default and take Return away
        // from the accept handling.
        b->setAutoDefault(false);
        b->setMinimumSize(75, 25);
        return b;
    };
    m_hepsi = button(QStringLiteral("Hepsi"), "BtnHepsi");
    m_hicbiri = button(QStringLiteral("Hiçbiri"), "BtnHicbiri");
    m_yeni = button(QStringLiteral("Yeni Liste"), "BtnYeniListe");
    m_eski = button(QStringLiteral("Eski Liste"), "BtnEskiListe");
    m_tamam = button(QStringLiteral("Tamam"), "BtnTamam");
    connect(m_hepsi, &QPushButton::clicked, this, [this] {
        m_logic.MarkAll(true);
        m_model->MarksChanged();
    });
    connect(m_hicbiri, &QPushButton::clicked, this, [this] {
        m_logic.MarkAll(false);
        m_model->MarksChanged();
    });
    const auto reload = [this](bool eski) {
        if (Reload) Reload(eski);
        // After a reload, the arrow from an earlier header click is hidden, since the new items
        // are shown as the reload left them.
        m_view->horizontalHeader()->setSortIndicatorShown(false);
        if (m_model->rowCount() > 0) m_view->setCurrentIndex(m_model->index(0, 0));
    };
    connect(m_yeni, &QPushButton::clicked, this, [reload] { reload(false); });
    connect(m_eski, &QPushButton::clicked, this, [reload] { reload(true); });
    connect(m_tamam, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QPushButton *b : {m_hepsi, m_hicbiri, m_yeni, m_eski}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_tamam);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    // The starting width is 2 for the frame, plus the four column widths, plus 16 and the scroll
    // bar width, but never less than 480; the height is fixed at 420.
    int w = 2;
    for (int c = 0; c < kColumns; ++c) w += m_view->columnWidth(c);
    resize(qMax(w + 16 + m_view->verticalScrollBar()->sizeHint().width(), 480), 420);
}

void TKayitSec::sortBy(int column) {
    // The header section index is cast straight to the logic's Column enum, so the table's column
    // order must match that enum. Reset follows because SortBy reorders the items.
    m_logic.SortBy(static_cast<TListeSorLogic::Column>(column));
    m_model->Reset();
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    // The direction comes back from the logic after SortBy instead of being tracked here.
    m_view->horizontalHeader()->setSortIndicator(column,
                                                 m_logic.SortedDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (m_model->rowCount() > 0) m_view->setCurrentIndex(m_model->index(0, 0));
}

void TKayitSec::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Focus goes to the table so keys reach the filter at once. A row that is already current is
    // kept; otherwise the first row is chosen.
    m_view->setFocus();
    if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0) m_view->setCurrentIndex(m_model->index(0, 0));
}

bool TKayitSec::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Space:
            if (m_view->currentIndex().isValid()) m_model->Toggle(m_view->currentIndex().row());
            // Returning true swallows the key so the view does not act on it too; Space is
            // swallowed even when no row is current.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: break;
        }
    }
    // Events other than these four keys on the view go on to the normal dialog handling.
    return QDialog::eventFilter(watched, event);
}
