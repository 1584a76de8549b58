// 反算 and the stake table on a route computed from a JD table (the chain of
// elements as the route window and the command line get it): curves of
// unequal spirals, an angle point, a pure arc and a sharp ramp turning 110°
// on R 30, with a 长链 and a 短链 on its straights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "jd_route.h"
#include "route_queries.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route {
namespace {

JdRow jd(const char* name, double x, double y, double radius = 0, double ls1 = 0, double ls2 = 0)
{
    JdRow row;
    row.name = name;
    row.point = {x, y};
    row.radius = radius;
    if (ls1 > 0) row.ls1 = ls1;
    if (ls2 > 0) row.ls2 = ls2;
    return row;
}

JdTable designTable()
{
    JdTable table;
    table.rows = {jd("BP", 3000000, 500000),
                  jd("JD1", 3000800, 500100, 600, 120, 80),
                  jd("JD2", 3001300, 500700),
                  jd("JD3", 3002000, 500800, 400),
                  jd("JD4", 3002300, 501400, 30, 40, 35),
                  jd("EP", 3002002, 501437)};
    table.rows.front().chainage = 5000.0;
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i].sourceRow = static_cast<int>(i) + 2;
    return table;
}

// The route with a 长链 of 12.5 m in the middle of the first straight and a
// 短链 of 30 m in the middle of the straight after JD2's angle point.
JdRoute chainedRoute()
{
    JdTable table = designTable();
    const JdRoute plain = computeJdRoute(table);
    for (const RouteProblem& problem : plain.problems) {
        if (problem.severity == Severity::Error) ADD_FAILURE() << problemText(problem);
    }
    if (hasErrors(plain.problems)) return plain;
    const double first = 0.5 * (plain.curves[0].jdStation + plain.curves[1].KZH);
    const double second = 0.5 * (plain.curves[2].jdStation + plain.curves[3].KZH);
    table.equations = {{first, first - 12.5, "长链", 10}, {second - 12.5, second - 12.5 + 30, "短链", 11}};
    return computeJdRoute(table);
}

TEST(JdRouteQueries, PointsSetOffAlongTheComputedRouteComeBack)
{
    const JdRoute route = chainedRoute();
    ASSERT_FALSE(hasErrors(route.problems));
    const Alignment& alignment = route.alignment;
    const ReverseIndex index(alignment);
    const double anglePoint = route.curves[2].jdStation;
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> stationOf(startStation(alignment), endStation(alignment));
    std::uniform_real_distribution<double> offsetOf(-25, 25);
    int checked = 0;
    while (checked < 3000) {
        const double station = stationOf(random);
        // Inside the corner of the angle point a point can be nearer the
        // other straight; inside the R 30 ramp beyond its radius the other
        // side of the loop: both are the second-foot cases tested elsewhere.
        if (std::abs(station - anglePoint) < 80) continue;
        const double offset = offsetOf(random);
        const std::optional<Pose> pose = poseAtStation(alignment, station);
        ASSERT_TRUE(pose.has_value());
        if (pose->curvature * offset >= 0.8) continue;
        const std::optional<StationedPoint> point = pointAtStation(alignment, station, offset);
        ASSERT_TRUE(point.has_value());
        const ReverseResult found = index.locate(point->point);
        ASSERT_EQ(found.where, ReverseResult::Where::OnRoute) << station << " " << offset;
        ASSERT_NEAR(found.station, station, 1e-4) << offset;
        ASSERT_NEAR(found.offset, offset, 1e-4) << station;
        ++checked;
    }
}

TEST(JdRouteQueries, TheStakeTableHoldsEveryMainPointAndBothEquationsOnce)
{
    const JdRoute route = chainedRoute();
    ASSERT_FALSE(hasErrors(route.problems));
    const StationMap map = stationMap(route.alignment);
    StakeRequest request;
    request.interval = 20;
    request.curveInterval = 5;
    request.offsets = {{6, 6}};
    const std::vector<RouteStake> stakes = routeStakes(route.alignment, map, request);
    std::size_t keys = 0;
    std::size_t equations = 0;
    for (std::size_t i = 0; i < stakes.size(); ++i) {
        if (stakes[i].kind == StakeKind::Key) ++keys;
        if (stakes[i].kind == StakeKind::Equation) ++equations;
        if (i > 0) {
            EXPECT_GT(stakes[i].station, stakes[i - 1].station) << i;
        }
        // Each stake shows the chainage its station has on the map, and the
        // map takes it back to the stake.
        const StationLookup back = continuousStation(map, stakes[i].chainage, true);
        ASSERT_TRUE(back.station.has_value()) << stakes[i].station;
        EXPECT_NEAR(*back.station, stakes[i].station, 1e-6);
    }
    EXPECT_EQ(keys, route.alignment.keyPoints.size());
    EXPECT_EQ(equations, 2u);
}

