#pragma once

// What every run of random use shares, whichever window it drives: the
// options (seed, seconds, steps), the log of the steps taken (flushed line
// by line, so that it survives a crash), the watchdog that ends the run when
// the window's event loop stops answering, and the parent process that runs
// the window in a child and reports a death with the last steps and the
// command that repeats the run. With TAVRELOV_RANDOM_USE_IN_PROCESS set (by
// hand, under a debugger) the window runs in the process itself and the
// watchdog aborts where the window stands.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace tav::random_run {

struct Options {
    std::uint64_t seed = 0;
    double seconds = 20;
    long maxSteps = -1;  // no limit
};

// --seed N, --seconds S and --steps N; the seed from the clock when none is
// given. False for anything else.
[[nodiscard]] bool parseOptions(int argc, char** argv, Options& options);

class StepLog {
public:
    explicit StepLog(const std::string& path);
    ~StepLog();
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    void write(const std::string& line);

private:
    std::FILE* file_;
};

// Ends the process with status 3 (and a line in the log) once the event loop
// of the calling thread has not run for `limit`. The event loop counts as
// running inside the window's boxes' and menus' own loops too. Call once the
// application object exists.
void watchEventLoop(StepLog& log, std::chrono::milliseconds limit);

// While one lives, the watchdog waits: the run's own checks (a saved file
// read back) do not count as the window's time.
class WatchPause {
public:
    WatchPause();
    ~WatchPause();
    WatchPause(const WatchPause&) = delete;
    WatchPause& operator=(const WatchPause&) = delete;
};

// Runs `window` in a child process with a fresh step log and returns the
// test's status: 0 when the child exits with 0; otherwise 1, after printing
// how it ended, the last steps and how to repeat the run.
[[nodiscard]] int runInChild(int argc, char** argv, const std::function<int(const Options&, StepLog&)>& window);

}  // namespace tav::random_run
