// Measured figures of opening a large LandXML file in the route window,
// each against the command line's reading of the same file, in one run:
//
//   BM_CommandLineRead/ELEMENTS  what `tavrelov route table file.xml` reads:
//                                the file parsed and its alignment computed
//   BM_WindowOpens/ELEMENTS      RouteWindow::openFile of the same file until
//                                its 线元 grid holds every element, the road
//                                is shown computed and the event loop is back;
//                                longest_gap_ms is the longest the window went
//                                without handling its events (the file is
//                                read off the window's thread, with progress),
//                                x_command_line the time against the command
//                                line's reading of the same file in this run
//
// The files are switchback roads of 2,500 to 24,500 JDs written as LandXML
// (about 10,000 to 98,000 elements).
//
//   cmake -S . -B build/paper-release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/paper-release -j 6 --target tavrelov_route_landxml_open_bench
//   QT_QPA_PLATFORM=offscreen build/paper-release/bench/ui/tavrelov_route_landxml_open_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "form1.h"
#include "jd_route.h"
#include "landxml_read.h"
#include "landxml_write.h"
#include "route_window.h"
#include "switchback_jds.h"

namespace {

using tav::route_window::RouteWindow;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "route LandXML bench: %s\n", what);
    std::abort();
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

struct File {
    QString path;
    std::size_t elements = 0;
};

// A switchback road of `jds` JDs as LandXML, written once.
const File& landXmlFile(int jds)
{
    static std::map<int, File> made;
    auto found = made.find(jds);
    if (found != made.end()) return found->second;
    const tav::route::JdRoute route = tav::route::computeJdRoute(tav::route::bench::switchbackJds(jds, 20270102));
    File file;
    file.path = scratch().filePath(QStringLiteral("road%1.xml").arg(jds));
    file.elements = route.alignment.elements.size();
    const std::string text = tav::route::landXmlText(route.alignment, {"2027-01-02", "12:00:00", "bench"});
    QFile out(file.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), static_cast<qint64>(text.size())) < 0)
        fail("cannot write the file");
    return made.emplace(jds, file).first->second;
}

// The command line's time for each file, measured in this run.
std::map<int, double>& commandLineMilliseconds()
{
    static std::map<int, double> times;
    return times;
}

void BM_CommandLineRead(benchmark::State& state)
{
    const File& file = landXmlFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const tav::route::LandXmlRead read = tav::route::readLandXmlFile(QFile::encodeName(file.path).toStdString());
        commandLineMilliseconds()[static_cast<int>(state.range(0))] = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!read.contents || read.contents->alignments.front().alignment.elements.size() != file.elements)
            fail("the file did not read");
        benchmark::DoNotOptimize(read);
    }
    state.counters["elements"] = static_cast<double>(file.elements);
}

struct Window {
    tav::Form1 form;
    RouteWindow* window = nullptr;
    Window()
    {
        window = &tav::route_window::openRouteWindow(form);
        window->resize(1400, 900);
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Window>& windowSlot()
{
    static std::unique_ptr<Window> w;
    return w;
}

void BM_WindowOpens(benchmark::State& state)
{
    const File& file = landXmlFile(static_cast<int>(state.range(0)));
    std::unique_ptr<Window>& slot = windowSlot();
    if (!slot) slot = std::make_unique<Window>();
    RouteWindow& window = *slot->window;
    qint64 longestGap = 0;
    double windowMilliseconds = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.elapsed());
            sinceTick.restart();
        });
        ticks.start(10);
        QElapsedTimer opened;
        opened.start();
        if (!window.openFile(file.path)) fail("the file did not open");
        // Until the 线元表 shows the file's elements.
        QElapsedTimer waited;
        waited.start();
        while (window.elementView().model()->rowCount() != static_cast<int>(file.elements) || window.shown() == nullptr ||
               !window.shown()->computed || window.shown()->route.alignment.elements.size() != file.elements) {
            if (waited.elapsed() > 600000) fail("no 线元表 within 10 minutes");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        window.repaint();
        longestGap = std::max(longestGap, sinceTick.elapsed());
        windowMilliseconds = static_cast<double>(opened.nsecsElapsed()) / 1e6;
    }
    state.counters["elements"] = static_cast<double>(file.elements);
    state.counters["longest_gap_ms"] = static_cast<double>(longestGap);
    const auto commandLine = commandLineMilliseconds().find(static_cast<int>(state.range(0)));
    if (commandLine != commandLineMilliseconds().end() && commandLine->second > 0)
        state.counters["x_command_line"] = windowMilliseconds / commandLine->second;
}

constexpr int kJdCounts[] = {2500, 7500, 24500};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    for (const int jds : kJdCounts) {
        landXmlFile(jds);
        benchmark::RegisterBenchmark("BM_CommandLineRead", BM_CommandLineRead)->Arg(jds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        benchmark::RegisterBenchmark("BM_WindowOpens", BM_WindowOpens)->Arg(jds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes while the application stands.
    windowSlot().reset();
    return 0;
}
