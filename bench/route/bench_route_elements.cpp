// The road by its elements on the 500-JD road of about 300 km, printed as its
// 线元表 (2,001 elements: each curve's spiral, arc and spiral and the
// straights between, every row with its own start):
//
//   bench_route_elements --benchmark_counters_tabular=true
//
// BM_ReadAndComputeElementTable reads the sheet's CSV, places every element
// by its row's own start and checks each start, azimuth and 起点桩号 against
// the end of the element before; BM_ElementSheetCsv prints any road's sheet;
// BM_ElementRoadStakesEveryMetre is the stake table of the element road at
// 1 m. Each figure is checked before it is reported (2,001 elements, no
// problem at all, one stake a metre), or the program aborts.

#include <benchmark/benchmark.h>

#include <string>

#include "element_route.h"
#include "element_sheet.h"
#include "five_hundred_jds.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "refuse.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route::bench {

namespace {

constexpr std::size_t kElements = 2001;

struct Road {
    Alignment jdRoad;
    StationMap map;
    std::string sheet;  // the 线元表 as CSV
};

const Road& road()
{
    static const Road built = [] {
        Road r;
        const JdRoute route = computeJdRoute(fiveHundredJds(17, true));
        if (hasErrors(route.problems)) refuse("the bench road has errors");
        r.jdRoad = route.alignment;
        if (r.jdRoad.elements.size() != kElements) refuse("not 2,001 elements");
        r.map = stationMap(r.jdRoad);
        r.sheet = elementSheetCsv(r.jdRoad, r.map);
        return r;
    }();
    return built;
}

ElementRoute readAndCompute(const std::string& sheet)
{
    const JdTableReading reading = readJdTableText(sheet, "bench");
    if (!reading.problems.empty() || !reading.elementTable) refuse("the sheet read with problems");
    return computeElementRoute(*reading.elementTable);
}

void checkRoute(const ElementRoute& route)
{
    if (!route.problems.empty()) refuse("the element road has problems");
    if (route.alignment.elements.size() != kElements) refuse("not 2,001 elements placed");
}

void BM_ReadAndComputeElementTable(benchmark::State& state)
{
    const Road& r = road();
    for (auto _ : state) {
        ElementRoute route = readAndCompute(r.sheet);
        benchmark::DoNotOptimize(route);
        checkRoute(route);
    }
    state.counters["elements"] = static_cast<double>(kElements);
    state.counters["bytes"] = static_cast<double>(r.sheet.size());
}
BENCHMARK(BM_ReadAndComputeElementTable)->Unit(benchmark::kMillisecond);

void BM_ElementSheetCsv(benchmark::State& state)
{
    const Road& r = road();
    for (auto _ : state) {
        std::string sheet = elementSheetCsv(r.jdRoad, r.map);
        benchmark::DoNotOptimize(sheet);
        if (sheet.size() != r.sheet.size()) refuse("another sheet");
    }
}
BENCHMARK(BM_ElementSheetCsv)->Unit(benchmark::kMillisecond);

void BM_ElementRoadStakesEveryMetre(benchmark::State& state)
{
    const ElementRoute route = readAndCompute(road().sheet);
    checkRoute(route);
    const StationMap map = stationMap(route.alignment);
    StakeRequest request;
    request.interval = 1;
    const double length = endStation(route.alignment) - startStation(route.alignment);
    std::size_t stakes = 0;
    for (auto _ : state) {
        const std::vector<RouteStake> table = routeStakes(route.alignment, map, request);
        benchmark::DoNotOptimize(table.data());
        stakes = table.size();
        if (static_cast<double>(stakes) < length) refuse("fewer than one stake a metre");
    }
    state.counters["stakes"] = static_cast<double>(stakes);
}
BENCHMARK(BM_ElementRoadStakesEveryMetre)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tav::route::bench

BENCHMARK_MAIN();
