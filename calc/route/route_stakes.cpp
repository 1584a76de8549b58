#include "route_stakes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "element_geometry.h"
#include "route_queries.h"

namespace tav::route {

namespace {

// A regular or extra stake this close to a key point or 断链 point is that
// point: the table keeps the named one.
constexpr double coincide = 0.0005;

// A whole multiple that lands this close outside a piece's end, by the
// rounding of station + shift, still belongs to it.
constexpr double multipleSlack = 1e-9;

// Which of the stakes at one place the table keeps: a named point before an
// extra chainage before a regular stake.
int rank(StakeKind kind)
{
    switch (kind) {
    case StakeKind::Key:
    case StakeKind::Equation: return 0;
    case StakeKind::Extra: return 1;
    case StakeKind::Regular: return 2;
    }
    return 2;
}

struct Candidate {
    StakeKind kind = StakeKind::Regular;
    KeyPointKind key = KeyPointKind::BP;
    double station = 0;
    Chainage chainage;
    std::optional<Chainage> backChainage;
    int jd = -1;
};

double curveIntervalOf(const StakeRequest& request, const Element& element)
{
    if (element.kind == ElementKind::Line) return request.interval;
    return request.curveInterval.value_or(request.interval);
}

// The occurrence of the back chainage at an equation point: the place of
// that point among all that show the same chainage.
Chainage chainageAt(const StationMap& map, double value, double station)
{
    const StationLookup lookup = continuousStation(map, Chainage{value, 1}, false);
    if (lookup.station) return Chainage{value, 1};
    int occurrence = 1;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < lookup.candidates.size(); ++i) {
        const double distance = std::abs(lookup.candidates[i] - station);
        if (distance < nearest) {
            nearest = distance;
            occurrence = static_cast<int>(i) + 1;
        }
    }
    return Chainage{value, occurrence};
}

// 整桩号: whole multiples of the interval in the displayed chainage, the
// interval of each element's kind, restarting from the ahead chainage after
// each equation.
void addWholeChainages(const Alignment& alignment, const StationMap& map, const StakeRequest& request, double from,
                       double to, std::vector<Candidate>& out)
{
    for (const Element& element : alignment.elements) {
        const double a = std::max(from, element.startStation);
        const double b = std::min(to, element.startStation + element.length);
        if (a > b) continue;
        const double interval = curveIntervalOf(request, element);
        if (!(interval > 0)) continue;
        for (const ChainageStretch& stretch : map.stretches) {
            const double a2 = std::max(a, stretch.startStation);
            const double b2 = std::min(b, stretch.endStation);
            if (a2 > b2) continue;
            const double firstMultiple = std::ceil((a2 + stretch.shift) / interval - multipleSlack);
            const double lastMultiple = std::floor((b2 + stretch.shift) / interval + multipleSlack);
            // A chainage no road has (a hostile file's 1e87) gives multiples
            // beyond the loop's 64-bit integer: no regular stakes there.
            if (!(std::fabs(firstMultiple) < 9.2e18 && std::fabs(lastMultiple) < 9.2e18)) continue;
            const auto first = static_cast<std::int64_t>(firstMultiple);
            const auto last = static_cast<std::int64_t>(lastMultiple);
            for (std::int64_t k = first; k <= last; ++k) {
                const double value = static_cast<double>(k) * interval;
                const double station = std::clamp(value - stretch.shift, a2, b2);
                Candidate c;
                c.kind = StakeKind::Regular;
                c.station = station;
                c.chainage = Chainage{value, displayedChainage(map, station).occurrence};
                out.push_back(c);
            }
        }
    }
}

// 整桩距: every interval along the road from the stretch's start, one
// interval throughout; across an equation the spacing on the ground goes on.
void addEvenSpacing(const StationMap& map, const StakeRequest& request, double from, double to,
                    std::vector<Candidate>& out)
{
    if (!(request.interval > 0)) return;
    const auto count = static_cast<std::int64_t>(std::floor((to - from) / request.interval + multipleSlack));
    for (std::int64_t k = 0; k <= count; ++k) {
        Candidate c;
        c.kind = StakeKind::Regular;
        c.station = std::min(from + static_cast<double>(k) * request.interval, to);
        c.chainage = displayedChainage(map, c.station);
        out.push_back(c);
    }
}

bool within(double station, double from, double to)
{
    return station >= from - coincide && station <= to + coincide;
}

void addKeyPoints(const Alignment& alignment, const StationMap& map, double from, double to,
                  std::vector<Candidate>& out)
{
    bool hasStart = false;
    bool hasEnd = false;
    for (const KeyPoint& point : alignment.keyPoints) {
        hasStart = hasStart || point.kind == KeyPointKind::BP;
        hasEnd = hasEnd || point.kind == KeyPointKind::EP;
        if (!within(point.station, from, to)) continue;
        Candidate c;
        c.kind = StakeKind::Key;
        c.key = point.kind;
        c.station = std::clamp(point.station, startStation(alignment), endStation(alignment));
        c.chainage = displayedChainage(map, c.station);
        c.jd = point.jd;
        out.push_back(c);
    }
    // Every route has its ends, named or not in the alignment it came from.
    const auto addEnd = [&](KeyPointKind kind, double station) {
        if (!within(station, from, to)) return;
        Candidate c;
        c.kind = StakeKind::Key;
        c.key = kind;
        c.station = station;
        c.chainage = displayedChainage(map, station);
        out.push_back(c);
    };
    if (!hasStart) addEnd(KeyPointKind::BP, startStation(alignment));
    if (!hasEnd) addEnd(KeyPointKind::EP, endStation(alignment));
}

void addEquationPoints(const Alignment& alignment, const StationMap& map, double from, double to,
                       std::vector<Candidate>& out)
{
    for (const ChainageStretch& stretch : map.stretches) {
        if (stretch.equation < 0 || !within(stretch.startStation, from, to)) continue;
        const StationEquation& equation = alignment.equations[static_cast<std::size_t>(stretch.equation)];
        Candidate c;
        c.kind = StakeKind::Equation;
        c.station = stretch.startStation;
        c.chainage = chainageAt(map, equation.ahead, c.station);
        c.backChainage = chainageAt(map, equation.back, c.station);
        out.push_back(c);
    }
}

// The stakes of one place, reduced to those the table shows: the named
// points (an equation point at a key point becomes that key point carrying
// both chainages), else one extra chainage, else one regular stake.
void keepOnePlace(std::vector<Candidate>::iterator first, std::vector<Candidate>::iterator last,
                  std::vector<Candidate>& kept)
{
    const auto equation =
        std::find_if(first, last, [](const Candidate& c) { return c.kind == StakeKind::Equation; });
    bool anyKey = false;
    for (auto it = first; it != last; ++it) {
        if (it->kind != StakeKind::Key) continue;
        anyKey = true;
        Candidate c = *it;
        if (equation != last) {
            c.chainage = equation->chainage;
            c.backChainage = equation->backChainage;
        }
        kept.push_back(c);
    }
    if (anyKey) return;
    if (equation != last) {
        kept.push_back(*equation);
        return;
    }
    const auto best = std::min_element(first, last, [](const Candidate& a, const Candidate& b) {
        return rank(a.kind) < rank(b.kind);
    });
    kept.push_back(*best);
}

// The piece of the road the request covers, in continuous stations.
struct Span {
    double from = 0;
    double to = 0;
};

Span spanOf(const Alignment& alignment, const StakeRequest& request)
{
    const double routeStart = startStation(alignment);
    const double routeEnd = endStation(alignment);
    const auto inside = [&](const std::optional<double>& station, double otherwise) {
        return station && std::isfinite(*station) ? std::clamp(*station, routeStart, routeEnd) : otherwise;
    };
    Span span{inside(request.fromStation, routeStart), inside(request.toStation, routeEnd)};
    if (span.from > span.to) std::swap(span.from, span.to);
    return span;
}

}  // namespace

