/*
 * Sorts the arguments into one start action and carries out those that need no window.
 * readCommandLine turns the arguments into a CommandLine, checking toolkit options against a fixed
 * table so that a mistyped one is refused before the toolkit sees it. answerWithoutWindow then
 * acts on that value: it hands back no status when the window is to open, otherwise an exit status
 * once the text is written. The two share no state beyond the CommandLine. Text for standard
 * output goes through writeChecked, whose error number decides whether success may still be
 * reported.
 */
#include "command_line.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <string_view>

#include "atomic_file.h"
#include "route_command.h"
#include "route_usage.h"

#ifndef TAVRELOV_VERSION
#error "TAVRELOV_VERSION is set by the build"
#endif

namespace tav {

namespace {

// How a toolkit option takes its value.
enum class Value {
    None,          // -reverse
    Separate,      // -platform xcb
    SeparateOrJoined,  // -style fusion, -style=fusion
    Joined,        // -qmljsdebugger=port:1234
};

// One row of the table below. Names are stored with a single dash and without '=', so an argument
// must be brought to that form before it is compared.
struct ToolkitOption {
    std::string_view name;  // with one leading dash
    Value value = Value::None;
};

// The options the Qt application objects and the X11 platform plugin read
// from the command line (the toolkit also accepts each with two dashes).
constexpr std::array kToolkitOptions{
    ToolkitOption{"-platform", Value::Separate},
    ToolkitOption{"-platformpluginpath", Value::Separate},
    ToolkitOption{"-platformtheme", Value::Separate},
    ToolkitOption{"-plugin", Value::Separate},
    ToolkitOption{"-qwindowgeometry", Value::Separate},
    ToolkitOption{"-qwindowicon", Value::Separate},
    ToolkitOption{"-qwindowtitle", Value::Separate},
    ToolkitOption{"-session", Value::Separate},
    ToolkitOption{"-style", Value::SeparateOrJoined},
    ToolkitOption{"-stylesheet", Value::SeparateOrJoined},
    ToolkitOption{"-qmljsdebugger", Value::Joined},
    ToolkitOption{"-reverse", Value::None},
    ToolkitOption{"-widgetcount", Value::None},
    ToolkitOption{"-testability", Value::None},
    // X11
    ToolkitOption{"-display", Value::Separate},
    ToolkitOption{"-geometry", Value::Separate},
    ToolkitOption{"-title", Value::Separate},
    ToolkitOption{"-icon", Value::Separate},
    ToolkitOption{"-name", Value::Separate},
    ToolkitOption{"-visual", Value::Separate},
    ToolkitOption{"-nograb", Value::None},
    ToolkitOption{"-dograb", Value::None},
    ToolkitOption{"-sync", Value::None},
};

std::string quoted(std::string_view argument) { return "'" + std::string(argument) + "'"; }

// Builds the refusal that each fault in readCommandLine returns at once, so the first fault from
// the left is the one reported.
CommandLine refuse(std::string problem) { return {StartAction::RefuseUsage, std::move(problem), {}}; }

}  // namespace

// `route` counts in first place only: in `-style fusion route` it is a stray argument and the line
// is refused.
CommandLine readCommandLine(std::span<const std::string_view> arguments)
{
    // A route command takes the whole rest of the line as its own.
    if (!arguments.empty() && arguments.front() == "route") {
        CommandLine line{StartAction::RunRoute, {}, {}};
        // These are views, not copies: the characters they point to (argv in main) must outlive
        // the CommandLine.
        line.routeArguments.assign(arguments.begin() + 1, arguments.end());
        return line;
    }
    // Stays empty until a help or version option is met. The loop runs on after that, so `--help
    // -bogus` is still refused.
    std::optional<StartAction> own;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            own = own.value_or(StartAction::PrintHelp);
            continue;
        }
        if (argument == "--version" || argument == "-v") {
            // value_or keeps an earlier choice: with `-v -h` the version is printed.
            own = own.value_or(StartAction::PrintVersion);
            continue;
        }
        // The size test comes first because front() on an empty argument is undefined; it also
        // refuses a lone "-".
        if (argument.size() < 2 || argument.front() != '-')
            return refuse("unexpected argument " + quoted(argument) + " (a route file is read by `tavrelov route COMMAND FILE`)");
        // The toolkit reads --style as -style.
        std::string_view name = argument.starts_with("--") ? argument.substr(1) : argument;
        std::string_view joined;
        // Kept apart from the value because `-style=` has an '=' with nothing after it, and still
        // must not take the next argument.
        bool hasJoined = false;
        // Cuts at the first '=', so `--style=a=b` is looked up as "-style".
        if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
            joined = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasJoined = true;
        }
        const auto* option = std::find_if(kToolkitOptions.begin(), kToolkitOptions.end(),
                                          [name](const ToolkitOption& known) { return known.name == name; });
        if (option == kToolkitOptions.end()) return refuse("unknown option " + quoted(argument));
        switch (option->value) {
        case Value::None:
            if (hasJoined) return refuse("option " + quoted(name) + " takes no value");
            break;
        case Value::Joined:
            if (!hasJoined) return refuse("option " + quoted(name) + " takes its value after '='");
            break;
        // Differs from the next case only in refusing '=': `-platform=xcb` is an error,
        // `-style=fusion` is not.
        case Value::Separate:
            if (hasJoined) return refuse("option " + quoted(name) + " takes its value as the next argument");
            [[fallthrough]];
        case Value::SeparateOrJoined:
            if (hasJoined) break;
            if (i + 1 >= arguments.size()) return refuse("option " + quoted(name) + " needs a value");
            // Steps over the value without examining it, so in `-title -h` the -h is the title and
            // no help is printed.
            ++i;
            break;
        }
    }
    return {own.value_or(StartAction::OpenWindow), {}, {}};
}

