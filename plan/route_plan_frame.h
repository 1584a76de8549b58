#pragma once

// One view of a road's plan, in pixels, in the same frame as the plan of one
// curve so that one painter draws both: the centre line sampled from the
// exact elements as finely as the view's scale needs (straights, spirals
// and arcs each in their own line style), the tangent lines through the JDs,
// the JDs and key points as markers thinned so that they never pile up, the
// stakes and side stakes at a spacing the scale can show, and the labels
// that find a place clear of each other and of the lines: JD names first,
// then the key points, then the round chainages. Toolkit-free.

#include <cstddef>

#include "alignment.h"
#include "plan_frame.h"
#include "route_plan_model.h"

namespace tav::plan {

// The line style an element is drawn in: straights as the tangent, clothoids
// as the spirals, arcs as the arc.
[[nodiscard]] Element planElementOf(route::ElementKind kind) noexcept;

[[nodiscard]] PlanFrame composeRoutePlanFrame(const RoutePlanModel& model, const FrameRequest& request);

}  // namespace tav::plan
