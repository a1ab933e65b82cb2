/*
 * Edits the court-order withholdings of one person at a time: the person dataset drives a second
 * dataset holding only that person's orders, re-read whenever the current person differs from
 * m_okunanNo. The navigation methods drop unsaved edits before moving. YeniKesinti starts a row,
 * and Denetle lists every reason it cannot be stored. Kaydet normalizes Kesilecek and KesToplam
 * and posts the row, and Sil deletes it and closes the numbering gap inside one transaction.
 * Messages reach the caller through OnError, which also receives the orders dataset's own errors.
 * Open reads the first person's orders; before it, the orders dataset is inactive and the
 * subscription ignores moves.
 */
#include "records/IcraKesintileri.h"

#include <QLocale>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

#include "components/Yuvarlama.h"
#include "records/VarsayilanKayitlar.h"
#include "storage/EdbTables.h"

namespace {
// Column names shared by the filters, lookups and writes below; KayitNo together with KesSiraNo
// identifies one order, and Sil renumbers KesSiraNo.
const QString kKayitNo = QStringLiteral("KayitNo");
const QString kSiraNo = QStringLiteral("KesSiraNo");
const QString kTip = QStringLiteral("KesintiTipi");
const QString kKesilecek = QStringLiteral("Kesilecek");
const QString kKesToplam = QStringLiteral("KesToplam");

// Formats amounts for the messages with two decimals, passing TutarMetni the comma and dot
// characters.
QString Tutar(double d) { return TutarMetni(d, 2, u',', u'.'); }

// The label of each withholding field, for messages.
QString AlanEtiketi(const QString &alan) {
    // Any name other than the first three, GunlukKes included, gets the daily label.
    if (alan == QLatin1String("AylikKes")) return QStringLiteral("Aylıktan Kes.");
    if (alan == QLatin1String("UcretKes")) return QStringLiteral("Ücretten Kes.");
    if (alan == QLatin1String("IkramKes")) return QStringLiteral("Ek Ödeme Kes.");
    return QStringLiteral("Günlükten Kes.");
}
}  // namespace

TIcraKesintileri::TIcraKesintileri(TEdbDatabase &yearDb, const THesapAyarlari &ayar)
    : m_db(yearDb),
      m_ayar(ayar),
      m_kisiler(yearDb, TableName(Tbl::Person)),
      m_kesintiler(yearDb, TableName(Tbl::IcraKes)),
      m_kisiKaynak(m_kisiler),
      m_kesintiKaynak(m_kesintiler) {
    // Persons are listed by number and orders by their sequence number, so row positions follow
    // those columns.
    m_kisiler.SetOrder(kKayitNo);
    m_kisiKaynak.ReadOnly = true;  // the person fields only find and show
    m_kesintiler.SetOrder(kSiraNo);
    m_kesintiler.SetOnUpdateError(true);
    // Errors the orders dataset raises go to the same OnError as this class's own messages.
    m_kesintiler.OnError = [this](const QString &m) { hata(m); };
    // The search list moves the persons itself; the orders follow.
    m_kisiIzi = m_kisiKaynak.Subscribe([this](TDataChange c, const QString &) {
        // Field edits never change the person, and before Open the orders dataset is not active,
        // so neither one triggers a read.
        if (c == TDataChange::Field || !m_kesintiler.Active()) return;
        // Comparing with m_okunanNo skips the reopen when a change notice leaves the same person
        // current.
        if (KayitNo() != m_okunanNo) kesintileriOku();
    });
}

// The type is stored as the list position: 0 for enforcement and 1 for alimony, the only two
// values Denetle accepts.
QStringList TIcraKesintileri::KesintiTipleri() {
    return {QStringLiteral("İcra Kesintisi"), QStringLiteral("Nafaka Kes.")};
}

// Each name followed by a month 1..12 names a month cell, for example AylikKes3; AyToplami and
// Denetle read the 48 cells built this way.
QStringList TIcraKesintileri::KesintiAlanlari() {
    return {QStringLiteral("AylikKes"), QStringLiteral("UcretKes"), QStringLiteral("IkramKes"),
            QStringLiteral("GunlukKes")};
}

