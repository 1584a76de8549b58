#pragma once

// The whole of one successful calculation as plain numbers: what was read
// from the boxes, the curve elements, the main points and the four runs of
// stakes. The exports, the copy as a table and the plan are made from this,
// never by reading the report text back.

#include <array>

#include "curve_types.h"

namespace tav {

struct CurveResult {
    CurveInput input;
    CurveElements elements;
    MainPoints points;
    // Tangent, first spiral, arc, second spiral, in road order; azimuths in
    // packed DMS, as the stake table prints them.
    std::array<StakeSegment, 4> runs;
};

}  // namespace tav
