// The route's stake table through the point writers: the names of stakes,
// key points, 断链 points and a 长链's repeats in the tables and in the point
// files, the single curve's CSV headings, ASCII and unique names in CASS, the
// azimuth to 0.1″, every pair of side stakes in the files; a golden file per
// format from a small hand-made table, and a whole route's table.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "jd_route.h"
#include "point_table_text.h"
#include "route_golden.h"
#include "route_stake_rows.h"

namespace tav::route {
namespace {

using ::tav::route::testing::expectGolden;

constexpr double kPi = std::numbers::pi;

double radians(double degrees, double minutes, double seconds)
{
    return (degrees + minutes / 60.0 + seconds / 3600.0) * kPi / 180.0;
}

RouteStake stake(StakeKind kind, double station, Chainage chainage, PlanPoint point, double azimuth)
{
    RouteStake s;
    s.kind = kind;
    s.station = station;
    s.chainage = chainage;
    s.point = point;
    s.azimuth = azimuth;
    return s;
}

RouteStake key(KeyPointKind kind, int jd, double station, Chainage chainage, PlanPoint point, double azimuth)
{
    RouteStake s = stake(StakeKind::Key, station, chainage, point, azimuth);
    s.key = kind;
    s.jd = jd;
    return s;
}

// One stake of every kind on a road with a 长链 of 200 m at K11+400 =
// K11+200, the side stakes at 5 m, and at 5 m and 12 m on
// the stake after the equation.
std::vector<RouteStake> handMadeStakes()
{
    const double a = radians(30, 57, 49.5);
    std::vector<RouteStake> stakes{
        key(KeyPointKind::BP, 0, 10000.0, {10000.0, 1}, {3000.0, 5000.0}, a),
        stake(StakeKind::Regular, 10020.0, {10020.0, 1}, {3017.150, 5010.290}, a),
        stake(StakeKind::Extra, 10025.5, {10025.5, 1}, {3021.866, 5013.120}, a),
        key(KeyPointKind::ZH, 1, 10387.687, {10387.687, 1}, {3332.444, 5199.466}, a),
        stake(StakeKind::Equation, 11400.0, {11200.0, 1}, {4143.21, 5296.123}, radians(21, 48, 5.07)),
        stake(StakeKind::Regular, 11520.0, {11320.0, 2}, {4254.62, 5340.688}, radians(352, 52, 29.96)),
        key(KeyPointKind::JD, 3, 11518.358, {11318.358, 2}, {4400.0, 5300.0}, radians(352, 52, 29.9)),
        key(KeyPointKind::EP, -1, 11921.471, {11721.471, 1}, {4800.0, 5250.0}, radians(359, 59, 59.97)),
    };
    stakes[4].backChainage = Chainage{11400.0, 1};
    for (RouteStake& s : stakes) {
        const double left = s.azimuth - kPi / 2;
        const double right = s.azimuth + kPi / 2;
        const auto at = [&s](double direction, double distance) {
            return PlanPoint{s.point.x + distance * std::cos(direction), s.point.y + distance * std::sin(direction)};
        };
        s.sides.push_back(SideStake{at(left, 5.0), at(right, 5.0)});
        if (s.station == 11520.0) s.sides.push_back(SideStake{at(left, 12.0), at(right, 12.0)});
    }
    return stakes;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

std::vector<std::string> fields(const std::string& line, char delimiter)
{
    std::vector<std::string> out(1);
    for (const char c : line) {
        if (c == delimiter) {
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

TEST(RouteStakeRows, NamesInTablesAndFiles)
{
    const auto rows = routeStakeRows(handMadeStakes());
    struct Expected {
        const char* table;
        const char* file;
    };
    const std::vector<Expected> expected{
        {"BP K10+000.000", "K10+000.000BP"},
        {"K10+020", "K10+020"},
        {"K10+025.500", "K10+025.500"},
        {"ZH K10+387.687", "K10+387.687ZH"},
        {"断链 K11+400.000=K11+200.000", "K11+400.000DL"},
        {"K11+320(2)", "K11+320-2"},
        {"JD3 K11+318.358(2)", "K11+318.358JD-2"},
        {"EP K11+721.471", "K11+721.471EP"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].name, expected[i].table) << i;
        EXPECT_EQ(rows[i].fileName, expected[i].file) << i;
    }
}

// Two stakes whose chainages write the same name (an extra chainage a
// fraction of a millimetre from a whole-metre stake, a key point on a
// stake) stay two points in a file.
TEST(RouteStakeRows, FileNamesThatWouldComeAgainTakeTheNextNumber)
{
    std::vector<RouteStake> stakes{
        stake(StakeKind::Regular, 10020.0, {10020.0, 1}, {0.0, 0.0}, 0.0),
        stake(StakeKind::Extra, 10020.0002, {10020.0002, 1}, {0.0, 0.1}, 0.0),
        stake(StakeKind::Extra, 10020.0004, {10020.0004, 1}, {0.0, 0.2}, 0.0),
        key(KeyPointKind::HY, 2, 10030.0, {10030.0, 1}, {0.0, 1.0}, 0.0),
        key(KeyPointKind::HY, 2, 10030.0, {10030.0, 1}, {0.0, 1.0}, 0.0),
    };
    const auto rows = routeStakeRows(stakes);
    std::vector<std::string> names;
    for (const NamedPointRow& row : rows) names.push_back(row.fileName);
    EXPECT_EQ(names, (std::vector<std::string>{"K10+020", "K10+020-2", "K10+020-3", "K10+030.000HY",
                                               "K10+030.000HY-2"}));
}

TEST(RouteStakeRows, CsvHasTheSingleCurvesHeadingsFirstThenEachFurtherSidePair)
{
    std::string head(kUtf8ByteOrderMark);
    for (std::size_t i = 0; i < kPointTableHeadings.size(); ++i) {
        if (i > 0) head.push_back(',');
        head.append(kPointTableHeadings[i]);
    }
    // One pair: the single curve's headings and nothing more.
    std::vector<RouteStake> onePair = handMadeStakes();
    for (RouteStake& s : onePair) s.sides.resize(1);
    EXPECT_EQ(pointTableCsv(routeStakeRows(onePair), ".").substr(0, head.size() + 2), head + "\r\n");
    // A second pair on any stake: its four columns after them.
    const std::string csv = pointTableCsv(routeStakeRows(handMadeStakes()), ".");
    const std::string more = head + ",左边桩X2,左边桩Y2,右边桩X2,右边桩Y2\r\n";
    EXPECT_EQ(csv.substr(0, more.size()), more);
}

TEST(RouteStakeRows, TableCellsShowTheAzimuthInBothFormsAndEverySidePair)
{
    const std::vector<RouteStake> stakes = handMadeStakes();
    const auto table = lines(pointTableTsv(routeStakeRows(stakes), "."));
    ASSERT_EQ(table.size(), stakes.size() + 1);
    const std::size_t columns = kPointTableHeadings.size() + 4;
    const auto bp = fields(table[1], '\t');
    ASSERT_EQ(bp.size(), columns);
    // BP has one pair: the second pair's cells are empty.
    for (std::size_t c = kPointTableHeadings.size(); c < columns; ++c) EXPECT_EQ(bp[c], "") << c;
    EXPECT_EQ(bp[3], "30.57495");
    EXPECT_EQ(bp[4], "30°57′49.5″");
    // Left of the direction of travel (north-east here) is north-west.
    EXPECT_EQ(bp[5], "3002.572");
    EXPECT_EQ(bp[6], "4995.713");
    const auto repeat = fields(table[6], '\t');
    EXPECT_EQ(repeat[0], "K11+320(2)");
    EXPECT_EQ(repeat[3], "352.523");  // 29.96″ rounds to 30.0″
    EXPECT_EQ(repeat[4], "352°52′30″");
    // The 5 m pair first, the 12 m pair in the columns after the single
    // curve's, left then right.
    ASSERT_EQ(repeat.size(), columns);
    EXPECT_NEAR(std::hypot(std::stod(repeat[5]) - 4254.62, std::stod(repeat[6]) - 5340.688), 5.0, 0.001);
    EXPECT_NEAR(std::hypot(std::stod(repeat[9]) - 4254.62, std::stod(repeat[10]) - 5340.688), 12.0, 0.001);
    EXPECT_NEAR(std::hypot(std::stod(repeat[11]) - 4254.62, std::stod(repeat[12]) - 5340.688), 12.0, 0.001);
    EXPECT_NEAR(std::hypot(std::stod(repeat[9]) - std::stod(repeat[5]), std::stod(repeat[10]) - std::stod(repeat[6])),
                7.0, 0.002);
    // The HTML the clipboard carries has the same columns.
    const std::string html = pointTableHtml(routeStakeRows(stakes), ".");
    EXPECT_NE(html.find("<th>右边桩Y2</th>"), std::string::npos);
    const auto ep = fields(table[8], '\t');
    EXPECT_EQ(ep[3], "0");  // 359°59′59.97″ rounds up to a whole turn: 0
    EXPECT_EQ(ep[4], "0°00′00″");
}

struct PackedCase {
    const char* name;
    double azimuth;
    double packed;
};

TEST(RouteStakeRows, PackedAzimuthToATenthOfASecond)
{
    const std::vector<PackedCase> cases{
        {"north", 0.0, 0.0},
        {"east", kPi / 2, 90.0},
        {"tenths kept", radians(7, 37, 27.5), 7.37275},
        {"seconds carry", radians(10, 59, 59.96), 11.0},
        {"just below a turn", 2 * kPi - 1e-9, 0.0},
        {"negative brought into the turn", -kPi / 2, 270.0},
        {"more than a turn", 2 * kPi + radians(1, 2, 3.4), 1.02034},
    };
    for (const PackedCase& c : cases) EXPECT_EQ(packedDmsTenthSecond(c.azimuth), c.packed) << c.name;
}

TEST(RouteStakeRows, CassFileIsAsciiWithUniqueNamesEastBeforeNorth)
{
    const std::vector<RouteStake> stakes = handMadeStakes();
    const std::string cass = cassCoordinateFile(routeStakeRows(stakes));
    for (const char c : cass) ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "not ASCII";
    std::set<std::string> names;
    std::size_t points = 0;
    for (const std::string& line : lines(cass)) {
        const auto f = fields(line, ',');
        ASSERT_EQ(f.size(), 5u) << line;
        EXPECT_TRUE(names.insert(f[0]).second) << "twice: " << f[0];
        ++points;
    }
    // Centre and one pair on each, the second pair on one stake.
    EXPECT_EQ(points, stakes.size() * 3 + 2);
    const auto zh = fields(lines(cass)[9], ',');
    EXPECT_EQ(zh[0], "K10+387.687ZH");
    EXPECT_EQ(zh[2], "5199.466");  // Y, east
    EXPECT_EQ(zh[3], "3332.444");  // X, north
    EXPECT_TRUE(names.count("K11+320-2L2"));
    EXPECT_TRUE(names.count("K11+320-2R2"));
    for (const std::string& name : names) EXPECT_LE(name.size(), 18u) << name;
}

TEST(RouteStakeRows, PnezdFileGivesWhatEachPointIs)
{
    const std::string pnezd = pnezdPointFile(routeStakeRows(handMadeStakes()));
    const auto all = lines(pnezd);
    const auto kindOf = [&all](const std::string& name) {
        for (const std::string& line : all) {
            const auto f = fields(line, ',');
            if (f[0] == name) return f[4];
        }
        return std::string("(none)");
    };
    EXPECT_EQ(kindOf("K10+020"), "centre");
    EXPECT_EQ(kindOf("K10+020L"), "left");
    EXPECT_EQ(kindOf("K10+020R"), "right");
    EXPECT_EQ(kindOf("K10+387.687ZH"), "ZH");
    EXPECT_EQ(kindOf("K11+400.000DL"), "DL");
    EXPECT_EQ(kindOf("K11+318.358JD-2"), "JD");
    EXPECT_EQ(kindOf("K11+320-2R2"), "right");
}

TEST(RouteStakeRows, WithoutSideStakeDistancesTheFilesHoldTheCentreAlone)
{
    // A stake table asked for without offsets: no left and right points
    // standing on the centre in either file, while the table's side columns
    // still repeat the centre under the single curve's headings.
    std::vector<RouteStake> stakes = handMadeStakes();
    for (RouteStake& s : stakes) s.sides.clear();
    const auto rows = routeStakeRows(stakes);
    for (const std::string& file : {cassCoordinateFile(rows), pnezdPointFile(rows)}) {
        const auto all = lines(file);
        ASSERT_EQ(all.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(fields(all[i], ',')[0], rows[i].fileName);
    }
    EXPECT_NE(pointTableCsv(rows, ".").find("K10+020,3017.150,5010.290"), std::string::npos);
}

TEST(RouteStakeRows, GoldenFiles)
{
    const auto rows = routeStakeRows(handMadeStakes());
    expectGolden("route_stakes.tsv", pointTableTsv(rows, "."));
    expectGolden("route_stakes.csv", pointTableCsv(rows, "."));
    expectGolden("route_stakes.dat", cassCoordinateFile(rows));
    expectGolden("route_stakes.txt", pnezdPointFile(rows));
}

// A whole route's stake table: every point file name is unique, the repeats
// of the 长链 carry their occurrence, the equation point carries both
// chainages, and the table's rows are the stakes'.
TEST(RouteStakeRows, AWholeRoutesTable)
{
    JdTable table;
    const auto row = [&table](std::string name, double x, double y, double r, double ls) {
        JdRow jd;
        jd.name = std::move(name);
        jd.point = {x, y};
        jd.radius = r;
        if (ls > 0) jd.ls1 = jd.ls2 = ls;
        jd.sourceRow = static_cast<int>(table.rows.size()) + 2;
        table.rows.push_back(jd);
    };
    row("BP", 3000.0, 5000.0, 0, 0);
    row("JD1", 3500.0, 5300.0, 300.0, 60.0);
    row("JD2", 3900.0, 5100.0, 400.0, 0);
    row("EP", 4400.0, 5300.0, 0, 0);
    table.rows.front().chainage = 10000.0;
    table.equations.push_back(StationEquation{10800.0, 10750.0, "", 9});
    const JdRoute route = computeJdRoute(table);
    ASSERT_FALSE(hasErrors(route.problems));
    const StationMap map = stationMap(route.alignment);
    StakeRequest request;
    request.interval = 20;
    request.offsets = {SideOffsets{6.0, 7.5}};
    const std::vector<RouteStake> stakes = routeStakes(route.alignment, map, request);
    ASSERT_GT(stakes.size(), 50u);
    const auto rows = routeStakeRows(stakes);
    ASSERT_EQ(rows.size(), stakes.size());

    std::set<std::string> names;
    for (const std::string& line : lines(cassCoordinateFile(rows))) {
        EXPECT_TRUE(names.insert(fields(line, ',')[0]).second) << line;
    }
    EXPECT_EQ(names.size(), stakes.size() * 3);
    EXPECT_TRUE(names.count("K10+760"));
    EXPECT_TRUE(names.count("K10+760-2"));
    bool equation = false;
    for (const NamedPointRow& named : rows) {
        if (named.fileName == "K10+800.000DL") {
            equation = true;
            // The ahead chainage is a repeat, but the equation names its place.
            EXPECT_EQ(named.name, "断链 K10+800.000=K10+750.000");
        }
    }
    EXPECT_TRUE(equation);
}

}  // namespace
}  // namespace tav::route