std::string usageText()
{
    return "Usage: tavrelov [OPTION]...\n"
           "Tavrelov 2.0, 缓和曲线逐桩坐标计算: the elements, main points and stake-by-stake\n"
           "coordinates of a horizontal road curve with two transition spirals.\n"
           "Without options it opens the calculator's window; with `route` it computes a\n"
           "whole road from its JD table or LandXML file without any window.\n"
           "\n"
           "  -h, --help       print this help and exit\n"
           "  -v, --version    print the version and exit\n"
           "\n"
           "The toolkit's own options are accepted too, among them\n"
           "  -platform NAME   the window system (xcb, wayland, offscreen)\n"
           "  -display DISPLAY the X display to open the window on\n"
           "  -style NAME      the widget style (Fusion, Windows)\n"
           "  -reverse         right-to-left layout\n"
           "and the others of the QGuiApplication and QApplication documentation.\n"
           "\n"
           "Exit status: 0 when the window was closed or the help or version was\n"
           "printed, 2 for an unknown option.\n"
           "\n" +
           route::routeHelpText();
}

std::string versionText()
{
    // The version macro must expand to a string literal, since it is joined to its neighbours at
    // compile time.
    return "tavrelov " TAVRELOV_VERSION "\n"
           "Copyright (c) 2026 Tavrelov developers. MIT licence: there is NO WARRANTY.\n";
}

namespace {

// Writes all of a text to a stream and flushes it; the system's error
// number when that failed (a full disk or device behind standard output),
// else 0.
int writeChecked(std::FILE* stream, std::string_view text)
{
    // Cleared so that a number left by an earlier call is not taken for this write's error.
    errno = 0;
    int error = std::fwrite(text.data(), 1, text.size(), stream) == text.size() ? 0 : errno;
    // fwrite may merely have filled the buffer, so a full disk can first show here. An error
    // already found is kept, being nearer the cause.
    if (std::fflush(stream) != 0 && error == 0) error = errno;
    // Catches a failure that left errno at 0 but set the stream's error flag.
    if (error == 0 && std::ferror(stream) != 0) error = EIO;
    return error;
}

// The answer on its streams. What standard output does not take is an
// error of its own, told on standard error with its reason, and exit 1.
int answered(int exitCode, std::FILE* out, const std::string& outText, std::FILE* err, const std::string& errText,
             int earlierOutError = 0)
{
    // After an earlier error the text is not offered to the stream, which avoids output with a gap
    // in it.
    const int outError = earlierOutError != 0 ? earlierOutError : writeChecked(out, outText);
    (void)writeChecked(err, errText);
    if (outError == 0) return exitCode;
    const WriteFailure failure(writeFailureKindOf(outError), WriteStep::Writing, "", outError);
    (void)writeChecked(err, "tavrelov: 无法写入标准输出：" + writeFailureReason(failure) + "\n");
    // A failing status is kept: 0 becomes 1, but 2 stays 2.
    return exitCode == 0 ? 1 : exitCode;
}

}  // namespace

std::optional<int> answerWithoutWindow(const CommandLine& line, std::FILE* out, std::FILE* err)
{
    switch (line.action) {
    case StartAction::OpenWindow:
        return std::nullopt;
    case StartAction::PrintHelp:
        return answered(0, out, usageText(), err, {});
    case StartAction::PrintVersion:
        return answered(0, out, versionText(), err, {});
    case StartAction::RefuseUsage:
        return answered(2, out, {}, err, "tavrelov: " + line.problem + "\n\n" + usageText());
    case StartAction::RunRoute: {
        // Standard output written as the answer is made, a piece at a
        // time; after the first piece it does not take, the rest is not
        // offered to it.
        int outError = 0;
        const std::function<void(std::string_view)> pieces = [&](std::string_view piece) {
            if (outError == 0) outError = writeChecked(out, piece);
        };
        // Must finish before outError is read below, because the callback sets it during this
        // call.
        const route::RouteCommandOutput output = route::runRouteCommand(line.routeArguments, pieces);
        return answered(output.exitCode, out, output.out, err, output.err, outError);
    }
    }
    // Reached only if the action holds a value outside the enumeration.
    return 2;
}

}  // namespace tav
