#pragma once
// Locks shared by every process of an installation.
//
// TYilKilidi: runs, imports and corrections of one year exclude each other.
// PostgreSQL holds an advisory lock keyed on the year schema on a connection
// of its own (so a rolled-back transaction cannot lose it and a dead process
// frees it); SQLite holds a lock file beside the year file. The holder writes
// who it is into the catalogue, where a waiting process reads it for its
// message.
//
// TOlusturmaKilidi: "create if missing" of databases, tables and first rows
// runs under it, so that simultaneous first opens create everything once.
#include <QString>
#include <memory>

class TEdbModule;
class QLockFile;

class TYilKilidi {
public:
    // Waits up to BeklemeMs() for the year open in module.DBYearDir; throws
    // EdbError naming the holder when the wait runs out.
    TYilKilidi(TEdbModule &module, const QString &islem);
    ~TYilKilidi();
    TYilKilidi(const TYilKilidi &) = delete;
    TYilKilidi &operator=(const TYilKilidi &) = delete;

    // VELKORA_KILIT_BEKLEME_MS when set, else a few seconds.
    static int BeklemeMs();
    // The program user signed in, when there is one (shown to waiting processes).
    static QString ProgramKullanicisi;

private:
    TEdbModule &m_module;
    QString m_yil;
    QString m_baglanti;                  // PostgreSQL
    std::unique_ptr<QLockFile> m_dosya;  // SQLite
};

class TOlusturmaKilidi {
public:
    explicit TOlusturmaKilidi(TEdbModule &module);
    ~TOlusturmaKilidi();
    TOlusturmaKilidi(const TOlusturmaKilidi &) = delete;
    TOlusturmaKilidi &operator=(const TOlusturmaKilidi &) = delete;

private:
    void kilitle(TEdbModule &module);
    QString m_baglanti;
    std::unique_ptr<QLockFile> m_dosya;
};
