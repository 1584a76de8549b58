/*
 * Gathers a computed profile, its ground line, the route's stakes and its 断链 into one
 * ProfileViewModel. profileGroundLine picks the ground points, which can then be handed to
 * buildProfileViewModel. That function sorts them first, because groundHeight searches by station
 * and is asked once per stake. The helpers above it turn stakes and equations into finished text,
 * so the model holds strings ready to draw.
 */
#include "profile_model.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "chainage_label.h"
#include "chainage_name.h"
#include "plan_frame.h"

namespace tav::plan {

namespace {

int bandRank(const route::RouteStake& stake)
{
    if (stake.kind != route::StakeKind::Regular) {
        // A key point on a whole kilometre is still a kilometre.
        return labelRank(stake.chainage.value) == 0 ? 0 : 1;
    }
    return labelRank(stake.chainage.value) + 1;
}

// "K5+020" for a stake on a whole metre, "K5+017.403" off it, with the
// occurrence where a 长链 repeats it: "K5+020(2)".
std::string bandChainageText(const route::RouteStake& stake)
{
    const double value = stake.chainage.value;
    // Half of the last decimal printed otherwise: 5020.0004 counts as whole and gives K5+020,
    // while 5017.403 keeps its three decimals.
    const bool whole = std::abs(value - std::round(value)) < 5e-4;
    std::string text = chainageLabel(value, whole ? 0 : 3);
    if (stake.chainage.occurrence > 1) {
        text += '(';
        std::array<char, 16> digits{};
        // to_chars writes no terminating null, so the end of the digits has to come from
        // written.ptr.
        const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), stake.chainage.occurrence);
        text.append(digits.data(), written.ptr);
        text += ')';
    }
    return text;
}

std::string equationText(const route::StationEquation& equation)
{
    std::string text = "断链 ";
    route::appendChainageName(text, {equation.back, 1});
    text += '=';
    route::appendChainageName(text, {equation.ahead, 1});
    return text;
}

}  // namespace

std::vector<route::GroundPoint> profileGroundLine(const route::ProfileTable& table, const route::Profile& profile)
{
    if (!table.ground.empty()) return table.ground;
    std::vector<route::GroundPoint> ground;
    for (const route::ProfilePvi& pvi : profile.pvis) {
        const auto row = static_cast<std::size_t>(pvi.row);
        // The station comes from the computed profile, the height from the table row the PVI
        // points back to. A row without a ground height adds no point, so the line runs straight
        // past it.
        if (row < table.rows.size() && table.rows[row].ground) ground.push_back({pvi.station, *table.rows[row].ground});
    }
    return ground;
}

// Needs `ground` in station order. With points 100 m at height 50 and 120 m at height 54, station
// 105 gives 50 + 4 * 5 / 20 = 51.
std::optional<double> groundHeight(const std::vector<route::GroundPoint>& ground, double station)
{
    if (ground.empty() || station < ground.front().station || station > ground.back().station) return std::nullopt;
    // Finds the first point strictly beyond the station. The range test above rules out begin(),
    // so std::prev is valid; of several points at one station the last counts.
    const auto after = std::upper_bound(ground.begin(), ground.end(), station,
                                        [](double s, const route::GroundPoint& p) { return s < p.station; });
    // A station exactly on the last point has nothing beyond it, and end() must not be read.
    if (after == ground.end()) return ground.back().height;
    const auto before = std::prev(after);
    const double span = after->station - before->station;
    if (!(span > 0)) return before->height;
    return before->height + (after->height - before->height) * (station - before->station) / span;
}

ProfileViewModel buildProfileViewModel(std::string name, const route::Profile& profile,
                                       std::vector<route::GroundPoint> ground, const route::Alignment& alignment,
                                       const route::StationMap& map, const std::vector<route::RouteStake>& stakes,
                                       double stakeInterval)
{
    ProfileViewModel model;
    model.name = std::move(name);
    model.profile = profile;
    // Stable, so points sharing a station keep their given order, which decides the height
    // groundHeight returns there.
    std::stable_sort(ground.begin(), ground.end(),
                     [](const route::GroundPoint& a, const route::GroundPoint& b) { return a.station < b.station; });
    model.ground = std::move(ground);
    model.stationMap = map;
    // Also keeps the division for intervalIndex below away from zero.
    model.stakeInterval = stakeInterval > 0 ? stakeInterval : 20;

    for (const route::ProfilePvi& pvi : profile.pvis) {
        model.extent.add(pvi.station, pvi.height);
        if (pvi.curve.extremeStation) model.extent.add(*pvi.curve.extremeStation, pvi.curve.extremeHeight);
    }
    for (const route::GroundPoint& point : model.ground) model.extent.add(point.station, point.height);

    for (const route::ChainageStretch& stretch : map.stretches) {
        // A stretch whose index names no equation, negative or past the end, gets no mark.
        if (stretch.equation < 0 || static_cast<std::size_t>(stretch.equation) >= alignment.equations.size()) continue;
        model.equations.push_back(
            {stretch.startStation, equationText(alignment.equations[static_cast<std::size_t>(stretch.equation)])});
    }

    model.stakes.reserve(stakes.size());
    for (const route::RouteStake& stake : stakes) {
        ProfileBandStake band;
        band.station = stake.station;
        band.height = route::profileHeight(profile, stake.station);
        band.ground = groundHeight(model.ground, stake.station);
        // One of the two heights is enough to keep a stake, as the ground line may reach further
        // than the profile.
        if (!band.height && !band.ground) continue;
        band.chainageText = bandChainageText(stake);
        band.rank = bandRank(stake);
        band.regular = stake.kind == route::StakeKind::Regular;
        // Rounded, not cut off, so 5019.9999999 / 20 still gives 251. A key point gets the nearest
        // index too (5017.403 gives 251), so the number means a true multiple only where `regular`
        // is set.
        band.intervalIndex = std::llround(stake.chainage.value / model.stakeInterval);
        model.stakes.push_back(std::move(band));
    }
    return model;
}

}  // namespace tav::plan
