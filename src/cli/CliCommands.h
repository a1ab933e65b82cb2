#pragma once
// The commands of velkora-cli.
#include <QStringList>
#include <QTextStream>

// Runs one command line (without the program name); returns the exit status:
// 0 success, 2 usage error, 1 any other failure. Messages go to err; in
// gives what a command reads (the master password).
int RunCli(const QStringList &args, QTextStream &in, QTextStream &out, QTextStream &err);
