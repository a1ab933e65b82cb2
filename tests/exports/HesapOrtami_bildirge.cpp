// The engine tests' calculation fixture, built into this program too so that
// the declarations read ledgers of a real run.
#include "../engine/HesapOrtami.cpp"  // NOLINT(bugprone-suspicious-include)
