/*
 * Keeps the list of bodies that receive a deduction, of the kind selected by TKurumTuru, in the
 * data database, and next to the current body its deduction total for the working month in the
 * year database. KesintiyiOku re-reads that total after every move and, when the body has none,
 * opens an unposted row for it, so an amount can be typed straight away. Kaydet posts the body
 * first and then the total, and Sil removes both. VarsayilanlariAl replaces the body table with
 * rows read from another database, optionally limited to a group of numbers; BesGruplari supplies
 * the group names.
 */
#include "records/KesintiKurumlari.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>

#include "components/LibDovrik.h"
#include "records/VarsayilanKayitlar.h"
#include "storage/EdbTables.h"

namespace KurumTurleri {
// Built once on first call as function-local statics, so callers may keep the returned reference.
const TKurumTuru &Sendika() {
    static const TKurumTuru t{QStringLiteral("Sendika"), QStringLiteral("SenKayitNo"), QStringLiteral("SendikaAdi"),
                              QStringLiteral("SenKes")};
    return t;
}
const TKurumTuru &Bes() {
    static const TKurumTuru t{QStringLiteral("BesBil"), QStringLiteral("BesKayitNo"), QStringLiteral("BesKurumAdi"),
                              QStringLiteral("BesKes")};
    return t;
}
}  // namespace KurumTurleri

TKesintiKurumlari::TKesintiKurumlari(TEdbDatabase &dataDb, TEdbDatabase &yearDb, const TKurumTuru &tur, int islemAyi)
    : m_data(dataDb),
      m_year(yearDb),
      m_tur(tur),
      m_ay(islemAyi),
      m_kurumlar(dataDb, tur.Table),
      m_kesinti(yearDb, tur.Totals),
      m_kurumKaynak(m_kurumlar),
      m_kesintiKaynak(m_kesinti) {
    m_kurumlar.SetOrder(tur.Key);
    m_kurumlar.SetOnUpdateError(true);
    m_kesinti.SetOnUpdateError(true);
    // OnError is checked at call time, so it may be set after construction; the totals dataset
    // gets a copy of the same handler.
    m_kurumlar.OnError = [this](const QString &m) {
        if (OnError) OnError(m);
    };
    m_kesinti.OnError = m_kurumlar.OnError;
}

void TKesintiKurumlari::Open() {
    m_kurumKaynak.Open();
    KesintiyiOku();
}

void TKesintiKurumlari::Close() {
    m_kesintiKaynak.Close();
    m_kurumKaynak.Close();
}

void TKesintiKurumlari::KesintiyiOku() {
    const QVariant no = m_kurumlar.Value(m_tur.Key);
    m_kesinti.Cancel();
    // With no current body the filter binds -1 instead of a null number.
    m_kesinti.SetFilter(QStringLiteral("%1 = :no AND IslemAyi = :ay").arg(m_tur.Key),
                        {{QStringLiteral("no"), no.isNull() ? QVariant(-1) : no}, {QStringLiteral("ay"), m_ay}});
    m_kesinti.Open();
    // The new total row stays unposted; Kaydet stores it only when an amount was entered.
    if (m_kesinti.IsEmpty() && !no.isNull()) {
        m_kesinti.Insert();
        m_kesinti.SetValue(m_tur.Key, no);
        m_kesinti.SetValue(QStringLiteral("IslemAyi"), m_ay);
    }
    m_kesintiKaynak.Changed();
}

QString TKesintiKurumlari::KayitSayisi() const { return QStringLiteral("%1 kayıt var").arg(m_kurumlar.RecordCount()); }

void TKesintiKurumlari::iptal() {
    m_kurumlar.Cancel();
    m_kesinti.Cancel();
}

// Both datasets drop unsaved edits before the move, and then the total of the new body is read.
void TKesintiKurumlari::Git(int row) {
    iptal();
    m_kurumlar.MoveTo(row);
    m_kurumKaynak.Changed();
    KesintiyiOku();
}

