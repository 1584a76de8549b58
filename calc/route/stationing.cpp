#include "stationing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav::route {

namespace {

// Two continuous stations closer than this are one ground point; a displayed
// chainage within it of a stretch's end lies on that stretch. Well below the
// 0.1 mm to which chainages are read and far above the rounding of
// station + shift at a few thousand kilometres.
constexpr double samePlace = 1e-6;

// An equation inside an element by more than this is inside it, not at its
// joint: a 断链 given to the mm at a ZH or HZ is at the joint.
constexpr double atJoint = 0.0005;

double displayedStart(const ChainageStretch& stretch) { return stretch.startStation + stretch.shift; }
double displayedEnd(const ChainageStretch& stretch) { return stretch.endStation + stretch.shift; }

// Walks the equations in road order as the map applies them: each one whose
// back chainage lies on the stretch behind starts a new stretch; one that
// does not is reported and left out, so that the ones after it are still
// placed and checked.
struct EquationWalk {
    std::vector<ChainageStretch> stretches;
    std::vector<EquationCheck> problems;
};

EquationWalk walkEquations(const Alignment& alignment)
{
    EquationWalk walk;
    const double routeStart = startStation(alignment);
    const double routeEnd = endStation(alignment);
    ChainageStretch current{routeStart, routeEnd, 0.0, -1};
    for (std::size_t i = 0; i < alignment.equations.size(); ++i) {
        const StationEquation& equation = alignment.equations[i];
        const int index = static_cast<int>(i);
        const double station = equation.back - current.shift;
        const bool afterPrevious = current.equation < 0 ? station >= current.startStation - samePlace
                                                         : station > current.startStation + samePlace;
        if (!afterPrevious) {
            // Behind the route's start it is not on the route; behind the
            // previous equation it is listed out of order.
            walk.problems.push_back(
                {index, current.equation < 0 ? EquationCheck::Kind::BackNotOnRoute : EquationCheck::Kind::OutOfOrder});
            continue;
        }
        if (station > routeEnd + samePlace) {
            walk.problems.push_back({index, EquationCheck::Kind::BackNotOnRoute});
            continue;
        }
        const double at = std::clamp(station, current.startStation, routeEnd);
        current.endStation = at;
        walk.stretches.push_back(current);
        current = ChainageStretch{at, routeEnd, equation.ahead - at, index};
    }
    walk.stretches.push_back(current);
    return walk;
}

std::size_t stretchIndexOf(const StationMap& map, double station)
{
    // The last stretch that starts at or before the station: the equation
    // point itself belongs to the stretch ahead.
    const auto after = std::upper_bound(map.stretches.begin(), map.stretches.end(), station,
                                        [](double s, const ChainageStretch& stretch) { return s < stretch.startStation; });
    if (after == map.stretches.begin()) return 0;
    return static_cast<std::size_t>(after - map.stretches.begin()) - 1;
}

// Every ground point, in road order, whose displayed chainage is `value`:
// one per stretch that holds it, the end of one stretch and the start of the
// next counted once where they are the same point.
std::vector<double> placesOf(const StationMap& map, double value)
{
    std::vector<double> places;
    for (const ChainageStretch& stretch : map.stretches) {
        if (value < displayedStart(stretch) - samePlace || value > displayedEnd(stretch) + samePlace) continue;
        const double station = std::clamp(value - stretch.shift, stretch.startStation, stretch.endStation);
        if (!places.empty() && std::abs(station - places.back()) <= samePlace) continue;
        places.push_back(station);
    }
    return places;
}

}  // namespace

StationMap stationMap(const Alignment& alignment)
{
    return StationMap{walkEquations(alignment).stretches};
}

Chainage displayedChainage(const StationMap& map, double station)
{
    if (map.stretches.empty()) return Chainage{station, 1};
    const ChainageStretch& stretch = map.stretches[stretchIndexOf(map, station)];
    const double value = station + stretch.shift;
    // The occurrence is the place of this point among all points that show
    // the same chainage, so that typing it back with its number finds it.
    const std::vector<double> places = placesOf(map, value);
    int occurrence = 1;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const double distance = std::abs(places[i] - station);
        if (distance < nearest) {
            nearest = distance;
            occurrence = static_cast<int>(i) + 1;
        }
    }
    return Chainage{value, occurrence};
}

StationLookup continuousStation(const StationMap& map, Chainage chainage, bool occurrenceGiven)
{
    StationLookup lookup;
    if (map.stretches.empty()) {
        lookup.problem = ChainageProblem::OffRoute;
        return lookup;
    }
    std::vector<double> places = placesOf(map, chainage.value);
    if (places.empty()) {
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -std::numeric_limits<double>::infinity();
        for (const ChainageStretch& stretch : map.stretches) {
            lowest = std::min(lowest, displayedStart(stretch));
            highest = std::max(highest, displayedEnd(stretch));
        }
        lookup.problem = (chainage.value < lowest || chainage.value > highest) ? ChainageProblem::OffRoute
                                                                               : ChainageProblem::InGap;
        return lookup;
    }
    if (occurrenceGiven) {
        if (chainage.occurrence < 1 || static_cast<std::size_t>(chainage.occurrence) > places.size()) {
            lookup.problem = ChainageProblem::NoSuchOccurrence;
            lookup.candidates = std::move(places);
            return lookup;
        }
        lookup.station = places[static_cast<std::size_t>(chainage.occurrence) - 1];
        return lookup;
    }
    if (places.size() > 1) {
        lookup.problem = ChainageProblem::Ambiguous;
        lookup.candidates = std::move(places);
        return lookup;
    }
    lookup.station = places.front();
    return lookup;
}

bool occursMoreThanOnce(const StationMap& map, const Chainage& chainage)
{
    const StationLookup lookup = continuousStation(map, {chainage.value, 1}, false);
    return lookup.problem == ChainageProblem::Ambiguous;
}

std::vector<EquationCheck> checkEquations(const Alignment& alignment)
{
    EquationWalk walk = walkEquations(alignment);
    std::vector<EquationCheck> checks = std::move(walk.problems);
    // A 断链 inside a curve happens on real roads (a redesign that kept the
    // old chainages); it is allowed and noted.
    for (const ChainageStretch& stretch : walk.stretches) {
        if (stretch.equation < 0) continue;
        const double station = stretch.startStation;
        for (const Element& element : alignment.elements) {
            if (element.kind == ElementKind::Line) continue;
            if (station > element.startStation + atJoint && station < element.startStation + element.length - atJoint) {
                checks.push_back({stretch.equation, EquationCheck::Kind::InsideCurve});
                break;
            }
        }
    }
    std::stable_sort(checks.begin(), checks.end(),
                     [](const EquationCheck& a, const EquationCheck& b) { return a.index < b.index; });
    return checks;
}

}  // namespace tav::route
