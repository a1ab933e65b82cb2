/*
 * A combo box bound to a field through IFieldLink. The link's subscription calls Refresh, which
 * maps the field text to an item and edit text through TComboRules::FieldToDisplay. A choice
 * (choose) or the edit text on leaving (focusOutEvent) goes back through DisplayToField and
 * writeText. m_updating marks index changes the control makes itself, so choose ignores them.
 * m_writing stops focusOutEvent from writing again while an error message holds the focus. A
 * display-only control blocks the popup, mouse, wheel and every key except Tab, Backtab and
 * Escape.
 */
#include "components/ui/DBCombos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

TDBCombos::TDBCombos(QWidget *parent) : QComboBox(parent) {
    applyStyle();
    OnError = [this](const QString &m) { QMessageBox::warning(this, QStringLiteral("Dikkat"), m); };
    // activated reports a choice made by the clerk, which is then written to the field.
    connect(this, &QComboBox::activated, this, &TDBCombos::choose);
}

TDBCombos::~TDBCombos() = default;

void TDBCombos::applyStyle() {
    m_updating = true;
    // Whether the combo has an edit part depends only on the rules' style.
    setEditable(m_rules.HasEditText());
    m_updating = false;
}

void TDBCombos::SetField(std::unique_ptr<IFieldLink> link) {
    // The old subscription ends before the link is replaced, because its callback reads m_link.
    m_sub.Reset();
    m_link = std::move(link);
    if (m_link)
        m_sub = m_link->Subscribe([this](TDataChange change, const QString &field) {
            // Changes to other fields are ignored, with names compared case-insensitively; row,
            // current and state changes always refresh.
            if (change == TDataChange::Field && field.compare(m_link->FieldName(), Qt::CaseInsensitive) != 0) return;
            Refresh();
        });
    // With a null link this clears the display.
    Refresh();
}

void TDBCombos::SetStyle(TComboStyle style) {
    m_rules.Style = style;
    applyStyle();
    Refresh();
}

void TDBCombos::SetItems(const QStringList &items) {
    m_rules.Items = items;
    // Rebuilding the list changes the current index, which must not count as a choice.
    m_updating = true;
    clear();
    addItems(items);
    m_updating = false;
    Refresh();
}

void TDBCombos::SetUseValues(bool on) {
    m_rules.SetUseValues(on);
    applyStyle();
    Refresh();
}

void TDBCombos::SetUseItemIndex(bool on) {
    m_rules.SetUseItemIndex(on);
    applyStyle();
    Refresh();
}

void TDBCombos::SetBaseItemIndex(int base) {
    m_rules.SetBaseItemIndex(base);
    Refresh();
}

bool TDBCombos::DisplayOnly() const { return m_readOnly || (m_link && m_link->ReadOnly); }

void TDBCombos::Refresh() {
    // A list dropped down keeps what the clerk is looking at.
    if (view()->isVisible() && m_rules.Style != TComboStyle::Simple) return;
    // An inactive or missing link shows as empty text.
    const QString text = m_link && m_link->Active() ? m_link->Text() : QString();
    // If the current item already maps to the stored text, nothing is reset, so the edit text and
    // selection stay as they are.
    if (m_link && currentIndex() >= 0 && text == m_rules.DisplayToField(currentIndex(), currentText())) return;
    const TComboDisplay d = m_rules.FieldToDisplay(text);
    m_updating = true;
    setCurrentIndex(d.ItemIndex);
    if (isEditable()) setEditText(d.EditText);
    m_updating = false;
}

bool TDBCombos::writeText(const QString &text) {
    // True on success. On failure, only a non-empty LastError is reported. m_writing covers the
    // message, because the box taking the focus sends a focus-out here.
    if (m_link->SetText(text)) return true;
    if (OnError && !m_link->LastError().isEmpty()) {
        m_writing = true;
        OnError(m_link->LastError());
        m_writing = false;
    }
    return false;
}

void TDBCombos::choose(int index) {
    // No link means nothing to write to.
    if (m_updating || !m_link) return;
    // Entering edit mode can fail: a read-only set, or a row changed by
    // another user (re-read, so the control shows the row as it is now).
    if (DisplayOnly() || !m_link->CanModify() || !m_link->Edit()) {
        // Without an error text the refusal is only a beep.
        if (m_link->LastError().isEmpty())
            QApplication::beep();
        else if (OnError)
            OnError(m_link->LastError());
        // The popup closes and the display returns to the stored value.
        hidePopup();
        Refresh();
        return;
    }
    // The chosen index and text become field text through the rules; Refresh then shows the value
    // as the field holds it.
    writeText(m_rules.DisplayToField(index, currentText()));
    Refresh();
}

void TDBCombos::showPopup() {
    // A display-only control does not open; nothing happens.
    if (DisplayOnly()) return;
    QComboBox::showPopup();
}

void TDBCombos::keyPressEvent(QKeyEvent *event) {
    // Escape works even when display-only, restoring an empty text when the link is inactive.
    if (event->key() == Qt::Key_Escape && m_link) {
        // Puts the stored value back.
        const TComboDisplay d = m_rules.FieldToDisplay(m_link->Active() ? m_link->Text() : QString());
        m_updating = true;
        setCurrentIndex(d.ItemIndex);
        if (isEditable()) {
            setEditText(d.EditText);
            lineEdit()->selectAll();
        }
        m_updating = false;
        event->accept();
        return;
    }
    // Tab and Backtab still pass, so focus can leave a display-only control.
    if (DisplayOnly() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBCombos::mousePressEvent(QMouseEvent *event) {
    if (DisplayOnly()) {
        // The click only takes the focus; the list never opens.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QComboBox::mousePressEvent(event);
}

void TDBCombos::wheelEvent(QWheelEvent *event) {
    if (DisplayOnly()) return;
    QComboBox::wheelEvent(event);
}

void TDBCombos::focusOutEvent(QFocusEvent *event) {
    // The styles with an edit part write their text on leaving; a choice
    // from the list was written when it was made.
    if (m_link && !m_writing && isEditable() && !DisplayOnly() && m_link->Active() && currentText() != m_link->Text()) {
        // On any failure the focus is taken back with the text selected, so the clerk stays on the
        // wrong value; the base handler still runs first.
        if (!m_link->CanModify() || !m_link->Edit() || !writeText(m_rules.DisplayToField(-1, currentText()))) {
            lineEdit()->selectAll();
            QComboBox::focusOutEvent(event);
            setFocus();
            return;
        }
    }
    QComboBox::focusOutEvent(event);
}

void BindCombo(TDBCombos *combo, std::unique_ptr<IFieldLink> link, const QStringList &items) {
    // Rules come before the items and the items before the field, so the first Refresh with the
    // link sees the final list and rules.
    combo->SetUseItemIndex(true);
    combo->SetBaseItemIndex(0);
    combo->SetItems(items);
    combo->SetField(std::move(link));
}
