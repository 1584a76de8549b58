// The route of a 线元表: rows chained where their start cells are empty and
// placed by their own start where they give one, against a reference road
// integrated apart (route_fixture); the key points named by the kinds on
// either side; every error on its row and column at once; the continuity
// warnings on the cell that is off, and none within the tolerances.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "element_key_points.h"
#include "element_route.h"
#include "route_fixture.h"
#include "route_queries.h"

namespace tav::route {
namespace {

// Radius for an element end that is straight, so its curvature is zero. The tests below also feed
// 0 and 1e45 in the same role and expect the same reading.
constexpr double kInf = kStraightEnd;
// Table azimuths are in degrees and element azimuths in radians: multiply by this to go from table
// to element, divide to go back.
constexpr double kDegree = std::numbers::pi / 180.0;

// Turn is 1 for right, -1 for left and 0 for a straight. Radii are given without sign, because the
// side comes from the turn alone. The start cells and the parameter stay empty, so a row made here
// chains on the one before until a test fills them.
ElementRow row(double length, double r1, double r2, int turn)
{
    // Length is set even when a caller passes 0, and a length of 0 is a value, not an empty cell.
    // A test that wants the cell empty must reset it afterwards.
    ElementRow r;
    r.length = length;
    r.startRadius = r1;
    r.endRadius = r2;
    r.turn = turn;
    return r;
}

// The first row starts at (3000, 5000) heading 30° at K1+000; the others
// chain on. Rows are numbered from 2, under a header row.
ElementTable chained(std::vector<ElementRow> rows)
{
    // The list must hold at least one row, since its first row receives the start. The argument is
    // a copy, so callers can reuse their rows.
    ElementTable table;
    table.name = "ramp";
    rows.front().chainage = 1000;
    rows.front().x = 3000;
    rows.front().y = 5000;
    rows.front().azimuth = 30;
    // Index i becomes row i + 2, so the seventh row, index 6, is reported as row 8. The row
    // numbers expected throughout these tests rest on this.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].sourceRow = static_cast<int>(i) + 2;
    table.rows = std::move(rows);
    return table;
}

// A ramp with an egg curve: a straight, a spiral to R 60 left, the arc, a
// spiral from R 60 to R 120 (between the two arcs), the arc R 120, a spiral
// back to the straight, and the straight.
std::vector<ElementRow> eggRows()
{
    // Each radius equals the one it meets in the next row, so the curve has no jump in curvature
    // and should compute without a single warning. The lengths add up to 435 m.
    return {row(80, kInf, kInf, 0),   row(50, kInf, 60, -1),   row(40, 60, 60, -1), row(45, 60, 120, -1),
            row(70, 120, 120, -1),    row(60, 120, kInf, -1), row(90, kInf, kInf, 0)};
}

// Every problem's text, one to a line, to be shown when an assertion fails.
std::string problemsOf(const ElementRoute& route)
{
    std::string out;
    for (const RouteProblem& p : route.problems) out += problemText(p) + "\n";
    return out;
}

TEST(ElementRoute, ChainedRowsLieOnTheRoadIntegratedApart)
{
    const ElementRoute route = computeElementRoute(chained(eggRows()));
    ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route);
    // Stricter than the check above: warnings and notes must be absent too, not only errors.
    EXPECT_TRUE(route.problems.empty()) << problemsOf(route);

