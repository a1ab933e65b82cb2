#include "shell/InstitutionChoice.h"

#include <QDir>
#include <QFileInfo>
#include <exception>
#include <optional>

#include "components/Globals.h"
#include "params/ParamSet.h"
#include "shell/DateDir.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace InstitutionChoice {

std::function<void()> LoadParameters = [] { ParamLoadForYear(*EdbModule); };

namespace {
// Runs one step; an error is recorded and the next step goes on.
bool step(TResult &r, const std::function<void()> &fn) {
    try {
        fn();
        return true;
    } catch (const EdbDamagedDatabase &e) {
        r.DamagedDatabase = true;
        r.Errors << e.Message;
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
    const QString refused = CheckName(dataDir, yearDir);
    if (!refused.isEmpty()) {
        r.Errors << refused;
        return r;
    }
    if (!EdbModule->Dialect().UsesFiles()) {
        // The server's own words are English and name no setting: say first what to check.
        try {
            EdbModule->Catalogue();
        } catch (const EdbError &e) {
            r.Errors << ServerUnreachableText(EdbModule->Settings.ServerIP, EdbModule->Settings.ServerPort, e.Message);
            return r;
        }
    }
    // Simultaneous first opens create everything once; the others wait and use it.
    std::optional<TOlusturmaKilidi> creating;
    if (!step(r, [&] { creating.emplace(*EdbModule); })) return r;
    // Database names fold several institution names into one: the first keeps
    // it, and the dialog offers it by that name.
    const QString dataDb = EdbModule->DatabaseNameFor(dataDir);
    QString owner;
    if (!step(r, [&] { owner = EdbModule->InstitutionOwner(dataDb); })) return r;
    if (!owner.isEmpty() && owner != dataDir) {
        r.Errors << QStringLiteral(
                        "“%1” kurumu açılamaz: veritabanı adı (%2) “%3” kurumuna ait. O kurumu listeden seçin ya da "
                        "başka bir ad yazın.")
                        .arg(dataDir, dataDb, owner);
        return r;
    }
    // A failing database stops the preparation of the ones below it.
    r.DatabasesReady = step(r, [&] {
        EdbModule->DatabaseCreate(EdbModule->DBRootDir, QString());
        CreateRootTables(EdbModule->DBRootDir);
        Globals::DataName = dataDir;
        EdbModule->DatabaseCreate(EdbModule->DBDataDir, Globals::DataName);
        EdbModule->RecordInstitution(dataDb, dataDir);
        CreateDataTables(EdbModule->DBDataDir);
        Globals::YearName = yearDir;
        EdbModule->DatabaseCreate(EdbModule->DBYearDir, Globals::DataName + QStringLiteral("\\") + Globals::YearName);
        CreateYearTables(EdbModule->DBYearDir);
    });
    Globals::DataName = dataDir;
    Globals::YearName = yearDir;
    // Nothing may be read from, or written into, a database that is not there.
    if (r.DamagedDatabase) return r;

    step(r, [&r] { r.Secim = LoadRanges(EdbModule->DBYearDir); });
    if (LoadParameters) step(r, [] { LoadParameters(); });
    return r;
}

QString ServerUnreachableText(const QString &host, int port, const QString &serverMessage) {
    // The storage puts its own Turkish prefix before the server's text.
    QString said = serverMessage;
    const int at = said.indexOf(QStringLiteral("): "));
    if (said.startsWith(QStringLiteral("Veritabanı sunucusuna bağlanılamadı")) && at >= 0) said = said.mid(at + 3);
    return QStringLiteral(
               "Veritabanı sunucusuna bağlanılamadı; hiçbir kurum açık değil. \"Veritabanı Ayarı\" penceresinde "
               "sunucu adresini (%1), bağlantı noktasını (port %2), kullanıcı ve veritabanı adını denetleyin ve "
               "sunucunun çalıştığından emin olun.\n\nSunucunun iletisi: %3")
        .arg(host)
        .arg(port)
        .arg(said.simplified());
}

QString CheckName(const QString &dataDir, const QString &yearDir) {
    for (const QChar c : dataDir)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral(
                       "Kurum adında denetim karakteri (sekme, satır sonu, ESC, DEL gibi) olamaz: U+%1 karakterini "
                       "çıkarın.")
                .arg(int(c.unicode()), 4, 16, QChar('0'));
    if (EdbModule && EdbModule->Dialect().MaxDatabaseNameBytes() > 0) {
        // The server cuts longer names silently, so that years would share a schema.
        const QString year = EdbModule->DatabaseNameFor(dataDir + QStringLiteral("\\") + yearDir);
        const int bytes = year.toUtf8().size();
        if (bytes > EdbModule->Dialect().MaxDatabaseNameBytes())
            return QStringLiteral(
                       "“%1” kurum adı sunucu veritabanı için çok uzun: yıl şemasının adı %2 bayt olur, "
                       "en çok %3 bayt olabilir (Türkçe harfler ikişer bayttır). Daha kısa bir ad seçin.")
                .arg(dataDir)
                .arg(bytes)
                .arg(EdbModule->Dialect().MaxDatabaseNameBytes());
    }
    return QString();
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

namespace {
// The institution recorded for a database; empty when none or unreadable.
QString ownerOf(const QString &dbName) {
    try {
        return EdbModule->InstitutionOwner(dbName);
    } catch (const EdbError &) {
        return QString();
    }
}
}  // namespace

QStringList InstitutionNames(bool local, const QString &basePath) {
    QStringList names;
    if (local) {
        // Only folders that hold an institution database: the program folder
        // may hold other folders too.
        const QStringList dirs = QDir(basePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &d : dirs) {
            if (!EdbModule) {
                names << d;
                continue;
            }
            const QString db = EdbModule->DatabaseNameFor(d);
            if (!EdbModule->DatabaseExists(db)) continue;
            const QString owner = ownerOf(db);
            names << (owner.isEmpty() ? d : owner);
        }
    } else if (EdbModule) {
        const QString prefix = DbPrefix + DbSeparator;
        QStringList folders;
        EdbModule->DatabaseList(folders, prefix);
        for (const QString &f : folders) {
            const QString owner = ownerOf(prefix + f);
            names << (owner.isEmpty() ? f : owner);
        }
    }
    names.removeDuplicates();
    return names;
}

QString RecordedName(const QString &dataDir) {
    if (!EdbModule || dataDir.isEmpty()) return dataDir;
    const QString owner = ownerOf(EdbModule->DatabaseNameFor(dataDir));
    if (!owner.isEmpty() && EdbModule->TranslateFolder(owner) == dataDir) return owner;
    return dataDir;
}

void DeleteInstitution(const QString &dataDir, bool keepData) {
    if (!EdbModule || dataDir.isEmpty()) return;
    EdbModule->DatabaseDelete(EdbModule->DatabaseNameFor(dataDir), keepData);
}

}  // namespace InstitutionChoice
