// The view from ground to screen: north up, east right, never mirrored; fit,
// zoom about a point and pan.

#include <gtest/gtest.h>

#include <cmath>

#include "view_transform.h"

namespace tav::plan {
namespace {

// Checks the plan view's mapping between ground metres and screen pixels, in both directions and
// after fitting, zooming and panning. Ground x is north and y is east, while screen x runs right
// and y runs down, so each axis swaps and north changes sign. Each test builds its own view from a
// ground centre, a scale and a viewport size, and judges the result through toScreen.
struct MappingCase {
    const char* name;
    Point ground;
    double pixelsPerMetre;
    ScreenPoint expected;
};

// An 800 x 600 view centred on (4041000, 495600).
class KnownPixel : public ::testing::TestWithParam<MappingCase> {};

TEST_P(KnownPixel, GroundPointLandsOnItsPixel)
{
    const MappingCase& c = GetParam();
    const ViewTransform view{{4041000, 495600}, c.pixelsPerMetre, {800, 600}};
    const ScreenPoint at = toScreen(view, c.ground);
    EXPECT_NEAR(at.x, c.expected.x, 1e-9);
    EXPECT_NEAR(at.y, c.expected.y, 1e-9);
    const Point back = toGround(view, at);
    // Looser than the pixel check: near 4,000,000 neighbouring doubles are about 5e-10 m apart, so
    // adding the centre back can round.
    EXPECT_NEAR(back.x, c.ground.x, 1e-7);
    EXPECT_NEAR(back.y, c.ground.y, 1e-7);
}

// Worked case north_east: x = 400 + 50 * 2 = 500 and y = 300 - 100 * 2 = 100. The case names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    View, KnownPixel,
    ::testing::Values(MappingCase{"centre", {4041000, 495600}, 2, {400, 300}},
                      MappingCase{"north_is_up", {4041100, 495600}, 2, {400, 100}},
                      MappingCase{"east_is_right", {4041000, 495650}, 2, {500, 300}},
                      MappingCase{"north_east", {4041100, 495650}, 2, {500, 100}},
                      MappingCase{"south_west", {4040950, 495500}, 2, {200, 400}},
                      MappingCase{"half_a_pixel_a_metre", {4040900, 495800}, 0.5, {500, 350}},
                      MappingCase{"close_up", {4041000.25, 495599.5}, 200, {300, 250}}),
    [](const ::testing::TestParamInfo<MappingCase>& param) { return std::string(param.param.name); });

TEST(View, FitShowsTheWholeBoundsCentredWithinTheMargin)
{
    GroundBounds bounds;
    bounds.add({4040357.574, 495491.689});
    bounds.add({4041500.0, 495900.0});
    const ScreenSize viewport{1000, 700};
    const ViewTransform view = fitView(bounds, viewport, 20);
    const ScreenPoint lowLeft = toScreen(view, {bounds.minX, bounds.minY});
    const ScreenPoint topRight = toScreen(view, {bounds.maxX, bounds.maxY});
    // The ground is taller than the view is wide for its height: the height
    // fills the view to the margins, the width is centred.
    EXPECT_NEAR(topRight.y, 20, 1e-6);
    // The height leaves 700 - 2 * 20 = 660 px for about 1142.4 m, roughly 0.578 px per metre; the
    // width alone would allow about 2.35, so the smaller scale wins.
    EXPECT_NEAR(lowLeft.y, 680, 1e-6);
    EXPECT_GT(lowLeft.x, 20);
    EXPECT_LT(topRight.x, 980);
    // Equal gaps left and right make the two x values add up to the viewport width.
    EXPECT_NEAR(lowLeft.x + topRight.x, 1000, 1e-6);
}

TEST(View, ZoomKeepsTheGroundUnderTheCursorAndStaysWithinLimits)
{
    const ViewTransform view{{4041000, 495600}, 2, {800, 600}};
    const ZoomLimits limits{0.5, 20};
    const ScreenPoint cursor{123, 456};
    const Point under = toGround(view, cursor);
    // From scale 2, the first three factors give 2.5, 1.6 and 8; the last two would give 200 and
    // 0.002 and are held at the limits. The cursor point must stay put there too, so the centre
    // has to follow the limited scale, not the requested factor.
    for (const double factor : {1.25, 0.8, 4.0, 100.0, 0.001}) {
        const ViewTransform zoomed = zoomAbout(view, cursor, factor, limits);
        const ScreenPoint at = toScreen(zoomed, under);
        EXPECT_NEAR(at.x, cursor.x, 1e-6) << factor;
        EXPECT_NEAR(at.y, cursor.y, 1e-6) << factor;
        EXPECT_GE(zoomed.pixelsPerMetre, limits.minPixelsPerMetre);
        EXPECT_LE(zoomed.pixelsPerMetre, limits.maxPixelsPerMetre);
    }
    EXPECT_DOUBLE_EQ(zoomAbout(view, cursor, 100, limits).pixelsPerMetre, 20);
    EXPECT_DOUBLE_EQ(zoomAbout(view, cursor, 0.001, limits).pixelsPerMetre, 0.5);
}

TEST(View, DragMovesTheDrawingWithTheMouse)
{
    const ViewTransform view{{4041000, 495600}, 2, {800, 600}};
    const Point p{4041010, 495580};
    const ScreenPoint before = toScreen(view, p);
    // The point moves from (360, 280) to (390, 268): a negative y offset moves the drawing up.
    const ScreenPoint after = toScreen(panBy(view, 30, -12), p);
    EXPECT_NEAR(after.x - before.x, 30, 1e-9);
    EXPECT_NEAR(after.y - before.y, -12, 1e-9);
}

}  // namespace
}  // namespace tav::plan
