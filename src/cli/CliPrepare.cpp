#include "cli/CliPrepare.h"

#include <QDir>

#include "cli/CliArgs.h"
#include "components/Globals.h"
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
    const int maxLength = MaxDbNameLength - DbPrefix.size() - 6;
    if (name.size() > maxLength)
        throw CliUsageError(QStringLiteral("Kurum adı en çok %1 karakter olabilir: %2").arg(maxLength).arg(name));
    return name;
}

void PrepareInstitution(TEdbModule &module, const QString &institution, const QDate &date) {
    Globals::SetIslemTarihi(date);
    Globals::DataName = institution;
    Globals::YearName = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    const QString base = module.DbPathPrefix.isEmpty() ? Globals::ProgDir : module.DbPathPrefix;
    Globals::DataPath = QDir::fromNativeSeparators(base) + Globals::DataName + QLatin1Char('/');
    Globals::YearPath = Globals::DataPath + Globals::YearName + QLatin1Char('/');

    QString step;
    try {
        step = QStringLiteral("Ortak veritabanı");
        module.DatabaseCreate(module.DBRootDir, QString());
        CreateRootTables(module.DBRootDir);
        step = QStringLiteral("Kurum veritabanı (%1)").arg(Globals::DataName);
        module.DatabaseCreate(module.DBDataDir, Globals::DataName);
        CreateDataTables(module.DBDataDir);
        step = QStringLiteral("Yıl veritabanı (%1/%2)").arg(Globals::DataName, Globals::YearName);
        module.DatabaseCreate(module.DBYearDir, Globals::DataName + QLatin1Char('\\') + Globals::YearName);
        CreateYearTables(module.DBYearDir);
        step = QStringLiteral("Son seçim (Ranges)");
        LoadRanges();
    } catch (const EdbError &e) {
        throw CliFailure(QStringLiteral("%1 hazırlanamadı: %2").arg(step, e.Message));
    }
}
