/*
 * Runs the bulk reads, inserts and updates through the fast reader and writer that the database
 * dialect provides. TEkleyici and TGuncelleyici each choose one path in their constructor. Where
 * the dialect batches rows, a TTopluEkleyici or TTopluGuncelleyici gathers the rows. Otherwise a
 * prepared INSERT or UPDATE runs once per row. Either path turns a refused row into TEklemeHatasi
 * with a row number, and bitir() flushes the batching path.
 */
#include "engine/HesapOkuyucu.h"

#include "storage/EdbTables.h"
#include "storage/TopluEkleme.h"

TOkuyucu::TOkuyucu(QSqlDatabase db, const QString &sql, const QVariantList &binds)
    : m_satirlar(HizliOkuyucu(db, sql, binds)) {}

TOkuyucu::~TOkuyucu() = default;

TEkleyici::TEkleyici(TEdbDatabase &db, const QString &tablo, const QStringList &kolonlar)
    : m_sayi(int(kolonlar.size())) {
    const TableDef tanim = TableDefinition(tablo);
    // In batching mode each column name is turned into the table's column index here, so an
    // unknown column throws EdbError in the constructor rather than at the first row.
    if (db.Dialect().BatchesRows()) {
        for (const QString &k : kolonlar) {
            const int i = tanim.IndexOf(k);
            if (i < 0) throw EdbError(QStringLiteral("%1 tablosunda %2 kolonu yok.").arg(tablo, k));
            m_kolonlar << i;
        }
        m_toplu = std::make_unique<TTopluEkleyici>(db, Q(tablo), tanim);
        return;
    }
    QStringList yerler;
    // There is one placeholder per column, e.g. columns a and b give "INSERT INTO t (a, b) VALUES
    // (?, ?)".
    for (int i = 0; i < kolonlar.size(); ++i) yerler << QStringLiteral("?");
    m_yazici = std::make_unique<TYazici>(
        db.Db(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(Q(tablo), kolonlar.join(QStringLiteral(", ")), yerler.join(QStringLiteral(", "))));
}

TEkleyici::~TEkleyici() = default;

void TEkleyici::ekle(const QVariant *degerler, int satir) {
    if (m_yazici) {
        try {
            // degerler must hold m_sayi values, which are bound by position in the constructor's
            // column order.
            for (int i = 0; i < m_sayi; ++i) m_yazici->bind(i, degerler[i]);
            m_yazici->exec();
        } catch (const EdbError &e) {
            throw TEklemeHatasi(e.Message, satir);
        }
        return;
    }
    // The batch can fail on a row added earlier, so the error carries HataSatiri() rather than
    // satir.
    if (!m_toplu->Ekle(m_kolonlar, QVariantList(degerler, degerler + m_sayi), satir))
        throw TEklemeHatasi(m_toplu->Hata(), m_toplu->HataSatiri());
}

void TEkleyici::bitir() {
    // With the per-row writer nothing is pending, so this does nothing.
    if (m_toplu && !m_toplu->Bitir()) throw TEklemeHatasi(m_toplu->Hata(), m_toplu->HataSatiri());
}

TGuncelleyici::TGuncelleyici(TEdbDatabase &db, const QString &tablo, const QStringList &kolonlar,
                             const QStringList &anahtar)
    : m_sayi(int(kolonlar.size() + anahtar.size())) {
    if (db.Dialect().BatchesRows()) {
        m_toplu = std::make_unique<TTopluGuncelleyici>(db, tablo, kolonlar, anahtar);
        return;
    }
    QStringList kosul;
    for (const QString &a : anahtar) kosul << a + QStringLiteral(" = ?");
    // For columns x and y with key k this gives "UPDATE t SET x = ?, y = ? WHERE k = ?", so values
    // come in column order and then key order.
    m_yazici = std::make_unique<TYazici>(
        db.Db(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                     .arg(Q(tablo), kolonlar.join(QStringLiteral(" = ?, ")), kosul.join(QStringLiteral(" AND "))));
}

TGuncelleyici::~TGuncelleyici() = default;

void TGuncelleyici::guncelle(const QVariant *degerler, int satir) {
    if (m_yazici) {
        try {
            for (int i = 0; i < m_sayi; ++i) m_yazici->bind(i, degerler[i]);
            m_yazici->exec();
        } catch (const EdbError &e) {
            throw TEklemeHatasi(e.Message, satir);
        }
        return;
    }
    if (!m_toplu->Guncelle(QVariantList(degerler, degerler + m_sayi), satir))
        throw TEklemeHatasi(m_toplu->Hata(), m_toplu->HataSatiri());
}

void TGuncelleyici::bitir() {
    if (m_toplu && !m_toplu->Bitir()) throw TEklemeHatasi(m_toplu->Hata(), m_toplu->HataSatiri());
}
