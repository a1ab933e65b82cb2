/*
 * Builds the person list of a run and keeps its range ends and marks. ListStatement turns Secim,
 * the name filters and OrderFieldX into SQL. readRows fills m_rows, the record list, from it.
 * DataViewLoad also settles the range ends against m_rows and copies the rows into m_items, the
 * companion list, marking them from the stored list or by the boundary rule. The commands then
 * change m_items and set ListeDegisti, and DataViewSave writes m_items back in one transaction.
 * DataViewLoad must run before the commands or a save, since they work on m_items.
 */
#include "records/ListeSorLogic.h"

#include <QCollator>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {
// Positions 0..3 match the cases of SiralamaAlanlari; keep the two in the same order.
const char *const kSiralama[] = {"Kayıt No", "Soyadı, Adı", "Kadrosu, Soyadı, Adı", "Adı, Soyadı"};
const char *const kKadro[] = {"Sözleş.Memur", "Sözleş.Personel", "Ücretli Öğrt.", "Usta Öğretici",
                              "Sözleş. İşçi", "Daimi İşçi",      "Hepsi"};
const char *const kSigorta[] = {"Normal", "Emekli", "Sig.Yok", "Hepsi"};
const char *const kIslem[] = {"Vergi İadesi", "Günlük Ücret", "Aylık Ücret", "Aylık Farkı",
                              "Ders Ücreti",  "Özel Ödenek",  "Ek Ödemeler"};

template <size_t N>
QString pick(const char *const (&names)[N], int i) {
    return i >= 0 && i < int(N) ? QString::fromUtf8(names[i]) : QStringLiteral("???");
}
}  // namespace

bool HesapSeciminiGecerliYap(TListeSinirlari &gecerli, const TListeSinirlari &secim) {
    // Only kinds from IslemTipiGunluk through IslemTipiEkOdeme are taken; any other leaves
    // `gecerli` untouched.
    if (secim.IslemTipi < IslemTipiGunluk || secim.IslemTipi > IslemTipiEkOdeme) return false;
    gecerli = secim;
    return true;
}

TListeSorLogic::TListeSorLogic(TEdbDatabase &yearDb, const TListeSinirlari &secim) : Secim(secim), m_db(yearDb) {}

QString TListeSorLogic::SiralamaAdi(int indexNo) { return pick(kSiralama, indexNo); }

// Any index other than 1..3 orders by person number.
QStringList TListeSorLogic::SiralamaAlanlari(int indexNo) {
    switch (indexNo) {
    case 1: return {QStringLiteral("Soyadi"), QStringLiteral("PerAdi")};
    case 2: return {QStringLiteral("KadroTipi"), QStringLiteral("Soyadi"), QStringLiteral("PerAdi")};
    case 3: return {QStringLiteral("PerAdi"), QStringLiteral("Soyadi")};
    default: return {QStringLiteral("KayitNo")};
    }
}

QString TListeSorLogic::KadroAdi(int k) { return pick(kKadro, k); }
QString TListeSorLogic::SigortaAdi(int s) { return pick(kSigorta, s); }
QString TListeSorLogic::IslemAdi(int i) { return pick(kIslem, i); }

QString TListeSorLogic::ListeTablosu(TListeTipi listeTipi) {
    return TableName(Tbl::ListeSor, listeTipi == ListeTipiDeneme);
}

