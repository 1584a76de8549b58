// The 线元表 as a file and as a sheet: its headings and cell forms (radii
// written as ∞, INF, 0, empty or 1e45; 转向 as 左/右, L/R, ±1), the [线元]
// section of the road's file with its [断链], a file of its own in another
// encoding and delimiter, every cell problem on its row and column; the road
// file written back reading to the same table; and the sheet of every JD
// road of the fixtures and of a set drawn apart from them, as printed,
// reading back to the same stakes within what the printing leaves. The
// hand-made ramp (egg curve, compound and reverse curve) against figures
// integrated apart by tests/route/egg_ramp_figures.py.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iconv.h>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "delimited_text.h"
#include "element_route.h"
#include "element_sheet.h"
#include "element_table_file.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "route_fixture.h"
#include "route_queries.h"
#include "route_source.h"
#include "route_stakes.h"
#include "stationing.h"

namespace tav::route {
namespace {

constexpr double kInf = kStraightEnd;

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string problemsOf(const std::vector<RouteProblem>& problems)
{
    std::string out;
    for (const RouteProblem& p : problems) out += problemText(p) + "\n";
    return out;
}

// The element table of a file's text, which must be one.
ElementTable elementsOf(const JdTableReading& reading)
{
    EXPECT_TRUE(reading.elementTable.has_value());
    return reading.elementTable.value_or(ElementTable{});
}

// ---------------------------------------------------------------------------
// Headings and cells

TEST(ElementTableFile, HeadingsInChineseAndEnglishNameTheirColumns)
{
    struct Case {
        const char* heading;
        std::optional<ElementColumn> column;
    };
    using C = ElementColumn;
    const std::vector<Case> cases{
        {"起点桩号", C::Chainage}, {"里程", C::Chainage},    {"Station", C::Chainage}, {"起点X", C::X},
        {"X (N)", C::X},           {"北坐标", C::X},          {"起点Y", C::Y},          {"E", C::Y},
        {"起点方位角(°′″)", C::Azimuth}, {"方位角", C::Azimuth}, {"长度(m)", C::Length}, {"线元长", C::Length},
        {"L", C::Length},          {"起点半径", C::StartRadius}, {"R1", C::StartRadius}, {"r1", C::StartRadius},
        {"终点半径", C::EndRadius}, {"R2", C::EndRadius},     {"转向", C::Turn},        {"左右", C::Turn},
        {"参数A", C::Parameter},   {"A", C::Parameter},       {"序号", std::nullopt},   {"线元", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(elementHeadingColumn(c.heading), c.column);
    }
}

// One element row under the heading, its radii and turn as written.
ElementTableReading oneRow(const std::string& r1, const std::string& r2, const std::string& turn)
{
    return readElementTableCells({{"起点桩号", "起点X", "起点Y", "起点方位角", "长度", "起点半径", "终点半径", "转向"},
                                  {"K0+000", "100", "200", "45°00′00″", "50", r1, r2, turn}},
                                 "t");
}

TEST(ElementTableFile, RadiiAndTurnsInTheFormsFieldProgramsWrite)
{
    struct Case {
        const char* r1;
        const char* r2;
        const char* turn;
        double startRadius;
        double endRadius;
        int side;
    };
    const std::vector<Case> cases{
        {"∞", "INF", "", kInf, kInf, 0},         {"", "0", "", kInf, 0, 0},
        {"1e45", "inf", "0", 1e45, kInf, 0},     {"—", "+INF", "", kInf, kInf, 0},
        {"300", "300", "右", 300, 300, 1},       {"300", "300", "左", 300, 300, -1},
        {"∞", "60", "R", kInf, 60, 1},           {"∞", "60", "l", kInf, 60, -1},
        {"60", "120", "-1", 60, 120, -1},        {"60", "120", "+1", 60, 120, 1},
        {"６０", "１２０", "右偏", 60, 120, 1},    {"250", "250", "左转", 250, 250, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.r1) + " " + c.r2 + " " + c.turn);
        const ElementTableReading reading = oneRow(c.r1, c.r2, c.turn);
        ASSERT_TRUE(reading.problems.empty()) << problemsOf(reading.problems);
        ASSERT_EQ(reading.table.rows.size(), 1u);
        const ElementRow& row = reading.table.rows[0];
        EXPECT_EQ(row.startRadius, c.startRadius);
        EXPECT_EQ(row.endRadius, c.endRadius);
        EXPECT_EQ(row.turn, c.side);
        EXPECT_EQ(row.sourceRow, 2);
        EXPECT_EQ(row.azimuth, 45.0);
    }
}

TEST(ElementTableFile, EveryProblemOfTheCellsAndOfTheRoadFallsOnItsRowAndColumn)
{
    // Row 1 a title, row 2 the header; the rows under it numbered as a
    // spreadsheet counts them.
    const std::string text =
        "匝道 A 线元表\n"
        "序号,起点桩号,起点X,起点Y,起点方位角,长度,起点半径,终点半径,转向\n"
        "1,K0+000,3000,5000,30,60,∞,∞,\n"        // row 3
        "2,,,,,5O,∞,60,右\n"                       // row 4: 5O is no number
        "3,,,,,-40,60,60,右\n"                     // row 5: a length below 0
        "4,,,,,40,-60,120,右\n"                    // row 6: a negative radius
        "5,,,,,40,120,120,\n"                      // row 7: no turn on a finite radius
        "6,,,,,40,120,120,上\n"                    // row 8: no turn that
        "7,,3100,,,40,∞,∞,\n";                     // row 9: X without Y
    const JdTableReading reading = readJdTableText(text, "a");
    const ElementTable table = elementsOf(reading);
    std::vector<RouteProblem> problems = reading.problems;
    const ElementRoute route = computeElementRoute(table);
    problems.insert(problems.end(), route.problems.begin(), route.problems.end());
    EXPECT_EQ(problemsOf(problems),
              "第 4 行（第 2 个线元），长度：“5O” 不是数字\n"
              "第 8 行（第 6 个线元），转向：“上” 不是转向（写 左/右、L/R 或 -1/+1）\n"
              "第 4 行（第 2 个线元），长度：缺少数值，此格必须填写\n"
              "第 5 行（第 3 个线元），长度：必须大于 0（-40.000）\n"
              "第 6 行（第 4 个线元），起点半径：半径不能为负（-60.000）；直线端写 ∞、INF、0 或留空，左右由转向给出\n"
              "第 7 行（第 5 个线元），转向：半径有限的线元须写明转向（左/右、L/R 或 -1/+1）\n"
              "第 8 行（第 6 个线元），转向：半径有限的线元须写明转向（左/右、L/R 或 -1/+1）\n"
              "第 9 行（第 7 个线元），起点Y：缺少数值，此格必须填写\n");
}

// ---------------------------------------------------------------------------
// The road's file

constexpr std::string_view kRoadFile =
    "[线元]\n"
    "起点桩号,起点X,起点Y,起点方位角,长度,起点半径,终点半径,转向\n"
    "K0+000,3000,5000,0,200,,,\n"
    ",,,,100,,400,右\n"
    ",,,,150,400,400,右\n"
    ",,,,100,400,,右\n"
    "K0+540,,,,300,,,\n"
    "\n"
    "[断链]\n"
    "断前桩号,断后桩号,备注\n"
    "K0+100,K0+090,长链 10 m\n";

TEST(ElementTableFile, TheRoadFilesSectionReadsWithItsEquationsAndLoadsAsTheRoad)
{
    const JdTableReading reading = readJdTableText(kRoadFile, "road");
    ASSERT_TRUE(reading.problems.empty()) << problemsOf(reading.problems);
    const ElementTable table = elementsOf(reading);
    EXPECT_TRUE(reading.table.rows.empty());
    ASSERT_EQ(table.rows.size(), 5u);
    ASSERT_EQ(table.equations.size(), 1u);
    EXPECT_EQ(table.equations[0].back, 100);
    EXPECT_EQ(reading.elementTexts[1].cells[static_cast<std::size_t>(ElementColumn::EndRadius)], "400");

    // K0+540 after the 长链 is continuous station 550: the check holds.
    const ElementRoute route = computeElementRoute(table);
    EXPECT_TRUE(route.problems.empty()) << problemsOf(route.problems);
    EXPECT_DOUBLE_EQ(endStation(route.alignment), 850);

    const std::string path = ::testing::TempDir() + "/element_road.csv";
    std::ofstream(path, std::ios::binary) << kRoadFile;
    const RouteSource source = loadRoute(path, std::nullopt);
    ASSERT_EQ(source.outcome, RouteSourceOutcome::Loaded) << problemsOf(source.problems);
    EXPECT_TRUE(source.elementTable.has_value());
    EXPECT_FALSE(source.jdTable.has_value());
    EXPECT_EQ(source.alignment.elements.size(), 5u);
    // 正算 and 反算 on it, across the 断链.
    const auto station = continuousStation(source.stationMap, {95, 2}, true);
    ASSERT_TRUE(station.station);
    EXPECT_DOUBLE_EQ(*station.station, 105);
    const ReverseResult back = ReverseIndex(source.alignment).locate({3105, 5002});
    EXPECT_EQ(back.where, ReverseResult::Where::OnRoute);
    EXPECT_NEAR(back.station, 105, 1e-9);
    EXPECT_NEAR(back.offset, 2, 1e-9);
}

TEST(ElementTableFile, WrittenBackItReadsToTheSameTable)
{
    const ElementTable table = elementsOf(readJdTableText(kRoadFile, "road"));
    ElementTable awkward = table;
    awkward.rows[1].startRadius = 0;     // a straight end written as 0 stays 0
    awkward.rows[2].azimuth = 33.123456789012345;
    awkward.rows[2].x = 3141.5926535897931;
    awkward.rows[2].y = 5271.8281828459045;
    awkward.rows[3].length.reset();
    awkward.rows[3].parameter = 123.456;  // a spiral's, from R 400 to the straight
    awkward.equations[0].note = "长链, \"10 m\"";
    for (const ElementTable& written : {table, awkward}) {
        const std::string csv = elementTableCsv(written);
        const JdTableReading again = readJdTableText(csv, "road");
        ASSERT_TRUE(again.problems.empty()) << problemsOf(again.problems) << csv;
        const ElementTable read = elementsOf(again);
        ASSERT_EQ(read.rows.size(), written.rows.size());
        for (std::size_t i = 0; i < read.rows.size(); ++i) {
            SCOPED_TRACE(i);
            const ElementRow& a = read.rows[i];
            const ElementRow& b = written.rows[i];
            EXPECT_EQ(a.chainage, b.chainage);
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.azimuth, b.azimuth);
            EXPECT_EQ(a.length, b.length);
            EXPECT_EQ(a.parameter, b.parameter);
            EXPECT_EQ(a.startRadius, b.startRadius);
            EXPECT_EQ(a.endRadius, b.endRadius);
            EXPECT_EQ(a.turn, b.turn);
        }
        ASSERT_EQ(read.equations.size(), 1u);
        EXPECT_EQ(read.equations[0].note, written.equations[0].note);
        EXPECT_EQ(read.equations[0].ahead, written.equations[0].ahead);
    }
}

TEST(ElementTableFile, TheProfileAndCrossSectionOfAnElementRoadGoWithItAndAreSavedWithIt)
{
    const std::string text = std::string(kRoadFile) +
                             "\n[纵断面]\n变坡点桩号,变坡点高程,竖曲线半径\n"
                             "K0+000,100,\nK0+300,106,3000\nK0+840,100.6,\n"
                             "\n[横断面]\n项目,左,右\n设计高程位置,中线,\n行车道,3.75,3.75\n";
    const JdTableReading reading = readJdTableText(text, "road");
    ASSERT_TRUE(reading.problems.empty()) << problemsOf(reading.problems);
    const ElementTable table = elementsOf(reading);
    ASSERT_EQ(table.profile.rows.size(), 3u);
    ASSERT_TRUE(table.crossSection.has_value());
    const ElementTable again = elementsOf(readJdTableText(elementTableCsv(table), "road"));
    ASSERT_EQ(again.profile.rows.size(), 3u);
    EXPECT_EQ(again.profile.rows[1].height, table.profile.rows[1].height);
    EXPECT_EQ(again.profile.rows[1].radius, table.profile.rows[1].radius);
    EXPECT_TRUE(again.crossSection.has_value());
    EXPECT_EQ(again.rows.size(), table.rows.size());
}

TEST(ElementTableFile, ASectionWithoutAHeaderRowTakesTheColumnsInTheTablesOrder)
{
    const JdTableReading reading = readJdTableText("[线元]\nK2+000,100,200,90,50,∞,∞,\n,,,,40,∞,R12O,右\n", "bare");
    const ElementTable table = elementsOf(reading);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].chainage, 2000);
    EXPECT_EQ(table.rows[0].azimuth, 90);
    EXPECT_EQ(table.rows[1].sourceRow, 3);
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(problemText(reading.problems[0]), "第 3 行（第 2 个线元），终点半径：“R12O” 不是数字");
}