void TIcraKesintileri::hata(const QString &m) const {
    if (OnError) OnError(m);
}

void TIcraKesintileri::Open() {
    m_kisiKaynak.Open();
    kesintileriOku();
}

void TIcraKesintileri::Close() {
    m_kesintiler.Cancel();
    m_kesintiKaynak.Close();
    m_kisiKaynak.Close();
}

QString TIcraKesintileri::KayitSayisi() const { return QStringLiteral("%1 kayıt var").arg(m_kisiler.RecordCount()); }

// With no person rows the number is 0, which no loaded person compares against here.
int TIcraKesintileri::KayitNo() const { return m_kisiler.IsEmpty() ? 0 : m_kisiler.Value(kKayitNo).toInt(); }

void TIcraKesintileri::kesintileriOku() {
    // Set before the filter opens, so the subscription and KisiyeGit compare against the person
    // now being read.
    m_okunanNo = KayitNo();
    m_kesintiler.Cancel();
    // With no person current, the filter binds -1 instead of the 0 that KayitNo() returns.
    m_kesintiKaynak.SetBaseFilter(QStringLiteral("KayitNo = :KayitNo"),
                                  {{QStringLiteral("KayitNo"), m_kisiler.IsEmpty() ? -1 : KayitNo()}});
    m_kesintiKaynak.Open();
}

void TIcraKesintileri::iptal() {
    m_kisiler.Cancel();
    m_kesintiler.Cancel();
}

// Rows out of range are ignored; unsaved edits of both the person and the order are dropped before
// the move.
void TIcraKesintileri::KisiyeGit(int row) {
    if (row < 0 || row >= m_kisiler.RecordCount()) return;
    iptal();
    m_kisiKaynak.SetCurrentRow(row);
    // If the subscription has already read the orders during SetCurrentRow, m_okunanNo matches and
    // they are not read a second time.
    if (KayitNo() != m_okunanNo) kesintileriOku();
}

bool TIcraKesintileri::KayitNoyaGit(const QString &typed) {
    bool ok = false;
    // Text that is not a number searches for person 0; for example "12a" becomes 0.
    int no = typed.trimmed().toInt(&ok);
    if (!ok) no = 0;
    m_kisiler.Cancel();
    // RecNo is remembered so that a failed search puts the cursor back; with no rows it is
    // negative and nothing is restored.
    const int once = m_kisiler.RecNo();
    for (int i = 0; i < m_kisiler.RecordCount(); ++i) {
        if (m_kisiler.ValueAt(i, kKayitNo).toInt() == no) {
            KisiyeGit(i);
            return true;
        }
    }
    if (once >= 0) m_kisiKaynak.SetCurrentRow(once);
    return false;
}

void TIcraKesintileri::KesintiyeGit(int row) {
    if (row < 0 || row >= m_kesintiler.RecordCount()) return;
    m_kesintiKaynak.Cancel();
    m_kesintiKaynak.SetCurrentRow(row);
}

// When no order has the typed number a new order is started instead; typing 7 for a person with
// orders 1..3 starts order 4.
void TIcraKesintileri::SiraNoyaGit(const QString &typed) {
    bool ok = false;
    int no = typed.trimmed().toInt(&ok);
    if (!ok) no = 0;
    m_kesintiKaynak.Cancel();
    for (int i = 0; i < m_kesintiler.RecordCount(); ++i) {
        if (m_kesintiler.ValueAt(i, kSiraNo).toInt() == no) {
            m_kesintiKaynak.SetCurrentRow(i);
            return;
        }
    }
    YeniKesinti();
}

void TIcraKesintileri::YeniKesinti() {
    // With no person there is no KayitNo to give the new row, so nothing is started.
    if (m_kisiler.IsEmpty()) return;
    m_kesintiKaynak.Cancel();
    // The next number after the highest: after a deletion left a gap, the
    // count + 1 could be a number the person already has.
    int enBuyuk = 0;
    for (int i = 0; i < m_kesintiler.RecordCount(); ++i)
        enBuyuk = std::max(enBuyuk, m_kesintiler.ValueAt(i, kSiraNo).toInt());
    m_kesintiKaynak.Insert();
    m_kesintiler.SetValue(kKayitNo, KayitNo());
    m_kesintiler.SetValue(kSiraNo, enBuyuk + 1);
    m_kesintiler.SetValue(kTip, 0);
    m_kesintiler.SetValue(QStringLiteral("AylikKes"), 0.25);
    m_kesintiler.SetValue(QStringLiteral("UcretKes"), 0.25);
    // Tells the views that a new, unposted row is current.
    m_kesintiKaynak.Changed();
}

