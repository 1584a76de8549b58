#pragma once

// Screen space of a plan: pixels, x to the right and y down, as a window or
// an image counts them.

#include <optional>

namespace tav::plan {

struct ScreenPoint {
    double x = 0;
    double y = 0;
};

struct ScreenSize {
    double width = 0;
    double height = 0;
};

struct ScreenRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    [[nodiscard]] bool contains(ScreenPoint p) const
    {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    [[nodiscard]] ScreenRect grownBy(double margin) const
    {
        return {left - margin, top - margin, right + margin, bottom + margin};
    }
};

struct ScreenSegment {
    ScreenPoint a;
    ScreenPoint b;
};

// A rectangle turned to any angle: a label written along a direction, or a
// line piece (no half height) that a label must keep clear of.
struct OrientedBox {
    ScreenPoint centre;
    double axisX = 1;  // unit vector of the box's length
    double axisY = 0;
    double halfLength = 0;
    double halfHeight = 0;

    // The upright rectangle that holds the box.
    [[nodiscard]] ScreenRect bounds() const;
};

// A label box of `length` by `height` that starts `gap` pixels from `from`
// and runs along the unit direction (dx, dy). Its axis is turned so that text
// written along it reads left to right and never upside down.
[[nodiscard]] OrientedBox labelBoxAlong(ScreenPoint from, double dx, double dy, double gap, double length,
                                        double height);

// A line piece as a box of the given half width.
[[nodiscard]] OrientedBox segmentBox(const ScreenSegment& segment, double halfWidth);

// Whether two boxes share any area (separating axis test).
[[nodiscard]] bool boxesOverlap(const OrientedBox& a, const OrientedBox& b);

// The part of a segment inside a rectangle, or nothing (Liang-Barsky).
[[nodiscard]] std::optional<ScreenSegment> clipSegment(const ScreenSegment& segment, const ScreenRect& rect);

}  // namespace tav::plan
