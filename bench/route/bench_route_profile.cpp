// The road's heights measured on the 500-JD road of about 300 km:
// BM_StakeCsvWithHeightsEveryMetre sets out the stake table at 1 m with side
// stakes at the 路基边缘 of a 二级公路 section, gives every stake its design
// height and both side heights from a profile of 500 PVIs, and writes the
// CSV row by row as `route stakes` does; BM_ProfileHeight asks the profile
// for the height at 300,000 stations in road order. Run by hand:
//
//   build/ci/bench/route/bench_route_profile

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "design_height.h"
#include "five_hundred_jds.h"
#include "jd_route.h"
#include "point_table_text.h"
#include "profile.h"
#include "route_stake_rows.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route::bench {

namespace {

[[noreturn]] void refuse(const char* what)
{
    std::fprintf(stderr, "bench_route_profile: %s\n", what);
    std::exit(1);
}

struct Road {
    JdRoute route;
    StationMap map;
    Profile profile;
    CrossSection section;
};

// A PVI every 600 m or so, grades within ±3 %, each curve of R 3,000 to
// 5,000 m (its tangents at most 150 m, so no two meet), from a fixed seed.
ProfileTable profileAlong(double start, double end)
{
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> grade(-0.03, 0.03);
    std::uniform_real_distribution<double> radius(3000, 5000);
    ProfileTable table;
    const int count = 500;
    const double step = (end - start) / (count - 1);
    double height = 500;
    for (int i = 0; i < count; ++i) {
        ProfileRow row;
        row.sourceRow = i + 2;
        row.name = "SJD" + std::to_string(i);
        row.chainage = Chainage{start + step * i, 1};
        row.continuous = true;
        row.height = height;
        if (i > 0 && i + 1 < count) row.radius = radius(random);
        table.rows.push_back(row);
        height += grade(random) * step;
    }
    return table;
}

const Road& road()
{
    static const Road built = [] {
        Road r;
        r.route = computeJdRoute(fiveHundredJds(500, false));
        if (hasErrors(r.route.problems)) refuse("the bench road has errors");
        r.map = stationMap(r.route.alignment);
        ProfileComputation computed =
            computeProfile(profileAlong(startStation(r.route.alignment), endStation(r.route.alignment)), r.map);
        if (hasErrors(computed.problems)) refuse("the bench profile has errors");
        r.profile = std::move(computed.profile);
        r.section.designHeightAt = DesignHeightAt::SubgradeEdge;
        r.section.left = SideSection{0, 3.5, 0.02, 0.75, 0.03};
        r.section.right = r.section.left;
        return r;
    }();
    return built;
}

void BM_StakeCsvWithHeightsEveryMetre(benchmark::State& state)
{
    const Road& r = road();
    StakeRequest request;
    request.interval = 1;
    request.offsets = {SideOffsets{4.25, 4.25}};
    std::size_t stakes = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string csv;
        RouteStakeRowMaker maker(false);
        PointTableLines lines(true, ".", true);
        lines.appendHeading(csv);
        NamedPointRow row;
        stakes = 0;
        forEachRouteStake(r.route.alignment, r.map, request, [&](const RouteStake& stake) {
            maker.make(stake, row);
            StakeHeights at = stakeHeights(r.profile, r.section, stake.station, request.offsets);
            if (!at.centre || !at.sides.front().first || !at.sides.front().second) refuse("a stake without heights");
            row.heights = PointHeights{at.centre, std::move(at.sides)};
            lines.appendRow(csv, row);
            ++stakes;
        });
        bytes = csv.size();
        benchmark::DoNotOptimize(csv);
    }
    if (stakes < 290000) refuse("fewer stakes than metres");
    state.counters["stakes"] = static_cast<double>(stakes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_StakeCsvWithHeightsEveryMetre)->Unit(benchmark::kMillisecond);

void BM_ProfileHeight(benchmark::State& state)
{
    const Road& r = road();
    const double start = startStation(r.route.alignment);
    const double end = endStation(r.route.alignment);
    const double step = (end - start) / 300000;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 300000; ++i) sum += *profileHeight(r.profile, start + step * i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ProfileHeight)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tav::route::bench

BENCHMARK_MAIN();