double TIcraKesintileri::AyToplami() const {
    double t = 0;
    for (int ay = 1; ay <= 12; ++ay)
        for (const QString &alan : KesintiAlanlari()) t += m_kesintiler.Value(alan + QString::number(ay)).toDouble();
    return t;
}

QString TIcraKesintileri::Denetle() const {
    QStringList h;
    const TEdbDataset &k = m_kesintiler;
    const TEdbDataset::State durum = k.state();
    // Inactive, or empty while not inserting: there is no row to check, and this single line is
    // returned.
    if (durum == TEdbDataset::State::Inactive || (k.IsEmpty() && durum != TEdbDataset::State::Insert))
        return QStringLiteral("Kaydedilecek kesinti yok.");
    // Every text column is run through SutunDegeri; each non-empty message becomes its own line
    // with a period appended.
    for (const ColumnDef &c : k.Definition().Columns) {
        if (c.Type != ColType::VarChar) continue;
        QVariant v;
        const QString e = SutunDegeri(c, k.Value(c.Name).toString(), v);
        if (!e.isEmpty()) h << e + QLatin1Char('.');
    }
    const int sira = k.Value(kSiraNo).toInt();
    if (sira < 1) h << QStringLiteral("\"Kes.Sıra No\" 1 veya daha büyük olmalı.");
    const QVariant tip = k.Value(kTip);
    // A null type, or one outside 0..1, is reported; null still converts to 0 in the checks below.
    if (tip.isNull() || tip.toInt() < 0 || tip.toInt() > 1) h << QStringLiteral("\"Kesinti Tipi\" seçilmeli.");

    bool kesintiVar = false;
    for (const QString &alan : KesintiAlanlari()) {
        const double d = k.Value(alan).toDouble();
        if (d < 0) h << QStringLiteral("\"%1\" eksi olamaz.").arg(AlanEtiketi(alan));
        if (d > 0) kesintiVar = true;
    }
    // An order that withholds nothing from any payment is a typing slip.
    if (!kesintiVar)
        h << QStringLiteral("Kesinti oranı veya tutarı girilmeli (Aylıktan, Ücretten, Ek Ödeme veya Günlükten Kes.).");
    // Each negative month cell adds its own line, so two negative months give two lines.
    for (int ay = 1; ay <= 12; ++ay)
        for (const QString &alan : KesintiAlanlari())
            if (k.Value(alan + QString::number(ay)).toDouble() < 0) {
                h << QStringLiteral("Yapılan kesintiler eksi olamaz (%1, %2. ay).").arg(AlanEtiketi(alan)).arg(ay);
            }

    // A null type converts to 0 here, so an unset type is also checked as an enforcement order.
    if (tip.toInt() == 0) {
        const double kesilecek = k.Value(kKesilecek).toDouble();
        if (kesilecek <= 0) {
            h << QStringLiteral("İcra kesintisi için \"Kesilecek Toplam\" girilmeli.");
        } else {
            // With Kesilecek 1000 and AsimPayi 5, a rounded sum of 1004 passes and 1005.01 is
            // refused.
            const double yapilan = TutarYuvarla(m_ayar, AyToplami());
            if (yapilan > kesilecek + AsimPayi)
                h << QStringLiteral("Yapılan kesintilerin toplamı (%1) \"Kesilecek Toplam\"dan (%2) büyük olamaz.")
                         .arg(Tutar(yapilan), Tutar(kesilecek));
        }
    }

    // The same number twice for a person: said here rather than by the
    // database's key message, and for a changed number too.
    const bool yeni = durum == TEdbDataset::State::Insert;
    // The scan is skipped when the number is below 1, since that is already reported; when
    // editing, the row's own stored number is skipped through RecNo.
    for (int i = 0; sira >= 1 && i < k.RecordCount(); ++i) {
        if (!yeni && i == k.RecNo()) continue;
        if (k.ValueAt(i, kSiraNo).toInt() == sira) {
            h << QStringLiteral("Bu kişinin %1 numaralı bir kesintisi zaten var.").arg(sira);
            break;
        }
    }
    return h.join(QLatin1Char('\n'));
}

