#pragma once

// The plan of a whole road on the ground: its chain of elements with the
// ground each covers, the JD points with the tangent lines between them, the
// key points (ZH HY QZ YH HZ, ZY YZ, GQ, angle points, BP and EP) and the
// 断链 points, the stakes with their side stakes, and the index that finds
// any point's chainage and offset. Built once per computed route; the
// centre line itself is sampled from the exact element geometry only when a
// view is drawn, as finely as that view's scale needs (route_plan_frame.h).
// Toolkit-free.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alignment.h"
#include "cross_section.h"
#include "jd_table.h"
#include "plan_model.h"
#include "route_queries.h"
#include "route_stakes.h"
#include "stationing.h"
#include "view_transform.h"

namespace tav::plan {

// A JD of the table: its name and where it is (BP and EP included).
struct RoutePlanJd {
    std::string name;
    Point position;
};

// A named point on the centre line.
struct RoutePlanMark {
    std::string text;        // "ZH K3+217.403", "断链 K50+622.760=K50+621.166"
    double station = 0;      // continuous
    Point position;
    double azimuth = 0;      // the centre line's direction there
    int outerSide = -1;      // the side its label takes: away from the curve (1 right, -1 left)
};

// A stake of the stake list, with where its label goes.
struct RoutePlanStake {
    double station = 0;          // continuous
    std::string text;            // "K3+600", "K50+622(2)", the full name of an extra chainage
    bool regular = true;         // on a whole multiple of the interval: thinned by scale
    long long intervalIndex = 0; // displayed chainage / interval, for the regular ones
    Point centre;
    double azimuth = 0;
    int innerSide = 1;           // the side toward which the road turns there (right on a straight)
    std::vector<Point> sides;    // left and right of each offset pair
};

// The section whose 路基边缘 lines a plan draws (route_plan_edges.h), and
// how far out they can lie: the widest 路基边缘 on either side, widened.
struct RoutePlanSection {
    route::CrossSection section;
    double reach = 0;
};

struct RoutePlanModel {
    std::string name;
    route::Alignment alignment;
    route::StationMap stationMap;
    std::vector<GroundBounds> elementBounds;  // one per element: all of its ground lies inside
    std::vector<RoutePlanJd> jds;             // in road order, empty for an alignment read from elements
    std::vector<GroundSegment> tangentLines;  // BP-JD1-JD2-...-EP
    std::vector<RoutePlanMark> marks;         // in station order
    std::vector<RoutePlanStake> stakes;       // in station order
    std::vector<GroundBounds> stakeChunks;    // centres, kChunkSize stakes each
    double stakeInterval = 20;
    double sideReach = 0;                     // the largest side-stake offset
    GroundBounds extent;
    // The road's section, where it has one with width: its 路基边缘 are drawn.
    std::optional<RoutePlanSection> section;
    // The route's 反算, shared by every copy of the model.
    std::shared_ptr<const route::ReverseIndex> index;
};

// The stake interval a plan of a route shows when no stake list is given.
inline constexpr double kDefaultRoutePlanInterval = 20;

// The stakes a plan shows when the route window has no stake table: every
// 20 m in displayed chainage with the key and 断链 points, no side stakes.
[[nodiscard]] std::vector<route::RouteStake> defaultRoutePlanStakes(const route::Alignment& alignment,
                                                                    const route::StationMap& map);

// The JDs of a table, in road order.
[[nodiscard]] std::vector<RoutePlanJd> routePlanJds(const route::JdTable& table);

// The plan of a route. `stakes` is a stake list of the route (routeStakes)
// at `stakeInterval` (the shorter of its intervals); key points in it are
// drawn as the route's key points, not as stakes.
[[nodiscard]] RoutePlanModel buildRoutePlanModel(std::string name, const route::Alignment& alignment,
                                                 const route::StationMap& map, std::vector<RoutePlanJd> jds,
                                                 const std::vector<route::RouteStake>& stakes, double stakeInterval);

// Where the ground of a piece of curve can lie: every point of a curve of
// `length` from a to b is within the ellipse with foci a and b, so within
// the rectangle of a and b grown by its half minor axis.
[[nodiscard]] GroundBounds pieceBounds(Point a, Point b, double length);

// The centre line of one element where it crosses `shown`, sampled at the
// spacing that keeps every chord within `tolerancePixels` of the exact curve
// at `pixelsPerMetre`: one ground polyline per stretch inside `shown`.
[[nodiscard]] std::vector<std::vector<Point>> sampleElement(const route::Element& element, const GroundBounds& shown,
                                                            double pixelsPerMetre, double tolerancePixels);

// The ground spacing of samples along a curve of curvature `curvature`
// whose chords stay within `tolerancePixels` of the arc at this scale.
[[nodiscard]] double sampleSpacing(double curvature, double pixelsPerMetre, double tolerancePixels);

}  // namespace tav::plan
