#pragma once
// velkora-cli cash: the cash schedule's merge of the stored selection's
// totals row into the payment-order lines, without a window.
#include <QTextStream>

struct TCliArgs;
class TEdbModule;

void CmdCash(const TCliArgs &a, TEdbModule &module, QTextStream &out);
