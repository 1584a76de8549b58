#pragma once

// The check the route fuzz targets share: a road read from a file, staked at
// a coarse interval, gives a stake table a surveyor can use.

#include <string>

#include "alignment.h"

namespace tav::fuzz {

// Longer roads are read and computed but not staked: their stake tables only
// take time, not new paths.
inline constexpr double kLongestStakedRoad = 50'000;

// Empty when the stakes every 50 m (20 m on spirals and arcs), with side
// stakes 5 m to each side, run in order from the road's start to its end,
// BP and EP among them, every stake with finite coordinates and its one pair
// of side stakes; otherwise what is wrong. The alignment must have been read
// or computed without errors. A road longer than kLongestStakedRoad is not
// staked.
std::string coarseStakeProblem(const route::Alignment& alignment);

// Writes what does not hold to standard error and aborts, so that libFuzzer
// keeps the input.
[[noreturn]] void violated(const char* target, const std::string& what);

}  // namespace tav::fuzz
