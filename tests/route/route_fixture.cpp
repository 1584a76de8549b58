/*
 * Builds road alignments from lists of elements and works out where the road truly lies, so that
 * tests can compare the program's answers with it. The constructor walks the elements once, and
 * the end pose that along() gives for one element becomes the start pose of the next, so position,
 * heading and station all accumulate in long double. After that, at() picks an element by station
 * and offsetAt() steps sideways from it, both resting on the same along(). The route functions at
 * the end supply the element lists, and the last two functions measure how far a result is from
 * the reference.
 */
#include "route_fixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tav::route::testing {

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

// Simpson panels no longer than this: the integrand is cos and sin of a
// heading that turns at most a few degrees over a panel, and the error of
// the rule is below 1e-12 m on the longest spiral here.
constexpr long double panel = 0.05L;

}  // namespace

// Works from the stored start pose of the element, so startPoses_ must already hold that entry.
// The distance s is not checked against the length: a negative or too long s carries the element
// on by its own law.
ReferencePose ReferenceRoute::along(std::size_t element, long double s) const
{
    const ElementSpec& spec = specs_[element];
    const ReferencePose& origin = startPoses_[element];
    const long double k1 = spec.k1;
    switch (spec.kind) {
    case ElementKind::Line:
        return {origin.x + s * cosl(origin.azimuth), origin.y + s * sinl(origin.azimuth), origin.azimuth};
    case ElementKind::Arc: {
        // About the centre: x = x0 + (sin(θ0 + ks) − sin θ0)/k, y = y0 − (cos(θ0 + ks) − cos θ0)/k.
        const long double theta = origin.azimuth + k1 * s;
        // Divides by the curvature, so an Arc needs a k1 other than zero. A left arc has a
        // negative k1, and the same two formulas then bend the other way.
        return {origin.x + (sinl(theta) - sinl(origin.azimuth)) / k1,
                origin.y - (cosl(theta) - cosl(origin.azimuth)) / k1, theta};
    }
    case ElementKind::Clothoid: {
        // Half the rate at which curvature changes, so that the heading's slope k1 + 2gt reaches
        // k2 at the full length. For 0 to 1/30 over 40 m, g is 1/2400 and the heading turns
        // 1600/2400 = 0.667 rad, which is L/2R.
        const long double g = (static_cast<long double>(spec.k2) - k1) / (2.0L * spec.length);
        const auto heading = [&](long double t) { return origin.azimuth + k1 * t + g * t * t; };
        if (s == 0) return origin;
        int panels = static_cast<int>(ceill(fabsl(s) / panel));
        // Simpson's rule needs an even number of panels, so an odd count gets one more, and short
        // distances still get 16. For s = 0.92 m, 18.4 rounds up to 19 and then to 20.
        panels = std::max(16, panels + panels % 2);
        const long double h = s / panels;
        long double sx = 0;
        long double sy = 0;
        for (int i = 0; i <= panels; ++i) {
            const long double weight = (i == 0 || i == panels) ? 1 : (i % 2 == 1 ? 4 : 2);
            const long double a = heading(i * h);
            sx += weight * cosl(a);
            sy += weight * sinl(a);
        }
        return {origin.x + sx * h / 3, origin.y + sy * h / 3, heading(s)};
    }
    }
    return origin;
}

