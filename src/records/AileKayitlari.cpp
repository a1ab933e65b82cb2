/*
 * Keeps the family rows (Aileler) of the person currently selected in the person table. Each row
 * is tied to the person by KayitNo and numbered by KisiSiraNo. m_aileKaynak filters those rows by
 * m_okunanNo. A subscription on m_kisiKaynak saves any pending family edit and reloads when the
 * current person changes; m_okunuyor mutes it during this class's own opens and refreshes. A
 * person with no rows gets a first row with the relationship Kendisi(), copied from the person's
 * fields. SevkHazirla fills xPrimler with the pay rows of the person's KimlikNo from this year's
 * and the previous year's database, and OzetSql sums them by month.
 */
#include "records/AileKayitlari.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <utility>

#include "components/Turler.h"
#include "records/KimlikDenetimi.h"
#include "records/VarsayilanKayitlar.h"
#include "storage/EdbTables.h"

namespace {
const QString kKayitNo = QStringLiteral("KayitNo");
const QString kSira = QStringLiteral("KisiSiraNo");
const QString kAdi = QStringLiteral("KisiAdi");
const QString kYakinligi = QStringLiteral("Yakinligi");
}  // namespace

// Persons are read-only and ordered by KayitNo; family rows are ordered by KisiSiraNo, and their
// update errors go to OnError through hata.
TAileKayitlari::TAileKayitlari(TEdbDatabase &yearDb, const QDate &islemTarihi)
    : m_db(yearDb),
      m_tarih(islemTarihi),
      m_kisiler(yearDb, TableName(Tbl::Person)),
      m_aile(yearDb, TableName(Tbl::Aileler)),
      m_kisiKaynak(m_kisiler),
      m_aileKaynak(m_aile) {
    m_kisiler.SetOrder(kKayitNo);
    m_kisiKaynak.ReadOnly = true;
    m_aile.SetOrder(kSira);
    m_aile.SetOnUpdateError(true);
    m_aile.OnError = [this](const QString &m) { hata(m); };
    // A search that changes the current person brings its family rows.
    m_kisiIzi = m_kisiKaynak.Subscribe([this](TDataChange c, const QString &) {
        if (c == TDataChange::Field || m_okunuyor || !m_aile.Active()) return;
        const int no = m_kisiler.IsEmpty() ? -1 : m_kisiler.Value(kKayitNo).toInt();
        if (no != m_okunanNo) {
            Kaydet();
            aileOku();
        }
    });
}

QStringList TAileKayitlari::Yakinliklar() {
    return {Kendisi(),
            QStringLiteral("Eşi"),
            QStringLiteral("Oğlu"),
            QStringLiteral("Kızı"),
            QStringLiteral("Annesi"),
            QStringLiteral("Babası")};
}

void TAileKayitlari::hata(const QString &m) const {
    if (OnError) OnError(m);
}

// The family table first opens with a filter that matches no row. The person source opens muted,
// and aileOku then binds the real person.
void TAileKayitlari::Open() {
    m_aile.SetFilter(QStringLiteral("KayitNo = -1"));
    m_aile.Open();
    m_okunuyor = true;
    m_kisiKaynak.Open();
    m_okunuyor = false;
    aileOku();
}

void TAileKayitlari::Close() {
    if (m_aile.Active()) Kaydet();
    m_aile.Cancel();
    m_aileKaynak.Close();
    m_kisiKaynak.Close();
}

// m_okunanNo is recorded before the filter is bound, so the subscription and the insert helpers
// use the same number.
void TAileKayitlari::aileOku() {
    m_okunanNo = m_kisiler.IsEmpty() ? -1 : m_kisiler.Value(kKayitNo).toInt();
    m_aile.Cancel();
    m_aileKaynak.SetBaseFilter(QStringLiteral("KayitNo = :KayitNo"), {{QStringLiteral("KayitNo"), m_okunanNo}});
    m_aileKaynak.Open();
    kendiSatiri();
}

// Only for a person with no family rows; that row gets number 1.
void TAileKayitlari::kendiSatiri() {
    if (m_kisiler.IsEmpty() || !m_aile.IsEmpty()) return;
    m_aileKaynak.Insert();
    m_aile.SetValue(kKayitNo, m_okunanNo);
    m_aile.SetValue(kSira, 1);
    m_aile.SetValue(kYakinligi, Kendisi());
    KendisiniDoldur();
}

// The name is "PerAdi Soyadi" trimmed, so "Ali" with an empty surname gives "Ali". A browsing row
// is put into edit first, and the copy is abandoned if Edit fails. Each field is announced so
// bound views show it.
void TAileKayitlari::KendisiniDoldur() {
    if (m_kisiler.IsEmpty()) return;
    if (m_aile.state() == TEdbDataset::State::Browse && m_aileKaynak.Edit() != TEdbDataset::Result::Ok) return;
    const QString ad = m_kisiler.Value(QStringLiteral("PerAdi")).toString() + QLatin1Char(' ') +
                       m_kisiler.Value(QStringLiteral("Soyadi")).toString();
    m_aile.SetValue(kAdi, ad.trimmed());
    m_aileKaynak.Notify(TDataChange::Field, kAdi);
    for (const char *alan : {"KimlikNo", "BabaAdi", "DogumYeri", "DogumTarihi"}) {
        const QString a = QString::fromLatin1(alan);
        m_aile.SetValue(a, m_kisiler.Value(a));
        m_aileKaynak.Notify(TDataChange::Field, a);
    }
}