bool TIcraKesintileri::Kaydet() {
    const TEdbDataset::State durum = m_kesintiler.state();
    // Nothing open, or browsing with nothing changed: there is nothing to store, which counts as
    // success.
    if (durum == TEdbDataset::State::Inactive || (durum == TEdbDataset::State::Browse && !m_kesintiler.Modified()))
        return true;
    // Editing with no change leaves edit state without a post.
    if (durum == TEdbDataset::State::Edit && !m_kesintiler.Modified()) {
        m_kesintiKaynak.Cancel();
        return true;
    }
    // The checks run before the rounding below, so Denetle compares against the Kesilecek exactly
    // as typed.
    const QString e = Denetle();
    if (!e.isEmpty()) {
        hata(e);
        return false;
    }
    if (m_kesintiler.Value(kTip).toInt() == 1) {
        m_kesintiler.SetValue(kKesilecek, QVariant());
    } else {
        m_kesintiler.SetValue(kKesilecek, TutarYuvarla(m_ayar, m_kesintiler.Value(kKesilecek).toDouble()));
    }
    m_kesintiler.SetValue(kKesToplam, TutarYuvarla(m_ayar, AyToplami()));
    // The order is located again by number after Post, so the cursor stays on the stored order
    // even if the row moves in KesSiraNo order.
    const QVariant sira = m_kesintiler.Value(kSiraNo);
    if (m_kesintiKaynak.Post() != TEdbDataset::Result::Ok) return false;
    m_kesintiler.Locate(kSiraNo, sira);
    m_kesintiKaynak.Changed();
    return true;
}

bool TIcraKesintileri::Sil() {
    // Pending edits are dropped first, so the row that gets deleted is the stored one.
    m_kesintiKaynak.Cancel();
    if (m_kesintiler.IsEmpty()) return false;
    // The keys and the row position are taken before Delete, which changes the current row.
    const QVariant no = m_kesintiler.Value(kKayitNo);
    const int sira = m_kesintiler.Value(kSiraNo).toInt();
    const int satir = m_kesintiler.RecNo();
    try {
        TEdbTransaction tr(m_db);
        // On a refused delete the orders are re-read to show what is stored.
        if (m_kesintiler.Delete() != TEdbDataset::Result::Ok) {
            kesintileriOku();
            return false;
        }
        // One row at a time upward: a single UPDATE could meet the key of a
        // row not yet moved.
        QList<int> sonrakiler;
        QSqlQuery q =
            m_db.Exec(QStringLiteral("SELECT KesSiraNo FROM %1 WHERE KayitNo = ? AND KesSiraNo > ? ORDER BY KesSiraNo")
                          .arg(Q(m_kesintiler.TableName())),
                      {no, sira});
        while (NextChecked(q, m_kesintiler.TableName())) sonrakiler << q.value(0).toInt();
        // Rows are moved down in ascending order, each into the number just freed; deleting 2 from
        // 1,2,3,4 turns 3 into 2 and 4 into 3.
        int yeni = sira;
        for (int s : std::as_const(sonrakiler)) {
            m_db.Exec(QStringLiteral("UPDATE %1 SET KesSiraNo = ? WHERE KayitNo = ? AND KesSiraNo = ?")
                          .arg(Q(m_kesintiler.TableName())),
                      {yeni++, no, s});
        }
        // The delete and the renumbering are committed together, only once every UPDATE has run.
        tr.Commit();
    } catch (const EdbError &e) {
        hata(e.Message);
        kesintileriOku();
        return false;
    }
    kesintileriOku();
    // Keeps the cursor on the same position, or on the last row when the deleted order was the
    // last one.
    if (!m_kesintiler.IsEmpty()) m_kesintiKaynak.SetCurrentRow(std::min(satir, m_kesintiler.RecordCount() - 1));
    return true;
}
