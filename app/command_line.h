#pragma once

// The program's command line, read before the toolkit starts, so that
// --help, --version and the route commands answer without a display. The
// program's own options are --help and --version; a line that starts with
// the word `route` is a route command (tavrelov route table FILE, ...),
// answered by command/route without the window; the toolkit's own options
// (-platform, -style, -display, ...) are let through to it with their
// values; anything else is refused with the usage. Toolkit-free.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

enum class StartAction {
    OpenWindow,    // no option of the program's own: the window opens
    PrintHelp,     // --help, -h
    PrintVersion,  // --version, -v
    RefuseUsage,   // an unknown option, a stray argument, a missing value
    RunRoute,      // `route` and its command: computed without the window
};

struct CommandLine {
    StartAction action = StartAction::OpenWindow;
    std::string problem;  // what was wrong, for RefuseUsage
    std::vector<std::string_view> routeArguments;  // for RunRoute: the arguments after `route`
};

// Reads the arguments after the program's name. The first of --help and
// --version wins; any fault makes the whole line a usage error.
[[nodiscard]] CommandLine readCommandLine(std::span<const std::string_view> arguments);

[[nodiscard]] std::string usageText();
[[nodiscard]] std::string versionText();

// What main does with the line before the toolkit starts: prints the help or
// the version to `out` and returns 0, or the problem and the usage to `err`
// and returns 2, or runs the route command (its table to `out`, its problems
// to `err`) and returns its exit status; nothing when the window is to open.
// Standard output that does not take every byte (a full disk behind it) is
// told on `err` with its reason and the status is 1.
[[nodiscard]] std::optional<int> answerWithoutWindow(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace tav
