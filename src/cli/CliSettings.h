#pragma once
// The settings of the calculation as the parameter set leaves them, by name.
#include <QMap>
#include <QString>

// Every setting as text: numbers with a point, as the shortest text that
// reads back as the same value, switches as true/false, names as they are.
struct THesapAyarlari;

QMap<QString, QString> CalculationSettings(const THesapAyarlari &a);
