/*
 * Turns a table of element rows into a placed alignment, and an alignment back into such a table.
 * Going forward, the rows are first checked and reduced to a length and two signed curvatures,
 * then laid end to end, and only then compared with the station equations and the chainages the
 * rows give. Problems collect in the result along the way; an error stops the run at the next
 * checkpoint and leaves the alignment empty, while warnings let it go on. Going back, signed
 * curvatures are split again into plain radii and a side.
 */
#include "element_route.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "element_geometry.h"
#include "element_key_points.h"
#include "stationing.h"

namespace tav::route {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadiansPerDegree = kPi / 180.0;

// Figures no road has, as the other readers bound them: coordinates and
// chainages beyond a million kilometres, an element longer than ten
// thousand kilometres, a radius under a millimetre, a spiral that turns
// more than two whole turns.
constexpr double kLargestCoordinate = largestCoordinate;
constexpr double kLongestElement = 1e7;
constexpr double kSmallestRadius = 1e-3;
constexpr double kLargestSpiralTurn = 4.0 * kPi;
// From here up a radius is a straight end, as field programs write one.
constexpr double kStraightRadius = 1e45;
// Two radii that meet closer than this are the same curvature.
constexpr double kSameRadius = 0.001;

// An angle brought into (-pi, pi].
double signedAngle(double angle)
{
    double a = std::fmod(angle, 2.0 * kPi);
    if (a > kPi) a -= 2.0 * kPi;
    if (a <= -kPi) a += 2.0 * kPi;
    return a;
}

// One row as an element, before it is placed.
struct Shape {
    ElementKind kind = ElementKind::Line;
    double length = 0;
    double k1 = 0;  // signed curvature at the start
    double k2 = 0;
};

// Serves one route and one run: it appends to the route it is given and does not clear it first.
// Both table and route are held by reference and must outlive it.
class RouteBuilder {
public:
    RouteBuilder(const ElementTable& table, ElementRoute& route) : table_(table), route_(route) {}

    void run()
    {
        if (table_.rows.empty()) {
            // Built by hand because problemAt looks up a row, and here there is none.
            RouteProblem p;
            p.kind = ProblemKind::NoElementRows;
            route_.problems.push_back(p);
            return;
        }
        std::vector<Shape> shapes;
        shapes.reserve(table_.rows.size());
        // Every row is read before the errors are looked at, so one bad row does not hide the
        // problems of the next.
        for (std::size_t i = 0; i < table_.rows.size(); ++i) shapes.push_back(shapeOf(i));
        // place reads the first chainage without testing it and chains each element from the one
        // before, so no row with an error may get past here.
        if (hasErrors(route_.problems)) return;
        place(shapes);
        checkEquationsOnRoute();
        // The equations can be judged only on a placed road, so an error among them has to take
        // back the alignment already built.
        if (hasErrors(route_.problems)) {
            route_.alignment = Alignment{};
            return;
        }
        checkChainages();
        route_.alignment.keyPoints = elementKeyPoints(route_.alignment.elements);
    }

private:
    // The reference points into the problems vector and holds only until the next problem is
    // added; callers fill in the figures at once. The element number counts from 1, so index 0 is
    // element 1.
    RouteProblem& problemAt(std::size_t index, ProblemKind kind, ElementColumn column,
                            Severity severity = Severity::Error)
    {
        RouteProblem& p = route_.problems.emplace_back();
        p.kind = kind;
        p.severity = severity;
        p.row = table_.rows[index].sourceRow;
        p.element = static_cast<int>(index) + 1;
        p.elementColumn = column;
        return p;
    }

    // A radius as a signed curvature; a problem on its cell when it is none.
    double curvatureOf(std::size_t index, double radius, ElementColumn column, int turn)
    {
        if (std::isnan(radius)) return 0;  // the reader has told of the cell
        // Tested before the sign and the size, so 0 never reaches the division and a negative
        // infinity counts as straight rather than as a negative radius.
        if (isStraightEnd(radius)) return 0;
        if (radius < 0) {
            problemAt(index, ProblemKind::RadiusNotPositive, column).given = radius;
            return 0;
        }
        if (radius < kSmallestRadius) {
            problemAt(index, ProblemKind::OutOfRange, column).text = figure(radius);
            return 0;
        }
        // Right is positive: a radius of 500 m turning left gives -1 / 500 = -0.002 per metre. The
        // zeros returned above for bad cells are never placed, since their errors stop the run.
        return turn / radius;
    }

