#pragma once
class QApplication;
// Start-up of the GUI program; returns the exit code.
int RunProgram(QApplication &app);
