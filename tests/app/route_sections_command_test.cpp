// Superelevation and widening on the command line: `route sections` writes
// the 路基设计表 of the road's [横断面] with its [超高加宽]; `route stakes`
// inserts the critical stations by name and sets side stakes by name where
// the widened edge is, at its height.
//
// sections_road.csv: two R 300 curves with 70 m spirals on the worked
// 二级公路 section (B 7.0, 路肩 0.75, 路拱 2 %, 路肩 3 %, design height at
// the 路基边缘), a 1 % grade from 100.000 at K0+000; JD1 turns right, 6 %
// about the inner edge, 加宽 0.60; JD2 left, 4 % about the centre line, 0.40
// on the higher-order parabola.
// sections_curves.csv: four curves, both directions, each axis, given
// transitions shorter and longer than the spirals; section_heights.csv is
// its table as tests/route/section_heights.py computes it.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "route_command.h"

namespace tav::route {
namespace {

const std::string kFiles = TAVRELOV_ROUTE_FILES;

RouteCommandOutput run(std::vector<std::string> words)
{
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    return runRouteCommand(arguments);
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rows of a CSV answer (no quoted fields in these tables), each cell
// by its heading; the byte-order mark and CR LF gone.
std::vector<std::map<std::string, std::string>> rowsOf(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::size_t at = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        for (std::size_t from = 0;;) {
            const std::size_t comma = line.find(',', from);
            cells.push_back(line.substr(from, comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        lines.push_back(cells);
        at = end + 1;
    }
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::map<std::string, std::string>& row = rows.emplace_back();
        for (std::size_t c = 0; c < lines[0].size() && c < lines[i].size(); ++c) row[lines[0][c]] = lines[i][c];
    }
    return rows;
}

const std::map<std::string, std::string>* rowNamed(const std::vector<std::map<std::string, std::string>>& rows,
                                                   const std::string& column, const std::string& value)
{
    for (const auto& row : rows) {
        const auto found = row.find(column);
        if (found != row.end() && found->second == value) return &row;
    }
    return nullptr;
}

// The worked design at full superelevation, on JD1's circle at K0+600.02
// where the grade gives a design height of 106.0002 (so that no figure
// lies on a rounding's edge): the outer (left) 路基边缘 +0.4875, the centre
// +0.2325, the inner −0.0585, i.e. 106.4877, 106.2327 and 105.9417; the
// inner edge 4.85 m out, 0.60 beyond the outer's 4.25.
TEST(RouteSections, TheWorkedDesignAtFullSuperelevation)
{
    const RouteCommandOutput out = run({"sections", kFiles + "/sections_road.csv", "--at", "K0+600.02"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out.rfind("\xEF\xBB\xBF桩号,设计高程,中桩高程,左宽,右宽,左横坡(%),右横坡(%),左边缘高程,右边缘高程,"
                            "左加宽,右加宽,备注\r\n",
                            0),
              0u);
    const auto rows = rowsOf(out.out);
    const auto* row = rowNamed(rows, "桩号", "K0+600.020");
    ASSERT_NE(row, nullptr) << out.out;
    EXPECT_EQ(row->at("设计高程"), "106.000");
    EXPECT_EQ(row->at("左边缘高程"), "106.488");
    EXPECT_EQ(row->at("中桩高程"), "106.233");
    EXPECT_EQ(row->at("右边缘高程"), "105.942");
    EXPECT_EQ(row->at("左宽"), "4.250");
    EXPECT_EQ(row->at("右宽"), "4.850");
    EXPECT_EQ(row->at("左横坡(%)"), "-6.000");
    EXPECT_EQ(row->at("右横坡(%)"), "6.000");
    EXPECT_EQ(row->at("右加宽"), "0.600");
    // Named points at one place are one row naming both.
    ASSERT_NE(rowNamed(rows, "备注", "ZH 超高起点"), nullptr) << out.out;
    EXPECT_EQ(rowNamed(rows, "备注", "ZH 超高起点")->at("桩号"), "K0+440.470");
}

// Every stake of a road with four curves (both directions, each axis,
// transitions shorter and longer than the spirals, linear and parabolic
// widening) against the independent computation, to a millimetre: each
// row the program writes is one the script computed.
TEST(RouteSections, AgreesWithAnIndependentComputationAtEveryStake)
{
    const RouteCommandOutput out = run({"sections", kFiles + "/sections_curves.csv", "--interval", "10"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const auto written = rowsOf(out.out);
    const auto expected = rowsOf(readText(kFiles + "/section_heights.csv"));
    ASSERT_GT(written.size(), 250u);
    std::size_t onCurves = 0;
    for (const auto& row : written) {
        const std::string& chainage = row.at("桩号");
        SCOPED_TRACE(chainage + " " + row.at("备注"));
        const auto* want = rowNamed(expected, "桩号", chainage);
        ASSERT_NE(want, nullptr);
        for (const char* column : {"左宽", "右宽", "设计高程", "中桩高程", "左边缘高程", "右边缘高程"}) {
            if (row.at(column).empty()) continue;  // beyond the profile
            EXPECT_NEAR(std::stod(row.at(column)), std::stod(want->at(column)), 0.001) << column;
        }
        if (row.at("左宽") != "4.250" || row.at("右宽") != "4.250" || row.at("左横坡(%)") != "2.000") ++onCurves;
    }
    EXPECT_GT(onCurves, 80u);  // the comparison covers the curves, not only the straights
}

// The same road with JD1 given by chainage (sections_by_chainage.csv): the
// rows decide over JD1's own row (whose axis, the inner edge, still keeps
// its height) and JD1 has no critical stations of its own; halfway from
// K0+440.470 (+2/+2) to K0+510.470 (−6/+6, 0.60) the slopes are exactly
// −2 and +4 and the widening 0.30. The centre rises (4 − 2) % × 3.5 =
// 0.07 over 104.7547 + 0.0925; the left edge 3.5 × 2 % and its shoulder at
// −2 % above it, the right 3.8 × 4 % and its shoulder at 4 % below.
TEST(RouteSections, ByChainageTheRowsDecide)
{
    const RouteCommandOutput out = run({"sections", kFiles + "/sections_by_chainage.csv", "--interval", "1000", "--at",
                                        "K0+475.47,K0+600.02"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const auto rows = rowsOf(out.out);
    const auto* half = rowNamed(rows, "桩号", "K0+475.470");
    ASSERT_NE(half, nullptr) << out.out;
    EXPECT_EQ(half->at("左横坡(%)"), "-2.000");
    EXPECT_EQ(half->at("右横坡(%)"), "4.000");
    EXPECT_EQ(half->at("右加宽"), "0.300");
    EXPECT_EQ(half->at("右宽"), "4.550");
    EXPECT_EQ(half->at("中桩高程"), "104.917");
    EXPECT_EQ(half->at("左边缘高程"), "105.002");
    EXPECT_EQ(half->at("右边缘高程"), "104.735");
    const auto* full = rowNamed(rows, "桩号", "K0+600.020");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->at("左边缘高程"), "106.488");
    EXPECT_EQ(full->at("中桩高程"), "106.233");
    EXPECT_EQ(full->at("右边缘高程"), "105.942");
    EXPECT_EQ(rowNamed(rows, "备注", "ZH 超高起点")->at("桩号"), "K0+992.715");  // JD2's, not JD1's
    EXPECT_EQ(rowNamed(rows, "桩号", "K0+440.470")->at("备注"), "ZH");
}

// The whole table of the small road, every 100 m with the main points and
// critical stations.
TEST(RouteSections, TheWholeTableOfASmallRoad)
{
    const RouteCommandOutput out = run({"sections", kFiles + "/sections_road.csv", "--interval", "100"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out, readText(std::string(TAVRELOV_ROUTE_GOLDEN) + "/route_sections.csv"));
    const RouteCommandOutput tsv =
        run({"sections", kFiles + "/sections_road.csv", "--interval", "100", "--format", "tsv"});
    ASSERT_EQ(tsv.exitCode, 0);
    EXPECT_EQ(tsv.out.rfind("桩号\t设计高程\t", 0), 0u);
}

// The stake table names the critical stations: about JD1's inner edge the
// outer edge rises (2 + 6) % × 3.5 + (6 − 2) % × 3.5 = 0.42 m over 70 m,
// level (0.07 m up) a sixth of the way and at one slope (0.14 m) a third:
// K0+440.470 + 11.667 and + 23.333; about JD2's centre line 0.21 m, a third
// and two thirds: ZH K0+992.715 + 23.333 and + 46.667. The exit mirrors them
// from HZ back.
TEST(RouteStakesOnCurves, TheCriticalStationsAreInsertedByName)
{
    const RouteCommandOutput out = run({"stakes", kFiles + "/sections_road.csv", "--interval", "1000"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    std::vector<std::string> named;
    for (const auto& row : rowsOf(out.out)) {
        const std::string& name = row.at("点名");
        if (name.find("超高") != std::string::npos || name.find("坡") != std::string::npos) named.push_back(name);
    }
    EXPECT_EQ(named, (std::vector<std::string>{
                         "超高起点 K0+440.470", "双坡 K0+452.137", "单坡 K0+463.803", "全超高 K0+510.470",
                         "全超高 K0+676.089", "单坡 K0+722.756", "双坡 K0+734.423", "超高终点 K0+746.089",
                         "超高起点 K0+992.715", "双坡 K1+016.048", "单坡 K1+039.382", "全超高 K1+062.715",
                         "全超高 K1+228.334", "单坡 K1+251.668", "双坡 K1+275.001", "超高终点 K1+298.334"}));
}

// Side stakes by name lie where the widened edges are, at the section's
// heights: on JD1's circle the inner (right) 路基边缘 4.85 m out at
// 105.942, the left 4.25 at 106.488; the 行车道边缘 4.10 and 3.50.
TEST(RouteStakesOnCurves, SideStakesByNameFollowTheWidening)
{
    const RouteCommandOutput out = run({"stakes", kFiles + "/sections_road.csv", "--interval", "1000", "--at",
                                        "K0+600.02", "--offsets", "路基边缘;行车道边缘"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    const auto rows = rowsOf(out.out);
    const auto* row = rowNamed(rows, "点名", "K0+600.020");
    ASSERT_NE(row, nullptr) << out.out;
    const double x = std::stod(row->at("X坐标"));
    const double y = std::stod(row->at("Y坐标"));
    const auto distance = [&](const char* xColumn, const char* yColumn) {
        return std::hypot(std::stod(row->at(xColumn)) - x, std::stod(row->at(yColumn)) - y);
    };
    EXPECT_NEAR(distance("左边桩X", "左边桩Y"), 4.25, 0.0015);
    EXPECT_NEAR(distance("右边桩X", "右边桩Y"), 4.85, 0.0015);
    EXPECT_NEAR(distance("左边桩X2", "左边桩Y2"), 3.50, 0.0015);
    EXPECT_NEAR(distance("右边桩X2", "右边桩Y2"), 4.10, 0.0015);
    EXPECT_EQ(row->at("左边桩高程"), "106.488");
    EXPECT_EQ(row->at("右边桩高程"), "105.942");
    // On the straight the normal section's distances.
    const auto* straight = rowNamed(rows, "点名", "BP K0+000.000");
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->at("右边桩Y"), "4.250");
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> words;
    int exitCode;
    std::string err;  // a line standard error holds
};

class RouteSectionsRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RouteSectionsRefusal, SaysWhyWithItsExitStatus)
{
    const RefusalCase& c = GetParam();
    std::vector<std::string> words = c.words;
    for (std::string& word : words) {
        if (word.rfind("@", 0) == 0) word = kFiles + "/" + word.substr(1);
    }
    const RouteCommandOutput out = run(words);
    EXPECT_EQ(out.exitCode, c.exitCode) << out.err;
    EXPECT_TRUE(out.out.empty());
    EXPECT_NE(out.err.find(c.err), std::string::npos) << out.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteSectionsRefusal,
    ::testing::Values(
        RefusalCase{"ARoadWithoutASection", {"sections", "@road.csv"}, 2, "中没有横断面（[横断面] 一节），无法给出路基设计表"},
        RefusalCase{"AChainageOffTheRoad", {"sections", "@sections_road.csv", "--at", "K9+000"}, 1,
                    "--at 桩号“K9+000”不在路线上"},
        RefusalCase{"AFormatItCannotWrite", {"sections", "@sections_road.csv", "--format", "cass"}, 2,
                    "此命令不能输出格式 “cass”"},
        RefusalCase{"AnIntervalOfNothing", {"sections", "@sections_road.csv", "--interval", "0"}, 2,
                    "--interval “0” 必须大于 0"},
        RefusalCase{"AnOptionItDoesNotTake", {"sections", "@sections_road.csv", "--offsets", "5,5"}, 2,
                    "未知选项 “--offsets”"},
        RefusalCase{"ErrorsInTheSuperelevationRows", {"sections", "@sections_errors.csv"}, 1,
                    "第 13 行 JD9，交点号：交点表中没有交点 JD9\n"
                    "第 14 行 BP，交点号：交点 BP 没有曲线（未给半径），不能设超高加宽\n"}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tav::route