// A number that is found becomes current; otherwise a new body is started with it, and text that
// is not a number gives 0. Typing 15 with no body 15 starts body 15.
void TKesintiKurumlari::NumarayaGit(const QString &typed) {
    bool ok = false;
    int no = typed.trimmed().toInt(&ok);
    if (!ok) no = 0;
    iptal();
    if (m_kurumlar.IsEmpty()) {
        m_kurumlar.Insert();
        m_kurumlar.SetValue(m_tur.Key, no);
    } else if (!m_kurumlar.Locate(m_tur.Key, no)) {
        m_kurumlar.Insert();
        m_kurumlar.SetValue(m_tur.Key, no);
    }
    m_kurumKaynak.Changed();
    KesintiyiOku();
}

QString TKesintiKurumlari::TutarGir(const QString &typed) {
    QString t = typed.trimmed();
    QVariant v;
    // Empty input leaves v null, which clears the amount; Kaydet then drops a new total instead of
    // storing it.
    if (!t.isEmpty()) {
        // With a comma the Turkish form ("." groups thousands); without one a
        // dot is the decimal point, as the grid and files write amounts.
        bool ok = false;
        // "1.234,50" reads as 1234.5 in the Turkish form, and "1234.50" reads as 1234.5 in the C
        // form.
        const double d = t.contains(QLatin1Char(',')) ? QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(t, &ok)
                                                      : QLocale::c().toDouble(t, &ok);
        if (!ok) return QStringLiteral("\"Kesinti Tutarı\" bir tutar olmalı (\"%1\").").arg(t);
        v = d;
    }
    // A stored total is put into edit first; when the edit is refused, an empty text is returned
    // and no amount is set.
    if (m_kesinti.state() == TEdbDataset::State::Browse && m_kesintiKaynak.Edit() != TEdbDataset::Result::Ok)
        return QString();  // changed by another user: re-read
    if (m_kesinti.state() == TEdbDataset::State::Inactive ||
        (m_kesinti.IsEmpty() && m_kesinti.state() != TEdbDataset::State::Insert))
        return QStringLiteral("Önce kaydın numarası girilmeli.");
    m_kesinti.SetValue(QStringLiteral("KesTutari"), v);
    m_kesintiKaynak.Notify(TDataChange::Field, QStringLiteral("KesTutari"));
    return QString();
}

// Only text columns of the body are checked; the messages are joined with ";\n", and Kaydet adds
// the final period.
QString TKesintiKurumlari::Denetle() const {
    QStringList hatalar;
    for (const ColumnDef &c : m_kurumlar.Definition().Columns) {
        if (c.Type != ColType::VarChar) continue;
        QVariant v;
        const QString h = SutunDegeri(c, m_kurumlar.Value(c.Name).toString(), v);
        if (!h.isEmpty()) hatalar << h;
    }
    return hatalar.join(QStringLiteral(";\n"));
}

bool TKesintiKurumlari::Kaydet() {
    const QString hata = Denetle();
    if (!hata.isEmpty()) {
        if (OnError) OnError(hata + QLatin1Char('.'));
        return false;
    }
    // Captured before Post, which ends insert state.
    const bool yeni = m_kurumlar.state() == TEdbDataset::State::Insert;
    // The total belongs to the body's number as it will be stored.
    const QVariant no = m_kurumlar.Value(m_tur.Key);
    if (m_kurumlar.Modified() && m_kurumKaynak.Post() != TEdbDataset::Result::Ok) return false;
    if (m_kesinti.state() == TEdbDataset::State::Insert) {
        // A new total with no amount is dropped, so no empty row is stored.
        if (m_kesinti.Value(QStringLiteral("KesTutari")).isNull()) {
            m_kesinti.Cancel();
        } else {
            // The number is null only for a new body posted without one; then the number as stored
            // after Post is used.
            const QVariant stored = yeni && no.isNull() ? m_kurumlar.Value(m_tur.Key) : no;
            m_kesinti.SetValue(m_tur.Key, stored);
        }
    }
    if (m_kesinti.Modified() && m_kesintiKaynak.Post() != TEdbDataset::Result::Ok) return false;
    m_kurumKaynak.Changed();
    // Re-read, so the total shown afterwards is the stored one.
    KesintiyiOku();
    return true;
}

