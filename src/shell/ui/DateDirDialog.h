#pragma once
// The dialog of TDateDir: a date picker, a folder field and two buttons,
// laid out at fixed positions.
#include <QDialog>

#include "shell/DateDir.h"
#include "shell/ui/DateField.h"

class QComboBox;
class QLabel;
class QPushButton;
class TDateDirDialog : public QDialog, public TDateDirView {
    Q_OBJECT
public:
    TDateDirDialog(TDateDir *owner, QWidget *parent);

    // Puts a control of the given height across the dialog between the
    // folder field and the buttons; the dialog grows by that height plus
    // the line spacing.
    void AddControl(QWidget *control, int height);
    void SyncFromComponent() override;
    void FillNames(const QStringList &names, int selected) override;
    bool ShowModal() override;
    QObject *Object() override { return this; }

    TDateField *DateEdit() const { return m_date; }
    QComboBox *DataDirCombo() const { return m_dataDir; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }
    int FormWidth() const override { return m_width; }
    int FormHeight() const override { return m_height; }

    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();
    // Wide enough for the caption; the fields follow the width.
    void fitWidth();
    TDateDir *m_component;
    QLabel *m_dateLabel;
    QLabel *m_dataDirLabel;
    TDateField *m_date;
    QComboBox *m_dataDir;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    int m_width = 300;
    int m_height = 0;
    int m_extraTop = 0;  // where the next added control goes
    QList<QWidget *> m_added;
};

// Lets the component show this dialog (Execute(true), Form()).
void UseDateDirDialog(TDateDir &component);
// The dialog of the component, created on first use.
TDateDirDialog *DateDirDialog(TDateDir &component);
