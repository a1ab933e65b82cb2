/*
 * Adapts TEdbDataset and in-memory query results to the list and field-link interfaces used by
 * list windows and data-aware controls. TEdbDataSource passes movement, filtering and editing on
 * to its dataset, turns list filters into bound SQL conditions, and sends a TDataChange notice to
 * listeners after each step. Before it moves, filters or inserts, it writes any row being edited.
 * TEdbFieldLink binds one column of the source's current row and checks a liveness token before it
 * touches the source. TEdbQueryList runs its statement once at Open, keeps every row in memory and
 * filters them itself, so a new filter never queries again.
 */
#include "storage/EdbDataSource.h"

#include <QSqlRecord>

#include "storage/EdbModule.h"
#include "storage/EdbTables.h"

// ---------------------------------------------------------------- field link

class TEdbFieldLink final : public IFieldLink {
public:
    // The link keeps a raw pointer to the source together with the source's AliveToken as a
    // weak_ptr, and every member checks that token first. A link that outlives its source
    // therefore reports itself inactive, gives a null value and returns an empty subscription.
    TEdbFieldLink(TEdbDataSource &source, const QString &field)
        : m_source(&source), m_alive(source.AliveToken()), m_field(field) {
        // An unknown field leaves m_valid false and the kind Other, and the link then stays
        // inactive. A known field takes the column name as the definition spells it, so later
        // lookups use that spelling rather than the caller's.
        const TableDef &def = source.Dataset().Definition();
        const int col = def.IndexOf(field);
        m_valid = col >= 0;
        if (m_valid) {
            m_field = def.Columns[col].Name;
            // Integer and Smallint both show as Integer; Blob has no editor kind of its own and
            // shows as Other.
            switch (def.Columns[col].Type) {
            case ColType::Integer:
            case ColType::Smallint: m_kind = TFieldKind::Integer; break;
            case ColType::Float: m_kind = TFieldKind::Float; break;
            case ColType::Boolean: m_kind = TFieldKind::Boolean; break;
            case ColType::Date: m_kind = TFieldKind::Date; break;
            case ColType::VarChar: m_kind = TFieldKind::Text; break;
            case ColType::Blob: m_kind = TFieldKind::Other; break;
            }
        }
    }

    QString FieldName() const override { return m_field; }
    bool Active() const override { return alive() && m_valid && m_source->Active(); }
    TFieldKind Kind() const override { return m_kind; }
    // In Edit or Insert the dataset returns the pending value being typed, not the stored one.
    QVariant Value() const override { return Active() ? m_source->Dataset().Value(m_field) : QVariant(); }
    bool CanModify() const override { return Active() && !ReadOnly && m_source->CanModify(); }
    bool Editing() const override {
        if (!Active()) return false;
        const auto st = m_source->Dataset().state();
        return st == TEdbDataset::State::Edit || st == TEdbDataset::State::Insert;
    }
    // An edit is started only when none is under way. m_lastError is cleared first so that it
    // describes this call alone. A Conflict result returns false with no message copied, because
    // the source has already re-read the rows.
    bool Edit() override {
        m_lastError.clear();
        if (!CanModify()) return false;
        if (Editing()) return true;
        const TEdbDataset::Result r = m_source->Edit();
        if (r == TEdbDataset::Result::Error) m_lastError = m_source->Dataset().LastError();
        return r == TEdbDataset::Result::Ok;
    }
    // The value goes into the dataset's pending row. An EdbError from the dataset is kept in
    // m_lastError and nothing is announced. A stored value is announced as a Field change that
    // names this column.
    bool SetValue(const QVariant &value) override {
        if (!Edit()) return false;
        try {
            m_source->Dataset().SetValue(m_field, value);
        } catch (const EdbError &e) {
            m_lastError = e.Message;
            return false;
        }
        m_source->Notify(TDataChange::Field, m_field);
        return true;
    }
    TDataSubscription Subscribe(TDataNotifier::Listener listener) override {
        if (!alive()) return {};
        return m_source->Subscribe(std::move(listener));
    }

private:
    bool alive() const { return !m_alive.expired(); }
    TEdbDataSource *m_source;
    std::weak_ptr<void> m_alive;
    QString m_field;
    bool m_valid = false;
    TFieldKind m_kind = TFieldKind::Other;
};

