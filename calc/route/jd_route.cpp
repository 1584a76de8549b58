#include "jd_route.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "element_geometry.h"
#include "stationing.h"

namespace tav::route {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Two consecutive points closer than this are one place.
constexpr double kSamePlace = 0.001;
// A turn smaller than this (about 0.002″), or this close to a half turn,
// leaves no curve to fit: the three points are in one line.
constexpr double kCollinear = 1e-8;
// An arc shorter than this between two spirals is rounding, not an arc.
constexpr double kNoArc = 1e-9;
// Curves that touch within half a millimetre are not overlapping.
constexpr double kTouching = 0.0005;
// Check cells: a difference over 1 mm or 1″ is reported. The small margin
// keeps a printed figure that is off by exactly the tolerance from being
// reported by rounding alone.
constexpr double kLengthCheck = 0.001 + 1e-9;
constexpr double kAngleCheck = (1.0 + 1e-6) / 3600.0;  // degrees

// A figure printed to `unit` (the unit of its last digit) that differs by
// no more than 1.5 of them differs by its rounding: a note, not a warning.
Severity checkSeverity(double difference, double unit)
{
    return std::abs(difference) <= 1.5 * unit * (1.0 + 1e-9) ? Severity::Note : Severity::Warning;
}

struct Leg {
    bool valid = false;
    double length = 0;
    double azimuth = 0;  // radians, [0, 2 pi)
};

// What one row contributes, read and checked before any geometry.
struct RowInput {
    bool pointValid = true;
    bool lengthsValid = true;  // R, Ls and A without errors
    bool curve = false;   // R > 0
    double radius = 0;
    double ls1 = 0;
    double ls2 = 0;
};

RouteProblem problemAt(const JdTable& table, int row, ProblemKind kind, Severity severity = Severity::Error)
{
    RouteProblem p;
    p.severity = severity;
    p.kind = kind;
    if (row >= 0 && row < static_cast<int>(table.rows.size())) {
        const JdRow& r = table.rows[static_cast<std::size_t>(row)];
        p.row = r.sourceRow;
        p.jd = r.name;
    }
    return p;
}

RouteProblem problemAt(const JdTable& table, int row, ProblemKind kind, JdColumn column,
                       Severity severity = Severity::Error)
{
    RouteProblem p = problemAt(table, row, kind, severity);
    p.hasColumn = true;
    p.column = column;
    return p;
}

// The transition length given on one side: Ls as written, or A² / R from
// the clothoid parameter. When both are written, A is compared with Ls.
double spiralLength(const JdTable& table, int row, const std::optional<double>& ls, const std::optional<double>& a,
                    double radius, JdColumn aColumn, std::vector<RouteProblem>& problems)
{
    if (ls) {
        if (a && radius > 0 && *a >= 0 && *ls >= 0) {
            const double fromA = *a * *a / radius;
            if (std::abs(fromA - *ls) > kLengthCheck) {
                RouteProblem p = problemAt(table, row, ProblemKind::CheckDiffers, aColumn, Severity::Warning);
                p.given = *a;
                p.computed = std::sqrt(*ls * radius);
                p.amount = p.given - p.computed;
                problems.push_back(p);
            }
        }
        return *ls;
    }
    if (a && radius > 0) return *a * *a / radius;
    return 0;
}

RowInput readRow(const JdTable& table, int row, bool endPoint, std::vector<RouteProblem>& problems)
{
    const JdRow& r = table.rows[static_cast<std::size_t>(row)];
    RowInput in;
    // A reader leaves an empty coordinate as a NaN.
    if (!std::isfinite(r.point.x)) {
        problems.push_back(problemAt(table, row, ProblemKind::MissingValue, JdColumn::X));
        in.pointValid = false;
    }
    if (!std::isfinite(r.point.y)) {
        problems.push_back(problemAt(table, row, ProblemKind::MissingValue, JdColumn::Y));
        in.pointValid = false;
    }
    if (endPoint) return in;  // BP and EP carry no curve

    auto negative = [&](JdColumn column, double value) {
        RouteProblem p = problemAt(table, row, ProblemKind::NegativeLength, column);
        p.given = value;
        problems.push_back(p);
    };
    // A value that is no finite number (a NaN or an infinity handed over
    // by a caller that did not read it from text) is as good as missing.
    auto notFinite = [&](JdColumn column) {
        problems.push_back(problemAt(table, row, ProblemKind::MissingValue, column));
    };
    bool lengthsValid = true;
    if (!std::isfinite(r.radius)) {
        notFinite(JdColumn::Radius);
        lengthsValid = false;
    } else if (r.radius < 0) {
        negative(JdColumn::Radius, r.radius);
        lengthsValid = false;
    }
    const std::pair<const std::optional<double>*, JdColumn> lengths[] = {
        {&r.ls1, JdColumn::Ls1}, {&r.ls2, JdColumn::Ls2}, {&r.a1, JdColumn::A1}, {&r.a2, JdColumn::A2}};
    bool spiralsGiven = false;
    for (const auto& [value, column] : lengths) {
        if (!value->has_value()) continue;
        if (!std::isfinite(**value)) {
            notFinite(column);
            lengthsValid = false;
        } else if (**value < 0) {
            negative(column, **value);
            lengthsValid = false;
        } else if (**value > 0) {
            spiralsGiven = true;
        }
    }
    if (spiralsGiven && r.radius == 0) {
        const JdColumn column = (r.ls1 && *r.ls1 > 0) ? JdColumn::Ls1
                                : (r.ls2 && *r.ls2 > 0) ? JdColumn::Ls2
                                : (r.a1 && *r.a1 > 0) ? JdColumn::A1
                                                      : JdColumn::A2;
        RouteProblem p = problemAt(table, row, ProblemKind::SpiralsWithoutRadius, column);
        p.given = r.radius;
        problems.push_back(p);
        lengthsValid = false;
    }
    in.lengthsValid = lengthsValid;
    if (!lengthsValid) return in;
    in.curve = r.radius > 0;
    in.radius = in.curve ? r.radius : 0.0;
    if (in.curve) {
        in.ls1 = spiralLength(table, row, r.ls1, r.a1, r.radius, JdColumn::A1, problems);
        in.ls2 = spiralLength(table, row, r.ls2, r.a2, r.radius, JdColumn::A2, problems);
    }
    return in;
}

// p and q of a transition of length ls onto radius R, from the exact end of
// the clothoid: p = ye - R (1 - cos tau), q = xe - R sin tau.
void spiralShift(double ls, double radius, double& p, double& q)
{
    if (ls <= 0) {
        p = 0;
        q = 0;
        return;
    }
    const ClothoidEnd end = clothoidEnd(ls, radius);
    p = end.across - radius * (1.0 - std::cos(end.angle));
    q = end.along - radius * std::sin(end.angle);
}

PlanPoint along(PlanPoint from, double azimuth, double distance)
{
    return {from.x + distance * std::cos(azimuth), from.y + distance * std::sin(azimuth)};
}

double distanceBetween(PlanPoint a, PlanPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The elements of one curve from ZH: spiral in, arc, spiral out, each
// present only when it has length. `turn` is -1 left, +1 right.
struct CurveChain {
    Element spiral1, arc, spiral2;
    bool hasSpiral1 = false, hasArc = false, hasSpiral2 = false;
};

CurveChain curveElements(const JdCurve& c, int rowIndex, double azimuthIn)
{
    const double k = c.turn / c.radius;
    CurveChain chain;
    Element e;
    e.jd = rowIndex;
    e.start = c.ZH;
    e.startAzimuth = azimuthIn;
    e.startStation = c.KZH;

    chain.spiral1 = e;
    chain.spiral1.kind = ElementKind::Clothoid;
    chain.spiral1.length = c.ls1;
    chain.spiral1.startCurvature = 0;
    chain.spiral1.endCurvature = k;
    chain.hasSpiral1 = c.ls1 > 0;
    if (chain.hasSpiral1) {
        const Pose end = endPose(chain.spiral1);
        e.start = end.point;
        e.startAzimuth = end.azimuth;
    }
    e.startStation = c.KHY;

    chain.arc = e;
    chain.arc.kind = ElementKind::Arc;
    chain.arc.length = c.Ly;
    chain.arc.startCurvature = k;
    chain.arc.endCurvature = k;
    chain.hasArc = c.Ly > 0;
    if (chain.hasArc) {
        const Pose end = endPose(chain.arc);
        e.start = end.point;
        e.startAzimuth = end.azimuth;
    }
    e.startStation = c.KYH;

    chain.spiral2 = e;
    chain.spiral2.kind = ElementKind::Clothoid;
    chain.spiral2.length = c.ls2;
    chain.spiral2.startCurvature = k;
    chain.spiral2.endCurvature = 0;
    chain.hasSpiral2 = c.ls2 > 0;
    return chain;
}

// The distance from ZH to the point of the curve where the tangent has
// turned through half the turn: on the arc, as the window defines QZ, or on
// a spiral when one spiral alone turns through more than half.
double halfTurnDistance(const JdCurve& c)
{
    const double half = c.alpha / 2;
    const double tau1 = c.ls1 / (2 * c.radius);
    const double arcTurn = c.Ly / c.radius;
    if (half < tau1) return std::sqrt(half * 2 * c.radius * c.ls1);
    if (half <= tau1 + arcTurn || c.ls2 <= 0) return c.ls1 + c.radius * (half - tau1);
    return c.L - std::sqrt(half * 2 * c.radius * c.ls2);
}

// The pose `fromZH` metres along the curve.
Pose poseOnCurve(const JdCurve& c, const CurveChain& chain, double fromZH)
{
    if (fromZH < c.ls1) return poseAlong(chain.spiral1, fromZH);
    if (fromZH <= c.ls1 + c.Ly || !chain.hasSpiral2) return poseAlong(chain.arc, fromZH - c.ls1);
    return poseAlong(chain.spiral2, fromZH - c.ls1 - c.Ly);
}

double degreesOf(double radians) { return radians * kDegreesPerRadian; }

struct Computed {
    double value = 0;
    bool known = true;
};

// The computed figure a check column is compared with.
Computed computedFor(JdColumn column, const JdCurve& c, double displayedJd, const double displayed[5], bool lastRow)
{
    switch (column) {
    case JdColumn::T1: return {c.T1};
    case JdColumn::T2: return {c.T2};
    case JdColumn::Ly: return {c.Ly};
    case JdColumn::L: return {c.L};
    case JdColumn::E: return {c.E};
    case JdColumn::J: return {c.J};
    case JdColumn::ZH: return {displayed[0], c.hasCurve};
    case JdColumn::HY: return {displayed[1], c.hasCurve};
    case JdColumn::QZ: return {displayed[2], c.hasCurve};
    case JdColumn::YH: return {displayed[3], c.hasCurve};
    case JdColumn::HZ: return {displayed[4], c.hasCurve};
    case JdColumn::Chainage: return {displayedJd};
    case JdColumn::Distance: return {c.distanceToNext, !lastRow};
    case JdColumn::Azimuth: return {degreesOf(c.azimuthToNext), !lastRow};
    case JdColumn::Straight: return {c.straightToNext, !lastRow};
    case JdColumn::Turn:
    case JdColumn::Name:
    case JdColumn::X:
    case JdColumn::Y:
    case JdColumn::Radius:
    case JdColumn::Ls1:
    case JdColumn::Ls2:
    case JdColumn::A1:
    case JdColumn::A2:
    case JdColumn::EquationBack:
    case JdColumn::EquationAhead: return {0, false};
    }
    return {0, false};
}

// The sheet's 交点间距 from one row to the next, and whether the
// coordinates put the two points farther apart or nearer than its printing's
// rounding allows.
struct SheetDistance {
    std::optional<double> given;
    bool off = false;
};

std::vector<SheetDistance> sheetDistancesOf(const JdTable& table, const std::vector<Leg>& legs)
{
    std::vector<SheetDistance> distances(legs.size());
    for (std::size_t i = 0; i < legs.size(); ++i) {
        for (const JdCheck& check : table.rows[i].checks) {
            if (check.column != JdColumn::Distance) continue;
            distances[i].given = check.value;
            const double difference = std::abs(check.value - legs[i].length);
            distances[i].off = difference > kLengthCheck && difference > 1.5 * check.unit * (1.0 + 1e-9);
        }
    }
    return distances;
}

// A row whose coordinates disagree with the sheet: both its legs are off,
// or, at BP or EP, its one leg is off while the next leg's distance agrees.
bool coordinatesOff(const std::vector<SheetDistance>& legs, int row)
{
    const auto n = static_cast<int>(legs.size()) + 1;
    const auto at = [&legs](int leg) -> const SheetDistance& { return legs[static_cast<std::size_t>(leg)]; };
    const auto agrees = [&](int leg) { return leg >= 0 && leg < n - 1 && at(leg).given && !at(leg).off; };
    if (row > 0 && row < n - 1) return at(row - 1).off && at(row).off;
    if (row == 0) return n > 1 && at(0).off && agrees(1);
    return row == n - 1 && at(n - 2).off && agrees(n - 3);
}

// The displayed chainage of a continuous station, for comparing the
// chainage columns: after a 断链 a design table prints displayed chainages.
double displayedFor(const StationMap& map, double station)
{
    return displayedChainage(map, station).value;
}

void compareChecks(const JdTable& table, const JdRoute& route, std::vector<RouteProblem>& problems)
{
    const auto n = static_cast<int>(table.rows.size());
    // The equations are checked by now: an error among them stops the
    // route before its check cells are compared.
    const StationMap map = stationMap(route.alignment);
    for (int i = 0; i < n; ++i) {
        const JdRow& row = table.rows[static_cast<std::size_t>(i)];
        const JdCurve& c = route.curves[static_cast<std::size_t>(i)];
        const double displayedJd = displayedFor(map, c.jdStation);
        const double displayed[5] = {displayedFor(map, c.KZH), displayedFor(map, c.KHY), displayedFor(map, c.KQZ),
                                     displayedFor(map, c.KYH), displayedFor(map, c.KHZ)};
        auto chainageDiffers = [&](double given, double unit) {
            if (std::abs(given - displayedJd) <= kLengthCheck) return;
            RouteProblem p = problemAt(table, i, ProblemKind::ChainageDiffers, JdColumn::Chainage,
                                       checkSeverity(given - displayedJd, unit));
            p.given = given;
            p.computed = displayedJd;
            p.amount = given - displayedJd;
            problems.push_back(p);
        };
        // BP's chainage is the route's start, not a check.
        if (i > 0 && row.chainage) chainageDiffers(*row.chainage, row.chainageUnit);
        for (const JdCheck& check : row.checks) {
            if (check.column == JdColumn::Chainage) {
                if (i > 0 && !row.chainage) chainageDiffers(check.value, check.unit);
                continue;
            }
            if (check.column == JdColumn::Turn) {
                if (i == 0 || i == n - 1) continue;
                const int givenTurn = check.turn != 0 ? check.turn : (check.value < 0 ? -1 : 0);
                const double givenMagnitude = std::abs(check.value);
                const double computedDegrees = degreesOf(c.alpha);
                const bool directionDiffers = givenTurn != 0 && c.turn != 0 && givenTurn != c.turn;
                if (!directionDiffers && std::abs(givenMagnitude - computedDegrees) <= kAngleCheck) continue;
                RouteProblem p = problemAt(table, i, ProblemKind::CheckDiffers, JdColumn::Turn,
                                           directionDiffers ? Severity::Warning
                                                            : checkSeverity(givenMagnitude - computedDegrees, check.unit));
                // The direction as the cell wrote it, none when it did not.
                p.text = givenTurn < 0 ? "左" : givenTurn > 0 ? "右" : "";
                p.given = givenTurn < 0 ? -givenMagnitude : givenMagnitude;
                p.computed = c.turn < 0 ? -computedDegrees : computedDegrees;
                p.amount = givenMagnitude - computedDegrees;
                problems.push_back(p);
                continue;
            }
            const Computed computed = computedFor(check.column, c, displayedJd, displayed, i == n - 1);
            if (!computed.known) continue;
            double difference = check.value - computed.value;
            double tolerance = kLengthCheck;
            if (check.column == JdColumn::Azimuth) {
                difference = std::remainder(difference, 360.0);
                tolerance = kAngleCheck;
            }
            if (std::abs(difference) <= tolerance) continue;
            RouteProblem p =
                problemAt(table, i, ProblemKind::CheckDiffers, check.column, checkSeverity(difference, check.unit));
            p.given = check.value;
            p.computed = computed.value;
            p.amount = difference;
            problems.push_back(p);
        }
    }
}

}  // namespace

JdRoute computeJdRoute(const JdTable& table)
{
    JdRoute route;
    std::vector<RouteProblem>& problems = route.problems;
    const auto n = static_cast<int>(table.rows.size());

    // Each row on its own.
    std::vector<RowInput> inputs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        inputs[static_cast<std::size_t>(i)] = readRow(table, i, i == 0 || i == n - 1, problems);
    if (n > 0) {
        const JdRow& bp = table.rows.front();
        if (!bp.chainage || !std::isfinite(*bp.chainage))
            problems.push_back(problemAt(table, 0, ProblemKind::MissingValue, JdColumn::Chainage));
    }
    if (n < 3) {
        RouteProblem p;
        p.kind = ProblemKind::TooFewRows;
        p.given = n;
        problems.push_back(p);
        return route;
    }

    // The legs between consecutive points.
    std::vector<Leg> legs(static_cast<std::size_t>(n - 1));
    for (int i = 0; i + 1 < n; ++i) {
        const RowInput& a = inputs[static_cast<std::size_t>(i)];
        const RowInput& b = inputs[static_cast<std::size_t>(i) + 1];
        if (!a.pointValid || !b.pointValid) continue;
        const PlanPoint from = table.rows[static_cast<std::size_t>(i)].point;
        const PlanPoint to = table.rows[static_cast<std::size_t>(i) + 1].point;
        Leg& leg = legs[static_cast<std::size_t>(i)];
        leg.length = distanceBetween(from, to);
        if (leg.length < kSamePlace) {
            RouteProblem p = problemAt(table, i + 1, ProblemKind::SamePlace, JdColumn::X);
            p.amount = leg.length;
            p.text = table.rows[static_cast<std::size_t>(i)].name;
            problems.push_back(p);
            continue;
        }
        leg.valid = true;
        leg.azimuth = normalisedAzimuth(std::atan2(to.y - from.y, to.x - from.x));
    }

    // The elements of each curve.
    route.curves.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        JdCurve& c = route.curves[static_cast<std::size_t>(i)];
        c.row = i;
        if (i == 0 || i == n - 1) continue;
        const Leg& in = legs[static_cast<std::size_t>(i) - 1];
        const Leg& out = legs[static_cast<std::size_t>(i)];
        if (!in.valid || !out.valid) continue;
        const RowInput& input = inputs[static_cast<std::size_t>(i)];
        if (!input.lengthsValid) continue;
        const double signedTurn = std::remainder(out.azimuth - in.azimuth, 2 * kPi);
        c.alpha = std::abs(signedTurn);
        c.turn = signedTurn > 0 ? 1 : (signedTurn < 0 ? -1 : 0);
        const bool straight = c.alpha < kCollinear || kPi - c.alpha < kCollinear;
        if (!input.curve) {
            // No radius and no spirals (those without a radius are an error
            // above): the road turns at the JD itself.
            RouteProblem p = problemAt(table, i, ProblemKind::AnglePoint, JdColumn::Radius, Severity::Warning);
            p.computed = degreesOf(c.alpha) * c.turn;
            problems.push_back(p);
            continue;
        }
        if (straight) {
            RouteProblem p = problemAt(table, i, ProblemKind::Collinear, JdColumn::Radius);
            p.computed = degreesOf(c.alpha);
            problems.push_back(p);
            continue;
        }
        c.radius = input.radius;
        c.ls1 = input.ls1;
        c.ls2 = input.ls2;
        const double R = c.radius;
        const double tau1 = c.ls1 / (2 * R);
        const double tau2 = c.ls2 / (2 * R);
        if (tau1 + tau2 > c.alpha * (1 + 1e-12)) {
            RouteProblem p = problemAt(table, i, ProblemKind::SpiralsTooLong,
                                       c.ls1 > 0 ? JdColumn::Ls1 : JdColumn::Ls2);
            p.given = degreesOf(tau1 + tau2);
            p.computed = degreesOf(c.alpha);
            p.amount = p.given - p.computed;
            problems.push_back(p);
            continue;
        }
        c.hasCurve = true;
        spiralShift(c.ls1, R, c.p1, c.q1);
        spiralShift(c.ls2, R, c.p2, c.q2);
        const double sinA = std::sin(c.alpha);
        const double cosA = std::cos(c.alpha);
        c.T1 = ((R + c.p2) - (R + c.p1) * cosA) / sinA + c.q1;
        c.T2 = ((R + c.p1) - (R + c.p2) * cosA) / sinA + c.q2;
        // Spirals that meet leave no arc: a remainder at the level of
        // rounding is none, so no element of a nanometre is made.
        c.Ly = R * (c.alpha - tau1 - tau2);
        if (c.Ly < kNoArc) c.Ly = 0;
        c.L = c.Ly + c.ls1 + c.ls2;
        c.J = c.T1 + c.T2 - c.L;
    }
    if (hasErrors(problems)) {
        route.curves.clear();
        std::stable_sort(problems.begin(), problems.end(),
                         [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
        return route;
    }

    // The straights between: none may run backwards. Where they do, a typo
    // in a coordinate is the usual cause: the sheet's own 交点间距 shows
    // which legs the coordinates lengthen or shorten, and the JD between
    // two such legs is the one whose coordinates are off.
    const std::vector<SheetDistance> sheetDistances = sheetDistancesOf(table, legs);
    std::vector<double> straights(static_cast<std::size_t>(n - 1));
    for (int i = 0; i + 1 < n; ++i) {
        const JdCurve& a = route.curves[static_cast<std::size_t>(i)];
        const JdCurve& b = route.curves[static_cast<std::size_t>(i) + 1];
        const double straight = legs[static_cast<std::size_t>(i)].length - a.T2 - b.T1;
        straights[static_cast<std::size_t>(i)] = straight;
        if (straight >= -kTouching) continue;
        RouteProblem p;
        if (i == 0) {
            p = problemAt(table, i + 1, ProblemKind::CurveBeforeStart, JdColumn::T1);
        } else if (i + 1 == n - 1) {
            p = problemAt(table, i, ProblemKind::CurveAfterEnd, JdColumn::T2);
        } else {
            p = problemAt(table, i + 1, ProblemKind::CurvesOverlap, JdColumn::T1);
            p.text = table.rows[static_cast<std::size_t>(i)].name;
        }
        p.amount = -straight;
        const SheetDistance& sheet = sheetDistances[static_cast<std::size_t>(i)];
        if (sheet.given && sheet.off) {
            p.sheetDistance = true;
            p.given = *sheet.given;
            p.computed = legs[static_cast<std::size_t>(i)].length;
            p.fromJd = table.rows[static_cast<std::size_t>(i)].name;
            p.toJd = table.rows[static_cast<std::size_t>(i) + 1].name;
            for (const int end : {i, i + 1})
                if (coordinatesOff(sheetDistances, end)) p.suspect = table.rows[static_cast<std::size_t>(end)].name;
        }
        problems.push_back(p);
    }
    if (hasErrors(problems)) {
        route.curves.clear();
        std::stable_sort(problems.begin(), problems.end(),
                         [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
        return route;
    }

    // Stations, main points and the chain of elements, in road order.
    Alignment& alignment = route.alignment;
    alignment.name = table.name;
    alignment.equations = table.equations;
    auto addElement = [&](const Element& e) {
        if (e.length > 0) alignment.elements.push_back(e);
    };
    auto addKey = [&](KeyPointKind kind, double station, int jd) {
        alignment.keyPoints.push_back({kind, station, jd});
    };

    const JdRow& bp = table.rows.front();
    double station = *bp.chainage;        // continuous station reached so far
    PlanPoint position = bp.point;        // where the road has got to
    route.curves.front().jdStation = station;
    addKey(KeyPointKind::BP, station, 0);
    for (int i = 0; i + 1 < n; ++i) {
        JdCurve& c = route.curves[static_cast<std::size_t>(i)];
        const Leg& leg = legs[static_cast<std::size_t>(i)];
        JdCurve& next = route.curves[static_cast<std::size_t>(i) + 1];
        const JdRow& nextRow = table.rows[static_cast<std::size_t>(i) + 1];
        c.distanceToNext = leg.length;
        c.azimuthToNext = leg.azimuth;
        // Touching curves have no straight between them.
        const double straight = std::max(0.0, straights[static_cast<std::size_t>(i)]);
        c.straightToNext = straights[static_cast<std::size_t>(i)];

        Element line;
        line.kind = ElementKind::Line;
        line.start = position;
        line.startAzimuth = leg.azimuth;
        line.startStation = station;
        line.length = straight;
        addElement(line);
        station += straight;

        if (i + 1 == n - 1) {
            next.jdStation = station;
            addKey(KeyPointKind::EP, station, i + 1);
            break;
        }
        if (!next.hasCurve) {
            // An angle point: the road turns at the JD itself.
            next.jdStation = station;
            next.KZH = next.KHY = next.KQZ = next.KYH = next.KHZ = station;
            next.ZH = next.HY = next.QZ = next.YH = next.HZ = nextRow.point;
            addKey(KeyPointKind::JD, station, i + 1);
            position = nextRow.point;
            continue;
        }
        const Leg& outLeg = legs[static_cast<std::size_t>(i) + 1];
        next.KZH = station;
        next.KHY = next.KZH + next.ls1;
        next.KYH = next.KHY + next.Ly;
        next.KHZ = next.KYH + next.ls2;
        next.jdStation = next.KZH + next.T1;
        next.ZH = along(nextRow.point, leg.azimuth, -next.T1);
        next.HZ = along(nextRow.point, outLeg.azimuth, next.T2);
        const CurveChain chain = curveElements(next, i + 1, leg.azimuth);
        next.HY = chain.hasSpiral1 ? endPose(chain.spiral1).point : next.ZH;
        next.YH = chain.hasArc ? endPose(chain.arc).point : next.HY;
        const double toQZ = halfTurnDistance(next);
        next.KQZ = next.KZH + toQZ;
        next.QZ = poseOnCurve(next, chain, toQZ).point;
        next.E = distanceBetween(nextRow.point, next.QZ);
        // QZ lies on the arc, or on a spiral when one spiral turns through
        // more than half: the curve's points go in in station order.
        const std::size_t firstKey = alignment.keyPoints.size();
        const int jd = static_cast<int>(i) + 1;
        if (chain.hasSpiral1) {
            addKey(KeyPointKind::ZH, next.KZH, jd);
            addKey(KeyPointKind::HY, next.KHY, jd);
        } else {
            addKey(KeyPointKind::ZY, next.KZH, jd);
        }
        addKey(KeyPointKind::QZ, next.KQZ, jd);
        if (chain.hasSpiral2) {
            addKey(KeyPointKind::YH, next.KYH, jd);
            addKey(KeyPointKind::HZ, next.KHZ, jd);
        } else {
            addKey(KeyPointKind::YZ, next.KHZ, jd);
        }
        std::stable_sort(alignment.keyPoints.begin() + static_cast<std::ptrdiff_t>(firstKey), alignment.keyPoints.end(),
                         [](const KeyPoint& a, const KeyPoint& b) { return a.station < b.station; });
        if (chain.hasSpiral1) addElement(chain.spiral1);
        if (chain.hasArc) addElement(chain.arc);
        if (chain.hasSpiral2) addElement(chain.spiral2);
        station = next.KHZ;
        position = next.HZ;
    }

    // The station equations on the route just built: errors stop it too.
    for (RouteProblem& p : equationProblems(alignment)) problems.push_back(std::move(p));
    if (hasErrors(problems)) {
        route.alignment = Alignment{};
        route.curves.clear();
        std::stable_sort(problems.begin(), problems.end(),
                         [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
        return route;
    }

    compareChecks(table, route, problems);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    return route;
}

}  // namespace tav::route
