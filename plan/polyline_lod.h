#pragma once

// A long line at the scale of a view: only the chunks the view shows, cut at
// the edges, and without the points that would fall within a fraction of a
// pixel of the last one kept. 130,000 stakes at a glance come down to about
// as many points as the line has pixels.

#include <vector>

#include "plan_model.h"
#include "screen_geometry.h"
#include "view_transform.h"

namespace tav::plan {

using ScreenPolyline = std::vector<ScreenPoint>;

// The pieces of `line` inside `clip`, in pixels. A point is dropped when it
// lies closer than `tolerance` pixels to the last point kept, so no dropped
// point is further than that from the line drawn; the first and last point
// of each piece are always kept.
[[nodiscard]] std::vector<ScreenPolyline> screenPolylines(const ChunkedLine& line, const ViewTransform& view,
                                                          const ScreenRect& clip, double tolerance);

}  // namespace tav::plan
