/*
 * Carries an institution's data into a new year. Hedef works out the new year's numbers and folder
 * from a processing date. YilSonuIslemleri builds that year's database aside, copies the listed
 * tables from the open year into it and installs it. The copy runs under the year lock inside one
 * transaction, with the open year attached for reading. A failure drops the new database and logs
 * the error in the open year's log; success is logged there with row counts.
 */
#include "shell/YilSonu.h"

#include <QSqlQuery>
#include <exception>

#include "components/Globals.h"
#include "storage/CalismaGunlugu.h"
#include "storage/EdbAside.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace YilSonu {

namespace {

// Alias under which the open year is attached to the new database.
const QString kKaynak = QStringLiteral("yilsonu_kaynak");

// Turns the exception being handled into the text stored in the log, using a fixed message for
// unknown types.
QString hataMetni(const std::exception_ptr &p) {
    try {
        std::rethrow_exception(p);
    } catch (const EdbError &e) {
        return e.Message;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Yıl sonu işlemi durduruldu.");
    }
}

// The new year's folder sits under the data folder, joined with a backslash.
QString yilKlasoru(const QString &dataName, const THedef &hedef) { return dataName + QLatin1Char('\\') + hedef.Klasor; }

// The target's columns that the source has, less the excluded ones, in the target's order.
QStringList kopyaKolonlari(TEdbModule &module, const QString &tablo, const QStringList &haric) {
    QList<TDbColumnInfo> kaynakKolonlari;
    QStringList anahtar;
    // Reads the columns that the open year's table actually has.
    module.DBYearDir.Dialect().ReadStructure(module.DBYearDir, tablo, kaynakKolonlari, anahtar);
    QStringList kolonlar;
    // Goes by the new definition, so columns new in it keep their defaults and columns dropped
    // from it are not copied.
    for (const QString &k : TableDefinition(tablo).ColumnNames()) {
        if (haric.contains(k, Qt::CaseInsensitive)) continue;
        for (const TDbColumnInfo &c : kaynakKolonlari)
            if (c.Name.compare(k, Qt::CaseInsensitive) == 0) {
                kolonlar << k;
                break;
            }
    }
    return kolonlar;
}

}  // namespace

THedef Hedef(const QDate &islemTarihi, int startMonth, TYearDirStyles style) {
    THedef h;
    const int yil = islemTarihi.year();
    // startMonth is the first month of the year period. For example, a processing date in March of
    // year Y with startMonth 9 gives Y1 = Y and Y2 = Y + 1, while a date in September or later
    // gives Y + 1 and Y + 2.
    if (islemTarihi.month() < startMonth) {
        h.Y1 = yil;
        h.Y2 = yil + 1;
    } else {
        h.Y1 = yil + 1;
        h.Y2 = yil + 2;
    }
    // Any other style leaves Klasor empty, and YilSonuIslemleri refuses an empty Klasor.
    if (style == TYearDirStyles::ysOneYear)
        h.Klasor = QString::number(h.Y1);
    else if (style == TYearDirStyles::ysTwoYears)
        h.Klasor = QStringLiteral("%1-%2").arg(h.Y1).arg(h.Y2);
    // The day before the new period starts; in the example above, the last day of August of year
    // Y.
    h.EnErkenTarih = QDate(h.Y1, startMonth, 1).addDays(-1);
    return h;
}

QString TarihUyarisi(const QDate &enErkenTarih) {
    return QStringLiteral("Bu işlem için ") + Globals::DateText(enErkenTarih) +
           QStringLiteral(" tarihini\ngirmelisiniz!");
}

QString SilmeSorusu(const QString &klasor) {
    return klasor + QStringLiteral(" yılına ait kayıtlar varsa, bunlar") +
           QStringLiteral(" silinecektir!\nİşleme devam etmek istiyor musunuz?");
}

QString TamamMesaji() { return QStringLiteral("İşlem tamamlandı!"); }