TEST(ElementTableFile, AJdTableAndAnElementSectionInOneFileAreTwoRoads)
{
    const std::string text = "交点号,X,Y,交点桩号,R\nBP,0,0,K0+000\nJD1,100,0,,50\nEP,100,100\n\n" +
                             std::string(kRoadFile);
    const JdTableReading reading = readJdTableText(text, "two");
    ASSERT_FALSE(reading.problems.empty());
    EXPECT_EQ(reading.problems[0].kind, ProblemKind::TwoTables);
    EXPECT_TRUE(hasErrors(reading.problems));
}

std::string toEncoding(const std::string& utf8, const char* encoding)
{
    const iconv_t converter = iconv_open(encoding, "UTF-8");
    std::string out(utf8.size() * 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, &in, &inLeft, &at, &outLeft);
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

TEST(ElementTableFile, AFileOfItsOwnInGb18030WithSemicolonsAndDecimalCommas)
{
    const std::string text = "里程;X;Y;方位角;线元长;R1;R2;左右;A\n"
                             "1000;3000,5;5000,25;30.3000;60;INF;INF;;\n"
                             ";;;;;INF;60;R;50\n";
    const JdTableReading reading = readJdTableText(toEncoding(text, "GB18030"), "ramp");
    ASSERT_TRUE(reading.problems.empty()) << problemsOf(reading.problems);
    EXPECT_EQ(reading.encoding, TextEncoding::Gb18030);
    const ElementTable table = elementsOf(reading);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].x, 3000.5);
    EXPECT_EQ(table.rows[0].y, 5000.25);
    EXPECT_DOUBLE_EQ(*table.rows[0].azimuth, 30.5);  // packed dd.mmss
    const ElementRoute route = computeElementRoute(table);
    ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route.problems);
    EXPECT_NEAR(route.alignment.elements[1].length, 2500.0 / 60, 1e-12);  // L = A²/R
}

