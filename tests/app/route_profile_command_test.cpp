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
// superelevation_road.csv: two curves of R 300 with 70 m spirals (right,
// then left) behind a 长链, the worked 二级公路 section, and [超高加宽]: JD1
// 6 % about the inner edge with 0.60 m widening, JD2 4 % about the centre
// line over 50 m with 0.40 m parabolic widening over 60 m;
// superelevation_profile.csv its [纵断面] and [横断面] as a file of their own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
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

// The rows of a stake CSV by point name, without the tangent's azimuth
// (a LandXML road's is rebuilt from its coordinates, to 0.1″ either way).
std::map<std::string, std::string> stakeRowsByName(const std::string& csv)
{
    std::map<std::string, std::string> rows;
    for (std::size_t at = csv.find('\n') + 1; at < csv.size();) {
        std::size_t end = csv.find('\n', at);
        if (end == std::string::npos) end = csv.size();
        std::vector<std::string> cells;
        for (std::size_t from = at; from <= end;) {
            std::size_t comma = csv.find(',', from);
            if (comma == std::string::npos || comma > end) comma = end;
            cells.push_back(csv.substr(from, comma - from));
            from = comma + 1;
        }
        std::string kept;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (i != 3 && i != 4) kept += cells[i] + ",";
        rows[cells.front()] = kept;
        at = end + 1;
    }
    return rows;
}

// route landxml carries each curve's superelevation and widening; the file
// read back, with the normal section from a profile file, gives every
// stake's side stakes at the heights the road's file gives them: 4.25 m
// out on the left (the outer 路基边缘 of JD1), 4.85 m on the right (its
// inner 路基边缘 once widened, beyond the section elsewhere).
TEST(RouteSuperelevation, LandXmlCarriesItAndTheEdgeStakesReadBackTheSame)
{
    const std::string xml =
        (std::filesystem::temp_directory_path() / ("tavrelov-superelevation-" + std::to_string(::getpid()) + ".xml"))
            .string();
    const RouteCommandOutput written = run({"landxml", kFiles + "/superelevation_road.csv", "-o", xml});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const RouteCommandOutput fromRoad =
        run({"stakes", kFiles + "/superelevation_road.csv", "--interval", "10", "--offsets", "4.25,4.85", "-o", "-"});
    const RouteCommandOutput fromXml = run({"stakes", xml, "--profile", kFiles + "/superelevation_profile.csv",
                                            "--interval", "10", "--offsets", "4.25,4.85", "-o", "-"});
    std::filesystem::remove(xml);
    ASSERT_EQ(fromRoad.exitCode, 0) << fromRoad.err;
    ASSERT_EQ(fromXml.exitCode, 0) << fromXml.err;
    const std::map<std::string, std::string> road = stakeRowsByName(fromRoad.out);
    const std::map<std::string, std::string> back = stakeRowsByName(fromXml.out);
    // Every stake but the two QZ, which LandXML does not name.
    EXPECT_EQ(back.size() + 2, road.size());
    int onCurves = 0;
    for (const auto& [name, row] : back) {
        const auto same = road.find(name);
        ASSERT_NE(same, road.end()) << name;
        EXPECT_EQ(row, same->second) << name;
        onCurves += name.find("K0+6") == 0 ? 1 : 0;
    }
    EXPECT_GT(onCurves, 5);
    // K0+560 lies on JD1's circle, at full superelevation and widening:
    // against the centre the outer edge 0.4875 − 0.2325 = 0.255 m higher,
    // the widened inner edge 0.2325 + 0.0585 = 0.291 m lower (the worked
    // design's figures), to the printed mm.
    const std::string full = back.at("K0+560");
    std::vector<double> cells;
    for (std::size_t from = full.find(',') + 1; from < full.size(); from = full.find(',', from) + 1) {
        double value = 0;
        std::from_chars(full.data() + from, full.data() + full.find(',', from), value);
        cells.push_back(value);
    }
    ASSERT_EQ(cells.size(), 9u) << full;  // X, Y, the side stakes' X and Y, the three heights
    EXPECT_NEAR(std::hypot(cells[2] - cells[0], cells[3] - cells[1]), 4.25, 0.0015);
    EXPECT_NEAR(std::hypot(cells[4] - cells[0], cells[5] - cells[1]), 4.85, 0.0015);
    EXPECT_NEAR(cells[7] - cells[6], 0.255, 0.0011);
    EXPECT_NEAR(cells[8] - cells[6], -0.291, 0.0011);
}

