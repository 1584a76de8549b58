/*
 * Runs a caller's window function in a forked child, so that a crash or a hang there ends the
 * child and leaves the parent to report it. Child and parent share only the step log, a temporary
 * file flushed after each line, from which the parent prints the last steps and a command for
 * repeating the run. Inside the window's process, a timer on the event loop stamps the time and a
 * second thread ends the process when the stamp grows too old.
 */
#include "random_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

namespace tav::random_run {

namespace {

// The whole text has to be the number: "12x" stops before the end and is refused, as is an empty
// text.
bool parseNumber(std::string_view text, auto& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::atomic<std::int64_t> lastAnswer{0};
std::atomic<int> pauses{0};

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<std::string> lastLines(const std::string& path, std::size_t count)
{
    std::ifstream in(path);
    std::deque<std::string> lines;
    // Only the newest lines are held while reading, the oldest dropped first; a file that can't be
    // opened gives an empty list.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        if (lines.size() > count) lines.pop_front();
    }
    return {lines.begin(), lines.end()};
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& options)
{
    options.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007u;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        bool ok = false;
        if (name == "--seed") ok = parseNumber(value, options.seed);
        if (name == "--seconds") ok = parseNumber(value, options.seconds);
        if (name == "--steps") ok = parseNumber(value, options.maxSteps);
        if (!ok) return false;
    }
    // Names and values come in pairs after the program's name, so argc is odd; "--seed 5 --steps"
    // makes it 4, and the loop never reaches the lone last name.
    return argc % 2 == 1;
}

StepLog::StepLog(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

StepLog::~StepLog()
{
    if (file_ != nullptr) std::fclose(file_);
}

void StepLog::write(const std::string& line)
{
    if (file_ == nullptr) return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void watchEventLoop(StepLog& log, std::chrono::milliseconds limit)
{
    auto* heartbeat = new QTimer(QCoreApplication::instance());
    QObject::connect(heartbeat, &QTimer::timeout, [] { lastAnswer = nowMs(); });
    heartbeat->start(50);
    // Set before the thread starts, as the initial 0 would count as silence since the clock's
    // epoch.
    lastAnswer = nowMs();
    std::thread watchdog([&log, limit] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // While any pause is held the stamp is renewed here, since the heartbeat may be
            // blocked.
            if (pauses.load() > 0) lastAnswer = nowMs();
            const std::int64_t silent = nowMs() - lastAnswer.load();
            if (silent > limit.count()) {
                log.write("FAILED: the window did not answer for " + std::to_string(silent) + " ms");
                std::fprintf(stderr, "the window did not answer for %lld ms\n", static_cast<long long>(silent));
                if (std::getenv("TAVRELOV_RANDOM_USE_IN_PROCESS") != nullptr) std::abort();
                // The stuck thread can't unwind, so the process ends without destructors; the
                // parent sees exit status 3.
                std::_Exit(3);
            }
        }
    });
    watchdog.detach();
}

WatchPause::WatchPause() { ++pauses; }

WatchPause::~WatchPause()
{
    // Stamp first, then release: the other way round, the watchdog could find no pause and a stale
    // time.
    lastAnswer = nowMs();
    --pauses;
}

int runInChild(int argc, char** argv, const std::function<int(const Options&, StepLog&)>& window)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seed N] [--seconds S] [--steps N]\n", argv[0]);
        return 2;
    }
    char logTemplate[] = "/tmp/tavrelov-random-use-XXXXXX";
    const int logFd = mkstemp(logTemplate);
    if (logFd < 0) {
        std::perror("step log");
        return 2;
    }
    close(logFd);
    const std::string logPath = logTemplate;

    std::printf("random use: seed %llu, %g s%s\n", static_cast<unsigned long long>(options.seed), options.seconds,
                options.maxSteps >= 0 ? (", at most " + std::to_string(options.maxSteps) + " steps").c_str() : "");
    // Text still buffered at the fork would be printed by both processes.
    std::fflush(stdout);

    // By hand, under a debugger: the window in this process, the watchdog
    // aborting where it stands.
    if (std::getenv("TAVRELOV_RANDOM_USE_IN_PROCESS") != nullptr) {
        StepLog log(logPath);
        return window(options, log);
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        int status = 0;
        {
            StepLog log(logPath);
            status = window(options, log);
        }
        std::fflush(stdout);
        std::_Exit(status);
    }

    int status = 0;
    waitpid(child, &status, 0);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!passed) {
        std::printf("FAILED: ");
        if (WIFSIGNALED(status)) {
            std::printf("the window died with signal %d (%s)\n", WTERMSIG(status), strsignal(WTERMSIG(status)));
        } else {
            std::printf("exit status %d\n", WEXITSTATUS(status));
        }
        std::printf("the last steps:\n");
        const std::vector<std::string> lines = lastLines(logPath, 40);
        for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
        // The number of the last step taken, to stop a repeated run there.
        std::string lastStep;
        for (const std::string& line : lines) {
            // "12: click" gives 12, while a line starting with "FAILED" is passed over.
            if (!line.empty() && line.front() >= '0' && line.front() <= '9') lastStep = line.substr(0, line.find_first_of(" :"));
        }
        // The extra 60 seconds let the step limit, rather than the time, end the repeated run.
        std::printf("repeat with: %s --seed %llu --seconds %g%s\n", argv[0], static_cast<unsigned long long>(options.seed),
                    options.seconds + 60, lastStep.empty() ? "" : (" --steps " + lastStep).c_str());
        std::printf("(under tests/x11/run-under-xvfb; the whole log is %s)\n", logPath.c_str());
        return 1;
    }
    std::remove(logPath.c_str());
    return 0;
}

}  // namespace tav::random_run
