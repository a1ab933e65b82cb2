#pragma once
// Whole sections of a TValueFiles moved into and out of window controls: the
// name/value editor, a grid (one delimited row a line), a list (a check list
// when its property "CheckList" is true: name=1 / name=0), a combo box and
// the text editors. Other controls go through the file's OnReadValues and
// OnWriteValues events.
#include <QString>

#include "params/ValFiles.h"

class QObject;

// A missing section leaves the control as it is.
void ReadValues(TValueFiles &file, const QString &section, QObject *object);
void WriteValues(TValueFiles &file, const QString &section, QObject *object);
