/*
 * Edits the Person rows of the year database in number order, read lazily. Open must be called
 * first; each move cancels unsaved changes, and GitVeyaEkle finds a person or starts a new one
 * with default values. Kaydet runs its checks before posting: IBAN form, column widths, names, and
 * a number not yet used. Sil saves pending changes, then removes the person from every
 * person-keyed table in one transaction. Static helpers give the choice lists, the person list
 * statement and HerkeseAktar, which sets one column for everybody.
 */
#include "records/PersonLogic.h"

#include "components/Turler.h"
#include "records/KimlikDenetimi.h"
#include "records/Puantaj.h"
#include "storage/EdbTables.h"

namespace {
const QString kKayitNo = QStringLiteral("KayitNo");
}

TPersonLogic::TPersonLogic(TEdbDatabase &yearDb, const QDate &islemTarihi)
    : m_db(yearDb), m_islemTarihi(islemTarihi), m_persons(yearDb, QStringLiteral("Person")) {
    m_persons.SetOrder(kKayitNo);
    // Ten thousand persons: the window reads each person when shown.
    m_persons.SetLazy();
    m_persons.SetOnUpdateError(true);
}

QStringList TPersonLogic::KayitDurumuAdlari() {
    return {QStringLiteral("İşlem Dışı"), QStringLiteral("Kayıtlı"), QStringLiteral("Silinmiş")};
}

// Only the first six kadro names are offered here.
QStringList TPersonLogic::KadroAdlari() { return KadroTipiAdlari().mid(0, 6); }

// Only the first three insurance names are offered here.
QStringList TPersonLogic::SigortaAdlari() { return SigortaTipiAdlari().mid(0, 3); }

QStringList TPersonLogic::AyrilmaNedenleri() {
    return {
        QStringLiteral("Halen çalışıyor"),
        QStringLiteral("Deneme süreli iş sözleşmesinin işverence feshi"),
        QStringLiteral("Deneme süreli iş sözleşmesinin işçi tarafından feshi"),
        QStringLiteral("Belirsiz süreli iş sözleşmesinin işçi tar.bildirimsiz feshi"),
        QStringLiteral("Belirsiz süreli iş sözleşmesinin işveren tar.bildirimsiz feshi"),
        QStringLiteral("Belirli süreli iş sözleşmesinin sona ermesi"),
        QStringLiteral("İş sözleşmesinin haklı nedenle işçi tarafından feshi"),
        QStringLiteral("İş sözleşmesinin haklı nedenle işveren tarafından feshi"),
        QStringLiteral("Emeklilik (yaşlılık veya toptan ödeme nedeniyle)"),
        QStringLiteral("Malûlen emeklilik"),
        QStringLiteral("Ölüm"),
        QStringLiteral("İş kazası sonucu ölüm"),
        QStringLiteral("Askerlik"),
        QStringLiteral("Kadın işçinin evlenmesi"),
        QStringLiteral("Emekli işçinin yaş dışında diğer şartlarını tamamlaması"),
        QStringLiteral("Toplu işten çıkarma"),
        QStringLiteral("Nakil"),
        QStringLiteral("İşyerinin kapanması"),
        QStringLiteral("İşin sona ermesi"),
        QStringLiteral("Mevsim bitimi"),
        QStringLiteral("Kampanya bitimi"),
        QStringLiteral("Statü değişikliği"),
        QStringLiteral("Diğer nedenler"),
    };
}

QStringList TPersonLogic::EksikGunNedenleri() {
    return {
        QStringLiteral("Eksik yok"),
        QStringLiteral("İstirahat"),
        QStringLiteral("Ücretsiz izin"),
        QStringLiteral("Disiplin cezası"),
        QStringLiteral("Gözaltına alınma"),
        QStringLiteral("Tutukluluk"),
        QStringLiteral("Kısmi istihdam"),
        QStringLiteral("Puantaj Kayıtları"),
        QStringLiteral("Grev"),
        QStringLiteral("Lokavt"),
        QStringLiteral("Büyük olaylar"),
        QStringLiteral("Doğal afet"),
        QStringLiteral("Birden fazla"),
        QStringLiteral("Diğer"),
    };
}

// The start date defaults to 60 days before the processing date.
QVariantMap TPersonLogic::YeniKisiDegerleri(const QDate &islemTarihi) {
    return {
        {QStringLiteral("KayitTipi"), 1},
        {QStringLiteral("KadroTipi"), 1},
        {QStringLiteral("SigortaTipi"), 0},
        {QStringLiteral("UcrGosTipi"), 3},
        {QStringLiteral("EkTazTipi"), 0},
        {QStringLiteral("YabDilTipi"), 0},
        {QStringLiteral("SenTazTipi"), 0},
        {QStringLiteral("GorAyrNedeni"), 0},
        {QStringLiteral("EksikGunNedeni"), 0},
        {QStringLiteral("IssizKesVar"), false},
        {QStringLiteral("GorBasTarihi"), islemTarihi.addDays(-60)},
    };
}

