/*
 * Places labels and line pieces on the screen as turned boxes and tests them against each other.
 * Labels and segments both become an OrientedBox, so one overlap test serves for label against
 * label and label against line. The test and the bounds rely on the box axis being a unit vector,
 * which both builders ensure. Clipping works apart from the boxes, on plain segments and upright
 * rectangles.
 */
#include "screen_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tav::plan {

ScreenRect OrientedBox::bounds() const
{
    // Each half side adds its own projection: half sizes 10 and 2 along (0.6, 0.8) reach 7.6
    // across and 9.2 down.
    const double extentX = std::abs(axisX) * halfLength + std::abs(axisY) * halfHeight;
    const double extentY = std::abs(axisY) * halfLength + std::abs(axisX) * halfHeight;
    return {centre.x - extentX, centre.y - extentY, centre.x + extentX, centre.y + extentY};
}

OrientedBox labelBoxAlong(ScreenPoint from, double dx, double dy, double gap, double length, double height)
{
    const double norm = std::hypot(dx, dy);
    if (norm > 0) {
        dx /= norm;
        dy /= norm;
    } else {
        // A zero direction can't be normalised, so the label runs to the right.
        dx = 1;
        dy = 0;
    }
    OrientedBox box;
    // Uses the direction as given, before any turn below, so the label stays on the side that was
    // asked for.
    box.centre = {from.x + dx * (gap + length / 2), from.y + dy * (gap + length / 2)};
    // Text reads from left to right; a vertical label reads upward.
    const bool turn = dx < -1e-9 || (std::abs(dx) <= 1e-9 && dy > 0);
    // Reversing the axis leaves the box's area unchanged and only flips the reading direction: (0,
    // 1), down the screen, becomes (0, -1). The small tolerance keeps rounding noise in dx from
    // flipping near-vertical labels.
    box.axisX = turn ? -dx : dx;
    box.axisY = turn ? -dy : dy;
    box.halfLength = length / 2;
    box.halfHeight = height / 2;
    return box;
}

OrientedBox segmentBox(const ScreenSegment& segment, double halfWidth)
{
    const double dx = segment.b.x - segment.a.x;
    const double dy = segment.b.y - segment.a.y;
    const double length = std::hypot(dx, dy);
    OrientedBox box;
    box.centre = {(segment.a.x + segment.b.x) / 2, (segment.a.y + segment.b.y) / 2};
    // A segment of no length keeps the default horizontal axis instead of dividing by zero.
    if (length > 0) {
        box.axisX = dx / length;
        box.axisY = dy / length;
    }
    box.halfLength = length / 2;
    box.halfHeight = halfWidth;
    return box;
}

namespace {

// Half the extent of a box projected on the unit axis (ax, ay).
double projectedRadius(const OrientedBox& box, double ax, double ay)
{
    const double along = std::abs(box.axisX * ax + box.axisY * ay);
    const double across = std::abs(-box.axisY * ax + box.axisX * ay);
    return box.halfLength * along + box.halfHeight * across;
}

}  // namespace

bool boxesOverlap(const OrientedBox& a, const OrientedBox& b)
{
    const double cx = b.centre.x - a.centre.x;
    const double cy = b.centre.y - a.centre.y;
    const std::array<std::array<double, 2>, 4> axes{{
        {a.axisX, a.axisY},
        {-a.axisY, a.axisX},
        {b.axisX, b.axisY},
        {-b.axisY, b.axisX},
    }};
    for (const auto& [ax, ay] : axes) {
        const double distance = std::abs(cx * ax + cy * ay);
        // One axis with a gap proves the boxes apart. Boxes that merely touch count as apart,
        // while a line of no width through a label still overlaps it.
        if (distance >= projectedRadius(a, ax, ay) + projectedRadius(b, ax, ay)) return false;
    }
    return true;
}

std::optional<ScreenSegment> clipSegment(const ScreenSegment& segment, const ScreenRect& rect)
{
    const double dx = segment.b.x - segment.a.x;
    const double dy = segment.b.y - segment.a.y;
    double t0 = 0;
    double t1 = 1;
    // Each edge as p * t <= q.
    const std::array<std::array<double, 2>, 4> edges{{
        {-dx, segment.a.x - rect.left},
        {dx, rect.right - segment.a.x},
        {-dy, segment.a.y - rect.top},
        {dy, rect.bottom - segment.a.y},
    }};
    for (const auto& [p, q] : edges) {
        // The segment runs parallel to this edge, so it is either wholly outside it or not limited
        // by it.
        if (p == 0) {
            if (q < 0) return std::nullopt;
            continue;
        }
        const double t = q / p;
        // A negative p enters through the edge, a positive one leaves. For x from -10 to 30 and a
        // rectangle from 0 to 20, t runs from 0.25 to 0.75.
        if (p < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return std::nullopt;
    }
    return ScreenSegment{{segment.a.x + t0 * dx, segment.a.y + t0 * dy},
                         {segment.a.x + t1 * dx, segment.a.y + t1 * dy}};
}

}  // namespace tav::plan
