#pragma once

// The 路基边缘 lines of a road's plan: on each side the edge of the section
// at its distance from the centre line at every station (the normal
// section's, moved out on the inside of a curve by its widening), sampled
// for the view's scale as the centre line is. Drawn only where the road has
// a section with width. Toolkit-free.

#include <optional>
#include <vector>

#include "alignment.h"
#include "cross_section.h"
#include "route_plan_model.h"

namespace tav::plan {

// The section a plan draws the edges of: nothing for a section without
// width.
[[nodiscard]] std::optional<RoutePlanSection> routePlanSection(const route::CrossSection& section);

// The distance of the 路基边缘 of one side (-1 left, +1 right) from the
// centre line at a continuous station.
[[nodiscard]] double subgradeEdgeOffset(const route::CrossSection& section, int side, double station);

// The 路基边缘 of one side of an element where it can cross `shown`, one
// ground polyline per stretch: chords within `tolerancePixels` of the
// offset curve at `pixelsPerMetre`, with a sample at every start and end of
// a widening transition on the element, so that a linear widening is drawn
// exactly.
[[nodiscard]] std::vector<std::vector<Point>> sampleSubgradeEdge(const route::Element& element,
                                                                 const RoutePlanSection& section, int side,
                                                                 const GroundBounds& shown, double pixelsPerMetre,
                                                                 double tolerancePixels);

}  // namespace tav::plan
