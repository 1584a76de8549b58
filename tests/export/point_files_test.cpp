// The point table and the point files of the example, read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "calculate_command.h"
#include "export_test_util.h"
#include "fake_window.h"
#include "main_point_list.h"
#include "number_text.h"
#include "point_files.h"
#include "point_table_text.h"
#include "test_util.h"

namespace tav {
namespace {

// One point as a file names and places it.
struct FilePoint {
    std::string name;
    double x = 0;
    double y = 0;
};

bool byNameThenPosition(const FilePoint& a, const FilePoint& b)
{
    return std::tie(a.name, a.x, a.y) < std::tie(b.name, b.x, b.y);
}

// The kind as a point file's name ends with it: the previous HZ point is
// the previous curve's HZ.
std::string fileNameOf(MainPointKind kind)
{
    switch (kind) {
    case MainPointKind::PreviousHZ: return "HZ";
    case MainPointKind::ZH: return "ZH";
    case MainPointKind::HY: return "HY";
    case MainPointKind::QZ: return "QZ";
    case MainPointKind::YH: return "YH";
    case MainPointKind::HZ: return "HZ";
    }
    return "?";
}

// What every format must hold: each stake's centre and side stakes, named by
// the chainage text of the stake table, and the six named points with theirs.
std::vector<FilePoint> expectedPoints(const CurveResult& result)
{
    std::vector<FilePoint> points;
    for (const StakeSegment& run : result.runs) {
        for (const StakeRow& row : run.rows) {
            const std::string name = "K" + chainageText(row.chainage);
            points.push_back({name, row.x, row.y});
            points.push_back({name + "L", row.leftX, row.leftY});
            points.push_back({name + "R", row.rightX, row.rightY});
        }
    }
    // A named point and its side stakes, square to its tangent at the boxes'
    // distances.
    const double quarter = std::acos(-1.0) / 2;
    for (const NamedPoint& point : mainPointList(result)) {
        const std::string name = kilometreText(point.chainage) + fileNameOf(point.kind);
        const double left = result.input.leftOffset;
        const double right = result.input.rightOffset;
        points.push_back({name, point.position.x, point.position.y});
        points.push_back({name + "L", point.position.x + left * std::cos(point.azimuth - quarter),
                          point.position.y + left * std::sin(point.azimuth - quarter)});
        points.push_back({name + "R", point.position.x + right * std::cos(point.azimuth + quarter),
                          point.position.y + right * std::sin(point.azimuth + quarter)});
    }
    return points;
}

double number(const std::string& field, std::string_view separator)
{
    const std::optional<double> value = test::parseNumber(field, separator);
    EXPECT_TRUE(value) << "not a number: \"" << field << "\"";
    return value.value_or(NAN);
}

// Points of a file with one point a line: name, then X and Y at the given
// fields; `emptyFields` must be empty (code, elevation).
std::vector<FilePoint> readPointLines(const std::vector<std::vector<std::string>>& records, std::size_t xField,
                                      std::size_t yField, const std::vector<std::size_t>& emptyFields)
{
    std::vector<FilePoint> points;
    for (const auto& fields : records) {
        EXPECT_EQ(fields.size(), 5U) << fields.front();
        if (fields.size() != 5) continue;
        for (const std::size_t empty : emptyFields) EXPECT_EQ(fields[empty], "") << fields.front();
        points.push_back({fields[0], number(fields[xField], "."), number(fields[yField], ".")});
    }
    return points;
}

// Points of the point table: a stake row is its centre and side stakes, and
// so is a named point's row ("ZH K3+217.403"), its azimuth the tangent's.
std::vector<FilePoint> readTableRows(const std::vector<std::vector<std::string>>& rows, std::string_view separator,
                                     const CurveResult& result)
{
    std::vector<FilePoint> points;
    EXPECT_FALSE(rows.empty());
    if (rows.empty()) return points;
    EXPECT_EQ(rows.front(), std::vector<std::string>(kPointTableHeadings.begin(), kPointTableHeadings.end()));
    std::vector<double> azimuths;
    for (const StakeSegment& run : result.runs) {
        for (const StakeRow& row : run.rows) azimuths.push_back(row.azimuth);
    }
    std::size_t stake = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& cells = rows[r];
        EXPECT_EQ(cells.size(), kPointTableHeadings.size()) << cells.front();
        if (cells.size() != kPointTableHeadings.size()) continue;
        const std::string& name = cells[0];
        const std::size_t space = name.find(' ');
        if (space != std::string::npos) {
            std::string kind = name.substr(0, space);
            if (kind == "前HZ") kind = "HZ";
            // ZH K3+217.403 in the table is K3+217.403ZH in the files.
            const std::string point = name.substr(space + 1) + kind;
            points.push_back({point, number(cells[1], separator), number(cells[2], separator)});
            points.push_back({point + "L", number(cells[5], separator), number(cells[6], separator)});
            points.push_back({point + "R", number(cells[7], separator), number(cells[8], separator)});
            EXPECT_FALSE(cells[3].empty() || cells[4].empty()) << name;
            continue;
        }
        points.push_back({name, number(cells[1], separator), number(cells[2], separator)});
        points.push_back({name + "L", number(cells[5], separator), number(cells[6], separator)});
        points.push_back({name + "R", number(cells[7], separator), number(cells[8], separator)});
        // The stakes come in road order in the example; the azimuth is the
        // stake's packed DMS value, the text beside it the same angle.
        if (stake < azimuths.size()) {
            EXPECT_DOUBLE_EQ(number(cells[3], separator), azimuths[stake]) << name;
            const std::string packed = plainNumberText(azimuths[stake], ".");
            EXPECT_EQ(cells[4].rfind(packed.substr(0, packed.find('.')) + "°", 0), 0U) << name << " " << cells[4];
        }
        ++stake;
    }
    EXPECT_EQ(stake, azimuths.size());
    return points;
}

enum class Written { Cass, PointList, Csv, Tsv, Html };

struct FormatCase {
    const char* name;
    Written written;
    int turn;
    const char* decimalSeparator;
};

class ReadBackTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReadBackTest, HoldsEveryPointToTheMillimetre)
{
    const FormatCase& c = GetParam();
    const auto result = test::exampleResult(static_cast<std::int16_t>(c.turn));
    ASSERT_TRUE(result);
    const std::string_view sep = c.decimalSeparator;

