/*
 * Keeps a year's run log and the undo of its latest permanent calculation run. Yaz numbers and
 * stamps each log row; logging a completed change other than an undo drops the kept copies of runs
 * that stop being undoable. OncekiHaliSakla copies the selected persons into GeriAlKisi and the
 * rows a permanent run may touch into GeriAl tables. SonucuYaz stores per-table digests of the
 * undo scope in GeriAlOzet at the run's end. SonHesaplamayiGeriAl uses GeriAlinacak and
 * SonrakiDegisiklik to confirm the run is still the newest effective row with an unchanged scope,
 * then restores it in one transaction. Hazirla must run before any of them.
 */
#include "storage/CalismaGunlugu.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSqlQuery>

#include "components/LibDovrik.h"
#include "components/Turler.h"
#include "storage/EdbTables.h"
#include "storage/YilKilidi.h"

namespace CalismaGunlugu {

namespace {

// Table of the persons each permanent run selected, keyed by GunlukNo; the kapsam subqueries read
// it.
const QString kKisi = QStringLiteral("GeriAlKisi");
// Table of one stored row count and digest per kept table and run.
const QString kOzet = QStringLiteral("GeriAlOzet");

// The tables a permanent run changes, in the order they are put back.
const QStringList &saklananlar() {
    // The same order drives the copies, the digests, the undo's delete-and-reinsert and which
    // changed table SonrakiDegisiklik names first.
    static const QStringList l{QStringLiteral("Defter"),  QStringLiteral("Matrah"), QStringLiteral("VergiIade"),
                               QStringLiteral("IcraKes"), QStringLiteral("SenKes"), QStringLiteral("BesKes"),
                               QStringLiteral("NakitTop")};
    return l;
}

// "Defter" gives "GeriAlDefter"; each copy holds the ledger columns plus GunlukNo.
QString kopyaAdi(const QString &tablo) { return QStringLiteral("GeriAl") + tablo; }

// Only our own log numbers are written into statements.
QString sayi(int n) { return QString::number(n); }

// The rows of `tablo` a run of the month and kind with the kept persons of
// log row `no` may touch. Defter, Matrah and IcraKes: the selected persons'
// rows; VergiIade: those and every posted row (the run clears the mark of
// persons outside the selection); SenKes and BesKes: the month; NakitTop:
// the month and kind.
struct TKapsam {
    // A WHERE condition whose ? placeholders are filled from Baglar in order.
    QString Kosul;
    QVariantList Baglar;
};

TKapsam kapsam(const QString &tablo, int no, int islemAyi, int islemTipi) {
    const QString kisiler =
        QStringLiteral("KayitNo IN (SELECT KayitNo FROM %1 WHERE GunlukNo = %2)").arg(Q(kKisi), sayi(no));
    if (tablo == QLatin1String("Defter"))
        return {QStringLiteral("IslemAyi = ? AND IslemTipi = ? AND ") + kisiler, {islemAyi, islemTipi}};
    if (tablo == QLatin1String("Matrah") || tablo == QLatin1String("IcraKes")) return {kisiler, {}};
    if (tablo == QLatin1String("VergiIade")) return {QStringLiteral("KayitTipi <> 0 OR ") + kisiler, {}};
    if (tablo == QLatin1String("NakitTop"))
        return {QStringLiteral("IslemAyi = ? AND IslemTipi = ?"), {islemAyi, islemTipi}};
    // Any name not matched above also falls here and is scoped by month alone.
    return {QStringLiteral("IslemAyi = ?"), {islemAyi}};  // SenKes, BesKes
}

// The rows the undo of run `no` deletes before it puts the kept ones back:
// the run's scope, and for VergiIade every person with a kept row, since
// the run may have reset rows outside its selection.
TKapsam geriAlmaKapsami(const QString &tablo, int no, int islemAyi, int islemTipi) {
    // This scope reads GeriAlVergiIade itself, so it holds only while the run's copy exists; the
    // end-of-run digest and the undo both use it before that copy is deleted.
    if (tablo == QLatin1String("VergiIade"))
        return {QStringLiteral("KayitNo IN (SELECT KayitNo FROM %1 WHERE GunlukNo = %2) OR KayitNo IN "
                               "(SELECT KayitNo FROM %3 WHERE GunlukNo = %2)")
                    .arg(Q(kKisi), sayi(no), Q(kopyaAdi(tablo))),
                {}};
    return kapsam(tablo, no, islemAyi, islemTipi);
}

// What the clerk calls the rows of each kept table.
QString tabloMetni(const QString &tablo) {
    if (tablo == QLatin1String("Defter")) return QStringLiteral("bordro satırları");
    if (tablo == QLatin1String("Matrah")) return QStringLiteral("vergi matrahı kayıtları");
    if (tablo == QLatin1String("VergiIade")) return QStringLiteral("vergi iadesi kayıtları");
    if (tablo == QLatin1String("IcraKes")) return QStringLiteral("icra kesintisi kayıtları");
    if (tablo == QLatin1String("SenKes")) return QStringLiteral("sendika kesintisi kayıtları");
    if (tablo == QLatin1String("BesKes")) return QStringLiteral("BES kesintisi kayıtları");
    return QStringLiteral("genel toplam kayıtları");  // NakitTop
}

// A version of -1 means the table is missing; a different stored version drops and recreates the
// table, losing its rows; an equal version leaves it alone.
void tabloOlustur(TEdbDatabase &db, const QString &ad) {
    const TableDef d = TableDefinition(ad);
    const int surum = EdbModule->GetTableVersionNo(db, ad);
    if (surum == d.Version) return;
    if (surum != -1) db.Exec(QStringLiteral("DROP TABLE ") + Q(ad));
    for (const QString &sql : CreateTableSql(db.Engine(), d, ad)) db.Exec(sql);
    EdbModule->SetTableVersionNo(db, ad, d.Version);
}

// Column indexes follow the order of kKolonlar.
TKayit kayitOku(const QSqlQuery &q) {
    TKayit k;
    k.No = q.value(0).toInt();
    k.Zaman = q.value(1).toString();
    k.OsKullanici = q.value(2).toString();
    k.PrgKullanici = q.value(3).toString();
    k.Islem = q.value(4).toInt();
    k.IslemAyi = q.value(5).toInt();
    k.IslemTipi = q.value(6).toInt();
    k.ListeTipi = q.value(7).toInt();
    k.PerSayisi = q.value(8).toInt();
    k.SatirSayisi = q.value(9).toInt();
    k.HakToplami = q.value(10).toDouble();
    k.KesToplami = q.value(11).toDouble();
    k.NetOdenen = q.value(12).toDouble();
    k.Durum = q.value(13).toInt();
    k.Hata = q.value(14).toString();
    k.Aciklama = q.value(15).toString();
    k.GeriAlinabilir = q.value(16).toBool();
    k.GeriAlanNo = q.value(17).toInt();
    return k;
}

// Shared by the SELECTs and the INSERT in Yaz; its order must match kayitOku and Yaz's value list.
const QString kKolonlar = QStringLiteral(
    "GunlukNo, Zaman, OsKullanici, PrgKullanici, Islem, IslemAyi, IslemTipi, ListeTipi, PerSayisi, "
    "SatirSayisi, HakToplami, KesToplami, NetOdenen, Durum, Hata, Aciklama, GeriAlinabilir, GeriAlanNo");

QString osKullanicisi() {
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) u = qEnvironmentVariable("USERNAME");
    if (u.isEmpty()) u = qEnvironmentVariable("LOGNAME");
    // Services and containers may set none of them; the home folder is named after the user.
    if (u.isEmpty()) u = QDir::home().dirName();
    // Cut to 40 characters, the same limit Yaz applies to the program user.
    return u.left(40);
}

// The kept rows of the runs given (all when `hepsi`) go; their runs become final.
void kopyalariSil(TEdbDatabase &db, const QList<int> &kalan) {
    QStringList no;
    for (int n : kalan) no << sayi(n);
    const QString kosul =
        no.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("GunlukNo NOT IN (%1)").arg(no.join(", "));
    for (const QString &t : saklananlar()) db.Exec(QStringLiteral("DELETE FROM %1 WHERE ").arg(Q(kopyaAdi(t))) + kosul);
    db.Exec(QStringLiteral("DELETE FROM %1 WHERE ").arg(Q(kKisi)) + kosul);
    db.Exec(QStringLiteral("DELETE FROM %1 WHERE ").arg(Q(kOzet)) + kosul);
    // Log rows whose copies went lose the flag, so GeriAlinacak no longer offers them.
    db.Exec(QStringLiteral("UPDATE %1 SET GeriAlinabilir = FALSE WHERE GeriAlinabilir = TRUE AND ").arg(Q(TabloAdi())) +
            kosul);
}

// Newest first, the rows that still count: failed operations changed
// nothing, and an undone run with its undo cancel out.
QList<TKayit> etkiliKayitlar(TEdbDatabase &db) {
    QList<TKayit> l;
    // Leaves out rolled-back rows, undo rows and runs already undone.
    QSqlQuery q = db.Exec(QStringLiteral("SELECT %1 FROM %2 WHERE Durum = ? AND Islem <> ? AND "
                                         "(GeriAlanNo IS NULL OR GeriAlanNo = 0) ORDER BY GunlukNo DESC")
                              .arg(kKolonlar, Q(TabloAdi())),
                          {int(Tamamlandi), int(GeriAlma)});
    while (NextChecked(q, QStringLiteral("Çalışma günlüğü"))) l << kayitOku(q);
    return l;
}

// The permanent runs that could still be undone one after the other.
constexpr int kEnCokSaklanan = 5;

QString hesapTanimi(const TKayit &k) {
    // The month name is given only for months 1 to 12; any other value leaves it empty.
    return QStringLiteral("%1 tarihli %2 %3 hesaplaması")
        .arg(ZamanMetni(k), k.IslemAyi >= 1 && k.IslemAyi <= 12 ? LibDovrik::AyAdlari.value(k.IslemAyi - 1) : QString(),
             IslemTipiAdi(k.IslemTipi));
}

}  // namespace

