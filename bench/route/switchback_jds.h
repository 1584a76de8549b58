#pragma once

// A road that keeps coming back near itself, for the 反算 figures: a
// switchback of 5,000 JDs climbing a slope in hairpins, each leg running back
// beside the one before.

#include <cstdint>

#include "jd_table.h"

namespace tav::route::bench {

// `count` JDs (BP and EP besides) at the ends of legs of 600 to 680 m that
// turn back by about 170° at each JD, each JD 60 to 90 m up the slope from
// the one before: every leg passes within 50 m of its neighbours over a few
// hundred metres at each hairpin, and within 90 m all along. Hairpins of
// R 15 to 25 m with spirals of 20 to 30 m, which fit their legs and turns.
[[nodiscard]] JdTable switchbackJds(int count, std::uint64_t seed);

}  // namespace tav::route::bench