double regularStakeBound(const Alignment& alignment, const StakeRequest& request)
{
    if (alignment.elements.empty()) return 0;
    const Span span = spanOf(alignment, request);
    if (request.fromStretchStart) {
        return request.interval > 0 ? (span.to - span.from) / request.interval + 1 : 0;
    }
    // Whole multiples on each element's piece, and one more at each end of
    // a piece and of a stretch between equations.
    double bound = static_cast<double>(alignment.equations.size()) + 1;
    for (const Element& element : alignment.elements) {
        const double a = std::max(span.from, element.startStation);
        const double b = std::min(span.to, element.startStation + element.length);
        const double interval = curveIntervalOf(request, element);
        if (a > b || !(interval > 0)) continue;
        bound += (b - a) / interval + 2;
    }
    return bound;
}

std::vector<RouteStake> routeStakes(const Alignment& alignment, const StationMap& map, const StakeRequest& request)
{
    std::vector<RouteStake> stakes;
    if (alignment.elements.empty()) return stakes;
    if (!(regularStakeBound(alignment, request) <= mostRegularStakes)) return stakes;
    const double routeStart = startStation(alignment);
    const double routeEnd = endStation(alignment);
    const Span span = spanOf(alignment, request);
    const double from = span.from;
    const double to = span.to;

    std::vector<Candidate> candidates;
    if (request.fromStretchStart) addEvenSpacing(map, request, from, to, candidates);
    else addWholeChainages(alignment, map, request, from, to, candidates);
    addKeyPoints(alignment, map, from, to, candidates);
    addEquationPoints(alignment, map, from, to, candidates);
    for (const double station : request.extraStations) {
        if (!std::isfinite(station) || !within(station, from, to)) continue;
        Candidate c;
        c.kind = StakeKind::Extra;
        c.station = std::clamp(station, routeStart, routeEnd);
        c.chainage = displayedChainage(map, c.station);
        candidates.push_back(c);
    }

    // In road order; at one place the named points first, in the order the
    // alignment lists them.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.station < b.station;
    });
    std::vector<Candidate> kept;
    kept.reserve(candidates.size());
    for (auto first = candidates.begin(); first != candidates.end();) {
        auto last = first + 1;
        while (last != candidates.end() && last->station - first->station <= coincide) ++last;
        keepOnePlace(first, last, kept);
        first = last;
    }

    stakes.reserve(kept.size());
    for (const Candidate& c : kept) {
        const std::optional<int> index = elementAt(alignment, c.station);
        if (!index) continue;
        const Element& element = alignment.elements[static_cast<std::size_t>(*index)];
        const Pose pose = poseAlong(element, std::clamp(c.station - element.startStation, 0.0, element.length));
        RouteStake stake;
        stake.kind = c.kind;
        stake.key = c.key;
        stake.station = c.station;
        stake.chainage = c.chainage;
        stake.backChainage = c.backChainage;
        stake.point = pose.point;
        stake.azimuth = pose.azimuth;
        stake.element = *index;
        stake.jd = c.kind == StakeKind::Key && c.jd >= 0 ? c.jd : element.jd;
        stake.sides.reserve(request.offsets.size());
        for (const SideOffsets& offsets : request.offsets)
            stake.sides.push_back(SideStake{offsetPoint(pose, -offsets.left), offsetPoint(pose, offsets.right)});
        stakes.push_back(std::move(stake));
    }
    return stakes;
}

}  // namespace tav::route
