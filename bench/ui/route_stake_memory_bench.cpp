// Memory of the route window's 逐桩坐标 table, measured in one run: the
// resident memory a row of the table costs now (its numbers kept, its texts
// made as the view shows them), and what the same rows' texts held whole
// cost in addition, as the table held them before it became a view over its
// rows (a QStringList a row).
//
//   BM_StakeTableMemory  a switchback road of 2,500 JDs set out at the
//                        interval that gives about 300,000 stakes, side
//                        stakes 7.5 m each side; bytes_per_row is the
//                        resident growth of setting it out over its rows,
//                        texts_per_row that of holding every row's texts
//                        besides
//
//   cmake --build --preset ci -j 6 --target tavrelov_route_stake_memory_bench
//   QT_QPA_PLATFORM=offscreen build/ci/bench/ui/tavrelov_route_stake_memory_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "form1.h"
#include "jd_route.h"
#include "landxml_write.h"
#include "route_panels.h"
#include "route_window.h"
#include "stake_table_model.h"
#include "stationing.h"
#include "switchback_jds.h"

namespace {

using tav::route_window::RouteWindow;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "route stake memory bench: %s\n", what);
    std::abort();
}

// Resident bytes of the process now.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

void BM_StakeTableMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    const tav::route::JdRoute road = tav::route::computeJdRoute(tav::route::bench::switchbackJds(2500, 20270102));
    const QString path = dir.filePath(QStringLiteral("road.xml"));
    const std::string text = tav::route::landXmlText(road.alignment, {"2027-01-02", "12:00:00", "bench"});
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), static_cast<qint64>(text.size())) < 0)
        fail("cannot write the file");
    out.close();
    tav::Form1 form;
    RouteWindow& window = tav::route_window::openRouteWindow(form);
    if (!window.openFile(path) || window.shown() == nullptr || !window.shown()->computed) fail("the road did not open");
    const double length =
        tav::route::endStation(window.shown()->route.alignment) - tav::route::startStation(window.shown()->route.alignment);
    auto& stakes = window.stakePanel();
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeOffsets"))->setText(QStringLiteral("7.5,7.5"));
    stakes.findChild<QLineEdit*>(QStringLiteral("stakeInterval"))
        ->setText(QString::number(std::max(1.0, std::round(length / 300000)), 'f', 0));
    double perRow = 0;
    double textsPerRow = 0;
    double rows = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        if (!stakes.compute()) fail("the stakes were not set out");
        rows = stakes.results().model()->rowCount();
        const double after = residentBytes();
        const auto* model = qobject_cast<const tav::route_window::StakeTableModel*>(stakes.results().model());
        if (model == nullptr) fail("the table is not the stake view");
        const QList<QStringList> texts = model->allRows();
        benchmark::DoNotOptimize(texts.size());
        perRow = (after - before) / rows;
        textsPerRow = (residentBytes() - after) / rows;
    }
    state.counters["rows"] = rows;
    state.counters["bytes_per_row"] = perRow;
    state.counters["texts_per_row"] = textsPerRow;
    window.close();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::RegisterBenchmark("BM_StakeTableMemory", BM_StakeTableMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
