#pragma once

// A road's horizontal alignment as a chain of geometric elements: straights,
// circular arcs and clothoids, each placed by its start point, start tangent
// azimuth and length, plus the station equations (断链) that make the
// displayed chainage differ from the distance along the road. Every query of
// the route goes through this chain, whether it was built from a JD table or
// read from a LandXML alignment.
//
// Units: metres; X is north and Y is east; azimuths are radians clockwise
// from north in full precision (never the single-curve window's eight-decimal
// pi). Curvature is signed: positive turns right (clockwise, the azimuth
// grows), negative left, 0 straight.

#include <string>
#include <vector>

namespace tav::route {

struct PlanPoint {
    double x = 0;  // north
    double y = 0;  // east

    friend bool operator==(const PlanPoint&, const PlanPoint&) = default;
};

enum class ElementKind {
    Line,      // curvature 0 throughout
    Arc,       // constant curvature startCurvature == endCurvature != 0
    Clothoid,  // curvature linear in length from startCurvature to endCurvature
};

struct Element {
    ElementKind kind = ElementKind::Line;
    // Continuous station of the start: the chainage of the route's start plus
    // the length along the road, before any station equation.
    double startStation = 0;
    double length = 0;
    PlanPoint start;
    double startAzimuth = 0;
    double startCurvature = 0;  // signed, 1/m
    double endCurvature = 0;    // signed, 1/m
    int jd = -1;                // index of the JD row the element belongs to; -1 for none
};

// The points that name themselves on the road: BP, EP, the main points of
// each curve, angle points without a curve, and where an element's kind
// changes in an alignment that came without a JD table.
enum class KeyPointKind {
    BP, EP,
    ZH, HY, QZ, YH, HZ,   // spiral-arc-spiral curve
    ZY, YZ,               // arc reached without a spiral (圆曲线 without transition)
    GQ,                   // 公切点: arc to arc or spiral between arcs (compound curve)
    JD,                   // angle point without a curve
};

struct KeyPoint {
    KeyPointKind kind = KeyPointKind::BP;
    double station = 0;  // continuous station
    int jd = -1;         // JD row index, -1 for none
};

// 断链: at the ground point whose chainage behind is `back`, the chainage
// ahead is `ahead`. back > ahead is a 长链 (chainages repeat), back < ahead a
// 短链 (a gap). Order along the road is the order of the list.
struct StationEquation {
    double back = 0;
    double ahead = 0;
    std::string note;   // 备注
    int sourceRow = 0;  // row in the source table or file, 0 when none
};

struct Alignment {
    std::string name;
    std::vector<Element> elements;          // contiguous, in road order
    std::vector<KeyPoint> keyPoints;        // in station order
    std::vector<StationEquation> equations; // in road order
};

// Coordinates beyond a billion metres are no road's: the route's file
// readers refuse them, and nothing is set out beyond them.
inline constexpr double largestCoordinate = 1e9;

// Continuous station at the route's start and end.
[[nodiscard]] double startStation(const Alignment& alignment) noexcept;
[[nodiscard]] double endStation(const Alignment& alignment) noexcept;

}  // namespace tav::route