QString TListeSorLogic::ListStatement(QVariantMap &binds) const {
    // Cleared first so filter values of an earlier call never stay bound.
    binds.clear();
    QStringList lines;
    lines << QStringLiteral("SELECT Kisi.KayitNo, Kisi.PerAdi, Kisi.Soyadi")
          << QStringLiteral(", Kisi.KayitTipi, Kisi.KadroTipi, Kisi.SigortaTipi")
          << (EskiListeyiOku ? QStringLiteral(", Sor.Selected") : QStringLiteral(", FALSE AS Selected"))
          << QStringLiteral("FROM ") + Q(TableName(Tbl::Person)) + QStringLiteral(" AS Kisi");
    QStringList conditions;
    // The stored list is an inner join with Person, so only persons still in Person are read, and
    // the record and type conditions are not applied.
    if (EskiListeyiOku) {
        lines << QStringLiteral("JOIN ") + Q(ListeTablosu(Secim.ListeTipi)) +
                     QStringLiteral(" AS Sor ON Kisi.KayitNo = Sor.KayitNo");
    } else {
        // A new list holds only persons with KayitTipi 1; a "Hepsi" choice adds no condition for
        // its type.
        conditions << QStringLiteral("(Kisi.KayitTipi = 1)");
        if (Secim.KadroTipi != KadroTipiHepsi) {
            conditions << QStringLiteral("(Kisi.KadroTipi = :KadroTipi)");
            binds.insert(QStringLiteral(":KadroTipi"), int(Secim.KadroTipi));
        }
        if (Secim.SigortaTipi != SigortaTipiHepsi) {
            conditions << QStringLiteral("(Kisi.SigortaTipi = :SigortaTipi)");
            binds.insert(QStringLiteral(":SigortaTipi"), int(Secim.SigortaTipi));
        }
    }
    // Name filters: Turkish case-insensitive prefixes, values always bound.
    QStringList filterOrder;
    const std::pair<QString, QString> filters[] = {{QStringLiteral("PerAdi"), FiltreAdi},
                                                   {QStringLiteral("Soyadi"), FiltreSoyadi}};
    // Filters apply in both modes; each non-empty one adds a condition and also becomes an order
    // column, PerAdi before Soyadi.
    for (const auto &[field, text] : filters) {
        if (text.isEmpty()) continue;
        const QString param = QStringLiteral(":Filtre") + field;
        conditions << QStringLiteral("(") + PrefixCondition(m_db.Engine(), QStringLiteral("Kisi.") + field, param) +
                          QStringLiteral(")");
        binds.insert(param, text);
        filterOrder << field;
    }
    if (!conditions.isEmpty()) lines << QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The record list's order names columns of the list; anything else is
    // not taken into the statement.
    static const QStringList kOrderable = {QStringLiteral("KayitNo"), QStringLiteral("PerAdi"),
                                           QStringLiteral("Soyadi"), QStringLiteral("KadroTipi"),
                                           QStringLiteral("SigortaTipi")};
    QStringList chosen;
    // Example: "soyadi, PerAdi, foo, Soyadi" gives Soyadi, PerAdi; the unknown name and the repeat
    // are dropped, case ignored.
    for (const QString &f : OrderFieldX.split(QLatin1Char(','), Qt::SkipEmptyParts))
        for (const QString &known : kOrderable)
            if (f.trimmed().compare(known, Qt::CaseInsensitive) == 0 && !chosen.contains(known)) chosen << known;
    // Active filters decide the order first, then the record list's choice, then the sort choice
    // of Secim.IndexNo.
    QStringList order = !filterOrder.isEmpty() ? filterOrder
                        : chosen.isEmpty()     ? SiralamaAlanlari(Secim.IndexNo)
                                               : chosen;
    // The person number settles ties so that the boundary rule is repeatable.
    if (!order.contains(QStringLiteral("KayitNo"))) order << QStringLiteral("KayitNo");
    // The prefix is added after KayitNo is appended, so the tie column gets it too.
    for (QString &f : order) f.prepend(QStringLiteral("Kisi."));
    lines << QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", "));
    return lines.join(QLatin1Char('\n'));
}

// Linear search of the record list; −1 when no row has the number.
int TListeSorLogic::findRow(qint32 kayitNo) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].KayitNo == kayitNo) return i;
    return -1;
}

// A row outside the list, as −1 on an empty list, sets the end to number 0 with an empty name.
void TListeSorLogic::applyRangeEnd(int which, int row) {
    const bool found = row >= 0 && row < m_rows.size();
    const qint32 no = found ? m_rows[row].KayitNo : 0;
    const QString name = found ? m_rows[row].AdiSoyadi() : QString();
    if (which == 1) {
        Secim.IlkKayitNo = no;
        m_ilkAdi = name;
    } else {
        Secim.SonKayitNo = no;
        m_sonAdi = name;
    }
}

// The value indexes follow the column order of ListStatement's SELECT; change both together.
void TListeSorLogic::readRows() {
    QVariantMap binds;
    const QString sql = ListStatement(binds);
    m_rows.clear();
    QSqlQuery q = m_db.Exec(sql, binds);
    while (q.next()) {
        TKayitSecItem it;
        it.KayitNo = q.value(0).toInt();
        it.PerAdi = q.value(1).toString();
        it.Soyadi = q.value(2).toString();
        it.KayitTipi = q.value(3).toInt();
        it.KadroTipi = q.value(4).toInt();
        it.SigortaTipi = q.value(5).toInt();
        it.Selected = q.value(6).toBool();
        m_rows << it;
        if (ProcessEvents) ProcessEvents();
    }
    CheckFetched(q, QStringLiteral("Kişi listesi"));
}

