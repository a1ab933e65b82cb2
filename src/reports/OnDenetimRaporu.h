#pragma once
// The findings of the check before a run as a printable list.
#include <QDate>
#include <QList>

#include "records/HesapOnDenetimi.h"
#include "reports/RaporSablonu.h"
#include "reports/RaporVerisi.h"

TRaporSablonu OnDenetimSablonu();
TRaporVerisi OnDenetimVerisi(const QList<TDenetimBulgusu> &bulgular, const QString &kurum, const QDate &islemTarihi,
                             int islemTipi);
