// Stake lines per second: the four runs of stakes, their azimuth conversion
// and the stake table, at 1,000, 10,000 and 100,000 stake lines and at the
// largest table the 16-bit stake rules allow; and one whole press of the
// calculate button, for the window's example and for the largest table.
//
//   bench_stake_table --benchmark_counters_tabular=true
//
// Every size is checked before it is measured: each run must have the rows
// asked for and the table the lines that follow from them, or the program
// aborts rather than report a figure for a smaller table.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>

#include "calculate_command.h"
#include "curve_geometry.h"
#include "fake_window.h"
#include "fixed_format_parser.h"
#include "long_curve.h"
#include "stake_runs.h"
#include "stake_table.h"

namespace tav::bench {

namespace {

// One curve, up to its main points: what the runs and the table start from.
struct PreparedCurve {
    // First: the main points read the intersection point's Y through it.
    test::FixedFormatParser parser = test::FixedFormatParser::pointDecimal();
    CurveInput input;
    CurveElements elements;
    MainPoints points;

    explicit PreparedCurve(int rowsPerRun)
        : input(longCurveInput(rowsPerRun)),
          elements(computeCurveElements(input)),
          points(computeMainPoints(input, elements, parser))
    {
    }

    [[nodiscard]] RegionalTexts regional() const
    {
        return RegionalTexts{parser, ".", test::FakeWindow::kDefaultShortDate};
    }
};

// The four runs in road order, azimuths then converted run by run: steps 7 to
// 11 of a press.
std::array<StakeSegment, 4> computeRuns(const PreparedCurve& curve)
{
    std::array<StakeSegment, 4> runs;
    runs[0] = tangentRun(curve.input, curve.elements, curve.points, curve.parser);
    runs[1] = spiral1Run(curve.input, curve.points);
    runs[2] = arcRun(curve.input, curve.points);
    runs[3] = spiral2Run(curve.input, curve.points);
    for (StakeSegment& run : runs) convertAzimuthsToPackedDms(run);
    return runs;
}

// The stake lines asked for, as rows per run; aborts unless they split evenly.
int rowsPerRunFor(const benchmark::State& state)
{
    const auto lines = state.range(0);
    if (lines % 4 != 0 || lines / 4 > kLargestRowsPerRun) abortMeasurement("stake lines not four equal legal runs");
    return static_cast<int>(lines / 4);
}

// Checks the whole table of `rowsPerRun` rows a run, or aborts.
void requireTable(const std::string& table, int rowsPerRun)
{
    const std::size_t expected = 4 * static_cast<std::size_t>(rowsPerRun) + kFixedTableLines;
    const std::size_t lines = countLines(table);
    if (lines != expected) {
        abortMeasurement("the stake table has " + std::to_string(lines) + " lines, not " +
                         std::to_string(expected));
    }
}

void setLineCounters(benchmark::State& state, std::size_t stakeLines, std::size_t tableBytes)
{
    const auto lines = static_cast<double>(stakeLines);
    state.counters["stake_lines"] = benchmark::Counter(lines);
    state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["s_per_line"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tableBytes));
}

// Computed and formatted: the figure the goal of a million lines a second is
// about.
void BM_StakeTable(benchmark::State& state)
{
    const int rowsPerRun = rowsPerRunFor(state);
    const PreparedCurve curve(rowsPerRun);
    {
        const auto runs = computeRuns(curve);
        requireRowsPerRun(runs, rowsPerRun);
        requireTable(stakeTable(curve.input, curve.points, runs, curve.regional()), rowsPerRun);
    }

    std::size_t tableBytes = 0;
    for (auto _ : state) {
        const auto runs = computeRuns(curve);
        const std::string table = stakeTable(curve.input, curve.points, runs, curve.regional());
        tableBytes = table.size();
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
    setLineCounters(state, 4 * static_cast<std::size_t>(rowsPerRun), tableBytes);
}

// The runs and their azimuth conversion alone.
void BM_RunsOnly(benchmark::State& state)
{
    const int rowsPerRun = rowsPerRunFor(state);
    const PreparedCurve curve(rowsPerRun);
    requireRowsPerRun(computeRuns(curve), rowsPerRun);

    for (auto _ : state) {
        auto runs = computeRuns(curve);
        benchmark::DoNotOptimize(runs);
        benchmark::ClobberMemory();
    }
    setLineCounters(state, 4 * static_cast<std::size_t>(rowsPerRun), 0);
}

// The table alone, from runs computed once.
void BM_TableOnly(benchmark::State& state)
{
    const int rowsPerRun = rowsPerRunFor(state);
    const PreparedCurve curve(rowsPerRun);
    const auto runs = computeRuns(curve);
    requireRowsPerRun(runs, rowsPerRun);
    requireTable(stakeTable(curve.input, curve.points, runs, curve.regional()), rowsPerRun);

    std::size_t tableBytes = 0;
    for (auto _ : state) {
        const std::string table = stakeTable(curve.input, curve.points, runs, curve.regional());
        tableBytes = table.size();
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
    setLineCounters(state, 4 * static_cast<std::size_t>(rowsPerRun), tableBytes);
}

// One press of the calculate button on an in-memory window: reading the
// boxes, the main point report, the runs, the stake table and both appends.
// The boxes are emptied between presses, outside the measured time, so every
// press appends to empty report boxes as the first press after opening does.
void measurePress(benchmark::State& state, test::FakeWindow& window, std::size_t expectedStakeLines)
{
    if (runCalculateCommand(window).end != CalculateOutcome::End::Completed) abortMeasurement("the press failed");
    const std::string& table = window.reportText(ReportBox::txtrlt);
    const std::size_t lines = countLines(table);
    if (lines != expectedStakeLines + kFixedTableLines || window.reportText(ReportBox::txtkpt).empty()) {
        abortMeasurement("the press wrote " + std::to_string(lines) + " stake table lines, not " +
                         std::to_string(expectedStakeLines + kFixedTableLines));
    }
    const std::size_t tableBytes = table.size();
    runClearCommand(window);

    for (auto _ : state) {
        const CalculateOutcome outcome = runCalculateCommand(window);
        state.PauseTiming();
        if (outcome.end != CalculateOutcome::End::Completed) abortMeasurement("a press failed");
        runClearCommand(window);
        state.ResumeTiming();
    }
    setLineCounters(state, expectedStakeLines, tableBytes);
}

// The window as it opens, right turn chosen: 37 + 18 + 48 + 12 stake lines.
void BM_PressExample(benchmark::State& state)
{
    test::FakeWindow window;
    window.chooseRightTurn();
    measurePress(state, window, 37 + 18 + 48 + 12);
}

// The largest table, typed into the window's boxes.
void BM_PressLargest(benchmark::State& state)
{
    test::FakeWindow window;
    typeLongCurve(window, kLargestRowsPerRun);
    measurePress(state, window, 4 * static_cast<std::size_t>(kLargestRowsPerRun));
}

constexpr std::int64_t kLargestLines = 4 * static_cast<std::int64_t>(kLargestRowsPerRun);

BENCHMARK(BM_StakeTable)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(kLargestLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunsOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(kLargestLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(kLargestLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressExample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressLargest)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tav::bench

BENCHMARK_MAIN();
