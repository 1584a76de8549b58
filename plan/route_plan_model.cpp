/*
 * Builds the drawing model of a road from its alignment, station map, JDs and stakes, and samples
 * single elements for a view. The build runs once: it takes bounds per element, turns key points
 * and chainage equations into marks, and the remaining stakes into ticks with side stakes.
 * Sampling runs per view: an element is halved recursively, halves outside the view are dropped,
 * and the rest are sampled as densely as curvature and scale require. Both rest on the same piece
 * bounds, which enclose a curve knowing just its ends and length.
 */
#include "route_plan_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chainage_label.h"
#include "chainage_name.h"
#include "element_geometry.h"
#include "number_text.h"
#include "route_stake_rows.h"

namespace tav::plan {

namespace {

Point ground(route::PlanPoint p) { return {p.x, p.y}; }

// Samples of one piece at most; longer pieces are halved first, so that
// only the halves the view crosses are sampled.
constexpr double kSamplesPerPiece = 32;
// Never finer than this, however close the view.
constexpr double kFinestSpacing = 1e-4;
// Halving stops at pieces this short.
constexpr double kShortestPiece = 1e-3;

// Curvature runs linearly along the element: from 0 to 0.01 over 50 m it is 0.005 at 25 m. Without
// a positive length the start value stands, which avoids dividing by zero.
double curvatureAt(const route::Element& element, double distance)
{
    if (!(element.length > 0)) return element.startCurvature;
    return element.startCurvature + (element.endCurvature - element.startCurvature) * distance / element.length;
}

// Collects the stretches of an element inside the view.
struct ElementSampler {
    // Both references are borrowed, so the element and the view bounds must outlive the sampler.
    const route::Element& element;
    const GroundBounds& shown;
    double pixelsPerMetre;
    double tolerance;
    std::vector<std::vector<Point>> runs;
    std::vector<Point> current;
    // Distance along the element where the open run ends; a piece starting exactly there continues
    // the run.
    double currentEnd = 0;

    // A run of fewer than two points draws nothing and is dropped. The clear also puts the
    // moved-from vector back into a known empty state.
    void closeRun()
    {
        if (current.size() >= 2) runs.push_back(std::move(current));
        current.clear();
    }

    // Appends one piece, sampled as finely as its curvature needs (not named
    // emit: the static checks read plan/ with Qt's emit macro defined).
    void appendPiece(double s0, Point a, double s1, Point b)
    {
        // Linear curvature has its largest magnitude at one of the ends, so the larger end value
        // bounds the whole piece.
        const double curvature = std::max(std::abs(curvatureAt(element, s0)), std::abs(curvatureAt(element, s1)));
        const double spacing = sampleSpacing(curvature, pixelsPerMetre, tolerance);
        // 100 m at a spacing of 8 m gives 12.5, hence 13 steps; a straight's huge spacing gives
        // one.
        const auto steps = static_cast<long long>(std::max(1.0, std::ceil((s1 - s0) / spacing)));
        // The exact comparison works because both halves of a split receive the same middle value.
        if (current.empty() || currentEnd != s0) {
            closeRun();
            current.push_back(a);
        }
        for (long long i = 1; i < steps; ++i) {
            const double s = s0 + (s1 - s0) * static_cast<double>(i) / static_cast<double>(steps);
            current.push_back(ground(route::poseAlong(element, s).point));
        }
        current.push_back(b);
        currentEnd = s1;
    }

