#pragma once
// A drop-down list bound to one field of a data set; what it stores follows
// TComboRules (the program's choice fields store the item's position).
#include <QComboBox>
#include <functional>
#include <memory>

#include "components/ComboRules.h"
#include "components/DataLinks.h"

class TDBCombos : public QComboBox {
    Q_OBJECT
public:
    explicit TDBCombos(QWidget *parent = nullptr);
    ~TDBCombos() override;
    static QString Version() { return QStringLiteral("4.2.4"); }

    void SetField(std::unique_ptr<IFieldLink> link);
    IFieldLink *Field() const { return m_link.get(); }

    const TComboRules &Rules() const { return m_rules; }
    void SetStyle(TComboStyle style);
    void SetItems(const QStringList &items);
    void SetUseValues(bool on);
    void SetUseItemIndex(bool on);
    void SetBaseItemIndex(int base);
    // Display only, whatever the field allows.
    void SetReadOnly(bool on) { m_readOnly = on; }
    bool DisplayOnly() const;

    // A display-only control does not drop down.
    void showPopup() override;
    // Shows the field's value (field to display).
    void Refresh();
    // Errors of writing the field; a message box unless replaced.
    std::function<void(const QString &)> OnError;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void choose(int index);
    bool writeText(const QString &text);
    void applyStyle();

    TComboRules m_rules;
    std::unique_ptr<IFieldLink> m_link;
    TDataSubscription m_sub;
    bool m_readOnly = false;
    bool m_updating = false;
    bool m_writing = false;  // a message about a failed write takes the focus
};

// Binds a choice field that stores the chosen item's position from 0, the
// way every record window of the program does.
void BindCombo(TDBCombos *combo, std::unique_ptr<IFieldLink> link, const QStringList &items);
