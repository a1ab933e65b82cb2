#pragma once
class QApplication;
class QCoreApplication;
class QTranslator;
// Loads Qt's own Turkish texts (standard buttons, the file dialog) into the
// application; null when the translation files are not installed. The
// translator belongs to the application.
QTranslator *InstallQtTranslation(QCoreApplication &app);
// Program-wide settings before any window exists: formatting defaults, the
// processing date, the application's name and Qt's Turkish texts.
void StartProgram(QApplication &app);
// Start-up of the GUI program; returns the exit code.
int RunProgram(QApplication &app);
