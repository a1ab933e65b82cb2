/*
 * Maps a report path's lower-cased extension to a writer function: xlsx, csv and html each have
 * one in a static table, pdf returns null so the caller draws the pages itself, and any other
 * extension throws CliFailure naming it.
 */
#include "cli/CliRapor.h"

#include <QFileInfo>
#include <QHash>

#include "cli/CliArgs.h"
#include "reports/RaporDisaAktar.h"

TCliRaporYazici CliRaporYazicisi(const QString &yol) {
    const QString uzanti = QFileInfo(yol).suffix().toLower();
    static const QHash<QString, TCliRaporYazici> yazicilar = {{QStringLiteral("xlsx"), &RaporXlsxYaz},
                                                              {QStringLiteral("csv"), &RaporCsvYaz},
                                                              {QStringLiteral("html"), &RaporHtmlYaz}};
    if (uzanti == QLatin1String("pdf")) return nullptr;
    if (!yazicilar.contains(uzanti))
        throw CliFailure(QStringLiteral("\"%1\" biçiminde rapor yazılamaz; PDF, XLSX, CSV ya da HTML (.pdf, .xlsx, "
                                        ".csv, .html) yazılır.")
                             .arg(uzanti.isEmpty() ? yol : uzanti));
    return yazicilar.value(uzanti);
}
