/*
 * Answers the password dialog's store handlers from a sectioned text file, with one section per
 * user group and one line per user, keyed by the possibly coded user name. TPassStore holds the
 * whole file in memory, edits its lines in place and rewrites everything on Save. TPassChecker
 * opens a fresh store for each dialog run in OpenStore and drops it in CloseStore; every handler
 * fails while no store is open. The free functions use a short-lived store of their own to read
 * and write the master password hash in the program settings file.
 */
#include "shell/PassChecker.h"

#include <QFile>
#include <QStringDecoder>
#include <stdexcept>

#include "components/FileModes.h"
#include "components/LibDovrik.h"
#include "components/OzelDosya.h"

// A sectioned key=value text kept line by line, so that a rewrite leaves
// comments and foreign lines as they were. Section and key names compare
// without regard to Turkish letter case, as the settings files always have.
class TPassStore {
public:
    bool Load(const QString &fileName) {
        m_fileName = fileName;
        m_sections.clear();
        QFile f(fileName);
        // A missing file loads as an empty store and counts as success; only an existing file that
        // cannot be opened fails.
        if (!f.exists()) return true;
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes);
        // Bytes that are not valid UTF-8 are read again through the ANSI conversion.
        if (utf8.hasError()) text = LibDovrik::AnsiMetin(bytes);
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lines = text.split('\n');
        // Drops the empty piece that split leaves after a final line break, so that a rewrite does
        // not gain a blank line.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        Section *current = nullptr;
        for (const QString &line : lines) {
            if (line.startsWith('[')) {
                const qsizetype close = line.indexOf(']');
                // A header without "]" takes the rest of the line as its name. A repeated header
                // finds the first section again, so the lines of both are merged there.
                current = &section(line.mid(1, close < 0 ? -1 : close - 1), true);
                continue;
            }
            // Non-blank lines before any header go into a section with an empty name.
            if (!current) {
                if (line.trimmed().isEmpty()) continue;
                current = &section(QString(), true);
            }
            current->Lines << line;
        }
        return true;
    }

    bool Save() const {
        QString text;
        for (const Section &s : m_sections) {
            // Always written back with CRLF line ends and as UTF-8, whatever encoding the file was
            // read in.
            text += '[' + s.Name + "]\r\n";
            for (const QString &l : s.Lines) text += l + "\r\n";
        }
        OzelDosya f(m_fileName);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(text.toUtf8());
        // A rewrite keeps the mode of the file it replaces: hashes are the owner's only.
        return f.commit() && FileModes::OwnerOnly(m_fileName);
    }

    QStringList Keys(const QString &sectionName) const {
        QStringList out;
        const Section *s = find(sectionName);
        if (!s) return out;
        for (const QString &line : s->Lines) {
            const QString key = keyOf(line);
            if (key.isEmpty()) continue;
            bool seen = false;
            // Keys are listed in order of first appearance; a later line whose key differs only in
            // case is not listed again.
            for (const QString &k : out) seen = seen || same(k, key);
            if (!seen) out << key;
        }
        return out;
    }

    QString Read(const QString &sectionName, const QString &key, const QString &def) const {
        const Section *s = find(sectionName);
        if (!s) return def;
        // The first matching line wins. Its value is trimmed, and one pair of surrounding double
        // quotes is removed.
        for (const QString &line : s->Lines)
            if (same(keyOf(line), key)) return unquote(line.mid(line.indexOf('=') + 1).trimmed());
        return def;
    }

    void Write(const QString &sectionName, const QString &key, const QString &value) {
        Section &s = section(sectionName, true);
        // Only the first matching line is replaced, rewritten as plain key=value. The section is
        // created when it is missing.
        for (QString &line : s.Lines)
            if (same(keyOf(line), key)) {
                line = key + '=' + value;
                return;
            }
        // Keep a blank line that ends the section after the new one.
        qsizetype at = s.Lines.size();
        while (at > 0 && s.Lines.at(at - 1).trimmed().isEmpty()) --at;
        s.Lines.insert(at, key + '=' + value);
    }

    void Delete(const QString &sectionName, const QString &key) {
        Section *s = find(sectionName);
        if (!s) return;
        // Removes every line with this key, not only the first.
        s->Lines.removeIf([&](const QString &line) { return same(keyOf(line), key); });
    }

