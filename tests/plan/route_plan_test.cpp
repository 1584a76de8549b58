// The plan of a whole road worked out in pixels: the centre line sampled
// from the exact elements within a pixel of the road at every scale, each
// element in its own line style, the labels clear of each other and of the
// lines, markers and stakes thinned by the scale, and the cursor's chainage
// and offset from the route's 反算.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "element_geometry.h"
#include "jd_route.h"
#include "route_plan_cursor.h"
#include "route_plan_frame.h"
#include "route_plan_model.h"
#include "route_queries.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::plan {
namespace {

using route::ElementKind;

route::JdRow jd(const char* name, double x, double y, double radius = 0, double ls1 = 0, double ls2 = 0)
{
    route::JdRow row;
    row.name = name;
    row.point = {x, y};
    row.radius = radius;
    if (ls1 > 0) row.ls1 = ls1;
    if (ls2 > 0) row.ls2 = ls2;
    return row;
}

// A road of five JDs: unequal spirals on R 600, an angle point, a plain arc
// of R 400, a ramp of R 30 whose spirals turn it through most of its angle,
// and a long flat curve of R 1200; a 长链 of 12.5 m on the first straight.
route::JdTable designTable()
{
    route::JdTable table;
    table.name = "试验路";
    table.rows = {jd("BP", 3000000, 500000),
                  jd("JD1", 3000800, 500100, 600, 120, 80),
                  jd("JD2", 3001300, 500700),
                  jd("JD3", 3002000, 500800, 400),
                  jd("JD4", 3002300, 501400, 30, 40, 35),
                  jd("JD5", 3001700, 501480, 1200, 100, 100),
                  jd("EP", 3001000, 502200)};
    table.rows.front().chainage = 5000.0;
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i].sourceRow = static_cast<int>(i) + 2;
    table.equations = {{5300.0, 5287.5, "长链", 10}};
    return table;
}

struct Road {
    route::JdRoute route;
    route::StationMap map;
    RoutePlanModel model;
};

// With 20 m stakes and side stakes 8 m left and 12 m right.
const Road& road()
{
    static const Road built = [] {
        Road road;
        const route::JdTable table = designTable();
        road.route = route::computeJdRoute(table);
        for (const route::RouteProblem& problem : road.route.problems) {
            EXPECT_NE(problem.severity, route::Severity::Error) << static_cast<int>(problem.kind);
        }
        road.map = route::stationMap(road.route.alignment);
        route::StakeRequest request;
        request.interval = 20;
        request.offsets = {{8, 12}};
        const auto stakes = route::routeStakes(road.route.alignment, road.map, request);
        road.model = buildRoutePlanModel(table.name, road.route.alignment, road.map, routePlanJds(table), stakes, 20);
        return road;
    }();
    return built;
}

// A font of 7 pixels a character and 12 a line.
LabelFont fixedFont()
{
    return {[](std::string_view text) { return 7.0 * static_cast<double>(text.size()); }, 12};
}

FrameRequest requestFor(const ViewTransform& view)
{
    FrameRequest request;
    request.view = view;
    request.mainFont = fixedFont();
    request.stakeFont = fixedFont();
    request.titleSize = {220, 24};
    request.legendSize = {120, 60};
    return request;
}

double distanceToSegment(ScreenPoint p, ScreenPoint a, ScreenPoint b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double t =
        lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanceToLines(ScreenPoint p, const std::vector<ScreenPolyline>& lines)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const ScreenPolyline& line : lines) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i) nearest = std::min(nearest, distanceToSegment(p, line[i], line[i + 1]));
    }
    return nearest;
}

constexpr double kScreenPixelsPerMetre = 96 / 0.0254;  // a 96 dpi screen

// Views of the road: the whole road, and the given drawing scale centred on
// a continuous station.
struct ViewCase {
    const char* name;
    double scale;    // 1:scale on a 96 dpi screen; 0 for the whole road
    double station;  // the middle of the view
};

ViewTransform viewOf(const ViewCase& c)
{
    const RoutePlanModel& model = road().model;
    const ScreenSize viewport{1000, 700};
    if (c.scale == 0) return fitView(model.extent, viewport, 48);
    const route::Pose pose = *route::poseAtStation(model.alignment, c.station);
    return {{pose.point.x, pose.point.y}, kScreenPixelsPerMetre / c.scale, viewport};
}

std::string caseName(const ViewCase& c) { return c.name; }

