/*
 * Reads a saved workbook with Python and returns what the script printed as a JSON object, so
 * tests check files through a reader separate from the writer. oku runs the xlrd script for paths
 * ending in .xls and the openpyxl script otherwise; with -c, the path arrives as sys.argv[1]. Both
 * scripts key cells by names like A1, skip empty cells and print dates as objects with a date
 * string. The openpyxl one adds fonts, date formats, merges and the package's parts, while the
 * xlrd one adds widths and its warning log.
 */
#pragma once
// Reads a written workbook back with independent readers run by
// /usr/bin/python3, so that a fault of our writer is not hidden by our reader.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

// Independent readers: openpyxl for Office Open XML, xlrd for Excel 97–2003.
// Each prints what it sees of a workbook as JSON; dates as {"date": ...}.
inline const char *const kOpenpyxl = R"PY(
import sys, json, zipfile, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], keep_vba=sys.argv[1].endswith('.xlsm'))
def cells(ws):
    out = {}
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None: continue
            if isinstance(v, datetime.datetime): v = {"date": v.strftime("%Y-%m-%d")}
            out[c.coordinate] = v
    return out
ws = wb.worksheets[0]
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({
    "sheets": wb.sheetnames,
    "cells": cells(ws),
    "second": cells(wb.worksheets[1]) if len(wb.worksheets) > 1 else {},
    "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth},
    "bold": sorted(c.coordinate for row in ws.iter_rows() for c in row if c.value is not None and c.font.b),
    "dateFormats": sorted(c.coordinate for row in ws.iter_rows() for c in row if c.value is not None and c.is_date),
    "merged": sorted(str(r) for r in ws.merged_cells.ranges),
    "contentTypes": z.read("[Content_Types].xml").decode("utf-8"),
    "parts": sorted(z.namelist()),
}, ensure_ascii=False))
)PY";

// xlrd keeps column widths in 1/256 of a character, so the division gives characters to compare
// with SutunGenisligi.
inline const char *const kXlrd = R"PY(
import sys, json, io, xlrd
log = io.StringIO()
wb = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=log, verbosity=0)
ws = wb.sheet_by_index(0)
cells = {}
for r in range(ws.nrows):
    for c in range(ws.ncols):
        cell = ws.cell(r, c)
        if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK): continue
        v = cell.value
        if cell.ctype == xlrd.XL_CELL_DATE:
            v = {"date": xlrd.xldate_as_datetime(v, wb.datemode).strftime("%Y-%m-%d")}
        cells[xlrd.cellname(r, c)] = v
print(json.dumps({
    "sheets": wb.sheet_names(),
    "cells": cells,
    "widths": {xlrd.colname(k): v.width / 256 for k, v in ws.colinfo_map.items()},
    "log": log.getvalue(),
}, ensure_ascii=False))
)PY";

// After a timeout of 60 seconds or a nonzero exit, the test is marked failed and an empty object
// is returned. The caller's comparisons then fail on missing keys rather than on a crash.
inline QJsonObject oku(const QString &yol) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(yol.endsWith(".xls") ? kXlrd : kOpenpyxl), yol});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "reader failed on " << yol.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
