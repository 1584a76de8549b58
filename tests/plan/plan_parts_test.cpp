// The small rules of a plan drawing: chainage labels, scale bar and print
// scale, the spacing of ticks, and the geometry that keeps labels apart.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chainage_label.h"
#include "label_placer.h"
#include "plan_frame.h"
#include "scale_bar.h"
#include "screen_geometry.h"

namespace tav::plan {
namespace {

struct LabelCase {
    double chainage;
    int decimals;
    const char* expected;
};

TEST(ChainageLabel, KilometresPlusMetres)
{
    const LabelCase cases[] = {
        {3217.40254, 3, "K3+217.403"}, {3600, 0, "K3+600"},       {0, 0, "K0+000"},
        {45.5, 3, "K0+045.500"},       {3999.9996, 3, "K4+000.000"}, {999.6, 0, "K1+000"},
        {-20, 0, "K0-020"},            {116836, 0, "K116+836"},    {2845.918, 3, "K2+845.918"},
    };
    for (const LabelCase& c : cases) EXPECT_EQ(chainageLabel(c.chainage, c.decimals), c.expected) << c.chainage;
}

struct ScaleBarCase {
    double pixelsPerMetre;
    double longest;
    double metres;
    const char* text;
};

TEST(ScaleBar, LongestRoundLengthThatFits)
{
    const ScaleBarCase cases[] = {
        {1, 160, 100, "100 m"},      {0.5, 160, 200, "200 m"},     {2, 160, 50, "50 m"},
        {0.0077, 160, 20000, "20000 m"}, {200, 160, 0.5, "0.5 m"},  {1.6, 160, 100, "100 m"},
        {1000, 150, 0.1, "0.1 m"},   {3, 160, 50, "50 m"},
    };
    for (const ScaleBarCase& c : cases) {
        const ScaleBarLength bar = chooseScaleBar(c.pixelsPerMetre, c.longest);
        EXPECT_DOUBLE_EQ(bar.metres, c.metres) << c.pixelsPerMetre;
        EXPECT_LE(bar.pixels, c.longest + 1e-9);
        EXPECT_GT(bar.pixels, c.longest / 2.5 - 1e-9);
        EXPECT_EQ(metresText(bar.metres), c.text);
    }
}

TEST(PrintScale, UsualScaleThatFitsThePaper)
{
    // A4 landscape less margins: 0.27 m by 0.18 m.
    EXPECT_DOUBLE_EQ(fittingPrintScale(408, 1142, 0.27, 0.18), 10000);  // 1142 / 0.18 = 6344
    EXPECT_DOUBLE_EQ(fittingPrintScale(500, 300, 0.27, 0.18), 2000);    // 1852 by width
    EXPECT_DOUBLE_EQ(fittingPrintScale(500, 100, 0.25, 0.2), 2000);     // exactly 1:2000
    EXPECT_DOUBLE_EQ(fittingPrintScale(600, 100, 0.27, 0.18), 2500);
    EXPECT_DOUBLE_EQ(fittingPrintScale(5, 5, 0.27, 0.18), 100);         // never above 1:100
    EXPECT_DOUBLE_EQ(fittingPrintScale(130000, 60000, 0.27, 0.18), 500000);
}

TEST(TickSpacing, RoundNumberOfIntervalsAtLeastTheSpacing)
{
    EXPECT_EQ(intervalsApart(10, 5), 1);
    EXPECT_EQ(intervalsApart(3, 5), 2);
    EXPECT_EQ(intervalsApart(1, 5), 5);
    EXPECT_EQ(intervalsApart(0.9, 5), 10);
    EXPECT_EQ(intervalsApart(0.0077, 5), 1000);
    EXPECT_EQ(intervalsApart(0.0077, 15), 2000);
}

OrientedBox box(double cx, double cy, double angleDegrees, double length, double height)
{
    const double a = angleDegrees * 3.14159265358979 / 180;
    return {{cx, cy}, std::cos(a), std::sin(a), length / 2, height / 2};
}

TEST(LabelGeometry, TurnedBoxesOverlapOnlyWhereTheyShareArea)
{
    // Two long thin boxes at 45 degrees side by side: their upright bounds
    // overlap, the boxes do not.
    EXPECT_FALSE(boxesOverlap(box(0, 0, 45, 60, 10), box(10, -10, 45, 60, 10)));
    EXPECT_TRUE(boxesOverlap(box(0, 0, 45, 60, 10), box(5, -5, 45, 60, 10)));
    EXPECT_TRUE(box(0, 0, 45, 60, 10).bounds().right > box(10, -10, 45, 60, 10).bounds().left);
    // Crossing at right angles.
    EXPECT_TRUE(boxesOverlap(box(0, 0, 0, 60, 10), box(0, 0, 90, 60, 10)));
    // End to end along one line, a hair apart.
    EXPECT_FALSE(boxesOverlap(box(0, 0, 30, 20, 8), box(20.01 * std::cos(0.5236), 20.01 * std::sin(0.5236), 30, 20, 8)));
    // A line piece through a label.
    EXPECT_TRUE(boxesOverlap(box(0, 0, 0, 40, 12), segmentBox({{-5, -20}, {5, 20}}, 1)));
    EXPECT_FALSE(boxesOverlap(box(0, 0, 0, 40, 12), segmentBox({{-30, -20}, {-25, 20}}, 1)));
}

TEST(LabelGeometry, LabelsReadLeftToRightAndStartClearOfTheirPoint)
{
    // Pointing left from (100, 100): the text still reads left to right and
    // its near end is `gap` from the point.
    const OrientedBox left = labelBoxAlong({100, 100}, -1, 0, 5, 40, 10);
    EXPECT_DOUBLE_EQ(left.axisX, 1);
    EXPECT_DOUBLE_EQ(left.centre.x, 100 - 5 - 20);
    EXPECT_DOUBLE_EQ(left.bounds().right, 95);
    // Pointing straight down: the text reads upward.
    const OrientedBox down = labelBoxAlong({0, 0}, 0, 1, 5, 40, 10);
    EXPECT_LT(down.axisY, 0);
    EXPECT_DOUBLE_EQ(down.centre.y, 25);
}

TEST(LabelGeometry, SegmentsAreCutAtTheEdges)
{
    const ScreenRect rect{0, 0, 100, 50};
    const auto through = clipSegment({{-50, 25}, {150, 25}}, rect);
    ASSERT_TRUE(through);
    EXPECT_DOUBLE_EQ(through->a.x, 0);
    EXPECT_DOUBLE_EQ(through->b.x, 100);
    EXPECT_FALSE(clipSegment({{-50, -10}, {150, -1}}, rect));
    EXPECT_FALSE(clipSegment({{120, 0}, {200, 50}}, rect));
    const auto inside = clipSegment({{10, 10}, {20, 30}}, rect);
    ASSERT_TRUE(inside);
    EXPECT_DOUBLE_EQ(inside->b.y, 30);
}

TEST(LabelPlacer, PlacesOnlyClearLabelsInsideTheArea)
{
    LabelPlacer placer({0, 0, 300, 200}, 32);
    EXPECT_TRUE(placer.place(box(100, 100, 0, 60, 12)));
    EXPECT_FALSE(placer.place(box(130, 105, 0, 60, 12)));     // over the first
    EXPECT_TRUE(placer.place(box(100, 114, 0, 60, 12)));      // just below it
    EXPECT_FALSE(placer.place(box(290, 50, 0, 60, 12)));      // out of the area
    placer.occupy(segmentBox({{-100, 150}, {400, 150}}, 2));  // a line across
    EXPECT_FALSE(placer.place(box(200, 155, 20, 60, 12)));
    EXPECT_TRUE(placer.place(box(200, 175, 0, 60, 12)));
    // A turned label between two placed ones, in cells far from where it
    // starts.
    EXPECT_FALSE(placer.place(box(100, 100, 90, 60, 4)));
}

}  // namespace
}  // namespace tav::plan
