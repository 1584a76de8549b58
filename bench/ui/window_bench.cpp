// Measured figures of the window, on the offscreen platform unless a display
// is given: first paint of Form1 against a bare window with the same controls,
// a press of 计算 with the worked example, the longest stake table appended
// against one plain insertion of the same text, a short report into a box of
// 100,000 lines, and the first against the tenth press into a full box.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "bare_window.h"
#include "paint_spy.h"
#include "calculate_command.h"
#include "form1.h"
#include "largest_table.h"
#include "widget_calculator_window.h"

namespace {

using tav::ReportBox;

using tav::bench::PaintSpy;

// Construction, show, and the event loop until the window has painted.
template <typename Make>
void firstPaint(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window(make());
        PaintSpy spy(*window);
        window->show();
        while (!spy.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_FirstPaint_Form1(benchmark::State& state) { firstPaint(state, [] { return new tav::Form1; }); }
void BM_FirstPaint_BareWindow(benchmark::State& state) { firstPaint(state, [] { return tav::bench::makeBareWindow(); }); }
BENCHMARK(BM_FirstPaint_BareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstPaint_Form1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstPaint_BareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstPaint_Form1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window shown, the right turn chosen, the focus away from the stake
// interval box.
struct ShownWindow {
    ShownWindow()
    {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) qWarning("the window was not exposed");
        form.findChild<QAbstractButton*>(QStringLiteral("opn2"))->click();
        calculate = form.findChild<QAbstractButton*>(QStringLiteral("cmd1"));
        QCoreApplication::processEvents();
    }
    QPlainTextEdit& box(ReportBox which) const { return form.calculatorWindow().reportBox(which); }
    void clear() const { tav::runClearCommand(form.calculatorWindow()); }

    tav::Form1 form;
    QAbstractButton* calculate = nullptr;
};

int lineCount(const QPlainTextEdit& box) { return box.document()->blockCount(); }

// A press of 计算 until both reports are in their boxes; and until the boxes
// have been painted as well.
void BM_PressWithTheExample(benchmark::State& state)
{
    ShownWindow window;
    const bool repaint = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.calculate->click();
        if (repaint) QCoreApplication::processEvents();
    }
    if (lineCount(window.box(ReportBox::txtrlt)) < 120) state.SkipWithError("no stake table in the box");
}
BENCHMARK(BM_PressWithTheExample)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& largestTable()
{
    static const std::string table = tav::bench::largestStakeTable();
    return table;
}

// The longest table into the empty stake table box: through the window's
// append, against one plain insertion of the same (already converted) text
// into the same box.
void BM_LargestTable(benchmark::State& state)
{
    ShownWindow window;
    const bool plain = state.range(0) != 0;
    const QString converted = tav::reportBoxText(largestTable());
    QPlainTextEdit& box = window.box(ReportBox::txtrlt);
    for (auto _ : state) {
        state.PauseTiming();
        window.clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (plain) {
            QTextCursor cursor(box.document());
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(converted);
        } else {
            window.form.calculatorWindow().appendToReport(ReportBox::txtrlt, largestTable());
        }
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = lineCount(box);
}
BENCHMARK(BM_LargestTable)->ArgName("plain")->Arg(1)->Arg(0)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// A ten-line report appended to a box that already holds 100,000 lines.
void BM_TenLinesIntoFullBox(benchmark::State& state)
{
    ShownWindow window;
    std::string hundredThousand;
    for (int i = 0; i < 100000; ++i) hundredThousand += "3+210   4040718.339   495539.95     7.3727\r\n";
    std::string tenLines;
    for (int i = 0; i < 10; ++i) tenLines += "KZH= 3217.403    KHY= 3397.403    KQZ= 3620.793\r\n";
    tav::WidgetCalculatorWindow& calculator = window.form.calculatorWindow();
    calculator.replaceReportText(ReportBox::txtkpt, hundredThousand);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        calculator.appendToReport(ReportBox::txtkpt, tenLines);
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = lineCount(window.box(ReportBox::txtkpt));
}
BENCHMARK(BM_TenLinesIntoFullBox)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The n-th press with the worked example into boxes that already hold the
// longest table (both of them): press 1 against press 10. Each iteration
// first takes away what the presses of the one before appended, so every
// sequence starts from the same full boxes; only the n-th press is timed.
void BM_PressIntoFullBox(benchmark::State& state)
{
    ShownWindow window;
    const auto press = static_cast<int>(state.range(0));
    tav::WidgetCalculatorWindow& calculator = window.form.calculatorWindow();
    calculator.appendToReport(ReportBox::txtkpt, largestTable());
    calculator.appendToReport(ReportBox::txtrlt, largestTable());
    QCoreApplication::processEvents();
    const auto fullLength = [&](ReportBox which) { return window.box(which).document()->characterCount() - 1; };
    const int fullMainPoints = fullLength(ReportBox::txtkpt);
    const int fullStakeTable = fullLength(ReportBox::txtrlt);
    const auto backToFull = [&](ReportBox which, int length) {
        QTextCursor cursor(window.box(which).document());
        cursor.setPosition(length);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    };
    QElapsedTimer clock;
    for (auto _ : state) {
        backToFull(ReportBox::txtkpt, fullMainPoints);
        backToFull(ReportBox::txtrlt, fullStakeTable);
        for (int i = 1; i < press; ++i) window.calculate->click();
        QCoreApplication::processEvents();
        clock.start();
        window.calculate->click();
        QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1.0e9);
    }
    state.counters["lines"] = lineCount(window.box(ReportBox::txtrlt));
}
BENCHMARK(BM_PressIntoFullBox)
    ->ArgName("press")
    ->Arg(1)
    ->Arg(10)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(60);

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
    return 0;
}
