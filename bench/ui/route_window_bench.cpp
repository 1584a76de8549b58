// Measured figures of the route window (路线): a JD table file of 500 JDs
// (about 300 km) opened in the window until its 直曲表 shows, that is: the
// file read and put into the grid, the route computed off the window's
// thread, the problems and the 直曲表 filled, and the window painted; and
// one typed cell until the new 直曲表 shows (the wait for the typing to
// settle left out).
//
//   QT_QPA_PLATFORM=offscreen build/default/bench/ui/tavrelov_route_window_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include "form1.h"
#include "jd_table_file.h"
#include "route_window.h"

namespace {

using tav::route::JdRow;
using tav::route::JdTable;
using tav::route_window::RouteWindow;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "route window bench: %s\n", what);
    std::abort();
}

// 500 JDs on legs of 560 to 640 m turning 12° to 24° left and right in
// turn, R 700 to 1000 m, unequal spirals of 60 to 120 m.
QByteArray fiveHundredJdFile()
{
    JdTable table;
    table.name = "bench";
    std::mt19937_64 random(23);
    std::uniform_real_distribution<double> leg(560, 640), turn(12, 24), radius(700, 1000), spiral(60, 120);
    double x = 3000000, y = 500000, azimuth = 0.3;
    for (int i = 0; i <= 501; ++i) {
        JdRow row;
        row.name = i == 0 ? "BP" : i == 501 ? "EP" : "JD" + std::to_string(i);
        row.point = {std::round(x * 1000) / 1000, std::round(y * 1000) / 1000};
        if (i == 0) row.chainage = 0.0;
        if (i > 0 && i < 501) {
            row.radius = std::round(radius(random));
            row.ls1 = std::round(spiral(random));
            row.ls2 = std::round(spiral(random));
            azimuth += (i % 2 == 0 ? 1 : -1) * turn(random) * std::numbers::pi / 180;
        }
        table.rows.push_back(row);
        const double length = leg(random);
        x += length * std::cos(azimuth);
        y += length * std::sin(azimuth);
    }
    return QByteArray::fromStdString(tav::route::jdTableCsv(table));
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    tav::Form1 form;
    RouteWindow* window = nullptr;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("500jd.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fiveHundredJdFile()) < 0) fail("cannot write the table");
        file.close();
        window = &tav::route_window::openRouteWindow(form);
        window->resize(1400, 900);
        QCoreApplication::processEvents();
    }

    // Runs the loop until the window shows a computation, then paints it.
    void waitUntilShown()
    {
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
        QObject::connect(window, &RouteWindow::routeShown, &loop, [&loop] { loop.exit(0); });
        guard.start(10000);
        if (loop.exec() != 0) fail("no 直曲表 within 10 s");
        window->repaint();
    }
};

// The window and its table, made on first use and ended by main while the
// application still stands: a window left to the static destructors would
// outlive the application it belongs to, and crash the program at exit.
std::unique_ptr<Fixture>& fixtureSlot()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

Fixture& fixture()
{
    std::unique_ptr<Fixture>& f = fixtureSlot();
    if (!f) f = std::make_unique<Fixture>();
    return *f;
}

void BM_Open500JdFileUntilTheTableShows(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!f.window->openFile(f.path)) fail("the file did not open");
        f.waitUntilShown();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (f.window->curveTableView().model()->rowCount() != 502) fail("the 直曲表 does not hold 502 rows");
    }
    state.counters["rows"] = f.window->curveTableView().model()->rowCount();
}
BENCHMARK(BM_Open500JdFileUntilTheTableShows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_TypedRadiusUntilTheTableShows(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.window->openFile(f.path)) fail("the file did not open");
    f.waitUntilShown();
    f.window->computation().setSettleMilliseconds(0);
    int n = 0;
    for (auto _ : state) {
        const QString radius = QString::number(800 + (n++ % 50));
        const auto start = std::chrono::steady_clock::now();
        f.window->jdGrid().writeBlock(250, 4, {QStringList{radius}}, QStringLiteral("输入"));
        f.waitUntilShown();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    f.window->undoStack().setClean();
}
BENCHMARK(BM_TypedRadiusUntilTheTableShows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixtureSlot().reset();
    return 0;
}
