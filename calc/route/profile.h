#pragma once

// The road's profile (纵断面) computed from its 变坡点表: the grade lines
// between the PVIs and a vertical curve at each inner PVI, and the design
// height at any continuous station.
//
// Vertical curves are quadratic parabolas labelled by their vertex radius R,
// as Chinese highway design draws them: ω = i2 − i1, L = R·|ω|, T = L/2,
// E = T²/2R, and inside the curve H = H_tangent ∓ x²/2R with x from the
// nearer end (− for a crest 凸, + for a sag 凹). A curve given by T or L
// takes R from them. Unequal tangents T1 ≠ T2 (LandXML UnsymParaCurve) are
// two parabolas meeting under the PVI with a common tangent there; their
// vertical offset at the PVI is E = |ω|·T1·T2 / 2(T1 + T2), and each half
// is H_tangent ∓ E·(x/T)² from its own end. A LandXML CircCurve is a true
// circle of radius R tangent to both grade lines.
//
// Every distance on the profile is the distance along the road: PVIs are
// placed by their continuous stations, found from their displayed
// chainages through the station map, so that grades and x run across 断链
// as the road does. A chainage that a 长链 repeats is two places with two
// heights.

#include <optional>
#include <string>
#include <vector>

#include "profile_table.h"
#include "route_problem.h"
#include "stationing.h"

namespace tav::route {

enum class VerticalCurveKind {
    None,       // a grade break without a curve, and the first and last PVI
    Parabola,   // symmetric or with unequal tangents
    Circle,     // a circle tangent to both grades
};

struct VerticalCurve {
    VerticalCurveKind kind = VerticalCurveKind::None;
    Convexity convexity = Convexity::Unstated;  // Crest when the grade falls (ω < 0), Sag when it rises
    double radius = 0;        // vertex radius (parabola) or the circle's; for unequal tangents the mean T·2/|ω|
    double T1 = 0, T2 = 0;    // along the road from the curve's start to the PVI and from it to the end
    double E = 0;             // vertical distance between the PVI and the curve, unsigned
    double startStation = 0;  // continuous
    double endStation = 0;
    // The highest point of a crest or the lowest of a sag where it falls
    // inside the curve (not at its ends).
    std::optional<double> extremeStation;
    double extremeHeight = 0;
    // The circle's centre (station, height) for Circle.
    double centreStation = 0;
    double centreHeight = 0;
};

struct ProfilePvi {
    int row = 0;          // index into ProfileTable::rows
    std::string name;
    double station = 0;   // continuous
    double height = 0;
    double gradeIn = 0;   // fraction, of the line behind (0 on the first)
    double gradeOut = 0;  // of the line ahead (0 on the last)
    VerticalCurve curve;
};

struct Profile {
    std::vector<ProfilePvi> pvis;  // in station order; empty when errors stopped it
};

struct ProfileComputation {
    Profile profile;
    std::vector<RouteProblem> problems;
};

// The profile of a table on a road with the station map `map`; every
// problem of the table at once. `routeStart` and `routeEnd` bound the
// continuous stations a LandXML profile may give.
[[nodiscard]] ProfileComputation computeProfile(const ProfileTable& table, const StationMap& map);

// The design height and the grade (fraction) at a continuous station;
// nothing before the first PVI or beyond the last.
[[nodiscard]] std::optional<double> profileHeight(const Profile& profile, double station);
[[nodiscard]] std::optional<double> profileGrade(const Profile& profile, double station);

// The ground line of a profile computed from `table`: the table's own (a
// LandXML ProfSurf), or else the 地面高程 written beside its PVIs, at their
// stations.
[[nodiscard]] std::vector<GroundPoint> groundLine(const ProfileTable& table, const Profile& profile);

// The stretches of [from, to] that the profile does not cover, as pairs of
// continuous stations: before its first PVI and beyond its last.
struct StationStretch {
    double from = 0;
    double to = 0;
};
[[nodiscard]] std::vector<StationStretch> stretchesWithoutProfile(const Profile& profile, double from, double to);

// One warning per such stretch, naming it by its displayed chainages.
[[nodiscard]] std::vector<RouteProblem> noHeightWarnings(const Profile& profile, const StationMap& map, double from,
                                                         double to);

}  // namespace tav::route
