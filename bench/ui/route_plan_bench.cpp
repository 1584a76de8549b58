// Measured figures of the plan of a whole road: a 500-JD road of about
// 310 km with 20 m stakes and side stakes 10 m either side, one redraw of a
// 1280 x 900 view painted offscreen into an image, at the whole road and at
// 1:500 (on a spiral, on an arc and on a straight), and the whole road at a
// view new each time, its frame worked out anew;
// building the plan once per computed road; and the cursor's chainage and
// offset (the status line).
//
//   QT_QPA_PLATFORM=offscreen build/V/bench/ui/tavrelov_route_plan_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "five_hundred_jds.h"
#include "jd_route.h"
#include "plan_painter.h"
#include "route_plan_cursor.h"
#include "route_plan_model.h"
#include "route_queries.h"
#include "route_stakes.h"
#include "stationing.h"
#include "view_transform.h"

namespace {

using namespace tav;

[[noreturn]] void refuse(const char* what)
{
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

struct BenchRoad {
    route::JdTable table;
    route::JdRoute route;
    route::StationMap map;
    std::vector<route::RouteStake> stakes;
};

const BenchRoad& benchRoad()
{
    static const BenchRoad road = [] {
        BenchRoad r;
        r.table = route::bench::fiveHundredJds(500, false);
        r.route = route::computeJdRoute(r.table);
        if (route::hasErrors(r.route.problems) || r.route.alignment.elements.empty()) {
            refuse("the bench road did not compute");
        }
        r.map = route::stationMap(r.route.alignment);
        route::StakeRequest request;
        request.interval = 20;
        request.offsets = {{10, 10}};
        r.stakes = route::routeStakes(r.route.alignment, r.map, request);
        return r;
    }();
    return road;
}

plan::RoutePlanModel buildModel()
{
    const BenchRoad& road = benchRoad();
    return plan::buildRoutePlanModel(road.table.name, road.route.alignment, road.map, plan::routePlanJds(road.table),
                                     road.stakes, 20);
}

const plan::RoutePlanModel& benchPlan()
{
    static const plan::RoutePlanModel model = [] {
        plan::RoutePlanModel built = buildModel();
        const double length = route::endStation(built.alignment) - route::startStation(built.alignment);
        if (length < 250'000 || built.jds.size() != 502) refuse("the bench road is not the 500-JD road");
        return built;
    }();
    return model;
}

constexpr plan::ScreenSize kViewport{1280, 900};
constexpr double kScreenPixelsPerMetre = 96 / 0.0254;

// The whole road, or 1:500 on the middle of JD250's first spiral, of its
// arc, or of the straight after it.
plan::ViewTransform viewAt(int where)
{
    const plan::RoutePlanModel& model = benchPlan();
    if (where == 0) return plan::fitView(model.extent, kViewport, 48);
    const route::JdCurve& curve = benchRoad().route.curves[250];
    const double stations[] = {0, (curve.KZH + curve.KHY) / 2, (curve.KHY + curve.KYH) / 2,
                               curve.KHZ + curve.straightToNext / 2};
    const route::Pose pose = *route::poseAtStation(model.alignment, stations[where]);
    return {{pose.point.x, pose.point.y}, kScreenPixelsPerMetre / 500, kViewport};
}

void BM_RoutePlanRedraw(benchmark::State& state)
{
    const plan::ViewTransform view = viewAt(static_cast<int>(state.range(0)));
    QImage image(static_cast<int>(kViewport.width), static_cast<int>(kViewport.height),
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        paintRoutePlan(painter, benchPlan(), nullptr, view);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["px_per_m"] = view.pixelsPerMetre;
    state.counters["stakes"] = static_cast<double>(benchPlan().stakes.size());
}
// 0: the whole road; 1, 2, 3: 1:500 on a spiral, an arc, a straight.
BENCHMARK(BM_RoutePlanRedraw)
    ->ArgName("view")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole road at a view moved by a pixel each time: the frame worked out
// anew for every paint, where BM_RoutePlanRedraw/view:0 paints again the
// frame already worked out for its view.
void BM_RoutePlanNewView(benchmark::State& state)
{
    plan::ViewTransform view = viewAt(0);
    QImage image(static_cast<int>(kViewport.width), static_cast<int>(kViewport.height),
                 QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        view.centre.x += (++step % 2 == 0 ? 1 : -1) / view.pixelsPerMetre;
        QPainter painter(&image);
        paintRoutePlan(painter, benchPlan(), nullptr, view);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RoutePlanNewView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoutePlanBuild(benchmark::State& state)
{
    benchPlan();
    for (auto _ : state) benchmark::DoNotOptimize(buildModel());
}
BENCHMARK(BM_RoutePlanBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoutePlanCursor(benchmark::State& state)
{
    const plan::RoutePlanModel& model = benchPlan();
    const auto point = route::pointAtStation(model.alignment, route::endStation(model.alignment) / 3, 7.5);
    if (!point) refuse("no point for the cursor");
    const Point cursor{point->point.x, point->point.y};
    for (auto _ : state) benchmark::DoNotOptimize(plan::routeCursorText(model, cursor));
}
BENCHMARK(BM_RoutePlanCursor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