// Saves, remembers the person and the family row number, refreshes the persons muted, and moves
// back to the same person. It then reloads the family and returns to the same row if it still
// exists.
void TAileKayitlari::Guncelle() {
    Kaydet();
    m_aile.Cancel();
    const QVariant no = m_kisiler.Value(kKayitNo);
    const QVariant sira = m_aile.Value(kSira);
    m_okunuyor = true;
    m_kisiler.Refresh();
    if (!no.isNull()) m_kisiler.Locate(kKayitNo, no);
    m_kisiKaynak.Changed();
    m_okunuyor = false;
    aileOku();
    if (!sira.isNull() && m_aile.state() == TEdbDataset::State::Browse) {
        m_aile.Locate(kSira, sira);
        m_aileKaynak.Notify(TDataChange::Current, QString());
    }
}

// Empty arguments add no condition, and with both empty the filter is switched off. Nothing
// happens when the pending family edit cannot be saved.
void TAileKayitlari::Ara(const QString &adi, const QString &soyadi) {
    if (!Kaydet()) return;
    TListFilter f;
    if (!adi.isEmpty()) f << TPrefixFilter{QStringLiteral("PerAdi"), adi};
    if (!soyadi.isEmpty()) f << TPrefixFilter{QStringLiteral("Soyadi"), soyadi};
    m_kisiKaynak.SetFilter(f, !f.isEmpty());
}

bool TAileKayitlari::KisiyeGit(int row) {
    if (row < 0 || row >= m_kisiler.RecordCount()) return false;
    if (!Kaydet()) return false;
    m_kisiKaynak.SetCurrentRow(row);
    return true;
}

// With rows numbered 1, 2 and 5, the new row gets 6.
void TAileKayitlari::YeniSatir() {
    if (m_kisiler.IsEmpty() || !Kaydet()) return;
    // After the highest number, not after the current row's: inserting in
    // the middle would otherwise take a number the person already has.
    int enBuyuk = 0;
    for (int i = 0; i < m_aile.RecordCount(); ++i) enBuyuk = std::max(enBuyuk, m_aile.ValueAt(i, kSira).toInt());
    m_aileKaynak.Insert();
    m_aile.SetValue(kKayitNo, m_okunanNo);
    m_aile.SetValue(kSira, enBuyuk + 1);
}

// Returns true when nothing is pending. A row without a name is dropped if new and deleted if
// stored. An unmodified edit is cancelled. Each error from SutunDegeri on a VarChar column is
// collected, and the edit stays open with false returned. After Post, the cursor returns to the
// row's number.
bool TAileKayitlari::Kaydet() {
    const TEdbDataset::State st = m_aile.state();
    if (st != TEdbDataset::State::Edit && st != TEdbDataset::State::Insert) return true;
    if (m_aile.Value(kAdi).toString().trimmed().isEmpty()) {
        // A row without a name is not kept.
        if (st == TEdbDataset::State::Insert) {
            m_aileKaynak.Cancel();
            m_aileKaynak.Changed();
            return true;
        }
        m_aileKaynak.Cancel();
        return Sil();
    }
    if (!m_aile.Modified() && st == TEdbDataset::State::Edit) {
        m_aileKaynak.Cancel();
        return true;
    }
    QStringList h;
    for (const ColumnDef &c : m_aile.Definition().Columns) {
        if (c.Type != ColType::VarChar) continue;
        QVariant v;
        const QString e = SutunDegeri(c, m_aile.Value(c.Name).toString(), v);
        if (!e.isEmpty()) h << e + QLatin1Char('.');
    }
    if (!h.isEmpty()) {
        hata(h.join(QLatin1Char('\n')));
        return false;
    }
    const QVariant sira = m_aile.Value(kSira);
    if (m_aileKaynak.Post() != TEdbDataset::Result::Ok) return false;
    m_aile.Locate(kSira, sira);
    m_aileKaynak.Notify(TDataChange::Current, QString());
    return true;
}

// A new row is only discarded; a stored row is deleted, and false is returned when there is none.
bool TAileKayitlari::Sil() {
    if (m_aile.state() == TEdbDataset::State::Insert) {
        m_aileKaynak.Cancel();
        m_aileKaynak.Changed();
        return true;
    }
    m_aileKaynak.Cancel();
    if (m_aile.IsEmpty()) return false;
    return m_aileKaynak.Delete() == TEdbDataset::Result::Ok;
}

// A negative row checks the current row.
QString TAileKayitlari::KimlikUyarisi(int row) const {
    const QString no = row < 0 ? m_aile.Value(QStringLiteral("KimlikNo")).toString()
                               : m_aile.ValueAt(row, QStringLiteral("KimlikNo")).toString();
    return KimlikNoHatasi(no.trimmed());
}

