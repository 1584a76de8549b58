// Curve elements, main point chainages, tangent directions and main point
// coordinates, checked against the worked example the window opens with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "angles.h"
#include "curve_geometry.h"
#include "example_data.h"
#include "failure.h"
#include "fixed_format_parser.h"
#include "test_util.h"

namespace tav::test {
namespace {

// The example's figures are quoted to six decimals: a computed value must
// round to the quoted one.
constexpr double kSixDecimals = 5e-7;

// One checked number: the name is printed when the check fails, so a wrong figure can be told from
// the others in its list.
struct Figure {
    const char* name;
    double actual;
    double quoted;
};

// Uses EXPECT rather than ASSERT, so one wrong figure does not hide those after it. They share one
// source line, which is why the name goes into the message.
void expectFigures(std::initializer_list<Figure> figures, double tolerance)
{
    for (const Figure& f : figures) {
        EXPECT_NEAR(f.actual, f.quoted, tolerance) << f.name;
    }
}

struct Computed {
    CurveElements elements;
    MainPoints points;
};

// Runs the two stages in the order they need: the main points take the elements as input, so those
// must be finished first. The point-decimal parser suits the example's Y text, 495595.535. A
// failure in either stage is not caught here and ends the calling test.
Computed compute(const CurveInput& input)
{
    const FixedFormatParser parser = FixedFormatParser::pointDecimal();
    Computed c;
    c.elements = computeCurveElements(input);
    c.points = computeMainPoints(input, c.elements, parser);
    return c;
}

// These figures depend on the size of the turning angle and not on its side, and ZH lies on the
// incoming tangent before the curve bends. The turn sign must therefore leave them alone.
TEST(CurveElements, ExampleElementsAndChainagesAreTheSameForEveryTurn)
{
    for (const std::int16_t turn : {std::int16_t{1}, std::int16_t{-1}, std::int16_t{0}}) {
        SCOPED_TRACE(::testing::Message() << "turn sign " << turn);
        const Computed c = compute(exampleCurveInput(turn));
        const CurveElements& e = c.elements;
        const MainPoints& p = c.points;
        // The chainages build on each other: 3628.633 less T1 411.230454 gives KZH 3217.402546;
        // the first spiral's 180 m gives KHY 3397.402546; Ly 476.781671 gives KYH 3874.184217; the
        // second spiral's 120 m gives KHZ 3994.184217.
        expectFigures({{"alpha", e.alpha, 0.569802},
                       {"p1", e.p1, 1.226979},
                       {"p2", e.p2, 0.545397},
                       {"q1", e.q1, 89.979921},
                       {"q2", e.q2, 59.994050},
                       {"T1", e.T1, 411.230454},
                       {"T2", e.T2, 383.571853},
                       {"Ly", e.Ly, 476.781671},
                       {"L", e.L, 776.781671},
                       {"E", e.E, 47.127410},
                       {"KZH", p.KZH, 3217.402546},
                       {"KHY", p.KHY, 3397.402546},
                       {"KQZ", p.KQZ, 3620.793382},
                       {"KYH", p.KYH, 3874.184217},
                       {"KHZ", p.KHZ, 3994.184217},
                       {"incoming azimuth", p.incomingAzimuth, 0.133067},
                       {"ZH.x", p.ZH.x, 4040725.773945},
                       {"ZH.y", p.ZH.y, 495540.975334}},
                      kSixDecimals);
        // Exact on purpose: alpha must be the very double the shared conversion returns for the
        // packed angle.
        EXPECT_EQ(e.alpha, packedDmsToRadians(32.38497));
    }
}

struct TurnCase {
    const char* name;
    std::int16_t turnSign;
    double outgoingAzimuth;
    Point HY, YH, HZ;
};

// The outgoing azimuth is the incoming one plus the turn sign times alpha, kept within one full
// turn. For the left turn 0.133067 - 0.569802 is -0.436735, and adding 2π gives the quoted
// 5.846450.
TEST(MainPoints, ExampleCoordinatesForEachTurn)
{
    const TurnCase cases[] = {
        {"right turn", 1, 0.702868,
         {4040903.411952, 495569.706394}, {4041333.088950, 495767.597911}, {4041426.031023, 495843.479161}},
        {"left turn", -1, 5.846450,
         {4040904.714571, 495559.975008}, {4041371.310828, 495482.056411}, {4041480.937853, 495433.290558}},
        {"no turn chosen", 0, 0.133067,
         {4040908.928954, 495565.492011}, {4041396.808717, 495630.798389}, {4041513.549965, 495646.425084}},
    };
    for (const TurnCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        const MainPoints p = compute(exampleCurveInput(tc.turnSign)).points;
        expectFigures({{"outgoing azimuth", p.outgoingAzimuth, tc.outgoingAzimuth},
                       {"HY.x", p.HY.x, tc.HY.x},
                       {"HY.y", p.HY.y, tc.HY.y},
                       {"YH.x", p.YH.x, tc.YH.x},
                       {"YH.y", p.YH.y, tc.YH.y},
                       {"HZ.x", p.HZ.x, tc.HZ.x},
                       {"HZ.y", p.HZ.y, tc.HZ.y}},
                      kSixDecimals);
    }
}

TEST(MainPoints, WithNoTurnTheOutgoingTangentIsTheIncomingOne)
{
    const MainPoints p = compute(exampleCurveInput(0)).points;
    EXPECT_EQ(p.outgoingAzimuth, p.incomingAzimuth);
}

// Pins that the Y text and the Y number are two separate inputs. Reading both from one source
// would break this test.
TEST(MainPoints, ZHTakesTheIntersectionYFromItsTextAndHZFromItsValue)
{
    // The box's text says 5 m more than the number the other steps read: only
    // ZH, and HY which is set off from it, follow the text.
    CurveInput input = exampleCurveInput(1);
    // Only the text changes; ipY keeps 495595.535, so the two now disagree by 5 m.
    input.ipYText = "495600.535";
    const MainPoints shifted = compute(input).points;
    const MainPoints plain = compute(exampleCurveInput(1)).points;
    // Near rather than equal, because doubles around 495600 lie about 6e-11 apart and the
    // subtraction shows that rounding.
    EXPECT_NEAR(shifted.ZH.y - plain.ZH.y, 5.0, 1e-9);
    EXPECT_NEAR(shifted.HY.y - plain.HY.y, 5.0, 1e-9);
    EXPECT_EQ(shifted.ZH.x, plain.ZH.x);
    // HZ starts from the numeric Y and YH is set off from HZ, so both must match the plain run
    // exactly.
    EXPECT_EQ(shifted.HZ.y, plain.HZ.y);
    EXPECT_EQ(shifted.YH.y, plain.YH.y);
    EXPECT_EQ(shifted.incomingAzimuth, plain.incomingAzimuth);
}

TEST(CurveElements, WithoutSpiralsTheCurveIsAPlainCircularArc)
{
    CurveInput input = exampleCurveInput(1);
    input.ls1 = 0;
    input.ls2 = 0;
    const Computed c = compute(input);
    const CurveElements& e = c.elements;
    const double R = input.radius;
    const double a = e.alpha;
    // Equal to R·tan(a/2), about 322 m for the example: with no spirals there is no shift to
    // lengthen either tangent, so T1 and T2 agree.
    const double tangent = (R - R * std::cos(a)) / std::sin(a);
    EXPECT_EQ(e.p1, 0.0);
    EXPECT_EQ(e.p2, 0.0);
    EXPECT_EQ(e.q1, 0.0);
    EXPECT_EQ(e.q2, 0.0);
    EXPECT_NEAR(e.T1, tangent, 1e-9);
    EXPECT_NEAR(e.T2, tangent, 1e-9);
    EXPECT_NEAR(e.Ly, R * a, 1e-9);
    EXPECT_NEAR(e.L, R * a, 1e-9);
    EXPECT_NEAR(e.E, R / std::cos(a / 2) - R, 1e-9);
    EXPECT_NEAR(c.points.HY.x, c.points.ZH.x, 1e-9);
    EXPECT_NEAR(c.points.HY.y, c.points.ZH.y, 1e-9);
    EXPECT_NEAR(c.points.YH.x, c.points.HZ.x, 1e-9);
    EXPECT_NEAR(c.points.YH.y, c.points.HZ.y, 1e-9);
    // Adding a spiral length of 0 leaves a chainage unchanged, so these are exact, while the
    // coordinates above are worked out by separate routes and only come close.
    EXPECT_EQ(c.points.KHY, c.points.KZH);
    EXPECT_EQ(c.points.KHZ, c.points.KYH);
}

TEST(MainPoints, IncomingTangentHeadingSouthPutsZHBackTowardThePreviousPoint)
{
    // The previous HZ point lies north of the intersection point.
    CurveInput input = exampleCurveInput(1);
    // The line now runs toward falling X: its X difference is -766.631 and its Y difference
    // -104.465, giving an azimuth of about 3.277, which an arctangent alone cannot reach.
    input.prevX = 4041900.0;
    input.prevY = 495700.0;
    const Computed c = compute(input);
    const double inc = c.points.incomingAzimuth;
    EXPECT_GT(inc, PI_APPROX / 2);
    EXPECT_LT(inc, 3 * PI_APPROX / 2);
    // ZH lies T1 from the intersection point on the line toward the previous
    // point. The half turn added to the arctangent is the system's pi, which
    // turns the line by 3.6e-9 rad: 1.5e-6 m at T1 = 411 m.
    const double towardPrevX = input.prevX - input.ipX;
    const double towardPrevY = input.prevY - input.ipY;
    const double length = std::hypot(towardPrevX, towardPrevY);
    // The distance holds to 1e-9 because a slightly turned line does not change it; the
    // coordinates below need the wider 1e-5 to cover the 1.5e-6 m.
    EXPECT_NEAR(std::hypot(c.points.ZH.x - input.ipX, c.points.ZH.y - input.ipY), c.elements.T1, 1e-9);
    EXPECT_NEAR(c.points.ZH.x, input.ipX + towardPrevX / length * c.elements.T1, 1e-5);
    EXPECT_NEAR(c.points.ZH.y, input.ipY + towardPrevY / length * c.elements.T1, 1e-5);
}

// ---------------------------------------------------------------------------
// Where each bad input stops the calculation, and with which failure.

enum class Stage { Elements, MainPoints };

struct GeometryFailureCase {
    const char* name;
    // Spoils a fresh copy of the example, so no case sees the changes of another.
    std::function<void(CurveInput&)> change;
    // The stage expected to fail; for MainPoints the elements must still succeed.
    Stage stage;
    FailureKind kind;
};

// The kinds separate two sorts of zero divisor: a nonzero number over 0 is DivisionByZero, while
// 0/0 is Overflow. With a turning angle of 0 the spirals' shifts decide it: different spirals
// leave a remainder over 0, equal ones leave 0/0.
TEST(CurveGeometryFailures, EachStopsItsStageWithItsKind)
{
    const GeometryFailureCase cases[] = {
        {"radius 0", [](CurveInput& in) { in.radius = 0; }, Stage::Elements, FailureKind::DivisionByZero},
        {"radius 0 and no first spiral is 0/0",
         [](CurveInput& in) {
             in.radius = 0;
             in.ls1 = 0;
         },
         Stage::Elements, FailureKind::Overflow},
        {"turning angle 0, spirals differ", [](CurveInput& in) { in.deflection = 0; }, Stage::Elements,
         FailureKind::DivisionByZero},
        {"turning angle 0, equal spirals is 0/0",
         [](CurveInput& in) {
             in.deflection = 0;
             in.ls2 = in.ls1;
         },
         Stage::Elements, FailureKind::Overflow},
        {"deflection 40000 degrees", [](CurveInput& in) { in.deflection = 40000; }, Stage::Elements,
         FailureKind::Overflow},
        {"previous HZ point with the intersection point's X",
         [](CurveInput& in) { in.prevX = in.ipX; }, Stage::MainPoints, FailureKind::DivisionByZero},
        {"previous HZ point on the intersection point",
         [](CurveInput& in) {
             in.prevX = in.ipX;
             in.prevY = in.ipY;
         },
         Stage::MainPoints, FailureKind::Overflow},
        {"empty Y text", [](CurveInput& in) { in.ipYText = ""; }, Stage::MainPoints, FailureKind::TypeMismatch},
        {"non-numeric Y text", [](CurveInput& in) { in.ipYText = "495595.535m"; }, Stage::MainPoints,
         FailureKind::TypeMismatch},
    };
    const FixedFormatParser parser = FixedFormatParser::pointDecimal();
    for (const GeometryFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        CurveInput input = exampleCurveInput(1);
        c.change(input);
        CurveElements elements;
        const std::optional<FailureKind> elementsFailure = failureOf([&] { elements = computeCurveElements(input); });
        // A case that fails here has no elements to hand on, so the second stage is not tried.
        if (c.stage == Stage::Elements) {
            EXPECT_EQ(elementsFailure, c.kind);
            continue;
        }
        // ASSERT leaves the whole test, since the next call would otherwise work on elements that
        // were not filled.
        ASSERT_EQ(elementsFailure, std::nullopt);
        EXPECT_EQ(failureOf([&] { return computeMainPoints(input, elements, parser); }), c.kind);
    }
}

}  // namespace
}  // namespace tav::test
