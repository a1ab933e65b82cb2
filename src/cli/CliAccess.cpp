/*
 * Guards the command-line tool: a login against the password file, a change of the master
 * password, and storage of the tool's own trial selection. The password and settings paths come
 * from the program directory and name. RequireLogin and ChangeMasterPassword both consume lines of
 * standard input in a fixed order: the login lines first, then any password lines. The trial
 * selection is kept as six numbers under a key per year database in the tool's own ini file.
 */
#include "cli/CliAccess.h"

#include <QSettings>

#include "cli/CliArgs.h"
#include "components/Globals.h"
#include "components/Turler.h"
#include "shell/PassChecker.h"

namespace {
QString passwordFile() { return Globals::ProgDir + Globals::ProgName + QStringLiteral(".pwd"); }
QString settingsFile() { return Globals::ProgDir + Globals::ProgName + QStringLiteral(".ini"); }

// A null string when the input has ended, so that a missing line is never
// taken for an empty one.
QString nextLine(QTextStream &in) { return in.atEnd() ? QString() : in.readLine(); }

// Whether the password file names any user; an unreadable file is an error,
// never "no users".
bool usersExist(TPassChecker &checker) {
    // The check runs with empty user fields, and its result is negated: an empty login that passes
    // is taken to mean no users.
    checker.Fields = TUserPassFields();
    try {
        return !checker.CheckPassword(false);
    } catch (const std::exception &) {
        throw CliFailure(QStringLiteral("Şifre dosyası okunamadı: %1").arg(passwordFile()));
    }
}

void login(TPassChecker &checker, QTextStream &in) {
    // Environment variables take precedence. Input lines are read only for the missing values, so
    // with just VELKORA_USER set, the first line is the password.
    QString user = qEnvironmentVariable("VELKORA_USER");
    QString password = qEnvironmentVariable("VELKORA_PASSWORD");
    if (user.isEmpty()) user = nextLine(in);
    if (password.isEmpty()) password = nextLine(in);
    // An empty password, or a user name that is blank after trimming, is rejected. A null line
    // from ended input counts as empty too.
    if (user.trimmed().isEmpty() || password.isEmpty())
        throw CliFailure(
            QStringLiteral("Kullanıcı girişi gerekli: kullanıcı adı ve şifre VELKORA_USER ve "
                           "VELKORA_PASSWORD ortam değişkenlerinden ya da standart girdinin ilk iki "
                           "satırından okunur"));
    // The fields are reset so that nothing from usersExist carries into this check.
    checker.Fields = TUserPassFields();
    checker.Fields.UserName = user;
    checker.Fields.CurPass = password;
    bool ok = false;
    try {
        ok = checker.CheckPassword(false);
    } catch (const std::exception &) {
        throw CliFailure(QStringLiteral("Şifre dosyası okunamadı: %1").arg(passwordFile()));
    }
    if (!ok) throw CliFailure(QStringLiteral("Kullanıcı adı ya da şifre yanlış: %1").arg(user.trimmed()));
}

QString trialKey(const QString &yearDatabase) { return QStringLiteral("DenemeSecimi/") + yearDatabase; }
}  // namespace

void RequireLogin(QTextStream &in) {
    // usersExist runs before login, so standard input is read only when users exist. The checker
    // is given the stored master-password hash.
    TPassChecker checker(ReadSuperPasswordHash(settingsFile()));
    checker.FileName = passwordFile();
    if (usersExist(checker)) login(checker, in);
}

QString ChangeMasterPassword(QTextStream &in) {
    const QString ini = settingsFile();
    const QString current = ReadSuperPasswordHash(ini);
    // With a master password set, line one must be that password, verified against the stored
    // hash.
    if (!current.isEmpty()) {
        const QString typed = nextLine(in);
        if (typed.isNull())
            throw CliFailure(
                QStringLiteral("Geçerli ana şifre gerekli: standart girdinin ilk satırı geçerli ana "
                               "şifre, ikinci satırı yeni ana şifre olmalı"));
        if (!PasswordHash::Verify(current, typed)) throw CliFailure(QStringLiteral("Geçerli ana şifre yanlış"));
    } else {
        // Without a master password, a new one would open every account:
        // when users exist, only one of them may set it.
        TPassChecker checker;
        checker.FileName = passwordFile();
        if (usersExist(checker)) login(checker, in);
    }
    // This reads the line after any consumed ones. With a master password it is line two; with
    // users, no master password and no environment login, it is line three.
    const QString password = nextLine(in);
    // isNull separates ended input from an empty line; an empty line is passed on to
    // WriteSuperPassword.
    if (password.isNull())
        throw CliFailure(QStringLiteral("Yeni ana şifre standart girdiden okunamadı (boş satır ana şifreyi kaldırır)"));
    if (!WriteSuperPassword(ini, password)) throw CliFailure(QStringLiteral("%1 dosyası yazılamadı").arg(ini));
    return password;
}

namespace CliTrialSelection {
QString FileName() { return Globals::ProgDir + QStringLiteral("velkora-cli.ini"); }

void Save(const QString &yearDatabase, const TListeSinirlari &s) {
    QSettings ini(FileName(), QSettings::IniFormat);
    // The positions are first, last, index, payroll kind, post type and insurance type; Load reads
    // them back in the same order. ListeTipi is not stored.
    ini.setValue(trialKey(yearDatabase), QStringList{QString::number(s.IlkKayitNo), QString::number(s.SonKayitNo),
                                                     QString::number(s.IndexNo), QString::number(s.IslemTipi),
                                                     QString::number(s.KadroTipi), QString::number(s.SigortaTipi)});
    // sync writes the file now, so that status() reports a failed write.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw CliFailure(QStringLiteral("Deneme seçimi %1 dosyasına yazılamadı").arg(FileName()));
}

std::optional<TListeSinirlari> Load(const QString &yearDatabase) {
    QSettings ini(FileName(), QSettings::IniFormat);
    const QStringList v = ini.value(trialKey(yearDatabase)).toStringList();
    // A missing key gives an empty list, and any count other than six is treated as no saved
    // selection.
    if (v.size() != 6) return std::nullopt;
    int n[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = v[i].toInt(&ok);
        if (!ok || n[i] < 0) return std::nullopt;
    }
    // Upper bounds are checked before the numbers are cast into the enums. IndexNo may be at most
    // 3.
    if (n[3] > IslemTipiEkOdeme || n[4] > KadroTipiHepsi || n[5] > SigortaTipiHepsi || n[2] > 3) return std::nullopt;
    TListeSinirlari s;
    s.IlkKayitNo = n[0];
    s.SonKayitNo = n[1];
    s.IndexNo = n[2];
    // Whatever was saved, a loaded selection is always marked as a trial list.
    s.ListeTipi = ListeTipiDeneme;
    s.IslemTipi = static_cast<TIslemTipi>(n[3]);
    s.KadroTipi = static_cast<TKadroTipi>(n[4]);
    s.SigortaTipi = static_cast<TSigortaTipi>(n[5]);
    return s;
}
}  // namespace CliTrialSelection