// COALESCE makes a person with no KimlikNo match rows whose KimlikNo is also empty. Rows are read
// from db but always written to m_db. Each inserted row is KayitNo, year and month, then columns 1
// to 8, then 10 and 11; column 9, HesapAyi, is replaced by the adjusted month.
int TAileKayitlari::yilSatirlari(TEdbDatabase &db, int yil, int ayKosulu) {
    // ayKosulu: 0 every month, 1 before the processing month, 2 up to it.
    QString sql = QStringLiteral(
                      "SELECT Per.KayitNo, Per.PerAdi, Per.Soyadi, Per.Unvani, Per.KimlikNo, Per.VergiNo, "
                      "Per.SayKisiNo, Per.PerSicil, Per.SigSicil, Ucr.HesapAyi, Ucr.SigGunSayisi, Ucr.SigKesMatrahi "
                      "FROM %1 AS Per JOIN %2 AS Ucr ON Per.KayitNo = Ucr.KayitNo "
                      "WHERE COALESCE(Per.KimlikNo, '') = ? AND Ucr.SigKesMatrahi > 0")
                      .arg(Q(TableName(Tbl::Person)), Q(TableName(Tbl::Defter)));
    QVariantList b{m_kisiler.Value(QStringLiteral("KimlikNo")).toString()};
    if (ayKosulu == 1) sql += QStringLiteral(" AND Ucr.HesapAyi < ?");
    if (ayKosulu == 2) sql += QStringLiteral(" AND Ucr.HesapAyi <= ?");
    if (ayKosulu) b << m_tarih.month();
    QSqlQuery q = db.Exec(sql, b);
    const QString ekle =
        QStringLiteral(
            "INSERT INTO %1 (KayitNo, HesapYili, HesapAyi, PerAdi, Soyadi, Unvani, KimlikNo, VergiNo, SayKisiNo, "
            "PerSicil, SigSicil, SigGunSayisi, SigKesMatrahi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(Q(TableName(Tbl::xPrimler)));
    int n = 0;
    while (NextChecked(q, TableName(Tbl::Defter))) {
        int y = yil, ay = q.value(QStringLiteral("HesapAyi")).toInt();
        // Month 0 is the December before.
        if (ay == 0) {
            y = yil - 1;
            ay = 12;
        }
        QVariantList v{q.value(0), y, ay};
        for (int i = 1; i <= 8; ++i) v << q.value(i);
        v << q.value(10) << q.value(11);
        m_db.Exec(ekle, v);
        ++n;
    }
    return n;
}

// Returns 0 when there is no person or xPrimler cannot be cleared. Contract staff take only the
// months before the processing month; others take months up to it. The previous year adds all its
// months when its database exists. An error in one year leaves out that year's count, and the
// other year still runs.
int TAileKayitlari::SevkHazirla(TEdbModule *module, const QString &oncekiYilDizini) {
    if (m_kisiler.IsEmpty()) return 0;
    int n = 0;
    try {
        m_db.Exec(QStringLiteral("DELETE FROM %1").arg(Q(TableName(Tbl::xPrimler))));
    } catch (const EdbError &) {
        return 0;
    }
    const bool sozlesmeli = m_kisiler.Value(QStringLiteral("KadroTipi")).toInt() == KadroTipiSozPerson;
    try {
        n += yilSatirlari(m_db, m_tarih.year(), sozlesmeli ? 1 : 2);
    } catch (const EdbError &) {
    }
    if (module && !oncekiYilDizini.isEmpty()) {
        try {
            if (module->DatabaseExists(module->DatabaseNameFor(oncekiYilDizini))) {
                // A separate session is used for the previous year's database, and it is closed
                // after reading.
                TEdbDatabase onceki(QStringLiteral("DBSession1"));
                try {
                    module->DatabaseCreate(onceki, oncekiYilDizini);
                    n += yilSatirlari(onceki, m_tarih.year() - 1, 0);
                } catch (const EdbError &) {
                }
                onceki.Close();
            }
        } catch (const EdbError &) {
        }
    }
    return n;
}

// Gives one row per year and month, newest first, with days and base amounts summed.
QString TAileKayitlari::OzetSql() {
    // The identifying columns come from one row of the month (MAX picks one
    // in both engines, which refuse bare columns beside GROUP BY differently).
    return QStringLiteral(
               "SELECT MAX(KayitNo) AS KayitNo, HesapYili, HesapAyi, MAX(PerAdi) AS PerAdi, MAX(Soyadi) AS Soyadi, "
               "MAX(Unvani) AS Unvani, MAX(KimlikNo) AS KimlikNo, MAX(VergiNo) AS VergiNo, "
               "MAX(SayKisiNo) AS SayKisiNo, MAX(PerSicil) AS PerSicil, MAX(SigSicil) AS SigSicil, "
               "SUM(SigGunSayisi) AS SigGunSayisi, SUM(SigKesMatrahi) AS SigKesMatrahi FROM %1 "
               "GROUP BY HesapYili, HesapAyi ORDER BY HesapYili DESC, HesapAyi DESC")
        .arg(Q(TableName(Tbl::xPrimler)));
}
