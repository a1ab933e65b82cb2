#pragma once
// Files for the clerk and outside parties are written through a temporary
// file in the target's folder and renamed over the target, so that a failure
// leaves the old file as it was and never a half one.
#include <QString>

class GeciciDosya {
public:
    explicit GeciciDosya(const QString &yol);
    ~GeciciDosya();  // removes the temporary file unless it became the target
    GeciciDosya(const GeciciDosya &) = delete;
    GeciciDosya &operator=(const GeciciDosya &) = delete;

    bool Acik() const { return !m_gecici.isEmpty(); }
    const QString &Yol() const { return m_gecici; }
    // Renames the temporary file over the target; false with errno set when that fails.
    bool Tamamla();

private:
    QString m_yol, m_gecici;
};
