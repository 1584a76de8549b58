// The 直曲表 of a JD route and the names of displayed chainages: a small
// route with unequal spirals, a pure arc, an angle point and a 长链, checked
// against figures computed here from the coordinates, and one golden file
// per format; the chainage names and their reading back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "chainage_name.h"
#include "curve_table.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "route_golden.h"
#include "stationing.h"

namespace tav::route {
namespace {

using ::tav::route::testing::expectGolden;

constexpr double kPi = std::numbers::pi;

JdRow jdRow(std::string name, double x, double y, double radius = 0, std::optional<double> ls1 = {},
            std::optional<double> ls2 = {})
{
    JdRow row;
    row.name = std::move(name);
    row.point = {x, y};
    row.radius = radius;
    row.ls1 = ls1;
    row.ls2 = ls2;
    return row;
}

// BP; JD1 turns left with spirals of 60 and 80 m; JD2 turns right on a pure
// arc; JD3 is an angle point without a curve; EP. A 长链 of 200 m on the
// straight before JD3 makes JD3's chainage the second occurrence.
JdTable smallRoute()
{
    JdTable table;
    table.name = "golden";
    table.rows.push_back(jdRow("BP", 3000.0, 5000.0));
    table.rows.back().chainage = 10000.0;
    table.rows.push_back(jdRow("JD1", 3500.0, 5300.0, 300.0, 60.0, 80.0));
    table.rows.push_back(jdRow("JD2", 3900.0, 5100.0, 400.0));
    table.rows.push_back(jdRow("JD3", 4400.0, 5300.0));
    table.rows.push_back(jdRow("EP", 4800.0, 5250.0));
    for (std::size_t i = 0; i < table.rows.size(); ++i) table.rows[i].sourceRow = static_cast<int>(i) + 2;
    table.equations.push_back(StationEquation{11400.0, 11200.0, "长链 200 m", 8});
    return table;
}

struct Computed {
    JdTable table;
    JdRoute route;
    StationMap map;
};

Computed computed()
{
    Computed c{smallRoute(), {}, {}};
    c.route = computeJdRoute(c.table);
    c.map = stationMap(c.route.alignment);
    return c;
}

std::string problemList(const std::vector<RouteProblem>& problems)
{
    std::string out;
    for (const RouteProblem& p : problems) out += problemText(p) + "\n";
    return out;
}

std::vector<std::string> splitLine(const std::string& line, char delimiter)
{
    std::vector<std::string> cells(1);
    for (const char c : line) {
        if (c == delimiter) {
            cells.emplace_back();
        } else {
            cells.back().push_back(c);
        }
    }
    return cells;
}

std::vector<std::vector<std::string>> tsvRows(const std::string& tsv)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < tsv.size()) {
        const std::size_t end = tsv.find('\n', at);
        rows.push_back(splitLine(tsv.substr(at, end - at), '\t'));
        at = end + 1;
    }
    return rows;
}

double number(const std::string& cell) { return std::stod(cell); }

