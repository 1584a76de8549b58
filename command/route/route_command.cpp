#include "route_command.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <functional>
#include <new>
#include <optional>

#include "atomic_file.h"
#include "decoded_file_stream.h"
#include "curve_table.h"
#include "design_height.h"
#include "element_sheet.h"
#include "landxml_write.h"
#include "vertical_curve_table.h"
#include "point_file_read.h"
#include "route_answer_tables.h"
#include "route_arguments.h"
#include "route_queries.h"
#include "route_source.h"
#include "point_files.h"
#include "point_table_text.h"
#include "route_stake_rows.h"
#include "route_stakes.h"
#include "route_usage.h"
#include "stake_lines_in_batches.h"
#include "subgrade_stakes.h"
#include "subgrade_table.h"

#ifndef TAVRELOV_VERSION
#error "TAVRELOV_VERSION is set by the build"
#endif

namespace tav::route {

namespace {

// These are the process exit statuses, so scripts depend on the numbers. kUsage also covers files
// that cannot be read, and kStoppedByErrors also covers an output file that could not be written.
constexpr int kComputed = 0;
constexpr int kStoppedByErrors = 1;
constexpr int kUsage = 2;

// Files of typed chainages (--input) are small; anything larger is not one.
constexpr std::size_t kMaxInputFileBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxInputLines = 5'000'000;
// Threads making a stake table's lines at once, beside the one setting
// the stakes out.
constexpr std::size_t kStakeLineThreads = 8;

// The one failure of a command once its line is read: the data stop it.
// Its lines are already on standard error.
struct Stopped {
    int exitCode = kStoppedByErrors;
};

// Where an answer goes: gathered whole for standard output, or with -o
// written into the file as it is made, a piece at a time, so that a table
// of millions of rows is never held whole. The file is begun with the first
// piece and replaces the old one only when the whole answer is in
// (finish); an answer stopped before then leaves the old file as it was.
class Answer {
public:
    explicit Answer(std::optional<std::string> path) : path_(std::move(path)) {}
    // Standard output handed to `pieces` as it is made, where the caller
    // gives somewhere to write it.
    Answer(std::optional<std::string> path, const std::function<void(std::string_view)>* pieces)
        : path_(std::move(path)), pieces_(path_ ? nullptr : pieces)
    {
    }

    // Where the next rows are appended.
    std::string& text() noexcept { return text_; }
    // After each row: a piece gathered goes to the file or the caller.
    void rowDone()
    {
        if ((path_ || pieces_) && text_.size() >= kPieceBytes) writePiece();
    }
    // The text for standard output, or the file written whole and nothing.
    std::string finish()
    {
        if (!path_ && !pieces_) return std::move(text_);
        writePiece();
        if (file_) file_->commit();
        return {};
    }

private:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    void writePiece()
    {
        if (pieces_) {
            if (!text_.empty()) (*pieces_)(text_);
        } else {
            if (!file_) file_.emplace(*path_);
            file_->append(text_);
        }
        text_.clear();
    }

