#pragma once
// Excel 97–2003 workbooks (BIFF8 in an OLE2 compound file) of one worksheet:
// text, number and date cells and column widths. No spreadsheet library on
// the platform writes this format, so the few records a reader needs are
// written here: a default font and XF set, one date format, the shared
// string table, the cells and the widths.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <map>
#include <utility>

namespace Biff8 {
// Largest sheet of the format.
constexpr int EnCokSatir = 65536;
constexpr int EnCokSutun = 256;

// The whole file. Cells by (row, column) from 1: QString text, QDate date,
// anything else numeric. Widths in characters by column from 1. False with
// a Turkish message when the cells do not fit the format.
bool KitapBaytlari(const std::map<std::pair<int, int>, QVariant> &hucreler, const std::map<int, double> &genislikler,
                   const QString &sayfaAdi, QByteArray &cikti, QString &hata);

// A compound file holding a single stream (used for the "Workbook" stream).
QByteArray TekAkisliBilesikDosya(const QString &akisAdi, const QByteArray &akis);

// A sheet name the formats accept: at most 31 characters, none of []:*?/\,
// not empty (then "Sayfa1").
QString GecerliSayfaAdi(const QString &ad);
}  // namespace Biff8
