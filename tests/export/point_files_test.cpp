// The point table and the point files of the example, read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "export_test_util.h"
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

std::string fileNameOf(MainPointKind kind)
{
    switch (kind) {
    case MainPointKind::PreviousHZ: return "QHZ";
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
        const std::string name = fileNameOf(point.kind);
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
            std::string point = name.substr(0, space);
            if (point == "前HZ") point = "QHZ";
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
    EXPECT_EQ(lines[0], "QHZ,,495491.689,4040357.574,");
    EXPECT_EQ(lines[1], "QHZL,,495479.547,4040359.199,");
    EXPECT_EQ(lines[2], "QHZR,,495503.831,4040355.949,");
    ASSERT_GE(lines.size(), 6U);
    const StakeRow& first = result->runs[0].rows.front();
    EXPECT_EQ(lines[3], "K2+850,," + threeDecimalText(first.y, ".") + "," + threeDecimalText(first.x, ".") + ",");
    EXPECT_EQ(lines[4], "K2+850L,," + threeDecimalText(first.leftY, ".") + "," + threeDecimalText(first.leftX, ".") + ",");
    EXPECT_EQ(lines[5], "K2+850R,," + threeDecimalText(first.rightY, ".") + "," + threeDecimalText(first.rightX, ".") + ",");
    // The example's ZH, as the main point report gives it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ZH,,495540.975,4040725.774,"), lines.end());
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
