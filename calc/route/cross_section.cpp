#include "cross_section.h"

#include <algorithm>
#include <cmath>

namespace tav::route {

namespace {

// A point this close outside the section's edge is on it: a side stake set
// at the 路基边缘 by name lies there up to the rounding of the widths' sum.
constexpr double kOnEdge = 1e-6;

double outerEdge(const SideSection& side) noexcept
{
    return side.medianHalfWidth + side.carriageway + side.shoulder;
}

// How far the outer edge lies below the centre: the carriageway's fall and
// the shoulder's.
double edgeFall(const SideSection& side) noexcept
{
    return side.carriageway * side.crownSlope + side.shoulder * side.shoulderSlope;
}

// How far the centre rises when the carriageway's slopes turn from the
// normal crowns (gi inner, go outer) to si and so, the axis keeping its
// height: the inner edge before widening, the centre line, the outer edge.
double axisRise(RotationAxis axis, double gi, double si, double bi, double go, double so, double bo) noexcept
{
    switch (axis) {
    case RotationAxis::InnerEdge: return (si - gi) * bi;
    case RotationAxis::CentreLine: return 0.0;
    case RotationAxis::OuterEdge: return (so - go) * bo;
    }
    return 0.0;
}

// The slopes and widenings the stations by chainage give at a station,
// linear between two rows and each row's own at its station; nothing
// before the first or beyond the last.
std::optional<SlopeWidthStation> stationValues(const std::vector<SlopeWidthStation>& stations, double station)
{
    if (stations.empty() || station < stations.front().station || station > stations.back().station)
        return std::nullopt;
    const auto upper = std::lower_bound(stations.begin(), stations.end(), station,
                                        [](const SlopeWidthStation& row, double at) { return row.station < at; });
    if (upper->station == station) return *upper;
    const SlopeWidthStation& from = *(upper - 1);
    const SlopeWidthStation& to = *upper;
    const double t = (station - from.station) / (to.station - from.station);
    const auto between = [t](double a, double b) { return a + (b - a) * t; };
    return SlopeWidthStation{station, between(from.leftSlope, to.leftSlope), between(from.rightSlope, to.rightSlope),
                             between(from.leftWidening, to.leftWidening),
                             between(from.rightWidening, to.rightWidening)};
}

// One side as a 路基设计表 row gives it: the carriageway at `slope`, its
// shoulder following as on a curve (a side falling outward less than its
// crown is turning as an outer side does), widened by `widening`.
void setSide(SideSection& side, double slope, double widening) noexcept
{
    side.shoulderSlope = slope < side.crownSlope ? std::min(slope, side.shoulderSlope)
                                                 : std::max(slope, side.shoulderSlope);
    side.crownSlope = slope;
    side.carriageway += widening;
}

// The outer edge's rise against the axis at full superelevation (against
// the inner edge when the axis is the outer edge).
double fullRise(const SideSection& inner, const SideSection& outer, RotationAxis axis, double superelevation) noexcept
{
    const double bo = outer.carriageway;
    if (axis == RotationAxis::CentreLine) return (outer.crownSlope + superelevation) * bo;
    return (outer.crownSlope + superelevation) * bo + (superelevation - inner.crownSlope) * inner.carriageway;
}

// Tilts the carriageway of a curve `progress` of the way from the normal
// crown to full superelevation, and says how far the centre rose.
//
// The outer edge's rise against the axis (against the inner edge when the
// axis is the outer edge) is what grows at one rate: in the first phase the
// outer side turns from its crown to the inner side's crown falling inward,
// a rise of (crown_out + crown_in)·b_out; in the second the single slope s
// steepens to the full 超高, the rise being (crown_out + s)·b_out about the
// centre line and (crown_out + s)·b_out + (s − crown_in)·b_in about an edge.
double tilt(SideSection& inner, SideSection& outer, RotationAxis axis, double superelevation, double progress)
{
    const double bi = inner.carriageway;
    const double bo = outer.carriageway;
    if (bo <= 0 || progress <= 0) return 0.0;
    const double gi = inner.crownSlope;
    const double go = outer.crownSlope;
    const double level = (go + gi) * bo;  // the rise at 单坡: the outer side at the inner crown
    const bool aboutCentre = axis == RotationAxis::CentreLine;
    const double full = fullRise(inner, outer, axis, superelevation);
    const double rise = progress * outerEdgeTravel(inner, outer, axis, superelevation);
    double so = 0;  // the carriageway's slope on each side, positive falling outward
    double si = gi;
    if (rise <= level) {
        so = go - rise / bo;
    } else {
        const double past = full >= level ? rise : 2.0 * level - rise;
        si = aboutCentre ? past / bo - go : (past - go * bo + gi * bi) / (bo + bi);
        so = -si;
    }
    // The outer shoulder slopes as the carriageway once that falls outward
    // less steeply than the shoulder; the inner one keeps its own slope
    // unless the carriageway falls more steeply.
    outer.shoulderSlope = std::min(so, outer.shoulderSlope);
    inner.shoulderSlope = std::max(si, inner.shoulderSlope);
    outer.crownSlope = so;
    inner.crownSlope = si;
    return axisRise(axis, gi, si, bi, go, so, bo);
}

}  // namespace

SectionAtStation sectionAt(const CrossSection& section, double station)
{
    SectionAtStation here{section.left, section.right, 0.0};
    const auto curve = std::find_if(section.curves.begin(), section.curves.end(),
                                    [station](const CurveSuperelevation& c) { return covers(c, station); });
    if (const auto given = stationValues(section.stations, station)) {
        setSide(here.left, given->leftSlope, given->leftWidening);
        setSide(here.right, given->rightSlope, given->rightWidening);
        if (curve == section.curves.end()) return here;
        const bool insideRight = curve->inside == CurveInside::Right;
        const SideSection& inner = insideRight ? section.right : section.left;
        const SideSection& outer = insideRight ? section.left : section.right;
        const double si = insideRight ? given->rightSlope : given->leftSlope;
        const double so = insideRight ? given->leftSlope : given->rightSlope;
        here.centreRise = axisRise(curve->axis, inner.crownSlope, si, inner.carriageway, outer.crownSlope, so,
                                   outer.carriageway);
        return here;
    }
    if (curve == section.curves.end()) return here;
    const bool insideRight = curve->inside == CurveInside::Right;
    SideSection& inner = insideRight ? here.right : here.left;
    SideSection& outer = insideRight ? here.left : here.right;
    here.centreRise = tilt(inner, outer, curve->axis, curve->superelevation, superelevationProgress(*curve, station));
    // The widening comes last: the axis on the inner edge is the edge before it.
    const double widening = wideningAt(*curve, station);
    (widening < 0 ? outer : inner).carriageway += std::abs(widening);
    return here;
}

std::optional<double> outerSideLevelProgress(const CrossSection& section, const CurveSuperelevation& curve)
{
    const bool insideRight = curve.inside == CurveInside::Right;
    const SideSection& inner = insideRight ? section.right : section.left;
    const SideSection& outer = insideRight ? section.left : section.right;
    const double bo = outer.carriageway;
    const double go = outer.crownSlope;
    if (bo <= 0 || go < 0) return std::nullopt;
    const double travel = outerEdgeTravel(inner, outer, curve.axis, curve.superelevation);
    // Level comes in the first phase, where the outer side falls from its
    // crown at the edge's one rate, up to 单坡 at (go + gi)·bo; an inner side
    // rising outward ends that phase before level.
    const double rise = go * bo;
    if (!(travel > 0) || rise > (go + inner.crownSlope) * bo) return std::nullopt;
    return rise / travel;
}

bool hasWidth(const CrossSection& section) noexcept
{
    return outerEdge(section.left) > 0 || outerEdge(section.right) > 0;
}

double centreAboveDesign(const CrossSection& section) noexcept
{
    switch (section.designHeightAt) {
    case DesignHeightAt::CentreLine:
    case DesignHeightAt::MedianEdge: return 0.0;
    case DesignHeightAt::SubgradeEdge: return (edgeFall(section.left) + edgeFall(section.right)) / 2.0;
    }
    return 0.0;
}

double edgeOffset(const SideSection& side, SectionEdge edge) noexcept
{
    switch (edge) {
    case SectionEdge::Carriageway: return side.medianHalfWidth + side.carriageway;
    case SectionEdge::Subgrade: return outerEdge(side);
    }
    return 0.0;
}

double outerEdgeTravel(const SideSection& inner, const SideSection& outer, RotationAxis axis,
                       double superelevation) noexcept
{
    const double level = (outer.crownSlope + inner.crownSlope) * outer.carriageway;
    // A 超高 flatter than the inner crown turns the single slope back toward
    // it: the rise then walks the same way, and both phases share the length
    // by how far each goes.
    return level + std::abs(fullRise(inner, outer, axis, superelevation) - level);
}

std::vector<SectionPoint> sectionPoints(const CrossSection& section)
{
    std::vector<SectionPoint> points;
    for (std::size_t index = 0; index < section.curves.size(); ++index) {
        const CurveSuperelevation& c = section.curves[index];
        if (c.superelevation == 0) continue;
        if (!section.stations.empty() && section.stations.front().station <= c.exitEnd &&
            section.stations.back().station >= c.entryStart)
            continue;  // the rows by chainage decide here
        const bool insideRight = c.inside == CurveInside::Right;
        const SideSection& inner = insideRight ? section.right : section.left;
        const SideSection& outer = insideRight ? section.left : section.right;
        const double travel = outerEdgeTravel(inner, outer, c.axis, c.superelevation);
        if (!(travel > 0)) continue;
        // How far through a transition the outer side is level and where it
        // reaches the inner crown: its rise over the whole travel.
        const double level = outer.crownSlope * outer.carriageway / travel;
        const double single = (outer.crownSlope + inner.crownSlope) * outer.carriageway / travel;
        const auto add = [&](SectionPointKind kind, double station) {
            points.push_back({kind, station, static_cast<int>(index)});
        };
        const auto inner_ = [](double fraction) { return fraction > 0 && fraction < 1; };
        const double entry = c.entryEnd - c.entryStart;
        const double exit = c.exitEnd - c.exitStart;
        add(SectionPointKind::Start, c.entryStart);
        if (entry > 0 && inner_(level)) add(SectionPointKind::TwoWay, c.entryStart + level * entry);
        if (entry > 0 && inner_(single)) add(SectionPointKind::OneWay, c.entryStart + single * entry);
        add(SectionPointKind::Full, c.entryEnd);
        add(SectionPointKind::FullEnd, c.exitStart);
        if (exit > 0 && inner_(single)) add(SectionPointKind::OneWayOut, c.exitEnd - single * exit);
        if (exit > 0 && inner_(level)) add(SectionPointKind::TwoWayOut, c.exitEnd - level * exit);
        add(SectionPointKind::End, c.exitEnd);
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const SectionPoint& a, const SectionPoint& b) { return a.station < b.station; });
    return points;
}

std::optional<double> heightAcross(const CrossSection& section, double station, double designHeight, double offset)
{
    const SectionAtStation here = sectionAt(section, station);
    const double centre = designHeight + centreAboveDesign(section) + here.centreRise;
    if (offset == 0) return centre;
    const SideSection& side = offset < 0 ? here.left : here.right;
    const double away = std::abs(offset);
    if (away > outerEdge(side) + kOnEdge) return std::nullopt;
    // Level across the median, then the carriageway's crown, then the
    // shoulder's slope, each falling outward from where the last ended.
    double across = away - side.medianHalfWidth;
    if (across <= 0) return centre;
    if (across <= side.carriageway) return centre - across * side.crownSlope;
    across -= side.carriageway;
    return centre - side.carriageway * side.crownSlope - std::min(across, side.shoulder) * side.shoulderSlope;
}

}  // namespace tav::route
