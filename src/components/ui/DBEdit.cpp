/*
 * A line edit bound to a field through IFieldLink. Refresh copies the field's text and read-only
 * state. editingFinished calls write, which stores the text only when the clerk changed it. A
 * failed write keeps the text selected and still marked modified, so leaving again retries. Escape
 * drops typed text by refreshing. m_writing stops a second write while an error box holds the
 * focus.
 */
#include "components/ui/DBEdit.h"

#include <QKeyEvent>
#include <QMessageBox>

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent) {
    OnError = [this](const QString &m) { QMessageBox::warning(this, QStringLiteral("Dikkat"), m); };
    // editingFinished fires on Return and on losing focus, so both write.
    connect(this, &QLineEdit::editingFinished, this, &TDBEdit::write);
}

TDBEdit::~TDBEdit() = default;

void TDBEdit::SetField(std::unique_ptr<IFieldLink> link) {
    m_sub.Reset();
    m_link = std::move(link);
    if (m_link)
        m_sub = m_link->Subscribe([this](TDataChange change, const QString &field) {
            // As with the combo, other fields' changes are ignored, case-insensitively.
            if (change == TDataChange::Field && field.compare(m_link->FieldName(), Qt::CaseInsensitive) != 0) return;
            // What the clerk is typing stays until it is written or dropped.
            if (!(isModified() && hasFocus())) Refresh();
        });
    Refresh();
}

void TDBEdit::Refresh() {
    // Without a link the edit is read-only.
    setReadOnly(!m_link || m_link->ReadOnly);
    setText(m_link && m_link->Active() ? m_link->Text() : QString());
    // Cleared so write skips until the clerk types again.
    setModified(false);
}

void TDBEdit::write() {
    // Nothing is written unless the text was modified, nor while an error box is up.
    if (!m_link || m_writing || !isModified() || isReadOnly()) return;
    if (!m_link->CanModify() || !m_link->SetText(text())) {
        if (OnError && !m_link->LastError().isEmpty()) {
            m_writing = true;
            OnError(m_link->LastError());
            m_writing = false;
        }
        // The modified flag stays set, so the next editingFinished tries again.
        selectAll();
        return;
    }
    setModified(false);
}

void TDBEdit::keyPressEvent(QKeyEvent *event) {
    // Escape is taken only when there is typed text to drop; otherwise the base handler gets it.
    if (event->key() == Qt::Key_Escape && m_link && isModified()) {
        Refresh();
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void BindEdit(TDBEdit *edit, std::unique_ptr<IFieldLink> link) { edit->SetField(std::move(link)); }
