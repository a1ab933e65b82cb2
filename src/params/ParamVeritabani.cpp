// Storing the parameter set in the year database (table Param, row
// "ParamFile"): kept apart from the set's logic, which needs no database.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>

#include "components/Globals.h"
#include "params/ParamSet.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbModule.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace {
const QString ParamFile = QStringLiteral("ParamFile");
}

void TParamSet::LoadValues(TEdbModule &module) {
    TEdbDatabase &db = module.DBYearDir;
    const QString tablo = Q(TableName(Tbl::Param));
    {
        // A year created by an older version may hold several rows: the first one counts.
        QSqlQuery q =
            db.Exec(QStringLiteral("SELECT KayitNo, Name, Info FROM ") + tablo + QStringLiteral(" ORDER BY KayitNo"));
        while (NextChecked(q, QStringLiteral("Parametreler"))) {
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

void TParamSet::SaveValues(TEdbModule &module) {
    // A run must not read one set for some persons and another for the rest.
    TYilKilidi kilit(module, QStringLiteral("Parametre kaydı"));
    TEdbDatabase &db = module.DBYearDir;
    const QString tablo = Q(TableName(Tbl::Param));
    QVariant kayitNo;
    {
        QSqlQuery q =
            db.Exec(QStringLiteral("SELECT KayitNo, Name FROM ") + tablo + QStringLiteral(" ORDER BY KayitNo"));
        while (NextChecked(q, QStringLiteral("Parametreler")))
            if (TValueFiles::SameText(q.value(1).toString(), ParamFile)) {
                kayitNo = q.value(0);
                break;
            }
    }
    const QByteArray metin = SaveToText().toUtf8();
    CalismaGunlugu::Hazirla(db);
    TEdbTransaction islem(db);
    if (kayitNo.isValid()) {
        db.Exec(QStringLiteral("UPDATE ") + tablo + QStringLiteral(" SET Name = ?, Info = ? WHERE KayitNo = ?"),
                {ParamFile, metin, kayitNo});
        // Extra rows left by simultaneous creators would only mislead a reader.
        db.Exec(QStringLiteral("DELETE FROM ") + tablo + QStringLiteral(" WHERE KayitNo <> ? AND Name = ?"),
                {kayitNo, ParamFile});
    } else {
        db.Exec(QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (Name, Info) VALUES (?, ?)"),
                {ParamFile, metin});
    }
    CalismaGunlugu::TKayit gunluk;
    gunluk.Islem = CalismaGunlugu::ParametreKaydi;
    CalismaGunlugu::Yaz(db, gunluk);
    islem.Commit();
}

void ParamLoadForYear(TEdbModule &module) { ParamSetGetir().LoadValues(module); }
