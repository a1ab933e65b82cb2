#pragma once
// What the program hands a report: the data sets "Table1" and "TableX" and
// the named variables.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

class TRaporTablosu {
public:
    TRaporTablosu() = default;
    explicit TRaporTablosu(QStringList kolonlar);

    const QStringList &Kolonlar() const { return kolonlar_; }
    int KolonNo(const QString &ad) const { return sira_.value(ad, -1); }  // -1 when absent
    void SatirEkle(std::vector<QVariant> satir);
    qsizetype SatirSayisi() const { return static_cast<qsizetype>(satirlar_.size()); }
    const std::vector<QVariant> &Satir(qsizetype i) const { return satirlar_[static_cast<size_t>(i)]; }
    QVariant Deger(qsizetype satir, int kolon) const;

private:
    QStringList kolonlar_;
    QHash<QString, int> sira_;
    std::vector<std::vector<QVariant>> satirlar_;
};

struct TRaporVerisi {
    TRaporTablosu table1;
    TRaporTablosu tableX;
    QVariantMap degiskenler;
    const TRaporTablosu &Tablo(const QString &ad) const { return ad == u"TableX" ? tableX : table1; }
};
