#pragma once
// velkora-cli log and undo: the run log of the open year, and the undo of
// its last permanent run.
#include <QTextStream>

#include "cli/CliArgs.h"
#include "storage/EdbModule.h"

// Runs "log" or "undo" (a.Command). A refused undo throws CliFailure with
// the reason.
void CliGunluk(const TCliArgs &a, TEdbModule &module, QTextStream &out);
