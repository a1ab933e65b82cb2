#include "storage/TopluEkleme.h"

#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <charconv>
#include <cmath>

#include "storage/SunucuOkuyucu.h"

namespace {
// Values gathered before they go to the server: under a megabyte of text,
// some hundreds of ledger rows; small enough that the server stores one
// batch while the next is made.
constexpr qsizetype kEnCokDeger = 100000;
// Pieces of the COPY text handed to libpq at a time.
constexpr qsizetype kParca = 1 << 20;

QString hataMetni(const QSqlQuery &q) {
    const QSqlError e = q.lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// A statement without rows on the driver's connection, past Qt: the
// savepoints around a COPY.
bool pgCalistir(PGconn *c, const char *sql) {
    PGresult *r = PQexec(c, sql);
    const bool tamam = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    return tamam;
}

void metinEkle(QByteArray &b, const QByteArray &u) {
    bool ozel = false;
    for (char ch : u)
        if (ch == '\\' || ch == '\t' || ch == '\n' || ch == '\r') {
            ozel = true;
            break;
        }
    if (!ozel) {
        b += u;
        return;
    }
    for (char ch : u) {
        switch (ch) {
        case '\\': b += "\\\\"; break;
        case '\t': b += "\\t"; break;
        case '\n': b += "\\n"; break;
        case '\r': b += "\\r"; break;
        default: b += ch;
        }
    }
}

void tamSayiEkle(QByteArray &b, long long n) {
    char t[24];
    const auto r = std::to_chars(t, t + sizeof t, n);
    b.append(t, r.ptr - t);
}

// The shortest text that reads back as the same double.
void ondalikEkle(QByteArray &b, double d) {
    if (std::isnan(d)) {
        b += "NaN";
        return;
    }
    if (std::isinf(d)) {
        b += d > 0 ? "Infinity" : "-Infinity";
        return;
    }
    char t[32];
    const auto r = std::to_chars(t, t + sizeof t, d);
    b.append(t, r.ptr - t);
}

bool sayiMi(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool ondalikMi(const QVariant &v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

// Sends `metin` by "COPY … FROM STDIN" without waiting for the answer
// (copyCevabi takes it). False with the reason when the server would not take
// it; nothing is then left to take.
bool copyGonder(PGconn *c, const QString &sql, const QByteArray &metin, QString &hata) {
    PGresult *r = PQexec(c, sql.toUtf8().constData());
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        hata = PgHata(c, r);
        PQclear(r);
        while ((r = PQgetResult(c))) PQclear(r);
        return false;
    }
    PQclear(r);
    bool gitti = true;
    for (qsizetype i = 0; i < metin.size() && gitti; i += kParca)
        gitti = PQputCopyData(c, metin.constData() + i, int(std::min(kParca, metin.size() - i))) == 1;
    if (!gitti) hata = PgHata(c, nullptr);
    if (PQputCopyEnd(c, gitti ? nullptr : "iptal") != 1 && gitti) {
        hata = PgHata(c, nullptr);
        gitti = false;
    }
    if (!gitti)
        while ((r = PQgetResult(c))) PQclear(r);
    return gitti;
}

// The server's answer to the COPY sent last.
bool copyCevabi(PGconn *c, QString &hata) {
    PGresult *r = PQgetResult(c);
    if (!r) {
        // Another statement on the connection took the answer: a refused
        // COPY leaves the transaction failed.
        if (PQtransactionStatus(c) == PQTRANS_INTRANS) return true;
        hata = QStringLiteral("Kayıtlar sunucuya yazılamadı.");
        return false;
    }
    const bool tamam = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!tamam) hata = PgHata(c, r);
    PQclear(r);
    while ((r = PQgetResult(c))) PQclear(r);
    return tamam;
}

// The batch on its way on each connection, whose answer must be taken before
// anything else is sent there.
QHash<PGconn *, TTopluEkleyici *> &yoldakiler() {
    static QHash<PGconn *, TTopluEkleyici *> h;
    return h;
}

// A column's default (an SQL literal of the catalogue) as COPY text.
QByteArray varsayilanMetni(const ColumnDef &c) {
    QString d = c.Default.trimmed();
    if (d.isEmpty() || d.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QByteArrayLiteral("\\N");
    if (d.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return QByteArrayLiteral("t");
    if (d.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return QByteArrayLiteral("f");
    if (d.size() >= 2 && d.startsWith(QLatin1Char('\'')) && d.endsWith(QLatin1Char('\'')))
        d = d.mid(1, d.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    QByteArray b;
    metinEkle(b, d.toUtf8());
    return b;
}
}  // namespace

void TTopluEkleyici::CopyDegeri(QByteArray &b, const QVariant &v, ColType tur) {
    if (v.isNull()) {
        b += "\\N";
        return;
    }
    switch (tur) {
    case ColType::Integer:
    case ColType::Smallint:
        if (v.typeId() == QMetaType::Bool) {
            b += v.toBool() ? '1' : '0';
        } else if (ondalikMi(v)) {
            // As the server casts a number into an integer column: halves
            // away from zero.
            const double d = v.toDouble();
            if (std::isfinite(d) && std::fabs(d) < 9.2e18)
                tamSayiEkle(b, std::llround(d));
            else
                ondalikEkle(b, d);  // refused by the server, as an INSERT would be
        } else if (sayiMi(v)) {
            tamSayiEkle(b, v.toLongLong());
        } else {
            metinEkle(b, v.toString().trimmed().toUtf8());
        }
        return;
    case ColType::Float:
        if (ondalikMi(v))
            ondalikEkle(b, v.toDouble());
        else if (sayiMi(v) || v.typeId() == QMetaType::Bool)
            tamSayiEkle(b, v.toLongLong());
        else
            metinEkle(b, v.toString().trimmed().toUtf8());
        return;
    case ColType::Boolean:
        if (v.typeId() == QMetaType::Bool || sayiMi(v))
            b += v.toBool() ? 't' : 'f';
        else
            metinEkle(b, v.toString().trimmed().toUtf8());
        return;
    case ColType::Date:
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
            const QDate d = v.toDate();
            if (d.isValid())
                b += d.toString(Qt::ISODate).toLatin1();
            else
                b += "\\N";
        } else {
            metinEkle(b, v.toString().trimmed().toUtf8());
        }
        return;
    case ColType::Blob: {
        // bytea's hex form; its backslash is doubled for COPY.
        b += "\\\\x";
        b += v.toByteArray().toHex();
        return;
    }
    case ColType::VarChar: metinEkle(b, v.toString().toUtf8()); return;
    }
}

TTopluEkleyici::TTopluEkleyici(TEdbDatabase &db, const QString &hedef, const TableDef &tanim)
    : m_db(db), m_hedef(hedef), m_tanim(tanim), m_topluBoyutu(kEnCokDeger) {
    m_toplama = db.Dialect().BatchesRows();
    if (m_toplama)
        for (const ColumnDef &c : m_tanim.Columns) m_varsayilan << varsayilanMetni(c);
}

bool TTopluEkleyici::Ekle(const QList<int> &kolonlar, const QVariantList &degerler, int satirNo) {
    if (m_reddedildi) return false;
    Satir s{kolonlar, degerler, satirNo};
    if (!m_toplama) return tekTek(s);
    // A row that leaves out an identity column must not name it in COPY
    // (the server numbers it); rows that give it must. Such rows go apart.
    if (!m_bekleyen.isEmpty()) {
        const auto kimlikler = [this](const QList<int> &k) {
            QList<int> l;
            for (int c : k)
                if (m_tanim.Columns[c].Identity) l << c;
            return l;
        };
        if (kimlikler(m_bekleyen.constFirst().kolonlar) != kimlikler(kolonlar) && !gonder(false)) return false;
    }
    m_bekleyenDeger += degerler.size() + 1;
    m_bekleyen << std::move(s);
    if (m_bekleyenDeger >= m_topluBoyutu) return gonder(false);
    return true;
}

bool TTopluEkleyici::tekTek(const Satir &s) {
    // Rows of a file mostly give the same columns: no look-up for those.
    if (m_son && s.kolonlar == m_sonKolonlar) return calistir(*m_son, s);
    QString anahtar;
    for (int c : s.kolonlar) anahtar += QString::number(c) + QLatin1Char(',');
    auto it = m_hazir.find(anahtar);
    if (it == m_hazir.end()) {
        QSqlQuery q(m_db.Db());
        QString sql = QStringLiteral("INSERT INTO ") + m_hedef;
        if (s.kolonlar.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList adlar, yerler;
            for (int c : s.kolonlar) {
                adlar << m_tanim.Columns[c].Name;
                yerler << QStringLiteral("?");
            }
            sql += QStringLiteral(" (%1) VALUES (%2)").arg(adlar.join(QStringLiteral(", ")), yerler.join(", "));
        }
        if (!q.prepare(sql)) throw EdbError(q.lastError().text());
        it = m_hazir.insert(anahtar, q);
    }
    m_son = &it.value();
    m_sonKolonlar = s.kolonlar;
    return calistir(*m_son, s);
}

bool TTopluEkleyici::calistir(QSqlQuery &q, const Satir &s) {
    for (int i = 0; i < s.degerler.size(); ++i) q.bindValue(i, s.degerler[i]);
    if (q.exec()) return true;
    m_hata = hataMetni(q);
    m_hataSatiri = s.satirNo;
    return false;
}

TTopluEkleyici::Gidis TTopluEkleyici::kopyalaBaslat(const QList<Satir> &satirlar, QString &hata) {
    PGconn *c = PgBaglantisi(m_db.Db());
    if (!c) {
        hata = QStringLiteral("Veritabanı sunucusu bağlantısına ulaşılamadı.");
        return Gidis::Hata;
    }
    // The columns any row gives, in table order; a row without one of them
    // writes the column's default there, as the server would.
    QList<bool> var(m_tanim.Columns.size(), false);
    for (const Satir &s : satirlar)
        for (int c : s.kolonlar) var[c] = true;
    QList<int> kolonlar;
    for (int k = 0; k < var.size(); ++k)
        if (var[k]) kolonlar << k;
    if (kolonlar.isEmpty()) {
        // Only defaults: COPY needs a column.
        for (const Satir &s : satirlar)
            if (!tekTek(s)) {
                hata = m_hata;
                return Gidis::Hata;
            }
        return Gidis::Bitti;
    }
    QByteArray metin;
    metin.reserve(qsizetype(satirlar.size()) * kolonlar.size() * 6);
    QList<int> yer(m_tanim.Columns.size(), -1);
    for (const Satir &s : satirlar) {
        if (s.kolonlar.size() == kolonlar.size()) {
            // Every column, in the list's order or not.
            for (int i = 0; i < s.kolonlar.size(); ++i) yer[s.kolonlar[i]] = i;
        } else {
            std::fill(yer.begin(), yer.end(), -1);
            for (int i = 0; i < s.kolonlar.size(); ++i) yer[s.kolonlar[i]] = i;
        }
        for (int k = 0; k < kolonlar.size(); ++k) {
            if (k) metin += '\t';
            const int sutun = kolonlar[k];
            const int i = yer[sutun];
            if (i < 0)
                metin += m_varsayilan[sutun];
            else
                CopyDegeri(metin, s.degerler[i], m_tanim.Columns[sutun].Type);
        }
        metin += '\n';
    }
    QStringList adlar;
    for (int k : kolonlar) adlar << m_tanim.Columns[k].Name;
    const QString sql = QStringLiteral("COPY ") + m_hedef + QStringLiteral(" (") + adlar.join(QStringLiteral(", ")) +
                        QStringLiteral(") FROM STDIN");
    return copyGonder(c, sql, metin, hata) ? Gidis::Yolda : Gidis::Hata;
}

// The server's answer to the COPY sent last.
bool TTopluEkleyici::kopyaSonucu(QString &hata) { return copyCevabi(PgBaglantisi(m_db.Db()), hata); }

void TTopluEkleyici::YoldakiniAl(const QSqlDatabase &db) {
    PGconn *c = PgBaglantisi(db);
    if (!c) return;
    if (TTopluEkleyici *e = yoldakiler().value(c)) e->sonucuAl();
}

bool TTopluEkleyici::gonder(bool bekle) {
    if (m_reddedildi) return false;
    YoldakiniAl(m_db.Db());  // ours or another inserter's on the connection
    if (m_reddedildi) {
        m_bekleyen.clear();
        m_bekleyenDeger = 0;
        return false;
    }
    if (m_bekleyen.isEmpty()) return true;
    const QList<Satir> satirlar = std::move(m_bekleyen);
    m_bekleyen.clear();
    m_bekleyenDeger = 0;
    PGconn *c = PgBaglantisi(m_db.Db());
    // A refused row must be found by its line; the savepoint lets the rows
    // go again one by one after the server refused them together (an error
    // otherwise ends the whole transaction).
    const bool islemde = c && PQtransactionStatus(c) == PQTRANS_INTRANS;
    if (islemde && !pgCalistir(c, "SAVEPOINT velkora_toplu")) {
        m_hata = PgHata(c, nullptr);
        m_hataSatiri = satirlar.constFirst().satirNo;
        return false;
    }
    QString hata;
    switch (kopyalaBaslat(satirlar, hata)) {
    case Gidis::Bitti:
        if (islemde) pgCalistir(c, "RELEASE SAVEPOINT velkora_toplu");
        return true;
    case Gidis::Yolda:
        // The server stores the rows while the caller reads or calculates
        // the next ones; the answer is taken before anything else is sent.
        if (!bekle && islemde) {
            m_yoldaki = satirlar;
            m_yolda = true;
            yoldakiler().insert(c, this);
            return true;
        }
        if (kopyaSonucu(hata)) {
            if (islemde) pgCalistir(c, "RELEASE SAVEPOINT velkora_toplu");
            return true;
        }
        break;
    case Gidis::Hata: break;
    }
    return tekrarla(satirlar, islemde);
}

// A refused row of the batch on its way fails this inserter's next call,
// whoever took the answer.
void TTopluEkleyici::sonucuAl() {
    if (!m_yolda) return;
    m_yolda = false;
    PGconn *c = PgBaglantisi(m_db.Db());
    yoldakiler().remove(c);
    const QList<Satir> satirlar = std::move(m_yoldaki);
    m_yoldaki.clear();
    QString hata;
    if (kopyaSonucu(hata))
        pgCalistir(c, "RELEASE SAVEPOINT velkora_toplu");
    else if (!tekrarla(satirlar, true))
        m_reddedildi = true;
}

// After the server refused a batch: back to the savepoint, then the rows one
// by one, so that the refused one is named by its line.
bool TTopluEkleyici::tekrarla(const QList<Satir> &satirlar, bool islemde) {
    PGconn *c = PgBaglantisi(m_db.Db());
    if (islemde) pgCalistir(c, "ROLLBACK TO SAVEPOINT velkora_toplu");
    for (const Satir &s : satirlar) {
        if (!tekTek(s)) {
            if (islemde) {
                pgCalistir(c, "ROLLBACK TO SAVEPOINT velkora_toplu");
                pgCalistir(c, "RELEASE SAVEPOINT velkora_toplu");
            }
            return false;
        }
    }
    // Refused together, accepted one by one: keep them.
    if (islemde) pgCalistir(c, "RELEASE SAVEPOINT velkora_toplu");
    return true;
}

bool TTopluEkleyici::Bitir() { return gonder(true); }

TTopluEkleyici::~TTopluEkleyici() {
    // A batch still on its way (the caller gave up): its answer must not be
    // left for the next statement on the connection.
    if (!m_yolda) return;
    if (PGconn *c = PgBaglantisi(m_db.Db())) {
        yoldakiler().remove(c);
        while (PGresult *r = PQgetResult(c)) PQclear(r);
    }
}

TTopluGuncelleyici::TTopluGuncelleyici(TEdbDatabase &db, const QString &tablo, const QStringList &kolonlar,
                                       const QStringList &anahtar)
    : m_db(db), m_tablo(tablo), m_kolonlar(kolonlar), m_anahtar(anahtar), m_tek(db.Db()) {
    const TableDef tanim = TableDefinition(tablo);
    for (const QString &k : kolonlar + anahtar) {
        const int i = tanim.IndexOf(k);
        if (i < 0) throw EdbError(QStringLiteral("%1 tablosunda %2 kolonu yok.").arg(tablo, k));
        m_turler << tanim.Columns[i].Type;
    }
    m_toplama = db.Dialect().BatchesRows();
}

TTopluGuncelleyici::~TTopluGuncelleyici() = default;

bool TTopluGuncelleyici::tekTek(const QVariantList &degerler, int satirNo) {
    if (!m_tekHazir) {
        QStringList kosul;
        for (const QString &a : m_anahtar) kosul << a + QStringLiteral(" = ?");
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                .arg(Q(m_tablo), m_kolonlar.join(QStringLiteral(" = ?, ")), kosul.join(QStringLiteral(" AND ")));
        if (!m_tek.prepare(sql)) throw EdbError(m_tek.lastError().text());
        m_tekHazir = true;
    }
    for (int i = 0; i < degerler.size(); ++i) m_tek.bindValue(i, degerler[i]);
    if (m_tek.exec()) return true;
    m_hata = hataMetni(m_tek);
    m_hataSatiri = satirNo;
    return false;
}

bool TTopluGuncelleyici::Guncelle(const QVariantList &degerler, int satirNo) {
    if (!m_toplama) return tekTek(degerler, satirNo);
    QString anahtar;
    for (int i = m_kolonlar.size(); i < degerler.size(); ++i) anahtar += degerler[i].toString() + QLatin1Char('\x1f');
    const auto it = m_yer.constFind(anahtar);
    if (it != m_yer.constEnd()) {
        m_bekleyen[*it] = {degerler, satirNo};
        return true;
    }
    m_yer.insert(anahtar, int(m_bekleyen.size()));
    m_bekleyen << Degisiklik{degerler, satirNo};
    if (m_bekleyen.size() * degerler.size() >= kEnCokDeger) return gonder();
    return true;
}

bool TTopluGuncelleyici::kopyalaVeUygula(const QList<Degisiklik> &bekleyen, QString &hata) {
    PGconn *c = PgBaglantisi(m_db.Db());
    if (!c) {
        hata = QStringLiteral("Veritabanı sunucusu bağlantısına ulaşılamadı.");
        return false;
    }
    const QStringList tum = m_kolonlar + m_anahtar;
    if (m_gecici.isEmpty()) {
        // Same column types as the table; gone with the transaction.
        static int sayac = 0;
        const QString ad = QStringLiteral("velkora_guncel_%1").arg(++sayac);
        const QByteArray sql =
            QStringLiteral("CREATE TEMPORARY TABLE %1 ON COMMIT DROP AS SELECT %2 FROM %3 WITH NO DATA")
                .arg(Q(ad), tum.join(QStringLiteral(", ")), Q(m_tablo))
                .toUtf8();
        PGresult *r = PQexec(c, sql.constData());
        const bool tamam = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!tamam) hata = PgHata(c, r);
        PQclear(r);
        if (!tamam) return false;
        m_gecici = ad;
    }
    QByteArray metin;
    for (const Degisiklik &d : bekleyen) {
        for (int i = 0; i < d.degerler.size(); ++i) {
            if (i) metin += '\t';
            TTopluEkleyici::CopyDegeri(metin, d.degerler[i], m_turler[i]);
        }
        metin += '\n';
    }
    if (!copyGonder(c, QStringLiteral("COPY ") + Q(m_gecici) + QStringLiteral(" FROM STDIN"), metin, hata) ||
        !copyCevabi(c, hata))
        return false;
    QStringList atama, kosul;
    for (const QString &k : m_kolonlar) atama << k + QStringLiteral(" = g.") + k;
    for (const QString &a : m_anahtar) kosul << QStringLiteral("t.") + a + QStringLiteral(" = g.") + a;
    const QByteArray guncelle =
        QStringLiteral("UPDATE %1 AS t SET %2 FROM %3 AS g WHERE %4")
            .arg(Q(m_tablo), atama.join(QStringLiteral(", ")), Q(m_gecici), kosul.join(QStringLiteral(" AND ")))
            .toUtf8();
    const QByteArray bosalt = (QStringLiteral("DELETE FROM ") + Q(m_gecici)).toUtf8();
    PGresult *r = PQexec(c, guncelle.constData());
    const bool tamam = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!tamam) hata = PgHata(c, r);
    PQclear(r);
    return tamam && pgCalistir(c, bosalt.constData());
}

bool TTopluGuncelleyici::gonder() {
    if (m_bekleyen.isEmpty()) return true;
    TTopluEkleyici::YoldakiniAl(m_db.Db());
    const QList<Degisiklik> bekleyen = std::move(m_bekleyen);
    m_bekleyen.clear();
    m_yer.clear();
    PGconn *c = PgBaglantisi(m_db.Db());
    // As TTopluEkleyici: a savepoint lets a refused batch go again one by one.
    const bool islemde = c && PQtransactionStatus(c) == PQTRANS_INTRANS && pgCalistir(c, "SAVEPOINT velkora_toplu");
    if (islemde) {
        QString hata;
        if (kopyalaVeUygula(bekleyen, hata)) {
            pgCalistir(c, "RELEASE SAVEPOINT velkora_toplu");
            return true;
        }
        pgCalistir(c, "ROLLBACK TO SAVEPOINT velkora_toplu");
        m_gecici.clear();  // perhaps made inside the savepoint
    }
    bool tamam = true;
    for (const Degisiklik &d : bekleyen)
        if (!(tamam = tekTek(d.degerler, d.satirNo))) break;
    if (islemde) {
        if (!tamam) pgCalistir(c, "ROLLBACK TO SAVEPOINT velkora_toplu");
        pgCalistir(c, "RELEASE SAVEPOINT velkora_toplu");
    }
    return tamam;
}

bool TTopluGuncelleyici::Bitir() { return gonder(); }
