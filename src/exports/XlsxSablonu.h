#pragma once
// Office Open XML workbooks (.xlsx/.xlsm) used as templates: reading the
// first worksheet's cells, and writing a copy of the template package in
// which only that worksheet's XML (and, for dates, one or two styles) is
// rewritten. Every other part of the package stays byte for byte: styles,
// other sheets, the shared strings, a macro project.
//
// Cells are rewritten by text surgery on the worksheet XML, so that its
// prefixes, extensions and unknown elements survive untouched: a cell whose
// value did not change is copied as it stands (formula included); a changed
// cell keeps its style attribute and gets its new value, texts as inline
// strings so that the shared string table need not change. Deleted rows
// move the rows below up, with merged ranges; formulas, conditional formats
// and other references are not rewritten.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <map>
#include <utility>
#include <vector>

namespace XlsxSablonu {
using THucreler = std::map<std::pair<int, int>, QVariant>;

// What the entries of a workbook package may unpack to together; a
// package beyond it is not read.
constexpr quint64 EnBuyukPaket = 32ull * 1024 * 1024;
// False when the package's entries unpack beyond `EnBuyukPaket`.
bool PaketSigar(const QString &yol);

// The first worksheet's cells (row, column from 1; QString, double or
// QDate by the cell's number format) and its name. False when the file is
// not a workbook package.
bool IlkSayfaOku(const QString &yol, THucreler &hucreler, QString &sayfaAdi);

struct TDoldurma {
    THucreler hucreler;         // the workbook's cells now
    THucreler sablonHucreleri;  // the first sheet's cells as read
    std::map<int, double> genislikler;
    std::vector<int> silinenSatirlar;  // rows deleted since reading, in order
    bool makrolu = false;              // the target is an .xlsm
};

// Writes the filled package to `hedef` (which must not exist yet). False
// with a message when the template cannot be read or written.
bool Doldur(const QString &sablon, const QString &hedef, const TDoldurma &d, QString &hata);

// Column width as stored in the file for a width in characters (the
// default font's digit width plus padding, as spreadsheet programs store it).
double DosyaGenisligi(double karakter);
// "B12" → (12, 2); (0, 0) when not a cell reference.
std::pair<int, int> HucreAdresi(const QString &ref);
QString HucreAdi(int satir, int sutun);
}  // namespace XlsxSablonu
