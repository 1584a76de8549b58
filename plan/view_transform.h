#pragma once

// The view of a plan: which ground point is in the middle of the window and
// how many pixels a metre takes. X (north) points up the screen and Y (east)
// to the right; the plan is never mirrored.

#include "curve_types.h"
#include "screen_geometry.h"

namespace tav::plan {

// An upright rectangle of ground, in metres.
struct GroundBounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool empty = true;

    void add(Point p);
    void addBounds(const GroundBounds& other);
    [[nodiscard]] bool intersects(const GroundBounds& other) const;
    // Square of the distance from p to the nearest point of the rectangle.
    [[nodiscard]] double squaredDistanceTo(Point p) const;
};

struct ViewTransform {
    Point centre;                // ground point in the middle of the viewport
    double pixelsPerMetre = 1;
    ScreenSize viewport;
};

// The narrowest and the widest views a plan allows.
struct ZoomLimits {
    double minPixelsPerMetre = 1e-6;
    double maxPixelsPerMetre = 1e6;
};

[[nodiscard]] ScreenPoint toScreen(const ViewTransform& view, Point ground);
[[nodiscard]] Point toGround(const ViewTransform& view, ScreenPoint screen);

// The ground the viewport shows.
[[nodiscard]] GroundBounds visibleGround(const ViewTransform& view);

// The view that shows all of `bounds` as large as it fits, `margin` pixels
// clear of each edge, centred.
[[nodiscard]] ViewTransform fitView(const GroundBounds& bounds, ScreenSize viewport, double margin);

// The fitted view with nothing of `bounds` under `corner` (the legend in
// the view's bottom right corner, in the viewport's pixels): the plain fit
// where the drawing stands clear of it, else the drawing fitted beside it
// or above it, whichever shows it larger.
[[nodiscard]] ViewTransform fitViewClearOf(const GroundBounds& bounds, ScreenSize viewport, double margin,
                                           const ScreenRect& corner);

// Where `bounds` lie on the screen in this view.
[[nodiscard]] ScreenRect screenBounds(const ViewTransform& view, const GroundBounds& bounds);

// Zoomed by `factor` (above 1 magnifies) so that the ground under `anchor`
// stays under it; the scale is held within `limits`.
[[nodiscard]] ViewTransform zoomAbout(const ViewTransform& view, ScreenPoint anchor, double factor,
                                      const ZoomLimits& limits);

// The drawing moved by (dx, dy) pixels on the screen, as a drag moves it.
[[nodiscard]] ViewTransform panBy(const ViewTransform& view, double dx, double dy);

// The same ground in the middle at the same scale in a viewport of another size.
[[nodiscard]] ViewTransform resized(const ViewTransform& view, ScreenSize viewport);

// From an eighth of the fitted scale (the whole curve small in the middle) to
// a millimetre over several pixels, whatever the size of the curve.
[[nodiscard]] ZoomLimits zoomLimitsFor(const ViewTransform& fitted);

}  // namespace tav::plan
