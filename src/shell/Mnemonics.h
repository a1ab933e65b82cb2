#pragma once
// Alt-key access for captions: one "&" letter (or digit) per caption,
// unique within its menu. Characters every keyboard has (ASCII) come first,
// and the first ones of words before the others.
#include <QString>
#include <QStringList>

namespace Mnemonics {

// The captions with an "&" before their access letter; a caption whose
// letters are all taken keeps none. An "&" already in a caption is doubled.
QStringList Assign(const QStringList &captions);
// The access letter of a caption as Assign writes it (upper case); null when none.
QChar Letter(const QString &caption);

}  // namespace Mnemonics
