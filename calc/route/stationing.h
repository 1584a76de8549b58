#pragma once

// Continuous stations and displayed chainages across station equations (断链).
// The continuous station is the route's start chainage plus the length along
// the road; the displayed chainage is what stakes, tables and files show.
// Behind the first equation the two are equal; after each equation the
// displayed chainage continues from its ahead value. A 长链 makes a stretch of
// chainages occur twice: the second occurrence is told apart by its
// occurrence number (K50+622.000(2)). A 短链 leaves a gap of chainages that
// are not on the route.

#include <optional>
#include <vector>

#include "alignment.h"

namespace tav::route {

struct Chainage {
    double value = 0;    // displayed chainage, metres
    int occurrence = 1;  // 1, or 2.. for the repeats that a 长链 makes

    friend bool operator==(const Chainage&, const Chainage&) = default;
};

// One stretch of the road between equations: continuous stations
// [startStation, endStation], displayed = continuous + shift.
struct ChainageStretch {
    double startStation = 0;
    double endStation = 0;
    double shift = 0;
    int equation = -1;  // index of the equation that starts it, -1 for the first
};

struct StationMap {
    std::vector<ChainageStretch> stretches;  // in road order
};

// Why a displayed chainage does not name one point of the route.
enum class ChainageProblem {
    Ambiguous,  // a 长链 makes it occur twice and no occurrence was given
    InGap,      // inside a 短链's gap: 不在路线上
    OffRoute,   // before the start or beyond the end of the route
    NoSuchOccurrence,  // an occurrence number the chainage does not have
};

struct StationLookup {
    std::optional<double> station;            // continuous station when found
    std::optional<ChainageProblem> problem;   // why not
    std::vector<double> candidates;           // for Ambiguous: the continuous stations of every occurrence
};

// Builds the map of an alignment; the equations must already be checked
// (see checkEquations).
[[nodiscard]] StationMap stationMap(const Alignment& alignment);

// The displayed chainage of a continuous station, with its occurrence. The
// equation point itself takes the ahead chainage.
[[nodiscard]] Chainage displayedChainage(const StationMap& map, double station);

// The continuous station of a displayed chainage. With `occurrenceGiven`
// the chainage's occurrence number picks one of the repeats a 长链 makes
// (NoSuchOccurrence when there is no such repeat). Without it, a chainage
// that occurs more than once is Ambiguous, with every candidate listed, so
// the message can name both places.
[[nodiscard]] StationLookup continuousStation(const StationMap& map, Chainage chainage, bool occurrenceGiven);

// Whether a displayed chainage occurs more than once on the route (a 长链
// repeats it), so that its text needs the (n) that tells the occurrences
// apart: K10+490(1) and K10+490(2), each to be typed back as written.
[[nodiscard]] bool occursMoreThanOnce(const StationMap& map, const Chainage& chainage);

// Problems of the equations themselves: out of chainage order, a back
// chainage not on the route, one inside a curve (warning). Reported through
// the route's problem list (route_problem.h).
struct EquationCheck {
    int index = 0;       // equation index
    enum class Kind { OutOfOrder, BackNotOnRoute, InsideCurve } kind = Kind::OutOfOrder;
};
[[nodiscard]] std::vector<EquationCheck> checkEquations(const Alignment& alignment);

}  // namespace tav::route
