#pragma once

// The route of a 线元表: each row placed as its element (a straight, an arc,
// or a clothoid from one radius to the other, between two arcs too), by its
// own start point and azimuth where the row gives them and else from where
// the element before ends; the chainage running on from the first row's
// 起点桩号 through the lengths; the key points named by the kinds on either
// side of each joint; and every problem of the table, all at once.
//
// Errors (no route): a cell not given where it is needed, a 长度 or 参数 A
// not above 0, a negative radius, no 转向 where a radius is finite, figures
// no road has. Warnings (the route as computed): a start that is more than
// 5 mm or 5″ off the end of the element before, a 起点桩号 more than 5 mm
// off the chainage reached there, a 起点半径 other than the 终点半径 before
// it (a jump in curvature), and the 断链 as a JD table has them.

#include <vector>

#include "alignment.h"
#include "element_table.h"
#include "route_problem.h"

namespace tav::route {

// Continuity within these is no typo: a sheet printed to the millimetre and
// 0.1″ differs by about 2 mm over a long element.
inline constexpr double kElementStartTolerance = 0.005;          // metres, start point and 起点桩号
inline constexpr double kElementAzimuthTolerance = 5.0 / 3600.0; // degrees

struct ElementRoute {
    // One element per row of the table, in the same order, when no error
    // stopped it (empty otherwise): elements[i].start and startAzimuth are
    // where row i starts, given or chained.
    Alignment alignment;
    std::vector<RouteProblem> problems;  // in row order
};

[[nodiscard]] ElementRoute computeElementRoute(const ElementTable& table);

// Any road as a 线元表 to edit and save: one row per element with its start
// (chainage as displayed, point, azimuth in degrees), length, radii (∞ at a
// straight end) and turn in full precision, and the road's 断链, so that
// computeElementRoute gives the same road back. A LandXML road becomes an
// element road this way.
[[nodiscard]] ElementTable elementTableOf(const Alignment& alignment);

// True for a radius that is a straight end: ∞, 0, and from 1e45 up.
[[nodiscard]] bool isStraightEnd(double radius) noexcept;

}  // namespace tav::route
