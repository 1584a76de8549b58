#pragma once

// The line of a route command as typed after `tavrelov route`: which
// command, its route file and its options, each value read and checked for
// its form. What the values mean on the route (a chainage in a 短链's gap,
// beyond the end) is for the command to find. Throws UsageFailure.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "alignment.h"
#include "cross_section.h"
#include "point_file_read.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route {

enum class RouteCommandKind { Help, Table, Elements, Stakes, Point, Station, LandXml, Profile, Sections };

enum class RouteOutputFormat { Csv, Tsv, Cass, Pnezd };

// A chainage as typed: its value, and the occurrence when a (n) was written.
struct ChainageArgument {
    Chainage chainage;
    bool occurrenceGiven = false;
    std::string text;  // as typed, for messages
};

// 桩号[,偏距] as typed for 正算.
struct StationOffsetArgument {
    ChainageArgument chainage;
    double offset = 0;
    std::string text;
    int line = 0;  // 1-based line of an --input file, 0 when typed on the line
};

// One pair of side-stake distances as typed: L,R in metres, or an edge of
// the road's cross-section by name (路基边缘, 行车道边缘), both sides there.
struct SideOffsetArgument {
    SideOffsets metres;
    std::optional<SectionEdge> edge;
};

// A point typed for 反算: X,Y, or as a CSV point file's line 点名,X,Y or,
// with its measured height, 点名,X,Y,H.
struct TypedPoint {
    PlanPoint point;
    std::string text;
    std::string name;              // empty: the point is numbered by its place on the line
    std::optional<double> height;  // 实测高程, for the 填挖
};

struct RouteArguments {
    RouteCommandKind kind = RouteCommandKind::Help;
    std::string file;
    std::optional<std::string> alignment;
    std::optional<std::string> output;
    RouteOutputFormat format = RouteOutputFormat::Csv;
    // --profile: the road's profile from a file of its own, in place of its
    // file's [纵断面].
    std::optional<std::string> profileFile;

    // route stakes (route sections: --interval, 20 m when not given, and --at)
    double interval = 0;
    std::optional<double> curveInterval;
    std::optional<ChainageArgument> from, to;
    std::vector<SideOffsetArgument> offsets;
    bool relative = false;
    std::vector<ChainageArgument> at;

    // route point
    std::vector<StationOffsetArgument> stations;
    std::optional<std::string> inputFile;

    // route station
    std::vector<TypedPoint> points;
    std::optional<std::string> pointsFile;
    PointFileFormat pointsFormat = PointFileFormat::Csv;
    double offsetLimit = 50.0;
};

// route sections sets a stake every 20 m unless --interval says otherwise.
inline constexpr double kSectionsInterval = 20.0;

// Reads the arguments after `route`.
[[nodiscard]] RouteArguments readRouteArguments(std::span<const std::string_view> arguments);

// A chainage as typed: K3+628.633, k3+628.633, 3628.633, each optionally
// followed by (n) (or full-width （n）) for the n-th occurrence; read as the
// route's tables name chainages (report/route/chainage_name.h).
[[nodiscard]] std::optional<ChainageArgument> readChainageArgument(std::string_view text);

// 桩号[,偏距], the offset signed (left negative).
[[nodiscard]] std::optional<StationOffsetArgument> readStationOffset(std::string_view text);

// X,Y; X,Y,H; 点名,X,Y; 点名,X,Y,H. Three fields are X,Y,H when the first
// is a number and 点名,X,Y otherwise. Nothing when X or Y is not a number,
// or a name is empty; a height that is not a number is refused apart
// (UsageProblem::PointHeightNotANumber), so the message names it.
[[nodiscard]] std::optional<TypedPoint> readTypedPoint(std::string_view text);

}  // namespace tav::route