QString TabloAdi() { return QStringLiteral("CalismaGunlugu"); }

QStringList Tablolar() {
    // The log comes first; Hazirla's mid(1) relies on that to reach only the kept tables.
    QStringList l{TabloAdi(), kKisi, kOzet};
    for (const QString &t : saklananlar()) l << kopyaAdi(t);
    return l;
}

QString IslemMetni(int islem) {
    switch (islem) {
    case KesinHesap: return QStringLiteral("Kesin hesaplama");
    case DenemeHesap: return QStringLiteral("Deneme hesaplama");
    case Duzeltme: return QStringLiteral("Hesap düzeltme");
    case IceAktarma: return QStringLiteral("Veri aktarımı");
    case YilSonu: return QStringLiteral("Yıl sonu");
    case KayitSirasi: return QStringLiteral("Kayıt sırası değiştirme");
    case GeriAlma: return QStringLiteral("Hesaplama geri alma");
    case PuantajAktarma: return QStringLiteral("Puantaj aktarımı");
    case ParametreKaydi: return QStringLiteral("Parametre kaydı");
    case NakitBilgileri: return QStringLiteral("Nakit bilgileri");
    case OdemeListesi: return QStringLiteral("Ödeme listesi");
    default: return QStringLiteral("?");
    }
}

