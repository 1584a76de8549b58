/*
 * Turns a station and offset into design heights by taking the profile's height at the station and
 * passing it to heightAcross, which applies the section as tilted and widened there. An empty
 * result from either step stays an empty height.
 */
#include "design_height.h"

namespace tav::route {

DesignHeight designHeightAt(const Profile& profile, const CrossSection& section, double station, double offset)
{
    DesignHeight answer;
    const std::optional<double> design = profileHeight(profile, station);
    // Tested first, so a point off both profile and section reports OutsideProfile.
    if (!design) {
        answer.why = NoDesignHeight::OutsideProfile;
        return answer;
    }
    answer.height = heightAcross(section, station, *design, offset);
    if (!answer.height) answer.why = NoDesignHeight::BeyondSection;
    return answer;
}

StakeHeights stakeHeights(const Profile& profile, const CrossSection& section, double station,
                          const std::vector<SideOffsets>& offsets)
{
    StakeHeights heights;
    const std::optional<double> design = profileHeight(profile, station);
    // Sized before the early return, so pairs match offsets by index even outside the profile.
    heights.sides.resize(offsets.size());
    if (!design) return heights;
    heights.centre = heightAcross(section, station, *design, 0);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // heightAcross takes left as negative: a left distance of 3.5 is asked as -3.5.
        heights.sides[i] = {heightAcross(section, station, *design, -offsets[i].left),
                            heightAcross(section, station, *design, offsets[i].right)};
    }
    return heights;
}

StakeSection stakeSection(const Profile* profile, const CrossSection& section, double station)
{
    StakeSection out;
    const SectionAtStation here = sectionAt(section, station);
    out.leftWidth = edgeOffset(here.left, SectionEdge::Subgrade);
    out.rightWidth = edgeOffset(here.right, SectionEdge::Subgrade);
    out.leftSlope = here.left.crownSlope;
    out.rightSlope = here.right.crownSlope;
    // Widened less normal width: 4.1 against 3.5 gives 0.6.
    out.leftWidening = here.left.carriageway - section.left.carriageway;
    out.rightWidening = here.right.carriageway - section.right.carriageway;
    if (profile == nullptr) return out;
    out.designHeight = profileHeight(*profile, station);
    if (!out.designHeight) return out;
    out.centreHeight = heightAcross(section, station, *out.designHeight, 0);
    // heightAcross derives the same widened section, so this offset falls on its edge, not beyond.
    out.leftEdgeHeight = heightAcross(section, station, *out.designHeight, -out.leftWidth);
    out.rightEdgeHeight = heightAcross(section, station, *out.designHeight, out.rightWidth);
    return out;
}

}  // namespace tav::route