    // Visits the halves in road order, which lets neighbouring pieces join into one run.
    void visit(double s0, Point a, double s1, Point b)
    {
        if (!pieceBounds(a, b, s1 - s0).intersects(shown)) {
            closeRun();
            return;
        }
        const double curvature = std::max(std::abs(curvatureAt(element, s0)), std::abs(curvatureAt(element, s1)));
        const double spacing = sampleSpacing(curvature, pixelsPerMetre, tolerance);
        // With a spacing of 8 m, a 1000 m arc holds 125 spacings, its halves 62.5 and its quarters
        // 31.25, so it is sampled as four pieces if all are in view.
        if ((s1 - s0) / spacing <= kSamplesPerPiece || s1 - s0 <= kShortestPiece) {
            appendPiece(s0, a, s1, b);
            return;
        }
        const double middle = (s0 + s1) / 2;
        const Point m = ground(route::poseAlong(element, middle).point);
        visit(s0, a, middle, m);
        visit(middle, m, s1, b);
    }
};

std::string stakeText(const route::RouteStake& stake, bool regular)
{
    if (!regular) return route::chainageName(stake.chainage);
    // Within half a millimetre of a whole metre the decimals are left off; a repeated chainage
    // gets its occurrence, such as (2).
    const bool wholeMetre = std::abs(stake.chainage.value - std::round(stake.chainage.value)) < 5e-4;
    std::string text = chainageLabel(stake.chainage.value, wholeMetre ? 0 : 3);
    if (stake.chainage.occurrence > 1) text += "(" + std::to_string(stake.chainage.occurrence) + ")";
    return text;
}

// A regular stake lies on a whole multiple of the interval in displayed chainage.
bool onWholeInterval(double chainage, double interval, long long& index)
{
    // The miss is scaled back to metres before the test. At interval 20, 1240 gives index 62; 1250
    // gives 62.5 and fails by 10 m. The index is written either way, so use it only on true.
    const double ratio = chainage / interval;
    index = std::llround(ratio);
    return std::abs(ratio - static_cast<double>(index)) * interval < 1e-6;
}

// Right is 1, left is -1; zero curvature counts as right.
int turnSide(double curvature) { return curvature < 0 ? -1 : 1; }

}  // namespace

// Longest step that keeps the chord within the tolerance. Radius 100 m at 10 pixels per metre and
// 0.25 pixel gives about 4.47 m; at 1 pixel per metre the chord would be 14.1 m and the turn limit
// cuts it to 10 m. A straight gets a practically endless step.
double sampleSpacing(double curvature, double pixelsPerMetre, double tolerancePixels)
{
    const double k = std::abs(curvature);
    if (!(k > 0) || !(pixelsPerMetre > 0)) return 1e300;
    // A chord s long stands s^2 k / 8 off the arc; kept below a tenth of a
    // radian of turn so that the bound holds.
    const double chord = std::sqrt(8 * tolerancePixels / (pixelsPerMetre * k));
    return std::max(kFinestSpacing, std::min(chord, 0.1 / k));
}

// A path of this length between a and b stays inside the ellipse with those foci, and growing the
// box by its half minor axis covers it: chord 6 and length 10 grow by 4. Taking the larger of
// length and chord absorbs rounding on straights.
GroundBounds pieceBounds(Point a, Point b, double length)
{
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double half = std::max(length, chord) / 2;
    const double grow = std::sqrt(std::max(0.0, half * half - chord * chord / 4)) + 1e-6;
    GroundBounds bounds;
    bounds.add(a);
    bounds.add(b);
    bounds.minX -= grow;
    bounds.minY -= grow;
    bounds.maxX += grow;
    bounds.maxY += grow;
    return bounds;
}

std::vector<std::vector<Point>> sampleElement(const route::Element& element, const GroundBounds& shown,
                                              double pixelsPerMetre, double tolerancePixels)
{
    ElementSampler sampler{element, shown, pixelsPerMetre, tolerancePixels, {}, {}, 0};
    if (!(element.length > 0)) return {};
    sampler.visit(0, ground(element.start), element.length, ground(route::endPose(element).point));
    // The last visible run is still open after the visit, so it has to be closed before the runs
    // are handed over.
    sampler.closeRun();
    return std::move(sampler.runs);
}

std::vector<route::RouteStake> defaultRoutePlanStakes(const route::Alignment& alignment,
                                                      const route::StationMap& map)
{
    route::StakeRequest request;
    request.interval = kDefaultRoutePlanInterval;
    // The count is bounded before any stake is made; a road over the limit gets none by default.
    if (route::regularStakeBound(alignment, request) > route::mostRegularStakes) return {};
    return route::routeStakes(alignment, map, request);
}

std::vector<RoutePlanJd> routePlanJds(const route::JdTable& table)
{
    std::vector<RoutePlanJd> jds;
    jds.reserve(table.rows.size());
    // Table order is kept because elements and key points refer to JDs by position.
    for (const route::JdRow& row : table.rows) jds.push_back({row.name, ground(row.point)});
    return jds;
}

RoutePlanModel buildRoutePlanModel(std::string name, const route::Alignment& alignment,
                                   const route::StationMap& map, std::vector<RoutePlanJd> jds,
                                   const std::vector<route::RouteStake>& stakes, double stakeInterval)
{
    RoutePlanModel model;
    model.name = std::move(name);
    model.alignment = alignment;
    model.stationMap = map;
    model.jds = std::move(jds);
    // Must end up positive, since stake chainages are divided by it below.
    model.stakeInterval = stakeInterval > 0 ? stakeInterval : kDefaultRoutePlanInterval;
    model.index = std::make_shared<const route::ReverseIndex>(alignment);

    GroundBounds extent;
    model.elementBounds.reserve(alignment.elements.size());
    for (const route::Element& element : alignment.elements) {
        const GroundBounds bounds =
            pieceBounds(ground(element.start), ground(route::endPose(element).point), element.length);
        // One entry per element in the same order; the frame looks bounds up by element number.
        model.elementBounds.push_back(bounds);
        extent.addBounds(bounds);
    }
    for (std::size_t i = 0; i + 1 < model.jds.size(); ++i) {
        model.tangentLines.push_back({model.jds[i].position, model.jds[i + 1].position});
    }
    for (const RoutePlanJd& jd : model.jds) extent.add(jd.position);

    // Key points named with their displayed chainage; BP and EP with the
    // JD table's names where it gives them.
    for (const route::KeyPoint& key : alignment.keyPoints) {
        const auto pose = route::poseAtStation(alignment, key.station);
        if (!pose) continue;
        RoutePlanMark mark;
        mark.station = key.station;
        mark.position = ground(pose->point);
        mark.azimuth = pose->azimuth;
        // Outside the curve: the curvature just inside the element decides.
        const auto before = route::poseAtStation(alignment, key.station - 1e-3);
        const auto after = route::poseAtStation(alignment, key.station + 1e-3);
        // One millimetre to each side, a curve's end sees zero on the straight and the arc's sign
        // on the other; a missing pose adds nothing.
        const double curvature = (before ? before->curvature : 0) + (after ? after->curvature : 0);
        mark.outerSide = -turnSide(curvature);
        mark.text = std::string(route::keyPointName(key.kind));
        if (key.kind == route::KeyPointKind::JD && key.jd >= 0 && static_cast<std::size_t>(key.jd) < model.jds.size()) {
            mark.text = model.jds[static_cast<std::size_t>(key.jd)].name;
        }
        mark.text += ' ';
        route::appendChainageName(mark.text, route::displayedChainage(map, key.station));
        model.marks.push_back(std::move(mark));
    }

    model.stakes.reserve(stakes.size());
    long long regularCount = 0;
    std::vector<Point> centres;
    centres.reserve(stakes.size());
    for (const route::RouteStake& stake : stakes) {
        // Key points already became marks above, so taking them here would double them.
        if (stake.kind == route::StakeKind::Key) continue;
        if (stake.kind == route::StakeKind::Equation) {
            RoutePlanMark mark;
            mark.station = stake.station;
            mark.position = ground(stake.point);
            mark.azimuth = stake.azimuth;
            mark.text = route::stakeTableName(stake);
            model.marks.push_back(std::move(mark));
            continue;
        }
        RoutePlanStake out;
        out.station = stake.station;
        // 整桩号 count by their chainage, so that thinning keeps the round
        // ones; 整桩距 by their order.
        long long index = 0;
        out.regular = stake.kind == route::StakeKind::Regular;
        // At interval 20, chainage 1240 counts as 62, while stakes at 5, 25 and 45 count as 0, 1
        // and 2.
        out.intervalIndex = onWholeInterval(stake.chainage.value, model.stakeInterval, index) ? index : regularCount;
        if (out.regular) ++regularCount;
        out.text = stakeText(stake, out.regular);
        out.centre = ground(stake.point);
        out.azimuth = stake.azimuth;
        const auto pose = route::poseAtStation(alignment, stake.station);
        out.innerSide = turnSide(pose ? pose->curvature : 0);
        for (const route::SideStake& side : stake.sides) {
            out.sides.push_back(ground(side.left));
            out.sides.push_back(ground(side.right));
            extent.add(ground(side.left));
            extent.add(ground(side.right));
        }
        // Filled in step with the stakes, so that a chunk number leads to the right stakes.
        centres.push_back(out.centre);
        model.stakes.push_back(std::move(out));
    }
    // Covers the stakes skipped above too. The frame uses this reach to find stakes whose centre
    // is off view and to place labels.
    for (const route::RouteStake& stake : stakes) {
        for (const route::SideStake& side : stake.sides) {
            model.sideReach = std::max({model.sideReach, std::hypot(side.left.x - stake.point.x, side.left.y - stake.point.y),
                                        std::hypot(side.right.x - stake.point.x, side.right.y - stake.point.y)});
        }
    }
    model.stakeChunks = chunkBounds(centres);
    // Equations were appended after the key points; sorting restores road order, which the frame's
    // marker spacing relies on. Marks at equal stations keep key points first.
    std::stable_sort(model.marks.begin(), model.marks.end(),
                     [](const RoutePlanMark& a, const RoutePlanMark& b) { return a.station < b.station; });
    model.extent = extent;
    return model;
}

}  // namespace tav::plan
