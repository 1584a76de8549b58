/*
 * Works out what one view of a plan shows, in pixels, and decides which labels find room. The
 * title, north arrow, scale bar and legend are handed to a LabelPlacer first, then the drawn
 * lines, then the markers, so that labels yield to all of these. Main point labels are placed next
 * and stake labels last, each one becoming an obstacle for those after it. This order is the
 * priority: moving a step changes which labels survive. Lengths on the ground become pixels
 * through the view's pixelsPerMetre, and drawing sizes scale with the frame's unit.
 */
#include "plan_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "angles.h"
#include "chainage_label.h"
#include "label_placer.h"

namespace tav::plan {

namespace {

// A direction of the ground (radians clockwise from north) on the screen:
// north is up, east is right.
ScreenPoint screenDirection(double azimuth) { return {std::sin(azimuth), -std::cos(azimuth)}; }

// A stake in view waiting for its label, kept until all are known so that they can be sorted by
// rank. The pointer refers into the model's stations, which must stay unchanged while candidates
// exist.
struct StakeCandidate {
    const Station* station = nullptr;
    ScreenPoint at;
    int rank = 0;
};

}  // namespace

// How strongly a chainage asks for its label: kilometres first, then
// hundreds, fifties, tens and the rest, so a crowded view keeps the round
// chainages.
int labelRank(double chainage)
{
    const long long metres = std::llround(chainage);
    // The tolerance absorbs rounding, so 1200.0000004 still counts as 1200.
    if (std::abs(chainage - static_cast<double>(metres)) > 1e-6) return 9;
    const std::array<long long, 8> steps{1000, 500, 100, 50, 20, 10, 5, 2};
    // The first step that divides wins, so the steps must run from large to small: 1500 gives 1,
    // 1250 gives 3, 1240 gives 4 and 7 falls through to 8. Negative chainages work too, as their
    // remainder is zero in the same cases.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (metres % steps[i] == 0) return static_cast<int>(i);
    }
    return 8;
}

// The lines as obstacles for the labels: pieces of about a dozen pixels of
// each drawn line.
void occupyLine(LabelPlacer& placer, const ScreenPolyline& line, double pieceLength, double halfWidth)
{
    // Start of the piece still being gathered. Its length is the straight distance from here, not
    // the sum along the line.
    std::size_t from = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double length = std::hypot(line[i].x - line[from].x, line[i].y - line[from].y);
        // The last point closes the piece however short it is, so the line's end is covered as
        // well. A line of fewer than two points occupies nothing.
        if (length >= pieceLength || i + 1 == line.size()) {
            placer.occupy(segmentBox({line[from], line[i]}, halfWidth));
            from = i;
        }
    }
}

long long intervalsApart(double intervalPixels, double minPixels)
{
    // Written as a negation so that NaN is caught along with zero and negative lengths.
    if (!(intervalPixels > 0)) return 1;
    for (long long decade = 1; decade < 1'000'000'000'000'000LL; decade *= 10) {
        // With 0.4 pixels per interval and 5 wanted, 1, 2, 5 and 10 give at most 4 pixels, and 20
        // gives 8, so the result is 20.
        for (const long long mantissa : {1LL, 2LL, 5LL}) {
            if (static_cast<double>(mantissa * decade) * intervalPixels >= minPixels) return mantissa * decade;
        }
    }
    return 1'000'000'000'000'000LL;
}

ScreenRect legendBoxIn(ScreenSize viewport, const FrameSizes& sizes, ScreenSize legendSize)
{
    // The margin is scaled by the unit here; the legend's size is taken as pixels already.
    const double margin = sizes.margin * sizes.unit;
    return {viewport.width - margin - legendSize.width, viewport.height - margin - legendSize.height,
            viewport.width - margin, viewport.height - margin};
}

