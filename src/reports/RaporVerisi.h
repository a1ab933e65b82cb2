/*
 * TRaporTablosu holds one data set's columns and rows, found by column name through KolonNo;
 * TRaporVerisi bundles two such tables with a variable map and picks one by data set name.
 */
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

    const QStringList &Kolonlar() const { return m_kolonlar; }
    // A duplicate column name maps to its last position, as the constructor inserts in order.
    int KolonNo(const QString &ad) const { return m_sira.value(ad, -1); }  // -1 when absent
    void SatirEkle(std::vector<QVariant> satir);
    qsizetype SatirSayisi() const { return static_cast<qsizetype>(m_satirlar.size()); }
    const std::vector<QVariant> &Satir(qsizetype i) const { return m_satirlar[static_cast<size_t>(i)]; }
    QVariant Deger(qsizetype satir, int kolon) const;

private:
    QStringList m_kolonlar;
    QHash<QString, int> m_sira;
    std::vector<std::vector<QVariant>> m_satirlar;
};

struct TRaporVerisi {
    TRaporTablosu table1;
    TRaporTablosu tableX;
    QVariantMap degiskenler;
    // Any name but "TableX" gives table1.
    const TRaporTablosu &Tablo(const QString &ad) const { return ad == u"TableX" ? tableX : table1; }
};
