#pragma once
// A line edit bound to one field of a data set: shows the field's text and
// writes what the clerk typed when the edit is left.
#include <QLineEdit>
#include <functional>
#include <memory>

#include "components/DataLinks.h"

class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    ~TDBEdit() override;

    void SetField(std::unique_ptr<IFieldLink> link);
    IFieldLink *Field() const { return m_link.get(); }
    void Refresh();
    // Errors of writing the field; a message box unless replaced.
    std::function<void(const QString &)> OnError;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void write();

    std::unique_ptr<IFieldLink> m_link;
    TDataSubscription m_sub;
    bool m_writing = false;  // a message about a failed write takes the focus
};

// Binds an edit to a field.
void BindEdit(TDBEdit *edit, std::unique_ptr<IFieldLink> link);