// The line style of each kind, as the plan's legend names them: 直线 the
// straights, 缓和曲线 the spirals, 圆曲线 the arcs.
std::size_t styleOf(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Line: return static_cast<std::size_t>(Element::Tangent);
    case ElementKind::Clothoid: return static_cast<std::size_t>(Element::Spiral1);
    case ElementKind::Arc: return static_cast<std::size_t>(Element::Arc);
    }
    return kElementCount;
}

class RoutePlanViews : public ::testing::TestWithParam<ViewCase> {};

const ViewCase kViews[] = {
    {"whole_road", 0, 0},
    {"R600_at_1_to_5000", 5000, 5790},
    {"R600_spirals_at_1_to_500", 500, 5620},
    {"ramp_R30_at_1_to_500", 500, 7890},
    {"ramp_R30_at_1_to_50", 50, 7893},
    {"flat_R1200_at_1_to_2000", 2000, 8400},
    {"flat_R1200_close_at_1_to_20", 20, 8470},
};

// Every point of the exact road inside the view lies within a pixel of the
// line drawn in its element's style, and every point drawn in a style lies
// within a pixel of an element of that kind: a clothoid is never drawn as
// an arc, nor an arc as a straight.
TEST_P(RoutePlanViews, TheCentreLineIsWithinAPixelOfTheExactRoadInItsElementsStyle)
{
    const RoutePlanModel& model = road().model;
    const ViewTransform view = viewOf(GetParam());
    const PlanFrame frame = composeRoutePlanFrame(model, requestFor(view));
    const ScreenRect inner = ScreenRect{0, 0, view.viewport.width, view.viewport.height}.grownBy(-2);

    // The exact road every half pixel over the stretch the view can show.
    const double reach = std::hypot(view.viewport.width, view.viewport.height) / view.pixelsPerMetre;
    const double first = std::max(route::startStation(model.alignment), GetParam().scale == 0 ? -1e300 : GetParam().station - reach);
    const double last = std::min(route::endStation(model.alignment), GetParam().scale == 0 ? 1e300 : GetParam().station + reach);
    const double step = std::max((last - first) / 20000, 0.5 / view.pixelsPerMetre);
    int checked = 0;
    for (double station = first; station <= last; station += step) {
        const route::Element& element = model.alignment.elements[static_cast<std::size_t>(*route::elementAt(model.alignment, station))];
        const auto& lines = frame.centreLine[styleOf(element.kind)];
        const route::Pose pose = *route::poseAtStation(model.alignment, station);
        const ScreenPoint at = toScreen(view, {pose.point.x, pose.point.y});
        if (!inner.contains(at)) continue;
        ASSERT_LE(distanceToLines(at, lines), 1.0) << elementKindText(element.kind) << " at " << station;
        ++checked;
    }
    EXPECT_GT(checked, 100) << "the view shows the road";

    for (std::size_t style = 0; style < kElementCount; ++style) {
        for (const ScreenPolyline& line : frame.centreLine[style]) {
            for (const ScreenPoint p : line) {
                if (!inner.contains(p)) continue;
                const Point ground = toGround(view, p);
                const route::ReverseResult found = model.index->locate({ground.x, ground.y});
                ASSERT_EQ(found.where, route::ReverseResult::Where::OnRoute);
                ASSERT_LE(std::abs(found.offset) * view.pixelsPerMetre, 1.0);
                // At a joint the foot may fall on the neighbour: a pixel's
                // length along the road is allowed there.
                const double pixel = 1 / view.pixelsPerMetre;
                bool ofThisKind = false;
                for (const route::Element& element : model.alignment.elements) {
                    if (styleOf(element.kind) != style) continue;
                    if (found.station >= element.startStation - pixel &&
                        found.station <= element.startStation + element.length + pixel) {
                        ofThisKind = true;
                    }
                }
                ASSERT_TRUE(ofThisKind) << "style " << style << " at " << found.station;
            }
        }
    }
}

