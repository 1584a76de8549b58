// Superelevation and widening in the road's file: the [超高加宽] section per
// curve and the [横坡宽度] section by chainage, their headings as design
// sheets write them, defaults for missing cells, every cell problem on its
// row and column, the checks of the placed rows each on its row, the file
// written back reading to the same tables, and the worked design read from
// the file giving its heights.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cross_section.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "jd_table_write_back.h"
#include "profile_file.h"
#include "superelevation_file.h"
#include "superelevation_placing.h"

namespace tav::route {
namespace {

std::string problemLines(const std::vector<RouteProblem>& problems)
{
    std::string out;
    for (const RouteProblem& p : problems) out += problemText(p) + "\n";
    return out;
}

// Two curves of R 300 with 70 m spirals: JD1 turning right 45°, JD2 left
// 45°, 566 m apart (a straight of about 247 m between them), on the worked
// 二级公路 section at the 路基边缘.
constexpr std::string_view kRoad =
    "交点号,X,Y,交点桩号,R,Ls1,Ls2\n"
    "BP,0,0,K0+000\n"
    "JD1,600,0,,300,70,70\n"
    "JD2,1000,400,,300,70,70\n"
    "EP,1600,400\n"
    "\n"
    "[横断面]\n"
    "项目,左,右\n"
    "设计高程位置,路基边缘,\n"
    "行车道,3.5,3.5\n"
    "路拱横坡(%),2,\n"
    "路肩(m),0.75,0.75\n"
    "路肩横坡,3,3\n";

struct Placed {
    JdTableReading reading;
    JdRoute route;
    PlacedSuperelevation placed;
    CrossSection section;
};

Placed place(const std::string& text)
{
    Placed out{readJdTableText(text, "road"), {}, {}, {}};
    out.route = computeJdRoute(out.reading.table);
    out.section = out.reading.table.crossSection.value_or(CrossSection{});
    out.placed = placeSuperelevation(out.reading.table.superelevation, &out.reading.table, out.route.curves,
                                     out.section, stationMap(out.route.alignment));
    out.section.curves = out.placed.curves;
    out.section.stations = out.placed.stations;
    return out;
}

// The worked design on JD1 (绕内边缘, 6 %, 0.60, transitions defaulting to
// the 70 m spirals) and a second curve about its centre line: at JD1's QZ
// the outer (left) 路基边缘 is +0.4875, the centre +0.2325, the inner
// −0.0585 against the design height, the inner edge 4.85 m out. The only
// problems are the two curves' 超高渐变率: about the inner edge the outer
// edge rises (2 + 6) % × 3.5 + (6 − 2) % × 3.5 = 0.42 m over 70 m, 1/167;
// about the centre line (2 + 4) % × 3.5 = 0.21 m over 50 m, 1/238.
TEST(SuperelevationInTheRoadFile, TheWorkedDesignPerCurveGivesItsHeights)
{
    const Placed p = place(std::string(kRoad) +
                           "\n[超高加宽]\n"
                           "交点号,超高横坡(%),超高缓和段长(m),旋转方式,加宽(m),加宽方式,加宽缓和段长(m)\n"
                           "JD1,6,,绕内边缘,0.60,,\n"
                           "JD2,4%,50,绕中线,0.4,高次抛物线,60\n");
    ASSERT_EQ(p.reading.table.superelevation.curves.size(), 2u) << problemLines(p.reading.problems);
    const CurveSuperelevationDesign& first = p.reading.table.superelevation.curves[0].design;
    EXPECT_DOUBLE_EQ(first.superelevation, 0.06);
    EXPECT_FALSE(first.transition.has_value());
    EXPECT_FALSE(first.wideningTransition.has_value());
    EXPECT_EQ(first.axis, RotationAxis::InnerEdge);
    EXPECT_EQ(first.law, WideningLaw::Linear);
    const CurveSuperelevationDesign& second = p.reading.table.superelevation.curves[1].design;
    EXPECT_DOUBLE_EQ(second.superelevation, 0.04);
    EXPECT_EQ(second.transition, 50.0);
    EXPECT_EQ(second.axis, RotationAxis::CentreLine);
    EXPECT_EQ(second.law, WideningLaw::Parabolic);
    EXPECT_EQ(second.wideningTransition, 60.0);

    EXPECT_EQ(problemLines(p.placed.problems),
              "第 17 行 JD1，超高缓和段长：超高渐变率 1/167（外侧行车道边缘相对旋转轴在 70.000 m 内升高 0.420 m），"
              "请与设计速度和旋转方式允许的超高渐变率比较\n"
              "第 18 行 JD2，超高缓和段长：超高渐变率 1/238（外侧行车道边缘相对旋转轴在 50.000 m 内升高 0.210 m），"
              "请与设计速度和旋转方式允许的超高渐变率比较\n");
    ASSERT_EQ(p.placed.curves.size(), 2u);
    EXPECT_EQ(p.placed.curves[0].inside, CurveInside::Right);
    EXPECT_EQ(p.placed.curves[1].inside, CurveInside::Left);
    const JdCurve& jd1 = p.route.curves[1];
    EXPECT_DOUBLE_EQ(p.placed.curves[0].entryStart, jd1.KZH);
    EXPECT_DOUBLE_EQ(p.placed.curves[0].exitEnd, jd1.KHZ);

    const double design = 100.0;
    const SectionAtStation here = sectionAt(p.section, jd1.KQZ);
    const double inner = edgeOffset(here.right, SectionEdge::Subgrade);
    const double outer = edgeOffset(here.left, SectionEdge::Subgrade);
    EXPECT_NEAR(inner, 4.85, 1e-12);
    EXPECT_NEAR(outer, 4.25, 1e-12);
    EXPECT_NEAR(*heightAcross(p.section, jd1.KQZ, design, -outer) - design, 0.4875, 1e-9);
    EXPECT_NEAR(*heightAcross(p.section, jd1.KQZ, design, 0) - design, 0.2325, 1e-9);
    EXPECT_NEAR(*heightAcross(p.section, jd1.KQZ, design, inner) - design, -0.0585, 1e-9);
}

// By chainage, in English headings with units, in a semicolon file with
// decimal commas: an empty slope is the side's crown, an empty widening 0.
// The 超高加宽表 and the 路基设计表 as design sheets save them, each with its
// title above its head: the title is passed over (it was taken for the head,
// and every row refused for want of a 交点号 or 桩号 column).
TEST(SuperelevationInTheRoadFile, ADesignSheetsTitleAboveTheHeadIsNoHead)
{
    const Placed p = place(std::string(kRoad) +
                           "\n[超高加宽]\n"
                           "超高加宽表,,,,\n"
                           "交点号,超高横坡(%),旋转方式,加宽(m),加宽方式\n"
                           "JD1,6,绕内边缘,0.60,\n"
                           "\n[横坡宽度]\n"
                           "路基设计表,,,,\n"
                           "桩号,左横坡,右横坡,左加宽,右加宽\n"
                           "K1+000,2,2,0,0\n"
                           "K1+100,4,-4,0,0\n");
    ASSERT_EQ(problemLines(p.reading.problems), "");
    ASSERT_EQ(p.reading.table.superelevation.curves.size(), 1u);
    EXPECT_EQ(p.reading.table.superelevation.curves[0].sourceRow, 18);
    EXPECT_DOUBLE_EQ(p.reading.table.superelevation.curves[0].design.superelevation, 0.06);
    ASSERT_EQ(p.reading.table.superelevation.stations.size(), 2u);
    ASSERT_TRUE(p.reading.table.superelevation.stations[1].leftSlope);
    EXPECT_DOUBLE_EQ(*p.reading.table.superelevation.stations[1].leftSlope, 0.04);
}

TEST(SuperelevationInTheRoadFile, ByChainageInEnglishWithDecimalCommas)
{
    const std::string text =
        "Name;X;Y;Station;R;Ls1;Ls2\n"
        "BP;0;0;0\n"
        "JD1;600;0;;300;70;70\n"
        "EP;1000;400\n"
        "\n"
        "[横断面]\n"
        "项目;左;右\n"
        "行车道;3,5;3,5\n"
        "路拱横坡;2;2\n"
        "\n"
        "[横坡宽度]\n"
        "Station;Left slope (%);Right slope (%);Left widening (m);Right widening (m)\n"
        "K0+400;;;;\n"
        "K0+440,5;0;2,5;;0,3\n"
        "470;-6;6;;0,6\n";
    const JdTableReading reading = readJdTableText(text, "road");
    ASSERT_EQ(problemLines(reading.problems), "");
    const std::vector<SlopeWidthRow>& rows = reading.table.superelevation.stations;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].sourceRow, 13);
    EXPECT_FALSE(rows[0].leftSlope.has_value());
    EXPECT_EQ(rows[0].leftWidening, 0.0);
    EXPECT_DOUBLE_EQ(rows[1].chainage.value, 440.5);
    EXPECT_DOUBLE_EQ(*rows[1].rightSlope, 0.025);
    EXPECT_DOUBLE_EQ(rows[1].rightWidening, 0.3);
    EXPECT_DOUBLE_EQ(*rows[2].leftSlope, -0.06);

