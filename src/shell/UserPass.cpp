/*
 * Hashes and verifies passwords with libsodium's argon2id, and holds the password dialog's logic.
 * RunAction opens the store, reads and sorts the user list, and then either hands the dialog to
 * Presenter or evaluates OK at once. The window calls DialogShow and DialogClose, and DialogClose
 * switches between actions as buttons are pressed. The store is reached only through the On...
 * handlers, and a successful check keeps the user name and password in memory.
 */
#include "shell/UserPass.h"

#include <sodium.h>

#include <QCollator>
#include <QLocale>
#include <stdexcept>

#include "storage/YilKilidi.h"

namespace PasswordHash {
namespace {
void ensureSodium() {
    // Initialised once per process; if that fails, every later call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}
const QByteArray kPrefix = QByteArrayLiteral("$argon2id$");
}  // namespace

QString Make(const QString &password) {
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The INTERACTIVE limits set the cost. The result is NUL-terminated text that carries the salt
    // and the parameters.
    if (crypto_pwhash_argon2id_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool IsOurs(const QString &value) {
    ensureSodium();
    const QByteArray v = value.toLatin1();
    // The size limit leaves room for the terminating NUL that the libsodium string functions read
    // up to. A valid hash made with other limits gets 0 or 1 below and still counts as ours.
    if (!v.startsWith(kPrefix) || v.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES)) return false;
    // -1 means the text is not a valid argon2id hash at all.
    return crypto_pwhash_argon2id_str_needs_rehash(v.constData(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != -1;
}

// The form is checked before libsodium sees the text, so a plain or foreign value never verifies.
bool Verify(const QString &hash, const QString &password) {
    if (!IsOurs(hash)) return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_argon2id_str_verify(h.constData(), pw.constData(),
                                             static_cast<unsigned long long>(pw.size())) == 0;
}
}  // namespace PasswordHash

TUserPass::TUserPass(const QString &superPasswordHash) {
    SetSuperPasswordHash(superPasswordHash);
    // With the default layout values this is 12 + 63 + 8 + 12 + 25 + 12 = 132.
    FormHeight = MarginSpacing + 3 * EditHeight + 2 * LineSpacing + MarginSpacing + ButtonHeight + MarginSpacing;
}

TUserPass::~TUserPass() = default;

// Setting the same name keeps the remembered user. A new group forgets the user, the password and
// the master flag.
void TUserPass::SetDatabase(const QString &name) {
    if (name == m_database) return;
    m_database = name;
    m_username.clear();
    m_userpass.clear();
    m_userpassIsMaster = false;
}

bool TUserPass::SetSuperPasswordHash(const QString &hash) {
    const bool ok = hash.isEmpty() || PasswordHash::IsOurs(hash);
    m_superHash = ok ? hash : QString();
    return ok;
}

// Each character found in the alphabet at index pos becomes the one at (k - pos) mod 62, where k
// comes from the table by position modulo 6. Applying the same map again gives pos back. For
// example, with k = 17, index 3 goes to 14 and 14 goes back to 3.
QString TUserPass::Coder(const QString &st) {
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    static const int keys[6] = {17, 29, 41, 5, 53, 11};
    const int n = static_cast<int>(alphabet.size());
    QString out = st;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const qsizetype pos = alphabet.indexOf(out.at(i));
        // Characters outside the alphabet, such as Turkish letters or blanks, stay as they are but
        // still advance the table position.
        if (pos < 0) continue;
        const int k = keys[i % 6];
        out[i] = alphabet.at(((k - pos) % n + n) % n);
    }
    return out;
}

bool TUserPass::CheckPassword(bool showForm) { return RunAction(TPasswordActionType::pwdCheck, showForm); }
bool TUserPass::ChangePassword() { return RunAction(TPasswordActionType::pwdChange, true); }
bool TUserPass::AddOrDelUserPass() { return RunAction(TPasswordActionType::pwdAddOrDel, true); }

bool TUserPass::RunAction(TPasswordActionType action, bool showForm) {
    m_verified = false;
    bool result = false;
    // BeforeExecute may change the action through its reference before the action takes effect.
    if (BeforeExecute) BeforeExecute(*this, action);
    m_action = action;

    // Runs on both the normal and the exception path. AfterExecute gets result by reference and
    // may change what RunAction returns.
    auto finish = [this, &result] {
        CloseStore();
        if (AfterExecute) AfterExecute(*this, result);
    };
    try {
        OpenStore();
        Fields.UserList.clear();
        if (OnReadUserList) OnReadUserList(*this, Fields.UserList);
        // Names are sorted by Turkish rules without regard to case.
        QCollator collator{QLocale(QLocale::Turkish, QLocale::Turkey)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(Fields.UserList.begin(), Fields.UserList.end(), collator);

        bool show = true;
        // With no users there is nothing to check against. A check passes without the dialog,
        // add-or-delete goes straight to adding, and a change ends with false without showing
        // anything.
        if (Fields.UserList.isEmpty()) {
            if (m_action == TPasswordActionType::pwdAddOrDel) m_action = TPasswordActionType::pwdAddEdit;
            if (m_action == TPasswordActionType::pwdCheck) {
                if (AfterCheckPass) AfterCheckPass(*this);
                result = true;
            }
            show = m_action == TPasswordActionType::pwdAddEdit;
        }
        if (show) {
            // Without a form, OK is evaluated on the fields as they already stand, because
            // DialogShow does not run first to reset them.
            if (showForm) {
                result = Presenter ? Presenter(*this) : false;
            } else {
                TPassButton button = TPassButton::Ok;
                result = DialogClose(button);
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

void TUserPass::DialogShow() {
    Fields.CurPass.clear();
    Fields.NewPass.clear();
    // Prefills the remembered user, or else the first name of the sorted list.
    Fields.UserName = !m_username.isEmpty()       ? m_username
                      : Fields.UserList.isEmpty() ? QString()
                                                  : Fields.UserList.first();
    // No current password can be asked for while the store has no users.
    Fields.CurPassEnabled = !Fields.UserList.isEmpty();
    Fields.NewPassVisible = m_action != TPasswordActionType::pwdCheck;
    Fields.NewPassEnabled = m_action == TPasswordActionType::pwdChange || m_action == TPasswordActionType::pwdAddEdit;
    Fields.DeleteVisible = false;
}

TUserPass::Proof TUserPass::verifyCurrent(const QString &user, const QString &password) {
    if (password.isEmpty()) return Proof::None;
    // The master password is tried first and is accepted whatever user name is given.
    if (!m_superHash.isEmpty() && PasswordHash::Verify(m_superHash, password)) return Proof::Master;
    if (OnCheckUserPass && OnCheckUserPass(*this, user, password)) return Proof::Store;
    return Proof::None;
}

bool TUserPass::DialogClose(TPassButton &button) {
    if (button == TPassButton::Delete) {
        // The button is offered only after a verified password.
        if (!Fields.DeleteVisible) return false;
        m_action = TPasswordActionType::pwdDelete;
        button = TPassButton::Ok;
    }
    // Cancel closes the dialog with nothing done.
    if (button != TPassButton::Ok) return true;

    const QString user = Fields.UserName.trimmed();
    if (user.isEmpty()) {
        // An empty name cannot be deleted, so the action falls back to editing and the dialog
        // stays open.
        if (m_action == TPasswordActionType::pwdDelete) m_action = TPasswordActionType::pwdAddEdit;
        return false;
    }

    switch (m_action) {
    case TPasswordActionType::pwdCheck: {
        const Proof proof = verifyCurrent(user, Fields.CurPass);
        if (proof == Proof::None) return false;
        m_username = user;
        TYilKilidi::ProgramKullanicisi = user;  // named to whoever waits for a year this user holds
        m_userpass = Fields.CurPass;
        m_userpassIsMaster = proof == Proof::Master;
        if (AfterCheckPass) AfterCheckPass(*this);
        return true;
    }
    case TPasswordActionType::pwdChange: {
        const Proof proof = verifyCurrent(user, Fields.CurPass);
        if (proof == Proof::None || Fields.NewPass.isEmpty()) return false;
        // Changing another user's password leaves the remembered password alone.
        if (user == m_username) {
            m_userpass = Fields.NewPass;
            m_userpassIsMaster = false;
        }
        // Without a save handler the change fails.
        return OnSaveUserPass && OnSaveUserPass(*this, user, Fields.NewPass, TPasswordActionType::pwdChange);
    }
    case TPasswordActionType::pwdAddOrDel: {
        if (m_verified) return true;
        const Proof proof = verifyCurrent(user, Fields.CurPass);
        // The first OK only proves a password. The dialog stays open, the current password is
        // cleared and locked, and the new password field becomes available, along with Delete when
        // users exist.
        m_verified = proof != Proof::None;
        if (m_verified && user == m_username) {
            m_userpass = Fields.CurPass;
            m_userpassIsMaster = proof == Proof::Master;
        }
        Fields.CurPass.clear();
        Fields.CurPassEnabled = !m_verified;
        Fields.NewPassEnabled = m_verified;
        if (m_verified) {
            m_action = TPasswordActionType::pwdAddEdit;
            Fields.DeleteVisible = !Fields.UserList.isEmpty();
        }
        return false;
    }
    case TPasswordActionType::pwdAddEdit: {
        if (Fields.NewPass.isEmpty()) return false;
        // When the store had no users, the name being added becomes the remembered one.
        if (m_username.isEmpty()) m_username = user;
        // A remembered master password is kept rather than replaced by this user's new one.
        if (user == m_username && !m_userpassIsMaster) m_userpass = Fields.NewPass;
        if (OnSaveUserPass && !OnSaveUserPass(*this, user, Fields.NewPass, TPasswordActionType::pwdAddEdit))
            return false;
        return true;
    }
    // Set only when Delete was pressed while it was offered.
    case TPasswordActionType::pwdDelete:
        if (OnDeleteUsername && !OnDeleteUsername(*this, user)) {
            // Back to editing, so that the next OK saves rather than deletes.
            m_action = TPasswordActionType::pwdAddEdit;
            return false;
        }
        return true;
    }
    return false;
}
