#pragma once

// The frame last worked out for a view of a road, kept so that painting the
// same view again (the cursor moved over it, the window uncovered, the same
// page printed twice) paints it without sampling the road for the scale,
// thinning its lines and placing its labels anew. One frame a thread, for
// the road and the view it was made for; any change of the road (a new
// model), the view, the sizes or the device makes it anew.

#include "plan_frame.h"
#include "route_plan_model.h"

class QPaintDevice;

namespace tav {

[[nodiscard]] const plan::PlanFrame& composedRouteFrame(const plan::RoutePlanModel& route,
                                                        const plan::FrameRequest& request, const QPaintDevice& device);

}  // namespace tav