// A switchback: eleven hairpins of R 30 with 30 m spirals, each leg of about
// 650 m running back beside the one before, the JDs 110 m apart up the
// slope. Against the road sampled every 0.1 m, for points within 60 m of
// it: the nearest foot is as near as the nearest sample, and a second foot
// is told exactly when the sampled distance has another least value, apart
// from the nearest one's place, within the offset limit. A search that
// stops before the neighbouring leg is looked at misses the second foot; one
// that takes the first foot it meets misses the nearer.
TEST(JdRouteQueries, OnASwitchbackTheNearestFootAndTheSecondAreTheSampledOnes)
{
    JdTable table;
    table.rows.push_back(jd("BP", 3000000, 500000));
    for (int i = 1; i <= 11; ++i)
        table.rows.push_back(jd("JD", 3000000 + 110.0 * i, 500000 + (i % 2 == 1 ? 640.0 : 0.0), 30, 30, 30));
    table.rows.push_back(jd("EP", 3000000 + 110.0 * 12, 500000 + 640.0));
    table.rows.front().chainage = 0.0;
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i].sourceRow = static_cast<int>(i) + 2;
    const JdRoute route = computeJdRoute(table);
    ASSERT_FALSE(hasErrors(route.problems));
    const Alignment& road = route.alignment;
    const double start = startStation(road);
    const double end = endStation(road);

    struct Sample {
        double station;
        PlanPoint point;
    };
    std::vector<Sample> samples;
    for (double s = start; s < end; s += 0.1) samples.push_back({s, poseAtStation(road, s)->point});

    const ReverseIndex index(road);
    constexpr double limit = 50;
    std::mt19937_64 random(2027);
    std::uniform_real_distribution<double> station(start + 1, end - 1), offset(-60, 60);
    int seconds = 0;
    for (int i = 0; i < 400; ++i) {
        const PlanPoint point = pointAtStation(road, station(random), offset(random))->point;
        std::vector<double> distances;
        distances.reserve(samples.size());
        for (const Sample& sample : samples)
            distances.push_back(std::hypot(sample.point.x - point.x, sample.point.y - point.y));
        const auto least = std::min_element(distances.begin(), distances.end());
        const double nearestStation = samples[static_cast<std::size_t>(least - distances.begin())].station;

        const ReverseResult found = index.locate(point, limit);
        ASSERT_EQ(found.where, ReverseResult::Where::OnRoute) << point.x << " " << point.y;
        ASSERT_LE(std::abs(found.offset), *least + 1e-6) << point.x << " " << point.y;
        ASSERT_GE(std::abs(found.offset), *least - 0.01) << point.x << " " << point.y;

        // The sampled feet: least values among the neighbours on either
        // side, away from the nearest one's place.
        double otherDistance = INFINITY;
        double otherStation = 0;
        for (std::size_t k = 1; k + 1 < distances.size(); ++k) {
            if (distances[k] > distances[k - 1] || distances[k] > distances[k + 1]) continue;
            if (std::abs(samples[k].station - nearestStation) < 1.0) continue;
            if (distances[k] < otherDistance) {
                otherDistance = distances[k];
                otherStation = samples[k].station;
            }
        }
        if (std::abs(otherDistance - limit) < 0.01) continue;  // at the limit: either answer is right
        ASSERT_EQ(found.anotherFoot, otherDistance < limit) << point.x << " " << point.y << " " << otherDistance;
        if (found.anotherFoot) {
            ++seconds;
            EXPECT_NEAR(found.anotherStation, otherStation, 0.1) << point.x << " " << point.y;
        }
    }
    EXPECT_GT(seconds, 40) << "the points must see the neighbouring legs";
}

}  // namespace
}  // namespace tav::route
