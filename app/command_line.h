#pragma once

// The program's command line, read before the toolkit starts, so that
// --help and --version answer without a display. The program's own options
// are --help and --version; the toolkit's own (-platform, -style, -display,
// ...) are let through to it with their values; anything else is refused
// with the usage. Toolkit-free.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tav {

enum class StartAction {
    OpenWindow,    // no option of the program's own: the window opens
    PrintHelp,     // --help, -h
    PrintVersion,  // --version, -v
    RefuseUsage,   // an unknown option, a stray argument, a missing value
};

struct CommandLine {
    StartAction action = StartAction::OpenWindow;
    std::string problem;  // what was wrong, for RefuseUsage
};

// Reads the arguments after the program's name. The first of --help and
// --version wins; any fault makes the whole line a usage error.
[[nodiscard]] CommandLine readCommandLine(std::span<const std::string_view> arguments);

[[nodiscard]] std::string usageText();
[[nodiscard]] std::string versionText();

// What main does with the line before the toolkit starts: prints the help or
// the version to `out` and returns 0, or the problem and the usage to `err`
// and returns 2; nothing when the window is to open.
[[nodiscard]] std::optional<int> answerWithoutWindow(const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace tav