// No two labels share a pixel; each is inside the view, and off every line
// drawn (a chord of the centre line or a tangent line).
TEST_P(RoutePlanViews, LabelsKeepClearOfEachOtherAndOfTheLines)
{
    const ViewTransform view = viewOf(GetParam());
    const PlanFrame frame = composeRoutePlanFrame(road().model, requestFor(view));
    for (std::size_t i = 0; i < frame.labels.size(); ++i) {
        const OrientedBox& box = frame.labels[i].box;
        const ScreenRect bounds = box.bounds();
        EXPECT_GE(bounds.left, 0);
        EXPECT_GE(bounds.top, 0);
        EXPECT_LE(bounds.right, view.viewport.width);
        EXPECT_LE(bounds.bottom, view.viewport.height);
        for (std::size_t j = i + 1; j < frame.labels.size(); ++j) {
            ASSERT_FALSE(boxesOverlap(box, frame.labels[j].box)) << frame.labels[i].text << " / " << frame.labels[j].text;
        }
        for (const auto& lines : frame.centreLine) {
            for (const ScreenPolyline& line : lines) {
                for (std::size_t k = 0; k + 1 < line.size(); ++k) {
                    ASSERT_FALSE(boxesOverlap(box, segmentBox({line[k], line[k + 1]}, 0.5))) << frame.labels[i].text;
                }
            }
        }
        for (const ScreenSegment& tangent : frame.tangentLines) {
            ASSERT_FALSE(boxesOverlap(box, segmentBox(tangent, 0.5))) << frame.labels[i].text;
        }
    }
}

// Markers never pile up: none closer to the previous one of its kind than
// its own width, however far out the view is.
TEST_P(RoutePlanViews, MarkersStandApart)
{
    const ViewTransform view = viewOf(GetParam());
    const PlanFrame frame = composeRoutePlanFrame(road().model, requestFor(view));
    const double width = 2 * FrameSizes{}.markerRadius;
    for (std::size_t i = 1; i < frame.markers.size(); ++i) {
        const Marker& a = frame.markers[i - 1];
        const Marker& b = frame.markers[i];
        if (a.intersection != b.intersection) continue;
        EXPECT_GT(std::hypot(a.at.x - b.at.x, a.at.y - b.at.y), width);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutePlanViews, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase>& param) { return caseName(param.param); });

// The same element drawn at a scale ten times closer takes about three
// times the points (the chord for a pixel grows with the square root of the
// scale), and a straight takes its two ends whatever the scale.
// At fit no part of the road's drawn line lies under the legend in the
// bottom right corner: a road that passes there is fitted beside or above
// it; one that leaves the corner empty keeps the plain fit.
struct LegendCase {
    const char* name;
    std::vector<route::JdRow> rows;
    bool passesTheCorner;  // at the plain fit
};

class LegendAtFit : public ::testing::TestWithParam<LegendCase> {};

const LegendCase kLegendCases[] = {
    // North-west to south-east as wide as the view: the line ends in the corner.
    {"diagonal_to_the_corner", {jd("BP", 3001000, 500000), jd("JD1", 3000450, 500700), jd("EP", 3000000, 501400)}, true},
    // Along the bottom and up the right side, turning in the corner.
    {"round_the_corner", {jd("BP", 3000000, 500000), jd("JD1", 3000000, 501400), jd("EP", 3001000, 501400)}, true},
    // A tall road in the middle of the view: the corner stays empty.
    {"clear_of_the_corner", {jd("BP", 3000000, 500000), jd("JD1", 3001000, 500100, 200, 60, 60), jd("EP", 3001200, 500400)}, false},
};

