/*
 * Converts a column value into the text the exchange files hold, and parses that text back into a
 * QVariant according to the column's type. FormatValue and ParseValue both take their decimal
 * separator and date format from the same TFormat, so text written with one setting is read back
 * with that setting. ParseValue tries quickDate before the slower QDate::fromString fallbacks.
 * Each failure returns an invalid QVariant and, when `error` is given, a message that uses excerpt
 * to shorten the offending text.
 */
#include <QDate>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "components/SayiOkuma.h"
#include "shell/DataTransfer.h"

// A value of a column as the exchange files write it, and back.

namespace DataTransfer {

namespace {
const QString kB64 = QStringLiteral("b64:");
}  // namespace

// ------------------------------------------------------------------ values

QString FormatValue(const ColumnDef &col, const QVariant &value, const TFormat &fmt) {
    // Null and invalid values both become empty text.
    if (value.isNull() || !value.isValid()) return {};
    switch (col.Type) {
    case ColType::Integer:
    // Both integer types are written through toLongLong with no range check; ParseValue applies
    // the range check on the way back.
    case ColType::Smallint: return QString::number(value.toLongLong());
    case ColType::Float: {
        TSayiYazimi yazim;
        yazim.Ondalik = fmt.DecimalSeparator;
        yazim.Bicim = TSayiYazimi::EnKisa;
        return SayiMetniYaz(value.toDouble(), yazim);
    }
    // ParseValue lower-cases ASCII letters before it compares, so these words read back as true
    // and false.
    case ColType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ColType::Date: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(fmt.DateFormat) : QString();
    }
    // The prefix tells ParseValue to decode Base64; text without it is stored as its own UTF-8
    // bytes.
    case ColType::Blob: return kB64 + QString::fromLatin1(value.toByteArray().toBase64());
    case ColType::VarChar: return value.toString();
    }
    // Reached only for a type value outside the enumerators listed above.
    return value.toString();
}

namespace {

// A date in a format of fixed width made of dd, MM, yyyy and separators,
// as the export writes it; false when the slow way must decide.
bool quickDate(QStringView t, QStringView format, QDate &d) {
    // Each format character stands for exactly one text character, so the lengths must agree. For
    // "dd.MM.yyyy" and "05.03.2024": "dd" gives day 5, "." must match, "MM" gives 3, "." must
    // match, and "yyyy" gives 2024.
    if (t.size() != format.size()) return false;
    int day = -1, month = -1, year = -1;
    for (qsizetype i = 0; i < format.size();) {
        const QChar f = format[i];
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == f) ++run;
        int *field = f == QLatin1Char('d') && run == 2   ? &day
                     : f == QLatin1Char('M') && run == 2 ? &month
                     : f == QLatin1Char('y') && run == 4 ? &year
                                                         : nullptr;
        if (field) {
            // A field that appears twice in the format is left to the slow path.
            if (*field >= 0) return false;
            int v = 0;
            for (qsizetype k = i; k < i + run; ++k) {
                const char16_t c = t[k].unicode();
                if (c < u'0' || c > u'9') return false;
                v = v * 10 + (c - u'0');
            }
            *field = v;
        } else {
            // Any other letter run, such as a single "d" or "MMM", and any quoted text have no
            // fixed width, so the slow path decides.
            if (f.isLetter() || f == QLatin1Char('\'')) return false;
            for (qsizetype k = i; k < i + run; ++k)
                if (t[k] != f) return false;
        }
        i += run;
    }
    if (day < 0 || month < 0 || year < 0) return false;
    d = QDate(year, month, day);
    // QDate rejects impossible days such as 31.02, and the caller then falls back to
    // QDate::fromString.
    return d.isValid();
}

// A 45-character text becomes its first 40 characters followed by an ellipsis.
QString excerpt(QStringView text, int length = 40) {
    if (text.size() <= length) return text.toString();
    return text.left(length).toString() + QChar(0x2026);
}

}  // namespace

QVariant ParseValue(const ColumnDef &col, const QString &text, const TFormat &fmt, QString *error) {
    return ParseValue(col, QStringView(text), fmt, error);
}

