// 反算, 正算 and the stake table on a 500-JD road of about 300 km with three
// 断链, computed from its JD table:
//
//   bench_route_queries --benchmark_counters_tabular=true
//
// BM_ReverseLocate answers 100,000 points within 50 m of the road each
// iteration (the time shown is for all of them); BM_RouteStakesEveryMetre
// sets out the whole road at 1 m with one pair of side stakes. Each figure
// is checked before it is reported: the road must be as long as said, every
// point must come back to its own chainage, and the table must have a stake
// for every metre, or the program aborts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "five_hundred_jds.h"
#include "jd_route.h"
#include "refuse.h"
#include "route_queries.h"
#include "route_stakes.h"
#include "stationing.h"
#include "switchback_jds.h"

namespace tav::route::bench {

namespace {

struct BenchRoad {
    Alignment alignment;
    StationMap map;
};

// The road with a 长链, a 短链 and another 长链 in the middle of three of its
// straights.
const BenchRoad& benchRoad()
{
    static const BenchRoad road = [] {
        const JdRoute route = computeJdRoute(fiveHundredJds(500, false));
        if (hasErrors(route.problems) || route.alignment.elements.empty()) {
            for (const RouteProblem& problem : route.problems) {
                const std::string line = problemText(problem) + "\n";
                std::fputs(line.c_str(), stderr);
            }
            refuse("the bench road did not compute");
        }
        BenchRoad r{route.alignment, {}};
        const double shifts[] = {-25.3, 17.7, -8.25};
        const int after[] = {100, 250, 400};
        double shift = 0;
        for (int i = 0; i < 3; ++i) {
            const JdCurve& here = route.curves[static_cast<std::size_t>(after[i])];
            const JdCurve& next = route.curves[static_cast<std::size_t>(after[i]) + 1];
            const double middle = 0.5 * (here.KHZ + next.KZH);
            const double back = middle + shift;
            r.alignment.equations.push_back({back, back + shifts[i], "", 0});
            shift += shifts[i];
        }
        if (!checkEquations(r.alignment).empty()) refuse("the bench road's equations are not clean");
        r.map = stationMap(r.alignment);
        const double length = endStation(r.alignment) - startStation(r.alignment);
        if (length < 290000 || length > 400000) refuse("the bench road is not about 300 km");
        return r;
    }();
    return road;
}

struct Probe {
    PlanPoint point;
    double station;
    double offset;
};

std::vector<Probe> probesWithinFiftyMetres(const Alignment& alignment, int count)
{
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> station(startStation(alignment), endStation(alignment));
    std::uniform_real_distribution<double> offset(-50, 50);
    std::vector<Probe> probes;
    probes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double s = station(random);
        const double o = offset(random);
        probes.push_back({pointAtStation(alignment, s, o)->point, s, o});
    }
    return probes;
}

void BM_ReverseIndexBuild(benchmark::State& state)
{
    const BenchRoad& road = benchRoad();
    for (auto _ : state) {
        ReverseIndex index(road.alignment);
        benchmark::DoNotOptimize(index);
    }
    state.counters["elements"] = static_cast<double>(road.alignment.elements.size());
}
BENCHMARK(BM_ReverseIndexBuild)->Unit(benchmark::kMillisecond);

void BM_ReverseLocate(benchmark::State& state)
{
    const BenchRoad& road = benchRoad();
    const ReverseIndex index(road.alignment);
    const std::vector<Probe> probes = probesWithinFiftyMetres(road.alignment, 100000);
    for (const Probe& probe : probes) {
        const ReverseResult found = index.locate(probe.point);
        if (found.where != ReverseResult::Where::OnRoute || std::abs(found.station - probe.station) > 1e-4 ||
            std::abs(found.offset - probe.offset) > 1e-4)
            refuse("a bench point did not come back to its chainage and offset");
    }
    for (auto _ : state) {
        for (const Probe& probe : probes) benchmark::DoNotOptimize(index.locate(probe.point));
    }
    state.counters["points"] = static_cast<double>(probes.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(probes.size()));
}
BENCHMARK(BM_ReverseLocate)->Unit(benchmark::kMillisecond);

// The switchback of 5,000 JDs, each leg back beside the one before.
const Alignment& switchbackRoad()
{
    static const Alignment road = [] {
        const JdRoute route = computeJdRoute(switchbackJds(5000, 24));
        if (hasErrors(route.problems) || route.alignment.elements.empty()) {
            for (const RouteProblem& problem : route.problems) {
                const std::string line = problemText(problem) + "\n";
                std::fputs(line.c_str(), stderr);
            }
            refuse("the switchback did not compute");
        }
        return route.alignment;
    }();
    return road;
}

// The same count of points within 50 m of the switchback: many of them have
// a foot on the neighbouring leg too, within the offset limit.
void BM_ReverseLocateSwitchback(benchmark::State& state)
{
    const Alignment& road = switchbackRoad();
    const ReverseIndex index(road);
    const std::vector<Probe> probes = probesWithinFiftyMetres(road, 100000);
    int secondFeet = 0;
    for (const Probe& probe : probes) {
        const ReverseResult found = index.locate(probe.point);
        // A point beside a hairpin may lie nearer the neighbouring leg than
        // its own: it must then come back to a foot at least as near.
        if (found.where != ReverseResult::Where::OnRoute || std::abs(found.offset) > std::abs(probe.offset) + 1e-4)
            refuse("a switchback point found no foot as near as its own");
        secondFeet += found.anotherFoot ? 1 : 0;
    }
    if (secondFeet < 10000) refuse("the switchback's points do not see the neighbouring legs");
    for (auto _ : state) {
        for (const Probe& probe : probes) benchmark::DoNotOptimize(index.locate(probe.point));
    }
    state.counters["points"] = static_cast<double>(probes.size());
    state.counters["elements"] = static_cast<double>(road.elements.size());
    state.counters["secondFeet"] = secondFeet;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(probes.size()));
}
BENCHMARK(BM_ReverseLocateSwitchback)->Unit(benchmark::kMillisecond);

void BM_PointAtStation(benchmark::State& state)
{
    const BenchRoad& road = benchRoad();
    const std::vector<Probe> probes = probesWithinFiftyMetres(road.alignment, 100000);
    for (auto _ : state) {
        for (const Probe& probe : probes)
            benchmark::DoNotOptimize(pointAtStation(road.alignment, probe.station, probe.offset));
    }
    state.counters["points"] = static_cast<double>(probes.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(probes.size()));
}
BENCHMARK(BM_PointAtStation)->Unit(benchmark::kMillisecond);

void BM_RouteStakesEveryMetre(benchmark::State& state)
{
    const BenchRoad& road = benchRoad();
    StakeRequest request;
    request.interval = 1;
    request.offsets = {{12.5, 12.5}};
    const double length = endStation(road.alignment) - startStation(road.alignment);
    std::size_t stakes = 0;
    for (auto _ : state) {
        const std::vector<RouteStake> table = routeStakes(road.alignment, road.map, request);
        stakes = table.size();
        benchmark::DoNotOptimize(table.data());
    }
    // One stake a metre of displayed chainage, less the 短链's gap, plus the
    // key points and equation points that fall between.
    if (static_cast<double>(stakes) < length - 60 || static_cast<double>(stakes) > length + 3000)
        refuse("the stake table does not have a stake for every metre");
    state.counters["stakes"] = static_cast<double>(stakes);
    state.counters["km"] = length / 1000;
}
BENCHMARK(BM_RouteStakesEveryMetre)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tav::route::bench

BENCHMARK_MAIN();
