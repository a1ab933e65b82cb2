#pragma once
// User names with passwords: one run of the password dialog checks, changes,
// adds or deletes a password. This class holds the dialog's state and every
// decision; the store is reached only through the On... handlers, and the
// window (UserPassDialog.h) only shows the fields and reports the buttons.
#include <QString>
#include <QStringList>
#include <functional>

enum class TPasswordActionType { pwdCheck, pwdChange, pwdAddOrDel, pwdAddEdit, pwdDelete };
enum class TPassButton { Ok, Cancel, Delete };

// Salted, slow hashes (argon2id). Only hashes made here are ever trusted.
namespace PasswordHash {
QString Make(const QString &password);
bool IsOurs(const QString &value);
// False for a wrong password and for any value that is not one of our hashes.
bool Verify(const QString &hash, const QString &password);
}  // namespace PasswordHash

// What the dialog shows; the window copies its controls in before a button is
// evaluated and shows these values again afterwards.
struct TUserPassFields {
    QStringList UserList;  // sorted
    QString UserName;
    QString CurPass;
    QString NewPass;
    bool CurPassEnabled = true;
    bool NewPassVisible = true;
    bool NewPassEnabled = true;
    bool DeleteVisible = false;
};

class TUserPass {
public:
    enum class TPosition { MainFormCenter, ScreenCenter };

    // The master password exists only as a hash; empty means there is none.
    explicit TUserPass(const QString &superPasswordHash = QString());
    virtual ~TUserPass();

    QString Title = QStringLiteral("Kullanıcı Şifresi");
    QString BtnOk = QStringLiteral("Tamam");
    QString BtnCancel = QStringLiteral("Vazgeç");
    QString BtnDelete = QStringLiteral("Sil");
    QString LabelUsername = QStringLiteral("Kullanıcı Adı....");
    QString LabelCurPass = QStringLiteral("Geçerli Şifre....");
    QString LabelNewPass = QStringLiteral("Yeni Şifre.......");
    bool Encrypted = false;
    QChar PasswordChar = QLatin1Char('*');
    int UserpassLen = 20;
    int UsernameLen = 40;
    TPosition Position = TPosition::MainFormCenter;
    QString Version() const { return QStringLiteral("4.2.4"); }
    void SetVersion(const QString &) {}

    // Name of the user group in the store; a different group forgets the
    // remembered user name.
    QString Database() const { return m_database; }
    void SetDatabase(const QString &name);

    // User name and password of the last successful check (memory only).
    QString Username() const { return m_username; }
    QString UserPass() const { return m_userpass; }
    QString SuperPasswordHash() const { return m_superHash; }
    // Accepts an empty value or one of our hashes; anything else leaves no
    // master password and returns false.
    bool SetSuperPasswordHash(const QString &hash);

    int FormWidth = 300;
    int FormHeight = 0;  // set by the constructor from the layout values
    int UserCount() const { return static_cast<int>(Fields.UserList.size()); }
    int LineSpacing = 4;
    int MarginSpacing = 12;
    int EditLeftPos = 101;
    static constexpr int ButtonWidth = 75;
    static constexpr int ButtonHeight = 25;
    static constexpr int EditHeight = 21;
    int FooterSpacing() const { return ButtonHeight + 2 * MarginSpacing; }

    std::function<void(TUserPass &, TPasswordActionType &)> BeforeExecute;
    std::function<void(TUserPass &, bool &result)> AfterExecute;
    std::function<void(TUserPass &)> AfterCheckPass;
    std::function<bool(TUserPass &, const QString &user, const QString &password)> OnCheckUserPass;
    std::function<bool(TUserPass &, const QString &user)> OnDeleteUsername;
    std::function<bool(TUserPass &, const QString &user, const QString &password, TPasswordActionType)> OnSaveUserPass;
    std::function<void(TUserPass &, QStringList &users)> OnReadUserList;

    // Shows the dialog modally and tells whether it closed with OK; set by
    // BindUserPassDialog. Without it a shown run fails.
    std::function<bool(TUserPass &)> Presenter;

    bool CheckPassword(bool showForm);
    bool ChangePassword();
    bool AddOrDelUserPass();

    QString GetStr(const QString &st) const { return Encrypted ? Coder(st) : st; }
    // Letters and digits swapped by six self-inverse tables, one per
    // position in turn, so that coded names stay valid settings keys.
    static QString Coder(const QString &st);

    // State of the running dialog.
    TUserPassFields Fields;
    TPasswordActionType Action() const { return m_action; }
    bool CurrentVerified() const { return m_verified; }

    virtual void DialogShow();
    // Evaluates a button; true when the dialog may close. Delete turns into
    // OK with the action pwdDelete.
    virtual bool DialogClose(TPassButton &button);
    virtual void BtnOkClick() {}

protected:
    virtual void OpenStore() {}
    virtual void CloseStore() {}
    bool RunAction(TPasswordActionType action, bool showForm);

private:
    enum class Proof { None, Store, Master };
    Proof verifyCurrent(const QString &user, const QString &password);

    QString m_database;
    QString m_username;
    QString m_userpass;
    bool m_userpassIsMaster = false;
    QString m_superHash;
    TPasswordActionType m_action = TPasswordActionType::pwdCheck;
    bool m_verified = false;
};
