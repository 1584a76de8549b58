#pragma once

// The design's superelevation and widening placed on the route: each row
// of the 超高加宽表 on its JD's curve, each row by chainage at its
// continuous station; and the checks of both, each on its row. Errors:
// a row naming no curve, a transition running past its room (the entry
// ones begin no earlier than the curve behind ends, HZ or the route's
// start; the exit ones end no later than the next curve begins), two
// curves' transitions overlapping, chainages off the route or out of
// order. Warnings: superelevation falling toward the outside of the turn,
// widening on the outside, and each curve's 超高渐变率 as 1/p.

#include <vector>

#include "cross_section.h"
#include "jd_route.h"
#include "route_problem.h"
#include "stationing.h"
#include "superelevation_table.h"

namespace tav::route {

struct PlacedSuperelevation {
    std::vector<CurveSuperelevation> curves;  // in road order
    std::vector<int> curveRows;               // each curve's JD: its index into JdTable::rows
    std::vector<SlopeWidthStation> stations;  // in station order
    std::vector<RouteProblem> problems;       // in row order
};

// `jdTable` is null and `curves` empty for a road given by its elements;
// `normal` is the normal section the slopes turn from.
[[nodiscard]] PlacedSuperelevation placeSuperelevation(const SuperelevationTable& table, const JdTable* jdTable,
                                                       const std::vector<JdCurve>& curves,
                                                       const CrossSection& normal, const StationMap& map);

}  // namespace tav::route
