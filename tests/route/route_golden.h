#pragma once

// The golden files of the route's tables and files (tests/route/golden):
// one per whole table or file format.

#include <string>

namespace tav::route::testing {

// Compares a whole table or file with its golden copy under
// tests/route/golden; with TAVRELOV_UPDATE_GOLDEN=1 in the environment,
// writes the golden copy instead.
void expectGolden(const std::string& name, const std::string& actual);

}  // namespace tav::route::testing
