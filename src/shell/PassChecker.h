#pragma once
// TUserPass answered from a settings file: one section per user group, one
// "name=hash" line per user. Passwords are stored only as argon2id hashes;
// a value that is not such a hash never lets anybody in.
#include <memory>

#include "shell/UserPass.h"

class TPassStore;

class TPassChecker : public TUserPass {
public:
    explicit TPassChecker(const QString &superPasswordHash = QString());
    ~TPassChecker() override;

    QString FileName;

    // Value read for a user without a line; never a valid hash.
    static const QString MissingUserText;

protected:
    void OpenStore() override;
    void CloseStore() override;

private:
    void readUserList(QStringList &users);
    bool checkUserPass(const QString &user, const QString &password);
    bool saveUserPass(const QString &user, const QString &password);
    bool deleteUsername(const QString &user);

    std::unique_ptr<TPassStore> m_store;
};

// False when the file exists but cannot be read (a missing file holds no users).
bool PasswordFileReadable(const QString &fileName);

// The master password lives as a hash under "SuperPassword" in section
// "Program" of the program settings file; without it there is none.
QString ReadSuperPasswordHash(const QString &iniFile);
// Stores the hash of `password`, or removes the key for an empty password;
// every other line of the file stays as it was.
bool WriteSuperPassword(const QString &iniFile, const QString &password);
