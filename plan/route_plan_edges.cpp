/*
 * Samples the offset line on one side of an element into polylines as fine as the scale needs. The
 * element is split at its widening transitions and each part is handled recursively: out of view
 * it is dropped, short enough it is sampled, otherwise it is halved. Parts must be visited in
 * order of distance, because a run continues only when the next part starts exactly where the last
 * one ended; a dropped part closes it.
 */
#include "route_plan_edges.h"

#include <algorithm>
#include <cmath>

#include "element_geometry.h"

namespace tav::plan {

namespace {

// Pieces of at most this many samples are sampled whole; longer ones are
// halved first, so that only the halves the view crosses are sampled.
constexpr double kSamplesPerPiece = 32;
constexpr double kShortestPiece = 1e-3;

struct EdgeSampler {
    const route::Element& element;
    const RoutePlanSection& section;
    int side;
    const GroundBounds& shown;
    double pixelsPerMetre;
    double tolerance;
    std::vector<std::vector<Point>> runs;
    std::vector<Point> current;
    // Distance along the element at the last sample of the current run; -1 matches no start, since
    // distances begin at 0.
    double currentEnd = -1;

    [[nodiscard]] Point centre(double s) const
    {
        const route::PlanPoint p = route::poseAlong(element, s).point;
        return {p.x, p.y};
    }
    [[nodiscard]] Point edge(double s) const
    {
        const double offset = subgradeEdgeOffset(section.section, side, element.startStation + s);
        const route::PlanPoint p = route::offsetPoint(route::poseAlong(element, s), side * offset);
        return {p.x, p.y};
    }

    // The spacing the offset line needs between s0 and s1: the centre
    // line's curvature grown by the edge's distance on the inside, and the
    // bend a parabolic widening adds within its transition (the offset's
    // second derivative b·(24k − 36k²)/L² is at most 12b/L²); a linear one
    // bends nowhere between the samples at its ends.
    [[nodiscard]] double spacing(double s0, double s1) const
    {
        const double k = std::max(std::abs(element.startCurvature), std::abs(element.endCurvature));
        const double inward = k * section.reach;
        // At curvature 0.01 and reach 12.5 the inside edge has 0.01 / 0.875, about 0.0114. From
        // 0.9 on the value is held at 10k, which meets the formula there and avoids dividing by
        // zero or a negative number.
        double curvature = inward < 0.9 ? k / (1 - inward) : 10 * k;
        const double a = element.startStation + s0;
        const double b = element.startStation + s1;
        double bend = 0;
        for (const route::CurveSuperelevation& curve : section.section.curves) {
            if (!(curve.widening > 0) || curve.law != route::WideningLaw::Parabolic) continue;
            for (const auto& [from, to] : {std::pair{curve.wideningEntryStart, curve.wideningEntryEnd},
                                           {curve.wideningExitStart, curve.wideningExitEnd}}) {
                const double length = to - from;
                // A widening of 0.8 over 40 m adds 12 · 0.8 / 1600 = 0.006; a transition that only
                // touches the piece at an end adds nothing.
                if (length > 0 && b > from && a < to) bend = std::max(bend, 12 * curve.widening / (length * length));
            }
        }
        curvature += bend;
        return sampleSpacing(curvature, pixelsPerMetre, tolerance);
    }

    void closeRun()
    {
        if (current.size() >= 2) runs.push_back(std::move(current));
        current.clear();
        currentEnd = -1;
    }

    void appendPiece(double s0, double s1, double step)
    {
        const auto steps = static_cast<long long>(std::max(1.0, std::ceil((s1 - s0) / step)));
        // The exact comparison works because neighbouring pieces are handed the same double as end
        // and start; the point they share is then not added twice.
        if (current.empty() || currentEnd != s0) {
            closeRun();
            current.push_back(edge(s0));
        }
        for (long long i = 1; i < steps; ++i)
            current.push_back(edge(s0 + (s1 - s0) * static_cast<double>(i) / static_cast<double>(steps)));
        current.push_back(edge(s1));
        currentEnd = s1;
    }

    void visit(double s0, Point a, double s1, Point b)
    {
        GroundBounds bounds = pieceBounds(a, b, s1 - s0);
        bounds.minX -= section.reach;
        bounds.minY -= section.reach;
        bounds.maxX += section.reach;
        bounds.maxY += section.reach;
        if (!bounds.intersects(shown)) {
            closeRun();
            return;
        }
        const double step = spacing(s0, s1);
        // With a 5 m step, 400 m needs 80 steps and is halved, as is 200 m with 40; 100 m with 20
        // is sampled. The step is found anew for each half, which may lie clear of a transition.
        if ((s1 - s0) / step <= kSamplesPerPiece || s1 - s0 <= kShortestPiece) {
            appendPiece(s0, s1, step);
            return;
        }
        const double middle = (s0 + s1) / 2;
        const Point m = centre(middle);
        visit(s0, a, middle, m);
        visit(middle, m, s1, b);
    }
};

}  // namespace

std::optional<RoutePlanSection> routePlanSection(const route::CrossSection& section)
{
    if (!route::hasWidth(section)) return std::nullopt;
    double widening = 0;
    for (const route::CurveSuperelevation& curve : section.curves) widening = std::max(widening, curve.widening);
    const double widest = std::max(route::edgeOffset(section.left, route::SectionEdge::Subgrade),
                                   route::edgeOffset(section.right, route::SectionEdge::Subgrade));
    // Sides and curves are not matched up: the widest side plus the largest widening serves as one
    // upper limit for both. Sides of 6 and 7.5 with widenings up to 0.8 give 8.3.
    return RoutePlanSection{section, widest + widening};
}

double subgradeEdgeOffset(const route::CrossSection& section, int side, double station)
{
    const route::SectionAtStation here = route::sectionAt(section, station);
    return route::edgeOffset(side < 0 ? here.left : here.right, route::SectionEdge::Subgrade);
}

std::vector<std::vector<Point>> sampleSubgradeEdge(const route::Element& element, const RoutePlanSection& section,
                                                   int side, const GroundBounds& shown, double pixelsPerMetre,
                                                   double tolerancePixels)
{
    if (!(element.length > 0)) return {};
    // The element split where a widening transition starts or ends on it,
    // each part visited in turn so that the line runs on across the split.
    std::vector<double> splits{0.0, element.length};
    for (const route::CurveSuperelevation& curve : section.section.curves) {
        if (!(curve.widening > 0)) continue;
        for (const double station : {curve.wideningEntryStart, curve.wideningEntryEnd, curve.wideningExitStart,
                                     curve.wideningExitEnd}) {
            const double s = station - element.startStation;
            if (s > 0 && s < element.length) splits.push_back(s);
        }
    }
    std::sort(splits.begin(), splits.end());
    // Equal stations, such as an exit that starts where the entry ends, would otherwise give a
    // piece of no length.
    splits.erase(std::unique(splits.begin(), splits.end()), splits.end());
    EdgeSampler sampler{element, section, side, shown, pixelsPerMetre, tolerancePixels, {}, {}, -1};
    Point a = sampler.centre(0);
    for (std::size_t i = 0; i + 1 < splits.size(); ++i) {
        const Point b = sampler.centre(splits[i + 1]);
        sampler.visit(splits[i], a, splits[i + 1], b);
        a = b;
    }
    sampler.closeRun();
    // The move is explicit because a member of a local object would otherwise be copied on return.
    return std::move(sampler.runs);
}

}  // namespace tav::plan
