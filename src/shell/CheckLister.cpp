/*
 * Keeps a list of captioned entries, each with a checked and an enabled flag, and reports every
 * change of a checked flag through OnClickCheck. The check-all and read-only settings are applied
 * again whenever the items are replaced. A user's tick goes through the Select lines, which tick
 * or untick other entries in response. Execute chains BeforeExecute, Presenter and AfterExecute,
 * and BtnOkClick maps the checked positions onto Values. The free functions fill a lister with the
 * tables offered for a choice.
 */
#include "shell/CheckLister.h"

#include "storage/EdbTables.h"

TCheckLister::TCheckLister() = default;

QStringList TCheckLister::Items() const {
    QStringList out;
    for (const Entry &e : m_entries) out << e.Caption;
    return out;
}

void TCheckLister::SetItems(const QStringList &items) {
    m_entries.clear();
    // New entries start unchecked and enabled, and check-all runs before read-only: the other
    // order would leave them disabled, and ApplyCheckAll skips disabled entries.
    for (const QString &caption : items) m_entries.append(Entry{caption, false, true});
    ApplyCheckAll();
    SetReadOnly(m_readOnly);
}

void TCheckLister::SetReadOnly(bool on) {
    m_readOnly = on;
    for (Entry &e : m_entries) e.Enabled = !on;
}

void TCheckLister::SetCheckAll(bool on) {
    m_checkAll = on;
    ApplyCheckAll();
}

bool TCheckLister::Checked(int index) const { return index >= 0 && index < Count() && m_entries.at(index).Checked; }

bool TCheckLister::ItemEnabled(int index) const { return index >= 0 && index < Count() && m_entries.at(index).Enabled; }

void TCheckLister::clickCheck(int index) {
    if (OnClickCheck) OnClickCheck(*this, index);
}

void TCheckLister::ApplyCheckAll() {
    for (int i = 0; i < Count(); ++i) {
        Entry &e = m_entries[i];
        // Only entries whose flag really changes raise the callback.
        if (!e.Enabled || e.Checked == m_checkAll) continue;
        e.Checked = m_checkAll;
        clickCheck(i);
    }
}

void TCheckLister::UserTick(int index, bool checked) {
    // Out-of-range or disabled entries, and a tick that changes nothing, are ignored, so no rules
    // run.
    if (index < 0 || index >= Count() || !m_entries.at(index).Enabled) return;
    if (m_entries.at(index).Checked == checked) return;
    m_entries[index].Checked = checked;
    ApplySelectRules(index);
}

void TCheckLister::UserCheckAll(bool checked) {
    // Read-only blocks a check-all coming from the user.
    if (m_readOnly) return;
    SetCheckAll(checked);
}

void TCheckLister::ApplySelectRules(int clicked) {
    clickCheck(clicked);
    const QString name = QString::number(clicked);
    QString rule;
    for (const QString &line : Select) {
        const qsizetype eq = line.indexOf('=');
        // A line's key is its text before '=', trimmed and compared with the decimal index; the
        // first matching line wins, and a line without '=' gives an empty rule.
        if (line.left(eq < 0 ? line.size() : eq).trimmed() == name) {
            rule = eq < 0 ? QString() : line.mid(eq + 1);
            break;
        }
    }
    if (rule.isEmpty()) return;
    const bool state = Checked(clicked);
    for (QString part : rule.split(';')) {
        part = part.trimmed();
        if (part.isEmpty()) continue;  // a trailing ";" names no entry
        QChar op;
        // Any first character that is not an ASCII digit is taken as the operator: "+3" gives '+'
        // and entry 3, "3" gives no operator.
        if (!part.at(0).isDigit() || part.at(0).unicode() > 127) {
            op = part.at(0);
            part.remove(0, 1);
        }
        bool ok = false;
        int target = part.trimmed().toInt(&ok);
        // A number that does not parse counts as entry 0.
        if (!ok) target = 0;
        if (target < 0 || target >= Count() || !m_entries.at(target).Enabled) continue;
        bool wanted = m_entries.at(target).Checked;
        // '+' ticks the target when the clicked entry was unticked, '-' unticks it when the
        // clicked entry was ticked, '=' copies the clicked state, 'x' sets the opposite, and any
        // other case ticks the target only when the clicked entry is ticked. The line "2=+3;x4"
        // with entry 2 unticked ticks both 3 and 4.
        if (op == '+') {
            if (!state) wanted = true;
        } else if (op == '-') {
            if (state) wanted = false;
        } else if (op == '=') {
            wanted = state;
        } else if (op == 'x') {
            wanted = !state;
        } else if (state) {
            wanted = true;
        }
        // Targets' own rules are not applied, so the rules never chain.
        if (wanted != m_entries.at(target).Checked) {
            m_entries[target].Checked = wanted;
            clickCheck(target);
        }
    }
}

void TCheckLister::DialogShow() {
    m_selected.clear();
    // With no entries, Values become the captions; with no Values, the captions become Values, so
    // BtnOkClick then returns captions.
    if (m_entries.isEmpty()) SetItems(Values);
    if (Values.isEmpty()) Values = Items();
}

void TCheckLister::BtnOkClick() {
    m_selected.clear();
    // Checked entries past the end of Values are left out of the selection.
    for (int i = 0; i < Count(); ++i)
        if (m_entries.at(i).Checked && i < Values.size()) m_selected << Values.at(i);
}

bool TCheckLister::Execute() {
    // BeforeExecute can set the result to false to skip the presenter; with no presenter the
    // result is false, and AfterExecute sees and may change the final result.
    bool result = true;
    if (BeforeExecute) BeforeExecute(*this, result);
    if (result) result = Presenter ? Presenter(*this) : false;
    if (AfterExecute) AfterExecute(*this, result);
    return result;
}

QList<int> TableCheckListIndexes() {
    QList<int> out;
    // Ranges, DefKod and the run's working tables are not offered.
    for (int i = 0; i < Tbl::NakitTop; ++i)
        if (i != Tbl::Ranges && i != Tbl::DefKod) out << i;
    return out;
}

void FillTableCheckList(TCheckLister &lister, const std::function<QString(int)> &tableName) {
    QStringList items, values;
    for (int index : TableCheckListIndexes()) {
        const QString name = tableName(index);
        // Caption and value lists are built in the same order, so a checked position selects its
        // bare table name.
        items << name + QStringLiteral(" Dosyası");
        values << name;
    }
    lister.Values = values;
    lister.SetItems(items);
    lister.FormHeight = 345;
}

void FillTableCheckList(TCheckLister &lister) {
    FillTableCheckList(lister, [](int index) { return TableName(index, false); });
}