// ---------------------------------------------------------------------------
// The hand-made ramp against figures integrated apart

struct Figure {
    double station, x, y, azimuth;
};

std::vector<Figure> rampFigures()
{
    std::vector<Figure> figures;
    std::istringstream in(fileText(std::string(ROUTE_DATA_DIR) + "/egg_ramp_figures.csv"));
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        Figure f{};
        double* target[] = {&f.station, &f.x, &f.y, &f.azimuth};
        const char* at = line.data();
        const char* end = line.data() + line.size();
        for (double* value : target) {
            at = std::from_chars(at, end, *value).ptr;
            if (at < end) ++at;  // the comma
        }
        figures.push_back(f);
    }
    return figures;
}

double arcSecondsApart(double radians, double degrees)
{
    double d = std::fmod(radians * 180 / std::numbers::pi - degrees, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::abs(d) * 3600;
}

TEST(ElementTableFile, TheHandMadeRampAgreesWithTheRoadIntegratedApart)
{
    const JdTableReading reading = readJdTableText(fileText(std::string(ROUTE_DATA_DIR) + "/egg_ramp_elements.csv"), "ramp");
    ASSERT_TRUE(reading.problems.empty()) << problemsOf(reading.problems);
    const ElementRoute route = computeElementRoute(elementsOf(reading));
    ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route.problems);
    // The compound curve without transition and the reverse curve jump in
    // curvature; nothing else warns.
    ASSERT_EQ(route.problems.size(), 2u) << problemsOf(route.problems);
    EXPECT_EQ(route.problems[0].kind, ProblemKind::CurvatureJump);
    EXPECT_EQ(route.problems[0].row, 7);
    EXPECT_EQ(route.problems[1].row, 8);

    std::vector<KeyPointKind> kinds;
    for (const KeyPoint& key : route.alignment.keyPoints) kinds.push_back(key.kind);
    using K = KeyPointKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::BP, K::ZH, K::HY, K::GQ, K::GQ, K::GQ, K::GQ, K::YH, K::HZ, K::EP}));

    const std::vector<Figure> figures = rampFigures();
    ASSERT_EQ(figures.size(), 54u);
    double worst = 0;
    double worstSeconds = 0;
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.station);
        const auto pose = poseAtStation(route.alignment, f.station);
        ASSERT_TRUE(pose);
        worst = std::max(worst, std::hypot(pose->point.x - f.x, pose->point.y - f.y));
        worstSeconds = std::max(worstSeconds, arcSecondsApart(pose->azimuth, f.azimuth));
    }
    EXPECT_LT(worst, 0.0005);
    EXPECT_LT(worstSeconds, 1.0);
    // Far below either: the clothoid between the arcs is integrated exactly.
    EXPECT_LT(worst, 1e-8);
    EXPECT_LT(worstSeconds, 1e-5);

    // Its stake table: every stake on the road of the figures.
    StakeRequest request;
    request.interval = 10;
    const StationMap map = stationMap(route.alignment);
    for (const RouteStake& stake : routeStakes(route.alignment, map, request)) {
        for (const Figure& f : figures) {
            if (std::abs(f.station - stake.station) > 1e-9) continue;
            EXPECT_LT(std::hypot(stake.point.x - f.x, stake.point.y - f.y), 0.0005) << stake.station;
        }
    }
}

