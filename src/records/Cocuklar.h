#pragma once
// The children of the current person for whom child allowance is paid
// (Cocuklar): read for a person, edited in memory, stored together.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "storage/EdbModule.h"

struct TCocuk {
    QVariant SiraNo;  // null until stored; numbered by the database
    QString KisiAdi;
    QDate DogTarihi;
    QString KimlikNo;
    bool Degisti = false;
    bool Bos() const { return KisiAdi.trimmed().isEmpty() && !DogTarihi.isValid() && KimlikNo.trimmed().isEmpty(); }
};

class TCocukListesi {
public:
    explicit TCocukListesi(TEdbDatabase &yearDb) : m_db(yearDb) {}

    // The children of a person in birth order; unsaved changes are dropped.
    // Throws EdbError.
    void Oku(qint32 kayitNo);
    void Kapat();
    bool Acik() const { return m_acik; }
    qint32 KayitNo() const { return m_kayitNo; }
    const QList<TCocuk> &Satirlar() const { return m_satirlar; }
    bool Degisti() const;

    // Sets a value of a row; a row past the end is a new child. False with
    // the reason when the value does not fit (the row keeps its old value).
    bool AdYaz(int satir, const QString &ad, QString &hata);
    bool TarihYaz(int satir, const QString &metin, QString &hata);
    bool KimlikYaz(int satir, const QString &kimlik, QString &hata);

    // Stores every new or changed row (empty new rows are dropped) in one
    // transaction. False with the reason; then nothing was stored.
    bool Kaydet(QString &hata);
    // "Çocuk Kaydını Sil": a new row is dropped, a stored one deleted at once.
    bool Sil(int satir, QString &hata);

private:
    TCocuk &satir(int i);

    TEdbDatabase &m_db;
    qint32 m_kayitNo = 0;
    bool m_acik = false;
    QList<TCocuk> m_satirlar;
};
