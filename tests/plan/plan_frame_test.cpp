// One view of a plan worked out in pixels: labels clear of each other and of
// the lines, on the right sides, and the level of detail of the largest
// table at a glance and close up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "plan_frame.h"
#include "plan_model.h"
#include "plan_test_curves.h"

namespace tav::plan {
namespace {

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
    const double t = lengthSquared > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Labels apart from each other, inside the view and off every drawn line.
void expectLabelsClear(const PlanFrame& frame, const ViewTransform& view)
{
    for (std::size_t i = 0; i < frame.labels.size(); ++i) {
        const PlacedLabel& label = frame.labels[i];
        const ScreenRect bounds = label.box.bounds();
        EXPECT_GE(bounds.left, 0);
        EXPECT_GE(bounds.top, 0);
        EXPECT_LE(bounds.right, view.viewport.width);
        EXPECT_LE(bounds.bottom, view.viewport.height);
        for (std::size_t j = i + 1; j < frame.labels.size(); ++j) {
            EXPECT_FALSE(boxesOverlap(label.box, frame.labels[j].box)) << label.text << " / " << frame.labels[j].text;
        }
        for (const auto& pieces : frame.centreLine) {
            for (const ScreenPolyline& piece : pieces) {
                for (std::size_t k = 1; k < piece.size(); ++k) {
                    ASSERT_FALSE(boxesOverlap(label.box, segmentBox({piece[k - 1], piece[k]}, 0.5)))
                        << label.text << " over the centre line";
                }
            }
        }
        for (const ScreenSegment& line : frame.tangentLines) {
            EXPECT_FALSE(boxesOverlap(label.box, segmentBox(line, 0.5))) << label.text << " over a tangent";
        }
    }
}

TEST(PlanFrame, ExampleAtFitShowsEveryMainPointLabelledClearOfEverything)
{
    for (const int turn : {1, -1}) {
        const auto result = test::exampleResult(static_cast<std::int16_t>(turn));
        const PlanModel model = buildPlanModel(*result);
        const ViewTransform view = fitView(model.extent, {1000, 750}, 40);
        const PlanFrame frame = composePlanFrame(model, requestFor(view));
        EXPECT_EQ(frame.markers.size(), 7U);
        std::vector<std::string> mainLabels;
        std::size_t stakeLabels = 0;
        for (const PlacedLabel& label : frame.labels) {
            if (label.role == LabelRole::MainPoint) mainLabels.push_back(label.text);
            if (label.role == LabelRole::Stake) ++stakeLabels;
        }
        EXPECT_EQ(mainLabels.size(), 7U) << "turn " << turn;
        EXPECT_NE(std::find(mainLabels.begin(), mainLabels.end(), "ZH K3+217.403"), mainLabels.end());
        EXPECT_NE(std::find(mainLabels.begin(), mainLabels.end(), "JD K3+628.633"), mainLabels.end());
        EXPECT_GE(stakeLabels, 8U);
        expectLabelsClear(frame, view);
    }
}

TEST(PlanFrame, StakeLabelsInsideTheCurveMainPointLabelsOutside)
{
    for (const int turn : {1, -1}) {
        const auto result = test::exampleResult(static_cast<std::int16_t>(turn));
        const PlanModel model = buildPlanModel(*result);
        const ViewTransform view = fitView(model.extent, {1000, 750}, 40);
        const PlanFrame frame = composePlanFrame(model, requestFor(view));
        for (const PlacedLabel& label : frame.labels) {
            // The nearest stake or main point, and the side of travel the
            // label's centre is on (screen y down: right of travel is the
            // direction (cos, sin) of the azimuth).
            const Point ground = toGround(view, label.box.centre);
            double best = 1e300;
            double side = 0;
            const auto consider = [&](Point at, double azimuth) {
                const double d = std::hypot(at.x - ground.x, at.y - ground.y);
                if (d >= best) return;
                best = d;
                side = -(ground.x - at.x) * std::sin(azimuth) + (ground.y - at.y) * std::cos(azimuth);
            };
            if (label.role == LabelRole::Stake) {
                for (const Station& s : model.stations) consider(s.centre, s.azimuth);
                EXPECT_GT(side * turn, 0) << label.text;
            } else if (label.text.rfind("JD", 0) != 0 && label.text.rfind("QZ", 0) != 0) {
                // QZ faces JD across the tangents and may be put inside.
                for (const MainMark& m : model.marks) {
                    if (!m.intersection) consider(m.position, m.azimuth);
                }
                EXPECT_LT(side * turn, 0) << label.text << " turn " << turn;
            }
        }
    }
}

TEST(PlanFrame, LargestTableAtAGlanceIsThinnedToWhatThePixelsShow)
{
    const auto result = test::longestCurveResult(1);
    const PlanModel model = buildPlanModel(*result);
    ASSERT_GT(model.stations.size(), 130000U);
    const ViewTransform view = fitView(model.extent, {1280, 900}, 40);
    const PlanFrame frame = composePlanFrame(model, requestFor(view));

    std::size_t drawnPoints = 0;
    for (const auto& pieces : frame.centreLine) {
        for (const ScreenPolyline& piece : pieces) {
            drawnPoints += piece.size();
            // Kept points at least the tolerance apart, but for a piece's last.
            for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
                EXPECT_GE(std::hypot(piece[k].x - piece[k - 1].x, piece[k].y - piece[k - 1].y), 0.5);
            }
        }
    }
    std::size_t modelPoints = 0;
    for (const ChunkedLine& line : model.centreLine) modelPoints += line.points.size();
    EXPECT_GT(modelPoints, 130000U);
    EXPECT_LT(drawnPoints, 4000U);
    // Ticks a round number of stakes apart and at least five pixels apart.
    EXPECT_GE(static_cast<double>(frame.tickEvery) * view.pixelsPerMetre, 5);
    EXPECT_LT(static_cast<double>(frame.tickEvery) * view.pixelsPerMetre, 12.5);
    EXPECT_LT(frame.ticks.size(), 2000U);
    expectLabelsClear(frame, view);
    EXPECT_GT(frame.labels.size(), 7U);
}

TEST(PlanFrame, LargestTableCloseUpShowsEveryStake)
{
    const auto result = test::longestCurveResult(1);
    const PlanModel model = buildPlanModel(*result);
    // 20 pixels a metre, centred on a stake of the arc.
    const Station& middle = model.stations[model.stations.size() / 2];
    const ViewTransform view{middle.centre, 20, {1280, 900}};
    const PlanFrame frame = composePlanFrame(model, requestFor(view));
    EXPECT_EQ(frame.tickEvery, 1);
    std::size_t inView = 0;
    for (const Station& s : model.stations) {
        const ScreenPoint at = toScreen(view, s.centre);
        if (at.x >= -4 && at.x <= 1284 && at.y >= -4 && at.y <= 904) ++inView;
    }
    EXPECT_GT(inView, 40U);
    EXPECT_EQ(frame.ticks.size(), inView);
    // The side stakes, 12.25 m off at 20 pixels a metre, are shown.
    EXPECT_GT(frame.sideStakes.size(), inView);
    // Every drawn point is inside the view's edge.
    for (const auto& pieces : frame.centreLine) {
        for (const ScreenPolyline& piece : pieces) {
            for (const ScreenPoint p : piece) {
                EXPECT_TRUE(p.x >= -4.001 && p.x <= 1284.001 && p.y >= -4.001 && p.y <= 904.001);
            }
        }
    }
    expectLabelsClear(frame, view);
}

TEST(PolylineDetail, DroppedPointsStayWithinTheToleranceOfTheDrawnLine)
{
    // A circle of 300 m set out every 0.1 m, seen at a pixel a metre.
    ChunkedLine circle;
    for (int i = 0; i <= 18850; ++i) {
        const double a = i * 0.1 / 300;
        circle.points.push_back({1000 + 300 * std::cos(a), 2000 + 300 * std::sin(a)});
    }
    circle.chunks = chunkBounds(circle.points);
    const ViewTransform view{{1000, 2000}, 1, {800, 800}};
    const ScreenRect clip{0, 0, 800, 800};
    const auto pieces = screenPolylines(circle, view, clip, 0.5);
    ASSERT_EQ(pieces.size(), 1U);
    const ScreenPolyline& drawn = pieces.front();
    EXPECT_LT(drawn.size(), 4000U);
    for (const Point& q : circle.points) {
        const ScreenPoint p = toScreen(view, q);
        double nearest = 1e300;
        for (std::size_t k = 1; k < drawn.size(); ++k) nearest = std::min(nearest, distanceToSegment(p, drawn[k - 1], drawn[k]));
        ASSERT_LT(nearest, 0.5);
    }
    // Half of it out of view: two cut ends on the view's edge.
    const ViewTransform half{{1000, 2300}, 1, {800, 800}};
    const auto cut = screenPolylines(circle, half, clip, 0.5);
    for (const ScreenPolyline& piece : cut) {
        for (const ScreenPoint p : piece) EXPECT_TRUE(clip.contains(p));
    }
    EXPECT_FALSE(cut.empty());
}

}  // namespace
}  // namespace tav::plan
