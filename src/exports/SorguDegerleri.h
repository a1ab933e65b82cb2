#pragma once
// Values of a query as the declarations use them: the engines hand back
// dates as text or as dates and numbers in their own types.
#include <QDate>
#include <QDateTime>
#include <QVariant>

#include "storage/EdbTables.h"

inline QVariant SorguDegeri(const QVariant &v, ColType tur) {
    if (v.isNull()) return tur == ColType::Date ? QVariant(QDate()) : QVariant();
    switch (tur) {
    case ColType::Date:
        if (v.typeId() == QMetaType::QDate) return v;
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    case ColType::Float: return v.toDouble();
    case ColType::Integer:
    case ColType::Smallint: return v.toLongLong();
    case ColType::Boolean: return v.toBool();
    case ColType::VarChar: return v.toString();
    case ColType::Blob: return v;
    }
    return v;
}
