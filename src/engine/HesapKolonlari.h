#pragma once
// Column positions of the ledger and person tables, in table order, so that
// the calculation addresses columns by a constant instead of by name. Made
// from the storage's column lists; the run still checks them against the
// database before it starts.
#include "storage/DefterKolonlari.h"

#define VELKORA_KOLON_SABITI(name, type) name,
#define VELKORA_KOLON_ADI(name, type) #name,

// Defter / xDefter
namespace Df {
enum Kolon : int { VELKORA_DEFTER_KOLONLARI(VELKORA_KOLON_SABITI) Sayisi };
inline constexpr const char *Adlar[Sayisi] = {VELKORA_DEFTER_KOLONLARI(VELKORA_KOLON_ADI)};
}  // namespace Df

// Person
namespace Pr {
enum Kolon : int { VELKORA_PERSON_KOLONLARI(VELKORA_KOLON_SABITI) Sayisi };
inline constexpr const char *Adlar[Sayisi] = {VELKORA_PERSON_KOLONLARI(VELKORA_KOLON_ADI)};
}  // namespace Pr

#undef VELKORA_KOLON_SABITI
#undef VELKORA_KOLON_ADI
