/*
 * Turns a QLineEdit into a masked date entry. The display format is widened to fixed-width digit
 * runs and turned into an input mask whose blanks show as '_'. The text is read back as a QDate
 * through that same format. The focus and mouse handlers make the first click or Tab select the
 * whole date. keyPressEvent steps the day, opens the calendar popup and pads one-digit sections
 * when a separator is typed, using sectionAt to map the cursor to a run of date letters in
 * m_format.
 */
#include "shell/ui/DateField.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
bool isDatePart(QChar c) { return c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y'); }

// Every run of d, M or y at its full width, so that the mask has one place
// per digit.
QString fullWidth(const QString &format) {
    QString out;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        int n = 1;
        while (i + n < format.size() && format.at(i + n) == c) ++n;
        // "d.M.yy" gives "dd.MM.yy" and "d.M.y" gives "dd.MM.yyyy": a year run keeps two letters
        // only when it had exactly two, and other characters are kept as they are.
        if (isDatePart(c))
            out += QString(c == QLatin1Char('y') && n != 2 ? 4 : 2, c);
        else
            out += QString(n, c);
        i += n;
    }
    return out;
}

// Each date letter becomes '9', a required digit, and ";_" makes '_' the blank, so "dd.MM.yyyy"
// gives "99.99.9999;_", whose '_' FocusForCorrection looks for.
QString maskFor(const QString &format) {
    QString mask;
    for (const QChar c : format) {
        if (isDatePart(c)) {
            mask += QLatin1Char('9');
        } else {
            // Mask letters must be escaped to stand for themselves.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\").contains(c)) mask += QLatin1Char('\\');
            mask += c;
        }
    }
    return mask + QStringLiteral(";_");
}
}  // namespace

TDateField::TDateField(QWidget *parent) : QLineEdit(parent) {
    // Applies the mask for the default format, so the field takes digits only from the start.
    setDisplayFormat(m_format);
    setToolTip(QStringLiteral("Tarihi yazın (ör. 15012026 ya da 15.01.2026); ↑/↓ günü değiştirir, F4 takvimi açar."));
}

void TDateField::setDisplayFormat(const QString &format) {
    // The date is read before the mask changes and written again in the new format afterwards;
    // only a valid date is written back.
    const QDate current = date();
    m_format = fullWidth(format.isEmpty() ? QStringLiteral("dd.MM.yyyy") : format);
    setInputMask(maskFor(m_format));
    if (current.isValid()) setDate(current);
}

void TDateField::setDate(const QDate &date) {
    // An invalid date is ignored, leaving the text as it was.
    if (!date.isValid()) return;
    setText(date.toString(m_format));
}

QDate TDateField::date() const {
    // Any blank left makes the input unacceptable; a full but impossible date such as "31.02.2026"
    // still reaches fromString, which returns an invalid QDate.
    if (!hasAcceptableInput()) return QDate();
    return QDate::fromString(text(), m_format);
}

QPair<int, int> TDateField::sectionAt(int pos) const {
    // Walks back over date letters to the section start, then forward to its end. In "dd.MM.yyyy",
    // pos 4 and pos 3 both give {3, 2}, while pos 2 gives {0, 2}. The bound on start keeps at()
    // inside the format.
    int start = pos;
    while (start > 0 && start <= m_format.size() && isDatePart(m_format.at(start - 1))) --start;
    int end = start;
    while (end < m_format.size() && isDatePart(m_format.at(end))) ++end;
    return {start, end - start};
}

void TDateField::focusInEvent(QFocusEvent *event) {
    // A mouse press right after focusing would place the cursor and drop a selection made now. For
    // mouse focus the selecting therefore waits for mousePressEvent, and any other focus selects
    // at once.
    QLineEdit::focusInEvent(event);
    // Whatever brought the clerk here, typing replaces the whole date.
    if (event->reason() == Qt::MouseFocusReason)
        m_selectOnPress = true;
    else
        selectAll();
}

void TDateField::mousePressEvent(QMouseEvent *event) {
    QLineEdit::mousePressEvent(event);
    // The base press runs first so its cursor placement does not undo the selection; only the
    // first press after a mouse focus selects.
    if (m_selectOnPress) {
        m_selectOnPress = false;
        selectAll();
    }
}

void TDateField::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    // Checked before plain Up/Down so Alt+Down opens the calendar instead of stepping a day.
    if (key == Qt::Key_F4 || (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        ShowCalendar();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && date().isValid()) {
        // setDate replaces the text, so the cursor position is kept and restored; Up on 31.01.2026
        // gives 01.02.2026.
        const int pos = cursorPosition();
        setDate(date().addDays(key == Qt::Key_Up ? 1 : -1));
        setCursorPosition(pos);
        return;
    }
    // "1.2.2026": a separator after one digit makes it two ("01.02.2026").
    const QString typed = event->text();
    if (typed.size() == 1 && !typed.at(0).isDigit() && !typed.at(0).isNull() && typed.at(0).isPrint() &&
        !hasSelectedText()) {
        const int pos = cursorPosition();
        const QPair<int, int> section = sectionAt(pos);
        const int digits = pos - section.first;
        // Only two-digit sections are padded. With one day digit typed and the cursor at 1, the
        // section is {0, 2} with one digit: that digit is moved one place on, '0' goes before it,
        // and the cursor goes to 3, past the separator. At the end of the format there is no
        // separator to skip.
        if (section.second == 2 && digits == 1) {
            QString t = text();
            t[section.first + 1] = t.at(section.first);
            t[section.first] = QLatin1Char('0');
            setText(t);
            const int next = section.first + section.second;
            setCursorPosition(next < m_format.size() ? next + 1 : next);
            return;
        }
        // Typed on a separator or between sections: move on, type nothing.
        if (digits == 0 || digits == section.second) return;
    }
    // Digits, keys with no text and the remaining characters go to QLineEdit, whose mask takes
    // only digits in date places.
    QLineEdit::keyPressEvent(event);
}

void TDateField::FocusForCorrection() {
    setFocus(Qt::OtherFocusReason);
    // displayText is read because it shows the '_' blanks of the mask.
    const int blank = displayText().indexOf(QLatin1Char('_'));
    if (blank < 0) {
        // No blank means a full but unreal date, so the whole date is selected for retyping.
        selectAll();
        return;
    }
    deselect();
    setCursorPosition(blank);
}

void TDateField::ShowCalendar() {
    // Each call builds a new popup that deletes itself when closed, which clears m_calendar; it
    // opens just below the field.
    auto *popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *cal = new QCalendarWidget(popup);
    cal->setFirstDayOfWeek(Qt::Monday);
    cal->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    if (date().isValid()) cal->setSelectedDate(date());
    layout->addWidget(cal);
    const auto pick = [this, popup](const QDate &d) {
        setDate(d);
        popup->close();
        setFocus();
    };
    // Both signals pick the date, so a single click or Enter chooses it; pick closes the popup and
    // gives focus back to the field.
    connect(cal, &QCalendarWidget::activated, this, pick);
    connect(cal, &QCalendarWidget::clicked, this, pick);
    m_calendar = popup;
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    cal->setFocus();
}
