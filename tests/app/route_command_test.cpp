// The route commands as the command line runs them, on small JD tables in
// route_files/: exit status, standard output and standard error, the file
// of -o written only when the command computed. Figures checked here are
// worked out by hand from the fixture's coordinates (points on its first
// straight, beyond its ends), not by the program's own formulas.
//
// road.csv: BP (10000, 20000) K10+000 heading 3-4-5 (north 0.8, east 0.6)
// for 1000 m to JD1, then JD2 and EP; a 长链 K10+500 = K10+480 and a 短链
// K12+600 = K12+650. before_k0.csv: the same points from BP K0-100, 100 m
// before K0+000, without 断链.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "point_files.h"
#include "point_table_text.h"
#include "route_command.h"
#include "route_source.h"
#include "route_stake_rows.h"
#include "route_stakes.h"

namespace tav::route {
namespace {

const std::string kFiles = TAVRELOV_ROUTE_FILES;
const std::string kRoad = kFiles + "/road.csv";
const std::string kErrors = kFiles + "/errors.csv";
const std::string kTypo = kFiles + "/typo.csv";
const std::string kBeforeK0 = kFiles + "/before_k0.csv";

// Takes the words by value, so the views made from them stay valid until the command has returned.
RouteCommandOutput run(std::vector<std::string> words)
{
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    return runRouteCommand(arguments);
}

// The lines of a table, without the CSV's byte-order mark and CR.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    // The byte-order mark is three bytes and would otherwise stick to the first heading, making it
    // differ from the expected text.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    // getline gives nothing after a final line end, so a table of headings and three points counts
    // as 4 lines, not 5.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The line of a table whose first cell is `name`, or empty.
std::string lineNamed(const std::string& text, const std::string& name)
{
    for (const std::string& line : linesOf(text)) {
        // The delimiter is part of the match, so asking for "K10+500" does not find the row
        // "K10+500(2)". The first matching row wins.
        if (line.rfind(name + ",", 0) == 0 || line.rfind(name + "\t", 0) == 0) return line;
    }
    return {};
}

// Splits at each delimiter without regard to quotes, so it fits only tables whose cells hold
// neither the delimiter nor quotes.
std::vector<std::string> cellsOf(const std::string& line, char delimiter = ',')
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, delimiter)) cells.push_back(cell);
    // getline drops an empty cell after the last delimiter. It is put back here, so "a,b," gives
    // three cells; a station row on a straight ends this way, with its JD cell empty.
    if (!line.empty() && line.back() == delimiter) cells.emplace_back();
    return cells;
}

// std::stod throws when the cell does not start with a number, and it ignores text after the
// number: "20m" would read as 20.
double numberOf(const std::string& cell) { return std::stod(cell); }

