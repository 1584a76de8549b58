#pragma once

// Exact geometry on one element: the point, tangent azimuth and curvature at
// a distance along it, and points set off to either side. A clothoid's
// coordinates are within 0.01 mm of the true clothoid for every spiral angle
// up to 90 degrees; azimuths within 0.01″.

#include "alignment.h"

namespace tav::route {

struct Pose {
    PlanPoint point;
    double azimuth = 0;    // tangent, radians clockwise from north
    double curvature = 0;  // signed, right positive
};

// At `distance` metres from the element's start (0..length; values a little
// outside extend the element by its own law).
[[nodiscard]] Pose poseAlong(const Element& element, double distance);

// The element's end: poseAlong(element, element.length).
[[nodiscard]] Pose endPose(const Element& element);

// The point `offset` metres to the right of the pose (negative: left),
// square to the tangent.
[[nodiscard]] PlanPoint offsetPoint(const Pose& pose, double offset) noexcept;

// The end point (x along the start tangent, y to the right of it) of a
// clothoid of length `length` whose curvature grows from 0 to 1/radius, and
// the angle it turns through (length / 2R). Both exact: p and q of a
// transition curve come from them.
struct ClothoidEnd {
    double along = 0;   // x
    double across = 0;  // y, toward the inside of the curve
    double angle = 0;   // tau, radians
};
[[nodiscard]] ClothoidEnd clothoidEnd(double length, double radius);

// Azimuth brought into [0, 2 pi).
[[nodiscard]] double normalisedAzimuth(double azimuth) noexcept;

}  // namespace tav::route