QList<TTasinan> TasinanTablolar() {
    // These columns are not copied and start with the new table's defaults: IslemTipi, KesTutari
    // and four columns for each month 1 to 12 of IcraKes, and three columns for each month of
    // VergiIade.
    QStringList icraHaric{QStringLiteral("IslemTipi"), QStringLiteral("KesTutari")};
    QStringList iadeHaric;
    for (int m = 1; m <= 12; ++m) {
        const QString n = QString::number(m);
        icraHaric << "AylikKes" + n << "UcretKes" + n << "IkramKes" + n << "GunlukKes" + n;
        iadeHaric << "Oran" + n << "Aylik" + n << "Ucret" + n;
    }
    // Param comes first, then Person. Hepsi copies every row; Kisiler and KisiTablosu copy only
    // rows of persons whose KayitTipi is below 2.
    return {{TableName(Tbl::Param), TTasinan::Hepsi, {}},
            {TableName(Tbl::Person), TTasinan::Kisiler, {}},
            {TableName(Tbl::Aileler), TTasinan::KisiTablosu, {}},
            {TableName(Tbl::Cocuklar), TTasinan::KisiTablosu, {}},
            {TableName(Tbl::HafDers), TTasinan::KisiTablosu, {}},
            {TableName(Tbl::IcraKes), TTasinan::KisiTablosu, icraHaric},
            {TableName(Tbl::VergiIade), TTasinan::KisiTablosu, iadeHaric}};
}

// True when a database for the target folder already exists.
bool SonrakiYilVar(TEdbModule &module, const QString &dataName, const THedef &hedef) {
    return module.DatabaseExists(module.DatabaseNameFor(yilKlasoru(dataName, hedef)));
}