// Call this only from a running test: outside one current_test_info() is null.
std::filesystem::path scratchFolder()
{
    // The name of a parameterised test holds a slash, as in GiveNoResult/Empty, so the path can be
    // one level deeper than it looks; create_directories makes both levels.
    auto folder = std::filesystem::temp_directory_path() /
                  ("tavrelov_route_command_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A failed ASSERT returns before the test's own clean-up, so files of an earlier run may still
    // be here. They would upset a test that counts the files in the folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode keeps LF and CR LF exactly as the test wrote them. The stream closes on return,
    // so the file is complete before a command opens it.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readText(const std::filesystem::path& path)
{
    // Read as bytes, so comparisons cover the byte-order mark and line ends too. A file that
    // cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---------------------------------------------------------------------------
// Usage errors: exit 2, nothing on standard output, the reason on standard
// error.

struct UsageCase {
    // Used unchanged as the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::string> words;
    const char* reason;  // part of standard error
};

std::vector<UsageCase> usageCases()
{
    return {
        {"NoCommand", {}, "缺少路线命令"},
        {"UnknownCommand", {"tables", kRoad}, "没有路线命令 “tables”"},
        {"NoFile", {"table"}, "缺少路线文件"},
        {"UnknownOption", {"table", kRoad, "--interval", "20"}, "未知选项 “--interval”"},
        {"StakesWithoutInterval", {"stakes", kRoad}, "需要 --interval"},
        {"IntervalZero", {"stakes", kRoad, "--interval", "0"}, "--interval “0” 必须大于 0"},
        {"IntervalNotANumber", {"stakes", kRoad, "--interval", "20m"}, "--interval “20m” 不是数字"},
        {"IntervalWithoutValue", {"stakes", kRoad, "--interval"}, "选项 --interval 缺少值"},
        {"FromNotAChainage", {"stakes", kRoad, "--interval", "20", "--from", "K10+5o0"}, "“K10+5o0” 不是桩号"},
        {"OffsetsNotPairs", {"stakes", kRoad, "--interval", "20", "--offsets", "5;5"}, "应写作 左,右"},
        {"NegativeSideStake", {"stakes", kRoad, "--interval", "20", "--offsets", "-5,5"}, "边桩距不能为负"},
        {"TableCannotBeCass", {"table", kRoad, "--format", "cass"}, "不能输出格式 “cass”"},
        {"ElementsCannotBeCass", {"elements", kRoad, "--format", "cass"}, "不能输出格式 “cass”"},
        {"ElementsTakeNoInterval", {"elements", kRoad, "--interval", "20"}, "未知选项 “--interval”"},
        {"RepeatedOption", {"stakes", kRoad, "--interval", "20", "--interval", "10"}, "--interval 给了两次"},
        {"PointNotAChainage", {"point", kRoad, "abc,5"}, "“abc,5” 应写作 桩号[,偏距]"},
        {"PointNothingAsked", {"point", kRoad}, "没有要计算的桩号"},
        {"PointListAndFile", {"point", kRoad, "K10+100", "--input", kRoad}, "不能同时给出点和 --input"},
        {"StationNotAPoint", {"station", kRoad, "10080"}, "“10080” 应写作 X,Y"},
        {"StationPointBeyondTheCoordinates", {"station", kRoad, "10080,1e308"},
         "“10080,1e308” 的坐标超出 ±1000000000 m（路线文件可读入的坐标范围）"},
        {"StationFileOfUnknownFormat", {"station", kRoad, "--points", "survey.xls"}, "格式看不出来"},
        {"LandXmlWithoutOutput", {"landxml", kRoad}, "需要 -o"},
        {"ExtraArgument", {"table", kRoad, kRoad}, "多余的参数"},
        // The route file cannot be read at all: also a usage error.
        {"MissingRouteFile", {"point", kFiles + "/no_such_file.csv", "K10+100"}, "no_such_file.csv"},
    };
}

class RouteUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(RouteUsage, ExitsTwoWithTheReason)
{
    const UsageCase& c = GetParam();
    const RouteCommandOutput output = run(c.words);
    EXPECT_EQ(output.exitCode, 2);
    // A caller that redirects standard output into a file must not find an error message there in
    // place of a table.
    EXPECT_TRUE(output.out.empty()) << output.out;
    EXPECT_NE(output.err.find(c.reason), std::string::npos) << output.err;
}

INSTANTIATE_TEST_SUITE_P(Lines, RouteUsage, ::testing::ValuesIn(usageCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RouteHelp, ListsEveryRouteCommandOnStandardOutput)
{
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--help"}, {"help"}, {"stakes", "--help"}, {"point", kRoad, "-h"}}) {
        const RouteCommandOutput output = run(words);
        EXPECT_EQ(output.exitCode, 0);
        EXPECT_TRUE(output.err.empty());
        for (const char* command : {"route table", "route elements", "route stakes", "route point", "route station", "route landxml",
                                    "--alignment", "--curve-interval", "--relative", "--offsets", "--points"})
            EXPECT_NE(output.out.find(command), std::string::npos) << command;
    }
}

// ---------------------------------------------------------------------------
// Errors in the data: exit 1, every problem on its own line naming the row
// and the JD, nothing written.

TEST(RouteDataErrors, EveryProblemOneLineStartingWithRowAndJd)
{
    const RouteCommandOutput output = run({"point", kErrors, "K10+100"});
    // The file could be read and its contents are at fault, hence 1 and not the 2 of a usage
    // error.
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_TRUE(output.out.empty());
    const std::vector<std::string> lines = linesOf(output.err);
    // Y of JD1 on row 3 and R of JD2 on row 4 are not numbers.
    ASSERT_GE(lines.size(), 2U) << output.err;
    // The flags are collected over all lines, so neither the order of the problems nor further
    // problems after these two matter.
    bool rowThree = false, rowFour = false;
    for (const std::string& line : lines) {
        // Position 0 ties the row and JD to the start of the line, while the faulty cell may stand
        // anywhere in it. Both must be on the same line, or a report could name the wrong cell.
        rowThree = rowThree || (line.rfind("第 3 行 JD1", 0) == 0 && line.find("2o600") != std::string::npos);
        rowFour = rowFour || (line.rfind("第 4 行 JD2", 0) == 0 && line.find("8OO") != std::string::npos);
    }
    EXPECT_TRUE(rowThree) << output.err;
    EXPECT_TRUE(rowFour) << output.err;
}

TEST(RouteDataErrors, NothingWrittenAndAnOldFileKept)
{
    // Two targets are tried: one that does not exist yet and must not appear, and one with
    // contents that must survive the failed command.
    const auto folder = scratchFolder();
    const auto fresh = folder / "fresh.csv";
    const auto old = folder / "old.csv";
    writeText(old, "the earlier table\n");
    EXPECT_EQ(run({"point", kErrors, "K10+100", "-o", fresh.string()}).exitCode, 1);
    EXPECT_EQ(run({"point", kErrors, "K10+100", "-o", old.string()}).exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(readText(old), "the earlier table\n");
    // Only old.csv may remain, so the count is 1. A half-written file left beside the target would
    // raise it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left behind";
    std::filesystem::remove_all(folder);
}

TEST(RouteWarnings, TypoInACheckCellIsAWarningAndTheCommandComputes)
{
    // JD1 is 1000 m from BP on K10+000, so its chainage is K11+000; the
    // table says K10+999.
    const RouteCommandOutput output = run({"point", kTypo, "K10+100"});
    // Text on standard error does not mean failure here: a warning leaves the exit code at 0 and
    // the result on standard output.
    EXPECT_EQ(output.exitCode, 0) << output.err;
    EXPECT_FALSE(output.out.empty());
    ASSERT_FALSE(output.err.empty());
    EXPECT_EQ(output.err.rfind("第 3 行 JD1", 0), 0U) << output.err;
}

// ---------------------------------------------------------------------------
// 正算

TEST(RoutePoint, PointsOnTheFirstStraightAsWorkedOutByHand)
{
    // K10+100 is 100 m along (0.8, 0.6) from BP; 5 m right is (-0.6, 0.8)
    // times 5 from there, 2.5 m left the opposite.
    const RouteCommandOutput output = run({"point", kRoad, "K10+100", "10100,5", "K10+100,-2.5"});
    // The same chainage is given as K10+100 and as plain metres, 10100, and both must print alike.
    // ASSERT is used because the rows are indexed below.
    ASSERT_EQ(output.exitCode, 0) << output.err;
    EXPECT_TRUE(output.err.empty()) << output.err;
    const std::vector<std::string> lines = linesOf(output.out);
    // One heading line and three points, in the order they were asked.
    ASSERT_EQ(lines.size(), 4U) << output.out;
    EXPECT_EQ(lines[0], "桩号,偏距,X坐标,Y坐标,切线方位角(度.分秒),切线方位角");
    // 36°52′11.6″ is atan(3/4).
    EXPECT_EQ(lines[1], "K10+100.0000,0.0000,10080.0000,20060.0000,36.52116,36°52′11.6″");
    // An offset to the right is positive: 10080 - 0.6 × 5 = 10077 and 20060 + 0.8 × 5 = 20064. The
    // angle cells repeat one value in two forms: 36.52116 packs 36°, 52′ and 11.6″ into one
    // decimal number.
    EXPECT_EQ(lines[2], "K10+100.0000,5.0000,10077.0000,20064.0000,36.52116,36°52′11.6″");
    // To the left both signs turn: 10080 + 0.6 × 2.5 = 10081.5 and 20060 - 0.8 × 2.5 = 20058.
    EXPECT_EQ(lines[3], "K10+100.0000,-2.5000,10081.5000,20058.0000,36.52116,36°52′11.6″");
}

TEST(RoutePoint, TheTwoOccurrencesOfALongChainDifferBy20Metres)
{
    // K10+500 = K10+480: K10+490 is met twice, 490 and 510 m from BP.
    const RouteCommandOutput output = run({"point", kRoad, "K10+490(1)", "K10+490(2)", "K10+470"});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const std::vector<std::string> lines = linesOf(output.out);
    ASSERT_EQ(lines.size(), 4U);
    // After the equation the chainage goes on from K10+480 at 500 m, so the second K10+490 lies at
    // 500 + (490 - 480) = 510 m. K10+470 comes before the repeated stretch and is met once.
    const std::vector<std::string> first = cellsOf(lines[1]), second = cellsOf(lines[2]), before = cellsOf(lines[3]);
    EXPECT_EQ(first[0], "K10+490.0000(1)");
    EXPECT_EQ(second[0], "K10+490.0000(2)");
    EXPECT_EQ(before[0], "K10+470.0000") << "a chainage met once has no (n)";
    // 10000 + 0.8 × 490 = 10392 for the first place; the second gives 10408. The tolerance is one
    // unit of the fourth decimal, the last one printed.
    EXPECT_NEAR(numberOf(first[2]), 10000 + 0.8 * 490, 1e-4);
    EXPECT_NEAR(numberOf(first[3]), 20000 + 0.6 * 490, 1e-4);
    EXPECT_NEAR(numberOf(second[2]), 10000 + 0.8 * 510, 1e-4);
    EXPECT_NEAR(numberOf(second[3]), 20000 + 0.6 * 510, 1e-4);
}

// Chainages before K0 typed in every way that is unambiguous give the point
// the same distance along from BP, and are written as drawings write them.
TEST(RoutePoint, ChainagesBeforeK0ReadAndWriteAsDrawingsWriteThem)
{
    const RouteCommandOutput output =
        run({"point", kBeforeK0, "K0-050", "-K0+050,5", "K-0+050", "-50", "K0+050", "--format", "tsv"});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const std::vector<std::string> lines = linesOf(output.out);
    ASSERT_EQ(lines.size(), 6U) << output.out;
    // 50 m along (0.8, 0.6) from BP; 5 m right is (-0.6, 0.8) times 5.
    EXPECT_EQ(lines[1], "K0-050.0000\t0.0000\t10040.0000\t20030.0000\t36.52116\t36°52′11.6″");
    EXPECT_EQ(lines[2], "K0-050.0000\t5.0000\t10037.0000\t20034.0000\t36.52116\t36°52′11.6″");
    EXPECT_EQ(lines[3], lines[1]);
    EXPECT_EQ(lines[4], lines[1]);
    EXPECT_EQ(cellsOf(lines[5], '\t')[0], "K0+050.0000");
    EXPECT_NEAR(numberOf(cellsOf(lines[5], '\t')[2]), 10000 + 0.8 * 150, 1e-4);

    // 反算 answers with the same text, and the stake table names its stakes so.
    const RouteCommandOutput station = run({"station", kBeforeK0, "10037,20034"});
    ASSERT_EQ(station.exitCode, 0) << station.err;
    EXPECT_EQ(linesOf(station.out).at(1), "1,10037.0000,20034.0000,K0-050.0000,5.0000,直线,,");
    const RouteCommandOutput stakes = run({"stakes", kBeforeK0, "--interval", "20", "--to", "K0+000"});
    ASSERT_EQ(stakes.exitCode, 0) << stakes.err;
    const std::vector<std::string> rows = linesOf(stakes.out);
    ASSERT_GE(rows.size(), 3U) << stakes.out;
    EXPECT_EQ(cellsOf(rows[1])[0], "BP K0-100.000");
    EXPECT_EQ(cellsOf(rows[2])[0], "K0-080");
    const RouteCommandOutput table = run({"table", kBeforeK0});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_EQ(cellsOf(linesOf(table.out).at(1))[3], "K0-100.000");
}

// The old way of writing a chainage before K0 is refused wherever a
// chainage is typed, with what to write for either reading.
TEST(RoutePoint, TheOldNegativeFormIsRefusedWithBothReadings)
{
    const auto folder = scratchFolder();
    writeText(folder / "old.txt", "K0-050\nK-1+950,2\n");
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"point", kBeforeK0, "K-1+950"}, {"point", kBeforeK0, "-1+950,2"},
          {"stakes", kBeforeK0, "--interval", "20", "--from", "K-1+950"},
          {"point", kBeforeK0, "--input", (folder / "old.txt").string()}}) {
        const RouteCommandOutput output = run(words);
        EXPECT_NE(output.exitCode, 0);
        EXPECT_TRUE(output.out.empty()) << output.out;
        EXPECT_NE(output.err.find("K0-050"), std::string::npos) << output.err;
        EXPECT_NE(output.err.find("K1-950"), std::string::npos) << output.err;
        EXPECT_EQ(output.err.find("未知选项"), std::string::npos) << output.err;
    }
    std::filesystem::remove_all(folder);
}

struct ChainageErrorCase {
    // Becomes the test's name, so the same limits hold as for UsageCase.
    const char* name;
    std::string asked;
    std::vector<std::string> parts;  // each in standard error
};

std::vector<ChainageErrorCase> chainageErrorCases()
{
    return {
        {"AmbiguousNamesBothPlaces", "K10+490", {"K10+490", "2 次", "K10+490.0000(1)", "K10+490.0000(2)"}},
        {"InTheShortChainsGap", "K12+620", {"K12+620", "不在路线上"}},
        {"BeforeTheStart", "K9+990", {"K9+990", "不在路线上"}},
        {"NoThirdOccurrence", "K10+490(3)", {"第 3 次"}},
        // A point a billion metres off the road could not be read back.
        {"OffsetBeyondTheCoordinates", "K10+100,1e9", {"偏距 1e+09 m", "超出 ±1000000000 m"}},
    };
}

class RoutePointChainageErrors : public ::testing::TestWithParam<ChainageErrorCase> {};

TEST_P(RoutePointChainageErrors, StopTheCommandAndNameTheChainage)
{
    const ChainageErrorCase& c = GetParam();
    // The good K10+100 comes first, so a command that wrote rows as it went would already have
    // printed one when the second chainage fails.
    const RouteCommandOutput output = run({"point", kRoad, "K10+100", c.asked});
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_TRUE(output.out.empty()) << "nothing written when one chainage fails";
    for (const std::string& part : c.parts) EXPECT_NE(output.err.find(part), std::string::npos) << output.err;
}

INSTANTIATE_TEST_SUITE_P(Chainages, RoutePointChainageErrors, ::testing::ValuesIn(chainageErrorCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RoutePoint, InputFileOfChainagesWithProblemsNamingTheLine)
{
    const auto folder = scratchFolder();
    writeText(folder / "good.txt", "K10+100,5\r\n\r\n10100\n");
    const RouteCommandOutput good = run({"point", kRoad, "--input", (folder / "good.txt").string()});
    ASSERT_EQ(good.exitCode, 0) << good.err;
    const std::vector<std::string> lines = linesOf(good.out);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(cellsOf(lines[1])[2], "10077.0000");
    EXPECT_EQ(cellsOf(lines[2])[2], "10080.0000");

    const RouteCommandOutput device = run({"point", kRoad, "--input", "/dev/zero"});
    EXPECT_EQ(device.exitCode, 2);
    EXPECT_NE(device.err.find("无法读取文件“/dev/zero”：不是普通文件"), std::string::npos) << device.err;

    writeText(folder / "bad.txt", "K10+100,5\nK10+1x0\n");
    const RouteCommandOutput bad = run({"point", kRoad, "--input", (folder / "bad.txt").string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err.rfind("第 2 行：“K10+1x0”", 0), 0U) << bad.err;

    // A chainage that names no point says the line it is on, blank lines counted.
    writeText(folder / "gap.txt", "K10+100,5\n\nK12+620,1\n");
    const RouteCommandOutput gap = run({"point", kRoad, "--input", (folder / "gap.txt").string()});
    EXPECT_EQ(gap.exitCode, 1);
    EXPECT_TRUE(gap.out.empty());
    EXPECT_EQ(gap.err.rfind("第 3 行：桩号“K12+620”在短链的断开处", 0), 0U) << gap.err;

    // A file read a megabyte at a time: the lines cut by the end of a
    // block, CR LF and all, are read whole and counted once.
    std::string many;
    for (int i = 0; i < 100000; ++i) many += "K10+100,5\r\n";  // 11 bytes: line 95,326 is cut at 1 MiB
    writeText(folder / "many.txt", many);
    const RouteCommandOutput manyRows = run({"point", kRoad, "--input", (folder / "many.txt").string()});
    ASSERT_EQ(manyRows.exitCode, 0) << manyRows.err.substr(0, 200);
    const std::vector<std::string> rows = linesOf(manyRows.out);
    ASSERT_EQ(rows.size(), 100001U);
    EXPECT_EQ(std::count(rows.begin() + 1, rows.end(), rows[1]), 100000) << "every row that of K10+100,5";
    writeText(folder / "many.txt", many + "K10+1x0\r\n");
    const RouteCommandOutput manyBad = run({"point", kRoad, "--input", (folder / "many.txt").string()});
    EXPECT_EQ(manyBad.exitCode, 1);
    EXPECT_EQ(manyBad.err.rfind("第 100001 行：“K10+1x0”", 0), 0U) << manyBad.err.substr(0, 200);
    EXPECT_EQ(std::count(manyBad.err.begin(), manyBad.err.end(), '\n'), 1) << "that line alone";
    EXPECT_TRUE(manyBad.out.empty());
    std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------------------
// 反算

TEST(RouteStation, PointsBesideTheRoadAndBeyondItsEnds)
{
    // 5 m right of K10+100; 7 m before BP along the first straight; 10 m
    // beyond EP along the last, whose direction is (1000, 400) / 1077.03.
    const double along = 10 / std::hypot(1000.0, 400.0);
    const std::string beyondEnd = std::to_string(12200 + 1000 * along) + "," + std::to_string(22000 + 400 * along);
    const RouteCommandOutput output =
        run({"station", kRoad, "10077,20064", std::to_string(10000 - 0.8 * 7) + "," + std::to_string(20000 - 0.6 * 7),
             beyondEnd});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const std::vector<std::string> lines = linesOf(output.out);
    ASSERT_EQ(lines.size(), 4U) << output.out;
    EXPECT_EQ(lines[0], "点名,X坐标,Y坐标,桩号,偏距,线元,交点,说明");
    EXPECT_EQ(lines[1], "1,10077.0000,20064.0000,K10+100.0000,5.0000,直线,,");
    // Beyond an end: the chainage and offset on the end's tangent produced,
    // and how far outside.
    const std::vector<std::string> before = cellsOf(lines[2]);
    EXPECT_EQ(before[3], "K9+993.0000");
    EXPECT_EQ(before[4], "0.0000");
    EXPECT_EQ(before[7], "在路线外：起点之前 7.0000 m");
    const std::vector<std::string> after = cellsOf(lines[3]);
    EXPECT_EQ(after[4], "0.0000");
    EXPECT_EQ(after[7], "在路线外：终点之后 10.0000 m");
    // 3 m left of the point 7 m before BP: left is (0.6, -0.8).
    const RouteCommandOutput beside = run({"station", kRoad, std::to_string(10000 - 0.8 * 7 + 0.6 * 3) + "," +
                                                                 std::to_string(20000 - 0.6 * 7 - 0.8 * 3)});
    ASSERT_EQ(beside.exitCode, 0) << beside.err;
    EXPECT_EQ(cellsOf(linesOf(beside.out).at(1))[4], "-3.0000");
}

TEST(RouteStation, ForwardThenReverseGivesTheChainageAndOffsetBack)
{
    // Across both equations, on spirals, arcs and straights.
    const std::vector<std::string> asked = {"K10+200,-12.5", "K10+490(2),3",  "K10+760,7.25",  "K11+000,-20",
                                            "K11+500,1",     "K12+100,-4.75", "K12+590,15",    "K12+700,-0.5"};
    // The expected values are the questions themselves: point turns chainages into coordinates,
    // and station has to turn these back.
    std::vector<std::string> words = {"point", kRoad};
    words.insert(words.end(), asked.begin(), asked.end());
    const RouteCommandOutput forward = run(words);
    ASSERT_EQ(forward.exitCode, 0) << forward.err;
    const std::vector<std::string> forwardLines = linesOf(forward.out);
    ASSERT_EQ(forwardLines.size(), asked.size() + 1);

    const auto folder = scratchFolder();
    std::string points;
    // Starts at 1 to skip the headings, so row i answers asked[i - 1].
    for (std::size_t i = 1; i < forwardLines.size(); ++i) {
        const std::vector<std::string> cells = cellsOf(forwardLines[i]);
        // Cell 2 is X, the north figure, and cell 3 is Y, the east figure; swapping them here
        // would mirror the points. The code after the name and the height at the end stay empty.
        points += "P" + std::to_string(i) + ",," + cells[3] + "," + cells[2] + ",\r\n";  // CASS: east first
    }
    writeText(folder / "stakes.dat", points);
    const RouteCommandOutput reverse = run({"station", kRoad, "--points", (folder / "stakes.dat").string()});
    ASSERT_EQ(reverse.exitCode, 0) << reverse.err;
    const std::vector<std::string> reverseLines = linesOf(reverse.out);
    ASSERT_EQ(reverseLines.size(), forwardLines.size());
    for (std::size_t i = 1; i < forwardLines.size(); ++i) {
        const std::vector<std::string> there = cellsOf(forwardLines[i]);
        const std::vector<std::string> back = cellsOf(reverseLines[i]);
        EXPECT_EQ(back[0], "P" + std::to_string(i));
        // Compared as text, so the occurrence number must come back too: K10+490.0000(2) may not
        // return without its (2).
        EXPECT_EQ(back[3], there[0]) << asked[i - 1];
        // The coordinates were rounded to four decimals on the way, so the offset is compared with
        // a tolerance and not as text.
        EXPECT_NEAR(numberOf(back[4]), numberOf(there[1]), 1e-4) << asked[i - 1];
        EXPECT_FALSE(back[5].empty()) << "the element is named";
    }
    // Where the road is not straight the JD of the curve is named.
    EXPECT_EQ(cellsOf(reverseLines[3])[6], "JD1") << reverseLines[3];
    std::filesystem::remove_all(folder);
}

TEST(RouteStation, PointFileProblemsNameTheFileAndLine)
{
    const auto folder = scratchFolder();
    // The first point is good and the second has letters where zeros belong. One bad line stops
    // the whole command, so the good point is not printed either.
    writeText(folder / "survey.csv", "A,10077,20064\nB,1oo77,20064\n");
    const RouteCommandOutput output = run({"station", kRoad, "--points", (folder / "survey.csv").string()});
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_TRUE(output.out.empty());
    // The path between these two pieces depends on the scratch folder, so the start and the end of
    // the message are checked separately.
    EXPECT_EQ(output.err.rfind("第 2 行：X坐标“1oo77”不是数字（点文件“", 0), 0U) << output.err;
    EXPECT_NE(output.err.find("survey.csv”）\n"), std::string::npos) << output.err;

    const RouteCommandOutput missing =
        run({"station", kRoad, "--points", (folder / "absent.dat").string()});
    // A point file that cannot be opened gives 2, while one with bad contents gives 1, the same
    // split as for the route file.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("absent.dat”：无法读取文件"), std::string::npos) << missing.err;
    std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------------------
// -o

// The answers of -o are written row by row, a piece at a time: every format
// of the stake table is byte for byte the whole text of the point writers
// the route window writes its files with (the two pairs of side stakes
// included), over many pieces; 正算 and 反算 files are what standard output
// gets.
TEST(RouteOutputFile, WrittenRowByRowAsTheWholeText)
{
    const auto folder = scratchFolder();
    const auto path = folder / "answer";
    const RouteSource source = loadRoute(kRoad, std::nullopt);
    ASSERT_EQ(source.outcome, RouteSourceOutcome::Loaded);
    StakeRequest request;
    request.interval = 0.05;
    request.offsets = {{5, 5}, {7, 8}};
    const std::vector<NamedPointRow> rows =
        routeStakeRows(routeStakes(source.alignment, source.stationMap, request), source.stationMap);
    ASSERT_GT(rows.size(), 60000u);
    const struct {
        const char* format;
        std::string whole;
    } formats[] = {{"csv", pointTableCsv(rows, ".")},
                   {"tsv", pointTableTsv(rows, ".")},
                   {"cass", cassCoordinateFile(rows)},
                   {"pnezd", pnezdPointFile(rows)}};
    for (const auto& format : formats) {
        ASSERT_GT(format.whole.size(), std::size_t{3} << 20) << "several pieces of a megabyte";
        const RouteCommandOutput output = run({"stakes", kRoad, "--interval", "0.05", "--offsets", "5,5;7,8",
                                               "--format", format.format, "-o", path.string()});
        ASSERT_EQ(output.exitCode, 0) << output.err;
        EXPECT_TRUE(output.out.empty());
        EXPECT_TRUE(readText(path) == format.whole) << format.format;
    }

    // 40,000 chainages before the 长链 and the points they give, to a file
    // and to standard output.
    std::string chainages;
    for (int i = 0; i < 40000; ++i) chainages += std::to_string(10000 + i * 0.0117) + "," + std::to_string(i % 41 - 20) + "\n";
    writeText(folder / "chainages.txt", chainages);
    const RouteCommandOutput points = run({"point", kRoad, "--input", (folder / "chainages.txt").string()});
    ASSERT_EQ(points.exitCode, 0) << points.err;
    ASSERT_GT(points.out.size(), std::size_t{2} << 20);
    ASSERT_EQ(run({"point", kRoad, "--input", (folder / "chainages.txt").string(), "-o", path.string()}).exitCode, 0);
    EXPECT_TRUE(readText(path) == points.out);

    std::string pointFile;
    for (const std::string& line : linesOf(points.out)) {
        const std::vector<std::string> cells = cellsOf(line);
        if (cells[0] == "桩号") continue;
        pointFile += "P" + std::to_string(pointFile.size()) + "," + cells[2] + "," + cells[3] + "\n";
    }
    writeText(folder / "points.csv", pointFile);
    const RouteCommandOutput stations = run({"station", kRoad, "--points", (folder / "points.csv").string()});
    ASSERT_EQ(stations.exitCode, 0);
    ASSERT_GT(stations.out.size(), std::size_t{2} << 20);
    ASSERT_EQ(run({"station", kRoad, "--points", (folder / "points.csv").string(), "-o", path.string()}).exitCode, 0);
    EXPECT_TRUE(readText(path) == stations.out);

    // A chainage off the road on the last line stops the command before
    // its first row is written: the file of the run before stays whole.
    writeText(folder / "chainages.txt", chainages + "K99+000\n");
    const RouteCommandOutput stopped =
        run({"point", kRoad, "--input", (folder / "chainages.txt").string(), "-o", path.string()});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(readText(path) == stations.out);
    std::filesystem::remove_all(folder);
}

// Standard output handed on as the answer is made: the pieces, each about
// a megabyte, are together the answer gathered whole, and none is handed
// on when the data stop the command.
TEST(RouteStandardOutput, HandedOnPieceByPieceAsTheWholeAnswer)
{
    const std::vector<std::string> words = {"stakes", kRoad, "--interval", "0.05", "--offsets", "5,5"};
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    const RouteCommandOutput whole = runRouteCommand(arguments);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    std::vector<std::string> pieces;
    const RouteCommandOutput handed =
        runRouteCommand(arguments, [&](std::string_view piece) { pieces.emplace_back(piece); });
    ASSERT_EQ(handed.exitCode, 0) << handed.err;
    EXPECT_TRUE(handed.out.empty());
    EXPECT_GT(pieces.size(), 3u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LT(piece.size(), std::size_t{2} << 20);
        joined += piece;
    }
    EXPECT_TRUE(joined == whole.out);

    pieces.clear();
    const std::vector<std::string> stopped = {"point", kRoad, "K10+100", "K99+000"};
    const std::vector<std::string_view> stoppedArguments(stopped.begin(), stopped.end());
    EXPECT_EQ(runRouteCommand(stoppedArguments, [&](std::string_view piece) { pieces.emplace_back(piece); }).exitCode, 1);
    EXPECT_TRUE(pieces.empty());
}

TEST(RouteOutputFile, WrittenWholeInsteadOfStandardOutput)
{
    const auto folder = scratchFolder();
    const auto path = folder / "points.csv";
    // An existing file makes the test prove replacement: any of the older text left over would
    // break the comparison below.
    writeText(path, "an older file\n");
    const RouteCommandOutput toFile = run({"point", kRoad, "K10+100,5", "-o", path.string()});
    const RouteCommandOutput toOut = run({"point", kRoad, "K10+100,5"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.empty());
    // Compared byte for byte, so the file must carry the same byte-order mark and CR LF as
    // standard output.
    EXPECT_EQ(readText(path), toOut.out);

    // A folder cannot be replaced by a file. The words are valid and only the writing fails, hence
    // 1 and not 2.
    const RouteCommandOutput toFolder = run({"point", kRoad, "K10+100,5", "-o", folder.string()});
    EXPECT_EQ(toFolder.exitCode, 1);
    EXPECT_NE(toFolder.err.find("无法写入文件"), std::string::npos) << toFolder.err;
    std::filesystem::remove_all(folder);
}

// -o - is standard output; a named pipe is written into for its reader; a
// read-only file stops the command with the reason and stays as it was.
TEST(RouteOutputFile, DashIsStandardOutputAPipeIsWrittenIntoReadOnlyIsRefused)
{
    const auto folder = scratchFolder();
    const RouteCommandOutput toOut = run({"stakes", kRoad, "--interval", "20"});
    ASSERT_EQ(toOut.exitCode, 0) << toOut.err;
    const RouteCommandOutput dash = run({"stakes", kRoad, "--interval", "20", "-o", "-"});
    EXPECT_EQ(dash.exitCode, 0) << dash.err;
    EXPECT_EQ(dash.out, toOut.out);
    const RouteCommandOutput xml = run({"landxml", kRoad, "-o", "-"});
    EXPECT_EQ(xml.exitCode, 0) << xml.err;
    EXPECT_TRUE(xml.out.starts_with("<?xml")) << xml.out.substr(0, 40);

    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    std::string taken;
    std::thread reader([&pipe, &taken] { taken = readText(pipe); });
    const RouteCommandOutput toPipe = run({"stakes", kRoad, "--interval", "20", "-o", pipe.string()});
    reader.join();
    EXPECT_EQ(toPipe.exitCode, 0) << toPipe.err;
    EXPECT_EQ(taken, toOut.out);
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(pipe)));

    const auto locked = folder / "locked.csv";
    writeText(locked, "kept\n");
    ::chmod(locked.c_str(), 0444);
    const RouteCommandOutput toLocked = run({"stakes", kRoad, "--interval", "20", "-o", locked.string()});
    EXPECT_EQ(toLocked.exitCode, 1);
    EXPECT_NE(toLocked.err.find("“" + locked.string() + "”：只读文件"), std::string::npos) << toLocked.err;
    EXPECT_EQ(readText(locked), "kept\n");

    std::filesystem::remove_all(folder);
}

// A device like /dev/full, made in the test's folder (never the machine's
// own /dev).
TEST(RouteOutputFile, AFullDeviceStopsTheCommandWithTheReasonAndStays)
{
    const auto folder = scratchFolder();
    const auto full = folder / "full";
    if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "no device can be made here (root can)";
    }
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"stakes", kRoad, "--interval", "20", "-o", full.string()},
          std::vector<std::string>{"landxml", kRoad, "-o", full.string()}}) {
        SCOPED_TRACE(command.front());
        const RouteCommandOutput toFull = run(command);
        EXPECT_EQ(toFull.exitCode, 1);
        EXPECT_NE(toFull.err.find("无法写入文件“" + full.string() + "”：磁盘已满"), std::string::npos) << toFull.err;
    }
    struct stat status {};
    ASSERT_EQ(::lstat(full.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device was replaced by a file";
    std::filesystem::remove_all(folder);
}

TEST(RouteOutputFormat, CsvIsForSpreadsheetsTsvForPastes)
{
    const RouteCommandOutput csv = run({"point", kRoad, "K10+100"});
    const RouteCommandOutput tsv = run({"point", kRoad, "K10+100", "--format", "tsv"});
    // The mark has to be the very first bytes, directly before the first heading.
    EXPECT_EQ(csv.out.rfind("\xEF\xBB\xBF桩号,偏距,", 0), 0U);
    EXPECT_NE(csv.out.find("\r\nK10+100.0000,"), std::string::npos);
    EXPECT_EQ(tsv.out.rfind("桩号\t偏距\t", 0), 0U);
    // The tab-separated form begins with the heading itself, without a mark, and ends its lines
    // with LF alone.
    EXPECT_EQ(tsv.out.find('\r'), std::string::npos);
}

TEST(RouteOutputFormat, TsvHasTheSameCellsAsCsv)
{
    const RouteCommandOutput csv = run({"station", kRoad, "10077,20064", "10080,20060"});
    const RouteCommandOutput tsv = run({"station", kRoad, "10077,20064", "10080,20060", "--format", "tsv"});
    ASSERT_EQ(csv.exitCode, 0);
    ASSERT_EQ(tsv.exitCode, 0);
    const std::vector<std::string> csvLines = linesOf(csv.out), tsvLines = linesOf(tsv.out);
    ASSERT_EQ(csvLines.size(), tsvLines.size());
    // Starts at 0, so the headings are compared as well. linesOf has removed the mark and the CRs,
    // which leaves only the delimiter as a difference; the size check above keeps the index in
    // range.
    for (std::size_t i = 0; i < csvLines.size(); ++i) EXPECT_EQ(cellsOf(csvLines[i]), cellsOf(tsvLines[i], '\t'));
}

}  // namespace
}  // namespace tav::route

