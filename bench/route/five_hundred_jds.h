#pragma once

// The road the route's benchmarks measure: a JD table of 500 JDs (about
// 300 km) made from a fixed seed.

#include <cstdint>

#include "jd_table.h"

namespace tav::route::bench {

// 500 JDs on legs of 560 to 680 m, turning 12° to 24° alternately left and
// right, R 700 to 1000 m, unequal spirals of 60 to 120 m: every curve fits
// its legs and its turn. With `asPrinted`, coordinates to the millimetre and
// radii and spirals to whole metres, as a design table prints them.
[[nodiscard]] JdTable fiveHundredJds(std::uint64_t seed, bool asPrinted);

}  // namespace tav::route::bench
