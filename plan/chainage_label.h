#pragma once

// Chainages as a plan writes them: K, whole kilometres, "+", metres.

#include <string>

namespace tav::plan {

// "K3+217.403" with three decimals, "K3+600" with none. The kilometres are
// rounded down, as the stake table writes them, so -20 m is "K-1+980"; metres
// that round up to a whole kilometre carry into it.
[[nodiscard]] std::string chainageLabel(double chainage, int decimals);

}  // namespace tav::plan