namespace tav::route {
namespace {

// ---------------------------------------------------------------------------
// 直曲表

TEST(RouteTable, HeadingsOfTheDesignDocumentAndOneRowPerPoint)
{
    const RouteCommandOutput output = run({"table", kRoad});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    EXPECT_TRUE(output.err.empty()) << output.err;
    const std::vector<std::string> lines = linesOf(output.out);
    // The headings, then BP, JD1, JD2 and EP.
    ASSERT_EQ(lines.size(), 5U) << output.out;
    // The cells below are picked by position in this list, counted from 0: 3 is the JD's chainage,
    // 4 the turning angle, 14 ZH, 19 the distance to the next point and 20 the azimuth. A new
    // column shifts these numbers, also in the stakes test.
    EXPECT_EQ(lines[0], "交点号,X,Y,交点桩号,转角,R,Ls1,Ly,Ls2,T1,T2,L,E,J,ZH,HY,QZ,YH,HZ,交点间距,方位角,直线长");
    EXPECT_EQ(cellsOf(lines[1])[0], "BP");
    EXPECT_EQ(cellsOf(lines[4])[0], "EP");
    // BP to JD1 is 1000 m on a 3-4-5 bearing; JD1, 1000 m from K10+000,
    // shows K10+980 behind the 20 m 长链 at K10+500.
    EXPECT_EQ(cellsOf(lines[1])[19], "1000.000");
    EXPECT_EQ(cellsOf(lines[1])[20], "36°52′11.6″");
    const std::vector<std::string> jd1 = cellsOf(lines[2]);
    EXPECT_EQ(jd1[0], "JD1");
    // 500 m to the equation, then another 500 m counted from K10+480, gives K10+980.
    EXPECT_EQ(jd1[3], "K10+980.000");
    EXPECT_EQ(jd1[4].rfind("右 ", 0), 0U) << jd1[4];
    EXPECT_EQ(cellsOf(lines[3])[4].rfind("左 ", 0), 0U) << lines[3];
}

TEST(RouteTable, TsvAndFileHoldTheSameCells)
{
    const auto folder = scratchFolder();
    const RouteCommandOutput csv = run({"table", kRoad});
    const RouteCommandOutput tsv = run({"table", kRoad, "--format", "tsv"});
    // The file name is not ASCII, so this also shows that such a path passes through the command
    // unharmed.
    const RouteCommandOutput file = run({"table", kRoad, "-o", (folder / "直曲表.csv").string()});
    ASSERT_EQ(tsv.exitCode, 0);
    ASSERT_EQ(file.exitCode, 0);
    EXPECT_TRUE(file.out.empty());
    EXPECT_EQ(readText(folder / "直曲表.csv"), csv.out);
    const std::vector<std::string> csvLines = linesOf(csv.out), tsvLines = linesOf(tsv.out);
    ASSERT_EQ(csvLines.size(), tsvLines.size());
    for (std::size_t i = 0; i < csvLines.size(); ++i) EXPECT_EQ(cellsOf(csvLines[i]), cellsOf(tsvLines[i], '\t'));
    std::filesystem::remove_all(folder);
}

TEST(RouteTable, ErrorsOfTheTableStopItWithNothingWritten)
{
    const RouteCommandOutput output = run({"table", kErrors});
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_TRUE(output.out.empty());
    // The message starts just as the one of the point command for the same file, so the row and JD
    // can be found the same way whichever command is run.
    EXPECT_EQ(output.err.rfind("第 3 行 JD1", 0), 0U) << output.err;
}

// ---------------------------------------------------------------------------
// 逐桩坐标表

TEST(RouteStakes, WholeChainagesRestartAfterTheLongChain)
{
    // Every 100 m with 5 m side stakes up to K10+700: the 长链 point carries
    // both chainages, and K10+500 comes again 20 m after it, 520 m from BP.
    const RouteCommandOutput output = run({"stakes", kRoad, "--interval", "100", "--offsets", "5,5", "--to", "K10+700"});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const std::vector<std::string> lines = linesOf(output.out);
    ASSERT_FALSE(lines.empty());
    // The single curve's point-table headings.
    EXPECT_EQ(lines[0], "点名,X坐标,Y坐标,切线方位角(度.分秒),切线方位角,左边桩X,左边桩Y,右边桩X,右边桩Y");
    std::vector<std::string> names;
    for (std::size_t i = 1; i < lines.size(); ++i) names.push_back(cellsOf(lines[i])[0]);
    // The range copied next needs seven names; stopping here keeps begin() + 7 inside the vector.
    ASSERT_GE(names.size(), 9U);
    const std::vector<std::string> firstNames(names.begin(), names.begin() + 7);
    // The equation point already stands for the first K10+500, so it appears under both its
    // chainages. Counting resumes at K10+480, and the next whole hundred is K10+500 again, 20 m
    // later, marked (2).
    EXPECT_EQ(firstNames, (std::vector<std::string>{"BP K10+000.000", "K10+100", "K10+200", "K10+300", "K10+400",
                                                    "断链 K10+500.000=K10+480.000", "K10+500(2)"}));
    // On the straight: 520 m along (0.8, 0.6); left is (0.6, -0.8) times 5.
    EXPECT_EQ(lineNamed(output.out, "K10+500(2)"),
              "K10+500(2),10416.000,20312.000,36.52116,36°52′11.6″,10419.000,20308.000,10413.000,20316.000");
    // The first curve's ZH is where the 直曲表 puts it.
    const std::string zh = cellsOf(linesOf(run({"table", kRoad}).out)[2])[14];
    EXPECT_NE(lineNamed(output.out, "ZH " + zh), "") << zh << "\n" << output.out;
    // The end given with --to is itself a stake, and the last one.
    EXPECT_EQ(names.back(), "K10+700");
}

TEST(RouteStakes, PointFilesInPlainAsciiEastFirstInCass)
{
    // Two pairs of side stakes: the first gets the suffixes L and R, the second L2 and R2, so
    // point names do not repeat within one stake.
    const std::vector<std::string> words = {"stakes", kRoad, "--interval", "100", "--to", "K10+100", "--offsets", "5,5;12,10"};
    std::vector<std::string> cass = words, pnezd = words;
    cass.insert(cass.end(), {"--format", "cass"});
    pnezd.insert(pnezd.end(), {"--format", "pnezd"});
    const RouteCommandOutput cassOut = run(cass);
    const RouteCommandOutput pnezdOut = run(pnezd);
    ASSERT_EQ(cassOut.exitCode, 0) << cassOut.err;
    ASSERT_EQ(pnezdOut.exitCode, 0) << pnezdOut.err;
    // K10+100 at (10080, 20060), tangent (0.8, 0.6): left 5 m is
    // (10083, 20056), right 5 m (10077, 20064), left 12 m (10087.2, 20050.4),
    // right 10 m (10074, 20068).
    EXPECT_NE(cassOut.out.find("K10+100,,20060.000,10080.000,\r\n"
                               "K10+100L,,20056.000,10083.000,\r\n"
                               "K10+100R,,20064.000,10077.000,\r\n"
                               "K10+100L2,,20050.400,10087.200,\r\n"
                               "K10+100R2,,20068.000,10074.000,\r\n"),
              std::string::npos)
        << cassOut.out;
    // Here north comes before east, the height cell is empty, and the side is told in the last
    // cell as well as in the name.
    EXPECT_NE(pnezdOut.out.find("K10+100,10080.000,20060.000,,centre\r\nK10+100L,10083.000,20056.000,,left\r\n"),
              std::string::npos)
        << pnezdOut.out;
    // The cast matters: where char is signed, a byte of 0x80 or more is negative and would pass
    // the comparison unnoticed.
    for (const std::string& text : {cassOut.out, pnezdOut.out})
        for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "point names in ASCII";
}

TEST(RouteStakes, EverySidePairInTheTableAfterTheSingleCurvesColumns)
{
    // K10+100 at (10080, 20060), tangent (0.8, 0.6): left 5 m (10083,
    // 20056), right 5 m (10077, 20064), left 12 m (10087.2, 20050.4), right
    // 10 m (10074, 20068).
    for (const char* format : {"csv", "tsv"}) {
        const RouteCommandOutput output = run({"stakes", kRoad, "--interval", "100", "--to", "K10+100", "--offsets",
                                               "5,5;12,10", "--format", format});
        ASSERT_EQ(output.exitCode, 0) << output.err;
        const char delimiter = format[0] == 'c' ? ',' : '\t';
        const std::vector<std::string> lines = linesOf(output.out);
        ASSERT_GE(lines.size(), 3U);
        std::vector<std::string> heading = cellsOf(lines[0], delimiter);
        ASSERT_EQ(heading.size(), 13U) << lines[0];
        heading.front().erase(0, heading.front().find("点名"));  // the CSV's byte-order mark
        EXPECT_EQ(heading, (std::vector<std::string>{"点名", "X坐标", "Y坐标", "切线方位角(度.分秒)", "切线方位角",
                                                     "左边桩X", "左边桩Y", "右边桩X", "右边桩Y", "左边桩X2",
                                                     "左边桩Y2", "右边桩X2", "右边桩Y2"}));
        const std::vector<std::string> k100 = cellsOf(lineNamed(output.out, "K10+100"), delimiter);
        ASSERT_EQ(k100.size(), 13U) << format;
        EXPECT_EQ(std::vector<std::string>(k100.begin() + 5, k100.end()),
                  (std::vector<std::string>{"10083.000", "20056.000", "10077.000", "20064.000", "10087.200",
                                            "20050.400", "10074.000", "20068.000"}))
            << format;
    }
}

TEST(RouteStakes, CurveIntervalExtraChainagesAndTheShortChain)
{
    // 20 m on the straight, 10 m on spirals and arcs, around the 短链
    // K12+600 = K12+650: no stake in the gap, the equation point once.
    const RouteCommandOutput output = run({"stakes", kRoad, "--interval", "20", "--curve-interval", "10", "--from",
                                           "K12+380", "--to", "K12+700", "--at", "K12+555.5,K12+390.25"});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    std::vector<std::string> names;
    // The heading line is not skipped, which does no harm because the checks below look for stake
    // names.
    for (const std::string& line : linesOf(output.out)) names.push_back(cellsOf(line)[0]);
    const auto has = [&names](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    // 390 is a multiple of 10 but not of 20, so this stake exists only if the curve interval is in
    // force up to HZ.
    EXPECT_TRUE(has("K12+390")) << "10 m on the second spiral, before HZ K12+397.333";
    EXPECT_TRUE(has("K12+390.250")) << "an extra chainage";
    EXPECT_TRUE(has("K12+555.500"));
    // 410 is again a multiple of 10 only, but it lies on the straight, where the 20 m interval
    // allows K12+400 and K12+420.
    EXPECT_FALSE(has("K12+410")) << "20 m on the straight after HZ";
    EXPECT_TRUE(has("K12+420"));
    EXPECT_FALSE(has("K12+620")) << "inside the 短链's gap";
    // The equation has two chainages for one place; a count of 2 would mean that each had made its
    // own stake.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("断链 ", 0) == 0; }), 1);
    // Beyond the gap the stakes go on at whole multiples of the interval, 660, not at 20 m steps
    // from K12+650.
    EXPECT_TRUE(has("K12+660"));
}

struct StakeErrorCase {
    const char* name;
    // Added after "stakes" and the file. A row without --interval gets one of 20 from the test.
    std::vector<std::string> options;
    const char* part;
};

std::vector<StakeErrorCase> stakeErrorCases()
{
    return {
        {"FromInTheGap", {"--from", "K12+620"}, "--from 桩号“K12+620”在短链的断开处"},
        {"ToAmbiguous", {"--to", "K10+490"}, "--to 桩号“K10+490”因长链在路线上出现 2 次"},
        {"ExtraBeyondTheEnd", {"--at", "K10+100,K20+000"}, "--at 桩号“K20+000”不在路线上"},
        {"FromAfterTo", {"--from", "K11+000", "--to", "K10+100"}, "--from K11+000 在 --to K10+100 之后"},
        // 3.1 km at 0.1 mm would be 31 million stakes: refused before any is made.
        {"TooManyStakes", {"--interval", "0.0001"}, "超过 20000000 个；请加大桩距"},
        // Side stakes no file of a road can hold: refused before any is made,
        // not set out as numbers of 300 digits.
        {"SideStakesBeyondTheCoordinates", {"--offsets", "5,1e308"}, "边桩距 1e+308 m 使边桩坐标超出"},
        {"SecondPairBeyondTheCoordinates", {"--offsets", "5,5;999990000,2"}, "边桩距 999990000 m"},
    };
}

class RouteStakeErrors : public ::testing::TestWithParam<StakeErrorCase> {};

TEST_P(RouteStakeErrors, StopWithTheOptionNamed)
{
    const StakeErrorCase& c = GetParam();
    std::vector<std::string> words = {"stakes", kRoad};
    // An interval given twice is a usage error with exit code 2, so the default may be added only
    // when the row has none of its own.
    if (std::find(c.options.begin(), c.options.end(), "--interval") == c.options.end())
        words.insert(words.end(), {"--interval", "20"});
    words.insert(words.end(), c.options.begin(), c.options.end());
    const RouteCommandOutput output = run(words);
    // The options are well formed and only do not fit this route, so the code is 1; an option that
    // cannot be read, such as "K10+5o0", gives 2.
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_TRUE(output.out.empty());
    EXPECT_NE(output.err.find(c.part), std::string::npos) << output.err;
}

INSTANTIATE_TEST_SUITE_P(Stretches, RouteStakeErrors, ::testing::ValuesIn(stakeErrorCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// The address space the process holds now, from the kernel's own count.
rlim_t addressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Runs the command with the address space capped a megabyte above what the
// process holds, then exits with its status, its standard error written.
[[noreturn]] void runUnderAMegabyteMore(std::span<const std::string_view> arguments)
{
    const rlimit cap{addressSpaceInUse() + (rlim_t{1} << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &cap);
    const RouteCommandOutput output = runRouteCommand(arguments);
    (void)!write(STDERR_FILENO, output.err.data(), output.err.size());
    _exit(output.exitCode);
}

// Memory that runs out in the middle of a command is one line on standard
// error and exit status 1, never an uncaught std::bad_alloc: the command is
// run in a child whose address space is capped a megabyte above what it
// holds, and 3.1 km of stakes at 1 mm need many megabytes however they are
// made.
TEST(RouteMemory, RunningOutIsOneMessageAndExitOneNotACrash)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under a cap on the address space";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under a cap on the address space";
#endif
#endif
    const std::vector<std::string> words = {"stakes", kRoad, "--interval", "0.001", "--offsets", "5,5"};
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    EXPECT_EXIT(runUnderAMegabyteMore(arguments), ::testing::ExitedWithCode(1), "内存不足，命令未能完成");
}

}  // namespace
}  // namespace tav::route

namespace tav::route {
namespace {

// ---------------------------------------------------------------------------
// LandXML: written by `route landxml`, and read by every route command.

// Every cell of the answer to `words` with the route file in third place.
std::string answerOn(const std::string& file, std::vector<std::string> words)
{
    // The file goes right after the command, so {"point", "K10+100"} becomes {"point", file,
    // "K10+100"}. The list must hold at least the command; it is a copy, so the caller can use it
    // again with another file.
    words.insert(words.begin() + 1, file);
    const RouteCommandOutput output = run(words);
    EXPECT_EQ(output.exitCode, 0) << output.err;
    return output.out;
}

TEST(RouteLandXml, TheWrittenAlignmentAnswersAsTheJdTableDoes)
{
    const auto folder = scratchFolder();
    const std::string xml = (folder / "road.xml").string();
    const RouteCommandOutput written = run({"landxml", kRoad, "-o", xml});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_TRUE(written.out.empty());
    const std::string text = readText(xml);
    EXPECT_NE(text.find("<Alignment name=\"road\""), std::string::npos);
    EXPECT_NE(text.find("<StaEquation"), std::string::npos) << "the 断链 go with it";

    // Across both 断链, on curves and straights: the same chainages and
    // offsets, and points to 0.1 mm (the file carries six decimals).
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"point", "K10+490(2),3", "K10+760,7.25", "K11+500,1", "K12+590,15", "K12+700,-0.5"},
             {"station", "10077,20064", "10600,20500", "11700,21800"},
             {"stakes", "--interval", "50", "--from", "K10+400", "--to", "K12+700", "--offsets", "5,5"},
         }) {
        // Both files get exactly the same words, so a difference can come only from the route read
        // back from the XML.
        std::vector<std::string> fromTable = linesOf(answerOn(kRoad, words));
        const std::vector<std::string> fromXml = linesOf(answerOn(xml, words));
        // QZ is the JD's half-turn point: a route of elements has none.
        std::erase_if(fromTable, [](const std::string& line) { return line.rfind("QZ ", 0) == 0; });
        // Checked after the QZ rows are gone, since from here on rows are paired by their index.
        ASSERT_EQ(fromXml.size(), fromTable.size()) << words.front();
        for (std::size_t i = 1; i < fromTable.size(); ++i) {
            const std::vector<std::string> a = cellsOf(fromTable[i]), b = cellsOf(fromXml[i]);
            ASSERT_EQ(a.size(), b.size());
            EXPECT_EQ(a[0], b[0]) << words.front() << " row " << i;
            for (std::size_t c = 1; c < a.size(); ++c) {
                // A cell of nothing but digits, minus and point counts as a figure and is compared
                // with a tolerance; an empty cell or one with other characters must match as text.
                if (a[c].empty() || a[c].find_first_not_of("-0123456789.") != std::string::npos) {
                    // A chainage, a name, an angle in °′″, an element: the same text,
                    // except the JD a route of elements does not have.
                    if (words.front() != "station" || c < 6) {
                        // Cell 6 of a station row is the JD: the table may say JD1 where the XML
                        // has nothing, so that cell is left out.
                        EXPECT_EQ(a[c], b[c]) << fromTable[i];
                    }
                } else {
                    // stakes prints three decimals and the other two commands four, so the
                    // tolerance allows about one unit in the last place, where the two routes may
                    // round differently.
                    EXPECT_NEAR(numberOf(a[c]), numberOf(b[c]), words.front() == "stakes" ? 1e-3 : 1.5e-4)
                        << fromTable[i] << "\n" << fromXml[i];
                }
            }
        }
    }
    // A route of elements has no JD table and so no 直曲表.
    const RouteCommandOutput table = run({"table", xml});
    // The file is a good route, but this command cannot be used on it, so the answer is a usage
    // error.
    EXPECT_EQ(table.exitCode, 2);
    EXPECT_NE(table.err.find("没有直曲表"), std::string::npos) << table.err;
    std::filesystem::remove_all(folder);
}

TEST(RouteElements, TheSheetOfAJdRoadAnswersAsTheJdTableDoes)
{
    const auto folder = scratchFolder();
    const std::string sheet = (folder / "road_elements.csv").string();
    const RouteCommandOutput written = run({"elements", kRoad, "-o", sheet});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const std::vector<std::string> lines = linesOf(readText(sheet));
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "起点桩号,起点X,起点Y,起点方位角,长度,起点半径,终点半径,转向");
    // Straight, spiral, arc, spiral for each of the two curves, and the last straight.
    EXPECT_EQ(lines[1], "K10+000.000,10000.000,20000.000,36°52′11.6″,644.9841,∞,∞,");
    EXPECT_EQ(lines[2], "K10+624.984,10515.987,20386.990,36°52′11.6″,150.0000,∞,1000.0000,右");
    EXPECT_EQ(lines[11], "[断链]");
    EXPECT_EQ(lines[13], "K10+500.000,K10+480.000,长链 20 m");
    const RouteCommandOutput tsv = run({"elements", kRoad, "--format", "tsv"});
    ASSERT_EQ(tsv.exitCode, 0);
    EXPECT_EQ(linesOf(tsv.out)[2], "K10+624.984\t10515.987\t20386.990\t36°52′11.6″\t150.0000\t∞\t1000.0000\t右");