private:
    struct Section {
        QString Name;
        QStringList Lines;
    };

    // An empty left side never matches, so comment lines and lines without a key, whose keyOf is
    // empty, never equal any key.
    static bool same(const QString &a, const QString &b) {
        return !a.isEmpty() && LibDovrik::KucukHarfMetin(a) == LibDovrik::KucukHarfMetin(b);
    }
    static QString keyOf(const QString &line) {
        const QString t = line.trimmed();
        // A line whose first non-blank character is ";" is a comment and has no key.
        if (t.startsWith(';')) return QString();
        const qsizetype eq = line.indexOf('=');
        return eq < 0 ? QString() : line.left(eq).trimmed();
    }
    static QString unquote(const QString &v) {
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) return v.mid(1, v.size() - 2);
        return v;
    }
    const Section *find(const QString &name) const {
        // An empty name finds only the section whose name is empty; any other name also matches
        // without regard to case.
        for (const Section &s : m_sections)
            if (s.Name == name || (!name.isEmpty() && same(s.Name, name))) return &s;
        return nullptr;
    }
    Section *find(const QString &name) {
        return const_cast<Section *>(static_cast<const TPassStore *>(this)->find(name));
    }
    Section &section(const QString &name, bool create) {
        if (Section *s = find(name)) return *s;
        Q_ASSERT(create);
        m_sections.append(Section{name, {}});
        return m_sections.last();
    }

    QString m_fileName;
    QList<Section> m_sections;
};

// This text is not an argon2id hash, so Verify rejects it and an unknown user never passes.
const QString TPassChecker::MissingUserText = QStringLiteral("!*!");

namespace {
// A user name must stay one settings key.
bool validUserKey(const QString &key) {
    // A leading "[" or ";" would read back as a header or a comment, and an "=" would split the
    // key.
    if (key.isEmpty() || key.startsWith('[') || key.startsWith(';') || key.contains('=')) return false;
    // Control characters include line breaks, which would cut the line in two.
    for (QChar c : key)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}
}  // namespace

// Binds the base class handlers to this object's store. The lambdas capture this, so the handlers
// belong to this object.
TPassChecker::TPassChecker(const QString &superPasswordHash) : TUserPass(superPasswordHash) {
    OnReadUserList = [this](TUserPass &, QStringList &users) { readUserList(users); };
    OnCheckUserPass = [this](TUserPass &, const QString &u, const QString &p) { return checkUserPass(u, p); };
    OnDeleteUsername = [this](TUserPass &, const QString &u) { return deleteUsername(u); };
    OnSaveUserPass = [this](TUserPass &, const QString &u, const QString &p, TPasswordActionType) {
        return saveUserPass(u, p);
    };
}

TPassChecker::~TPassChecker() = default;

void TPassChecker::OpenStore() {
    m_store = std::make_unique<TPassStore>();
    // A store that exists but cannot be read must not pass for an empty one,
    // which would let everybody in.
    if (!m_store->Load(FileName)) {
        m_store.reset();
        throw std::runtime_error("the password file cannot be read");
    }
}

void TPassChecker::CloseStore() { m_store.reset(); }

void TPassChecker::readUserList(QStringList &users) {
    if (!m_store) return;
    // Coder is its own inverse, so applying it to a coded key gives back the plain name.
    for (const QString &key : m_store->Keys(GetStr(Database()))) users << (Encrypted ? Coder(key) : key);
}

bool TPassChecker::checkUserPass(const QString &user, const QString &password) {
    if (!m_store) return false;
    // A user without a line reads as MissingUserText, which fails verification.
    const QString stored = m_store->Read(GetStr(Database()), GetStr(user), MissingUserText);
    return PasswordHash::Verify(stored, password);
}

bool TPassChecker::saveUserPass(const QString &user, const QString &password) {
    // The name is trimmed before coding, so surrounding blanks never reach the file.
    const QString key = GetStr(user.trimmed());
    if (!m_store || !validUserKey(key) || password.isEmpty()) return false;
    // PasswordHash::Make throws when libsodium cannot start or memory runs out, and that becomes a
    // failed save. The action type passed by the dialog is not used here.
    try {
        m_store->Write(GetStr(Database()), key, PasswordHash::Make(password));
        return m_store->Save();
    } catch (const std::exception &) {
        return false;
    }
}

bool TPassChecker::deleteUsername(const QString &user) {
    if (!m_store) return false;
    // The file is rewritten even when no line matched.
    m_store->Delete(GetStr(Database()), GetStr(user.trimmed()));
    return m_store->Save();
}

bool PasswordFileReadable(const QString &fileName) {
    TPassStore store;
    return store.Load(fileName);
}

QString ReadSuperPasswordHash(const QString &iniFile) {
    TPassStore ini;
    if (!ini.Load(iniFile)) return QString();
    const QString value = ini.Read(QStringLiteral("Program"), QStringLiteral("SuperPassword"), QString());
    // A missing file, a missing key and a value that is not one of our hashes all give an empty
    // string, meaning there is no master password.
    return PasswordHash::IsOurs(value) ? value : QString();
}

bool WriteSuperPassword(const QString &iniFile, const QString &password) {
    TPassStore ini;
    if (!ini.Load(iniFile)) return false;
    // Only the "Program" section's key changes in memory before the whole file is written again.
    // Read removes the quotes when the value is read back.
    if (password.isEmpty())
        ini.Delete(QStringLiteral("Program"), QStringLiteral("SuperPassword"));
    else  // quoted: the hash holds commas that some settings readers split at
        ini.Write(QStringLiteral("Program"), QStringLiteral("SuperPassword"), '"' + PasswordHash::Make(password) + '"');
    return ini.Save();
}
