#pragma once
// The layout of a payslip on A4 portrait: placed texts, lines and boxes in
// points, drawn by the report painter like any report page. A payslip takes
// one page; an unusually long one goes on to a second.
#include <vector>

#include "reports/RaporDizgi.h"
#include "reports/UcretPusulasi.h"

std::vector<TSayfa> PusulaSayfalari(const TUcretPusulasi &p, const TPusulaBasligi &b, IMetinOlcer &olcer);
