/*
 * Gives Turkish-aware text comparison to Qt code and to SQLite. A lazily opened ICU tr_TR collator
 * at secondary strength ignores case but not accents. It backs TurkishCompare and the SQLite
 * collation TRK_CI. TurkishFold lowercases with the Turkish locale and backs the trk_prefix SQL
 * function. RegisterSqliteTurkish has to succeed on a connection before SQL on it uses TRK_CI or
 * trk_prefix.
 */
#include "storage/Collation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <QLocale>
#include <QSqlDriver>
#include <QVariant>

namespace {
UCollator *turkishCollator() {
    // Opened once on first use; if ucol_open fails, the cached null makes RegisterSqliteTurkish
    // return false.
    static UCollator *coll = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator *c = ucol_open("tr_TR", &status);
        if (U_FAILURE(status)) return static_cast<UCollator *>(nullptr);
        ucol_setStrength(c, UCOL_SECONDARY);
        return c;
    }();
    return coll;
}

// TRK_CI is registered as SQLITE_UTF16_ALIGNED, so SQLite passes byte lengths; halving gives
// UTF-16 units, e.g. 8 bytes are 4 units.
int collate(void *, int len1, const void *s1, int len2, const void *s2) {
    UCollator *c = turkishCollator();
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcoll(c, static_cast<const UChar *>(s1), len1 / 2, static_cast<const UChar *>(s2), len2 / 2);
    (void)status;
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void prefixFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
    // A NULL argument gives 0, so a NULL column is never counted as a prefix match.
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    const QString prefix = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])));
    sqlite3_result_int(ctx, TurkishFold(text).startsWith(TurkishFold(prefix)) ? 1 : 0);
}
}  // namespace

QString TurkishFold(const QString &text) {
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toLower(text);
}

int TurkishCompare(const QString &a, const QString &b) {
    UCollator *c = turkishCollator();
    const UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar *>(a.utf16()), a.size(),
                                            reinterpret_cast<const UChar *>(b.utf16()), b.size());
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

bool RegisterSqliteTurkish(QSqlDatabase &db) {
    const QVariant v = db.driver()->handle();
    // Only the SQLite driver yields a handle of type sqlite3*; any other driver makes this return
    // false.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return false;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.data());
    if (!handle || !turkishCollator()) return false;
    // If the collation cannot be registered, the function is not registered either and the result
    // is false.
    if (sqlite3_create_collation_v2(handle, "TRK_CI", SQLITE_UTF16_ALIGNED, nullptr, collate, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_create_function_v2(handle, "trk_prefix", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      prefixFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}
