/*
 * Converts between values and the texts the parameter files hold. Floating numbers go through the
 * shared SayiOkuma reader and writer, and whole numbers are checked character by character before
 * Qt converts them. Dates and times are matched by fixed patterns and then built by QDate and
 * QTime, which reject out-of-range parts. Each reader reports failure by returning false or an
 * invalid date or time, not by throwing.
 */
#include "params/SayiBicimi.h"

#include <QRegularExpression>
#include <cmath>

#include "components/SayiOkuma.h"

QString ProgFloatToStr(double value) { return SayiMetniYaz(value); }

bool ProgStrToFloat(const QString &text, double &value) {
    TSayiKurali kural;
    kural.Binlikler = true;  // 33.030,00 as a clerk types it
    kural.Us = true;
    const std::optional<double> v = SayiMetniOku(text, kural);
    if (!v) return false;
    value = *v;
    return true;
}

bool ProgStrToInt(const QString &text, qint64 &value) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    // "0x" needs at least one digit after it and "$" at least one, so a bare "0x" stays decimal
    // and fails on the 'x'.
    if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))) {
        base = 16;
        t.remove(0, 2);
    } else if (t.size() > 1 && t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    }
    // Every remaining character must be a digit of the base, so "- 5", "--5" and a bare "-" all
    // fail.
    for (QChar ch : t) {
        const bool digit = base == 10 ? (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                                      : QStringLiteral("0123456789abcdefABCDEF").contains(ch);
        if (!digit) return false;
    }
    bool ok = false;
    // Values beyond qint64 make ok false; "-0x1F" gives -31.
    const qint64 v = t.toLongLong(&ok, base);
    if (!ok) return false;
    value = neg ? -v : v;
    return true;
}

QString ProgDateToStr(const QDate &date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QDate ProgStrToDate(const QString &text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{1,4})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return QDate();
    int y = m.captured(3).toInt();
    // One- or two-digit years pivot at 50: "5.3.24" gives 2024 and "5.3.75" gives 1975, while
    // three or four digits are taken as written.
    if (m.captured(3).size() <= 2) y += y < 50 ? 2000 : 1900;
    // Impossible days such as 31.02.2024 give an invalid QDate, which callers treat as no date.
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
}

QString ProgTimeToStr(const QTime &time) { return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString(); }

QTime ProgStrToTime(const QString &text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return QTime();
    // Missing seconds count as 0, and hours over 23 or minutes over 59 give an invalid QTime.
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}
