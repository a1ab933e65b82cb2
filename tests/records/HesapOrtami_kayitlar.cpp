// The engine tests' calculation fixture, built into this program too so that
// the month totals can be checked after a real run.
#include "../engine/HesapOrtami.cpp"  // NOLINT(bugprone-suspicious-include)