    Shape shapeOf(std::size_t index)
    {
        const ElementRow& row = table_.rows[index];
        const bool first = index == 0;
        const auto required = [&](const std::optional<double>& value, ElementColumn column) {
            if (!value) problemAt(index, ProblemKind::MissingValue, column);
        };
        if (first) {
            required(row.chainage, ElementColumn::Chainage);
            required(row.x, ElementColumn::X);
            required(row.y, ElementColumn::Y);
            required(row.azimuth, ElementColumn::Azimuth);
        } else if (row.x.has_value() != row.y.has_value()) {
            // A point is both its coordinates, or the end of the element before.
            required(row.x, ElementColumn::X);
            required(row.y, ElementColumn::Y);
        }
        for (const auto& [value, column] : {std::pair{row.x, ElementColumn::X}, std::pair{row.y, ElementColumn::Y},
                                            std::pair{row.chainage, ElementColumn::Chainage}}) {
            // Written as a negated comparison so that a NaN, which fails every comparison, is
            // reported too.
            if (value && !(std::abs(*value) <= kLargestCoordinate))
                problemAt(index, ProblemKind::OutOfRange, column).text = figure(*value);
        }
        if (row.azimuth && !std::isfinite(*row.azimuth))
            problemAt(index, ProblemKind::OutOfRange, ElementColumn::Azimuth).text = figure(*row.azimuth);

        const bool curved = !isStraightEnd(row.startRadius) || !isStraightEnd(row.endRadius);
        if (curved && row.turn == 0) problemAt(index, ProblemKind::TurnMissing, ElementColumn::Turn);
        // A turn that is not given counts as right here, so the rest of the row can still be
        // checked; on a curved row the error is already recorded.
        const int turn = row.turn < 0 ? -1 : 1;
        Shape shape;
        shape.k1 = curvatureOf(index, row.startRadius, ElementColumn::StartRadius, turn);
        shape.k2 = curvatureOf(index, row.endRadius, ElementColumn::EndRadius, turn);
        // Exact comparison is enough, because equal radii in a row go through the same division.
        // With a right turn, 500 and 500 give an arc, and 600 and 400 a clothoid.
        if (shape.k1 == 0 && shape.k2 == 0) {
            shape.kind = ElementKind::Line;
        } else if (shape.k1 == shape.k2) {
            shape.kind = ElementKind::Arc;
        } else {
            shape.kind = ElementKind::Clothoid;
        }

        // A given length wins over the parameter. The parameter serves only a clothoid: on a
        // straight or an arc the curvature does not change, so no length follows from it and the
        // length is reported missing.
        if (row.length) {
            if (!(*row.length > 0)) {
                problemAt(index, ProblemKind::LengthNotPositive, ElementColumn::Length).given = *row.length;
                return shape;
            }
            shape.length = *row.length;
        } else if (row.parameter && shape.kind == ElementKind::Clothoid) {
            // A clothoid's parameter: A² = L / |Δ(1/R)|.
            if (!(*row.parameter > 0)) {
                problemAt(index, ProblemKind::LengthNotPositive, ElementColumn::Parameter).given = *row.parameter;
                return shape;
            }
            // For A = 100 from a straight end to R = 200 this is 10000 × 0.005 = 50 m.
            shape.length = *row.parameter * *row.parameter * std::abs(shape.k2 - shape.k1);
        } else {
            problemAt(index, ProblemKind::MissingValue, ElementColumn::Length);
            return shape;
        }
        const ElementColumn lengthColumn = row.length ? ElementColumn::Length : ElementColumn::Parameter;
        // Mean curvature times length is the angle turned through: 50 m from 0 to 1/200 gives 0.5
        // × 50 × 0.005 = 0.125 rad. Both ends share the row's one turn, so the sum cannot cancel.
        const double turnOfSpiral = 0.5 * shape.length * std::abs(shape.k1 + shape.k2);
        // An infinite length passes the test for being above 0 and is caught here, as is a
        // parameter whose square overflows. Only spirals are held to the turn limit.
        if (!(shape.length <= kLongestElement) ||
            (shape.kind == ElementKind::Clothoid && !(turnOfSpiral <= kLargestSpiralTurn))) {
            // The figure shown is the one in the cell the problem points at, so a length worked
            // out from the parameter is reported as the parameter.
            problemAt(index, ProblemKind::OutOfRange, lengthColumn).text =
                figure(row.length ? *row.length : *row.parameter);
        }
        return shape;
    }

