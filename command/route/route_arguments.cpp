/*
 * Turns the command line's words into one RouteArguments, or throws a UsageFailure that names the
 * problem with the option and text concerned. The first word picks the command; a single pass then
 * sorts the rest into the route file, the command's own stations or points, and options, which may
 * come in any order. Checks that depend on several arguments together wait until the pass is over.
 * The smaller readers return an empty optional for text that is not theirs, so the caller can try
 * another reading or choose the refusal; readTypedPoint also refuses a bad height itself.
 */
#include "route_arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "chainage_name.h"
#include "design_text.h"
#include "plain_text.h"
#include "alignment.h"
#include "route_usage.h"

namespace tav::route {

namespace {

// Never returns, which lets the readers below end in a call to it without a return value. The
// views are copied into strings for the exception.
[[noreturn]] void refuse(UsageProblem problem, std::string_view option = {}, std::string_view argument = {})
{
    throw UsageFailure(problem, std::string(option), std::string(argument));
}

// The parts of "a,b" split at the first comma (full-width too).
std::optional<std::pair<std::string_view, std::string_view>> splitPair(std::string_view text)
{
    constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";  // ，
    if (const std::size_t comma = text.find(','); comma != std::string_view::npos)
        return std::pair{text.substr(0, comma), text.substr(comma + 1)};
    if (const std::size_t comma = text.find(kFullWidthComma); comma != std::string_view::npos)
        return std::pair{text.substr(0, comma), text.substr(comma + kFullWidthComma.size())};
    return std::nullopt;
}

// Keeps empty parts, so n separators give n + 1 parts: "a;;b" gives "a", "" and "b", and an empty
// text gives one empty part. The parts are views into `text` and live no longer than it does.
std::vector<std::string_view> splitAll(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

// Shares its position with the loop in readRouteArguments: `at` is the argument being read, and
// taking a separate value moves it on, so the loop's own step then lands after the value.
struct OptionReader {
    std::span<const std::string_view> arguments;
    std::size_t at = 0;

    // The value of the option at `at`: joined after '=' or the next argument.
    std::string_view value(std::string_view option, std::optional<std::string_view> joined)
    {
        if (joined) return *joined;
        if (at + 1 >= arguments.size()) refuse(UsageProblem::MissingValue, option);
        // The next argument is taken whatever it looks like, even with a leading dash, so a
        // negative value is not mistaken for an option.
        return arguments[++at];
    }
};

// Zero is refused along with negative numbers. The final checks rely on this when they take an
// interval of 0 or less as one that was not given.
double positiveNumber(std::string_view option, std::string_view text)
{
    const auto value = readPlainNumber(text);
    if (!value) refuse(UsageProblem::NotANumber, option, text);
    if (*value <= 0) refuse(UsageProblem::NotPositive, option, text);
    return *value;
}

ChainageArgument chainageOption(std::string_view option, std::string_view text)
{
    auto chainage = readChainageArgument(text);
    if (!chainage) refuse(UsageProblem::NotAChainage, option, text);
    return *chainage;
}

// Reads a list such as "3.5,4;路基边缘": the first part gives left 3.5 and right 4 with no edge, the
// second gives an edge and no distances. Both distances are sizes, so 0 passes and a minus sign
// does not. An empty part, as after a trailing semicolon, is neither form and is refused. The
// refusal quotes the whole list.
std::vector<SideOffsetArgument> offsetPairs(std::string_view text)
{
    std::vector<SideOffsetArgument> pairs;
    for (const std::string_view part : splitAll(text, ';')) {
        const std::string_view name = trimBlanks(part);
        if (name == "路基边缘" || name == "行车道边缘") {
            pairs.push_back({{}, name == "路基边缘" ? SectionEdge::Subgrade : SectionEdge::Carriageway});
            continue;
        }
        const auto pair = splitPair(part);
        if (!pair) refuse(UsageProblem::NotAnOffsetPair, "--offsets", text);
        const auto left = readPlainNumber(pair->first);
        const auto right = readPlainNumber(pair->second);
        if (!left || !right) refuse(UsageProblem::NotAnOffsetPair, "--offsets", text);
        if (*left < 0 || *right < 0) refuse(UsageProblem::NegativeOffset, "--offsets", text);
        pairs.push_back({{*left, *right}, std::nullopt});
    }
    return pairs;
}

// The last two formats are open to the stakes command alone; elsewhere they are refused in the
// same way as an unknown word. Matching is exact, in lower case.
RouteOutputFormat outputFormat(RouteCommandKind kind, std::string_view text)
{
    if (text == "csv") return RouteOutputFormat::Csv;
    if (text == "tsv") return RouteOutputFormat::Tsv;
    if (kind == RouteCommandKind::Stakes) {
        if (text == "cass") return RouteOutputFormat::Cass;
        if (text == "pnezd") return RouteOutputFormat::Pnezd;
    }
    refuse(UsageProblem::FormatNotForCommand, "--format", text);
}

PointFileFormat pointsFormat(std::string_view text)
{
    if (text == "cass") return PointFileFormat::Cass;
    if (text == "csv") return PointFileFormat::Csv;
    if (text == "pnezd") return PointFileFormat::Pnezd;
    refuse(UsageProblem::FormatNotForCommand, "--points-format", text);
}

RouteCommandKind commandKind(std::string_view word)
{
    if (word == "table") return RouteCommandKind::Table;
    if (word == "elements") return RouteCommandKind::Elements;
    if (word == "stakes") return RouteCommandKind::Stakes;
    if (word == "point") return RouteCommandKind::Point;
    if (word == "station") return RouteCommandKind::Station;
    if (word == "landxml") return RouteCommandKind::LandXml;
    if (word == "profile") return RouteCommandKind::Profile;
    if (word == "sections") return RouteCommandKind::Sections;
    if (word == "--help" || word == "-h" || word == "help") return RouteCommandKind::Help;
    refuse(UsageProblem::UnknownCommand, {}, word);
}

// Which options each command takes.
bool takes(RouteCommandKind kind, std::string_view option)
{
    // Accepted for every command, so the cases below list only what each command adds. An option
    // added here also needs its branch in readRouteArguments; without one its value would be read
    // and then dropped.
    if (option == "--alignment" || option == "-o" || option == "--output") return true;
    if (option == "--profile") return kind != RouteCommandKind::Help && kind != RouteCommandKind::Table &&
                                      kind != RouteCommandKind::Elements;
    switch (kind) {
    case RouteCommandKind::Help:
        return false;
    case RouteCommandKind::Table:
    case RouteCommandKind::Elements:
        return option == "--format";
    case RouteCommandKind::Stakes:
        return option == "--format" || option == "--interval" || option == "--curve-interval" ||
               option == "--from" || option == "--to" || option == "--offsets" || option == "--relative" ||
               option == "--at";
    case RouteCommandKind::Point:
        return option == "--format" || option == "--input";
    case RouteCommandKind::Station:
        return option == "--format" || option == "--points" || option == "--points-format" ||
               option == "--offset-limit";
    case RouteCommandKind::LandXml:
        return false;
    case RouteCommandKind::Profile:
        return option == "--format";
    case RouteCommandKind::Sections:
        return option == "--format" || option == "--interval" || option == "--at";
    }
    return false;
}

}  // namespace

std::optional<ChainageArgument> readChainageArgument(std::string_view text)
{
    // Read as the route window and the tables' names read it.
    const std::optional<TypedChainage> typed = readChainageName(text);
    if (!typed) return std::nullopt;
    // Keeps the trimmed text as typed beside the chainage read from it.
    return ChainageArgument{typed->chainage, typed->occurrenceGiven, std::string(trimBlanks(text))};
}

// The offset is optional: "K1+200,-3.5" gives the chainage K1+200 and offset -3.5, while "K1+200"
// leaves the offset at its default. A comma with no number after it makes the whole text
// unreadable.
std::optional<StationOffsetArgument> readStationOffset(std::string_view text)
{
    StationOffsetArgument argument;
    argument.text = std::string(trimBlanks(text));
    std::string_view chainageText = text;
    if (const auto pair = splitPair(text)) {
        const auto offset = readPlainNumber(pair->second);
        if (!offset) return std::nullopt;
        argument.offset = *offset;
        chainageText = pair->first;
    }
    auto chainage = readChainageArgument(chainageText);
    if (!chainage) return std::nullopt;
    argument.chainage = std::move(*chainage);
    return argument;
}

std::optional<TypedPoint> readTypedPoint(std::string_view text)
{
    // The fields at each comma, full-width ones too, as splitPair reads a pair.
    std::vector<std::string_view> fields;
    // Cuts one field off the front each time; the remainder without a comma is the last field, so
    // there is always at least one.
    for (std::string_view rest = text;;) {
        const auto pair = splitPair(rest);
        if (!pair) {
            fields.push_back(rest);
            break;
        }
        fields.push_back(pair->first);
        rest = pair->second;
    }
    if (fields.size() < 2 || fields.size() > 4) return std::nullopt;
    TypedPoint typed;
    typed.text = std::string(trimBlanks(text));
    // X,Y alone, else 点名,X,Y[,H]: three fields are a named point whatever
    // the name, as the route window's 反算 lines and a CSV point file read
    // them (names taken from a controller's file are often numbers), so a
    // line copied from either means the same here.
    std::size_t first = 0;
    if (fields.size() >= 3) {
        typed.name = std::string(trimBlanks(fields[0]));
        // A name left blank does not turn the line into bare coordinates; the text is rejected.
        if (typed.name.empty()) return std::nullopt;
        first = 1;
    }
    const auto x = readPlainNumber(fields[first]);
    const auto y = readPlainNumber(fields[first + 1]);
    if (!x || !y) return std::nullopt;
    typed.point = {*x, *y};
    // True only with four fields, where `first` is 1 and 3 < 4. Two fields give 2 < 2 and three
    // give 3 < 3, so neither has a height.
    if (first + 2 < fields.size()) {
        const auto height = readPlainNumber(fields[first + 2]);
        // Thrown here and not returned as empty, because the caller would then report the whole
        // text as no point and hide that only the height is wrong.
        if (!height) refuse(UsageProblem::PointHeightNotANumber, {}, text);
        typed.height = *height;
    }
    return typed;
}

RouteArguments readRouteArguments(std::span<const std::string_view> arguments)
{
    if (arguments.empty()) refuse(UsageProblem::NoCommand);
    RouteArguments line;
    line.kind = commandKind(arguments.front());
    if (line.kind == RouteCommandKind::Help) return line;

    // Held aside during the pass, since the points file it applies to may come later on the line.
    std::optional<PointFileFormat> givenPointsFormat;
    std::vector<std::string_view> seen;
    OptionReader reader{arguments, 1};
    // Starts after the command word. The step is shared with reader.value, which may already have
    // moved `at` past a separate value.
    for (; reader.at < arguments.size(); ++reader.at) {
        const std::string_view argument = arguments[reader.at];
        // Help wins from any position the pass reaches, before the checks at the end, so it works
        // without a route file. A fault earlier on the line is still refused first.
        if (argument == "--help" || argument == "-h") {
            line.kind = RouteCommandKind::Help;
            return line;
        }
        // A chainage before K0 typed the old way (-1+980) is a chainage
        // to refuse with its advice, not an unknown option.
        const bool isOption = argument.size() > 1 && argument.front() == '-' && !readPlainNumber(argument) &&
                              !readStationOffset(argument) &&
                              !oldNegativeChainageAdvice(argument.substr(0, argument.find(',')));
        if (!isOption) {
            // The route file first, then what the command computes.
            if (line.file.empty()) {
                line.file = std::string(argument);
                continue;
            }
            // Each case leaves by `continue`, which goes on to the next argument, or by a refusal
            // that throws, so no case falls into the next.
            switch (line.kind) {
            case RouteCommandKind::Point:
                if (auto station = readStationOffset(argument)) {
                    line.stations.push_back(std::move(*station));
                    continue;
                }
                refuse(UsageProblem::NotAStationOffset, {}, argument);
            case RouteCommandKind::Station:
                // The range test below is a negated <=, so a value that is not a number fails it
                // too. A missing height is tested as 0.
                if (auto point = readTypedPoint(argument)) {
                    // Refused as the route's readers refuse such a point: its
                    // offset would be a number of three hundred digits.
                    if (!(std::abs(point->point.x) <= largestCoordinate && std::abs(point->point.y) <= largestCoordinate &&
                          std::abs(point->height.value_or(0)) <= largestCoordinate))
                        refuse(UsageProblem::PointOutOfRange, {}, argument);
                    line.points.push_back(std::move(*point));
                    continue;
                }
                refuse(UsageProblem::NotAPoint, {}, argument);
            case RouteCommandKind::Help:
            case RouteCommandKind::Table:
            case RouteCommandKind::Elements:
            case RouteCommandKind::Stakes:
            case RouteCommandKind::LandXml:
            case RouteCommandKind::Profile:
            case RouteCommandKind::Sections:
                refuse(UsageProblem::ExtraArgument, {}, argument);
            }
        }
        std::string_view option = argument;
        std::optional<std::string_view> joined;
        // Splits at the first '=', so "--output=a=b" gives the value "a=b". The short -o takes its
        // value as the next argument; "-o=x" stays whole and is refused as unknown.
        if (const std::size_t equals = option.find('='); equals != std::string_view::npos && option.starts_with("--")) {
            joined = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        if (!takes(line.kind, option)) refuse(UsageProblem::UnknownOption, {}, argument);
        // Compared after the '=' part is cut off, so "--format=csv" followed by "--format tsv"
        // counts as a repeat. --at may be repeated because its values add up instead of replacing
        // each other.
        if (option != "--at" && std::find(seen.begin(), seen.end(), option) != seen.end())
            refuse(UsageProblem::RepeatedOption, option);
        seen.push_back(option);

        // Handled before a value is read, since it takes none and would otherwise swallow the next
        // argument, perhaps the route file.
        if (option == "--relative") {
            if (joined) refuse(UsageProblem::UnknownOption, {}, argument);
            line.relative = true;
            continue;
        }
        const std::string_view value = reader.value(option, joined);
        if (option == "--alignment") {
            line.alignment = std::string(value);
        } else if (option == "-o" || option == "--output") {
            line.output = std::string(value);
        } else if (option == "--format") {
            line.format = outputFormat(line.kind, value);
        } else if (option == "--interval") {
            line.interval = positiveNumber(option, value);
        } else if (option == "--curve-interval") {
            line.curveInterval = positiveNumber(option, value);
        } else if (option == "--from") {
            line.from = chainageOption(option, value);
        } else if (option == "--to") {
            line.to = chainageOption(option, value);
        } else if (option == "--offsets") {
            line.offsets = offsetPairs(value);
        } else if (option == "--at") {
            // Appends, so "--at K0+100,K0+200 --at K0+300" leaves three chainages in the order
            // typed.
            for (const std::string_view part : splitAll(value, ','))
                line.at.push_back(chainageOption(option, part));
        } else if (option == "--input") {
            line.inputFile = std::string(value);
        } else if (option == "--points") {
            line.pointsFile = std::string(value);
        } else if (option == "--points-format") {
            givenPointsFormat = pointsFormat(value);
        } else if (option == "--profile") {
            line.profileFile = std::string(value);
        } else if (option == "--offset-limit") {
            line.offsetLimit = positiveNumber(option, value);
        }
    }

    // From here on the whole line is known, so a missing or conflicting argument can be told from
    // one that merely comes late.
    if (line.file.empty()) refuse(UsageProblem::NoFile);
    switch (line.kind) {
    case RouteCommandKind::Help:
    case RouteCommandKind::Table:
    case RouteCommandKind::Elements:
    case RouteCommandKind::Profile:
        break;
    case RouteCommandKind::Stakes:
        // Only an interval that was never given can be 0 or less here. Giving --at does not lift
        // the need for one.
        if (line.interval <= 0) refuse(UsageProblem::NoInterval);
        break;
    case RouteCommandKind::Sections:
        // Unlike stakes, sections falls back to a fixed interval when none is given.
        if (line.interval <= 0) line.interval = kSectionsInterval;
        break;
    case RouteCommandKind::Point:
        // The stations come from the line or from a file, exactly one of the two: both together
        // would leave unclear which is meant, and neither leaves nothing to compute.
        if (line.inputFile && !line.stations.empty()) refuse(UsageProblem::ListAndFile, "--input");
        if (!line.inputFile && line.stations.empty()) refuse(UsageProblem::NothingToCompute, "--input");
        break;
    case RouteCommandKind::Station:
        if (line.pointsFile && !line.points.empty()) refuse(UsageProblem::ListAndFile, "--points");
        if (!line.pointsFile && line.points.empty()) refuse(UsageProblem::NothingToCompute, "--points");
        if (line.pointsFile) {
            // A format given by option goes before the one told by the file's name. If neither
            // settles it, the file is refused here and no format is guessed.
            const auto format = givenPointsFormat ? givenPointsFormat : pointFileFormatOfName(*line.pointsFile);
            if (!format) refuse(UsageProblem::UnknownPointFormat, {}, *line.pointsFile);
            line.pointsFormat = *format;
        }
        break;
    case RouteCommandKind::LandXml:
        // This command has to be told where its output goes; there is no fallback here.
        if (!line.output) refuse(UsageProblem::NoOutputFile);
        break;
    }
    return line;
}

}  // namespace tav::route
