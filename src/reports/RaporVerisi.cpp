#include "reports/RaporVerisi.h"

TRaporTablosu::TRaporTablosu(QStringList kolonlar) : kolonlar_(std::move(kolonlar)) {
    for (int i = 0; i < kolonlar_.size(); ++i) sira_.insert(kolonlar_[i], i);
}

void TRaporTablosu::SatirEkle(std::vector<QVariant> satir) {
    satir.resize(static_cast<size_t>(kolonlar_.size()));
    satirlar_.push_back(std::move(satir));
}

QVariant TRaporTablosu::Deger(qsizetype satir, int kolon) const {
    if (kolon < 0 || satir < 0 || satir >= SatirSayisi()) return {};
    return satirlar_[static_cast<size_t>(satir)][static_cast<size_t>(kolon)];
}