QString DurumMetni(const TKayit &k) {
    if (k.Durum == GeriSarildi) return QStringLiteral("Hata, geri sarıldı");
    if (k.GeriAlanNo != 0) return QStringLiteral("Geri alındı (%1)").arg(k.GeriAlanNo);
    return QStringLiteral("Tamamlandı");
}

QString ZamanMetni(const TKayit &k) {
    const QDateTime t = QDateTime::fromString(k.Zaman, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : k.Zaman;
}

void Hazirla(TEdbDatabase &db) {
    // Versions are read before tabloOlustur rebuilds the tables, since afterwards every version
    // matches; a missing table (-1) does not count as stale.
    const QStringList kopyalar = Tablolar().mid(1);
    bool eskidi = false;
    for (const QString &t : kopyalar) {
        const int surum = EdbModule->GetTableVersionNo(db, t);
        eskidi = eskidi || (surum != -1 && surum != TableDefinition(t).Version);
    }
    tabloOlustur(db, TabloAdi());
    for (const QString &t : kopyalar) tabloOlustur(db, t);
    // Kept rows of another shape are gone: those runs are final now.
    if (eskidi) kopyalariSil(db, {});
}

int Yaz(TEdbDatabase &db, TKayit k) {
    {
        QSqlQuery q = db.Exec(QStringLiteral("SELECT MAX(GunlukNo) FROM %1").arg(Q(TabloAdi())));
        // An empty log gives NULL, read as 0, so the first row is number 1.
        k.No = (NextChecked(q, QStringLiteral("Çalışma günlüğü")) ? q.value(0).toInt() : 0) + 1;
    }
    k.Zaman = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (k.OsKullanici.isEmpty()) k.OsKullanici = osKullanicisi();
    if (k.PrgKullanici.isEmpty()) k.PrgKullanici = TYilKilidi::ProgramKullanicisi.left(40);
    // Rolled-back rows and undo rows leave every kept copy in place; any other completed change
    // makes earlier runs final.
    if (k.Durum == Tamamlandi && k.Islem != GeriAlma) {
        QList<int> kalan;
        // A permanent run keeps the copies of the unbroken line of undoable permanent runs just
        // before it, up to kEnCokSaklanan - 1 of them. If the newest effective rows are undoable
        // runs 10 and 9 followed by a trial run, kalan is {10, 9}.
        if (k.Islem == KesinHesap) {
            for (const TKayit &e : etkiliKayitlar(db)) {
                if (e.Islem != KesinHesap || !e.GeriAlinabilir || kalan.size() >= kEnCokSaklanan - 1) break;
                kalan << e.No;
            }
        }
        kopyalariSil(db, kalan);
    }
    db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(Q(TabloAdi()), kKolonlar),
            {k.No, k.Zaman, k.OsKullanici, k.PrgKullanici, k.Islem, k.IslemAyi, k.IslemTipi, k.ListeTipi, k.PerSayisi,
             k.SatirSayisi, k.HakToplami, k.KesToplami, k.NetOdenen, k.Durum, k.Hata.left(1000), k.Aciklama.left(250),
             false, 0});
    return k.No;
}

