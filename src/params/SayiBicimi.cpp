#include "params/SayiBicimi.h"

#include <QRegularExpression>
#include <cmath>

QString ProgFloatToStr(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0) return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // 1e+20 -> 1E20, 1e-05 -> 1E-5
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        bool neg = exp.startsWith(QLatin1Char('-'));
        if (exp.startsWith(QLatin1Char('+')) || neg) exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

bool ProgStrToFloat(const QString &text, double &value) {
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    // Thousands grouped the Turkish way (33.030,00) are what a clerk types;
    // only exact groups of three are taken, anything else is no number. A
    // first group of 0 is no grouping: 0.075 is a rate typed with a dot,
    // never 75.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?[1-9]\\d{0,2}(\\.\\d{3})+(,\\d*)?$"));
    QString t = text.trimmed();
    if (grouped.match(t).hasMatch()) t.remove(QLatin1Char('.'));
    if (!re.match(t).hasMatch()) return false;
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok) return false;
    value = v;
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
    if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))) {
        base = 16;
        t.remove(0, 2);
    } else if (t.size() > 1 && t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    }
    for (QChar ch : t) {
        const bool digit = base == 10 ? (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
                                      : QStringLiteral("0123456789abcdefABCDEF").contains(ch);
        if (!digit) return false;
    }
    bool ok = false;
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
    if (m.captured(3).size() <= 2) y += y < 50 ? 2000 : 1900;
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
}

QString ProgTimeToStr(const QTime &time) { return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString(); }

QTime ProgStrToTime(const QString &text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return QTime();
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}
