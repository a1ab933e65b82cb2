#pragma once
// Every file the program writes may hold salaries and identity numbers: it
// is written under a private temporary name beside the target and renamed
// over it, so that the target is its owner's only whatever an older file's
// mode was, and a failure leaves the old file as it was, never a half one.
#include <QFile>

// A drop-in for OzelDosya with these rules.
class OzelDosya : public QFile {
public:
    explicit OzelDosya(const QString &hedef);
    ~OzelDosya() override;  // removes the temporary file unless it became the target
    OzelDosya(const OzelDosya &) = delete;
    OzelDosya &operator=(const OzelDosya &) = delete;

    // Opens a new temporary file for writing; the target is untouched.
    bool open(OpenMode kip) override;
    // Renames the finished temporary file over the target; false when any
    // write failed or the rename did not take.
    bool commit();
    void cancelWriting();
    const QString &Hedef() const { return m_hedef; }

    // For writers that take a file name (libxlsxwriter, libzip): creates an
    // empty private temporary file beside the target; empty when the folder
    // cannot be written.
    static QString GeciciOlustur(const QString &hedef);
    // Makes the temporary file the owner's only and renames it over the
    // target; false with errno set when the rename fails.
    static bool YerineKoy(const QString &gecici, const QString &hedef);
    // Removes this user's temporary files in the folder that a killed write
    // left behind: of a process no longer running on this machine, or older
    // than a day.
    static void ArtiklariSil(const QString &klasor);

private:
    QString m_hedef;
};

// The same rules for a writer that takes a file name (libxlsxwriter, libzip):
// a private temporary file beside the target, removed unless it became the
// target.
class GeciciDosya {
public:
    explicit GeciciDosya(const QString &yol);
    ~GeciciDosya();
    GeciciDosya(const GeciciDosya &) = delete;
    GeciciDosya &operator=(const GeciciDosya &) = delete;

    bool Acik() const { return !m_gecici.isEmpty(); }  // false when the folder cannot be written
    const QString &Yol() const { return m_gecici; }
    // Renames the temporary file over the target; false with errno set when that fails.
    bool Tamamla();

private:
    QString m_yol, m_gecici;
};
