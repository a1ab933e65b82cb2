#pragma once
// The window of TCheckLister: a tick list, a select-all box, OK and Cancel.
#include <QDialog>

#include "shell/CheckLister.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TCheckListerDialog : public QDialog {
    Q_OBJECT
public:
    TCheckListerDialog(TCheckLister &lister, QWidget *parent = nullptr);

    QListWidget *CheckList() const { return m_list; }
    QCheckBox *CheckAllBox() const { return m_checkAll; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }

    // Runs the opening step of the lister and shows its entries.
    void Prepare();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void placeControls();
    void syncFromLister();
    void itemChanged(QListWidgetItem *item);

    TCheckLister &m_lister;
    QListWidget *m_list;
    QCheckBox *m_checkAll;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_syncing = false;
};

// Makes Execute of the lister show this dialog over `parent`.
void BindCheckListerDialog(TCheckLister &lister, QWidget *parent);
