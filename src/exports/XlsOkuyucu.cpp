/*
 * Opens the workbook with freexl, selects worksheet 0 and walks each cell inside the dimensions
 * freexl reports for it. Integers and doubles become doubles, plain and shared texts become
 * QStrings, dates and date-times become QDates taken from their first ten characters, and times
 * stay as their text. Cells that fail to read or hold no value of these kinds are left out, so the
 * map holds only filled cells.
 */
#include "exports/XlsOkuyucu.h"

#include <freexl.h>

#include <QDate>
#include <QFile>

namespace XlsOkuyucu {
bool IlkSayfa(const QString &yol, std::map<std::pair<int, int>, QVariant> &hucreler, QString &sayfaAdi) {
    hucreler.clear();
    sayfaAdi.clear();
    const void *kitap = nullptr;
    const QByteArray ad = QFile::encodeName(yol);
    if (freexl_open(ad.constData(), &kitap) != FREEXL_OK) {
        // A handle left behind by a failed open is closed here, because the success path's close
        // is never reached.
        if (kitap) freexl_close(kitap);
        return false;
    }
    bool tamam = false;
    unsigned int sayfaSayisi = 0;
    const char *isim = nullptr;
    unsigned int satirlar = 0;
    unsigned short sutunlar = 0;
    if (freexl_get_info(kitap, FREEXL_BIFF_SHEET_COUNT, &sayfaSayisi) == FREEXL_OK && sayfaSayisi > 0 &&
        freexl_select_active_worksheet(kitap, 0) == FREEXL_OK &&
        freexl_worksheet_dimensions(kitap, &satirlar, &sutunlar) == FREEXL_OK) {
        if (freexl_get_worksheet_name(kitap, 0, &isim) == FREEXL_OK && isim) sayfaAdi = QString::fromUtf8(isim);
        // The sheet counts as read once its dimensions are known. A single cell that fails to read
        // is skipped and does not fail the sheet.
        tamam = true;
        for (unsigned int r = 0; r < satirlar; ++r) {
            for (unsigned short c = 0; c < sutunlar; ++c) {
                FreeXL_CellValue h;
                if (freexl_get_cell_value(kitap, r, c, &h) != FREEXL_OK) continue;
                QVariant v;
                switch (h.type) {
                case FREEXL_CELL_INT: v = double(h.value.int_value); break;
                case FREEXL_CELL_DOUBLE: v = h.value.double_value; break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: v = QString::fromUtf8(h.value.text_value); break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                    // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS": the day is what
                    // the program's workbooks hold.
                    v = QDate::fromString(QString::fromLatin1(h.value.text_value).left(10), Qt::ISODate);
                    break;
                case FREEXL_CELL_TIME: v = QString::fromLatin1(h.value.text_value); break;
                default: break;
                }
                // Keys are shifted to start at 1, so freexl's cell (0, 0) is stored as (1, 1).
                if (v.isValid() && !v.isNull()) hucreler[{int(r) + 1, int(c) + 1}] = v;
            }
        }
    }
    freexl_close(kitap);
    return tamam;
}
}  // namespace XlsOkuyucu