// Degrees from 24°08′51.3″ (sign and direction word dropped).
double degreesOf(std::string cell)
{
    if (cell.starts_with("左 ") || cell.starts_with("右 ")) cell.erase(0, std::string("左 ").size());
    const std::size_t d = cell.find("°");
    const std::size_t m = cell.find("′");
    const std::size_t s = cell.find("″");
    const double degrees = std::stod(cell.substr(0, d));
    const double minutes = std::stod(cell.substr(d + std::string("°").size(), m - d - std::string("°").size()));
    const double seconds = std::stod(cell.substr(m + std::string("′").size(), s - m - std::string("′").size()));
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

double azimuthDegrees(double dx, double dy)
{
    double a = std::atan2(dy, dx) * 180.0 / kPi;
    if (a < 0) a += 360.0;
    return a;
}

TEST(CurveTable, HeadingsAreTheColumnsOfTheDesignDocument)
{
    const Computed c = computed();
    const std::string csv = curveTableCsv(c.table, c.route, c.map);
    const std::string head = "\xEF\xBB\xBF交点号,X,Y,交点桩号,转角,R,Ls1,Ly,Ls2,T1,T2,L,E,J,ZH,HY,QZ,YH,HZ,"
                             "交点间距,方位角,直线长\r\n";
    EXPECT_EQ(csv.substr(0, head.size()), head);
}

TEST(CurveTable, FiguresAgreeWithTheCoordinates)
{
    const Computed c = computed();
    ASSERT_FALSE(hasErrors(c.route.problems)) << problemList(c.route.problems);
    const auto rows = tsvRows(curveTableTsv(c.table, c.route, c.map, "."));
    ASSERT_EQ(rows.size(), 6u);  // headings, BP, JD1, JD2, JD3, EP
    const auto column = [](JdColumn wanted) {
        for (std::size_t i = 0; i < kCurveTableColumns.size(); ++i) {
            if (kCurveTableColumns[i] == wanted) return i;
        }
        return kCurveTableColumns.size();
    };
    const auto& bp = rows[1];
    const auto& jd1 = rows[2];
    const auto& jd2 = rows[3];
    const auto& jd3 = rows[4];
    const auto& ep = rows[5];

    // Coordinates to 0.1 mm, BP's chainage as given.
    EXPECT_EQ(bp[column(JdColumn::X)], "3000.0000");
    EXPECT_EQ(jd2[column(JdColumn::Y)], "5100.0000");
    EXPECT_EQ(bp[column(JdColumn::Chainage)], "K10+000.000");

    // The turns from the coordinates, with their direction, to 0.1″.
    const double in1 = azimuthDegrees(500, 300);
    const double out1 = azimuthDegrees(400, -200);
    const double out2 = azimuthDegrees(500, 200);
    const double out3 = azimuthDegrees(400, -50);
    EXPECT_TRUE(jd1[column(JdColumn::Turn)].starts_with("左 "));
    EXPECT_NEAR(degreesOf(jd1[column(JdColumn::Turn)]), in1 + 360.0 - out1, 0.05 / 3600.0 + 1e-12);
    EXPECT_TRUE(jd2[column(JdColumn::Turn)].starts_with("右 "));
    const double alpha2 = out2 + 360.0 - out1;
    EXPECT_NEAR(degreesOf(jd2[column(JdColumn::Turn)]), alpha2, 0.05 / 3600.0 + 1e-12);
    EXPECT_TRUE(jd3[column(JdColumn::Turn)].starts_with("左 "));  // an angle point keeps its turn
    EXPECT_EQ(bp[column(JdColumn::Turn)], "");
    EXPECT_EQ(ep[column(JdColumn::Turn)], "");

    // The pure arc by its textbook formulas.
    const double a2 = alpha2 * kPi / 180.0;
    const double R = 400.0;
    EXPECT_NEAR(number(jd2[column(JdColumn::T1)]), R * std::tan(a2 / 2), 0.0005 + 1e-9);
    EXPECT_NEAR(number(jd2[column(JdColumn::T2)]), R * std::tan(a2 / 2), 0.0005 + 1e-9);
    EXPECT_NEAR(number(jd2[column(JdColumn::L)]), R * a2, 0.0005 + 1e-9);
    EXPECT_NEAR(number(jd2[column(JdColumn::Ly)]), R * a2, 0.0005 + 1e-9);
    EXPECT_NEAR(number(jd2[column(JdColumn::E)]), R * (1 / std::cos(a2 / 2) - 1), 0.0005 + 1e-9);
    EXPECT_EQ(jd2[column(JdColumn::Ls1)], "0.000");
    // A pure arc has no HY and YH: the sheet leaves them empty, its ZY and
    // YZ in the ZH and HZ cells; a curve with spirals has both.
    EXPECT_EQ(jd2[column(JdColumn::HY)], "");
    EXPECT_EQ(jd2[column(JdColumn::YH)], "");
    EXPECT_NEAR(readChainageName(jd2[column(JdColumn::ZH)])->chainage.value, c.route.curves[2].KZH, 0.0005 + 1e-9);
    EXPECT_NEAR(readChainageName(jd2[column(JdColumn::HZ)])->chainage.value, c.route.curves[2].KHZ, 0.0005 + 1e-9);
    EXPECT_NE(jd1[column(JdColumn::HY)], "");
    EXPECT_NE(jd1[column(JdColumn::YH)], "");

    // Unequal spirals: the tangents differ, J = T1 + T2 - L, Ly = L - Ls1 - Ls2.
    const double T1 = number(jd1[column(JdColumn::T1)]);
    const double T2 = number(jd1[column(JdColumn::T2)]);
    const double L = number(jd1[column(JdColumn::L)]);
    EXPECT_NE(T1, T2);
    EXPECT_NEAR(number(jd1[column(JdColumn::J)]), T1 + T2 - L, 0.0015);
    EXPECT_NEAR(number(jd1[column(JdColumn::Ly)]), L - 140.0, 0.0015);
    EXPECT_EQ(jd1[column(JdColumn::Ls1)], "60.000");
    EXPECT_EQ(jd1[column(JdColumn::Ls2)], "80.000");

    // 交点间距 and 方位角 to the next point; nothing after EP.
    EXPECT_NEAR(number(bp[column(JdColumn::Distance)]), std::hypot(500.0, 300.0), 0.0005 + 1e-9);
    EXPECT_NEAR(degreesOf(jd2[column(JdColumn::Azimuth)]), out2, 0.05 / 3600.0 + 1e-12);
    EXPECT_NEAR(degreesOf(jd3[column(JdColumn::Azimuth)]), out3, 0.05 / 3600.0 + 1e-12);
    EXPECT_EQ(ep[column(JdColumn::Distance)], "");
    EXPECT_EQ(ep[column(JdColumn::Azimuth)], "");
    EXPECT_EQ(ep[column(JdColumn::Straight)], "");
    // 直线长 from JD1's HZ to JD2's ZH: the distance less both tangents.
    EXPECT_NEAR(number(jd1[column(JdColumn::Straight)]),
                std::hypot(400.0, 200.0) - T2 - number(jd2[column(JdColumn::T1)]), 0.0015);

    // No curve on BP, EP and the angle point: those cells stay empty.
    for (const JdColumn empty : {JdColumn::Radius, JdColumn::Ls1, JdColumn::T1, JdColumn::L, JdColumn::E,
                                 JdColumn::ZH, JdColumn::QZ, JdColumn::HZ}) {
        EXPECT_EQ(bp[column(empty)], "") << columnHeading(empty);
        EXPECT_EQ(jd3[column(empty)], "") << columnHeading(empty);
        EXPECT_EQ(ep[column(empty)], "") << columnHeading(empty);
    }

    // Chainages are displayed: JD3 lies 200 m past the 长链's back chainage
    // K11+400 continuous ... so it shows again in the repeated stretch.
    const std::string jd3Chainage = jd3[column(JdColumn::Chainage)];
    EXPECT_TRUE(jd3Chainage.ends_with("(2)")) << jd3Chainage;
    EXPECT_NEAR(readChainageName(jd3Chainage)->chainage.value, c.route.curves[3].jdStation - 200.0, 0.0005 + 1e-9);
    EXPECT_NEAR(readChainageName(jd1[column(JdColumn::ZH)])->chainage.value, c.route.curves[1].KZH, 0.0005 + 1e-9);
}

TEST(CurveTable, DecimalSeparatorOfTheRegionInTheClipboardTexts)
{
    const Computed c = computed();
    const auto rows = tsvRows(curveTableTsv(c.table, c.route, c.map, ","));
    EXPECT_EQ(rows[1][1], "3000,0000");
    EXPECT_EQ(rows[3][5], "400,000");
    EXPECT_NE(rows[2][4].find(','), std::string::npos);  // tenths of the turn's second
}

TEST(CurveTable, GoldenFiles)
{
    const Computed c = computed();
    ASSERT_FALSE(hasErrors(c.route.problems)) << problemList(c.route.problems);
    expectGolden("curve_table.tsv", curveTableTsv(c.table, c.route, c.map, "."));
    expectGolden("curve_table.html", curveTableHtml(c.table, c.route, c.map, "."));
    expectGolden("curve_table.csv", curveTableCsv(c.table, c.route, c.map));
}

TEST(CurveTable, NamesAreEscapedInHtmlAndQuotedInCsv)
{
    Computed c = computed();
    c.table.rows[2].name = "JD<2>,\"甲\"";
    const std::string html = curveTableHtml(c.table, c.route, c.map, ".");
    EXPECT_NE(html.find("<td>JD&lt;2&gt;,&quot;甲&quot;</td>"), std::string::npos);
    const std::string csv = curveTableCsv(c.table, c.route, c.map);
    EXPECT_NE(csv.find("\r\n\"JD<2>,\"\"甲\"\"\","), std::string::npos);
}

// The 直曲表 as CSV is a design table the JD table reader takes: read back
// (with the [断链] section added) every check cell agrees with the route
// computed from it; a cell altered by a typo is the one warning, on its row
// and column, with both figures.
TEST(CurveTable, ReadBackAsAJdTableEveryCheckCellAgrees)
{
    const Computed c = computed();
    std::string csv = curveTableCsv(c.table, c.route, c.map);
    csv += "\r\n[断链]\r\n断前桩号,断后桩号\r\nK11+400,K11+200\r\n";
    const JdTableReading reading = readJdTableText(csv, "back");
    ASSERT_TRUE(reading.problems.empty()) << problemList(reading.problems);
    ASSERT_EQ(reading.table.rows.size(), 5u);
    EXPECT_GE(reading.table.rows[1].checks.size(), 15u);  // every column of the 直曲表 but the inputs
    const JdRoute again = computeJdRoute(reading.table);
    EXPECT_TRUE(again.problems.size() == 1 && again.problems[0].kind == ProblemKind::AnglePoint)
        << problemList(again.problems);

    // A typo in JD1's T1 (row 3: the header is row 1, BP row 2).
    const auto rows = tsvRows(curveTableTsv(c.table, c.route, c.map, "."));
    const std::string t1 = rows[2][9];
    const std::string typo = t1.substr(0, t1.size() - 2) + (t1[t1.size() - 2] == '9' ? "0" : "9") + t1.back();
    std::string altered = csv;
    const std::size_t at = altered.find("," + t1 + ",");
    ASSERT_NE(at, std::string::npos);
    altered.replace(at + 1, t1.size(), typo);
    const JdRoute typoed = computeJdRoute(readJdTableText(altered, "typo").table);
    std::vector<RouteProblem> checks;
    for (const RouteProblem& p : typoed.problems) {
        if (p.kind == ProblemKind::CheckDiffers || p.kind == ProblemKind::ChainageDiffers) checks.push_back(p);
    }
    ASSERT_EQ(checks.size(), 1u) << problemList(typoed.problems);
    EXPECT_EQ(checks[0].severity, Severity::Warning);
    EXPECT_EQ(checks[0].row, 3);
    EXPECT_EQ(checks[0].jd, "JD1");
    EXPECT_EQ(checks[0].column, JdColumn::T1);
    EXPECT_NEAR(checks[0].given, std::stod(typo), 1e-9);
    EXPECT_NEAR(checks[0].computed, std::stod(t1), 0.0005 + 1e-9);
}

struct AngleCase {
    const char* name;
    double degrees;
    const char* text;
};

TEST(CurveTable, AnglesRoundOnceToATenthOfASecond)
{
    const std::vector<AngleCase> cases{
        {"plain", 24.0 + 8.0 / 60 + 51.3 / 3600, "24°08′51.3″"},
        {"seconds carry into the minute", 10.0 + 59.0 / 60 + 59.96 / 3600, "11°00′00.0″"},
        {"below a tenth", 0.04 / 3600, "0°00′00.0″"},
        {"half a tenth rounds up", 1.0 + 0.05 / 3600 + 1e-12, "1°00′00.1″"},
        {"negative", -(5.0 + 30.0 / 60), "-5°30′00.0″"},
    };
    for (const AngleCase& c : cases) EXPECT_EQ(angleTenthSecondText(c.degrees, "."), c.text) << c.name;
}

// ---------------------------------------------------------------------------
// Chainage names

TEST(ChainageName, KFormWithTheOccurrenceOfARepeat)
{
    EXPECT_EQ(chainageName({50622.0, 1}), "K50+622.000");
    EXPECT_EQ(chainageName({50622.0, 2}), "K50+622.000(2)");
    EXPECT_EQ(chainageName({3217.4034, 1}), "K3+217.403");
    EXPECT_EQ(chainageName({3999.9996, 3}), "K4+000.000(3)");
}

struct TypedCase {
    const char* name;
    std::string_view text;
    std::optional<TypedChainage> expected;
};

TEST(ChainageName, ReadsWhatIsTyped)
{
    const auto typed = [](double value, int occurrence, bool given) {
        return std::optional<TypedChainage>(TypedChainage{Chainage{value, occurrence}, given});
    };
    const std::vector<TypedCase> cases{
        {"K form", "K50+622.000", typed(50622.0, 1, false)},
        {"with occurrence", "K50+622.000(2)", typed(50622.0, 2, true)},
        {"occurrence one given", "K50+622(1)", typed(50622.0, 1, true)},
        {"plain metres", "50622.5", typed(50622.5, 1, false)},
        {"plain with occurrence and blanks", " 50622.5 ( 3 ) ", typed(50622.5, 3, true)},
        {"full width", "Ｋ５０＋６２２（２）", typed(50622.0, 2, true)},
        {"lower case k", "k0+100", typed(100.0, 1, false)},
        {"occurrence zero", "K50+622(0)", std::nullopt},
        {"occurrence not a number", "K50+622(a)", std::nullopt},
        {"bracket not closed", "K50+622(2", std::nullopt},
        {"only an occurrence", "(2)", std::nullopt},
        {"metres over 999", "K50+1622", std::nullopt},
        {"words", "abc", std::nullopt},
        {"infinity", "inf", std::nullopt},
    };
    for (const TypedCase& c : cases) {
        const auto read = readChainageName(c.text);
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.name;
        if (!read) continue;
        EXPECT_NEAR(read->chainage.value, c.expected->chainage.value, 1e-9) << c.name;
        EXPECT_EQ(read->chainage.occurrence, c.expected->chainage.occurrence) << c.name;
        EXPECT_EQ(read->occurrenceGiven, c.expected->occurrenceGiven) << c.name;
    }
}

TEST(ChainageName, NameReadsBackToTheSameChainage)
{
    for (const Chainage chainage : {Chainage{0.0, 1}, Chainage{50622.76, 2}, Chainage{-20.5, 1}, Chainage{123456.789, 4}}) {
        const auto read = readChainageName(chainageName(chainage));
        ASSERT_TRUE(read) << chainageName(chainage);
        EXPECT_NEAR(read->chainage.value, chainage.value, 1e-9);
        EXPECT_EQ(read->chainage.occurrence, chainage.occurrence);
        EXPECT_EQ(read->occurrenceGiven, chainage.occurrence > 1);
    }
}

}  // namespace
}  // namespace tav::route
