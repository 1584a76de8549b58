#pragma once

// Chainages as a plan writes them: the route's kilometre form
// (kilometre_form.h) to the decimals a label shows.

#include <string>

namespace tav::plan {

// "K3+217.403" with three decimals, "K3+600" with none; -20 m is "K0-020";
// metres that round up to a whole kilometre carry into it.
[[nodiscard]] std::string chainageLabel(double chainage, int decimals);

}  // namespace tav::plan
