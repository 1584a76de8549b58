#pragma once

// Routes built by hand from their elements, each with its own reference
// geometry computed here in long double by other means than the program's
// (arcs about their centre, clothoids by a fine composite Simpson rule of
// the curvature law), so that stakes, 正算 and 反算 are checked against the
// road itself and not against the program's own formulas.

#include <vector>

#include "alignment.h"

namespace tav::route::testing {

struct ElementSpec {
    ElementKind kind = ElementKind::Line;
    double length = 0;
    double k1 = 0;  // signed curvature at the start, right positive
    double k2 = 0;  // at the end
    int jd = -1;
    double turnAtStart = 0;  // radians, right positive: a kink at an angle point without a curve
};

struct ReferencePose {
    long double x = 0;
    long double y = 0;
    long double azimuth = 0;  // radians, not brought into one turn
};

class ReferenceRoute {
public:
    ReferenceRoute(PlanPoint start, double azimuth, double startStation, std::vector<ElementSpec> specs,
                   std::vector<StationEquation> equations = {});

    // The alignment: elements placed at the reference starts, key points
    // named where the element kind changes (ZH, HY, YH, HZ, ZY, YZ, JD at a
    // kink), QZ where each curve has turned half its angle, BP and EP.
    [[nodiscard]] const Alignment& alignment() const { return alignment_; }

    // The reference centre-line pose at a continuous station.
    [[nodiscard]] ReferencePose at(double station) const;
    // The point `offset` to the right (left when negative) of the centre line.
    [[nodiscard]] ReferencePose offsetAt(double station, double offset) const;

    [[nodiscard]] double start() const { return startStation_; }
    [[nodiscard]] double end() const { return ends_.back(); }
    // Station where element i starts.
    [[nodiscard]] double elementStart(std::size_t i) const { return starts_[i]; }

private:
    std::vector<ElementSpec> specs_;
    std::vector<ReferencePose> startPoses_;
    std::vector<double> starts_;
    std::vector<double> ends_;
    double startStation_ = 0;
    Alignment alignment_;

    [[nodiscard]] ReferencePose along(std::size_t element, long double s) const;
};

// Four JDs: JD1 right R 600 with unequal spirals 120 and 90, JD2 left R 350
// with 80 and 110, JD3 right a plain arc R 800 (ZY, YZ), JD4 right R 250
// with 60 and 100. BP at K10+000 in coordinates of a real survey grid. A
// 长链 K11+020 = K10+980 on the straight after JD1 (40 m repeated) and a
// 短链 K12+345.678 = K12+400 on the straight after JD3.
ReferenceRoute surveyRoute();

// Continuous stations of the two equations and the shifts after them.
inline constexpr double longChainStation = 11020.0;
inline constexpr double shortChainStation = 12385.678;

// A hairpin: 100 m north, a right arc of R 30 through 180°, 100 m south; the
// two straights 60 m apart.
ReferenceRoute hairpin();

// An interchange ramp: a straight, a clothoid to R 30 over 40 m, the arc
// R 30 through 60°, a clothoid back over 40 m, a straight.
ReferenceRoute ramp();

// Two straights meeting at an angle point of 20° right without a curve.
ReferenceRoute anglePoint();

// Distance between two plan positions, and between two azimuths in seconds.
[[nodiscard]] double distance(PlanPoint a, const ReferencePose& b);
[[nodiscard]] double arcSeconds(double azimuth, long double reference);

}  // namespace tav::route::testing
