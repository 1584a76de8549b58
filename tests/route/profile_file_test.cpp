// The profile and the cross-section in the road's file and in a profile file
// of their own: a design sheet's 纵坡竖曲线表 with its two-row head and its
// aliases, the [横断面] section, every cell problem on its row and column,
// the file written back reading to the same profile, and a profile given at
// the 路基边缘 giving the centre height its section implies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cross_section.h"
#include "jd_route.h"
#include "jd_table_file.h"
#include "profile.h"
#include "profile_file.h"

namespace tav::route {
namespace {

std::string problemLines(const std::vector<RouteProblem>& problems)
{
    std::string out;
    for (const RouteProblem& p : problems) out += problemText(p) + "\n";
    return out;
}

// A straight road K4+800 to K6+000 with a 长链, its 纵坡竖曲线表 as a design
// sheet prints it (a group row over the curve's columns, 凸 and 凹 radii in
// columns of their own, the grade in ‰) and a 二级公路 section at the
// 路基边缘.
constexpr std::string_view kRoadFile =
    "交点号,X,Y,交点桩号\n"
    "BP,1000,2000,K4+800\n"
    "JD1,1600,2000\n"
    "EP,2200,2000\n"
    "\n"
    "[断链]\n"
    "断前桩号,断后桩号\n"
    "K5+300,K5+298.4\n"
    "\n"
    "[纵断面]\n"
    "序号,变坡点桩号,变坡点高程(m),竖曲线半径,,切线长T(m),外距E(m),竖曲线,,坡度(‰),坡长(m)\n"
    ",,,凸,凹,,,起点桩号,终点桩号,,\n"
    "BPD,K4+900,421.18,,,,,,,50,130\n"
    "SJD1,K5+030,427.68,2000,,90,2.025,K4+940,K5+120,-40,371.6\n"
    "SJD2,K5+400,412.816,,,40/60,,,,27.28,300\n"
    "SJD3,K5+700,421,,3000,,,,,-10,240\n"
    "EPD,K5+940,418.6\n"
    "\n"
    "[横断面]\n"
    "项目,左,右\n"
    "设计高程位置,路基边缘,\n"
    "行车道,3.5,3.5\n"
    "路拱横坡(%),2,\n"
    "路肩(m),0.75,0.75\n"
    "路肩横坡,3,3\n";

TEST(ProfileInTheRoadFile, ADesignSheetsTableWithItsTwoRowHead)
{
    const JdTableReading reading = readJdTableText(kRoadFile, "road");
    ASSERT_TRUE(reading.profileGiven);
    const ProfileTable& profile = reading.table.profile;
    ASSERT_EQ(profile.rows.size(), 5u) << problemLines(reading.problems);
    EXPECT_EQ(profile.rows[1].name, "SJD1");
    EXPECT_EQ(profile.rows[1].sourceRow, 14);
    EXPECT_DOUBLE_EQ(profile.rows[1].chainage.value, 5030);
    EXPECT_DOUBLE_EQ(*profile.rows[1].height, 427.68);
    EXPECT_EQ(profile.rows[1].radiusColumn, ProfileColumn::CrestRadius);
    EXPECT_DOUBLE_EQ(*profile.rows[1].radius, 2000);
    EXPECT_DOUBLE_EQ(*profile.rows[2].tangent1, 40);
    EXPECT_DOUBLE_EQ(*profile.rows[2].tangent2, 60);
    EXPECT_EQ(profile.rows[3].radiusColumn, ProfileColumn::SagRadius);
    // The grade in ‰ is a fraction; the checks of SJD1 all there.
    ASSERT_EQ(profile.rows[1].checks.size(), 5u);
    EXPECT_DOUBLE_EQ(profile.rows[1].checks[3].value, -0.04);
    // SJD3 is a crest written in the 凹 column; SJD2's grade ahead is
    // 2.728 %, written 27.28 ‰: warnings on those cells, nothing else.
    const JdRoute route = computeJdRoute(reading.table);
    const ProfileComputation computed = computeProfile(profile, stationMap(route.alignment));
    ASSERT_FALSE(hasErrors(computed.problems)) << problemLines(computed.problems);
    EXPECT_EQ(problemLines(computed.problems),
              "第 16 行 SJD3，凹曲线半径：表中为凹形竖曲线，按前后坡度为凸形\n");
    const CrossSection& section = *reading.table.crossSection;
    EXPECT_EQ(section.designHeightAt, DesignHeightAt::SubgradeEdge);
    EXPECT_EQ(section.left, (SideSection{0, 3.5, 0.02, 0.75, 0.03}));
    EXPECT_EQ(section.right, section.left);  // an empty 右 takes the 左
}

TEST(ProfileInTheRoadFile, AtTheSubgradeEdgeTheCentreLiesWhereTheSectionPutsIt)
{
    const JdTableReading reading = readJdTableText(kRoadFile, "road");
    const JdRoute route = computeJdRoute(reading.table);
    const ProfileComputation computed = computeProfile(reading.table.profile, stationMap(route.alignment));
    // K5+010 of the worked example: 425.455 at the 路基边缘; the centre lies
    // 0.75 × 3 % + 3.5 × 2 % = 0.0925 m higher, the carriageway's edge 0.0225.
    const double design = *profileHeight(computed.profile, 5010);
    EXPECT_NEAR(design, 425.455, 0.0005);
    const CrossSection& section = *reading.table.crossSection;
    EXPECT_NEAR(*heightAcross(section, 5010, design, 0), design + 0.0925, 1e-9);
    EXPECT_NEAR(*heightAcross(section, 5010, design, 3.5), design + 0.0225, 1e-9);
    EXPECT_NEAR(*heightAcross(section, 5010, design, -4.25), design, 1e-9);
}

TEST(ProfileInTheRoadFile, WrittenBackItReadsToTheSameProfileAndSection)
{
    const JdTableReading reading = readJdTableText(kRoadFile, "road");
    const std::string written = jdTableCsv(reading.table);
    const JdTableReading again = readJdTableText(written, "road");
    EXPECT_TRUE(again.problems.empty()) << problemLines(again.problems) << written;
    ASSERT_EQ(again.table.profile.rows.size(), reading.table.profile.rows.size()) << written;
    for (std::size_t i = 0; i < reading.table.profile.rows.size(); ++i) {
        const ProfileRow& a = reading.table.profile.rows[i];
        const ProfileRow& b = again.table.profile.rows[i];
        SCOPED_TRACE(a.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.chainage, b.chainage);
        EXPECT_EQ(a.height, b.height);
        EXPECT_EQ(a.radius, b.radius);
        EXPECT_EQ(a.radiusColumn, b.radiusColumn);
        EXPECT_EQ(a.tangent, b.tangent);
        EXPECT_EQ(a.tangent1, b.tangent1);
        EXPECT_EQ(a.tangent2, b.tangent2);
        ASSERT_EQ(a.checks.size(), b.checks.size());
        for (std::size_t k = 0; k < a.checks.size(); ++k) {
            EXPECT_EQ(a.checks[k].column, b.checks[k].column);
            EXPECT_NEAR(a.checks[k].value, b.checks[k].value, 1e-15);
        }
    }
    EXPECT_EQ(again.table.crossSection, reading.table.crossSection);
    EXPECT_EQ(again.table.equations.size(), 1u);
}

struct CellCase {
    const char* name;
    std::string_view text;   // a profile file of its own
    const char* expected;    // every problem, one a line
};

class ProfileFileProblems : public ::testing::TestWithParam<CellCase> {};

TEST_P(ProfileFileProblems, AllAtOnceOnTheirRowAndColumn)
{
    const ProfileReading reading = readProfileText(GetParam().text);
    EXPECT_EQ(problemLines(reading.problems), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ProfileFileProblems,
    ::testing::Values(
        CellCase{"EveryCellAtOnce",
                 "变坡点,桩号,高程,R,凸凹\n"
                 "A,K0+100,1OO.5\n"
                 "B,K0+3OO,101,2000,凸\n"
                 "C,,102,,平\n"
                 "D,K0+900,\n",
                 "第 2 行 A，高程：“1OO.5” 不是数字\n"
                 "第 3 行 B，桩号：“K0+3OO” 不是数字\n"
                 "第 4 行 C，桩号：缺少数值，此格必须填写\n"
                 "第 4 行 C，凸凹：“平” 应为 凸 或 凹\n"
                 "第 5 行 D，高程：缺少数值，此格必须填写\n"},
        // Found by fuzz_profile: a tangent beyond any road's in the T1/T2 form was taken, and written
        // back as a 后切线长 the reader refuses.
        CellCase{"UnequalTangentsBeyondAnyRoad", "桩号,高程,切线长\n0,100,\n500,104,60/2177777777700\n900,101,\n",
                 "第 3 行，切线长：“60/2177777777700” 超出道路数据的合理范围\n"},
        CellCase{"NoHeightColumn", "变坡点,桩号,半径\nA,0,\nB,100,\n", "第 1 行，高程：表中没有这一列，无法计算\n"},
        CellCase{"SectionItemsAndValues",
                 "桩号,高程\n0,100\n100,101\n[横断面]\n项目,左,右\n设计高程位置,路肩\n行车道,3.5,x\n人行道,2,2\n"
                 "路肩,-0.5,0.5\n",
                 "第 6 行，左：设计高程位置“路肩”应为 中线、路基边缘 或 中央分隔带边缘\n"
                 "第 7 行，右：“x” 不是数字\n"
                 "第 8 行，项目：横断面没有“人行道”这一项（应为 设计高程位置、中央分隔带、行车道、路拱横坡、路肩、路肩横坡）\n"
                 "第 9 行，左：不能为负数（-0.500）\n"}),
    [](const ::testing::TestParamInfo<CellCase>& param) { return std::string(param.param.name); });

TEST(ProfileFile, OfItsOwnInEnglishWithSemicolonsAndDecimalCommas)
{
    const ProfileReading reading = readProfileText(
        "PVI;Station;Elevation;R;Grade (%)\r\nBPD;4900;421,18;;5\r\nSJD1;5030;427,68;2000;-4\r\nEPD;5300;416,88;;\r\n");
    ASSERT_TRUE(reading.problems.empty()) << problemLines(reading.problems);
    ASSERT_EQ(reading.profile.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(*reading.profile.rows[0].height, 421.18);
    EXPECT_DOUBLE_EQ(*reading.profile.rows[1].radius, 2000);
    const ProfileComputation computed = computeProfile(reading.profile, StationMap{});
    EXPECT_TRUE(computed.problems.empty()) << problemLines(computed.problems);
    EXPECT_NEAR(*profileHeight(computed.profile, 5080), 425.280, 0.0005);
}

// The sheet as a spreadsheet saves it: its title across the top, 竖曲线半径R(m)
// over 凸曲线 and 凹曲线 (or as other sheets word them: 凸型/凹型, 凸形/凹形,
// 凸曲线半径/凹曲线半径). Each radius lands in its own column (the 凹 one was
// read as a second 竖曲线半径 and dropped, the sag left a bare grade break;
// 凸型/凹型 named no column, the sub-heading row was read as a PVI), and the
// title is no head (it was taken for one, every row then refused).
TEST(ProfileFile, ADesignSheetWithItsTitleAndRadiiUnderAUnitGroupHeading)
{
    struct SubHeadings {
        const char* crest;
        const char* sag;
    };
    for (const SubHeadings& sub : {SubHeadings{"凸曲线", "凹曲线"}, SubHeadings{"凸型", "凹型"},
                                   SubHeadings{"凸形", "凹形"}, SubHeadings{"凸曲线半径", "凹曲线半径"}}) {
        SCOPED_TRACE(std::string(sub.crest) + "/" + sub.sag);
        const ProfileReading reading = readProfileText(
            "纵坡竖曲线表,,,,,,\n"
            "序号,变坡点桩号,变坡点高程(m),竖曲线半径R(m),,切线长T(m),纵坡(%)\n"
            ",,," + std::string(sub.crest) + "," + sub.sag + ",,\n"
            "1,K4+900,421.18,,,,5\n"
            "2,K5+030,427.68,2000,,90,-4\n"
            "3,K5+400,412.88,,6000,,2.728\n"
            "4,K5+700,421.064,,,,\n");
        ASSERT_TRUE(reading.problems.empty()) << problemLines(reading.problems);
        ASSERT_EQ(reading.profile.rows.size(), 4u);
        EXPECT_EQ(reading.profile.rows[0].sourceRow, 4);
        EXPECT_EQ(reading.profile.rows[1].radiusColumn, ProfileColumn::CrestRadius);
        EXPECT_DOUBLE_EQ(*reading.profile.rows[1].radius, 2000);
        EXPECT_EQ(reading.profile.rows[2].radiusColumn, ProfileColumn::SagRadius);
        ASSERT_TRUE(reading.profile.rows[2].radius);
        EXPECT_DOUBLE_EQ(*reading.profile.rows[2].radius, 6000);
        const ProfileComputation computed = computeProfile(reading.profile, StationMap{});
        EXPECT_TRUE(computed.problems.empty()) << problemLines(computed.problems);
        // The worked crest's heights; the sag a curve of 6000 m: ω = 6.728 %,
        // T = 201.84 m, E = T²/2R = 3.395 m above the PVI at K5+400.
        EXPECT_NEAR(*profileHeight(computed.profile, 5000), 425.280, 0.0005);
        EXPECT_NEAR(*profileHeight(computed.profile, 5100), 424.780, 0.0005);
        EXPECT_NEAR(*profileHeight(computed.profile, 5400), 412.88 + 201.84 * 201.84 / 12000, 0.0005);
    }
}

TEST(ProfileFile, ALongChainsRepeatIsWrittenWithItsOccurrence)
{
    const ProfileReading reading = readProfileText("桩号,高程\nK5+299(2),100\nK5+400,101\n");
    ASSERT_TRUE(reading.problems.empty()) << problemLines(reading.problems);
    EXPECT_TRUE(reading.profile.rows[0].occurrenceGiven);
    EXPECT_EQ(reading.profile.rows[0].chainage, (Chainage{5299, 2}));
    std::string written;
    appendProfileSection(written, reading.profile);
    EXPECT_NE(written.find("K5+299(2)"), std::string::npos) << written;
}

}  // namespace
}  // namespace tav::route
