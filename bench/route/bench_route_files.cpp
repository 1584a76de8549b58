// The JD table file and the route's tables on a 500-JD road of about 300 km:
//
//   bench_route_files --benchmark_counters_tabular=true
//
// The file read is the road's own 直曲表 as CSV (every check column
// present, as a pasted design table has them), in UTF-8 and in GB18030.
// BM_ReadJdTable* read it into the JD table; BM_ReadAndComputeJdTable reads
// it, computes the route and compares every check cell; BM_CurveTableCsv
// writes the 直曲表; BM_RouteStakeCsvEveryMetre turns the stake table at
// 1 m with side stakes into the CSV point table. Each figure is checked
// before it is reported (rows read, no problem, no check cell differing,
// one row per stake), or the program aborts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <iconv.h>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "curve_table.h"
#include "five_hundred_jds.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "point_table_text.h"
#include "refuse.h"
#include "route_stake_rows.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route::bench {

namespace {

struct Road {
    JdTable table;
    JdRoute route;
    StationMap map;
    std::string utf8;     // the 直曲表 as CSV
    std::string gb18030;  // the same text as a Chinese spreadsheet saves it
};

std::string toGb18030(const std::string& utf8)
{
    const iconv_t converter = iconv_open("GB18030", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) refuse("no GB18030 converter");
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    if (iconv(converter, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1)) refuse("GB18030 failed");
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

const Road& road()
{
    static const Road built = [] {
        Road r;
        r.table = fiveHundredJds(17, true);
        r.route = computeJdRoute(r.table);
        if (hasErrors(r.route.problems)) refuse("the bench road has errors");
        r.map = stationMap(r.route.alignment);
        // Without the byte-order mark: a GB18030 file has none.
        r.utf8 = curveTableCsv(r.table, r.route, r.map).substr(3);
        r.gb18030 = toGb18030(r.utf8);
        return r;
    }();
    return built;
}

void checkReading(const JdTableReading& reading)
{
    if (!reading.problems.empty()) refuse("the 直曲表 read with problems");
    if (reading.table.rows.size() != 502) refuse("not 502 rows read");
}

void BM_ReadJdTableUtf8(benchmark::State& state)
{
    const Road& r = road();
    for (auto _ : state) {
        JdTableReading reading = readJdTableText(r.utf8, "bench");
        benchmark::DoNotOptimize(reading);
        checkReading(reading);
    }
    state.counters["bytes"] = static_cast<double>(r.utf8.size());
}
BENCHMARK(BM_ReadJdTableUtf8)->Unit(benchmark::kMillisecond);

void BM_ReadJdTableGb18030(benchmark::State& state)
{
    const Road& r = road();
    for (auto _ : state) {
        JdTableReading reading = readJdTableText(r.gb18030, "bench");
        benchmark::DoNotOptimize(reading);
        checkReading(reading);
        if (reading.encoding != TextEncoding::Gb18030) refuse("not read as GB18030");
    }
}
BENCHMARK(BM_ReadJdTableGb18030)->Unit(benchmark::kMillisecond);

void BM_ReadAndComputeJdTable(benchmark::State& state)
{
    const Road& r = road();
    for (auto _ : state) {
        const JdTableReading reading = readJdTableText(r.gb18030, "bench");
        checkReading(reading);
        JdRoute route = computeJdRoute(reading.table);
        benchmark::DoNotOptimize(route);
        if (hasErrors(route.problems)) refuse("errors computing the read table");
        for (const RouteProblem& p : route.problems) {
            if (p.kind == ProblemKind::CheckDiffers || p.kind == ProblemKind::ChainageDiffers) {
                refuse("a check cell of the road's own 直曲表 differs");
            }
        }
    }
}
BENCHMARK(BM_ReadAndComputeJdTable)->Unit(benchmark::kMillisecond);

void BM_CurveTableCsv(benchmark::State& state)
{
    const Road& r = road();
    for (auto _ : state) {
        std::string csv = curveTableCsv(r.table, r.route, r.map);
        benchmark::DoNotOptimize(csv);
    }
}
BENCHMARK(BM_CurveTableCsv)->Unit(benchmark::kMillisecond);

void BM_RouteStakeCsvEveryMetre(benchmark::State& state)
{
    const Road& r = road();
    StakeRequest request;
    request.interval = 1;
    request.offsets = {SideOffsets{12.5, 12.5}};
    const std::vector<RouteStake> stakes = routeStakes(r.route.alignment, r.map, request);
    if (stakes.size() < 290000) refuse("fewer stakes than metres");
    for (auto _ : state) {
        std::string csv = pointTableCsv(routeStakeRows(stakes), ".");
        benchmark::DoNotOptimize(csv);
    }
    state.counters["stakes"] = static_cast<double>(stakes.size());
}
BENCHMARK(BM_RouteStakeCsvEveryMetre)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tav::route::bench

BENCHMARK_MAIN();