bool TKesintiKurumlari::Sil() {
    if (m_kurumlar.IsEmpty()) return false;
    iptal();
    // The month's total is deleted inside this year-database transaction, which is committed only
    // after the body's delete succeeds.
    TEdbTransaction tr(m_year);
    m_year.Exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND IslemAyi = ?").arg(Q(m_tur.Totals), m_tur.Key),
                {m_kurumlar.Value(m_tur.Key), m_ay});
    if (m_kurumKaynak.Delete() != TEdbDataset::Result::Ok) return false;  // the total stays with its body
    tr.Commit();
    KesintiyiOku();
    return true;
}

// With grup above 0, only numbers 100*grup..100*grup+99 are copied (grup 3 gives 300..399); 0
// copies all. All rows are read before the table is emptied, and the number copied is returned.
int TKesintiKurumlari::VarsayilanlariAl(TEdbDatabase &rootDb, int grup) {
    iptal();
    // The SELECT and the INSERT share this column list, so each row's values are bound in the same
    // order.
    const TableDef def = TableDefinition(m_tur.Table);
    const QStringList adlar = def.ColumnNames();
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(adlar.join(QStringLiteral(", ")), Q(m_tur.Table));
    QVariantList binds;
    if (grup > 0) {
        sql += QStringLiteral(" WHERE %1 >= ? AND %1 <= ?").arg(m_tur.Key);
        binds << 100 * grup << 100 * grup + 99;
    }
    sql += QStringLiteral(" ORDER BY %1").arg(m_tur.Key);
    QList<QVariantList> satirlar;
    QSqlQuery q = rootDb.Exec(sql, binds);
    while (NextChecked(q, m_tur.Table)) {
        QVariantList l;
        for (int i = 0; i < adlar.size(); ++i) l << q.value(i);
        satirlar << l;
    }
    QStringList yerler;
    for (int i = 0; i < adlar.size(); ++i) yerler << QStringLiteral("?");
    const QString ekle = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(Q(m_tur.Table), adlar.join(QStringLiteral(", ")), yerler.join(QStringLiteral(", ")));
    // The datasets are closed while the table is rewritten and reopened afterwards on success and
    // on failure; the error is passed on.
    Close();
    try {
        TEdbTransaction tr(m_data);
        m_data.Exec(QStringLiteral("DELETE FROM %1").arg(Q(m_tur.Table)));
        for (const QVariantList &l : satirlar) m_data.Exec(ekle, l);
        // SyncIdentity runs on the rewritten table before the commit.
        SyncIdentity(m_data, m_tur.Table);
        tr.Commit();
    } catch (const EdbError &) {
        Open();
        throw;
    }
    Open();
    return satirlar.size();
}

QStringList BesGruplari(const QString &prgDataDir) {
    // "Hepsi" takes position 0, so list position k is the name of group k.
    QStringList l{QStringLiteral("Hepsi")};
    QFile f(QDir(prgDataDir).filePath(QStringLiteral("BesGruplari.val")));
    // No file gives two fixed group names; a file that cannot be opened gives only "Hepsi".
    if (!f.exists()) return l << QStringLiteral("İşçiler için olanlar") << QStringLiteral("Memurlar için olanlar");
    if (!f.open(QIODevice::ReadOnly)) return l;
    const QString text = LibDovrik::MetinDosyasi(f.readAll());
    // Group k is line k, so blank lines inside keep their place; only the
    // blank lines at the end are dropped.
    QStringList satirlar;
    for (const QString &s : text.split(QLatin1Char('\n'))) satirlar << s.trimmed();
    while (!satirlar.isEmpty() && satirlar.last().isEmpty()) satirlar.removeLast();
    return l << satirlar;
}
