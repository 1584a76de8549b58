// The 竖曲线表: its headings, the worked example's figures in their cells,
// unequal tangents and a circle, chainages across a 长链, and one golden
// file for each of its formats.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "profile.h"
#include "profile_rows.h"
#include "route_golden.h"
#include "stationing.h"
#include "vertical_curve_table.h"

namespace tav::route {
namespace {

using ::tav::route::testing::expectGolden;
using ::tav::route::testing::pvi;

StationMap road()
{
    Alignment alignment;
    Element line;
    line.startStation = 4800;
    line.length = 1200;
    alignment.elements.push_back(line);
    alignment.equations = {{5300, 5298.4, "长链", 0}};
    return stationMap(alignment);
}

// The worked example (K5+030, +5 % then −4 %, R 2000), a sag with unequal
// tangents behind a 长链 (K5+300 = K5+298.400: SJD2 lies 371.6 m along the
// road from SJD1, 4 % below it) and a circle.
Profile profile(const StationMap& map)
{
    ProfileTable table;
    table.rows = {pvi("BPD", 4900, 421.18), pvi("SJD1", 5030, 427.68), pvi("SJD2", 5400, 412.816),
                  pvi("SJD3", 5700, 421.0), pvi("EPD", 5940, 418.6)};
    table.rows[1].radius = 2000;
    table.rows[2].tangent1 = 40;
    table.rows[2].tangent2 = 60;
    table.rows[3].radius = 3000;
    table.rows[3].circular = true;
    const ProfileComputation computed = computeProfile(table, map);
    EXPECT_FALSE(hasErrors(computed.problems));
    return computed.profile;
}

std::vector<std::vector<std::string>> tsvRows(const std::string& tsv)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < tsv.size()) {
        const std::size_t end = tsv.find('\n', at);
        const std::string line = tsv.substr(at, end - at);
        std::vector<std::string>& cells = rows.emplace_back();
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
            cells.push_back(line.substr(from, tab - from));
        }
        cells.push_back(line.substr(from));
        at = end + 1;
    }
    return rows;
}

TEST(VerticalCurveTable, TheWorkedExampleInItsCells)
{
    const StationMap map = road();
    const auto rows = tsvRows(verticalCurveTableTsv(profile(map), map, "."));
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::string> head{"变坡点", "桩号", "高程", "凸凹", "R", "T", "E", "起点桩号", "终点桩号",
                                        "前坡度(%)", "前坡长", "后坡度(%)", "后坡长", "最高最低点桩号",
                                        "最高最低点高程"};
    EXPECT_EQ(rows[0], head);
    const std::vector<std::string> sjd1{"SJD1",       "K5+030.000", "427.680", "凸",      "2000.000",
                                        "90.000",     "2.025",      "K4+940.000", "K5+120.000", "5.000",
                                        "130.000",    "-4.000",     "371.600", "K5+040.000", "425.680"};
    EXPECT_EQ(rows[2], sjd1);
    // The first row has no grade behind nor curve; the last none ahead.
    EXPECT_EQ(rows[1][3], "");
    EXPECT_EQ(rows[1][9], "");
    EXPECT_EQ(rows[1][11], "5.000");
    EXPECT_EQ(rows[5][11], "");
    // Unequal tangents: T as T1/T2 and no single R.
    EXPECT_EQ(rows[3][4], "");
    EXPECT_EQ(rows[3][5], "40.000/60.000");
    EXPECT_EQ(rows[3][3], "凹");
    // The circle: its radius and its tangents along the road.
    EXPECT_EQ(rows[4][4], "3000.000");
    EXPECT_EQ(rows[4][3], "凸");
}

TEST(VerticalCurveTable, ADecimalCommaReachesEveryNumber)
{
    const StationMap map = road();
    const auto rows = tsvRows(verticalCurveTableTsv(profile(map), map, ","));
    EXPECT_EQ(rows[2][2], "427,680");
    EXPECT_EQ(rows[2][11], "-4,000");
    EXPECT_EQ(rows[2][1], "K5+030.000");  // chainages keep their point
}

TEST(VerticalCurveTable, EachFormatMatchesItsGoldenFile)
{
    const StationMap map = road();
    const Profile p = profile(map);
    expectGolden("vertical_curve_table.csv", verticalCurveTableCsv(p, map));
    expectGolden("vertical_curve_table.tsv", verticalCurveTableTsv(p, map, "."));
    expectGolden("vertical_curve_table.html", verticalCurveTableHtml(p, map, "."));
}

}  // namespace
}  // namespace tav::route
