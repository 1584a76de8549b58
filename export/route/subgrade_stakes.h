#pragma once

// The stakes of the 路基设计表 (report/route/subgrade_table.h), one at a
// time: the stake table's stakes (every interval, the main points, the
// superelevation's critical stations and any extra chainages), each with
// its section, named points at one place made one row naming both (ZH
// 超高起点). What route sections writes and the route window shows.

#include <functional>

#include "cross_section.h"
#include "profile.h"
#include "route_stakes.h"
#include "subgrade_table.h"

namespace tav::route {

// `request` as for the stake table; its critical stations are the
// section's, whatever it held. `profile` null: no heights.
void forEachSubgradeStake(const Alignment& alignment, const StationMap& map, const CrossSection& section,
                          const Profile* profile, StakeRequest request,
                          const std::function<void(const SubgradeStake&)>& take);

}  // namespace tav::route