    const JdRoute route = computeJdRoute(reading.table);
    const PlacedSuperelevation placed = placeSuperelevation(
        reading.table.superelevation, &reading.table, route.curves, *reading.table.crossSection,
        stationMap(route.alignment));
    EXPECT_EQ(problemLines(placed.problems), "");
    ASSERT_EQ(placed.stations.size(), 3u);
    EXPECT_EQ(placed.stations[0], (SlopeWidthStation{400, 0.02, 0.02, 0, 0}));
    EXPECT_EQ(placed.stations[2], (SlopeWidthStation{470, -0.06, 0.06, 0, 0.6}));
}

// Every unreadable cell of both sections at once, each on its row and
// column; a section without its key column says so on its header row.
TEST(SuperelevationInTheRoadFile, EveryBadCellIsNamedAtOnce)
{
    const JdTableReading reading = readJdTableText(
        std::string(kRoad) +
            "\n[超高加宽]\n"
            "交点号,超高横坡,超高缓和段长,旋转方式,加宽,加宽方式,加宽缓和段长\n"
            "JD1,六,-10,绕边缘,0.6,三次,x\n"
            ",6,,,,,\n"
            "JD2,120,,,,,\n"
            "\n[横坡宽度]\n"
            "桩号,左横坡,右横坡,左加宽,右加宽\n"
            "K0+4OO,2,2,,\n"
            "K0+500,2,2,-0.2,\n"
            "\n[超高加宽]\n"
            "超高横坡,加宽\n"
            "6,0.6\n",
        "road");
    EXPECT_EQ(problemLines(reading.problems),
              "第 17 行 JD1，超高横坡：“六” 不是数字\n"
              "第 17 行 JD1，超高缓和段长：不能为负数（-10.000）\n"
              "第 17 行 JD1，旋转方式：旋转方式“绕边缘”应为 绕内边缘、绕中线 或 绕外边缘\n"
              "第 17 行 JD1，加宽方式：加宽方式“三次”应为 线性 或 高次抛物线\n"
              "第 17 行 JD1，加宽缓和段长：“x” 不是数字\n"
              "第 18 行，交点号：缺少数值，此格必须填写\n"
              "第 19 行 JD2，超高横坡：“120” 超出道路数据的合理范围\n"
              "第 23 行，桩号：“K0+4OO” 不是数字\n"
              "第 24 行，左加宽：不能为负数（-0.200）\n"
              "第 27 行，交点号：表中没有这一列，无法计算\n");
}

