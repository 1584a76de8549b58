#pragma once

// Rules shared by the four runs of stakes.

#include <cstdint>

#include "curve_types.h"

namespace tav {

// Number of stakes of a run from K0 to K1: K1 / s - K0 / s (two divisions,
// then the difference), rounded to a 16-bit integer with ties to even.
// Overflow outside -32768..32767, subscript out of range when negative.
std::int16_t stakeCount(double k0, double k1, std::int16_t s);

// Chainage of row i of a run starting at K0: floor(K0 / s) * s plus
// (i + 1) * s, the product formed as a 16-bit integer (overflow outside range).
double stakeChainage(double k0, std::int16_t s, std::int16_t i);

// Fills the side stakes of a row from its x, y and azimuth in radians: the
// left stake a quarter turn anticlockwise from the direction of travel, the
// right one a quarter turn clockwise, each at its own signed offset.
void sideStakes(StakeRow& row, double leftOffset, double rightOffset);

}  // namespace tav
