/*
 * Keeps the first worksheet in memory as a map from (row, column) to value, sorted by row and then
 * column. Writing a null value erases the cell. Deleting a row renumbers every key below it and
 * records the row for a template-keeping save. Because of the sort order, the last row is read
 * from the final key, while the last column needs a full scan.
 */
#include "exports/CalismaKitabi.h"

#include <QFileInfo>
#include <QStringConverter>
#include <algorithm>

void TCalismaKitabi::YeniKitap(const QString &sayfaAdi) {
    m_hucreler.clear();
    m_sablonHucreleri.clear();
    m_genislikler.clear();
    m_silinenSatirlar.clear();
    m_sablon.clear();
    m_sablonBicimi = Bicim::Yok;
    m_sayfaAdi = sayfaAdi;
}

void TCalismaKitabi::HucreYaz(int satir, int sutun, const QVariant &deger) {
    // Rows or columns below 1 are ignored without notice.
    if (satir < 1 || sutun < 1) return;
    if (!deger.isValid() || deger.isNull())
        m_hucreler.erase({satir, sutun});
    else
        m_hucreler[{satir, sutun}] = deger;
}

QVariant TCalismaKitabi::Hucre(int satir, int sutun) const {
    auto it = m_hucreler.find({satir, sutun});
    return it == m_hucreler.end() ? QVariant() : it->second;
}

void TCalismaKitabi::SatirSil(int satir) {
    std::map<std::pair<int, int>, QVariant> yeni;
    for (const auto &[k, v] : m_hucreler) {
        if (k.first == satir) continue;
        // Example: deleting row 3 drops (3,1) and moves (5,2) to (4,2); rows above 3 keep their
        // keys.
        yeni[{k.first > satir ? k.first - 1 : k.first, k.second}] = v;
    }
    m_hucreler.swap(yeni);
    // The list is only appended to, so a save can replay the deletions in the order they were
    // made.
    m_silinenSatirlar.push_back(satir);
}

void TCalismaKitabi::SutunGenisligi(int sutun, double karakter) {
    if (sutun >= 1) m_genislikler[sutun] = karakter;
}

double TCalismaKitabi::SutunGenisligiOku(int sutun) const {
    auto it = m_genislikler.find(sutun);
    return it == m_genislikler.end() ? 0.0 : it->second;
}

// The map sorts by row first, so the last key holds the largest row.
int TCalismaKitabi::SonSatir() const { return m_hucreler.empty() ? 0 : m_hucreler.rbegin()->first.first; }

int TCalismaKitabi::SonSutun() const {
    int s = 0;
    // The column is the second part of the key, so every cell is visited.
    for (const auto &[k, v] : m_hucreler) s = std::max(s, k.second);
    return s;
}

TCalismaKitabi::Bicim TCalismaKitabi::UzantidanBicim(const QString &yol) {
    // Only the text after the last dot is used, in lower case: "Liste.XLSM" gives Xlsx.
    const QString uz = QFileInfo(yol).suffix().toLower();
    if (uz == QLatin1String("xls")) return Bicim::Xls;
    if (uz == QLatin1String("xlsx") || uz == QLatin1String("xlsm")) return Bicim::Xlsx;
    return Bicim::Yok;
}
