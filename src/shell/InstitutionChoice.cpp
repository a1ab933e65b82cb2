#include "shell/InstitutionChoice.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "components/Globals.h"
#include "params/ParamSet.h"
#include "shell/DateDir.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace InstitutionChoice {

std::function<void()> LoadParameters = [] { ParamLoadForYear(); };

namespace {
// Runs one step; an error is recorded and the next step goes on.
bool step(TResult &r, const std::function<void()> &fn) {
    try {
        fn();
        return true;
    } catch (const EdbError &e) {
        r.Errors << e.Message;
    } catch (const std::exception &e) {
        r.Errors << QString::fromUtf8(e.what());
    }
    return false;
}
}  // namespace

TResult Apply(const QString &dataDir, const QString &yearDir, const QDate &date, const QString &dataPath,
              const QString &yearPath) {
    TResult r;
    Globals::SetIslemTarihi(date);
    Globals::DataPath = dataPath;
    Globals::YearPath = yearPath;

    if (!EdbModule) {
        r.Errors << QStringLiteral("Veritabanı modülü yok.");
        return r;
    }
    // An empty name would put the institution's tables into the root database.
    if (dataDir.trimmed().isEmpty()) {
        r.Errors << QStringLiteral("Kurum klasörü seçilmedi.");
        return r;
    }
    // A failing database stops the preparation of the ones below it.
    r.DatabasesReady = step(r, [&] {
        EdbModule->DatabaseCreate(EdbModule->DBRootDir, QString());
        CreateRootTables(EdbModule->DBRootDir);
        Globals::DataName = dataDir;
        EdbModule->DatabaseCreate(EdbModule->DBDataDir, Globals::DataName);
        CreateDataTables(EdbModule->DBDataDir);
        Globals::YearName = yearDir;
        EdbModule->DatabaseCreate(EdbModule->DBYearDir, Globals::DataName + QStringLiteral("\\") + Globals::YearName);
        CreateYearTables(EdbModule->DBYearDir);
    });
    Globals::DataName = dataDir;
    Globals::YearName = yearDir;

    step(r, [] { LoadRanges(); });
    if (LoadParameters) step(r, [] { LoadParameters(); });
    return r;
}

TResult Apply(const QString &dataDir, const QDate &date) {
    TDateDir choice;
    choice.SetBasePath(BasePath());
    choice.SetDate(date);
    choice.SetDataDir(NormalizeFolderName(dataDir, choice.BasePath()));
    return Apply(choice);
}

TResult Apply(const TDateDir &choice) {
    return Apply(choice.DataDir(), choice.YearDir(), choice.Date(), choice.DataPath(), choice.YearPath());
}

QString BasePath() {
    const QString prefix = EdbModule ? EdbModule->DbPathPrefix : QString();
    return prefix.isEmpty() ? Globals::ProgDir : prefix;
}

QString NormalizeFolderName(const QString &name, const QString &basePath) {
    QString changed = name;
    changed.replace('\\', '~');
    if (changed != name && !name.isEmpty()) {
        const QString from = QDir(basePath).filePath(name);
        if (QFileInfo(from).isDir()) QDir().rename(from, QDir(basePath).filePath(changed));
    }
    return changed;
}

QStringList InstitutionNames(bool local, const QString &basePath) {
    QStringList names;
    if (local) {
        // Only folders that hold an institution database: the program folder
        // may hold other folders too.
        const QStringList dirs = QDir(basePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &d : dirs)
            if (!EdbModule || EdbModule->DatabaseExists(EdbModule->DatabaseNameFor(d))) names << d;
    } else if (EdbModule) {
        EdbModule->DatabaseList(names, DbPrefix + DbSeparator);
    }
    return names;
}

void DeleteInstitution(const QString &dataDir, bool keepData) {
    if (!EdbModule || dataDir.isEmpty()) return;
    EdbModule->DatabaseDelete(EdbModule->DatabaseNameFor(dataDir), keepData);
}

}  // namespace InstitutionChoice
