#pragma once
// The file a report command writes, chosen by its extension: PDF is drawn
// page by page by the caller, the other formats go through their writer.
#include <QString>

struct TRaporSablonu;
struct TRaporVerisi;

using TCliRaporYazici = bool (*)(const TRaporSablonu &, const TRaporVerisi &, const QString &, QString &);

// The writer for the extension of `yol`, null for PDF; throws CliFailure for a
// format no writer has, before any work is done.
TCliRaporYazici CliRaporYazicisi(const QString &yol);
