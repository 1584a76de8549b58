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

}  // namespace

SectionAtStation sectionAt(const CrossSection& section, double /*station*/)
{
    return SectionAtStation{section.left, section.right};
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
    const double centre = designHeight + centreAboveDesign(section);
    if (offset == 0) return centre;
    const SectionAtStation here = sectionAt(section, station);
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
