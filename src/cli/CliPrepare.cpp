/*
 * Checks a typed institution name and prepares the databases for an institution and date through
 * the shared institution choice, turning every rejection or failure into a command-line error.
 * CheckInstitutionName normalizes the name and refuses unusable ones before any work is done.
 * PrepareInstitution hands the name and date to InstitutionChoice::Apply and, when it fails,
 * builds one message from the result's state and its error list.
 */
#include "cli/CliPrepare.h"

#include "cli/CliArgs.h"
#include "components/Globals.h"
#include "shell/InstitutionChoice.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

QString CheckInstitutionName(const QString &typed) {
    QString name = typed.trimmed();
    name.replace(QLatin1Char('\\'), QLatin1Char('~'));
    if (name.isEmpty()) throw CliUsageError(QStringLiteral("Kurum adı boş olamaz"));
    for (const QString &excluded : {QStringLiteral("PrgData"), QStringLiteral("Dcu")})
        if (name.compare(excluded, Qt::CaseInsensitive) == 0)
            throw CliUsageError(QStringLiteral("\"%1\" kurum adı olarak kullanılamaz").arg(name));
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") || name == QLatin1String(".."))
        throw CliUsageError(QStringLiteral("Kurum adında \"/\" olamaz: %1").arg(name));
    // The limit leaves room for the database prefix and six more characters within
    // MaxDbNameLength, so a longer name throws before any database is touched.
    const int maxLength = MaxDbNameLength - DbPrefix.size() - 6;
    if (name.size() > maxLength)
        throw CliUsageError(QStringLiteral("Kurum adı en çok %1 karakter olabilir: %2").arg(maxLength).arg(name));
    return name;
}

void PrepareInstitution(TEdbModule &module, const QString &institution, const QDate &date) {
    (void)module;  // the choice works on the program's one module
    const InstitutionChoice::TResult r = InstitutionChoice::Apply(institution, date);
    if (!r.Ok()) {
        // The message names the databases when they were not made ready, and the institution and
        // date otherwise; a damaged database adds the hint about --create.
        const QString what = r.DatabasesReady ? QStringLiteral("Kurum ve tarih hazırlanamadı")
                                              : QStringLiteral("Veritabanları hazırlanamadı");
        throw CliFailure(
            what + QStringLiteral(" (%1, %2): ").arg(institution, date.toString(QStringLiteral("dd.MM.yyyy"))) +
            r.Errors.join(QStringLiteral("; ")) +
            (r.DamagedDatabase ? QStringLiteral("\n--create ile boş olarak yeniden oluşturulabilir.") : QString()));
    }
}
