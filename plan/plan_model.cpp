#include "plan_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "angles.h"
#include "failure.h"
#include "main_point_list.h"
#include "stake_runs.h"

namespace tav::plan {

namespace {

// The densest run the stake rules allow: (i + 1) * s must stay a 16-bit integer.
constexpr double kLongestFill = 32000;

// Rows of the three curved runs at a fine interval, for filling in the line
// between stakes; empty where the fine interval is not finer than the stakes'
// or the rules refuse it.
std::array<std::vector<StakeRow>, kElementCount> fillRows(const CurveResult& result)
{
    std::array<std::vector<StakeRow>, kElementCount> rows;
    const CurveInput& input = result.input;
    const MainPoints& points = result.points;
    const double longest = std::max({points.KHY - points.KZH, points.KYH - points.KHY, points.KHZ - points.KYH});
    const double fine = std::max(1.0, std::ceil(longest / kLongestFill));
    if (!(fine < static_cast<double>(input.stakeInterval))) return rows;
    CurveInput fineInput = input;
    fineInput.stakeInterval = static_cast<std::int16_t>(fine);
    try {
        rows[static_cast<std::size_t>(Element::Spiral1)] = spiral1Run(fineInput, points).rows;
        rows[static_cast<std::size_t>(Element::Arc)] = arcRun(fineInput, points).rows;
        rows[static_cast<std::size_t>(Element::Spiral2)] = spiral2Run(fineInput, points).rows;
    } catch (const RunTimeFailure&) {
        // The stakes alone then; the press that made them succeeded.
        rows = {};
    }
    return rows;
}

// The element's line: its start point, every stake and fill row strictly
// between its start and end chainages in chainage order, its end point.
ChunkedLine elementLine(Point start, double startChainage, Point end, double endChainage,
                        const std::vector<StakeRow>& stakes, const std::vector<StakeRow>& fill)
{
    ChunkedLine line;
    line.points.reserve(stakes.size() + fill.size() + 2);
    line.points.push_back(start);
    auto inside = [&](const StakeRow& row) { return row.chainage > startChainage && row.chainage < endChainage; };
    std::size_t s = 0;
    std::size_t f = 0;
    double last = startChainage;
    while (s < stakes.size() || f < fill.size()) {
        const bool takeStake = f >= fill.size() || (s < stakes.size() && stakes[s].chainage <= fill[f].chainage);
        const StakeRow& row = takeStake ? stakes[s++] : fill[f++];
        if (!inside(row) || row.chainage <= last) continue;
        last = row.chainage;
        line.points.push_back({row.x, row.y});
    }
    line.points.push_back(end);
    line.chunks = chunkBounds(line.points);
    return line;
}

}  // namespace

std::vector<GroundBounds> chunkBounds(const std::vector<Point>& points)
{
    std::vector<GroundBounds> chunks;
    if (points.empty()) return chunks;
    for (std::size_t first = 0; first < points.size(); first += kChunkSize) {
        GroundBounds bounds;
        // Each chunk holds the next chunk's first point too, so that the
        // piece of line between them belongs to a chunk.
        const std::size_t last = std::min(first + kChunkSize, points.size() - 1);
        for (std::size_t i = first; i <= last; ++i) bounds.add(points[i]);
        chunks.push_back(bounds);
        if (last == points.size() - 1) break;
    }
    return chunks;
}

PlanModel buildPlanModel(const CurveResult& result)
{
    const CurveInput& input = result.input;
    const MainPoints& p = result.points;
    const CurveElements& e = result.elements;
    PlanModel model;
    model.projectName = input.projectName;
    model.innerSide = input.turnSign < 0 ? -1 : 1;
    model.stakeInterval = input.stakeInterval;
    model.leftOffset = input.leftOffset;
    model.rightOffset = input.rightOffset;
    const double k = input.turnSign;

    // The centre line, element by element.
    const auto fill = fillRows(result);
    const Point previousHZ{input.prevX, input.prevY};
    const std::array<Point, 5> ends{previousHZ, p.ZH, p.HY, p.YH, p.HZ};
    const std::array<double, 5> endChainages{input.prevChainage, p.KZH, p.KHY, p.KYH, p.KHZ};
    for (std::size_t i = 0; i < kElementCount; ++i) {
        model.centreLine[i] =
            elementLine(ends[i], endChainages[i], ends[i + 1], endChainages[i + 1], result.runs[i].rows, fill[i]);
    }

    // Stakes in road order with their direction in radians.
    std::size_t total = 0;
    for (const StakeSegment& run : result.runs) total += run.rows.size();
    model.stations.reserve(total);
    std::vector<Point> centres;
    centres.reserve(total);
    for (const StakeSegment& run : result.runs) {
        for (const StakeRow& row : run.rows) {
            Station station;
            station.chainage = row.chainage;
            station.intervalIndex = std::llround(row.chainage / model.stakeInterval);
            station.centre = {row.x, row.y};
            station.azimuth = packedDmsToRadians(row.azimuth);
            station.left = {row.leftX, row.leftY};
            station.right = {row.rightX, row.rightY};
            model.stations.push_back(station);
            centres.push_back(station.centre);
        }
    }
    model.stationChunks = chunkBounds(centres);

    // Main points with the direction of the line at each: the spirals turn
    // the tangent by ls / 2R, QZ lies where it has turned by half the angle.
    const Point jd{input.ipX, input.ipY};
    const double A0 = p.incomingAzimuth;
    const double A2 = p.outgoingAzimuth;
    const double R = input.radius;
    std::vector<MainMark> marks;
    const auto directionAt = [&](MainPointKind kind) {
        switch (kind) {
        case MainPointKind::PreviousHZ:
        case MainPointKind::ZH: return A0;
        case MainPointKind::HY: return A0 + k * input.ls1 / 2 / R;
        case MainPointKind::QZ: return A0 + k * e.alpha / 2;
        case MainPointKind::YH: return A2 - k * input.ls2 / 2 / R;
        case MainPointKind::HZ: return A2;
        }
        return A0;
    };
    for (const NamedPoint& named : mainPointList(result)) {
        const double azimuth = directionAt(named.kind);
        MainMark mark{std::string(mainPointName(named.kind)), named.chainage, named.position, azimuth, false};
        if (!marks.empty()) {
            MainMark& previous = marks.back();
            if (std::hypot(previous.position.x - mark.position.x, previous.position.y - mark.position.y) < 1e-3) {
                previous.name += "/" + mark.name;
                continue;
            }
        }
        marks.push_back(std::move(mark));
    }
    // JD takes QZ's direction: its label then goes outward along the
    // bisector, away from the curve.
    marks.push_back({"JD", input.ipChainage, jd, A0 + k * e.alpha / 2, true});
    model.marks = std::move(marks);

    // Construction lines to JD, and the next straight beyond HZ for half the
    // tangent length, at least a tenth of the drawing.
    model.tangentLines = {{p.ZH, jd}, {jd, p.HZ}};
    GroundBounds extent;
    for (const ChunkedLine& line : model.centreLine) {
        for (const GroundBounds& chunk : line.chunks) extent.addBounds(chunk);
    }
    extent.add(jd);
    for (const Station& station : model.stations) {
        extent.add(station.left);
        extent.add(station.right);
    }
    const double diagonal = std::hypot(extent.maxX - extent.minX, extent.maxY - extent.minY);
    const double beyond = std::max(e.T2 / 2, diagonal / 10);
    model.outgoingStraight = {p.HZ, {p.HZ.x + beyond * std::cos(A2), p.HZ.y + beyond * std::sin(A2)}};
    extent.add(model.outgoingStraight.b);
    model.extent = extent;
    return model;
}

}  // namespace tav::plan
