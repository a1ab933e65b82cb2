#pragma once
// The home holds salaries, identity numbers and password hashes: its files
// are for the account that runs the program only.
#include <QString>

namespace FileModes {
// Makes every file and folder this process creates from now on readable by
// its owner only (Unix umask 077); nothing where no such mask exists.
void RestrictProcess();
// Sets a file to read/write and a folder to read/write/enter for its owner
// only; for a copy (which keeps its source's mode) or a rewritten file that
// existed before. True where the modes do not apply.
bool OwnerOnly(const QString &path);
}  // namespace FileModes
