/*
 * Names the points where a road's elements meet, in one pass over the list. A joint is judged from
 * the pair on either side of it and placed at the later element's start station, between a first
 * point at the start and a last one at the end. Pairs of straights are settled in the loop, so the
 * joint classifier is handed only pairs with a curve in them.
 */
#include "element_key_points.h"

#include <cmath>
#include <numbers>

namespace tav::route {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;

// Two straights whose directions differ by more than this meet at an angle
// point (about 0.2″).
constexpr double kKinkTolerance = 1e-6;

// An angle brought into (-pi, pi].
double signedAngle(double angle)
{
    // fmod leaves less than one full turn, so one correction is enough: directions of 359° and 1°
    // differ by -358°, which becomes 2°.
    double a = std::fmod(angle, kTwoPi);
    if (a > kPi) a -= kTwoPi;
    if (a <= -kPi) a += kTwoPi;
    return a;
}

KeyPointKind jointKind(const Element& before, const Element& after)
{
    const bool beforeStraight = before.kind == ElementKind::Line;
    const bool afterStraight = after.kind == ElementKind::Line;
    if (beforeStraight && after.kind == ElementKind::Clothoid) return KeyPointKind::ZH;
    if (beforeStraight && after.kind == ElementKind::Arc) return KeyPointKind::ZY;
    if (before.kind == ElementKind::Clothoid && afterStraight) return KeyPointKind::HZ;
    if (before.kind == ElementKind::Arc && afterStraight) return KeyPointKind::YZ;
    if (before.kind == ElementKind::Clothoid && before.startCurvature == 0 && after.kind == ElementKind::Arc)
        return KeyPointKind::HY;
    if (before.kind == ElementKind::Arc && after.kind == ElementKind::Clothoid && after.endCurvature == 0)
        return KeyPointKind::YH;
    // Left over are two arcs, two spirals, or an arc beside a spiral whose far end is curved too.
    return KeyPointKind::GQ;
}

}  // namespace

std::vector<KeyPoint> elementKeyPoints(const std::vector<Element>& elements)
{
    std::vector<KeyPoint> points;
    if (elements.empty()) return points;
    points.push_back({KeyPointKind::BP, elements.front().startStation, -1});
    for (std::size_t i = 1; i < elements.size(); ++i) {
        const Element& before = elements[i - 1];
        const Element& after = elements[i];
        if (before.kind == ElementKind::Line && after.kind == ElementKind::Line) {
            // A straight keeps its azimuth, so its start azimuth also holds at its end.
            if (std::abs(signedAngle(after.startAzimuth - before.startAzimuth)) > kKinkTolerance)
                points.push_back({KeyPointKind::JD, after.startStation, -1});
            continue;
        }
        points.push_back({jointKind(before, after), after.startStation, -1});
    }
    const Element& last = elements.back();
    points.push_back({KeyPointKind::EP, last.startStation + last.length, -1});
    return points;
}

}  // namespace tav::route
