#include "route_stakes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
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
    case StakeKind::Section:
    case StakeKind::Equation: return 0;
    case StakeKind::Extra: return 1;
    case StakeKind::Regular: return 2;
    }
    return 2;
}

using Candidate = StakePlace;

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

// A piece of the stretch the stakes are made over, so that a whole road at
// a millimetre never holds all its candidates at once: the stations from
// `low` up to but not including `high`; the first piece has no lower end
// and the last no upper (a key point may lie a rounding outside the
// stretch).
struct Piece {
    double low = 0;
    double high = 0;
    bool first = true;
    bool last = true;

    [[nodiscard]] bool holds(double station) const
    {
        return (first || station >= low) && (last || station < high);
    }
};

// The multiples k of [first, last] whose stake can fall in the piece, for
// stakes at k · step - shift: one to spare at either end, which `holds`
// then decides on the station the whole stretch would give them.
std::pair<std::int64_t, std::int64_t> multiplesIn(const Piece& piece, std::int64_t first, std::int64_t last,
                                                  double step, double shift)
{
    if (!piece.first) {
        const double below = std::floor((piece.low + shift) / step) - 1;
        if (below > static_cast<double>(first)) first = below < static_cast<double>(last) ? static_cast<std::int64_t>(below) : last;
    }
    if (!piece.last) {
        const double above = std::ceil((piece.high + shift) / step) + 1;
        if (above < static_cast<double>(last)) last = above > static_cast<double>(first) ? static_cast<std::int64_t>(above) : first;
    }
    return {first, last};
}

