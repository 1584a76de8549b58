#pragma once

// The design height of any point of the road: the profile's height at its
// continuous station, taken where the cross-section says the profile lies
// (设计高程位置), carried across the section to its offset. What the stake
// table, 正算 and the 填挖 of measured points all ask.

#include <optional>
#include <vector>

#include "cross_section.h"
#include "profile.h"
#include "route_stakes.h"

namespace tav::route {

// Why a point has no design height.
enum class NoDesignHeight {
    OutsideProfile,  // before the profile's first PVI or beyond its last
    BeyondSection,   // farther off the centre line than the section's outer edge (or no section)
};

struct DesignHeight {
    std::optional<double> height;
    std::optional<NoDesignHeight> why;  // set when height is not
};

[[nodiscard]] DesignHeight designHeightAt(const Profile& profile, const CrossSection& section, double station,
                                          double offset);

// The design heights of one stake: its centre's, and each side-stake pair's
// (nothing beyond the section's edge, or without a section).
struct StakeHeights {
    std::optional<double> centre;
    std::vector<std::pair<std::optional<double>, std::optional<double>>> sides;  // (left, right) per pair
};

[[nodiscard]] StakeHeights stakeHeights(const Profile& profile, const CrossSection& section, double station,
                                        const std::vector<SideOffsets>& offsets);

// The section at one stake as the 路基设计表 gives it: the profile's
// design height and the centre's, each side's width from the centre line
// to its 路基边缘 (widened), its carriageway slope (fraction, positive
// falling outward; superelevated on curves), its 路基边缘's height and its
// widening. Heights are empty outside the profile or without one.
struct StakeSection {
    std::optional<double> designHeight, centreHeight;
    double leftWidth = 0, rightWidth = 0;
    double leftSlope = 0, rightSlope = 0;
    std::optional<double> leftEdgeHeight, rightEdgeHeight;
    double leftWidening = 0, rightWidening = 0;
};

[[nodiscard]] StakeSection stakeSection(const Profile* profile, const CrossSection& section, double station);

// 填挖 of a measured point: the design height less the measured one,
// positive a fill (填), negative a cut (挖).
[[nodiscard]] constexpr double fillOrCut(double designHeight, double measuredHeight) noexcept
{
    return designHeight - measuredHeight;
}

}  // namespace tav::route
