#pragma once
// Readable failure messages for Qt strings and string lists.
#include <QStringList>
#include <ostream>

#include "TestEnv.h"

inline void PrintTo(const QStringList &l, std::ostream *os) {
    *os << '{' << l.join(QStringLiteral(" | ")).toStdString() << '}';
}