// Only the record list is re-read; the companion list, its marks and the range ends stay.
void TListeSorLogic::OpenFiltered() { readRows(); }

void TListeSorLogic::DataViewLoad() {
    // The record list starts again from the order of the sort choice.
    OrderFieldX.clear();
    readRows();
    int ilk = findRow(Secim.IlkKayitNo);
    // An end whose person is not in the list falls back to the first row, the last end to the
    // final row; with no rows both become number 0.
    if (ilk < 0) ilk = 0;
    applyRangeEnd(1, ilk);
    int son = findRow(Secim.SonKayitNo);
    if (son < 0) son = m_rows.size() - 1;
    applyRangeEnd(2, son);

    m_items = m_rows;
    if (!EskiListeyiOku) {
        // Rows from the first boundary person met to the second, both
        // included, in list order. When both ends are the same person only
        // that person is marked.
        int counter = 0;
        // Trace with list order 5, 3, 9, 7, first end 3 and last end 7: 5 stays at 0 and unmarked,
        // 3 makes 1, 9 stays 1, 7 makes 2, all three marked; a following row resets to 0. An end
        // met first counts either way, so reversed ends still mark the span between them.
        for (TKayitSecItem &it : m_items) {
            if (counter == 2) counter = 0;
            if (it.KayitNo == Secim.IlkKayitNo) ++counter;
            if (it.KayitNo == Secim.SonKayitNo) ++counter;
            it.Selected = counter == 1 || counter == 2;
        }
    }
    // A new load forgets the last sort, so the next SortBy sorts ascending.
    m_lastSort = -1;
    m_lastDescending = false;
    // A rebuilt list must be saved; a stored list read back unchanged need not be.
    ListeDegisti = !EskiListeyiOku;
}

void TListeSorLogic::SetRangeText(int which, const QString &text) {
    // A range change counts as a change to save, even though the marks stay as they are.
    ListeDegisti = true;
    bool ok = false;
    const qint32 no = text.trimmed().toInt(&ok);
    int row = findRow(ok ? no : 0);
    // Text that is not a number looks up 0; with no row for the number, the first end takes the
    // first row and the last end the last row.
    if (row < 0) row = which == 1 ? 0 : m_rows.size() - 1;
    applyRangeEnd(which, row);
}

void TListeSorLogic::PickRangeEnd(qint32 kayitNo) {
    // Picks apply only while a range end is being edited; any other EditOrder ignores them.
    if (EditOrder != 1 && EditOrder != 2) return;
    SetRangeText(EditOrder, QString::number(kayitNo));
}

void TListeSorLogic::SetListeTipi(TListeTipi v) {
    Secim.ListeTipi = v;
    DataViewLoad();
    // Set after DataViewLoad, which would otherwise leave it false when the stored list is read.
    ListeDegisti = true;
}

void TListeSorLogic::SetIndexNo(qint32 v) {
    Secim.IndexNo = v;
    DataViewLoad();
    ListeDegisti = true;
}

void TListeSorLogic::SetKadroTipi(TKadroTipi v) {
    Secim.KadroTipi = v;
    DataViewLoad();
    ListeDegisti = true;
}

void TListeSorLogic::SetSigortaTipi(TSigortaTipi v) {
    Secim.SigortaTipi = v;
    DataViewLoad();
    ListeDegisti = true;
}

// Only stores the texts; OpenFiltered or DataViewLoad must run for them to take effect.
void TListeSorLogic::SetFilters(const QString &adi, const QString &soyadi) {
    FiltreAdi = adi;
    FiltreSoyadi = soyadi;
}

void TListeSorLogic::Toggle(int item) {
    // Indexes outside the companion list are ignored.
    if (item < 0 || item >= m_items.size()) return;
    m_items[item].Selected = !m_items[item].Selected;
    ListeDegisti = true;
}

void TListeSorLogic::SetSelected(int item, bool on) {
    if (item < 0 || item >= m_items.size()) return;
    m_items[item].Selected = on;
    ListeDegisti = true;
}

void TListeSorLogic::MarkAll(bool on) {
    for (TKayitSecItem &it : m_items) it.Selected = on;
    ListeDegisti = true;
}

// Switches to building the list, marking rows anew by the boundary rule.
void TListeSorLogic::YeniListe() {
    EskiListeyiOku = false;
    DataViewLoad();
}

void TListeSorLogic::EskiListe() {
    EskiListeyiOku = true;
    DataViewLoad();
}

