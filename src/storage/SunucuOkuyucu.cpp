/*
 * Runs a statement on a PostgreSQL connection straight through libpq and hands its rows back as
 * QVariants. The constructor rewrites each "?" placeholder as "$n", sends every bound value as
 * text and keeps the whole result in memory. It maps each column's server type to a kind once, and
 * value() parses a cell's text by that kind only when asked. next() moves the current row forward,
 * and the destructor frees the result.
 */
#include "storage/SunucuOkuyucu.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <charconv>
#include <vector>

#include "storage/EdbModule.h"

// Yields nullptr when the connection has no driver or its handle is not a libpq connection.
PGconn *PgBaglantisi(const QSqlDatabase &db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type by the struct behind libpq's typedef.
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}

// Prefers the primary message of the failed result and falls back to the connection's message when
// there is no result or no such field.
QString PgHata(PGconn *c, const PGresult *r) {
    const char *m = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(m ? m : PQerrorMessage(c)).trimmed();
}

namespace {
// Built-in type numbers of the server (pg_type.oid), stable across versions.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700
};

// A bound value as the server reads it from text; nothing for NULL.
QByteArray metin(const QVariant &v, bool &bos) {
    bos = v.isNull();
    if (bos) return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? "t" : "f";
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong: return QByteArray::number(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULongLong: return QByteArray::number(v.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        char b[32];
        const auto r = std::to_chars(b, b + sizeof b, v.toDouble());
        return QByteArray(b, int(r.ptr - b));
    }
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QByteArray: return "\\x" + v.toByteArray().toHex();
    default: return v.toString().toUtf8();
    }
}

// When the text does not parse, the zero it started with is returned.
template <typename T>
T sayi(const char *p, int n) {
    T x{};
    std::from_chars(p, p + n, x);
    return x;
}
}  // namespace

// Placeholders are numbered in the order they appear, and those inside quotes are left alone: "a =
// ? AND b = '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2".
QByteArray TSunucuOkuyucu::Numarala(const QString &sql) {
    const QByteArray s = sql.toUtf8();
    QByteArray o;
    o.reserve(s.size() + 16);
    int n = 0;
    char tirnak = 0;  // inside '...' or "..."
    for (const char c : s) {
        if (tirnak) {
            if (c == tirnak) tirnak = 0;  // a doubled quote closes and opens again
        } else if (c == '\'' || c == '"') {
            tirnak = c;
        } else if (c == '?') {
            o += '$';
            o += QByteArray::number(++n);
            continue;
        }
        o += c;
    }
    return o;
}

// The server works out each parameter's type itself. On failure the result is freed before the
// throw, so the destructor has nothing left to free.
TSunucuOkuyucu::TSunucuOkuyucu(PGconn *c, const QString &sql, const QVariantList &binds) {
    std::vector<QByteArray> metinler(binds.size());
    std::vector<const char *> degerler(binds.size(), nullptr);
    for (int i = 0; i < binds.size(); ++i) {
        bool bos = false;
        metinler[i] = metin(binds[i], bos);
        if (!bos) degerler[i] = metinler[i].constData();
    }
    // The final 0 asks for every column in text form, which value() then parses.
    m_r = PQexecParams(c, Numarala(sql).constData(), int(binds.size()), nullptr, degerler.data(), nullptr, nullptr, 0);
    if (PQresultStatus(m_r) != PGRES_TUPLES_OK) {
        const QString hata = PgHata(c, m_r);
        PQclear(m_r);
        m_r = nullptr;
        throw EdbError(hata);
    }
    m_satirSayisi = PQntuples(m_r);
    const int kolonlar = PQnfields(m_r);
    m_turler.reserve(kolonlar);
    // Types not listed here, such as varchar, are read as UTF-8 text.
    for (int i = 0; i < kolonlar; ++i) {
        switch (PQftype(m_r, i)) {
        case kBool: m_turler << Tur::Mantik; break;
        case kInt2:
        case kInt4: m_turler << Tur::Tam; break;
        case kInt8:
        case kOid: m_turler << Tur::BuyukTam; break;
        case kFloat4:
        case kFloat8:
        case kNumeric: m_turler << Tur::Ondalik; break;
        case kDate: m_turler << Tur::Tarih; break;
        case kTimestamp:
        case kTimestampTz: m_turler << Tur::Zaman; break;
        case kBytea: m_turler << Tur::Bayt; break;
        default: m_turler << Tur::Metin;
        }
    }
}

TSunucuOkuyucu::~TSunucuOkuyucu() {
    if (m_r) PQclear(m_r);
}

// Returns false once the row passes the last one, and keeps returning false after that.
bool TSunucuOkuyucu::next() { return ++m_satir < m_satirSayisi; }

// An index or row outside the result, or an SQL NULL, gives an invalid QVariant.
QVariant TSunucuOkuyucu::value(int i) const {
    if (i < 0 || i >= m_turler.size() || m_satir < 0 || m_satir >= m_satirSayisi || PQgetisnull(m_r, m_satir, i))
        return {};
    const char *p = PQgetvalue(m_r, m_satir, i);
    const int n = PQgetlength(m_r, m_satir, i);
    switch (m_turler[i]) {
    case Tur::Mantik: return QVariant(n > 0 && p[0] == 't');
    case Tur::Tam: return QVariant(sayi<int>(p, n));
    case Tur::BuyukTam: return QVariant(sayi<qlonglong>(p, n));
    case Tur::Ondalik: return QVariant(sayi<double>(p, n));  // also "Infinity" and "NaN"
    case Tur::Tarih: {
        // Ten-character "YYYY-MM-DD" text is sliced at fixed offsets. Any other form goes through
        // QDate's ISO parser.
        if (n == 10 && p[4] == '-' && p[7] == '-')
            return QVariant(QDate(sayi<int>(p, 4), sayi<int>(p + 5, 2), sayi<int>(p + 8, 2)));
        return QVariant(QDate::fromString(QString::fromLatin1(p, n), Qt::ISODate));
    }
    case Tur::Zaman: return QVariant(QDateTime::fromString(QString::fromLatin1(p, n), Qt::ISODateWithMs));
    case Tur::Bayt: {
        size_t uzunluk = 0;
        // Decodes the server's escaped text into a buffer that libpq owns. It is copied into the
        // QByteArray and then freed with PQfreemem.
        unsigned char *b = PQunescapeBytea(reinterpret_cast<const unsigned char *>(p), &uzunluk);
        QByteArray a(reinterpret_cast<const char *>(b), qsizetype(uzunluk));
        PQfreemem(b);
        return QVariant(a);
    }
    case Tur::Metin: return QVariant(QString::fromUtf8(p, n));
    }
    return {};
}