// The stakes of the worked example's curve on the 二级公路 section: at
// K5+000 the profile gives 425.280 at the 路基边缘 (4.25 m out), the centre
// lies 0.75 × 3 % + 3.5 × 2 % = 0.0925 m higher, 425.3725; 5 m out is
// beyond the section, no height.
TEST(RouteHeights, StakesCarryDesignAndSideHeightsInEveryFormat)
{
    const std::string road = kFiles + "/profile_road.csv";
    const RouteCommandOutput csv =
        run({"stakes", road, "--interval", "50", "--offsets", "4.25,5", "--from", "K5+000", "--to", "K5+050"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out.substr(0, csv.out.find('\r')),
              "\xEF\xBB\xBF点名,X坐标,Y坐标,切线方位角(度.分秒),切线方位角,左边桩X,左边桩Y,右边桩X,右边桩Y,设计高程,左边桩高程,"
              "右边桩高程");
    EXPECT_EQ(lineStarting(csv.out, "K5+000"),
              "K5+000,1200.000,2000.000,0,0°00′00″,1200.000,1995.750,1200.000,2005.000,425.373,425.280,");
    // K5+050: x = 70 from the end, 427.68 − 0.04 × 20 − 70²/4000 = 425.655 at the edge.
    EXPECT_EQ(lineStarting(csv.out, "K5+050"),
              "K5+050,1250.000,2000.000,0,0°00′00″,1250.000,1995.750,1250.000,2005.000,425.748,425.655,");

    const RouteCommandOutput cass = run({"stakes", road, "--interval", "50", "--offsets", "4.25,5", "--from",
                                         "K5+000", "--to", "K5+000", "--format", "cass"});
    ASSERT_EQ(cass.exitCode, 0) << cass.err;
    EXPECT_EQ(cass.out, "K5+000,,2000.000,1200.000,425.373\r\nK5+000L,,1995.750,1200.000,425.280\r\n"
                        "K5+000R,,2005.000,1200.000,\r\n");
    const RouteCommandOutput pnezd =
        run({"stakes", road, "--interval", "50", "--from", "K5+000", "--to", "K5+000", "--format", "pnezd"});
    ASSERT_EQ(pnezd.exitCode, 0) << pnezd.err;
    EXPECT_EQ(pnezd.out, "K5+000,1200.000,2000.000,425.373,centre\r\n");
}

// 路基边缘 is 0 + 3.5 + 0.75 = 4.25 m out, 行车道边缘 3.5 m, on either side.
TEST(RouteHeights, SideStakesByTheNameOfAnEdge)
{
    const RouteCommandOutput out = run({"stakes", kFiles + "/profile_road.csv", "--interval", "50", "--from",
                                        "K5+000", "--to", "K5+000", "--offsets", "路基边缘;行车道边缘", "--format", "cass"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out, "K5+000,,2000.000,1200.000,425.373\r\nK5+000L,,1995.750,1200.000,425.280\r\n"
                       "K5+000R,,2004.250,1200.000,425.280\r\nK5+000L2,,1996.500,1200.000,425.303\r\n"
                       "K5+000R2,,2003.500,1200.000,425.303\r\n");
    const RouteCommandOutput none = run({"stakes", kFiles + "/road.csv", "--interval", "50", "--offsets", "路基边缘"});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.empty());
    EXPECT_NE(none.err.find("没有横断面"), std::string::npos) << none.err;
}

TEST(RouteHeights, StakesOutsideTheProfileHaveNoneAndOneWarningAStretch)
{
    const RouteCommandOutput out = run({"stakes", kFiles + "/profile_road.csv", "--interval", "100"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_NE(out.err.find("K4+800.000 至 K4+900.000 在纵断面之外，没有设计高程\n"), std::string::npos) << out.err;
    EXPECT_NE(out.err.find("K5+940.000 至 K5+998.400 在纵断面之外，没有设计高程\n"), std::string::npos) << out.err;
    const std::string bp = lineStarting(out.out, "BP K4+800.000");
    EXPECT_EQ(bp.substr(bp.size() - 3), ",,,") << bp;  // three empty heights
    // A road without a profile keeps its table as it was.
    const RouteCommandOutput plain = run({"stakes", kFiles + "/road.csv", "--interval", "100"});
    EXPECT_EQ(plain.out.find("设计高程"), std::string::npos);
}

TEST(RouteHeights, PointGivesTheDesignHeightAtItsOffset)
{
    const RouteCommandOutput out =
        run({"point", kFiles + "/profile_road.csv", "K5+010", "K5+010,-4.25", "K5+010,3.5", "K5+010,5", "--format",
             "tsv"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out.substr(0, out.out.find('\n')), "桩号\t偏距\tX坐标\tY坐标\t切线方位角(度.分秒)\t切线方位角\t设计高程");
    // K5+010 is 425.455 at the 路基边缘: the centre 0.0925 higher, the
    // carriageway's edge 0.0225; 5 m out, none.
    EXPECT_EQ(lineStarting(out.out, "K5+010.0000\t0.0000").substr(lineStarting(out.out, "K5+010.0000\t0.0000").rfind('\t') + 1),
              "425.5475");
    EXPECT_NE(out.out.find("\t-4.2500\t1210.0000\t1995.7500\t0.00000\t0°00′00.0″\t425.4550\n"), std::string::npos);
    EXPECT_NE(out.out.find("\t3.5000\t1210.0000\t2003.5000\t0.00000\t0°00′00.0″\t425.4775\n"), std::string::npos);
    EXPECT_NE(out.out.find("\t5.0000\t1210.0000\t2005.0000\t0.00000\t0°00′00.0″\t\n"), std::string::npos);
}

// 填挖 = 设计高程 − 实测高程: P1 measured 425.000 on the centre at K5+010
// (design 425.5475) is a fill of 0.5475; P2 measured 426.000 3.5 m left
// (425.4775) a cut of 0.5225; P3 10 m out is beyond the section, P4 before
// the profile; P5 has no measured height.
TEST(RouteHeights, StationGivesFillOrCutOfMeasuredPoints)
{
    const RouteCommandOutput out =
        run({"station", kFiles + "/profile_road.csv", "--points", kFiles + "/profile_points.csv"});
    ASSERT_EQ(out.exitCode, 0) << out.err;
    EXPECT_EQ(out.out.substr(0, out.out.find('\r')),
              "\xEF\xBB\xBF点名,X坐标,Y坐标,桩号,偏距,线元,交点,说明,实测高程,设计高程,填挖");
    EXPECT_EQ(lineStarting(out.out, "P1"), "P1,1210.0000,2000.0000,K5+010.0000,0.0000,直线,,,425.0000,425.5475,0.5475");
    EXPECT_EQ(lineStarting(out.out, "P2"), "P2,1210.0000,1996.5000,K5+010.0000,-3.5000,直线,,,426.0000,425.4775,-0.5225");
    EXPECT_EQ(lineStarting(out.out, "P3"),
              "P3,1210.0000,1990.0000,K5+010.0000,-10.0000,直线,,超出横断面外缘，无设计高程,425.0000,,");
    EXPECT_EQ(lineStarting(out.out, "P4"),
              "P4,1060.0000,2001.0000,K4+860.0000,1.0000,直线,,在纵断面之外，无设计高程,420.0000,,");
    EXPECT_EQ(lineStarting(out.out, "P5"), "P5,1220.0000,2000.0000,K5+020.0000,0.0000,直线,,,,425.6725,");
}

// The same points typed on the line answer as the point file's rows, byte
// for byte: 点名,X,Y,H with its name, a full-width comma read as a comma,
// 点名,X,Y without a height, and three fields a named point even where the
// name is a number (as a CSV point file's line and the window's 反算 read it).
TEST(RouteHeights, TypedPointsWithTheirHeightsAnswerAsThePointFilesRows)
{
    const std::string road = kFiles + "/profile_road.csv";
    const RouteCommandOutput file = run({"station", road, "--points", kFiles + "/profile_points.csv"});
    ASSERT_EQ(file.exitCode, 0) << file.err;
    const RouteCommandOutput typed =
        run({"station", road, "P1,1210.0,2000.0,425.000", "2,1210,1996.5,426", "P3，1210，1990，425", "P5,1220,2000",
             "7,1220,2000"});
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    EXPECT_EQ(typed.out.substr(0, typed.out.find('\r')), file.out.substr(0, file.out.find('\r')));
    EXPECT_EQ(lineStarting(typed.out, "P1,"), lineStarting(file.out, "P1,"));
    // The second point is named 2 and otherwise P2's row.
    EXPECT_EQ(lineStarting(typed.out, "2,").substr(1), lineStarting(file.out, "P2,").substr(2));
    EXPECT_EQ(lineStarting(typed.out, "2,"), "2,1210.0000,1996.5000,K5+010.0000,-3.5000,直线,,,426.0000,425.4775,-0.5225");
    EXPECT_EQ(lineStarting(typed.out, "P3,"), lineStarting(file.out, "P3,"));
    EXPECT_EQ(lineStarting(typed.out, "P5,"), lineStarting(file.out, "P5,"));
    // A number first with two more is 点名,X,Y: point 7 at P5's place, no height.
    EXPECT_EQ(lineStarting(typed.out, "7,").substr(1), lineStarting(file.out, "P5,").substr(2));

    // Without a profile the heights are not asked for: the plain table.
    const RouteCommandOutput plain = run({"station", kFiles + "/road.csv", "P1,10080,200,425"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out.find("实测高程"), std::string::npos);
    EXPECT_EQ(lineStarting(plain.out, "P1,").rfind("P1,10080.0000,200.0000,", 0), 0u) << plain.out;
}

// A typed point that is none, as the other usage errors: exit 2, nothing
// written, the argument named.
TEST(RouteHeights, ATypedPointThatIsNoneIsAUsageError)
{
    const std::string road = kFiles + "/profile_road.csv";
    struct Case {
        const char* argument;
        const char* reason;
    };
    for (const Case& c : {Case{"P1,1210,2000,42S", "“P1,1210,2000,42S” 的实测高程不是数字"},
                          Case{"7,1210,2000,42S", "“7,1210,2000,42S” 的实测高程不是数字"},
                          Case{",1210,2000,425", "“,1210,2000,425” 应写作 X,Y、点名,X,Y 或 点名,X,Y,H"},
                          Case{"1210,2000,42S", "“1210,2000,42S” 应写作 X,Y"},
                          Case{"P1,1210,2000,425,1", "“P1,1210,2000,425,1” 应写作 X,Y"},
                          Case{"P1,12I0,2000", "“P1,12I0,2000” 应写作 X,Y"},
                          Case{"P1,1210,2000,1e10", "“P1,1210,2000,1e10” 的坐标超出"}}) {
        const RouteCommandOutput out = run({"station", road, c.argument});
        EXPECT_EQ(out.exitCode, 2) << c.argument;
        EXPECT_TRUE(out.out.empty()) << c.argument;
        EXPECT_NE(out.err.find(c.reason), std::string::npos) << out.err;
    }
}

}  // namespace
}  // namespace tav::route
