#pragma once

// Curve elements, main point chainages, tangent directions and main point
// coordinates of a circular arc between two transition spirals.

#include "curve_types.h"
#include "number_rules.h"

namespace tav {

// The turning angle in radians and the elements p1, p2, q1, q2, T1, T2, Ly, L, E.
CurveElements computeCurveElements(const CurveInput& input);

// Chainages of ZH, HY, QZ, YH, HZ, the two tangent directions and the
// coordinates of ZH, HY, YH and HZ. The Y of ZH takes the intersection point's
// Y from its text by the strict rule.
MainPoints computeMainPoints(const CurveInput& input, const CurveElements& elements,
                             const RegionalNumberParser& parser);

}  // namespace tav
