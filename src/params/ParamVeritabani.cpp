// Storing the parameter set in the year database (table Param, row
// "ParamFile"): kept apart from the set's logic, which needs no database.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>

#include "components/Globals.h"
#include "params/ParamSet.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

namespace {
const QString ParamFile = QStringLiteral("ParamFile");
}

static void veritabaniGerekli() {
    if (!EdbModule) throw EdbError(QStringLiteral("Veritabanı açık değil."));
}

void TParamSet::LoadValues() {
    veritabaniGerekli();
    TEdbDatabase &db = EdbModule->DBYearDir;
    const QString tablo = Q(TableName(Tbl::Param));
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT KayitNo, Name, Info FROM ") + tablo);
        while (q.next()) {
            if (!TValueFiles::SameText(q.value(1).toString(), ParamFile)) continue;
            const QString metin = TValueFiles::DecodeFileBytes(q.value(2).toByteArray());
            q.finish();
            LoadFromText(metin);
            return;
        }
    }
    const QString yil = QDir(Globals::YearPath).filePath(QStringLiteral("Velkora.val"));
    const QString varsayilan = DosyaYolu(TDosyaTuru::Varsayilan);
    if (!Globals::YearPath.isEmpty() && QFile::exists(yil))
        DataFile.LoadFromFile(yil);
    else if (QFile::exists(varsayilan))
        DataFile.LoadFromFile(varsayilan);
    db.Exec(QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (Name, Info) VALUES (?, ?)"),
            {ParamFile, SaveToText().toUtf8()});
}

void TParamSet::SaveValues() {
    veritabaniGerekli();
    TEdbDatabase &db = EdbModule->DBYearDir;
    const QString tablo = Q(TableName(Tbl::Param));
    QVariant kayitNo;
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT KayitNo, Name FROM ") + tablo);
        while (q.next())
            if (TValueFiles::SameText(q.value(1).toString(), ParamFile)) {
                kayitNo = q.value(0);
                break;
            }
    }
    const QByteArray metin = SaveToText().toUtf8();
    if (kayitNo.isValid())
        db.Exec(QStringLiteral("UPDATE ") + tablo + QStringLiteral(" SET Name = ?, Info = ? WHERE KayitNo = ?"),
                {ParamFile, metin, kayitNo});
    else
        db.Exec(QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (Name, Info) VALUES (?, ?)"),
                {ParamFile, metin});
}

void ParamLoadForYear() { ParamSetGetir().LoadValues(); }
