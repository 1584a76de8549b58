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

}  // namespace tav::route