TEST_P(LegendAtFit, NoPartOfTheDrawnRoadLiesUnderTheLegend)
{
    route::JdTable table;
    table.name = GetParam().name;
    table.rows = GetParam().rows;
    table.rows.front().chainage = 0.0;
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i].sourceRow = static_cast<int>(i) + 1;
    const route::JdRoute computed = route::computeJdRoute(table);
    const route::StationMap map = route::stationMap(computed.alignment);
    const RoutePlanModel model = buildRoutePlanModel(table.name, computed.alignment, map, routePlanJds(table), {}, 20);
    const ScreenSize viewport{1000, 700};
    const double margin = 48;
    const FrameRequest sizes = requestFor(ViewTransform{});
    const ScreenRect legend = legendBoxIn(viewport, sizes.sizes, sizes.legendSize);

    // Every drawn point of the centre line (each segment every half pixel)
    // that falls under the legend.
    const auto underTheLegend = [&](const ViewTransform& view) {
        const PlanFrame frame = composeRoutePlanFrame(model, requestFor(view));
        EXPECT_EQ(frame.legendBox.left, legend.left);
        EXPECT_EQ(frame.legendBox.top, legend.top);
        int under = 0;
        int drawn = 0;
        for (const auto& lines : frame.centreLine)
            for (const ScreenPolyline& line : lines)
                for (std::size_t i = 1; i < line.size(); ++i) {
                    const double length = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
                    const int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
                    for (int k = 0; k <= steps; ++k) {
                        const double t = static_cast<double>(k) / steps;
                        const ScreenPoint p{line[i - 1].x + t * (line[i].x - line[i - 1].x),
                                            line[i - 1].y + t * (line[i].y - line[i - 1].y)};
                        ++drawn;
                        if (frame.legendBox.contains(p)) ++under;
                    }
                }
        EXPECT_GT(drawn, 1000);
        return under;
    };
    const ViewTransform plain = fitView(model.extent, viewport, margin);
    EXPECT_EQ(underTheLegend(plain) > 0, GetParam().passesTheCorner) << "the case is what it says";

    const ViewTransform fitted = fitViewClearOf(model.extent, viewport, margin, legend);
    EXPECT_EQ(underTheLegend(fitted), 0);
    // The whole road still shows, the margin clear of the edges, and as
    // large as it can beside the legend.
    const ScreenRect drawn = screenBounds(fitted, model.extent);
    EXPECT_GE(drawn.left, margin - 1e-6);
    EXPECT_GE(drawn.top, margin - 1e-6);
    EXPECT_LE(drawn.right, viewport.width - margin + 1e-6);
    EXPECT_LE(drawn.bottom, viewport.height - margin + 1e-6);
    if (GetParam().passesTheCorner)
        EXPECT_GT(fitted.pixelsPerMetre, 0.6 * plain.pixelsPerMetre);
    else
        EXPECT_EQ(fitted.pixelsPerMetre, plain.pixelsPerMetre);
}

INSTANTIATE_TEST_SUITE_P(Roads, LegendAtFit, ::testing::ValuesIn(kLegendCases),
                         [](const ::testing::TestParamInfo<LegendCase>& param) { return std::string(param.param.name); });

TEST(RoutePlanSampling, TheSpacingFollowsTheScaleAndTheCurvature)
{
    route::Element arc;
    arc.kind = ElementKind::Arc;
    arc.length = 500;
    arc.startCurvature = arc.endCurvature = 1.0 / 400;
    GroundBounds everywhere{-1e6, -1e6, 1e6, 1e6, false};
    const auto points = [&](const route::Element& element, double ppm) {
        std::size_t n = 0;
        for (const auto& run : sampleElement(element, everywhere, ppm, 0.25)) n += run.size();
        return n;
    };
    const double near = static_cast<double>(points(arc, 10));
    const double far = static_cast<double>(points(arc, 1));
    EXPECT_NEAR(near / far, std::sqrt(10.0), 0.5);

    route::Element line;
    line.length = 5000;
    EXPECT_EQ(points(line, 1000), 2u);

    // A chord of the spacing stands at most the tolerance off the arc.
    for (const double ppm : {0.01, 1.0, 7.56, 100.0}) {
        const double spacing = sampleSpacing(1.0 / 30, ppm, 0.25);
        const double sagitta = 30 * (1 - std::cos(spacing / 30 / 2));
        EXPECT_LE(sagitta * ppm, 0.25 + 1e-9) << ppm;
    }
}

// The ground a piece of road can reach holds every point of the piece:
// tested on a hairpin arc, a clothoid from a straight to R 30 and a long
// straight.
TEST(RoutePlanSampling, PieceBoundsHoldTheWholePiece)
{
    route::Element hairpin;
    hairpin.kind = ElementKind::Arc;
    hairpin.length = 30 * 3.14159;
    hairpin.startCurvature = hairpin.endCurvature = 1.0 / 30;
    route::Element spiral;
    spiral.kind = ElementKind::Clothoid;
    spiral.length = 40;
    spiral.startAzimuth = 2;
    spiral.endCurvature = -1.0 / 30;
    route::Element line;
    line.length = 800;
    line.startAzimuth = 0.7;
    for (const route::Element& element : {hairpin, spiral, line}) {
        const GroundBounds bounds = pieceBounds({element.start.x, element.start.y},
                                                {route::endPose(element).point.x, route::endPose(element).point.y},
                                                element.length);
        for (int i = 0; i <= 200; ++i) {
            const route::Pose pose = route::poseAlong(element, element.length * i / 200);
            EXPECT_EQ(bounds.squaredDistanceTo({pose.point.x, pose.point.y}), 0) << i;
        }
    }
    // A view beside the hairpin but outside its reach samples nothing.
    const GroundBounds beside{100, 100, 200, 200, false};
    EXPECT_TRUE(sampleElement(hairpin, beside, 10, 0.25).empty());
}

