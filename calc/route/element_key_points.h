#pragma once

// The key points of a road that came as elements (a LandXML alignment, a
// 线元表) rather than from a JD table: BP and EP, and each joint named by the
// kinds on either side of it: ZH and HZ where a spiral meets a straight, ZY
// and YZ where an arc does, HY and YH between a spiral from or to a straight
// end and its arc, GQ (公切点) from arc to arc and where a spiral runs
// between two arcs (an egg curve), and JD where two straights meet at an
// angle.

#include <vector>

#include "alignment.h"

namespace tav::route {

// In station order; nothing for no elements.
[[nodiscard]] std::vector<KeyPoint> elementKeyPoints(const std::vector<Element>& elements);

}  // namespace tav::route
