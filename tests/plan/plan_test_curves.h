#pragma once

// Completed calculations for the plan's tests, made by the calculate command
// from an in-memory window.

#include <cstdint>
#include <memory>

#include "curve_result.h"

namespace tav::test {

// The window's worked example with a right (1) or left (-1) turn, or none (0).
std::shared_ptr<const CurveResult> exampleResult(std::int16_t turnSign);

// The longest curve the stake rules allow (spirals of 32,760 m, R 100 km),
// staked every `stakeInterval` metres: 1 gives the largest table, about
// 131,000 stakes.
std::shared_ptr<const CurveResult> longestCurveResult(int stakeInterval);

}  // namespace tav::test
