#pragma once
// The run log of a year: one row per calculation run, correction session,
// import, year end, renumbering and undo, with who, when, what and how it
// ended. A permanent run also keeps the rows it is about to replace, so that
// it can be undone while nothing else changed the year after it.
#include <QList>
#include <QString>
#include <QStringList>

#include "storage/EdbModule.h"

namespace CalismaGunlugu {

enum TIslem : int {
    KesinHesap = 1,   // permanent calculation run
    DenemeHesap = 2,  // trial calculation run
    Duzeltme = 3,     // correction session of the show-and-correct window
    IceAktarma = 4,
    YilSonu = 5,
    KayitSirasi = 6,
    GeriAlma = 7,  // undo of a permanent run
    // Work that changes the year or uses a run's results: a run before it is final.
    PuantajAktarma = 8,
    ParametreKaydi = 9,
    NakitBilgileri = 10,
    OdemeListesi = 11,
};

enum TDurum : int {
    Tamamlandi = 0,
    GeriSarildi = 1,  // failed and rolled back; Hata holds why
};

struct TKayit {
    int No = 0;
    QString Zaman;  // "yyyy-MM-dd HH:mm:ss", local time
    QString OsKullanici;
    QString PrgKullanici;
    int Islem = 0;
    int IslemAyi = 0;
    int IslemTipi = 0;
    int ListeTipi = 0;
    int PerSayisi = 0;
    int SatirSayisi = 0;
    double HakToplami = 0;
    double KesToplami = 0;
    double NetOdenen = 0;
    int Durum = Tamamlandi;
    QString Hata;
    QString Aciklama;
    bool GeriAlinabilir = false;  // the rows before the run are kept
    int GeriAlanNo = 0;           // the undo row that undid this run
};

QString TabloAdi();  // "CalismaGunlugu"
// The log and the tables that keep what a permanent run replaced.
QStringList Tablolar();

QString IslemMetni(int islem);  // "Kesin hesaplama", "Veri aktarımı" ...
QString DurumMetni(const TKayit &k);
// "14.12.2026 10:22" for the clerk.
QString ZamanMetni(const TKayit &k);

// Creates missing tables and rebuilds the kept-rows tables whose columns
// no longer follow their ledger table. Works inside or outside a transaction.
void Hazirla(TEdbDatabase &db);

// Writes a row in the caller's transaction (so that it exists only when the
// work commits) and returns its number. Fills the time and both user names.
// A completed change other than a permanent run makes every earlier run
// final: their kept rows are dropped.
int Yaz(TEdbDatabase &db, TKayit k);
// Hazirla and Yaz in a short transaction of the operation's own.
int Kaydet(TEdbDatabase &db, const TKayit &k);
// A failed operation, after its rollback, in a short transaction of its own.
// Never throws: the operation's own error is what the caller reports.
void HataYaz(TEdbDatabase &db, TKayit k) noexcept;

// A correction session of the show-and-correct window, in the caller's
// transaction, after its rows were written. Returns the row's number.
int DuzeltmeKaydet(TEdbDatabase &yilDb, int islemAyi, int islemTipi, int perSayisi, int satirSayisi,
                   const QString &aciklama = {});

// Every row, oldest first.
QList<TKayit> Oku(TEdbDatabase &db);

// ---- Undo of a permanent run
// In the run's transaction, before it writes: keeps the selected persons and
// every row of Defter, Matrah, VergiIade, IcraKes, SenKes, BesKes and NakitTop
// the run may replace, change or delete (one INSERT … SELECT per table).
void OncekiHaliSakla(TEdbDatabase &db, int no, int islemAyi, int islemTipi);
// In the run's transaction, at its end: the totals, and for a permanent run
// the digests of what the undo would replace, which the undo later checks.
void SonucuYaz(TEdbDatabase &db, const TKayit &k);

// Row count and digest of the rows of `tablo` the undo of run `k` would
// delete, as they are now (see TSqlDialect::DigestRows).
struct TOzet {
    int SatirSayisi = 0;
    QString Ozet;
};
TOzet Ozetle(TEdbDatabase &db, const QString &tablo, const TKayit &k);

// The permanent run that "Son Hesaplamayı Geri Al" would undo, or No == 0
// with the Turkish reason in `engel`.
TKayit GeriAlinacak(TEdbDatabase &db, QString *engel);
// Why run `hesap` cannot be undone because rows it would replace were
// changed after it (through windows that write no log row), or empty. The
// undo checks this itself; a window asks first so as not to ask the clerk
// for nothing.
QString SonrakiDegisiklik(TEdbDatabase &db, const TKayit &hesap);
// Undoes it in one transaction under the year lock, logs the undo and
// returns the undone run. Throws EdbError with the reason when refused,
// among them a kept table whose rows changed since the run.
TKayit SonHesaplamayiGeriAl(TEdbModule &module);

}  // namespace CalismaGunlugu
