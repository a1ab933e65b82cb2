#pragma once
// The window of TUserPass and the program's password entries.
#include <QDialog>

#include "shell/PassChecker.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TUserPassDialog : public QDialog {
    Q_OBJECT
public:
    TUserPassDialog(TUserPass &logic, QWidget *parent = nullptr);

    QComboBox *UserBox() const { return m_user; }
    QLineEdit *CurPassEdit() const { return m_curPass; }
    QLineEdit *NewPassEdit() const { return m_newPass; }
    QLabel *NewPassLabel() const { return m_newLabel; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }
    QPushButton *DeleteButton() const { return m_delete; }

    // Runs the opening step of the logic and shows its fields.
    void Prepare();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void press(TPassButton button);
    void syncFromLogic();
    void syncToLogic();
    void placeButtons();
    void setHidden(QLineEdit *edit, bool hidden);

    TUserPass &m_logic;
    QComboBox *m_user;
    QLineEdit *m_curPass;
    QLineEdit *m_newPass;
    QLabel *m_userLabel;
    QLabel *m_curLabel;
    QLabel *m_newLabel;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_delete;
};

// Makes the shown runs of `logic` use this dialog over `parent`.
void BindUserPassDialog(TUserPass &logic, QWidget *parent);

// The program's password checker: store ProgDir + ProgName + ".pwd", master
// password hash from the program settings file.
TPassChecker &PassChecker1();
// Start-up check: true when no user is stored or the check passed; false
// (the program ends) when it was cancelled or the store cannot be read.
bool CheckUserPassword(QWidget *parent);
// The same with another password file.
bool CheckUserPassword(QWidget *parent, const QString &passwordFile);
// The "Dikkat" box for a password file that exists but cannot be read.
void ShowPasswordFileError(QWidget *parent, const QString &passwordFile);
// The "Kullanıcı Şifresi" command: add, change or delete user passwords.
void ShowUserPassDialog(QWidget *parent);
