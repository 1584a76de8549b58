#pragma once

// The worked example the window opens with, as the calculate command reads it
// from the boxes: for driving the calculation stages directly.

#include <cstdint>

#include "curve_types.h"

namespace tav::test {

// Stake interval 10, deflection 32.38497 (32 deg 38 min 49.7 s), R 1100,
// intersection point at chainage 3628.633, (4041133.369, 495595.535), spirals
// of 180 and 120, previous HZ point at 2845.918, (4040357.574, 495491.689),
// side stakes at 12.25 on each side, project "×高速公路×段", calculator "×××".
// turnSign: 1 right, -1 left, 0 none chosen.
CurveInput exampleCurveInput(std::int16_t turnSign);

}  // namespace tav::test