QVariant ParseValue(const ColumnDef &col, QStringView text, const TFormat &fmt, QString *error) {
    // The message quotes the untrimmed text, so it shows exactly what the file held.
    auto fail = [&](const QString &what) {
        if (error) *error = QStringLiteral("%1 sütunundaki \"%2\" %3").arg(col.Name, excerpt(text), what);
        return QVariant();
    };
    // Numbers, booleans and dates are read trimmed; blobs and text keep their surrounding spaces.
    const QStringView t = text.trimmed();
    switch (col.Type) {
    case ColType::Integer:
    case ColType::Smallint: {
        bool ok = false;
        // An empty or non-numeric text fails here. A range error is reported separately, so
        // "40000" in a Smallint column is reported as out of bounds. Both ranges fit in int.
        const qlonglong v = t.toLongLong(&ok);
        const qlonglong lo = col.Type == ColType::Smallint ? -32768 : std::numeric_limits<qint32>::min();
        const qlonglong hi = col.Type == ColType::Smallint ? 32767 : std::numeric_limits<qint32>::max();
        if (!ok) return fail(QStringLiteral("bir tam sayı değil"));
        if (v < lo || v > hi) return fail(QStringLiteral("sütunun sınırları dışında"));
        return QVariant(int(v));
    }
    case ColType::Float: {
        // As the export writes it: a sign, digits and at most one decimal
        // separator (the program's). Thousands groups, exponents and the
        // other separator are refused: "12,345" or "1.387" could be read two ways.
        TSayiKurali kural;
        kural.Ondalik = fmt.DecimalSeparator;
        if (const std::optional<double> v = SayiMetniOku(t, kural)) return QVariant(*v);
        return fail(QStringLiteral("bir sayı değil (ondalık ayırıcı \"%1\", binlik ayırıcı kullanılmaz)")
                        .arg(fmt.DecimalSeparator));
    }
    case ColType::Boolean: {
        // Only ASCII letters lower-case to these words.
        char u[6] = {};
        // Only texts shorter than the 6-byte buffer are examined; "false" is the longest word that
        // fits. A non-ASCII character becomes '?', so it can never match.
        if (t.size() < qsizetype(sizeof u)) {
            for (qsizetype i = 0; i < t.size(); ++i) {
                const char16_t c = t[i].unicode();
                u[i] = c >= u'A' && c <= u'Z' ? char(c - u'A' + 'a') : c < 0x80 ? char(c) : '?';
            }
            const std::string_view w(u, size_t(t.size()));
            if (w == "true" || w == "1" || w == "t") return QVariant(true);
            if (w == "false" || w == "0" || w == "f") return QVariant(false);
        }
        return fail(QStringLiteral("True ya da False değil"));
    }
    case ColType::Date: {
        QDate d;
        // If the exact format fails, the same format with "d" and "M" in place of "dd" and "MM"
        // accepts "5.3.2024". An ISO date such as "2024-03-05" is the last resort.
        if (quickDate(t, fmt.DateFormat, d)) return QVariant(d);
        const QString ts = t.toString();
        d = QDate::fromString(ts, fmt.DateFormat);
        if (!d.isValid()) {
            QString lenient = fmt.DateFormat;
            lenient.replace(QStringLiteral("dd"), QStringLiteral("d"))
                .replace(QStringLiteral("MM"), QStringLiteral("M"));
            d = QDate::fromString(ts, lenient);
        }
        if (!d.isValid()) d = QDate::fromString(ts, Qt::ISODate);
        if (!d.isValid()) return fail(QStringLiteral("bir tarih değil"));
        return QVariant(d);
    }
    case ColType::Blob:
        // Characters outside the Base64 alphabet are skipped.
        if (text.startsWith(kB64)) return QVariant(QByteArray::fromBase64(text.mid(kB64.size()).toLatin1()));
        return QVariant(text.toUtf8());
    case ColType::VarChar:
        // The length is counted in UTF-16 units; a Length of zero or less means no limit.
        if (col.Length > 0 && text.size() > col.Length)
            return fail(QStringLiteral("sütuna sığmıyor (en çok %1 karakter)").arg(col.Length));
        return QVariant(text.toString());
    }
    return QVariant(text.toString());
}

}  // namespace DataTransfer
