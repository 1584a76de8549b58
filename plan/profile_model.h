#pragma once

// The profile of a road as a drawing (纵断面图) sees it, built once per
// computed profile: the PVIs with their vertical curves, the ground line,
// the 断链 points, and the stakes of the band below the drawing with their
// displayed chainages, design heights and ground heights. Every view of it
// is drawn from this (profile_frame.h). Toolkit-free.

#include <optional>
#include <string>
#include <vector>

#include "alignment.h"
#include "profile.h"
#include "profile_table.h"
#include "profile_transform.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::plan {

// A stake of the band: its chainage as the stake table writes it and its
// heights (none outside the profile, or beyond the ground line's ends).
struct ProfileBandStake {
    double station = 0;  // continuous
    std::string chainageText;
    std::optional<double> height;
    std::optional<double> ground;
    // How strongly it asks for its column in the band: kilometres first (0),
    // then key points and 断链 (1), then hundreds, fifties, tens ... (2-10).
    int rank = 0;
    bool regular = true;          // on a whole multiple of the interval: thinned by scale
    long long intervalIndex = 0;  // displayed chainage / interval, for the regular ones
};

// A 断链 point: where it is and "断链 K5+100.000=K5+098.400".
struct ProfileEquationMark {
    double station = 0;
    std::string text;
};

struct ProfileViewModel {
    std::string name;
    route::Profile profile;
    std::vector<route::GroundPoint> ground;  // station order
    route::StationMap stationMap;
    std::vector<ProfileEquationMark> equations;
    std::vector<ProfileBandStake> stakes;  // station order, those inside the profile or the ground line
    double stakeInterval = 20;
    ProfileExtent extent;  // the profile, its curves and the ground line
};

// The profile drawn on a road: `stakes` (a stake list of the route at
// `stakeInterval`) fill the band where the profile or the ground line
// covers them.
[[nodiscard]] ProfileViewModel buildProfileViewModel(std::string name, const route::Profile& profile,
                                                     std::vector<route::GroundPoint> ground,
                                                     const route::Alignment& alignment, const route::StationMap& map,
                                                     const std::vector<route::RouteStake>& stakes,
                                                     double stakeInterval);

// The ground line of a profile table: its own (LandXML ProfSurf) where it
// has one, else the 地面高程 written beside the PVIs, at their stations.
[[nodiscard]] std::vector<route::GroundPoint> profileGroundLine(const route::ProfileTable& table,
                                                                const route::Profile& profile);

// The ground line's height at a continuous station, straight between its
// points; nothing before its first point or beyond its last.
[[nodiscard]] std::optional<double> groundHeight(const std::vector<route::GroundPoint>& ground, double station);

}  // namespace tav::plan
