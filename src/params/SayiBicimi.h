#pragma once
// The program's number, date and time formats as the parameter texts use
// them: decimal ",", no thousands separator on output, dd.mm.yyyy, hh:mm.
#include <QDate>
#include <QString>
#include <QTime>

// Shortest exact-looking form with up to 15 significant digits: 19188,
// 2558,4, 0,00759, 1E20.
QString ProgFloatToStr(double value);
// Decimal "," with optional sign and exponent; blanks around are allowed,
// and "." between exact groups of three digits (33.030,00). False when the
// text is no number.
bool ProgStrToFloat(const QString &text, double &value);
// Whole number in decimal, or hexadecimal after "0x"/"0X"/"$".
bool ProgStrToInt(const QString &text, qint64 &value);

QString ProgDateToStr(const QDate &date);  // dd.mm.yyyy
QDate ProgStrToDate(const QString &text);  // invalid when not a date
QString ProgTimeToStr(const QTime &time);  // hh:mm
QTime ProgStrToTime(const QString &text);  // hh:mm or hh:mm:ss
