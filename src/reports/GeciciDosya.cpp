/*
 * Writes a target through a temporary file made beside it: Tamamla renames it over the target, and
 * the destructor deletes any leftover.
 */
#include "reports/GeciciDosya.h"

#include <QFile>

#include "components/OzelDosya.h"

GeciciDosya::GeciciDosya(const QString &yol) : m_yol(yol), m_gecici(OzelDosya::GeciciOlustur(yol)) {}

GeciciDosya::~GeciciDosya() {
    if (!m_gecici.isEmpty()) QFile::remove(m_gecici);
}

bool GeciciDosya::Tamamla() {
    if (!OzelDosya::YerineKoy(m_gecici, m_yol)) return false;
    m_gecici.clear();
    return true;
}
