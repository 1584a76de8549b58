#include "element_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tav::route {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Eight-point Gauss–Legendre rule on [-1, 1]: nodes and weights, the
// positive half (the rule is symmetric).
constexpr std::array<double, 4> kNodes = {
    0.1834346424956498049394761,
    0.5255324099163289858177390,
    0.7966664774136267395915539,
    0.9602898564975362316835609,
};
constexpr std::array<double, 4> kWeights = {
    0.3626837833783619829651504,
    0.3137066458778872873379622,
    0.2223810344533744705443560,
    0.1012285362903762591525314,
};

// Largest change of heading over one sub-interval of the quadrature. The
// integrand is exp(i·heading) with the heading quadratic in the length; with
// at most one radian of turn per sub-interval the eight-point rule's error is
// below 1e-20 of the sub-interval's length, far under rounding.
constexpr double kTurnPerPiece = 1.0;

// A bound on the pieces, so that an element read from a hostile file (a
// kilometre-long spiral to a millimetre radius) costs bounded time; no real
// element comes near it (a 90 degree spiral takes two pieces).
constexpr double kMostPieces = 1 << 16;

// Heading at `s` along an element whose curvature grows linearly:
// theta0 + k1 s + (k2 - k1) s² / 2L, written as theta0 + s (k1 + g s).
struct HeadingLaw {
    double theta0 = 0;
    double k1 = 0;
    double g = 0;  // (k2 - k1) / 2L

    [[nodiscard]] double at(double s) const noexcept { return theta0 + s * (k1 + g * s); }
    [[nodiscard]] double curvatureAt(double s) const noexcept { return k1 + 2.0 * g * s; }
};

// The offset (north, east) from the start to the point at `s` along a
// variable-curvature element: the integral of (cos, sin) of the heading,
// by Gauss–Legendre over pieces chosen by the turn.
PlanPoint integrateClothoid(const HeadingLaw& law, double s)
{
    if (s == 0) return {};
    // Curvature is linear, so its largest magnitude over [0, s] is at an end.
    const double maxCurvature = std::max(std::abs(law.k1), std::abs(law.curvatureAt(s)));
    const double turn = std::abs(s) * maxCurvature;
    const double wanted = std::ceil(turn / kTurnPerPiece);
    const int pieces = wanted >= 1 ? static_cast<int>(std::min(wanted, kMostPieces)) : 1;
    const double h = s / pieces;
    const double half = 0.5 * h;
    double north = 0;
    double east = 0;
    for (int piece = 0; piece < pieces; ++piece) {
        const double mid = (piece + 0.5) * h;
        double pieceNorth = 0;
        double pieceEast = 0;
        for (std::size_t i = 0; i < kNodes.size(); ++i) {
            const double d = half * kNodes[i];
            const double a = law.at(mid - d);
            const double b = law.at(mid + d);
            pieceNorth += kWeights[i] * (std::cos(a) + std::cos(b));
            pieceEast += kWeights[i] * (std::sin(a) + std::sin(b));
        }
        north += pieceNorth * half;
        east += pieceEast * half;
    }
    return {north, east};
}

// The offset along a circular arc of signed curvature k from heading
// theta0: the chord 2 sin(ks/2)/k in the direction theta0 + ks/2, which
// stays exact as k goes to 0.
PlanPoint arcOffset(double theta0, double k, double s)
{
    const double halfTurn = 0.5 * k * s;
    const double chord = halfTurn == 0 ? s : s * (std::sin(halfTurn) / halfTurn);
    const double direction = theta0 + halfTurn;
    return {chord * std::cos(direction), chord * std::sin(direction)};
}

}  // namespace

double normalisedAzimuth(double azimuth) noexcept
{
    double a = std::fmod(azimuth, kTwoPi);
    if (a < 0) a += kTwoPi;
    // fmod of a value just below a whole turn, or the addition above, may
    // round up to 2 pi itself.
    if (a >= kTwoPi) a = 0;
    return a;
}

Pose poseAlong(const Element& element, double distance)
{
    Pose pose;
    PlanPoint offset;
    double heading = element.startAzimuth;
    switch (element.kind) {
    case ElementKind::Line:
        offset = {distance * std::cos(heading), distance * std::sin(heading)};
        pose.curvature = 0;
        break;
    case ElementKind::Arc: {
        const double k = element.startCurvature;
        offset = arcOffset(heading, k, distance);
        heading += k * distance;
        pose.curvature = k;
        break;
    }
    case ElementKind::Clothoid: {
        HeadingLaw law{element.startAzimuth, element.startCurvature, 0};
        if (element.length > 0)
            law.g = (element.endCurvature - element.startCurvature) / (2.0 * element.length);
        if (law.g == 0) {
            // Constant curvature: an arc or a line in the form of a clothoid.
            offset = arcOffset(heading, law.k1, distance);
        } else {
            offset = integrateClothoid(law, distance);
        }
        heading = law.at(distance);
        pose.curvature = law.curvatureAt(distance);
        break;
    }
    }
    pose.point = {element.start.x + offset.x, element.start.y + offset.y};
    pose.azimuth = normalisedAzimuth(heading);
    return pose;
}

Pose endPose(const Element& element)
{
    return poseAlong(element, element.length);
}

PlanPoint offsetPoint(const Pose& pose, double offset) noexcept
{
    // Square to the right of the tangent: the azimuth plus a quarter turn.
    return {pose.point.x - offset * std::sin(pose.azimuth), pose.point.y + offset * std::cos(pose.azimuth)};
}

ClothoidEnd clothoidEnd(double length, double radius)
{
    if (length <= 0 || !(radius > 0)) return {length > 0 ? length : 0.0, 0.0, 0.0};
    const HeadingLaw law{0.0, 0.0, 1.0 / (2.0 * radius * length)};
    const PlanPoint end = integrateClothoid(law, length);
    return {end.x, end.y, length / (2.0 * radius)};
}

}  // namespace tav::route