QStringList TPersonLogic::KisiTablolari() {
    // Every table keyed by the person number: a number given again later
    // must not find the rows of the person deleted before it.
    QStringList l = PersonTables();
    // Three list tables are added to the person tables, so a deletion also clears the person's
    // list and ledger rows.
    l << QStringLiteral("xDefter") << QStringLiteral("ListeSor") << QStringLiteral("xListeSor");
    return l;
}

// Adds to `binds` without clearing it. Active filters also set the order; otherwise only KayitNo,
// PerAdi and Soyadi from `order` count, and with none of them it orders by PerAdi, Soyadi.
QString TPersonLogic::ListeSql(SqlEngine engine, const QString &adi, const QString &soyadi, const QString &order,
                               QVariantMap &binds) {
    QStringList kosullar, sira;
    const std::pair<QString, QString> filtreler[] = {{QStringLiteral("PerAdi"), adi},
                                                     {QStringLiteral("Soyadi"), soyadi}};
    for (const auto &[alan, metin] : filtreler) {
        if (metin.isEmpty()) continue;
        const QString param = QStringLiteral(":Filtre") + alan;
        kosullar << QStringLiteral("(") + PrefixCondition(engine, alan, param) + QStringLiteral(")");
        binds.insert(param, metin);
        sira << alan;
    }
    if (sira.isEmpty()) {
        // Only the list's own columns may order it.
        static const QStringList izinli{QStringLiteral("KayitNo"), QStringLiteral("PerAdi"), QStringLiteral("Soyadi")};
        for (const QString &a : order.split(QLatin1Char(','), Qt::SkipEmptyParts))
            for (const QString &i : izinli)
                if (a.trimmed().compare(i, Qt::CaseInsensitive) == 0) sira << i;
        if (sira.isEmpty()) sira << QStringLiteral("PerAdi") << QStringLiteral("Soyadi");
    }
    QString sql = QStringLiteral("SELECT KayitNo, PerAdi, Soyadi, KayitTipi, KadroTipi\nFROM \"Person\" ");
    if (!kosullar.isEmpty()) sql += QStringLiteral("\nWHERE ") + kosullar.join(QStringLiteral(" AND "));
    sql += QStringLiteral("\nORDER BY ") + sira.join(QStringLiteral(", "));
    return sql;
}

bool TPersonLogic::HerkeseAktarilir(const QString &tablo, const QString &kolon) {
    if (tablo == QLatin1String("EkDers")) {
        // Every field of the timesheet page.
        const TableDef d = TableDefinition(tablo);
        const int i = d.IndexOf(kolon);
        static const QStringList disinda{
            QStringLiteral("IslemAyi"),  QStringLiteral("IslemTipi"),   QStringLiteral("KayitNo"),
            QStringLiteral("KadroTipi"), QStringLiteral("SigortaTipi"), QStringLiteral("GvIndirimi"),
            QStringLiteral("IcraKes"),   QStringLiteral("NafakaKes"),   QStringLiteral("Haftalik")};
        // An EkDers column is accepted when the catalogue has it and it is not one of the listed
        // fields.
        return i >= 0 && !disinda.contains(d.Columns[i].Name);
    }
    // Any table other than EkDers and Person takes no bulk value.
    if (tablo != QLatin1String("Person")) return false;
    static const QStringList kolonlar{
        "KadroTipi",        "SigortaTipi",    "KacGunFark",     "KacAyFark",      "SendikaTaz",    "Ikramiye",
        "EkUcret",          "EkOdeme",        "SskMatEkle",     "FiiliGunSayisi", "YemekParasi",   "EkGidaParasi",
        "VasitaParasi",     "BayramParasi",   "SendikaYardimi", "IzinParasi",     "YipranmaPrimi", "GiyimParasi",
        "TemizlikParasi",   "SosyalYardim",   "KiraYardimi",    "AileYardimi",    "CocukYardimi",  "YakacakYardimi",
        "KokuYardimi",      "IssizKesVar",    "BesKes",         "BesUyeNo",       "SendikaKes",    "KisiBorcu",
        "EksikMesaiSayisi", "EksikGunSayisi", "EksikGunNedeni", "CezaKes",        "AskBorcu",      "KiraKes",
        "Ozel1Kes",         "Ozel2Kes",       "Ozel3Kes",       "Ozel4Kes",       "GorBasTarihi",  "GorAyrTarihi",
        "MeslekKodu",       "Telefon",        "UcretFarki"};
    return kolonlar.contains(kolon);
}