    static std::string figure(double value)
    {
        if (std::isinf(value)) return value < 0 ? "-∞" : "∞";
        // The shortest text that reads back as the same double needs at most 24 characters, so the
        // buffer always suffices; it is then cut to what was written.
        std::string text(32, '\0');
        const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
        text.resize(static_cast<std::size_t>(result.ptr - text.data()));
        return text;
    }

    // Lays the shapes one after another, carrying the end pose and the station from row to row.
    // One element is added per row, so row i and element i belong together, which checkChainages
    // relies on.
    void place(const std::vector<Shape>& shapes)
    {
        Alignment& alignment = route_.alignment;
        alignment.name = table_.name;
        alignment.equations = table_.equations;
        alignment.elements.reserve(shapes.size());
        // From here the station grows by the lengths alone; chainages on later rows are compared
        // with it but never move it.
        double station = *table_.rows.front().chainage;
        Pose end;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const ElementRow& row = table_.rows[i];
            const Shape& shape = shapes[i];
            Element e;
            e.kind = shape.kind;
            e.length = shape.length;
            e.startCurvature = shape.k1;
            e.endCurvature = shape.k2;
            e.startStation = station;
            // Point and azimuth are taken independently, so a row may give one and inherit the
            // other. The first row has both by now, so the default end pose is never used.
            e.start = row.x && row.y ? PlanPoint{*row.x, *row.y} : end.point;
            e.startAzimuth = row.azimuth ? normalisedAzimuth(*row.azimuth * kRadiansPerDegree) : end.azimuth;
            // These checks need the end of the previous element, so they come before end is
            // overwritten and before this element is added to the list.
            if (i > 0) {
                checkStart(i, e, end);
                checkCurvature(i, alignment.elements.back(), e);
            }
            end = endPose(e);
            station += e.length;
            alignment.elements.push_back(e);
        }
    }

    // The row's own start against the end of the element before.
    void checkStart(std::size_t index, const Element& e, const Pose& end)
    {
        const ElementRow& row = table_.rows[index];
        if (row.x && row.y) {
            const double dx = e.start.x - end.point.x;
            const double dy = e.start.y - end.point.y;
            const double apart = std::hypot(dx, dy);
            if (apart > kElementStartTolerance) {
                // The cell that is off; the larger one where neither is by itself.
                const bool xOff = std::abs(dx) > kElementStartTolerance;
                const bool yOff = std::abs(dy) > kElementStartTolerance;
                // With dx and dy both 4 mm the gap is 5.7 mm though neither passes 5 mm, and the
                // tie goes to X. With both over the tolerance, X and Y each get a problem carrying
                // the same gap.
                if (xOff || (!yOff && std::abs(dx) >= std::abs(dy))) {
                    RouteProblem& p =
                        problemAt(index, ProblemKind::StartPointDiffers, ElementColumn::X, Severity::Warning);
                    p.given = e.start.x;
                    p.computed = end.point.x;
                    p.amount = apart;
                }
                if (yOff || (!xOff && std::abs(dy) > std::abs(dx))) {
                    RouteProblem& p =
                        problemAt(index, ProblemKind::StartPointDiffers, ElementColumn::Y, Severity::Warning);
                    p.given = e.start.y;
                    p.computed = end.point.y;
                    p.amount = apart;
                }
            }
        }
        if (row.azimuth) {
            // Wrapping keeps the comparison right across north: 0.001° given against 359.999°
            // reached is 0.002° apart, or 7.2″, not -359.998°.
            const double apart = signedAngle(e.startAzimuth - end.azimuth) / kRadiansPerDegree;
            if (std::abs(apart) > kElementAzimuthTolerance) {
                RouteProblem& p =
                    problemAt(index, ProblemKind::StartAzimuthDiffers, ElementColumn::Azimuth, Severity::Warning);
                p.given = e.startAzimuth / kRadiansPerDegree;
                p.computed = end.azimuth / kRadiansPerDegree;
                p.amount = apart;
            }
        }
    }

    // A 起点半径 other than the 终点半径 before it: the curvature jumps.
    void checkCurvature(std::size_t index, const Element& before, const Element& e)
    {
        const double k0 = before.endCurvature;
        const double k1 = e.startCurvature;
        bool jump = false;
        // A straight against a curve is a jump whatever the radius; this also keeps zero out of
        // the divisions below. Two straights fall through both branches without one.
        if ((k0 == 0) != (k1 == 0)) {
            jump = true;
        } else if (k0 != 0) {
            // Radii are compared in metres, not curvatures: 300 against 300.0005 passes, 300
            // against 250 is a jump. So is a change of side, even at equal radii.
            jump = (k0 < 0) != (k1 < 0) || std::abs(1.0 / std::abs(k0) - 1.0 / std::abs(k1)) > kSameRadius;
        }
        if (!jump) return;
        RouteProblem& p = problemAt(index, ProblemKind::CurvatureJump, ElementColumn::StartRadius, Severity::Warning);
        // Signed radii, right positive; a straight end is infinite.
        p.given = k1 == 0 ? kStraightEnd : 1.0 / k1;
        p.computed = k0 == 0 ? kStraightEnd : 1.0 / k0;
    }

