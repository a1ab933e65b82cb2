#pragma once
// The selection window as the main window's commands open it.
#include <optional>

#include "shell/ui/ShellHooks.h"

// Shows "Liste Sınırlama" over the year database of the current institution
// and date; the confirmed choice, or nullopt when cancelled (or when no
// institution is open yet).
std::optional<TListeSinirlari> SecimPenceresiGoster(QWidget *parent, TSecimBaslangici baslangic);
