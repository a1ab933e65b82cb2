#pragma once
// A calendar button placed beside an edit of a date field: it opens a month
// calendar on the field's date (or CurrentDate) and writes the picked date
// into the field when it differs.
#include <QDate>
#include <QToolButton>
#include <memory>

#include "components/DataLinks.h"

class QCalendarWidget;
class QFrame;
class TDBEdit;

class TDBEditDates : public QToolButton {
    Q_OBJECT
public:
    explicit TDBEditDates(QWidget *parent = nullptr);
    ~TDBEditDates() override;
    static QString Version() { return QStringLiteral("4.2.4"); }

    TDBEdit *DBEdit() const { return m_edit; }
    void SetDBEdit(TDBEdit *edit) { m_edit = edit; }
    // Offered when the field has no date; today unless set.
    QDate CurrentDate = QDate::currentDate();
    // false: the Tab key skips the button.
    void SetTabStop(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus); }

    // Opens the calendar (what a click does) and closes it, writing the date
    // when it changed.
    void OpenCalendar();
    void CloseCalendar();
    bool CalendarShowing() const;
    QCalendarWidget *Calendar() const { return m_calendar; }
    // Whether the linked field can receive a date, and the date shown when
    // the calendar opened.
    bool Editable() const { return m_editable; }
    QDate DateOnEnter() const { return m_dateOnEnter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    TDBEdit *m_edit = nullptr;
    QFrame *m_popup;
    QCalendarWidget *m_calendar;
    bool m_editable = false;
    bool m_open = false;
    QDate m_dateOnEnter;
};

// Binds the edit to a date field and the button to the edit.
void BindDate(TDBEdit *edit, TDBEditDates *button, std::unique_ptr<IFieldLink> link);