ReferenceRoute::ReferenceRoute(PlanPoint start, double azimuth, double startStation, std::vector<ElementSpec> specs,
                               std::vector<StationEquation> equations)
    : specs_(std::move(specs)), startStation_(startStation)
{
    ReferencePose pose{start.x, start.y, azimuth};
    long double station = startStation;
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        // The kink is added before the pose is stored, so it belongs to the later element, and a
        // pose taken exactly at the joint already has the new heading.
        pose.azimuth += specs_[i].turnAtStart;
        startPoses_.push_back(pose);
        starts_.push_back(static_cast<double>(station));
        const ElementSpec& spec = specs_[i];
        Element element;
        element.kind = spec.kind;
        element.startStation = static_cast<double>(station);
        element.length = spec.length;
        element.start = {static_cast<double>(pose.x), static_cast<double>(pose.y)};
        // fmodl keeps the sign of its first argument, so a negative heading needs one turn added:
        // -0.5 becomes about 5.783. Only the alignment gets the wrapped value; pose.azimuth runs
        // on unwrapped.
        const long double wrapped = fmodl(pose.azimuth, 2 * pi);
        element.startAzimuth = static_cast<double>(wrapped < 0 ? wrapped + 2 * pi : wrapped);
        element.startCurvature = spec.kind == ElementKind::Line ? 0 : spec.k1;
        element.endCurvature = spec.kind == ElementKind::Line ? 0 : spec.kind == ElementKind::Arc ? spec.k1 : spec.k2;
        element.jd = spec.jd;
        alignment_.elements.push_back(element);
        // Must come after the push into startPoses_, because along() reads the entry of element i
        // from there.
        pose = along(i, spec.length);
        station += spec.length;
        ends_.push_back(static_cast<double>(station));
    }
    alignment_.keyPoints.push_back({KeyPointKind::BP, startStation, -1});
    for (std::size_t i = 1; i < specs_.size(); ++i) {
        const ElementKind before = specs_[i - 1].kind;
        const ElementKind now = specs_[i].kind;
        // A joint takes the JD of the curve it touches: the element before when a straight begins,
        // otherwise the one beginning. A kink between two straights has no curve, so its branch
        // reads the JD from the later straight.
        const int jd = now == ElementKind::Line ? specs_[i - 1].jd : specs_[i].jd;
        const double joint = starts_[i];
        if (before == ElementKind::Line && now == ElementKind::Clothoid)
            alignment_.keyPoints.push_back({KeyPointKind::ZH, joint, jd});
        else if (before == ElementKind::Clothoid && now == ElementKind::Arc)
            alignment_.keyPoints.push_back({KeyPointKind::HY, joint, jd});
        else if (before == ElementKind::Arc && now == ElementKind::Clothoid)
            alignment_.keyPoints.push_back({KeyPointKind::YH, joint, jd});
        else if (before == ElementKind::Clothoid && now == ElementKind::Line)
            alignment_.keyPoints.push_back({KeyPointKind::HZ, joint, jd});
        else if (before == ElementKind::Line && now == ElementKind::Arc)
            alignment_.keyPoints.push_back({KeyPointKind::ZY, joint, jd});
        else if (before == ElementKind::Arc && now == ElementKind::Line)
            alignment_.keyPoints.push_back({KeyPointKind::YZ, joint, jd});
        else if (before == ElementKind::Line && now == ElementKind::Line && specs_[i].turnAtStart != 0)
            alignment_.keyPoints.push_back({KeyPointKind::JD, joint, specs_[i].jd});
    }
    // QZ: on each curve's arc, where the tangent has turned half the curve's
    // whole angle.
    for (std::size_t i = 0; i < specs_.size(); ++i) {
        if (specs_[i].kind != ElementKind::Arc) continue;
        const int jd = specs_[i].jd;
        long double whole = 0;
        long double beforeArc = 0;
        for (std::size_t j = 0; j < specs_.size(); ++j) {
            if (specs_[j].jd != jd || specs_[j].kind == ElementKind::Line) continue;
            // Mean curvature times length is the angle turned. An arc must have k1 equal to k2,
            // since along() turns it by k1 alone.
            const long double turn = 0.5L * (static_cast<long double>(specs_[j].k1) + specs_[j].k2) * specs_[j].length;
            whole += turn;
            if (j < i) beforeArc += turn;
        }
        // For JD1 of surveyRoute() the turns are 0.1, 0.4167 and 0.075 rad, together 0.5917. Half
        // of that less the first spiral leaves 0.1958, and times 600 this puts QZ 117.5 m into the
        // arc. On a left curve both signs are negative and cancel.
        const long double x = (whole / 2 - beforeArc) / specs_[i].k1;
        alignment_.keyPoints.push_back({KeyPointKind::QZ, static_cast<double>(starts_[i] + x), jd});
    }
    alignment_.keyPoints.push_back({KeyPointKind::EP, static_cast<double>(station), -1});
    // The QZ points were added after all joints and have to be moved in among them. A stable sort
    // keeps BP first and EP last even if another point shares their station.
    std::stable_sort(alignment_.keyPoints.begin(), alignment_.keyPoints.end(),
                     [](const KeyPoint& a, const KeyPoint& b) { return a.station < b.station; });
    alignment_.equations = std::move(equations);
}

