/*
 * Converts between station and height on a profile and pixels on the screen, and derives new views
 * from old ones. Both axes are measured from the middle of the view's area, with heights scaled by
 * the exaggeration on top of pixelsPerMetre. The functions that change a view return a copy and
 * leave their argument alone. The inverse conversions divide by the scale, so pixelsPerMetre and
 * exaggeration must not be zero.
 */
#include "profile_transform.h"

#include <algorithm>
#include <cmath>

namespace tav::plan {

namespace {

double middleX(const ScreenRect& area) { return (area.left + area.right) / 2; }
double middleY(const ScreenRect& area) { return (area.top + area.bottom) / 2; }

}  // namespace

void ProfileExtent::add(double station, double height)
{
    // The first point sets both ends; otherwise the initial zeros would stretch a profile at 800 m
    // down to height 0.
    if (empty) {
        minStation = maxStation = station;
        minHeight = maxHeight = height;
        empty = false;
        return;
    }
    minStation = std::min(minStation, station);
    maxStation = std::max(maxStation, station);
    minHeight = std::min(minHeight, height);
    maxHeight = std::max(maxHeight, height);
}

double screenX(const ProfileTransform& view, double station)
{
    return middleX(view.area) + (station - view.centreStation) * view.pixelsPerMetre;
}

double screenY(const ProfileTransform& view, double height)
{
    // Subtracted because screen y grows downwards. At 0.5 pixels per metre and exaggeration 10, a
    // point 2 m above the centre lies 10 pixels above the middle.
    return middleY(view.area) - (height - view.centreHeight) * view.pixelsPerMetre * view.exaggeration;
}

ScreenPoint toScreen(const ProfileTransform& view, double station, double height)
{
    return {screenX(view, station), screenY(view, height)};
}

double stationAt(const ProfileTransform& view, double x)
{
    return view.centreStation + (x - middleX(view.area)) / view.pixelsPerMetre;
}

double heightAt(const ProfileTransform& view, double y)
{
    return view.centreHeight - (y - middleY(view.area)) / (view.pixelsPerMetre * view.exaggeration);
}

ProfileTransform fitProfile(const ProfileExtent& extent, const ScreenRect& area, double exaggeration,
                            double sideMargin, double topMargin)
{
    ProfileTransform view;
    view.exaggeration = exaggeration > 0 ? exaggeration : kDefaultExaggeration;
    view.area = area;
    if (extent.empty) return view;
    // At least one pixel, so an area smaller than its margins still gives a positive scale.
    const double width = std::max(1.0, area.right - area.left - 2 * sideMargin);
    const double height = std::max(1.0, area.bottom - area.top - topMargin - sideMargin);
    const double length = extent.maxStation - extent.minStation;
    const double rise = (extent.maxHeight - extent.minHeight) * view.exaggeration;
    double scale = length > 0 ? width / length : 1;
    // The tighter direction wins: 1000 pixels for 2000 m allow 0.5, 300 pixels for 40 m of height
    // times 10 allow 0.75, so 0.5 is taken. A level profile leaves the length to decide alone.
    if (rise > 0) scale = std::min(scale, height / rise);
    view.pixelsPerMetre = scale;
    view.centreStation = (extent.minStation + extent.maxStation) / 2;
    // The middle of the space left below the labels' margin.
    const double middle = area.top + topMargin + height / 2;
    // With an area 400 high, margins 80 above and 20 below, the free middle is at 230, 30 pixels
    // under the area's own. At 0.5 times 10 pixels per metre the centre is raised 6 m, which moves
    // the drawing down by those 30.
    view.centreHeight = (extent.minHeight + extent.maxHeight) / 2 +
                        (middle - middleY(area)) / (scale * view.exaggeration);
    return view;
}

ProfileTransform zoomProfileAbout(const ProfileTransform& view, ScreenPoint anchor, double factor,
                                  const ZoomLimits& limits)
{
    ProfileTransform zoomed = view;
    zoomed.pixelsPerMetre =
        std::clamp(view.pixelsPerMetre * factor, limits.minPixelsPerMetre, limits.maxPixelsPerMetre);
    // Read from the old view, before the scale changes. The new centre then uses the clamped
    // scale, so the anchor holds even when a limit cuts the factor short.
    const double station = stationAt(view, anchor.x);
    const double height = heightAt(view, anchor.y);
    // The station and height under the anchor stay under it.
    zoomed.centreStation = station - (anchor.x - middleX(view.area)) / zoomed.pixelsPerMetre;
    zoomed.centreHeight = height + (anchor.y - middleY(view.area)) / (zoomed.pixelsPerMetre * zoomed.exaggeration);
    return zoomed;
}

ProfileTransform panProfileBy(const ProfileTransform& view, double dx, double dy)
{
    ProfileTransform moved = view;
    // Dragging right brings smaller stations to the middle; dragging down brings greater heights,
    // hence the opposite signs.
    moved.centreStation -= dx / view.pixelsPerMetre;
    moved.centreHeight += dy / (view.pixelsPerMetre * view.exaggeration);
    return moved;
}

ProfileTransform profileInArea(const ProfileTransform& view, const ScreenRect& area)
{
    // The scale stays, so a larger area shows more of the road, not a larger drawing.
    ProfileTransform moved = view;
    moved.area = area;
    return moved;
}

ProfileTransform withExaggeration(const ProfileTransform& view, double exaggeration)
{
    ProfileTransform changed = view;
    // Zero or a negative value keeps the present exaggeration, where fitProfile would fall back to
    // the default.
    if (exaggeration > 0) changed.exaggeration = exaggeration;
    return changed;
}

}  // namespace tav::plan
