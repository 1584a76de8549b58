#pragma once

// Chainages written in kilometre form as Chinese drawings write them: K,
// the whole kilometres, "+" and the metres past them (K3+217.403). A
// chainage before K0 has a minus in place of the "+" and its metres before
// the kilometre: K0-050 is 50 m before K0+000, K1-075.932 is -1075.932 m.
// One layout for every table, file, name, box and label of the route and
// for the K-form names of the single curve's files; the single curve's
// stake table keeps its own chainage text (-1+980 for -20). Read back by
// readKilometreChainage (design_text.h).

#include <string>

namespace tav {

// The chainage `units` / 10^decimals metres (decimals 0 to 6), given in
// whole units of its last decimal so that the caller's rounding decides
// once and the kilometre and the metres cannot disagree: 3217403 with 3
// decimals is K3+217.403, -50 with 0 is K0-050.
void appendKilometreUnits(std::string& out, long long units, int decimals);

// The chainage rounded to `decimals` decimals (0 to 6), halfway away from
// zero: 3600 with 0 is K3+600, -1075.932 with 3 is K1-075.932. A chainage no
// road has, too large for its units to be counted exactly, keeps all its
// kilometre digits and its metres as the double gives them; one that is no
// number is "?".
void appendKilometreForm(std::string& out, double chainage, int decimals);
[[nodiscard]] std::string kilometreForm(double chainage, int decimals);

}  // namespace tav
