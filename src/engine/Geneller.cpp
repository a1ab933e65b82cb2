/*
 * Month of a date as a quint16: 1 to 12, 0 for an invalid date.
 */
#include "engine/Geneller.h"

quint16 TarihinAyi(const QDate &tarih) { return static_cast<quint16>(tarih.month()); }