// ---------------------------------------------------------------------------
// Any road as its sheet, read back

// Every stake of `original` (at 10 m and its key points) against the point
// of the same displayed chainage on `read`.
double farthestStake(const Alignment& original, const Alignment& read)
{
    const StationMap a = stationMap(original);
    const StationMap b = stationMap(read);
    StakeRequest request;
    request.interval = 10;
    double farthest = 0;
    for (const RouteStake& stake : routeStakes(original, a, request)) {
        std::optional<double> station = continuousStation(b, stake.chainage, true).station;
        // The printed lengths step on 0.1 mm: BP and EP may fall that much
        // inside the road read back.
        if (!station && std::abs(stake.station - endStation(original)) < 1e-4) station = endStation(read);
        if (!station && std::abs(stake.station - startStation(original)) < 1e-4) station = startStation(read);
        EXPECT_TRUE(station) << stake.station;
        if (!station) continue;
        const auto pose = poseAtStation(read, *station);
        EXPECT_TRUE(pose) << stake.station;
        if (!pose) continue;
        farthest = std::max(farthest, std::hypot(pose->point.x - stake.point.x, pose->point.y - stake.point.y));
    }
    return farthest;
}

// A road's key points without QZ, which only a JD table names.
std::vector<KeyPoint> jointsOf(const Alignment& alignment)
{
    std::vector<KeyPoint> joints;
    for (const KeyPoint& key : alignment.keyPoints) {
        if (key.kind != KeyPointKind::QZ) joints.push_back(key);
    }
    return joints;
}

