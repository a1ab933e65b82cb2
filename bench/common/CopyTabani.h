#pragma once
// The PostgreSQL floor the benchmarks compare with: the server's own COPY of
// the same rows from a file it reads itself, so that no client work is timed.
#include <QString>
#include <QVariantList>

#include "storage/EdbModule.h"

// Copies the rows `sql` reads (all columns of table `kaynak`, in its order)
// into table `hedef`, emptied first, and returns the seconds the COPY took in
// one transaction. The file is written and removed here.
double SunucuCopySuresi(TEdbDatabase &db, const QString &kaynak, const QString &sql, const QVariantList &binds,
                        const QString &hedef);