int TPersonLogic::HerkeseAktar(TEdbDatabase &db, const QString &tablo, const QString &kolon, const QVariant &deger,
                               int islemAyi) {
    // A column not allowed returns 0 before any statement runs.
    if (!HerkeseAktarilir(tablo, kolon)) return 0;
    // The column's own spelling from the catalogue, never the caller's text.
    const TableDef d = TableDefinition(tablo);
    const QString ad = d.Columns[d.IndexOf(kolon)].Name;
    TEdbTransaction tr(db);
    int kisiler = 0;
    if (tablo == QLatin1String("Person")) {
        // Counts the persons before the update; the result is this count, not the rows changed.
        QSqlQuery q = db.Exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Q(tablo)));
        kisiler = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        db.Exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(Q(tablo), ad), {deger});
    } else {
        struct TKisi {
            qint32 No;
            int Kadro, Sigorta;
        };
        QList<TKisi> eksik;
        // The subquery counts each person's Ucret rows of the month; persons with none get a new
        // row first, so the update reaches everybody.
        QSqlQuery q = db.Exec(QStringLiteral("SELECT p.KayitNo, p.KadroTipi, p.SigortaTipi, "
                                             "(SELECT COUNT(*) FROM %1 e WHERE e.KayitNo = p.KayitNo AND "
                                             "e.IslemAyi = ? AND e.IslemTipi = ?) FROM %2 p ORDER BY p.KayitNo")
                                  .arg(Q(tablo), Q(QStringLiteral("Person"))),
                              {islemAyi, int(IslemTipiUcret)});
        while (NextChecked(q, QStringLiteral("Kişiler"))) {
            ++kisiler;
            if (q.value(3).toInt() == 0) eksik << TKisi{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
        }
        // The read is finished before the inserts run on the same database.
        q.finish();
        for (const TKisi &k : eksik) {
            const QVariantMap v = TPuantaj::YeniSatirDegerleri(k.No, islemAyi, k.Kadro, k.Sigorta);
            // The six placeholders need exactly six keys from YeniSatirDegerleri; keys() and
            // values() of a QVariantMap come in the same key order, so each column meets its
            // value.
            db.Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(Q(tablo), QStringList(v.keys()).join(QStringLiteral(", "))),
                    QVariantList(v.values()));
        }
        // Only rows of the month and of the Ucret kind change.
        db.Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IslemAyi = ? AND IslemTipi = ?").arg(Q(tablo), ad),
                {deger, islemAyi, int(IslemTipiUcret)});
    }
    tr.Commit();
    return kisiler;
}

void TPersonLogic::Open() {
    m_persons.Open();
    // Starts on the lowest number, because of the order set in the constructor.
    m_persons.First();
}

void TPersonLogic::GitVeyaEkle(const QString &text) {
    bool ok = false;
    qint32 no = text.trimmed().toInt(&ok);
    if (!ok) no = 0;
    // Pending changes are dropped, not saved, before the search.
    if (m_persons.state() == TEdbDataset::State::Edit || m_persons.state() == TEdbDataset::State::Insert)
        m_persons.Cancel();
    // Text that is not a number looks up 0. When the number is not found, a new row gets the
    // defaults first and the number last.
    if (m_persons.Locate(kKayitNo, no)) return;
    m_persons.Insert();
    const QVariantMap d = YeniKisiDegerleri(m_islemTarihi);
    for (auto it = d.cbegin(); it != d.cend(); ++it) m_persons.SetValue(it.key(), it.value());
    m_persons.SetValue(kKayitNo, no);
}

void TPersonLogic::Ilk() {
    // Each move drops unsaved changes first.
    m_persons.Cancel();
    m_persons.First();
}

void TPersonLogic::Onceki() {
    m_persons.Cancel();
    m_persons.Prior();
}

void TPersonLogic::Sonraki() {
    m_persons.Cancel();
    m_persons.Next();
}

void TPersonLogic::Son() {
    m_persons.Cancel();
    m_persons.Last();
}

bool TPersonLogic::Git(qint32 kayitNo) {
    m_persons.Cancel();
    return m_persons.Locate(kKayitNo, kayitNo);
}

QString TPersonLogic::GenislikHatasi() const {
    // With no persons and nothing being inserted, there is nothing to check.
    if (m_persons.IsEmpty() && m_persons.state() != TEdbDataset::State::Insert) return {};
    for (const ColumnDef &c : m_persons.Definition().Columns) {
        // Only text columns with a length are checked, counted in QString characters; the first
        // one too long is reported.
        if (c.Type != ColType::VarChar || c.Length <= 0) continue;
        const int uzunluk = m_persons.Value(c.Name).toString().size();
        if (uzunluk > c.Length)
            return QStringLiteral("%1 alanına en çok %2 karakter girilebilir (%3 karakter girildi).")
                .arg(c.Name)
                .arg(c.Length)
                .arg(uzunluk);
    }
    return {};
}