int Kaydet(TEdbDatabase &db, const TKayit &k) {
    // Hazirla runs before the transaction opens, so table rebuilds are not part of it.
    Hazirla(db);
    TEdbTransaction tr(db);
    const int no = Yaz(db, k);
    tr.Commit();
    return no;
}

void HataYaz(TEdbDatabase &db, TKayit k) noexcept {
    try {
        // Marking it rolled back keeps it out of etkiliKayitlar and out of the finalizing branch
        // in Yaz.
        k.Durum = GeriSarildi;
        k.GeriAlinabilir = false;
        Hazirla(db);
        TEdbTransaction tr(db);
        Yaz(db, k);
        tr.Commit();
    } catch (...) {
        // The log must never hide the failure it was to record.
    }
}

int DuzeltmeKaydet(TEdbDatabase &yilDb, int islemAyi, int islemTipi, int perSayisi, int satirSayisi,
                   const QString &aciklama) {
    // The row stays Tamamlandi, so Yaz drops all kept copies: after a correction no earlier run
    // can be undone.
    Hazirla(yilDb);
    TKayit k;
    k.Islem = Duzeltme;
    k.IslemAyi = islemAyi;
    k.IslemTipi = islemTipi;
    k.PerSayisi = perSayisi;
    k.SatirSayisi = satirSayisi;
    k.Aciklama = aciklama;
    return Yaz(yilDb, k);
}

QList<TKayit> Oku(TEdbDatabase &db) {
    QList<TKayit> l;
    // Before any log table exists the result is an empty list rather than an error.
    if (!EdbModule->TableExists(db, TabloAdi())) return l;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY GunlukNo").arg(kKolonlar, Q(TabloAdi())));
    while (NextChecked(q, QStringLiteral("Çalışma günlüğü"))) l << kayitOku(q);
    return l;
}

void OncekiHaliSakla(TEdbDatabase &db, int no, int islemAyi, int islemTipi) {
    // DISTINCT stores each selected person once; rows without a KayitNo are skipped.
    db.Exec(QStringLiteral("INSERT INTO %1 (GunlukNo, KayitNo) SELECT DISTINCT %2, KayitNo FROM %3 "
                           "WHERE Selected = TRUE AND KayitNo IS NOT NULL")
                .arg(Q(kKisi), sayi(no), Q(TableName(Tbl::ListeSor))));
    for (const QString &t : saklananlar()) {
        const QString kolonlar = TableDefinition(t).ColumnNames().join(", ");
        // kapsam reads the persons inserted just above, so this loop must come after that INSERT.
        const TKapsam k = kapsam(t, no, islemAyi, islemTipi);
        db.Exec(QStringLiteral("INSERT INTO %1 (GunlukNo, %2) SELECT %3, %2 FROM %4 WHERE %5")
                    .arg(Q(kopyaAdi(t)), kolonlar, sayi(no), Q(t), k.Kosul),
                k.Baglar);
    }
    // From here GeriAlinacak may offer the run, once SonucuYaz has stored its digests.
    db.Exec(QStringLiteral("UPDATE %1 SET GeriAlinabilir = TRUE WHERE GunlukNo = ?").arg(Q(TabloAdi())), {no});
}