    std::vector<FilePoint> read;
    switch (c.written) {
    case Written::Cass:
        // 点号,编码,Y,X,H: east before north.
        read = readPointLines(test::splitRecords(cassCoordinateFile(*result), ','), 3, 2, {1, 4});
        break;
    case Written::PointList:
        // P,N,E,Z,D.
        read = readPointLines(test::splitRecords(pnezdPointFile(*result), ','), 1, 2, {3});
        break;
    case Written::Csv: {
        const std::string csv = pointTableCsv(*result, sep);
        ASSERT_EQ(csv.rfind(std::string(kUtf8ByteOrderMark), 0), 0U);
        const char field = sep == "," ? ';' : ',';
        read = readTableRows(test::splitRecords(std::string_view(csv).substr(3), field), sep, *result);
        break;
    }
    case Written::Tsv: read = readTableRows(test::splitRecords(pointTableTsv(*result, sep), '\t'), sep, *result); break;
    case Written::Html: read = readTableRows(test::htmlTableCells(pointTableHtml(*result, sep)), sep, *result); break;
    }

    std::vector<FilePoint> expected = expectedPoints(*result);
    ASSERT_EQ(read.size(), expected.size());
    std::sort(read.begin(), read.end(), byNameThenPosition);
    std::sort(expected.begin(), expected.end(), byNameThenPosition);
    for (std::size_t i = 0; i < read.size(); ++i) {
        ASSERT_EQ(read[i].name, expected[i].name);
        EXPECT_NEAR(read[i].x, expected[i].x, 0.0005 + 1e-9) << read[i].name;
        EXPECT_NEAR(read[i].y, expected[i].y, 0.0005 + 1e-9) << read[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ReadBackTest,
    ::testing::Values(FormatCase{"CassRight", Written::Cass, 1, "."},
                      FormatCase{"CassLeft", Written::Cass, -1, "."},
                      FormatCase{"CassCommaRegion", Written::Cass, 1, ","},
                      FormatCase{"PointListRight", Written::PointList, 1, "."},
                      FormatCase{"PointListLeft", Written::PointList, -1, "."},
                      FormatCase{"CsvRight", Written::Csv, 1, "."},
                      FormatCase{"CsvLeft", Written::Csv, -1, "."},
                      FormatCase{"CsvCommaRegion", Written::Csv, 1, ","},
                      FormatCase{"ClipboardTextRight", Written::Tsv, 1, "."},
                      FormatCase{"ClipboardTextCommaRegion", Written::Tsv, 1, ","},
                      FormatCase{"ClipboardHtmlRight", Written::Html, 1, "."},
                      FormatCase{"ClipboardHtmlCommaRegion", Written::Html, -1, ","}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(CassCoordinateFileTest, WritesEastBeforeNorthWithCodeAndHeightEmpty)
{
    const auto result = test::exampleResult(1);
    ASSERT_TRUE(result);
    const std::vector<std::string> lines = test::crLfLines(cassCoordinateFile(*result));
    ASSERT_GE(lines.size(), 4U);
    // The previous HZ point as its boxes give it: X 4040357.574, Y 495491.689.
    // Its side stakes 12.25 m either side of the incoming straight (azimuth
    // 7°37′27″): to the west and east, a little north and south.
    EXPECT_EQ(lines[0], "K2+845.918HZ,,495491.689,4040357.574,");
    EXPECT_EQ(lines[1], "K2+845.918HZL,,495479.547,4040359.199,");
    EXPECT_EQ(lines[2], "K2+845.918HZR,,495503.831,4040355.949,");
    ASSERT_GE(lines.size(), 6U);
    const StakeRow& first = result->runs[0].rows.front();
    EXPECT_EQ(lines[3], "K2+850,," + threeDecimalText(first.y, ".") + "," + threeDecimalText(first.x, ".") + ",");
    EXPECT_EQ(lines[4], "K2+850L,," + threeDecimalText(first.leftY, ".") + "," + threeDecimalText(first.leftX, ".") + ",");
    EXPECT_EQ(lines[5], "K2+850R,," + threeDecimalText(first.rightY, ".") + "," + threeDecimalText(first.rightX, ".") + ",");
    // The example's ZH, as the main point report gives it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "K3+217.403ZH,,495540.975,4040725.774,"), lines.end());
}

TEST(PointTableCsvTest, StartsWithOneByteOrderMarkAndTheHeadings)
{
    const auto result = test::exampleResult(1);
    ASSERT_TRUE(result);
    for (const auto& [sep, headings, first] :
         {std::tuple{".", "点名,X坐标,Y坐标,切线方位角(度.分秒),切线方位角,左边桩X,左边桩Y,右边桩X,右边桩Y",
                     "前HZ K2+845.918,4040357.574,495491.689,7.3727,7°37′27″,4040359.199,495479.547,4040355.949,495503.831"},
          std::tuple{",", "点名;X坐标;Y坐标;切线方位角(度.分秒);切线方位角;左边桩X;左边桩Y;右边桩X;右边桩Y",
                     "前HZ K2+845.918;4040357,574;495491,689;7,3727;7°37′27″;4040359,199;495479,547;4040355,949;495503,831"}}) {
        const std::string csv = pointTableCsv(*result, sep);
        ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_NE(csv[3], '\xEF');
        const std::vector<std::string> lines = test::crLfLines(std::string_view(csv).substr(3));
        ASSERT_GE(lines.size(), 3U);
        EXPECT_EQ(lines[0], headings);
        EXPECT_EQ(lines[1], first);
    }
}

TEST(PointTableClipboardTest, TextAndHtmlSplitIntoTheSameCells)
{
    const auto result = test::exampleResult(1);
    ASSERT_TRUE(result);
    for (const char* sep : {".", ","}) {
        const auto text = test::splitRecords(pointTableTsv(*result, sep), '\t');
        const auto html = test::htmlTableCells(pointTableHtml(*result, sep));
        EXPECT_EQ(text, html) << sep;
        // One stake row in full: the example's stake at 3000.
        const auto row = std::find_if(text.begin(), text.end(), [](const auto& cells) { return cells[0] == "K3+000"; });
        ASSERT_NE(row, text.end());
        const std::string_view s = sep;
        const auto n = [s](const char* value) {
            std::string t = value;
            if (s == ",") std::replace(t.begin(), t.end(), '.', ',');
            return t;
        };
        EXPECT_EQ(*row, (std::vector<std::string>{"K3+000", n("4040510.293"), n("495512.132"), n("7.3727"),
                                                  "7°37′27″", n("4040511.919"), n("495499.990"), n("4040508.668"),
                                                  n("495524.273")}));
    }
}

TEST(FileFormatTest, FollowsTheExtension)
{
    using F = PointFileFormat;
    const std::vector<std::pair<const char*, std::optional<F>>> cases = {
        {"points.dat", F::Cass},           {"POINTS.DAT", F::Cass},        {"/home/a/桩号.csv", F::Csv},
        {"x.Csv", F::Csv},                 {"stakes.txt", F::PointList},   {".txt", F::PointList},
        {"points", std::nullopt},          {"points.xlsx", std::nullopt},  {"dir.dat/points", std::nullopt},
        {"points.dat.bak", std::nullopt},  {"points.", std::nullopt},
    };
    for (const auto& [name, format] : cases) EXPECT_EQ(formatOfFileName(name), format) << name;
}

struct GoldenCase {
    const char* file;
    std::function<std::string(const CurveResult&)> write;
};

// ---------------------------------------------------------------------------
// Names in the point files: unique in a file, plain ASCII an instrument
// takes, and the same for the same ground point in the files of
// neighbouring curves.

using Texts = std::vector<std::pair<InputBox, std::string>>;

std::shared_ptr<const CurveResult> pressed(const Texts& typed, bool rightTurn = true)
{
    test::FakeWindow window;
    rightTurn ? window.chooseRightTurn() : window.chooseLeftTurn();
    for (const auto& [box, text] : typed) window.setBoxText(box, text);
    CalculateOutcome outcome = runCalculateCommand(window);
    EXPECT_EQ(outcome.end, CalculateOutcome::End::Completed);
    return outcome.result;
}

// name -> (X, Y) of a CASS file, failing on a name given twice.
std::map<std::string, std::pair<double, double>> cassPoints(const std::string& file)
{
    std::map<std::string, std::pair<double, double>> points;
    for (const auto& fields : test::splitRecords(file, ',')) {
        if (fields.size() != 5) {
            ADD_FAILURE() << "line of " << fields.size() << " fields";
            continue;
        }
        const bool added = points.emplace(fields[0], std::pair(number(fields[3], "."), number(fields[2], "."))).second;
        EXPECT_TRUE(added) << "the name " << fields[0] << " twice in one file";
    }
    return points;
}

struct NamingCase {
    const char* name;
    Texts typed;  // over the example, right turn
};

class PointFileNamesTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(PointFileNamesTest, AreUniqueAsciiAndShortInBothFiles)
{
    const auto result = pressed(GetParam().typed);
    ASSERT_TRUE(result);
    const std::string cass = cassCoordinateFile(*result);
    const std::string pnezd = pnezdPointFile(*result);
    const std::map<std::string, std::pair<double, double>> points = cassPoints(cass);
    std::set<std::string> pnezdNames;
    for (const auto& fields : test::splitRecords(pnezd, ',')) {
        ASSERT_FALSE(fields.empty());
        EXPECT_TRUE(pnezdNames.insert(fields[0]).second) << "the name " << fields[0] << " twice in the .txt";
    }
    EXPECT_EQ(pnezdNames.size(), points.size());
    for (const auto& [name, position] : points) {
        EXPECT_TRUE(pnezdNames.count(name) == 1) << name << " only in the .dat";
        EXPECT_LE(name.size(), 16U) << name;
        for (const char c : name) {
            const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' || c == '.';
            EXPECT_TRUE(plain) << "character " << static_cast<int>(static_cast<unsigned char>(c)) << " in " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Curves, PointFileNamesTest,
    ::testing::Values(NamingCase{"example", {}},
                      // The arc's run overshoots YH: its last stake and the
                      // second spiral's first share a chainage.
                      NamingCase{"overshooting_run",
                                 {{InputBox::txtls1, "1"}, {InputBox::txtls2, "400"}, {InputBox::txts, "18"}}},
                      // Stakes of two runs on one ground point.
                      NamingCase{"two_runs_meet_on_a_stake",
                                 {{InputBox::txtls1, "400"}, {InputBox::txtls2, "1"}, {InputBox::txts, "12"}}},
                      // ZH and HY, YH and HZ at one chainage each.
                      NamingCase{"no_spirals", {{InputBox::txtls1, "0"}, {InputBox::txtls2, "0"}}},
                      NamingCase{"stakes_every_metre", {{InputBox::txts, "1"}}},
                      NamingCase{"stakes_on_the_main_points", {{InputBox::txts, "1"}, {InputBox::txtK, "3628"},
                                                              {InputBox::txtKf, "2845.285"}}},
                      NamingCase{"before_the_origin", {{InputBox::txtK, "-1000"}, {InputBox::txtKf, "-1782.715"}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A run that overshoots its end point prints one chainage twice, two ground
// points apart: the second is told apart, the first keeps the stake's name.
TEST(PointFileNames, SecondStakeAtOneChainageIsToldApart)
{
    const auto result = pressed({{InputBox::txtls1, "1"}, {InputBox::txtls2, "400"}, {InputBox::txts, "18"}});
    ASSERT_TRUE(result);
    std::map<std::string, int> seen;
    for (const StakeSegment& run : result->runs) {
        for (const StakeRow& row : run.rows) ++seen["K" + chainageText(row.chainage)];
    }
    std::vector<std::string> twice;
    for (const auto& [name, count] : seen) {
        if (count == 2) twice.push_back(name);
        EXPECT_LE(count, 2) << name;
    }
    ASSERT_EQ(twice, std::vector<std::string>{"K3+726"}) << "the fixture no longer overshoots";
    const auto points = cassPoints(cassCoordinateFile(*result));
    ASSERT_TRUE(points.count("K3+726") == 1 && points.count("K3+726-2") == 1);
    ASSERT_TRUE(points.count("K3+726-2L") == 1 && points.count("K3+726-2R") == 1);
    const auto [x1, y1] = points.at("K3+726");
    const auto [x2, y2] = points.at("K3+726-2");
    // The arc's last stake, past YH on the circle, and the second spiral's
    // first: centimetres apart, two points an importer must keep.
    EXPECT_GT(std::hypot(x2 - x1, y2 - y1), 0.01);
    EXPECT_EQ(points.count("K3+726-3"), 0U);
}

// Two neighbouring curves: the second's previous HZ point is the first's HZ,
// typed as the first's stake table prints it. Merged into one job, that point
// has one name and one position, and no other name is in both files.
TEST(PointFileNames, HzOfOneCurveAndPreviousHzOfTheNextAreOnePoint)
{
    for (const bool rightTurn : {true, false}) {
        SCOPED_TRACE(rightTurn ? "first curve right" : "first curve left");
        const auto first = pressed({}, rightTurn);
        ASSERT_TRUE(first);
        const MainPoints& hz = first->points;
        // The next intersection point 700 m on along the first's outgoing
        // straight.
        const double along = 700;
        const Texts second = {
            {InputBox::txtKf, threeDecimalText(hz.KHZ, ".")},
            {InputBox::txtXf, threeDecimalText(hz.HZ.x, ".")},
            {InputBox::txtYf, threeDecimalText(hz.HZ.y, ".")},
            {InputBox::txtK, threeDecimalText(hz.KHZ + along, ".")},
            {InputBox::txtX, threeDecimalText(hz.HZ.x + along * std::cos(hz.outgoingAzimuth), ".")},
            {InputBox::txtY, threeDecimalText(hz.HZ.y + along * std::sin(hz.outgoingAzimuth), ".")},
            {InputBox::txta, "12°30′"},
            {InputBox::txtR, "800"},
            {InputBox::txtls1, "100"},
            {InputBox::txtls2, "100"},
        };
        const auto next = pressed(second, !rightTurn);
        ASSERT_TRUE(next);
        const auto a = cassPoints(cassCoordinateFile(*first));
        const auto b = cassPoints(cassCoordinateFile(*next));
        std::vector<std::string> common;
        for (const auto& [name, position] : a) {
            const auto other = b.find(name);
            if (other == b.end()) continue;
            common.push_back(name);
            EXPECT_NEAR(position.first, other->second.first, 0.0015) << name;
            EXPECT_NEAR(position.second, other->second.second, 0.0015) << name;
        }
        const std::string hzName = kilometreText(hz.KHZ) + "HZ";
        EXPECT_EQ(common, (std::vector<std::string>{hzName, hzName + "L", hzName + "R"}));
    }
}

TEST(PointFileGoldenTest, WholeFilesOfTheExample)
{
    const auto result = test::exampleResult(1);
    ASSERT_TRUE(result);
    const std::vector<GoldenCase> cases = {
        {"example_right.dat", [](const CurveResult& r) { return pointFile(PointFileFormat::Cass, r, "."); }},
        {"example_right.txt", [](const CurveResult& r) { return pointFile(PointFileFormat::PointList, r, "."); }},
        {"example_right.csv", [](const CurveResult& r) { return pointFile(PointFileFormat::Csv, r, "."); }},
        {"example_right_comma.csv", [](const CurveResult& r) { return pointFile(PointFileFormat::Csv, r, ","); }},
        {"example_right_clipboard.tsv", [](const CurveResult& r) { return pointTableTsv(r, "."); }},
        {"example_right_clipboard.html", [](const CurveResult& r) { return pointTableHtml(r, "."); }},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string written = c.write(*result);
        if (test::updatingGoldenFiles()) {
            test::writeGoldenFile(c.file, written);
            continue;
        }
        const std::optional<std::string> golden = test::readFileBytes(test::goldenPath(c.file));
        ASSERT_TRUE(golden) << "missing " << test::goldenPath(c.file);
        EXPECT_TRUE(written == *golden) << c.file << " differs from its golden file";
    }
}

}  // namespace
}  // namespace tav
