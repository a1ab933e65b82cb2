/*
 * Converts between the text a choice field stores and what a combo box shows, by one of three
 * rules: the item's text, its position plus a base, or a parallel Values entry. The two setters
 * keep at most one of the position and value rules switched on.
 */
#include "components/ComboRules.h"

void TComboRules::SetUseValues(bool on) {
    m_useValues = on;
    if (on) {
        m_useItemIndex = false;
        Style = TComboStyle::DropDownList;
    }
}

void TComboRules::SetUseItemIndex(bool on) {
    m_useItemIndex = on;
    if (on) {
        m_useValues = false;
        Style = TComboStyle::DropDownList;
    }
}

TComboDisplay TComboRules::FieldToDisplay(const QString &fieldText) const {
    TComboDisplay d;
    // DropDown skips the lookup, so its text is shown as typed below.
    if (Style != TComboStyle::DropDown && !fieldText.isEmpty()) {
        int pos = -1;
        if (m_useItemIndex) {
            bool ok = false;
            const int n = fieldText.trimmed().toInt(&ok);
            // With base 1, stored "3" selects item 2; text that is not a number gives -1.
            pos = ok ? n - m_base : -1;
        } else if (m_useValues) {
            pos = Values.indexOf(fieldText);
        } else {
            pos = Items.indexOf(fieldText);
        }
        if (pos >= 0 && pos < Items.size()) {
            d.ItemIndex = pos;
            d.EditText = Items[pos];
            return d;
        }
    }
    // Text that matches no item is kept as typed only in styles with an edit part; otherwise the
    // display stays empty with no item selected.
    if (HasEditText()) {
        d.EditText = fieldText;
        d.ItemIndex = Items.indexOf(fieldText);
    }
    return d;
}

QString TComboRules::DisplayToField(int itemIndex, const QString &editText) const {
    if (HasEditText()) return editText;
    // Without an edit part, an out-of-range item stores a null text; with the position rule and
    // base 1, item 2 stores "3".
    if (itemIndex < 0 || itemIndex >= Items.size()) return QString();
    if (m_useItemIndex) return QString::number(itemIndex + m_base);
    if (m_useValues) return Values.value(itemIndex);
    return Items[itemIndex];
}