// ---------------------------------------------------------------- data source

TEdbDataSource::TEdbDataSource(TEdbDataset &dataset) : m_ds(dataset) {}

// The dataset filter is rebuilt at once, but the dataset only reads it at its next Open or
// Refresh, so an open list keeps its old rows until then.
void TEdbDataSource::SetBaseFilter(const QString &condition, const QVariantMap &binds) {
    m_baseCondition = condition;
    m_baseBinds = binds;
    apply();
}

// Builds the condition for the dataset: the base condition in brackets, then one bracketed prefix
// condition for each non-empty prefix, all joined by AND. For example, base "Aktif = :a" with
// filters Ad "Ay" and Soyad "" gives "(Aktif = :a) AND (<prefix condition on Ad using
// :lister_prefix0>)", bound with a and :lister_prefix0 = "Ay".
void TEdbDataSource::apply() {
    QStringList conds;
    QVariantMap binds = m_baseBinds;
    if (!m_baseCondition.isEmpty()) conds << '(' + m_baseCondition + ')';
    if (m_filtered) {
        const TableDef &def = m_ds.Definition();
        const SqlEngine engine = m_ds.Database().Engine();
        int n = 0;
        for (const TPrefixFilter &f : m_filter) {
            // Only a column of the table names the condition; the typed text is bound.
            const int col = def.IndexOf(f.Field);
            // The field is checked before empty prefixes are skipped, so a filter that names an
            // unknown column throws even when its prefix is empty.
            if (col < 0) throw EdbError(QStringLiteral("%1 tablosunda %2 alanı yok.").arg(m_ds.TableName(), f.Field));
            if (f.Prefix.isEmpty()) continue;
            // The counter grows only for prefixes that are used, so the parameter names run
            // :lister_prefix0, :lister_prefix1 and so on without clashing.
            const QString param = QStringLiteral(":lister_prefix%1").arg(n++);
            conds << '(' + PrefixCondition(engine, def.Columns[col].Name, param) + ')';
            binds[param] = f.Prefix;
        }
    }
    m_ds.SetFilter(conds.join(QStringLiteral(" AND ")), binds);
}

// apply() runs first so that the dataset opens with the current base condition and list filter.
void TEdbDataSource::Open() {
    apply();
    m_ds.Open();
    Notify(TDataChange::Rows);
}

void TEdbDataSource::Close() {
    m_ds.Close();
    Notify(TDataChange::Rows);
}

// An Insert is left out on purpose: its pending row is not one of the listed rows, so the current
// row keeps showing its stored values.
QVariant TEdbDataSource::ValueAt(int row, const QString &field) const {
    // The row being edited shows what is typed into it.
    if (row == m_ds.RecNo() && m_ds.state() == TEdbDataset::State::Edit) return m_ds.Value(field);
    return m_ds.ValueAt(row, field);
}

// Returns true when nothing is being edited or the edit was written. A failed or conflicting Post
// returns false, so the caller stays where it is.
bool TEdbDataSource::leaveEdit() {
    const auto st = m_ds.state();
    if (st != TEdbDataset::State::Edit && st != TEdbDataset::State::Insert) return true;
    // Leaving a changed row writes it, as moving in a data window does.
    return Post() == TEdbDataset::Result::Ok;
}

// Moving to the current row, or to a row outside 0..RecordCount-1, does nothing. A row that cannot
// be written keeps the cursor where it is and sends no notice.
void TEdbDataSource::SetCurrentRow(int row) {
    if (row == m_ds.RecNo() || row < 0 || row >= m_ds.RecordCount()) return;
    if (!leaveEdit()) return;
    m_ds.MoveTo(row);
    Notify(TDataChange::Current);
}

// Only exact searches go to the dataset, which converts the value to the column's type before
// comparing. Listeners hear Current only when the row actually changed.
bool TEdbDataSource::Locate(const QString &field, const QVariant &value, TLocateOptions options) {
    if (!leaveEdit()) return false;
    // The general search moves through SetCurrentRow, which tells the listeners.
    if (options.CaseInsensitive || options.Partial) return IListDataSet::Locate(field, value, options);
    const int before = m_ds.RecNo();
    const bool found = m_ds.Locate(field, value);
    if (found && m_ds.RecNo() != before) Notify(TDataChange::Current);
    return found;
}

