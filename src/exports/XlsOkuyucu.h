#pragma once
// Reading the first worksheet of an Excel 97–2003 workbook (freexl): its
// texts, numbers and dates. Formats, widths and formulas are not read.
#include <QString>
#include <QVariant>
#include <map>
#include <utility>

namespace XlsOkuyucu {
// Cells by (row, column) from 1. False when the file is not a workbook
// freexl can read.
bool IlkSayfa(const QString &yol, std::map<std::pair<int, int>, QVariant> &hucreler, QString &sayfaAdi);
}  // namespace XlsOkuyucu