TSonuc YilSonuIslemleri(TEdbModule &module, const QString &dataName, const THedef &hedef, bool varOlaniDegistir,
                        const TIlerleme &ilerleme) {
    if (hedef.Klasor.isEmpty()) throw EdbError(QStringLiteral("Yeni yılın klasör adı belirlenemedi."));
    TEdbDatabase &kaynak = module.DBYearDir;
    if (kaynak.DatabaseName().isEmpty()) throw EdbError(QStringLiteral("Yıl veritabanı açık değil."));
    const QString klasor = yilKlasoru(dataName, hedef);
    TSonuc sonuc;
    sonuc.VeritabaniAdi = module.DatabaseNameFor(klasor);
    // Stops the new year from being written over the open one.
    if (sonuc.VeritabaniAdi == kaynak.DatabaseName())
        throw EdbError(QStringLiteral("Yeni yıl, açık olan yılın kendisi olamaz."));
    if (hedef.Y1 > SonYil)
        throw EdbError(
            QStringLiteral("%1 yılı açılamaz: tarihler en çok %2 yılına kadar girilebilir.").arg(hedef.Y1).arg(SonYil));

    // Runs and imports of the current year wait, so that every table is copied
    // from the same year; a second year end waits too, and then finds the
    // year this one made.
    TYilKilidi kilit(module, QStringLiteral("Yıl sonu işlemleri"));
    sonuc.EskisiKenarda = module.DatabaseExists(sonuc.VeritabaniAdi);
    // An existing database is replaced only when the caller allows it; EskisiKenarda records that
    // one existed.
    if (sonuc.EskisiKenarda && !varOlaniDegistir)
        throw EdbError(QStringLiteral("%1 yılına ait veritabanı zaten var; değiştirilmedi.").arg(hedef.Klasor));
    // The year's log tells that the year went on: earlier runs can no longer be undone.
    CalismaGunlugu::TKayit gunluk;
    gunluk.Islem = CalismaGunlugu::YilSonu;
    gunluk.Aciklama = QStringLiteral("%1 yılı (%2)").arg(hedef.Klasor, sonuc.VeritabaniAdi);
    // The new database is built aside under its own connection and is put in place only by Install
    // at the end.
    TEdbDatabase hedefDb(QStringLiteral("DbaseX"));
    EdbAside::Create(module, hedefDb, klasor);
    try {
        CreateYearTables(hedefDb);
        const QList<TTasinan> tablolar = TasinanTablolar();
        // src is the prefix that qualifies the open year's table names.
        const QString src = EdbAside::AttachForReading(hedefDb, kaynak, kKaynak);
        try {
            // All inserts and the IcraKes update run in this one transaction, which is committed
            // after the last table.
            TEdbTransaction tr(hedefDb);
            const QString person = src + Q(TableName(Tbl::Person));
            for (int i = 0; i < tablolar.size(); ++i) {
                const TTasinan &t = tablolar[i];
                // Progress is reported before each table, with a 1-based index and the total.
                if (ilerleme) ilerleme(t.Tablo, i + 1, int(tablolar.size()));
                const QStringList kolonlar = kopyaKolonlari(module, t.Tablo, t.Haric);
                QStringList secilen;
                for (const QString &k : kolonlar) secilen << QStringLiteral("X.") + k;
                QString kaynakSql;
                switch (t.Nereden) {
                case TTasinan::Hepsi: kaynakSql = src + Q(t.Tablo) + QStringLiteral(" AS X"); break;
                case TTasinan::Kisiler:
                    kaynakSql = src + Q(t.Tablo) + QStringLiteral(" AS X WHERE (X.KayitTipi < 2)");
                    break;
                // Only rows whose KayitNo matches a Person row with KayitTipi below 2 are copied.
                case TTasinan::KisiTablosu:
                    kaynakSql = person + QStringLiteral(" AS Per JOIN ") + src + Q(t.Tablo) +
                                QStringLiteral(" AS X ON (X.KayitNo = Per.KayitNo) WHERE (Per.KayitTipi < 2)");
                    break;
                }
                // Both column lists come from kopyaKolonlari in the same order, so each value
                // lands in its own column.
                QSqlQuery q = hedefDb.Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                               .arg(Q(t.Tablo), kolonlar.join(QStringLiteral(", ")),
                                                    secilen.join(QStringLiteral(", ")), kaynakSql));
                // numRowsAffected gives the per-table count kept in the result and summed for the
                // log.
                sonuc.Satirlar.append({t.Tablo, q.numRowsAffected()});
                // Example: Kesilecek 1000 with KesToplam 400 becomes 600 with KesToplam NULL, and
                // with KesToplam NULL it stays 1000. Rows with Kesilecek of 0 or less are left as
                // copied.
                if (t.Tablo == TableName(Tbl::IcraKes)) {
                    // The remainder is carried; an order nothing was deducted
                    // from yet (no total) keeps its whole amount.
                    hedefDb.Exec(QStringLiteral("UPDATE %1 SET Kesilecek = Kesilecek - COALESCE(KesToplam, 0), "
                                                "KesToplam = NULL WHERE Kesilecek > 0")
                                     .arg(Q(t.Tablo)));
                }
            }
            tr.Commit();
        } catch (...) {
            // Detaches the open year before the rethrow; an EdbError here is ignored so that the
            // first error is the one reported.
            try {
                EdbAside::Detach(hedefDb, kKaynak);
            } catch (const EdbError &) {
            }
            throw;
        }
        // Detached before the identity sync and Install, which need only the new database.
        EdbAside::Detach(hedefDb, kKaynak);
        // Keys were copied with their values: the next new row follows them.
        for (const QString &t : {TableName(Tbl::Param), TableName(Tbl::Person), TableName(Tbl::Cocuklar)})
            SyncIdentity(hedefDb, t);
        // Only at this point does the new year replace any database that existed before.
        EdbAside::Install(module, hedefDb, klasor);
    } catch (...) {
        // Discards the aside copy; an EdbError from the drop is ignored so that the original error
        // goes on.
        try {
            EdbAside::Drop(module, hedefDb, klasor);
        } catch (const EdbError &) {
        }
        gunluk.Hata = hataMetni(std::current_exception());
        // The failure is logged in the open year before the exception goes on to the caller.
        CalismaGunlugu::HataYaz(module.DBYearDir, gunluk);
        throw;
    }
    // PerSayisi is the Person row count; SatirSayisi adds up the rows of every table.
    for (const auto &t : sonuc.Satirlar)
        if (t.first == TableName(Tbl::Person)) gunluk.PerSayisi = t.second;
    for (const auto &t : sonuc.Satirlar) gunluk.SatirSayisi += t.second;
    try {
        CalismaGunlugu::Hazirla(module.DBYearDir);
        TEdbTransaction tr(module.DBYearDir);
        CalismaGunlugu::Yaz(module.DBYearDir, gunluk);
        tr.Commit();
    } catch (const EdbError &) {
        // The new year is in place; a missing log row must not report it as failed.
    }
    return sonuc;
}

}  // namespace YilSonu