    // Left curves have negative curvature, matching the turn of -1 in the rows.
    const double k60 = -1.0 / 60, k120 = -1.0 / 120;
    // The same seven elements written out by hand as kinds and signed curvatures, so a mistake in
    // turning radius and turn cells into curvature cannot hide in both roads.
    const testing::ReferenceRoute reference({3000, 5000}, 30 * kDegree, 1000,
                                            {{ElementKind::Line, 80, 0, 0},
                                             {ElementKind::Clothoid, 50, 0, k60},
                                             {ElementKind::Arc, 40, k60, k60},
                                             {ElementKind::Clothoid, 45, k60, k120},
                                             {ElementKind::Arc, 70, k120, k120},
                                             {ElementKind::Clothoid, 60, k120, 0},
                                             {ElementKind::Line, 90, 0, 0}});
    const Alignment& alignment = route.alignment;
    ASSERT_EQ(alignment.elements.size(), 7u);
    EXPECT_DOUBLE_EQ(endStation(alignment), 1435);
    // 174 steps of 2.5 m cover the 435 m from 1000 to 1435, both ends included. Every joint falls
    // on a step, such as 1080 at step 32 and 1130 at step 52, so the joints themselves are
    // compared.
    for (int step = 0; step <= 174; ++step) {
        const double station = 1000 + 2.5 * step;
        SCOPED_TRACE(station);
        const auto pose = poseAtStation(alignment, station);
        ASSERT_TRUE(pose);
        EXPECT_LT(testing::distance(pose->point, reference.at(station)), 1e-7);
        EXPECT_LT(testing::arcSeconds(pose->azimuth, reference.at(station).azimuth), 1e-4);
    }
}

// A road of n elements has n + 1 key points: BP, one for each joint, and EP. The kinds alone do
// not settle an arc followed by a spiral: in the egg curve that joint is GQ when the spiral leads
// to another arc, and YH when it runs out to the straight.
TEST(ElementRoute, KeyPointsAreNamedByTheKindsOnEitherSide)
{
    struct Case {
        const char* name;
        std::vector<ElementRow> rows;
        std::vector<KeyPointKind> keys;
    };
    using K = KeyPointKind;
    const std::vector<Case> cases{
        {"egg curve", eggRows(), {K::BP, K::ZH, K::HY, K::GQ, K::GQ, K::YH, K::HZ, K::EP}},
        {"compound without transition",
         {row(50, kInf, kInf, 0), row(60, 200, 200, 1), row(80, 400, 400, 1), row(50, kInf, kInf, 0)},
         {K::BP, K::ZY, K::GQ, K::YZ, K::EP}},
        {"reverse curve",
         {row(50, kInf, kInf, 0), row(60, 300, 300, 1), row(60, 250, 250, -1), row(50, kInf, kInf, 0)},
         {K::BP, K::ZY, K::GQ, K::YZ, K::EP}},
        {"S-curve through two spirals",
         {row(50, 300, 300, 1), row(40, 300, kInf, 1), row(40, kInf, 300, -1), row(50, 300, 300, -1)},
         {K::BP, K::YH, K::GQ, K::HY, K::EP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementRoute route = computeElementRoute(chained(c.rows));
        // Only errors are ruled out here, because the compound and reverse curves meet without a
        // transition and so bring curvature warnings.
        ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route);
        std::vector<KeyPointKind> kinds;
        for (const KeyPoint& key : route.alignment.keyPoints) kinds.push_back(key.kind);
        EXPECT_EQ(kinds, c.keys);
    }
}

TEST(ElementRoute, AParameterGivesAClothoidItsLength)
{
    // A = 120 from R 60 to R 120: L = 120² · |1/120 − 1/60| = 120.
    std::vector<ElementRow> rows{row(40, 60, 60, 1), row(0, 60, 120, 1), row(30, 120, 120, 1)};
    // The 0 from row() has to be emptied, or it would be reported as a length that is not positive
    // instead of being derived from the parameter.
    rows[1].length.reset();
    rows[1].parameter = 120;
    const ElementRoute route = computeElementRoute(chained(rows));
    ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route);
    EXPECT_NEAR(route.alignment.elements[1].length, 120, 1e-12);
    // 1000 + 40 + 120 + 30 = 1190, so the derived length also carries the chainage forward.
    EXPECT_NEAR(endStation(route.alignment), 1190, 1e-9);
}

// A problem cut down to where it falls and what it is, so that whole lists can be compared without
// depending on the message wording.
struct CellProblem {
    int row;
    ElementColumn column;
    ProblemKind kind;
    friend bool operator==(const CellProblem&, const CellProblem&) = default;
};

// Keeps the order in which the problems were reported. One without a column is shown under
// Parameter, a column none of the expected lists contains, so it makes the comparison fail rather
// than pass unnoticed.
std::vector<CellProblem> cellsOf(const ElementRoute& route, Severity severity)
{
    std::vector<CellProblem> cells;
    for (const RouteProblem& p : route.problems) {
        if (p.severity != severity) continue;
        cells.push_back({p.row, p.elementColumn.value_or(ElementColumn::Parameter), p.kind});
    }
    return cells;
}

TEST(ElementRoute, EveryErrorFallsOnItsRowAndColumnAtOnce)
{
    using C = ElementColumn;
    using P = ProblemKind;
    // One fault for each row from the second to the fifth: length -5, length 0, radius -300, and
    // an arc with no turn. The sixth and seventh are spoiled below, as is the first.
    std::vector<ElementRow> rows{row(80, kInf, kInf, 0), row(-5, kInf, 300, 1), row(0, 300, 300, 1),
                                 row(40, -300, kInf, 1), row(40, 200, 200, 0),  row(40, kInf, kInf, 0),
                                 row(0, 200, 200, 1)};
    ElementTable table = chained(rows);
    table.rows[0].azimuth.reset();  // the first row must place the road
    table.rows[0].chainage.reset();
    table.rows[5].x = 3100;         // a point without its Y
    table.rows[6].length.reset();   // neither 长度 nor, on an arc, a parameter that gives one
    table.rows[6].parameter = 50;
    const ElementRoute route = computeElementRoute(table);
    // With errors in the table no elements are returned, not even those of the sound rows.
    EXPECT_TRUE(route.alignment.elements.empty());
    // The order counts: by row, and within the first row chainage before azimuth. Row 7 is blamed
    // at Y, the empty cell, not at the X that was filled in.
    const std::vector<CellProblem> expected{
        {2, C::Chainage, P::MissingValue},   {2, C::Azimuth, P::MissingValue},
        {3, C::Length, P::LengthNotPositive}, {4, C::Length, P::LengthNotPositive},
        {5, C::StartRadius, P::RadiusNotPositive}, {6, C::Turn, P::TurnMissing},
        {7, C::Y, P::MissingValue},          {8, C::Length, P::MissingValue},
    };
    EXPECT_EQ(cellsOf(route, Severity::Error), expected) << problemsOf(route);
    // Index 2 because row 2 already has two errors. The message gives both the sheet row and the
    // element number, which differ by the header row.
    EXPECT_EQ(problemText(route.problems[2]), "第 3 行（第 2 个线元），长度：必须大于 0（-5.000）");
}

TEST(ElementRoute, ContinuityWarningsFallOnTheCellThatIsOff)
{
    // Each row's start as the road reaches it, then one cell of the last
    // row moved (a row before it would move its element, and the row after
    // would warn too).
    const ElementRoute exact = computeElementRoute(chained(eggRows()));
    ASSERT_TRUE(exact.problems.empty()) << problemsOf(exact);
    // Builds a fresh table at each call with every start cell filled. The edits below dereference
    // these cells, so they must hold values first.
    const auto withStarts = [&] {
        ElementTable table = chained(eggRows());
        for (std::size_t i = 1; i < table.rows.size(); ++i) {
            const Element& e = exact.alignment.elements[i];
            table.rows[i].x = e.start.x;
            table.rows[i].y = e.start.y;
            table.rows[i].azimuth = e.startAzimuth / kDegree;
            table.rows[i].chainage = e.startStation;
        }
        return table;
    };
    using C = ElementColumn;
    using P = ProblemKind;
    struct Case {
        const char* name;
        // A plain function pointer is enough because none of the edits captures anything.
        void (*edit)(ElementRow&);
        std::vector<CellProblem> expected;  // on row 8, the last straight
    };
    // The cases bracket each tolerance: azimuth passes at 4″ and warns at 6″, chainage passes at 4
    // mm and warns at 6 mm. The point is judged by distance: 3.8 mm in X with 4.2 mm in Y is 5.7
    // mm apart and warns once, on the larger cell, while 9 mm in both warns on both. Adding 360°
    // to the azimuth changes nothing, since it is the same direction.
    const std::vector<Case> cases{
        {"as reached", [](ElementRow&) {}, {}},
        {"X 4 mm off", [](ElementRow& r) { *r.x += 0.004; }, {}},
        {"X 8 mm off", [](ElementRow& r) { *r.x += 0.008; }, {{8, C::X, P::StartPointDiffers}}},
        {"Y 8 mm off", [](ElementRow& r) { *r.y -= 0.008; }, {{8, C::Y, P::StartPointDiffers}}},
        {"both 4 mm, Y more", [](ElementRow& r) { *r.x += 0.0038; *r.y += 0.0042; }, {{8, C::Y, P::StartPointDiffers}}},
        {"both 9 mm", [](ElementRow& r) { *r.x += 0.009; *r.y += 0.009; },
         {{8, C::X, P::StartPointDiffers}, {8, C::Y, P::StartPointDiffers}}},
        {"azimuth 4″ off", [](ElementRow& r) { *r.azimuth += 4.0 / 3600; }, {}},
        {"azimuth 6″ off", [](ElementRow& r) { *r.azimuth -= 6.0 / 3600; }, {{8, C::Azimuth, P::StartAzimuthDiffers}}},
        {"azimuth across north", [](ElementRow& r) { *r.azimuth += 360; }, {}},
        {"chainage 4 mm off", [](ElementRow& r) { *r.chainage += 0.004; }, {}},
        {"chainage 6 mm off", [](ElementRow& r) { *r.chainage -= 0.006; }, {{8, C::Chainage, P::StartChainageDiffers}}},
        {"start cells empty", [](ElementRow& r) { r.x.reset(); r.y.reset(); r.azimuth.reset(); r.chainage.reset(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTable table = withStarts();
        c.edit(table.rows[6]);
        const ElementRoute route = computeElementRoute(table);
        ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route);
        EXPECT_EQ(cellsOf(route, Severity::Warning), c.expected) << problemsOf(route);
        // A row's own start places its element, whatever the one before says.
        EXPECT_EQ(route.alignment.elements[6].start, (PlanPoint{table.rows[6].x.value_or(exact.alignment.elements[6].start.x),
                                                                table.rows[6].y.value_or(exact.alignment.elements[6].start.y)}));
    }
}

// The warning belongs to the start radius of the later row of the pair. Side counts as well as
// size: R 300 right against R 300 left is a jump, while 200 against 200.0004 is close enough to
// pass.
TEST(ElementRoute, ARadiusOtherThanTheOneBeforeIsAJumpInCurvature)
{
    struct Case {
        const char* name;
        std::vector<ElementRow> rows;
        std::vector<int> jumpRows;
    };
    const std::vector<Case> cases{
        {"spirals meet their arcs", eggRows(), {}},
        {"straight into an arc and out", {row(50, kInf, kInf, 0), row(60, 200, 200, 1), row(50, kInf, kInf, 0)}, {3, 4}},
        {"compound", {row(60, 200, 200, 1), row(80, 400, 400, 1)}, {3}},
        {"reverse", {row(60, 300, 300, 1), row(60, 300, 300, -1)}, {3}},
        {"radius printed to a tenth of a millimetre", {row(60, kInf, 200, 1), row(80, 200.0004, 200.0004, 1)}, {}},
        {"straight ends written as 0 and 1e45", {row(60, 0, 200, 1), row(80, 200, 1e45, 1), row(10, kInf, 0, 0)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ElementRoute route = computeElementRoute(chained(c.rows));
        ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route);
        std::vector<int> rows;
        for (const CellProblem& cell : cellsOf(route, Severity::Warning)) {
            EXPECT_EQ(cell.kind, ProblemKind::CurvatureJump);
            EXPECT_EQ(cell.column, ElementColumn::StartRadius);
            rows.push_back(cell.row);
        }
        EXPECT_EQ(rows, c.jumpRows) << problemsOf(route);
    }
    // Unequal radii on opposite sides, so the message must give each radius with its own side and
    // cannot swap the two unnoticed.
    const ElementRoute reverse = computeElementRoute(chained({row(60, 300, 300, 1), row(60, 250, 250, -1)}));
    ASSERT_EQ(reverse.problems.size(), 1u);
    EXPECT_EQ(problemText(reverse.problems[0]),
              "第 3 行（第 2 个线元），起点半径：起点半径 左 250.000 m 与上一线元的终点半径 右 300.000 m 不同：曲率在此突变（没有缓和曲线）");
}

TEST(ElementRoute, AnyRoadAsItsTableGivesTheSameRoadBack)
{
    // Hand-made roads of route_fixture (断链 on straights, a hairpin, a ramp)
    // and the egg curve: as tables, computed again, element for element.
    const ElementRoute egg = computeElementRoute(chained(eggRows()));
    // The alignments are copied into the list, so each original stays untouched while its table is
    // computed.
    std::vector<std::pair<const char*, Alignment>> roads{{"survey", testing::surveyRoute().alignment()},
                                                         {"hairpin", testing::hairpin().alignment()},
                                                         {"ramp", testing::ramp().alignment()},
                                                         {"egg", egg.alignment}};
    for (const auto& [name, original] : roads) {
        SCOPED_TRACE(name);
        const ElementTable table = elementTableOf(original);
        ASSERT_EQ(table.rows.size(), original.elements.size());
        EXPECT_EQ(table.equations.size(), original.equations.size());
        const ElementRoute back = computeElementRoute(table);
        ASSERT_FALSE(hasErrors(back.problems)) << problemsOf(back);
        // Curvature jumps are allowed, as a road may join an arc straight to a line. Any other
        // problem fails, including a start that differs from where the row before ends, so the
        // written start cells must agree with the chained road.
        for (const RouteProblem& p : back.problems) EXPECT_EQ(p.kind, ProblemKind::CurvatureJump) << problemText(p);
        ASSERT_EQ(back.alignment.elements.size(), original.elements.size());
        for (std::size_t i = 0; i < original.elements.size(); ++i) {
            const Element& a = original.elements[i];
            const Element& b = back.alignment.elements[i];
            EXPECT_EQ(a.kind, b.kind) << i;
            EXPECT_NEAR(a.startStation, b.startStation, 1e-9) << i;
            // A curvature passes through a radius cell and is inverted again, so it is compared
            // within rounding, not for equality.
            EXPECT_NEAR(a.startCurvature, b.startCurvature, 1e-15) << i;
            EXPECT_NEAR(a.endCurvature, b.endCurvature, 1e-15) << i;
            // Comparing end points also catches a wrong length or start azimuth, neither of which
            // is checked on its own.
            EXPECT_LT(std::hypot(endPose(a).point.x - endPose(b).point.x, endPose(a).point.y - endPose(b).point.y), 1e-9) << i;
        }
    }
}

// With no rows there is no cell to blame, so exactly one problem describes the whole table.
TEST(ElementRoute, AnEmptyTableIsAnError)
{
    const ElementRoute route = computeElementRoute(ElementTable{});
    ASSERT_EQ(route.problems.size(), 1u);
    EXPECT_EQ(route.problems[0].kind, ProblemKind::NoElementRows);
}

}  // namespace
}  // namespace tav::route