    std::optional<std::string> path_;
    const std::function<void(std::string_view)>* pieces_ = nullptr;
    std::optional<AtomicFile> file_;
    std::string text_;
};

// Everything but Tsv gets a comma, Cass and Pnezd included, since the answer tables have no layout
// of their own for those two.
char delimiterOf(RouteOutputFormat format) { return format == RouteOutputFormat::Tsv ? '\t' : ','; }

void addLine(std::string& err, const std::string& line)
{
    err += line;
    err += '\n';
}

// Each problem on its own line; one about the whole file names the file.
void reportProblems(std::string& err, const std::vector<RouteProblem>& problems, const std::string& path)
{
    for (const RouteProblem& problem : problems) {
        // A problem with neither a row nor an element has no place of its own to show, so the path
        // is put in front. Row 0 and a negative element both mean "none"; element 0 is a real
        // element.
        const bool wholeFile = problem.row == 0 && problem.element < 0;
        addLine(err, (wholeFile ? "“" + path + "”：" : std::string()) + problemText(problem));
    }
}

// The route of the command's file, or Stopped with its problems told.
RouteSource loadedRoute(const RouteArguments& line, std::string& err)
{
    RouteSource source = loadRoute(line.file, line.alignment);
    if (line.profileFile && source.outcome == RouteSourceOutcome::Loaded) {
        // The profile file's problems name its rows: told after the road's, under its name.
        reportProblems(err, source.problems, line.file);
        source.problems.clear();
        withProfileFile(source, *line.profileFile);
        reportProblems(err, source.problems, *line.profileFile);
    } else {
        reportProblems(err, source.problems, line.file);
    }
    if (!source.fileFailure.empty()) addLine(err, source.fileFailure);
    switch (source.outcome) {
    case RouteSourceOutcome::Loaded:
        return source;
    case RouteSourceOutcome::Unreadable:
        throw Stopped{kUsage};
    case RouteSourceOutcome::NotAnAlignment:
    case RouteSourceOutcome::StoppedByErrors:
        throw Stopped{kStoppedByErrors};
    case RouteSourceOutcome::AlignmentNotChosen:
    case RouteSourceOutcome::NoSuchAlignment: {
        addLine(err, source.outcome == RouteSourceOutcome::AlignmentNotChosen
                         ? "“" + line.file + "”中有多条路线，请用 --alignment 选一条："
                         : "“" + line.file + "”中没有路线“" + line.alignment.value_or("") + "”，其中的路线：");
        for (const std::string& name : source.alignmentNames) addLine(err, "  " + name);
        throw Stopped{kUsage};
    }
    }
    throw Stopped{kUsage};
}

// Why a typed chainage names no point of the route, in Chinese, with the
// places it names where it names several.
std::string chainageProblemText(const ChainageArgument& argument, const StationLookup& lookup)
{
    const std::string typed = "桩号“" + argument.text + "”";
    // The lookup must hold a problem here, because dereferencing an empty optional is undefined.
    // stationOf calls this only after finding no station.
    switch (*lookup.problem) {
    case ChainageProblem::Ambiguous: {
        std::string text = typed + "因长链在路线上出现 " + std::to_string(lookup.candidates.size()) + " 次（";
        for (std::size_t i = 0; i < lookup.candidates.size(); ++i) {
            if (i > 0) text += "、";
            // Occurrences are numbered from 1 in the order of the candidates, hence i + 1: two
            // candidates are listed with occurrence 1 and then 2.
            text += chainageText4({argument.chainage.value, static_cast<int>(i) + 1}, true);
        }
        return text + "），请加 (1) 或 (2) 等指明是哪一处";
    }
    case ChainageProblem::InGap:
        return typed + "在短链的断开处，不在路线上";
    case ChainageProblem::OffRoute:
        return typed + "不在路线上（在起点之前或终点之后）";
    case ChainageProblem::NoSuchOccurrence:
        return typed + "没有第 " + std::to_string(argument.chainage.occurrence) + " 次出现";
    }
    return typed + "不在路线上";
}

// Turns a typed chainage into a distance along the route. A failure is told and returned as
// nullopt rather than thrown, so callers can go through all their inputs and report every bad one
// in a single run. `where` is put before the message and names the line or option it came from.
std::optional<double> stationOf(const StationMap& map, const ChainageArgument& argument, std::string& err,
                                const std::string& where)
{
    const StationLookup lookup = continuousStation(map, argument.chainage, argument.occurrenceGiven);
    if (lookup.station) return lookup.station;
    addLine(err, where + chainageProblemText(argument, lookup));
    return std::nullopt;
}

// The farthest a centre-line point of the route lies from the origin along
// either axis: an element's points lie within its length of its start.
double farthestCentreCoordinate(const Alignment& alignment)
{
    double farthest = 0;
    for (const Element& element : alignment.elements) {
        const double reach = element.kind == ElementKind::Line ? 0.0 : element.length;
        farthest = std::max({farthest, std::abs(element.start.x) + reach, std::abs(element.start.y) + reach});
    }
    if (!alignment.elements.empty()) {
        const Pose end = endPose(alignment.elements.back());
        farthest = std::max({farthest, std::abs(end.point.x), std::abs(end.point.y)});
    }
    return farthest;
}

// Whether a point `distance` metres off the centre line may lie beyond the
// coordinates the route's readers accept, so that what is written could not
// be read back.
bool beyondCoordinates(const Alignment& alignment, double distance)
{
    return !(farthestCentreCoordinate(alignment) + std::abs(distance) <= largestCoordinate);
}

// A distance as typed back to the user, in its shortest form (1e+308, 12.5):
// one far beyond any road would fill a line with zeros to four decimals.
std::string shortestText(double value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// The K,OFFSET lines of an --input file, each handed to `take` in the
// file's order; blank lines skipped. The file is read a block at a time and
// the lines taken from it one by one, so a file of a million chainages costs
// a block of memory. Every line that is not a chainage is told, and the
// command stopped after the last.
void forEachStationOfFile(DecodedFileStream& stream, const std::string& path, std::string& err,
                          const std::function<void(const StationOffsetArgument&)>& take)
{
    const auto stopIfUnread = [&] {
        switch (stream.outcome()) {
        case DecodedFileStream::Outcome::Open:
            return;
        case DecodedFileStream::Outcome::Unreadable:
        case DecodedFileStream::Outcome::TooLarge:
            addLine(err, "无法读取文件“" + path + "”：" +
                             (stream.outcome() == DecodedFileStream::Outcome::TooLarge
                                  ? "文件超过 " + std::to_string(kMaxInputFileBytes >> 20) + " MB（--input 文件的上限）"
                                  : stream.reason()));
            throw Stopped{kUsage};
        case DecodedFileStream::Outcome::UnknownEncoding:
            addLine(err, "文件“" + path + "”既不是 UTF-8 也不是 GB18030 编码");
            throw Stopped{kUsage};
        }
    };
    stopIfUnread();
    bool bad = false;
    bool any = false;
    std::size_t lineNumber = 0;
    const auto oneLine = [&](std::string_view line) {
        ++lineNumber;
        if (lineNumber > kMaxInputLines) {
            addLine(err, "文件“" + path + "”超过 " + std::to_string(kMaxInputLines) + " 行");
            throw Stopped{kUsage};
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) return;
        if (auto station = readStationOffset(line)) {
            station->line = static_cast<int>(lineNumber);
            any = true;
            take(*station);
        } else {
            addLine(err, "第 " + std::to_string(lineNumber) + " 行：" +
                             usageProblemText(UsageFailure(UsageProblem::NotAStationOffset, {}, std::string(line))));
            bad = true;
        }
    };
    std::string block;
    std::string carried;  // a line a block cut off
    while (stream.next(block)) {
        std::string_view rest = block;
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            if (carried.empty()) {
                oneLine(rest.substr(0, end));
            } else {
                carried.append(rest.substr(0, end));
                oneLine(carried);
                carried.clear();
            }
            rest.remove_prefix(end + 1);
        }
        carried.append(rest);
    }
    stopIfUnread();
    if (!carried.empty()) oneLine(carried);
    if (bad) throw Stopped{kStoppedByErrors};
    if (!any) {
        addLine(err, "文件“" + path + "”中没有桩号");
        throw Stopped{kStoppedByErrors};
    }
}

void forwardAnswer(const RouteArguments& line, const RouteSource& source, std::string& err, Answer& answer)
{
    const double farthest = farthestCentreCoordinate(source.alignment);
    // Every chainage checked before the first row is written: one that
    // fails stops the command with nothing written.
    bool bad = false;
    const auto check = [&](const StationOffsetArgument& asked) {
        const std::string where = asked.line > 0 ? "第 " + std::to_string(asked.line) + " 行：" : std::string();
        const auto station = stationOf(source.stationMap, asked.chainage, err, where);
        if (!station) {
            bad = true;
            return;
        }
        if (!(farthest + std::abs(asked.offset) <= largestCoordinate)) {
            addLine(err, where + "偏距 " + shortestText(asked.offset) + " m 使点的坐标超出 ±" +
                             std::to_string(static_cast<long long>(largestCoordinate)) +
                             " m（路线文件可读入的坐标范围）");
            bad = true;
            return;
        }
        if (!pointAtStation(source.alignment, *station, asked.offset)) {
            addLine(err, where + "桩号“" + asked.chainage.text + "”不在路线上");
            bad = true;
        }
    };

    const char delimiter = delimiterOf(line.format);
    const bool heights = source.profile.has_value();
    const auto answerAt = [&](const StationOffsetArgument& asked) {
        const double station = *continuousStation(source.stationMap, asked.chainage.chainage,
                                                  asked.chainage.occurrenceGiven)
                                    .station;
        const auto point = pointAtStation(source.alignment, station, asked.offset);
        ForwardRow row;
        row.chainage = displayedChainage(source.stationMap, station);
        row.showOccurrence = occursMoreThanOnce(source.stationMap, row.chainage);
        row.offset = asked.offset;
        row.point = point->point;
        row.azimuth = point->azimuth;
        if (heights) row.designHeight = designHeightAt(*source.profile, source.crossSection, station, asked.offset).height;
        appendForwardRow(answer.text(), row, delimiter, heights);
        answer.rowDone();
    };

    if (!line.inputFile) {
        for (const StationOffsetArgument& asked : line.stations) check(asked);
        if (bad) throw Stopped{kStoppedByErrors};
        appendForwardHeading(answer.text(), delimiter, heights);
        for (const StationOffsetArgument& asked : line.stations) answerAt(asked);
        return;
    }
    // The file read through three times, a block at a time: its lines, then
    // their chainages on the road, then the rows.
    DecodedFileStream stream(*line.inputFile, kMaxInputFileBytes);
    forEachStationOfFile(stream, *line.inputFile, err, [](const StationOffsetArgument&) {});
    stream.rewind();
    forEachStationOfFile(stream, *line.inputFile, err, check);
    if (bad) throw Stopped{kStoppedByErrors};
    appendForwardHeading(answer.text(), delimiter, heights);
    stream.rewind();
    forEachStationOfFile(stream, *line.inputFile, err, answerAt);
}

void reverseAnswer(const RouteArguments& line, const RouteSource& source, std::string& err, Answer& answer)
{
    const ReverseIndex index(source.alignment);
    const char delimiter = delimiterOf(line.format);
    const bool heights = source.profile.has_value();
    // Each point's row written as it is located.
    const auto answerPoint = [&](const NamedPoint& asked) {
        const ReverseResult found = index.locate(asked.point, line.offsetLimit);
        ReverseRow row;
        row.name = asked.name;
        row.point = asked.point;
        switch (found.where) {
        case ReverseResult::Where::OnRoute:
            row.where = ReverseWhere::OnRoute;
            row.chainage = displayedChainage(source.stationMap, found.station);
            row.showOccurrence = occursMoreThanOnce(source.stationMap, row.chainage);
            row.offset = found.offset;
            if (found.element >= 0 && static_cast<std::size_t>(found.element) < source.alignment.elements.size())
                row.element = source.alignment.elements[static_cast<std::size_t>(found.element)].kind;
            row.jd = jdNameOfElement(source, found.element);
            if (found.anotherFoot) {
                // In the row's 说明, so a table written to a file keeps it,
                // and on standard error as it is found.
                row.anotherFoot = displayedChainage(source.stationMap, found.anotherStation);
                row.anotherShowsOccurrence = occursMoreThanOnce(source.stationMap, *row.anotherFoot);
                addLine(err, "点“" + asked.name + "”：在偏距 " + fourDecimalText(line.offsetLimit) +
                                 " m 以内另有一个垂足，在 " +
                                 chainageText4(*row.anotherFoot, row.anotherShowsOccurrence) + "；表中取较近的一个");
            }
            break;
        case ReverseResult::Where::BeforeStart:
        case ReverseResult::Where::AfterEnd:
            row.where = found.where == ReverseResult::Where::BeforeStart ? ReverseWhere::BeforeStart
                                                                         : ReverseWhere::AfterEnd;
            row.beyond = found.beyond;
            row.chainage = displayedChainage(source.stationMap, found.station);
            row.offset = found.offset;
            break;
        case ReverseResult::Where::NoFoot:
            row.where = ReverseWhere::NoFoot;
            break;
        }
        if (heights) {
            row.measuredHeight = asked.height;
            if (row.where == ReverseWhere::OnRoute) {
                const DesignHeight design =
                    designHeightAt(*source.profile, source.crossSection, found.station, found.offset);
                row.designHeight = design.height;
                if (design.why) {
                    row.heightNote = *design.why == NoDesignHeight::OutsideProfile ? "在纵断面之外，无设计高程"
                                                                                    : "超出横断面外缘，无设计高程";
                }
            }
        }
        appendReverseRow(answer.text(), row, delimiter, heights);
        answer.rowDone();
    };
    appendReverseHeading(answer.text(), delimiter, heights);
    if (!line.pointsFile) {
        // A typed point without a name is numbered by its place on the line.
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            const TypedPoint& typed = line.points[i];
            answerPoint({typed.name.empty() ? std::to_string(i + 1) : typed.name, typed.point, typed.height, 0});
        }
        return;
    }
    // A file of points read a block and a line at a time: the whole file
    // is looked at before the first row, and any problem stops the command
    // with no row written.
    const std::vector<PointFileProblem> problems = forEachPointOfFile(*line.pointsFile, line.pointsFormat, answerPoint);
    if (problems.empty()) return;
    bool unreadable = false;
    for (const PointFileProblem& problem : problems) {
        // A line's problem starts with its line, as the route's own start with their row.
        addLine(err, problem.line > 0 ? pointFileProblemText(problem) + "（点文件“" + *line.pointsFile + "”）"
                                      : "点文件“" + *line.pointsFile + "”：" + pointFileProblemText(problem));
        unreadable = unreadable || problem.line == 0;
    }
    throw Stopped{unreadable ? kUsage : kStoppedByErrors};
}

// The 直曲表: only a route computed from a JD table has one.
std::string curveTableAnswer(const RouteArguments& line, const RouteSource& source, std::string& err)
{
    // Both pointers or optionals are dereferenced below, so both must be present. Choosing this
    // command for such a route is a usage error, since the route itself has nothing wrong with it.
    if (!source.jdTable || !source.jdRoute) {
        addLine(err, "“" + line.file + "”是由线元组成的路线，没有交点表，也就没有直曲表");
        throw Stopped{kUsage};
    }
    return line.format == RouteOutputFormat::Tsv
               ? curveTableTsv(*source.jdTable, *source.jdRoute, source.stationMap, ".")
               : curveTableCsv(*source.jdTable, *source.jdRoute, source.stationMap);
}

// The 竖曲线表: only a road with a profile has one.
std::string profileAnswer(const RouteArguments& line, const RouteSource& source, std::string& err)
{
    if (!source.profile) {
        addLine(err, "“" + line.file + "”中没有纵断面（[纵断面] 一段或 LandXML 的 <ProfAlign>），可用 --profile 给出纵断面文件");
        throw Stopped{kUsage};
    }
    return line.format == RouteOutputFormat::Tsv ? verticalCurveTableTsv(*source.profile, source.stationMap, ".")
                                                 : verticalCurveTableCsv(*source.profile, source.stationMap);
}

// The 线元表 of any road: a JD table's, a LandXML alignment's, a 线元表's own.
std::string elementSheetAnswer(const RouteArguments& line, const RouteSource& source)
{
    return line.format == RouteOutputFormat::Tsv ? elementSheetTsv(source.alignment, source.stationMap, ".")
                                                 : elementSheetCsv(source.alignment, source.stationMap);
}

void stakeTableAnswer(const RouteArguments& line, const RouteSource& source, std::string& err, Answer& answer)
{
    StakeRequest request;
    request.interval = line.interval;
    request.curveInterval = line.curveInterval;
    request.fromStretchStart = line.relative;
    // Side stakes at an edge of the cross-section by name: its distance on
    // each side asked of the section at each stake, widened on curves.
    request.section = &source.crossSection;
    request.sectionPoints = sectionPoints(source.crossSection);
    for (const SideOffsetArgument& pair : line.offsets) {
        request.offsetEdges.push_back(pair.edge);
        if (!pair.edge) {
            request.offsets.push_back(pair.metres);
            continue;
        }
        if (!hasWidth(source.crossSection)) {
            addLine(err, "--offsets " + std::string(*pair.edge == SectionEdge::Subgrade ? "路基边缘" : "行车道边缘") +
                             "：“" + line.file + "”没有横断面（[横断面] 一节），无法按名称定边桩距");
            throw Stopped{kStoppedByErrors};
        }
        request.offsets.push_back({edgeOffset(source.crossSection.left, *pair.edge),
                                   edgeOffset(source.crossSection.right, *pair.edge)});
    }
    bool bad = false;
    const auto station = [&](const ChainageArgument& argument, const char* option) -> std::optional<double> {
        auto found = stationOf(source.stationMap, argument, err, std::string(option) + " ");
        bad = bad || !found;
        return found;
    };
    if (line.from) request.fromStation = station(*line.from, "--from");
    if (line.to) request.toStation = station(*line.to, "--to");
    for (const ChainageArgument& extra : line.at) {
        if (auto found = station(extra, "--at")) request.extraStations.push_back(*found);
    }
    if (!bad && request.fromStation && request.toStation && *request.fromStation > *request.toStation) {
        addLine(err, "--from " + line.from->text + " 在 --to " + line.to->text + " 之后");
        bad = true;
    }
    if (bad) throw Stopped{kStoppedByErrors};
    if (const double bound = regularStakeBound(source.alignment, request); bound > mostRegularStakes) {
        addLine(err, "桩距 " + fourDecimalText(line.interval) + " m 在这段路上要放约 " +
                         std::to_string(static_cast<long long>(bound)) + " 个桩，超过 " +
                         std::to_string(static_cast<long long>(mostRegularStakes)) +
                         " 个；请加大桩距或用 --from、--to 缩短路段");
        throw Stopped{kStoppedByErrors};
    }

    for (const SideOffsets& pair : request.offsets) {
        // A pair by name reaches out by its widening too, at most the
        // largest any curve gives.
        double widest = 0;
        for (const CurveSuperelevation& curve : source.crossSection.curves) widest = std::max(widest, std::abs(curve.widening));
        for (const SlopeWidthStation& row : source.crossSection.stations)
            widest = std::max({widest, row.leftWidening, row.rightWidening});
        const double farther = std::max(pair.left, pair.right) + widest;
        if (beyondCoordinates(source.alignment, farther)) {
            addLine(err, "--offsets 边桩距 " + shortestText(farther) + " m 使边桩坐标超出 ±" +
                             std::to_string(static_cast<long long>(largestCoordinate)) +
                             " m（路线文件可读入的坐标范围）；请给出实际的边桩距");
            throw Stopped{kStoppedByErrors};
        }
    }

    // Through the point writers of the single curve and the route window:
    // the same headings, names and files, row by row as the stakes are set
    // out. Numbers with a point, whatever the region: the command line
    // writes for programs as much as for people.
    // Where the road has a profile, every stake carries its design heights;
    // a stretch outside the profile is told once.
    const bool heights = source.profile.has_value();
    if (heights) {
        const double from = request.fromStation.value_or(startStation(source.alignment));
        const double to = request.toStation.value_or(endStation(source.alignment));
        for (const RouteProblem& warning : noHeightWarnings(*source.profile, source.stationMap, from, to)) {
            addLine(err, problemText(warning));
        }
    }
    const bool table = line.format == RouteOutputFormat::Csv || line.format == RouteOutputFormat::Tsv;
    const auto withHeights = [&](const RouteStake& stake, NamedPointRow& row) {
        if (!heights) return;
        StakeHeights at = stakeHeights(*source.profile, source.crossSection, stake.station, stake.sideOffsets);
        row.heights = PointHeights{at.centre, std::move(at.sides)};
    };
    if (table) {
        // A table's stakes and lines owe nothing to those before them: they
        // are set out and made a batch at a time on threads of their own.
        PointTableLines(line.format == RouteOutputFormat::Csv, ".", heights, request.offsets.size())
            .appendHeading(answer.text());
        StakeLinesInBatches batches(
            [&](const std::vector<StakePlace>& places, std::size_t count, std::string& text) {
                RouteStakeRowMaker maker(false);
                PointTableLines lines(line.format == RouteOutputFormat::Csv, ".", heights, request.offsets.size());
                RouteStake stake;
                NamedPointRow row;
                for (std::size_t i = 0; i < count; ++i) {
                    if (!setOutStake(source.alignment, request, places[i], stake)) continue;
                    maker.make(stake, row);
                    withHeights(stake, row);
                    lines.appendRow(text, row);
                }
            },
            [&answer](const std::string& text) {
                answer.text().append(text);
                answer.rowDone();
            },
            kStakeLineThreads);
        forEachStakePlace(source.alignment, source.stationMap, request,
                          [&batches](const StakePlace& place) { batches.take(place); });
        batches.finish();
        return;
    }
    // The point files' names are made unique one after the other.
    RouteStakeRowMaker maker(true);
    // Every pair of side-stake distances has its columns, the further pairs
    // after the first's.
    NamedPointRow row;
    forEachRouteStake(source.alignment, source.stationMap, request, [&](const RouteStake& stake) {
        maker.make(stake, row);
        withHeights(stake, row);
        switch (line.format) {
        case RouteOutputFormat::Csv:
        case RouteOutputFormat::Tsv:
            break;
        case RouteOutputFormat::Cass:
            appendCassPoints(answer.text(), row);
            break;
        case RouteOutputFormat::Pnezd:
            appendPnezdPoints(answer.text(), row);
            break;
        }
        answer.rowDone();
    });
}

// The 路基设计表: a stake every --interval (整桩号) with the main points, the
// superelevation's critical stations and --at inserted, each with its
// section. Only a road with a cross-section has one.
void sectionsAnswer(const RouteArguments& line, const RouteSource& source, std::string& err, Answer& answer)
{
    if (!hasWidth(source.crossSection)) {
        addLine(err, "“" + line.file + "”中没有横断面（[横断面] 一节），无法给出路基设计表");
        throw Stopped{kUsage};
    }
    StakeRequest request;
    request.interval = line.interval;
    bool bad = false;
    for (const ChainageArgument& extra : line.at) {
        if (auto found = stationOf(source.stationMap, extra, err, "--at ")) {
            request.extraStations.push_back(*found);
        } else {
            bad = true;
        }
    }
    if (bad) throw Stopped{kStoppedByErrors};
    if (const double bound = regularStakeBound(source.alignment, request); bound > mostRegularStakes) {
        addLine(err, "桩距 " + fourDecimalText(line.interval) + " m 在这段路上要放约 " +
                         std::to_string(static_cast<long long>(bound)) + " 个桩，超过 " +
                         std::to_string(static_cast<long long>(mostRegularStakes)) + " 个；请加大桩距");
        throw Stopped{kStoppedByErrors};
    }
    const Profile* profile = source.profile ? &*source.profile : nullptr;
    if (profile) {
        for (const RouteProblem& warning : noHeightWarnings(*profile, source.stationMap, startStation(source.alignment),
                                                            endStation(source.alignment)))
            addLine(err, problemText(warning));
    } else {
        addLine(err, "“" + line.file + "”中没有纵断面，路基设计表中没有高程（可用 --profile 给出纵断面文件）");
    }
    const bool csv = line.format == RouteOutputFormat::Csv;
    appendSubgradeHeading(answer.text(), csv);
    forEachSubgradeStake(source.alignment, source.stationMap, source.crossSection, profile, request,
                         [&](const SubgradeStake& row) {
                             appendSubgradeRow(answer.text(), row, csv, ".");
                             answer.rowDone();
                         });
}

void answerOf(const RouteArguments& line, std::string& err, Answer& answer)
{
    switch (line.kind) {
    case RouteCommandKind::Help:
        answer.text() = routeHelpText();
        return;
    case RouteCommandKind::Point:
        forwardAnswer(line, loadedRoute(line, err), err, answer);
        return;
    case RouteCommandKind::Station:
        reverseAnswer(line, loadedRoute(line, err), err, answer);
        return;
    case RouteCommandKind::Table:
        answer.text() = curveTableAnswer(line, loadedRoute(line, err), err);
        return;
    case RouteCommandKind::Elements:
        answer.text() = elementSheetAnswer(line, loadedRoute(line, err));
        return;
    case RouteCommandKind::Stakes:
        stakeTableAnswer(line, loadedRoute(line, err), err, answer);
        return;
    case RouteCommandKind::Profile:
        answer.text() = profileAnswer(line, loadedRoute(line, err), err);
        return;
    case RouteCommandKind::Sections:
        sectionsAnswer(line, loadedRoute(line, err), err, answer);
        return;
    case RouteCommandKind::LandXml: {
        const RouteSource source = loadedRoute(line, err);
        LandXmlFile file = landXmlFile(source.alignment, source.profile.value_or(Profile{}), source.ground,
                                       source.crossSection, currentLandXmlStamp(TAVRELOV_VERSION));
        if (!file.refusal.empty()) {
            addLine(err, file.refusal);
            throw Stopped{kStoppedByErrors};
        }
        answer.text() = std::move(file.text);
        return;
    }
    }
}

}  // namespace