bool TPersonLogic::Kaydet(QString &hata) {
    const auto st = m_persons.state();
    // Nothing pending counts as saved.
    if (st != TEdbDataset::State::Edit && st != TEdbDataset::State::Insert) return true;
    // An IBAN is kept as banks take it, which also makes a spaced one fit.
    const QString hesap = m_persons.Value(QStringLiteral("BankHesNo")).toString();
    // Normalised before the width check, so a spaced IBAN that fits only without its spaces
    // passes.
    if (IbanDuzelt(hesap) != hesap) m_persons.SetValue(QStringLiteral("BankHesNo"), IbanDuzelt(hesap));
    hata = GenislikHatasi();
    if (!hata.isEmpty()) return false;
    for (const char *alan : {"PerAdi", "Soyadi"}) {
        hata = AdHatasi(QString::fromLatin1(alan), m_persons.Value(QString::fromLatin1(alan)).toString());
        if (!hata.isEmpty()) return false;
    }
    // Only a new person is checked for a used number; a database error here is reported as the
    // reason.
    if (st == TEdbDataset::State::Insert) {
        // A second row with the same number would be refused by the key;
        // say so in the clerk's words.
        try {
            QSqlQuery q =
                m_db.Exec(QStringLiteral("SELECT 1 FROM %1 WHERE KayitNo = ?").arg(Q(QStringLiteral("Person"))),
                          {m_persons.Value(kKayitNo)});
            if (q.next()) {
                hata = QStringLiteral("%1 numaralı kişi zaten kayıtlı.").arg(KayitNo());
                return false;
            }
        } catch (const EdbError &e) {
            hata = QStringLiteral("Kişi kaydedilemedi: %1").arg(e.Message);
            return false;
        }
    }
    QString motorHatasi;
    // OnError is swapped only for the Post, to catch the engine's message, and restored before
    // either result returns.
    auto eski = m_persons.OnError;
    m_persons.OnError = [&motorHatasi](const QString &m) { motorHatasi = m; };
    const TEdbDataset::Result r = m_persons.Post();
    m_persons.OnError = eski;
    if (r == TEdbDataset::Result::Ok) return true;
    hata =
        r == TEdbDataset::Result::Conflict
            ? QStringLiteral("Kayıt başka bir kullanıcı tarafından değiştirilmiş; değişiklik iptal edildi.")
            : QStringLiteral("Kişi kaydedilemedi: %1").arg(motorHatasi.isEmpty() ? m_persons.LastError() : motorHatasi);
    return false;
}

void TPersonLogic::KadroDegisti(int kadroTipi) {
    m_persons.SetValue(QStringLiteral("KadroTipi"), kadroTipi);
    // Unvani is overwritten with the kadro's name on every change.
    m_persons.SetValue(QStringLiteral("Unvani"), KadroTipiAdi(kadroTipi));
}

void TPersonLogic::DenemeListesiYaz() {
    // The trial list is replaced by the current person alone, marked, in one transaction.
    const QString liste = Q(TableName(Tbl::ListeSor, true));
    TEdbTransaction tr(m_db);
    m_db.Exec(QStringLiteral("DELETE FROM %1").arg(liste));
    m_db.Exec(QStringLiteral("INSERT INTO %1 (KayitNo, Selected) VALUES (?, ?)").arg(liste), {KayitNo(), true});
    tr.Commit();
}

bool TPersonLogic::Sil(QString &hata) {
    // No persons: nothing to delete, counted as done.
    if (m_persons.IsEmpty()) return true;
    // Pending changes are saved first; when that fails nothing is deleted and `hata` holds the
    // reason.
    if (!Kaydet(hata)) return false;
    const qint32 no = KayitNo();
    // Remembered so the view stays near the same position after the refresh.
    const int satir = m_persons.RecNo();
    try {
        TEdbTransaction tr(m_db);
        // One transaction over all tables: on an error none of the person's rows are deleted.
        for (const QString &t : KisiTablolari())
            m_db.Exec(QStringLiteral("DELETE FROM %1 WHERE KayitNo = ?").arg(Q(t)), {no});
        tr.Commit();
    } catch (const EdbError &e) {
        hata = QStringLiteral("%1 numaralı kişi silinemedi; hiçbir kaydı silinmedi.\n%2").arg(no).arg(e.Message);
        return false;
    }
    m_persons.Refresh();
    // The same position is kept, or the last row when the deleted person was last.
    if (!m_persons.IsEmpty()) m_persons.MoveTo(qMin(satir, m_persons.RecordCount() - 1));
    return true;
}
