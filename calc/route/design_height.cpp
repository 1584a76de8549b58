#include "design_height.h"

namespace tav::route {

DesignHeight designHeightAt(const Profile& profile, const CrossSection& section, double station, double offset)
{
    DesignHeight answer;
    const std::optional<double> design = profileHeight(profile, station);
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
    heights.sides.resize(offsets.size());
    if (!design) return heights;
    heights.centre = heightAcross(section, station, *design, 0);
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        heights.sides[i] = {heightAcross(section, station, *design, -offsets[i].left),
                            heightAcross(section, station, *design, offsets[i].right)};
    }
    return heights;
}

}  // namespace tav::route
