#pragma once
// The two files of the month's extra-lesson timesheets: the wage accrual
// text ("Ucret-<year>-<month>.txt", columns renamed and reordered by the
// mapping file "DisketAktar.csv") and the timesheet workbook for the public
// accounting system ("Puantaj-<year>-<month>.xls"). Both read the report
// catalogue's lesson-hours query.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include "exports/CalismaKitabi.h"
#include "reports/Listeler.h"

namespace UcretDosyalari {

QString DisketAdi(const QDate &islemTarihi);   // "Ucret-2024-3.txt"
QString PuantajAdi(const QDate &islemTarihi);  // "Puantaj-2024-3.xls"
QString HaritaDosyasi(const QString &prgDataDir);

// A ";" list under the non-strict rules: blanks also separate values
// outside double quotes, and a value with a blank, a ";" or a double quote
// is enclosed in double quotes with inner quotes doubled.
QStringList ListeBol(const QString &satir);
QString ListeBirlestir(const QStringList &degerler);

struct THarita {
    QStringList Kaynaklar;  // source columns of the query
    QStringList Basliklar;  // headings of the file, paired by position
};
THarita VarsayilanHarita();
// Reads the mapping file, writing the defaults when it is missing. False
// with a Turkish message naming the line when the file is not two lines of
// the same length.
bool HaritaOku(const QString &prgDataDir, THarita &harita, QString &hata);

// The lesson-hours query of the report catalogue, for the selection the
// catalogue was given. False with `hata` when the query failed.
bool DersSaatleri(TListeler &listeler, TRaporTablosu &tablo, QString &hata);

// The accrual text: headings, then a line per row with at least one hour;
// Windows-1254, CR LF. A source name that is no column of the query is an
// error naming its line of the mapping file.
bool DisketMetni(const TRaporTablosu &tablo, const THarita &harita, QChar ondalikAyraci, QByteArray &metin,
                 QString &hata);
// Written whole or not at all.
bool MetinKaydet(const QString &yol, const QByteArray &metin, QString &hata);

struct TUcretKodlari {
    qint64 Gunduz = 101, Gece = 102, Nobet = 119;
};
// Trimmed decimal integers of the wage-kind list, 0 when one is not.
TUcretKodlari UcretKodlari(const TListeler &listeler);
void PuantajDoldur(const TRaporTablosu &tablo, const TUcretKodlari &kodlar, TCalismaKitabi &kitap);

// Query, build and save in one step (the command-line tool; the windows
// ask for the path first).
bool UcretDisketi(TListeler &listeler, const QString &prgDataDir, QChar ondalikAyraci, const QString &yol,
                  QString &hata);
bool UcretPuantaji(TListeler &listeler, const QString &yol, QString &hata);

}  // namespace UcretDosyalari
