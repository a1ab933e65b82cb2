#pragma once
// A date field made for typing: "15012026" and "15.01.2026" both give
// 15.01.2026, digits go in after a click, Tab leaves the field at once.
// Up and Down step the day; F4 or Alt+Down opens a calendar.
#include <QDate>
#include <QLineEdit>
#include <QPointer>

class TDateField : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateField(QWidget *parent = nullptr);

    // A Qt date pattern ("dd.MM.yyyy"); days and months always take two
    // digits, years four.
    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return m_format; }
    void setDate(const QDate &date);
    // Invalid while the text is not a whole, real date.
    QDate date() const;
    // The calendar popup; null while it is not shown.
    QWidget *Calendar() const { return m_calendar; }
    void ShowCalendar();
    // Focus for a date that was refused: the cursor at the first missing
    // digit, or the whole date selected when none is missing.
    void FocusForCorrection();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The section (start, length) that holds text position `pos`.
    QPair<int, int> sectionAt(int pos) const;
    QString m_format = QStringLiteral("dd.MM.yyyy");
    QPointer<QWidget> m_calendar;  // cleared by Qt when the popup goes
    bool m_selectOnPress = false;
};
