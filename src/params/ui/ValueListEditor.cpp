/*
 * A two-column grid that edits a list of "name=value" lines, split and joined by
 * TValueFiles::KeyName, KeyValue and KeyAndValue. Rows are 1-based in every public method and
 * signal, and 0-based inside Qt. Fills done by code (SetStrings, UpdateStrings, AddRow) block the
 * widget's signals, so only user edits reach cellEdited. cellEdited emits ListChanged, and so do
 * AddRow and DeleteRow. Adding, deleting and renaming rows work only while keys are editable.
 */
#include "params/ui/ValueListEditor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include "params/ValFiles.h"

TValueListEditor::TValueListEditor(QWidget *parent) : QTableWidget(0, 2, parent) {
    SetTitles(QStringLiteral("Değişken"), QStringLiteral("Değeri"));
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->resizeSection(0, 220);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setAlternatingRowColors(true);
    connect(this, &QTableWidget::cellChanged, this, &TValueListEditor::cellEdited);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        // Qt reports row -1 when there is no current cell, for example after the rows are cleared,
        // so CellSelected never carries row 0.
        if (row >= 0) emit CellSelected(row + 1, column);
    });
}

void TValueListEditor::SetTitles(const QString &keyTitle, const QString &valueTitle) {
    setHorizontalHeaderLabels({keyTitle, valueTitle});
}

// Name cells are always enabled and selectable and are editable only with editable keys; value
// cells keep the default flags, so values can always be edited.
static Qt::ItemFlags keyFlags(bool editable) {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable) f |= Qt::ItemIsEditable;
    return f;
}

// Only rows that already exist are changed here; rows made later take their flags from SetStrings
// or AddRow.
void TValueListEditor::SetKeysEditable(bool on) {
    m_keysEditable = on;
    for (int r = 0; r < rowCount(); ++r)
        if (auto *it = item(r, 0)) it->setFlags(keyFlags(on));
}

// A row with no item gives empty text for that side, so every row yields exactly one line, in row
// order.
QStringList TValueListEditor::Strings() const {
    QStringList out;
    for (int r = 0; r < rowCount(); ++r) {
        const QString k = item(r, 0) ? item(r, 0)->text() : QString();
        const QString v = item(r, 1) ? item(r, 1)->text() : QString();
        out << TValueFiles::KeyAndValue(k, v);
    }
    return out;
}

// The signal blocker stops cellChanged while items are set, so a fill emits no ListChanged.
// Setting the count to 0 first throws away every old item before the new rows are built.
void TValueListEditor::SetStrings(const QStringList &lines) {
    m_filling = true;
    const QSignalBlocker block(this);
    setRowCount(0);
    setRowCount(static_cast<int>(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        auto *k = new QTableWidgetItem(TValueFiles::KeyName(lines.at(r)));
        k->setFlags(keyFlags(m_keysEditable));
        setItem(r, 0, k);
        setItem(r, 1, new QTableWidgetItem(TValueFiles::KeyValue(lines.at(r))));
    }
    m_filling = false;
    viewport()->update();
}

// The cells are kept only when the line count equals the row count and each name matches the row
// at the same place. For example, 3 lines against 3 rows with the same names only rewrites the
// values that differ. One renamed or extra line rebuilds the whole grid through SetStrings.
void TValueListEditor::UpdateStrings(const QStringList &lines) {
    bool sameNames = lines.size() == rowCount();
    for (int r = 0; sameNames && r < lines.size(); ++r)
        sameNames = item(r, 0) && item(r, 0)->text() == TValueFiles::KeyName(lines.at(r));
    if (!sameNames) {
        SetStrings(lines);
        return;
    }
    const QSignalBlocker block(this);
    for (int r = 0; r < lines.size(); ++r) {
        const QString v = TValueFiles::KeyValue(lines.at(r));
        if (!item(r, 1))
            setItem(r, 1, new QTableWidgetItem(v));
        else if (item(r, 1)->text() != v)
            item(r, 1)->setText(v);
    }
    viewport()->update();
}

// This works only when an editor is open and focus is inside this table. Signals are not blocked
// here, so commitData raises cellChanged, and the typed text reaches cellEdited and ListChanged.
void TValueListEditor::CommitEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    QWidget *w = QApplication::focusWidget();
    if (!w || !isAncestorOf(w)) return;
    commitData(w);
    closeEditor(w, QAbstractItemDelegate::NoHint);
}

