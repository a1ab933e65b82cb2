#pragma once
// The main window's declaration commands: the premium document window, and
// the windows and files that take the selection.
#include <QString>

#include "shell/ui/ShellHooks.h"

class QWidget;

// The premium document window of the stored selection.
void PrimBelgesiGoster(QWidget *parent);
// "BESUyelikBildirimi1", "UcretTahDisketi1" and "UcretPuantajDosyasi";
// false for any other command.
bool BildirgeKomutu(QWidget *parent, const QString &command, const TListeSinirlari &secim);
