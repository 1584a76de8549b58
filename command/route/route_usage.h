#pragma once

// What can be wrong with a route command's line itself (exit status 2), as
// one typed failure thrown where the line is read and caught once by the
// command; and the route commands' help.

#include <exception>
#include <string>

namespace tav::route {

enum class UsageProblem {
    NoCommand,          // `tavrelov route` and nothing after it
    UnknownCommand,     // argument: the word given
    UnknownOption,      // argument: the option
    MissingValue,       // option: the option whose value is missing
    NotANumber,         // option and argument
    NotPositive,        // option and argument: an interval of 0 or below
    NegativeOffset,     // option and argument: a side-stake distance below 0
    NotAChainage,       // option (empty for a stray argument) and argument
    NotAnOffsetPair,    // argument: not L,R
    NotAStationOffset,  // argument: not K[,OFFSET]
    NotAPoint,          // argument: not X,Y or 点名,X,Y[,H]
    PointHeightNotANumber, // argument: X,Y,H or 点名,X,Y,H whose H is not a number
    PointOutOfRange,    // argument: X,Y beyond the coordinates the route's readers accept
    NoFile,             // the route file is missing
    ExtraArgument,      // argument: one the command takes no such
    NoInterval,         // route stakes without --interval
    FormatNotForCommand,// argument: the format the command cannot write
    NoOutputFile,       // route landxml without -o
    NothingToCompute,   // route point / station with no point and no file
    ListAndFile,        // points typed and a file given, both
    UnknownPointFormat, // argument: the file whose format cannot be told
    RepeatedOption,     // option
};

class UsageFailure : public std::exception {
public:
    UsageFailure(UsageProblem problem, std::string option, std::string argument)
        : problem_(problem), option_(std::move(option)), argument_(std::move(argument))
    {
    }
    [[nodiscard]] UsageProblem problem() const noexcept { return problem_; }
    [[nodiscard]] const std::string& option() const noexcept { return option_; }
    [[nodiscard]] const std::string& argument() const noexcept { return argument_; }
    [[nodiscard]] const char* what() const noexcept override { return "route command line"; }

private:
    UsageProblem problem_;
    std::string option_;
    std::string argument_;
};

// One line for the user, in Chinese, naming the option or argument.
[[nodiscard]] std::string usageProblemText(const UsageFailure& failure);

// Every route command with its options.
[[nodiscard]] std::string routeHelpText();

}  // namespace tav::route
