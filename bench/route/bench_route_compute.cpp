// The route of a 500-JD table of about 300 km computed from its table: the
// turns, the exact transition elements, main points, the chain of elements
// and the comparison of every printed check cell; and the cost of one pose
// on each kind of element, which every stake and query pays.
//
//   bench_route_compute --benchmark_counters_tabular=true
//
// The table is generated from a fixed seed. Before anything is measured the
// route must compute without errors, be 300 km ± 10 % long, and its check
// cells (its own figures rounded as a design table prints them) must raise
// no warning; otherwise the program aborts rather than report a figure.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "element_geometry.h"
#include "jd_route.h"
#include "refuse.h"

namespace tav::route::bench {

namespace {

constexpr double kPi = std::numbers::pi;

double roundedTo(double value, double step) { return std::round(value / step) * step; }

// 500 JDs on legs of 500 to 700 m turning 5° to 40° either way; R 500 to
// 2500 m, spirals 0 to 200 m unequal, the radius opened out where the
// tangents would not fit their legs.
JdTable fiveHundredJds()
{
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> leg(500, 700), turn(5, 40), radius(500, 2500), spiral(0, 200);
    JdTable table;
    table.name = "bench";
    PlanPoint at{3400000.0, 500000.0};
    double azimuth = 0.9;
    const int jds = 500;
    std::vector<double> legs;
    for (int i = 0; i <= jds; ++i) legs.push_back(leg(random));
    for (int i = 0; i <= jds + 1; ++i) {
        JdRow row;
        row.sourceRow = i + 2;
        row.name = i == 0 ? "BP" : i == jds + 1 ? "EP" : "JD" + std::to_string(i);
        row.point = at;
        if (i == 0) row.chainage = 0.0;
        if (i > 0 && i <= jds) {
            const double alpha = turn(random) * kPi / 180;
            double R = radius(random);
            double ls1 = std::round(spiral(random) / 10) * 10;
            double ls2 = std::round(spiral(random) / 10) * 10;
            // Tangent about R tan(alpha/2) + Ls/2: keep it within 40 % of
            // each leg, and the spirals within 70 % of the turn.
            const double room = 0.4 * std::min(legs[static_cast<std::size_t>(i - 1)], legs[static_cast<std::size_t>(i)]);
            for (int shrink = 0; shrink < 100; ++shrink) {
                ls1 = std::min(ls1, 0.35 * alpha * R);
                ls2 = std::min(ls2, 0.35 * alpha * R);
                if (R * std::tan(alpha / 2) + std::max(ls1, ls2) / 2 <= room) break;
                R *= 0.9;
            }
            ls1 = std::floor(ls1);
            ls2 = std::floor(ls2);
            R = std::round(R);
            row.radius = R;
            row.ls1 = ls1;
            row.ls2 = ls2;
            azimuth += (random() % 2 == 0 ? 1 : -1) * alpha;
        }
        table.rows.push_back(row);
        if (i <= jds) {
            const double length = legs[static_cast<std::size_t>(i)];
            at = {at.x + length * std::cos(azimuth), at.y + length * std::sin(azimuth)};
        }
    }
    // The design's printed figures as check cells: lengths and chainages to
    // the mm, angles to 0.1″.
    const JdRoute first = computeJdRoute(table);
    if (hasErrors(first.problems)) refuse("the generated table has errors");
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const JdCurve& c = first.curves[i];
        auto& checks = table.rows[i].checks;
        if (i > 0) table.rows[i].chainage = roundedTo(c.jdStation, 0.001);
        if (i + 1 < table.rows.size()) {
            checks.push_back({JdColumn::Distance, roundedTo(c.distanceToNext, 0.001), 0});
            checks.push_back({JdColumn::Azimuth, roundedTo(c.azimuthToNext * 180 / kPi, 0.1 / 3600), 0});
            checks.push_back({JdColumn::Straight, roundedTo(c.straightToNext, 0.001), 0});
        }
        if (!c.hasCurve) continue;
        checks.push_back({JdColumn::Turn, roundedTo(c.alpha * 180 / kPi, 0.1 / 3600), c.turn});
        const std::pair<JdColumn, double> figures[] = {
            {JdColumn::T1, c.T1}, {JdColumn::T2, c.T2}, {JdColumn::Ly, c.Ly}, {JdColumn::L, c.L},
            {JdColumn::E, c.E},   {JdColumn::J, c.J},   {JdColumn::ZH, c.KZH}, {JdColumn::HY, c.KHY},
            {JdColumn::QZ, c.KQZ}, {JdColumn::YH, c.KYH}, {JdColumn::HZ, c.KHZ}};
        for (const auto& [column, value] : figures) checks.push_back({column, roundedTo(value, 0.001), 0});
    }
    return table;
}

const JdTable& benchTable()
{
    static const JdTable table = [] {
        JdTable t = fiveHundredJds();
        const JdRoute route = computeJdRoute(t);
        if (!route.problems.empty()) refuse("the printed figures of the generated table raise problems");
        const double length = endStation(route.alignment) - startStation(route.alignment);
        if (std::abs(length - 300000) > 30000) refuse("the generated road is not about 300 km");
        return t;
    }();
    return table;
}

void BM_ComputeJdRoute500(benchmark::State& state)
{
    const JdTable& table = benchTable();
    std::size_t elements = 0;
    for (auto _ : state) {
        JdRoute route = computeJdRoute(table);
        elements = route.alignment.elements.size();
        benchmark::DoNotOptimize(route);
    }
    state.counters["JDs"] = static_cast<double>(table.rows.size() - 2);
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["km"] = [&] {
        const JdRoute route = computeJdRoute(table);
        return (endStation(route.alignment) - startStation(route.alignment)) / 1000;
    }();
}
BENCHMARK(BM_ComputeJdRoute500)->Unit(benchmark::kMillisecond);

Element sampleElement(ElementKind kind)
{
    Element e;
    e.kind = kind;
    e.start = {3400000.0, 500000.0};
    e.startAzimuth = 0.7;
    switch (kind) {
    case ElementKind::Line: e.length = 1000; break;
    case ElementKind::Arc:
        e.length = 300;
        e.startCurvature = e.endCurvature = 1.0 / 400;
        break;
    case ElementKind::Clothoid:
        // R 30, Ls 30 pi: through 90°, the costliest spiral of a road.
        e.length = 30 * kPi;
        e.endCurvature = 1.0 / 30;
        break;
    }
    return e;
}

// One pose at each of 1,000 distances along the element per iteration;
// the time shown is per pose.
void BM_PoseAlong(benchmark::State& state)
{
    const Element e = sampleElement(static_cast<ElementKind>(state.range(0)));
    std::vector<double> distances;
    distances.reserve(1000);
    for (int i = 0; i < 1000; ++i) distances.push_back(e.length * (i + 0.5) / 1000);
    for (auto _ : state) {
        for (const double s : distances) {
            Pose pose = poseAlong(e, s);
            benchmark::DoNotOptimize(pose);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_PoseAlong)
    ->ArgName("kind")
    ->Arg(static_cast<int>(ElementKind::Line))
    ->Arg(static_cast<int>(ElementKind::Arc))
    ->Arg(static_cast<int>(ElementKind::Clothoid));

}  // namespace

}  // namespace tav::route::bench

BENCHMARK_MAIN();
