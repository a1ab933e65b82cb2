#pragma once
// How a choice field's stored text and the combo box's display map onto each
// other: the item's text, its position (plus a base) or a parallel value.
// Every choice field of the program stores the item's position from 0.
#include <QString>
#include <QStringList>

enum class TComboStyle { DropDown, Simple, DropDownList, OwnerDrawFixed, OwnerDrawVariable };

// What the control shows for a field's text: the item to select (-1 none)
// and, in the styles with an edit part, the text in it.
struct TComboDisplay {
    int ItemIndex = -1;
    QString EditText;
};

class TComboRules {
public:
    TComboStyle Style = TComboStyle::DropDown;
    QStringList Items;
    QStringList Values;  // item i stores Values[i] with UseValues

    bool UseValues() const { return m_useValues; }
    bool UseItemIndex() const { return m_useItemIndex; }
    int BaseItemIndex() const { return m_base; }
    // Either one switches the other off and makes the style a drop-down list.
    void SetUseValues(bool on);
    void SetUseItemIndex(bool on);
    void SetBaseItemIndex(int base) { m_base = base < 0 ? 0 : base; }
    // The styles whose edit part holds free text.
    bool HasEditText() const { return Style == TComboStyle::DropDown || Style == TComboStyle::Simple; }

    TComboDisplay FieldToDisplay(const QString &fieldText) const;
    // The text stored for a choice (item -1: none) and the edit part's text.
    QString DisplayToField(int itemIndex, const QString &editText = QString()) const;

private:
    bool m_useValues = false;
    bool m_useItemIndex = false;
    int m_base = 0;
};
