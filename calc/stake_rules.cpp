#include "stake_rules.h"

#include "angles.h"
#include "failure.h"
#include "number_rules.h"
#include "real.h"

namespace tav {

std::int16_t stakeCount(double k0, double k1, std::int16_t s)
{
    // Two divisions, then the difference: not (K1 - K0) / s, which can round
    // to the other side of a half.
    const Real difference = Real(k1) / s - Real(k0) / s;
    const std::int16_t count = roundToInt16(difference.value());
    if (count < 0) raise(FailureKind::SubscriptOutOfRange);
    return count;
}

double stakeChainage(double k0, std::int16_t s, std::int16_t i)
{
    // Stakes fall on whole multiples of the interval counted from chainage 0.
    const Real base = floor(Real(k0) / s) * s;
    const int offset = (i + 1) * s;  // formed as a 16-bit integer
    if (offset < -32768 || offset > 32767) raise(FailureKind::Overflow);
    return (base + offset).value();
}

void sideStakes(StakeRow& row, double leftOffset, double rightOffset)
{
    // A quarter turn from the direction of travel, whichever way the curve
    // turns: left anticlockwise, right clockwise.
    const Real h = PI_APPROX / 2;
    const Real a = row.azimuth;
    const Real x = row.x;
    const Real y = row.y;
    row.leftX = (x + Real(leftOffset) * cos(a - h)).value();
    row.leftY = (y + Real(leftOffset) * sin(a - h)).value();
    row.rightX = (x + Real(rightOffset) * cos(a + h)).value();
    row.rightY = (y + Real(rightOffset) * sin(a + h)).value();
}

}  // namespace tav
