#pragma once

// The four runs of stakes, in road order, and the final azimuth conversion.

#include <array>

#include "curve_types.h"
#include "number_rules.h"

namespace tav {

// Incoming straight, previous HZ point to ZH. Its count takes the previous HZ
// chainage from its text by the strict rule.
StakeSegment tangentRun(const CurveInput& input, const CurveElements& elements,
                        const MainPoints& points, const RegionalNumberParser& parser);

// First transition spiral, ZH to HY.
StakeSegment spiral1Run(const CurveInput& input, const MainPoints& points);

// Circular arc, HY to YH, by the two-tangent construction from HY.
StakeSegment arcRun(const CurveInput& input, const MainPoints& points);

// Second transition spiral, YH to HZ, located back from HZ.
StakeSegment spiral2Run(const CurveInput& input, const MainPoints& points);

// Replaces every row's azimuth (radians) by its packed DMS value.
void convertAzimuthsToPackedDms(StakeSegment& segment);

}  // namespace tav