struct CheckCase {
    const char* name;
    std::string sections;  // after kRoad, from row 15 on
    std::string problems;  // every problem of the placed rows but the 超高渐变率
};

class SuperelevationChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SuperelevationChecks, FallOnTheirRows)
{
    const CheckCase& c = GetParam();
    Placed p = place(std::string(kRoad) + "\n" + c.sections);
    ASSERT_EQ(problemLines(p.reading.problems), "");
    std::erase_if(p.placed.problems, [](const RouteProblem& problem) {
        return problem.kind == ProblemKind::SuperelevationRate;
    });
    EXPECT_EQ(problemLines(p.placed.problems), c.problems);
}

// The figures, from the exact clothoid (p, q by its series): T = 159.530,
// L = 305.619, so JD1's HY lies at 510.470 and its YH at 676.089; JD2's
// ZH at 992.715, the straight between them 246.626 m. A 600 m transition
// into JD1 starts 89.530 m before BP and its exit ends 283.374 m past
// JD2's ZH; two 200 m transitions (130 m past each spiral) overlap by
// 260 − 246.626 = 13.374 m.
INSTANTIATE_TEST_SUITE_P(
    Rows, SuperelevationChecks,
    ::testing::Values(
        CheckCase{"ACurveThatIsNotThere",
                  "[超高加宽]\n交点号,超高横坡\nJD9,6\nBP,6\n",
                  "第 17 行 JD9，交点号：交点表中没有交点 JD9\n"
                  "第 18 行 BP，交点号：交点 BP 没有曲线（未给半径），不能设超高加宽\n"},
        CheckCase{"TheSameCurveTwice", "[超高加宽]\n交点号,超高横坡\nJD1,6\nJD1,4\n",
                  "第 18 行 JD1，交点号：交点 JD1 已在第 17 行给出超高加宽，每条曲线只能一行\n"},
        CheckCase{"SuperelevationAndWideningOnTheOutside", "[超高加宽]\n交点号,超高横坡,加宽\nJD1,-6,-0.3\n",
                  "第 17 行 JD1，超高横坡：超高 6.000 % 向曲线外侧倾斜（曲线右转），超高应向曲线内侧\n"
                  "第 17 行 JD1，加宽：加宽 0.300 m 在曲线外侧（曲线右转），加宽应在曲线内侧\n"},
        CheckCase{"ATransitionRunningPastTheRoutesStart", "[超高加宽]\n交点号,超高横坡,超高缓和段长\nJD1,6,600\n",
                  "第 17 行 JD1，超高缓和段长：缓和段过长：超高缓和段起点越过路线起点，超出 89.530 m\n"
                  "第 17 行 JD1，超高缓和段长：缓和段过长：超高缓和段终点越过后一曲线的起点 ZH，超出 283.374 m\n"},
        CheckCase{"TwoTransitionsThatOverlap",
                  "[超高加宽]\n交点号,超高横坡,超高缓和段长\nJD1,6,200\nJD2,6,200\n",
                  "第 18 行 JD2，超高缓和段长：缓和段与交点 JD1 的缓和段重叠 13.374 m\n"},
        CheckCase{"ByChainageOnTheOutsideOfACurve",
                  "[横坡宽度]\n桩号,左横坡,右横坡,左加宽,右加宽\nK0+500,6,-6,0.5,\nK0+480,2,2,,\nK9+000,2,2,,\n",
                  "第 17 行，左横坡：超高 6.000 % 向曲线外侧倾斜（曲线右转），超高应向曲线内侧\n"
                  "第 17 行，左加宽：加宽 0.500 m 在曲线外侧（曲线右转），加宽应在曲线内侧\n"
                  "第 18 行，桩号：桩号 K0+480.000 不在上一行 K0+500.000 之后，各行须沿路线顺序排列\n"
                  "第 19 行，桩号：桩号不在路线上（在路线起终点之外）\n"}),
    [](const ::testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.name); });