void TListeSorLogic::SortBy(Column column) {
    const int c = int(column);
    // Descending only when the same column was last sorted ascending: clicks alternate ascending,
    // descending, ascending.
    const bool descending = c == m_lastSort && !m_lastDescending;
    QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    auto text = [column](const TKayitSecItem &it) {
        switch (column) {
        case Column::AdiSoyadi: return it.AdiSoyadi();
        case Column::KadroTuru: return KadroAdi(it.KadroTipi);
        case Column::SigortaTuru: return SigortaAdi(it.SigortaTipi);
        default: return QString();
        }
    };
    // One sort key per item instead of a collation per comparison: long
    // lists sort at once.
    std::vector<QCollatorSortKey> keys;
    // Sorting by number compares KayitNo directly and builds no keys.
    if (column != Column::No) {
        keys.reserve(m_items.size());
        for (const TKayitSecItem &it : std::as_const(m_items)) keys.push_back(collator.sortKey(text(it)));
    }
    std::vector<int> order(m_items.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted stably, so equal keys keep their current order; items are then copied in
    // that order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int cmp = column == Column::No ? (m_items[a].KayitNo < m_items[b].KayitNo   ? -1
                                                : m_items[a].KayitNo > m_items[b].KayitNo ? 1
                                                                                          : 0)
                                             : keys[a].compare(keys[b]);
        return descending ? cmp > 0 : cmp < 0;
    });
    QList<TKayitSecItem> sorted;
    sorted.reserve(m_items.size());
    for (int i : order) sorted << m_items[i];
    m_items = std::move(sorted);
    m_lastSort = c;
    m_lastDescending = descending;
    ListeDegisti = true;
}

int TListeSorLogic::SelectedCount() const {
    return int(std::count_if(m_items.begin(), m_items.end(), [](const TKayitSecItem &it) { return it.Selected; }));
}

void TListeSorLogic::DataViewSave(bool withRanges) {
    // A trial list never writes Ranges, whatever the caller asks.
    const bool ranges = withRanges && !Secim.Deneme();
    // Nothing changed and no ranges to write: returns without opening a transaction.
    if (!ListeDegisti && !ranges) return;
    // All or nothing: a failing save keeps the stored list (and Ranges) as
    // they were, never an emptied or half-written list.
    TEdbTransaction tr(m_db);
    if (ListeDegisti) {
        const QString table = Q(ListeTablosu(Secim.ListeTipi));
        m_db.Exec(QStringLiteral("DELETE FROM ") + table);
        // Many rows per statement: one round trip per batch, not per person.
        constexpr int kBatch = 500;
        const QString head = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (KayitNo, Selected) VALUES ");
        auto statement = [&](int rows) {
            QString sql = head;
            // About eight characters per added row.
            sql.reserve(head.size() + rows * 8);
            for (int i = 0; i < rows; ++i) sql += i ? QStringLiteral(", (?, ?)") : QStringLiteral("(?, ?)");
            return sql;
        };
        QSqlQuery full(m_db.Db());
        bool fullPrepared = false;
        // Example with 1234 items: two batches of 500 share the statement prepared once in `full`,
        // then 234 rows prepare their own in `part`.
        for (int from = 0; from < m_items.size(); from += kBatch) {
            const int rows = std::min<int>(kBatch, m_items.size() - from);
            QSqlQuery part(m_db.Db());
            QSqlQuery &ins = rows == kBatch ? full : part;
            if (rows != kBatch || !fullPrepared) {
                if (!ins.prepare(statement(rows))) throw EdbError(SqlErrorText(ins.lastError()));
                fullPrepared = fullPrepared || rows == kBatch;
            }
            for (int i = 0; i < rows; ++i) {
                const TKayitSecItem &it = m_items[from + i];
                // Positional binds: row i takes places 2i and 2i + 1, matching the pairs of the
                // statement.
                ins.bindValue(2 * i, it.KayitNo);
                ins.bindValue(2 * i + 1, it.Selected);
                if (ProcessEvents) ProcessEvents();
            }
            if (!ins.exec()) throw EdbError(SqlErrorText(ins.lastError()));
        }
    }
    if (ranges) WriteRanges(m_db, Secim);
    tr.Commit();
    // Cleared only after the commit; after a throw the list stays marked changed, so a retry
    // writes it again.
    ListeDegisti = false;
}

TListeSinirlari TListeSorLogic::Confirm(bool withRanges) {
    // An EdbError from the save passes on; the selection is returned only after a successful save.
    DataViewSave(withRanges);
    return Secim;
}