void expectSameJoints(const Alignment& read, const Alignment& original)
{
    const std::vector<KeyPoint> a = jointsOf(read);
    const std::vector<KeyPoint> b = jointsOf(original);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind) << b[i].station;
        EXPECT_NEAR(a[i].station, b[i].station, 1e-4);
    }
}

// The road's 线元表 as printed, read back as a road of elements; nothing
// where the sheet does not read or the road read back has errors (each told).
std::optional<ElementRoute> sheetReadBack(const Alignment& alignment)
{
    const JdTableReading reading = readJdTableText(elementSheetCsv(alignment, stationMap(alignment)), "sheet");
    if (!reading.problems.empty()) {
        ADD_FAILURE() << problemsOf(reading.problems);
        return std::nullopt;
    }
    ElementRoute route = computeElementRoute(elementsOf(reading));
    if (hasErrors(route.problems)) {
        ADD_FAILURE() << problemsOf(route.problems);
        return std::nullopt;
    }
    return route;
}

struct SheetRoad {
    std::string name;
    Alignment alignment;
};

std::vector<SheetRoad> jdFixtureRoads()
{
    std::vector<SheetRoad> roads;
    for (const std::string& path : {std::string(ROUTE_DATA_DIR) + "/design_table.csv",
                                   std::string(ROUTE_FILES_DIR) + "/road.csv", std::string(ROUTE_FILES_DIR) + "/ramp.csv",
                                   std::string(ROUTE_FILES_DIR) + "/typo.csv"}) {
        const RouteSource source = loadRoute(path, std::nullopt);
        EXPECT_EQ(source.outcome, RouteSourceOutcome::Loaded) << path;
        roads.push_back({path, source.alignment});
    }
    return roads;
}