// Saved and read again, both sections are the same tables; the window's
// write back in the file's own columns carries them too.
TEST(SuperelevationInTheRoadFile, WrittenBackItReadsToTheSameTables)
{
    const std::string text = std::string(kRoad) +
                             "\n[超高加宽]\n"
                             "JD,超高,旋转轴,加宽值,加宽类型,超高缓和段,加宽缓和段\n"
                             "JD1,6.1,绕外边缘,0.65,抛物线,75.5,\n"
                             "JD2,0.3,中线,,,,40\n"
                             "\n[横坡宽度]\n"
                             "里程,左超高,右超高,左加宽,右加宽\n"
                             "K0+400.1,,,,\n"
                             "K0+460,-3.3,7.1,0.07,\n";
    const JdTableReading first = readJdTableText(text, "road");
    ASSERT_EQ(problemLines(first.problems), "");
    ASSERT_EQ(first.table.superelevation.curves.size(), 2u);
    ASSERT_EQ(first.table.superelevation.stations.size(), 2u);
    std::vector<JdRowSource> sources;
    for (const std::vector<std::string>& cells : first.rowCells) sources.push_back(JdRowSource{first.head, cells});
    std::vector<const JdRowSource*> pointers;
    for (const JdRowSource& source : sources) pointers.push_back(&source);
    for (const std::string& written : {jdTableCsv(first.table), jdTableCsvAsRead(first.table, *first.head, pointers)}) {
        const JdTableReading again = readJdTableText(written, "road");
        ASSERT_EQ(problemLines(again.problems), "") << written;
        const SuperelevationTable& a = first.table.superelevation;
        const SuperelevationTable& b = again.table.superelevation;
        ASSERT_EQ(b.curves.size(), a.curves.size()) << written;
        for (std::size_t i = 0; i < a.curves.size(); ++i) {
            EXPECT_EQ(b.curves[i].jd, a.curves[i].jd);
            EXPECT_EQ(b.curves[i].design.superelevation, a.curves[i].design.superelevation);
            EXPECT_EQ(b.curves[i].design.transition, a.curves[i].design.transition);
            EXPECT_EQ(b.curves[i].design.axis, a.curves[i].design.axis);
            EXPECT_EQ(b.curves[i].design.widening, a.curves[i].design.widening);
            EXPECT_EQ(b.curves[i].design.law, a.curves[i].design.law);
            EXPECT_EQ(b.curves[i].design.wideningTransition, a.curves[i].design.wideningTransition);
        }
        ASSERT_EQ(b.stations.size(), a.stations.size()) << written;
        for (std::size_t i = 0; i < a.stations.size(); ++i) {
            EXPECT_EQ(b.stations[i].chainage, a.stations[i].chainage);
            EXPECT_EQ(b.stations[i].leftSlope, a.stations[i].leftSlope);
            EXPECT_EQ(b.stations[i].rightSlope, a.stations[i].rightSlope);
            EXPECT_EQ(b.stations[i].leftWidening, a.stations[i].leftWidening);
            EXPECT_EQ(b.stations[i].rightWidening, a.stations[i].rightWidening);
        }
    }
    EXPECT_NE(jdTableCsv(first.table).find("[超高加宽]\r\n交点号,超高横坡,超高缓和段长,旋转方式,加宽,加宽方式,加宽缓和段长\r\n"
                                           "JD1,6.1,75.5,绕外边缘,0.65,高次抛物线,\r\n"),
              std::string::npos);
}

