#pragma once
// The drop of a built system, table part: a change of the marks or of a
// condition leaves no valid system. No Qt: the main window's side is
// showSystemDropped (core/MainWindowDisplay.h).

namespace sitrel {

// KupongsystemFinns, EnkelraderFinns, SystemSparat, RaderISystemet and
// RaderOreducerat := 0. The stored coupons and single rows stay in memory.
void dropBuiltSystem();
// The same and ProcentPerHastGiltig := 0, as the condition editors drop it.
void dropBuiltSystemAndRowShares();

}  // namespace sitrel