namespace {
void ozetleriYaz(TEdbDatabase &db, const TKayit &k) {
    for (const QString &t : saklananlar()) {
        // Taken at the run's end, after its writes, over exactly the rows the undo would delete.
        const TOzet o = Ozetle(db, t, k);
        db.Exec(QStringLiteral("INSERT INTO %1 (GunlukNo, Tablo, SatirSayisi, Ozet) VALUES (?, ?, ?, ?)").arg(Q(kOzet)),
                {k.No, t, o.SatirSayisi, o.Ozet});
    }
}

// Whether the run's digests were stored, in the form this version makes
// (runs of an earlier version have none, or another form).
bool ozetVar(TEdbDatabase &db, int no) {
    if (!EdbModule->TableExists(db, kOzet)) return false;
    QSqlQuery q = db.Exec(QStringLiteral("SELECT Ozet FROM %1 WHERE GunlukNo = ?").arg(Q(kOzet)), {no});
    int sayi = 0;
    while (NextChecked(q, QStringLiteral("Çalışma günlüğü"))) {
        // One digest not in the current form makes the whole run not undoable.
        if (!db.Dialect().CurrentDigest(q.value(0).toString())) return false;
        ++sayi;
    }
    // One digest per kept table is required, seven in all.
    return sayi == saklananlar().size();
}
}  // namespace

TOzet Ozetle(TEdbDatabase &db, const QString &tablo, const TKayit &k) {
    const TKapsam kp = geriAlmaKapsami(tablo, k.No, k.IslemAyi, k.IslemTipi);
    const TSqlDialect::RowDigest d = db.Dialect().DigestRows(db, TableDefinition(tablo), kp.Kosul, kp.Baglar);
    return {d.Rows, d.Digest};
}

void SonucuYaz(TEdbDatabase &db, const TKayit &k) {
    db.Exec(QStringLiteral("UPDATE %1 SET PerSayisi = ?, SatirSayisi = ?, HakToplami = ?, KesToplami = ?, "
                           "NetOdenen = ? WHERE GunlukNo = ?")
                .arg(Q(TabloAdi())),
            {k.PerSayisi, k.SatirSayisi, k.HakToplami, k.KesToplami, k.NetOdenen, k.No});
    // Only permanent runs get digests; other operations store their totals alone.
    if (k.Islem == KesinHesap) ozetleriYaz(db, k);
}

TKayit GeriAlinacak(TEdbDatabase &db, QString *engel) {
    const QList<TKayit> l = etkiliKayitlar(db);
    QString neden;
    TKayit sonuc;
    // Only the newest effective row is eligible, and only as an undoable permanent run with full
    // digests; otherwise sonuc keeps No 0.
    if (!l.isEmpty() && l.first().Islem == KesinHesap && l.first().GeriAlinabilir && ozetVar(db, l.first().No)) {
        sonuc = l.first();
    } else {
        // Name the permanent run the clerk most likely means and what came after it.
        int i = 0;
        while (i < l.size() && l[i].Islem != KesinHesap) ++i;
        // With a correction newest and a permanent run after it, i is 1 and the reason names the
        // run and the correction.
        if (i == l.size()) {
            neden = QStringLiteral("Geri alınabilecek bir kesin hesaplama yok.");
        } else if (i == 0) {
            neden = QStringLiteral("%1 geri alınamaz: önceki kayıtları artık saklanmıyor.").arg(hesapTanimi(l[i]));
        } else {
            const TKayit &sonra = l[i - 1];
            neden = QStringLiteral(
                        "%1 geri alınamaz: ondan sonra %2 tarihinde \"%3\" yapıldı ve aynı kayıtları "
                        "değiştirdi. Yalnızca en son yapılan değişiklik olan kesin hesaplama geri alınabilir.")
                        .arg(hesapTanimi(l[i]), ZamanMetni(sonra), IslemMetni(sonra.Islem));
        }
    }
    // engel may be null when only the run is wanted.
    if (engel) *engel = neden;
    return sonuc;
}

