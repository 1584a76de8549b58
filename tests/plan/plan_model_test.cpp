// The plan of a calculation on the ground: the centre line through every
// stake, the main points, the side the curve bulges to, and what lies under
// the cursor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calculate_command.h"
#include "fake_window.h"
#include "nearest_stake.h"
#include "plan_model.h"
#include "plan_test_curves.h"

namespace tav::plan {
namespace {

using test::exampleResult;

// Square distance of p to the right of the line from a toward b (negative:
// to the left), in metres; X north, Y east, travel from a to b.
double rightOf(Point a, Point b, Point p)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The cross product of a-to-b and a-to-p, divided by the length of a-to-b, leaves the distance
    // in metres with its sign. Going north from (0, 0) to (10, 0), the point (3, 4) gives (4 * 10
    // - 3 * 0) / 10 = 4, which is 4 m to the east, the right. a and b must differ, or the division
    // is by zero.
    return ((p.y - a.y) * dx - (p.x - a.x) * dy) / std::hypot(dx, dy);
}

// Compared exactly, without a tolerance: the centre line has to carry the row's own coordinates,
// not a point worked out again close to them.
bool sameRowPoint(Point a, const StakeRow& row) { return a.x == row.x && a.y == row.y; }

TEST(PlanModel, MainPointsAndIntersectionPointInRoadOrder)
{
    const auto result = exampleResult(1);
    const PlanModel model = buildPlanModel(*result);
    const MainPoints& p = result->points;
    // JD stands last although its chainage falls between those of ZH and HZ, so the marks as a
    // whole are not sorted by chainage.
    const std::vector<std::string> names{"前HZ", "ZH", "HY", "QZ", "YH", "HZ", "JD"};
    const std::vector<double> chainages{result->input.prevChainage, p.KZH, p.KHY, p.KQZ, p.KYH, p.KHZ,
                                        result->input.ipChainage};
    // Fatal on purpose, since the loop and the fixed indices below read marks by position.
    ASSERT_EQ(model.marks.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(model.marks[i].name, names[i]);
        EXPECT_DOUBLE_EQ(model.marks[i].chainage, chainages[i]) << names[i];
    }
    EXPECT_DOUBLE_EQ(model.marks[1].position.x, p.ZH.x);
    EXPECT_DOUBLE_EQ(model.marks[5].position.y, p.HZ.y);
    EXPECT_DOUBLE_EQ(model.marks[6].position.x, 4041133.369);
    EXPECT_DOUBLE_EQ(model.marks[6].position.y, 495595.535);
    EXPECT_TRUE(model.marks[6].intersection);
    EXPECT_EQ(model.projectName, "×高速公路×段");
}

TEST(PlanModel, CentreLineRunsThroughEveryStakeOfItsElement)
{
    for (const int interval : {10, 50, 7}) {
        test::FakeWindow window;
        window.setBoxText(InputBox::txts, std::to_string(interval));
        window.chooseRightTurn();
        const auto result = runCalculateCommand(window).result;
        ASSERT_TRUE(result);
        const PlanModel model = buildPlanModel(*result);
        // Element e runs from ends[e] to ends[e + 1], so the elements need one more end than there
        // are elements.
        const std::array<double, 5> ends{result->input.prevChainage, result->points.KZH, result->points.KHY,
                                         result->points.KYH, result->points.KHZ};
        for (std::size_t e = 0; e < kElementCount; ++e) {
            const std::vector<Point>& line = model.centreLine[e].points;
            for (const StakeRow& row : result->runs[e].rows) {
                // A row exactly on an end is skipped as well, so this test does not settle which
                // of two neighbouring elements carries a stake at their joint.
                if (row.chainage <= ends[e] || row.chainage >= ends[e + 1]) continue;  // past the element's end
                EXPECT_TRUE(std::any_of(line.begin(), line.end(), [&](Point q) { return sameRowPoint(q, row); }))
                    << "interval " << interval << " element " << e << " stake " << row.chainage;
            }
        }
        // Every row becomes a station, including the rows passed over above, so the count is the
        // plain sum of the four runs.
        EXPECT_EQ(model.stations.size(), result->runs[0].rows.size() + result->runs[1].rows.size() +
                                             result->runs[2].rows.size() + result->runs[3].rows.size());
    }
}

TEST(PlanModel, ArcBetweenSparseStakesIsFilledInOnTheCircle)
{
    test::FakeWindow window;
    window.setBoxText(InputBox::txts, "100");
    window.chooseRightTurn();
    const auto result = runCalculateCommand(window).result;
    ASSERT_TRUE(result);
    const PlanModel model = buildPlanModel(*result);
    const std::vector<Point>& arc = model.centreLine[static_cast<std::size_t>(Element::Arc)].points;
    // About a point a metre from HY to YH, not the five stakes.
    EXPECT_GT(arc.size(), 400U);
    // The centre of the circle, a radius to the right of the tangent at HY.
    const Point hy = result->points.HY;
    // Along a spiral the curvature grows evenly from 0 to 1/R, so the direction turns by ls1 /
    // (2R): with 100 m and R 500 that would be 0.1 rad. It is added because this is a right turn
    // and azimuths grow from north toward east; the quarter turn added below then points at the
    // centre.
    const double tangentAtHY = result->points.incomingAzimuth + result->input.ls1 / 2 / result->input.radius;
    const double R = result->input.radius;
    const Point centre{hy.x + R * std::cos(tangentAtHY + 1.5707963267949),
                       hy.y + R * std::sin(tangentAtHY + 1.5707963267949)};
    // YH, the last point, is set out from HZ along the second spiral.
    for (std::size_t i = 0; i + 1 < arc.size(); ++i) {
        EXPECT_NEAR(std::hypot(arc[i].x - centre.x, arc[i].y - centre.y), R, 1e-3) << i;
    }
}

TEST(PlanModel, LeftTurnBulgesToTheOtherSideOfTheIncomingStraight)
{
    std::array<double, 2> sides{};
    for (const int turn : {1, -1}) {
        const auto result = exampleResult(static_cast<std::int16_t>(turn));
        const PlanModel model = buildPlanModel(*result);
        const Point prev{result->input.prevX, result->input.prevY};
        const Point jd{result->input.ipX, result->input.ipY};
        const MainMark& qz = model.marks[3];
        ASSERT_EQ(qz.name, "QZ");
        const double side = rightOf(prev, jd, qz.position);
        // Measured against the line from the previous point to JD, so the sign tells which side of
        // the incoming straight the middle of the curve lies on.
        sides[turn > 0 ? 0 : 1] = side;
        EXPECT_EQ(model.innerSide, turn);
        // Every arc point on the same side.
        for (const Point q : model.centreLine[static_cast<std::size_t>(Element::Arc)].points) {
            // Multiplying by turn folds both cases into one check: 12 m to the left in a left turn
            // is -12 * -1 = 12.
            EXPECT_GT(rightOf(prev, jd, q) * turn, 0);
        }
    }
    EXPECT_GT(sides[0], 10);   // right turn: to the right of travel
    EXPECT_LT(sides[1], -10);  // left turn: to the left
}

TEST(PlanModel, CoincidentMainPointsShareOneMark)
{
    test::FakeWindow window;
    // With no first spiral, ZH and HY fall on the same chainage. Their marks merge under a joined
    // name, which leaves six marks instead of seven and moves QZ from index 3 to 2.
    window.setBoxText(InputBox::txtls1, "0");
    window.chooseRightTurn();
    const auto result = runCalculateCommand(window).result;
    ASSERT_TRUE(result);
    const PlanModel model = buildPlanModel(*result);
    ASSERT_EQ(model.marks.size(), 6U);
    EXPECT_EQ(model.marks[1].name, "ZH/HY");
    EXPECT_EQ(model.marks[2].name, "QZ");
}

struct NearestCase {
    const char* name;
    double chainage;  // of the stake or main point measured from
    // Metres ahead of the origin along its azimuth, negative behind it. Kept to 2 m at most,
    // because further off a neighbouring stake could be the nearest.
    double along;
    double offset;    // right positive
    const char* mainPoint;
};

TEST(NearestStake, ChainageAndSignedOffsetUnderTheCursor)
{
    for (const int turn : {1, -1}) {
        const auto result = exampleResult(static_cast<std::int16_t>(turn));
        const PlanModel model = buildPlanModel(*result);
        // Built anew for each turn, as the chainages of ZH and HZ come from that turn's result.
        const NearestCase cases[] = {
            {"right_of_3600", 3600, 0, 5, ""},        {"left_of_3600", 3600, 1.5, -3.25, ""},
            {"tangent_3000", 3000, -2, 4, ""},         {"spiral2_3950", 3950, 0.5, -12.25, ""},
            {"at_ZH", result->points.KZH, 0.3, -1, "ZH"}, {"at_HZ", result->points.KHZ, -0.2, 2, "HZ"},
        };
        for (const NearestCase& c : cases) {
            Point origin;
            double azimuth = 0;
            // A case that names a main point starts from that mark; the others start from the
            // station whose chainage equals the given one exactly.
            if (*c.mainPoint != '\0') {
                const auto mark = std::find_if(model.marks.begin(), model.marks.end(),
                                               [&](const MainMark& m) { return m.name == c.mainPoint; });
                ASSERT_NE(mark, model.marks.end());
                origin = mark->position;
                azimuth = mark->azimuth;
            } else {
                const auto station = std::find_if(model.stations.begin(), model.stations.end(),
                                                  [&](const Station& s) { return s.chainage == c.chainage; });
                ASSERT_NE(station, model.stations.end()) << c.name;
                origin = station->centre;
                azimuth = station->azimuth;
            }
            // Ahead is (cos, sin) of the azimuth and right is (-sin, cos). At azimuth 0, along 1.5
            // and offset -3.25 put the cursor 1.5 m north and 3.25 m west of the origin.
            const Point cursor{origin.x + c.along * std::cos(azimuth) - c.offset * std::sin(azimuth),
                               origin.y + c.along * std::sin(azimuth) + c.offset * std::cos(azimuth)};
            const auto found = nearestStake(model, cursor);
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(found->name, c.mainPoint) << c.name;
            // The chainage is that of the stake or main point itself, not of the cursor's foot on
            // the line: 1.5 m past 3600 is still 3600, with the 1.5 in along.
            EXPECT_DOUBLE_EQ(found->chainage, c.chainage) << c.name;
            EXPECT_NEAR(found->along, c.along, 1e-6) << c.name;
            // The sign follows the direction of travel, not the inside of the curve, so the same
            // offsets are expected for both turns.
            EXPECT_NEAR(found->offset, c.offset, 1e-6) << c.name << " turn " << turn;
        }
    }
}

TEST(NearestStake, LeftSideStakeIsTheLeftOffsetAway)
{
    const auto result = exampleResult(1);
    const PlanModel model = buildPlanModel(*result);
    // A row of the arc. In a right turn its left stake lies on the outside of the circle, where
    // its own centre stake is nearer than the neighbours on the arc.
    const StakeRow& row = result->runs[2].rows[20];
    const auto found = nearestStake(model, {row.leftX, row.leftY});
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->chainage, row.chainage);
    EXPECT_NEAR(found->offset, -12.25, 1e-4);
    // Side stakes are set out square to the road, so nothing remains along it.
    EXPECT_NEAR(found->along, 0, 1e-4);
}

}  // namespace
}  // namespace tav::plan
