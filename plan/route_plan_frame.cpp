#include "route_plan_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "label_placer.h"
#include "polyline_lod.h"
#include "route_plan_edges.h"

namespace tav::plan {

namespace {

// A direction of the ground (radians clockwise from north) on the screen:
// north is up, east is right.
ScreenPoint screenDirection(double azimuth) { return {std::sin(azimuth), -std::cos(azimuth)}; }

// Chords of the sampled centre line stay within this fraction of a pixel of
// the exact curve; the level of detail drops points within its own
// tolerance, and the two together stay within a pixel.
constexpr double kSampleTolerance = 0.25;

double screenDistance(ScreenPoint a, ScreenPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct StakeCandidate {
    const RoutePlanStake* stake = nullptr;
    ScreenPoint at;
    int rank = 0;
};

}  // namespace

Element planElementOf(route::ElementKind kind) noexcept
{
    switch (kind) {
    case route::ElementKind::Line: return Element::Tangent;
    case route::ElementKind::Clothoid: return Element::Spiral1;
    case route::ElementKind::Arc: return Element::Arc;
    }
    return Element::Tangent;
}

PlanFrame composeRoutePlanFrame(const RoutePlanModel& model, const FrameRequest& request)
{
    const ViewTransform& view = request.view;
    const FrameSizes& sizes = request.sizes;
    const double u = sizes.unit;
    const double ppm = view.pixelsPerMetre;
    PlanFrame frame;

    const ScreenRect viewport{0, 0, view.viewport.width, view.viewport.height};
    const ScreenRect clip = viewport.grownBy(4 * u);
    LabelPlacer placer = placeFurniture(frame, request);

    GroundBounds shown;
    shown.add(toGround(view, {clip.left, clip.top}));
    shown.add(toGround(view, {clip.right, clip.bottom}));

    // The centre line element by element, sampled for this scale where the
    // element crosses the view, cut to it and thinned below a pixel.
    for (std::size_t e = 0; e < model.alignment.elements.size(); ++e) {
        if (!model.elementBounds[e].intersects(shown)) continue;
        const route::Element& element = model.alignment.elements[e];
        auto& into = frame.centreLine[static_cast<std::size_t>(planElementOf(element.kind))];
        for (std::vector<Point>& run : sampleElement(element, shown, ppm, kSampleTolerance * u)) {
            ChunkedLine line;
            line.points = std::move(run);
            line.chunks = chunkBounds(line.points);
            for (ScreenPolyline& piece : screenPolylines(line, view, clip, sizes.lodTolerance * u)) {
                occupyLine(placer, piece, 12 * u, 2 * u);
                into.push_back(std::move(piece));
            }
        }
    }
    // The 路基边缘 of both sides where the road has a section, sampled and
    // thinned for this scale as the centre line is.
    if (model.section) {
        const double reach = model.section->reach;
        const GroundBounds grown{shown.minX - reach, shown.minY - reach, shown.maxX + reach, shown.maxY + reach, false};
        for (std::size_t e = 0; e < model.alignment.elements.size(); ++e) {
            if (!model.elementBounds[e].intersects(grown)) continue;
            for (const int side : {-1, 1}) {
                for (std::vector<Point>& run : sampleSubgradeEdge(model.alignment.elements[e], *model.section, side,
                                                                  shown, ppm, kSampleTolerance * u)) {
                    ChunkedLine line;
                    line.points = std::move(run);
                    line.chunks = chunkBounds(line.points);
                    for (ScreenPolyline& piece : screenPolylines(line, view, clip, sizes.lodTolerance * u))
                        frame.subgradeEdges.push_back(std::move(piece));
                }
            }
        }
    }
    for (const GroundSegment& line : model.tangentLines) {
        const auto inside = clipSegment({toScreen(view, line.a), toScreen(view, line.b)}, clip);
        if (!inside) continue;
        frame.tangentLines.push_back(*inside);
        placer.occupy(segmentBox(*inside, 2 * u));
    }

    // Markers a little more than their own width apart along the road: a
    // view of the whole road shows one for a bunch of points.
    const double radius = sizes.markerRadius * u;
    const double markerSpacing = 3 * radius;
    const auto occupyMarker = [&](ScreenPoint at) {
        placer.occupy(segmentBox({{at.x - radius - u, at.y}, {at.x + radius + u, at.y}}, radius + u));
    };
    std::vector<std::pair<const RoutePlanJd*, ScreenPoint>> shownJds;
    ScreenPoint lastJd{-1e9, -1e9};
    for (const RoutePlanJd& jd : model.jds) {
        const ScreenPoint at = toScreen(view, jd.position);
        if (!viewport.contains(at) || screenDistance(at, lastJd) < markerSpacing) continue;
        lastJd = at;
        frame.markers.push_back({at, true});
        occupyMarker(at);
        shownJds.emplace_back(&jd, at);
    }
    std::vector<std::pair<const RoutePlanMark*, ScreenPoint>> shownMarks;
    ScreenPoint lastMark{-1e9, -1e9};
    for (const RoutePlanMark& mark : model.marks) {
        const ScreenPoint at = toScreen(view, mark.position);
        if (!viewport.contains(at) || screenDistance(at, lastMark) < markerSpacing) continue;
        lastMark = at;
        frame.markers.push_back({at, false});
        occupyMarker(at);
        shownMarks.emplace_back(&mark, at);
    }

    const double tick = sizes.tickHalfLength * u;
    const double gap = sizes.labelGap * u;
    const double sideOffset = model.sideReach * ppm;
    const double dot = sizes.sideStakeRadius * u;
    // A label next to the line, or beyond the side stakes when they are near.
    const auto clearance = [&](double labelLength, double nearest) {
        if (sideOffset - dot > nearest + gap + labelLength + gap) return nearest + gap;
        return std::max(nearest, sideOffset + dot + gap) + gap;
    };

    // JD names beside their square, at the first place free of everything.
    for (const auto& [jd, at] : shownJds) {
        const double length = request.mainFont.width(jd->name);
        for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, -1.0}, {0.0, 1.0}}) {
            const OrientedBox box = labelBoxAlong(at, dx, dy, radius + gap, length, request.mainFont.height);
            if (placer.place(box)) {
                frame.labels.push_back({jd->name, box, LabelRole::MainPoint});
                break;
            }
        }
    }

    // Key point names outside the curve, or inside when that is taken.
    for (const auto& [mark, at] : shownMarks) {
        const double length = request.mainFont.width(mark->text);
        const ScreenPoint out = screenDirection(mark->azimuth + mark->outerSide * std::numbers::pi / 2);
        const double nearest = clearance(length, std::max(radius, tick));
        for (const double side : {1.0, -1.0}) {
            const OrientedBox box =
                labelBoxAlong(at, side * out.x, side * out.y, nearest, length, request.mainFont.height);
            if (placer.place(box)) {
                frame.labels.push_back({mark->text, box, LabelRole::MainPoint});
                break;
            }
        }
    }

    // Stakes at a spacing the scale can show: ticks a few pixels apart,
    // labels a line apart; stakes off the interval (extra chainages) always.
    frame.tickEvery = intervalsApart(model.stakeInterval * ppm, sizes.minTickSpacing * u);
    frame.labelEvery =
        std::max(frame.tickEvery, intervalsApart(model.stakeInterval * ppm, request.stakeFont.height + 3 * u));
    const double reachMetres = model.sideReach + 8 * u / ppm;
    const GroundBounds reach{shown.minX - reachMetres, shown.minY - reachMetres, shown.maxX + reachMetres,
                             shown.maxY + reachMetres, false};
    const bool showSides = model.sideReach * ppm >= 2 * u;
    std::vector<StakeCandidate> candidates;
    for (std::size_t c = 0; c < model.stakeChunks.size(); ++c) {
        if (!model.stakeChunks[c].intersects(reach)) continue;
        const std::size_t first = c * kChunkSize;
        const std::size_t last = std::min(first + kChunkSize, model.stakes.size());
        for (std::size_t i = first; i < last; ++i) {
            const RoutePlanStake& stake = model.stakes[i];
            if (stake.regular && stake.intervalIndex % frame.tickEvery != 0) continue;
            if (showSides) {
                for (const Point side : stake.sides) {
                    const ScreenPoint at = toScreen(view, side);
                    if (viewport.contains(at)) frame.sideStakes.push_back(at);
                }
            }
            const ScreenPoint at = toScreen(view, stake.centre);
            if (!clip.contains(at)) continue;
            const ScreenPoint across = screenDirection(stake.azimuth + std::numbers::pi / 2);
            frame.ticks.push_back({{at.x - across.x * tick, at.y - across.y * tick},
                                   {at.x + across.x * tick, at.y + across.y * tick}});
            const bool labelled = !stake.regular || stake.intervalIndex % frame.labelEvery == 0;
            if (labelled && viewport.contains(at)) {
                const int rank =
                    stake.regular ? labelRank(static_cast<double>(stake.intervalIndex) * model.stakeInterval) : 9;
                candidates.push_back({&stake, at, rank});
            }
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const StakeCandidate& a, const StakeCandidate& b) { return a.rank < b.rank; });
    for (const StakeCandidate& candidate : candidates) {
        const RoutePlanStake& stake = *candidate.stake;
        const double length = request.stakeFont.width(stake.text);
        const ScreenPoint in = screenDirection(stake.azimuth + stake.innerSide * std::numbers::pi / 2);
        const OrientedBox box =
            labelBoxAlong(candidate.at, in.x, in.y, clearance(length, tick), length, request.stakeFont.height);
        if (placer.place(box)) frame.labels.push_back({stake.text, box, LabelRole::Stake});
    }
    return frame;
}

}  // namespace tav::plan