QString SonrakiDegisiklik(TEdbDatabase &db, const TKayit &hesap) {
    QHash<QString, TOzet> kayitli;
    QSqlQuery q =
        db.Exec(QStringLiteral("SELECT Tablo, SatirSayisi, Ozet FROM %1 WHERE GunlukNo = ?").arg(Q(kOzet)), {hesap.No});
    while (NextChecked(q, QStringLiteral("Çalışma günlüğü")))
        kayitli.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toString()});
    // The digest query is finished before Ozetle runs its own statements on the same connection.
    q.finish();
    for (const QString &t : saklananlar()) {
        const TOzet simdi = Ozetle(db, t, hesap);
        const TOzet o = kayitli.value(t);
        // The first differing table in saklananlar order is named; a table with no stored digest
        // compares against a default TOzet.
        if (simdi.SatirSayisi != o.SatirSayisi || simdi.Ozet != o.Ozet)
            return QStringLiteral("%1 geri alınamaz: %2 hesaplamadan sonra değiştirilmiş.")
                .arg(hesapTanimi(hesap), tabloMetni(t));
    }
    return {};
}

TKayit SonHesaplamayiGeriAl(TEdbModule &module) {
    TEdbDatabase &db = module.DBYearDir;
    // The lock object lives to the end of the function, across the transaction.
    TYilKilidi kilit(module, QStringLiteral("Son hesaplamayı geri alma"));
    Hazirla(db);
    TKayit hesap;
    bool yaziliyor = false;  // refusals change nothing and are not logged
    try {
        TEdbTransaction tr(db);
        QString engel;
        hesap = GeriAlinacak(db, &engel);
        // A refusal throws before any write and is not logged, because yaziliyor is still false.
        if (hesap.No == 0) throw EdbError(engel);
        // Rows edited after the run through windows that write no log row
        // (ledger, refund, enforcement, tax base) would be lost without a trace.
        const QString degisiklik = SonrakiDegisiklik(db, hesap);
        if (!degisiklik.isEmpty()) throw EdbError(degisiklik);
        yaziliyor = true;
        for (const QString &t : saklananlar()) {
            // Rows the run inserted go with the rest of its scope.
            const TKapsam k = geriAlmaKapsami(t, hesap.No, hesap.IslemAyi, hesap.IslemTipi);
            // The scope subqueries read GeriAlKisi and GeriAlVergiIade, which are deleted only
            // after this loop.
            db.Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Q(t), k.Kosul), k.Baglar);
            const QString kolonlar = TableDefinition(t).ColumnNames().join(", ");
            // GunlukNo is not in kolonlar, so the kept rows go back with their original columns
            // only.
            db.Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE GunlukNo = %4")
                        .arg(Q(t), kolonlar, Q(kopyaAdi(t)), sayi(hesap.No)));
        }
        TKayit g;
        g.Islem = GeriAlma;
        g.IslemAyi = hesap.IslemAyi;
        g.IslemTipi = hesap.IslemTipi;
        g.ListeTipi = hesap.ListeTipi;
        g.PerSayisi = hesap.PerSayisi;
        g.SatirSayisi = hesap.SatirSayisi;
        g.Aciklama = QStringLiteral("%1 numaralı hesaplama geri alındı").arg(hesap.No);
        // An undo row leaves other runs' copies in place, so earlier kept runs can still be undone
        // one after the other.
        const int no = Yaz(db, g);
        // Linking both rows hides the pair from etkiliKayitlar, making the run before it the
        // newest effective row.
        db.Exec(QStringLiteral("UPDATE %1 SET GeriAlanNo = ?, GeriAlinabilir = FALSE WHERE GunlukNo = ?")
                    .arg(Q(TabloAdi())),
                {no, hesap.No});
        // The undone run's copies, persons and digests are removed once used.
        for (const QString &t : saklananlar())
            db.Exec(QStringLiteral("DELETE FROM %1 WHERE GunlukNo = ?").arg(Q(kopyaAdi(t))), {hesap.No});
        db.Exec(QStringLiteral("DELETE FROM %1 WHERE GunlukNo = ?").arg(Q(kKisi)), {hesap.No});
        db.Exec(QStringLiteral("DELETE FROM %1 WHERE GunlukNo = ?").arg(Q(kOzet)), {hesap.No});
        tr.Commit();
        hesap.GeriAlanNo = no;
    } catch (const EdbError &e) {
        // tr has left scope before the handler runs, so HataYaz writes the failed undo in its own
        // transaction; refusals are not written.
        if (yaziliyor) {
            TKayit h;
            h.Islem = GeriAlma;
            h.IslemAyi = hesap.IslemAyi;
            h.IslemTipi = hesap.IslemTipi;
            h.Hata = e.Message;
            h.Aciklama = QStringLiteral("%1 numaralı hesaplama").arg(hesap.No);
            HataYaz(db, h);
        }
        // The original error goes on to the caller unchanged.
        throw;
    }
    return hesap;
}

}  // namespace CalismaGunlugu
