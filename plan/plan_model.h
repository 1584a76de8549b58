#pragma once

// The plan of one calculation on the ground: the centre line element by
// element, the stakes with their side stakes, the main points with the
// intersection point, and the straights. Built once per calculation; every
// view of it is drawn from this.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "curve_result.h"
#include "view_transform.h"

namespace tav::plan {

// Points of a long line are kept in chunks of this many, each with its
// ground bounds, so that a view passes over the chunks it does not show.
inline constexpr std::size_t kChunkSize = 64;

// Incoming straight (previous HZ point to ZH), first spiral, arc, second
// spiral: the four elements of the centre line in road order.
enum class Element { Tangent, Spiral1, Arc, Spiral2 };
inline constexpr std::size_t kElementCount = 4;

struct ChunkedLine {
    std::vector<Point> points;
    std::vector<GroundBounds> chunks;  // chunk i holds points i*kChunkSize .. (i+1)*kChunkSize (shared end)
};

// One stake of the table.
struct Station {
    double chainage = 0;
    long long intervalIndex = 0;  // chainage / stake interval: stakes lie on whole multiples
    Point centre;
    double azimuth = 0;           // radians, direction of travel
    Point left;
    Point right;
};

struct GroundSegment {
    Point a;
    Point b;
};

// A named point of the plan: 前HZ, ZH, HY, QZ, YH, HZ or JD. Points that
// coincide (ZH and HY without a first spiral) are one mark, "ZH/HY".
struct MainMark {
    std::string name;
    double chainage = 0;
    Point position;
    double azimuth = 0;        // direction of the centre line there (of the bisector at JD)
    bool intersection = false; // JD, off the centre line
};

struct PlanModel {
    std::string projectName;
    // The side toward which the curve turns: 1 right, -1 left; a curve with
    // no turn direction chosen is drawn as a right turn.
    int innerSide = 1;
    double stakeInterval = 1;
    double leftOffset = 0;
    double rightOffset = 0;

    std::array<ChunkedLine, kElementCount> centreLine;
    std::vector<Station> stations;          // all four runs, road order
    std::vector<GroundBounds> stationChunks; // centres only
    std::vector<GroundSegment> tangentLines; // ZH to JD and JD to HZ
    GroundSegment outgoingStraight;          // from HZ on along the outgoing tangent
    std::vector<MainMark> marks;             // chainage order, JD last
    GroundBounds extent;
};

// The plan of a completed calculation. The centre line runs through every
// stake; between stakes it is filled in at a metre (or the shortest spacing
// the stake rules allow) by the same formulas as the stakes, so a long
// stake interval still draws a smooth spiral and arc.
[[nodiscard]] PlanModel buildPlanModel(const CurveResult& result);

// Ground bounds of each chunk of kChunkSize points.
[[nodiscard]] std::vector<GroundBounds> chunkBounds(const std::vector<Point>& points);

}  // namespace tav::plan
