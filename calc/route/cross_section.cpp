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
    const double full = aboutCentre ? (go + superelevation) * bo
                                    : (go + superelevation) * bo + (superelevation - gi) * bi;
    // A 超高 flatter than the inner crown turns the single slope back toward
    // it: the rise then walks the same way, and both phases share the length
    // by how far each goes.
    const double travel = level + std::abs(full - level);
    const double rise = progress * travel;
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
    switch (axis) {
    case RotationAxis::InnerEdge: return (si - gi) * bi;
    case RotationAxis::CentreLine: return 0.0;
    case RotationAxis::OuterEdge: return (so - go) * bo;
    }
    return 0.0;
}

}  // namespace

SectionAtStation sectionAt(const CrossSection& section, double station)
{
    SectionAtStation here{section.left, section.right, 0.0};
    const auto curve = std::find_if(section.curves.begin(), section.curves.end(),
                                    [station](const CurveSuperelevation& c) { return covers(c, station); });
    if (curve == section.curves.end()) return here;
    const bool insideRight = curve->inside == CurveInside::Right;
    SideSection& inner = insideRight ? here.right : here.left;
    SideSection& outer = insideRight ? here.left : here.right;
    here.centreRise = tilt(inner, outer, curve->axis, curve->superelevation, superelevationProgress(*curve, station));
    // The widening comes last: the axis on the inner edge is the edge before it.
    inner.carriageway += wideningAt(*curve, station);
    return here;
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
