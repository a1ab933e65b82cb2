/*
 * Gives each caption in a list an "&" access character that no other caption in the same list
 * uses, comparing in upper case. Assign searches each caption in four passes, from ASCII word
 * starts down to any letter or digit, and escapes ampersands already in the caption. Letter reads
 * back the character that Assign marked.
 */
#include "shell/Mnemonics.h"

#include <QSet>

namespace Mnemonics {

namespace {
bool wordStart(const QString &s, int i) { return i == 0 || !s.at(i - 1).isLetterOrNumber(); }
bool ascii(QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }
}  // namespace

QStringList Assign(const QStringList &captions) {
    QSet<QChar> used;
    QStringList out;
    for (const QString &caption : captions) {
        int pick = -1;
        // Word starts in ASCII, any ASCII letter, word starts, any letter.
        for (int pass = 0; pass < 4 && pick < 0; ++pass) {
            for (int i = 0; i < caption.size() && pick < 0; ++i) {
                const QChar c = caption.at(i);
                // Used characters are stored in upper case, so "a" and "A" count as the same
                // character.
                if (!c.isLetterOrNumber() || used.contains(c.toUpper())) continue;
                const bool asciiPass = pass == 0 || pass == 1;
                const bool startPass = pass == 0 || pass == 2;
                if (asciiPass && !ascii(c)) continue;
                if (startPass && !wordStart(caption, i)) continue;
                pick = i;
            }
        }
        QString text = caption;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (pick >= 0) {
            used.insert(caption.at(pick).toUpper());
            // Positions before the pick moved by one for each doubled "&".
            const int shift = caption.left(pick).count(QLatin1Char('&'));
            // Example: for "Q&A" with Q already taken, the pick is the A at index 2. The text
            // becomes "Q&&A", and one "&" lies before the pick, so the marker goes in at index 3,
            // giving "Q&&&A".
            text.insert(pick + shift, QLatin1Char('&'));
        }
        out << text;
    }
    return out;
}

QChar Letter(const QString &caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        // A doubled "&" is a literal ampersand and is stepped over, so "Q&&&A" yields A. A lone
        // "&" at the very end has no following character and is ignored.
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return QChar();
}

}  // namespace Mnemonics