// The plan names every JD of the table, every key point with its displayed
// chainage (the 长链's repeat with its occurrence), and the equation itself.
TEST(RoutePlanModel, NamesTheJdsKeyPointsAndTheEquation)
{
    const RoutePlanModel& model = road().model;
    ASSERT_EQ(model.jds.size(), 7u);
    EXPECT_EQ(model.jds[1].name, "JD1");
    EXPECT_EQ(model.tangentLines.size(), 6u);
    std::set<std::string> texts;
    for (const RoutePlanMark& mark : model.marks) texts.insert(mark.text);
    EXPECT_TRUE(texts.contains("BP K5+000.000"));
    EXPECT_TRUE(texts.contains("断链 K5+300.000=K5+287.500"));
    // JD2 is an angle point: named as the table names it.
    const double jd2 = road().route.curves[2].jdStation;
    bool angleNamed = false;
    for (const RoutePlanMark& mark : model.marks) {
        if (std::abs(mark.station - jd2) < 1e-6 && mark.text.starts_with("JD2 ")) angleNamed = true;
    }
    EXPECT_TRUE(angleNamed);
    // Marks in station order, stakes too.
    EXPECT_TRUE(std::is_sorted(model.marks.begin(), model.marks.end(),
                               [](const RoutePlanMark& a, const RoutePlanMark& b) { return a.station < b.station; }));
    EXPECT_TRUE(std::is_sorted(model.stakes.begin(), model.stakes.end(),
                               [](const RoutePlanStake& a, const RoutePlanStake& b) { return a.station < b.station; }));
    EXPECT_NEAR(model.sideReach, 12, 1e-9);
}

// Metres of a stake label's chainage: "K5+400" is 5400, "K5+300(2)" 5300.
long long labelMetres(const std::string& text)
{
    const std::size_t plus = text.find('+');
    return std::stoll(text.substr(1, plus - 1)) * 1000 + std::stoll(text.substr(plus + 1));
}

// Zoomed out, ticks and labels thin to round chainages and the side stakes
// a pixel off the line go; close up every 20 m stake has its tick and its
// side stakes.
TEST(RoutePlanModel, StakesThinWithTheScale)
{
    const RoutePlanModel& model = road().model;
    const PlanFrame far = composeRoutePlanFrame(model, requestFor(viewOf({"far", 50000, 6000})));
    EXPECT_EQ(far.tickEvery, 5);
    EXPECT_EQ(far.labelEvery, 10);
    EXPECT_TRUE(far.sideStakes.empty());
    std::size_t stakeLabels = 0;
    for (const PlacedLabel& label : far.labels) {
        if (label.role != LabelRole::Stake) continue;
        ++stakeLabels;
        EXPECT_EQ(labelMetres(label.text) % 200, 0) << label.text;
    }
    EXPECT_GT(stakeLabels, 0u);
    // Ticks of 100 m stakes at 1:50000 stand 7.6 pixels apart on a
    // straight; the ramp's chord is shorter, never below the tick spacing.
    for (std::size_t i = 1; i < far.ticks.size(); ++i) {
        const ScreenSegment& a = far.ticks[i - 1];
        const ScreenSegment& b = far.ticks[i];
        EXPECT_GE(std::hypot(a.a.x + a.b.x - b.a.x - b.b.x, a.a.y + a.b.y - b.a.y - b.b.y) / 2, FrameSizes{}.minTickSpacing) << i;
    }

    const ViewTransform close = viewOf({"straight", 500, 5100});
    const PlanFrame frame = composeRoutePlanFrame(model, requestFor(close));
    EXPECT_EQ(frame.tickEvery, 1);
    std::size_t inView = 0;
    for (const RoutePlanStake& stake : model.stakes) {
        const ScreenPoint at = toScreen(close, stake.centre);
        if (at.x >= 0 && at.x <= close.viewport.width && at.y >= 0 && at.y <= close.viewport.height) ++inView;
    }
    EXPECT_GE(frame.ticks.size(), inView);
    EXPECT_GE(frame.sideStakes.size(), 2 * inView - 2);
    bool labelled = false;
    for (const PlacedLabel& label : frame.labels) labelled = labelled || label.text == "K5+100";
    EXPECT_TRUE(labelled);
}

