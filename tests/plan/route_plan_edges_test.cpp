// The 路基边缘 lines of a road's plan on a curve with widening: every
// sample lies at the section's edge distance at its own station (4.25 m
// out on the normal section, 4.85 m on the inside at full widening), the
// widening's transitions start and end on a sample, the chords stay within
// the tolerance of the true edge at a coarse scale as at a fine one, and a
// road without a section draws none.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jd_route.h"
#include "route_plan_edges.h"
#include "route_plan_frame.h"
#include "route_plan_model.h"
#include "route_queries.h"
#include "stationing.h"
#include "superelevation.h"

namespace tav::plan {
namespace {

route::JdRow jd(const char* name, double x, double y, double radius = 0, double ls = 0)
{
    route::JdRow row;
    row.name = name;
    row.point = {x, y};
    row.radius = radius;
    if (ls > 0) row.ls1 = row.ls2 = ls;
    return row;
}

struct CurveRoad {
    route::JdRoute route;
    route::CrossSection section;
    RoutePlanSection planSection;
    route::ReverseIndex index;
    explicit CurveRoad(route::JdRoute built)
        : route(std::move(built)), index(route.alignment)
    {
    }
};

// A right turn on R 300 with spirals of 70 m (the worked design's
// transitions), the section of the worked design widened 0.60 m linearly
// over the spirals; a parabolic widening when asked.
const CurveRoad& curveRoad(route::WideningLaw law = route::WideningLaw::Linear)
{
    const auto build = [](route::WideningLaw how) {
        route::JdTable table;
        table.rows = {jd("BP", 0, 0), jd("JD1", 500, 0, 300, 70), jd("EP", 800, 400)};
        table.rows.front().chainage = 1000.0;
        CurveRoad road(route::computeJdRoute(table));
        road.section.designHeightAt = route::DesignHeightAt::SubgradeEdge;
        road.section.left = route::SideSection{0, 3.5, 0.02, 0.75, 0.03};
        road.section.right = road.section.left;
        route::CurveSuperelevationDesign design;
        design.superelevation = 0.06;
        design.widening = 0.60;
        design.law = how;
        road.section.curves = {route::placeOnCurve(design, road.route.curves[1])};
        road.planSection = *routePlanSection(road.section);
        return road;
    };
    static const CurveRoad linear = build(route::WideningLaw::Linear);
    static const CurveRoad parabolic = build(route::WideningLaw::Parabolic);
    return law == route::WideningLaw::Linear ? linear : parabolic;
}

GroundBounds everywhere() { return {-1e6, -1e6, 1e6, 1e6, false}; }

struct Sample {
    Point at;
    int side;
};

std::vector<std::vector<Point>> edgeRuns(const CurveRoad& road, int side, double pixelsPerMetre, double tolerance)
{
    std::vector<std::vector<Point>> runs;
    for (const route::Element& element : road.route.alignment.elements)
        for (auto& run : sampleSubgradeEdge(element, road.planSection, side, everywhere(), pixelsPerMetre, tolerance))
            runs.push_back(std::move(run));
    return runs;
}

// Where a ground point lies against the road: its station and offset.
route::ReverseResult located(const CurveRoad& road, Point p) { return road.index.locate({p.x, p.y}); }

TEST(RoutePlanEdges, EverySampleLiesAtTheEdgeOfItsStation)
{
    const CurveRoad& road = curveRoad();
    const route::JdCurve& curve = road.route.curves[1];
    ASSERT_EQ(curve.turn, 1);
    for (const int side : {-1, 1}) {
        SCOPED_TRACE(side);
        std::vector<double> stations;
        for (const auto& run : edgeRuns(road, side, 10, 0.25)) {
            for (const Point p : run) {
                const route::ReverseResult found = located(road, p);
                ASSERT_EQ(found.where, route::ReverseResult::Where::OnRoute);
                EXPECT_NEAR(found.offset, side * subgradeEdgeOffset(road.section, side, found.station), 1e-6)
                    << found.station;
                stations.push_back(found.station);
            }
        }
        // The widening's transitions begin and end on a sample.
        for (const double station : {curve.KZH, curve.KHY, curve.KYH, curve.KHZ}) {
            double nearest = 1e9;
            for (const double s : stations) nearest = std::min(nearest, std::abs(s - station));
            EXPECT_LT(nearest, 1e-6) << station;
        }
    }
    EXPECT_DOUBLE_EQ(subgradeEdgeOffset(road.section, 1, curve.KQZ), 4.85);   // inside, widened
    EXPECT_DOUBLE_EQ(subgradeEdgeOffset(road.section, -1, curve.KQZ), 4.25);  // outside
    EXPECT_DOUBLE_EQ(subgradeEdgeOffset(road.section, 1, curve.KZH - 10), 4.25);
    EXPECT_NEAR(subgradeEdgeOffset(road.section, 1, (curve.KZH + curve.KHY) / 2), 4.55, 1e-9);
}

// Every chord's middle lies within the tolerance (in pixels at the scale)
// of the true edge at its station, with never more samples the farther out
// the view is (at 1 px = 20 m under a quarter of those at 1 px = 2 cm); a
// parabolic widening the same.
TEST(RoutePlanEdges, ChordsStayWithinTheToleranceAtEveryScale)
{
    for (const route::WideningLaw law : {route::WideningLaw::Linear, route::WideningLaw::Parabolic}) {
        const CurveRoad& road = curveRoad(law);
        std::size_t before = 0;
        std::size_t coarsest = 0;
        for (const double ppm : {0.05, 0.5, 5.0, 50.0}) {
            SCOPED_TRACE(ppm);
            std::size_t samples = 0;
            for (const int side : {-1, 1}) {
                for (const auto& run : edgeRuns(road, side, ppm, 0.25)) {
                    samples += run.size();
                    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
                        const Point middle{(run[i].x + run[i + 1].x) / 2, (run[i].y + run[i + 1].y) / 2};
                        const route::ReverseResult found = located(road, middle);
                        const double edge = side * subgradeEdgeOffset(road.section, side, found.station);
                        EXPECT_LE(std::abs(found.offset - edge), 0.25 / ppm + 1e-6) << found.station;
                    }
                }
            }
            EXPECT_GE(samples, before);
            if (before == 0) coarsest = samples;
            before = samples;
        }
        EXPECT_GT(before, 4 * coarsest);
    }
}

LabelFont fixedFont()
{
    return {[](std::string_view text) { return 7.0 * static_cast<double>(text.size()); }, 14};
}

// The plan draws both edges where the road has a section with width, none
// without one, and none of an element far outside the view.
TEST(RoutePlanEdges, OnlyWhereTheRoadHasASection)
{
    const CurveRoad& road = curveRoad();
    const route::StationMap map = route::stationMap(road.route.alignment);
    RoutePlanModel model = buildRoutePlanModel("试验路", road.route.alignment, map, {}, {}, 20);
    FrameRequest request;
    request.view = fitView(model.extent, {1000, 700}, 48);
    request.mainFont = fixedFont();
    request.stakeFont = fixedFont();
    request.titleSize = {220, 24};
    request.legendSize = {120, 60};
    EXPECT_TRUE(composeRoutePlanFrame(model, request).subgradeEdges.empty());

    route::CrossSection none;
    EXPECT_FALSE(routePlanSection(none).has_value());
    model.section = routePlanSection(road.section);
    ASSERT_TRUE(model.section.has_value());
    EXPECT_DOUBLE_EQ(model.section->reach, 4.85);
    const PlanFrame frame = composeRoutePlanFrame(model, request);
    EXPECT_GE(frame.subgradeEdges.size(), 2u);

    const GroundBounds far{1e5, 1e5, 1e5 + 100, 1e5 + 100, false};
    for (const route::Element& element : road.route.alignment.elements)
        EXPECT_TRUE(sampleSubgradeEdge(element, *model.section, 1, far, 1, 0.25).empty());
}

}  // namespace
}  // namespace tav::plan