// A profile file of its own carries the sections too, as it carries the
// [横断面]; a grid's rows read through the same reader.
TEST(SuperelevationFile, InAProfileFileAndFromAGrid)
{
    const ProfileReading profile = readProfileText(
        "桩号,高程\nK0+000,100\nK1+000,110\n\n[超高加宽]\n交点号,超高横坡\nJD1,5\n\n[横坡宽度]\n桩号,左横坡\n100,1\n");
    ASSERT_EQ(problemLines(profile.problems), "");
    EXPECT_EQ(profile.profile.rows.size(), 2u);
    ASSERT_EQ(profile.superelevation.table.curves.size(), 1u);
    EXPECT_DOUBLE_EQ(profile.superelevation.table.curves[0].design.superelevation, 0.05);
    ASSERT_EQ(profile.superelevation.table.stations.size(), 1u);
    EXPECT_DOUBLE_EQ(*profile.superelevation.table.stations[0].leftSlope, 0.01);

    const SuperelevationReading grid = readSuperelevationCells(
        {superelevationHeadings(SuperelevationSectionReader::Form::PerCurve), {"JD3", "4", "", "绕中线", "x"}},
        SuperelevationSectionReader::Form::PerCurve, 0);
    ASSERT_EQ(grid.curveTexts.size(), 1u);
    EXPECT_EQ(grid.curveTexts[0].widening, "x");
    EXPECT_EQ(problemLines(grid.problems), "第 1 行 JD3，加宽：“x” 不是数字\n");
}

}  // namespace
}  // namespace tav::route
