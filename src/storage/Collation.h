#pragma once
#include <QSqlDatabase>
#include <QString>

// Registers the Turkish case-insensitive collation "TRK_CI" and the prefix
// function trk_prefix(text, prefix) on an open SQLite connection.
bool RegisterSqliteTurkish(QSqlDatabase &db);

// Turkish lower case of a text (I -> ı, İ -> i), the folding of prefix search.
QString TurkishFold(const QString &text);

// Turkish, case-insensitive comparison as the collation does it (<0, 0, >0).
int TurkishCompare(const QString &a, const QString &b);
