// Measured figures of the profile view (纵断面图) of the 500-JD road of about
// 300 km with a profile of 500 PVIs (a curve of R 3,000 to 5,000 m at each
// inner one), a ground line with a point every 10 m and the road's 20 m
// stakes in the band: one redraw of a 1600 x 900 view, worked out and
// painted offscreen into an image, at the whole road and closer in (zoom
// 50: about 6 km across; zoom 1000: about 300 m); and the drawing's model
// built once per change of the profile.
//
//   QT_QPA_PLATFORM=offscreen build/ci/bench/ui/tavrelov_profile_bench

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "five_hundred_jds.h"
#include "jd_route.h"
#include "profile.h"
#include "profile_frame.h"
#include "profile_model.h"
#include "profile_painter.h"
#include "route_plan_model.h"
#include "stationing.h"

namespace {

namespace route = tav::route;
namespace plan = tav::plan;

[[noreturn]] void refuse(const char* what)
{
    std::fprintf(stderr, "tavrelov_profile_bench: %s\n", what);
    std::exit(1);
}

struct Road {
    route::JdRoute route;
    route::StationMap map;
    route::Profile profile;
    std::vector<route::GroundPoint> ground;
    std::vector<route::RouteStake> stakes;
};

// A PVI every 600 m or so, grades within ±3 %, each curve of R 3,000 to
// 5,000 m, from a fixed seed; the ground a few metres either side of it.
route::ProfileTable profileAlong(double start, double end)
{
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> grade(-0.03, 0.03);
    std::uniform_real_distribution<double> radius(3000, 5000);
    route::ProfileTable table;
    const int count = 500;
    const double step = (end - start) / (count - 1);
    double height = 500;
    for (int i = 0; i < count; ++i) {
        route::ProfileRow row;
        row.sourceRow = i + 2;
        row.name = "SJD" + std::to_string(i);
        row.chainage = route::Chainage{start + step * i, 1};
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
        r.route = route::computeJdRoute(route::bench::fiveHundredJds(500, false));
        if (route::hasErrors(r.route.problems)) refuse("the bench road has errors");
        r.map = route::stationMap(r.route.alignment);
        const double start = route::startStation(r.route.alignment);
        const double end = route::endStation(r.route.alignment);
        route::ProfileComputation computed = route::computeProfile(profileAlong(start, end), r.map);
        if (route::hasErrors(computed.problems)) refuse("the bench profile has errors");
        r.profile = std::move(computed.profile);
        for (double s = start; s <= end; s += 10) {
            const auto h = route::profileHeight(r.profile, s);
            if (h) r.ground.push_back({s, *h + 3 * std::sin(s / 170) + 1.5 * std::sin(s / 37)});
        }
        r.stakes = plan::defaultRoutePlanStakes(r.route.alignment, r.map);
        return r;
    }();
    return built;
}

const plan::ProfileViewModel& model()
{
    static const plan::ProfileViewModel built =
        plan::buildProfileViewModel("500 变坡点", road().profile, road().ground, road().route.alignment, road().map,
                                    road().stakes, plan::kDefaultRoutePlanInterval);
    return built;
}

constexpr plan::ScreenSize kViewport{1600, 900};

void BM_ProfileRedraw(benchmark::State& state)
{
    const double zoom = static_cast<double>(state.range(0));
    QImage image(static_cast<int>(kViewport.width), static_cast<int>(kViewport.height),
                 QImage::Format_ARGB32_Premultiplied);
    const plan::ProfileLayout layout = tav::profileLayoutOn(&image, kViewport, true, 1);
    plan::ProfileTransform view = plan::fitProfile(model().extent, layout.drawing, plan::kDefaultExaggeration,
                                                   plan::profileSideMargin(1), plan::profileTopMargin(1));
    if (zoom > 1) {
        // Closer in about the middle of the road, its height there in the middle.
        view.pixelsPerMetre *= zoom;
        view.centreStation = (model().extent.minStation + model().extent.maxStation) / 2;
        view.centreHeight = route::profileHeight(model().profile, view.centreStation).value_or(view.centreHeight);
    }
    for (auto _ : state) {
        QPainter painter(&image);
        tav::paintProfile(painter, &model(), view, kViewport, 1);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["px_per_m"] = view.pixelsPerMetre;
    state.counters["pvis"] = static_cast<double>(model().profile.pvis.size());
    state.counters["stakes"] = static_cast<double>(model().stakes.size());
}
BENCHMARK(BM_ProfileRedraw)->ArgName("zoom")->Arg(1)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProfileViewBuild(benchmark::State& state)
{
    const Road& r = road();
    for (auto _ : state)
        benchmark::DoNotOptimize(plan::buildProfileViewModel("500 变坡点", r.profile, r.ground, r.route.alignment, r.map,
                                                             r.stakes, plan::kDefaultRoutePlanInterval));
}
BENCHMARK(BM_ProfileViewBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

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
