// 正算 and 反算 on routes built by hand, against their reference geometry:
// the element at a station, the point at a chainage and offset, and the
// chainage and offset of any point (nearest perpendicular foot, outside the
// ends, a second foot inside a tight curve, the corner of an angle point).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "route_fixture.h"
#include "route_queries.h"

namespace tav::route {
namespace {

using testing::ReferencePose;
using testing::ReferenceRoute;

constexpr double roundTrip = 1e-4;       // 0.1 mm
constexpr double exactPoint = 1e-5;      // 0.01 mm
constexpr double exactSeconds = 0.01;    // 0.01″

PlanPoint plan(const ReferencePose& pose)
{
    return {static_cast<double>(pose.x), static_cast<double>(pose.y)};
}

struct ElementCase {
    const char* name;
    double station;
    std::optional<int> element;
};

class ElementAtStation : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ElementAtStation, IsTheLaterOneAtAJointAndNoneBeyondTheEnds)
{
    const ReferenceRoute route = testing::surveyRoute();
    EXPECT_EQ(elementAt(route.alignment(), GetParam().station), GetParam().element);
}

INSTANTIATE_TEST_SUITE_P(
    SurveyRoute, ElementAtStation,
    ::testing::Values(ElementCase{"bp", 10000, 0}, ElementCase{"first_straight", 10200, 0},
                      ElementCase{"zh_of_jd1_is_its_first_spiral", 10412.37, 1},
                      ElementCase{"just_before_zh", 10412.369, 0}, ElementCase{"arc_of_jd1", 10600, 2},
                      ElementCase{"hz_of_jd1_is_the_straight_after", 10872.37, 4},
                      ElementCase{"ep", 13252.87, 14}, ElementCase{"before_bp", 9999.99, std::nullopt},
                      ElementCase{"beyond_ep", 13252.88, std::nullopt}),
    [](const ::testing::TestParamInfo<ElementCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(PointAtStation, LiesOnTheReferenceRoadAtEveryStationAndOffset)
{
    // Every 3.7 m through all fifteen elements, both sides and the centre.
    const ReferenceRoute route = testing::surveyRoute();
    int checked = 0;
    for (double station = route.start(); station <= route.end(); station += 3.7) {
        for (const double offset : {-17.25, 0.0, 9.5}) {
            const std::optional<StationedPoint> found = pointAtStation(route.alignment(), station, offset);
            ASSERT_TRUE(found.has_value()) << station;
            const ReferencePose expected = route.offsetAt(station, offset);
            ASSERT_LT(testing::distance(found->point, expected), exactPoint) << station << " " << offset;
            ASSERT_LT(testing::arcSeconds(found->azimuth, expected.azimuth), exactSeconds) << station;
            ASSERT_EQ(found->element, elementAt(route.alignment(), station));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3 * 880);
    EXPECT_FALSE(pointAtStation(route.alignment(), route.end() + 0.01, 0).has_value());
    EXPECT_FALSE(poseAtStation(route.alignment(), route.start() - 0.01).has_value());
}

// Points within `reach` of the centre line at random stations and offsets,
// found back to 0.1 mm with no other foot within the offset limit.
void expectRandomRoundTrips(const ReferenceRoute& route, int count, double reach, std::uint64_t seed)
{
    const ReverseIndex index(route.alignment());
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> stationOf(route.start(), route.end());
    std::uniform_real_distribution<double> offsetOf(-reach, reach);
    double worstStation = 0;
    double worstOffset = 0;
    for (int i = 0; i < count; ++i) {
        const double station = stationOf(random);
        const double offset = offsetOf(random);
        const ReverseResult found = index.locate(plan(route.offsetAt(station, offset)));
        ASSERT_EQ(found.where, ReverseResult::Where::OnRoute) << station << " " << offset;
        worstStation = std::max(worstStation, std::abs(found.station - station));
        worstOffset = std::max(worstOffset, std::abs(found.offset - offset));
        ASSERT_NEAR(found.station, station, roundTrip) << offset;
        ASSERT_NEAR(found.offset, offset, roundTrip) << station;
        ASSERT_LT(testing::arcSeconds(found.azimuth, route.at(station).azimuth), 1.0) << station;
        ASSERT_FALSE(found.anotherFoot) << station << " " << offset;
    }
    ::testing::Test::RecordProperty("worst_station_mm", std::to_string(worstStation * 1000));
    ::testing::Test::RecordProperty("worst_offset_mm", std::to_string(worstOffset * 1000));
}

TEST(ReverseLocate, TenThousandPointsWithinFiftyMetresComeBackToTheTenthOfAMillimetre)
{
    expectRandomRoundTrips(testing::surveyRoute(), 10000, 50.0, 20261224);
}

TEST(ReverseLocate, PointsAboutATightRampComeBackToo)
{
    // R 30 with 40 m spirals: inside the curve the distance to the points is
    // larger than the radius of parts of the spirals, where the tangent
    // condition may turn back.
    expectRandomRoundTrips(testing::ramp(), 3000, 20.0, 7);
}

TEST(ReverseLocate, AFootAtAJointIsOneFoot)
{
    // Set off square from each main point, where two elements meet: both
    // find the same foot, which is not a second one.
    const ReferenceRoute route = testing::surveyRoute();
    const ReverseIndex index(route.alignment());
    for (const KeyPoint& key : route.alignment().keyPoints) {
        for (const double offset : {-20.0, -0.5, 0.0, 3.0, 45.0}) {
            const ReverseResult found = index.locate(plan(route.offsetAt(key.station, offset)));
            ASSERT_EQ(found.where, ReverseResult::Where::OnRoute) << key.station << " " << offset;
            EXPECT_NEAR(found.station, key.station, roundTrip) << offset;
            EXPECT_NEAR(found.offset, offset, roundTrip) << key.station;
            EXPECT_FALSE(found.anotherFoot) << key.station << " " << offset;
        }
    }
}

TEST(ReverseLocate, FarPointsFindTheNearestPlaceOfTheWholeRoad)
{
    // Against the reference road sampled every metre: the answer is never
    // farther than the nearest sample, and at most the sampling's error
    // nearer. Far beyond the offset limit the nearest foot is still found.
    const ReferenceRoute route = testing::surveyRoute();
    std::vector<PlanPoint> samples;
    for (double s = route.start(); s < route.end(); s += 1.0) samples.push_back(plan(route.at(s)));
    samples.push_back(plan(route.at(route.end())));
    const ReverseIndex index(route.alignment());
    std::mt19937_64 random(99);
    const PlanPoint middle = plan(route.at(11600));
    std::uniform_real_distribution<double> around(-3000, 3000);
    for (int i = 0; i < 300; ++i) {
        const PlanPoint point{middle.x + around(random), middle.y + around(random)};
        double nearest = INFINITY;
        for (const PlanPoint& sample : samples)
            nearest = std::min(nearest, std::hypot(sample.x - point.x, sample.y - point.y));
        const ReverseResult found = index.locate(point);
        ASSERT_NE(found.where, ReverseResult::Where::NoFoot);
        double distance = std::abs(found.offset);
        // Beyond an end the route's nearest point is the end itself: along
        // its tangent and square to it.
        if (found.where != ReverseResult::Where::OnRoute) distance = std::hypot(found.beyond, found.offset);
        ASSERT_LE(distance, nearest + 1e-6) << point.x << " " << point.y;
        ASSERT_GE(distance, nearest - 0.01) << point.x << " " << point.y;
    }
}

TEST(ReverseLocate, PointsBeyondTheEndsAreOutsideByTheirDistanceAlongTheTangent)
{
    const ReferenceRoute route = testing::surveyRoute();
    const ReverseIndex index(route.alignment());
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> beyondOf(0.001, 200.0);
    std::uniform_real_distribution<double> offsetOf(-50.0, 50.0);
    for (const bool atStart : {true, false}) {
        const ReferencePose end = route.at(atStart ? route.start() : route.end());
        const long double forward = atStart ? -1.0L : 1.0L;
        for (int i = 0; i < 500; ++i) {
            const double beyond = beyondOf(random);
            const double offset = offsetOf(random);
            const PlanPoint point{
                static_cast<double>(end.x + forward * beyond * cosl(end.azimuth) - offset * sinl(end.azimuth)),
                static_cast<double>(end.y + forward * beyond * sinl(end.azimuth) + offset * cosl(end.azimuth))};
            const ReverseResult found = index.locate(point);
            ASSERT_EQ(found.where, atStart ? ReverseResult::Where::BeforeStart : ReverseResult::Where::AfterEnd)
                << beyond << " " << offset;
            ASSERT_NEAR(found.beyond, beyond, roundTrip);
            // The foot on the end's tangent produced: its station and offset.
            ASSERT_NEAR(found.station, atStart ? route.start() - beyond : route.end() + beyond, roundTrip);
            ASSERT_NEAR(found.offset, offset, roundTrip);
        }
    }
    // On the end's square line the point is still on the route, at the end.
    const ReverseResult square = index.locate(plan(route.offsetAt(route.end(), 12.0)));
    EXPECT_EQ(square.where, ReverseResult::Where::OnRoute);
    EXPECT_NEAR(square.station, route.end(), roundTrip);
    EXPECT_NEAR(square.offset, 12.0, roundTrip);
}

struct TwoFeetCase {
    const char* name;
    double station;  // where the point is set off from
    double offset;
    double limit;
    bool another;
    double anotherStation;  // when there is one
};

class HairpinFeet : public ::testing::TestWithParam<TwoFeetCase> {};

TEST_P(HairpinFeet, TakeTheNearerAndTellOfTheOtherWithinTheLimit)
{
    // The two straights of the hairpin are 60 m apart: between them a point
    // has a foot on each.
    const TwoFeetCase& c = GetParam();
    const ReferenceRoute route = testing::hairpin();
    const ReverseIndex index(route.alignment());
    const ReverseResult found = index.locate(plan(route.offsetAt(c.station, c.offset)), c.limit);
    ASSERT_EQ(found.where, ReverseResult::Where::OnRoute);
    EXPECT_NEAR(found.station, c.station, roundTrip);
    EXPECT_NEAR(found.offset, c.offset, roundTrip);
    EXPECT_EQ(found.anotherFoot, c.another);
    if (c.another) {
        EXPECT_NEAR(found.anotherStation, c.anotherStation, roundTrip);
    }
}

// The hairpin: straight 0–100, arc 100–194.248, straight back 194.248–294.248;
// the point 20 m right of station 50 is 40 m from station 244.248.
constexpr double hairpinBack = 100 + 30 * std::numbers::pi;
INSTANTIATE_TEST_SUITE_P(
    Hairpin, HairpinFeet,
    ::testing::Values(TwoFeetCase{"other_straight_within_the_limit", 50, 20, 50, true, hairpinBack + 50},
                      TwoFeetCase{"other_straight_beyond_the_limit", 50, 20, 30, false, 0},
                      TwoFeetCase{"from_the_way_back", hairpinBack + 30, 25, 50, true, 70},
                      TwoFeetCase{"outside_the_hairpin", 50, -20, 50, false, 0},
                      TwoFeetCase{"beyond_the_arc_inside", 100 + 15 * std::numbers::pi, 20, 50, false, 0}),
    [](const ::testing::TestParamInfo<TwoFeetCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ReverseLocate, OutsideTheCornerOfAnAnglePointTheCornerIsTheNearestPlace)
{
    // Lines of 200 m meeting at station 200 with a turn of 20° right. On the
    // outside (left) of the corner no line has a perpendicular foot.
    const ReferenceRoute route = testing::anglePoint();
    const ReverseIndex index(route.alignment());
    const ReferencePose corner = route.at(200);
    const long double bisector = 0.3L + 10.0L * std::numbers::pi_v<long double> / 180;
    const PlanPoint outside{static_cast<double>(corner.x + 8 * sinl(bisector)),
                            static_cast<double>(corner.y - 8 * cosl(bisector))};
    const ReverseResult found = index.locate(outside);
    ASSERT_EQ(found.where, ReverseResult::Where::OnRoute);
    EXPECT_NEAR(found.station, 200, roundTrip);
    EXPECT_NEAR(found.offset, -8, roundTrip);
    EXPECT_FALSE(found.anotherFoot);

    // On the inside, near the corner, both lines have a foot.
    const ReverseResult inside = index.locate(plan(route.offsetAt(199, 5)));
    ASSERT_EQ(inside.where, ReverseResult::Where::OnRoute);
    EXPECT_NEAR(inside.station, 199, roundTrip);
    EXPECT_NEAR(inside.offset, 5, roundTrip);
    EXPECT_TRUE(inside.anotherFoot);
    EXPECT_GT(inside.anotherStation, 200);
}

TEST(ReverseLocate, NumbersThatAreNotNumbersFindNothing)
{
    const ReferenceRoute route = testing::surveyRoute();
    const ReverseIndex index(route.alignment());
    const double nan = std::nan("");
    EXPECT_EQ(index.locate({nan, 500000}).where, ReverseResult::Where::NoFoot);
    EXPECT_EQ(index.locate({4041133, INFINITY}).where, ReverseResult::Where::NoFoot);
    EXPECT_FALSE(pointAtStation(route.alignment(), nan, 0).has_value());
    EXPECT_FALSE(pointAtStation(route.alignment(), 10100, nan).has_value());
    EXPECT_FALSE(elementAt(route.alignment(), INFINITY).has_value());
}

TEST(ReverseLocate, TheIndexOutlivesTheAlignmentItWasBuiltFrom)
{
    std::optional<ReverseIndex> index;
    PlanPoint point;
    {
        const ReferenceRoute route = testing::surveyRoute();
        index.emplace(route.alignment());
        point = plan(route.offsetAt(11500, -6));
    }
    const ReverseResult found = index->locate(point);
    ASSERT_EQ(found.where, ReverseResult::Where::OnRoute);
    EXPECT_NEAR(found.station, 11500, roundTrip);
    EXPECT_NEAR(found.offset, -6, roundTrip);
}

TEST(ReverseLocate, AnEmptyRouteHasNoFoot)
{
    const Alignment empty;
    const ReverseIndex index(empty);
    EXPECT_EQ(index.locate({1, 2}).where, ReverseResult::Where::NoFoot);
    EXPECT_FALSE(pointAtStation(empty, 0, 0).has_value());
}

}  // namespace
}  // namespace tav::route