// The bookmark is a QVariantList of the current row's primary-key values, or of every column's
// values when the table has no key. With no current row it is a null QVariant.
QVariant TEdbDataSource::Bookmark() const {
    const int row = m_ds.RecNo();
    if (row < 0) return QVariant();
    const TableDef &def = m_ds.Definition();
    const QStringList fields = def.PrimaryKey.isEmpty() ? def.ColumnNames() : def.PrimaryKey;
    QVariantList key;
    for (const QString &f : fields) key << m_ds.ValueAt(row, f);
    return key;
}

// Scans the rows in order and stops at the first one whose values all equal the bookmark's.
// Without a primary key, of two identical rows the first wins. A bookmark of a different length
// matches nothing. The result says whether the cursor really got there, because SetCurrentRow
// stays put when the edited row cannot be written.
bool TEdbDataSource::GotoBookmark(const QVariant &bookmark) {
    if (bookmark.isNull() || !m_ds.Active()) return false;
    const TableDef &def = m_ds.Definition();
    const QStringList fields = def.PrimaryKey.isEmpty() ? def.ColumnNames() : def.PrimaryKey;
    const QVariantList key = bookmark.toList();
    if (key.size() != fields.size()) return false;
    for (int r = 0; r < m_ds.RecordCount(); ++r) {
        bool same = true;
        for (int i = 0; i < fields.size() && same; ++i) same = m_ds.ValueAt(r, fields[i]) == key[i];
        if (same) {
            SetCurrentRow(r);
            return m_ds.RecNo() == r;
        }
    }
    return false;
}

void TEdbDataSource::SetFilter(const TListFilter &filter, bool filtered) {
    if (filter == m_filter && filtered == m_filtered) return;
    if (!leaveEdit()) return;
    // The old filter is kept so that, when apply() throws on an unknown column, the source's
    // filter still matches what the dataset has.
    const TListFilter oldFilter = m_filter;
    const bool oldFiltered = m_filtered;
    m_filter = filter;
    m_filtered = filtered;
    try {
        apply();
    } catch (...) {
        m_filter = oldFilter;
        m_filtered = oldFiltered;
        throw;
    }
    // A closed dataset only stores the new filter for its next Open. An open one is re-read, and
    // Refresh keeps the row index rather than the record, clamped to the new row count.
    if (m_ds.Active()) {
        m_ds.Refresh();
        Notify(TDataChange::Rows);
    }
}

// True while editing, or while browsing with a current row, unless ReadOnly is set.
bool TEdbDataSource::CanModify() const {
    const auto st = m_ds.state();
    return !ReadOnly && (st == TEdbDataset::State::Edit || st == TEdbDataset::State::Insert ||
                         (st == TEdbDataset::State::Browse && m_ds.RecNo() >= 0));
}

TEdbDataset::Result TEdbDataSource::Edit() {
    const TEdbDataset::Result r = m_ds.Edit();
    // A conflict cancelled the edit and re-read the rows.
    Notify(r == TEdbDataset::Result::Conflict ? TDataChange::Rows : TDataChange::State);
    return r;
}

TEdbDataset::Result TEdbDataSource::Post() {
    // The state is read before Post because a successful insert leaves the Insert state, and that
    // decides which notice is sent.
    const bool inserting = m_ds.state() == TEdbDataset::State::Insert;
    const TEdbDataset::Result r = m_ds.Post();
    // A new row or a conflict re-read the rows.
    Notify(inserting || r == TEdbDataset::Result::Conflict ? TDataChange::Rows : TDataChange::State);
    return r;
}

// Any edit is written first; a row that cannot be written leaves the insert unstarted.
void TEdbDataSource::Insert() {
    if (!leaveEdit()) return;
    m_ds.Insert();
    Notify(TDataChange::Rows);
}

TEdbDataset::Result TEdbDataSource::Delete() {
    // Rows is sent even when the delete failed, so listeners re-read in every case.
    const TEdbDataset::Result r = m_ds.Delete();
    Notify(TDataChange::Rows);
    return r;
}

void TEdbDataSource::Cancel() {
    // Rows rather than State is sent, because dropping an edit changes what the current row shows.
    m_ds.Cancel();
    Notify(TDataChange::Rows);
}

