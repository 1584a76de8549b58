/*
 * Maps between ground metres and screen pixels, and works out views that fit, zoom or pan. Ground
 * x points north and y east, so each conversion swaps the axes and flips the vertical one. The
 * view's centre sits at the middle of the viewport, and the functions that change a view move this
 * centre or the scale in a copy and return it. toScreen and toGround are inverses of each other
 * and need a scale other than zero.
 */
#include "view_transform.h"

#include <algorithm>
#include <cmath>

namespace tav::plan {

// The first point sets both ends of each range, so the values held while `empty` is set never
// count towards the extent.
void GroundBounds::add(Point p)
{
    if (empty) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        empty = false;
        return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
}

// Two opposite corners are enough to cover the other box. Empty bounds are skipped, as their
// stored numbers describe no ground.
void GroundBounds::addBounds(const GroundBounds& other)
{
    if (other.empty) return;
    add(Point{other.minX, other.minY});
    add(Point{other.maxX, other.maxY});
}

// Boxes that only share an edge or a corner count as intersecting.
bool GroundBounds::intersects(const GroundBounds& other) const
{
    if (empty || other.empty) return false;
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
}

// Each term is 0 while the point is within that range. For x from 0 to 10, a point at 13 that is
// also 4 beyond the y range gives 9 + 16 = 25.
double GroundBounds::squaredDistanceTo(Point p) const
{
    const double dx = std::max({minX - p.x, 0.0, p.x - maxX});
    const double dy = std::max({minY - p.y, 0.0, p.y - maxY});
    return dx * dx + dy * dy;
}

// In a viewport of 800 by 600 centred on (1000, 2000) at 2 pixels per metre, ground (1010, 2005)
// falls at (410, 280).
ScreenPoint toScreen(const ViewTransform& view, Point ground)
{
    // East to the right, north up: screen y grows as X falls.
    return {view.viewport.width / 2 + (ground.y - view.centre.y) * view.pixelsPerMetre,
            view.viewport.height / 2 - (ground.x - view.centre.x) * view.pixelsPerMetre};
}

Point toGround(const ViewTransform& view, ScreenPoint screen)
{
    return {view.centre.x - (screen.y - view.viewport.height / 2) / view.pixelsPerMetre,
            view.centre.y + (screen.x - view.viewport.width / 2) / view.pixelsPerMetre};
}

// The view has no rotation, so two opposite corners of the viewport span all the ground in sight.
GroundBounds visibleGround(const ViewTransform& view)
{
    GroundBounds bounds;
    bounds.add(toGround(view, {0, 0}));
    bounds.add(toGround(view, {view.viewport.width, view.viewport.height}));
    return bounds;
}

// The smaller of the two scales is taken so that both directions fit. 200 m east by 100 m north in
// 800 by 600 with a margin of 20 gives 3.8 and 5.6, so 3.8. Empty bounds keep the default centre
// and scale.
ViewTransform fitView(const GroundBounds& bounds, ScreenSize viewport, double margin)
{
    ViewTransform view;
    view.viewport = viewport;
    if (bounds.empty) return view;
    view.centre = {(bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2};
    const double usableWidth = std::max(viewport.width - 2 * margin, 1.0);
    const double usableHeight = std::max(viewport.height - 2 * margin, 1.0);
    // A curve with no extent (a single point) is shown at a metre a pixel.
    const double east = std::max(bounds.maxY - bounds.minY, 1e-3);
    // The floor keeps the division finite for a line that runs due east or due north.
    const double north = std::max(bounds.maxX - bounds.minX, 1e-3);
    view.pixelsPerMetre = std::min(usableWidth / east, usableHeight / north);
    return view;
}

ScreenRect screenBounds(const ViewTransform& view, const GroundBounds& bounds)
{
    // North up, east to the right: the north-west corner is the top left.
    const ScreenPoint topLeft = toScreen(view, {bounds.maxX, bounds.minY});
    const ScreenPoint bottomRight = toScreen(view, {bounds.minX, bounds.maxY});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

ViewTransform fitViewClearOf(const GroundBounds& bounds, ScreenSize viewport, double margin, const ScreenRect& corner)
{
    const ViewTransform whole = fitView(bounds, viewport, margin);
    if (bounds.empty) return whole;
    const ScreenRect drawn = screenBounds(whole, bounds);
    // The comparisons are strict, so a drawing that just touches the corner is fitted again.
    const bool clear = drawn.right < corner.left || drawn.left > corner.right || drawn.bottom < corner.top ||
                       drawn.top > corner.bottom;
    if (clear) return whole;
    // Fitted into the part of the viewport left of the corner, or above it,
    // and moved from that part's middle to its place in the whole viewport.
    const auto fittedInto = [&](ScreenSize part) {
        ViewTransform view = fitView(bounds, part, margin);
        view.viewport = viewport;
        // Moves the drawing from the middle of the viewport to the middle of the part. For a part
        // 600 wide in a viewport of 800 it goes 100 pixels left, from 400 to 300.
        return panBy(view, (part.width - viewport.width) / 2, (part.height - viewport.height) / 2);
    };
    const ViewTransform beside = fittedInto({std::max(corner.left, 1.0), viewport.height});
    const ViewTransform above = fittedInto({viewport.width, std::max(corner.top, 1.0)});
    // The view with the larger scale is chosen; on a tie, the one beside the corner.
    return beside.pixelsPerMetre >= above.pixelsPerMetre ? beside : above;
}

ViewTransform zoomAbout(const ViewTransform& view, ScreenPoint anchor, double factor, const ZoomLimits& limits)
{
    // Must be read from the old view, before the scale changes. The new centre is then worked out
    // from the clamped scale, so at a zoom limit the view stays where it is.
    const Point fixed = toGround(view, anchor);
    ViewTransform zoomed = view;
    zoomed.pixelsPerMetre =
        std::clamp(view.pixelsPerMetre * factor, limits.minPixelsPerMetre, limits.maxPixelsPerMetre);
    // Put the centre where the anchor's ground point stays under the anchor.
    zoomed.centre = {fixed.x + (anchor.y - view.viewport.height / 2) / zoomed.pixelsPerMetre,
                     fixed.y - (anchor.x - view.viewport.width / 2) / zoomed.pixelsPerMetre};
    return zoomed;
}

// Positive values move the drawing right and down, so the centre goes the other way: 50 pixels
// right at 2 pixels per metre takes the centre 25 m west.
ViewTransform panBy(const ViewTransform& view, double dx, double dy)
{
    ViewTransform moved = view;
    moved.centre = {view.centre.x + dy / view.pixelsPerMetre, view.centre.y - dx / view.pixelsPerMetre};
    return moved;
}

// Centre and scale are kept, so a larger window shows more ground around the same middle.
ViewTransform resized(const ViewTransform& view, ScreenSize viewport)
{
    ViewTransform changed = view;
    changed.viewport = viewport;
    return changed;
}

// A fitted scale of 0.5 gives limits of 0.0625 and 500, one of 100 gives 12.5 and 800. The upper
// limit thus stays above the fitted scale however small the drawing is, and the range remains
// valid for the clamp in zoomAbout.
ZoomLimits zoomLimitsFor(const ViewTransform& fitted)
{
    constexpr double kClosest = 500;  // pixels per metre: 2 mm a pixel
    return {fitted.pixelsPerMetre / 8, std::max(kClosest, fitted.pixelsPerMetre * 8)};
}

}  // namespace tav::plan
