// The system's pi, packed degree.minute-second angles and line azimuths.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "angles.h"
#include "failure.h"
#include "test_util.h"

namespace tav::test {
namespace {

// Compared without tolerance: full-precision pi differs from about the ninth decimal and would
// fail. Doubling a double is exact, so the 2 * PI_APPROX check can be exact too.
TEST(SystemPi, IsTheEightDecimalValue)
{
    EXPECT_EQ(PI_APPROX, 3.14159265);
    EXPECT_EQ(TWO_PI_APPROX, 6.2831853);
    EXPECT_EQ(TWO_PI_APPROX, 2 * PI_APPROX);
    EXPECT_EQ(PI_APPROX / 2, 1.570796325);
}

// ---------------------------------------------------------------------------
// packedDmsToRadians: minutes and seconds from the typed decimal digits,
// seconds rounded half to even, then (min / 60 + deg) + sec / 3600, then times
// pi / 180 multiplying first.

struct DmsCase {
    const char* name;
    double packed;
    double degrees, minutes, seconds;  // the decode, each part signed like the value
};

// Rebuilds the expected angle from the decoded parts with the same order of operations as
// packedDmsToRadians. The results are compared bit for bit, so regrouping the sum or dividing
// before multiplying could change the last digit and fail the test.
double decodedRadians(const DmsCase& c)
{
    const double decimalDegrees = (c.minutes / 60 + c.degrees) + c.seconds / 3600;
    return decimalDegrees * PI_APPROX / 180;
}

TEST(PackedDmsToRadians, DecodesTheTypedDigits)
{
    // The digits after the point are two of minutes, two of seconds, then a fraction of a second.
    // 34.56425 reads as 34 56 42.5 and rounds to the even 42, while 34.56435 reads as 43.5 and
    // rounds to 44. Seconds above 59 are not carried or refused: 10.2075 is 10 + 20/60 + 75/3600
    // degrees.
    const DmsCase cases[] = {
        {"the window's deflection 32 38 49.7 taken as 32 38 50", 32.38497, 32, 38, 50},
        {"34 56 42.7 taken as 34 56 43", 34.56427, 34, 56, 43},
        {"10.2 is 10 20 00 although r falls a hair short of 20", 10.2, 10, 20, 0},
        {"34.5 is 34 50 00", 34.5, 34, 50, 0},
        {"10.3 is 10.5 degrees", 10.3, 10, 30, 0},
        {"zero", 0.0, 0, 0, 0},
        {"whole degrees", 45.0, 45, 0, 0},
        {"seconds only", 0.003, 0, 0, 30},
        {"negative: every part negative", -10.3, -10, -30, 0},
        {"seconds beyond 59 are kept", 10.2075, 10, 20, 75},
        {"half a second ties to even 42", 34.56425, 34, 56, 42},
        {"half a second ties to even 44", 34.56435, 34, 56, 44},
        {"59 59", 1.5959, 1, 59, 59},
    };
    for (const DmsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(packedDmsToRadians(c.packed), decodedRadians(c));
    }
}

TEST(PackedDmsToRadians, QuotedFigures)
{
    // These figures are written out by hand and rounded, so they need a tolerance. For example, 32
    // + 38/60 + 50/3600 gives 32.6472222222 degrees.
    EXPECT_NEAR(packedDmsToRadians(32.38497), 0.5698015187569, 1e-13);
    EXPECT_NEAR(packedDmsToRadians(32.38497) * 180 / PI_APPROX, 32.6472222222, 1e-10);
    EXPECT_NEAR(packedDmsToRadians(34.56427) * 180 / PI_APPROX, 34.9452777778, 1e-10);
    EXPECT_NEAR(packedDmsToRadians(10.2) * 180 / PI_APPROX, 10.3333333333, 1e-10);
    EXPECT_NEAR(packedDmsToRadians(10.2075) * 180 / PI_APPROX, 10.3541666667, 1e-10);
    // Exact again, since 30/60 is exactly 0.5 and 10.5 has no rounding error.
    EXPECT_EQ(packedDmsToRadians(10.3), 10.5 * PI_APPROX / 180);
    EXPECT_EQ(packedDmsToRadians(-10.3), -10.5 * PI_APPROX / 180);
}

TEST(PackedDmsToRadians, WholeDegreesOutside16BitsAreAnOverflow)
{
    struct Case {
        const char* name;
        double packed;
        std::optional<FailureKind> failure;
    };
    // Only the whole degrees count against the signed 16-bit range -32768 to 32767, so 32767.5959
    // passes although it lies above 32767. A nullopt means the call must succeed.
    const Case cases[] = {
        {"40000", 40000.0, FailureKind::Overflow},
        {"-40000", -40000.0, FailureKind::Overflow},
        {"32768", 32768.0, FailureKind::Overflow},
        {"-32769", -32769.0, FailureKind::Overflow},
        {"32767 59 59 is in range", 32767.5959, std::nullopt},
        {"-32768 is in range", -32768.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { return packedDmsToRadians(c.packed); }), c.failure);
    }
}

// ---------------------------------------------------------------------------

TEST(NormaliseAzimuth, OneStepEachWay)
{
    struct Case {
        const char* name;
        double azimuth;
        double expected;
    };
    // At most one turn is added or taken away, so the result can still lie outside the circle: -7
    // + 6.2831853 is -0.7168147, and 13 - 6.2831853 is 6.7168147. Both ends of the range are left
    // alone, so a full turn does not become 0.
    const Case cases[] = {
        {"negative gets one turn", -0.5, 5.7831853},
        {"above a turn loses one", 7.0, 0.7168147},
        {"far negative: one step only", -7.0, -0.7168147},
        {"far positive: one step only", 13.0, 6.7168147},
        {"minus one turn gives 0", -TWO_PI_APPROX, 0.0},
        {"zero stays", 0.0, 0.0},
        {"a full turn stays", TWO_PI_APPROX, TWO_PI_APPROX},
        {"in range stays", 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(normaliseAzimuth(c.azimuth), c.expected, 1e-12);
    }
    // The boundary values must come back unchanged, without the table's tolerance.
    EXPECT_EQ(normaliseAzimuth(TWO_PI_APPROX), TWO_PI_APPROX);
    EXPECT_EQ(normaliseAzimuth(0.0), 0.0);
}

// ---------------------------------------------------------------------------

TEST(LineAzimuth, ClockwiseFromNorthInEveryQuadrant)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        double expected;
        double tolerance;
    };
    // x grows to the north and y to the east, so (-100, 100) is south-east. There the azimuth is
    // PI_APPROX - 0.785398163; with full-precision pi it would be about 4e-9 larger and miss the
    // 1e-9 tolerance. The tangent's expected value has six decimals, hence its wider 5e-7.
    const Case cases[] = {
        {"north-east", 0, 0, 100, 100, 0.785398163, 1e-9},
        {"south-east", 0, 0, -100, 100, 2.356194486, 1e-9},
        {"south-west", 0, 0, -100, -100, 3.926990813, 1e-9},
        {"north-west", 0, 0, 100, -100, 5.497787136, 1e-9},
        {"due north", 0, 0, 100, 0, 0.0, 0.0},
        {"away from the origin", 10, 20, 110, 120, 0.785398163, 1e-9},
        {"the window's incoming tangent", 4040357.574, 495491.689, 4041133.369, 495595.535, 0.133067, 5e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(lineAzimuth(c.x1, c.y1, c.x2, c.y2), c.expected, c.tolerance);
    }
    // Due south is exactly the system's pi, not the full-precision one.
    EXPECT_EQ(lineAzimuth(0, 0, -100, 0), PI_APPROX);
}

// With equal x there is no x difference to divide by, whichever way y runs. When y is equal as
// well, the case is 0 / 0 and is reported as an overflow, so callers can tell the two apart.
TEST(LineAzimuth, EqualXIsADivisionByZeroAndOnePointAnOverflow)
{
    EXPECT_EQ(failureOf([] { return lineAzimuth(0, 0, 0, 100); }), FailureKind::DivisionByZero);
    EXPECT_EQ(failureOf([] { return lineAzimuth(0, 0, 0, -100); }), FailureKind::DivisionByZero);
    EXPECT_EQ(failureOf([] { return lineAzimuth(3, 4, 3, 4); }), FailureKind::Overflow);
}

// ---------------------------------------------------------------------------

TEST(RadiansToPackedDms, WholeSecondsAnyAzimuth)
{
    struct Case {
        const char* name;
        double radians;
        double packed;
    };
    // Unlike normaliseAzimuth, this reduces by as many turns as needed: -7 takes two, giving
    // 5.5663706 radians or 318 55 46. Rounding to whole seconds comes before packing, so 10.99999
    // degrees, which is 10 59 59.96, carries up to 11 and not to 10.5960. Exactly TWO_PI_APPROX
    // stays 360, while the slightly larger 2 * std::numbers::pi wraps to 0.
    const Case cases[] = {
        {"the window's incoming tangent 7 37 27", 0.13306653412917527, 7.3727},
        {"just below 0 comes back below 360", -0.01, 359.2537},
        {"more than a turn below 0", -7.0, 318.5546},
        {"half a turn", PI_APPROX, 180},
        {"a quarter turn", PI_APPROX / 2, 90},
        {"one and a half turns", 3 * PI_APPROX, 180},
        {"the system's full turn stays 360", TWO_PI_APPROX, 360},
        {"full-precision 2 pi is just above a turn", 2 * std::numbers::pi, 0},
        {"60 seconds carry into 60 minutes and a degree", 10.99999 * PI_APPROX / 180, 11},
        {"above a turn is reduced first", 6.4, 6.4135},
        {"a second spiral azimuth below 0", -0.036418523, 357.5448},
        {"zero", 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(radiansToPackedDms(c.radians), c.packed, 1e-9);
    }
}

TEST(RadiansToPackedDms, NeverFailsAndStaysWithinAFullCircle)
{
    // Values many turns away on both sides, and tiny ones just either side of zero, where wrapping
    // and rounding meet.
    for (const double a : {-1e6, -123.456, -1e-12, 1e-12, 99.9, 1e6}) {
        SCOPED_TRACE(a);
        // Starts out of range, so the lower bound check also fails if the call never assigns a
        // result.
        double packed = -1;
        EXPECT_EQ(failureOf([&] { packed = radiansToPackedDms(a); }), std::nullopt);
        EXPECT_GE(packed, 0.0);
        // 360 itself is allowed, as a full turn is not folded to 0.
        EXPECT_LE(packed, 360.0);
        // Minutes and whole seconds both below 60.
        const double minutesAndSeconds = (packed - std::floor(packed)) * 100;
        // The small nudge keeps minutes stored as 19.9999999999 from being cut to 19, which would
        // leave nearly 100 seconds.
        const double minutes = std::floor(minutesAndSeconds + 1e-9);
        const double seconds = (minutesAndSeconds - minutes) * 100;
        EXPECT_LT(minutes, 60.0);
        // Whole seconds end at 59, so 59.5 leaves room for floating-point noise yet still catches
        // an uncarried 60.
        EXPECT_LT(seconds, 59.5);
        // Unpacking multiplies by 100 twice, which enlarges the rounding error of packed ten
        // thousand times, hence the looser 1e-6.
        EXPECT_NEAR(seconds, std::round(seconds), 1e-6);
    }
}

}  // namespace
}  // namespace tav::test
