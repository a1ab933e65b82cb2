#pragma once
// "Ücret Pusulası" of the main window: the payslips of a confirmed selection
// for the processing month, all in one PDF the clerk names, then opened.
#include <QString>
#include <functional>

#include "shell/ui/ShellHooks.h"

class QWidget;
class TEdbModule;

// Asks for the file with `dosyaSec` (a save dialog; empty: cancelled) and
// writes it; false when nothing was written (said to the clerk unless
// cancelled). `yazilan` gets the file written.
bool UcretPusulasiYazdir(QWidget *parent, TEdbModule &module, const TListeSinirlari &secim,
                         const std::function<QString(QWidget *, const QString &)> &dosyaSec,
                         QString *yazilan = nullptr);
