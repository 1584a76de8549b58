#pragma once

// The view of a profile (纵断面图): which station and height are in the
// middle of the drawing, how many pixels a metre along the road takes, and
// how much more a metre of height takes (the vertical exaggeration, 10× as
// profiles are drawn). Stations grow to the right, heights up the screen.
// The drawing fills `area` of the screen; the band of chainages and
// heights below it is laid out apart (profile_frame.h). Toolkit-free.

#include "screen_geometry.h"
#include "view_transform.h"

namespace tav::plan {

inline constexpr double kDefaultExaggeration = 10;

// The stations and heights a drawing of a profile covers.
struct ProfileExtent {
    double minStation = 0, maxStation = 0, minHeight = 0, maxHeight = 0;
    bool empty = true;

    void add(double station, double height);
};

struct ProfileTransform {
    double centreStation = 0;
    double centreHeight = 0;
    double pixelsPerMetre = 1;  // along the road
    double exaggeration = kDefaultExaggeration;
    ScreenRect area;            // the drawing's part of the screen
};

[[nodiscard]] double screenX(const ProfileTransform& view, double station);
[[nodiscard]] double screenY(const ProfileTransform& view, double height);
[[nodiscard]] ScreenPoint toScreen(const ProfileTransform& view, double station, double height);
[[nodiscard]] double stationAt(const ProfileTransform& view, double x);
[[nodiscard]] double heightAt(const ProfileTransform& view, double y);

// The view that shows all of `extent` as large as it fits in `area`, the
// given pixels clear of its edges (more above, where the PVIs' labels go).
[[nodiscard]] ProfileTransform fitProfile(const ProfileExtent& extent, const ScreenRect& area, double exaggeration,
                                          double sideMargin, double topMargin);

// Zoomed by `factor` about `anchor` (both ways alike, the exaggeration
// kept), the scale held within `limits`.
[[nodiscard]] ProfileTransform zoomProfileAbout(const ProfileTransform& view, ScreenPoint anchor, double factor,
                                                const ZoomLimits& limits);
[[nodiscard]] ProfileTransform panProfileBy(const ProfileTransform& view, double dx, double dy);
// The same station and height in the middle of another area.
[[nodiscard]] ProfileTransform profileInArea(const ProfileTransform& view, const ScreenRect& area);
// Another exaggeration, the middle of the drawing kept where it is.
[[nodiscard]] ProfileTransform withExaggeration(const ProfileTransform& view, double exaggeration);

}  // namespace tav::plan