TEST(ElementSheet, EveryJdRoadOfTheFixturesAsPrintedReadsBackToTheSameStakes)
{
    for (const SheetRoad& road : jdFixtureRoads()) {
        SCOPED_TRACE(road.name);
        const std::optional<ElementRoute> route = sheetReadBack(road.alignment);
        ASSERT_TRUE(route.has_value());
        // As printed, nothing is out of its continuity: the only warnings are
        // the arcs entered without a spiral and the angle points of the JD road.
        for (const RouteProblem& p : route->problems) {
            EXPECT_TRUE(p.kind == ProblemKind::CurvatureJump || p.kind == ProblemKind::StartAzimuthDiffers)
                << problemText(p);
        }
        EXPECT_LE(farthestStake(road.alignment, route->alignment), 0.0025);
        expectSameJoints(route->alignment, road.alignment);
        ASSERT_EQ(route->alignment.equations.size(), road.alignment.equations.size());
    }
}

// JD roads drawn apart from the fixtures, each as its JD table: spirals of
// unequal length and none, reverse and broken-back pairs with a few metres
// of straight between, kilometres of straight and radii of thousands of
// metres, a tight ramp, a hairpin through north, 断链 long and short.
struct JdSheetCase {
    const char* name;
    const char* table;
};

const JdSheetCase kIndependentJdRoads[] = {
    {"unequal spirals, both turns",
     "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
     "BP,3000000.000,500000.000,K0+000,,,\n"
     "JD1,3000800.000,500150.000,,600,150,80\n"
     "JD2,3001500.000,499900.000,,450,60,130\n"
     "JD3,3002300.000,500300.000,,800,200,100\n"
     "EP,3003000.000,500250.000,,,,\n"},
    {"arcs without spirals, 长链 and 短链 on the straights",
     "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
     "BP,4041000.000,495000.000,K2+000,,,\n"
     "JD1,4041600.000,495400.000,,300,0,0\n"
     "JD2,4042100.000,495300.000,,700,0,0\n"
     "JD3,4042700.000,495900.000,,150,0,0\n"
     "EP,4042900.000,496600.000,,,,\n"
     "\n[断链]\n断前桩号,断后桩号,备注\n"
     "K2+300.000,K2+287.650,长链 12.35 m\n"
     "K3+600.000,K3+640.000,短链 40 m\n"},
    {"reverse pair, 9 m of straight between",
     "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
     "BP,3500000.000,400000.000,K5+000,,,\n"
     "JD1,3500600.000,400000.000,,400,100,100\n"
     "JD2,3500889.914,400289.914,,350,80,80\n"
     "EP,3501389.914,400289.914,,,,\n"},
    {"broken-back pair turning right twice",
     "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
     "BP,2800000.000,600000.000,K1+200,,,\n"
     "JD1,2799895.811,600590.885,,500,90,60\n"
     "JD2,2799664.408,600866.661,,300,50,110\n"
     "EP,2798975.043,600988.215,,,,\n"},
    {"long straights and large radii, 长链",
     "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
     "BP,3400000.000,520000.000,K10+000,,,\n"
     "JD1,3401500.000,522598.076,,5500,250,250\n"
     "JD2,3402736.068,526402.302,,3000,300,200\n"
     "EP,3404441.064,528230.688,,,,\n"
     "\n[断链]\n断前桩号,断后桩号,备注\n"
     "K12+000.000,K11+950.000,长链 50 m\n"},
    {"short tight ramp",
     "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
     "BP,100.000,200.000,K0+000,,,\n"
     "JD1,250.000,200.000,,45,35,35\n"
     "JD2,160.000,355.885,,60,25,40\n"
     "EP,237.135,447.810,,,,\n"},
    {"hairpin through north, one spiral only, 短链 inside its curve",
     "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
     "BP,3300000.000,480000.000,K3+500,,,\n"
     "JD1,3300375.877,479863.192,,900,120,0\n"
     "JD2,3301033.662,480102.606,,35,30,30\n"
     "EP,3300840.826,479872.793,,,,\n"
     "\n[断链]\n断前桩号,断后桩号,备注\n"
     "K4+100.000,K4+125.400,短链 25.4 m\n"},
};