LabelPlacer placeFurniture(PlanFrame& frame, const FrameRequest& request)
{
    const ViewTransform& view = request.view;
    const FrameSizes& sizes = request.sizes;
    const double u = sizes.unit;
    const double ppm = view.pixelsPerMetre;
    const ScreenRect viewport{0, 0, view.viewport.width, view.viewport.height};

    // Fixed furniture: title top left, north arrow top right, scale bar bottom
    // left, legend bottom right.
    const double margin = sizes.margin * u;
    frame.titleBox = {margin, margin, margin + request.titleSize.width, margin + request.titleSize.height};
    frame.northArrowBox = {viewport.right - margin - sizes.northArrowWidth * u, margin, viewport.right - margin,
                           margin + sizes.northArrowHeight * u};
    frame.legendBox = legendBoxIn(view.viewport, sizes, request.legendSize);
    frame.scaleBar = chooseScaleBar(ppm, sizes.scaleBarLongest * u);
    frame.scaleBarText = metresText(frame.scaleBar.metres);
    frame.scaleBarOrigin = {margin, viewport.bottom - margin - request.stakeFont.height - 4 * u};
    const ScreenRect scaleBarBox{margin - 2 * u, frame.scaleBarOrigin.y - 6 * u,
                                 margin + frame.scaleBar.pixels + 8 * u +
                                     request.stakeFont.width(frame.scaleBarText),
                                 viewport.bottom - margin + 2 * u};

    // Labels must lie wholly inside the placer's area, so insetting it keeps them off the view's
    // edge.
    LabelPlacer placer(viewport.grownBy(-2 * u));
    for (const ScreenRect& box : {frame.titleBox, frame.northArrowBox, frame.legendBox, scaleBarBox}) {
        // The placer takes oriented boxes, so each rectangle is given as its horizontal midline
        // with half its height to either side.
        placer.occupy(segmentBox({{box.left, (box.top + box.bottom) / 2}, {box.right, (box.top + box.bottom) / 2}},
                                 (box.bottom - box.top) / 2));
    }
    return placer;
}