// 整桩号: whole multiples of the interval in the displayed chainage, the
// interval of each element's kind, restarting from the ahead chainage after
// each equation; those of the piece.
void addWholeChainages(const Alignment& alignment, const StationMap& map, const StakeRequest& request, double from,
                       double to, const Piece& piece, std::vector<Candidate>& out)
{
    const std::vector<Element>& elements = alignment.elements;
    // The elements before the piece have no stake in it.
    auto start = elements.begin();
    if (!piece.first) {
        start = std::upper_bound(elements.begin(), elements.end(), piece.low,
                                 [](double s, const Element& e) { return s < e.startStation; });
        // Back to every element that reaches the piece (one ending where it
        // starts sets a stake there too).
        while (start != elements.begin() &&
               std::prev(start)->startStation + std::prev(start)->length >= piece.low)
            --start;
    }
    for (auto it = start; it != elements.end(); ++it) {
        const Element& element = *it;
        if (!piece.last && element.startStation >= piece.high) break;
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
            const auto [first, last] = multiplesIn(piece, static_cast<std::int64_t>(firstMultiple),
                                                   static_cast<std::int64_t>(lastMultiple), interval, stretch.shift);
            for (std::int64_t k = first; k <= last; ++k) {
                const double value = static_cast<double>(k) * interval;
                const double station = std::clamp(value - stretch.shift, a2, b2);
                if (!piece.holds(station)) continue;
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
void addEvenSpacing(const StationMap& map, const StakeRequest& request, double from, double to, const Piece& piece,
                    std::vector<Candidate>& out)
{
    if (!(request.interval > 0)) return;
    const auto count = static_cast<std::int64_t>(std::floor((to - from) / request.interval + multipleSlack));
    const auto [first, last] = multiplesIn(piece, 0, count, request.interval, -from);
    for (std::int64_t k = first; k <= last; ++k) {
        const double station = std::min(from + static_cast<double>(k) * request.interval, to);
        if (!piece.holds(station)) continue;
        Candidate c;
        c.kind = StakeKind::Regular;
        c.station = station;
        c.chainage = displayedChainage(map, c.station);
        out.push_back(c);
    }
}

bool within(double station, double from, double to)
{
    return station >= from - coincide && station <= to + coincide;
}

void addKeyPoints(const Alignment& alignment, const StationMap& map, double from, double to, const Piece& piece,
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
        if (!piece.holds(c.station)) continue;
        c.chainage = displayedChainage(map, c.station);
        c.jd = point.jd;
        out.push_back(c);
    }
    // Every route has its ends, named or not in the alignment it came from.
    const auto addEnd = [&](KeyPointKind kind, double station) {
        if (!within(station, from, to) || !piece.holds(station)) return;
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
                       const Piece& piece, std::vector<Candidate>& out)
{
    for (const ChainageStretch& stretch : map.stretches) {
        if (stretch.equation < 0 || !within(stretch.startStation, from, to) || !piece.holds(stretch.startStation))
            continue;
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
        if (it->kind != StakeKind::Key && it->kind != StakeKind::Section) continue;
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

void forEachStakePlace(const Alignment& alignment, const StationMap& map, const StakeRequest& request,
                       const std::function<void(const StakePlace&)>& take, std::size_t stakesPerPiece)
{
    if (alignment.elements.empty()) return;
    if (!(regularStakeBound(alignment, request) <= mostRegularStakes)) return;
    const double routeStart = startStation(alignment);
    const double routeEnd = endStation(alignment);
    const Span span = spanOf(alignment, request);
    const double from = span.from;
    const double to = span.to;

    // Pieces of the stretch as long as stakesPerPiece of the smaller
    // interval: a piece holds about that many regular stakes.
    const double smallest = std::min(request.interval, request.curveInterval.value_or(request.interval));
    const double pieceLength = smallest * static_cast<double>(std::max<std::size_t>(stakesPerPiece, 1));
    const double pieceCount = smallest > 0 && pieceLength > 0 ? std::ceil((to - from) / pieceLength) : 1.0;
    const auto pieces = static_cast<std::int64_t>(std::clamp(pieceCount, 1.0, mostRegularStakes));

    std::vector<Candidate> candidates;
    std::vector<Candidate> kept;
    std::vector<Candidate> carried;  // a place that may go on into the next piece
    for (std::int64_t index = 0; index < pieces; ++index) {
        Piece piece;
        piece.first = index == 0;
        piece.last = index + 1 == pieces;
        piece.low = from + static_cast<double>(index) * pieceLength;
        piece.high = from + static_cast<double>(index + 1) * pieceLength;

        candidates.swap(carried);
        carried.clear();
        if (request.fromStretchStart) addEvenSpacing(map, request, from, to, piece, candidates);
        else addWholeChainages(alignment, map, request, from, to, piece, candidates);
        addKeyPoints(alignment, map, from, to, piece, candidates);
        addEquationPoints(alignment, map, from, to, piece, candidates);
        for (const double station : request.extraStations) {
            if (!std::isfinite(station) || !within(station, from, to)) continue;
            Candidate c;
            c.kind = StakeKind::Extra;
            c.station = std::clamp(station, routeStart, routeEnd);
            if (!piece.holds(c.station)) continue;
            c.chainage = displayedChainage(map, c.station);
            candidates.push_back(c);
        }
        for (const SectionPoint& point : request.sectionPoints) {
            if (!std::isfinite(point.station) || !within(point.station, from, to)) continue;
            Candidate c;
            c.kind = StakeKind::Section;
            c.sectionPoint = point.kind;
            c.station = std::clamp(point.station, routeStart, routeEnd);
            if (!piece.holds(c.station)) continue;
            c.chainage = displayedChainage(map, c.station);
            candidates.push_back(c);
        }

        // In road order; at one place the named points first, in the order
        // the alignment lists them. What a piece carries over lies before
        // all the next piece adds, so the order is that of the whole stretch.
        std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.station < b.station;
        });
        kept.clear();
        for (auto first = candidates.begin(); first != candidates.end();) {
            auto last = first + 1;
            while (last != candidates.end() && last->station - first->station <= coincide) ++last;
            if (last == candidates.end() && !piece.last && first->station + coincide >= piece.high) {
                carried.assign(first, last);  // the next piece may add to this place
                break;
            }
            keepOnePlace(first, last, kept);
            first = last;
        }
        candidates.clear();

        for (const Candidate& c : kept) take(c);
    }
}

bool setOutStake(const Alignment& alignment, const StakeRequest& request, const StakePlace& place, RouteStake& stake)
{
    const std::optional<int> element = elementAt(alignment, place.station);
    if (!element) return false;
    const Element& on = alignment.elements[static_cast<std::size_t>(*element)];
    const Pose pose = poseAlong(on, std::clamp(place.station - on.startStation, 0.0, on.length));
    stake.kind = place.kind;
    stake.key = place.key;
    stake.station = place.station;
    stake.chainage = place.chainage;
    stake.backChainage = place.backChainage;
    stake.point = pose.point;
    stake.azimuth = pose.azimuth;
    stake.element = *element;
    stake.jd = place.kind == StakeKind::Key && place.jd >= 0 ? place.jd : on.jd;
    stake.sides.clear();
    // Square to the right of the tangent, as offsetPoint sets a point
    // off, its sine and cosine taken once for all the pairs.
    const double sine = std::sin(pose.azimuth);
    const double cosine = std::cos(pose.azimuth);
    const auto off = [&](double offset) {
        return PlanPoint{pose.point.x - offset * sine, pose.point.y + offset * cosine};
    };
    stake.sectionPoint = place.sectionPoint;
    // A pair by name lies where the section's edge is at this stake.
    std::optional<SectionAtStation> here;
    stake.sideOffsets.clear();
    for (std::size_t pair = 0; pair < request.offsets.size(); ++pair) {
        SideOffsets at = request.offsets[pair];
        const std::optional<SectionEdge> edge =
            pair < request.offsetEdges.size() ? request.offsetEdges[pair] : std::nullopt;
        if (edge && request.section) {
            if (!here) here = sectionAt(*request.section, place.station);
            at = {edgeOffset(here->left, *edge), edgeOffset(here->right, *edge)};
        }
        stake.sides.push_back(SideStake{off(-at.left), off(at.right)});
        stake.sideOffsets.push_back(at);
    }
    return true;
}

void forEachRouteStake(const Alignment& alignment, const StationMap& map, const StakeRequest& request,
                       const std::function<void(const RouteStake&)>& take, std::size_t stakesPerPiece)
{
    // One stake handed on after the other, its side stakes' storage kept
    // from one to the next.
    RouteStake stake;
    forEachStakePlace(
        alignment, map, request,
        [&](const StakePlace& place) {
            if (setOutStake(alignment, request, place, stake)) take(stake);
        },
        stakesPerPiece);
}

std::vector<RouteStake> routeStakes(const Alignment& alignment, const StationMap& map, const StakeRequest& request)
{
    std::vector<RouteStake> stakes;
    forEachRouteStake(alignment, map, request, [&](const RouteStake& stake) { stakes.push_back(stake); });
    return stakes;
}

}  // namespace tav::route
