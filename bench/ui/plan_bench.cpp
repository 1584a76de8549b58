// Measured figures of the plan (平面图) with the largest table a press can
// write, about 131,000 stakes: one redraw of a 1280 x 900 view, worked out
// and painted offscreen into an image, from the whole curve down to a few
// metres across, on the arc and at ZH; building the plan once per press; and
// the lookup of the stake under the cursor.
//
//   QT_QPA_PLATFORM=offscreen build/default/bench/ui/tavrelov_plan_bench

#include <benchmark/benchmark.h>

#include <memory>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "largest_table.h"
#include "nearest_stake.h"
#include "plan_model.h"
#include "plan_painter.h"
#include "view_transform.h"

namespace {

const tav::plan::PlanModel& largestPlan()
{
    static const tav::plan::PlanModel model = tav::plan::buildPlanModel(*tav::bench::largestCurveResult());
    return model;
}

constexpr tav::plan::ScreenSize kViewport{1280, 900};

// The view `zoom` times closer than the whole curve, centred on the middle
// stake of the table (on the arc) or on ZH.
tav::plan::ViewTransform viewAt(double zoom, bool atZH)
{
    const tav::plan::PlanModel& model = largestPlan();
    tav::plan::ViewTransform view = tav::plan::fitView(model.extent, kViewport, 48);
    view.pixelsPerMetre *= zoom;
    if (zoom > 1) view.centre = atZH ? model.marks[1].position : model.stations[model.stations.size() / 2].centre;
    return view;
}

void BM_PlanRedraw(benchmark::State& state)
{
    const double zoom = static_cast<double>(state.range(0));
    const bool atZH = state.range(1) != 0;
    const tav::plan::ViewTransform view = viewAt(zoom, atZH);
    QImage image(static_cast<int>(kViewport.width), static_cast<int>(kViewport.height),
                 QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        tav::paintPlan(painter, &largestPlan(), view);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["px_per_m"] = view.pixelsPerMetre;
    state.counters["stakes"] = static_cast<double>(largestPlan().stations.size());
}
// Zoom factors from the whole curve (1) to about 500 pixels a metre.
BENCHMARK(BM_PlanRedraw)
    ->ArgNames({"zoom", "atZH"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({64, 0})
    ->Args({512, 0})
    ->Args({4096, 0})
    ->Args({65536, 0})
    ->Args({64, 1})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PlanBuild(benchmark::State& state)
{
    const auto result = tav::bench::largestCurveResult();
    for (auto _ : state) benchmark::DoNotOptimize(tav::plan::buildPlanModel(*result));
}
BENCHMARK(BM_PlanBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NearestStake(benchmark::State& state)
{
    const tav::plan::PlanModel& model = largestPlan();
    const tav::Point near = model.stations[model.stations.size() / 3].centre;
    const tav::Point cursor{near.x + 3, near.y - 4};
    for (auto _ : state) benchmark::DoNotOptimize(tav::plan::nearestStake(model, cursor));
}
BENCHMARK(BM_NearestStake)->Unit(benchmark::kMicrosecond);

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