namespace {

RouteCommandOutput runRouteCommandInto(std::span<const std::string_view> arguments,
                                       const std::function<void(std::string_view)>* standardOutput)
{
    RouteCommandOutput output;
    RouteArguments line;
    try {
        line = readRouteArguments(arguments);
    } catch (const UsageFailure& failure) {
        output.exitCode = kUsage;
        output.err = "tavrelov route: " + usageProblemText(failure) + "\n（tavrelov route --help 列出全部路线命令）\n";
        return output;
    }
    try {
        // -o - is standard output, as most commands take it.
        const bool toFile = line.output && *line.output != "-" && line.kind != RouteCommandKind::Help;
        Answer answer(toFile ? line.output : std::nullopt, standardOutput);
        answerOf(line, output.err, answer);
        output.out = answer.finish();
        output.exitCode = kComputed;
    } catch (const Stopped& stopped) {
        output.exitCode = stopped.exitCode;
    } catch (const WriteFailure& failure) {
        addLine(output.err, writeFailureText(failure));
        output.exitCode = kStoppedByErrors;
    } catch (const std::bad_alloc&) {
        // Whatever was being built is freed by now; the file of -o, if any,
        // was not replaced.
        output.out.clear();
        output.out.shrink_to_fit();
        output.exitCode = kStoppedByErrors;
        try {
            addLine(output.err, "内存不足，命令未能完成，没有写出结果；请缩短路段、加大桩距或减少点数");
        } catch (const std::bad_alloc&) {
            output.err.clear();
        }
    }
    return output;
}

}  // namespace

RouteCommandOutput runRouteCommand(std::span<const std::string_view> arguments)
{
    return runRouteCommandInto(arguments, nullptr);
}

RouteCommandOutput runRouteCommand(std::span<const std::string_view> arguments,
                                   const std::function<void(std::string_view)>& standardOutput)
{
    return runRouteCommandInto(arguments, &standardOutput);
}

}  // namespace tav::route
