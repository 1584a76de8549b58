#pragma once

// The stake table of a route (逐桩坐标表) over the whole road or a stretch:
// stakes at whole multiples of the interval in the displayed chainage
// (整桩号), or every interval from the stretch's start (整桩距); every key
// point and 断链 point inserted in order; extra chainages; side stakes at one
// or more pairs of offsets.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alignment.h"
#include "cross_section.h"
#include "stationing.h"

namespace tav::route {

struct SideOffsets {
    double left = 0;   // distance to the left, positive
    double right = 0;  // distance to the right, positive
};

struct StakeRequest {
    std::optional<double> fromStation;  // continuous; the route's start when empty
    std::optional<double> toStation;    // continuous; the route's end when empty
    double interval = 20;               // on straights (and everywhere when curveInterval is empty)
    std::optional<double> curveInterval;// on spirals and arcs
    bool fromStretchStart = false;      // 整桩距 instead of 整桩号
    std::vector<double> extraStations;  // continuous
    std::vector<SideOffsets> offsets;
    // The superelevation's critical stations, inserted and named.
    std::vector<SectionPoint> sectionPoints;
    // Pairs at an edge of the cross-section by name, one entry per pair of
    // `offsets` (or none): their distances are asked of `section` at each
    // stake (widened on curves); the pair's own only where there is none.
    std::vector<std::optional<SectionEdge>> offsetEdges;
    const CrossSection* section = nullptr;
};

// Section: a critical station of a curve's superelevation (sectionPoint).
enum class StakeKind { Regular, Key, Equation, Extra, Section };

struct SideStake {
    PlanPoint left;
    PlanPoint right;
};

struct RouteStake {
    StakeKind kind = StakeKind::Regular;
    KeyPointKind key = KeyPointKind::BP;  // for Key
    double station = 0;                   // continuous
    Chainage chainage;                    // displayed (the ahead one at an equation)
    std::optional<Chainage> backChainage; // the back chainage at an equation point
    PlanPoint point;
    double azimuth = 0;
    std::vector<SideStake> sides;         // one per requested offset pair
    std::vector<SideOffsets> sideOffsets; // the distances each pair was set out at, this stake's
    SectionPointKind sectionPoint = SectionPointKind::Start;  // for Section
    int element = -1;
    int jd = -1;
};

// The most regular stakes (整桩号 or 整桩距) the request can give, before key
// points and extra chainages are added. A table beyond mostRegularStakes (an
// interval of a millimetre over a long road) would not fit in memory:
// routeStakes gives nothing for it, and a caller checks this first to tell
// the user.
inline constexpr double mostRegularStakes = 20'000'000;
[[nodiscard]] double regularStakeBound(const Alignment& alignment, const StakeRequest& request);

// A place of the table before its point is worked out: where a stake goes
// and what it is. Its point, tangent and side stakes owe nothing to the
// places before it, so a long table's points can be worked out apart.
struct StakePlace {
    StakeKind kind = StakeKind::Regular;
    KeyPointKind key = KeyPointKind::BP;  // for Key
    double station = 0;                   // continuous
    Chainage chainage;                    // displayed (the ahead one at an equation)
    std::optional<Chainage> backChainage; // the back chainage at an equation point
    int jd = -1;                          // for Key: the JD it belongs to, where the alignment says
    SectionPointKind sectionPoint = SectionPointKind::Start;  // for Section
};

// The places of forEachRouteStake's stakes, in its order and pieces.
void forEachStakePlace(const Alignment& alignment, const StationMap& map, const StakeRequest& request,
                       const std::function<void(const StakePlace&)>& take, std::size_t stakesPerPiece = 65536);
// The stake at a place, into `stake` (its side stakes' storage reused);
// false where no element holds the place, which the table leaves out.
bool setOutStake(const Alignment& alignment, const StakeRequest& request, const StakePlace& place, RouteStake& stake);

// The same stakes, in the same order, handed one at a time to `take`: the
// stretch is made piece by piece, each of about `stakesPerPiece` regular
// stakes, so a whole road at a millimetre is set out in bounded memory.
void forEachRouteStake(const Alignment& alignment, const StationMap& map, const StakeRequest& request,
                       const std::function<void(const RouteStake&)>& take, std::size_t stakesPerPiece = 65536);

[[nodiscard]] std::vector<RouteStake> routeStakes(const Alignment& alignment, const StationMap& map,
                                                  const StakeRequest& request);

}  // namespace tav::route