    // The sheet read back: the same stakes and 正算 across both 断链, within
    // what the sheet's millimetres and tenths of a second leave.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"point", "K10+490(2),3", "K10+760,7.25", "K11+500,1", "K12+590,15", "K12+700,-0.5"},
             {"stakes", "--interval", "50", "--offsets", "5,5"},
         }) {
        std::vector<std::string> fromTable = linesOf(answerOn(kRoad, words));
        const std::vector<std::string> fromSheet = linesOf(answerOn(sheet, words));
        std::erase_if(fromTable, [](const std::string& line) { return line.rfind("QZ ", 0) == 0; });
        ASSERT_EQ(fromSheet.size(), fromTable.size()) << words.front();
        for (std::size_t i = 1; i < fromTable.size(); ++i) {
            const std::vector<std::string> a = cellsOf(fromTable[i]), b = cellsOf(fromSheet[i]);
            ASSERT_EQ(a.size(), b.size());
            EXPECT_EQ(a[0], b[0]) << fromTable[i];
            for (std::size_t c = 1; c < a.size(); ++c) {
                if (a[c].find("°") != std::string::npos) continue;  // an azimuth, to 0.1″ either way
                if (a[c].empty() || a[c].find_first_not_of("-0123456789.") != std::string::npos) {
                    EXPECT_EQ(a[c], b[c]) << fromTable[i];
                } else {
                    EXPECT_NEAR(numberOf(a[c]), numberOf(b[c]), 3.5e-3) << fromTable[i] << "\n" << fromSheet[i];
                }
            }
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(RouteElements, ErrorsOfAnElementTableStopWithRowAndColumn)
{
    const auto folder = scratchFolder();
    const std::string path = (folder / "ramp_elements.csv").string();
    writeText(path, "[线元]\n起点桩号,起点X,起点Y,起点方位角,长度,起点半径,终点半径,转向\n"
                    "K0+000,3000,5000,30,60,∞,∞,\n,,,,0,∞,60,右\n,,,,40,60,60,\n");
    const RouteCommandOutput output = run({"stakes", path, "--interval", "10"});
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_TRUE(output.out.empty());
    EXPECT_EQ(output.err, "第 4 行（第 2 个线元），长度：必须大于 0（0.000）\n"
                          "第 5 行（第 3 个线元），转向：半径有限的线元须写明转向（左/右、L/R 或 -1/+1）\n");
    std::filesystem::remove_all(folder);
}

TEST(RouteLandXml, SeveralAlignmentsNeedOneNamed)
{
    const auto folder = scratchFolder();
    const std::string one = (folder / "one.xml").string();
    ASSERT_EQ(run({"landxml", kRoad, "-o", one}).exitCode, 0);
    // The same alignment twice, under two names.
    std::string text = readText(one);
    // The blank after the word matters: without it the search would stop at the enclosing
    // <Alignments> element.
    const std::size_t start = text.find("<Alignment ");
    // Points just past the closing tag, so the piece from start to end is one whole element.
    const std::size_t end = text.find("</Alignment>") + std::string_view("</Alignment>").size();
    ASSERT_NE(start, std::string::npos);
    std::string second = text.substr(start, end - start);
    // 11 is the length of name="road" with its quotes and must change if the fixture's name does.
    second.replace(second.find("name=\"road\""), 11, "name=\"匝道A\"");
    // Inserted directly behind the first element, which keeps both inside the same parent and
    // fixes the order of the names expected below.
    text.insert(end, "\n" + second);
    const std::string two = (folder / "two.xml").string();
    writeText(two, text);

    const RouteCommandOutput unnamed = run({"point", two, "K10+100"});
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_TRUE(unnamed.out.empty());
    EXPECT_NE(unnamed.err.find("--alignment"), std::string::npos) << unnamed.err;
    // The names are listed one to a line, indented by two blanks, in the order of the file, so the
    // user can copy one into --alignment.
    EXPECT_NE(unnamed.err.find("\n  road\n  匝道A\n"), std::string::npos) << unnamed.err;

    const RouteCommandOutput named = run({"point", two, "K10+100,5", "--alignment", "匝道A"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    // The copy has the same geometry, so the hand-worked 10077 holds for it too.
    EXPECT_EQ(cellsOf(linesOf(named.out)[1])[2], "10077.0000");

    const RouteCommandOutput wrong = run({"point", two, "K10+100", "--alignment", "B"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("没有路线“B”"), std::string::npos) << wrong.err;
    // A wrong name also brings up the list of names that would do.
    EXPECT_NE(wrong.err.find("  匝道A"), std::string::npos) << wrong.err;
    std::filesystem::remove_all(folder);
}

TEST(RouteLandXml, AFileThatIsNoAlignmentStopsWithItsName)
{
    const auto folder = scratchFolder();
    const std::string broken = (folder / "broken.xml").string();
    // Breaks off inside a tag, so this is not well-formed XML although the file itself opens and
    // reads.
    writeText(broken, "<LandXML><Alignments><Alignment name=\"a\"");
    const RouteCommandOutput output = run({"stakes", broken, "--interval", "20"});
    EXPECT_EQ(output.exitCode, 1);
    EXPECT_TRUE(output.out.empty());
    EXPECT_NE(output.err.find("broken.xml"), std::string::npos) << output.err;

    const RouteCommandOutput missing = run({"stakes", (folder / "absent.xml").string(), "--interval", "20"});
    // A file that does not exist cannot be read at all, hence 2 where the broken one above gives
    // 1.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("absent.xml"), std::string::npos) << missing.err;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tav::route

namespace tav::route {
namespace {

// ramp.csv: one curve of R 30 m with 40 m spirals turning 120° right at
// JD1 (100, 0), entered heading north from BP (0, 0).
TEST(RouteStation, ANearerAndAnotherFootOnATightCurveBothSquareToTheRoad)
{
    const std::string ramp = kFiles + "/ramp.csv";
    const struct { double x, y; } asked{44.2, 32.2};  // near the arc's centre
    const RouteCommandOutput output = run({"station", ramp, "44.2,32.2"});
    ASSERT_EQ(output.exitCode, 0) << output.err;
    const std::vector<std::string> row = cellsOf(linesOf(output.out)[1]);
    const std::string warning = "点“1”：在偏距 50.0000 m 以内另有一个垂足，在 ";
    ASSERT_EQ(output.err.rfind(warning, 0), 0U) << output.err;
    const std::string other = output.err.substr(warning.size(), output.err.find("；") - warning.size());

    // Each foot, set out again with 正算: the point lies square to the
    // tangent there, the nearer at its offset, the other no nearer.
    const auto footAt = [&](const std::string& chainage) {
        const RouteCommandOutput foot = run({"point", ramp, chainage});
        EXPECT_EQ(foot.exitCode, 0) << chainage << foot.err;
        return cellsOf(linesOf(foot.out)[1]);
    };
    const auto squareDistance = [&](const std::vector<std::string>& foot) {
        const double fx = numberOf(foot[2]), fy = numberOf(foot[3]);
        const double packed = numberOf(foot[4]);  // packed d.mmsss
        const double degrees = std::floor(packed);
        const double minutes = std::floor((packed - degrees) * 100 + 1e-9);
        const double seconds = ((packed - degrees) * 100 - minutes) * 100;
        const double azimuth = (degrees + minutes / 60 + seconds / 3600) * std::numbers::pi / 180;
        const double along = (asked.x - fx) * std::cos(azimuth) + (asked.y - fy) * std::sin(azimuth);
        EXPECT_NEAR(along, 0, 2e-4) << "the foot is square to the tangent at " << foot[0];
        return std::hypot(asked.x - fx, asked.y - fy);
    };
    const double nearer = squareDistance(footAt(row[3]));
    const double another = squareDistance(footAt(other));
    EXPECT_NEAR(nearer, std::abs(numberOf(row[4])), 1e-3);
    EXPECT_LE(nearer, another);
    EXPECT_LE(another, 50.0);
    EXPECT_NE(row[3], other);
    // The row's 说明 names the other foot too, as the window's does, so a
    // table written to a file keeps it; a point with one foot has none.
    EXPECT_EQ(row[7], "偏距限内另有垂足：" + other);
    const std::string file = (std::filesystem::temp_directory_path() / "tavrelov_another_foot.csv").string();
    ASSERT_EQ(run({"station", ramp, "44.2,32.2", "-o", file}).exitCode, 0);
    std::ifstream written(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    EXPECT_NE(bytes.find("偏距限内另有垂足：" + other), std::string::npos) << bytes;
    const RouteCommandOutput single = run({"station", ramp, "20,0.5"});
    ASSERT_EQ(single.exitCode, 0) << single.err;
    EXPECT_EQ(cellsOf(linesOf(single.out)[1]).at(7), "");
    EXPECT_TRUE(single.err.empty()) << single.err;
}

}  // namespace
}  // namespace tav::route

namespace tav::route {
namespace {

// Route files that are not what they claim: exit 2 when the file cannot be
// read as text at all, 1 when it reads but holds no route; never a result.
struct BadRouteFileCase {
    const char* name;
    const char* fileName;  // created in a scratch folder; empty: the folder itself
    std::string bytes;
    int exitCode;
    const char* part;
};

// The garbage row gives its length, 6, because the bytes hold a zero: without the length the
// string would end there. The last row puts a JD table under an .xml name, which must be refused
// and not quietly read as a table.
std::vector<BadRouteFileCase> badRouteFileCases()
{
    return {
        {"Folder", "", "", 2, "”："},
        {"NeitherUtf8NorGb18030", "garbage.csv", std::string("\x81\x20\xFF\xFF\x00\x01", 6), 2, "garbage.csv"},
        {"Empty", "empty.csv", "", 1, ""},
        {"HeadingsOnly", "headings.csv", "交点号,X,Y,交点桩号,R\n", 1, ""},
        {"XmlThatIsNotXml", "table.xml", "交点号,X,Y\nBP,1,2\n", 1, "table.xml"},
    };
}

class RouteBadFiles : public ::testing::TestWithParam<BadRouteFileCase> {};

TEST_P(RouteBadFiles, GiveNoResult)
{
    const BadRouteFileCase& c = GetParam();
    const auto folder = scratchFolder();
    std::string path = folder.string();
    // With an empty name the path stays that of the folder, which is then passed as the route
    // file.
    if (*c.fileName != '\0') {
        path = (folder / c.fileName).string();
        writeText(path, c.bytes);
    }
    // Three commands are tried on each file, so that they agree on the exit code whichever of them
    // is run.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"table", path}, {"stakes", path, "--interval", "20"}, {"point", path, "K0+100"}}) {
        const RouteCommandOutput output = run(words);
        EXPECT_EQ(output.exitCode, c.exitCode) << words.front() << "\n" << output.err;
        EXPECT_TRUE(output.out.empty());
        EXPECT_FALSE(output.err.empty());
        EXPECT_NE(output.err.find(c.part), std::string::npos) << output.err;
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Files, RouteBadFiles, ::testing::ValuesIn(badRouteFileCases()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tav::route

namespace tav::route {
namespace {

// One golden file for each of the two answer tables, on points along the
// whole fixture road: its straights, spirals and arcs, both sides, both
// occurrences of the 长链, either side of the 短链, beyond both ends. Points
// on the first straight, beyond the ends and at the 长链 are the hand-worked
// figures of the tests above; the golden files keep every other cell.
TEST(RouteGolden, PointAndStationTablesAsWritten)
{
    const std::string golden = TAVRELOV_ROUTE_GOLDEN;
    const RouteCommandOutput point =
        run({"point", kRoad, "K10+000", "K10+100,5", "K10+490(1)", "K10+490(2),-3", "K10+700,2.5", "K10+900",
             "K11+100,-7", "K11+250", "K11+700,4", "K12+000", "K12+300,-1", "K12+599.5", "K12+650", "K13+131.292"});
    ASSERT_EQ(point.exitCode, 0) << point.err;
    // The whole output is compared, mark and line ends included, so the golden file must be stored
    // with its CR LF unchanged.
    EXPECT_EQ(point.out, readText(golden + "/route_point.csv"));
    // The second point lies 14 m before BP along the first straight (10 × 0.8 + 10 × 0.6), so its
    // row tells the reason. The last one is K10+490(1), since 10000 + 0.8 × 490 = 10392 and 20000
    // + 0.6 × 490 = 20294.
    const RouteCommandOutput station =
        run({"station", kRoad, "10077,20064", "9990,19990", "10600,20500", "10800,20700", "11000,21000", "11200,21500",
             "11700,21800", "12300,22100", "10392,20294"});
    ASSERT_EQ(station.exitCode, 0) << station.err;
    EXPECT_EQ(station.out, readText(golden + "/route_station.csv"));
}

}  // namespace
}  // namespace tav::route
