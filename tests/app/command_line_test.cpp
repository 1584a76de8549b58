// The command line as the program reads it before the toolkit starts.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include "command_line.h"

namespace {

using tav::StartAction;

// One row of the table below: the arguments without the program's name, and what reading them must
// give.
struct Case {
    const char* name;
    std::vector<std::string_view> arguments;
    StartAction action;
    // Left empty for the accepted lines, where the test wants no problem text at all and does not
    // look at this field.
    const char* problem;  // part of the message of a refused line
};

// Each name also becomes a test name, so two names must still differ once blanks and commas have
// turned into underscores.
const Case kCases[] = {
    {"nothing", {}, StartAction::OpenWindow, ""},
    {"help", {"--help"}, StartAction::PrintHelp, ""},
    {"short help", {"-h"}, StartAction::PrintHelp, ""},
    {"version", {"--version"}, StartAction::PrintVersion, ""},
    {"short version", {"-v"}, StartAction::PrintVersion, ""},
    {"first of help and version wins", {"--version", "--help"}, StartAction::PrintVersion, ""},
    {"help among toolkit options", {"-platform", "xcb", "--help"}, StartAction::PrintHelp, ""},
    {"toolkit options with values", {"-platform", "offscreen", "-style", "fusion", "-display", ":1"},
     StartAction::OpenWindow, ""},
    // A value that looks like an option belongs to the option before it.
    {"value starting with a dash", {"-qwindowtitle", "-v"}, StartAction::OpenWindow, ""},
    {"two dashes as the toolkit reads them", {"--platform", "offscreen", "--reverse"}, StartAction::OpenWindow, ""},
    {"style joined", {"-style=fusion", "--stylesheet=a.qss"}, StartAction::OpenWindow, ""},
    {"debugger joined", {"-qmljsdebugger=port:1234"}, StartAction::OpenWindow, ""},
    {"unknown long option", {"--bogus"}, StartAction::RefuseUsage, "unknown option '--bogus'"},
    {"unknown short option", {"-x"}, StartAction::RefuseUsage, "unknown option '-x'"},
    {"unknown after help", {"--help", "--bogus"}, StartAction::RefuseUsage, "unknown option '--bogus'"},
    {"help misspelt", {"--hepl"}, StartAction::RefuseUsage, "unknown option '--hepl'"},
    {"help with a value", {"--help=all"}, StartAction::RefuseUsage, "unknown option '--help=all'"},
    {"lone dash", {"-"}, StartAction::RefuseUsage, "unexpected argument '-'"},
    {"a file", {"curve.txt"}, StartAction::RefuseUsage, "unexpected argument 'curve.txt'"},
    {"missing value", {"-platform"}, StartAction::RefuseUsage, "'-platform' needs a value"},
    {"missing value, two dashes", {"--style"}, StartAction::RefuseUsage, "'-style' needs a value"},
    {"value joined where the toolkit takes it apart", {"-platform=xcb"}, StartAction::RefuseUsage,
     "'-platform' takes its value as the next argument"},
    {"switch with a value", {"-reverse=1"}, StartAction::RefuseUsage, "'-reverse' takes no value"},
    {"debugger without its value", {"-qmljsdebugger", "port:1"}, StartAction::RefuseUsage, "after '='"},
    // A route command is the whole line: what follows `route` is its own.
    {"route command", {"route", "table", "road.csv"}, StartAction::RunRoute, ""},
    {"route command with options the window would refuse", {"route", "stakes", "road.csv", "--interval", "20"},
     StartAction::RunRoute, ""},
    {"route alone is still a route command", {"route"}, StartAction::RunRoute, ""},
    {"route after an option is an argument", {"-reverse", "route"}, StartAction::RefuseUsage,
     "unexpected argument 'route'"},
};

// A case shows by its name in the test's report.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CommandLineTest : public testing::TestWithParam<Case> {};

// The action is compared for each row; the problem text is then either searched for the row's
// fragment or required to be empty.
TEST_P(CommandLineTest, ReadsTheLine)
{
    const Case& c = GetParam();
    const tav::CommandLine line = tav::readCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    if (c.action == StartAction::RefuseUsage) {
        // A fragment is enough, so the wording around it may change. The quotes inside a fragment
        // still count: for --style the row expects '-style' with one dash, which a message saying
        // '--style' would not contain.
        EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
    } else {
        EXPECT_TRUE(line.problem.empty()) << line.problem;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names. Blanks and commas are
// the only characters replaced here, so a case name with a dash or an apostrophe would be rejected
// when the tests are registered.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTest, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& row) {
    std::string name;
    // "missing value, two dashes" becomes missing_value__two_dashes, the comma and the blank each
    // giving an underscore.
    for (const char c : std::string_view(row.param.name)) name += (c == ' ' || c == ',') ? '_' : c;
    return name;
});

TEST(CommandLineRoute, ArgumentsAfterRouteGoToTheRouteCommand)
{
    // --help at the end checks that options after route are not taken as the program's own, and
    // K10+100,-5 that an argument is not split at its comma.
    const std::vector<std::string_view> arguments = {"route", "point", "road.csv", "K10+100,-5", "--help"};
    const tav::CommandLine line = tav::readCommandLine(arguments);
    ASSERT_EQ(line.action, StartAction::RunRoute);
    // The word route itself is dropped; the rest keep their order and spelling.
    EXPECT_EQ(line.routeArguments, (std::vector<std::string_view>{"point", "road.csv", "K10+100,-5", "--help"}));
}

TEST(CommandLineTexts, HelpNamesTheOptionsAndVersionTheRelease)
{
    const std::string usage = tav::usageText();
    // Only the presence of each text is checked, so the layout and wording of the help can change
    // freely.
    for (const char* option : {"--help", "--version", "-platform", "-style", "route table", "route stakes",
                               "route point", "route station", "route landxml", "--alignment"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // rfind from position 0 can match only at the start, so this is a prefix test. The line feed
    // in the prefix makes the version end there: a suffix after the number would fail, while
    // further lines may follow.
    EXPECT_EQ(tav::versionText().rfind("tavrelov " TAVRELOV_VERSION "\n", 0), 0U) << tav::versionText();
}

// Standard output on a full device (a /dev/full made in a scratch folder):
// the reason on standard error and status 1, not a silent 0.
TEST(CommandLineAnswer, StandardOutputThatTakesNoBytesIsAnErrorWithItsReason)
{
    std::string folder = (std::filesystem::temp_directory_path() / "command_line_test.XXXXXX").string();
    // mkdtemp writes the generated name over the six X in place, so the string has to be writable
    // and holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string full = folder + "/full";
    // Making a device node normally needs root, so a refusal skips the test instead of failing it,
    // once the folder is removed.
    if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no device can be made here (root can)";
    }
    std::FILE* out = std::fopen(full.c_str(), "w");
    std::FILE* err = std::tmpfile();
    ASSERT_NE(out, nullptr);
    ASSERT_NE(err, nullptr);
    const std::vector<std::string_view> help = {"--help"};
    // Stdio may hold a short text in its buffer, where the device's refusal does not show until a
    // flush. A status of 1 here therefore needs the output flushed and checked before the function
    // returns.
    EXPECT_EQ(tav::answerWithoutWindow(tav::readCommandLine(help), out, err), 1);
    std::fclose(out);
    // The position stands after what was just written; it has to go back to the start before the
    // same stream can be read.
    std::rewind(err);
    std::string said(4096, '\0');
    // Cuts the buffer to the bytes really read, so that the comparison below is not made against
    // trailing zero bytes.
    said.resize(std::fread(said.data(), 1, said.size(), err));
    std::fclose(err);
    // The whole of the error output is compared, so an extra line or a missing line feed fails
    // too.
    EXPECT_EQ(said, "tavrelov: 无法写入标准输出：磁盘已满\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
