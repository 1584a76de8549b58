// The main point report: eight CR LF lines with the curve elements, the
// chainages of the five main points and the coordinates of four of them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "curve_types.h"
#include "main_point_report.h"
#include "test_util.h"

namespace tav::test {
namespace {

// The golden main point reports are written by hand from the example's eight
// quoted lines, so they are compared and never rewritten from the output.

// The example's elements and main points as quoted to six decimals, so that
// the report's layout is checked apart from the geometry.
CurveElements quotedElements()
{
    CurveElements e;
    e.alpha = 0.569802;
    e.p1 = 1.226979;
    e.p2 = 0.545397;
    e.q1 = 89.979921;
    e.q2 = 59.994050;
    e.T1 = 411.230454;
    e.T2 = 383.571853;
    e.Ly = 476.781671;
    e.L = 776.781671;
    e.E = 47.127410;
    return e;
}

MainPoints quotedPoints(bool rightTurn)
{
    MainPoints p;
    p.KZH = 3217.402546;
    p.KHY = 3397.402546;
    p.KQZ = 3620.793382;
    p.KYH = 3874.184217;
    p.KHZ = 3994.184217;
    p.ZH = {4040725.773945, 495540.975334};
    p.incomingAzimuth = 0.133067;
    if (rightTurn) {
        p.HY = {4040903.411952, 495569.706394};
        p.YH = {4041333.088950, 495767.597911};
        p.HZ = {4041426.031023, 495843.479161};
        p.outgoingAzimuth = 0.702868;
    } else {
        p.HY = {4040904.714571, 495559.975008};
        p.YH = {4041371.310828, 495482.056411};
        p.HZ = {4041480.937853, 495433.290558};
        p.outgoingAzimuth = 5.846450;
    }
    return p;
}

TEST(MainPointReport, QuotedFiguresGiveTheExampleReport)
{
    expectEqualsGoldenFile(mainPointReport("×高速公路×段", quotedElements(), quotedPoints(true)),
                               "main_points_right.txt");
}

TEST(MainPointReport, QuotedFiguresGiveTheLeftTurnReport)
{
    expectEqualsGoldenFile(mainPointReport("×高速公路×段", quotedElements(), quotedPoints(false)),
                               "main_points_left.txt");
}

TEST(MainPointReport, ComputedExampleGivesTheExampleReport)
{
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right turn" : "left turn");
        const CalculationStages stages = computeExampleStages(right ? 1 : -1);
        expectEqualsGoldenFile(mainPointReport(stages.input.projectName, stages.elements, stages.points),
                                   right ? "main_points_right.txt" : "main_points_left.txt");
    }
}

TEST(MainPointReport, EmptyProjectNameLeavesTheStars)
{
    const std::optional<std::string> golden = readFileBytes(goldenPath("main_points_right.txt"));
    ASSERT_TRUE(golden.has_value());
    const std::string prefix = "×高速公路×段";
    ASSERT_EQ(golden->substr(0, prefix.size()), prefix);
    EXPECT_EQ(mainPointReport("", quotedElements(), quotedPoints(true)), golden->substr(prefix.size()));
}

TEST(MainPointReport, NegativeValuesReadWithTheirSignInPlaceOfTheSpace)
{
    CurveElements e = quotedElements();
    e.p1 = -0.25;
    e.E = -2.5;
    MainPoints p = quotedPoints(true);
    p.ZH = {0.5, -0.0004};
    const std::vector<std::string> lines = crLfLines(mainPointReport("R", e, p));
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[0], "R***主点要素：");
    EXPECT_EQ(lines[1], "p1=-.25    p2= .545    q1= 89.98    q2= 59.994    T1= 411.23    T2= 383.572");
    EXPECT_EQ(lines[2], "圆曲线Ly= 476.782    平曲线 L= 776.782    外  距 E=-2.5");
    EXPECT_EQ(lines[6], "ZH(x,y) .5, 0    HY(x,y) 4040903.412, 495569.706");
}

}  // namespace
}  // namespace tav::test
