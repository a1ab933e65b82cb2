/*
 * A report table: column names, a name-to-index map, and rows kept exactly as wide as the column
 * list.
 */
#include "reports/RaporVerisi.h"

TRaporTablosu::TRaporTablosu(QStringList kolonlar) : m_kolonlar(std::move(kolonlar)) {
    for (int i = 0; i < m_kolonlar.size(); ++i) m_sira.insert(m_kolonlar[i], i);
}

void TRaporTablosu::SatirEkle(std::vector<QVariant> satir) {
    satir.resize(static_cast<size_t>(m_kolonlar.size()));
    m_satirlar.push_back(std::move(satir));
}

// A negative column or out-of-range row gives an empty QVariant.
QVariant TRaporTablosu::Deger(qsizetype satir, int kolon) const {
    if (kolon < 0 || satir < 0 || satir >= SatirSayisi()) return {};
    return m_satirlar[static_cast<size_t>(satir)][static_cast<size_t>(kolon)];
}
