// The exact geometry of one element, against references computed here in
// long double by other means: the Fresnel power series for a clothoid from
// a straight, and a fine composite Simpson rule of the curvature law for
// every other element.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "element_geometry.h"

namespace tav::route {
namespace {

constexpr double kPi = std::numbers::pi;
// The promise is 0.01 mm. The quadrature gives figures at the level of
// rounding, so the bound is a thousand times tighter: a rule with a weight
// wrong in its eighth digit is microns out and must fail here.
constexpr double kCoordinateTolerance = 1e-8;
constexpr double kAzimuthTolerance = 0.01 / 206264.806247;  // 0.01″ in radians

// The end of a clothoid from a straight by its power series,
//   x = L Σ (-1)^n τ^2n / ((2n)! (4n+1)),  y = L Σ (-1)^n τ^(2n+1) / ((2n+1)! (4n+3)),
// summed in long double until the terms stop counting.
struct SeriesEnd {
    long double x = 0;
    long double y = 0;
};
SeriesEnd fresnelSeriesEnd(long double length, long double radius)
{
    const long double tau = length / (2 * radius);
    SeriesEnd end;
    long double power = 1;      // τ^m / m!
    for (int m = 0; m < 80; ++m) {
        const long double sign = (m / 2) % 2 == 0 ? 1.0L : -1.0L;
        const long double term = sign * power / (2 * m + 1);
        if (m % 2 == 0)
            end.x += term;
        else
            end.y += term;
        power *= tau / (m + 1);
    }
    return {length * end.x, length * end.y};
}

// Point and heading at `s` along an element by composite Simpson over the
// heading theta0 + k1 t + (k2 - k1) t² / 2L, in long double.
struct ReferencePose {
    long double x = 0;
    long double y = 0;
    long double azimuth = 0;
};
ReferencePose simpsonPose(const Element& e, double s)
{
    const long double k1 = e.startCurvature;
    const long double k2 = e.kind == ElementKind::Line ? 0.0L
                           : e.kind == ElementKind::Arc ? k1
                                                        : static_cast<long double>(e.endCurvature);
    const long double g = e.length > 0 ? (k2 - k1) / (2.0L * e.length) : 0.0L;
    auto heading = [&](long double t) { return e.startAzimuth + t * (k1 + g * t); };
    const int panels = 20000;
    const long double h = static_cast<long double>(s) / panels;
    long double sx = 0;
    long double sy = 0;
    for (int i = 0; i <= panels; ++i) {
        const long double weight = (i == 0 || i == panels) ? 1 : (i % 2 == 1 ? 4 : 2);
        const long double a = heading(i * h);
        sx += weight * cosl(a);
        sy += weight * sinl(a);
    }
    return {e.start.x + sx * h / 3, e.start.y + sy * h / 3, heading(s)};
}

double angleDifference(double a, double b)
{
    return std::remainder(a - b, 2 * kPi);
}

Element clothoid(double k1, double k2, double length, double azimuth = 0.52, PlanPoint start = {3512.345, 498.765})
{
    Element e;
    e.kind = ElementKind::Clothoid;
    e.startCurvature = k1;
    e.endCurvature = k2;
    e.length = length;
    e.startAzimuth = azimuth;
    e.start = start;
    return e;
}

Element arc(double k, double length, double azimuth = 4.1)
{
    Element e = clothoid(k, k, length, azimuth);
    e.kind = ElementKind::Arc;
    return e;
}

Element line(double length, double azimuth)
{
    Element e = clothoid(0, 0, length, azimuth);
    e.kind = ElementKind::Line;
    return e;
}

struct ClothoidEndCase {
    std::string name;
    double length;
    double radius;
};

TEST(ClothoidEnd, MatchesTheFresnelSeriesForEverySpiralAngleUpTo90DegreesAndBeyond)
{
    const std::vector<ClothoidEndCase> cases = {
        {"gentle highway spiral", 120, 800},
        {"moderate", 100, 250},
        {"ramp R30 Ls40", 40, 30},
        {"tau 60 degrees", 30 * kPi / 1.5, 30},
        {"tau 90 degrees", 30 * kPi, 30},
        {"beyond 90 degrees, tau 2.5 rad", 150, 30},
        {"very short", 0.001, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ClothoidEnd end = clothoidEnd(c.length, c.radius);
        const SeriesEnd ref = fresnelSeriesEnd(c.length, c.radius);
        EXPECT_NEAR(end.along, static_cast<double>(ref.x), kCoordinateTolerance);
        EXPECT_NEAR(end.across, static_cast<double>(ref.y), kCoordinateTolerance);
        EXPECT_NEAR(end.angle, c.length / (2 * c.radius), 1e-15);
        EXPECT_GT(end.across, 0.0) << "the end lies toward the inside of the curve";
    }
}

TEST(ClothoidEnd, EverySpiralAngleToNinetyDegreesInStepsOfFourAndAHalf)
{
    // R 30 m and R 3000 m, the spiral angle tau = Ls / 2R from 4.5° to 90°.
    for (const double R : {30.0, 3000.0}) {
        for (int step = 1; step <= 20; ++step) {
            const double tau = step * kPi / 40;
            const double L = 2 * R * tau;
            SCOPED_TRACE(::testing::Message() << "R " << R << " tau " << step * 4.5 << " degrees");
            const ClothoidEnd end = clothoidEnd(L, R);
            const SeriesEnd ref = fresnelSeriesEnd(L, R);
            EXPECT_NEAR(end.along, static_cast<double>(ref.x), kCoordinateTolerance * R / 30);
            EXPECT_NEAR(end.across, static_cast<double>(ref.y), kCoordinateTolerance * R / 30);
        }
    }
}

TEST(ClothoidEnd, TheTwoTermTextbookSeriesIsNotAccurateEnoughOnARamp)
{
    // Shows the reference can tell the exact end from the usual short
    // series x = L - L^5/40R²L², which is centimetres out on R 30, Ls 40.
    const double L = 40;
    const double R = 30;
    const double shortSeries = L - std::pow(L, 5) / (40 * R * R * L * L);
    const SeriesEnd ref = fresnelSeriesEnd(L, R);
    EXPECT_GT(std::abs(shortSeries - static_cast<double>(ref.x)), 0.01);
    EXPECT_NEAR(clothoidEnd(L, R).along, static_cast<double>(ref.x), kCoordinateTolerance);
}

TEST(ClothoidEnd, WithoutARadiusOrLengthItIsAStraightOrNothing)
{
    const ClothoidEnd noRadius = clothoidEnd(25, 0);
    EXPECT_EQ(noRadius.along, 25);
    EXPECT_EQ(noRadius.across, 0);
    EXPECT_EQ(noRadius.angle, 0);
    const ClothoidEnd noLength = clothoidEnd(0, 300);
    EXPECT_EQ(noLength.along, 0);
    EXPECT_EQ(noLength.across, 0);
    EXPECT_EQ(noLength.angle, 0);
}

struct PoseCase {
    std::string name;
    Element element;
    std::vector<double> distances;
};

TEST(PoseAlong, AgreesWithAFineSimpsonRuleOnEveryKindOfElement)
{
    const std::vector<PoseCase> cases = {
        {"line", line(523.4, 2.2), {0, 17.3, 523.4}},
        {"arc right R30", arc(1.0 / 30, 80), {0, 33.1, 80}},
        {"arc left R1500", arc(-1.0 / 1500, 400, 0.1), {0, 250, 400}},
        {"entry spiral right, ramp R30 Ls40", clothoid(0, 1.0 / 30, 40), {0, 13.7, 40}},
        {"exit spiral left, ramp", clothoid(-1.0 / 30, 0, 40, 5.9), {0, 21.0, 40}},
        {"spiral between arcs R100 to R30", clothoid(1.0 / 100, 1.0 / 30, 60), {0, 30, 60}},
        {"spiral between arcs left R30 to R200", clothoid(-1.0 / 30, -1.0 / 200, 55, 3.0), {0, 55}},
        {"spiral through 90 degrees", clothoid(0, 1.0 / 30, 30 * kPi), {47.0, 30 * kPi}},
        {"spiral through 2.5 rad", clothoid(0, 1.0 / 30, 150, 6.2), {150}},
        {"spiral of reversing curvature", clothoid(-1.0 / 80, 1.0 / 60, 90), {45, 90}},
        {"highway spiral", clothoid(0, 1.0 / 1200, 250, 1.3), {125, 250}},
        {"a little outside, by its own law", clothoid(0, 1.0 / 50, 40), {-3, 43}},
    };
    for (const auto& c : cases) {
        for (const double s : c.distances) {
            SCOPED_TRACE(c.name + " at " + std::to_string(s));
            const Pose pose = poseAlong(c.element, s);
            const ReferencePose ref = simpsonPose(c.element, s);
            EXPECT_NEAR(pose.point.x, static_cast<double>(ref.x), kCoordinateTolerance);
            EXPECT_NEAR(pose.point.y, static_cast<double>(ref.y), kCoordinateTolerance);
            EXPECT_NEAR(angleDifference(pose.azimuth, static_cast<double>(ref.azimuth)), 0.0, kAzimuthTolerance);
            EXPECT_GE(pose.azimuth, 0.0);
            EXPECT_LT(pose.azimuth, 2 * kPi);
        }
    }
}

TEST(PoseAlong, CurvatureFollowsTheElementsLaw)
{
    const Element spiral = clothoid(1.0 / 100, 1.0 / 30, 60);
    EXPECT_NEAR(poseAlong(spiral, 0).curvature, 1.0 / 100, 1e-15);
    EXPECT_NEAR(poseAlong(spiral, 30).curvature, (1.0 / 100 + 1.0 / 30) / 2, 1e-15);
    EXPECT_NEAR(endPose(spiral).curvature, 1.0 / 30, 1e-15);
    EXPECT_EQ(poseAlong(arc(-1.0 / 45, 10), 7).curvature, -1.0 / 45);
    EXPECT_EQ(poseAlong(line(10, 1), 7).curvature, 0);
}

TEST(PoseAlong, ASpiralContinuedFromAnyOfItsPointsLandsWhereTheWholeOneDoes)
{
    // Start a new element at the pose 37 m along, with that pose's
    // curvature and the same rate of change, and go on 38 m: the same point
    // as 75 m along the original. Catches a law evaluated in the wrong frame.
    const Element whole = clothoid(-1.0 / 400, 1.0 / 35, 90, 1.9);
    const Pose middle = poseAlong(whole, 37);
    const double rate = (whole.endCurvature - whole.startCurvature) / whole.length;
    Element rest = clothoid(middle.curvature, middle.curvature + rate * 53, 53, middle.azimuth, middle.point);
    const Pose direct = poseAlong(whole, 75);
    const Pose chained = poseAlong(rest, 38);
    EXPECT_NEAR(chained.point.x, direct.point.x, 1e-9);
    EXPECT_NEAR(chained.point.y, direct.point.y, 1e-9);
    EXPECT_NEAR(angleDifference(chained.azimuth, direct.azimuth), 0.0, 1e-12);
}

TEST(PoseAlong, AClothoidOfConstantCurvatureIsTheArcOrTheLine)
{
    const Element asArc = arc(1.0 / 75, 120, 2.7);
    Element asClothoid = asArc;
    asClothoid.kind = ElementKind::Clothoid;
    const Pose a = poseAlong(asArc, 101);
    const Pose b = poseAlong(asClothoid, 101);
    EXPECT_NEAR(a.point.x, b.point.x, 1e-9);
    EXPECT_NEAR(a.point.y, b.point.y, 1e-9);
    const Pose straight = poseAlong(clothoid(0, 0, 50, 0.0), 50);
    EXPECT_NEAR(straight.point.x, 3512.345 + 50, 1e-9);
    EXPECT_NEAR(straight.point.y, 498.765, 1e-9);
}

TEST(EndPose, IsThePoseAtTheElementsLength)
{
    const Element spiral = clothoid(0, 1.0 / 30, 40);
    const Pose end = endPose(spiral);
    const Pose along = poseAlong(spiral, 40);
    EXPECT_EQ(end.point, along.point);
    EXPECT_EQ(end.azimuth, along.azimuth);
    // From azimuth 0.52 rad a right spiral R 30 Ls 40 turns 40/60 rad.
    EXPECT_NEAR(end.azimuth, 0.52 + 40.0 / 60.0, 1e-14);
}

struct OffsetCase {
    std::string name;
    double azimuth;
    double offset;
    PlanPoint expected;
};

TEST(OffsetPoint, RightIsPositiveAndSquareToTheTangent)
{
    const std::vector<OffsetCase> cases = {
        {"heading north, right is east", 0, 5, {100, 205}},
        {"heading north, left is west", 0, -5, {100, 195}},
        {"heading east, right is south", kPi / 2, 5, {95, 200}},
        {"heading south-west, right is north-west", 5 * kPi / 4, 2 * std::sqrt(2.0), {102, 198}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pose pose;
        pose.point = {100, 200};
        pose.azimuth = c.azimuth;
        const PlanPoint p = offsetPoint(pose, c.offset);
        EXPECT_NEAR(p.x, c.expected.x, 1e-12);
        EXPECT_NEAR(p.y, c.expected.y, 1e-12);
    }
}

struct AzimuthCase {
    std::string name;
    double given;
    double expected;
};

TEST(NormalisedAzimuth, BringsAnyAngleIntoOneTurn)
{
    const std::vector<AzimuthCase> cases = {
        {"already inside", 1.25, 1.25},
        {"just negative", -0.1, 2 * kPi - 0.1},
        {"a whole turn", 2 * kPi, 0},
        {"three and a half turns", 7 * kPi, kPi},
        {"minus two turns and a bit", -4 * kPi - 0.5, 2 * kPi - 0.5},
        {"a hair below zero rounds to zero, not to a whole turn", -1e-18, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double a = normalisedAzimuth(c.given);
        EXPECT_NEAR(a, c.expected, 1e-12);
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * kPi);
    }
}

}  // namespace
}  // namespace tav::route