PlanFrame composePlanFrame(const PlanModel& model, const FrameRequest& request)
{
    const ViewTransform& view = request.view;
    const FrameSizes& sizes = request.sizes;
    const double u = sizes.unit;
    const double ppm = view.pixelsPerMetre;
    PlanFrame frame;

    const ScreenRect viewport{0, 0, view.viewport.width, view.viewport.height};
    // Slightly larger than the view, so that the cut ends of lines fall out of sight.
    const ScreenRect clip = viewport.grownBy(4 * u);
    LabelPlacer placer = placeFurniture(frame, request);

    // The lines, cut to the view and thinned below a pixel.
    for (std::size_t e = 0; e < kElementCount; ++e) {
        frame.centreLine[e] = screenPolylines(model.centreLine[e], view, clip, sizes.lodTolerance * u);
        for (const ScreenPolyline& piece : frame.centreLine[e]) occupyLine(placer, piece, 12 * u, 2 * u);
    }
    const auto addSegment = [&](std::vector<ScreenSegment>& into, const GroundSegment& ground) {
        const auto inside = clipSegment({toScreen(view, ground.a), toScreen(view, ground.b)}, clip);
        if (!inside) return;
        into.push_back(*inside);
        placer.occupy(segmentBox(*inside, 2 * u));
    };
    for (const GroundSegment& line : model.tangentLines) addSegment(frame.tangentLines, line);
    addSegment(frame.straights, model.outgoingStraight);

    // Which sides carry what: stake chainages inside the curve, main point
    // names outside it; each clear of its side's side stakes when they are
    // near the line.
    const int inner = model.innerSide;
    // A positive side means the curve's inside is on the right of travel. Negative offsets count
    // as zero.
    const double innerOffset = std::max(0.0, inner > 0 ? model.rightOffset : model.leftOffset) * ppm;
    const double outerOffset = std::max(0.0, inner > 0 ? model.leftOffset : model.rightOffset) * ppm;
    const double tick = sizes.tickHalfLength * u;
    const double gap = sizes.labelGap * u;
    const auto clearance = [&](double sideOffset, double labelLength, double nearest) {
        // Side stakes beyond the label's far end leave it next to the line.
        const double dot = sizes.sideStakeRadius * u;
        // With unit 1, gap 3, dot 1.5, nearest 5 and a 40 pixel label, side stakes at 60 pixels
        // leave room and the gap is 8. At 30 pixels the label moves beyond them, to 37.5.
        if (sideOffset - dot > nearest + gap + labelLength + gap) return nearest + gap;
        return std::max(nearest, sideOffset + dot + gap) + gap;
    };

    // Markers first: no label may cover one.
    std::vector<std::pair<const MainMark*, ScreenPoint>> shownMarks;
    const double radius = sizes.markerRadius * u;
    for (const MainMark& mark : model.marks) {
        const ScreenPoint at = toScreen(view, mark.position);
        // A mark outside the view gets neither marker nor label.
        if (!viewport.contains(at)) continue;
        frame.markers.push_back({at, mark.intersection});
        placer.occupy(segmentBox({{at.x - radius - u, at.y}, {at.x + radius + u, at.y}}, radius + u));
        shownMarks.emplace_back(&mark, at);
    }

    // Main point labels: outside the curve, or inside when that is taken.
    for (const auto& [mark, at] : shownMarks) {
        const std::string text = mark->name + " " + chainageLabel(mark->chainage, 3);
        const double length = request.mainFont.width(text);
        // Heading north with inner at 1, this points left on the screen, away from the curve's
        // inside.
        const ScreenPoint out = screenDirection(mark->azimuth - inner * PI_APPROX / 2);
        const double nearest = std::max(radius, tick);
        const double outGap = mark->intersection ? radius + gap : clearance(outerOffset, length, nearest);
        const double inGap = mark->intersection ? radius + gap : clearance(innerOffset, length, nearest);
        const std::array<OrientedBox, 4> candidates{
            labelBoxAlong(at, out.x, out.y, outGap, length, request.mainFont.height),
            labelBoxAlong(at, -out.x, -out.y, inGap, length, request.mainFont.height),
            labelBoxAlong(at, out.x, out.y, outGap + 4 * request.mainFont.height, length, request.mainFont.height),
            labelBoxAlong(at, -out.x, -out.y, inGap + 4 * request.mainFont.height, length,
                          request.mainFont.height),
        };
        // Tried in order of preference: outside, inside, then both again four line heights further
        // out. The first free place wins; if none is free, the name is left out and the marker
        // stays.
        for (const OrientedBox& box : candidates) {
            if (placer.place(box)) {
                frame.labels.push_back({text, box, LabelRole::MainPoint});
                break;
            }
        }
    }

    // Stakes at a spacing the scale can show: ticks at least a few pixels
    // apart, labels at least a line apart.
    const double intervalPixels = model.stakeInterval * ppm;
    // At 1.5 pixels per interval, unit 1 and a 12 pixel font, ticks need 5 pixels and come every 5
    // intervals, while labels need 15 and come every 10.
    frame.tickEvery = intervalsApart(intervalPixels, sizes.minTickSpacing * u);
    frame.labelEvery = std::max(frame.tickEvery, intervalsApart(intervalPixels, request.stakeFont.height + 3 * u));
    GroundBounds reach = visibleGround(view);
    // Widens the search on the ground so that a chunk whose centres lie just outside is still
    // visited when its side stakes or ticks reach into view. The 8 units are pixels turned into
    // metres.
    const double sideReach = std::max(std::abs(model.leftOffset), std::abs(model.rightOffset)) + 8 * u / ppm;
    reach = {reach.minX - sideReach, reach.minY - sideReach, reach.maxX + sideReach, reach.maxY + sideReach, false};
    const bool showSides = std::max(std::abs(model.leftOffset), std::abs(model.rightOffset)) * ppm >= 2 * u;

    std::vector<StakeCandidate> candidates;
    const std::vector<Station>& stations = model.stations;
    for (std::size_t c = 0; c < model.stationChunks.size(); ++c) {
        if (!model.stationChunks[c].intersects(reach)) continue;
        // Chunk c covers kChunkSize consecutive stations from here, so the chunks must follow the
        // order of the stations. The last one may be short.
        const std::size_t first = c * kChunkSize;
        const std::size_t last = std::min(first + kChunkSize, stations.size());
        for (std::size_t i = first; i < last; ++i) {
            const Station& station = stations[i];
            // Chosen by interval index rather than by place in the view, so panning at one scale
            // keeps the same stakes.
            if (station.intervalIndex % frame.tickEvery != 0) continue;
            const ScreenPoint at = toScreen(view, station.centre);
            if (showSides) {
                for (const Point side : {station.left, station.right}) {
                    const ScreenPoint dot = toScreen(view, side);
                    // Side stakes are tested on their own, before the centre is, because one can
                    // be in view while its centre is not.
                    if (viewport.contains(dot)) frame.sideStakes.push_back(dot);
                }
            }
            if (!clip.contains(at)) continue;
            // Across the line: the right-hand normal of travel.
            const ScreenPoint across = screenDirection(station.azimuth + PI_APPROX / 2);
            frame.ticks.push_back({{at.x - across.x * tick, at.y - across.y * tick},
                                   {at.x + across.x * tick, at.y + across.y * tick}});
            if (station.intervalIndex % frame.labelEvery == 0 && viewport.contains(at)) {
                candidates.push_back({&station, at, labelRank(station.chainage)});
            }
        }
    }
    // Round chainages claim room first. The stable sort keeps stations of equal rank in their
    // order along the road.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const StakeCandidate& a, const StakeCandidate& b) { return a.rank < b.rank; });
    for (const StakeCandidate& candidate : candidates) {
        const std::string text = chainageLabel(candidate.station->chainage, 0);
        const double length = request.stakeFont.width(text);
        const ScreenPoint in = screenDirection(candidate.station->azimuth + inner * PI_APPROX / 2);
        const OrientedBox box = labelBoxAlong(candidate.at, in.x, in.y, clearance(innerOffset, length, tick),
                                              length, request.stakeFont.height);
        // A stake label has a single place, on the inside; when that is taken, the label is
        // dropped and its tick remains.
        if (placer.place(box)) frame.labels.push_back({text, box, LabelRole::Stake});
    }
    return frame;
}

}  // namespace tav::plan
