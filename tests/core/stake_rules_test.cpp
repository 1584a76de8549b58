// The stake spacing rule and the side-stake rule shared by the four runs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "angles.h"
#include "failure.h"
#include "stake_rules.h"
#include "test_util.h"

namespace tav::test {
namespace {

struct CountCase {
    const char* name;
    double k0, k1;
    std::int16_t s;
    std::optional<std::int16_t> count;  // nothing: fails with `failure`
    // Read where the count is empty; rows that expect a count leave it at its default.
    FailureKind failure = FailureKind::Overflow;
};

TEST(StakeCount, RunLengthInIntervalsRoundedHalfToEven)
{
    // The quotient difference is rounded half to even: 3396 to 3800 by 8 gives 475 - 424.5 = 50.5,
    // which goes to 50. The test for a negative count follows the rounding: an end at 995 gives
    // -0.5, which ties to 0 and passes, while 994 gives -0.6, which becomes -1 and fails as a
    // subscript. The 16-bit limit takes precedence, since -40000 fails as an overflow.
    const CountCase cases[] = {
        {"3.6 intervals", 1000, 1036, 10, 4},
        {"3.4 intervals", 1008, 1042, 10, 3},
        {"2.5 ties to even 2", 1000, 1025, 10, 2},
        {"3.5 ties to even 4", 1000, 1035, 10, 4},
        {"exactly 4", 1000, 1040, 10, 4},
        {"half an interval ties to 0", 1000, 1005, 10, 0},
        {"end half an interval before the start ties to 0", 1000, 995, 10, 0},
        {"zero length", 1000, 1000, 10, 0},
        {"50.5 ties to even 50", 3396, 3800, 8, 50},
        {"49.5 ties to even 50", 3404, 3800, 8, 50},
        // K1 / s - K0 / s, not (K1 - K0) / s: the two differ in the last bit,
        // and a tie decides on that bit.
        {"two divisions: 2.5000000000000004 rounds up", 0.1, 25.1, 10, 3},
        {"two divisions: 3.4999999999999996 rounds down", 0.12, 35.12, 10, 3},
        {"largest count", 0, 327670, 10, 32767},
        {"more than half an interval backwards", 1000, 994, 10, std::nullopt, FailureKind::SubscriptOutOfRange},
        {"negative interval makes a forward run negative", 1000, 1036, -10, std::nullopt,
         FailureKind::SubscriptOutOfRange},
        {"count beyond 16 bits", 0, 400000, 10, std::nullopt, FailureKind::Overflow},
        {"count just beyond 16 bits", 0, 327680, 10, std::nullopt, FailureKind::Overflow},
        {"negative count beyond 16 bits", 400000, 0, 10, std::nullopt, FailureKind::Overflow},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so a result that was not assigned cannot pass for a count of 0.
        std::int16_t got = -1;
        const std::optional<FailureKind> failure = failureOf([&] { got = stakeCount(c.k0, c.k1, c.s); });
        if (c.count) {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(got, *c.count);
        } else {
            EXPECT_EQ(failure, c.failure);
        }
    }
}

struct ChainageCase {
    const char* name;
    double k0;
    std::int16_t s, i;
    std::optional<double> chainage;  // nothing: overflow
};

TEST(StakeChainage, WholeMultiplesOfTheIntervalAfterTheStart)
{
    // Stake i stands at floor(K0 / s) * s + (i + 1) * s. From 2845.918 by 10 the base is 2840, so
    // i = 0 gives 2850 and i = 36 gives 3210. A start of -15 floors to -20 and gives -10, where
    // cutting toward zero would give 0. The 16-bit limit falls on (i + 1) * s: 3276 * 10 = 32760
    // fits and 3277 * 10 = 32770 does not.
    const ChainageCase cases[] = {
        {"start on a multiple: first stake one interval on", 1000, 10, 0, 1010},
        {"start between multiples", 1008, 10, 0, 1010},
        {"fourth stake", 1000, 10, 3, 1040},
        {"the window's first tangent stake", 2845.918, 10, 0, 2850},
        {"the window's last tangent stake", 2845.918, 10, 36, 3210},
        {"the window's first first-spiral stake", 3217.402546, 10, 0, 3220},
        {"negative start floors toward minus infinity", -15, 10, 0, -10},
        {"negative start on a multiple", -20, 10, 0, -10},
        {"interval 8", 3396, 8, 0, 3400},
        {"largest product with interval 10", 0, 10, 3275, 32760},
        {"product beyond 16 bits", 0, 10, 3276, std::nullopt},
        {"largest product with interval 1", 0, 1, 32766, 32767},
        {"the base is not limited to 16 bits", 100000, 10, 0, 100010},
    };
    for (const ChainageCase& c : cases) {
        SCOPED_TRACE(c.name);
        double got = 0;
        const std::optional<FailureKind> failure = failureOf([&] { got = stakeChainage(c.k0, c.s, c.i); });
        if (c.chainage) {
            EXPECT_EQ(failure, std::nullopt);
            EXPECT_EQ(got, *c.chainage);
        } else {
            EXPECT_EQ(failure, FailureKind::Overflow);
        }
    }
}

struct SideCase {
    const char* name;
    double x, y, azimuth, leftOffset, rightOffset;
    double leftX, leftY, rightX, rightY;
    double tolerance;
};

TEST(SideStakes, QuarterTurnEachSideAtItsOwnOffset)
{
    // The quarter turn is the system's pi halved, 1.570796325: it is
    // 1.7948966e-9 short of the full-precision one, which shows along the
    // direction of travel with a long offset.
    const double shortfall = std::cos(PI_APPROX / 2);
    // Azimuths turn from the x axis toward y, so the left stake lies at the azimuth minus a
    // quarter turn and the right one at plus. Heading east, left points along azimuth 0 and x
    // becomes 100 + 10 = 110. At an offset of 10 the shortfall moves a stake by about 1.8e-8,
    // inside the 1e-7 tolerance; at 1e6 it is about 0.0018, which the last row checks to 1e-9.
    const SideCase cases[] = {
        {"heading north", 100, 200, 0, 10, 12, 100, 190, 100, 212, 1e-7},
        {"heading east", 100, 200, PI_APPROX / 2, 10, 12, 110, 200, 88, 200, 1e-7},
        // Facing south-west, the left stake lies south-east and the right one north-west.
        {"heading south-west", 0, 0, 5 * PI_APPROX / 4, 1, 2, -1 / std::sqrt(2.0), 1 / std::sqrt(2.0),
         std::sqrt(2.0), -std::sqrt(2.0), 1e-7},
        {"zero offset stays on the centre line", 5, 6, 1.0, 0, 0, 5, 6, 5, 6, 0},
        {"negative offsets cross over", 100, 200, 0, -10, -12, 100, 210, 100, 188, 1e-7},
        {"azimuth below 0 is used as it is", 100, 200, -PI_APPROX / 2, 10, 12, 90, 200, 112, 200, 1e-7},
        {"the system's quarter turn", 100, 200, 0, 1e6, 1e6, 100 + 1e6 * shortfall, 200 - 1e6,
         100 + 1e6 * shortfall, 200 + 1e6, 1e-9},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        StakeRow row;
        row.chainage = 1234;
        row.x = c.x;
        row.y = c.y;
        row.azimuth = c.azimuth;
        // Works in place from the centre point and azimuth already in the row, so those have to be
        // set before the call.
        sideStakes(row, c.leftOffset, c.rightOffset);
        EXPECT_NEAR(row.leftX, c.leftX, c.tolerance);
        EXPECT_NEAR(row.leftY, c.leftY, c.tolerance);
        EXPECT_NEAR(row.rightX, c.rightX, c.tolerance);
        EXPECT_NEAR(row.rightY, c.rightY, c.tolerance);
        // The centre line and the chainage are left as they were.
        EXPECT_EQ(row.x, c.x);
        EXPECT_EQ(row.y, c.y);
        EXPECT_EQ(row.azimuth, c.azimuth);
        EXPECT_EQ(row.chainage, 1234);
    }
    // The last row's expected values are computed from PI_APPROX too and would follow a change to
    // it; this check ties the constant itself to a fixed figure.
    EXPECT_NEAR(shortfall, 1.7948966e-9, 1e-15);
}

}  // namespace
}  // namespace tav::test
