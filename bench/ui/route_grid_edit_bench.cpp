// Measured figures of the route window's edits of a large block: a road of
// 100,000 rows pasted into the empty JD grid, the whole grid cleared with
// Delete, and the clearing undone. Each is timed from the edit until the
// window shows the computation that follows it (the wait for the typing to
// settle left out), and beside it two counters: how long the edit itself
// held the window (edit_ms), and the longest stretch in which the window's
// event loop did not answer, from the edit to the shown computation
// (longest_unanswered_ms: the edit, the grid's copy for the worker, and the
// shown results; the computation itself runs off the window's thread).
//
//   QT_QPA_PLATFORM=offscreen build/default/bench/ui/tavrelov_route_grid_edit_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>

#include "cell_grid_model.h"
#include "form1.h"
#include "route_computation.h"
#include "route_window.h"

namespace {

using tav::route_window::RouteWindow;

constexpr int kRows = 100'000;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "route grid edit bench: %s\n", what);
    std::abort();
}

// A road of `rows` points 800 m apart turning left and right in turn, R 600,
// Ls 100, as a spreadsheet copies it.
QString zigzagTabs(int rows)
{
    QString text;
    text.reserve(rows * 48);
    for (int i = 0; i < rows; ++i) {
        const bool end = i == 0 || i == rows - 1;
        text += (i == 0 ? QStringLiteral("BP") : i == rows - 1 ? QStringLiteral("EP") : QStringLiteral("JD%1").arg(i)) +
                u'\t' + QString::number(3000000 + i * 800) + u'\t' + QString::number(500000 + (i % 2) * 300) + u'\t' +
                (i == 0 ? QStringLiteral("K0+000") : QString()) + u'\t' + (end ? QString() : QStringLiteral("600")) +
                u'\t' + (end ? QString() : QStringLiteral("100")) + u'\t' + (end ? QString() : QStringLiteral("100")) +
                u'\n';
    }
    return text;
}

struct Fixture {
    tav::Form1 form;
    RouteWindow* window = nullptr;
    QString road = zigzagTabs(kRows);

    Fixture()
    {
        window = &tav::route_window::openRouteWindow(form);
        window->resize(1400, 900);
        window->computation().setSettleMilliseconds(0);
        QCoreApplication::processEvents();
    }

    // Empties the grid without an undo step.
    void empty()
    {
        window->undoStack().clear();
        window->jdGrid().resetRows({QStringList(), QStringList(), QStringList()});
        window->jdView().setCurrentIndex(window->jdGrid().index(0, 0));
    }

    struct Figures {
        double total = 0;      // s, edit to shown computation
        double edit = 0;       // ms
        double unanswered = 0; // ms
    };

    // Runs `edit` from inside the event loop, then the loop until the window
    // shows the computation that follows it, watching the loop with a timer
    // of 1 ms.
    template <typename Edit>
    Figures measure(Edit edit)
    {
        Figures figures;
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 lastBeat = 0;
        qint64 longest = 0;
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - lastBeat);
            lastBeat = now;
        });
        bool edited = false;
        QObject::connect(window, &RouteWindow::routeShown, &loop, [&] {
            if (edited && !window->computation().pending()) loop.exit(0);
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
        guard.start(120000);
        QTimer::singleShot(0, &loop, [&] {
            clock.start();
            lastBeat = 0;
            beat.start(1);
            edit();
            figures.edit = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            edited = true;
        });
        if (loop.exec() != 0) fail("no computation shown within 120 s");
        const qint64 end = clock.nsecsElapsed();
        longest = std::max(longest, end - lastBeat);
        figures.total = static_cast<double>(end) / 1e9;
        figures.unanswered = static_cast<double>(longest) / 1e6;
        return figures;
    }
};

// Made on first use and gone before the application object.
std::unique_ptr<Fixture> theFixture;

Fixture& fixture()
{
    if (!theFixture) theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void report(benchmark::State& state, const Fixture::Figures& worst)
{
    state.counters["rows"] = kRows;
    state.counters["edit_ms"] = worst.edit;
    state.counters["longest_unanswered_ms"] = worst.unanswered;
}

// The figures of the slowest iteration are reported.
void keepWorst(Fixture::Figures& worst, const Fixture::Figures& figures)
{
    worst.edit = std::max(worst.edit, figures.edit);
    worst.unanswered = std::max(worst.unanswered, figures.unanswered);
}

void BM_Paste100000RowsUntilShown(benchmark::State& state)
{
    Fixture& f = fixture();
    QApplication::clipboard()->setText(f.road);
    Fixture::Figures worst;
    for (auto _ : state) {
        f.empty();
        const Fixture::Figures figures = f.measure([&f] { f.window->pasteCells(); });
        if (f.window->jdGrid().rowCount() != kRows) fail("the paste did not give 100,000 rows");
        state.SetIterationTime(figures.total);
        keepWorst(worst, figures);
    }
    report(state, worst);
}
BENCHMARK(BM_Paste100000RowsUntilShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_Clear100000RowsUntilShown(benchmark::State& state)
{
    Fixture& f = fixture();
    QApplication::clipboard()->setText(f.road);
    Fixture::Figures worst;
    for (auto _ : state) {
        f.empty();
        f.measure([&f] { f.window->pasteCells(); });
        f.window->jdView().setFocus();
        f.window->jdView().selectAll();
        const Fixture::Figures figures = f.measure([&f] { f.window->clearSelectedCells(); });
        if (!f.window->jdGrid().cell(kRows - 1, 0).isEmpty()) fail("the grid was not cleared");
        state.SetIterationTime(figures.total);
        keepWorst(worst, figures);
    }
    report(state, worst);
}
BENCHMARK(BM_Clear100000RowsUntilShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_UndoClearOf100000RowsUntilShown(benchmark::State& state)
{
    Fixture& f = fixture();
    QApplication::clipboard()->setText(f.road);
    Fixture::Figures worst;
    for (auto _ : state) {
        f.empty();
        f.measure([&f] { f.window->pasteCells(); });
        f.window->jdView().setFocus();
        f.window->jdView().selectAll();
        f.measure([&f] { f.window->clearSelectedCells(); });
        const Fixture::Figures figures = f.measure([&f] { f.window->undoStack().undo(); });
        if (f.window->jdGrid().cell(kRows - 1, 0) != QStringLiteral("EP")) fail("the undo did not bring EP back");
        state.SetIterationTime(figures.total);
        keepWorst(worst, figures);
    }
    report(state, worst);
}
BENCHMARK(BM_UndoClearOf100000RowsUntilShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
    if (theFixture) theFixture->window->undoStack().setClean();
    theFixture.reset();
    benchmark::Shutdown();
    return 0;
}
