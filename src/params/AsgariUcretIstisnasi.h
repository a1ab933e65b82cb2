#pragma once
// The minimum-wage exemption of wages (income tax and stamp tax, payrolls of
// 2022 on): the part of every wage equal to the minimum wage is free of both.
//
// Income tax: the exemption of month m is the bracket tax on the minimum
// wage's own tax base of the month (gross minimum wage less the employee's
// premium and unemployment shares at the year's rates), the minimum wage's
// base of months 1 … m−1 counting as already taxed. Stamp tax: the stamp
// tax on the gross minimum wage. For part of a month both are for the days
// worked (of SigortaGunSayisi). A person's exemptions of a month are used
// once over all payments of the month.
//
// These are published figures (4.211,33 and 250,70 for January 2026), so
// they are worked out in whole units of 10⁻⁸ and rounded once, as written,
// not with the binary residue of the payroll's own arithmetic.
#include "params/HesapAyarlari.h"

// The minimum wage's own income-tax base of a full month.
double AsgariUcretGvMatrahi(const THesapAyarlari &a);
// Income tax exempt in month `ay` (1 … 12) for `gun` days of work; a full
// month from SigortaGunSayisi days on. Rounded at YuvarlamaHanesi.
double AsgariUcretGvIstisnasi(const THesapAyarlari &a, int ay, int gun);
// Stamp tax exempt for `gun` days of work. Rounded at YuvarlamaHanesi.
double AsgariUcretDvIstisnasi(const THesapAyarlari &a, int gun);