// Stakes every 20 m from a stretch's start (整桩距) lie off the whole
// multiples: zoomed out they thin by their order as 整桩号 do by chainage,
// and close up each has its tick and its chainage to the millimetre.
TEST(RoutePlanModel, StakesFromAStretchStartThinToo)
{
    const Road& r = road();
    route::StakeRequest request;
    request.interval = 20;
    request.fromStretchStart = true;
    request.fromStation = 5003.25;
    const auto stakes = route::routeStakes(r.route.alignment, r.map, request);
    const RoutePlanModel model = buildRoutePlanModel("整桩距", r.route.alignment, r.map, {}, stakes, 20);
    std::size_t regular = 0;
    for (const RoutePlanStake& stake : model.stakes) regular += stake.regular ? 1 : 0;
    ASSERT_GT(regular, 150u);

    const PlanFrame far = composeRoutePlanFrame(model, requestFor(viewOf({"far", 50000, 6000})));
    EXPECT_EQ(far.tickEvery, 5);
    EXPECT_LE(far.ticks.size(), regular / 5 + 2);
    EXPECT_GE(far.ticks.size(), regular / 5 - 2);

    const ViewTransform close = viewOf({"close", 200, 5100});
    const PlanFrame near = composeRoutePlanFrame(model, requestFor(close));
    EXPECT_EQ(near.tickEvery, 1);
    bool labelled = false;
    for (const PlacedLabel& label : near.labels) labelled = labelled || label.text == "K5+103.250";
    EXPECT_TRUE(labelled);
}

// The cursor's chainage and offset, for points set off the road by 正算:
// left and right, on each kind of element, both passes of the 长链's repeat
// with their (1) and (2) as 正算 writes them, and beyond both ends.
struct CursorCase {
    const char* name;
    double station;  // continuous; relative to BP when negative beyond it
    double offset;
    const char* expected;
};

TEST(RoutePlanCursor, TellsChainageOffsetAndElement)
{
    const RoutePlanModel& model = road().model;
    const route::JdRoute& route = road().route;
    const double hy1 = route.curves[1].KHY;
    const CursorCase cases[] = {
        {"right of the first straight", 5100, 5, "K5+100.000  右 5.000 m  直线"},
        {"left of the first straight", 5100.0004, -7.25, "K5+100.000  左 7.250 m  直线"},
        {"on the line", 5150, 0, "K5+150.000  右 0.000 m  直线"},
        {"before the 长链's repeated stretch", 5285, 1, "K5+285.000  右 1.000 m  直线"},
        {"first pass of the repeated stretch", 5295, -1, "K5+295.000(1)  左 1.000 m  直线"},
        {"second pass: the repeat", 5305, 1, "K5+292.500(2)  右 1.000 m  直线"},
        {"after the repeated stretch", 5320, 2, "K5+307.500  右 2.000 m  直线"},
        {"inside the arc of JD1", hy1 + 10, 3, ""},
    };
    for (const CursorCase& c : cases) {
        const auto point = route::pointAtStation(model.alignment, c.station, c.offset);
        ASSERT_TRUE(point.has_value()) << c.name;
        const std::string text = routeCursorText(model, {point->point.x, point->point.y});
        if (*c.expected != 0) {
            EXPECT_EQ(text, c.expected) << c.name;
        } else {
            EXPECT_TRUE(text.ends_with("右 3.000 m  圆曲线 JD1")) << c.name << ": " << text;
        }
    }

    // Beyond BP along the first straight, and beyond EP along the last.
    const route::Pose start = *route::poseAtStation(model.alignment, route::startStation(model.alignment));
    const Point before{start.point.x - 12.5 * std::cos(start.azimuth), start.point.y - 12.5 * std::sin(start.azimuth)};
    EXPECT_EQ(routeCursorText(model, before), "在路线外  起点前 12.500 m");
    const route::Pose end = *route::poseAtStation(model.alignment, route::endStation(model.alignment));
    const Point after{end.point.x + 3 * std::cos(end.azimuth), end.point.y + 3 * std::sin(end.azimuth)};
    EXPECT_EQ(routeCursorText(model, after), "在路线外  终点后 3.000 m");
}

}  // namespace
}  // namespace tav::plan