// The shortcuts apply only outside an open editor, so Insert and Delete typed into a cell still go
// to the editor. With no current row, currentRow()+1 is 0, and DeleteRow rejects it.
void TValueListEditor::keyPressEvent(QKeyEvent *event) {
    if (m_keysEditable && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Insert) {
            AddRow();
            return;
        }
        if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
            DeleteRow(currentRow() + 1);
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

void TValueListEditor::contextMenuEvent(QContextMenuEvent *event) {
    if (!m_keysEditable) return;
    QMenu menu(this);
    QAction *add = menu.addAction(QStringLiteral("Satır Ekle\tIns"));
    QAction *del = menu.addAction(QStringLiteral("Satırı Sil\tCtrl+Del"));
    del->setEnabled(currentRow() >= 0);
    QAction *chosen = menu.exec(event->globalPos());
    if (chosen == add) AddRow();
    if (chosen == del) DeleteRow(currentRow() + 1);
}

// Out-of-range rows are ignored, and unchanged text is skipped so that no cellChanged fires. A
// real change is not blocked, so it ends in cellEdited and ListChanged.
void TValueListEditor::SetValue(int row, const QString &value) {
    if (row < 1 || row > rowCount()) return;
    auto *it = item(row - 1, 1);
    if (it && it->text() == value) return;
    if (!it) {
        setItem(row - 1, 1, new QTableWidgetItem(value));
    } else {
        it->setText(value);
    }
}

QString TValueListEditor::Value(int row) const {
    if (row < 1 || row > rowCount()) return QString();
    auto *it = item(row - 1, 1);
    return it ? it->text() : QString();
}

// The new empty items are set with signals blocked, so exactly one ListChanged is emitted, after
// the row exists. Returns -1 without adding a row when keys are not editable.
int TValueListEditor::AddRow() {
    if (!m_keysEditable) return -1;
    const int r = rowCount();
    {
        const QSignalBlocker block(this);
        insertRow(r);
        auto *k = new QTableWidgetItem();
        k->setFlags(keyFlags(true));
        setItem(r, 0, k);
        setItem(r, 1, new QTableWidgetItem());
    }
    setCurrentCell(r, 0);
    emit ListChanged();
    return r + 1;
}

void TValueListEditor::DeleteRow(int row) {
    if (!m_keysEditable || row < 1 || row > rowCount()) return;
    removeRow(row - 1);
    emit ListChanged();
}

// A duplicate name is renamed with its 1-based row, compared trimmed through SameText. For
// example, typing an existing name "X" into 0-based row 2 makes it "X (3)". The rename is blocked
// so it does not re-enter here, and the new name is not checked again. Empty names skip the check.
void TValueListEditor::cellEdited(int row, int column) {
    if (m_filling) return;
    // Names of a list with user keys must stay unique.
    if (column == 0 && m_keysEditable) {
        auto *it = item(row, 0);
        const QString name = it ? it->text().trimmed() : QString();
        for (int r = 0; r < rowCount() && !name.isEmpty(); ++r) {
            if (r == row || !item(r, 0)) continue;
            if (TValueFiles::SameText(item(r, 0)->text().trimmed(), name)) {
                const QSignalBlocker block(this);
                it->setText(name + QStringLiteral(" (") + QString::number(row + 1) + QLatin1Char(')'));
                break;
            }
        }
    }
    emit ListChanged();
}