ReferencePose ReferenceRoute::at(double station) const
{
    // upper_bound finds the first start beyond the station, so a joint belongs to the element that
    // begins there. A station before the route uses element 0 with a negative distance.
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), station);
    const std::size_t i = after == starts_.begin() ? 0 : static_cast<std::size_t>(after - starts_.begin()) - 1;
    return along(i, static_cast<long double>(station) - starts_[i]);
}

ReferencePose ReferenceRoute::offsetAt(double station, double offset) const
{
    const ReferencePose centre = at(station);
    // Azimuth runs from x towards y, so right of the heading is (-sin, cos): at azimuth 0 a
    // positive offset increases y.
    return {centre.x - offset * sinl(centre.azimuth), centre.y + offset * cosl(centre.azimuth), centre.azimuth};
}

ReferenceRoute surveyRoute()
{
    const auto line = [](double length) { return ElementSpec{ElementKind::Line, length, 0, 0, -1}; };
    const auto spiral = [](double length, double k1, double k2, int jd) {
        return ElementSpec{ElementKind::Clothoid, length, k1, k2, jd};
    };
    const auto arc = [](double length, double k, int jd) { return ElementSpec{ElementKind::Arc, length, k, k, jd}; };
    const double r1 = 1.0 / 600, r2 = -1.0 / 350, r3 = 1.0 / 800, r4 = 1.0 / 250;
    // The equations do not shift any station here. The first repeats 40 m, so the chainage
    // 12345.678 of the second is met at continuous station 12385.678, between 12222.87 and
    // 12572.87 where the straight after JD3 lies.
    return ReferenceRoute({4041133.369, 500412.118}, 35.0 * std::numbers::pi / 180, 10000.0,
                          {line(412.37),
                           spiral(120, 0, r1, 1), arc(250, r1, 1), spiral(90, r1, 0, 1),
                           line(300.5),
                           spiral(80, 0, r2, 2), arc(180, r2, 2), spiral(110, r2, 0, 2),
                           line(420.0),
                           arc(260, r3, 3),
                           line(350.0),
                           spiral(60, 0, r4, 4), arc(120, r4, 4), spiral(100, r4, 0, 4),
                           line(400.0)},
                          {{11020.0, 10980.0, "长链", 20}, {12345.678, 12400.0, "短链", 21}});
}

ReferenceRoute hairpin()
{
    const double k = 1.0 / 30;
    return ReferenceRoute({3000000.0, 400000.0}, 0.0, 0.0,
                          {{ElementKind::Line, 100, 0, 0, -1},
                           {ElementKind::Arc, 30 * std::numbers::pi, k, k, 1},
                           {ElementKind::Line, 100, 0, 0, -1}});
}

ReferenceRoute ramp()
{
    const double k = 1.0 / 30;
    return ReferenceRoute({3000000.0, 400000.0}, 1.1, 500.0,
                          {{ElementKind::Line, 80, 0, 0, -1},
                           {ElementKind::Clothoid, 40, 0, k, 1},
                           {ElementKind::Arc, 30 * std::numbers::pi / 3, k, k, 1},
                           {ElementKind::Clothoid, 40, k, 0, 1},
                           {ElementKind::Line, 80, 0, 0, -1}});
}

ReferenceRoute anglePoint()
{
    // The JD number stands on the second straight along with the kink, which is where the
    // constructor looks for it when naming the JD key point.
    return ReferenceRoute({3000000.0, 400000.0}, 0.3, 0.0,
                          {{ElementKind::Line, 200, 0, 0, -1},
                           {ElementKind::Line, 200, 0, 0, 1, 20.0 * std::numbers::pi / 180}});
}

double distance(PlanPoint a, const ReferencePose& b)
{
    return static_cast<double>(hypotl(a.x - b.x, a.y - b.y));
}

double arcSeconds(double azimuth, long double reference)
{
    // remainderl brings the difference to within half a turn either way, so a wrapped azimuth can
    // be compared with an unwrapped reference: 6.28 against -0.003 gives about 38 seconds, not
    // nearly a full circle.
    const long double difference = remainderl(azimuth - reference, 2 * pi);
    return static_cast<double>(fabsl(difference) * 180 * 3600 / pi);
}

}  // namespace tav::route::testing
