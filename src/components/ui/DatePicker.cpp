/*
 * A tool button with a popup frame that holds a month calendar. OpenCalendar checks whether the
 * edit's field can take a date, shows the field's date or CurrentDate, and places the popup. The
 * popup can close by a picked day, Enter, Escape or a click outside. The event filter sees each
 * hide and calls finish. m_open lets finish run once per opening, and finish writes the picked
 * date when it differs from the date shown on opening.
 */
#include "components/ui/DatePicker.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "components/ui/DBEdit.h"

TDBEditDates::TDBEditDates(QWidget *parent) : QToolButton(parent) {
    setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    setToolTip(QStringLiteral("Takvim"));
    // Tab skips the button by default; a click still focuses it.
    SetTabStop(false);
    // As a Qt::Popup the frame closes on a click outside, which also arrives here as a Hide.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_calendar);
    m_popup->installEventFilter(this);
    connect(this, &QToolButton::clicked, this, &TDBEditDates::OpenCalendar);
    // A click on a day or Enter picks it and closes the calendar.
    connect(m_calendar, &QCalendarWidget::clicked, this, &TDBEditDates::CloseCalendar);
    connect(m_calendar, &QCalendarWidget::activated, this, &TDBEditDates::CloseCalendar);
}

TDBEditDates::~TDBEditDates() = default;

bool TDBEditDates::CalendarShowing() const { return m_popup->isVisible(); }

void TDBEditDates::OpenCalendar() {
    // A second click while open is ignored.
    if (m_open) return;
    IFieldLink *link = m_edit ? m_edit->Field() : nullptr;
    // Only an active Date or DateTime field is editable; any other field still gets a calendar,
    // but nothing is written.
    m_editable = link && link->Active() && (link->Kind() == TFieldKind::Date || link->Kind() == TFieldKind::DateTime);
    const QVariant v = m_editable ? link->Value() : QVariant();
    QDate shown = CurrentDate;
    // A null or invalid value falls back to CurrentDate.
    if (m_editable && !v.isNull() && v.toDate().isValid()) shown = v.toDate();
    // Kept to tell an unchanged pick from a new one.
    m_dateOnEnter = shown;
    m_calendar->setSelectedDate(shown);
    // Sized first so the width and height used for placing are final.
    m_popup->adjustSize();
    // Aligned to the button's right edge, below it.
    QPoint at = mapToGlobal(QPoint(width() - m_popup->width(), height()));
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        // If it would pass the screen's bottom, the popup opens above the button instead.
        if (at.y() + m_popup->height() > area.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        // Only the left screen edge is enforced.
        at.setX(std::max(area.left(), at.x()));
    }
    m_popup->move(at);
    m_open = true;
    m_popup->show();
    m_calendar->setFocus();
}

void TDBEditDates::CloseCalendar() {
    // When hidden already, finish runs directly; otherwise the Hide event calls it.
    if (m_popup->isVisible())
        m_popup->hide();  // finish() follows from the hide event
    else
        finish();
}

bool TDBEditDates::eventFilter(QObject *watched, QEvent *event) {
    // Every hide of the popup, whatever caused it, ends the opening.
    if (watched == m_popup && event->type() == QEvent::Hide) finish();
    return QToolButton::eventFilter(watched, event);
}

void TDBEditDates::finish() {
    if (!m_open) return;
    // Cleared first, so a later Hide or CloseCalendar does nothing.
    m_open = false;
    if (m_edit) m_edit->setFocus();
    IFieldLink *link = m_edit ? m_edit->Field() : nullptr;
    const QDate picked = m_calendar->selectedDate();
    // An unchanged date, a read-only edit or a field that can't be modified is left alone.
    if (!m_editable || !link || picked == m_dateOnEnter || !link->CanModify() || m_edit->isReadOnly()) return;
    // Edit mode is entered only when the field is not already editing.
    if (!link->Editing() && !link->Edit()) return;
    // A failed write is reported through the edit's OnError, and only with a non-empty message.
    if (!link->SetValue(picked) && m_edit->OnError && !link->LastError().isEmpty()) m_edit->OnError(link->LastError());
}

void BindDate(TDBEdit *edit, TDBEditDates *button, std::unique_ptr<IFieldLink> link) {
    // The edit gets its field before the button is tied to it.
    edit->SetField(std::move(link));
    button->SetDBEdit(edit);
}
