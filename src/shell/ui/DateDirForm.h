#pragma once
// The dialog of TDateDir: a date picker, a folder field and two buttons,
// laid out at fixed positions.
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TDateDir;

class TDateDirForm : public QDialog {
    Q_OBJECT
public:
    TDateDirForm(TDateDir *owner, QWidget *parent);

    // Puts a control of the given height across the dialog between the
    // folder field and the buttons; the dialog grows by that height plus
    // the line spacing.
    void AddControl(QWidget *control, int height);
    // Copies captions, switches and values of the component into the controls.
    void SyncFromComponent();
    // Fills the folder field with the offered names.
    void FillNames(const QStringList &names, int selected);

    QDateEdit *DateEdit() const { return m_date; }
    QComboBox *DataDirCombo() const { return m_dataDir; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }
    int FormWidth() const { return m_width; }
    int FormHeight() const { return m_height; }

    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();
    TDateDir *m_component;
    QLabel *m_dateLabel;
    QLabel *m_dataDirLabel;
    QDateEdit *m_date;
    QComboBox *m_dataDir;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    int m_width = 300;
    int m_height = 0;
    int m_extraTop = 0;  // where the next added control goes
};
