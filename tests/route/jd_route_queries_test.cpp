// 反算 and the stake table on a route computed from a JD table (the chain of
// elements as the route window and the command line get it): curves of
// unequal spirals, an angle point, a pure arc and a sharp ramp turning 110°
// on R 30, with a 长链 and a 短链 on its straights.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tav::route
