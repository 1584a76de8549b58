/*
 * Stakes a road at fixed coarse intervals and names the first broken property of the resulting
 * table; an empty string means no problem was found. Control goes from cheap checks on the station
 * range, through a bound on the stake count, to building the table and walking it once. A separate
 * reporter prints such a sentence and ends the process.
 */
#include "stake_checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "route_stakes.h"
#include "stationing.h"

namespace tav::fuzz {

using namespace tav::route;

std::string coarseStakeProblem(const Alignment& alignment)
{
    const double start = startStation(alignment);
    const double end = endStation(alignment);
    if (!std::isfinite(start) || !std::isfinite(end) || end < start) return "a road that ends before it starts";
    if (end - start > kLongestStakedRoad) return {};
    StakeRequest request;
    request.interval = 50;
    request.curveInterval = 20;
    request.offsets = {SideOffsets{5, 5}};
    // The bound is tested before routeStakes runs, so a road with too many stakes is reported
    // without building its table.
    if (regularStakeBound(alignment, request) > mostRegularStakes) return "a short road with too many stakes";
    const StationMap map = stationMap(alignment);
    const std::vector<RouteStake> stakes = routeStakes(alignment, map, request);
    if (stakes.size() < 2) return "a stake table without BP and EP";
    if (stakes.front().station != start) return "the stake table does not start at the road's start";
    if (stakes.back().station != end) return "the stake table does not end at the road's end";
    bool hasBp = false;
    bool hasEp = false;
    double previous = start;
    for (const RouteStake& stake : stakes) {
        // The range test is negated so that a NaN station fails it too. Two stakes at the same
        // station pass.
        if (!(stake.station >= previous && stake.station <= end)) {
            return "a stake out of order or off the road at station " + std::to_string(stake.station);
        }
        previous = stake.station;
        if (!std::isfinite(stake.point.x) || !std::isfinite(stake.point.y) || !std::isfinite(stake.azimuth)) {
            return "a stake without finite coordinates at station " + std::to_string(stake.station);
        }
        // The request holds one SideOffsets entry, hence one pair for each stake.
        if (stake.sides.size() != 1) return "a stake without its one pair of side stakes";
        hasBp = hasBp || (stake.kind == StakeKind::Key && stake.key == KeyPointKind::BP);
        hasEp = hasEp || (stake.kind == StakeKind::Key && stake.key == KeyPointKind::EP);
    }
    if (!hasBp || !hasEp) return "a stake table without BP or EP";
    return {};
}

void violated(const char* target, const std::string& what)
{
    std::fprintf(stderr, "\n==== %s: %s\n", target, what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace tav::fuzz
