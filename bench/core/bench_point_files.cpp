// Point files of the largest legal table (four runs of 32,760 stakes, about
// 131,000 rows): the CASS coordinate file, the CSV table and the P,N,E,Z,D
// point file, written into memory from a completed calculation, in bytes per
// second; and the same written to a file as the window writes it (a copy
// beside it, flushed to the disk, renamed over the old file), beside the
// floor of writing the same bytes made before (BM_PlainWriteToDisk).
//
//   bench_point_files --benchmark_counters_tabular=true
//
// The calculation is checked before it is measured: each run must have its
// rows, or the program aborts rather than report a figure for a smaller one.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "calculate_command.h"
#include "fake_window.h"
#include "long_curve.h"
#include "point_files.h"

namespace tav::bench {

namespace {

std::shared_ptr<const CurveResult> largestResult()
{
    test::FakeWindow window;
    typeLongCurve(window, kLargestRowsPerRun);
    CalculateOutcome outcome = runCalculateCommand(window);
    if (outcome.end != CalculateOutcome::End::Completed || !outcome.result) abortMeasurement("the press failed");
    requireRowsPerRun(outcome.result->runs, kLargestRowsPerRun);
    return outcome.result;
}

void BM_PointFile(benchmark::State& state, PointFileFormat format)
{
    static const std::shared_ptr<const CurveResult> result = largestResult();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = pointFile(format, *result, ".");
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
        benchmark::ClobberMemory();
    }
    std::size_t rows = 0;
    for (const StakeSegment& run : result->runs) rows += run.rows.size();
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows + 6));
    state.counters["file_MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// Written and renamed into place, as QSaveFile does (its own write path is
// the toolkit's; this measures the same system calls without it).
void BM_PointFileToDisk(benchmark::State& state, PointFileFormat format)
{
    static const std::shared_ptr<const CurveResult> result = largestResult();
    const std::string folder = "/tmp";
    const std::string path = folder + "/tavrelov_bench_points" + std::string(fileExtension(format));
    const std::string copy = path + ".part";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = pointFile(format, *result, ".");
        bytes = file.size();
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) abortMeasurement("cannot create " + copy);
        if (::write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) abortMeasurement("short write");
        ::fsync(fd);
        ::close(fd);
        if (std::rename(copy.c_str(), path.c_str()) != 0) abortMeasurement("cannot rename to " + path);
    }
    std::remove(path.c_str());
    state.counters["file_MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// The floor of the one above: the same bytes, made once before, written,
// flushed and renamed into place by the same calls. The ratio of the two
// is what making the text costs over writing it.
void BM_PlainWriteToDisk(benchmark::State& state, PointFileFormat format)
{
    static const std::shared_ptr<const CurveResult> result = largestResult();
    const std::string folder = "/tmp";
    const std::string path = folder + "/tavrelov_bench_plain" + std::string(fileExtension(format));
    const std::string copy = path + ".part";
    const std::string file = pointFile(format, *result, ".");
    for (auto _ : state) {
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) abortMeasurement("cannot create " + copy);
        if (::write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) abortMeasurement("short write");
        ::fsync(fd);
        ::close(fd);
        if (std::rename(copy.c_str(), path.c_str()) != 0) abortMeasurement("cannot rename to " + path);
    }
    std::remove(path.c_str());
    state.counters["file_MB"] = benchmark::Counter(static_cast<double>(file.size()) / 1e6);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}

BENCHMARK_CAPTURE(BM_PointFile, Cass, PointFileFormat::Cass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointFile, Csv, PointFileFormat::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointFile, PointList, PointFileFormat::PointList)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointFileToDisk, Cass, PointFileFormat::Cass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PointFileToDisk, Csv, PointFileFormat::Csv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWriteToDisk, Cass, PointFileFormat::Cass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainWriteToDisk, Csv, PointFileFormat::Csv)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tav::bench

BENCHMARK_MAIN();
