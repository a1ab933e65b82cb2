#pragma once
// Payslips drawn with the report painter: one PDF per person into a folder,
// all persons in one PDF, or a page as a PNG to look at. Every file is
// written whole or not at all and is its owner's only.
#include <QList>
#include <QString>
#include <QStringList>

#include "reports/UcretPusulasi.h"

// All payslips in one file, each on its own page(s). False with a Turkish
// message; `sayfa` gets the number of pages.
bool PusulalariPdfYaz(const QList<TUcretPusulasi> &pusulalar, const TPusulaBasligi &b, const QString &yol,
                      QString &hata, int *sayfa = nullptr);
// One file per payslip in `klasor` (made when missing), named by
// TUcretPusulasi::DosyaAdi; `yazilanlar` gets the paths written. Stops at
// the first file that cannot be written.
bool PusulalariKlasoreYaz(const QList<TUcretPusulasi> &pusulalar, const TPusulaBasligi &b, const QString &klasor,
                          QStringList &yazilanlar, QString &hata);
// The first page of a payslip at `dpi`.
bool PusulaPngYaz(const TUcretPusulasi &p, const TPusulaBasligi &b, const QString &yol, int dpi, QString &hata);
