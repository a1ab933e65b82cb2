/*
 * Holds one person's children in memory, read from the Cocuklar table in birth order, and writes
 * them back together. Oku must come first: it sets the person number and opens the list, and until
 * then Kaydet and Sil do nothing. The three setters check a value, grow the list when the row is
 * new and mark the row changed. Kaydet inserts rows that have no SiraNo and updates the others in
 * one transaction, then re-reads the list. Sil works on its own and deletes a stored row from the
 * database at once.
 */
#include "records/Cocuklar.h"

#include <QSqlQuery>

#include "storage/EdbTables.h"

namespace {
const QString kTablo = QStringLiteral("Cocuklar");

// Column width comes from the table definition, so these limits follow the schema without a second
// copy here.
int genislik(const QString &kolon) {
    const TableDef d = TableDefinition(kTablo);
    return d.Columns[d.IndexOf(kolon)].Length;
}
}  // namespace

void TCocukListesi::Oku(qint32 kayitNo) {
    m_satirlar.clear();
    m_acik = false;
    m_kayitNo = kayitNo;
    QSqlQuery q = m_db.Exec(
        QStringLiteral(
            "SELECT SiraNo, KisiAdi, DogTarihi, KimlikNo FROM %1 WHERE KayitNo = ? ORDER BY DogTarihi, SiraNo")
            .arg(Q(kTablo)),
        {kayitNo});
    while (NextChecked(q, QStringLiteral("Çocuklar"))) {
        TCocuk c;
        c.SiraNo = q.value(0);
        c.KisiAdi = q.value(1).toString();
        const QVariant t = q.value(2);
        // The database may return the date as a QDate or as text; for text, only the first ten
        // characters (yyyy-MM-dd) are parsed, and anything else gives an invalid date.
        c.DogTarihi =
            t.typeId() == QMetaType::QDate ? t.toDate() : QDate::fromString(t.toString().left(10), Qt::ISODate);
        c.KimlikNo = q.value(3).toString();
        m_satirlar << c;
    }
    // Set only after every row is read: a read that throws leaves the list closed, so Kaydet and
    // Sil do nothing on a half-read list.
    m_acik = true;
}

void TCocukListesi::Kapat() {
    m_satirlar.clear();
    m_acik = false;
}

bool TCocukListesi::Degisti() const {
    for (const TCocuk &c : m_satirlar)
        if (c.Degisti) return true;
    return false;
}

TCocuk &TCocukListesi::satir(int i) {
    while (m_satirlar.size() <= i) m_satirlar << TCocuk{};
    return m_satirlar[i];
}

bool TCocukListesi::AdYaz(int i, const QString &ad, QString &hata) {
    if (ad.size() > genislik(QStringLiteral("KisiAdi"))) {
        hata = QStringLiteral("Çocuğun adına en çok %1 karakter girilebilir.").arg(genislik(QStringLiteral("KisiAdi")));
        return false;
    }
    TCocuk &c = satir(i);
    c.KisiAdi = ad;
    c.Degisti = true;
    return true;
}

bool TCocukListesi::TarihYaz(int i, const QString &metin, QString &hata) {
    QDate d;
    if (!metin.trimmed().isEmpty()) {
        // Tries the padded form (05.03.2012) first, then the short one (5.3.2012); blank text
        // clears the date instead of failing.
        d = QDate::fromString(metin.trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid()) d = QDate::fromString(metin.trimmed(), QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) {
            hata = QStringLiteral("\"%1\" geçerli bir tarih değil (GG.AA.YYYY).").arg(metin.trimmed());
            return false;
        }
    }
    TCocuk &c = satir(i);
    c.DogTarihi = d;
    c.Degisti = true;
    return true;
}

bool TCocukListesi::KimlikYaz(int i, const QString &kimlik, QString &hata) {
    // The length is checked on the trimmed text, which is also the text stored.
    if (kimlik.trimmed().size() > genislik(QStringLiteral("KimlikNo"))) {
        hata = QStringLiteral("Kimlik numarasına en çok %1 karakter girilebilir.")
                   .arg(genislik(QStringLiteral("KimlikNo")));
        return false;
    }
    TCocuk &c = satir(i);
    c.KimlikNo = kimlik.trimmed();
    c.Degisti = true;
    return true;
}

bool TCocukListesi::Kaydet(QString &hata) {
    if (!m_acik || !Degisti()) return true;
    // The birth date is part of the row's key: a child without one cannot be stored.
    for (int i = 0; i < m_satirlar.size(); ++i) {
        const TCocuk &c = m_satirlar[i];
        // A new row left entirely blank is ignored rather than reported. Example: row 2 named
        // "Ali" with no date gives "2. çocuğun (Ali) ..." and nothing is written.
        if (c.Degisti && !(c.SiraNo.isNull() && c.Bos()) && !c.DogTarihi.isValid()) {
            hata = QStringLiteral("%1. çocuğun (%2) doğum tarihi girilmeli; çocuk kayıtları kaydedilmedi.")
                       .arg(i + 1)
                       .arg(c.KisiAdi.trimmed());
            return false;
        }
    }
    try {
        TEdbTransaction tr(m_db);
        for (const TCocuk &c : m_satirlar) {
            // Empty texts and an invalid date are written as SQL NULL.
            if (!c.Degisti || (c.SiraNo.isNull() && c.Bos())) continue;
            const QVariant tarih = c.DogTarihi.isValid() ? QVariant(c.DogTarihi) : QVariant();
            const QVariant ad = c.KisiAdi.isEmpty() ? QVariant() : QVariant(c.KisiAdi);
            const QVariant kimlik = c.KimlikNo.isEmpty() ? QVariant() : QVariant(c.KimlikNo);
            if (c.SiraNo.isNull())
                m_db.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, KisiAdi, DogTarihi, KimlikNo) VALUES (?, ?, ?, ?)")
                              .arg(Q(kTablo)),
                          {m_kayitNo, ad, tarih, kimlik});
            else
                m_db.Exec(QStringLiteral("UPDATE %1 SET KisiAdi = ?, DogTarihi = ?, KimlikNo = ? WHERE SiraNo = ?")
                              .arg(Q(kTablo)),
                          {ad, tarih, kimlik, c.SiraNo});
        }
        // Committed only after every row is written; an EdbError before this point leaves the
        // transaction uncommitted and returns the reason.
        tr.Commit();
    } catch (const EdbError &e) {
        hata = QStringLiteral("Çocuk kayıtları kaydedilemedi: %1").arg(e.Message);
        return false;
    }
    // The re-read gives new rows their database SiraNo, clears the change marks and restores birth
    // order. It sits outside the try, so its EdbError reaches the caller.
    Oku(m_kayitNo);
    return true;
}

bool TCocukListesi::Sil(int i, QString &hata) {
    // A closed list or an out-of-range index counts as success with nothing done.
    if (!m_acik || i < 0 || i >= m_satirlar.size()) return true;
    if (!m_satirlar[i].SiraNo.isNull()) {
        try {
            m_db.Exec(QStringLiteral("DELETE FROM %1 WHERE SiraNo = ?").arg(Q(kTablo)), {m_satirlar[i].SiraNo});
        } catch (const EdbError &e) {
            hata = QStringLiteral("Çocuk kaydı silinemedi: %1").arg(e.Message);
            return false;
        }
    }
    // The row leaves memory only after its delete succeeded; pending edits on other rows are kept.
    m_satirlar.removeAt(i);
    return true;
}