// What the sheet's printing leaves of a stake read back: each element is
// placed at its own start, printed to the millimetre in X and Y (half a
// millimetre in each, 0.71 mm together), turned by its 起点方位角's 0.05″
// of rounding over its length, and the lengths and radii printed to 0.1 mm
// add less than a tenth of a millimetre. Within the 2.5 mm the sheet is
// asked to keep for any road of metres-long elements and up.
double printedSheetBound(const Alignment& alignment)
{
    double longest = 0;
    for (const Element& element : alignment.elements) longest = std::max(longest, element.length);
    const double halfTenthSecond = 0.05 / 3600 * std::numbers::pi / 180;
    return 0.0005 * std::sqrt(2.0) + halfTenthSecond * longest + 0.0001;
}

TEST(ElementSheet, AnIndependentSetOfJdRoadsAsPrintedReadsBackToTheSameStakes)
{
    for (const JdSheetCase& c : kIndependentJdRoads) {
        SCOPED_TRACE(c.name);
        const JdTableReading table = readJdTableText(c.table, c.name);
        ASSERT_TRUE(table.problems.empty()) << problemsOf(table.problems);
        const JdRoute road = computeJdRoute(table.table);
        ASSERT_FALSE(hasErrors(road.problems)) << problemsOf(road.problems);
        const std::optional<ElementRoute> route = sheetReadBack(road.alignment);
        ASSERT_TRUE(route.has_value());
        // Every start as printed continues the element before it; the
        // warnings left are an arc entered or left without a spiral and the
        // hairpin's 短链 inside its curve, as the JD road has it.
        for (const RouteProblem& p : route->problems) {
            EXPECT_TRUE(p.kind == ProblemKind::CurvatureJump || p.kind == ProblemKind::EquationInsideCurve)
                << problemText(p);
        }
        EXPECT_EQ(route->alignment.elements.size(), road.alignment.elements.size());
        const double farthest = farthestStake(road.alignment, route->alignment);
        EXPECT_LE(farthest, printedSheetBound(road.alignment));
        // The figure itself, for the record (--gtest_output=xml).
        char millimetres[32];
        const auto written = std::to_chars(millimetres, millimetres + sizeof millimetres, farthest * 1000,
                                           std::chars_format::fixed, 3);
        ::testing::Test::RecordProperty("farthest_mm_" + std::to_string(&c - kIndependentJdRoads + 1),
                                        std::string(millimetres, written.ptr) + " mm, " + c.name);
        expectSameJoints(route->alignment, road.alignment);
        ASSERT_EQ(route->alignment.equations.size(), road.alignment.equations.size());
    }
}

TEST(ElementSheet, RoadsOfElementsAsPrintedReadBackToTheSameStakes)
{
    // Hand-made roads of route_fixture: 断链 on straights, a hairpin, a ramp.
    for (const auto& [name, reference] : {std::pair{"survey", testing::surveyRoute()}, std::pair{"hairpin", testing::hairpin()},
                                          std::pair{"ramp", testing::ramp()}}) {
        SCOPED_TRACE(name);
        const Alignment& alignment = reference.alignment();
        const ElementRoute route =
            computeElementRoute(elementsOf(readJdTableText(elementSheetCsv(alignment, stationMap(alignment)), name)));
        ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route.problems);
        EXPECT_LE(farthestStake(alignment, route.alignment), 0.0025);
    }
}

TEST(ElementSheet, ItsFormsMatchTheirGoldenFiles)
{
    const JdTableReading reading = readJdTableText(fileText(std::string(ROUTE_DATA_DIR) + "/egg_ramp_elements.csv"), "ramp");
    ElementTable table = elementsOf(reading);
    table.equations.push_back({1250, 1240, "长链 10 m", 12});
    const ElementRoute route = computeElementRoute(table);
    ASSERT_FALSE(hasErrors(route.problems)) << problemsOf(route.problems);
    const StationMap map = stationMap(route.alignment);
    const std::string golden = std::string(ROUTE_GOLDEN_DIR) + "/element_sheet";
    EXPECT_EQ(elementSheetCsv(route.alignment, map), fileText(golden + ".csv"));
    EXPECT_EQ(elementSheetTsv(route.alignment, map, ","), fileText(golden + ".tsv"));
    EXPECT_EQ(elementSheetHtml(route.alignment, map, "."), fileText(golden + ".html"));
}

}  // namespace
}  // namespace tav::route