    void checkEquationsOnRoute()
    {
        for (RouteProblem& p : equationProblems(route_.alignment)) route_.problems.push_back(std::move(p));
    }

    // Each later 起点桩号 against the chainage the road has reached there:
    // at a 断链 on the joint both its back and its ahead chainage name it.
    void checkChainages()
    {
        const StationMap map = stationMap(route_.alignment);
        for (std::size_t i = 1; i < table_.rows.size(); ++i) {
            const ElementRow& row = table_.rows[i];
            if (!row.chainage) continue;
            const double station = route_.alignment.elements[i].startStation;
            const double displayed = displayedChainage(map, station).value;
            // The displayed chainage is a single value, but a joint can lie on two stretches. If
            // one ends at station 1000 with shift 0 and the next begins there with shift 20, both
            // 1000 and 1020 are accepted by the loop below.
            bool named = std::abs(*row.chainage - displayed) <= kElementStartTolerance;
            for (const ChainageStretch& stretch : map.stretches) {
                if (station >= stretch.startStation - kElementStartTolerance &&
                    station <= stretch.endStation + kElementStartTolerance &&
                    std::abs(*row.chainage - (station + stretch.shift)) <= kElementStartTolerance)
                    named = true;
            }
            if (named) continue;
            RouteProblem& p =
                problemAt(i, ProblemKind::StartChainageDiffers, ElementColumn::Chainage, Severity::Warning);
            p.given = *row.chainage;
            p.computed = displayed;
            // Signed, given minus reached: 1234.560 against 1234.500 gives 0.060.
            p.amount = *row.chainage - displayed;
        }
    }

    const ElementTable& table_;
    ElementRoute& route_;
};

}  // namespace

// Fills the name, the equations and the rows; the table's profile, cross-section and
// superelevation keep their defaults. Every row gets its full start, so reading it back does not
// depend on chaining.
ElementTable elementTableOf(const Alignment& alignment)
{
    ElementTable table;
    table.name = alignment.name;
    table.equations = alignment.equations;
    const StationMap map = stationMap(alignment);
    table.rows.reserve(alignment.elements.size());
    int row = 2;  // under the header row, as the road's file writes it
    for (const Element& e : alignment.elements) {
        ElementRow& r = table.rows.emplace_back();
        r.sourceRow = row++;
        r.chainage = displayedChainage(map, e.startStation).value;
        r.x = e.start.x;
        r.y = e.start.y;
        r.azimuth = normalisedAzimuth(e.startAzimuth) / kRadiansPerDegree;
        r.length = e.length;
        // The table's radii carry no sign, since a negative one is an error when read; the side
        // goes into the turn. A curvature of -0.002 becomes radius 500 and turn -1.
        r.startRadius = e.startCurvature == 0 ? kStraightEnd : 1.0 / std::abs(e.startCurvature);
        r.endRadius = e.endCurvature == 0 ? kStraightEnd : 1.0 / std::abs(e.endCurvature);
        // The sum finds the side even when one end is straight: 0 and -0.005 give -1. A straight
        // sums to 0, which leaves the turn not given.
        const double curvature = e.startCurvature + e.endCurvature;
        r.turn = curvature == 0 ? 0 : curvature < 0 ? -1 : 1;
    }
    return table;
}

bool isStraightEnd(double radius) noexcept
{
    // A NaN is not a straight end: it fails both tests.
    return radius == 0 || std::abs(radius) >= kStraightRadius;
}

ElementRoute computeElementRoute(const ElementTable& table)
{
    ElementRoute route;
    RouteBuilder(table, route).run();
    if (hasErrors(route.problems)) route.alignment = Alignment{};
    // The stages add problems in their own order, a chainage warning long after the start warnings
    // of its row. Sorting by row brings them together, and being stable it keeps the order of
    // discovery within a row.
    std::stable_sort(route.problems.begin(), route.problems.end(),
                     [](const RouteProblem& a, const RouteProblem& b) { return a.row < b.row; });
    return route;
}

}  // namespace tav::route
