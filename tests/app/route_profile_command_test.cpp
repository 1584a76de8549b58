// The road's profile on the command line: `route profile` writes the
// 竖曲线表 of the road's file's [纵断面] or of a --profile file, refuses a
// road without one, stops on a profile file's errors naming their cells,
// and `route landxml` carries the profile.
//
// profile_road.csv: a straight road K4+800 to K6+000 with a 长链 K5+300 =
// K5+298.4, its 纵坡竖曲线表 (the worked example SJD1: K5+030 at 427.68,
// +5 % then −4 %, R 2000) and a 二级公路 [横断面] at the 路基边缘.
// road_profile.csv: a profile for road.csv with its PVI on the 长链's
// repeat, K10+490(2).

#include <gtest/gtest.h>

#include <span>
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

std::string lineStarting(const std::string& text, const std::string& start)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(start, 0) == 0) return line;
        at = end + 1;
    }
    return {};
}

TEST(RouteProfile, TheVerticalCurveTableOfTheRoadsFile)
{
    const RouteCommandOutput csv = run({"profile", kFiles + "/profile_road.csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("\xEF\xBB\xBF变坡点,桩号,高程,凸凹,R,T,E,起点桩号,终点桩号,前坡度(%),前坡长,后坡度(%),后坡长", 0),
              0u);
    EXPECT_EQ(lineStarting(csv.out, "SJD1"),
              "SJD1,K5+030.000,427.680,凸,2000.000,90.000,2.025,K4+940.000,K5+120.000,5.000,130.000,-4.000,371.600,"
              "K5+040.000,425.680");
    // The sheet's SJD3 in the 凹 column is a crest: a warning, computed anyway.
    EXPECT_NE(csv.err.find("第 16 行 SJD3，凹曲线半径：表中为凹形竖曲线，按前后坡度为凸形"), std::string::npos) << csv.err;
    const RouteCommandOutput tsv = run({"profile", kFiles + "/profile_road.csv", "--format", "tsv"});
    ASSERT_EQ(tsv.exitCode, 0);
    EXPECT_EQ(lineStarting(tsv.out, "SJD2"),
              "SJD2\tK5+400.000\t412.816\t凹\t\t40.000/60.000\t0.807\tK5+360.000\tK5+460.000\t-4.000\t371.600\t2.728\t"
              "300.000\tK5+399.635\t413.623");
}

TEST(RouteProfile, FromAProfileFileOfItsOwnAcrossALongChain)
{
    const RouteCommandOutput out =
        run({"profile", kFiles + "/road.csv", "--profile", kFiles + "/road_profile.csv", "--format", "tsv"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    // K10+100 to K10+490(2) is 410 m along the road, not 390.
    const std::string sjd1 = lineStarting(out.out, "SJD1");
    EXPECT_EQ(sjd1.substr(0, sjd1.find('\t', sjd1.find('\t') + 1)), "SJD1\tK10+490.000(2)");
    EXPECT_NE(sjd1.find("\t0.976\t410.000\t"), std::string::npos) << sjd1;
}

TEST(RouteProfile, ARoadWithoutOneOrAProfileFileWithErrors)
{
    const RouteCommandOutput none = run({"profile", kFiles + "/road.csv"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.out.empty());
    EXPECT_NE(none.err.find("中没有纵断面"), std::string::npos) << none.err;

    const RouteCommandOutput errors =
        run({"profile", kFiles + "/road.csv", "--profile", kFiles + "/road_profile_errors.csv"});
    EXPECT_EQ(errors.exitCode, 1);
    EXPECT_TRUE(errors.out.empty());
    EXPECT_EQ(errors.err, "第 4 行 EPD，高程：“1O1.000” 不是数字\n");

    const RouteCommandOutput missing = run({"profile", kFiles + "/road.csv", "--profile", kFiles + "/nothing.csv"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("nothing.csv"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("文件不存在"), std::string::npos) << missing.err;

    const RouteCommandOutput table = run({"table", kFiles + "/road.csv", "--profile", kFiles + "/road_profile.csv"});
    EXPECT_EQ(table.exitCode, 2);
}

TEST(RouteProfile, LandXmlCarriesTheProfile)
{
    const RouteCommandOutput out = run({"landxml", kFiles + "/profile_road.csv", "-o", "-"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_NE(out.out.find("<ParaCurve length=\"180.000000\" desc=\"SJD1\">5030.000000 427.680000</ParaCurve>"),
              std::string::npos)
        << out.out;
    EXPECT_NE(out.out.find("<UnsymParaCurve lengthIn=\"40.000000\" lengthOut=\"60.000000\" desc=\"SJD2\">5401.600000 "),
              std::string::npos);
}

}  // namespace
}  // namespace tav::route
