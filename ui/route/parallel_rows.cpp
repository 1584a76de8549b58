/*
 * Splits a row count into consecutive runs and calls the given function once for each, on several
 * threads when the count is large enough. Exceptions are held per run until all have ended.
 */
#include "parallel_rows.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace tav::route_window {

namespace {
// Fewer rows than this a run are not worth a thread.
constexpr std::size_t kRowsPerRun = 4000;
constexpr std::size_t kMostRuns = 8;
}  // namespace

void makeRowsInParallel(std::size_t count, const std::function<void(std::size_t begin, std::size_t end)>& make)
{
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    // Below 8000 rows this gives one run; 10000 rows on two or more cores give two, [0, 5000) and
    // [5000, 10000).
    const std::size_t runs = std::clamp<std::size_t>(count / kRowsPerRun, 1, std::min(kMostRuns, cores));
    if (runs == 1) {
        make(0, count);
        return;
    }
    std::vector<std::exception_ptr> failures(runs);
    const auto run = [&](std::size_t r) {
        try {
            make(count * r / runs, count * (r + 1) / runs);
        } catch (...) {
            // An exception leaving a thread's function would end the program.
            failures[r] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(runs - 1);
        for (std::size_t r = 1; r < runs; ++r) threads.emplace_back(run, r);
        run(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace tav::route_window
