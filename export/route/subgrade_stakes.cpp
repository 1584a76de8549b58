#include "subgrade_stakes.h"

#include <cmath>
#include <optional>

#include "route_stake_rows.h"

namespace tav::route {

namespace {

// Two named points this close along the road are at one place.
constexpr double kOnePlace = 1e-6;

}  // namespace

void forEachSubgradeStake(const Alignment& alignment, const StationMap& map, const CrossSection& section,
                          const Profile* profile, StakeRequest request,
                          const std::function<void(const SubgradeStake&)>& take)
{
    request.sectionPoints = sectionPoints(section);
    // A row is handed on once the next stake lies elsewhere.
    std::optional<SubgradeStake> pending;
    double pendingStation = 0;
    forEachRouteStake(alignment, map, request, [&](const RouteStake& stake) {
        const std::string note = stakeNote(stake);
        if (pending && std::abs(stake.station - pendingStation) <= kOnePlace) {
            if (!note.empty()) pending->note += (pending->note.empty() ? "" : " ") + note;
            return;
        }
        if (pending) take(*pending);
        pending = SubgradeStake{stake.chainage, stakeSection(profile, section, stake.station), note};
        pendingStation = stake.station;
    });
    if (pending) take(*pending);
}

}  // namespace tav::route