std::unique_ptr<IFieldLink> TEdbDataSource::Field(const QString &name) {
    // Each call makes a separate link, owned by the caller.
    return std::make_unique<TEdbFieldLink>(*this, name);
}

// ---------------------------------------------------------------- query list

void TEdbQueryList::SetSql(const QString &sql, const QVariantMap &binds) {
    // The statement is only stored here; the rows change at the next Open.
    m_sql = sql;
    m_binds = binds;
}

void TEdbQueryList::Open() {
    // If Exec throws, the previous rows and active state are kept.
    QSqlQuery q = m_db.Exec(m_sql, m_binds);
    m_columns.clear();
    m_rows.clear();
    const QSqlRecord rec = q.record();
    // Names are matched in lower case. When two columns fold to the same name, the later position
    // wins, because QHash::insert replaces the earlier entry.
    for (int i = 0; i < rec.count(); ++i) m_columns.insert(rec.fieldName(i).toLower(), i);
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) row << q.value(i);
        m_rows << row;
    }
    CheckFetched(q, m_sql);
    m_active = true;
    refilter();
    // After a re-read the cursor goes to the first visible row, or to -1 when the statement or the
    // filter leaves no rows.
    m_cur = m_visible.isEmpty() ? -1 : 0;
    Notify(TDataChange::Rows);
}

void TEdbQueryList::Close() {
    m_active = false;
    m_rows.clear();
    m_visible.clear();
    m_cur = -1;
    Notify(TDataChange::Rows);
}

// An unknown name gives -1, which ValueAt turns into a null value and refilter into a condition
// that no row passes.
int TEdbQueryList::column(const QString &field) const { return m_columns.value(field.toLower(), -1); }

// Row numbers count visible rows only and are mapped through m_visible to the stored row.
QVariant TEdbQueryList::ValueAt(int row, const QString &field) const {
    const int col = column(field);
    if (col < 0 || row < 0 || row >= m_visible.size()) return QVariant();
    return m_rows[m_visible[row]].value(col);
}

void TEdbQueryList::SetCurrentRow(int row) {
    if (row < 0 || row >= m_visible.size() || row == m_cur) return;
    m_cur = row;
    Notify(TDataChange::Current);
}

// The bookmark holds all of the row's values, because a query has no known key. GotoBookmark goes
// to the first visible row that is equal in every column, so of identical rows only the first can
// be reached.
QVariant TEdbQueryList::Bookmark() const { return m_cur < 0 ? QVariant() : QVariant(m_rows[m_visible[m_cur]]); }

bool TEdbQueryList::GotoBookmark(const QVariant &bookmark) {
    const QVariantList wanted = bookmark.toList();
    for (int r = 0; r < m_visible.size(); ++r)
        if (m_rows[m_visible[r]] == wanted) {
            SetCurrentRow(r);
            return true;
        }
    return false;
}

// A row stays visible when, for every non-empty prefix, the column's folded text starts with the
// folded prefix. Prefixes are folded once here rather than once per row. A filter on a column the
// query lacks hides every row, whereas TEdbDataSource throws in that case.
void TEdbQueryList::refilter() {
    m_visible.clear();
    QList<QPair<int, QString>> conds;
    if (m_filtered)
        for (const TPrefixFilter &f : m_filter)
            if (!f.Prefix.isEmpty()) conds << qMakePair(column(f.Field), FoldCase(f.Prefix));
    for (int r = 0; r < m_rows.size(); ++r) {
        bool pass = true;
        for (const auto &[col, prefix] : conds)
            if (col < 0 || !FoldCase(m_rows[r].value(col).toString()).startsWith(prefix)) pass = false;
        if (pass) m_visible << r;
    }
}

void TEdbQueryList::SetFilter(const TListFilter &filter, bool filtered) {
    m_filter = filter;
    m_filtered = filtered;
    // An inactive list only keeps the filter for its next Open.
    if (!m_active) return;
    // After refiltering, the cursor returns to the same row if that row still passes. Otherwise it
    // stays on the first visible row.
    const QVariant mark = Bookmark();
    refilter();
    m_cur = m_visible.isEmpty() ? -1 : 0;
    Notify(TDataChange::Rows);
    GotoBookmark(mark);
}
